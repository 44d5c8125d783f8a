/*
 * Calculates account balances for a year and a range of months, optionally with a share of the
 * indirect cost centres added. A load sums debit and credit per account into memory; when shares
 * are wanted, the allocation engine first fills the temporary table #REPARTO with percentages, and
 * a second statement applies them to the rows of the indirect centres. Locate then adds both
 * results for one exact code. The group class lists the accounts under a prefix and looks up each
 * one in two calculators, one for the year and one for the year before. The query, the allocation
 * and its temporary table must share one connection.
 */
#include "accounting/kvLDGSaldos.h"

#include <QStringList>
#include <QVariant>
#include <algorithm>

#include "accounting/LedgerQueries.h"
#include "accounting/qmLDG.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFilterParser.h"
#include "framework/forms/core/fwCursor.h"
#include "platform/dataset/core/Field.h"
#include "platform/sql/SqlLiteral.h"
#include "shell/core/AccountCodes.h"
#include "shell/core/CompanyParameters.h"

namespace talvo {

using ledger::QueryConnection;

namespace {

// The filter parser's condition for `field`; empty when it refuses the text.
QString saldosFilter(const QString &text, const QString &field, FilterFieldType type, bool contains)
{
    // The callers pass names already qualified with their table, so the parser must not alter
    // them.
    TfwFieldFilterParser parser;
    parser.SetUseFieldNameAsIs(true);
    if (!parser.Parse(text, field, type, QString(), contains))
        return QString();
    return parser.SQLText();
}

// The current company and the further ones, consolidated.
QString saldosCompanies(qint16 empresa, const QString &empresas, const QString &table)
{
    // Company 1 with "2|3" becomes the filter text "1|2|3". The parentheses let the result be
    // joined to further conditions with AND.
    QString text = QString::number(empresa);
    if (!empresas.trimmed().isEmpty())
        text += u'|' + empresas.trimmed();
    return QStringLiteral("( ")
        + saldosFilter(text, table + QStringLiteral(".Empresa"), FilterFieldType::Integer, false)
        + QStringLiteral(" )");
}

QString saldosMonths(quint16 desdeMes, quint16 hastaMes)
{
    if (desdeMes == hastaMes)
        return QStringLiteral("LDGCuentasSaldos.Mes = %1").arg(desdeMes);
    return QStringLiteral("LDGCuentasSaldos.Mes BETWEEN %1 AND %2").arg(desdeMes).arg(hastaMes);
}

void saldosAnd(QString &sql, const QString &condition)
{
    // An empty condition adds nothing, which lets the optional filters be passed untested; the
    // parentheses hold together a condition that contains OR.
    if (!condition.isEmpty())
        sql += QStringLiteral(" AND (") + condition + QStringLiteral(") ");
}

// Closes the query on every exit of a load.
class SaldosClosingQuery final {
public:
    explicit SaldosClosingQuery(TfwQuery *query)
        : m_query(query)
    {
    }
    ~SaldosClosingQuery() { m_query->Close(); }
    SaldosClosingQuery(const SaldosClosingQuery &) = delete;
    SaldosClosingQuery &operator=(const SaldosClosingQuery &) = delete;

private:
    TfwQuery *m_query;
};

// The balance per direct centre of the accounts beginning with `formula`.
QString saldosFormulaBalances(int empresa, qint16 ejercicio, quint16 desdeMes, quint16 hastaMes, const QString &formula)
{
    // Formula "57" takes the codes whose first two characters are "57". NOEXPAND makes the server
    // read the indexed view itself and not its base tables. The formula is filled in last, so a
    // "%" and digit inside it can't be taken for a place marker. The outer parentheses make the
    // result a derived table that can be joined.
    return QStringLiteral("(SELECT S.Centro, Sum(S.Debe - S.Haber) AS Saldo FROM LDGSubcuentasSaldos S WITH (NOEXPAND)"
                          " WHERE S.Empresa = %1 AND S.Estado = 1 AND S.Ejercicio = %2 AND S.Mes BETWEEN %3 AND %4"
                          " AND SUBSTRING(S.Cuenta, 1, %5) = %6 GROUP BY S.Centro)")
        .arg(empresa)
        .arg(int(ejercicio))
        .arg(desdeMes)
        .arg(hastaMes)
        .arg(formula.size())
        .arg(sql::quotedString(formula));
}

} // namespace

// ---- TLDGAnaliticaRepartoCentrosIndirectos

TLDGAnaliticaRepartoCentrosIndirectos::TLDGAnaliticaRepartoCentrosIndirectos(QObject *owner, TfwConnection *connection)
    : QObject(owner)
    , m_connection(connection)
{
    m_query = new TfwQuery(this);
    m_query->SetDBConnection(m_connection);
}

void TLDGAnaliticaRepartoCentrosIndirectos::Execute(int empresa, qint16 ejercicio, quint16 desdeMes, quint16 hastaMes)
{
    const SaldosClosingQuery closing(m_query);
    // Runs a statement that returns no rows, closing first whatever the shared query had open.
    const auto run = [this](const QString &sql) {
        m_query->Close();
        m_query->SetSQLText(sql);
        m_query->ExecSQL();
    };
    // The temporary table lives as long as the connection's session, so one left by an earlier run
    // is dropped before a new one is created.
    run(QStringLiteral("IF (SELECT OBJECT_ID('tempdb..#REPARTO')) IS NOT NULL BEGIN DROP TABLE #REPARTO END"));
    // As wide as the centre codes of the ledger, so that no code is cut.
    run(QStringLiteral("CREATE TABLE #REPARTO (CentroIndirecto varchar(20), CentroDirecto varchar(20), "
                       "PorcentajeReparto float(53))"));

    struct Indirect {
        QString code;
        QString formula;
    };
    // The centres are read into memory first: the same query object runs the inserts below, so it
    // can't be walking this list meanwhile.
    std::vector<Indirect> indirect;
    m_indirect.clear();
    m_query->Close();
    m_query->SetSQLText(QStringLiteral("SELECT Codigo, Formula FROM LDGCentros WHERE Empresa = %1 AND Tipo = 1 "
                                       "ORDER BY Codigo")
                            .arg(empresa));
    m_query->Open();
    for (m_query->First(); !m_query->Eof(); m_query->Next())
        indirect.push_back({m_query->Fields().at(0)->AsString(), m_query->Fields().at(1)->AsString()});
    m_query->Close();
    // Every indirect centre is listed, including those that end up without a share.
    for (const Indirect &centre : indirect)
        m_indirect.push_back(centre.code);

    // Without a formula the stored percentages hold as they are; with one they only weight the
    // balances of the formula's accounts.
    for (const Indirect &centre : indirect) {
        if (centre.formula.trimmed().isEmpty())
            addFixedShares(empresa, centre.code);
        else
            addVariableShares(empresa, ejercicio, desdeMes, hastaMes, centre.code, centre.formula);
    }
    // A direct centre without a balance under the formula has a null share. Such rows are removed,
    // so that only real percentages are left to join.
    run(QStringLiteral("DELETE FROM #REPARTO WHERE PorcentajeReparto IS NULL"));
}

void TLDGAnaliticaRepartoCentrosIndirectos::addFixedShares(int empresa, const QString &centro)
{
    m_query->Close();
    // The percentages are copied unchanged, whatever they add up to.
    m_query->SetSQLText(QStringLiteral("INSERT INTO #REPARTO (CentroIndirecto, CentroDirecto, PorcentajeReparto) "
                                       "SELECT CentroIndirecto, CentroDirecto, PorcentajeReparto FROM "
                                       "LDGCentrosIndirectosReparto WHERE CentroIndirecto = %1 AND Empresa = %2")
                            .arg(sql::quotedString(centro), QString::number(empresa)));
    m_query->ExecSQL();
}

void TLDGAnaliticaRepartoCentrosIndirectos::addVariableShares(
    int empresa, qint16 ejercicio, quint16 desdeMes, quint16 hastaMes, const QString &centro, const QString &formula)
{
    const QString balances = saldosFormulaBalances(empresa, ejercicio, desdeMes, hastaMes, formula);
    // One substitution pass: the formula's literal inside `balances` may hold
    // "%3", which a further .arg() would fill with the next value.
    const QString shares = QStringLiteral("FROM LDGCentrosIndirectosReparto R LEFT JOIN %1 B ON B.Centro = "
                                          "R.CentroDirecto WHERE R.Empresa = %2 AND R.CentroIndirecto = %3")
                               .arg(balances, QString::number(empresa), sql::quotedString(centro));
    // The weighted total by which each weighted balance is divided. With balances 300 and 100,
    // each weighted at 50, it is (300*50 + 100*50)/100 = 200, and the shares are 150*100/200 = 75
    // and 50*100/200 = 25.
    const QString total = QStringLiteral("(SELECT Sum(B.Saldo * R.PorcentajeReparto) / 100 ") + shares + u')';

    // Weighted balances that cancel out leave nothing to divide by; the
    // database would only name the division.
    m_query->Close();
    // Count leaves out nulls, so it tells "no direct centre has a balance", where the sum is null,
    // from "the balances add up to 0".
    m_query->SetSQLText(QStringLiteral("SELECT Count(B.Saldo), Sum(B.Saldo * R.PorcentajeReparto) / 100 ") + shares);
    m_query->Open();
    const bool anyBalance = m_query->Fields().at(0)->AsInteger() > 0;
    // Balances of 300 and -300 with equal weights are stopped here. With no balance at all the
    // insert goes ahead, and its null shares are deleted at the end of Execute.
    const bool zero = anyBalance && m_query->Fields().at(1)->AsCurrency() == Currency();
    m_query->Close();
    if (zero)
        RaiseStop(QStringLiteral("No se puede repartir el centro indirecto %1: el saldo de sus cuentas de fórmula "
                                 "(%2) en los centros directos suma 0")
                      .arg(centro.trimmed(), formula.trimmed()));

    // The statement is joined with + and not arg, because `total` and `shares` already hold the
    // formula's text. The cast makes the division a floating-point one, so the percentage keeps
    // its decimals.
    m_query->SetSQLText(QStringLiteral("INSERT INTO #REPARTO (CentroIndirecto, CentroDirecto, PorcentajeReparto) "
                                       "SELECT R.CentroIndirecto, R.CentroDirecto, CAST(B.Saldo * R.PorcentajeReparto "
                                       "/ 100 AS float) * 100 / ")
        + total + u' ' + shares + QStringLiteral(" ORDER BY R.CentroIndirecto"));
    m_query->ExecSQL();
}

// ---- TLDGSaldosCuentas

TLDGSaldosCuentas::TLDGSaldosCuentas(QObject *owner, TfwConnection *connection)
    : QObject(owner)
{
    m_connection = QueryConnection(this, connection);
    m_query = new TfwQuery(this);
    m_query->SetDBConnection(m_connection);
    // Given the same connection as m_query: the second statement of Load reads the temporary table
    // that this object fills, and another session wouldn't see it.
    m_allocation = new TLDGAnaliticaRepartoCentrosIndirectos(this, m_connection);
}

void TLDGSaldosCuentas::readRows(std::vector<Row> &rows)
{
    // Runs the statement the caller has set and reads the columns by position: code, debit,
    // credit. Rows are appended, so the caller must pass an empty vector; Load sees to that
    // through Unload.
    m_query->Open();
    for (m_query->First(); !m_query->Eof(); m_query->Next())
        rows.push_back({m_query->Fields().at(0)->AsString(), m_query->Fields().at(1)->AsCurrency(),
            m_query->Fields().at(2)->AsCurrency()});
    m_query->Close();
    // Look-ups go by exact code, in this order; the statement leaves the
    // order to the database's fastest grouping.
    std::sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) { return a.cuenta < b.cuenta; });
}

