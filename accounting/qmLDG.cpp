#include "accounting/qmLDG.h"

#include <QDateTime>
#include <QVariant>
#include <algorithm>

#include "accounting/LedgerQueries.h"
#include "accounting/dmLDG.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFilterParser.h"
#include "framework/data/fwSession.h"
#include "framework/data/fwTransaction.h"
#include "platform/sql/SqlLiteral.h"
#include "shell/core/AccountCodes.h"
#include "shell/core/ViewRegeneration.h"
#include "platform/dataset/core/Field.h"
#include "platform/dataset/sql/SqlDataSet.h"

namespace talvo {

using ledger::OpenOrRequery;
using ledger::QueryConnection;

namespace {

QDateTime dayStart(const QDate &date)
{
    return QDateTime(date, QTime(0, 0));
}

Currency currencyOf(const dataset::Field *field)
{
    return field->IsNull() ? Currency() : field->AsCurrency();
}

// The two sums of the first row of an open balance statement.
void readTotals(TfwQuery &query, TDebeHaber &totales)
{
    if (query.IsEmpty())
        return;
    totales.Debe = currencyOf(query.Fields().at(0));
    totales.Haber = currencyOf(query.Fields().at(1));
}

class StatusText final {
public:
    explicit StatusText(const QString &text) { ShowRegenerationStatus(text); }
    ~StatusText() { ShowRegenerationStatus(QString()); }
    StatusText(const StatusText &) = delete;
    StatusText &operator=(const StatusText &) = delete;
};

// The roll-up of the summary to every account prefix of one to six
// characters, then the summary's own rows.
QString accountBalancesViewSql()
{
    QString sql = QStringLiteral("CREATE VIEW LDGCuentasSaldos AS ");
    for (int n = 1; n <= 6; ++n) {
        const QString prefix = QStringLiteral("SUBSTRING(Cuenta, 1, %1)").arg(n);
        sql += QStringLiteral("SELECT Empresa, Ejercicio, Estado, %1 AS Cuenta, Centro, Proyecto, Mes, "
                              "Sum(Debe) AS Debe, Sum(Haber) AS Haber FROM LDGSubcuentasSaldos WITH (NOEXPAND) "
                              "GROUP BY Empresa, Ejercicio, Estado, %1, Centro, Proyecto, Mes UNION ")
                   .arg(prefix);
    }
    sql += QStringLiteral("SELECT Empresa, Ejercicio, Estado, Cuenta, Centro, Proyecto, Mes, Debe, Haber "
                          "FROM LDGSubcuentasSaldos WITH (NOEXPAND)");
    return sql;
}

} // namespace

// ---- TLDGQueryObject

TLDGQueryObject::TLDGQueryObject(QObject *owner, TfwConnection *connection, const QString &sql)
    : QObject(owner)
{
    m_connection = QueryConnection(this, connection);
    m_query = new TfwQuery(this);
    m_query->SetDBConnection(m_connection);
    m_query->SetSQLText(sql);
    m_query->Prepare();
}

void TLDGQueryObject::SetCompanyParam()
{
    if (dataset::SqlParameter *p = m_query->FindParam(QStringLiteral("PARAM_EMPRESA")))
        p->setValue(int(CurrentCompany));
}

void TLDGQueryObject::Run()
{
    OpenOrRequery(*m_query);
}

QVariant TLDGQueryObject::FirstValue() const
{
    if (m_query->IsEmpty())
        return QVariant();
    const dataset::Field *f = m_query->Fields().at(0);
    return f->IsNull() ? QVariant() : f->Value();
}

// ---- TLDGBuscarEjercicio

TLDGBuscarEjercicio::TLDGBuscarEjercicio(QObject *owner, TfwConnection *connection)
    : TLDGQueryObject(owner, connection,
        QStringLiteral("SELECT Ejercicio FROM LDGEjercicios WHERE Empresa = :PARAM_EMPRESA"
                       " AND FechaApertura <= :PARAM_FECHA1 AND FechaCierre >= :PARAM_FECHA2"))
{
}

qint16 TLDGBuscarEjercicio::Execute(bool raiseIfNone, const QDate &fecha)
{
    SetCompanyParam();
    m_query->ParamByName(QStringLiteral("PARAM_FECHA1"))->setValue(dayStart(fecha));
    m_query->ParamByName(QStringLiteral("PARAM_FECHA2"))->setValue(dayStart(fecha));
    Run();
    const QVariant year = FirstValue();
    if (year.isNull()) {
        if (raiseIfNone)
            RaiseNoFiscalYearForDate(fecha);
        return 0;
    }
    return qint16(year.toInt());
}

// ---- balances

void RegenerateLedgerBalanceViews(TfwConnection &connection)
{
    const StatusText status(QStringLiteral("Regenerando Saldos..."));
    TfwDBCommand command;
    command.SetDBConnection(&connection);
    command.SetCommandTimeout(0);
    const auto run = [&command](const QString &sql) {
        command.SetCommandText(sql);
        command.Execute();
    };
    const auto runIgnoringErrors = [&run](const QString &sql) {
        try {
            run(sql);
        } catch (const std::exception &) {
            // The view may not exist yet.
        }
    };
    TfwTransaction transaction(connection);
    run(QStringLiteral("SET QUOTED_IDENTIFIER ON"));
    runIgnoringErrors(QStringLiteral("DROP VIEW LDGSubcuentasSaldos"));
    run(QStringLiteral("CREATE VIEW LDGSubcuentasSaldos (Empresa, Ejercicio, Estado, Cuenta, Centro, Proyecto, Mes, "
                       "Debe, Haber, Apuntes) WITH SCHEMABINDING AS SELECT L.Empresa, L.Ejercicio, C.Estado, "
                       "L.Cuenta, L.Centro, L.Proyecto, C.Mes, Sum(L.Debe), Sum(L.Haber), count_big(*) "
                       "FROM dbo.LDGAsientosLin L INNER JOIN dbo.LDGAsientosCab C ON L.Empresa = C.Empresa "
                       "AND L.Ejercicio = C.Ejercicio AND L.Numero = C.Numero "
                       "GROUP BY L.Empresa, L.Ejercicio, C.Estado, L.Cuenta, L.Centro, L.Proyecto, C.Mes"));
    run(QStringLiteral("CREATE UNIQUE CLUSTERED INDEX LDGSubcuentasSaldos_INDEX ON LDGSubcuentasSaldos "
                       "(Empresa, Ejercicio, Estado, Cuenta, Centro, Proyecto, Mes)"));
    // Here the view is a summary table the statements above leave alone:
    // it is rebuilt from its definition.
    run(QStringLiteral("EXEC talvo_summary_rebuild ") + sql::quotedString(QStringLiteral("LDGSubcuentasSaldos")));
    runIgnoringErrors(QStringLiteral("DROP VIEW LDGCuentasSaldos"));
    run(accountBalancesViewSql());
    transaction.Commit();
}

TLDGSaldoActualSubCuenta::TLDGSaldoActualSubCuenta(QObject *owner, TfwConnection *connection)
    : TLDGQueryObject(owner, connection,
        QStringLiteral("SELECT Sum(S.DEBE) AS DEBE, Sum(S.HABER) AS HABER FROM LDGSubcuentasSaldos S WITH (NOEXPAND) "
                       "INNER JOIN LDGEjercicios E ON S.Empresa = E.Empresa AND S.Ejercicio = E.Ejercicio "
                       "WHERE S.Empresa = :PARAM_EMPRESA AND E.Estado = 0 AND S.Estado = 1 "
                       "AND S.Cuenta = :PARAM_CUENTA"))
{
}

void TLDGSaldoActualSubCuenta::Execute(int empresa, const QString &cuenta, TDebeHaber &totales)
{
    totales = TDebeHaber();
    m_query->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(empresa);
    m_query->ParamByName(QStringLiteral("PARAM_CUENTA"))->setValue(cuenta);
    Run();
    readTotals(*m_query, totales);
}

TLDGSaldoSubCuenta::TLDGSaldoSubCuenta(QObject *owner, TfwConnection *connection)
    : TLDGQueryObject(owner, connection,
        QStringLiteral("SELECT Sum(S.DEBE) AS DEBE, Sum(S.HABER) AS HABER FROM LDGSubcuentasSaldos S WITH (NOEXPAND) "
                       "WHERE S.Empresa = :PARAM_EMPRESA AND S.Estado = 1 AND S.Ejercicio = :PARAM_EJERCICIO "
                       "AND S.Mes >= :PARAM_DESDE_MES AND S.Mes <= :PARAM_HASTA_MES AND S.Cuenta = :PARAM_CUENTA"))
{
}

void TLDGSaldoSubCuenta::Execute(
    int empresa, const QString &cuenta, quint16 ejercicio, quint16 desdeMes, quint16 hastaMes, TDebeHaber &totales)
{
    totales = TDebeHaber();
    m_query->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(empresa);
    m_query->ParamByName(QStringLiteral("PARAM_CUENTA"))->setValue(cuenta);
    m_query->ParamByName(QStringLiteral("PARAM_EJERCICIO"))->setValue(int(ejercicio));
    m_query->ParamByName(QStringLiteral("PARAM_DESDE_MES"))->setValue(int(desdeMes));
    m_query->ParamByName(QStringLiteral("PARAM_HASTA_MES"))->setValue(int(hastaMes));
    Run();
    readTotals(*m_query, totales);
}

TLDGSaldoActualCuentas::TLDGSaldoActualCuentas(QObject *owner, TfwConnection *connection)
    : QObject(owner)
{
    m_connection = QueryConnection(this, connection);
    m_query = new TfwQuery(this);
    m_query->SetDBConnection(m_connection);
}

void TLDGSaldoActualCuentas::Load(qint16 empresa, const QString &niveles, const QString &filtroCuenta)
{
    m_query->Close();
    Unload();
    QString where = QStringLiteral("S.Empresa = %1 AND E.Estado = 0 AND S.Estado = 1").arg(int(empresa));
    const QString levels = AccountLevelsFilter(niveles, QStringLiteral("S"));
    if (!levels.isEmpty())
        where += QStringLiteral(" AND ( ") + levels + QStringLiteral(" )");
    if (!filtroCuenta.trimmed().isEmpty()) {
        TfwFieldFilterParser parser;
        parser.SetUseFieldNameAsIs(true);
        if (parser.Parse(filtroCuenta, QStringLiteral("S.Cuenta"), FilterFieldType::String, QString(), true)
            && !parser.SQLText().isEmpty())
            where += QStringLiteral(" AND ( ") + parser.SQLText() + QStringLiteral(" )");
    }
    m_query->SetSQLText(
        QStringLiteral("SELECT S.Cuenta, Sum(DEBE) AS DEBE, Sum(HABER) AS HABER FROM LDGSubcuentasSaldos S WITH "
                       "(NOEXPAND) JOIN LDGEjercicios E ON (S.Empresa = E.Empresa AND S.Ejercicio "
                       "= E.Ejercicio) WHERE ( ")
        + where + QStringLiteral(" ) GROUP BY S.Cuenta ORDER BY S.Cuenta"));
    OpenOrRequery(*m_query);
    for (m_query->First(); !m_query->Eof(); m_query->Next())
        m_rows.push_back({m_query->Fields().at(0)->AsString(), currencyOf(m_query->Fields().at(1)),
            currencyOf(m_query->Fields().at(2))});
    // The statement orders by the database's collation; the look-ups go by
    // exact code.
    std::sort(m_rows.begin(), m_rows.end(), [](const Row &a, const Row &b) { return a.cuenta < b.cuenta; });
    m_loaded = true;
    First();
    m_query->Close();
}

QString TLDGSaldoActualCuentas::LastSQL() const
{
    return m_query->SQL().Text();
}

void TLDGSaldoActualCuentas::Unload()
{
    m_query->Close();
    m_rows.clear();
    m_loaded = false;
    m_pos = 0;
    m_debe = Currency();
    m_haber = Currency();
}

void TLDGSaldoActualCuentas::takeCurrent()
{
    m_debe = Currency();
    m_haber = Currency();
    if (m_pos < m_rows.size()) {
        m_debe = m_rows[m_pos].debe;
        m_haber = m_rows[m_pos].haber;
    }
}

bool TLDGSaldoActualCuentas::Locate(const QString &cuenta)
{
    m_debe = Currency();
    m_haber = Currency();
    const auto it = std::lower_bound(
        m_rows.begin(), m_rows.end(), cuenta, [](const Row &row, const QString &code) { return row.cuenta < code; });
    if (it == m_rows.end() || it->cuenta != cuenta)
        return false;
    m_pos = size_t(it - m_rows.begin());
    takeCurrent();
    return true;
}

void TLDGSaldoActualCuentas::First()
{
    m_pos = 0;
    takeCurrent();
}

void TLDGSaldoActualCuentas::Next()
{
    if (m_pos < m_rows.size())
        ++m_pos;
    takeCurrent();
}

bool TLDGSaldoActualCuentas::Eof() const
{
    return !m_loaded || m_pos >= m_rows.size();
}

QString TLDGSaldoActualCuentas::Cuenta() const
{
    return m_pos < m_rows.size() ? m_rows[m_pos].cuenta : QString();
}

} // namespace talvo
