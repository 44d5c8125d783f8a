/*
 * Declares the columns of the bank statement lines and of their reconciliation links, answers
 * balance and last-date questions in SQL, and rebuilds the bank balance summary. The last-date and
 * summary queries are written and prepared once in their constructors and get new parameter values
 * on each call. The two reconciliation queries write their text anew on each call, since the join
 * depends on which half is asked for, and share runOnce to run it. Codes are trimmed, and a blank
 * one returns before any query is touched. RegenerateBankBalanceView refreshes the summary that
 * TkvSaldoActualBanco reads, so that balance is as fresh as the summary, while the reconciliation
 * balances read the lines themselves.
 */
#include "accounting/dmBancosMovimientos.h"

#include "accounting/AccountingServices.h"
#include "accounting/LedgerQueries.h"
#include "accounting/LedgerRegeneration.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFieldTable.h"
#include "framework/data/fwTransaction.h"
#include "platform/sql/SqlLiteral.h"
#include "shell/core/CompanyCreation.h"
#include "shell/core/ViewRegeneration.h"

namespace talvo {

using namespace ledger;

namespace {

const QString paramEmpresa = QStringLiteral("PARAM_EMPRESA");
// runOnce binds by this name for both reconciliation queries, so the journal query carries its
// ledger account in :PARAM_BANCO too. Renaming it means changing the SQL literals below as well.
const QString paramBanco = QStringLiteral("PARAM_BANCO");

// The first column of the first row as money: no row or NULL is 0.
Currency firstMoney(const TfwQuery &query)
{
    if (query.IsEmpty())
        return Currency();
    // A SUM without GROUP BY returns one row even when no line matches, so "nothing found"
    // normally arrives here as a NULL in that row rather than as an empty result.
    const dataset::Field *first = query.Fields().at(0);
    return first->AsCurrency();
}

// Runs a rebuilt reconciliation text once and reads its money.
Currency runOnce(TfwQuery &query, const QString &code)
{
    // The caller has just replaced the SQL text, so it is prepared before its parameter is looked
    // up by name.
    query.Prepare();
    query.ParamByName(paramBanco)->setValue(code);
    // If an earlier call threw between Open and Close, the query was left open; closing it here
    // makes the Open below run the new text with the new code.
    query.Close();
    if (query.DBConnection() && !query.DBConnection()->Connected())
        query.DBConnection()->Open();
    query.Open();
    const Currency result = firstMoney(query);
    // The money is copied out of the row before the query closes, because the field belongs to the
    // open result.
    query.Close();
    return result;
}

// Keeps the status text up for as long as the object lives; the destructor clears it on an
// exception as well. Copying is forbidden because the copy's destructor would clear the text while
// the work is still running.
class BankViewStatus final {
public:
    BankViewStatus() { ShowRegenerationStatus(QStringLiteral("Regenerando Vista Saldos Bancos...")); }
    ~BankViewStatus() { ShowRegenerationStatus(QString()); }
    BankViewStatus(const BankViewStatus &) = delete;
    BankViewStatus &operator=(const BankViewStatus &) = delete;
};

} // namespace

// ---- TdcBancosMovimientos

void TdcBancosMovimientos::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Operaciones Bancos");
    params.TableName = QStringLiteral("BancosMovimientos");
    params.PrimaryKeyFields = QStringLiteral("NumOperacion");
    // The creation moment has a column of its own, but its author does not: Operador goes with the
    // modification date.
    params.Stamp = {.At = QStringLiteral("FechaModificado"),
        .By = QStringLiteral("Operador"),
        .CreatedAt = QStringLiteral("FechaCreado")};
}

