/*
 * Implements the find screen, card, listing and customer grid for workshop files. The find screen
 * builds a query from a link key, typed text or the designed filters, then either returns the
 * chosen rows to its opener or opens the card on them. The card leaves selecting, numbering and
 * selling to a controller that works on the card's own connection, and it opens related windows by
 * class name. In the customer grid, events on the customer record drive the rows shown. Windows
 * are linked through Link(), whose key and mode are set before the window is shown.
 */
#include "workorders/ui/kvOT020.h"

#include <QAction>
#include <QMenu>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwLinkedFiles.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/queries/fwPresetFilters.h"
#include "framework/forms/ui/fwDBCtrls.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwPickers.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmClientes.h"
#include "platform/dataset/core/DataSet.h"
#include "sales/SalesEditor.h"
#include "shell/core/CompanyParameters.h"
#include "workorders/WorkOrderFind.h"
#include "workorders/dmOT.h"
#include "workorders/kvOT021.h"
#include "workorders/kvOT022.h"
#include "workorders/ui/kvOT002Base.h"

namespace talvo::workorders {

namespace {

// These names identify the data components when they are created and again in joins, columns and
// filters, so both uses must keep the same text.
const QString kFiles = QStringLiteral("OTExpedientes");
const QString kCustomers = QStringLiteral("Clientes");
const QString kStatusOption = QStringLiteral("Estatus");

// Reads the active company settings on each call; a caption built from it keeps the wording that
// applied when the window was created.
QString fileWord()
{
    return WorkshopCaption(kvRegistroEmpresaActiva());
}

// Gives the folder of one file: ID "A12" becomes "OT Expedientes/A12". Opening the folder and
// removing it on delete both go through here, which keeps the two on the same path.
QString linkedFolder(const QString &id)
{
    return QStringLiteral("OT Expedientes/") + id;
}

} // namespace

// ---- TkvOT020

TkvOT020::TkvOT020(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFind(owner, embedded, master)
{
}

void TkvOT020::mfOnCreate()
{
    TfwModuleFind::mfOnCreate();
    SetModuleCaption(QStringLiteral("Buscar ") + fileWord());
    m_files = TfwDataComponent::Create<TdcOTExpedientes>(this, kFiles, SessionConnection, SessionContext());
    m_customers = TfwDataComponent::Create<TdcClientes>(this, kCustomers, SessionConnection, SessionContext());
    // Both makers get the same sources and join, because BuildQuery copies the designed columns
    // and filters into the run maker and they may name either table. The left join keeps files
    // whose customer code matches no customer.
    for (TfwQueryMaker *maker : {DesignMaker(), RunMaker()}) {
        maker->Sources().Add(m_files);
        maker->Sources().Add(m_customers);
        maker->Joins().Add(kFiles, QStringLiteral("Cliente"), kCustomers, QStringLiteral("Codigo"), jtLeft);
    }
    // Only the run maker gets the key column; showCard reads the chosen file's ID from it.
    RunMaker()->KeyCols().Add(kFiles, QStringLiteral("ID"));
    TfwInputField *status = Options().Add(QStringLiteral("Estatus"), kStatusOption, TfwInputField::vtList);
    status->GetItems() << QStringLiteral("Solo Activos") << QStringLiteral("Todos");
    // The value is the position in the list, so 0 is "Solo Activos", the value that BuildQuery
    // tests for.
    status->SetValue(0);
    QMenu *menu = AddMenu(fileWord(), QStringLiteral("ExpedienteItem"));
    AddAction(QStringLiteral("Ficha"), menu, 0, -1, QStringLiteral("FichaItem"), QString(),
        [this](QAction *) { showCard(); });
    AddSelectMenu();
}

// The customer's code and name are shown as columns but are not among the standard filters, which
// stay on the file's own fields.
void TkvOT020::DefineStandardView()
{
    for (const char *f : {"ID", "Descripcion", "Matricula", "Tipo", "Marca", "Modelo", "Cliente"})
        DesignMaker()->Cols().Add(kFiles, QLatin1String(f));
    DesignMaker()->Cols().Add(kCustomers, QStringLiteral("Nombre"));
    for (const char *f : {"ID", "Descripcion", "Matricula", "Tipo", "Marca", "Modelo"})
        DesignMaker()->Filters().Add(kFiles, QLatin1String(f));
    DesignMaker()->Order().Add(kFiles, QStringLiteral("ID"));
}

// Picks one source of conditions: a link key if there is one, otherwise the typed text in simple
// mode or the designed filters. The status option applies only without a link key, so a file
// opened by its key is found whatever its Estatus. Columns are copied last, just before the query
// is prepared and opened.
void TkvOT020::BuildQuery()
{
    TfwModuleFind::BuildQuery();
    TfwQueryMaker *run = RunMaker();
    if (const QVariant key = LinkKey(); key.isValid() && !key.isNull()) {
        // A key that is present but blank leaves before the query is prepared or opened. Trimming
        // also removes tabs, so a text made up only of tabs and spaces counts as blank.
        if (VariantToText(key, QStringLiteral("\t")).trimmed().isEmpty())
            return;
        AddLinkKeyFilter(kFiles, QStringLiteral("ID"));
    } else {
        if (SimpleMode()) {
            const QString condition = WorkshopFileSearchCondition(GetTypedSearchText());
            if (!condition.isEmpty()) {
                // The filter names no table or field because its expression is already a whole
                // condition; Raw marks it as such. An empty condition adds no filter.
                TfwQueryFilter *f = run->Filters().Add(QString(), QString());
                f->Raw = true;
                f->Expression = condition;
            }
        } else {
            CopyDesignFilters();
        }
        const TfwInputField *status = Options().FindField(kStatusOption);
        // A missing option counts as "Solo Activos", so the search falls back to files with
        // Estatus 0.
        if (!status || status->GetValue().toInt() == 0)
            run->Filters().Add(kFiles, QStringLiteral("Estatus"))->Expression = QStringLiteral("0");
    }
    CopyDesignColumns();
    run->PrepareQuery(false);
    run->Open();
}

void TkvOT020::AcceptRow()
{
    if (!ResultOpen() || ResultRowCount() == 0)
        return;
    // A modal window or one in LOOKUP mode was opened to choose a file, so the rows go back to the
    // opener. Otherwise accepting a row opens its card.
    if (ModalLoop() || Link()->Mode() == QLatin1String("LOOKUP")) {
        ReturnSelectedRows();
        return;
    }
    showCard();
}

void TkvOT020::showCard()
{
    if (!ResultOpen() || ResultRowCount() == 0)
        return;
    TfwModuleForm *card = CreateModule(QStringLiteral("TkvOT021"));
    card->Link()->SetKeyKind(QStringLiteral("PK"));
    // The key is placed in the link before the card is shown, as the card's LoadData takes the
    // record to select from there.
    card->Link()->KeyValue = RunMaker()->KeyCols().FieldValues();
    card->ShowModule();
}

// ---- TkvOT021

TkvOT021::TkvOT021(QWidget *owner, bool embedded, QObject *master)
    : TfwMFData(owner, embedded, master)
{
}

// The order matters: the connection is opened before the controller is built on it, and the
// controller supplies the file and customer data sets registered after it. The menus come last,
// since their handlers use the controller and the file.
void TkvOT021::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    const TkvRegistroEmpresa &settings = kvRegistroEmpresaActiva();
    const QString word = WorkshopCaption(settings);
    SetModuleCaption(word);
    m_connection = new TfwConnection(this);
    m_connection->Open();
    // Designated initialisers must follow the order in which the members are declared, so Sales,
    // Settings and User cannot be rearranged freely here.
    m_controller = new TpcOT021(this, m_connection,
        {.Sales = sales::TSalesDocumentEnvironment::OfSession(CurrentCompany, settings),
            .Settings = settings,
            .User = SessionContext().User});
    m_controller->Ask = WindowAsk();
    TdcOTExpedientes *file = m_controller->File();
    DataSets()->Add(file->DataSet());
    DataSets()->Add(m_controller->Customer()->DataSet());
    SetMainDataSet(file->DataSet());
    SetCaptionFields(QStringLiteral("Descripcion;Marca;ID"));
    RememberRecord = true;
    KeyFieldNames = QStringLiteral("ID");
    // Runs before the delete because the folder name comes from the record's ID, which must still
    // be the current one when it is read.
    file->DataSet()->setEvent(dataset::DataSetEvent::BeforeDelete,
        [file](dataset::DataSet &) { RemoveLinkedFilesFolder(linkedFolder(file->ID->AsString())); });
    // The field may have no annex; the button and its popup are then left out and the rest of the
    // card works the same.
    if (TfwFieldAnnex *annex = FieldAnnexOf(file->ID)) {
        annex->EditModule = QStringLiteral("TkvOT020");
        annex->OnButtonClick = [this](TfwFieldAnnex &) { Find(); };
        auto *popup = new QMenu(this);
        QAction *assign = popup->addAction(QStringLiteral("Asignar Automático"));
        popup->setDefaultAction(assign);
        connect(assign, &QAction::triggered, this, [this] { guarded([this] { m_controller->AssignNumber(); }); });
        annex->PopupMenu = popup;
    }
    // Lets the controller send the focus to the ID field without knowing about the window's
    // controls.
    m_controller->FocusID = [this, file] { FocusCardField(*this, file->ID); };
    // The customer's and the agent's cards from their fields.
    const auto cardPopup = [this](dataset::Field *field) {
        auto *popup = new QMenu(this);
        QAction *card = popup->addAction(QStringLiteral("Ficha"));
        popup->setDefaultAction(card);
        // The handler keeps the field, not its value, so the code is read at the moment of the
        // click. A code of 0 means no customer, and nothing opens.
        connect(card, &QAction::triggered, this, [this, field] {
            guarded([field] {
                if (field->AsInteger() != 0 && IsModuleClassRegistered(QStringLiteral("TkvVE002")))
                    OpenModuleWindow(QStringLiteral("TkvVE002"), field->AsInteger());
            });
        });
        if (TfwFieldAnnex *annex = FieldAnnexOf(field))
            annex->PopupMenu = popup;
    };
    cardPopup(file->Cliente);
    cardPopup(file->ClienteCesion);

    QMenu *customer = AddMenu(QStringLiteral("Cliente"), QStringLiteral("MenuCliente"));
    AddAction(QStringLiteral("Ficha"), customer, 0, -1, QStringLiteral("FichaCliente"), QString(),
        [this](QAction *) { openCustomerWindow(QStringLiteral("TkvVE002"), false); });
    AddMenuSeparator(customer);
    AddAction(QStringLiteral("Consumo..."), customer, 0, -1, QStringLiteral("ConsumoCliente"), QString(),
        [this](QAction *) { openCustomerWindow(QStringLiteral("TkvVE002C"), false); });
    AddAction(QStringLiteral("Histórico..."), customer, 0, -1, QStringLiteral("HistoricoCliente"), QString(),
        [this](QAction *) { openCustomerWindow(QStringLiteral("TkvVE002H"), false); });
    AddMenuSeparator(customer);
    // The only entry that opens its window modally; the other customer windows stay open beside
    // the card.
    AddAction(word + QStringLiteral("(s)"), customer, 0, -1, QStringLiteral("ExpedientesCliente"), QString(),
        [this](QAction *) { openCustomerWindow(QStringLiteral("TkvOT023"), true); });

    QMenu *files = AddMenu(word, QStringLiteral("MenuExpediente"));
    AddAction(QStringLiteral("Archivos Vinculados"), files, 0, -1, QStringLiteral("ArchivosItem"),
        QStringLiteral("Alt+F6"), [this, file](QAction *) {
            // Saving comes first so that the folder is named after the ID as it stands after the
            // save. A blank ID opens nothing, since the path would then be "OT Expedientes/", the
            // parent of the folders of all files.
            SaveChanges();
            if (!file->ID->AsString().trimmed().isEmpty())
                OpenLinkedFilesFolder(linkedFolder(file->ID->AsString()), WindowAsk());
        });
    AddMenuSeparator(files);
    AddAction(QStringLiteral("Histórico Ordenes Trabajo"), files, 0, -1, QStringLiteral("HistoricoItem"), QString(),
        [this, file](QAction *) {
            TfwModuleForm *w = CreateModule(QStringLiteral("TkvOT025H"));
            // The filter on this file's ID is added before the window is shown, and only if the
            // window has preset filters to add to.
            if (TfwFieldFilters *presets = PresetFiltersOf(w))
                presets->Add(QStringLiteral("OTOrdenCab"), QStringLiteral("Expediente"), file->ID->AsString());
            w->ShowModule();
        });
    AddMenuSeparator(files);
    AddAction(QStringLiteral("CRM - Actividades"), files, 0, -1, QStringLiteral("CRMItem"), QString(),
        [this, file](QAction *) {
            // Pending edits are saved before the activities window is created, because that window
            // receives this card's file component as its master.
            SaveChanges();
            if (IsModuleClassRegistered(QStringLiteral("TkvCRM011")))
                CreateModule(QStringLiteral("TkvCRM011"), file)->ShowModule();
        });

    QMenu *actions = AddMenu(QStringLiteral("Acciones"), QStringLiteral("MenuAcciones"));
    // The masculine form is used when OTTipo is 1 and the feminine form for other values.
    AddAction(settings.OTTipo == 1 ? QStringLiteral("Nuevo") : QStringLiteral("Nueva"), actions, 0, -1,
        QStringLiteral("NuevoItem"), QStringLiteral("F6"), [this](QAction *) { AppendMainRecord(); });
    AddMenuSeparator(actions);
    // The action is kept because DataChanged enables or disables it as the record changes; the
    // same holds for m_assign below.
    m_sell = AddAction(QStringLiteral("Vender"), actions, 0, -1, QStringLiteral("VenderItem"), QString(),
        [this](QAction *) { guarded([this] { SellToCustomer(); }); });
    AddMenuSeparator(actions);
    m_assign = AddAction(QStringLiteral("Asignar Número Automático"), actions, 0, -1, QStringLiteral("AsignarItem"),
        QString(), [this](QAction *) { guarded([this] { m_controller->AssignNumber(); }); });
}

// Opens a window on the card's current customer. It does nothing when the customer code is 0 or
// when the class is not registered, so a menu entry for an absent module has no effect.
void TkvOT021::openCustomerWindow(const QString &className, bool modal)
{
    const int cliente = m_controller->File()->Cliente->AsInteger();
    if (cliente == 0 || !IsModuleClassRegistered(className))
        return;
    TfwModuleForm *w = CreateModule(className);
    w->Link()->SetKeyKind(QStringLiteral("PK"));
    w->Link()->KeyValue = cliente;
    if (modal)
        ShowModuleModalOwned(w);
    else
        w->ShowModule();
}

void TkvOT021::LoadData()
{
    TfwMFData::LoadData();
    // One ID, alone or as a key of one value.
    const QVariant key = HasLinkKey() ? Link()->KeyValue : LastKey;
    // For a key with several values only the first is used. An empty list gives an empty ID, since
    // value(0) returns a default value instead of reading out of range.
    m_controller->SelectFile(KeyValues(key).value(0).toString());
}

void TkvOT021::ReloadData()
{
    TfwMFData::ReloadData();
    // Selects again by the ID now in the record, not by the link key, so a reload stays on the
    // file the user has moved to.
    m_controller->SelectFile(m_controller->File()->ID->AsString());
}

void TkvOT021::NavigateRecord(int direction)
{
    m_controller->File()->Navigate(direction);
}

void TkvOT021::DataChanged()
{
    TfwMFData::DataChanged();
    // The base class may report a change before mfOnCreate has built the menus, so both actions
    // are tested for null.
    if (m_assign)
        m_assign->setEnabled(m_controller->CanAssignNumber());
    if (m_sell)
        m_sell->setEnabled(m_controller->CanSell());
}

// Saves the card, then runs the find screen as a modal lookup. LOOKUP mode makes its AcceptRow
// return the selection instead of opening another card. If the user cancels, the chosen value
// stays invalid and the card keeps its record.
void TkvOT021::Find()
{
    SaveChanges();
    TfwModuleForm *find = CreateModule(QStringLiteral("TkvOT020"));
    find->Link()->SetMode(QStringLiteral("LOOKUP"));
    QVariant chosen;
    ShowModuleModalOwned(find, {}, [&](int modalResult) {
        // The result is copied out here, while the find window is still at hand; the code after
        // the call uses only the copy.
        if (modalResult == mrOk)
            chosen = find->Link()->ResultValue;
    });
    if (chosen.isValid() && !chosen.isNull())
        m_controller->SelectFile(KeyValues(chosen).value(0).toString());
}

void TkvOT021::GoToKey()
{
    const std::optional<QString> id = AskRecordToGoTo(m_controller->File()->ID->AsString());
    // No value means that no ID was given, so the record and the focus are left as they are. An ID
    // that was given is selected as it stands, without trimming.
    if (!id)
        return;
    m_controller->SelectFile(*id);
    FocusActiveEditor(this);
}

// Saves pending edits, lets the controller make the sale and opens the resulting document. An
// empty number means there is no document to show. When the document's card class is not
// registered the sale still stands, and only the card is not opened.
void TkvOT021::SellToCustomer()
{
    SaveChanges();
    const QString numero = m_controller->SellToCustomer();
    if (numero.isEmpty())
        return;
    if (IsModuleClassRegistered(QStringLiteral("TkvVE302"))) {
        TfwModuleForm *card = CreateModule(QStringLiteral("TkvVE302"));
        card->Link()->KeyValue = numero;
        card->ShowModule();
    }
}

QString TkvOT021::BuildDefaultLayout() const
{
    TdcOTExpedientes *file = m_controller->File();
    // Column sizes are read before the description is turned into a layout, as the layout is built
    // from this file's fields.
    file->ReadColumnSizes();
    TfwCardLayoutDescription card;
    card.Groups = {
        {.Caption = WorkshopCaption(kvRegistroEmpresaActiva()),
            .Rows = {CardLayoutRow({"ID", "Estado"}), CardLayoutRow({"Descripcion"}),
                CardLayoutRow({"Tipo", "Matricula"}), CardLayoutRow({"Marca", "Modelo"}),
                CardLayoutRow({"Version", "Color"}), CardLayoutRow({"Km", "Estatus"})}},
        {.Caption = QStringLiteral("Fechas"),
            .Rows = {CardLayoutRow({"FechaCompra", "FechaMatriculacion"}),
                CardLayoutRow({"FechaVenta", "FechaFinGarantia"})}},
        {.Caption = QStringLiteral("Cliente"),
            .Rows = {CardLayoutRow({"Cliente", "ClienteCesion"}), CardLayoutRow({"PrecioCoste", "PrecioVenta"}),
                CardLayoutRow({"VentaPropia", "GrupoContable"})}},
    };
    card.Rows = {CardLayoutRow({"Observaciones"})};
    // Lets the notes field take up the spare space. The row must already be in the list, because
    // last() needs a list that is not empty.
    card.Rows.last().last().Fill = true;
    return BuildDescribedLayout(card);
}

// ---- TkvOT022

void TkvOT022::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Listado de ") + fileWord() + QStringLiteral("s"));
    // The report runs on a connection of its own, created with the window as parent, and not on
    // the session's connection.
    auto *connection = new TfwConnection(this);
    connection->Open();
    SetReport(new kvOT022::TqrReport(connection, SessionContext(), this));
}

