/*
 * Implements the promotion card, its finder, the customer and product grids under a promotion, and
 * three listings. The card leaves the handling of codes and types to its rules object and opens
 * the finder and the customer grid as modal windows, while the products grid is docked in its
 * layout. Both grids get their wiring from bindRows(), which shares the promotion of the opening
 * window or creates one, and refills the rows when the promotion changes. Selections made in
 * pickers are passed to the component that owns the rows.
 */
#include "customers/ui/PromotionWindows.h"

#include "framework/data/fwContext.h"
#include "customers/Promotions.h"
#include "customers/ui/FinderCommon.h"
#include "customers/ui/kvVE012.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/queries/fwFindForm.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwPickers.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "masterdata/dmPromociones.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::customers {

namespace {

// The notice of a company without promotions, then the listing on a
// connection of its own.
void bindListing(reports::TfwModuleLinesReport &window, TqrPromotionListing::Kind kind, const QString &caption)
{
    window.SetModuleCaption(caption);
    WarnIfPromotionsInactive(kvRegistroEmpresaActiva(), WindowAsk());
    auto *connection = new TfwConnection(&window);
    connection->Open();
    window.SetReport(new TqrPromotionListing(kind, connection, SessionContext(), &window));
}

} // namespace

void TkvVE081::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    SetModuleCaption(QStringLiteral("Promociones Ventas"));
    SetCaptionFields(QStringLiteral("Codigo;Descripcion"));
    RememberRecord = true;
    KeyFieldNames = QStringLiteral("Codigo");
    m_promotions = TfwDataComponent::Create<TdcPromociones>(
        this, QStringLiteral("Promociones"), SessionConnection, SessionContext());
    m_rules = new TPromotionCardRules(m_promotions, SessionConnection);
    m_rules->Attach();
    m_promotions->Codigo->OnChange = [this](dataset::Field &) { codeChanged(); };
    // A field may have no annex, hence the null check before its button is wired.
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_promotions->Codigo))
        annex->OnButtonClick = [this](TfwFieldAnnex &) { Find(); };
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_promotions->Clientes))
        annex->OnButtonClick = [this](TfwFieldAnnex &) { guarded([this] { SelectCustomers(); }); };
    DataSets()->Add(m_promotions->DataSet());
    SetMainDataSet(m_promotions->DataSet());
    // The docked products window looks for a TdcPromociones as its link's master in bindRows();
    // when it finds one it follows that record instead of creating its own.
    SetDockMaster(m_promotions);
    if (actFind) {
        actFind->setText(QStringLiteral("Buscar... "));
        actFind->setShortcut(QKeySequence(QStringLiteral("Ctrl+B")));
        actFind->setEnabled(true);
    }
    if (actGoTo) {
        actGoTo->setText(QStringLiteral("Ir a... "));
        actGoTo->setEnabled(true);
    }
    QMenu *menu = AddMenu(QStringLiteral("&Acciones"), QStringLiteral("maAcciones"));
    AddAction(QStringLiteral("Nueva"), menu, 0, -1, QStringLiteral("NuevaItem"), QStringLiteral("F6"),
        [this](QAction *) { AppendMainRecord(); });
    AddMenuSeparator(menu);
    AddAction(QStringLiteral("Seleccionar Clientes"), menu, 0, -1, QStringLiteral("SeleccionarClientesItem"), QString(),
        [this](QAction *) { guarded([this] { SelectCustomers(); }); });
}

void TkvVE081::codeChanged()
{
    // Selecting another promotion changes the code again: nothing to move then.
    if (m_movingCode)
        return;
    m_movingCode = true;
    // Taken before the rules run, because CodeChanged() can select another promotion and the field
    // would then hold that one's code.
    const QString typed = m_promotions->Codigo->AsString();
    QString warning;
    // The flag has to be cleared on an exception as well. Left set, it would make this method
    // ignore each later change of the code.
    try {
        warning = m_rules->CodeChanged(typed);
    } catch (...) {
        m_movingCode = false;
        throw;
    }
    m_movingCode = false;
    // Shown only after the flag is cleared, so a code change made from here on is handled normally
    // again.
    if (!warning.isEmpty()) {
        ShowWarning(warning);
        FocusActiveEditor(this);
    }
}

