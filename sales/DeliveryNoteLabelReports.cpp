/*
 * Fills the data sets behind four printed layouts: unit labels for note lines and for order lines,
 * package labels, and a single-line print. Each report has a source component that supplies the
 * tables and keys of its item query, and separate components that PrepareRecord moves to the
 * current item. Loading happens for copy 1 only, and it runs from the item to its header and from
 * there to the look-ups, so the order of the selects matters. The package report also counts its
 * packages through a run and writes to the note header.
 */
#include "sales/DeliveryNoteLabelReports.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwProcess.h"
#include "masterdata/dmAlmacenes.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmFormasPago.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosClasificacion.h"
#include "masterdata/dmProyectos.h"
#include "masterdata/dmVendedores.h"
#include "platform/dataset/core/Field.h"
#include "platform/dataset/core/MemTable.h"
#include "sales/DeliveryNotePackaging.h"
#include "documents/DocumentReports.h"
#include "sales/dmAlbaranesVentas.h"
#include "sales/dmDocumentosVentas.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::sales {

namespace {

using dataset::FieldType;

// Gives a report its own open connection. The report is its owner, and the components created
// afterwards all work on it, so it has to exist before the first of them.
TfwConnection *labelReportConnection(QObject *owner)
{
    auto *connection = new TfwConnection(owner);
    connection->Open();
    return connection;
}

} // namespace

// ---- line labels

TqrLineLabels::TqrLineLabels(QObject *owner, const QString &caption)
    : TfwQueryLabelPageReport(owner)
{
    ReportCaption = caption;
    SetAllowDesign(true);
    m_connection = labelReportConnection(this);
}

TqrLineLabels::~TqrLineLabels() = default;

// Called from the descendant's constructor, since only the descendant knows its tables. Until it
// has run, the component pointers are null and no record can be collected or prepared. `source`
// and `lines` are two components over the same table: the first feeds the item query and its key
// columns, the second is moved from line to line.
void TqrLineLabels::Attach(TdcSalesLine *source, TdcSalesHeader *header, TdcSalesLine *lines)
{
    GetSources().Add(source);
    GetKeyCols().AssignKeyFields(source);
    m_header = header;
    m_lines = lines;
    m_products = header->CreateCompanion<TdcProductos>(this, QStringLiteral("dcProductos"));
    m_customers = header->CreateCompanion<TdcClientes>(this, QStringLiteral("dcClientes"));
    m_paymentMethods = header->CreateCompanion<TdcFormasPago>(this, QStringLiteral("dcFormasPago"));
    m_agents = header->CreateCompanion<TdcVendedores>(this, QStringLiteral("dcVendedores"));
    m_carriers = header->CreateCompanion<TdcTransportistas>(this, QStringLiteral("dcTransportistas"));
    // Just the components that PrepareRecord positions are listed for the layout; `source` is left
    // out because it does not follow the printed item.
    DataSets().Add(lines->DataSet());
    DataSets().Add(header->DataSet());
    for (TfwDataComponent *dc :
        std::initializer_list<TfwDataComponent *> {m_products, m_customers, m_paymentMethods, m_agents, m_carriers})
        DataSets().Add(dc->DataSet());
}

// Runs over the collected lines before printing and reads each one through m_lines, the component
// that PrepareRecord moves again later. A line that is gone or has no description is deselected
// but stays in the collection, so the indexes of the loop remain valid.
void TqrLineLabels::DoAfterCollectRecords()
{
    TfwRecordToPrintCollection &records = RecordsToPrint();
    for (int i = 0; i < records.Count(); ++i) {
        TfwRecordToPrint *record = records.GetItem(i);
        // Descripcion is read only after the select has succeeded and left a row to read.
        const bool found = m_lines->SelectByPK(record->Keys) && !m_lines->IsEmpty();
        if (found && !m_lines->Descripcion->AsString().isEmpty()) {
            record->Description = m_lines->Descripcion->AsString();
            record->SetCopies(documents::LineLabelCount(m_lines->Unidades->AsCurrency()));
        } else {
            record->SetSelected(false);
        }
    }
}

void TqrLineLabels::PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &, bool &skip)
{
    skip = false;
    // Later copies print what the first one read.
    if (currentCopy != 1)
        return;
    // A line that can't be loaded sets `skip` and ends here, before its empty fields could be used
    // as keys for the selects below.
    if (!documents::SelectItemOrSkip(*m_lines, keys, skip))
        return;
    // HeaderKey reads the line just loaded, so this can't move above it. A missing header raises,
    // whereas the results of the look-ups below are ignored and a missing customer or carrier
    // doesn't stop the run.
    m_header->SelectByPKOrRaise(HeaderKey());
    m_customers->SelectByPK(m_header->VenCliente->Value());
    m_products->SelectByPK(m_lines->Producto->Value());
    m_paymentMethods->SelectByPK(m_header->FormaPago->Value());
    m_carriers->SelectByPK(m_header->Transportista->Value());
    m_agents->SelectByPK(m_header->Vendedor->Value());
}

