/*
 * Holds the monthly budget of one account in three one-row memory tables and stores each change
 * the user makes. SetAccount fixes the key and Read loads the months; from then on a change in a
 * Debe or Haber field reaches userChange, which writes one month or spreads an amount over twelve.
 * Both paths store the rows first, then bring the tables up to date and let recompute derive the
 * totals and the balance. The flag m_loading is shared by all of them: while it is set, the
 * program's own field writes are not taken for user input.
 */
#include "accounting/kvLDG585E.h"

#include <QScopeGuard>
#include <QScopedValueRollback>

#include "accounting/dmLDGCentros.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwTransaction.h"
#include "framework/forms/data/fwMemData.h"
#include "platform/dataset/core/Field.h"
#include "shell/core/CompanyParameters.h"

namespace talvo {

namespace {

// Names the month fields both when the tables are built and when they are looked up: month 3 gives
// Mes3. userChange parses the number back out of this form.
QString budgetMonthName(int month)
{
    return QStringLiteral("Mes") + QString::number(month);
}

// One row of twelve months, Total and ARepartirX12 in the company's money
// format.
class TdcLDG585Months final : public TfwMemoryDataComponent {
public:
    TdcLDG585Months(QObject *owner, const QString &name)
        : TfwMemoryDataComponent(owner, name)
    {
    }
    // Has to be set before BuildFields, because CreateFields reads it while it makes the fields; a
    // later change does not reach them.
    QString Format;

protected:
    void CreateFields() override
    {
        const auto money = [this](const QString &name, const QString &label) {
            dataset::Field *f = AddBCDField(name);
            f->setDisplayLabel(label);
            f->setDisplayFormat(Format);
            f->setAlignment(dataset::Alignment::Right);
        };
        for (int m = 1; m <= 12; ++m)
            money(budgetMonthName(m), QStringLiteral("Mes ") + QString::number(m));
        money(QStringLiteral("Total"), QStringLiteral("Total"));
        money(QStringLiteral("ARepartirX12"), QStringLiteral("A Repartir x 12"));
    }
};

TfwMemoryDataSet *budgetMonthsTable(QObject *owner, const QString &name, const QString &format)
{
    auto *holder = new TdcLDG585Months(owner, name);
    holder->Format = format;
    holder->BuildFields();
    TfwMemoryDataSet *table = holder->DataSet();
    if (!table->Active())
        table->CreateTable();
    // The single row exists from here on; the rest of the code edits it in place and appends no
    // other.
    table->Append();
    table->Post();
    return table;
}

// An empty cell counts as 0, so the sums meet no nulls and a month the user clears is stored as 0.
Currency budgetValue(const TfwMemoryDataSet *table, const QString &name)
{
    const dataset::Field *f = table->FieldByName(name);
    return f->IsNull() ? Currency() : f->AsCurrency();
}

// A table already being edited, as when the user's typing raises OnChange, is left in its state;
// Edit is asked for only from Browse.
void budgetEdit(TfwMemoryDataSet *table)
{
    if (table->State() == dataset::DataSetState::Browse)
        table->Edit();
}

} // namespace

TLDGPresupuestoCuenta::TLDGPresupuestoCuenta(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : QObject(owner)
    , m_connection(connection)
    , m_context(context)
{
    m_budget = TfwDataComponent::Create<TdcLDGCuentasPresupuesto>(
        this, QStringLiteral("LDGCuentasPresupuesto"), m_connection, m_context);
    m_query = new TfwQuery(this);
    m_query->SetDBConnection(m_connection);
    const QString format = CompanySettings(*m_connection, m_context.Company)->FmtMoneda;
    m_debe = budgetMonthsTable(this, QStringLiteral("Debe"), format);
    m_haber = budgetMonthsTable(this, QStringLiteral("Haber"), format);
    m_saldo = budgetMonthsTable(this, QStringLiteral("Saldo"), format);
    // Total is computed, so it gets no handler; the months and ARepartirX12 do. The side is
    // captured by value because the loop variable is gone when the handler runs.
    for (TBudgetSide side : {TBudgetSide::Debe, TBudgetSide::Haber})
        for (dataset::Field *f : Table(side)->Fields())
            if (f->FieldName() != QLatin1String("Total"))
                f->OnChange = [this, side](dataset::Field &field) { userChange(side, field.FieldName()); };
    lock(true);
}

// Works field by field and not on whole tables, since the months of Debe and Haber must stay open
// to the user. recompute lifts the lock for its own writes.
void TLDGPresupuestoCuenta::lock(bool locked)
{
    // The totals and the balances are the program's to write.
    for (TfwMemoryDataSet *t : {m_debe, m_haber})
        t->FieldByName(QStringLiteral("Total"))->setReadOnly(locked);
    for (dataset::Field *f : m_saldo->Fields())
        f->setReadOnly(locked);
}

void TLDGPresupuestoCuenta::SetAccount(const QString &cuenta, int ejercicio, const QString &centro)
{
    // The key members are set before Read, which filters by them. writeRow uses the same members,
    // so later edits go to the account chosen here.
    m_cuenta = cuenta.trimmed();
    m_ejercicio = ejercicio;
    // The budgets without centre are rows of an empty (never null) centre.
    m_centro
        = CompanySettings(*m_connection, m_context.Company)->ContableAnaliticaActivada ? centro.trimmed() : QString();
    if (m_centro.isEmpty())
        m_centro = QStringLiteral("");
    Read();
}

void TLDGPresupuestoCuenta::Read()
{
    // Without this, each month loaded would be written straight back by userChange. The rollback
    // restores the previous value, so the nested guard in recompute leaves the flag set until Read
    // ends.
    const QScopedValueRollback<bool> loading(m_loading, true);
    for (TfwMemoryDataSet *t : {m_debe, m_haber}) {
        budgetEdit(t);
        // A month without a stored row has to end up empty and not keep the amount of the account
        // shown before.
        for (int m = 1; m <= 12; ++m)
            t->FieldByName(budgetMonthName(m))->Clear();
        t->FieldByName(QStringLiteral("ARepartirX12"))->Clear();
    }
    m_query->Close();
    m_query->SetSQLText(QStringLiteral("SELECT Mes, Debe, Haber FROM LDGCuentasPresupuesto WHERE Empresa = "
                                       ":PARAM_EMPRESA AND Ejercicio = :PARAM_EJERCICIO AND Cuenta = :PARAM_CUENTA "
                                       "AND Centro = :PARAM_CENTRO ORDER BY Mes"));
    m_query->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(m_context.Company);
    m_query->ParamByName(QStringLiteral("PARAM_EJERCICIO"))->setValue(m_ejercicio);
    m_query->ParamByName(QStringLiteral("PARAM_CUENTA"))->setValue(m_cuenta);
    m_query->ParamByName(QStringLiteral("PARAM_CENTRO"))->setValue(m_centro);
    try {
        m_query->Open();
        for (m_query->First(); !m_query->Eof(); m_query->Next()) {
            const int month = m_query->Fields().at(0)->AsInteger();
            // Only months 1 to 12 have a field; a row with another month, such as 0, stays out of
            // the tables and the totals.
            if (month < 1 || month > 12)
                continue;
            m_debe->FieldByName(budgetMonthName(month))->setAsCurrency(m_query->Fields().at(1)->AsCurrency());
            m_haber->FieldByName(budgetMonthName(month))->setAsCurrency(m_query->Fields().at(2)->AsCurrency());
        }
    } catch (...) {
        m_query->Close();
        throw;
    }
    m_query->Close();
    recompute();
}

// Derives the totals and balances from the months in the memory tables, without reading the
// database. With 100 in Debe and 30 in Haber for Mes1 and nothing else, Saldo shows 70 in Mes1 and
// in Total. It posts the three tables, so callers may leave Debe and Haber in edit state.
void TLDGPresupuestoCuenta::recompute()
{
    const QScopedValueRollback<bool> loading(m_loading, true);
    lock(false);
    // Locks the fields again even when a write below throws.
    const auto relock = qScopeGuard([this] { lock(true); });
    Currency totals[2];
    Currency balance;
    budgetEdit(m_saldo);
    for (int m = 1; m <= 12; ++m) {
        const Currency debe = budgetValue(m_debe, budgetMonthName(m));
        const Currency haber = budgetValue(m_haber, budgetMonthName(m));
        totals[0] += debe;
        totals[1] += haber;
        m_saldo->FieldByName(budgetMonthName(m))->setAsCurrency(debe - haber);
        balance += debe - haber;
    }
    m_saldo->FieldByName(QStringLiteral("Total"))->setAsCurrency(balance);
    m_saldo->Post();
    int i = 0;
    // The order matters: totals[0] belongs to Debe and totals[1] to Haber.
    for (TfwMemoryDataSet *t : {m_debe, m_haber}) {
        budgetEdit(t);
        t->FieldByName(QStringLiteral("Total"))->setAsCurrency(totals[i++]);
        t->Post();
    }
}

// Changes one side of a stored month and leaves the other side of an existing row alone. The
// memory tables are not touched here; WriteMonth and Spread update them once the rows are stored.
void TLDGPresupuestoCuenta::writeRow(TBudgetSide side, int month, Currency amount)
{
    const QVariantList key {m_ejercicio, m_cuenta, m_centro, month};
    if (m_budget->SelectByPK(key)) {
        m_budget->Edit();
    } else {
        m_budget->Append();
        m_budget->Ejercicio->setAsInteger(m_ejercicio);
        m_budget->Cuenta->setAsString(m_cuenta);
        m_budget->Centro->setAsString(m_centro);
        m_budget->Mes->setAsInteger(month);
        // A new row starts at 0 on both sides, so the side not being written is not left null.
        m_budget->Debe->setAsCurrency(Currency());
        m_budget->Haber->setAsCurrency(Currency());
    }
    (side == TBudgetSide::Debe ? m_budget->Debe : m_budget->Haber)->setAsCurrency(amount);
    try {
        m_budget->Post();
    } catch (...) {
        // Drops the pending edit, so a row that failed is not carried into the next write.
        m_budget->Cancel();
        throw;
    }
}

void TLDGPresupuestoCuenta::WriteMonth(TBudgetSide side, int month, Currency amount)
{
    if (month < 1 || month > 12)
        return;
    // Stored first: if this throws, the totals keep their earlier values.
    writeRow(side, month, amount);
    {
        // Setting the field raises OnChange, which would write the same month again if the flag
        // were not set.
        const QScopedValueRollback<bool> loading(m_loading, true);
        TfwMemoryDataSet *t = Table(side);
        budgetEdit(t);
        t->FieldByName(budgetMonthName(month))->setAsCurrency(amount);
    }
    recompute();
}

void TLDGPresupuestoCuenta::Spread(TBudgetSide side, Currency amount)
{
    // With 1200 each month takes 100. With 100 each takes 8.3333 and Total then shows 99.9996, as
    // the remainder is not added to any month.
    const Currency share = amount.divRoundEven(12);
    TfwMemoryDataSet *t = Table(side);
    {
        const QScopedValueRollback<bool> loading(m_loading, true);
        budgetEdit(t);
        // ARepartirX12 is an entry box and not a stored figure. It is emptied before the writes,
        // so it ends up empty whether they succeed or fail.
        t->FieldByName(QStringLiteral("ARepartirX12"))->Clear();
    }
    try {
        // Declared inside the try block, so it is already destroyed when the handler calls Read.
        TfwTransaction transaction(*m_connection);
        for (int m = 1; m <= 12; ++m)
            writeRow(side, m, share);
        transaction.Commit();
    } catch (...) {
        // The tables show what is stored again.
        Read();
        throw;
    }
    {
        const QScopedValueRollback<bool> loading(m_loading, true);
        budgetEdit(t);
        for (int m = 1; m <= 12; ++m)
            t->FieldByName(budgetMonthName(m))->setAsCurrency(share);
    }
    recompute();
}

void TLDGPresupuestoCuenta::userChange(TBudgetSide side, const QString &fieldName)
{
    if (m_loading)
        return;
    const Currency amount = budgetValue(Table(side), fieldName);
    if (fieldName == QLatin1String("ARepartirX12")) {
        // Emptying the box spreads nothing, while a typed 0 writes 0 into all twelve months.
        if (!Table(side)->FieldByName(fieldName)->IsNull())
            Spread(side, amount);
        return;
    }
    if (!fieldName.startsWith(QLatin1String("Mes")))
        return;
    bool ok = false;
    // Mes12 gives 12; WriteMonth checks the range.
    const int month = fieldName.mid(3).toInt(&ok);
    if (ok)
        WriteMonth(side, month, amount);
}

} // namespace talvo