void TLDGSaldosCuentas::Load(qint16 empresa, qint16 ejercicio, quint16 desdeMes, quint16 hastaMes,
    const QString &niveles, const QString &centro, bool imputarIndirectos, const QString &proyecto,
    const QString &filtroCuenta, const QString &empresas)
{
    // Clears both row sets and the flags, so nothing of an earlier load mixes with this one.
    Unload();
    const TfwHourglass hourglass;
    const SaldosClosingQuery closing(m_query);
    const bool analytics = CompanySettings(*m_connection, empresa)->ContableAnaliticaActivada;

    // The conditions are built apart because two statements use them. Levels, account and project
    // go into both; the centre goes only into the first, since in the second it must apply to the
    // direct centre that receives the share.
    const QString levels = AccountLevelsFilter(niveles, QStringLiteral("LDGCuentasSaldos"));
    const QString account = filtroCuenta.trimmed().isEmpty()
        ? QString()
        : saldosFilter(filtroCuenta, QStringLiteral("LDGCuentasSaldos.Cuenta"), FilterFieldType::String, true);
    const QString centre = analytics && !centro.trimmed().isEmpty()
        ? saldosFilter(centro, QStringLiteral("LDGCuentasSaldos.Centro"), FilterFieldType::String, false)
        : QString();
    const QString project = analytics && !proyecto.trimmed().isEmpty()
        ? QStringLiteral("LDGCuentasSaldos.Proyecto = ") + sql::quotedString(proyecto)
        : QString();
    // What both statements have in common, so that direct and allocated amounts cover the same
    // companies, year, state and months.
    const QString common = saldosCompanies(empresa, empresas, QStringLiteral("LDGCuentasSaldos"))
        + QStringLiteral(" AND LDGCuentasSaldos.Ejercicio = %1 AND LDGCuentasSaldos.Estado = 1 AND ")
              .arg(int(ejercicio))
        + saldosMonths(desdeMes, hastaMes);
    // Account codes are digits: grouped and sorted by their code points, not
    // through the case- and accent-blind collation of text columns.
    const QString code = QStringLiteral("LDGCuentasSaldos.Cuenta COLLATE Latin1_General_BIN2");
    const QString groupBy = QStringLiteral(" GROUP BY ") + code;

    QString sql = QStringLiteral("SELECT ") + code
        + QStringLiteral(" AS Cuenta, Sum(Debe) AS DEBE, Sum(Haber) AS HABER FROM LDGCuentasSaldos WHERE ") + common;
    saldosAnd(sql, levels);
    saldosAnd(sql, account);
    saldosAnd(sql, centre);
    saldosAnd(sql, project);
    m_query->SetSQLText(sql + groupBy);
    readRows(m_direct);
    m_loaded = true;

    // Without a centre filter the first statement has already summed the rows of all centres, the
    // indirect ones included, so adding shares would count them twice.
    if (!analytics || centro.trimmed().isEmpty() || !imputarIndirectos)
        return;
    // Must run before the second statement is opened, as it fills the table joined there and the
    // list of indirect centres.
    m_allocation->Execute(empresa, ejercicio, desdeMes, hastaMes);
    m_allocationLoaded = true;
    const std::vector<QString> &indirect = m_allocation->IndirectCentres();
    // With no indirect centre the IN list below would be empty, which is not valid SQL; the direct
    // rows are then the whole result.
    if (indirect.empty())
        return;
    // Only the rows of the indirect centres, named in the condition so that
    // the scan leaves the other centres' rows out; each takes every share of
    // its centre onto a direct centre of the filter (an indirect centre with
    // no such share has nothing to give). The rows are summed per account
    // and centre first, so that they are read once whatever the number of
    // shares, and each share applies to its centre's exact sums.
    QStringList codes;
    for (const QString &centre : indirect)
        codes << sql::quotedString(centre);
    // The same filter text as for the direct rows, now applied to the centre that receives the
    // share.
    const QString direct
        = saldosFilter(centro, QStringLiteral("#Reparto.CentroDirecto"), FilterFieldType::String, false);
    QString directCondition;
    saldosAnd(directCondition, direct);
    // Grouped by centre as well as account, because each indirect centre has its own percentages.
    QString centreSums = QStringLiteral("SELECT ") + code
        + QStringLiteral(" AS Cuenta, LDGCuentasSaldos.Centro, Sum(Debe) AS Debe, Sum(Haber) AS Haber FROM "
                         "LDGCuentasSaldos WHERE ")
        + common + QStringLiteral(" AND LDGCuentasSaldos.Centro IN (") + codes.join(QStringLiteral(", ")) + u')';
    saldosAnd(centreSums, levels);
    saldosAnd(centreSums, account);
    saldosAnd(centreSums, project);
    centreSums += groupBy + QStringLiteral(", LDGCuentasSaldos.Centro");
    // If an account has a debit of 200 in an indirect centre that gives 75 percent to A and 25 to
    // B, a filter on A yields 150 and a filter on both yields 200. Both sides of the join name the
    // database's collation, because the columns of a temporary table may take that of tempdb, and
    // the server refuses to compare two that conflict.
    sql = QStringLiteral("SELECT S.Cuenta, Sum(S.Debe*#Reparto.PorcentajeReparto/100) AS DEBE, "
                         "Sum(S.Haber*#Reparto.PorcentajeReparto/100) AS HABER FROM (")
        + centreSums
        + QStringLiteral(") S INNER JOIN #Reparto ON (S.Centro COLLATE database_default = #Reparto.CentroIndirecto "
                         "COLLATE database_default")
        + directCondition + QStringLiteral(") GROUP BY S.Cuenta");
    m_query->SetSQLText(sql);
    readRows(m_allocated);
}