void TkvVE081::LoadData()
{
    TfwMFData::LoadData();
    // A key given by the opener wins over the last key kept by the window. When it is a list its
    // first value is the code: {"P10", 3} selects "P10", and an empty list gives an empty code.
    const QVariant key = HasLinkKey() ? Link()->KeyValue : LastKey;
    m_rules->SelectPromotion(
        key.typeId() == QMetaType::QVariantList ? key.toList().value(0).toString() : key.toString());
}

void TkvVE081::ReloadCardData()
{
    TfwMFData::ReloadCardData();
    // Selects the current code again so that the card shows fresh data for the same promotion;
    // without a current record there is no code to select.
    if (m_promotions->Active() && !m_promotions->IsEmpty())
        m_rules->SelectPromotion(m_promotions->Codigo->AsString());
}

void TkvVE081::NavigateRecord(int direction)
{
    if (!m_promotions->Navigate(direction))
        WarningBeep();
}

void TkvVE081::DataChanged()
{
    TfwMFData::DataChanged();
    // The type rules and the state text both depend on the current promotion, so an inactive or
    // empty data set stops here.
    if (!m_promotions->Active() || m_promotions->IsEmpty())
        return;
    m_rules->ApplyTypeRules();
    ShowMessageBar(m_rules->StateBarText());
}

void TkvVE081::AfterShowModule()
{
    TfwMFData::AfterShowModule();
    // The card gives this notice once it has been shown, whereas the finder and the listings give
    // theirs while they are being created.
    WarnIfPromotionsInactive(kvRegistroEmpresaActiva(), WindowAsk());
}

void TkvVE081::Find()
{
    // Pending edits are saved first, because choosing a result moves the card to another
    // promotion.
    SaveChanges();
    TfwModuleForm *find = CreateModule(QStringLiteral("TkvVE080"));
    find->Link()->SetMode(QStringLiteral("LOOKUP"));
    QVariant chosen;
    // The result is copied inside the callback, and the finder is not touched after this call
    // returns.
    ShowModuleModalOwned(find, {}, [&](int modalResult) {
        if (modalResult == mrOk)
            chosen = find->Link()->ResultValue;
    });
    // After a cancel the value is still invalid, so the card stays on its promotion. A list result
    // is reduced to its first value, as in LoadData().
    if (chosen.isValid())
        m_rules->SelectPromotion(
            chosen.typeId() == QMetaType::QVariantList ? chosen.toList().value(0).toString() : chosen.toString());
    FocusActiveEditor(this);
}

void TkvVE081::GoToKey()
{
    // The current code is handed to the prompt; an empty optional means that no code was given and
    // the record stays.
    if (const std::optional<QString> code = AskRecordToGoTo(m_promotions->Codigo->AsString()))
        m_rules->SelectPromotion(*code);
    FocusActiveEditor(this);
}

void TkvVE081::SelectCustomers()
{
    // Saving comes before the code is read, so that the customers window is opened for a promotion
    // whose edits have been saved.
    SaveChanges();
    if (!m_promotions->Active() || m_promotions->IsEmpty())
        return;
    const QString code = m_promotions->Codigo->AsString();
    TfwModuleForm *w = CreateModule(QStringLiteral("TkvVE082"));
    // Without a shared master, TkvPromotionRowsGrid::LoadData() selects the promotion by this key.
    w->Link()->KeyValue = code;
    ShowModuleModalOwned(w);
    // Runs after the modal window has closed, since customers may have been added or excluded
    // there and the card's promotion has to be brought in line.
    m_rules->SyncCustomerScope();
}