namespace kvVE302ET {

TqrLiniaEtiquetas::TqrLiniaEtiquetas(const TfwContext &context, QObject *owner)
    : TqrLineLabels(owner, QStringLiteral("Etiquetas Líneas"))
{
    TfwConnection *connection = Connection();
    // Three components are passed: the query source, the header and the positioned lines. The base
    // constructor has already opened the connection they use.
    Attach(TfwDataComponent::Create<TdcAlbaranesVentasLin>(
               this, QStringLiteral("AlbaranesVentasLinQR"), connection, context),
        TfwDataComponent::Create<TdcAlbaranesVentasCab>(
            this, QStringLiteral("dcAlbaranesVentasCab"), connection, context),
        TfwDataComponent::Create<TdcAlbaranesVentasLin>(
            this, QStringLiteral("dcAlbaranesVentasLin"), connection, context));
}

QVariant TqrLiniaEtiquetas::HeaderKey() const
{
    // A note is found by its number alone; the order version of this method needs the document
    // type as well.
    return Lines()->Numero->Value();
}

} // namespace kvVE302ET

namespace kvVE202E {

TqrLiniaEtiquetas::TqrLiniaEtiquetas(const TfwContext &context, QObject *owner)
    : TqrLineLabels(owner, QStringLiteral("Etiquetas Líneas"))
{
    TfwConnection *connection = Connection();
    auto *header = TfwDataComponent::Create<TdcDocumentosVentasCab>(
        this, QStringLiteral("dcDocumentosVentasCab"), connection, context);
    // The type is set before Attach, which creates the look-up companions from this header.
    header->SetTipoDoc(2);
    Attach(TfwDataComponent::Create<TdcDocumentosVentasLin>(
               this, QStringLiteral("DocumentosVentasLinQR"), connection, context),
        header,
        TfwDataComponent::Create<TdcDocumentosVentasLin>(
            this, QStringLiteral("dcDocumentosVentasLin"), connection, context));
}

QVariant TqrLiniaEtiquetas::HeaderKey() const
{
    // The cast holds because this class's constructor hands Attach a TdcDocumentosVentasLin as
    // `lines`. Passing another line type there would break it.
    const auto *lines = static_cast<const TdcDocumentosVentasLin *>(Lines());
    // The order of the values is that of the header's key: type first, then number.
    return QVariantList {lines->TipoDoc->Value(), lines->Numero->Value()};
}

} // namespace kvVE202E

// ---- package labels

