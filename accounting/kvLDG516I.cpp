/*
 * Lists fixed assets with the amortisation figures and account balances they have at one
 * calculation date. Before a run, the options fix the date, the fiscal year and the accounting
 * month that the whole run shares. For each row read, the filter recalculates the asset's
 * schedule, leaves three amounts in members and decides from the pending one whether the row
 * stays. The calculated columns then read those members, or the ledger balance of an account of
 * the row, so they depend on the filter having handled that same row first.
 */
#include "accounting/kvLDG516I.h"

#include "accounting/LedgerReportOptions.h"
#include "accounting/LedgerReports.h"
#include "accounting/dmLDG.h"
#include "accounting/dmLDGCentros.h"
#include "accounting/kvLDGCuadroAmortizacion.h"
#include "accounting/qmLDG.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/core/FormatDateTime.h"
#include "platform/dataset/core/Field.h"
#include "reports/ReportEngine.h"
#include "shell/core/AccountCodes.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::kvLDG516I {

namespace {

const QString kInventoryAssets = QStringLiteral("LDGInmovilizado");
const QString kInventoryFormat = QStringLiteral("#,##0.00##;; ");

} // namespace

// The asset component comes first because the schedule takes its decimals, and the year finder its
// company, from it. A connection opened here belongs to the report and goes with it.
TqrInventario::TqrInventario(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : reports::TfwQueryLineReport(owner)
{
    if (!connection) {
        connection = new TfwConnection(this);
        connection->Open();
    }
    Inmovilizado = TfwDataComponent::Create<TdcLDGInmovilizado>(this, kInventoryAssets, connection, context);
    m_years = TfwDataComponent::Create<TdcLDGEjercicios>(this, QStringLiteral("LDGEjercicios"), connection, context);
    Cuadro = new TLDGCuadroAmortizacion(this, CompanySettings(*Inmovilizado)->Decimales);
    m_balance = new TLDGSaldoSubCuenta(this, connection);
    m_findYear = new TLDGBuscarEjercicio(this, connection, Inmovilizado->Company());
    GetSources().Add(Inmovilizado);
    GetKeyCols().Add(kInventoryAssets, QStringLiteral("Codigo"));
    DrillDownColumns()->Add(kInventoryAssets, QStringLiteral("Codigo"));
    // These are the columns the code reads back through rowField. One missing from this list
    // raises no error: its value would enter the schedule as 0 or as no date.
    for (const char *f : {"Codigo", "CuentaInmovilizado", "CuentaAcumulado", "CuentaDotacion", "Metodo", "Anyos",
             "Periodicidad", "FechaCompra", "FechaAjuste", "UltimaFechaAmort", "ValorCompra", "ValorAjuste",
             "ValorPendiente", "MetodoImporte"})
        SelectColumns()->Add(kInventoryAssets, QLatin1String(f));
    GetOrder().Add(kInventoryAssets, QStringLiteral("Codigo"));
    // Needed even when no Estado is chosen, since FilterRecord also works out the amounts that the
    // columns show.
    UseFilterRecord = true;
    DesignTitle << QStringLiteral("Inventario Inmovilizado");
    addOptions();
    addColumns();
}

TqrInventario::~TqrInventario() = default;

void TqrInventario::addOptions()
{
    TfwInputFields *o = Options();
    o->Add(QStringLiteral("Fecha Cálculo"), QStringLiteral("FechaCalculo"), TfwInputField::vtDate);
    TfwInputField *state = o->Add(QStringLiteral("Estado"), QStringLiteral("Estado"), TfwInputField::vtList);
    // The position in this list is the value FilterRecord compares: 0 keeps every asset, 1 the
    // pending ones, 2 the cancelled ones. Reordering the items changes the filter.
    state->GetItems() << QString() << QStringLiteral("Pendiente Amortizar") << QStringLiteral("Cancelado");
    state->SetValue(0);
    o->Add(QStringLiteral("Solo Totales"), QStringLiteral("SoloTotales"), TfwInputField::vtBoolean)->SetValue(false);
}

void TqrInventario::addColumns()
{
    using Value = std::function<Currency()>;
    const auto figure = [this](const char *name, const char *caption, Value value) {
        reports::TfwQueryReportCol *column = CalculatedColumns()->Add(QLatin1String(name));
        column->Title()->SetCaption(QString::fromUtf8(caption));
        column->Title()->Alignment = reports::TTextAlignment::taRightJustify;
        column->ContentsType = reports::TLineContentsType::ctCurrency;
        column->Alignment = reports::TTextAlignment::taRightJustify;
        column->Format = kInventoryFormat;
        // The function is captured by copy because the handler runs long after addColumns has
        // returned.
        column->OnCalcValue = [value](reports::TLineReportCol &col, reports::TLineSummaryLevel level) {
            // Total lines follow the design's summaries.
            if (level == reports::TLineSummaryLevel::slNone)
                col.SetValueAsCurrency(value());
        };
    };
    figure("_ImporteAmortizado", "Importe Amortizado", [this] { return m_accumulated; });
    figure("_ImportePdteAmortizar", "Importe Pdte. Amortizar", [this] { return m_pending; });
    figure("_ImporteDotacion", "Importe Dotación", [this] { return m_amortised; });
    figure("_SaldoCuentaInmovilizado", "Saldo Inmovilizado", [this] { return balance("CuentaInmovilizado"); });
    figure("_SaldoCuentaAcumulado", "Saldo Amortización", [this] { return balance("CuentaAcumulado"); });
    figure("_SaldoCuentaDotacion", "Saldo Dotación", [this] { return balance("CuentaDotacion"); });

    for (const char *f : {"Codigo", "Nombre", "FechaCompra", "ValorCompra"})
        DesignColumns()->Add(QLatin1String(f), kInventoryAssets);
    AddTotalledDesignColumns(*this,
        {"_ImporteAmortizado", "_ImportePdteAmortizar", "_ImporteDotacion", "_SaldoCuentaInmovilizado",
            "_SaldoCuentaAcumulado", "_SaldoCuentaDotacion"});
}

QVariant TqrInventario::Option(const QString &name) const
{
    return Options()->ValueOf(name);
}

void TqrInventario::SetOption(const QString &name, const QVariant &value)
{
    SetReportOption(*Options(), name, value);
}

// With a date given, assets bought after it are left out by the query itself. Without one there is
// no limit on the purchase date, although the amounts are still calculated at the current moment.
void TqrInventario::DoSetupQuery(TfwQueryMaker *maker)
{
    const QDate given = ReportOptionDate(*Options(), QStringLiteral("FechaCalculo"));
    if (given.isValid())
        maker->Filters().Add(kInventoryAssets, QStringLiteral("FechaCompra"))->Expression
            = QStringLiteral("<=") + DateToStr(given);
}

void TqrInventario::DoBeforeGenerate(reports::TLineReport *)
{
    SetTotalsOnly(Option(QStringLiteral("SoloTotales")).toBool());
    const QDate given = ReportOptionDate(*Options(), QStringLiteral("FechaCalculo"));
    m_date = given.isValid() ? given.startOfDay() : QDateTime::currentDateTime();
    m_year = m_findYear->Execute(true, m_date.date());
    // Balances up to the date's own accounting month of its fiscal year (the
    // calendar month alone would reach past the date in a year not opening in
    // January).
    m_month = m_date.date().month();
    // With a year opening on 1 July, 15 September falls in accounting month 3, not 9. The calendar
    // month set above remains when the year has no row or the result is outside 1 to 12.
    if (m_years->SelectByPK(QVariantList {m_year})) {
        const int month = CalcEntryMonth(
            1, m_date.date(), m_years->FechaApertura->AsDateTime().date(), m_years->FechaCierre->AsDateTime().date());
        if (month >= 1 && month <= 12)
            m_month = month;
    }
}

// Null when the column is not among the selected ones; callers must test for it.
dataset::Field *TqrInventario::rowField(const char *name) const
{
    const TfwQueryCol *col = SelectColumns()->Find(kInventoryAssets, QLatin1String(name));
    return col ? col->Field() : nullptr;
}

// Debit minus credit, so an account with 0 debit and 1,200 credit shows -1,200. The figure is the
// account's whole balance: assets that share an account show the same amount. A blank account
// gives zero without reading the ledger.
Currency TqrInventario::balance(const char *accountColumn) const
{
    const dataset::Field *field = rowField(accountColumn);
    const QString account = field ? field->AsString().trimmed() : QString();
    if (account.isEmpty())
        return Currency();
    TDebeHaber totals;
    m_balance->Execute(Inmovilizado->Company(), account, quint16(m_year), 0, quint16(m_month), totals);
    return totals.Debe - totals.Haber;
}

void TqrInventario::FilterRecord(const QVariant &, bool &reject)
{
    // A null column reads as 0 or no date.
    const auto date = [this](const char *name) {
        const dataset::Field *f = rowField(name);
        return f ? f->AsDateTime().date() : QDate();
    };
    const auto amount = [this](const char *name) {
        const dataset::Field *f = rowField(name);
        return f ? f->AsCurrency() : Currency();
    };
    const auto number = [this](const char *name) {
        const dataset::Field *f = rowField(name);
        return f ? f->AsInteger() : 0;
    };
    // One schedule object serves all rows, so it must be recalculated for this asset before
    // AmountsAtDate is asked for its amounts.
    Cuadro->Calculate(number("Codigo"), number("Metodo"), number("Anyos"), number("Periodicidad"), date("FechaCompra"),
        date("FechaAjuste"), date("UltimaFechaAmort"), amount("ValorCompra"), amount("ValorAjuste"),
        amount("ValorPendiente"), amount("MetodoImporte"));
    Cuadro->AmountsAtDate(m_date, m_pending, m_accumulated, m_amortised);
    const int state = Option(QStringLiteral("Estado")).toInt();
    // Compared exactly, with no tolerance: the smallest remainder, even a negative one, makes the
    // asset pending. With 0.01 left, state 1 keeps it and state 2 rejects it.
    const bool pending = m_pending.raw() != 0;
    reject = (state == 1 && !pending) || (state == 2 && pending);
}

// Only detail rows open the asset's window; a call with a band, or without a usable key, does
// nothing. Codigo is the sole key column, so the first key value is the asset's code.
void TqrInventario::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *band, const QVariant &key)
{
    const QVariant code = FirstKeyValue(key);
    if (band || !code.isValid() || code.isNull())
        return;
    OpenModuleWindow(QStringLiteral("TkvLDG516"), code.toInt());
}

} // namespace talvo::kvLDG516I