// ---- TkvOT023

TkvOT023::TkvOT023(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvOT023::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(fileWord() + QStringLiteral("(s) de Cliente"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_customers = TfwDataComponent::Create<TdcClientes>(this, kCustomers, m_connection, SessionContext());
    m_files = TfwDataComponent::Create<TdcOTExpedientes>(this, kFiles, m_connection, SessionContext());
    DataSets()->Add(m_customers->DataSet());
    SetMainDataSet(m_customers->DataSet());
    SetCaptionFields(QStringLiteral("Codigo;Nombre"));
    SetGridDataSet(m_files->DataSet());
    SetDefaultColumns(QStringLiteral("ID;Descripcion;Tipo;Matricula;Marca;Modelo;Color;Km;Cliente;Observaciones;"));
    SetEditMode(1);
    SetGridMode(1);
    // Fills the grid with the current customer's active files. The field, value and operator lists
    // match by position: for customer 430 they give Cliente = 430 and Estatus = 0, ordered by ID.
    // With no customer row the code is 0, so the previous customer's files do not stay on show.
    const auto follow = [this](dataset::DataSet &) {
        const int cliente = m_customers->IsEmpty() ? 0 : m_customers->Codigo->AsInteger();
        m_files->SelectWhere(SessionContext().Company,
            QVariantList {QStringLiteral("Cliente"), QStringLiteral("Estatus")}, 0, QStringLiteral("ID"),
            QVariantList {cliente, 0}, QVariantList {QStringLiteral("="), QStringLiteral("=")});
    };
    // Both events are set before LoadData selects the customer, so opening the record fills the
    // grid and later moves refresh it.
    m_customers->DataSet()->setEvent(dataset::DataSetEvent::AfterScroll, follow);
    m_customers->DataSet()->setEvent(dataset::DataSetEvent::AfterOpen, follow);
}

void TkvOT023::LoadData()
{
    TfwModuleFormGrid::LoadData();
    // Only the customer is selected here; the grid's rows follow through the data set events set
    // in mfOnCreate.
    m_customers->SelectByPK(Link()->KeyValue);
}

void TkvOT023::SelectRow()
{
    // Active is tested first, so an unopened data set is never asked whether it is empty.
    if (!m_files->Active() || m_files->IsEmpty())
        return;
    TfwModuleForm *card = CreateModule(QStringLiteral("TkvOT021"));
    card->Link()->SetKeyKind(QStringLiteral("PK"));
    card->Link()->KeyValue = m_files->ID->AsString();
    card->ShowModule();
}

} // namespace talvo::workorders
