/*
 * Lists the accounts of one fiscal year with a total column and one column for each selected
 * centre. Execute validates the year and the months, then the base report runs the hooks:
 * DoSetupQuery loads one balance calculator for the total and one per centre, and DoAfterOpenQuery
 * turns the centres into columns. For a row, FilterRecord moves the calculators to its account,
 * and the column handlers and AccumulateTotals read them from there. DoAfterGenerate frees the
 * balances, but the list of column codes stays for DoDrillDown.
 */
#include "accounting/kvLDG584.h"

#include <QDate>

#include "accounting/AccountSearch.h"
#include "accounting/LedgerReportOptions.h"
#include "accounting/LedgerReports.h"
#include "accounting/dmLDG.h"
#include "accounting/kvCalcularInforme.h"
#include "accounting/kvLDGSaldos.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwFilterParser.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/Field.h"
#include "reports/ReportEngine.h"
#include "shell/core/AccountCodes.h"

namespace talvo::kvLDG584 {

namespace {

const QString kCentreResultsAccounts = QStringLiteral("LDGCuentas");
// Shared by the calculated column and its design column; DoAfterOpenQuery finds the design column
// by this name.
const QString kCentreResultsTotal = QStringLiteral("_Total");

// A key without an account, whether invalid, null or blank, has no balance to open.
bool centreResultsRowKey(const QVariant &key)
{
    const QVariant first = FirstKeyValue(key);
    return first.isValid() && !first.isNull() && !first.toString().trimmed().isEmpty();
}

// Looks at debit and credit instead of the balance: an account with 100 on each side has balance 0
// but did move.
bool centreResultsMoved(const TLDGSaldosCuentas &calculator)
{
    return calculator.Debe().raw() != 0 || calculator.Haber().raw() != 0;
}

} // namespace

TqrLDGComparativo::TqrLDGComparativo(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : reports::TfwQueryLineReport(owner)
{
    m_connection = connection;
    // Without a connection from the caller the report opens its own, which is its child and goes
    // with it.
    if (!m_connection) {
        m_connection = new TfwConnection(this);
        m_connection->Open();
    }
    Cuentas = TfwDataComponent::Create<TdcLDGCuentas>(this, kCentreResultsAccounts, m_connection, context);
    Cuentas->SetGroupMode(true);
    Ejercicios
        = TfwDataComponent::Create<TdcLDGEjercicios>(this, QStringLiteral("LDGEjercicios"), m_connection, context);
    Saldos = new TLDGSaldosCuentas(this, m_connection);
    GetSources().Add(Cuentas);
    // Cuenta is added before Titulo because DoDrillDown takes the first value of the key as the
    // account.
    for (TfwQueryCols *keys : {&GetKeyCols(), DrillDownColumns()}) {
        keys->Add(kCentreResultsAccounts, QStringLiteral("Cuenta"));
        keys->Add(kCentreResultsAccounts, QStringLiteral("Titulo"));
    }
    // currentAccount reads the account through this selected column, so filtering and totals
    // depend on it.
    SelectColumns()->Add(kCentreResultsAccounts, QStringLiteral("Cuenta"));
    SelectColumns()->Add(kCentreResultsAccounts, QStringLiteral("Titulo"));
    GetOrder().Add(kCentreResultsAccounts, QStringLiteral("Cuenta"));
    // FilterRecord also positions the calculators on the account of the row, so it is needed even
    // when accounts without movement are listed.
    UseFilterRecord = true;
    DesignTitle << QStringLiteral("Resultados por Centro");

    const QString period = QStringLiteral("Periodo");
    const QString analytics = QStringLiteral("Analitica");
    TfwInputField *year = Options()->Add(
        QStringLiteral("Ejercicio Actual"), QStringLiteral("Ejercicio1"), TfwInputField::vtInteger, period, period);
    year->SetValue(QDate::currentDate().year());
    year->SetLookupClass(QStringLiteral("TluLDGEjercicios"));
    TfwInputField *months
        = Options()->Add(QStringLiteral("Meses"), QStringLiteral("Mes"), TfwInputField::vtText, period, period);
    months->SetValue(QStringLiteral("00..12"));
    FillMonthRangeChoices(&months->GetItems());
    months->OnButtonClick = [this](TfwInputField &) { ChooseMonths(); };
    TfwInputField *centres = Options()->Add(QStringLiteral("Centros"), QStringLiteral("FiltroCentros"),
        TfwInputField::vtText, analytics, QStringLiteral("Analítica"));
    centres->SetValue(QString());
    centres->OnButtonClick = [this](TfwInputField &) { ChooseCentres(); };
    Options()
        ->Add(QStringLiteral("Repartir Indirectos"), QStringLiteral("ImputarIndirectos"), TfwInputField::vtBoolean,
            analytics, QStringLiteral("Analítica"))
        ->SetValue(true);
    TfwInputField *levels = Options()->Add(QStringLiteral("Niveles"), QStringLiteral("Niveles"), TfwInputField::vtText);
    levels->SetValue(QString());
    levels->OnButtonClick = [this](TfwInputField &) { ChooseLevels(); };
    Options()
        ->Add(QStringLiteral("Solo con Movimientos"), QStringLiteral("SoloConMovimiento"), TfwInputField::vtBoolean)
        ->SetValue(true);

    AddPyramidAccountColumn(*this, kCentreResultsAccounts, [this] { return currentAccount(); });
    reports::TfwQueryReportCol *total = CalculatedColumns()->Add(kCentreResultsTotal);
    total->Title()->SetCaption(QStringLiteral("Total"));
    total->ContentsType = reports::TLineContentsType::ctCurrency;
    total->Alignment = reports::TTextAlignment::taRightJustify;
    total->Format = QStringLiteral("#,##0.00##;; ");
    total->Width = 120;
    // On a detail row this reads the calculator where FilterRecord left it; on a total level it
    // takes the accumulated sums.
    total->OnCalcValue = [this](reports::TLineReportCol &col, reports::TLineSummaryLevel level) {
        col.SetValueAsCurrency(level == reports::TLineSummaryLevel::slNone ? Saldos->Saldo() : m_totals.Balance(level));
    };

    reports::TfwQueryReportCol *shown = DesignColumns()->Add(QStringLiteral("_CuentaPiramidal"));
    shown->Title()->SetCaption(QStringLiteral("Cuenta Piramidal"));
    shown->Width = 300;
    reports::TfwQueryReportCol *totalShown = DesignColumns()->Add(kCentreResultsTotal);
    totalShown->Title()->SetCaption(QStringLiteral("Total"));
    totalShown->Alignment = total->Alignment;
    // The width of this design column is also the one DoAfterOpenQuery gives to the centre
    // columns.
    totalShown->Width = total->Width;
    totalShown->Total = true;
}

TqrLDGComparativo::~TqrLDGComparativo()
{
    // The calculators are children of the report too; deleting one removes it from its parent, so
    // none is deleted twice.
    releaseCentres();
}

int TqrLDGComparativo::Ejercicio1() const
{
    return Options()->ValueOf(QStringLiteral("Ejercicio1")).toInt();
}

QString TqrLDGComparativo::Mes() const
{
    return Options()->ValueOf(QStringLiteral("Mes")).toString();
}

QString TqrLDGComparativo::FiltroCentros() const
{
    return Options()->ValueOf(QStringLiteral("FiltroCentros")).toString();
}

bool TqrLDGComparativo::ImputarIndirectos() const
{
    return Options()->ValueOf(QStringLiteral("ImputarIndirectos")).toBool();
}

QString TqrLDGComparativo::Niveles() const
{
    return Options()->ValueOf(QStringLiteral("Niveles")).toString();
}

bool TqrLDGComparativo::SoloConMovimiento() const
{
    return Options()->ValueOf(QStringLiteral("SoloConMovimiento")).toBool();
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
    ChooseReportCentres(*Options(), QStringLiteral("FiltroCentros"), FiltroCentros());
}

// Gives an empty text while the column has no field. The code is trimmed because AccumulateTotals
// compares its length and the calculators are located by it.
QString TqrLDGComparativo::currentAccount() const
{
    const TfwQueryCol *code = SelectColumns()->Find(kCentreResultsAccounts, QStringLiteral("Cuenta"));
    return code && code->Field() ? code->Field()->AsString().trimmed() : QString();
}

void TqrLDGComparativo::Execute()
{
    // The year is looked up first, so an unknown one stops the run before any balance is loaded.
    Ejercicios->SelectByPKOrRaise(Ejercicio1());
    // Must precede the base Execute, since DoSetupQuery loads the balances with these two months.
    ParseMonthRange(Mes(), m_fromMonth, m_toMonth);
    releaseCentres();
    reports::TfwQueryLineReport::Execute();
}

void TqrLDGComparativo::DoSetupQuery(TfwQueryMaker *maker)
{
    // The levels and the account filter go to the balance loads as well as to the query, so both
    // work on the same choice of accounts.
    const TAccountParameters params = AccountParameters();
    AddAccountLevelsFilter(*maker, Niveles(), params);
    const TfwQueryFilter *filter = Filters()->Find(kCentreResultsAccounts, QStringLiteral("Cuenta"));
    const QString accountFilter = filter ? filter->Expression : QString();
    // Company and year are narrowed to 16 bits, so both must stay within 32767. The centre
    // argument is empty here, where loadCentres passes a code.
    Saldos->Load(qint16(Company()), qint16(Ejercicio1()), m_fromMonth, m_toMonth, Niveles(), QString(),
        ImputarIndirectos(), QString(), accountFilter, QString());
    // AccumulateTotals adds the accounts whose code has exactly this length.
    m_totalLength = AccountLevelsLength(Niveles(), params);
    m_totals.Clear();
    loadCentres(accountFilter);
}

void TqrLDGComparativo::loadCentres(const QString &accountFilter)
{
    releaseCentres();
    const QString centres = FiltroCentros().trimmed();
    TfwQuery query(this);
    query.SetDBConnection(m_connection);
    query.SQL() << QStringLiteral("SELECT Codigo, Descripcion") << QStringLiteral("FROM LDGCentros")
                << QStringLiteral("WHERE Empresa = :PARAM_EMPRESA") << QStringLiteral("      AND Estatus = 0");
    // A filter decides alone and may name indirect centres too. Without one, distributing the
    // indirect centres limits the columns to the direct ones (Tipo 0); otherwise all active
    // centres are taken.
    if (!centres.isEmpty()) {
        TfwFieldFilterParser parser;
        parser.SetUseFieldNameAsIs(true);
        // A filter that cannot be parsed stops the run with the parser's own message.
        if (!parser.Parse(centres, QStringLiteral("LDGCentros.Codigo"), FilterFieldType::String))
            RaiseStop(parser.ErrorText());
        query.SQL() << QStringLiteral("      AND ( ") + parser.SQLText() + QStringLiteral(" )");
    } else if (ImputarIndirectos()) {
        query.SQL() << QStringLiteral("      AND Tipo = 0");
    }
    query.SQL() << QStringLiteral("ORDER BY Codigo");
    query.ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(Company());
    query.Open();
    try {
        for (query.First(); !query.Eof(); query.Next()) {
            // Tested before the centre is added: exactly MaxCentres centres pass, and the next one
            // stops the report.
            if (int(m_centres.size()) >= MaxCentres)
                RaiseStop(QStringLiteral("No és posible mostrar más de ") + QString::number(MaxCentres)
                    + QStringLiteral(" centros."));
            Centre centre;
            centre.Codigo = query.Fields().at(0)->AsString();
            centre.Descripcion = query.Fields().at(1)->AsString();
            // All on the report's connection, one after the other: its
            // distribution table is rebuilt by each load.
            centre.Saldos = new TLDGSaldosCuentas(this, m_connection);
            // The entry is stored before its Load, so that if Load raises, the handler below finds
            // this calculator and frees it as well.
            m_centres.push_back(centre);
            centre.Saldos->Load(qint16(Company()), qint16(Ejercicio1()), m_fromMonth, m_toMonth, Niveles(),
                centre.Codigo, ImputarIndirectos(), QString(), accountFilter, QString());
        }
    } catch (...) {
        // A failure halfway leaves no partial set of centres behind, and the error still reaches
        // the caller.
        releaseCentres();
        throw;
    }
}

// Deletes the calculators before dropping the entries that point to them. Calling it with no
// centres does nothing, so the run can call it at several points.
void TqrLDGComparativo::releaseCentres()
{
    for (Centre &centre : m_centres)
        delete centre.Saldos;
    m_centres.clear();
}

void TqrLDGComparativo::DoAfterOpenQuery(TfwQueryMaker *maker)
{
    // This width applies when the design has no total column.
    int width = 96;
    for (int i = 0; i < DesignColumns()->Count(); ++i) {
        const reports::TfwQueryReportCol *c = DesignColumns()->GetItem(i);
        // An empty source table tells the calculated total apart from a table field of the same
        // name.
        if (c->FieldName == kCentreResultsTotal && c->SourceTable.isEmpty()) {
            width = c->Width;
            break;
        }
    }
    // The centre columns belong to one run, so those of the previous run go first, even when the
    // query then has no rows.
    FixedColumns()->clear();
    m_columnCodes.clear();
    dataset::DataSet *rows = maker->QueryData();
    if (!rows || rows->IsEmpty())
        return;
    for (int i = 0; i < int(m_centres.size()); ++i) {
        const Centre &centre = m_centres[size_t(i)];
        reports::TfwQueryReportCol *c = FixedColumns()->Add(centre.Codigo);
        c->Title()->SetCaption(centre.Codigo + u' ' + centre.Descripcion);
        c->ContentsType = reports::TLineContentsType::ctCurrency;
        c->Alignment = reports::TTextAlignment::taRightJustify;
        c->Format = QStringLiteral("#,##0.00;; ");
        c->Width = width;
        c->Total = true;
        // Counting from 1 leaves 0 for columns that are not centres: the third centre has index 2
        // and Tag 3, and DoDrillDown reads its code at 3 - 1 = 2.
        c->Tag = i + 1;
        // The codes are kept apart from m_centres because that list is emptied after generation,
        // while an account can still be opened later.
        m_columnCodes << centre.Codigo;
        c->OnCalcValue = [this, i](reports::TLineReportCol &col, reports::TLineSummaryLevel level) {
            // The handler holds an index and not a pointer, so when it is called after the centres
            // were released it leaves the column alone.
            if (i >= int(m_centres.size()))
                return;
            const Centre &entry = m_centres[size_t(i)];
            col.SetValueAsCurrency(
                level == reports::TLineSummaryLevel::slNone ? entry.Saldos->Saldo() : entry.Totals.Balance(level));
        };
    }
}

// Does two jobs: it moves all calculators to the account of the row and, if the option asks for
// it, rejects accounts without movement. With the option off, reject keeps the value it came with.
void TqrLDGComparativo::FilterRecord(const QVariant &, bool &reject)
{
    const QString account = currentAccount();
    Saldos->Locate(account);
    bool moved = false;
    for (Centre &centre : m_centres) {
        // The loop does not stop at the first centre that moved, because the columns of the
        // remaining centres would then show the balances of an earlier account.
        centre.Saldos->Locate(account);
        moved = moved || centreResultsMoved(*centre.Saldos);
    }
    // The total column does not count: an account moved only outside the
    // listed centres is left out.
    if (SoloConMovimiento())
        reject = !moved;
}

void TqrLDGComparativo::AccumulateTotals()
{
    // Accounts of several levels can be listed, so one code length is totalled to avoid adding the
    // same amounts again. With length 3, "430" is added and "43" is not.
    if (currentAccount().size() != m_totalLength)
        return;
    m_totals.Add(Saldos->Debe(), Saldos->Haber());
    // Taken by reference, since the sums live inside the entry and a copy would lose them.
    for (Centre &centre : m_centres)
        centre.Totals.Add(centre.Saldos->Debe(), centre.Saldos->Haber());
}

// The total column and the centres are cleared at the same level, so that their sums keep covering
// the same rows.
void TqrLDGComparativo::ResetTotals(reports::TLineSummaryLevel level)
{
    m_totals.Reset(level);
    for (Centre &centre : m_centres)
        centre.Totals.Reset(level);
}

// Frees the loaded balances once the rows are generated; the columns and m_columnCodes remain.
void TqrLDGComparativo::DoAfterGenerate()
{
    Saldos->Unload();
    releaseCentres();
}

void TqrLDGComparativo::DoDrillDown(
    reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key)
{
    // Bands and rows without an account open nothing.
    if (band || !centreResultsRowKey(key))
        return;
    TLDGSingleBalanceKey balance;
    // The asterisk widens the code to the accounts beginning with it: "43" becomes "43*".
    balance.Cuenta = FirstKeyValue(key).toString().trimmed() + u'*';
    balance.Ejercicio = Ejercicio1();
    balance.Mes = Mes();
    // Passed on so that the opened balances treat the indirect centres as this report's option
    // does.
    balance.ImputarIndirectos = ImputarIndirectos();
    // A centre column carries its place among the run's centre columns.
    if (column && column->Tag > 0 && column->Tag <= m_columnCodes.size())
        balance.Centro = m_columnCodes.at(column->Tag - 1);
    OpenModuleWindow(QStringLiteral("TkvLDG542DC"), SingleBalanceKey(balance), true);
}

} // namespace talvo::kvLDG584