void TLDGSaldosCuentas::Unload()
{
    // The figures of the last Locate are cleared too, so that they don't outlive the rows they
    // came from.
    m_query->Close();
    m_direct.clear();
    m_allocated.clear();
    m_loaded = false;
    m_allocationLoaded = false;
    m_debe = Currency();
    m_haber = Currency();
}

bool TLDGSaldosCuentas::Locate(const QString &cuenta)
{
    m_debe = Currency();
    m_haber = Currency();
    bool found = false;
    // Adds the row of one set, if the code is there. The search relies on the order readRows
    // leaves, and the equality test turns down the next higher code, which is where a miss lands.
    const auto add = [&](const std::vector<Row> &rows) {
        const auto it = std::lower_bound(
            rows.begin(), rows.end(), cuenta, [](const Row &row, const QString &code) { return row.cuenta < code; });
        if (it == rows.end() || it->cuenta != cuenta)
            return;
        m_debe = m_debe + it->debe;
        m_haber = m_haber + it->haber;
        found = true;
    };
    // With 100 of direct debit and 150 allocated, Debe becomes 250. An account present in only one
    // of the sets still counts as found.
    add(m_direct);
    if (m_allocationLoaded)
        add(m_allocated);
    return found;
}

// ---- TLDGSaldoGrupoCuentas

