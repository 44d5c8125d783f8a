/*
 * Turns accepted orders into delivery notes, then lists and prints what was made. The wizard
 * collects the selected order numbers, ServeOrders feeds them to TpuServirPedido, and after a
 * commit the process's result set and the chosen print format go to TkvVE290A, which is shown
 * modally. That list window can also be opened on its own, building its rows from the link key.
 * Two smaller windows complete the set: a dialog that returns a delivery date and an editor for
 * the memo of a document line.
 */
#include "sales/ui/kvVE290.h"

#include <QPointer>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPageReports.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmClientes.h"
#include "platform/dataset/core/DataSet.h"
#include "sales/SalesTexts.h"
#include "sales/dmDocumentosVentas.h"
#include "framework/data/fwFields.h"
#include "sales/kvServirVentas.h"
#include "sales/kvVE330.h"
#include "sales/ui/SalesModalWindows.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::sales {

namespace {

const QString kOrders = QStringLiteral("DocumentosVentasCab");
const QString kCustomers = QStringLiteral("Clientes");
const QString kFechaAlbaranes = QStringLiteral("FechaAlbaranes");
const QString kTransportista = QStringLiteral("Transportista");
const QString kFormato = QStringLiteral("Formato");

// Accepts a date, a date with time, whose time is dropped, or ISO text. Empty text or any other
// notation gives an invalid QDate, which the callers here pass on unchecked.
QDate dateOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    return QDate::fromString(value.toString(), Qt::ISODate);
}

} // namespace

// ---- TkvVE290

