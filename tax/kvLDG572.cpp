/*
 * Lists the invoices of a book under the cash criterion in two ways: kvLDG572 prints a row for
 * each payment or collection line, and kvLDG574 a row for each invoice, comparing its VAT totals
 * with the amounts paid or collected. Both number the invoices through TInvoiceOrderColumn, which
 * is added in the constructor, reset before each run and advanced row by row before its column is
 * calculated. SetBook must come before the query is set up, since the filters and subqueries read
 * m_issued at that moment.
 */
#include "tax/kvLDG572.h"

#include "accounting/dmLDG.h"
#include "accounting/dmLDGFacturas.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "platform/dataset/core/Field.h"
#include "reports/ReportEngine.h"
#include "tax/kvLDG563.h"

namespace talvo {

namespace {

const QString kCashInvoices = QStringLiteral("LDGFacturasCab");
const QString kCashLines = QStringLiteral("LDGFacturasIVACaja");
const QString kCashAccounts = QStringLiteral("LDGCuentas");

// A given connection is not opened here; one created here belongs to the listing.
TfwConnection *cashListingConnection(QObject *owner, TfwConnection *given)
{
    if (given)
        return given;
    auto *connection = new TfwConnection(owner);
    connection->Open();
    return connection;
}

TfwQueryFilter *addRawFilter(TfwQueryMaker *maker, const QString &expression)
{
    // Table and field stay empty because the expression carries the whole condition. The callers
    // build it from fixed names and numbers; keep typed text out of it.
    TfwQueryFilter *filter = maker->Filters().Add(QString(), QString());
    filter->Raw = true;
    filter->Expression = expression;
    return filter;
}

QString bookText(bool issued)
{
    return QString::number(issued ? 1 : 0);
}

} // namespace

namespace tax {

void TInvoiceOrderColumn::Add(reports::TfwQueryLineReport &report)
{
    // Next reads both columns from the selection, so they are selected even when the design does
    // not show them.
    report.SelectColumns()->Add(kCashInvoices, QStringLiteral("Ejercicio"));
    report.SelectColumns()->Add(kCashInvoices, QStringLiteral("Numero"));
    reports::TfwQueryReportCol *order = report.CalculatedColumns()->Add(QStringLiteral("_ContadorRegistro"));
    order->Title()->SetCaption(QStringLiteral("Nº Orden"));
    // Text rather than a number, so that repeated rows and total lines can stay blank instead of
    // showing 0.
    order->ContentsType = reports::TLineContentsType::ctString;
    order->Alignment = reports::TTextAlignment::taRightJustify;
    order->Width = 50;
    // Only reads the state that Next left, so calculating a cell twice does not advance the count.
    // The lambda holds this, so the object must stay in place for as long as the report can run.
    order->OnCalcValue = [this](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
        column.SetValueAsString(
            level == reports::TLineSummaryLevel::slNone && m_firstOfInvoice ? QString::number(m_counter) : QString());
    };
}

void TInvoiceOrderColumn::Reset()
{
    m_counter = 0;
    // Values not expected in an invoice key, so the first row differs from them and gets number 1.
    // The counter restarts as well, or a second run would go on from the last number.
    m_lastSeen = {QVariant(-99999), QVariant(-99999)};
    m_firstOfInvoice = false;
}

// Compares the row's key with that of the row before, so the rows of an invoice must be adjacent.
// Rows (2023, 7), (2023, 7) and (2024, 7) print 1, blank and 2.
void TInvoiceOrderColumn::Next(const reports::TfwQueryLineReport &report)
{
    // The whole key: one number comes again in every fiscal year.
    QVariantList key;
    for (const char *name : {"Ejercicio", "Numero"}) {
        const TfwQueryCol *col = report.SelectColumns()->Find(kCashInvoices, QLatin1String(name));
        key << (col && col->Field() ? col->Field()->Value() : QVariant());
    }
    m_firstOfInvoice = key != m_lastSeen;
    if (m_firstOfInvoice)
        ++m_counter;
    m_lastSeen = key;
}

} // namespace tax

namespace kvLDG572 {

TqrListadoLibroIVA::TqrListadoLibroIVA(const TfwContext &context, QObject *owner, TfwConnection *connection)
    : reports::TfwQueryLineReport(owner)
{
    TfwConnection *c = cashListingConnection(this, connection);
    Cabecera = TfwDataComponent::Create<TdcLDGFacturasCab>(this, kCashInvoices, c, context);
    Caja = TfwDataComponent::Create<TdcLDGFacturasIVACaja>(this, kCashLines, c, context);
    Cuentas = TfwDataComponent::Create<TdcLDGCuentas>(this, kCashAccounts, c, context);
    for (TfwDataComponent *source : std::initializer_list<TfwDataComponent *> {Cabecera, Caja, Cuentas})
        GetSources().Add(source);
    GetKeyCols().AssignKeyFields(Cabecera);
    DrillDownColumns()->AssignKeyFields(Cabecera);
    ExpressionColumns()->AddExpression(QStringLiteral("_BASE_CON_IVA"),
        QStringLiteral("LDGFacturasIVACaja.Base + LDGFacturasIVACaja.IVA"), QStringLiteral("Base + Cuota IVA"),
        FilterFieldType::Currency);
    // Month and quarter of the payment or collection, not of the invoice.
    ExpressionColumns()->AddExpression(QStringLiteral("MesFactura"),
        QStringLiteral("DATEPART(m, LDGFacturasIVACaja.Fecha)"), QStringLiteral("Mes"), FilterFieldType::Integer);
    ExpressionColumns()->AddExpression(QStringLiteral("TrimestreFactura"),
        QStringLiteral("DATEPART(q, LDGFacturasIVACaja.Fecha)"), QStringLiteral("Trimestre"), FilterFieldType::Integer);
    m_order.Add(*this);
    ShowUser = false;
    DesignTitle << QStringLiteral("Libro de Facturas Criterio Caja");
    for (const char *f : {"Fecha", "Documento", "Cuenta", "Nombre", "NIF", "ImporteFactura"})
        DesignColumns()->Add(QLatin1String(f), kCashInvoices);
    for (const char *f : {"Fecha", "Importe", "Base", "IVA", "Medio"})
        DesignColumns()->Add(QLatin1String(f), kCashLines);
    // Year and number after the date keep the rows of each invoice together when several share a
    // date, as the numbering needs.
    GetOrder().Add(kCashInvoices, QStringLiteral("Fecha"));
    GetOrder().Add(kCashInvoices, QStringLiteral("Ejercicio"));
    GetOrder().Add(kCashInvoices, QStringLiteral("Numero"));
    AddVatListingOptions(*this, true);
}

void TqrListadoLibroIVA::SetBook(bool issued)
{
    m_issued = issued;
    Cabecera->SetBook(issued);
}

void TqrListadoLibroIVA::DoSetupQuery(TfwQueryMaker *maker)
{
    // The left join keeps an invoice without payments, as one row with empty payment columns; an
    // invoice with three payments gives three rows.
    maker->Joins().Add(kCashInvoices, QStringLiteral("Ejercicio;Libro;Numero"), kCashLines,
        QStringLiteral("Ejercicio;Libro;Numero"), jtLeft);
    maker->Joins().Add(kCashInvoices, QStringLiteral("Cuenta"), kCashAccounts, QStringLiteral("Cuenta"), jtLeft);
    addRawFilter(maker, QStringLiteral("LDGFacturasCab.Libro = ") + bookText(m_issued));
}

void TqrListadoLibroIVA::DoBeforeGenerate(reports::TLineReport *report)
{
    m_order.Reset();
    ApplyVatListingOptions(*this, report);
}

void TqrListadoLibroIVA::AccumulateTotals()
{
    // The count advances here and not in the column's calculation, which is also made for total
    // lines.
    m_order.Next(*this);
}

void TqrListadoLibroIVA::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *band, const QVariant &key)
{
    // A band means a group or total line, which stands for no single invoice.
    if (!band)
        OpenVatListingInvoice(m_issued, key);
}

} // namespace kvLDG572

