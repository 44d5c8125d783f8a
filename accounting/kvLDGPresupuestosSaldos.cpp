/*
 * Sums the budgeted debit and credit per account in one query and then answers for single accounts
 * from memory. Load builds the conditions, reads one row per code and sorts the rows; Locate finds
 * a code by binary search and sets the figures that Debe and Haber return. Those figures therefore
 * belong to the last Locate, and a new Load or a Release clears them with the rows.
 */
#include "accounting/kvLDGPresupuestosSaldos.h"

#include <algorithm>

#include "accounting/LedgerQueries.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFilterParser.h"
#include "framework/forms/core/fwCursor.h"
#include "platform/dataset/core/Field.h"
#include "platform/sql/SqlLiteral.h"
#include "shell/core/AccountCodes.h"
#include "shell/core/CompanyParameters.h"

namespace talvo {

namespace {

const QString kBudgetView = QStringLiteral("LDGCuentasPresupuestoAcum");

// The filter parser's condition for `field`; empty when it refuses the text.
QString budgetFilter(const QString &text, const QString &field, FilterFieldType type, bool contains)
{
    // `field` already carries the view's name, so the parser is told to use it as it stands.
    TfwFieldFilterParser parser;
    parser.SetUseFieldNameAsIs(true);
    if (!parser.Parse(text, field, type, QString(), contains))
        return QString();
    return parser.SQLText();
}

void budgetAnd(QString &sql, const QString &condition)
{
    // An empty condition adds nothing, so callers needn't test first. The parentheses keep an OR
    // inside the condition from reaching past the AND.
    if (!condition.isEmpty())
        sql += QStringLiteral(" AND (") + condition + QStringLiteral(") ");
}

// Closes the query on every exit of a load.
class BudgetClosingQuery final {
public:
    explicit BudgetClosingQuery(TfwQuery *query)
        : m_query(query)
    {
    }
    ~BudgetClosingQuery() { m_query->Close(); }
    BudgetClosingQuery(const BudgetClosingQuery &) = delete;
    BudgetClosingQuery &operator=(const BudgetClosingQuery &) = delete;

private:
    TfwQuery *m_query;
};

} // namespace

TLDGPresupuestosSaldosCuentas::TLDGPresupuestosSaldosCuentas(QObject *owner, TfwConnection *connection)
    : QObject(owner)
{
    m_connection = ledger::QueryConnection(this, connection);
    m_query = new TfwQuery(this);
    m_query->SetDBConnection(m_connection);
}

void TLDGPresupuestosSaldosCuentas::Load(qint16 empresa, qint16 ejercicio, quint16 primerMes, quint16 ultimoMes,
    const QString &niveles, const QString &centro, const QString &proyecto, const QString &filtroCuenta,
    const QString &otrasEmpresas)
{
    // The old rows go first: if this load fails, IsLoaded stays false and no figures of the
    // previous load remain.
    Release();
    const TfwHourglass hourglass;
    const BudgetClosingQuery closing(m_query);
    // The setting of `empresa` decides for the whole load, even when further companies are added.
    const bool analytics = CompanySettings(*m_connection, empresa)->ContableAnaliticaActivada;

    // The companies become one filter text: 3 with "5|7" gives "3|5|7".
    QString companies = QString::number(empresa);
    if (!otrasEmpresas.trimmed().isEmpty())
        companies += u'|' + otrasEmpresas.trimmed();
    // Both ends count: 3 to 6 takes four months.
    const QString months = primerMes == ultimoMes
        ? kBudgetView + QStringLiteral(".Mes = %1").arg(primerMes)
        : kBudgetView + QStringLiteral(".Mes BETWEEN %1 AND %2").arg(primerMes).arg(ultimoMes);
    QString extra;
    budgetAnd(extra, AccountLevelsFilter(niveles, kBudgetView));
    if (!filtroCuenta.trimmed().isEmpty())
        budgetAnd(
            extra, budgetFilter(filtroCuenta, kBudgetView + QStringLiteral(".Cuenta"), FilterFieldType::String, true));
    if (analytics && !centro.trimmed().isEmpty())
        budgetAnd(extra, budgetFilter(centro, kBudgetView + QStringLiteral(".Centro"), FilterFieldType::String, false));
    if (analytics && !proyecto.trimmed().isEmpty())
        budgetAnd(extra, kBudgetView + QStringLiteral(".Proyecto = ") + sql::quotedString(proyecto));
    // Account codes are digits: grouped by their code points, not through
    // the case- and accent-blind collation of text columns.
    const QString code = kBudgetView + QStringLiteral(".Cuenta COLLATE Latin1_General_BIN2");
    // One row per code, summed over the chosen companies, months, centres and projects. `extra` is
    // either empty or starts with its own AND, so it can follow the months directly.
    m_query->SetSQLText(QStringLiteral("SELECT ") + code
        + QStringLiteral(" AS Cuenta, Sum(Debe) AS DEBE, Sum(Haber) AS HABER\nFROM ") + kBudgetView
        + QStringLiteral(" \nWHERE ( ")
        + budgetFilter(companies, kBudgetView + QStringLiteral(".Empresa"), FilterFieldType::Integer, false)
        + QStringLiteral(" ) AND ") + kBudgetView + QStringLiteral(".Ejercicio = %1").arg(int(ejercicio))
        + QStringLiteral("\n      AND ") + months + QStringLiteral("\n\t    ") + extra + QStringLiteral("\nGROUP BY ")
        + code);
    m_query->Open();
    for (m_query->First(); !m_query->Eof(); m_query->Next())
        m_rows.push_back({m_query->Fields().at(0)->AsString(), m_query->Fields().at(1)->AsCurrency(),
            m_query->Fields().at(2)->AsCurrency()});
    // Locate needs exactly this order, that of QString's operator<. The statement asks for none,
    // so the rows can't be used as they arrive.
    std::sort(m_rows.begin(), m_rows.end(), [](const Row &a, const Row &b) { return a.cuenta < b.cuenta; });
    m_loaded = true;
}

bool TLDGPresupuestosSaldosCuentas::Locate(const QString &cuenta)
{
    // Cleared before the search, so that a miss doesn't leave the figures of the previous account.
    m_debe = Currency();
    m_haber = Currency();
    // Finds the first code not below the one sought, which may be another: with 430, 4300001 and
    // 431 loaded, a search for 4300 stops at 4300001, and the comparison below turns it down.
    const auto it = std::lower_bound(
        m_rows.begin(), m_rows.end(), cuenta, [](const Row &row, const QString &c) { return row.cuenta < c; });
    if (it == m_rows.end() || it->cuenta != cuenta)
        return false;
    m_debe = it->debe;
    m_haber = it->haber;
    return true;
}

void TLDGPresupuestosSaldosCuentas::Release()
{
    m_query->Close();
    m_rows.clear();
    m_loaded = false;
    m_debe = Currency();
    m_haber = Currency();
}

} // namespace talvo
