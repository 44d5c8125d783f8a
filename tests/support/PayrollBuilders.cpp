/*
 * Inserts payroll fixtures, reads the resulting rows back as text to compare, and can make inserts
 * for one employee fail. Writers and readers go through two small helpers that bind the values by
 * position, so each list must follow the order of its placeholders. The failure switch is a
 * database trigger: it stays in place after the call that sets it, until it is dropped by the
 * unbreak or clear function.
 */
#include "tests/support/PayrollBuilders.h"

#include <QVariant>

#include "tests/support/QueryRows.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

namespace {

void payrollRowsWith(TestDatabase &db, const QString &sql, const QVariantList &values)
{
    testsupport::QueryRowsWith(db.connection(), sql, values);
}

// Nulls come back as the word "null", which lets an expected row tell a null column from an empty
// text.
QStringList readRows(TestDatabase &db, const QString &sql, const QVariantList &values)
{
    return testsupport::QueryRowsWith(db.connection(), sql, values, QStringLiteral("null"));
}

// Gives an empty text as a null that still carries the string type, so the column is stored as
// NULL rather than as ''.
QVariant payrollText(const QString &text)
{
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

} // namespace

// Name is bound as given, while the optional texts pass through payrollText. The insert replaces
// nothing, so a test that reuses a code has to clear the earlier employee first.
void writePayee(TestDatabase &db, const FxPayee &e)
{
    payrollRowsWith(db,
        QStringLiteral("INSERT INTO RHEmpleados (Empresa, Codigo, Nombre, Apellido1, Apellido2, Alias, Estatus,"
                       " ControlMarcajes, CodigoGestoria, FormaPago, IBAN, BIC, Direccion1, Poblacion, CPostal, Pais,"
                       " FechaAlta, FechaContrato) VALUES (?, ?, ?, ?, ?, ?, 0, 0, ?, ?, ?, ?, ?, ?, ?, ?, now(),"
                       " TIMESTAMP '2020-01-01')"),
        {e.company, e.code, e.name, payrollText(e.surname1), payrollText(e.surname2), payrollText(e.alias),
            payrollText(e.agencyCode), payrollText(e.method), payrollText(e.iban), payrollText(e.bic),
            payrollText(e.address1), payrollText(e.town), payrollText(e.postalCode), payrollText(e.country)});
}

// Writes the header first and then its lines, which take company and number from it.
void writePayroll(TestDatabase &db, const FxPayroll &p)
{
    payrollRowsWith(db,
        QStringLiteral(
            "INSERT INTO RHEmpleadosNomina (Empresa, Numero, Fecha, Descripcion, FechaCreada,"
            " FechaActualizada, Operador, Estado) VALUES (?, ?, CAST(? AS timestamp), ?, now(), now(), 1, 0)"),
        {p.company, p.number, p.date, p.description});
    for (const FxPayrollLine &l : p.lines) {
        // Net is bound for both Neto and Bruto, so a line of "1000" has 1000 in each. NULLIF turns
        // remittance 0 into NULL, the state of a line that is in no remittance.
        payrollRowsWith(db,
            QStringLiteral("INSERT INTO RHEmpleadosNominaLineas (Empresa, Numero, CodEmpleado, Nombre, FormaPago,"
                           " Neto, Bruto, NumeroRemesa) VALUES (?, ?, ?, ?, ?, CAST(? AS numeric), CAST(? AS numeric),"
                           " NULLIF(?, 0))"),
            {p.company, p.number, l.employee, l.name, payrollText(l.method), l.net, l.net, l.remittance});
    }
}

void writePayrollBank(TestDatabase &db, const FxPayrollBank &b)
{
    payrollRowsWith(db,
        QStringLiteral(
            "INSERT INTO RHBancos (Empresa, Codigo, Nombre, IBAN, BIC, RemesaSufijo) VALUES (?, ?, ?, ?, ?, ?)"),
        {b.company, b.code, QString(QStringLiteral("Banco ") + b.code), b.iban, payrollText(b.bic), b.suffix});
}

// The FM format drops the padding and keeps two decimals, so 1000 reads "1000.00" and 0.5 reads
// "0.50". Ordering by employee makes the list comparable as a whole.
QStringList payrollLineRows(TestDatabase &db, int number, int company)
{
    return readRows(db,
        QStringLiteral(
            "SELECT CodEmpleado, CodigoGestoria, Nombre, FormaPago, NumeroRemesa, to_char(Bruto, 'FM9999999990.00'),"
            " to_char(Neto, 'FM9999999990.00') FROM RHEmpleadosNominaLineas WHERE Empresa = ? AND Numero = ?"
            " ORDER BY CodEmpleado"),
        {company, number});
}

QStringList payrollRows(TestDatabase &db, int company)
{
    return readRows(db,
        QStringLiteral("SELECT Numero, to_char(Fecha, 'YYYY-MM-DD'), Descripcion, FechaCreada, FechaActualizada"
                       " FROM RHEmpleadosNomina WHERE Empresa = ? ORDER BY Numero"),
        {company});
}

QStringList remittanceLineRows(TestDatabase &db, int number, int company)
{
    return readRows(db,
        QStringLiteral("SELECT Linea, CodEmpleado, Nombre, to_char(Importe, 'FM9999999990.00'), Tipo, IBAN, Pais"
                       " FROM RHRemesasNominasLineas WHERE Empresa = ? AND Numero = ? ORDER BY Linea"),
        {company, number});
}

// FechaGeneracionArchivo is returned unformatted, so a test can easily check whether it is "null"
// but has to allow for the database's own timestamp otherwise.
QStringList remittanceRows(TestDatabase &db, int company)
{
    return readRows(db,
        QStringLiteral("SELECT Numero, FormaPago, NumeroNomina, Concepto, Banco, IBAN, Sufijo, FechaGeneracionArchivo"
                       " FROM RHRemesasNominas WHERE Empresa = ? ORDER BY Numero"),
        {company});
}

QStringList payrollBankRows(TestDatabase &db, int company)
{
    return readRows(
        db, QStringLiteral("SELECT Codigo, IBAN FROM RHBancos WHERE Empresa = ? ORDER BY Codigo"), {company});
}

QStringList payrollMethodRows(TestDatabase &db, int company)
{
    return readRows(db, QStringLiteral("SELECT Codigo FROM RHFormasPago WHERE Empresa = ? ORDER BY Codigo"), {company});
}

namespace {

// Both tables share one trigger function, and replacing it changes the employee for a trigger
// already in place: breaking payroll lines of 3 and then remittance lines of 5 makes both tables
// refuse 5. The values are put into the text because these statements take no bound parameters.
void breakInsertsOf(TestDatabase &db, const QString &table, int employee)
{
    // RETURN NEW lets other employees' rows through; a BEFORE trigger that returned null would
    // silently skip them.
    db.exec(QStringLiteral("CREATE OR REPLACE FUNCTION fx_payroll_break() RETURNS trigger AS $$ BEGIN"
                           " IF NEW.CodEmpleado = %1 THEN RAISE EXCEPTION 'fallo de prueba'; END IF;"
                           " RETURN NEW; END $$ LANGUAGE plpgsql")
                .arg(employee));
    // Dropping first allows repeated calls, since creating a trigger whose name the table already
    // has is an error.
    db.exec(QStringLiteral("DROP TRIGGER IF EXISTS fx_payroll_break ON %1;"
                           " CREATE TRIGGER fx_payroll_break BEFORE INSERT ON %1 FOR EACH ROW"
                           " EXECUTE FUNCTION fx_payroll_break()")
                .arg(table));
}

} // namespace

void breakPayrollLinesOf(TestDatabase &db, int employee)
{
    breakInsertsOf(db, QStringLiteral("RHEmpleadosNominaLineas"), employee);
}

void breakRemittanceLinesOf(TestDatabase &db, int employee)
{
    breakInsertsOf(db, QStringLiteral("RHRemesasNominasLineas"), employee);
}

// Lifts the block from both tables, whichever was broken; IF EXISTS makes it harmless when neither
// was. The function itself stays, with no trigger calling it.
void unbreakPayrollLines(TestDatabase &db)
{
    db.exec(QStringLiteral("DROP TRIGGER IF EXISTS fx_payroll_break ON RHEmpleadosNominaLineas;"
                           " DROP TRIGGER IF EXISTS fx_payroll_break ON RHRemesasNominasLineas"));
}

// Empties the tables for all companies, employees included. The triggers go too, so a failure set
// by one test doesn't reach the inserts of the next.
void clearPayroll(TestDatabase &db)
{
    unbreakPayrollLines(db);
    // Lines are deleted before their headers, and employees last, after the rows that carry their
    // codes.
    for (const char *table : {"RHRemesasNominasLineas", "RHRemesasNominas", "RHEmpleadosNominaLineas",
             "RHEmpleadosNomina", "RHBancos", "RHFormasPago", "RHEmpleados"})
        db.exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
}

} // namespace talvo::test
