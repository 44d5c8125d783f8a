/*
 * Fills an in-memory table with the accounts of a group and their budgeted balance, one row per
 * account. The constructor prepares a query and a table that serve every later load; each Load
 * empties the table and fills it again from one grouped statement. A guard object local to Load
 * frames the work: it reports the phase and freezes the bound controls, then closes the query and
 * frees the controls when Load is left, by return or by exception.
 */
#include "accounting/kvLDG585DS.h"

#include "accounting/LedgerQueries.h"
#include "framework/data/fwDBQuery.h"
#include "framework/forms/data/fwMemData.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

namespace {

// Load finds these fields by name and fills them from the query's columns by position, so a
// renamed field or a reordered SELECT has to change in both places.
class TdcLDG585List final : public TfwMemoryDataComponent {
public:
    using TfwMemoryDataComponent::TfwMemoryDataComponent;

protected:
    void CreateFields() override
    {
        dataset::Field *code = AddStringField(QStringLiteral("Cuenta"), 12);
        code->setDisplayLabel(QStringLiteral("Cuenta"));
        code->setDisplayWidth(12);
        dataset::Field *title = AddStringField(QStringLiteral("Titulo"), 125);
        title->setDisplayLabel(QStringLiteral("Titulo"));
        title->setDisplayWidth(50);
        dataset::Field *balance = AddBCDField(QStringLiteral("Saldo"));
        balance->setDisplayLabel(QStringLiteral("Saldo Presupuestado"));
        balance->setDisplayFormat(QStringLiteral("#,##0.00##;;"));
        balance->setAlignment(dataset::Alignment::Right);
    }
};

// Closes the query, goes to the first row and ends the phase on every exit.
class TLDG585Run final {
public:
    // Keeps the status callback by reference, so the callback must outlive the run; Load passes
    // the member OnStatus, which does.
    TLDG585Run(TfwQuery *query, TfwMemoryDataSet *table, const std::function<void(const QString &)> &status)
        : m_query(query)
        , m_table(table)
        , m_status(status)
    {
        if (m_status)
            m_status(QStringLiteral("Calculando..."));
        m_table->DisableControls();
    }
    ~TLDG585Run()
    {
        m_query->Close();
        // The rewind comes before the controls are enabled, so they wake on the first row and not
        // on the last one appended.
        m_table->First();
        m_table->EnableControls();
        if (m_status)
            m_status(QString());
    }
    // A copy would close the query and enable the controls a second time.
    TLDG585Run(const TLDG585Run &) = delete;
    TLDG585Run &operator=(const TLDG585Run &) = delete;

private:
    TfwQuery *m_query;
    TfwMemoryDataSet *m_table;
    const std::function<void(const QString &)> &m_status;
};

} // namespace

TLDG585DS::TLDG585DS(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : QObject(owner)
    , m_context(context)
{
    m_connection = ledger::QueryConnection(this, connection);
    m_query = new TfwQuery(this);
    m_query->SetDBConnection(m_connection);
    m_table = TfwMemoryDataComponent::Create<TdcLDG585List>(this, QStringLiteral("Cuentas"))->DataSet();
    if (!m_table->Active())
        m_table->CreateTable();
}

void TLDG585DS::Load(int ejercicio, const QString &grupo, const QString &centro)
{
    if (ejercicio == 0)
        return;
    const TLDG585Run run(m_query, m_table, OnStatus);
    // Emptied before the query opens, so a statement that fails leaves an empty list and not the
    // accounts of the previous group.
    m_table->EmptyTable();
    const QString centre = centro.trimmed();
    const QString group = grupo.trimmed();
    // The centre and the group reach the statement as parameters: the
    // group as a LIKE pattern, its blanks matching anything.
    QString sql = QStringLiteral(
        "SELECT LDGCuentas.Cuenta, LDGCuentas.Titulo, Saldo = Sum(LDGCuentasPresupuestoAcum.Debe) - "
        "Sum(LDGCuentasPresupuestoAcum.Haber)\n"
        "FROM LDGCuentas\n"
        "LEFT JOIN LDGCuentasPresupuestoAcum ON (LDGCuentas.Empresa = LDGCuentasPresupuestoAcum.Empresa AND "
        "LDGCuentas.Cuenta = LDGCuentasPresupuestoAcum.Cuenta AND LDGCuentasPresupuestoAcum.Ejercicio = "
        ":PARAM_EJERCICIO\n");
    // The centre is tested inside the join. In WHERE it would drop the accounts without a budget
    // row, which the LEFT JOIN keeps with a null Saldo.
    if (!centre.isEmpty())
        sql += QStringLiteral("    AND LDGCuentasPresupuestoAcum.Centro = :PARAM_CENTRO\n");
    sql += QStringLiteral(")\nWHERE LDGCuentas.Empresa = :PARAM_EMPRESA AND LEN(LDGCuentas.Cuenta) > 5\n");
    if (!group.isEmpty())
        sql += QStringLiteral("    AND LDGCuentas.Cuenta LIKE :PARAM_GRUPO\n");
    sql += QStringLiteral("GROUP BY LDGCuentas.Cuenta, LDGCuentas.Titulo\nORDER BY LDGCuentas.Cuenta");
    m_query->SetSQLText(sql);
    m_query->ParamByName(QStringLiteral("PARAM_EJERCICIO"))->setValue(ejercicio);
    m_query->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(m_context.Company);
    // Each optional parameter is set under the same test that put its name into the text.
    if (!centre.isEmpty())
        m_query->ParamByName(QStringLiteral("PARAM_CENTRO"))->setValue(centre);
    // The group is already trimmed at both ends: "43" becomes 43%, and "43 1" becomes 43%1%, which
    // finds 430001.
    if (!group.isEmpty())
        m_query->ParamByName(QStringLiteral("PARAM_GRUPO"))
            ->setValue(QString(QString(group).replace(u' ', u'%') + u'%'));
    m_query->Open();
    dataset::Field *code = m_table->FieldByName(QStringLiteral("Cuenta"));
    dataset::Field *title = m_table->FieldByName(QStringLiteral("Titulo"));
    dataset::Field *balance = m_table->FieldByName(QStringLiteral("Saldo"));
    for (m_query->First(); !m_query->Eof(); m_query->Next()) {
        m_table->Append();
        code->setAsString(m_query->Fields().at(0)->AsString());
        title->setAsString(m_query->Fields().at(1)->AsString());
        // A null sum means the account has no budget rows; Saldo then stays null, which differs
        // from a budget that adds up to 0.
        if (!m_query->Fields().at(2)->IsNull())
            balance->setAsCurrency(m_query->Fields().at(2)->AsCurrency());
        m_table->Post();
    }
}

} // namespace talvo