TLDGSaldoGrupoCuentas::TLDGSaldoGrupoCuentas(QObject *owner, TfwConnection *connection)
    : QObject(owner)
{
    // One connection serves the list, both calculators and the title look-up.
    TfwConnection *used = QueryConnection(this, connection);
    m_query = new TfwQuery(this);
    m_query->SetDBConnection(used);
    m_year = new TLDGSaldosCuentas(this, used);
    m_previous = new TLDGSaldosCuentas(this, used);
    m_exists = new TLDGExisteCuenta(this, used, 0);
}

TfwQuery *TLDGSaldoGrupoCuentas::Open(qint16 empresa, qint16 ejercicio, quint16 desdeMes, quint16 hastaMes,
    const QString &centro, bool imputarIndirectos, const QString &proyecto, const QString &prefijo,
    const QString &empresas)
{
    // Titles are looked up in the main company, even when the list also covers further ones.
    m_exists->SetCompany(empresa);
    m_query->Close();
    // The list comes from the chart of accounts and not from the balances, so accounts without
    // movements appear too, with a balance of zero. Prefix "43" takes 43, 430 and 4300001, and a
    // code found in several companies comes once.
    m_query->SetSQLText(QStringLiteral("SELECT Distinct Cuenta FROM LDGCuentas WHERE ( ")
        + saldosCompanies(empresa, empresas, QStringLiteral("LDGCuentas"))
        + QStringLiteral(" AND SUBSTRING(Cuenta, 1, %1) = ").arg(prefijo.size()) + sql::quotedString(prefijo)
        + QStringLiteral(" ) ORDER BY Cuenta"));
    m_query->Open();
    // With no accounts the loads are skipped. The calculators may then keep rows of an earlier
    // call, but Cuenta is empty and the balances come out as zero.
    if (!m_query->IsEmpty()) {
        m_year->Load(
            empresa, ejercicio, desdeMes, hastaMes, QString(), centro, imputarIndirectos, proyecto, prefijo, empresas);
        // The same months one year earlier: 2024 is compared with 2023. The two loads must follow
        // one another, because each rebuilds the temporary table on the shared connection; the
        // first has read its rows by then.
        m_previous->Load(empresa, qint16(ejercicio - 1), desdeMes, hastaMes, QString(), centro, imputarIndirectos,
            proyecto, prefijo, empresas);
    }
    // The query stays open and belongs to this object. Its current row decides what Cuenta, Titulo
    // and both balances answer, so the caller steps through it and asks at each row.
    return m_query;
}

QString TLDGSaldoGrupoCuentas::Cuenta() const
{
    // Tested before the field is read: there is no current account before Open or past the last
    // row.
    if (!m_query->Active() || m_query->Eof())
        return QString();
    return m_query->Fields().at(0)->AsString();
}

QString TLDGSaldoGrupoCuentas::Titulo() const
{
    QString titulo;
    m_exists->Execute(Cuenta(), titulo);
    return titulo;
}

Currency TLDGSaldoGrupoCuentas::balanceOf(TLDGSaldosCuentas *calculator) const
{
    // Looks the current code up afresh on each call, so the result follows the cursor. An account
    // without rows in that year gives zero.
    const QString code = Cuenta();
    if (code.isEmpty() || !calculator->Locate(code))
        return Currency();
    return calculator->Saldo();
}

Currency TLDGSaldoGrupoCuentas::Saldo() const
{
    return balanceOf(m_year);
}

Currency TLDGSaldoGrupoCuentas::SaldoAnterior() const
{
    // Has its own calculator, so the two balances of a row can be asked for in either order.
    return balanceOf(m_previous);
}

} // namespace talvo
