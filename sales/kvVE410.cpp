/*
 * Prints sales invoices with their delivery note lines, VAT rows, due dates and totals.
 * BeforeExecute loads the format and finds out whether it uses the grouped products; PrepareRecord
 * reads an invoice with its related rows on the first copy, and fillCalculated builds the row of
 * totals and addresses anew for each copy. Moving through either line query calls lineAfterScroll,
 * which brings product, translation and description into step with the line. Two flags,
 * m_readingRecord and m_summing, silence that handler while the record is half read or the lines
 * are being added up.
 */
#include "sales/kvVE410.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <cstdlib>

#include "framework/data/fwDBQuery.h"
#include "framework/data/fwSQL.h"
#include "framework/data/fwSession.h"
#include "framework/util/fwCodeChecks.h"
#include "framework/util/fwPriceCalc.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmBancos.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmFormasPago.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosClasificacion.h"
#include "masterdata/dmProyectos.h"
#include "platform/dataset/core/Field.h"
#include "platform/dataset/core/MemTable.h"
#include "platform/sql/SqlLiteral.h"
#include "reports/DocumentOutputSources.h"
#include "reports/dmFormatosDocumentos.h"
#include "documents/DocumentReports.h"
#include "sales/dmAlbaranesVentas.h"
#include "sales/dmFacturasVentas.h"
#include "shell/core/CompanyParameters.h"
#include "treasury/dmCajasMovimientos.h"
#include "treasury/dmEfectos.h"