TkvVE290::TkvVE290(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleQueryWizard(owner, embedded, master)
{
}

TkvVE290::~TkvVE290() = default;

void TkvVE290::mfOnCreate()
{
    SetModuleCaption(QStringLiteral("Crear Albaranes"));
    HasFinishPage = true;
    TfwConnection *connection = SessionConnection;
    m_orders = TfwDataComponent::Create<TdcDocumentosVentasCab>(this, kOrders, connection, SessionContext());
    m_orders->SetTipoDoc(sdkOrder);
    m_customers = TfwDataComponent::Create<TdcClientes>(this, kCustomers, connection, SessionContext());
    TfwQueryMaker *design = DesignMaker();
    design->Sources().Add(m_orders, kOrders);
    design->Sources().Add(m_customers, kCustomers);
    design->SetConnection(connection);
    RunMaker()->SetConnection(connection);
    // Defaults are added only to a design without columns, so one that already has its own is left
    // as it is.
    if (design->Cols().Count() == 0) {
        for (const char *f : {"Numero", "Fecha", "FechaEntrega", "VenCliente", "VenNombre", "Transportista"})
            design->Cols().Add(kOrders, QString::fromLatin1(f));
        for (const char *f : {"Numero", "Fecha", "FechaEntrega", "VenCliente", "Serie"})
            design->Filters().Add(kOrders, QString::fromLatin1(f));
        design->Order().Add(kOrders, QStringLiteral("Numero"));
    }
    FinishOptions()
        ->Add(QStringLiteral("Fecha Albaranes"), kFechaAlbaranes, TfwInputField::vtDate)
        ->SetValue(QDate::currentDate());
    FinishOptions()
        ->Add(QStringLiteral("Transportista"), kTransportista, TfwInputField::vtText)
        ->SetLookupClass(QStringLiteral("TluTransportistas"));
    TfwInputField *formato = FinishOptions()->Add(QStringLiteral("Formato Impresión"), kFormato, TfwInputField::vtText);
    formato->SetLookupClass(QStringLiteral("TluFormatosDocumentosCab"));
    formato->SetValue(QStringLiteral("Estandard"));
}

void TkvVE290::UserValuesRestored()
{
    // The date is never remembered: every serving proposes today.
    if (TfwInputField *fecha = FinishOptions()->FindField(kFechaAlbaranes))
        fecha->SetValue(QDate::currentDate());
}

QDate TkvVE290::DeliveryDate() const
{
    return dateOf(FinishOptions()->ValueOf(kFechaAlbaranes));
}

QString TkvVE290::Carrier() const
{
    return FinishOptions()->ValueOf(kTransportista).toString().trimmed();
}

QString TkvVE290::Format() const
{
    return FinishOptions()->ValueOf(kFormato).toString().trimmed();
}

void TkvVE290::BuildQuery()
{
    TfwQueryMaker *run = RunMaker();
    // The previous result is closed before the maker is filled again. The fixed conditions go to
    // the run maker only, so they do not show up among the user's design filters.
    run->Close();
    for (const auto &s : DesignMaker()->Sources())
        run->Sources().Add(s->DataComponent, s->Alias);
    run->Filters().AddCopiesOf(DesignMaker()->Filters());
    // Accepted orders not yet in history.
    run->Filters().Add(kOrders, QStringLiteral("TipoDoc"))->Expression = QStringLiteral("2");
    run->Filters().Add(kOrders, QStringLiteral("Estado"))->Expression = QStringLiteral("<1");
    run->Filters().Add(kOrders, QStringLiteral("Conforme"))->Expression = QStringLiteral("1");
    run->Cols().AddFieldsOf(DesignMaker()->Cols());
    // ShowDetail and ProcessSelected read Numero from the result, so it is added when the design
    // lacks it.
    for (const char *f : {"Serie", "Numero"})
        if (!run->Cols().Find(kOrders, QString::fromLatin1(f)))
            run->Cols().Add(kOrders, QString::fromLatin1(f));
    // A left join keeps an order in the list even when its customer code has no row in Clientes.
    run->Joins().Add(kOrders, QStringLiteral("VenCliente"), kCustomers, QStringLiteral("Codigo"), jtLeft);
    run->Order().AddCopiesOf(DesignMaker()->Order());
    run->KeyCols().AssignKeyFields(m_orders);
    run->Prepare();
    run->Open();
}

void TkvVE290::ShowDetail()
{
    TfwQuery *q = RunMaker()->GetQuery();
    if (!q || !q->Active() || q->IsEmpty())
        return;
    const QVariantList key {sdkOrder, q->FieldByName(QStringLiteral("Numero"))->Value()};
    // In LOOKUP mode the window serves as a picker: the pair of kind and number goes back through
    // the link and the window closes, instead of the order card being opened.
    if (Link()->Mode() == QLatin1String("LOOKUP")) {
        Link()->SetResultKind(QStringLiteral("PK"));
        Link()->ResultValue = key;
        CloseWithResult(mrOk);
        return;
    }
    OpenModuleWindow(QStringLiteral("TkvVE202"), key);
}

// Reads the order numbers from the selected bookmarks before serving starts, so the run does not
// depend on the query's position. With nothing selected it returns at once. After a run, committed
// or not, the wizard goes back to the filters page; an exception clears the status text and is
// passed on.
void TkvVE290::ProcessSelected()
{
    QStringList numbers;
    if (TfwQuery *q = RunMaker()->GetQuery(); q && q->Active()) {
        for (int i = 0; i < Selection()->Count(); ++i) {
            q->GotoBookmark(dataset::Bookmark::fromText(Selection()->Items(i)));
            numbers << q->FieldByName(QStringLiteral("Numero"))->AsString();
        }
    }
    if (numbers.isEmpty())
        return;
    TfwModuleStatusBar::Instance().ShowStatus(QStringLiteral("Creando Albaranes"));
    bool committed = false;
    try {
        committed = ServeOrders(numbers);
    } catch (...) {
        TfwModuleStatusBar::Instance().ShowStatus(QString());
        throw;
    }
    if (committed) {
        QPointer<TfwModuleForm> form = CreateModule(QStringLiteral("TkvVE290A"));
        if (auto *window = qobject_cast<TkvVE290A *>(form.data())) {
            // Both are set before the form is shown: PrepareShow builds its own list from the link
            // key if it finds no main data set. The result set is owned elsewhere and only lent to
            // the form.
            window->SetResult(m_process->Resultado());
            window->SetFormat(Format());
        }
        form->ShowModalWindow();
        if (form)
            form->Free();
    }
    TfwModuleStatusBar::Instance().ShowStatus(QString());
    ShowFiltersPage();
}

// The process is created on the first call and kept, because its result set is read after the run.
// Date, carrier, number list and position are renewed each time and must be set before Execute,
// which calls the handlers below.
bool TkvVE290::ServeOrders(const QStringList &numbers)
{
    TfwHourglass hourglass;
    if (!m_process) {
        m_process = new kvServirVentas::TpuServirPedido(
            this, sales::TSalesDocumentEnvironment::OfSession(CurrentCompany, kvRegistroEmpresaActiva()));
        m_process->OnStatus = [](const QString &text) { TfwModuleStatusBar::Instance().ShowStatus(text); };
        // Called for the next order until done is set. For three numbers, m_next goes from 0 to 3,
        // and the fourth call ends the run without touching OrderNumber.
        m_process->OnNextItem = [this](TfwProcessUnit *, bool &done) {
            done = m_next >= m_numbers.size();
            if (!done)
                m_process->OrderNumber = m_numbers.at(m_next++);
        };
    }
    m_process->DeliveryDate = DeliveryDate();
    m_process->Carrier = Carrier();
    m_numbers = numbers;
    m_next = 0;
    return m_process->Execute(false);
}

// ---- TkvVE290A

TkvVE290A::TkvVE290A(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

TkvVE290A::~TkvVE290A() = default;

void TkvVE290A::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Albaranes Generados"));
    SetCaptionFields(QString());
    SetEditMode(1);
    SetGridMode(1);
    m_report = new TqrAlbaranesVentas(this, SessionConnection, SessionContext());
    QMenu *actions = AddMenu(QStringLiteral("Acci&ones"), QStringLiteral("maAcciones"));
    AddAction(QStringLiteral("Imprimir..."), actions, 0, -1, QStringLiteral("ImprimirItem"), QString(),
        [this](QAction *) { PrintDeliveryNotes(); });
}

// A main data set already given through SetResult is kept. Otherwise the link key must be a list
// of pairs, type first and number second, and becomes a memory table with the field names that
// SelectRow and PrintDeliveryNotes read.
void TkvVE290A::PrepareShow()
{
    TfwModuleFormGrid::PrepareShow();
    if (MainDataSet())
        return;
    // Opened by the order card: the documents come as the key.
    m_own = new TfwMemoryDataSet(this);
    m_own->setObjectName(QStringLiteral("Resultado"));
    m_own->addFieldDef(QStringLiteral("Tipo"), dataset::FieldType::String, 10);
    m_own->addFieldDef(QStringLiteral("NumAlbaran"), dataset::FieldType::String, 15);
    m_own->addFieldDef(QStringLiteral("NombreCliente"), dataset::FieldType::String, 50);
    m_own->CreateTable();
    m_own->FieldByName(QStringLiteral("NumAlbaran"))->setDisplayLabel(QStringLiteral("Número"));
    m_own->FieldByName(QStringLiteral("NombreCliente"))->setDisplayLabel(QStringLiteral("Nombre"));
    // A pair such as "A" and "150" becomes one row. An entry missing from a pair gives an empty
    // string, and an empty key gives an empty table.
    for (const QVariant &row : Link()->KeyValue.toList()) {
        const QVariantList pair = row.toList();
        m_own->Append();
        m_own->FieldByName(QStringLiteral("Tipo"))->setAsString(pair.value(0).toString());
        m_own->FieldByName(QStringLiteral("NumAlbaran"))->setAsString(pair.value(1).toString());
        m_own->Post();
    }
    // Appending leaves the cursor on the last row, so it is moved back for the grid to start at
    // the top.
    m_own->First();
    SetResult(m_own);
}

void TkvVE290A::SetResult(TfwMemoryDataSet *result)
{
    SetSharedMaster(true);
    SetMainDataSet(result);
    SetGridDataSet(result);
}

// Type "A" opens the row in TkvVE302; any other type opens it in TkvPR335.
void TkvVE290A::SelectRow()
{
    dataset::DataSet *list = MainDataSet();
    if (!list || !list->Active() || list->IsEmpty())
        return;
    const bool note = list->FieldByName(QStringLiteral("Tipo"))->AsString() == QLatin1String("A");
    OpenModuleWindow(note ? QStringLiteral("TkvVE302") : QStringLiteral("TkvPR335"),
        list->FieldByName(QStringLiteral("NumAlbaran"))->Value());
}

// The printer is asked for once, before the loop, and serves the whole list; cancelling leaves
// m_printed empty. Rows of a type other than "A" are skipped. The loop walks the same data set the
// grid shows, so the grid's current row moves with it.
void TkvVE290A::PrintDeliveryNotes()
{
    m_printed.clear();
    dataset::DataSet *list = MainDataSet();
    if (!list || !list->Active())
        return;
    // Copies is an 8-bit value, so the setting is limited first: 0 becomes 1 and 300 becomes 255.
    // Without the limit, 256 would wrap to 0.
    m_report->Copies = quint8(std::clamp(kvRegistroEmpresaActiva().CopiasPedidosVentas, 1, 255));
    if (!m_report->SelectPrinter())
        return;
    TfwHourglass hourglass;
    for (list->First(); !list->Eof(); list->Next()) {
        if (list->FieldByName(QStringLiteral("Tipo"))->AsString() != QLatin1String("A"))
            continue;
        // An empty format is not passed on, so the report keeps the one it already has.
        if (!m_format.isEmpty())
            m_report->SetFormat(m_format);
        m_report->DocumentNumber = list->FieldByName(QStringLiteral("NumAlbaran"))->AsString();
        m_report->SetOutput(proPrinter);
        m_printed << m_report->DocumentNumber;
        m_report->PrintDocument();
    }
}

// ---- TkvVE202c

TkvVE202c::TkvVE202c(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleOptionsForm(owner, embedded, master)
{
}

void TkvVE202c::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Crear Albarán"));
    SetButtonsKind(reports::bkDialog);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    sheet->AddNode(QStringLiteral("Fecha Albarán"), QStringLiteral("FechaAlb"), ntDate)->SetValue(QDate::currentDate());
    sheet->EndUpdate();
}

// Relies on the FechaAlb node added in mfOnCreate, as SetDate does, so neither may be called
// before the window has been created.
QDate TkvVE202c::GetDate() const
{
    return dateOf(DataSheet()->FindNode(QStringLiteral("FechaAlb"))->GetValue());
}

void TkvVE202c::SetDate(const QDate &date)
{
    DataSheet()->FindNode(QStringLiteral("FechaAlb"))->SetValue(date);
}

// The date is stored in the link before the dialog closes, so it is there for the opener when the
// modal call returns.
void TkvVE202c::Execute()
{
    Link()->ResultValue = GetDate();
    CloseDialogWithOk(this);
}

// ---- TkvVE202M

TkvVE202M::TkvVE202M(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormNotes(owner, embedded, master)
    , m_lines(qobject_cast<TdcDocumentosVentasLin *>(master))
{
}

// The master must be the document lines component. With any other master m_lines is null, and the
// window gets no data set and keeps the caption of its base class. The lines stay the opener's,
// hence the shared flag before SetDataSet.
void TkvVE202M::mfOnCreate()
{
    TfwModuleFormNotes::mfOnCreate();
    if (!m_lines)
        return;
    SetSharedMaster(true);
    SetDataField(QStringLiteral("Memo"));
    SetDataSet(m_lines->DataSet());
    SetModuleCaption(LineCaption());
}

QString TkvVE202M::LineCaption() const
{
    if (!m_lines || !m_lines->DataSet()->Active())
        return QStringLiteral("Memo");
    return QStringLiteral("Memo ") + m_lines->Numero->AsString() + QStringLiteral(" / ") + m_lines->Linea->AsString()
        + QStringLiteral(" - ") + m_lines->Producto->AsString();
}

// Moves the opener's line data set itself: 0 first, 1 previous, 2 next, 3 last, and any other
// value is ignored. Stepping back from the first row sets Bof, and stepping on from the last sets
// Eof; both give the beep. First and last never beep. The caption is rebuilt because it names the
// current line.
void TkvVE202M::NavigateRecord(int direction)
{
    dataset::DataSet *ds = m_lines ? m_lines->DataSet() : nullptr;
    if (!ds || !ds->Active() || ds->IsEmpty())
        return;
    bool moved = true;
    switch (direction) {
    case 0:
        ds->First();
        break;
    case 1:
        ds->Prior();
        moved = !ds->Bof();
        break;
    case 2:
        ds->Next();
        moved = !ds->Eof();
        break;
    case 3:
        ds->Last();
        break;
    default:
        return;
    }
    if (!moved)
        WarningBeep();
    SetModuleCaption(LineCaption());
}

} // namespace talvo::sales