void TdcBancosMovimientos::DefineFields()
{
    // The key is added by its own call, outside the list below, because the server numbers it; its
    // label therefore has to be set by hand.
    NumOperacion = AddAutoIncField(QStringLiteral("NumOperacion"));
    NumOperacion->setDisplayLabel(QStringLiteral("Nº Operación"));
    // Each entry hands over the address of a member pointer, which is null until this call fills
    // it in.
    AddFields({
        {.field = &Banco, .name = "Banco", .label = "Banco"},
        {.field = &FechaOperacion, .name = "FechaOperacion", .label = "Fecha"},
        {.field = &FechaValorOperacion, .name = "FechaValorOperacion", .label = "Fecha Valor"},
        {.field = &CodConceptoComun, .name = "CodConceptoComun", .label = "Cód. Concepto Común"},
        {.field = &ConceptoComun, .name = "ConceptoComun", .label = "Concepto Común", .width = 30},
        {.field = &CodConceptoPropio, .name = "CodConceptoPropio", .label = "Cód. Concepto Entidad"},
        {.field = &ConceptoPropio, .name = "ConceptoPropio", .label = "Concepto Entidad", .width = 30},
        {.field = &SignoOperacion, .name = "SignoOperacion", .label = "Signo"},
        {.field = &ImporteOperacion, .name = "ImporteOperacion", .label = "Importe"},
        {.field = &DocumentoOperacion, .name = "DocumentoOperacion", .label = "Documento", .width = 10},
        {.field = &Referencia1, .name = "Referencia1", .label = "Referencia 1"},
        {.field = &Referencia2, .name = "Referencia2", .label = "Referencia 2"},
        {.field = &ConceptoOperacion, .name = "ConceptoOperacion", .label = "Concepto Detallado", .width = 30},
        {.field = &FechaCreado, .name = "FechaCreado", .label = "Fecha Creado", .required = true},
        {.field = &FechaModificado, .name = "FechaModificado", .label = "Fecha Modificado", .required = true},
        {.field = &Operador, .name = "Operador", .label = "Operador", .required = true, .lookup = "TluUsuarios"},
    });
}

// ---- TdcBancosMovimientosConciliacion

void TdcBancosMovimientosConciliacion::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("BancosMovimientosConciliacion");
    params.TableName = QStringLiteral("BancosMovimientosConciliacion");
    // The whole link is the key: the same pair cannot be stored twice, yet one statement line may
    // appear with several journal lines. That is why the balance queries below read this table
    // with DISTINCT.
    params.PrimaryKeyFields = QStringLiteral("NumOperacion;AsientoEjercicio;AsientoNumero;AsientoLinea");
    // Links have no modification column, so the stamp's date goes into FechaCreado itself.
    params.Stamp = {.At = QStringLiteral("FechaCreado"), .By = QStringLiteral("Operador")};
}

void TdcBancosMovimientosConciliacion::DefineFields()
{
    // NumOperacion is a plain required number here, not an automatic one: it repeats the number of
    // an existing statement line.
    AddFields({
        {.field = &NumOperacion, .name = "NumOperacion", .label = "NumOperacion", .required = true},
        {.field = &AsientoEjercicio, .name = "AsientoEjercicio", .label = "AsientoEjercicio", .required = true},
        {.field = &AsientoNumero, .name = "AsientoNumero", .label = "AsientoNumero", .required = true},
        {.field = &AsientoLinea, .name = "AsientoLinea", .label = "AsientoLinea", .required = true},
        {.field = &FechaCreado, .name = "FechaCreado", .label = "Fecha Creado", .required = true},
        {.field = &Operador, .name = "Operador", .label = "Operador", .required = true, .lookup = "TluUsuarios"},
    });
}

// ---- TkvBancoTieneMovimientos

TkvBancoTieneMovimientos::TkvBancoTieneMovimientos(QObject *owner, TfwConnection *connection)
    : QObject(owner)
{
    m_query = new TfwQuery(this);
    m_query->SetDBConnection(QueryConnection(this, connection));
    m_query->SQL() << QStringLiteral("SELECT MAX(FechaOperacion)") << QStringLiteral("FROM BancosMovimientos")
                   << QStringLiteral("WHERE Empresa = :PARAM_EMPRESA AND") << QStringLiteral("Banco = :PARAM_BANCO");
    m_query->Prepare();
}

QDateTime TkvBancoTieneMovimientos::Execute(int empresa, const QString &banco)
{
    // Outer spaces are dropped before the code is tested and bound, so " 57 " and "57" ask about
    // the same bank.
    const QString code = banco.trimmed();
    if (code.isEmpty())
        return QDateTime();
    m_query->ParamByName(paramEmpresa)->setValue(empresa);
    m_query->ParamByName(paramBanco)->setValue(code);
    OpenOrRequery(*m_query);
    // IsEmpty alone would miss a bank without lines, since MAX still returns one row, holding
    // NULL.
    if (m_query->IsEmpty() || m_query->Fields().at(0)->IsNull())
        return QDateTime();
    return m_query->Fields().at(0)->AsDateTime();
}