QString TkvVE081::BuildDefaultLayout() const
{
    // Comes before the loop below, which copies each field's display width into the layout.
    m_promotions->ReadColumnSizes();
    // The card's labels are shorter than the fields' own where these would
    // not fit the label column.
    const std::pair<const char *, const char *> names[] = {{"Codigo", nullptr}, {"Descripcion", "Descripción"},
        {"FechaInicio", "Fecha Inicio"}, {"FechaFin", "Fecha Fin"}, {"UnidadesPedidoMinimo", nullptr},
        {"TipoPromocion", nullptr}, {"Precio", nullptr}, {"Dto1", nullptr}, {"Dto2", nullptr}, {"Dto3", nullptr},
        {"UnidadesCalculoSinCargo", "Unid. Base sin Cargo"}, {"UnidadesSinCargo", nullptr},
        {"MostrarMensajeAviso", nullptr}, {"Clientes", nullptr}, {"Estado", nullptr}, {"Comentario", nullptr}};
    QList<TfwCardLayoutField> fields;
    for (const auto &[name, label] : names) {
        const dataset::Field *f = m_promotions->DataSet()->FindField(QLatin1String(name));
        // A name that the data set does not have is left out of the card without an error.
        if (!f)
            continue;
        TfwCardLayoutField field;
        field.FieldName = f->FieldName();
        // A null label keeps the field's own: "Precio" shows what the field says, while
        // "FechaInicio" becomes "Fecha Inicio". The text is read as UTF-8 because of accented
        // labels such as "Descripción".
        field.DisplayLabel = label ? QString::fromUtf8(label) : f->DisplayLabel();
        field.DisplayWidth = f->DisplayWidth();
        // Only dates and strings set a kind here; fields of other types keep the default of
        // TfwCardLayoutField.
        if (f->DataType() == dataset::FieldType::DateTime)
            field.FieldKind = TfwCardLayoutField::Kind::DateTime;
        else if (f->DataType() == dataset::FieldType::String)
            field.FieldKind = TfwCardLayoutField::Kind::String;
        fields << field;
    }
    return AddBottomDockPanels(BuildStandardCardLayout(m_promotions->DataSet()->Name(), fields),
        {{.Name = QStringLiteral("DockProductos"), .Module = QStringLiteral("TkvVE083"), .Height = 300}});
}

void TkvVE080::mfOnCreate()
{
    SetModuleCaption(QStringLiteral("Buscar Promociones Ventas"));
    WarnIfPromotionsInactive(kvRegistroEmpresaActiva(), WindowAsk());
    m_connection = new TfwConnection(this);
    m_connection->Open();
    const QString table = QStringLiteral("Promociones");
    m_promotions = TfwDataComponent::Create<TdcPromociones>(this, table, m_connection, SessionContext());
    TfwQueryMaker *design = DesignMaker();
    design->Sources().Add(m_promotions, table);
    design->SetConnection(m_connection);
    // The default columns, filters and order are added only to a design without columns, so one
    // that already has some is not given duplicates.
    if (design->Cols().Count() == 0) {
        for (const char *f : {"Codigo", "Descripcion", "FechaInicio", "FechaFin", "TipoPromocion", "Estado"})
            design->Cols().Add(table, QString::fromLatin1(f));
        for (const char *f : {"Codigo", "Descripcion", "FechaInicio", "Estado"})
            design->Filters().Add(table, QString::fromLatin1(f));
        design->Order().Add(table, QStringLiteral("Codigo"));
    }
    // The run query is a separate maker from the design above and needs the connection set on it
    // too.
    RunMaker()->SetConnection(m_connection);
}

void TkvVE080::BuildQuery()
{
    RunDesign(m_promotions);
}

void TkvVE080::RowChosen()
{
    PickRowOrOpenCard(*this, QStringLiteral("TkvVE081"));
}

// Common wiring of the two grids, called from their mfOnCreate() once the rows component exists.
// The promotion is the main data set, the rows fill the grid, and select is called with the
// promotion's code on each master change.
void TkvPromotionRowsGrid::bindRows(TfwDataComponent *rows, std::function<void(const QString &code)> select)
{
    SetCaptionFields(QStringLiteral("Codigo;Descripcion"));
    SetCloseWithCaller(true);
    m_rows = rows;
    // Null for a missing master or one of another class; in both cases an own promotion component
    // is created on the session's connection.
    auto *given = qobject_cast<TdcPromociones *>(Link()->Master.data());
    m_shared = given != nullptr;
    if (m_shared) {
        m_promotion = given;
        SetSharedMaster(true);
    } else {
        m_promotion = TfwDataComponent::Create<TdcPromociones>(
            this, QStringLiteral("Promociones"), SessionConnection, SessionContext());
    }
    rows->SetMasterDataSet(m_promotion->DataSet());
    // The handler keeps its own copy of select, because it runs long after this method has
    // returned.
    rows->OnMasterChange = [this, select](TfwDataComponent &) { select(m_promotion->Codigo->AsString()); };
    DataSets()->Add(m_promotion->DataSet());
    DataSets()->Add(rows->DataSet());
    SetMainDataSet(m_promotion->DataSet());
    SetGridDataSet(rows->DataSet());
}

