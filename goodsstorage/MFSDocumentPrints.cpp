/*
 * Feeds the document print, the entry labels and the entry and exit lists to the reporting
 * framework. The two page reports pair a source component, which supplies the record keys, with
 * working components that PrepareRecord positions on the record being printed; for labels,
 * DoAfterCollectRecords first decides which lines print and how many times. The lists have no such
 * record step: they describe joins, a filter on the document kind and default columns. Printing
 * through TqrReport also writes to the database, as it moves a header's Estado from 0 to 1.
 */
#include "goodsstorage/MFSDocumentPrints.h"

#include "documents/DocumentReports.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwProcess.h"
#include "framework/forms/core/fwPageReports.h"
#include "framework/util/fwModuleOpener.h"
#include "framework/util/fwUtilsNumbers.h"
#include "framework/util/fwUtilsTexts.h"
#include "goodsstorage/dmMFS.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmProductos.h"
#include "platform/dataset/core/MemTable.h"
#include "products/ProductListingParts.h"

namespace talvo::goodsstorage {

namespace {

const QString kHeaders = QStringLiteral("MFSEntradasSalidasCab");
const QString kLines = QStringLiteral("MFSEntradasSalidasLin");
const QString kCustomers = QStringLiteral("Clientes");
const QString kStorageProducts = QStringLiteral("MFSProductos");
const QString kBarCode = QStringLiteral("CodigoBarras");
const QString kSoloTotales = QStringLiteral("SoloTotales");

// A given connection stays the caller's. One made here gets `owner` as its owner, which is why the
// constructors pass the report itself, and it is already open on return.
TfwConnection *connectionFor(QObject *owner, TfwConnection *given)
{
    if (given)
        return given;
    auto *own = new TfwConnection(owner);
    own->Open();
    return own;
}

// The header of a line, by the line's kind and number.
bool selectLineHeader(TdcMFSEntradasSalidasCab &header, const TdcMFSEntradasSalidasLin &line)
{
    // The key values must come in the order Tipo, Numero. A header that isn't found gives false
    // and leaves the data set empty, which the label code tests for.
    return header.SelectByPK(QVariantList {line.Tipo->Value(), line.Numero->Value()}) && !header.IsEmpty();
}

} // namespace

QString MFSLabelBarCode(int cliente, const QString &producto, const QString &partida)
{
    // Customer 42, product "AB" and lot "LOTE123" give "00042AB   LOTE1". A customer of six digits
    // is not cut, so product and lot then start one place later.
    return ZeroPadInt(5, cliente) + PadRight(5, producto) + PadRight(5, partida);
}

// ---- the document print

namespace kvMF030I {

TqrReport::TqrReport(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : reports::TfwQueryPageReport(owner)
{
    SetAllowDesign(true);
    connection = connectionFor(this, connection);
    // A component apart from m_header: this one supplies the documents to print, while
    // PrepareRecord moves m_header to the document in hand.
    auto *source = TfwDataComponent::Create<TdcMFSEntradasSalidasCab>(
        this, QStringLiteral("MFSEntradasSalidasCabQR"), connection, context);
    GetSources().Add(source);
    GetKeyCols().AssignKeyFields(source);
    m_header = TfwDataComponent::Create<TdcMFSEntradasSalidasCab>(this, kHeaders, connection, context);
    m_lines = TfwDataComponent::Create<TdcMFSEntradasSalidasLin>(this, kLines, connection, context);
    m_carrier
        = TfwDataComponent::Create<TdcTransportistas>(this, QStringLiteral("Transportistas"), connection, context);
    m_storageProduct = TfwDataComponent::Create<TdcMFSProductos>(this, kStorageProducts, connection, context);
    m_process = TfwDataComponent::Create<TdcProductos>(this, QStringLiteral("Productos"), connection, context);
    m_customer = TfwDataComponent::Create<TdcClientes>(this, kCustomers, connection, context);
    for (TfwDataComponent *dc : std::initializer_list<TfwDataComponent *> {
             m_header, m_lines, m_carrier, m_storageProduct, m_process, m_customer})
        DataSets().Add(dc->DataSet());
    documents::AddLabelCopiesOption(Options());
    // The format prints each line's storage product beside it.
    dataset::DataSet *lines = m_lines->DataSet();
    // setEvent replaces the handler in place, so the earlier one is kept and called first.
    const dataset::DataSet::EventHandler previous = lines->event(dataset::DataSetEvent::AfterScroll);
    lines->setEvent(dataset::DataSetEvent::AfterScroll, [this, previous](dataset::DataSet &ds) {
        if (previous)
            previous(ds);
        // An empty line set has no product to look up, so the storage product stays where it was.
        if (!m_lines->IsEmpty())
            m_storageProduct->SelectByPK(m_lines->Producto->Value());
    });
}

TqrReport::~TqrReport() = default;

void TqrReport::DoReadOptions()
{
    const int copies = documents::LabelCopiesOption(Options());
    // The count settled by LabelCopiesOption goes back into the option, so that the option and the
    // copies set on the report agree.
    Options().FindField(QStringLiteral("Copias"))->SetValue(copies);
    SetCopies(quint8(copies));
}

void TqrReport::PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &, bool &skip)
{
    skip = false;
    // Later copies print from the data sets as the first copy left them, so selecting and marking
    // the document happen once.
    if (currentCopy != 1)
        return;
    // The helper receives `skip` to report a document that can't be selected; nothing below may
    // run without a header.
    if (!documents::SelectItemOrSkip(*m_header, keys, skip))
        return;
    // Both key parts are compared with "=", and the lines come sorted by Linea, the order in which
    // they print.
    m_lines->SelectWhere(QStringList {QStringLiteral("Tipo"), QStringLiteral("Numero")}, 0, QStringLiteral("Linea"),
        QVariantList {m_header->Tipo->Value(), m_header->Numero->Value()},
        QStringList {QStringLiteral("="), QStringLiteral("=")});
    m_customer->SelectByPK(m_header->Cliente->Value());
    m_carrier->SelectByPK(m_header->Transportista->Value());
    m_process->SelectByPK(m_header->Proceso->Value());
    if (!m_lines->IsEmpty())
        m_storageProduct->SelectByPK(m_lines->Producto->Value());
    // Any output counts as printing the document.
    if (m_header->Estado->AsInteger() == 0) {
        // Only Estado 0 is changed. A document already at 1 or in another state keeps its value,
        // so printing it again writes nothing to the header.
        m_header->Edit();
        m_header->Estado->setAsInteger(1);
        m_header->Post();
    }
}

} // namespace kvMF030I

// ---- the entry labels

namespace kvMF030E {

TqrEntradasSalidasEtiquetas::TqrEntradasSalidasEtiquetas(
    QObject *owner, TfwConnection *connection, const TfwContext &context)
    : reports::TfwQueryLabelPageReport(owner)
{
    SetAllowDesign(true);
    connection = connectionFor(this, connection);
    // Supplies the line keys, while m_lines is moved freely, first while the collected records are
    // adjusted and later for the label being printed.
    auto *source = TfwDataComponent::Create<TdcMFSEntradasSalidasLin>(
        this, QStringLiteral("MFSEntradasSalidasLinQR"), connection, context);
    GetSources().Add(source);
    GetKeyCols().AssignKeyFields(source);
    m_lines = TfwDataComponent::Create<TdcMFSEntradasSalidasLin>(this, kLines, connection, context);
    m_header = TfwDataComponent::Create<TdcMFSEntradasSalidasCab>(this, kHeaders, connection, context);
    m_storageProduct = TfwDataComponent::Create<TdcMFSProductos>(this, kStorageProducts, connection, context);
    m_customer = TfwDataComponent::Create<TdcClientes>(this, kCustomers, connection, context);
    for (TfwDataComponent *dc :
        std::initializer_list<TfwDataComponent *> {m_lines, m_header, m_storageProduct, m_customer})
        DataSets().Add(dc->DataSet());
    // Makes the report print from its collected records, the ones DoAfterCollectRecords deselects
    // or gives a copy count.
    SetPrintCollected(true);
}

TqrEntradasSalidasEtiquetas::~TqrEntradasSalidasEtiquetas() = default;

void TqrEntradasSalidasEtiquetas::DoDefineVariables(dataset::MemTable &vars)
{
    // Declares the variable that PrepareRecord fills; the name must stay the same in both, since
    // it is looked up by name there.
    vars.addFieldDef(kBarCode, dataset::FieldType::String, 255);
}

// Goes over the collected lines before printing. A line without description is deselected; the
// others get their description as record text and a copy count worked out from their units.
void TqrEntradasSalidasEtiquetas::DoAfterCollectRecords()
{
    TfwRecordToPrintCollection &records = RecordsToPrint();
    for (int i = 0; i < records.Count(); ++i) {
        TfwRecordToPrint *record = records.GetItem(i);
        // A record whose line can't be found is left as collected, with its selection and copies
        // untouched.
        if (!m_lines->SelectByPK(record->Keys) || m_lines->IsEmpty())
            continue;
        const QString descripcion = m_lines->Descripcion->AsString();
        if (descripcion.isEmpty()) {
            record->SetSelected(false);
            continue;
        }
        record->Description = descripcion;
        record->SetCopies(documents::LineLabelCount(m_lines->Unidades->AsCurrency()));
    }
}

void TqrEntradasSalidasEtiquetas::PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &, bool &skip)
{
    skip = false;
    // The labels of one line are identical, so the first copy prepares the data and the bar code
    // for all of them.
    if (currentCopy != 1)
        return;
    if (!documents::SelectItemOrSkip(*m_lines, keys, skip))
        return;
    selectLineHeader(*m_header, *m_lines);
    // A line without a header still gets its label: the customer becomes 0 and the bar code starts
    // with "00000".
    const int cliente = m_header->IsEmpty() ? 0 : m_header->Cliente->AsInteger();
    m_customer->SelectByPK(cliente);
    m_storageProduct->SelectByPK(m_lines->Producto->Value());
    // The variables' row stays in edit while the report runs.
    if (dataset::MemTable *vars = VarsDataSet(); vars && vars->FindField(kBarCode)) {
        // Edit is called from Browse only; on later records the row is normally still in edit from
        // the one before.
        if (vars->State() == dataset::DataSetState::Browse)
            vars->Edit();
        vars->FieldByName(kBarCode)->setValue(
            MFSLabelBarCode(cliente, m_lines->Producto->AsString(), m_lines->Partida->AsString()));
    }
}

} // namespace kvMF030E

