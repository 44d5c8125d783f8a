/*
 * Copies sales documents through TpuCopiarPedido, either whole orders to a new date or the lines
 * of one document into another. The wizard queries the orders, takes the numbers of the selected
 * rows, runs them as one process and shows the rows gathered in m_result in a second, modal
 * window. The import window shares the same query helpers but copies from one chosen row into the
 * document named by its link key. In both, the options are read when the copy starts, not when the
 * query is built.
 */
#include "sales/ui/kvVE240.h"

#include <QPointer>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFilterParser.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/util/fwClass.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwModuleOpener.h"
#include "framework/util/fwUtilsDates.h"
#include "platform/dataset/core/DataSet.h"
#include "sales/SalesTexts.h"
#include "sales/dmDocumentosVentas.h"
#include "sales/kvVE240.h"

namespace talvo::sales {

namespace {

const QString kHeaders = QStringLiteral("DocumentosVentasCab");
const QString kFecha = QStringLiteral("FechaPedidos");
const QString kFechaCaption = QStringLiteral("Nueva Fecha Pedidos");
const QString kTarifas = QStringLiteral("ActualizarTarifas");
const QString kOrdenar = QStringLiteral("OrdenarLineas");
const QString kAbono = QStringLiteral("ComoAbono");

// The sales documents of the run: the design's filters and columns plus the
// window's own conditions, keyed on the header's key.
void buildDocumentsQuery(TfwQueryMaker *run, TfwQueryMaker *design, TdcDocumentosVentasCab *headers,
    const std::function<void(TfwQueryMaker *)> &conditions)
{
    // The design maker is only read: its sources, filters, columns and order are copied to the run
    // maker, and the extra conditions are added there. The user's design therefore stays free of
    // the window's fixed filters.
    run->Close();
    for (const auto &s : design->Sources())
        run->Sources().Add(s->DataComponent, s->Alias);
    run->Filters().AddCopiesOf(design->Filters());
    conditions(run);
    run->Cols().AddFieldsOf(design->Cols());
    // The callers read Numero from the result, so it must be there even when the user has removed
    // that column from the design. Find prevents a second copy.
    for (const char *f : {"Serie", "Numero"})
        if (!run->Cols().Find(kHeaders, QString::fromLatin1(f)))
            run->Cols().Add(kHeaders, QString::fromLatin1(f));
    run->Order().AddCopiesOf(design->Order());
    run->KeyCols().AssignKeyFields(headers);
    run->Prepare();
    run->Open();
}

void defineDocumentsDesign(TfwQueryMaker *design, TfwConnection *connection, TdcDocumentosVentasCab *headers)
{
    design->Sources().Add(headers, kHeaders);
    design->SetConnection(connection);
    // Defaults go in only when the design has no columns yet; an existing design keeps its own
    // columns, filters and order.
    if (design->Cols().Count() == 0) {
        for (const char *f : {"Numero", "Fecha", "VenCliente", "VenNombre", "Periodicidad", "Estado"})
            design->Cols().Add(kHeaders, QString::fromLatin1(f));
        for (const char *f : {"Numero", "Fecha", "VenCliente", "Periodicidad", "Estado"})
            design->Filters().Add(kHeaders, QString::fromLatin1(f));
        design->Order().Add(kHeaders, QStringLiteral("Numero"));
    }
}

} // namespace

// ---- TkvVE240

TkvVE240::TkvVE240(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleQueryWizard(owner, embedded, master)
{
}

TkvVE240::~TkvVE240() = default;

void TkvVE240::mfOnCreate()
{
    SetModuleCaption(QStringLiteral("Copiar Pedidos"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_orders = TfwDataComponent::Create<TdcDocumentosVentasCab>(this, kHeaders, m_connection, SessionContext());
    m_orders->SetTipoDoc(sdkOrder);
    defineDocumentsDesign(DesignMaker(), m_connection, m_orders);
    RunMaker()->SetConnection(m_connection);

    Options()->Add(kFechaCaption, kFecha, TfwInputField::vtDate);
    Options()->Add(QStringLiteral("Actualizar Tarifas"), kTarifas, TfwInputField::vtBoolean)->SetValue(true);
    TfwInputField *ordenar = Options()->Add(QStringLiteral("Ordenar Lineas"), kOrdenar, TfwInputField::vtList);
    // The line fields, in field order: the only names the copy sorts by.
    QObject owner;
    // Created just to read its field names. The local owner deletes it when mfOnCreate returns, so
    // nothing may keep a pointer to it.
    auto *lines = TfwDataComponent::Create<TdcDocumentosVentasLin>(&owner, QString(), m_connection, SessionContext());
    // The blank first entry means no sort field and shifts the real fields by one: index 0 is
    // blank, index 1 the first field.
    ordenar->GetItems() << QString();
    for (int i = 0; i < lines->DataSet()->FieldCount(); ++i)
        ordenar->GetItems() << lines->DataSet()->Fields().at(i)->FieldName();
    Options()->Add(QStringLiteral("Como Abono"), kAbono, TfwInputField::vtBoolean)->SetValue(false);

    m_result = new TfwMemoryDataSet(this);
    m_result->setObjectName(QStringLiteral("Resultado"));
    m_result->addFieldDef(QStringLiteral("TipoDoc"), dataset::FieldType::Smallint);
    m_result->addFieldDef(QStringLiteral("NumPedido"), dataset::FieldType::String, 15);
    m_result->addFieldDef(QStringLiteral("NombreCliente"), dataset::FieldType::String, 50);
    m_result->CreateTable();
    m_result->FieldByName(QStringLiteral("TipoDoc"))->setDisplayLabel(QStringLiteral("Tipo Documento"));
    m_result->FieldByName(QStringLiteral("NumPedido"))->setDisplayLabel(QStringLiteral("Documento"));
    m_result->FieldByName(QStringLiteral("NombreCliente"))->setDisplayLabel(QStringLiteral("Nombre"));
}

// The option may hold a date, a date with time or typed text. Text goes through ResolvePeriodName,
// and of a range "a..b" only the part before the dots is parsed. Empty text gives an invalid
// QDate, which BeforeQuery turns into a stop.
QDate TkvVE240::NewOrdersDate() const
{
    const QVariant value = Options()->ValueOf(kFecha);
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return QDate();
    return ParseUserDate(ResolvePeriodName(text).section(QStringLiteral(".."), 0, 0)).date();
}

// Checked before the query runs, so the user is stopped before picking orders that could not be
// given a date.
void TkvVE240::BeforeQuery()
{
    if (!NewOrdersDate().isValid())
        throw EStop(kFechaCaption + QStringLiteral(": No se puede quedar sin rellenar"));
}

void TkvVE240::BuildQuery()
{
    buildDocumentsQuery(RunMaker(), DesignMaker(), m_orders, [](TfwQueryMaker *run) {
        run->Filters().Add(kHeaders, QStringLiteral("TipoDoc"))->Expression = QStringLiteral("2");
        run->Filters().Add(kHeaders, QStringLiteral("Conforme"))->Expression = QStringLiteral("1");
    });
}

void TkvVE240::ShowDetail()
{
    TfwQuery *q = RunMaker()->GetQuery();
    if (!q || !q->Active() || q->IsEmpty())
        return;
    const QVariantList key {sdkOrder, q->FieldByName(QStringLiteral("Numero"))->Value()};
    // Opened to pick a document: the row's key goes back to the caller.
    if (Link()->Mode() == QLatin1String("LOOKUP")) {
        Link()->SetResultKind(QStringLiteral("PK"));
        Link()->ResultValue = key;
        CloseWithResult(mrOk);
        return;
    }
    OpenModuleWindow(QStringLiteral("TkvVE202"), key);
}

// The numbers are collected first by moving the query to each selected bookmark, and the copy then
// works from that list alone. An empty selection returns with the window still open; otherwise the
// window closes after the run, committed or not. An exception clears the status text and passes
// on, leaving the window open.
void TkvVE240::ProcessSelected()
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
    TfwModuleStatusBar::Instance().ShowStatus(QStringLiteral("Generando Pedidos..."));
    bool committed = false;
    try {
        committed = CopyOrders(numbers);
    } catch (...) {
        TfwModuleStatusBar::Instance().ShowStatus(QString());
        throw;
    }
    if (committed) {
        // The form may be deleted while its modal loop runs. The QPointer then turns null and Free
        // is skipped. The list belongs to this window, so CloseModule must come after the modal
        // window has ended.
        QPointer<TfwModuleForm> form = CreateModule(QStringLiteral("TkvVE240A"));
        if (auto *window = qobject_cast<TkvVE240A *>(form.data()))
            window->SetList(m_result);
        form->ShowModalWindow();
        if (form)
            form->Free();
    }
    TfwModuleStatusBar::Instance().ShowStatus(QString());
    CloseModule();
}

// The process and its handlers are created once and reused; the options, the result table, the
// number list and the position are set again on every call. They must all be in place before
// Execute, because the handlers read them during the run.
bool TkvVE240::CopyOrders(const QStringList &numbers)
{
    TfwHourglass hourglass;
    if (!m_process) {
        m_process
            = new TpuCopiarPedido(this, TSalesDocumentEnvironment::OfSession(CurrentCompany, kvRegistroEmpresaActiva()),
                kvRegistroEmpresaActiva().SerieAbonos);
        m_process->OnStatus = [](const QString &text) { TfwModuleStatusBar::Instance().ShowStatus(text); };
        // Feeds the run one number per call. With two numbers, the first two calls set
        // NumeroOrigen and the third finds m_next at 2 and reports done.
        m_process->OnNextItem = [this](TfwProcessUnit *, bool &done) {
            done = m_next >= m_numbers.size();
            if (!done)
                m_process->NumeroOrigen = m_numbers.at(m_next++);
        };
        // Adds one result row per processed order, reading what the process holds for the item
        // just finished, before the next one replaces it.
        m_process->OnItemProcessed = [this](TfwProcessUnit *) {
            m_result->Append();
            m_result->FieldByName(QStringLiteral("TipoDoc"))->setAsInteger(m_process->TipoDocCreado);
            m_result->FieldByName(QStringLiteral("NumPedido"))->setAsString(m_process->NumeroCreado);
            m_result->FieldByName(QStringLiteral("NombreCliente"))->setAsString(m_process->NombreCliente);
            m_result->Post();
        };
    }
    m_process->TipoDoc = sdkOrder;
    m_process->FechaPedidos = NewOrdersDate();
    m_process->ActualizarTarifas = Options()->ValueOf(kTarifas).toBool();
    m_process->ComoAbono = Options()->ValueOf(kAbono).toBool();
    const TfwInputField *ordenar = Options()->FindField(kOrdenar);
    QString field = Options()->ValueOf(kOrdenar).toString();
    // A list option may hold the item's index.
    bool isIndex = false;
    // Text that reads as a whole number is looked up in the list: "0" gives the blank entry, "3"
    // the third line field. An index outside the list gives an empty name; other text is used as
    // the field name itself.
    const int index = field.toInt(&isIndex);
    if (isIndex && ordenar && ordenar->HasItems())
        field = const_cast<TfwInputField *>(ordenar)->GetItems().value(index);
    m_process->OrdenarLineas = field;
    // Emptied before each run, so the result window does not list documents from an earlier one.
    m_result->EmptyTable();
    m_numbers = numbers;
    m_next = 0;
    return m_process->Execute(false);
}

// ---- TkvVE240A

TkvVE240A::TkvVE240A(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvVE240A::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Documentos Generados"));
    SetCaptionFields(QString());
    SetEditMode(1);
    SetGridMode(1);
}

// The data set stays the opener's: it is marked shared before being attached and serves both as
// main and as grid data. Call this before the window is shown.
void TkvVE240A::SetList(TfwMemoryDataSet *list)
{
    SetSharedMaster(true);
    SetMainDataSet(list);
    SetGridDataSet(list);
}

void TkvVE240A::SelectRow()
{
    dataset::DataSet *list = MainDataSet();
    if (!list || !list->Active() || list->IsEmpty())
        return;
    OpenModuleWindow(QStringLiteral("TkvVE202"),
        QVariantList {list->FieldByName(QStringLiteral("TipoDoc"))->Value(),
            list->FieldByName(QStringLiteral("NumPedido"))->Value()});
}

// ---- TkvVE202L

TkvVE202L::TkvVE202L(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleQuery(owner, embedded, master)
{
}

TkvVE202L::~TkvVE202L() = default;

void TkvVE202L::mfOnCreate()
{
    SetModuleCaption(QStringLiteral("Importar Líneas"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_documents = TfwDataComponent::Create<TdcDocumentosVentasCab>(this, kHeaders, m_connection, SessionContext());
    defineDocumentsDesign(DesignMaker(), m_connection, m_documents);
    RunMaker()->SetConnection(m_connection);
    Options()->Add(QStringLiteral("Actualizar Tarifas"), kTarifas, TfwInputField::vtBoolean)->SetValue(true);
}

// The customer preset is added once, even if the window is prepared again. A key with customer 57
// presets VenCliente to "57"; a customer of 0 or a missing third entry adds no filter.
void TkvVE202L::PrepareShow()
{
    TfwModuleQuery::PrepareShow();
    if (m_presetDone)
        return;
    m_presetDone = true;
    const int cliente = Link()->KeyValue.toList().value(2).toInt();
    if (cliente != 0)
        GetPresetFilters()->Add(kHeaders, QStringLiteral("VenCliente"), QString::number(cliente));
}

// The source documents are limited to the kind in the second key entry, the same value ImportFrom
// gives the process as TipoDoc.
void TkvVE202L::BuildQuery()
{
    const int kind = Link()->KeyValue.toList().value(1).toInt();
    buildDocumentsQuery(RunMaker(), DesignMaker(), m_documents, [kind](TfwQueryMaker *run) {
        run->Filters().Add(kHeaders, QStringLiteral("TipoDoc"))->Expression = QString::number(kind);
    });
}

// The window closes with mrOk only after a committed import. If ImportFrom returns false it stays
// open and another row can be chosen.
void TkvVE202L::RowChosen()
{
    TfwQuery *q = RunMaker()->GetQuery();
    if (!q || !q->Active() || q->IsEmpty())
        return;
    if (ImportFrom(q->FieldByName(QStringLiteral("Numero"))->AsString())) {
        SetModalResult(mrOk);
        if (ModalLoop())
            CloseWithResult(mrOk);
        else
            CloseModule();
    }
}

// Handles one source per call, so no OnNextItem handler is set, unlike in CopyOrders. The target
// number and kind are read from the link key each time, while the process object is kept for the
// next call.
bool TkvVE202L::ImportFrom(const QString &numeroOrigen)
{
    TfwHourglass hourglass;
    const QVariantList key = Link()->KeyValue.toList();
    if (!m_process)
        m_process
            = new TpuCopiarPedido(this, TSalesDocumentEnvironment::OfSession(CurrentCompany, kvRegistroEmpresaActiva()),
                kvRegistroEmpresaActiva().SerieAbonos);
    m_process->NumeroOrigen = numeroOrigen;
    m_process->ActualizarTarifas = Options()->ValueOf(kTarifas).toBool();
    m_process->NumeroDestino = key.value(0).toString();
    m_process->TipoDoc = key.value(1).toInt();
    return m_process->Execute(true);
}

} // namespace talvo::sales