void TkvPromotionRowsGrid::LoadData()
{
    TfwModuleFormGrid::LoadData();
    // A shared promotion already stands on the opener's record and must not be moved. An own one
    // is selected by the link key, and an invalid or null key selects nothing.
    if (!m_shared) {
        const QVariant key = Link()->KeyValue;
        if (key.isValid() && !key.isNull())
            m_promotion->SelectByPK(key);
    }
    // Called for shared and own promotions alike, so the rows are also filled when nothing was
    // selected above.
    m_rows->MasterChanged();
}

void TkvPromotionRowsGrid::NavigateRecord(int direction)
{
    // Navigation moves from promotion to promotion, not between grid rows; a beep tells the user
    // that there was no move.
    if (!m_promotion->Navigate(direction))
        WarningBeep();
}

void TkvVE082::mfOnCreate()
{
    TkvPromotionRowsGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Promoción a Clientes"));
    SetDefaultColumns(QStringLiteral("Cliente;ClienteNombre"));
    // Has to exist before bindRows(), which takes its rows component.
    m_customers = new TPromotionCustomers(this, SessionConnection, SessionContext());
    m_customers->Ask = WindowAsk();
    bindRows(m_customers->Rows(), [this](const QString &code) { m_customers->Select(code); });
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_customers->Rows()->Cliente))
        annex->OnButtonClick = [this](TfwFieldAnnex &) { guarded([this] { PickCustomers(); }); };
    QMenu *menu = AddMenu(QStringLiteral("&Acciones"), QStringLiteral("maAcciones"));
    AddAction(QStringLiteral("Incluir Grupo de Clientes"), menu, 0, -1, QStringLiteral("IncluirGrupoItem"), QString(),
        [this](QAction *) { guarded([this] { IncludeCustomerGroup(); }); });
    AddMenuSeparator(menu);
    AddAction(QStringLiteral("Excluir todos los Clientes"), menu, 0, -1, QStringLiteral("ExcluirTodosItem"), QString(),
        [this](QAction *) { guarded([this] { ExcludeAllCustomers(); }); });
}

void TkvVE082::IncludeCustomerGroup()
{
    auto *wizard = static_cast<TkvVE012 *>(CreateModule(QStringLiteral("TkvVE012")));
    // The guard becomes null if the wizard is destroyed while its modal loop runs, so that neither
    // the reading nor the Free() below touches a dead window.
    const QPointer<TkvVE012> guard(wizard);
    const bool ok = wizard->ShowModuleModal() == mrOk;
    QList<int> chosen;
    // The selection lives in the wizard and is copied out before Free().
    if (guard && ok)
        for (int i = 0; i < guard->SelectedCount(); ++i)
            chosen << guard->SelectedCustomer(i);
    if (guard)
        guard->Free();
    if (!ok)
        return;
    // Created only after the wizard has closed, so the wait cursor covers the adding and not the
    // user's choosing.
    TfwHourglass hourglass;
    m_customers->AddGroup(chosen);
}

void TkvVE082::PickCustomers()
{
    // The cast is unchecked and relies on the class registered under this name being a
    // TfwModuleFind.
    auto *finder = static_cast<TfwModuleFind *>(CreateModule(QStringLiteral("TkvVE010")));
    const QPointer<TfwModuleFind> guard(finder);
    finder->Link()->SetMode(QStringLiteral("LOOKUP"));
    finder->SetMultiSelect(true);
    const bool ok = finder->ShowModuleModal() == mrOk;
    // A cancel or a destroyed finder gives an empty text, and AddList() below is still called with
    // it.
    const QString keys = guard && ok ? guard->Link()->ResultValue.toString() : QString();
    if (guard)
        guard->Free();
    TfwHourglass hourglass;
    m_customers->AddList(keys);
}