// ---- TkvSaldoActualBanco

TkvSaldoActualBanco::TkvSaldoActualBanco(QObject *owner, TfwConnection *connection)
    : QObject(owner)
{
    m_query = new TfwQuery(this);
    m_query->SetDBConnection(QueryConnection(this, connection));
    // Amounts carry no sign, so the letter picks the side: D 100.00, D 50.00 and H 30.00 give
    // 120.00. Any other letter counts as 0 on both sides. NOEXPAND is SQL Server's hint to read
    // the view's own stored rows instead of expanding it to its base tables.
    m_query->SQL() << QStringLiteral(
        "SELECT Saldo = (SUM(CASE SignoOperacion WHEN 'D' THEN ImporteOperacion ELSE 0 END) - SUM(CASE "
        "SignoOperacion WHEN 'H' THEN ImporteOperacion ELSE 0 END))")
                   << QStringLiteral("FROM VistaBancosSaldos WITH(NOEXPAND)")
                   << QStringLiteral("WHERE Empresa = :PARAM_EMPRESA AND") << QStringLiteral("Banco = :PARAM_BANCO");
    m_query->Prepare();
}

Currency TkvSaldoActualBanco::Execute(int empresa, const QString &banco)
{
    const QString code = banco.trimmed();
    if (code.isEmpty())
        return Currency();
    m_query->ParamByName(paramEmpresa)->setValue(empresa);
    m_query->ParamByName(paramBanco)->setValue(code);
    OpenOrRequery(*m_query);
    // A bank with no rows in the summary gives 0, which the caller cannot tell from a balance that
    // really is zero.
    return firstMoney(*m_query);
}

// ---- TkvSaldoBancoConciliado

TkvSaldoBancoConciliado::TkvSaldoBancoConciliado(QObject *owner, TfwConnection *connection)
    : QObject(owner)
{
    // No SQL is set or prepared here: balance writes the text once it knows the company and which
    // half is wanted.
    m_query = new TfwQuery(this);
    m_query->SetDBConnection(QueryConnection(this, connection));
}

Currency TkvSaldoBancoConciliado::Reconciled(int empresa, const QString &banco)
{
    return balance(empresa, banco, true);
}

Currency TkvSaldoBancoConciliado::Unreconciled(int empresa, const QString &banco)
{
    return balance(empresa, banco, false);
}

Currency TkvSaldoBancoConciliado::balance(int empresa, const QString &banco, bool reconciled)
{
    const QString code = banco.trimmed();
    if (code.isEmpty())
        return Currency();
    // The company is a number of ours; the code goes in as a parameter.
    const QString company = QString::number(empresa);
    TfwSQLText &sql = m_query->SQL();
    // The << operator appends, so without this the new statement would follow the previous call's
    // text.
    sql.Clear();
    // The inner SELECT DISTINCT cuts the links down to one row per statement line before the join.
    // Joined directly, a line of D 100.00 linked to two journal lines would be summed as 200.00.
    sql << QStringLiteral(
        "SELECT SUM(CASE SignoOperacion WHEN 'D' THEN ImporteOperacion ELSE 0 END) - SUM(CASE SignoOperacion "
        "WHEN 'H' THEN ImporteOperacion ELSE 0 END)")
        << QStringLiteral("FROM BancosMovimientos")
        << (reconciled ? QStringLiteral("JOIN (") : QStringLiteral("LEFT JOIN ("))
        << QStringLiteral("SELECT DISTINCT NumOperacion FROM BancosMovimientosConciliacion\tWHERE Empresa = ") + company
        << QStringLiteral(") BancosMovimientosConciliacion ON (BancosMovimientosConciliacion.NumOperacion = "
                          "BancosMovimientos.NumOperacion)")
        << QStringLiteral("WHERE BancosMovimientos.Empresa = ") + company
            + (reconciled ? QStringLiteral(" AND Banco = :PARAM_BANCO ")
                          : QStringLiteral(
                              " AND Banco = :PARAM_BANCO AND BancosMovimientosConciliacion.NumOperacion IS NULL"));
    return runOnce(*m_query, code);
}