namespace talvo::sales {

namespace {

using dataset::FieldType;

const QString kCab = QStringLiteral("AlbaranesVentasCab");
const QString kLin = QStringLiteral("AlbaranesVentasLin");

// The amount is wrapped as a Currency and not turned into a double, so nothing is lost on the way
// into the table.
void setMoney(dataset::MemTable &table, const char *name, Currency value)
{
    table.FieldByName(QString::fromLatin1(name))->setValue(QVariant::fromValue(value));
}

} // namespace

// Builds twelve digits for the check digit: 000, or 001 for a negative total, and then the cents
// padded to nine places. A total of 12.345 has the raw value 123450, which gives 1235 cents and
// the digits 000000001235; -12.345 gives 001000001235.
QString TotalEAN13Code(Currency total)
{
    const qint64 raw = total.raw();
    const qint64 magnitude = raw < 0 ? -raw : raw;
    // Hundredths, rounded half away from zero as the two-decimal pattern does.
    const qint64 cents = (magnitude + 50) / 100;
    // Nine places hold up to 9,999,999.99; from 10,000,000.00 on, whatever the sign, there is no
    // code.
    if (cents >= Q_INT64_C(1000000000))
        return QString();
    const QString digits = QString(raw < 0 ? QStringLiteral("001") : QStringLiteral("000"))
        + QStringLiteral("%1").arg(cents, 9, 10, QLatin1Char('0'));
    return EAN13CheckDigit(digits);
}

TqrFacturasVentas::TqrFacturasVentas(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : TfwQueryPageReport(owner)
    , m_connection(connection)
{
    ReportCaption = QStringLiteral("Facturas Ventas");
    // This component and the next serve the query that picks the invoices. The ones created after
    // them hold the invoice being printed and are read again in PrepareRecord.
    m_sourceInvoices
        = TfwDataComponent::Create<TdcFacturasVentas>(this, QStringLiteral("FacturasVentasQR"), connection, context);
    m_sourceCustomers = TfwDataComponent::Create<TdcClientes>(this, QStringLiteral("ClientesQR"), connection, context);
    GetSources().Add(m_sourceInvoices);
    GetSources().Add(m_sourceCustomers);
    GetKeyCols().AssignKeyFields(m_sourceInvoices);

    m_customers = TfwDataComponent::Create<TdcClientes>(this, QStringLiteral("dcClientes"), connection, context);
    m_invoices
        = TfwDataComponent::Create<TdcFacturasVentas>(this, QStringLiteral("dcFacturasVentas"), connection, context);
    m_invoiceNotes = TfwDataComponent::Create<TdcFacturasVentasAlba>(
        this, QStringLiteral("dcFacturasVentasAlba"), connection, context);
    m_vatRows = TfwDataComponent::Create<TdcFacturasVentasIVA>(
        this, QStringLiteral("dcFacturasVentasIVA"), connection, context);
    m_noteHeaders = TfwDataComponent::Create<TdcAlbaranesVentasCab>(
        this, QStringLiteral("dcAlbaranesVentasCab"), connection, context);
    m_noteLines = TfwDataComponent::Create<TdcAlbaranesVentasLin>(
        this, QStringLiteral("dcAlbaranesVentasLin"), connection, context);
    m_formats = TfwDataComponent::Create<TdcFormatosDocumentosLin>(
        this, QStringLiteral("dcFormatosDocumentosLin"), connection, context);
    m_products = TfwDataComponent::Create<TdcProductos>(this, QStringLiteral("dcProductos"), connection, context);
    m_paymentMethods
        = TfwDataComponent::Create<TdcFormasPago>(this, QStringLiteral("dcFormasPago"), connection, context);
    m_accounts
        = TfwDataComponent::Create<TdcClientesCtaPago>(this, QStringLiteral("dcClientesCtaPago"), connection, context);
    m_bills = TfwDataComponent::Create<TdcEfectos>(this, QStringLiteral("dcEfectos"), connection, context);
    m_banks = TfwDataComponent::Create<TdcBancos>(this, QStringLiteral("dcBancos"), connection, context);
    m_translations = TfwDataComponent::Create<TdcProductosTraducciones>(
        this, QStringLiteral("dcProductosTraducciones"), connection, context);
    m_projects = TfwDataComponent::Create<TdcProyectos>(this, QStringLiteral("dcProyectos"), connection, context);
    m_countries = TfwDataComponent::Create<TdcPaises>(this, QStringLiteral("dcPaises"), connection, context);
    m_cashDocuments = TfwDataComponent::Create<TdcCajasMovimientosDocumentos>(
        this, QStringLiteral("dcCajasMovimientosDocumentos"), connection, context);
    m_cashPayments = TfwDataComponent::Create<TdcCajasMovimientosFormasPago>(
        this, QStringLiteral("dcCajasMovimientosFormasPago"), connection, context);

    // Plain queries and not table components, because openLines and openGrouped write their SQL
    // anew for each invoice.
    m_lines = new TfwQuery(this);
    m_lines->setObjectName(QStringLiteral("dcFacturasAlbaranes"));
    m_lines->SetDBConnection(connection);
    m_grouped = new TfwQuery(this);
    m_grouped->setObjectName(QStringLiteral("dcProductosAgrupados"));
    m_grouped->SetDBConnection(connection);
    // Both queries share the handler, so the product data follow whichever of the two a format
    // prints.
    for (TfwQuery *q : {m_lines, m_grouped})
        q->setEvent(dataset::DataSetEvent::AfterScroll, [this](dataset::DataSet &ds) { lineAfterScroll(ds); });
    // One filter for both tables: only the rows of m_lineProduct pass, compared without regard to
    // case. Changing m_lineProduct alone is not enough; filterLineRows has to run afterwards to
    // apply it.
    for (TfwDataComponent *dc :
        {static_cast<TfwDataComponent *>(m_products), static_cast<TfwDataComponent *>(m_translations)})
        dc->DataSet()->OnFilterRecord = [this](dataset::DataSet &ds) {
            return ds.FieldByName(QStringLiteral("Codigo"))->AsString().compare(m_lineProduct, Qt::CaseInsensitive)
                == 0;
        };

    // The company's money format is reached through m_banks, so that component has to exist by
    // now.
    const QString money = CompanySettings(*m_banks)->FmtMoneda;
    m_calculated = documents::NewReportVars(
        this, QStringLiteral("dcCalculados"), documents::InvoiceCalculatedFields(true), money);
    // lineAfterScroll writes into this table, so it is created before the queries are opened at
    // the end of the constructor.
    m_lineVars = documents::NewReportVars(
        this, QStringLiteral("LineasVars"), {{"DescripcionConTraduccion", FieldType::String, 4000}}, money);

    documents::OfferDataSets(*this,
        {"dcFacturasVentas", "dcFacturasAlbaranes", "dcClientes", "dcCalculados", "dcProductos", "LineasVars",
            "dcFormasPago", "dcBancos", "dcClientesCtaPago", "dcProductosAgrupados", "dcProductosTraducciones",
            "dcPaises", "dcProyectos", "dcCajasMovimientosFormasPago"});

    documents::AddFormatOption(Options());
    // A designer sees the fields of the two queries without rows.
    openLines({});
    openGrouped({});
}

TqrFacturasVentas::~TqrFacturasVentas() = default;

dataset::DataSet *TqrFacturasVentas::Lines() const
{
    return m_lines;
}

dataset::DataSet *TqrFacturasVentas::GroupedProducts() const
{
    return m_grouped;
}

// Does nothing when there is no Formato option. BeforeExecute reads the chosen format, so this has
// to be called before the run.
void TqrFacturasVentas::SetFormat(const QString &code)
{
    if (TfwInputField *format = Options().FindField(QStringLiteral("Formato")))
        format->SetValue(code);
}

// Drops the filters set before and prints DocumentNumber alone. The condition on Estado from
// DoSetupQuery still applies, so an invoice in Estado 0 is not picked this way either.
void TqrFacturasVentas::PrintDocument()
{
    Filters().Clear();
    Filters().Add(QStringLiteral("FacturasVentas"), QStringLiteral("Numero"))->Expression = DocumentNumber;
    Execute();
}

void TqrFacturasVentas::DoSetupQuery(TfwQueryMaker &maker)
{
    // Rolled-back invoices are never printed.
    documents::SetupDocumentQuery(maker, QStringLiteral("FacturasVentas"), QStringLiteral("Cliente"),
        QStringLiteral("Clientes"), QStringLiteral("Estado"), QStringLiteral(">0"));
}

void TqrFacturasVentas::BeforeExecute()
{
    // Decided again for each run, as the format may have changed since the last one.
    m_groupedMode = false;
    QString text = FormatText();
    if (documents::LoadDocumentFormat(*m_formats, documents::FormatOptionValue(Options()), m_docType, text))
        SetFormatText(text);
    // Formats of the older designer name the data set bare, ours quote it.
    static const QRegularExpression grouped(QStringLiteral("DataSet = '?dcProductosAgrupados\\b"));
    // Looks at the format now in use, whether just loaded or already there. The word boundary
    // keeps a longer name such as dcProductosAgrupados2 from matching.
    m_groupedMode = grouped.match(FormatText()).hasMatch();
    // A new format may bring another line order, so the query is reopened with it. It stays
    // without rows until PrepareRecord supplies the note numbers.
    openLines({});
    if (m_groupedMode)
        openGrouped({});
}

// The default order is note number, then line. ORDEN_LINEAS from the format's description replaces
// it only when CheckedLineOrder accepts it against the columns of the two tables, because the text
// becomes part of the SQL in openLines.
void TqrFacturasVentas::DoAfterLoadFormat()
{
    m_lineOrder = SqlName(kCab) + QStringLiteral(".[Numero], ") + SqlName(kLin) + QStringLiteral(".[Linea]");
    const QString stored = documents::FormatDescriptionValue(Format(), QStringLiteral("ORDEN_LINEAS"));
    if (const std::optional<QString> order = documents::CheckedLineOrder(stored,
            {{kCab, documents::TableColumns(m_connection, kCab)}, {kLin, documents::TableColumns(m_connection, kLin)}}))
        m_lineOrder = *order;
}

// Adds up the note lines that agree in product, unit, attributes, description, serial number,
// expiry date, price and discounts. Lines of 3 and 5 units that agree in all of these become one
// row of 8; at different prices they stay two rows.
QString TqrFacturasVentas::groupedSelect(const QString &numbers) const
{
    // Used for both the column and the group, since the two expressions have to match; texts that
    // differ only in case fall into one group.
    const auto upper
        = [](const char *c) { return QStringLiteral("UPPER(AlbaranesVentasLin.%1)").arg(QLatin1String(c)); };
    QStringList columns;
    QStringList groups;
    for (const char *c :
        {"Producto", "UnidadMedida", "Atributo1", "Atributo2", "Atributo3", "Atributo4", "Descripcion", "NumeroSerie"})
        columns << upper(c) + QStringLiteral(" AS ") + QLatin1String(c);
    columns << QStringLiteral("AlbaranesVentasLin.FechaCaducidad");
    for (const char *c : {"Cantidad", "Unidades", "CantAFacturar", "Importe", "ImporteDtos"})
        columns << QStringLiteral("SUM(AlbaranesVentasLin.%1) AS %1").arg(QLatin1String(c));
    // Price and discounts are among the groups as well, so each average is taken over equal values
    // and gives back that value.
    columns << QStringLiteral("AVG(AlbaranesVentasLin.PrecioVenta) AS Precio");
    for (const char *c : {"DtoLinea1", "DtoLinea2", "DtoCantidad", "DtoCliente"})
        columns << QStringLiteral("AVG(AlbaranesVentasLin.%1) AS %1").arg(QLatin1String(c));
    for (const char *c :
        {"Atributo1", "Atributo2", "Atributo3", "Atributo4", "Descripcion", "Producto", "UnidadMedida", "NumeroSerie"})
        groups << upper(c);
    for (const char *c : {"FechaCaducidad", "PrecioVenta", "DtoLinea1", "DtoLinea2", "DtoCantidad", "DtoCliente"})
        groups << QStringLiteral("AlbaranesVentasLin.") + QLatin1String(c);
    QString sql = QStringLiteral("Select ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" From ") + kCab
        + QStringLiteral(" Inner Join ") + kLin + QStringLiteral(" ON (") + kCab + QStringLiteral(".Empresa = ") + kLin
        + QStringLiteral(".Empresa) AND (") + kCab + QStringLiteral(".Numero = ") + kLin + QStringLiteral(".Numero)")
        + QStringLiteral(" Where (") + kCab + QStringLiteral(".Empresa = ") + QString::number(Maker().CompanyNumber)
        + QStringLiteral(") AND ") + kCab + QStringLiteral(".Numero");
    // A comparison with null does not hold in SQL, so an empty list gives the columns without
    // rows.
    sql += numbers.isEmpty() ? QStringLiteral(" = null") : QStringLiteral(" in ") + numbers;
    sql += QStringLiteral(" Group By ") + groups.join(QStringLiteral(", "));
    // Drops groups that cancel out: 5 and -5 units at price 10 add up to 0 and vanish. A group at
    // price 0 stays only when its quantity to invoice is 0 too.
    if (!numbers.isEmpty())
        sql += QStringLiteral(" HAVING (AVG(AlbaranesVentasLin.PrecioVenta ) <> 0 AND "
                              "SUM(AlbaranesVentasLin.CantAFacturar) <> 0) OR (AVG(AlbaranesVentasLin.PrecioVenta ) "
                              "= 0 AND SUM(AlbaranesVentasLin.CantAFacturar) = 0)");
    return sql;
}

// Takes m_lineOrder as it stands, so a changed order has no effect until the next call.
void TqrFacturasVentas::openLines(const QStringList &numbers)
{
    m_lines->Close();
    m_lines->SetSQLText(
        documents::InvoiceNotesSelect(m_connection, Maker().CompanyNumber, kCab, kLin, numbers, m_lineOrder));
    m_lines->Open();
}

void TqrFacturasVentas::openGrouped(const QStringList &numbers)
{
    m_grouped->Close();
    // An empty list is passed on as an empty text and not through QuotedList, because
    // groupedSelect recognises the case without rows by it.
    m_grouped->SetSQLText(groupedSelect(numbers.isEmpty() ? QString() : documents::QuotedList(numbers)));
    m_grouped->Open();
}

// Collects the notes marked for certification with the invoice's project, series and customer, up
// to and including this invoice's number, and adds up their lines. Notes of 100, 250 and 50 give
// an m_certifiedAmount of 400. Both results are cleared first, so nothing of the previous invoice
// is added in.
void TqrFacturasVentas::collectCertifiedNotes()
{
    m_certifiedNotes.clear();
    m_certifiedAmount = Currency();
    TfwQuery query;
    query.SetDBConnection(m_connection);
    // The left join lists a marked note even when it has no lines.
    query.SetSQLText(
        QStringLiteral("SELECT AlbaranesVentasCab.Numero, Importe = Sum(AlbaranesVentasLin.Importe)\n"
                       "FROM AlbaranesVentasCab\n"
                       "LEFT JOIN AlbaranesVentasLin ON (AlbaranesVentasCab.Empresa = AlbaranesVentasLin.Empresa)"
                       " AND (AlbaranesVentasCab.Numero = AlbaranesVentasLin.Numero)\n"
                       "WHERE AlbaranesVentasCab.Empresa = :EMPRESA AND AlbaranesVentasCab.Proyecto = :PROYECTO\n"
                       "  AND AlbaranesVentasCab.Serie = :SERIE AND AlbaranesVentasCab.FraCliente = :CLIENTE\n"
                       "  AND AlbaranesVentasCab.NumFactura <= :NUMERO AND AlbaranesVentasCab.Estado >= 2\n"
                       "  AND AlbaranesVentasCab.ProyectoIncluirEnCertificacion = 1\n"
                       "GROUP BY AlbaranesVentasCab.Numero"));
    query.ParamByName(QStringLiteral("EMPRESA"))->setValue(Maker().CompanyNumber);
    query.ParamByName(QStringLiteral("PROYECTO"))->setValue(m_invoices->Proyecto->AsString());
    query.ParamByName(QStringLiteral("SERIE"))->setValue(m_invoices->Serie->AsInteger());
    query.ParamByName(QStringLiteral("CLIENTE"))->setValue(m_invoices->Cliente->AsInteger());
    query.ParamByName(QStringLiteral("NUMERO"))->setValue(m_invoices->Numero->AsString());
    query.Open();
    for (query.First(); !query.Eof(); query.Next()) {
        m_certifiedNotes << query.FieldByName(QStringLiteral("Numero"))->AsString();
        m_certifiedAmount += query.FieldByName(QStringLiteral("Importe"))->AsCurrency();
    }
    query.Close();
}

// A first copy reads the invoice and its related rows. A later copy reads only the invoice again
// and rebuilds the calculated row, relying on the data sets the first copy left open. Setting skip
// leaves the invoice out.
void TqrFacturasVentas::PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &copies, bool &skip)
{
    skip = false;
    const QVariant key = documents::SingleKey(keys);
    if (!m_invoices->SelectByPK(key) || m_invoices->IsEmpty()) {
        skip = true;
        return;
    }
    const QString numero = m_invoices->Numero->AsString();
    // The query already leaves these out, but the state can change between that selection and this
    // read.
    if (m_invoices->Estado->AsInteger() == 0) {
        Tell(Ask, numero + QStringLiteral(" :Factura Retrocedida."));
        skip = true;
        return;
    }
    // A first copy's lines show their products once all of them are read,
    // when the record's fields are filled below.
    const QScopedValueRollback<bool> reading(m_readingRecord, currentCopy <= 1);
    // On a first copy the rows are still those of the previous invoice, which is why the handler
    // is silent then. On a later copy the move brings the line data back to the first line.
    if (m_lines->Active())
        m_lines->First();
    m_certification = m_invoices->MetodoFacturacion->AsInteger() == 1;
    if (currentCopy > 1) {
        fillCalculated(currentCopy);
        return;
    }

    m_invoiceNotes->SelectWhere(QStringLiteral("Numero"), 0, QStringLiteral("NumAlbaran"), key, QStringLiteral("="));
    if (m_invoiceNotes->IsEmpty()) {
        Tell(Ask, numero + QStringLiteral(" :Factura sin albaranes."));
        skip = true;
        return;
    }
    QStringList notes;
    for (m_invoiceNotes->First(); !m_invoiceNotes->Eof(); m_invoiceNotes->Next())
        notes << m_invoiceNotes->NumAlbaran->AsString();
    if (m_groupedMode && m_certification)
        collectCertifiedNotes();
    // The product tables still hold the rows of the previous invoice. Until readLineProducts has
    // run they must not be taken for this one's, and the filter must not hide what is read.
    m_lineRowsRead = false;
    filterLineRows(false);
    openLines(notes);
    if (m_groupedMode) {
        // A certified invoice groups the notes of earlier invoices along with its own; when no
        // note is marked, it falls back to its own notes.
        if (m_certification && !m_certifiedNotes.isEmpty())
            openGrouped(m_certifiedNotes);
        else
            openGrouped(notes);
    }
    // The primary key's order, as the table keeps its rows.
    m_vatRows->SelectWhere(QStringLiteral("Numero"), 0, QStringLiteral("Tipo"), key, QStringLiteral("="));
    // Comes before readLineProducts, which needs the customer's language.
    m_customers->SelectByPKOrRaise(m_invoices->Cliente->Value());
    readLineProducts(notes);
    // Ended by hand before the scope closes, so that the move to the first line in fillCalculated
    // already fills the line data. The rollback still covers the early returns and errors above.
    m_readingRecord = false;

    // With CopiasFra 1 and GetCopies() 2 the printer gives 3 copies; an override of 1 or more
    // replaces that sum.
    if (Output() == proPrinter)
        copies = quint16(m_copiesOverride >= 1 ? m_copiesOverride : m_customers->CopiasFra->AsInteger() + GetCopies());
    else
        copies = 1;

    // EMail2 comes first, and EMail1 is used when EMail2 is empty or only blanks.
    EmailAddress = m_customers->EMail2->AsString().trimmed().isEmpty() ? m_customers->EMail1->AsString()
                                                                       : m_customers->EMail2->AsString();
    UseOutlook = reports::MailThroughAccount();
    m_projects->SelectByPK(m_invoices->Proyecto->Value());
    // Only the step from 1 to 2 is written, whatever the output; an invoice already past 1 is not
    // touched again by a reprint.
    if (m_invoices->Estado->AsInteger() == 1) {
        m_invoices->Edit();
        m_invoices->Estado->setAsInteger(2);
        m_invoices->Post();
    }
    fillCalculated(currentCopy);
}

// Starts a new row for each copy, so the copy number and the page count begin afresh, and leaves
// the lines on the first one. The invoice, VAT rows, customer and lines must have been read
// before.
void TqrFacturasVentas::fillCalculated(int copy)
{
    dataset::MemTable &calc = *m_calculated;
    documents::NewReportVarsRow(calc);
    const Currency total = CalcInvoiceTotal(m_invoices->ImporteNeto->AsCurrency(), m_invoices->ImporteIVA->AsCurrency(),
        m_invoices->ImporteIRPF->AsCurrency(), m_invoices->ImporteFinan->AsCurrency(),
        m_invoices->ImporteSuplidos->AsCurrency());
    setMoney(calc, "SumaImportes", m_invoices->ImporteNeto->AsCurrency());
    setMoney(calc, "Total", total);
    calc.FieldByName(QStringLiteral("TotalEAN13"))->setAsString(TotalEAN13Code(total));

    // At most three VAT rows are filled, in the order of Tipo. The total does not depend on them,
    // since it is worked out from the amounts stored on the invoice.
    int row = 0;
    for (m_vatRows->First(); !m_vatRows->Eof() && row < 3; m_vatRows->Next()) {
        ++row;
        documents::SetVatRow(calc, row, m_vatRows->Base->AsCurrency(), m_vatRows->PorcIVA->AsCurrency(),
            m_vatRows->CuotaIVA->AsCurrency(), m_vatRows->PorcRE->AsCurrency(), m_vatRows->CuotaRE->AsCurrency());
    }

    const QString numero = m_invoices->Numero->AsString();
    int singleBill = 0;
    const int bills = documents::FillInvoiceDueDates(calc, *m_bills, 0, numero, singleBill);
    bool cashFound = false;
    // Cash payments are looked for only when the invoice has exactly one bill; singleBill then
    // says which one to search for.
    if (bills == 1) {
        cashFound
            = m_cashDocuments->SelectWhere(
                  QVariantList {QStringLiteral("TipoMovimiento"), QStringLiteral("TipoDocumento"),
                      QStringLiteral("Documento"), QStringLiteral("Efecto")},
                  1, QString(), QVariantList {0, 1, numero, singleBill},
                  QVariantList {QStringLiteral("="), QStringLiteral("="), QStringLiteral("="), QStringLiteral("=")})
            && !m_cashDocuments->IsEmpty();
        // Payment rows with an amount of 0 are left out.
        if (cashFound)
            m_cashPayments->SelectWhere(QVariantList {QStringLiteral("Numero"), QStringLiteral("Importe")}, 0,
                QStringLiteral("FormaPago"), QVariantList {m_cashDocuments->Numero->AsString(), 0},
                QVariantList {QStringLiteral("="), QStringLiteral("<>")});
    }
    // Without a match the select still has to run, or the payments of the previous invoice would
    // stay in the data set.
    if (!cashFound)
        m_cashPayments->SelectWhere(QStringLiteral("Numero"), 0, QString(), QString(), QStringLiteral("="));

    setMoney(calc, "FraOrigenSumaImportes", m_certification ? m_certifiedAmount : Currency());
    // StartPage adds 1 for each page, so the first page started after this gets 1.
    calc.FieldByName(QStringLiteral("Pagina"))->setAsInteger(0);
    calc.FieldByName(QStringLiteral("Copia"))->setAsInteger(copy);
    calc.FieldByName(QStringLiteral("FechaImpresion"))->setValue(QDateTime::currentDateTime());

    m_paymentMethods->SelectByPK(m_invoices->FormaPago->Value());
    m_accounts->SelectByPK(QVariantList {m_invoices->Cliente->Value(), m_invoices->CtaPago->Value()});
    // Name and address come from the invoice and not from the customer's record, so a customer who
    // moves later does not change a reprint. Only DireccionPostal, used below, is the customer's
    // present value.
    const documents::TAddressParts parts {.name = m_invoices->Nombre->AsString(),
        .fiscalName = m_invoices->NombreFiscal->AsString(),
        .address1 = m_invoices->Direc1->AsString(),
        .address2 = m_invoices->Direc2->AsString(),
        .postalCode = m_invoices->CPostal->AsString(),
        .town = m_invoices->Poblacion->AsString(),
        .province = m_invoices->ClienteEstado->AsString(),
        .country = documents::CountryText(*m_countries, m_invoices->Pais->AsString())};
    calc.FieldByName(QStringLiteral("DireccionPostal"))
        ->setAsString(documents::PostalAddressText(parts, m_customers->DireccionPostal->AsString()));
    calc.FieldByName(QStringLiteral("DireccionFiscal"))->setAsString(documents::FiscalAddressText(parts));
    // Runs to the end of the lines in silence. The move to the first line after it is heard by
    // lineAfterScroll again and sets up the data for the start of the print.
    sumOperationsAndProducts();
    if (m_lines->Active())
        m_lines->First();
}

// Lines with VinculoOrigen_1 equal to 1 count as operations, the rest as products. Amounts of 100
// with the link and of 40 and 25 without it give 100 and 65. When the query lacks the link column,
// all amounts count as products.
void TqrFacturasVentas::sumOperationsAndProducts()
{
    // Raises the flag for the rest of the method and lowers it even when a read throws; otherwise
    // lineAfterScroll would stay silent for the following lines.
    struct Summing {
        bool &flag;
        explicit Summing(bool &f)
            : flag(f)
        {
            flag = true;
        }
        ~Summing() { flag = false; }
    } summing {m_summing};
    Currency operations;
    Currency products;
    if (m_lines->Active()) {
        dataset::Field *importe = m_lines->FindField(QStringLiteral("Importe"));
        dataset::Field *link = m_lines->FindField(QStringLiteral("VinculoOrigen_1"));
        for (m_lines->First(); !m_lines->Eof(); m_lines->Next()) {
            const Currency amount = importe ? importe->AsCurrency() : Currency();
            if (link && link->AsInteger() == 1)
                operations += amount;
            else
                products += amount;
        }
    }
    setMoney(*m_calculated, "SumaOperaciones", operations);
    setMoney(*m_calculated, "SumaProductos", products);
}

// Looks for the line's product among the rows read for the record and, failing that, reads product
// and translation by key. It then writes the description, with the translation below it, into a
// new row of line variables.
void TqrFacturasVentas::lineAfterScroll(dataset::DataSet &lines)
{
    if (m_summing || m_readingRecord)
        return;
    documents::NewReportVarsRow(*m_lineVars);
    const dataset::Field *producto = lines.FindField(QStringLiteral("Producto"));
    const dataset::Field *descripcion = lines.FindField(QStringLiteral("Descripcion"));
    const QString product = producto ? producto->AsString() : QString();
    const bool shown = showLineProduct(product);
    if (!shown)
        m_products->SelectByPK(product);
    // The constructor opens the queries before a customer has been read, and the language for the
    // translation comes from the customer.
    if (!m_customers->Active())
        return;
    if (!shown)
        m_translations->SelectByPK(QVariantList {product, m_customers->Idioma->AsString()});
    QString text = descripcion ? descripcion->AsString() : QString();
    const QString translated
        = m_translations->Active() && !m_translations->IsEmpty() ? m_translations->Nombre->AsString() : QString();
    // A line Silla with the translation Chair prints as two lines of text; a blank translation
    // leaves the description as it is.
    if (!translated.trimmed().isEmpty())
        text += QStringLiteral("\r\n") + translated;
    m_lineVars->FieldByName(QStringLiteral("DescripcionConTraduccion"))->setAsString(text);
}

// One read of each for the whole record instead of one a line every time
// the lines move.
void TqrFacturasVentas::readLineProducts(const QStringList &notes)
{
    if (notes.isEmpty())
        return;
    // Used as a subselect, so the database finds the products itself and no list of codes has to
    // be built from the lines.
    const QString lineProducts = QStringLiteral("Select Producto From ") + kLin + QStringLiteral(" Where Empresa = ")
        + QString::number(Maker().CompanyNumber) + QStringLiteral(" AND Numero In ") + documents::QuotedList(notes);
    // The lines are limited to the report's company, and the table to the Company() of its own
    // component.
    const auto ofLines = [&lineProducts](const TfwDataComponent &dc) -> QString {
        return QStringLiteral("Select * From ") + SqlName(dc.TableName()) + QStringLiteral(" Where Empresa = ")
            + QString::number(dc.Company()) + QStringLiteral(" AND Codigo In (") + lineProducts + u')';
    };
    m_products->OpenSQL(ofLines(*m_products));
    m_translations->OpenSQL(ofLines(*m_translations) + QStringLiteral(" AND Idioma = ")
        + sql::quotedString(m_customers->Idioma->AsString()));
    m_lineRowsRead = true;
    // Cleared so that the filter does not still name a product of the previous invoice.
    m_lineProduct = QString();
    filterLineRows(true);
}

// Product and translation are switched together, since both are filtered by m_lineProduct.
void TqrFacturasVentas::filterLineRows(bool on)
{
    for (TfwDataComponent *dc :
        {static_cast<TfwDataComponent *>(m_products), static_cast<TfwDataComponent *>(m_translations)}) {
        // Filtered again from the first row when already on.
        if (on)
            dc->DataSet()->setFiltered(false);
        dc->DataSet()->setFiltered(on);
    }
}

// The line's product and translation among those read for the record; false
// (the lines then read theirs one by one again) when the product is not
// among them, which reading it alone tells for sure. A line without a
// product (and the lines moved past their last one) shows none.
bool TqrFacturasVentas::showLineProduct(const QString &product)
{
    if (!m_lineRowsRead)
        return false;
    m_lineProduct = product;
    filterLineRows(true);
    // Only the product is tested, so a product without a translation still counts as found.
    if (!m_products->IsEmpty() || product.isEmpty())
        return true;
    // From the first miss on, the remaining lines of this record are read by key. The filter has
    // to go off for that, or it would hide the next line's product, which is not the one in
    // m_lineProduct.
    m_lineRowsRead = false;
    filterLineRows(false);
    return false;
}

// The number can be written only while the calculated row is being inserted or edited, so a page
// started without such a row is not counted. After fillCalculated, Pagina goes from 0 to 1, 2 and
// so on.
void TqrFacturasVentas::StartPage()
{
    TfwQueryPageReport::StartPage();
    if (m_calculated->State() == dataset::DataSetState::Insert
        || m_calculated->State() == dataset::DataSetState::Edit) {
        dataset::Field *page = m_calculated->FieldByName(QStringLiteral("Pagina"));
        page->setAsInteger(page->AsInteger() + 1);
    }
}

} // namespace talvo::sales
