/*
 * Prints, for each account, the budget beside the real figures of the last month of a range and of
 * the whole range, with differences and percentages. Execute checks the options and fixes the
 * months, and DoSetupQuery loads five calculators with the same levels, centre and account filter
 * as the run. FilterRecord then gathers an account's ten figures into m_row, AccumulateTotals adds
 * them to the accumulators of the summary levels, and the calculated columns read one or the
 * other. The calculators hold their figures only for the run and are released at its end or when
 * it fails.
 */
#include "accounting/kvLDG586.h"

#include <QDate>
#include <functional>

#include "accounting/AccountSearch.h"
#include "accounting/LedgerReportOptions.h"
#include "accounting/LedgerReports.h"
#include "accounting/dmLDG.h"
#include "accounting/kvLDG541.h"
#include "accounting/kvLDGPresupuestosSaldos.h"
#include "accounting/kvLDGSaldos.h"
#include "accounting/kvLDGSaldosMensuales.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/Field.h"
#include "reports/ReportEngine.h"
#include "shell/core/AccountCodes.h"

namespace talvo::kvLDG586 {

namespace {

// Names the accounts component and also the source in columns, keys, order and filters, so the
// lookups in rowAccount and DoSetupQuery find what the constructor registered.
const QString kBudgetAccounts = QStringLiteral("LDGCuentas");
const QString kBudgetFormat = QStringLiteral("#,##0.00##;; ");
const QString kBudgetPercentFormat = QStringLiteral("#,##0.00;; ");

// A key of a clicked line: null for a total line.
bool budgetRowHasKey(const QVariant &key)
{
    // Blank text counts as no key too. DoDrillDown relies on this: an empty account would turn its
    // prefix filter into a bare "*".
    const QVariant first = FirstKeyValue(key);
    return first.isValid() && !first.isNull() && !first.toString().trimmed().isEmpty();
}

} // namespace

// Tests each figure and not the balances, so an account with 50 in Debe and 50 in Haber still
// counts as having movement. An opening figure or a budget alone is enough as well.
bool TBudgetFigures::IsZero() const
{
    const Currency zero;
    for (const Currency &c :
        {debeIni, haberIni, debeMes, haberMes, debeAcu, haberAcu, debePreMes, haberPreMes, debePreAcu, haberPreAcu})
        if (c != zero)
            return false;
    return true;
}

// A figure added to the struct has to be added here and in IsZero too, or it would be missing from
// the total lines and from the movement test.
void TBudgetFigures::Add(const TBudgetFigures &o)
{
    debeIni += o.debeIni;
    haberIni += o.haberIni;
    debeMes += o.debeMes;
    haberMes += o.haberMes;
    debeAcu += o.debeAcu;
    haberAcu += o.haberAcu;
    debePreMes += o.debePreMes;
    haberPreMes += o.haberPreMes;
    debePreAcu += o.debePreAcu;
    haberPreAcu += o.haberPreAcu;
}

// Turns a deviation from the budget into the share realised: a deviation of -25 gives 75, and one
// of 0 gives 100. Without a budget there is nothing to compare with, so the result is 0 even when
// the account has a balance.
Currency RealisedPercent(Currency budget, Currency balance)
{
    if (budget.raw() == 0)
        return Currency();
    return PercentDeviation(budget, balance) + Currency::fromInt(100);
}

TqrLDGBalances::TqrLDGBalances(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : reports::TfwQueryLineReport(owner)
{
    // Without a connection from the caller the report opens one of its own and owns it. This comes
    // first because the components and calculators below are all built on it.
    if (!connection) {
        connection = new TfwConnection(this);
        connection->Open();
    }
    Cuentas = TfwDataComponent::Create<TdcLDGCuentas>(this, kBudgetAccounts, connection, context);
    Cuentas->SetGroupMode(true);
    Cuentas->SetCodeAndTitleOnly(true);
    Ejercicios = TfwDataComponent::Create<TdcLDGEjercicios>(this, QStringLiteral("LDGEjercicios"), connection, context);
    SaldosApertura = new TLDGSaldosCuentas(this, connection);
    SaldosMes = new TLDGSaldosCuentas(this, connection);
    SaldosAcumulados = new TLDGSaldosCuentas(this, connection);
    PresupuestoMes = new TLDGPresupuestosSaldosCuentas(this, connection);
    PresupuestoAcumulado = new TLDGPresupuestosSaldosCuentas(this, connection);
    GetSources().Add(Cuentas);
    // Cuenta goes in before Titulo, as DoDrillDown takes the first key value as the account.
    for (TfwQueryCols *keys : {&GetKeyCols(), DrillDownColumns()})
        for (const char *f : {"Cuenta", "Titulo"})
            keys->Add(kBudgetAccounts, QLatin1String(f));
    SelectColumns()->Add(kBudgetAccounts, QStringLiteral("Cuenta"));
    SelectColumns()->Add(kBudgetAccounts, QStringLiteral("Titulo"));
    GetOrder().Add(kBudgetAccounts, QStringLiteral("Cuenta"));
    // FilterRecord has to run even when no row is to be rejected, because it is also what fills
    // m_row for the columns and totals.
    UseFilterRecord = true;
    DesignTitle << QStringLiteral("Balance Presupuesto");
    addOptions();
    addColumns();
}

TqrLDGBalances::~TqrLDGBalances() = default;

void TqrLDGBalances::addOptions()
{
    TfwInputFields *o = Options();
    AddBalancePeriodOptions(
        *o, [this] { ChooseMonths(); }, [this] { ChooseCentres(); }, [this] { ChooseLevels(); });
    // Read in DoBeforeGenerate, so a change takes effect on the next run.
    o->Add(QStringLiteral("Solo Totales"), QStringLiteral("SoloTotales"), TfwInputField::vtBoolean)->SetValue(false);
}

void TqrLDGBalances::addColumns()
{
    AddPyramidAccountColumn(*this, kBudgetAccounts, [this] { return rowAccount(); });

    using Value = std::function<Currency(const TBudgetFigures &)>;
    // A figure column: the row's figures on a detail line, a level's
    // accumulators on a total line (0 when `totals` is off).
    const auto figure = [this](const char *name, const char *caption, const QString &format, bool totals, Value value) {
        reports::TfwQueryReportCol *column = CalculatedColumns()->Add(QLatin1String(name));
        column->Title()->SetCaption(QString::fromUtf8(caption));
        column->Title()->Alignment = reports::TTextAlignment::taRightJustify;
        column->ContentsType = reports::TLineContentsType::ctCurrency;
        column->Alignment = reports::TTextAlignment::taRightJustify;
        column->Format = format;
        // The handler outlives this method, so it holds its own copy of the value function. It
        // computes from m_row or from the accumulators at the moment the engine asks, which lets
        // one function serve detail and total lines.
        column->OnCalcValue = [this, totals, value](reports::TLineReportCol &col, reports::TLineSummaryLevel level) {
            if (level == reports::TLineSummaryLevel::slNone)
                col.SetValueAsCurrency(value(m_row));
            else
                col.SetValueAsCurrency(totals ? value(Totals(level)) : Currency());
        };
    };
    // These four balances are Debe minus Haber. The differences below subtract the real balance
    // from the budget: a budget of 100 against a real 80 gives 20.
    const auto budgetMonth = [](const TBudgetFigures &f) { return f.debePreMes - f.haberPreMes; };
    const auto month = [](const TBudgetFigures &f) { return f.debeMes - f.haberMes; };
    const auto budgetAcu = [](const TBudgetFigures &f) { return f.debePreAcu - f.haberPreAcu; };
    const auto acu = [](const TBudgetFigures &f) { return f.debeAcu - f.haberAcu; };
    figure("_SaldoPresupuestoMes", "Saldo Presupuesto Mes", kBudgetFormat, true, budgetMonth);
    figure("_DebeMes", "Debe Mes", kBudgetFormat, true, [](const TBudgetFigures &f) { return f.debeMes; });
    figure("_HaberMes", "Haber Mes", kBudgetFormat, true, [](const TBudgetFigures &f) { return f.haberMes; });
    figure("_SaldoMes", "Saldo Mes", kBudgetFormat, true, month);
    figure("_DiferenciaMes", "Diferencia Mes", kBudgetFormat, true,
        [=](const TBudgetFigures &f) { return budgetMonth(f) - month(f); });
    // Percentages do not add up, so with totals off a total line gets 0 here.
    figure("_PorcRealizMes", "% Realizado Mes", kBudgetPercentFormat, false,
        [=](const TBudgetFigures &f) { return RealisedPercent(budgetMonth(f), month(f)); });
    figure("_SaldoPresupuestoAcu", "Saldo Presupuesto Acum.", kBudgetFormat, true, budgetAcu);
    // Goes through the method and not straight to the field, because the opening figures are taken
    // out when the range starts at month 0.
    figure("_DebeAcu", "Debe Acumulado", kBudgetFormat, true,
        [this](const TBudgetFigures &f) { return DebeAcumulado(f); });
    figure("_HaberAcu", "Haber Acumulado", kBudgetFormat, true,
        [this](const TBudgetFigures &f) { return HaberAcumulado(f); });
    // Keeps the opening figures, unlike the two columns before it. With an opening Debe of 500, an
    // accumulated Debe of 800 and a Haber of 100 from month 0, those columns show 300 and 100, and
    // this one 700.
    figure("_SaldoAcu", "Saldo Acumulado", kBudgetFormat, true, acu);
    figure("_DiferenciaAcu", "Diferencia Acum.", kBudgetFormat, true,
        [=](const TBudgetFigures &f) { return budgetAcu(f) - acu(f); });
    figure("_PorcRealizAcu", "% Realizado Acum.", kBudgetPercentFormat, false,
        [=](const TBudgetFigures &f) { return RealisedPercent(budgetAcu(f), acu(f)); });

    reports::TfwQueryReportCol *shown = DesignColumns()->Add(QStringLiteral("_CuentaPiramidal"));
    shown->Title()->SetCaption(QStringLiteral("Cuenta Piramidal"));
    shown->Width = 300;
    // These names repeat the ones given to the calculated columns above; a renamed column has to
    // change in both places.
    AddTotalledDesignColumns(*this,
        {"_SaldoPresupuestoMes", "_DebeMes", "_HaberMes", "_SaldoMes", "_DiferenciaMes", "_PorcRealizMes",
            "_SaldoPresupuestoAcu", "_DebeAcu", "_HaberAcu", "_SaldoAcu", "_DiferenciaAcu", "_PorcRealizAcu"});
}

QVariant TqrLDGBalances::Option(const QString &name) const
{
    return Options()->ValueOf(name);
}

void TqrLDGBalances::SetOption(const QString &name, const QVariant &value)
{
    SetReportOption(*Options(), name, value);
}

// Clamps the level to 0..5 in the same way as ResetTotals, so reading and clearing a level reach
// the same accumulator.
const TBudgetFigures &TqrLDGBalances::Totals(reports::TLineSummaryLevel level) const
{
    return m_totals[qBound(0, int(level), 5)];
}

// Month 0 carries the opening entry, which SaldosApertura loads by itself. A range from 0 includes
// it in the accumulated figure, so it is subtracted: 800 with an opening of 500 gives 300. A range
// from month 1 or later does not contain it.
Currency TqrLDGBalances::DebeAcumulado(const TBudgetFigures &f) const
{
    return m_from == 0 ? f.debeAcu - f.debeIni : f.debeAcu;
}

Currency TqrLDGBalances::HaberAcumulado(const TBudgetFigures &f) const
{
    return m_from == 0 ? f.haberAcu - f.haberIni : f.haberAcu;
}

void TqrLDGBalances::ChooseMonths()
{
    ChooseReportMonths(*Options(), Option(QStringLiteral("Mes")).toString());
}

void TqrLDGBalances::ChooseCentres()
{
    ChooseReportCentres(*Options(), QStringLiteral("Centro"), QVariant());
}

void TqrLDGBalances::ChooseLevels()
{
    ChooseReportLevels(*Options(), Option(QStringLiteral("Niveles")).toString());
}

void TqrLDGBalances::Execute()
{
    // The checks come before the base run, so a year that cannot be selected stops the report
    // before any calculator is loaded.
    Ejercicios->SelectByPKOrRaise(QVariantList {Option(QStringLiteral("Ejercicio")).toInt()});
    // Sets the months that DoSetupQuery loads, that DebeAcumulado and HaberAcumulado test and that
    // DoDrillDown filters by, so it has to precede the base Execute.
    ParseMonthRange(Option(QStringLiteral("Mes")).toString(), m_from, m_to);
    CheckAnalyticFilters(Option(QStringLiteral("Centro")).toString(), QString(),
        Option(QStringLiteral("ImputarIndirectos")).toBool(), AccountParameters());
    try {
        reports::TfwQueryLineReport::Execute();
    } catch (...) {
        // A run stopped before its end releases the figures it loaded.
        releaseCalculators();
        throw;
    }
}

void TqrLDGBalances::DoPrepareColumns()
{
    RefuseBalanceFilters(*this);
}

void TqrLDGBalances::DoSetupQuery(TfwQueryMaker *maker)
{
    const TAccountParameters p = AccountParameters();
    const QString levels = Option(QStringLiteral("Niveles")).toString();
    AddAccountLevelsFilter(*maker, levels, p);
    // The user's filter on the account code is handed to the calculators as well, so they load
    // figures for the accounts the query lists.
    const TfwQueryFilter *account = Filters()->Find(kBudgetAccounts, QStringLiteral("Cuenta"));
    m_accountFilter = account ? account->Expression.trimmed() : QString();
    const qint16 company = qint16(Company());
    const qint16 year = qint16(Option(QStringLiteral("Ejercicio")).toInt());
    const QString centre = Option(QStringLiteral("Centro")).toString();
    const bool impute = Option(QStringLiteral("ImputarIndirectos")).toBool();
    // Keeps the company, year, levels, centre and account filter equal for the three real
    // balances; only the months differ.
    const auto load = [&](TLDGSaldosCuentas *calculator, quint16 from, quint16 to) {
        calculator->Load(company, year, from, to, levels, centre, impute, QString(), m_accountFilter, QString());
    };
    // For months 0 to 3 this loads month 0 as the opening, month 3 alone for the month columns and
    // 0 to 3 for the accumulated ones.
    load(SaldosApertura, 0, 0);
    load(SaldosMes, m_to, m_to);
    load(SaldosAcumulados, m_from, m_to);
    // Budgets are never imputed.
    PresupuestoMes->Load(company, year, m_to, m_to, levels, centre, QString(), m_accountFilter, QString());
    PresupuestoAcumulado->Load(company, year, m_from, m_to, levels, centre, QString(), m_accountFilter, QString());
    // The code length AccumulateTotals compares with; it depends on the levels chosen, so it is
    // worked out again on each run.
    m_deepest = AccountLevelsLength(levels, p);
}

// Gives an empty text while the column has no field bound, so callers need no check of their own.
QString TqrLDGBalances::rowAccount() const
{
    const TfwQueryCol *code = SelectColumns()->Find(kBudgetAccounts, QStringLiteral("Cuenta"));
    return code && code->Field() ? code->Field()->AsString().trimmed() : QString();
}

// Does two jobs: it moves the five calculators to the row's account and copies their figures into
// m_row, then decides whether the row is printed.
void TqrLDGBalances::FilterRecord(const QVariant &, bool &reject)
{
    const QString account = rowAccount();
    SaldosApertura->Locate(account);
    SaldosMes->Locate(account);
    SaldosAcumulados->Locate(account);
    PresupuestoMes->Locate(account);
    PresupuestoAcumulado->Locate(account);
    // The values are matched by position: opening, month and accumulated, then the budget of the
    // month and the accumulated budget, with Debe before Haber in each pair.
    m_row = {SaldosApertura->Debe(), SaldosApertura->Haber(), SaldosMes->Debe(), SaldosMes->Haber(),
        SaldosAcumulados->Debe(), SaldosAcumulados->Haber(), PresupuestoMes->Debe(), PresupuestoMes->Haber(),
        PresupuestoAcumulado->Debe(), PresupuestoAcumulado->Haber()};
    // A rejected row holds nothing but zeros, so leaving it out changes no total.
    reject = Option(QStringLiteral("SoloConMovimiento")).toBool() && m_row.IsZero();
}

void TqrLDGBalances::AccumulateTotals()
{
    // Group accounts print but are not summed: their members already are.
    if (rowAccount().size() != m_deepest)
        return;
    // With a deepest length of 5, account 43000 is added and its group 430 is not. The row goes
    // into every level at once; ResetTotals clears each level on its own.
    for (TBudgetFigures &level : m_totals)
        level.Add(m_row);
}

void TqrLDGBalances::ResetTotals(reports::TLineSummaryLevel level)
{
    m_totals[qBound(0, int(level), 5)] = TBudgetFigures();
}

// Clears what an earlier run left in the accumulators and in m_row, since the report object can be
// executed more than once.
void TqrLDGBalances::DoBeforeGenerate(reports::TLineReport *)
{
    for (TBudgetFigures &level : m_totals)
        level = TBudgetFigures();
    m_row = TBudgetFigures();
    SetTotalsOnly(Option(QStringLiteral("SoloTotales")).toBool());
}

// Called at the normal end of a run and from the handler in Execute. In the second case
// DoSetupQuery may have stopped halfway, so some calculators may not have been loaded.
void TqrLDGBalances::releaseCalculators()
{
    for (TLDGSaldosCuentas *calculator : {SaldosApertura, SaldosMes, SaldosAcumulados})
        calculator->Unload();
    for (TLDGPresupuestosSaldosCuentas *calculator : {PresupuestoMes, PresupuestoAcumulado})
        calculator->Release();
}

void TqrLDGBalances::DoAfterGenerate()
{
    releaseCalculators();
}

void TqrLDGBalances::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *band, const QVariant &key)
{
    // Only a detail line with an account opens the window; a click that comes with a band or
    // without a key does nothing.
    if (band || !budgetRowHasKey(key))
        return;
    const QString account = FirstKeyValue(key).toString().trimmed();
    const QString headers = QStringLiteral("LDGAsientosCab");
    // The trailing "*" makes the account a prefix, so a group line such as 430 also opens the
    // entries of its members. The month is the last of the range: a run over months 1 to 3 opens
    // month 3.
    const QList<kvLDG541::TBalanceDetailFilter> filters {{kBudgetAccounts, QStringLiteral("Cuenta"), account + u'*'},
        {headers, QStringLiteral("Mes"), QString::number(m_to)},
        {headers, QStringLiteral("Ejercicio"), QString::number(Option(QStringLiteral("Ejercicio")).toInt())},
        {QStringLiteral("LDGAsientosLin"), QStringLiteral("Centro"), Option(QStringLiteral("Centro")).toString()}};
    OpenModuleWindow(QStringLiteral("TkvLDG541D"), kvLDG541::BalanceDetailKey(filters, key));
}

} // namespace talvo::kvLDG586
