/*
 * Builds two invoice journals, one with a line per invoice and its amounts, gross profit and
 * margin, the other with the VAT rows of the invoices. The shared base creates the invoice
 * component, the key, the totals-only option and the drill-down to the invoice; the derived
 * constructors add sources, columns and filters. Calculated columns read hidden or visible
 * selected fields of the current row through selected(). The invoice journal also keeps cost and
 * net sums per level, cleared before a run, to compute the margin of the totals.
 */
#include "customers/SalesJournals.h"

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwModuleOpener.h"
#include "framework/util/fwPriceCalc.h"
#include "framework/util/fwUtilsNumbers.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmFormasPago.h"
#include "platform/dataset/core/Field.h"
#include "reports/QueryReportColumns.h"
#include "reports/ReportEngine.h"
#include "sales/dmFacturasVentas.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::customers {

namespace {

const QString kInvoices = QStringLiteral("FacturasVentas");
const QString kCustomers = QStringLiteral("Clientes");
const QString kPaymentMethods = QStringLiteral("FormasPago");
const QString kVat = QStringLiteral("FacturasVentasIVA");
const QString kSoloTotales = QStringLiteral("SoloTotales");

using L = reports::TLineSummaryLevel;

} // namespace

// The connection is the caller's. Facturas is created here but not added to the sources: the
// derived constructors do that, in the order their listing needs.
TqrSalesJournal::TqrSalesJournal(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    Facturas = TfwDataComponent::Create<sales::TdcFacturasVentas>(this, kInvoices, connection, context);
    Facturas->Caption = QStringLiteral("Facturas");
    GetKeyCols().Add(kInvoices, QStringLiteral("Numero"));
    Options()->Add(QStringLiteral("Solo Totales"), kSoloTotales, TfwInputField::vtBoolean)->SetValue(false);
}

bool TqrSalesJournal::SoloTotales() const
{
    return products::ListingOptionOn(*Options(), kSoloTotales);
}

void TqrSalesJournal::SetSoloTotales(bool value)
{
    // Relies on the constructor having registered the option under this same name.
    Options()->FindField(kSoloTotales)->SetValue(value);
}

void TqrSalesJournal::DoBeforeGenerate(reports::TLineReport *engine)
{
    reports::TfwQueryLineReport::DoBeforeGenerate(engine);
    // The option is read at each generation, so SetSoloTotales has to be called before it to have
    // an effect.
    SetTotalsOnly(SoloTotales());
}

void TqrSalesJournal::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *, const QVariant &key)
{
    // The first key value is the invoice number, the sole key column set in the constructor. An
    // empty one opens nothing.
    const QVariant numero = FirstKeyValue(key);
    if (numero.toString().isEmpty())
        return;
    OpenModuleWindow(QStringLiteral("TkvVE402"), numero);
}

// Gives zero when the column is not selected or has no field yet, so a mistyped field name shows
// up as a zero amount and not as an error.
Currency TqrSalesJournal::selected(const QString &table, const QString &field) const
{
    const TfwQueryCol *c = SelectColumns()->Find(table, field);
    return c && c->Field() ? c->Field()->AsCurrency() : Currency();
}

// ---------------------------------------------------------------------------

