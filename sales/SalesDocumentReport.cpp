/*
 * Computes what a printed quote, order or delivery note shows beyond its stored rows, and drives
 * the printing of quotes and orders. A descendant attaches its header and line components, and for
 * each copy it selects the document and then fills the header variables: totals, look-ups and
 * address blocks. The line variables follow the lines' dataset through its AfterScroll event. The
 * totals walk that same dataset, so a flag mutes the event while they are summed.
 */
#include "sales/SalesDocumentReport.h"

#include <QDateTime>

#include "framework/data/fwProcess.h"
#include "framework/data/fwSession.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmFormasPago.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosClasificacion.h"
#include "masterdata/dmProyectos.h"
#include "masterdata/dmVendedores.h"
#include "platform/dataset/core/Field.h"
#include "platform/dataset/core/MemTable.h"
#include "reports/DocumentOutputSources.h"
#include "reports/dmFormatosDocumentos.h"
#include "sales/SalesDocumentComponents.h"
#include "documents/TotalesFra.h"
#include "sales/dmDocumentosVentas.h"
#include "shell/core/CompanyParameters.h"
#include "stock/StockQueries.h"
#include "framework/util/fwException.h"
#include "masterdata/KitVatShares.h"

namespace talvo::sales {

namespace {

using dataset::FieldType;

// Adds one line of a quote, order or delivery note to the totals: its
// amount, its outlays and (by VAT type, kits split by their components'
// types) its VAT group; `addGross`: GrossAmount takes ImporteConIVA (delivery
// notes). A VAT type met with other percentages stops with EfwException
// naming the type, the document and the line.
void addLineToTotals(
    TTotalesFra &totals, const TdcSalesLine &line, TCalculadoraIVALotes *&kits, QObject *kitOwner, bool addGross)
{
    const Currency importe = line.Importe->AsCurrency();
    totals.NetAmount += importe;
    if (addGross)
        totals.GrossAmount += line.ImporteConIVA->AsCurrency();
    totals.OutlaysAmount += line.ImporteSuplidos->AsCurrency();
    const QString tipoIVA = line.TipoIVA->AsString().trimmed();
    // The line is already in the net amount and the outlays at this point; without a VAT type it
    // just joins no VAT group.
    if (tipoIVA.isEmpty())
        return;
    // Throws, so summing stops at the first clash and leaves the totals half filled; computeTotals
    // clears them before the next document.
    const auto refuse = [&] {
        throw EfwException(tipoIVA
            + QStringLiteral(": Los Porcentajes de IVA o RE no coinciden con las demas líneas en")
            + QStringLiteral(" el Albarán: ") + line.Numero->AsString() + QStringLiteral(" Producto: ")
            + line.Descripcion->AsString());
    };
    // "Lote", in upper or lower case, is no group of its own: the line's amount is spread over the
    // VAT types of the kit's components.
    if (tipoIVA.compare(QStringLiteral("Lote"), Qt::CaseInsensitive) != 0) {
        if (!totals.Bases.AddBase(tipoIVA, true, importe, line.IVA->AsCurrency(), line.RE->AsCurrency(),
                line.ImporteConIVA->AsCurrency()))
            refuse();
        return;
    }
    // Made at the first kit line and kept through the reference in the caller's pointer, so later
    // lines and documents reuse it, with the company of that first line.
    if (!kits)
        kits = NewKitVatCalculator(kitOwner, line.Company());
    // A kit of 100.00 whose shares are 60.00 and 40.00 makes two AddBase calls, each with the
    // share's own code and percentage, the line's RE and a zero amount with VAT.
    for (const TKitVatShare &share : KitVatShares(*kits, line.Producto->AsString(), importe))
        if (!totals.Bases.AddBase(share.Code, true, share.Base, share.VATPercent, line.RE->AsCurrency(), Currency()))
            refuse();
}

// Descendants choose their own variable lists, so an amount whose field is not in the table is
// skipped instead of raising an error.
void setReportMoney(dataset::MemTable &table, const char *name, Currency value)
{
    if (dataset::Field *f = table.FindField(QString::fromLatin1(name)))
        f->setValue(QVariant::fromValue(value));
}

} // namespace

// Makes the look-ups, variables and totals common to the descendants. m_header and m_lines stay
// null until AttachDocument, which a descendant has to call before anything loads a format or
// prepares a record.
TqrSalesDocumentReport::TqrSalesDocumentReport(QObject *owner, TfwConnection *connection, const TfwContext &context,
    const documents::TReportVarFields &headerVars, const documents::TReportVarFields &lineVars, bool formatOption)
    : TfwQueryPageReport(owner)
    , m_connection(connection)
{
    m_customers = TfwDataComponent::Create<TdcClientes>(this, QStringLiteral("dcClientes"), connection, context);
    m_formats = TfwDataComponent::Create<TdcFormatosDocumentosLin>(
        this, QStringLiteral("dcFormatosDocumentosLin"), connection, context);
    m_tables = TfwDataComponent::Create<TdcTablasClasificacion>(
        this, QStringLiteral("dcTablasClasificacion"), connection, context);
    m_products = TfwDataComponent::Create<TdcProductos>(this, QStringLiteral("dcProductos"), connection, context);
    m_paymentMethods
        = TfwDataComponent::Create<TdcFormasPago>(this, QStringLiteral("dcFormasPago"), connection, context);
    m_accounts
        = TfwDataComponent::Create<TdcClientesCtaPago>(this, QStringLiteral("dcClientesCtaPago"), connection, context);
    m_carriers
        = TfwDataComponent::Create<TdcTransportistas>(this, QStringLiteral("dcTransportistas"), connection, context);
    m_freight = TfwDataComponent::Create<TdcPortes>(this, QStringLiteral("dcPortes"), connection, context);
    m_agents = TfwDataComponent::Create<TdcVendedores>(this, QStringLiteral("dcVendedores"), connection, context);
    m_projects = TfwDataComponent::Create<TdcProyectos>(this, QStringLiteral("dcProyectos"), connection, context);
    m_translations = TfwDataComponent::Create<TdcProductosTraducciones>(
        this, QStringLiteral("dcProductosTraducciones"), connection, context);
    m_countries = TfwDataComponent::Create<TdcPaises>(this, QStringLiteral("dcPaises"), connection, context);
    // The document's sources come later: the company is that of the data the report reads.
    const QString money = CompanySettings(*m_customers)->FmtMoneda;
    m_headerVars = NewReportVars(this, QStringLiteral("CabeceraVars"), headerVars, money);
    m_lineVars = NewReportVars(this, QStringLiteral("LineasVars"), lineVars, money);
    // One object serves all the documents of the report; computeTotals clears it before each sum.
    m_totals = std::make_unique<TTotalesFra>(connection, m_customers->Company());
    if (formatOption)
        documents::AddFormatOption(Options());
}

TqrSalesDocumentReport::~TqrSalesDocumentReport() = default;

// Does nothing when the options have no "Formato" field, so a report whose layout comes from its
// window can be given a code without harm.
void TqrSalesDocumentReport::SetFormat(const QString &code)
{
    if (TfwInputField *format = Options().FindField(QStringLiteral("Formato")))
        format->SetValue(code);
}

// The handler already on the lines is kept and runs first, so whatever the component does on a
// scroll is done before the line variables are filled. The new handler holds `this`, so the lines
// must not scroll once the report is gone.
void TqrSalesDocumentReport::AttachDocument(TdcSalesHeader *header, TdcSalesLine *lines)
{
    m_header = header;
    m_lines = lines;
    dataset::DataSet *ds = lines->DataSet();
    const dataset::DataSet::EventHandler previous = ds->event(dataset::DataSetEvent::AfterScroll);
    ds->setEvent(dataset::DataSetEvent::AfterScroll, [this, previous](dataset::DataSet &d) {
        if (previous)
            previous(d);
        lineAfterScroll(d);
    });
}

// Starts from the current layout text and replaces it only when a stored format was loaded;
// otherwise the report keeps the layout it has.
void TqrSalesDocumentReport::LoadFormatOfType(int documentType)
{
    QString text = FormatText();
    if (documents::LoadDocumentFormat(*m_formats, documents::FormatOptionValue(Options()), documentType, text))
        SetFormatText(text);
}

// Falls back to the line number column at each load, so the order of an earlier format does not
// linger. The order stored in the format ends up in the lines' selection, so it is taken only when
// CheckedLineOrder accepts it against the table's real columns. Needs the lines attached.
void TqrSalesDocumentReport::DoAfterLoadFormat()
{
    const QString table = m_lines->TableName();
    m_lineOrder = table + QStringLiteral(".Linea");
    const QString stored = documents::FormatDescriptionValue(Format(), QStringLiteral("ORDEN_LINEAS"));
    if (const std::optional<QString> order
        = documents::CheckedLineOrder(stored, {{table, documents::TableColumns(m_connection, table)}}))
        m_lineOrder = *order;
}

// FillHeaderVars sets "Pagina" to 0 for each copy, so the first page after it becomes 1 and the
// next 2. The count is left alone while the variables have no row open for writing.
void TqrSalesDocumentReport::StartPage()
{
    TfwQueryPageReport::StartPage();
    if (m_headerVars->State() == dataset::DataSetState::Insert
        || m_headerVars->State() == dataset::DataSetState::Edit) {
        dataset::Field *page = m_headerVars->FieldByName(QStringLiteral("Pagina"));
        page->setAsInteger(page->AsInteger() + 1);
    }
}

void TqrSalesDocumentReport::computeTotals(bool addGross)
{
    // Lowers the flag on the way out even when a line throws over its VAT percentages; left up, it
    // would keep the line variables from being filled for the rest of the report.
    struct Summing {
        bool &flag;
        explicit Summing(bool &f)
            : flag(f)
        {
            flag = true;
        }
        ~Summing() { flag = false; }
    } summing {m_summing};
    TTotalesFra &totals = *m_totals;
    // The previous document's sums go first; then this header's decimals, exchange rate and
    // VAT-inclusive mode are set before a line is added.
    totals.Clear();
    totals.SetDecimals(m_header->MonedaDecimales->AsInteger());
    totals.ExchangeRate = m_header->Cotizacion->AsFloat();
    totals.PricesIncludeVAT = m_header->PreciosConIVAIncluido->AsInteger() != 0;
    for (m_lines->First(); !m_lines->Eof(); m_lines->Next())
        addLineToTotals(totals, *m_lines, m_kits, this, addGross);
    // Taxes are worked out once, when the last line has joined its VAT group.
    totals.CalculateTaxes();
    // The flag is still up here, so this move does not fill the line variables; the First in
    // FillHeaderVars comes after it is lowered.
    m_lines->First();
}

// Expects the header, the customer and the lines to be selected already. Each copy gets a new row
// of variables; when `valued` is off the lines are not summed and the amounts in that row are not
// written.
void TqrSalesDocumentReport::FillHeaderVars(int copy, const THeaderVarsOptions &options)
{
    dataset::MemTable &vars = *m_headerVars;
    documents::NewReportVarsRow(vars);
    if (options.valued) {
        computeTotals(options.addGross);
        TTotalesFra &totals = *m_totals;
        setReportMoney(vars, "SumaImportes", totals.BaseSum());
        setReportMoney(vars, "SumaSuplidos", totals.OutlaysAmount);
        documents::SetVatRows(vars, totals);
        setReportMoney(vars, "Total", totals.GetTotal());
    }
    // After the sums: a move through the lines above refilled the line variables.
    if (m_lines->Active())
        m_lines->First();
    vars.FieldByName(QStringLiteral("Pagina"))->setAsInteger(0);
    vars.FieldByName(QStringLiteral("Copia"))->setAsInteger(copy);
    vars.FieldByName(QStringLiteral("FechaImpresion"))->setValue(QDateTime::currentDateTime());
    vars.FieldByName(QStringLiteral("Clave1Descripcion"))
        ->setAsString(
            documents::ClassificationText(*m_tables, QStringLiteral("CL01"), m_header->LibreClave1->AsString()));
    vars.FieldByName(QStringLiteral("Clave2Descripcion"))
        ->setAsString(
            documents::ClassificationText(*m_tables, QStringLiteral("CL02"), m_header->LibreClave2->AsString()));
    // The results of these look-ups are not checked, unlike the customer's in PrepareRecord. The
    // payment account is searched by customer and account together.
    m_paymentMethods->SelectByPK(m_header->FormaPago->Value());
    m_accounts->SelectByPK(QVariantList {m_header->VenCliente->Value(), m_header->CtaPago->Value()});
    m_carriers->SelectByPK(m_header->Transportista->Value());
    m_freight->SelectByPK(m_header->Portes->Value());
    m_agents->SelectByPK(m_header->Vendedor->Value());
    m_projects->SelectByPK(m_header->Proyecto->Value());

    // Name and address come from the document's own header, not from the customer's record, which
    // adds only the fiscal name here and its postal address text below.
    const documents::TAddressParts fiscal {.name = m_header->VenNombre->AsString(),
        .fiscalName = m_customers->NombreFiscal->AsString(),
        .address1 = m_header->VenDirec1->AsString(),
        .address2 = m_header->VenDirec2->AsString(),
        .postalCode = m_header->VenCPostal->AsString(),
        .town = m_header->VenPoblacion->AsString(),
        .province = m_header->VenEstado->AsString(),
        .country = documents::CountryText(*m_countries, m_header->VenPais->AsString())};
    const documents::TAddressParts shipping {.name = m_header->EnvNombre->AsString(),
        .fiscalName = QString(),
        .address1 = m_header->EnvDirec1->AsString(),
        .address2 = m_header->EnvDirec2->AsString(),
        .postalCode = m_header->EnvCPostal->AsString(),
        .town = m_header->EnvPoblacion->AsString(),
        .province = m_header->EnvEstado->AsString(),
        .country = documents::CountryText(*m_countries, m_header->EnvPais->AsString())};
    vars.FieldByName(QStringLiteral("DireccionPostal"))
        ->setAsString(documents::PostalAddressText(fiscal, m_customers->DireccionPostal->AsString()));
    vars.FieldByName(QStringLiteral("DireccionFiscal"))->setAsString(documents::FiscalAddressText(fiscal));
    vars.FieldByName(QStringLiteral("DireccionEnvio"))->setAsString(documents::ShippingAddressText(shipping));
    // Both address blocks looked up their country through this same component, so this selection
    // has to stay last.
    m_countries->SelectByPK(options.finalCountry);
}

void TqrSalesDocumentReport::lineAfterScroll(dataset::DataSet &lines)
{
    // While the totals are summed, each line would otherwise cost its product, translation and
    // classification look-ups for variables nobody prints.
    if (m_summing)
        return;
    documents::NewReportVarsRow(*m_lineVars);
    const QString product = m_lines->Producto->AsString();
    m_products->SelectByPK(product);
    // The translation is searched in the customer's language, so without an open customer the
    // described text is not written.
    if (m_customers->Active()) {
        m_translations->SelectByPK(QVariantList {product, m_customers->Idioma->AsString()});
        QString text = m_lines->Descripcion->AsString();
        const QString translated
            = m_translations->Active() && !m_translations->IsEmpty() ? m_translations->Nombre->AsString() : QString();
        // "Mesa" with the translation "Table" gives two lines, "Mesa" and "Table"; with a blank or
        // missing translation it stays "Mesa".
        if (!translated.trimmed().isEmpty())
            text += QStringLiteral("\r\n") + translated;
        if (dataset::Field *described = m_lineVars->FindField(QStringLiteral("DescripcionConTraduccion")))
            described->setAsString(text);
    }
    m_lineVars->FieldByName(QStringLiteral("Clave1Descripcion"))
        ->setAsString(
            documents::ClassificationText(*m_tables, QStringLiteral("PR01"), m_lines->LibreClave1->AsString()));
    m_lineVars->FieldByName(QStringLiteral("Clave2Descripcion"))
        ->setAsString(
            documents::ClassificationText(*m_tables, QStringLiteral("PR02"), m_lines->LibreClave2->AsString()));
    // Comes last, so a descendant finds the row with the shared variables filled and the product
    // selected.
    LineScrolled(lines);
}

// For use from LineScrolled, when the new row of line variables exists. The descendant's line
// variables must include "FechaProduccion", which those of quotes and orders do not.
void TqrSalesDocumentReport::FillLineProductionDate()
{
    const QString product = m_lines->Producto->AsString();
    const QString lot = m_lines->NumeroSerie->AsString();
    if (product.isEmpty() || lot.isEmpty() || m_lines->FechaCaducidad->IsNull())
        return;
    if (!m_productionDates)
        m_productionDates = new TkvGetFechaProduccionLote(this, m_connection, m_lines->Company());
    const QDateTime produced = m_productionDates->Execute(product, m_lines->FechaCaducidad->Value().toDateTime(), lot);
    // An invalid date or one up to 31-12-1899 leaves the variable unset; from 01-01-1900 on it is
    // stored, without its time.
    if (produced.isValid() && produced.date().year() > 1899)
        m_lineVars->FieldByName(QStringLiteral("FechaProduccion"))->setValue(produced.date());
}

documents::TReportVarFields QuoteOrderHeaderVarFields()
{
    // FillHeaderVars demands "Pagina", "Copia", "FechaImpresion", the two classification texts and
    // the three addresses by name; the sums it writes itself are optional.
    documents::TReportVarFields fields {
        {"Pagina", FieldType::Integer},
        {"Copia", FieldType::Integer},
        {"FechaImpresion", FieldType::DateTime},
        {"DireccionPostal", FieldType::String, 255},
        {"DireccionFiscal", FieldType::String, 255},
        {"DireccionEnvio", FieldType::String, 255},
        {"SumaImportes", FieldType::BCD, 4, true},
        {"TotalIVA", FieldType::BCD, 4, true},
        {"Total", FieldType::BCD, 4, true},
    };
    fields += documents::VatRowFields();
    fields += documents::TReportVarFields {{"Clave1Descripcion", FieldType::String, 40},
        {"Clave2Descripcion", FieldType::String, 40}, {"SumaSuplidos", FieldType::BCD, 4}};
    return fields;
}

documents::TReportVarFields QuoteOrderLineVarFields()
{
    // lineAfterScroll requires the two classification texts and treats the description with
    // translation as optional.
    return {{"Clave1Descripcion", FieldType::String, 40}, {"Clave2Descripcion", FieldType::String, 40},
        {"DescripcionConTraduccion", FieldType::String, 4000}};
}

// ---- quotes and orders

TqrDocumentosVentas::TqrDocumentosVentas(QObject *owner, TfwConnection *connection, const TfwContext &context, int kind)
    : TqrSalesDocumentReport(owner, connection, context, QuoteOrderHeaderVarFields(), QuoteOrderLineVarFields())
    , m_kind(kind)
{
    // This header and customer only describe the query and its key columns; the header made below
    // is the one PrepareRecord selects and prints.
    auto *source = TfwDataComponent::Create<TdcDocumentosVentasCab>(
        this, QStringLiteral("DocumentosVentasCabQR"), connection, context);
    auto *sourceCustomers
        = TfwDataComponent::Create<TdcClientes>(this, QStringLiteral("ClientesQR"), connection, context);
    GetSources().Add(source);
    GetSources().Add(sourceCustomers);
    GetKeyCols().AssignKeyFields(source);
    auto *header = TfwDataComponent::Create<TdcDocumentosVentasCab>(
        this, QStringLiteral("dcDocumentosVentasCab"), connection, context);
    header->SetTipoDoc(kind);
    auto *lines = TfwDataComponent::Create<TdcDocumentosVentasLin>(
        this, QStringLiteral("dcDocumentosVentasLin"), connection, context);
    AttachDocument(header, lines);
}

void TqrDocumentosVentas::PrintDocument()
{
    // DocumentNumber must be set before the call. Filters from an earlier run are dropped, as they
    // would narrow the search for this document.
    Filters().Clear();
    Filters().Add(QStringLiteral("DocumentosVentasCab"), QStringLiteral("Numero"))->Expression = DocumentNumber;
    if (m_kind == 2)
        Filters().Add(QStringLiteral("DocumentosVentasCab"), QStringLiteral("TipoDoc"))->Expression
            = QStringLiteral("2");
    Execute();
}

void TqrDocumentosVentas::DoSetupQuery(TfwQueryMaker &maker)
{
    documents::SetupDocumentQuery(maker, QStringLiteral("DocumentosVentasCab"), QStringLiteral("VenCliente"),
        QStringLiteral("Clientes"), QStringLiteral("TipoDoc"), QString::number(m_kind));
}

void TqrDocumentosVentas::BeforeExecute()
{
    // Format types count from 0 and kinds from 1, so the kind cannot be passed on as it is.
    LoadFormatOfType(m_kind == 2 ? 1 : 0);
}

void TqrDocumentosVentas::SelectDocumentLines()
{
    // Columns, values and operators are parallel lists: for order "100" they ask for TipoDoc = 2
    // and Numero = "100". The header must be on its document first.
    DocumentLines()->SelectWhere(QVariantList {QStringLiteral("TipoDoc"), QStringLiteral("Numero")}, 0, LineOrder(),
        QVariantList {m_kind, Header()->Numero->AsString()}, QVariantList {QStringLiteral("="), QStringLiteral("=")});
}

void TqrDocumentosVentas::PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &, bool &skip)
{
    skip = false;
    const QVariantList key = keys.toList();
    // A document that can no longer be read, such as one deleted after the query ran, is skipped
    // and the run goes on.
    if (!Header()->SelectByPK(QVariantList {key.value(0), key.value(1)}) || Header()->IsEmpty()) {
        skip = true;
        return;
    }
    // Later copies are of the same document, so they reuse the customer and mail address set with
    // the first.
    if (currentCopy == 1) {
        m_customers->SelectByPKOrRaise(Header()->VenCliente->Value());
        EmailAddress = m_customers->EMail1->AsString();
        UseOutlook = reports::MailThroughAccount();
    }
    // Follows the customer, whose language the line variables need as soon as the lines scroll,
    // and precedes the header variables, which sum these lines.
    SelectDocumentLines();
    FillHeaderVars(currentCopy, {.finalCountry = Header()->VenPais->AsString()});
}

} // namespace talvo::sales