namespace kvLDG574 {

TqrListadoLibroIVA::TqrListadoLibroIVA(const TfwContext &context, QObject *owner, TfwConnection *connection)
    : reports::TfwQueryLineReport(owner)
{
    TfwConnection *c = cashListingConnection(this, connection);
    Cabecera = TfwDataComponent::Create<TdcLDGFacturasCab>(this, kCashInvoices, c, context);
    Cuentas = TfwDataComponent::Create<TdcLDGCuentas>(this, kCashAccounts, c, context);
    GetSources().Add(Cabecera);
    GetSources().Add(Cuentas);
    GetKeyCols().AssignKeyFields(Cabecera);
    DrillDownColumns()->AssignKeyFields(Cabecera);
    ExpressionColumns()->AddExpression(QStringLiteral("MesFactura"),
        QStringLiteral("DATEPART(m, LDGFacturasCab.Fecha)"), QStringLiteral("Mes"), FilterFieldType::Integer);
    ExpressionColumns()->AddExpression(QStringLiteral("TrimestreFactura"),
        QStringLiteral("DATEPART(q, LDGFacturasCab.Fecha)"), QStringLiteral("Trimestre"), FilterFieldType::Integer);
    // #IVA and #IVACaja are the subqueries joined in DoSetupQuery, and their fields are the
    // aliases that subQuery gives. Three labels are empty because SetBook words them for the book.
    // An invoice of 1000 plus 210 VAT with 500 plus 105 paid shows differences of 605, 500 and
    // 105.
    const struct {
        const char *name, *expression, *label;
    } totals[] = {
        {"IVA_TotalFra", "#IVA.TotalFra", "Total Factura"},
        {"IVA_BaseIVA", "#IVA.BaseIVA", "Total Base"},
        {"IVA_CuotaIVA", "#IVA.CuotaIVA", "Total Cuota"},
        {"IVACaja_TotalFra", "#IVACaja.TotalFra", ""},
        {"IVACaja_BaseIVA", "#IVACaja.BaseIVA", ""},
        {"IVACaja_CuotaIVA", "#IVACaja.CuotaIVA", ""},
        {"DifTotalFra", "#IVA.TotalFra - #IVACaja.TotalFra", "Dif. Total Factura"},
        {"DifBaseIVA", "#IVA.BaseIVA - #IVACaja.BaseIVA", "Dif. Bases"},
        {"DifCuotaIVA", "#IVA.CuotaIVA - #IVACaja.CuotaIVA", "Dif. Cuotas"},
    };
    for (const auto &t : totals)
        ExpressionColumns()->AddExpression(
            QLatin1String(t.name), QLatin1String(t.expression), QString::fromUtf8(t.label), FilterFieldType::Currency);
    m_order.Add(*this);
    ShowUser = false;
    DesignTitle << QStringLiteral("Libro de Facturas Criterio Caja");
    for (const char *f : {"Fecha", "Documento", "Cuenta", "Nombre", "NIF"})
        DesignColumns()->Add(QLatin1String(f), kCashInvoices);
    for (const auto &t : totals)
        DesignColumns()->Add(QLatin1String(t.name), QString());
    GetOrder().Add(kCashInvoices, QStringLiteral("Fecha"));
    GetOrder().Add(kCashInvoices, QStringLiteral("Ejercicio"));
    GetOrder().Add(kCashInvoices, QStringLiteral("Numero"));
    AddVatListingOptions(*this, true);
    // Comes last because the captions can be set only once the expression columns exist.
    SetBook(false);
}

void TqrListadoLibroIVA::SetBook(bool issued)
{
    m_issued = issued;
    Cabecera->SetBook(issued);
    const QStringList captions = issued
        ? QStringList {QStringLiteral("Total Fra. Cobrado"), QStringLiteral("Total Bases Cobradas"),
            QStringLiteral("Total Cuota Cobrada")}
        : QStringList {QStringLiteral("Total Fra. Pagado"), QStringLiteral("Total Bases Pagadas"),
            QStringLiteral("Total Cuota Pagada")};
    // In the same order as the captions above, which are taken by position.
    const char *const names[] = {"IVACaja_TotalFra", "IVACaja_BaseIVA", "IVACaja_CuotaIVA"};
    for (int i = 0; i < 3; ++i)
        if (TfwQueryCol *col = ExpressionColumns()->Find(QString(), QLatin1String(names[i])))
            col->SetDisplayLabel(captions.at(i));
}

// Sums the lines of each invoice before the join. Joining both line tables directly would pair
// their rows: two VAT lines and three payments make six, so the VAT sums would triple and the
// payment sums double.
QString TqrListadoLibroIVA::subQuery(bool cash) const
{
    const QString lines = cash ? kCashLines : QStringLiteral("LDGFacturasIVA");
    // Both forms return the same three aliases. The invoice side counts CuotaRE in the quota: base
    // 100, CuotaIVA 21 and CuotaRE 5.20 give a total of 126.20 and a quota of 26.20.
    const QString sums = cash
        ? QStringLiteral("SUM(LDGFacturasIVACaja.Importe) AS TotalFra, SUM(LDGFacturasIVACaja.Base) AS BaseIVA, "
                         "SUM(LDGFacturasIVACaja.IVA) AS CuotaIVA")
        : QStringLiteral("SUM(LDGFacturasIVA.Base + LDGFacturasIVA.CuotaIVA + LDGFacturasIVA.CuotaRE) AS TotalFra, "
                         "SUM(LDGFacturasIVA.Base) AS BaseIVA, SUM(LDGFacturasIVA.CuotaIVA + LDGFacturasIVA.CuotaRE) "
                         "AS CuotaIVA");
    const QString key = QStringLiteral("%1.Empresa, %1.Ejercicio, %1.Libro, %1.Numero").arg(lines);
    // The conditions on LDGFacturasCab drop lines without a header, so this left join acts as an
    // inner one. Company and book are stated here because a filter of the outer query does not
    // limit what is summed inside. The grouping columns are selected too, since the outer join
    // matches on them.
    return QStringLiteral("SELECT %1, %2 FROM %3 LEFT JOIN LDGFacturasCab ON (LDGFacturasCab.Empresa = %3.Empresa "
                          "AND LDGFacturasCab.Ejercicio = %3.Ejercicio AND LDGFacturasCab.Libro = %3.Libro AND "
                          "LDGFacturasCab.Numero = %3.Numero) WHERE (LDGFacturasCab.Empresa = %4 AND "
                          "LDGFacturasCab.Libro = %5) GROUP BY %1 ")
        .arg(key, sums, lines, QString::number(Cabecera->Company()), bookText(m_issued));
}

void TqrListadoLibroIVA::DoSetupQuery(TfwQueryMaker *maker)
{
    maker->Joins().Add(kCashInvoices, QStringLiteral("Cuenta"), kCashAccounts, QStringLiteral("Cuenta"), jtLeft);
    for (const bool cash : {false, true}) {
        TfwQueryJoin *join = maker->Joins().Add(kCashInvoices, QStringLiteral("Ejercicio;Libro;Numero"),
            cash ? QStringLiteral("#IVACaja") : QStringLiteral("#IVA"), QStringLiteral("Ejercicio;Libro;Numero"),
            jtLeft);
        // The text is fixed at this point, with the company and book then current.
        join->SubQuery = subQuery(cash);
    }
    addRawFilter(maker, QStringLiteral("LDGFacturasCab.Libro = ") + bookText(m_issued));
    // The subqueries also sum invoices of other types; the left join from the filtered headers
    // leaves those sums out.
    addRawFilter(maker, QStringLiteral("LDGFacturasCab.Tipo = 7"));
}

void TqrListadoLibroIVA::DoBeforeGenerate(reports::TLineReport *report)
{
    // With one row for each invoice the key changes on every row, so each one prints its number.
    m_order.Reset();
    ApplyVatListingOptions(*this, report);
}

void TqrListadoLibroIVA::AccumulateTotals()
{
    m_order.Next(*this);
}

void TqrListadoLibroIVA::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *band, const QVariant &key)
{
    if (!band)
        OpenVatListingInvoice(m_issued, key);
}

} // namespace kvLDG574

} // namespace talvo