void TkvVE082::ExcludeAllCustomers()
{
    m_customers->ExcludeAll();
}

void TkvVE083::mfOnCreate()
{
    TkvPromotionRowsGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Productos en Promoción"));
    SetDefaultColumns(QStringLiteral("Producto;NombreProducto;Atributo1;Atributo2;"));
    m_products = new TPromotionProducts(this, SessionConnection, SessionContext());
    bindRows(m_products->Rows(), [this](const QString &code) { m_products->Select(code); });
    // A new promotion is saved before its first product.
    dataset::DataSet *rows = m_products->Rows()->DataSet();
    // Both events are covered: the insert catches the start of a new product row, and the post
    // catches a promotion that was edited again before the row is saved.
    for (const auto event : {dataset::DataSetEvent::BeforeInsert, dataset::DataSetEvent::BeforePost}) {
        // Any handler already installed is kept and called after the promotion is posted, so this
        // wiring adds to it instead of replacing it.
        dataset::DataSet::EventHandler previous = rows->event(event);
        rows->setEvent(event, [this, previous](dataset::DataSet &d) {
            // Only a promotion being edited or inserted is posted. For a new one, starting the
            // first product row saves the promotion before the row goes in.
            const dataset::DataSetState state = Promotion()->State();
            if (state == dataset::DataSetState::Edit || state == dataset::DataSetState::Insert)
                Promotion()->Post();
            if (previous)
                previous(d);
        });
    }
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_products->Rows()->Producto))
        annex->OnButtonClick = [this](TfwFieldAnnex &) { guarded([this] { PickProducts(); }); };
}

void TkvVE083::PickProducts()
{
    auto *finder = static_cast<TfwModuleFind *>(CreateModule(QStringLiteral("TkvPR010")));
    const QPointer<TfwModuleFind> guard(finder);
    finder->Link()->SetMode(QStringLiteral("LOOKUP"));
    finder->SetMultiSelect(true);
    const bool ok = finder->ShowModuleModal() == mrOk;
    // Read before the finder is freed; as in PickCustomers(), a cancel leads to an empty text.
    const QString keys = guard && ok ? guard->Link()->ResultValue.toString() : QString();
    if (guard)
        guard->Free();
    TfwHourglass hourglass;
    m_products->AddList(keys);
}

void TkvVE084::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    // The three listing windows share one report class, and the kind passed here decides how it
    // lists: by promotion, by product or by customer.
    bindListing(*this, TqrPromotionListing::Kind::ByPromotion, QStringLiteral("Listado de Promociones de Ventas"));
}

void TkvVE085::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    bindListing(*this, TqrPromotionListing::Kind::ByProduct, QStringLiteral("Listado de Productos en Promoción"));
}

void TkvVE086::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    bindListing(*this, TqrPromotionListing::Kind::ByCustomer, QStringLiteral("Listado de Clientes con Promociones"));
}

void RegisterPromotionWindows()
{
    const auto menu = [](const char *code) {
        return TfwModuleAccessRule {TfwModuleAccess::Catalogue, QLatin1String(code), {}};
    };
    RegisterModuleClass<TkvVE080>(QStringLiteral("TkvVE080"), menu("VE080"));
    RegisterModuleClass<TkvVE081>(QStringLiteral("TkvVE081"), menu("VE081"));
    // Opened from the promotion card: whoever may open the card.
    RegisterModuleClass<TkvVE082>(QStringLiteral("TkvVE082"), menu("VE081"));
    // The docked products grid follows the card's access code as well, so a change to VE081
    // affects the card and both of its grids.
    RegisterModuleClass<TkvVE083>(QStringLiteral("TkvVE083"), menu("VE081"));
    RegisterModuleClass<TkvVE084>(QStringLiteral("TkvVE084"), menu("VE084"));
    RegisterModuleClass<TkvVE085>(QStringLiteral("TkvVE085"), menu("VE085"));
    RegisterModuleClass<TkvVE086>(QStringLiteral("TkvVE086"), menu("VE086"));
}

} // namespace talvo::customers
