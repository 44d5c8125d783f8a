/*
 * Puts the entry and exit cards, their two searches and an entry's sample grid on screen, with one
 * shared implementation per pair and the document kind choosing captions, titles and window
 * classes. Creating a card opens a connection, gives it to a controller and wires that controller
 * to the window and its menus. From then on menu commands go to the controller, which calls back
 * through the host methods to focus a field, pick stock or open a window. A search returns the
 * list [Tipo, Numero], the same key the card opens, refreshes and hands to its prints.
 */
#include "goodsstorage/ui/kvMF030.h"

#include <QAction>
#include <QMenu>

#include "documents/DocumentCardParts.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/queries/fwPresetFilters.h"
#include "framework/forms/ui/fwDBCtrls.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwModuleOpener.h"
#include "goodsstorage/dmMFS.h"
#include "goodsstorage/ui/kvMF002.h"
#include "platform/dataset/core/DataSet.h"
#include "products/LabSamples.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/Routines.h"

namespace talvo::goodsstorage {

namespace {

using documents::CardField;
using documents::CardFieldOf;
using documents::CardFillField;

// Find sets this mode on the search and RowChosen tests for it, so both must use the same text.
const QString kPickMode = QStringLiteral("LOOKUP");

// Both kinds share this layout and differ only in the title of the first group. The fields in one
// inner brace belong together on a row, so Serie goes with Numero while SuReferencia stands alone.
TfwCardLayoutDescription documentLayout(int kind)
{
    // The two totals belong to this dataset and not to the document header, which is why
    // mfOnCreate also passes the controller's Variables() in DesignDataSets.
    const QString variables = QStringLiteral("Variables");
    TfwCardLayoutDescription d;
    d.Groups = {{kind == kMFSSalida ? QStringLiteral("Salida") : QStringLiteral("Entrada"),
                    {{CardField("Serie"), CardField("Numero", 12)}, {CardField("Fecha"), CardField("FechaEntrega")},
                        {CardField("Centro", 6), CardField("Estado")}, {CardField("SuReferencia", 16)},
                        {CardField("Proceso", 12)}, {CardField("ProcesoDescripcion", 28)}}},
        {QStringLiteral("Cliente"),
            {{CardField("Cliente", 7)}, {CardField("Nombre", 30)}, {CardField("EnvCodigo", 6)},
                {CardField("EnvNombre", 30)}, {CardField("EnvDirec1", 30)},
                {CardField("EnvCPostal", 7), CardField("EnvPoblacion", 18)}}},
        {QStringLiteral("Transporte"),
            {{CardField("Transportista", 8)}, {CardField("Matricula", 10)}, {CardField("Conductor", 20)},
                {CardField("ConductorNIF", 12)}}},
        {QStringLiteral("Totales"),
            {{CardFieldOf(variables, "SumaUnidades")}, {CardFieldOf(variables, "SumaCantidad")}}}};
    d.Rows = {{CardFillField("Comentario")}};
    d.Lines
        = {{.Field = QStringLiteral("Producto"), .Chars = 12}, {.Field = QStringLiteral("Descripcion"), .Chars = 30},
            {.Field = QStringLiteral("Almacen"), .Chars = 8}, {.Field = QStringLiteral("Partida"), .Chars = 12},
            {.Field = QStringLiteral("Envase"), .Chars = 10}, {.Field = QStringLiteral("Unidades"), .Chars = 10},
            {.Field = QStringLiteral("Cantidad"), .Chars = 10}, {.Field = QStringLiteral("FechaCaducidad")}};
    // These columns identify a line but are not meant for reading, so they go in hidden, after the
    // visible ones.
    documents::AddHiddenKeyColumns(d.Lines, {"Tipo", "Numero", "Linea"});
    return d;
}

// Each caller gets a connection of its own, created with the window as owner and already open when
// the data components receive it.
TfwConnection *openedConnection(QObject *owner)
{
    auto *connection = new TfwConnection(owner);
    connection->Open();
    return connection;
}

} // namespace

// ---- the cards

TkvMFSDocumentCard::TkvMFSDocumentCard(int kind, QWidget *owner, bool embedded, QObject *master)
    : TDocumentCardWindow(kind, owner, embedded, master)
    , m_docKind(kind)
{
}

// The steps depend on each other: the controller needs the open connection, the setup needs the
// controller's datasets, and the menus need its fields.
void TkvMFSDocumentCard::mfOnCreate()
{
    TDocumentCardWindow::mfOnCreate();
    m_connection = openedConnection(this);
    m_controller = new TpcEdicionMFSEntradasSalidas(
        this, m_connection, TMFSDocumentEnvironment::OfSession(CurrentCompany, kvRegistroEmpresaActiva()));
    // The kind is set before the setup below takes the document and its datasets from the
    // controller.
    m_controller->SetDocumentKind(m_docKind);
    m_controller->Host = this;
    m_controller->Ask = WindowAsk();
    // The resolver calls WindowAsk() again each time notes come up and captures nothing, so it
    // does not depend on the value stored in Ask above.
    m_controller->Document()->Resolver = [](const TfwRuleNotes &notes) { return AskNotes(WindowAsk(), notes); };

    // The callbacks below copy this plain pointer, so the controller has to live as long as the
    // card that calls them; it is created with the card as its owner.
    TpcEdicionMFSEntradasSalidas *c = m_controller;
    documents::TDocumentCardSetup setup;
    setup.Document = c->Document();
    setup.DesignDataSets = {c->Variables()};
    setup.Caption
        = m_docKind == kMFSSalida ? QStringLiteral("Salidas Almacen MFS") : QStringLiteral("Entradas Almacen MFS");
    setup.CaptionFields = QStringLiteral("Numero;Nombre");
    setup.KeyFields = QStringLiteral("Tipo;Numero");
    setup.Layout = documentLayout(m_docKind);
    setup.Finder = m_docKind == kMFSSalida ? QStringLiteral("TkvMF041") : QStringLiteral("TkvMF031");
    // Refresh reopens the document under its current key, so it takes the same path as opening it
    // for the first time.
    setup.Calls = {.Open = [c](const QVariant &key) { c->OpenDocument(key); },
        .Refresh = [c] { c->OpenDocument(c->DocumentKey()); },
        .ReopenLines = [c] { c->ReopenLines(); },
        .DeleteConfirmation =
            [this, c](dataset::DataSet *ds, QString &text) {
                // One callback serves both datasets and tells them apart by pointer. Deleting the
                // header of a document with 3 lines asks with the text for 3 lines; a deletion in
                // the other dataset gets the fixed line text.
                text = ds == c->Header()->DataSet() ? HeaderDeleteConfirmText(c->LineCount())
                                                    : TpcEdicionMFSEntradasSalidas::BorrarLineaText;
            }};
    SetUpCard(setup);
    // Last, because the commands capture m_controller and the popups are attached to fields of its
    // header and lines.
    buildMenus();
}

// Adds the command and files it under the menu title without its ampersand, a slash and the
// caption: "Acci&ones" with "Nueva Entrada" becomes "Acciones/Nueva Entrada". The menu part keeps
// the two "Ficha" commands apart. Repeating a caption within one menu would replace the earlier
// action in the map, though not in the menu.
QAction *TkvMFSDocumentCard::command(
    QMenu *menu, const QString &caption, const QString &shortcut, std::function<void()> run)
{
    QAction *action = AddCommand(menu, caption, shortcut, std::move(run));
    m_menuCommands.insert(
        QString(menu->title()).remove(QLatin1Char('&')).trimmed() + QLatin1Char('/') + caption, action);
    return action;
}

void TkvMFSDocumentCard::buildMenus()
{
    TpcEdicionMFSEntradasSalidas *c = m_controller;
    QMenu *customer = AddMenu(QStringLiteral("&Cliente"), QStringLiteral("MenuCliente"));
    command(customer, QStringLiteral("Ficha"), QString(), [c] { c->OpenCustomerCard(); });
    AddMenuSeparator(customer);
    command(customer, QStringLiteral("Stocks Cliente"), QString(), [c] { c->PickCustomerStock(); });
    AddMenuSeparator(customer);
    command(customer, QStringLiteral("CRM - Actividades..."), QString(), [c] { c->OpenCustomerActivities(); });
    QMenu *product = AddMenu(QStringLiteral("&Producto"), QStringLiteral("MenuProducto"));
    command(product, QStringLiteral("Ficha"), QString(), [c] { c->OpenProductCard(); });
    QMenu *actions = AddMenu(QStringLiteral("Acci&ones"), QStringLiteral("MenuAcciones"));
    command(actions, m_docKind == kMFSSalida ? QStringLiteral("Nueva Salida") : QStringLiteral("Nueva Entrada"),
        QStringLiteral("F6"), [this, c] {
            // Edits to the document on screen are saved before the new one takes its place.
            SaveChanges();
            c->Document()->NewDocument();
        });
    QMenu *print = AddMenu(QStringLiteral("&Imprimir"), QStringLiteral("MenuImprimir"));
    command(print, m_docKind == kMFSSalida ? QStringLiteral("Salida...") : QStringLiteral("Entrada..."), QString(),
        [this] { Print(); });
    // Sample controls and labels exist for entries only, so an exit card never gets these two
    // commands.
    if (m_docKind == kMFSEntrada) {
        AddMenuSeparator(actions);
        command(actions, QStringLiteral("Nuevo Control del Muestra..."), QString(), [this] { NewSampleControl(); });
        AddMenuSeparator(print);
        command(print, QStringLiteral("Etiquetas..."), QString(), [this] { PrintLabels(); });
    }

    // The controls' popups: the customer's and the product's copy the
    // menus; the number's and the lot's assign or open the counters.
    const auto popup = [this](const QList<QPair<QString, std::function<void()>>> &items) {
        // The card is the parent of the popup, so the menu lives until the card is destroyed.
        auto *menu = new QMenu(this);
        for (const auto &[caption, run] : items) {
            // A pair with an empty caption stands for a separator and its empty function is never
            // connected.
            if (caption.isEmpty()) {
                menu->addSeparator();
                continue;
            }
            QAction *item = menu->addAction(caption, this, run);
            // defaultAction() is null until one is set, so the first real item wins: "Ficha" for
            // the customer, "Asignar Automático" for the number.
            if (!menu->defaultAction())
                menu->setDefaultAction(item);
        }
        return menu;
    };
    // The popup hangs on the field's annex, not on a control, so it does not matter here which
    // control shows the field. A field without an annex is passed over.
    const auto attach = [](dataset::Field *field, QMenu *menu) {
        if (TfwFieldAnnex *annex = FieldAnnexOf(field))
            annex->PopupMenu = menu;
    };
    attach(c->Header()->Cliente,
        popup({{QStringLiteral("Ficha"), [c] { c->OpenCustomerCard(); }}, {QString(), {}},
            {QStringLiteral("Stocks Cliente"), [c] { c->PickCustomerStock(); }}, {QString(), {}},
            {QStringLiteral("CRM - Actividades..."), [c] { c->OpenCustomerActivities(); }}}));
    attach(c->Lines()->Producto, popup({{QStringLiteral("Ficha"), [c] { c->OpenProductCard(); }}}));
    attach(c->Header()->Proceso, popup({{QStringLiteral("Ficha"), [c] { c->OpenProcessCard(); }}}));
    attach(c->Header()->Numero,
        popup({{QStringLiteral("Asignar Automático"), [c] { c->AssignNumber(); }},
            {QStringLiteral("Contadores..."), [c] { c->OpenCounters(); }}}));
    attach(c->Lines()->Partida,
        popup({{QStringLiteral("Asignar Automático"), [c] { c->AssignLot(); }},
            {QStringLiteral("Contadores..."), [c] { c->OpenCounters(); }}}));
}

// Commands are found by caption here, so these texts must stay equal to those in buildMenus. The
// null test covers a call made before mfOnCreate has created the controller; the commands are then
// disabled, as they are when no document is open.
void TkvMFSDocumentCard::UpdateCommands()
{
    const bool shown = m_controller && m_controller->DocumentKey().isValid();
    EnableCommand(m_docKind == kMFSSalida ? QStringLiteral("Salida...") : QStringLiteral("Entrada..."), shown);
    EnableCommand(QStringLiteral("Etiquetas..."), shown);
    EnableCommand(QStringLiteral("Nuevo Control del Muestra..."), shown);
}

void TkvMFSDocumentCard::Find()
{
    SaveChanges();
    TfwModuleForm *find
        = CreateModule(m_docKind == kMFSSalida ? QStringLiteral("TkvMF041") : QStringLiteral("TkvMF031"));
    QVariant result;
    // The mode is set on the search before it is shown. The key is copied to a local inside the
    // closing callback because the window itself is handed over to ShowModuleModalOwned.
    ShowModuleModalOwned(
        find, [&] { find->Link()->SetMode(kPickMode); },
        [&](int modalResult) {
            if (modalResult == mrOk)
                result = find->Link()->ResultValue;
        });
    // A cancelled search leaves result invalid, and a usable key needs both Tipo and Numero. In
    // any other case the document on screen stays as it was.
    if (result.typeId() == QMetaType::QVariantList && result.toList().size() >= 2)
        m_controller->OpenDocument(result);
    UpdateCommands();
}

void TkvMFSDocumentCard::Print()
{
    printWith(m_docKind == kMFSSalida ? QStringLiteral("TkvMF040I") : QStringLiteral("TkvMF030I"));
}

void TkvMFSDocumentCard::PrintLabels()
{
    printWith(QStringLiteral("TkvMF030E"));
}

// The print window of the class on the document shown, modally; the
// document is read again afterwards (a print marks it "Impresa").
void TkvMFSDocumentCard::printWith(const QString &className)
{
    // The report reads through a connection of its own, so pending edits must be saved before it
    // can print them.
    SaveChanges();
    // Read after saving and kept, as the same key fills the filters and reopens the document at
    // the end. With no document open the variant is invalid, toList() gives an empty list and the
    // size test below returns.
    const QVariantList key = m_controller->DocumentKey().toList();
    if (key.size() < 2 || !IsModuleClassRegistered(className))
        return;
    TfwModuleForm *w = nullptr;
    {
        // The hourglass covers only the building of the window; its scope ends before the modal
        // call, so the user does not work under a wait cursor.
        TfwHourglass hourglass;
        w = CreateModule(className);
        if (TfwFieldFilters *presets = PresetFiltersOf(w)) {
            // Entries and exits share this table, so the number alone does not identify a document
            // and both parts of the key are preset.
            const QString table = QStringLiteral("MFSEntradasSalidasCab");
            presets->Add(table, QStringLiteral("Tipo"), key.at(0).toString());
            presets->Add(table, QStringLiteral("Numero"), key.at(1).toString());
        }
    }
    ShowModuleModalOwned(w);
    m_controller->OpenDocument(key);
    UpdateCommands();
}

// Opens the sample control window filled in from the entry and its current line. The key is
// checked after saving, so a document that still has none stops here.
void TkvMFSDocumentCard::NewSampleControl()
{
    SaveChanges();
    TdcMFSEntradasSalidasCab *h = m_controller->Header();
    TdcMFSEntradasSalidasLin *l = m_controller->Lines();
    if (!m_controller->DocumentKey().isValid() || !IsModuleClassRegistered(QStringLiteral("TkvPR545")))
        return;
    // An entry without lines can still start a control: the product, description and lot then go
    // as empty strings and the quantity as 0.0, which keeps the list at six values.
    const bool line = l->Active() && !l->IsEmpty();
    TfwModuleForm *w = CreateModule(QStringLiteral("TkvPR545"));
    w->Link()->SetMode(QStringLiteral("1"));
    // The values carry no names, so their order is the contract with the window. A current line of
    // 12.5 for customer 430 gives [number, 430, product, description, lot, 12.5].
    w->Link()->KeyValue = QVariantList {h->Numero->AsString(), h->Cliente->AsInteger(),
        line ? l->Producto->AsString() : QString(), line ? l->Descripcion->AsString() : QString(),
        line ? l->Partida->AsString() : QString(), line ? l->Cantidad->AsFloat() : 0.0};
    ShowModuleModalOwned(w);
    RefreshData();
}

bool TkvMFSDocumentCard::IsActiveField(const dataset::Field *field) const
{
    return HasFocus(field);
}

// The host interface and the card window both have this method; the override joins them by sending
// the controller's request to the window's implementation.
void TkvMFSDocumentCard::FocusField(dataset::Field *field)
{
    TDocumentCardWindow::FocusField(field);
}

// The exit wizard receives the controller as its master and finds it again from there, so the rows
// the user selects end up in this card's document. Where the wizard's class is not registered,
// nothing happens.
void TkvMFSDocumentCard::RunExitWizard()
{
    if (!IsModuleClassRegistered(QStringLiteral("TkvMF047")))
        return;
    TfwModuleForm *wizard = nullptr;
    {
        TfwHourglass hourglass;
        wizard = CreateModule(QStringLiteral("TkvMF047"), m_controller);
    }
    ShowModuleModalOwned(wizard);
}

// Shared by both stock pickers. Returns true only when the user confirms; picked is written in
// that case alone, so a cancel leaves the caller's lot unchanged.
bool TkvMFSDocumentCard::pick(const QString &className, const TMFSPickerFilter &filter, TMFSPickedLot &picked)
{
    TkvMFStockPicker *picker = nullptr;
    {
        TfwHourglass hourglass;
        picker = qobject_cast<TkvMFStockPicker *>(CreateModule(className));
    }
    // A class that does not yield a TkvMFStockPicker is reported to the caller just like a cancel.
    if (!picker)
        return false;
    // The filter has to be in place before the picker is shown, since the modal call below returns
    // only once it closes.
    picker->Filter = filter;
    bool chosen = false;
    ShowModuleModalOwned(picker, {}, [&](int modalResult) {
        chosen = modalResult == mrOk;
        if (chosen)
            picked = picker->Picked;
    });
    return chosen;
}

bool TkvMFSDocumentCard::PickLot(const TMFSPickerFilter &filter, TMFSPickedLot &picked)
{
    return pick(QStringLiteral("TkvMF002F"), filter, picked);
}

bool TkvMFSDocumentCard::PickCustomerStock(const TMFSPickerFilter &filter, TMFSPickedLot &picked)
{
    return pick(QStringLiteral("TkvMF002C"), filter, picked);
}

// The class is checked before saving, so a request for an unavailable window does not force the
// pending edits to be stored.
void TkvMFSDocumentCard::OpenWindow(const QString &className, const QVariant &key, bool modal)
{
    if (!IsModuleClassRegistered(className))
        return;
    SaveChanges();
    OpenModuleWindow(className, key, modal);
}

void TkvMFSDocumentCard::EditText(dataset::Field *field)
{
    ShowFieldTextForm(field->dataSet(), field->FieldName(), true);
}

TkvMF030::TkvMF030(QWidget *owner, bool embedded, QObject *master)
    : TkvMFSDocumentCard(kMFSEntrada, owner, embedded, master)
{
}

TkvMF040::TkvMF040(QWidget *owner, bool embedded, QObject *master)
    : TkvMFSDocumentCard(kMFSSalida, owner, embedded, master)
{
}

// ---- the searches

TkvMFSDocumentQuery::TkvMFSDocumentQuery(int kind, QWidget *owner, bool embedded, QObject *master)
    : TfwModuleQuery(owner, embedded, master)
    , m_docKind(kind)
{
}

// Prepares the search on a connection of its own. The design and run makers both receive that
// connection: one holds the view, the other executes it.
void TkvMFSDocumentQuery::mfOnCreate()
{
    SetModuleCaption(
        m_docKind == kMFSSalida ? QStringLiteral("Buscar Salidas MFS") : QStringLiteral("Buscar Entradas MFS"));
    TfwConnection *connection = openedConnection(this);
    const QString alias = QStringLiteral("MFSEntradasSalidasCab");
    m_header = TfwDataComponent::Create<TdcMFSEntradasSalidasCab>(this, alias, connection, SessionContext());
    TfwQueryMaker *design = DesignMaker();
    design->Sources().Add(m_header, alias);
    design->SetConnection(connection);
    // The default columns, filters and order are added only to a design without columns, so one
    // that already has them is left alone.
    if (design->Cols().Count() == 0) {
        for (const char *f : {"Numero", "Fecha", "Cliente", "Nombre", "SuReferencia", "Proceso", "Estado"})
            design->Cols().Add(alias, QLatin1String(f));
        for (const char *f : {"Numero", "Fecha", "Cliente", "Nombre", "SuReferencia"})
            design->Filters().Add(alias, QLatin1String(f));
        design->Order().Add(alias, QStringLiteral("Numero"));
    }
    RunMaker()->SetConnection(connection);
}

void TkvMFSDocumentQuery::BuildQuery()
{
    // One kind of document, whatever the view's filters say; the number is
    // what a pick returns.
    RunDesign(m_header, [this](TfwQueryMaker &run) {
        const QString table = QStringLiteral("MFSEntradasSalidasCab");
        // The filter goes on the run and not on the design, so it holds for every search without
        // becoming part of the user's view.
        run.Filters().Add(table, QStringLiteral("Tipo"))->Expression = QString::number(m_docKind);
        // A view may leave the number out, but RowChosen looks it up by name and gives up without
        // it. The test avoids adding it twice.
        if (!run.Cols().Find(table, QStringLiteral("Numero")))
            run.Cols().Add(table, QStringLiteral("Numero"));
    });
}

// Turns the current row into a document key, or does nothing when the result is closed or empty.
void TkvMFSDocumentQuery::RowChosen()
{
    TfwQuery *result = RunMaker()->QueryData();
    if (!result || !result->Active() || result->IsEmpty())
        return;
    // The kind is the window's; the number is the row's.
    const dataset::Field *numero = result->FindField(QStringLiteral("Numero"));
    if (!numero)
        return;
    // Kind first and number second, the order of the card's KeyFields. Trimming keeps padding out
    // of the key, so " 125 " is passed on as "125".
    const QVariant key = QVariantList {m_docKind, numero->AsString().trimmed()};
    if (ModalLoop() || Link()->Mode() == kPickMode) {
        // The result must be set before closing, because Find reads it in the callback that runs
        // with mrOk.
        Link()->ResultValue = key;
        CloseWithResult(mrOk);
        return;
    }
    OpenModuleWindow(m_docKind == kMFSSalida ? QStringLiteral("TkvMF040") : QStringLiteral("TkvMF030"), key);
}

TkvMF031::TkvMF031(QWidget *owner, bool embedded, QObject *master)
    : TkvMFSDocumentQuery(kMFSEntrada, owner, embedded, master)
{
}

TkvMF041::TkvMF041(QWidget *owner, bool embedded, QObject *master)
    : TkvMFSDocumentQuery(kMFSSalida, owner, embedded, master)
{
}

// ---- the analyses of an entry

TkvMF030AM::TkvMF030AM(QWidget *owner, bool embedded, QObject *master)
    : TMFSSamplesGrid(1, owner, embedded, master)
{
}

// The master may be the entry header itself or an object from which the controller can be found;
// with neither there is no header and the result is null.
TfwDataComponent *TkvMF030AM::HeaderOf(QObject *master) const
{
    if (auto *header = qobject_cast<TfwDataComponent *>(master))
        return header;
    auto *controller = TpcEdicionMFSEntradasSalidas::Of(master);
    return controller ? controller->Header() : nullptr;
}

// Moves through the controller when there is one, so that the whole document changes and not just
// the header. Otherwise the header moves by itself, and a missing header counts as a failed move
// and beeps.
void TkvMF030AM::NavigateRecord(int direction)
{
    auto *controller = TpcEdicionMFSEntradasSalidas::Of(Header());
    const bool moved = controller ? controller->NavigateDocument(direction) : Header() && Header()->Navigate(direction);
    if (!moved)
        WarningBeep();
}

} // namespace talvo::goodsstorage
