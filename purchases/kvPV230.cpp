/*
 * Prints purchase quotes or orders, one document per key and one pass per copy. The query over the
 * sources only finds the documents; PrepareRecord then loads each one into a second set of
 * components, which the layout reads. For every copy, fillHeaderVars adds up the lines and fills
 * the header variables, while a scroll handler on the lines fills the line variables and looks up
 * the product. The two share m_summing, which silences the handler during the adding up. SetKind
 * has to be called before the report is run, since the query, the lines and the format depend on
 * it.
 */
#include "purchases/kvPV230.h"

#include <QDateTime>

#include "framework/data/fwProcess.h"
#include "framework/data/fwSession.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmFormasPago.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosClasificacion.h"
#include "masterdata/dmProveedores.h"
#include "masterdata/dmProyectos.h"
#include "platform/dataset/core/Field.h"
#include "platform/dataset/core/MemTable.h"
#include "purchases/dmDocumentosCompras.h"
#include "reports/DocumentOutputSources.h"
#include "reports/dmFormatosDocumentos.h"
#include "documents/DocumentReports.h"
#include "documents/TotalesFra.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::purchases {

namespace {

using dataset::FieldType;
using namespace talvo::documents;

// The layout of the one-row table that holds the header's computed values. The names have to match
// those that fillHeaderVars and StartPage look up.
TReportVarFields orderHeaderVarFields()
{
    TReportVarFields fields {
        {"Pagina", FieldType::Integer},
        {"Copia", FieldType::Integer},
        {"FechaImpresion", FieldType::DateTime},
        {"DireccionPostal", FieldType::String, 255},
        {"DireccionFiscal", FieldType::String, 255},
        {"SumaImportes", FieldType::BCD, 4, true},
        {"TotalIVA", FieldType::BCD, 4, true},
        {"Total", FieldType::BCD, 4, true},
    };
    // The VAT fields come from the shared document code, which also fills them through SetVatRows,
    // so they are not spelled out here.
    fields += VatRowFields();
    fields += TReportVarFields {
        {"Clave1Descripcion", FieldType::String, 40}, {"Clave2Descripcion", FieldType::String, 40}};
    return fields;
}

} // namespace