// ---- the lists

TqrMFSEntradasSalidasList::TqrMFSEntradasSalidasList(
    int kind, TfwConnection *connection, const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
    , m_kind(kind)
{
    connection = connectionFor(this, connection);
    auto *headers = TfwDataComponent::Create<TdcMFSEntradasSalidasCab>(this, kHeaders, connection, context);
    headers->Caption = QStringLiteral("Cabecera");
    auto *lines = TfwDataComponent::Create<TdcMFSEntradasSalidasLin>(this, kLines, connection, context);
    lines->Caption = QStringLiteral("Lineas");
    auto *customers = TfwDataComponent::Create<TdcClientes>(this, kCustomers, connection, context);
    auto *products = TfwDataComponent::Create<TdcMFSProductos>(this, kStorageProducts, connection, context);
    for (TfwDataComponent *source : std::initializer_list<TfwDataComponent *> {headers, lines, customers, products})
        GetSources().Add(source);
    // Both column sets get Tipo first and Numero second. DoDrillDown depends on that order when it
    // reads the number at index 1.
    for (TfwQueryCols *cols : {&GetKeyCols(), DrillDownColumns()})
        for (const char *f : {"Tipo", "Numero"})
            cols->Add(kHeaders, QLatin1String(f));
    // The columns of a view not designed yet.
    for (const char *f : {"Numero", "Fecha", "Cliente", "Nombre", "Estado"})
        DesignColumns()->Add(QLatin1String(f), kHeaders);
    for (const char *f : {"Producto", "Descripcion", "Partida", "Unidades", "Envase", "Cantidad"})
        DesignColumns()->Add(QLatin1String(f), kLines);
    Options()->Add(QStringLiteral("Solo Totales"), kSoloTotales, TfwInputField::vtBoolean)->SetValue(false);
}

void TqrMFSEntradasSalidasList::DoSetupQuery(TfwQueryMaker *maker)
{
    // The left joins start from the header, so a document without lines, or with an unknown
    // customer or product, still appears in the list.
    maker->Joins().Add(kHeaders, QStringLiteral("Tipo;Numero"), kLines, QStringLiteral("Tipo;Numero"), jtLeft);
    maker->Joins().Add(kHeaders, QStringLiteral("Cliente"), kCustomers, QStringLiteral("Codigo"), jtLeft);
    maker->Joins().Add(kLines, QStringLiteral("Producto"), kStorageProducts, QStringLiteral("Codigo"), jtLeft);
    // The kind is set here on the query itself, not offered as an option, which keeps the other
    // kind out of the list.
    maker->Filters().Add(kHeaders, QStringLiteral("Tipo"))->Expression = QString::number(m_kind);
}

void TqrMFSEntradasSalidasList::DoBeforeGenerate(reports::TLineReport *engine)
{
    reports::TfwQueryLineReport::DoBeforeGenerate(engine);
    // Read at the start of a run, so a change of the option takes effect the next time the list is
    // generated.
    SetTotalsOnly(products::ListingOptionOn(*Options(), kSoloTotales));
}

void TqrMFSEntradasSalidasList::DoDrillDown(
    reports::TLineReportCol *, reports::TLineReportBand *band, const QVariant &key)
{
    const QVariantList parts = KeyValues(key);
    // Group bands have no single document to open, and a row without a number has no key for the
    // window. value(1) also covers a key that is too short.
    if (band || parts.value(1).toString().isEmpty())
        return;
    // The window gets the whole key, Tipo and Numero, not the number alone.
    OpenModuleWindow(m_kind == kMFSEntrada ? QStringLiteral("TkvMF030") : QStringLiteral("TkvMF040"), QVariant(parts));
}

namespace kvMF032 {
// Fixes the kind to entries; everything else comes from the base list.
TqrMFSEntradasSalidas::TqrMFSEntradasSalidas(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : TqrMFSEntradasSalidasList(kMFSEntrada, connection, context, owner)
{
}
} // namespace kvMF032

namespace kvMF042 {
// Shares its class name with the entries list, so only the namespace tells the two apart.
TqrMFSEntradasSalidas::TqrMFSEntradasSalidas(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : TqrMFSEntradasSalidasList(kMFSSalida, connection, context, owner)
{
}
} // namespace kvMF042

} // namespace talvo::goodsstorage
