#include "accounting/kvLDGIntercambioCuentas.h"

#include <array>

#include "accounting/dmLDG.h"
#include "accounting/LedgerQueries.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSQL.h"
#include "framework/forms/data/fwDBUtils.h"
#include "framework/forms/data/fwMemData.h"
#include "platform/sql/SqlSession.h"

namespace talvo {

namespace {

struct AccountColumn {
    const char *table;
    const char *column;
};

// Every account column outside the chart, in the order they are rewritten.
constexpr std::array<AccountColumn, 9> kAccountColumns {{
    {"LDGAsientosLin", "Cuenta"},
    {"LDGFacturasCab", "Cuenta"},
    {"LDGInmovilizado", "CuentaInmovilizado"},
    {"LDGInmovilizado", "CuentaAcumulado"},
    {"LDGInmovilizado", "CuentaDotacion"},
    {"Clientes", "CuentaContable"},
    {"Proveedores", "CuentaContable"},
    {"Bancos", "CuentaContable"},
    {"Efectos", "Cuenta"},
}};

constexpr int kNewCodeMaxLength = 12;

TfwConnection *ownedConnection(QObject *owner, TfwConnection *connection)
{
    TfwConnection *c = connection ? connection : new TfwConnection(owner);
    c->SetCommandTimeout(0);
    return c;
}

void openIfClosed(TfwConnection &connection)
{
    if (!connection.Connected())
        connection.Open();
}

} // namespace

// ---- group queries

TLDGExistenSubCuentasGrupo::TLDGExistenSubCuentasGrupo(QObject *owner, TfwConnection *connection)
    : TLDGExistenSubCuentasGrupo(owner, connection,
        QStringLiteral("SELECT Cuenta, Titulo FROM LDGCuentas WHERE Empresa = :PARAM_EMPRESA "
                       "AND LEN(Cuenta) > 6 AND Cuenta LIKE :PARAM_GRUPO"))
{
}

TLDGExistenSubCuentasGrupo::TLDGExistenSubCuentasGrupo(QObject *owner, TfwConnection *connection, const QString &sql)
    : QObject(owner)
    , m_query(new TfwQuery(this))
{
    m_query->SetDBConnection(ledger::QueryConnection(this, connection));
    m_query->SetSQLText(sql);
}

TfwQuery *TLDGExistenSubCuentasGrupo::Open(int empresa, const QString &group)
{
    m_query->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(empresa);
    m_query->ParamByName(QStringLiteral("PARAM_GRUPO"))->setValue(QString(group + u'%'));
    ledger::OpenOrRequery(*m_query);
    return m_query;
}

TLDGExistenCuentasGrupo::TLDGExistenCuentasGrupo(QObject *owner, TfwConnection *connection)
    : TLDGExistenSubCuentasGrupo(owner, connection,
        QStringLiteral("SELECT Cuenta, Titulo FROM LDGCuentas WHERE Empresa = :PARAM_EMPRESA "
                       "AND Cuenta LIKE :PARAM_GRUPO ORDER BY Cuenta DESC"))
{
}

// ---- one account

TLDGIntercambioCuentas::TLDGIntercambioCuentas(QObject *owner, TfwConnection *connection)
    : QObject(owner)
    , m_connection(ownedConnection(this, connection))
    // Each call names the company it works for.
    , m_accounts(TfwDataComponent::Create<TdcLDGCuentas>(this, QString(), m_connection, TfwContext {}))
{
}

void TLDGIntercambioCuentas::checkAccounts(
    const QString &origin, const QString &target, int empresa, TAccountCheck check)
{
    if (origin == target)
        RaiseStop(QStringLiteral("La Cuenta Destino: ") + target
            + QStringLiteral(" no puede ser igual a la Cuenta Origen: ") + origin);
    openIfClosed(*m_connection);
    if (check == TAccountCheck::Check) {
        m_accounts->SetContext(TfwContext {.Company = empresa});
        m_accounts->SelectByPKInCompanyOrRaise(empresa, origin);
        m_accounts->SelectByPKInCompanyOrRaise(empresa, target);
    }
}

int TLDGIntercambioCuentas::Exchange(const QString &origin, const QString &target, int empresa, TAccountCheck check)
{
    checkAccounts(origin, target, empresa, check);
    int changed = 0;
    for (const AccountColumn &c : kAccountColumns)
        changed += updateAccountColumn(QLatin1String(c.table), QLatin1String(c.column), origin, target, empresa);
    return changed;
}

int TLDGIntercambioCuentas::ExchangeInPeriod(const QString &origin, const QString &target, int empresa,
    const QDate &dateFrom, const QDate &dateTo, TAccountCheck check)
{
    checkAccounts(origin, target, empresa, check);
    // Journal lines follow the date of their entry's header.
    int changed = m_connection->ADOConnection().execute(
        QStringLiteral("UPDATE LDGAsientosLin SET Cuenta = :TARGET WHERE Empresa = :EMPRESA AND Cuenta = :ORIGIN "
                       "AND EXISTS (SELECT 1 FROM LDGAsientosCab C WHERE C.Empresa = LDGAsientosLin.Empresa "
                       "AND C.Ejercicio = LDGAsientosLin.Ejercicio AND C.Numero = LDGAsientosLin.Numero "
                       "AND C.Fecha BETWEEN %1 AND %2)")
            .arg(SqlDateTimeLiteral(dateFrom), SqlEndOfDayLiteral(dateTo)),
        {{QStringLiteral("TARGET"), target}, {QStringLiteral("EMPRESA"), empresa}, {QStringLiteral("ORIGIN"), origin}});
    changed += updateAccountColumnInPeriod(QStringLiteral("LDGFacturasCab"), QStringLiteral("Cuenta"),
        QStringLiteral("Fecha"), origin, target, empresa, dateFrom, dateTo);
    changed += updateAccountColumnInPeriod(QStringLiteral("Efectos"), QStringLiteral("Cuenta"),
        QStringLiteral("FechaFra"), origin, target, empresa, dateFrom, dateTo);
    return changed;
}

int TLDGIntercambioCuentas::updateAccountColumn(
    const QString &table, const QString &column, const QString &origin, const QString &target, int empresa)
{
    return m_connection->ADOConnection().execute(
        QStringLiteral("UPDATE %1 SET %2 = :TARGET WHERE Empresa = :EMPRESA AND %2 = :ORIGIN").arg(table, column),
        {{QStringLiteral("TARGET"), target}, {QStringLiteral("EMPRESA"), empresa}, {QStringLiteral("ORIGIN"), origin}});
}

int TLDGIntercambioCuentas::updateAccountColumnInPeriod(const QString &table, const QString &column,
    const QString &dateColumn, const QString &origin, const QString &target, int empresa, const QDate &dateFrom,
    const QDate &dateTo)
{
    return m_connection->ADOConnection().execute(
        QStringLiteral("UPDATE %1 SET %2 = :TARGET WHERE Empresa = :EMPRESA AND %2 = :ORIGIN AND %3 BETWEEN %4 AND %5")
            .arg(table, column, dateColumn, SqlDateTimeLiteral(dateFrom), SqlEndOfDayLiteral(dateTo)),
        {{QStringLiteral("TARGET"), target}, {QStringLiteral("EMPRESA"), empresa}, {QStringLiteral("ORIGIN"), origin}});
}

// ---- a group

TLDGIntercambioGrupoCuentas::TLDGIntercambioGrupoCuentas(QObject *owner, TfwConnection *connection)
    : QObject(owner)
    , m_connection(ownedConnection(this, connection))
    , m_results(new TfwMemoryDataSet(this))
    // Each call names the company it works for.
    , m_target(TfwDataComponent::Create<TdcLDGCuentas>(this, QString(), m_connection, TfwContext {}))
    , m_origin(TfwDataComponent::Create<TdcLDGCuentas>(this, QString(), m_connection, TfwContext {}))
    , m_subaccounts(new TLDGExistenSubCuentasGrupo(this, m_connection))
    , m_exchange(new TLDGIntercambioCuentas(this, m_connection))
{
    m_results->addFieldDef(QStringLiteral("CuentaOrigen"), dataset::FieldType::String, 12);
    m_results->addFieldDef(QStringLiteral("CuentaDestino"), dataset::FieldType::String, 12);
    m_results->addFieldDef(QStringLiteral("Titulo"), dataset::FieldType::String, 30);
    m_results->CreateTable();
    m_results->FieldByName(QStringLiteral("CuentaOrigen"))->setDisplayLabel(QStringLiteral("Cuenta Origen"));
    m_results->FieldByName(QStringLiteral("CuentaDestino"))->setDisplayLabel(QStringLiteral("Cuenta Destino"));
}

void TLDGIntercambioGrupoCuentas::CreateTargetAccount(int empresa, const QString &origin, const QString &target)
{
    openIfClosed(*m_connection);
    for (TdcLDGCuentas *accounts : {m_target, m_origin})
        accounts->SetContext(TfwContext {.Company = empresa});
    if (m_target->SelectByPKInCompany(empresa, target))
        return;
    m_origin->SelectByPKInCompanyOrRaise(empresa, origin);
    if (m_target->Active())
        m_target->Append();
    else
        m_target->OpenAndAppend();
    CopyRecordFields(m_origin->DataSet(), m_target->DataSet(), QString(), false);
    m_target->GetCompanyField()->setAsInteger(empresa);
    m_target->Cuenta->setAsString(target);
    m_target->Post();
}

void TLDGIntercambioGrupoCuentas::AddResultRow(const QString &origin, const QString &target, const QString &title)
{
    m_results->Append();
    m_results->FieldByName(QStringLiteral("CuentaOrigen"))->setAsString(origin);
    m_results->FieldByName(QStringLiteral("CuentaDestino"))->setAsString(target);
    m_results->FieldByName(QStringLiteral("Titulo"))->setAsString(title.left(30));
    m_results->Post();
}

void TLDGIntercambioGrupoCuentas::ExchangeGroup(int empresa, const QString &group, const QString &newGroup,
    TOldAccounts oldAccounts, IAccountExchangeProgress *progress)
{
    m_results->EmptyTable();
    openIfClosed(*m_connection);
    TfwQuery *rows = m_subaccounts->Open(empresa, group);
    if (rows->IsEmpty())
        return;
    struct ProgressScope {
        IAccountExchangeProgress *progress;
        ~ProgressScope()
        {
            if (progress)
                progress->End();
        }
    } scope {progress};
    if (progress) {
        progress->Begin(rows->RecordCount());
        progress->SetPhase(QStringLiteral("Intercambiando Cuentas"));
        progress->SetTask(group);
    }
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const QString code = rows->FieldByName(QStringLiteral("Cuenta"))->AsString();
        const QString title = rows->FieldByName(QStringLiteral("Titulo"))->AsString();
        if (progress)
            progress->SetTask(code);
        if (!newGroup.isEmpty()) {
            const QString newCode = newGroup + code.mid(newGroup.size(), kNewCodeMaxLength);
            if (newCode != code) {
                CreateTargetAccount(empresa, code, newCode);
                m_exchange->Exchange(code, newCode, empresa, TAccountCheck::Skip);
                if (oldAccounts == TOldAccounts::Delete && m_origin->SelectByPKInCompany(empresa, code))
                    m_origin->Delete();
                AddResultRow(code, newCode, title);
            }
        }
        if (progress)
            progress->Step();
    }
}

} // namespace talvo