TqrPedidosCompras::TqrPedidosCompras(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : TfwQueryPageReport(owner)
{
    ReportCaption = QStringLiteral("Pedidos Compras");
    // These two components feed the query that finds the documents. The ones with the dc prefix
    // created below hold the record being printed, so loading a document does not disturb the
    // query's own components.
    auto *source = TfwDataComponent::Create<TdcDocumentosComprasCab>(
        this, QStringLiteral("DocumentosComprasCabQR"), connection, context);
    auto *sourceSuppliers
        = TfwDataComponent::Create<TdcProveedores>(this, QStringLiteral("ProveedoresQR"), connection, context);
    GetSources().Add(source);
    GetSources().Add(sourceSuppliers);
    // The key of each row is the header's primary key, and PrepareRecord reads its first two
    // values to load the document again.
    GetKeyCols().AssignKeyFields(source);
    m_header = TfwDataComponent::Create<TdcDocumentosComprasCab>(
        this, QStringLiteral("dcDocumentosComprasCab"), connection, context);
    m_lines = TfwDataComponent::Create<TdcDocumentosComprasLin>(
        this, QStringLiteral("dcDocumentosComprasLin"), connection, context);
    m_suppliers = TfwDataComponent::Create<TdcProveedores>(this, QStringLiteral("dcProveedores"), connection, context);
    // The sources come later: the settings are those of the company the report reads.
    DocumentCopies = CompanySettings(*m_suppliers)->CopiasPedidosCompras;
    m_formats = TfwDataComponent::Create<TdcFormatosDocumentosLin>(
        this, QStringLiteral("dcFormatosDocumentosLin"), connection, context);
    m_tables = TfwDataComponent::Create<TdcTablasClasificacion>(
        this, QStringLiteral("dcTablasClasificacion"), connection, context);
    m_products = TfwDataComponent::Create<TdcProductos>(this, QStringLiteral("dcProductos"), connection, context);
    m_paymentMethods
        = TfwDataComponent::Create<TdcFormasPago>(this, QStringLiteral("dcFormasPago"), connection, context);
    m_accounts = TfwDataComponent::Create<TdcProveedoresCtaPago>(
        this, QStringLiteral("dcProveedoresCtaPago"), connection, context);
    m_carriers
        = TfwDataComponent::Create<TdcTransportistas>(this, QStringLiteral("dcTransportistas"), connection, context);
    m_projects
        = TfwDataComponent::Create<TdcProyectosCompra>(this, QStringLiteral("dcProyectosCompra"), connection, context);
    m_translations = TfwDataComponent::Create<TdcProductosTraducciones>(
        this, QStringLiteral("dcProductosTraducciones"), connection, context);
    m_headerVars = NewReportVars(
        this, QStringLiteral("CabeceraVars"), orderHeaderVarFields(), CompanySettings(*m_suppliers)->FmtMoneda);
    m_lineVars = NewReportVars(this, QStringLiteral("LineasVars"),
        {{"Clave1Descripcion", FieldType::String, 40}, {"Clave2Descripcion", FieldType::String, 40}},
        CompanySettings(*m_suppliers)->FmtMoneda);
    m_totals = std::make_unique<TTotalesFra>(connection, m_suppliers->Company());
    dataset::DataSet *lines = m_lines->DataSet();
    // A handler already installed on the lines is kept and called first; simply setting a new one
    // would drop whatever it does.
    const dataset::DataSet::EventHandler previous = lines->event(dataset::DataSetEvent::AfterScroll);
    lines->setEvent(dataset::DataSetEvent::AfterScroll, [this, previous](dataset::DataSet &d) {
        if (previous)
            previous(d);
        lineAfterScroll();
    });
    // Names the data sets offered to the layout. The formats and the classification tables are
    // left out, as they are used only by the code.
    OfferDataSets(*this,
        {"dcDocumentosComprasCab", "dcDocumentosComprasLin", "dcProveedores", "CabeceraVars", "dcProductos",
            "LineasVars", "dcFormasPago", "dcProveedoresCtaPago", "dcTransportistas", "dcProyectosCompra",
            "dcProductosTraducciones"});
    AddFormatOption(Options());
    // Comes last because it needs m_header; until the caller says otherwise the report prints
    // orders.
    SetKind(2);
}

// Defaulted here because the unique_ptr needs the complete TTotalesFra to delete it, and the
// header only declares its name.
TqrPedidosCompras::~TqrPedidosCompras() = default;

void TqrPedidosCompras::SetKind(int kind)
{
    m_kind = kind;
    m_header->SetTipoDoc(kind);
    // Format types are numbered apart from document kinds: kind 2 looks for formats of type 5, any
    // other kind for type 7.
    m_docType = kind == 2 ? 5 : 7;
}

void TqrPedidosCompras::SetFormat(const QString &code)
{
    // Without a format option in the report the call does nothing.
    if (TfwInputField *format = Options().FindField(QStringLiteral("Formato")))
        format->SetValue(code);
}

void TqrPedidosCompras::PrintDocument()
{
    // Filters left from an earlier run would narrow the selection further, so they are removed
    // before the number and the kind are set.
    Filters().Clear();
    Filters().Add(QStringLiteral("DocumentosComprasCab"), QStringLiteral("Numero"))->Expression = DocumentNumber;
    Filters().Add(QStringLiteral("DocumentosComprasCab"), QStringLiteral("TipoDoc"))->Expression
        = QString::number(m_kind);
    Execute();
}

void TqrPedidosCompras::DoSetupQuery(TfwQueryMaker &maker)
{
    SetupDocumentQuery(maker, QStringLiteral("DocumentosComprasCab"), QStringLiteral("ComProveedor"),
        QStringLiteral("Proveedores"), QStringLiteral("TipoDoc"), QString::number(m_kind));
}

void TqrPedidosCompras::BeforeExecute()
{
    // The current text goes in and may be replaced by the format chosen in the options; when none
    // is loaded, the report keeps the text it had.
    QString text = FormatText();
    if (LoadDocumentFormat(*m_formats, FormatOptionValue(Options()), m_docType, text))
        SetFormatText(text);
}

void TqrPedidosCompras::StartPage()
{
    // Counts pages in the header variables. fillHeaderVars leaves Pagina at 0, so the first page
    // of each copy becomes 1 and the next one 2. The row is only touched while it is being
    // inserted or edited, since a field cannot be written in another state.
    if (m_headerVars->State() == dataset::DataSetState::Insert
        || m_headerVars->State() == dataset::DataSetState::Edit) {
        dataset::Field *page = m_headerVars->FieldByName(QStringLiteral("Pagina"));
        page->setAsInteger(page->AsInteger() + 1);
    }
}

// Loads the document for one copy. What concerns the document as a whole, such as the supplier,
// the number of copies, the mail address and the state, is settled on the first copy and stays in
// place for the rest; the lines and variables are prepared again each time.
void TqrPedidosCompras::PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &copies, bool &skip)
{
    skip = false;
    const QVariantList key = keys.toList();
    // A document that can no longer be found is skipped instead of stopping the run. A key with
    // too few values gives empty variants here, not an access outside the list.
    if (!m_header->SelectByPK(QVariantList {key.value(0), key.value(1)}) || m_header->IsEmpty()) {
        skip = true;
        return;
    }
    if (currentCopy == 1) {
        // Unlike the document, a missing supplier is an error and raises, because the mail address
        // and the address blocks need the record.
        m_suppliers->SelectByPKOrRaise(m_header->ComProveedor->Value());
        // A negative setting counts as 0, since converting it straight to an unsigned number would
        // give a huge count: -1 would become 65535.
        copies = quint16(qMax(0, DocumentCopies));
        EmailAddress = m_suppliers->EMail1->AsString();
        UseOutlook = reports::MailThroughAccount();
        // Only state 0 moves to 1, so printing again does not take a later state, such as 2, back
        // to 1.
        if (m_header->Estado->AsInteger() == 0) {
            m_header->Edit();
            m_header->Estado->setAsInteger(1);
            m_header->Post();
        }
    }
    m_lines->SelectWhere(QVariantList {QStringLiteral("TipoDoc"), QStringLiteral("Numero")}, 0, QStringLiteral("Linea"),
        QVariantList {m_kind, m_header->Numero->AsString()}, QVariantList {QStringLiteral("="), QStringLiteral("=")});
    fillHeaderVars(currentCopy);
}

