/*
 * Compares the debit, credit and balance of each account in two years. Execute checks the options
 * and stores the month range, DoSetupQuery loads one set of balances per year, and FilterRecord
 * places both sets on the account of the row. The amount columns and AccumulateTotals then read
 * the sets where they stand, so FilterRecord must have run for a row before its amounts are used.
 * Total lines read the two accumulators instead, and DoAfterGenerate unloads the sets.
 */
#include "accounting/kvLDG544.h"

#include <QDate>

#include "accounting/AccountSearch.h"
#include "accounting/LedgerReportOptions.h"
#include "accounting/LedgerReports.h"
#include "accounting/dmLDG.h"
#include "accounting/kvLDGSaldos.h"
#include "accounting/kvLDGSaldosMensuales.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/Field.h"
#include "reports/ReportEngine.h"
#include "shell/core/AccountCodes.h"

namespace talvo::kvLDG544 {

namespace {

const QString kComparativeAccounts = QStringLiteral("LDGCuentas");
const QString kComparativeAmountFormat = QStringLiteral("#,##0.00;; ");

// The run-time titles: a word and the year of one of the two options.
struct TComparativeTitle {
    const char *column;
    const char *word;
    bool firstYear;
};
// The names must match those given to addAmountColumn. A column without an entry here, such as a
// difference, keeps the caption of the design.
constexpr TComparativeTitle kComparativeTitles[] = {
    {"_SaldoEjercicio1", "Saldo ", true},
    {"_SaldoEjercicio2", "Saldo ", false},
    {"_DebeEjercicio1", "Debe ", true},
    {"_DebeEjercicio2", "Debe ", false},
    {"_HaberEjercicio1", "Haber ", true},
    {"_HaberEjercicio2", "Haber ", false},
};

// The key of a row holds the code and the title; the code alone decides, and a blank one means
// there is no account to open.
bool comparativeRowKey(const QVariant &key)
{
    const QVariant first = FirstKeyValue(key);
    return first.isValid() && !first.isNull() && !first.toString().trimmed().isEmpty();
}

} // namespace

TqrLDGComparativo::TqrLDGComparativo(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : reports::TfwQueryLineReport(owner)
{
    m_connection = connection;
    if (!m_connection) {
        m_connection = new TfwConnection(this);
        m_connection->Open();
    }
    Cuentas = TfwDataComponent::Create<TdcLDGCuentas>(this, kComparativeAccounts, m_connection, context);
    Cuentas->SetGroupMode(true);
    Ejercicios
        = TfwDataComponent::Create<TdcLDGEjercicios>(this, QStringLiteral("LDGEjercicios"), m_connection, context);
    Saldos1 = new TLDGSaldosCuentas(this, m_connection);
    Saldos2 = new TLDGSaldosCuentas(this, m_connection);
    // Only the accounts are a source of the query. The balances are not joined to it but found by
    // code for each row, which keeps accounts without a balance in the listing.
    GetSources().Add(Cuentas);
    // A row is known by its code and title.
    for (TfwQueryCols *keys : {&GetKeyCols(), DrillDownColumns()}) {
        // The code must be added before the title: DoDrillDown takes the first value of the key as
        // the account.
        keys->Add(kComparativeAccounts, QStringLiteral("Cuenta"));
        keys->Add(kComparativeAccounts, QStringLiteral("Titulo"));
    }
    // The code is selected whatever columns the design shows, because currentAccount reads it from
    // here and the balances are found with it.
    SelectColumns()->Add(kComparativeAccounts, QStringLiteral("Cuenta"));
    SelectColumns()->Add(kComparativeAccounts, QStringLiteral("Titulo"));
    GetOrder().Add(kComparativeAccounts, QStringLiteral("Cuenta"));
    // This must stay on even when accounts without movement are listed, since FilterRecord also
    // moves both sets of balances to the current account.
    UseFilterRecord = true;
    DesignTitle << QStringLiteral("Comparativo Saldos");

    const int year = QDate::currentDate().year();
    TfwInputField *year1
        = Options()->Add(QStringLiteral("Ejercicio Actual"), QStringLiteral("Ejercicio1"), TfwInputField::vtInteger);
    year1->SetValue(year);
    year1->SetLookupClass(QStringLiteral("TluLDGEjercicios"));
    TfwInputField *year2
        = Options()->Add(QStringLiteral("Ejercicio Anterior"), QStringLiteral("Ejercicio2"), TfwInputField::vtInteger);
    year2->SetValue(year - 1);
    year2->SetLookupClass(QStringLiteral("TluLDGEjercicios"));
    TfwInputField *months = Options()->Add(QStringLiteral("Meses"), QStringLiteral("Mes"), TfwInputField::vtText);
    months->SetValue(QStringLiteral("00..12"));
    FillMonthRangeChoices(&months->GetItems());
    months->OnButtonClick = [this](TfwInputField &) { ChooseMonths(); };
    TfwInputField *levels = Options()->Add(QStringLiteral("Niveles"), QStringLiteral("Niveles"), TfwInputField::vtText);
    levels->SetValue(QString());
    levels->OnButtonClick = [this](TfwInputField &) { ChooseLevels(); };
    Options()
        ->Add(QStringLiteral("Solo con Movimientos"), QStringLiteral("SoloConMovimiento"), TfwInputField::vtBoolean)
        ->SetValue(false);
    TfwInputField *centre
        = Options()->Add(QStringLiteral("Analítica Centro"), QStringLiteral("Centro"), TfwInputField::vtText);
    centre->SetValue(QString());
    centre->OnButtonClick = [this](TfwInputField &) { ChooseCentres(); };
    Options()
        ->Add(QStringLiteral("Analítica Imputar Indirectos"), QStringLiteral("ImputarIndirectos"),
            TfwInputField::vtBoolean)
        ->SetValue(false);

    AddPyramidAccountColumn(*this, kComparativeAccounts, [this] { return currentAccount(); });
    using C = Currency;
    // Each function receives the debit and credit of the first year, then those of the second.
    // With 500 and 200 against 400 and 150 the balances are 300 and 250, and their difference is
    // 50.
    addAmountColumn("_SaldoEjercicio1", "Saldo Ejercicio1", 120, [](C d1, C h1, C, C) { return d1 - h1; });
    addAmountColumn("_SaldoEjercicio2", "Saldo Ejercicio2", 120, [](C, C, C d2, C h2) { return d2 - h2; });
    addAmountColumn(
        "_SaldoDiferencia", "Diferencia Saldo", 120, [](C d1, C h1, C d2, C h2) { return (d1 - h1) - (d2 - h2); });
    // The arguments go in the opposite order to the differences: the balance of the second year
    // first, then that of the first.
    addAmountColumn("_SaldoDesviacion", "% Desv. Saldo", 80,
        [](C d1, C h1, C d2, C h2) { return PercentDeviation(d2 - h2, d1 - h1); });
    addAmountColumn("_DebeEjercicio1", "Debe Ejercicio1", 120, [](C d1, C, C, C) { return d1; });
    addAmountColumn("_DebeEjercicio2", "Debe Ejercicio2", 120, [](C, C, C d2, C) { return d2; });
    addAmountColumn("_DebeDiferencia", "Diferencia Debe", 120, [](C d1, C, C d2, C) { return d1 - d2; });
    addAmountColumn("_HaberEjercicio1", "Haber Ejercicio1", 120, [](C, C h1, C, C) { return h1; });
    addAmountColumn("_HaberEjercicio2", "Haber Ejercicio2", 120, [](C, C, C, C h2) { return h2; });
    addAmountColumn("_HaberDiferencia", "Diferencia Haber", 120, [](C, C h1, C, C h2) { return h1 - h2; });

    reports::TfwQueryReportCol *shown = DesignColumns()->Add(QStringLiteral("_CuentaPiramidal"));
    shown->Title()->SetCaption(QStringLiteral("Cuenta Piramidal"));
    shown->Width = 300;
    // The loop starts at 1 to pass over the pyramid column, placed just above with its own width.
    // It copies the columns already added, so it has to come after the addAmountColumn calls.
    for (int i = 1; i < CalculatedColumns()->Count(); ++i) {
        const reports::TfwQueryReportCol *calc = CalculatedColumns()->GetItem(i);
        reports::TfwQueryReportCol *column = DesignColumns()->Add(calc->FieldName);
        column->Title()->SetCaption(calc->Title()->GetCaption());
        column->Alignment = calc->Alignment;
        column->Width = calc->Width;
        column->Total = true;
    }
}

void TqrLDGComparativo::addAmountColumn(const char *name, const char *title, int width,
    std::function<Currency(Currency d1, Currency h1, Currency d2, Currency h2)> value)
{
    reports::TfwQueryReportCol *column = CalculatedColumns()->Add(QLatin1String(name));
    column->Title()->SetCaption(QString::fromUtf8(title));
    column->ContentsType = reports::TLineContentsType::ctCurrency;
    column->Alignment = reports::TTextAlignment::taRightJustify;
    column->Format = kComparativeAmountFormat;
    column->Width = width;
    // One formula serves rows and totals, with only the amounts changing by level. A percentage on
    // a total line is therefore worked out from the sums: rows of 100 against 50 and 100 against
    // 100 are compared as 200 against 150, and their percentages are not added.
    column->OnCalcValue = [this, value](reports::TLineReportCol &col, reports::TLineSummaryLevel level) {
        Currency d1, h1, d2, h2;
        amounts(level, d1, h1, d2, h2);
        col.SetValueAsCurrency(value(d1, h1, d2, h2));
    };
}

QString TqrLDGComparativo::optionText(const char *name) const
{
    return Options()->ValueOf(QLatin1String(name)).toString();
}

int TqrLDGComparativo::Ejercicio1() const
{
    return Options()->ValueOf(QStringLiteral("Ejercicio1")).toInt();
}

int TqrLDGComparativo::Ejercicio2() const
{
    return Options()->ValueOf(QStringLiteral("Ejercicio2")).toInt();
}

QString TqrLDGComparativo::Mes() const
{
    return optionText("Mes");
}

QString TqrLDGComparativo::Niveles() const
{
    return optionText("Niveles");
}

QString TqrLDGComparativo::Centro() const
{
    return optionText("Centro");
}

bool TqrLDGComparativo::SoloConMovimiento() const
{
    return Options()->ValueOf(QStringLiteral("SoloConMovimiento")).toBool();
}

bool TqrLDGComparativo::ImputarIndirectos() const
{
    return Options()->ValueOf(QStringLiteral("ImputarIndirectos")).toBool();
}

void TqrLDGComparativo::SetOption(const QString &name, const QVariant &value)
{
    SetReportOption(*Options(), name, value);
}

void TqrLDGComparativo::ChooseMonths()
{
    ChooseReportMonths(*Options(), Mes());
}

void TqrLDGComparativo::ChooseLevels()
{
    ChooseReportLevels(*Options(), Niveles());
}

void TqrLDGComparativo::ChooseCentres()
{
    ChooseReportCentres(*Options(), QStringLiteral("Centro"), QVariant());
}

// The code is trimmed because AccumulateTotals compares its length and the balances are located by
// it. The result is empty while the column has no field.
QString TqrLDGComparativo::currentAccount() const
{
    const TfwQueryCol *code = SelectColumns()->Find(kComparativeAccounts, QStringLiteral("Cuenta"));
    return code && code->Field() ? code->Field()->AsString().trimmed() : QString();
}

void TqrLDGComparativo::amounts(
    reports::TLineSummaryLevel level, Currency &d1, Currency &h1, Currency &d2, Currency &h2) const
{
    if (level == reports::TLineSummaryLevel::slNone) {
        d1 = Saldos1->Debe();
        h1 = Saldos1->Haber();
        d2 = Saldos2->Debe();
        h2 = Saldos2->Haber();
        return;
    }
    // The level of the total line is the index into the accumulators, held between 0 and 5.
    const int i = qBound(0, int(level), 5);
    d1 = m_year1.Debe[i];
    h1 = m_year1.Haber[i];
    d2 = m_year2.Debe[i];
    h2 = m_year2.Haber[i];
}

void TqrLDGComparativo::Execute()
{
    // The current year must exist; the other one may not (it lists zeros).
    Ejercicios->SelectByPKOrRaise(Ejercicio1());
    Ejercicios->SelectByPK(Ejercicio2());
    // The month range is stored in members that DoSetupQuery reads, so it has to be parsed before
    // the base class runs the query.
    ParseMonthRange(Mes(), m_fromMonth, m_toMonth);
    CheckAnalyticFilters(Centro(), QString(), ImputarIndirectos(), AccountParameters());
    reports::TfwQueryLineReport::Execute();
}

void TqrLDGComparativo::DoSetupQuery(TfwQueryMaker *maker)
{
    const TAccountParameters params = AccountParameters();
    AddAccountLevelsFilter(*maker, Niveles(), params);
    // The filter on the account, empty when there is none, goes to both loads together with the
    // levels, so the balances are limited in the same way as the listing. The two loads differ
    // only in the year.
    const TfwQueryFilter *filter = Filters()->Find(kComparativeAccounts, QStringLiteral("Cuenta"));
    const QString accountFilter = filter ? filter->Expression : QString();
    const auto company = qint16(Company());
    Saldos1->Load(company, qint16(Ejercicio1()), m_fromMonth, m_toMonth, Niveles(), Centro(), ImputarIndirectos(),
        QString(), accountFilter, QString());
    Saldos2->Load(company, qint16(Ejercicio2()), m_fromMonth, m_toMonth, Niveles(), Centro(), ImputarIndirectos(),
        QString(), accountFilter, QString());
    // AccumulateTotals compares each code with this length. The accumulators are cleared here so
    // that a second run does not add to the sums of the first.
    m_deepestLength = AccountLevelsLength(Niveles(), params);
    m_year1.Clear();
    m_year2.Clear();
}

void TqrLDGComparativo::DoAfterConfigure()
{
    // The amount titles name the years of this run.
    reports::TLineReport *engine = LineReport();
    if (!engine)
        return;
    for (int i = 0; i < engine->ColumnsCount(); ++i) {
        reports::TLineReportCol &column = engine->Columns(i);
        // With the first option at 2024, "_DebeEjercicio1" is headed "Debe 2024". Matching by name
        // lets the design move or drop columns.
        for (const TComparativeTitle &t : kComparativeTitles)
            if (column.Name == QLatin1String(t.column))
                column.Title().SetCaption(
                    QLatin1String(t.word) + QString::number(t.firstYear ? Ejercicio1() : Ejercicio2()));
    }
}

void TqrLDGComparativo::FilterRecord(const QVariant &, bool &reject)
{
    const QString account = currentAccount();
    // Both sets are moved before the option is looked at, because the columns and totals of this
    // row depend on their position.
    Saldos1->Locate(account);
    Saldos2->Locate(account);
    // An account is left out only when all four amounts are 0. One with 100 in debit and 100 in
    // credit has a balance of 0 but did move, so it stays.
    if (SoloConMovimiento())
        reject = Saldos1->Debe().raw() == 0 && Saldos1->Haber().raw() == 0 && Saldos2->Debe().raw() == 0
            && Saldos2->Haber().raw() == 0;
}

void TqrLDGComparativo::AccumulateTotals()
{
    // A group and its members are not counted twice: only the deepest
    // listed codes add up.
    if (currentAccount().size() != m_deepestLength)
        return;
    // With a deepest length of 4, account 430 with 300 is passed over while 4300 with 100 and 4301
    // with 200 are added, giving 300 and not 600.
    m_year1.Add(Saldos1->Debe(), Saldos1->Haber());
    m_year2.Add(Saldos2->Debe(), Saldos2->Haber());
}

void TqrLDGComparativo::ResetTotals(reports::TLineSummaryLevel level)
{
    // Both years are reset at the same level; otherwise a difference on a total line would compare
    // sums over different rows.
    m_year1.Reset(level);
    m_year2.Reset(level);
}

void TqrLDGComparativo::DoAfterGenerate()
{
    // The sets are needed only while rows are generated. A later drill-down works from the key of
    // the row and the options.
    Saldos1->Unload();
    Saldos2->Unload();
}

void TqrLDGComparativo::DoDrillDown(
    reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key)
{
    if (band || !comparativeRowKey(key))
        return;
    const QString name = column ? column->Name : QString();
    // The word in the column name chooses the mode, so "_DebeDiferencia" opens with D and
    // "_HaberEjercicio2" with H. The balance columns, the account column and a click without a
    // column all give S.
    const QChar mode = name.contains(QLatin1String("Debe")) ? u'D'
        : name.contains(QLatin1String("Haber"))             ? u'H'
                                                            : u'S';
    OpenMonthlyBalances(FirstKeyValue(key).toString().trimmed(), Ejercicio1(), Ejercicio2(), mode);
}

} // namespace talvo::kvLDG544
