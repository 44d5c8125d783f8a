/*
 * Prints a trial balance by walking the chart of accounts and looking up each account's figures in
 * three balance calculators loaded beforehand. Execute fixes the year and the month range,
 * DoSetupQuery loads the calculators, and FilterRecord gathers the six figures of each row into
 * m_row. The columns print from m_row on detail lines and from m_totals on total lines, which
 * AccumulateTotals feeds and ResetTotals clears by level. The calculators are unloaded after
 * generating or when a run fails. The month range outlives the run, because a click on a figure
 * turns it into filters for the entry-detail window.
 */
#include "accounting/kvLDG541.h"

#include "accounting/AccountSearch.h"
#include "accounting/LedgerReportOptions.h"
#include "accounting/LedgerReports.h"
#include "accounting/dmLDG.h"
#include "accounting/kvLDGSaldos.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/Field.h"
#include "reports/ReportEngine.h"
#include "shell/core/AccountCodes.h"

namespace talvo::kvLDG541 {

namespace {

const QString kBalancesAccounts = QStringLiteral("LDGCuentas");
const QString kBalancesFormat = QStringLiteral("#,##0.00##;; ");
const QString kBalancesSignedFormat = QStringLiteral("#,##0.00;; ");
// Map keys shared by the functions that build and take apart a detail key. The presence of this
// one is also what marks a key as a wrapped one.
const QString kDetailFilters = QStringLiteral("Filtros");
const QString kDetailRowKey = QStringLiteral("Clave");

// Going through a number drops any other formatting of the option; an empty year gives "0".
QString yearText(const TqrLDGBalances &report)
{
    return QString::number(report.Option(QStringLiteral("Ejercicio")).toInt());
}

// A key of a clicked line: null for a total line.
bool balancesRowHasKey(const QVariant &key)
{
    // An account made of blanks counts as no key, just like a null one.
    const QVariant first = FirstKeyValue(key);
    return first.isValid() && !first.isNull() && !first.toString().trimmed().isEmpty();
}

} // namespace

// Packs the filters as plain variants: a map holding a list of three-string lists plus the clicked
// row's key. BalanceDetailFilters reads the strings by position, so table, field, expression must
// stay in this order.
QVariant BalanceDetailKey(const QList<TBalanceDetailFilter> &filters, const QVariant &rowKey)
{
    QVariantList list;
    // The explicit QVariant keeps each filter as one nested element. Streaming a bare QVariantList
    // would append its three strings one by one, and four filters would become a flat list of
    // twelve strings.
    for (const TBalanceDetailFilter &f : filters)
        list << QVariant(QVariantList {f.table, f.field, f.expression});
    return QVariantMap {{kDetailFilters, list}, {kDetailRowKey, rowKey}};
}

QList<TBalanceDetailFilter> BalanceDetailFilters(const QVariant &key)
{
    QList<TBalanceDetailFilter> out;
    if (key.typeId() != QMetaType::QVariantMap)
        return out;
    for (const QVariant &item : key.toMap().value(kDetailFilters).toList()) {
        const QVariantList parts = item.toList();
        // Entries without exactly three parts are skipped rather than read past their end.
        if (parts.size() == 3)
            out.push_back({parts.at(0).toString(), parts.at(1).toString(), parts.at(2).toString()});
    }
    return out;
}

QVariant BalanceDetailRowKey(const QVariant &key)
{
    // A key that is not a map, or a map without the filters entry, is taken as the row key itself
    // and returned unchanged.
    if (key.typeId() != QMetaType::QVariantMap || !key.toMap().contains(kDetailFilters))
        return key;
    return key.toMap().value(kDetailRowKey);
}

// Looks at the six figures, not at the balances: an account with 100 debit and 100 credit in the
// month has a zero balance but did move, so it is not zero here.
bool TBalanceFigures::IsZero() const
{
    const Currency zero;
    return debeIni == zero && haberIni == zero && debeMes == zero && haberMes == zero && debeAcu == zero
        && haberAcu == zero;
}

void TBalanceFigures::Add(const TBalanceFigures &o)
{
    debeIni += o.debeIni;
    haberIni += o.haberIni;
    debeMes += o.debeMes;
    haberMes += o.haberMes;
    debeAcu += o.debeAcu;
    haberAcu += o.haberAcu;
}

TqrLDGBalances::TqrLDGBalances(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : reports::TfwQueryLineReport(owner)
{
    // The fallback connection is a child of the report. The chart, the fiscal years and the three
    // calculators below all work on the same connection.
    if (!connection) {
        connection = new TfwConnection(this);
        connection->Open();
    }
    Cuentas = TfwDataComponent::Create<TdcLDGCuentas>(this, kBalancesAccounts, connection, context);
    Cuentas->SetGroupMode(true);
    Cuentas->SetCodeAndTitleOnly(true);
    Ejercicios = TfwDataComponent::Create<TdcLDGEjercicios>(this, QStringLiteral("LDGEjercicios"), connection, context);
    SaldosApertura = new TLDGSaldosCuentas(this, connection);
    SaldosMes = new TLDGSaldosCuentas(this, connection);
    SaldosAcumulados = new TLDGSaldosCuentas(this, connection);
    GetSources().Add(Cuentas);
    // The account goes in first in both lists, so it is the first value of a row's key, which
    // DoDrillDown relies on when it takes FirstKeyValue as the account.
    for (TfwQueryCols *keys : {&GetKeyCols(), DrillDownColumns()})
        for (const char *f : {"Cuenta", "Titulo"})
            keys->Add(kBalancesAccounts, QLatin1String(f));
    // rowAccount finds the current account through this column; without it each lookup would use
    // an empty code.
    SelectColumns()->Add(kBalancesAccounts, QStringLiteral("Cuenta"));
    SelectColumns()->Add(kBalancesAccounts, QStringLiteral("Titulo"));
    GetOrder().Add(kBalancesAccounts, QStringLiteral("Cuenta"));
    // Needed even when no row is to be rejected, because FilterRecord is also where m_row gets its
    // figures.
    UseFilterRecord = true;
    DesignTitle << QStringLiteral("Balance Sumas y Saldos");
    addOptions();
    addColumns();
}

TqrLDGBalances::~TqrLDGBalances() = default;

void TqrLDGBalances::addOptions()
{
    TfwInputFields *o = Options();
    // The three callbacks serve the buttons of the month, centre and level options.
    AddBalancePeriodOptions(
        *o, [this] { ChooseMonths(); }, [this] { ChooseCentres(); }, [this] { ChooseLevels(); });
    o->Add(QStringLiteral("Saldo Inicial en Acumulados"), QStringLiteral("SaldoInicialEnAcumulados"),
         TfwInputField::vtBoolean)
        ->SetValue(false);
    o->Add(QStringLiteral("Solo Totales"), QStringLiteral("SoloTotales"), TfwInputField::vtBoolean)->SetValue(false);
    const QString print = QStringLiteral("Impresion");
    o->Add(QStringLiteral("Fecha"), QStringLiteral("FechaListado"), TfwInputField::vtDate, print,
        QStringLiteral("Impresión"));
    o->Add(QStringLiteral("Nº Página"), QStringLiteral("Pagina"), TfwInputField::vtInteger, print,
        QStringLiteral("Impresión"));
}

void TqrLDGBalances::addColumns()
{
    // The column asks for the code through the callback at print time, so it follows the current
    // row.
    AddPyramidAccountColumn(*this, kBalancesAccounts, [this] { return rowAccount(); });

    using Value = std::function<Currency(const TBalanceFigures &)>;
    // A figure column: the row's figures on a detail line, a level's
    // totals on a total line (an empty cell when `totals` is off).
    const auto figure = [this](const char *name, const char *caption, const QString &format, bool totals, Value value) {
        reports::TfwQueryReportCol *column = CalculatedColumns()->Add(QLatin1String(name));
        column->Title()->SetCaption(QString::fromUtf8(caption));
        column->Title()->Alignment = reports::TTextAlignment::taRightJustify;
        column->ContentsType = reports::TLineContentsType::ctCurrency;
        column->Alignment = reports::TTextAlignment::taRightJustify;
        column->Format = format;
        // One function serves detail and total lines. Balances are thus worked out from summed
        // debits and credits at each level instead of being accumulated themselves.
        column->OnCalcValue = [this, totals, value](reports::TLineReportCol &col, reports::TLineSummaryLevel level) {
            if (level == reports::TLineSummaryLevel::slNone)
                col.SetValueAsCurrency(value(m_row));
            else if (totals)
                col.SetValueAsCurrency(value(Totals(level)));
            else
                col.ClearValue();
        };
    };
    figure("_DebeIni", "Debe Inicial", kBalancesFormat, true, [](const TBalanceFigures &f) { return f.debeIni; });
    figure("_HaberIni", "Haber Inicial", kBalancesFormat, true, [](const TBalanceFigures &f) { return f.haberIni; });
    figure("_SaldoIni", "Saldo Inicial", kBalancesFormat, true,
        [](const TBalanceFigures &f) { return f.debeIni - f.haberIni; });
    figure("_DebeMes", "Debe Mes", kBalancesFormat, true, [](const TBalanceFigures &f) { return f.debeMes; });
    figure("_HaberMes", "Haber Mes", kBalancesFormat, true, [](const TBalanceFigures &f) { return f.haberMes; });
    figure("_SaldoMes", "Saldo Mes", kBalancesFormat, true,
        [](const TBalanceFigures &f) { return f.debeMes - f.haberMes; });
    // These two columns depend on an option and on the month range, hence the captured report.
    figure("_DebeAcu", "Debe Acumulado", kBalancesFormat, true,
        [this](const TBalanceFigures &f) { return DebeAcumulado(f); });
    figure("_HaberAcu", "Haber Acumulado", kBalancesFormat, true,
        [this](const TBalanceFigures &f) { return HaberAcumulado(f); });
    // Works on the raw accumulated figures, so the balance keeps the opening amounts even when the
    // accumulated debit and credit columns leave them out.
    figure("_SaldoAcu", "Saldo Acumulado", kBalancesFormat, true,
        [](const TBalanceFigures &f) { return f.debeAcu - f.haberAcu; });
    // Totals are off for this column and the next because a level's figures cannot give them.
    // Accounts with balances of 100 and -40 have debtor balances of 100 and creditor balances of
    // 40, yet their summed figures would show 60 and 0. On a detail line, debit 50 and credit 80
    // give 0 here and 30 in the creditor column.
    figure("_SaldoDeudorAcu", "Saldo Deudor Acumulado", kBalancesSignedFormat, false, [](const TBalanceFigures &f) {
        const Currency balance = f.debeAcu - f.haberAcu;
        return balance > Currency() ? balance : Currency();
    });
    figure("_SaldoAcreedorAcu", "Saldo Acreedor Acumulado", kBalancesSignedFormat, false, [](const TBalanceFigures &f) {
        const Currency balance = f.debeAcu - f.haberAcu;
        return balance < Currency() ? -balance : Currency();
    });

    reports::TfwQueryReportCol *shown = DesignColumns()->Add(QStringLiteral("_CuentaPiramidal"));
    shown->Title()->SetCaption(QStringLiteral("Cuenta Piramidal"));
    shown->Width = 300;
    // The default layout takes the nine figures that have totals; the debtor and creditor balances
    // stay available as calculated columns.
    AddTotalledDesignColumns(*this,
        {"_DebeIni", "_HaberIni", "_SaldoIni", "_DebeMes", "_HaberMes", "_SaldoMes", "_DebeAcu", "_HaberAcu",
            "_SaldoAcu"});
}

QVariant TqrLDGBalances::Option(const QString &name) const
{
    return Options()->ValueOf(name);
}

void TqrLDGBalances::SetOption(const QString &name, const QVariant &value)
{
    SetReportOption(*Options(), name, value);
}

// Levels outside 0 to 5 are clamped to the nearest end of the six-entry array. ResetTotals clamps
// in the same way, so both reach the same entry.
const TBalanceFigures &TqrLDGBalances::Totals(reports::TLineSummaryLevel level) const
{
    return m_totals[qBound(0, int(level), 5)];
}

// debeAcu covers m_from to m_to, so it holds the opening just when the range starts at month 0.
// With an opening of 100 and 50 in months 1 to 3, range 0..3 loads 150 and shows 50 with the
// option off. Range 1..3 loads 50, and subtracting the opening again would give -50.
Currency TqrLDGBalances::DebeAcumulado(const TBalanceFigures &f) const
{
    if (Option(QStringLiteral("SaldoInicialEnAcumulados")).toBool() || m_from != 0)
        return f.debeAcu;
    return f.debeAcu - f.debeIni;
}

Currency TqrLDGBalances::HaberAcumulado(const TBalanceFigures &f) const
{
    if (Option(QStringLiteral("SaldoInicialEnAcumulados")).toBool() || m_from != 0)
        return f.haberAcu;
    return f.haberAcu - f.haberIni;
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

// Settles everything the base run needs before starting it: the year must exist, m_from and m_to
// must hold this run's range before DoSetupQuery loads by them, and the centre options are
// checked. A failure in these steps has no loaded figures to release.
void TqrLDGBalances::Execute()
{
    Ejercicios->SelectByPKOrRaise(QVariantList {Option(QStringLiteral("Ejercicio")).toInt()});
    ParseMonthRange(Option(QStringLiteral("Mes")).toString(), m_from, m_to);
    CheckAnalyticFilters(Option(QStringLiteral("Centro")).toString(), QString(),
        Option(QStringLiteral("ImputarIndirectos")).toBool(), AccountParameters());
    try {
        reports::TfwQueryLineReport::Execute();
    } catch (...) {
        // A run stopped before its end releases the figures it loaded.
        unloadCalculators();
        throw;
    }
}

void TqrLDGBalances::DoPrepareColumns()
{
    RefuseBalanceFilters(*this);
}

// Narrows the account query by level and loads the calculators with the same levels and account
// filter, so that figures and listed accounts cover the same ground.
void TqrLDGBalances::DoSetupQuery(TfwQueryMaker *maker)
{
    const TAccountParameters p = AccountParameters();
    const QString levels = Option(QStringLiteral("Niveles")).toString();
    AddAccountLevelsFilter(*maker, levels, p);
    const TfwQueryFilter *account = Filters()->Find(kBalancesAccounts, QStringLiteral("Cuenta"));
    // No filter on the account becomes an empty expression.
    m_accountFilter = account ? account->Expression.trimmed() : QString();
    const qint16 company = qint16(Company());
    const qint16 year = qint16(Option(QStringLiteral("Ejercicio")).toInt());
    const QString centre = Option(QStringLiteral("Centro")).toString();
    const bool impute = Option(QStringLiteral("ImputarIndirectos")).toBool();
    const auto load = [&](TLDGSaldosCuentas *calculator, quint16 from, quint16 to) {
        calculator->Load(company, year, from, to, levels, centre, impute, QString(), m_accountFilter, QString());
    };
    // The loads differ in their months alone. For a range 0..3 they cover month 0, month 3 and
    // months 0 to 3: the "Mes" columns show the last month of the range, not the whole range.
    load(SaldosApertura, 0, 0);
    load(SaldosMes, m_to, m_to);
    load(SaldosAcumulados, m_from, m_to);
    // The code length of the deepest level listed, which AccumulateTotals uses to tell accounts to
    // be summed from group accounts.
    m_deepest = AccountLevelsLength(levels, p);
}

// Gives an empty string when the column is not selected or has no field yet.
QString TqrLDGBalances::rowAccount() const
{
    const TfwQueryCol *code = SelectColumns()->Find(kBalancesAccounts, QStringLiteral("Cuenta"));
    return code && code->Field() ? code->Field()->AsString().trimmed() : QString();
}

// Runs for each row and does two jobs: it moves the three calculators to the row's account and
// copies their figures into m_row, then decides whether the row is dropped.
void TqrLDGBalances::FilterRecord(const QVariant &, bool &reject)
{
    const QString account = rowAccount();
    SaldosApertura->Locate(account);
    SaldosMes->Locate(account);
    SaldosAcumulados->Locate(account);
    // Filled by position, in the member order of TBalanceFigures. As all six are Currency, a
    // swapped pair would compile and print under the wrong heading.
    m_row = {SaldosApertura->Debe(), SaldosApertura->Haber(), SaldosMes->Debe(), SaldosMes->Haber(),
        SaldosAcumulados->Debe(), SaldosAcumulados->Haber()};
    reject = Option(QStringLiteral("SoloConMovimiento")).toBool() && m_row.IsZero();
}

void TqrLDGBalances::AccumulateTotals()
{
    // Group accounts print but are not summed: their members already are.
    if (rowAccount().size() != m_deepest)
        return;
    // The row goes into all six levels at once; each level restarts on its own through
    // ResetTotals.
    for (TBalanceFigures &level : m_totals)
        level.Add(m_row);
}

void TqrLDGBalances::ResetTotals(reports::TLineSummaryLevel level)
{
    m_totals[qBound(0, int(level), 5)] = TBalanceFigures();
}

void TqrLDGBalances::DoBeforeGenerate(reports::TLineReport *report)
{
    // The same report object can run again, so totals and row figures start from zero.
    for (TBalanceFigures &level : m_totals)
        level = TBalanceFigures();
    m_row = TBalanceFigures();
    SetTotalsOnly(Option(QStringLiteral("SoloTotales")).toBool());
    if (report) {
        const QVariant date = Option(QStringLiteral("FechaListado"));
        // The option may hold a date with a time or a plain date; both end as a date.
        report->ListingDate = date.typeId() == QMetaType::QDateTime ? date.toDateTime().date() : date.toDate();
        const int page = Option(QStringLiteral("Pagina")).toInt();
        // A first page of 5 becomes an offset of 4; anything below 1 gives no offset.
        report->PageOffset = page > 0 ? page - 1 : 0;
    }
}

// Shared by the normal end in DoAfterGenerate and by the failure path in Execute.
void TqrLDGBalances::unloadCalculators()
{
    for (TLDGSaldosCuentas *calculator : {SaldosApertura, SaldosMes, SaldosAcumulados})
        calculator->Unload();
}

void TqrLDGBalances::DoAfterGenerate()
{
    unloadCalculators();
}

// Translates a clicked figure into the entries behind it by choosing the months that figure was
// summed from. It uses m_from and m_to, so it describes the last run, while the other options are
// read as they stand now.
QList<TBalanceDetailFilter> TqrLDGBalances::DrillDownFilters(const QString &columnName, const QString &account) const
{
    const QString headers = QStringLiteral("LDGAsientosCab");
    const QString year = yearText(*this);
    const QString to = QString::number(m_to);
    const QString monthText = Option(QStringLiteral("Mes")).toString();
    const auto is = [&columnName](std::initializer_list<const char *> names) {
        for (const char *n : names)
            if (columnName.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    // The typed range is the default. It holds for the accumulated balance, which keeps its
    // opening, and for columns that are no figure.
    QString month = monthText;
    // For a range 0..3 the month columns give "3" and the opening ones "0". Accumulated debit and
    // credit give "1..3" when the opening is left out, matching DebeAcumulado and HaberAcumulado.
    if (is({"_DebeMes", "_HaberMes", "_SaldoMes"}))
        month = to;
    else if (is({"_DebeIni", "_HaberIni", "_SaldoIni"}))
        month = QStringLiteral("0");
    else if (is({"_DebeAcu", "_HaberAcu"})
        && !(Option(QStringLiteral("SaldoInicialEnAcumulados")).toBool() || m_from != 0))
        month = QStringLiteral("1..") + to;
    // The trailing asterisk makes the account a prefix, so a click on group account 430 also takes
    // in its members, such as 43000001.
    return {{kBalancesAccounts, QStringLiteral("Cuenta"), account + u'*'}, {headers, QStringLiteral("Mes"), month},
        {headers, QStringLiteral("Ejercicio"), year},
        {QStringLiteral("LDGAsientosLin"), QStringLiteral("Centro"), Option(QStringLiteral("Centro")).toString()}};
}

void TqrLDGBalances::DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key)
{
    // Clicks on a band or on a line without an account open nothing.
    if (band || !balancesRowHasKey(key))
        return;
    const QString account = FirstKeyValue(key).toString().trimmed();
    // Without a column the name is empty, and the detail then uses the typed month range. The row
    // key travels along unchanged inside the new key.
    OpenModuleWindow(QStringLiteral("TkvLDG541D"),
        BalanceDetailKey(DrillDownFilters(column ? column->Name : QString(), account), key));
}

} // namespace talvo::kvLDG541