void TqrPedidosCompras::fillHeaderVars(int copy)
{
    dataset::MemTable &vars = *m_headerVars;
    NewReportVarsRow(vars);
    TTotalesFra &totals = *m_totals;
    {
        // A guard object raises the flag and lowers it again on leaving the block, even by an
        // exception; left raised, it would stop the line variables from ever being filled.
        struct Summing {
            bool &flag;
            explicit Summing(bool &f)
                : flag(f)
            {
                flag = true;
            }
            ~Summing() { flag = false; }
        } summing {m_summing};
        // The totals object is reused between copies and documents, so it is cleared before the
        // decimals and the rate of this document are set.
        totals.Clear();
        totals.SetDecimals(m_header->MonedaDecimales->AsInteger());
        totals.ExchangeRate = m_header->Cotizacion->AsFloat();
        for (m_lines->First(); !m_lines->Eof(); m_lines->Next()) {
            const Currency importe = m_lines->Importe->AsCurrency();
            // The net amount takes every line, whatever becomes of it in the VAT groups: lines of
            // 100 and 50 give 150.
            totals.NetAmount += importe;
            // A line of a VAT type met with other percentages stays out of the groups.
            totals.Bases.AddBase(m_lines->TipoIVA->AsString(), true, importe, m_lines->IVA->AsCurrency(),
                m_lines->RE->AsCurrency(), Currency());
        }
        totals.CalculateTaxes();
    }
    // Goes back to the first line with the flag down again, so the scroll handler can fill the
    // variables of the line that is printed first.
    m_lines->First();
    vars.FieldByName(QStringLiteral("SumaImportes"))->setValue(QVariant::fromValue(totals.NetAmount));
    SetVatRows(vars, totals);
    vars.FieldByName(QStringLiteral("Total"))->setValue(QVariant::fromValue(totals.GetTotal()));
    // Starts from 0 because StartPage adds one before each page is printed.
    vars.FieldByName(QStringLiteral("Pagina"))->setAsInteger(0);
    vars.FieldByName(QStringLiteral("Copia"))->setAsInteger(copy);
    vars.FieldByName(QStringLiteral("FechaImpresion"))->setValue(QDateTime::currentDateTime());
    vars.FieldByName(QStringLiteral("Clave1Descripcion"))
        ->setAsString(ClassificationText(*m_tables, QStringLiteral("PV01"), m_header->LibreClave1->AsString()));
    vars.FieldByName(QStringLiteral("Clave2Descripcion"))
        ->setAsString(ClassificationText(*m_tables, QStringLiteral("PV02"), m_header->LibreClave2->AsString()));
    // These lookups are made for their side effect: they place the offered data sets on the
    // records the header refers to, and their results are not checked.
    m_paymentMethods->SelectByPK(m_header->FormaPago->Value());
    m_accounts->SelectByPK(QVariantList {m_header->ComProveedor->Value(), m_header->CtaPago->Value()});
    m_carriers->SelectByPK(m_header->Transportista->Value());
    // The country is printed as its code.
    const TAddressParts parts {.name = m_header->ComNombre->AsString(),
        .fiscalName = m_suppliers->NombreFiscal->AsString(),
        .address1 = m_header->ComDirec1->AsString(),
        .address2 = m_header->ComDirec2->AsString(),
        .postalCode = m_header->ComCPostal->AsString(),
        .town = m_header->ComPoblacion->AsString(),
        .province = m_header->ComEstado->AsString(),
        .country = m_header->ComPais->AsString()};
    // Name and address come from the document, which may differ from the supplier's card; the card
    // gives only the fiscal name and the separate postal address.
    vars.FieldByName(QStringLiteral("DireccionFiscal"))->setAsString(FiscalAddressText(parts));
    vars.FieldByName(QStringLiteral("DireccionPostal"))
        ->setAsString(PostalAddressText(parts, m_suppliers->DireccionPostal->AsString()));
}

// Follows the cursor of the lines: for each line reached it starts a fresh row of variables and
// moves the product, its translation and the classification texts along.
void TqrPedidosCompras::lineAfterScroll()
{
    // The pass that adds up the amounts visits every line too; without this test each visit would
    // cost several lookups whose results nobody prints.
    if (m_summing)
        return;
    NewReportVarsRow(*m_lineVars);
    const QString product = m_lines->Producto->AsString();
    m_products->SelectByPK(product);
    // The translation depends on the supplier's language, so it is looked up only once a supplier
    // has been loaded.
    if (m_suppliers->Active())
        m_translations->SelectByPK(QVariantList {product, m_suppliers->Idioma->AsString()});
    m_lineVars->FieldByName(QStringLiteral("Clave1Descripcion"))
        ->setAsString(ClassificationText(*m_tables, QStringLiteral("PR01"), m_lines->LibreClave1->AsString()));
    m_lineVars->FieldByName(QStringLiteral("Clave2Descripcion"))
        ->setAsString(ClassificationText(*m_tables, QStringLiteral("PR02"), m_lines->LibreClave2->AsString()));
}

} // namespace talvo::purchases