TqrEmbalajesEtiquetas::TqrEmbalajesEtiquetas(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : TfwQueryPageReport(owner)
{
    ReportCaption = QStringLiteral("Etiquetas Embalajes");
    SetAllowDesign(true);
    auto *source = TfwDataComponent::Create<TdcAlbaranesVentasEmbalajes>(
        this, QStringLiteral("AlbaranesVentasEmbalajesQR"), connection, context);
    GetSources().Add(source);
    GetKeyCols().AssignKeyFields(source);
    m_header = TfwDataComponent::Create<TdcAlbaranesVentasCab>(
        this, QStringLiteral("dcAlbaranesVentasCab"), connection, context);
    m_packages = TfwDataComponent::Create<TdcAlbaranesVentasEmbalajes>(
        this, QStringLiteral("dcAlbaranesVentasEmbalajes"), connection, context);
    m_contents = TfwDataComponent::Create<TdcAlbaranesVentasEmbalajesContenido>(
        this, QStringLiteral("dcAlbaranesVentasEmbalajesContenido"), connection, context);
    // The contents are only walked to add up the packs and are not offered to the layout, so
    // nothing bound to them has to follow the cursor.
    m_contents->DisableControls();
    m_carriers
        = TfwDataComponent::Create<TdcTransportistas>(this, QStringLiteral("dcTransportistas"), connection, context);
    // This table holds the values that no database table supplies. It takes its money format from
    // the company settings of m_carriers, so the carriers component must be created first.
    m_calculated = documents::NewReportVars(this, QStringLiteral("Calculados"),
        {{"TotalBultos", FieldType::Integer}, {"NumeroBulto", FieldType::Integer}, {"TotalEnvases", FieldType::Float},
            {"SSCC", FieldType::String, 255}, {"SSCCTexto", FieldType::String, 255},
            {"DireccionEnvio", FieldType::String, 255}},
        CompanySettings(*m_carriers)->FmtMoneda);
    const struct {
        const char *field;
        const char *label;
    } labels[] = {{"TotalBultos", "Total Bultos"}, {"NumeroBulto", "Número Bulto"}, {"TotalEnvases", "Total Envases"},
        {"SSCC", "SSCC"}, {"SSCCTexto", "SSCC Texto"}, {"DireccionEnvio", "Dirección Envio"}};
    // The labels contain accented letters and are decoded as UTF-8, while the field names are
    // plain ASCII.
    for (const auto &l : labels)
        m_calculated->FieldByName(QString::fromLatin1(l.field))->setDisplayLabel(QString::fromUtf8(l.label));
    documents::OfferDataSets(
        *this, {"dcAlbaranesVentasEmbalajes", "dcAlbaranesVentasCab", "Calculados", "dcTransportistas"});
    documents::AddLabelCopiesOption(Options());
}

TqrEmbalajesEtiquetas::~TqrEmbalajesEtiquetas() = default;

// Reads back the option that the constructor added with AddLabelCopiesOption.
void TqrEmbalajesEtiquetas::DoReadOptions()
{
    Copies = quint8(documents::LabelCopiesOption(Options()));
}

// Sets both counters for a new run: the total comes from the opened query and the running number
// goes back to 0, so printing the same report twice starts again at package 1. A query that is
// missing or not active gives a total of 0.
void TqrEmbalajesEtiquetas::DoAfterOpenQuery(TfwQueryMaker &maker)
{
    TfwQuery *query = maker.QueryData();
    m_total = query && query->Active() ? query->RecordCount() : 0;
    m_running = 0;
}

void TqrEmbalajesEtiquetas::PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &, bool &skip)
{
    skip = false;
    if (currentCopy != 1)
        return;
    if (!documents::SelectItemOrSkip(*m_packages, keys, skip))
        return;
    // Counted after the copy and skip tests, so further copies and skipped packages don't advance
    // it. Three packages with two copies each print the numbers 1, 1, 2, 2, 3, 3.
    ++m_running;
    m_header->SelectByPKOrRaise(m_packages->Numero->Value());
    // The header is loaded again for each package, so the second package of a note already finds
    // the 1 and causes no further update.
    if (m_header->ImpresoPackingList->AsInteger() != 1) {
        m_header->Edit();
        m_header->ImpresoPackingList->setAsInteger(1);
        m_header->Post();
    }
    dataset::MemTable &calc = *m_calculated;
    documents::NewReportVarsRow(calc);
    calc.FieldByName(QStringLiteral("TotalBultos"))->setAsInteger(m_total);
    calc.FieldByName(QStringLiteral("NumeroBulto"))->setAsInteger(m_running);
    // When no code can be formed from the EAN, SSCC stays empty and SSCCTexto carries the error
    // message, which then appears on the label instead of stopping the run.
    const TPackageLabelCode code = PackageLabelCode(m_packages->EAN->AsString());
    calc.FieldByName(QStringLiteral("SSCC"))->setAsString(code.SSCC);
    calc.FieldByName(QStringLiteral("SSCCTexto"))->setAsString(code.SSCCTexto);
    calc.FieldByName(QStringLiteral("DireccionEnvio"))->setAsString(PackageShippingAddress(*m_header));
    m_carriers->SelectByPK(m_header->Transportista->Value());
    double packs = 0;
    m_contents->SelectWhere(QVariantList {QStringLiteral("Numero"), QStringLiteral("Pos")}, 0, QStringLiteral("Linea"),
        QVariantList {m_packages->Numero->Value(), m_packages->Pos->Value()},
        QVariantList {QStringLiteral("="), QStringLiteral("=")});
    // Adds up the packs of this package alone: contents of 10 and 2.5 give 12.5, and a package
    // without contents gives 0.
    for (m_contents->First(); !m_contents->Eof(); m_contents->Next())
        packs += m_contents->Cantidad->AsFloat();
    calc.FieldByName(QStringLiteral("TotalEnvases"))->setAsFloat(packs);
}

// ---- single-line print