// ---- TkvSaldoCuentaBancoConciliado

TkvSaldoCuentaBancoConciliado::TkvSaldoCuentaBancoConciliado(QObject *owner, TfwConnection *connection)
    : QObject(owner)
{
    m_query = new TfwQuery(this);
    m_query->SetDBConnection(QueryConnection(this, connection));
}

Currency TkvSaldoCuentaBancoConciliado::Reconciled(int empresa, const QString &cuenta)
{
    return balance(empresa, cuenta, true);
}

Currency TkvSaldoCuentaBancoConciliado::Unreconciled(int empresa, const QString &cuenta)
{
    return balance(empresa, cuenta, false);
}

Currency TkvSaldoCuentaBancoConciliado::balance(int empresa, const QString &cuenta, bool reconciled)
{
    const QString code = cuenta.trimmed();
    if (code.isEmpty())
        return Currency();
    // The number is written into the text twice, for the links and for the journal lines. As +
    // binds tighter than <<, it stays on the text line it completes.
    const QString company = QString::number(empresa);
    TfwSQLText &sql = m_query->SQL();
    sql.Clear();
    // Every line of the account: drafts and journal entries of every year.
    sql << QStringLiteral(
        "SELECT SUM(CASE Signo WHEN 'D' THEN Importe ELSE 0 END) - SUM(CASE Signo WHEN 'H' THEN Importe ELSE 0 END)")
        << QStringLiteral("FROM LDGAsientosLin")
        << (reconciled ? QStringLiteral("JOIN (") : QStringLiteral("LEFT JOIN ("))
        << QStringLiteral("SELECT DISTINCT AsientoEjercicio, AsientoNumero, AsientoLinea FROM "
                          "BancosMovimientosConciliacion\tWHERE Empresa = ")
            + company
        << QStringLiteral(") BancosMovimientosConciliacion ON (")
        << QStringLiteral("BancosMovimientosConciliacion.AsientoEjercicio = LDGAsientosLin.Ejercicio AND")
        << QStringLiteral("BancosMovimientosConciliacion.AsientoNumero = LDGAsientosLin.Numero AND")
        << QStringLiteral("BancosMovimientosConciliacion.AsientoLinea = LDGAsientosLin.Linea )")
        << QStringLiteral("WHERE LDGAsientosLin.Empresa = ") + company
            + (reconciled ? QStringLiteral(" AND LDGAsientosLin.Cuenta = :PARAM_BANCO ")
                          : QStringLiteral(" AND LDGAsientosLin.Cuenta = :PARAM_BANCO AND "
                                           "BancosMovimientosConciliacion.AsientoLinea IS NULL"));
    return runOnce(*m_query, code);
}

// ---- the bank balance summary

void RegenerateBankBalanceView(TfwConnection &connection)
{
    // Declared before the transaction and so destroyed after it: the status stays visible until
    // the commit or rollback is over.
    const BankViewStatus shown;
    TfwTransaction transaction(connection);
    TfwDBCommand command;
    command.SetDBConnection(&connection);
    command.SetCommandTimeout(0);
    // The procedure takes the summary's name as a text argument, hence the quoted SQL literal
    // instead of a bare identifier.
    command.SetCommandText(
        QStringLiteral("EXEC talvo_summary_rebuild ") + sql::quotedString(QStringLiteral("VistaBancosSaldos")));
    command.Execute();
    // Reached only if the rebuild did not throw; otherwise the transaction ends without a commit.
    transaction.Commit();
}

// Hands the same rebuild to two callers, the company window and the accounting services. It is a
// free function that receives its connection, so no object has to be kept alive for them.
void RegisterBankStatementData()
{
    CompanyWindowSlots().regenerateBankBalanceView = RegenerateBankBalanceView;
    // The balance regeneration of the master data rebuilds the bank balances too.
    AccountingServices::Replace(
        &TAccountingServices::bankBalanceRegeneration, RegenerateBankBalanceView, "the bank balance regeneration");
}

} // namespace talvo
