#include "customers/ui/PromotionWindows.h"

#include "customers/Promotions.h"
#include "customers/ui/kvVE012.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/queries/fwFindForm.h"
#include "framework/forms/ui/fwModules.h"
#include "masterdata/dmPromociones.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo::customers {

namespace {

// The notice of a company without promotions, then the listing on a
// connection of its own.
void bindListing(reports::TfwModuleLinesReport &window, TqrPromotionListing::Kind kind, const QString &caption)
{
    window.SetModuleCaption(caption);
    WarnIfPromotionsInactive();
    auto *connection = new TfwConnection(&window);
    connection->Open();
    window.SetReport(new TqrPromotionListing(kind, connection, &window));
}

} // namespace

void TkvVE080::mfOnCreate()
{
    SetModuleCaption(QStringLiteral("Buscar Promociones Ventas"));
    WarnIfPromotionsInactive();
    m_connection = new TfwConnection(this);
    m_connection->Open();
    const QString table = QStringLiteral("Promociones");
    m_promotions = TfwDataComponent::Create<TdcPromociones>(this, table, m_connection);
    TfwQueryMaker *design = DesignMaker();
    design->Sources().Add(m_promotions, table);
    design->SetConnection(m_connection);
    if (design->Cols().Count() == 0) {
        for (const char *f : {"Codigo", "Descripcion", "FechaInicio", "FechaFin", "TipoPromocion", "Estado"})
            design->Cols().Add(table, QString::fromLatin1(f));
        for (const char *f : {"Codigo", "Descripcion", "FechaInicio", "Estado"})
            design->Filters().Add(table, QString::fromLatin1(f));
        design->Order().Add(table, QStringLiteral("Codigo"));
    }
    RunMaker()->SetConnection(m_connection);
}

void TkvVE080::BuildQuery()
{
    TfwQueryMaker *run = RunMaker();
    TfwQueryMaker *design = DesignMaker();
    run->Close();
    for (const auto &s : design->Sources())
        run->Sources().Add(s->DataComponent, s->Alias);
    run->Filters().AddCopiesOf(design->Filters());
    run->Cols().AddFieldsOf(design->Cols());
    run->Order().AddCopiesOf(design->Order());
    run->KeyCols().AssignKeyFields(m_promotions);
    run->Prepare();
    run->Open();
}

void TkvVE080::RowChosen()
{
    TfwQuery *result = RunMaker()->QueryData();
    if (!result || !result->Active() || result->IsEmpty())
        return;
    QVariant key;
    RunMaker()->KeyCols().GetFieldValues(key);
    if (ModalLoop() || Link()->Mode() == QLatin1String("LOOKUP")) {
        Link()->SetResultKind(QStringLiteral("PK"));
        Link()->ResultValue = key;
        CloseWithResult(mrOk);
        return;
    }
    TfwModuleForm *card = CreateModule(QStringLiteral("TkvVE081"));
    card->Link()->SetKeyKind(QStringLiteral("PK"));
    card->Link()->KeyValue = key;
    card->ShowModule();
}

void TkvPromotionRowsGrid::bindRows(TfwDataComponent *rows, std::function<void(const QString &code)> select)
{
    SetCaptionFields(QStringLiteral("Codigo;Descripcion"));
    SetCloseWithCaller(true);
    m_rows = rows;
    auto *given = qobject_cast<TdcPromociones *>(Link()->Master.data());
    m_shared = given != nullptr;
    if (m_shared) {
        m_promotion = given;
        SetSharedMaster(true);
    } else {
        m_promotion = TfwDataComponent::Create<TdcPromociones>(this, QStringLiteral("Promociones"), SessionConnection);
    }
    rows->SetMasterDataSet(m_promotion->DataSet());
    rows->OnMasterChange = [this, select](TfwDataComponent &) { select(m_promotion->Codigo->AsString()); };
    DataSets()->Add(m_promotion->DataSet());
    DataSets()->Add(rows->DataSet());
    SetMainDataSet(m_promotion->DataSet());
    SetGridDataSet(rows->DataSet());
}

void TkvPromotionRowsGrid::LoadData()
{
    TfwModuleFormGrid::LoadData();
    if (!m_shared) {
        const QVariant key = Link()->KeyValue;
        if (key.isValid() && !key.isNull())
            m_promotion->SelectByPK(key);
    }
    m_rows->MasterChanged();
}

void TkvPromotionRowsGrid::NavigateRecord(int direction)
{
    if (!m_promotion->Navigate(direction))
        WarningBeep();
}

void TkvVE082::mfOnCreate()
{
    TkvPromotionRowsGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Promoción a Clientes"));
    SetDefaultColumns(QStringLiteral("Cliente;ClienteNombre"));
    m_customers = new TPromotionCustomers(this, SessionConnection);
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
    const QPointer<TkvVE012> guard(wizard);
    const bool ok = wizard->ShowModuleModal() == mrOk;
    QList<int> chosen;
    if (guard && ok)
        for (int i = 0; i < guard->SelectedCount(); ++i)
            chosen << guard->SelectedCustomer(i);
    if (guard)
        guard->Free();
    if (!ok)
        return;
    TfwHourglass hourglass;
    m_customers->AddGroup(chosen);
}

void TkvVE082::PickCustomers()
{
    auto *finder = static_cast<TfwModuleFind *>(CreateModule(QStringLiteral("TkvVE010")));
    const QPointer<TfwModuleFind> guard(finder);
    finder->Link()->SetMode(QStringLiteral("LOOKUP"));
    finder->SetMultiSelect(true);
    const bool ok = finder->ShowModuleModal() == mrOk;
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
    m_products = new TPromotionProducts(this, SessionConnection);
    bindRows(m_products->Rows(), [this](const QString &code) { m_products->Select(code); });
    // A new promotion is saved before its first product.
    dataset::DataSet *rows = m_products->Rows()->DataSet();
    for (const auto event : {dataset::DataSetEvent::BeforeInsert, dataset::DataSetEvent::BeforePost}) {
        dataset::DataSet::EventHandler previous = rows->event(event);
        rows->setEvent(event, [this, previous](dataset::DataSet &d) {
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
    const QString keys = guard && ok ? guard->Link()->ResultValue.toString() : QString();
    if (guard)
        guard->Free();
    TfwHourglass hourglass;
    m_products->AddList(keys);
}

void TkvVE084::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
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
    // Opened from the promotion card: whoever may open the card.
    RegisterModuleClass<TkvVE082>(QStringLiteral("TkvVE082"), menu("VE081"));
    RegisterModuleClass<TkvVE083>(QStringLiteral("TkvVE083"), menu("VE081"));
    RegisterModuleClass<TkvVE084>(QStringLiteral("TkvVE084"), menu("VE084"));
    RegisterModuleClass<TkvVE085>(QStringLiteral("TkvVE085"), menu("VE085"));
    RegisterModuleClass<TkvVE086>(QStringLiteral("TkvVE086"), menu("VE086"));
}

} // namespace talvo::customers