namespace kvVE302DI {

TqrReport::TqrReport(const TfwContext &context, QObject *owner)
    : TfwQueryPageReport(owner)
{
    ReportCaption = QStringLiteral("Imprimir Línea");
    SetAllowDesign(true);
    // Must come before the components below, which are all created on this connection.
    m_connection = labelReportConnection(this);
    auto *source = TfwDataComponent::Create<TdcAlbaranesVentasLin>(
        this, QStringLiteral("AlbaranesVentasLinQR"), m_connection, context);
    GetSources().Add(source);
    GetKeyCols().AssignKeyFields(source);
    m_header = TfwDataComponent::Create<TdcAlbaranesVentasCab>(
        this, QStringLiteral("dcAlbaranesVentasCab"), m_connection, context);
    m_lines = TfwDataComponent::Create<TdcAlbaranesVentasLin>(
        this, QStringLiteral("dcAlbaranesVentasLin"), m_connection, context);
    m_products = TfwDataComponent::Create<TdcProductos>(this, QStringLiteral("dcProductos"), m_connection, context);
    m_customers = TfwDataComponent::Create<TdcClientes>(this, QStringLiteral("dcClientes"), m_connection, context);
    m_carriers
        = TfwDataComponent::Create<TdcTransportistas>(this, QStringLiteral("dcTransportistas"), m_connection, context);
    m_projects = TfwDataComponent::Create<TdcProyectos>(this, QStringLiteral("dcProyectos"), m_connection, context);
    m_inspections = TfwDataComponent::Create<TdcAlmacenesInspecciones>(
        this, QStringLiteral("dcAlmacenesInspecciones"), m_connection, context);
    m_analyses = TfwDataComponent::Create<TdcAlmacenesInspeccionesAnalisis>(
        this, QStringLiteral("dcAlmacenesInspeccionesAnalisis"), m_connection, context);
    m_translations = TfwDataComponent::Create<TdcProductosTraducciones>(
        this, QStringLiteral("dcProductosTraducciones"), m_connection, context);
    // The layout is offered every component except the source, under the names given at creation;
    // a name changed above has to change here too.
    documents::OfferDataSets(*this,
        {"dcAlbaranesVentasCab", "dcAlbaranesVentasLin", "dcProductos", "dcClientes", "dcTransportistas", "dcProyectos",
            "dcAlmacenesInspecciones", "dcAlmacenesInspeccionesAnalisis", "dcProductosTraducciones"});
    documents::AddLabelCopiesOption(Options());
}

TqrReport::~TqrReport() = default;

void TqrReport::DoReadOptions()
{
    Copies = quint8(documents::LabelCopiesOption(Options()));
}

void TqrReport::PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &, bool &skip)
{
    skip = false;
    if (currentCopy != 1)
        return;
    if (!documents::SelectItemOrSkip(*m_lines, keys, skip))
        return;
    // Unlike the label reports, this one doesn't raise when the note is missing, so the code below
    // has to cope with an empty header.
    m_header->SelectByPK(m_lines->Numero->Value());
    m_projects->SelectByPK(m_header->Proyecto->Value());
    m_customers->SelectByPK(m_header->VenCliente->Value());
    m_carriers->SelectByPK(m_header->Transportista->Value());
    m_products->SelectByPK(m_lines->Producto->Value());
    const QString warehouse = m_lines->Almacen->AsString();
    // An invalid date stands for a missing note and makes the inspection look-up below be passed
    // over.
    const QVariant noteDate = m_header->IsEmpty() ? QVariant() : m_header->Fecha->Value();
    // Descending order with a limit of one row picks the newest inspection that is not later than
    // the note. For a note of day 10 and inspections on days 3, 8 and 15, that is day 8.
    const bool inspected = noteDate.isValid() && !noteDate.isNull()
        && m_inspections->SelectWhere(QVariantList {QStringLiteral("Almacen"), QStringLiteral("Fecha")}, 1,
            QStringLiteral("Fecha DESC"), QVariantList {warehouse, noteDate},
            QVariantList {QStringLiteral("="), QStringLiteral("<=")})
        && !m_inspections->IsEmpty();
    // Without an inspection both stay empty: no warehouse is and is not itself.
    const QVariantList never {QStringLiteral("="), QStringLiteral("<>")};
    // The select can't simply be left out: the component would go on showing the inspection of the
    // line prepared before this one. The condition asks for a warehouse both equal to and
    // different from the same value, which no row meets.
    if (!inspected)
        m_inspections->SelectWhere(QVariantList {QStringLiteral("Almacen"), QStringLiteral("Almacen")}, 0, QString(),
            QVariantList {warehouse, warehouse}, never);
    // The analyses are found by the date of the inspection, not by that of the note: in the
    // example above, those of day 8.
    if (inspected)
        m_analyses->SelectWhere(QVariantList {QStringLiteral("Almacen"), QStringLiteral("Fecha")}, 0,
            QStringLiteral("Analisis"), QVariantList {warehouse, m_inspections->Fecha->Value()},
            QVariantList {QStringLiteral("="), QStringLiteral("=")});
    else
        m_analyses->SelectWhere(QVariantList {QStringLiteral("Almacen"), QStringLiteral("Almacen")}, 0, QString(),
            QVariantList {warehouse, warehouse}, never);
    // Needs both the line and the customer loaded, as the key joins the line's product with the
    // customer's language.
    m_translations->SelectByPK(QVariantList {m_lines->Producto->Value(), m_customers->Idioma->Value()});
}

} // namespace kvVE302DI

} // namespace talvo::sales