TqrDiarioFacturacion::TqrDiarioFacturacion(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : TqrSalesJournal(connection, context, owner)
{
    DesignTitle << QStringLiteral("Diario de Facturación");
    Clientes = TfwDataComponent::Create<TdcClientes>(this, kCustomers, connection, context);
    FormasPago = TfwDataComponent::Create<TdcFormasPago>(this, kPaymentMethods, connection, context);
    GetSources().Add(Facturas);
    GetSources().Add(Clientes);
    GetSources().Add(FormasPago);
    // CurrentAmounts reads its inputs from these columns, whatever the design shows. A field it
    // needs must be kept here even if no visible column uses it.
    for (const char *f : {"Numero", "ImporteNeto", "Cotizacion", "ImporteIPV", "ImporteIVA", "ImporteFinan",
             "ImporteIRPF", "ImporteSuplidos", "CosteDL"})
        SelectColumns()->Add(kInvoices, QLatin1String(f));
    for (const char *f : {"Fecha", "Numero", "Cliente"})
        DesignColumns()->Add(QLatin1String(f), kInvoices);
    for (const char *f : {"ImporteNeto", "ImporteIVA"})
        DesignColumns()->Add(QLatin1String(f), kInvoices)->Total = true;

    const TCompanySettings companySettings = CompanySettings(*Maker());
    const TkvRegistroEmpresa &company = *companySettings;
    // Adds a calculated column and its design column under one name. The value is a plain function
    // pointer, so the functions passed in cannot capture anything. The stored callback copies that
    // pointer and must not capture company, which ends with the constructor.
    const auto detail = [this, &company](const char *name, const char *caption, Currency (*value)(const Amounts &)) {
        products::AddListingColumn(*this, {.name = name, .caption = caption, .format = company.FmtMoneda})->OnCalcValue
            = [this, value](reports::TLineReportCol &column, L level) {
                  // These columns carry a value on detail lines alone; at a summary level they are
                  // set to zero.
                  column.SetValueAsCurrency(level == L::slNone ? value(CurrentAmounts()) : Currency());
              };
        reports::AddDesignColumn(*this, QLatin1String(name), QString::fromUtf8(caption));
    };
    detail("_ImporteNetoDL", "Importe Neto (DL)", [](const Amounts &a) { return a.netDL; });
    detail("_TotalFra", "Total Fra.", [](const Amounts &a) { return a.total; });
    detail("_TotalFraDL", "Total Fra. (DL)", [](const Amounts &a) { return a.totalDL; });
    // With a net of 100.00, a rate of 1.25 and a cost of 80.00, the profit is 125.00 - 80.00 =
    // 45.00.
    detail("_BenefBrutoDL", "Benef. Bruto (DL)", [](const Amounts &a) { return a.netDL - a.cost; });
    products::AddListingColumn(*this, {.name = "_Margen", .caption = "% Margen", .format = company.FmtMargen, .red = 1})
        ->OnCalcValue
        = [this](reports::TLineReportCol &column, L level) {
              const int kind = CompanySettings(*Maker())->TipoCalculoMArgen;
              if (level == L::slNone) {
                  const Amounts a = CurrentAmounts();
                  column.SetValueAsCurrency(MarginPercent(kind, a.cost, a.netDL));
              } else {
                  // The total's margin uses the summed cost and net, because the percentages of
                  // single invoices cannot be added or averaged without weighting them.
                  column.SetValueAsCurrency(MarginPercent(kind, m_costSums.At(level), m_netSums.At(level)));
              }
          };
    // Totalled so that the bands ask for it: there it comes from the level's sums.
    reports::AddDesignColumn(*this, QStringLiteral("_Margen"), QStringLiteral("% Margen"))->Total = true;
    for (const char *f : {"Fecha", "Numero", "Serie", "Cliente", "Estado"})
        Filters()->Add(kInvoices, QLatin1String(f));
}

// Works out the amounts of the current row anew at each call, for the columns as well as for the
// sums, so both use the same figures. A missing or null rate counts as 0: the converted amounts
// become zero while the total in the invoice's currency stays.
TqrDiarioFacturacion::Amounts TqrDiarioFacturacion::CurrentAmounts() const
{
    const TfwQueryCol *rateColumn = SelectColumns()->Find(kInvoices, QStringLiteral("Cotizacion"));
    const double rawRate
        = rateColumn && rateColumn->Field() && !rateColumn->Field()->IsNull() ? rateColumn->Field()->AsFloat() : 0;
    // The rate as a fixed-point value of four decimals; the products keep
    // four decimals, ties to even.
    const double rate = Currency::fromDouble(rawRate).toDouble();
    Amounts a;
    const Currency net = selected(kInvoices, QStringLiteral("ImporteNeto"));
    a.netDL = net.mulRoundEven(rate);
    // The total is formed in the invoice's own currency and converted once afterwards, so its
    // parts are not rounded one by one.
    a.total = CalcInvoiceTotal(net, selected(kInvoices, QStringLiteral("ImporteIVA")),
        selected(kInvoices, QStringLiteral("ImporteIRPF")), selected(kInvoices, QStringLiteral("ImporteFinan")),
        selected(kInvoices, QStringLiteral("ImporteSuplidos")));
    // Unlike netDL, this amount is also rounded to the company's decimals: 121.00 at 1.1111 is
    // 134.4431, which becomes 134.44 with two decimals.
    a.totalDL = RoundCurrency(CompanySettings(*Maker())->Decimales, a.total.mulRoundEven(rate));
    // The cost is taken as stored, without the rate, and is set against netDL.
    a.cost = selected(kInvoices, QStringLiteral("CosteDL"));
    return a;
}

void TqrDiarioFacturacion::DoSetupQuery(TfwQueryMaker *maker)
{
    // Left joins keep an invoice in the journal when its customer or payment method is not found.
    maker->Joins().Add(kInvoices, QStringLiteral("Cliente"), kCustomers, QStringLiteral("Codigo"), jtLeft);
    maker->Joins().Add(kInvoices, QStringLiteral("FormaPago"), kPaymentMethods, QStringLiteral("Codigo"), jtLeft);
}

void TqrDiarioFacturacion::DoBeforeGenerate(reports::TLineReport *engine)
{
    TqrSalesJournal::DoBeforeGenerate(engine);
    // Without this, a second generation would start from the sums of the previous one.
    m_costSums.Clear();
    m_netSums.Clear();
}

// Adds the same cost and converted net that the detail margin uses, so a level holding one invoice
// shows that invoice's margin. The invoice must still be the current row.
void TqrDiarioFacturacion::AccumulateTotals()
{
    const Amounts a = CurrentAmounts();
    m_costSums.Add(a.cost);
    m_netSums.Add(a.netDL);
}

// Clears the given level alone, so that its next group starts at zero while the other levels go on
// adding.
void TqrDiarioFacturacion::ResetTotals(reports::TLineSummaryLevel level)
{
    m_costSums.Reset(level);
    m_netSums.Reset(level);
}

// ---------------------------------------------------------------------------

TqrDiarioIVA::TqrDiarioIVA(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : TqrSalesJournal(connection, context, owner)
{
    DesignTitle << QStringLiteral("Diario de IVA");
    IVA = TfwDataComponent::Create<sales::TdcFacturasVentasIVA>(this, kVat, connection, context);
    IVA->Caption = QStringLiteral("IVA");
    GetSources().Add(Facturas);
    GetSources().Add(IVA);
    // The total column reads these three amounts, so they are selected apart from the design.
    for (const char *f : {"Base", "CuotaIVA", "CuotaRE"})
        SelectColumns()->Add(kVat, QLatin1String(f));
    for (const char *f : {"Fecha", "Numero", "Cliente"})
        DesignColumns()->Add(QLatin1String(f), kInvoices);
    for (const char *f : {"Tipo", "Base", "PorcIVA", "CuotaIVA", "PorcRE", "CuotaRE"})
        DesignColumns()->Add(QLatin1String(f), kVat);
    products::AddListingColumn(
        *this, {.name = "_Total", .caption = "Total", .format = CompanySettings(*Maker())->FmtMoneda})
        ->OnCalcValue
        = [this](reports::TLineReportCol &column, L level) {
              // Adds base, VAT and surcharge of one VAT row, not of the whole invoice: 100.00 +
              // 21.00 + 5.20 gives 126.20. Summary levels get zero.
              column.SetValueAsCurrency(level == L::slNone ? selected(kVat, QStringLiteral("Base"))
                          + selected(kVat, QStringLiteral("CuotaIVA")) + selected(kVat, QStringLiteral("CuotaRE"))
                                                           : Currency());
          };
    reports::AddDesignColumn(*this, QStringLiteral("_Total"), QStringLiteral("Total"));
    for (const char *f : {"Fecha", "Numero", "Serie", "Cliente"})
        Filters()->Add(kInvoices, QLatin1String(f));
}

void TqrDiarioIVA::DoSetupQuery(TfwQueryMaker *maker)
{
    // An invoice with two VAT rows appears on two lines, and both open the same invoice because
    // the key is its number alone. The left join keeps an invoice that has no VAT row.
    maker->Joins().Add(kInvoices, QStringLiteral("Numero"), kVat, QStringLiteral("Numero"), jtLeft);
}

} // namespace talvo::customers
