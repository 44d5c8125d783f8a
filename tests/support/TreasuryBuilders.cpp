/*
 * Fills the treasury, bank and cash-desk tables with plain SQL and reads them back as text rows or
 * a map, so a test can set up a state and compare what is left. The writers documented as
 * replacing a row delete it by its key and then insert it anew, so columns outside the insert fall
 * back to the table's defaults. A failed statement is recorded with a non-fatal gtest failure and
 * execution goes on, so a reader may hand back an empty result after an error. No transaction is
 * opened here; the statements run on the connection that TestDatabase gives.
 */
#include "tests/support/TreasuryBuilders.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <gtest/gtest.h>

#include "tests/support/QueryRows.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

// Replaces the bill in two steps on one query object: delete by company and number, then insert. A
// failed delete is reported but does not stop the insert, so one cause can show up as two failures
// in the same test.
void writeBill(TestDatabase &db, const FxBill &bill)
{
    // A default QVariant is bound as SQL NULL, which keeps "no value" apart from an empty text. A
    // test therefore cannot store an empty string in the columns that go through this lambda.
    const auto orNull = [](const QString &text) { return text.isEmpty() ? QVariant() : QVariant(text); };
    const auto dateOrNull = [](const QDate &date) { return date.isValid() ? QVariant(date) : QVariant(); };
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("DELETE FROM Efectos WHERE Empresa = ? AND Numero = ?"));
    q.addBindValue(bill.company);
    q.addBindValue(bill.number);
    if (!q.exec())
        ADD_FAILURE() << q.lastError().text().toStdString();
    // The markers are positional, so the binds below must follow this column list exactly; a new
    // column needs its name, its marker and its bind at the same place. The amounts travel as text
    // and the database casts them, without passing through a binary double: "12.5" becomes
    // 12.5000, and digits beyond the fourth decimal are rounded.
    q.prepare(QStringLiteral(
        "INSERT INTO Efectos (Empresa, Numero, Cartera, Documento, NumeroVto, Serie, Factura, Cuenta, Nombre, "
        "ImportePdte, ImporteInicial, FechaFra, FechaVto, FormaPago, TipoEfecto, Banco, Remesa, Cancelado, "
        "FechaCancel, Situacion, Estado, ImpagoAsientoNumero, IBAN, ImpagoNuevoEfecto, FraContableNumero, "
        "FraContableEjercicio, "
        "FraContableIVACajaLinea, ClienteProveedor, CCC, Swift, SEPA_TipoMandato, SEPA_ReferenciaMandato, "
        "SEPA_FechaFirmaMandato, SEPA_TipoAdeudo, SEPA_Sufijo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "CAST(? AS numeric(19,4)), CAST(? AS numeric(19,4)), ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?, ?, ?)"));
    q.addBindValue(bill.company);
    q.addBindValue(bill.number);
    q.addBindValue(bill.side);
    q.addBindValue(orNull(bill.document));
    q.addBindValue(bill.instalment);
    q.addBindValue(bill.series);
    q.addBindValue(orNull(bill.invoice));
    q.addBindValue(orNull(bill.account));
    q.addBindValue(orNull(bill.name));
    q.addBindValue(bill.amount);
    // Bound a second time for ImporteInicial, so a bill starts with its pending amount equal to
    // its initial one. A partly paid bill needs a later update of one of the two.
    q.addBindValue(bill.amount);
    q.addBindValue(dateOrNull(bill.invoiceDate));
    q.addBindValue(dateOrNull(bill.dueDate));
    q.addBindValue(orNull(bill.paymentMethod));
    q.addBindValue(orNull(bill.billType));
    q.addBindValue(orNull(bill.bank));
    q.addBindValue(orNull(bill.remittance));
    q.addBindValue(bill.cancelled);
    q.addBindValue(dateOrNull(bill.cancelledOn));
    q.addBindValue(bill.situation);
    q.addBindValue(bill.state);
    q.addBindValue(bill.defaultEntry);
    q.addBindValue(orNull(bill.iban));
    // Zero stands for NULL here and in the VAT cash line and the partner, while the default entry
    // and the accounting invoice and year are stored as a real 0. Queries that test IS NULL or = 0
    // see the difference.
    q.addBindValue(bill.replacedBy == 0 ? QVariant() : QVariant(bill.replacedBy));
    q.addBindValue(bill.accountingInvoice);
    q.addBindValue(bill.accountingYear);
    q.addBindValue(bill.vatCashLine == 0 ? QVariant() : QVariant(bill.vatCashLine));
    q.addBindValue(bill.partner == 0 ? QVariant() : QVariant(bill.partner));
    q.addBindValue(orNull(bill.ccc));
    q.addBindValue(orNull(bill.swift));
    q.addBindValue(bill.mandateType);
    q.addBindValue(orNull(bill.mandateReference));
    q.addBindValue(dateOrNull(bill.mandateSigned));
    q.addBindValue(orNull(bill.debitType));
    q.addBindValue(orNull(bill.suffix));
    if (!q.exec())
        ADD_FAILURE() << q.lastError().text().toStdString();
}

QVariantMap readBill(TestDatabase &db, int company, int number)
{
    // This list drives both the SELECT and the keys of the map, so a column must be added here
    // before a test can read it. Asking the map for a name outside the list gives an invalid
    // QVariant, not an error.
    static const QStringList columns = {QStringLiteral("Numero"), QStringLiteral("Cartera"),
        QStringLiteral("Documento"), QStringLiteral("Cuenta"), QStringLiteral("Nombre"), QStringLiteral("ImportePdte"),
        QStringLiteral("Cancelado"), QStringLiteral("FechaCancel"), QStringLiteral("Banco"),
        QStringLiteral("FechaCobroPago"), QStringLiteral("FechaImpago"), QStringLiteral("Remesa"),
        QStringLiteral("Estado"), QStringLiteral("Situacion"), QStringLiteral("CCC"), QStringLiteral("Swift"),
        QStringLiteral("ClienteProveedor"), QStringLiteral("CancelacionAsientoEjercicio"),
        QStringLiteral("CancelacionAsientoNumero"), QStringLiteral("ImpagoAsientoEjercicio"),
        QStringLiteral("ImpagoAsientoNumero"), QStringLiteral("ImpagoNuevoEfecto"),
        QStringLiteral("ImpagoAnteriorEfecto"), QStringLiteral("NumeroVto"), QStringLiteral("Serie"),
        QStringLiteral("FechaFra"), QStringLiteral("FechaVto")};
    QSqlQuery q(db.connection());
    // The names are joined in list order, which is what lets the loop below pair value(i) with
    // columns.at(i).
    q.prepare(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", "))
        + QStringLiteral(" FROM Efectos WHERE Empresa = ? AND Numero = ?"));
    q.addBindValue(company);
    q.addBindValue(number);
    if (!q.exec())
        ADD_FAILURE() << q.lastError().text().toStdString();
    QVariantMap row;
    // An inactive query also answers false here, so a failed SELECT ends in the same empty map as
    // a missing bill, with the failure already recorded.
    if (!q.next())
        return row;
    // Amounts as text, so that a test compares them exactly.
    for (int i = 0; i < columns.size(); ++i) {
        const QVariant value = q.value(i);
        // Only the pending amount is turned into text, so a NULL amount becomes an empty string.
        // The other columns keep the type the driver gives, and their NULLs stay null variants.
        row.insert(columns.at(i), columns.at(i) == QLatin1String("ImportePdte") ? QVariant(value.toString()) : value);
    }
    return row;
}

// Sorted by number, so a test can compare the whole list and notice a bill added or removed. An
// empty list means no bills, or a failed query whose failure is already recorded.
QList<int> billNumbers(TestDatabase &db, int company)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("SELECT Numero FROM Efectos WHERE Empresa = ? ORDER BY Numero"));
    q.addBindValue(company);
    if (!q.exec())
        ADD_FAILURE() << q.lastError().text().toStdString();
    QList<int> numbers;
    while (q.next())
        numbers << q.value(0).toInt();
    return numbers;
}

namespace {

// Runs one statement with its values bound in list order, so the list must match the question
// marks from left to right. A failure is reported at this place and not at the caller's, which
// leaves the database's error text as the clue to which statement broke.
void treasuryRun(TestDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q(db.connection());
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        ADD_FAILURE() << q.lastError().text().toStdString();
}

// Gives the same empty-to-NULL rule as the lambdas in writeBill and writeBank to the helpers that
// build their values as a list.
QVariant treasuryTextOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

// Account and title are bound as given, while empty bank details, mandate reference, suffix and
// address parts become NULL. An invalid signing date is NULL too, so an account without a mandate
// carries no trace of one.
void writeBillAccount(TestDatabase &db, const FxBillAccount &a)
{
    treasuryRun(db, QStringLiteral("DELETE FROM LDGCuentas WHERE Empresa = ? AND Cuenta = ?"), {a.company, a.account});
    treasuryRun(db,
        QStringLiteral(
            "INSERT INTO LDGCuentas (Empresa, Cuenta, Titulo, CuentaBanco, Swift, SEPA_ReferenciaMandato, "
            "SEPA_FechaFirmaMandato, SEPA_Sufijo, DirFiscal1, Poblacion) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {a.company, a.account, a.title, treasuryTextOrNull(a.bankAccount), treasuryTextOrNull(a.swift),
            treasuryTextOrNull(a.mandateReference), a.mandateSigned.isValid() ? QVariant(a.mandateSigned) : QVariant(),
            treasuryTextOrNull(a.suffix), treasuryTextOrNull(a.fiscalAddress), treasuryTextOrNull(a.town)});
}

// Works by UPDATE, so the party must exist already: with no matching row nothing changes and no
// failure is raised. Call it after writeBillParty, which deletes and rewrites the row and would
// drop the address again. An empty text clears its column to NULL.
void writePartyAddress(TestDatabase &db, int side, int code, const QString &address, const QString &town, int company)
{
    treasuryRun(db,
        QStringLiteral("UPDATE %1 SET DirFiscal1 = ?, Poblacion = ? WHERE Empresa = ? AND Codigo = ?")
            .arg(side == 0 ? QStringLiteral("Clientes") : QStringLiteral("Proveedores")),
        {treasuryTextOrNull(address), treasuryTextOrNull(town), company, code});
}

void writeBillParty(TestDatabase &db, const FxBillParty &p)
{
    // Table and column names cannot be bound as parameters, so they are chosen from fixed literals
    // and put into the SQL text. Any side other than 0 is taken as a supplier.
    const QString table = p.side == 0 ? QStringLiteral("Clientes") : QStringLiteral("Proveedores");
    const QString owner = p.side == 0 ? QStringLiteral("Cliente") : QStringLiteral("Proveedor");
    treasuryRun(db, QStringLiteral("DELETE FROM %1 WHERE Empresa = ? AND Codigo = ?").arg(table), {p.company, p.code});
    // The party gets a made-up name from its code, so code 7 is called "Titular 7". CtaPago names
    // the payment account before that account's own row is inserted further down.
    treasuryRun(db,
        QStringLiteral("INSERT INTO %1 (Empresa, Codigo, Nombre, CuentaContable, CtaPago) VALUES (?, ?, ?, ?, ?)")
            .arg(table),
        {p.company, p.code, QStringLiteral("Titular %1").arg(p.code), p.account, treasuryTextOrNull(p.paymentCode)});
    // Removes all payment accounts of the party, not just the one named now. It has to run before
    // the early return, or a party rewritten without a payment code would keep the accounts of an
    // earlier call. For side 0 the names become ClientesCtaPago and Cliente.
    treasuryRun(db, QStringLiteral("DELETE FROM %1CtaPago WHERE Empresa = ? AND %2 = ?").arg(table, owner),
        {p.company, p.code});
    if (p.paymentCode.isEmpty())
        return;
    // The two tables differ in the owner column, and only the customer insert carries a mandate
    // reference; one set on a supplier is ignored.
    if (p.side == 0)
        treasuryRun(db,
            QStringLiteral("INSERT INTO ClientesCtaPago (Empresa, Cliente, Codigo, NumeroCuenta, Swift, "
                           "SEPA_ReferenciaMandato) VALUES (?, ?, ?, ?, ?, ?)"),
            {p.company, p.code, p.paymentCode, p.iban, p.swift, treasuryTextOrNull(p.mandateReference)});
    else
        treasuryRun(db,
            QStringLiteral(
                "INSERT INTO ProveedoresCtaPago (Empresa, Proveedor, Codigo, NumeroCuenta, Swift) VALUES (?, "
                "?, ?, ?, ?)"),
            {p.company, p.code, p.paymentCode, p.iban, p.swift});
}

// Inserts without deleting first, unlike writeBank, so a repeated call adds a second row or fails
// on a key of the table. No company is involved.
void writeBankBic(TestDatabase &db, const QString &bic, const QString &entity, const QString &name)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("INSERT INTO BancosBIC (CodigoBIC, CodigoEntidadEs, Nombre) VALUES (?, ?, ?)"));
    q.addBindValue(bic);
    q.addBindValue(entity);
    q.addBindValue(name);
    if (!q.exec())
        ADD_FAILURE() << q.lastError().text().toStdString();
}

// A plain insert as well, so an entity should be written once per clean database. The name is
// bound as given, with no change of an empty text to NULL.
void writeBankEntity(TestDatabase &db, const QString &entidad, const QString &nombre)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("INSERT INTO BancosEntidades (Entidad, Nombre) VALUES (?, ?)"));
    q.addBindValue(entidad);
    q.addBindValue(nombre);
    if (!q.exec())
        ADD_FAILURE() << q.lastError().text().toStdString();
}

// Adds one concept under an entity and code without replacing an earlier one; several concepts of
// an entity take one call each.
void writeBankConcept(TestDatabase &db, const QString &entidad, const QString &codigo, const QString &descripcion)
{
    QSqlQuery q(db.connection());
    q.prepare(
        QStringLiteral("INSERT INTO BancosEntidadesConceptosN43 (Entidad, Codigo, Descripcion) VALUES (?, ?, ?)"));
    q.addBindValue(entidad);
    q.addBindValue(codigo);
    q.addBindValue(descripcion);
    if (!q.exec())
        ADD_FAILURE() << q.lastError().text().toStdString();
}

// Reads the whole table without a filter, so concepts that were there before the test appear as
// well. A NULL description and an empty one look the same in the result.
QStringList bankConceptRows(TestDatabase &db)
{
    return testsupport::QueryRows(db.connection(),
        QStringLiteral("SELECT Entidad, Codigo, COALESCE(Descripcion, '') FROM BancosEntidadesConceptosN43 "
                       "ORDER BY Entidad, Codigo"));
}

// Writes only the bank's own row. The ledger accounts it names are not created here; a test that
// needs them in LDGCuentas writes them with writeBillAccount. Replacing a bank resets the columns
// that FxBank does not carry.
void writeBank(TestDatabase &db, const FxBank &bank)
{
    const auto orNull = [](const QString &text) { return text.isEmpty() ? QVariant() : QVariant(text); };
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("DELETE FROM Bancos WHERE Empresa = ? AND Codigo = ?"));
    q.addBindValue(bank.company);
    q.addBindValue(bank.code);
    if (!q.exec())
        ADD_FAILURE() << q.lastError().text().toStdString();
    q.prepare(QStringLiteral("INSERT INTO Bancos (Empresa, Codigo, Nombre, CuentaContable, CuentaEfecDescontados, "
                             "CuentaDeudasPorEfectos, CCC, Swift, RemesaSufijo, CuentaRiesgoCedente, "
                             "IdentificadorCedente) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    q.addBindValue(bank.company);
    q.addBindValue(bank.code);
    q.addBindValue(orNull(bank.name));
    q.addBindValue(orNull(bank.account));
    q.addBindValue(orNull(bank.discountedAccount));
    q.addBindValue(orNull(bank.debtAccount));
    q.addBindValue(orNull(bank.ccc));
    q.addBindValue(orNull(bank.swift));
    q.addBindValue(orNull(bank.suffix));
    q.addBindValue(orNull(bank.riskAccount));
    q.addBindValue(orNull(bank.creditorId));
    if (!q.exec())
        ADD_FAILURE() << q.lastError().text().toStdString();
}

// Deleting a bill that does not exist raises no failure. Other bills that name this number in
// ImpagoNuevoEfecto are not touched by the statement.
void deleteBill(TestDatabase &db, int company, int number)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("DELETE FROM Efectos WHERE Empresa = ? AND Numero = ?"));
    q.addBindValue(company);
    q.addBindValue(number);
    if (!q.exec())
        ADD_FAILURE() << q.lastError().text().toStdString();
}

QString billSettlement(TestDatabase &db, int company, int number)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("SELECT Cancelado, Estado, FechaCobroPago, FechaCancel FROM Efectos WHERE Empresa = ? "
                             "AND Numero = ?"));
    q.addBindValue(company);
    q.addBindValue(number);
    if (!q.exec()) {
        ADD_FAILURE() << q.lastError().text().toStdString();
        // A failed query and a missing bill both give an empty string, but only the failed query
        // marks the test as failed.
        return QString();
    }
    if (!q.next())
        return QString();
    // A bill with Cancelado 0, Estado 0 and both dates NULL reads "0|0||0": the null payment date
    // formats as an empty text, and its separator stays. FechaCancel is reduced to a flag, so the
    // expected text does not depend on which day the bill was cancelled.
    return QStringList {q.value(0).toString(), q.value(1).toString(),
        q.value(2).toDate().toString(QStringLiteral("yyyy-MM-dd")),
        q.value(3).isNull() ? QStringLiteral("0") : QStringLiteral("1")}
        .join(u'|');
}

QStringList entryLineRows(TestDatabase &db, int company, int year, int number)
{
    QSqlQuery q(db.connection());
    // The amount is rounded to two decimals and turned into text by the database, so 100 always
    // reads "100.00" whatever scale the column has.
    q.prepare(QStringLiteral(
        "SELECT Linea, Cuenta, CuentaError, Signo, CAST(CAST(Importe AS numeric(19,2)) AS varchar), Concepto, "
        "Documento, Efecto, Modelo FROM LDGAsientosLin WHERE Empresa = ? AND Ejercicio = ? AND "
        "Numero = ? ORDER BY Linea"));
    q.addBindValue(company);
    q.addBindValue(year);
    q.addBindValue(number);
    QStringList rows;
    if (!q.exec()) {
        ADD_FAILURE() << q.lastError().text().toStdString();
        return rows;
    }
    while (q.next()) {
        QStringList values;
        // The bound is the number of columns selected above, and the two must change together.
        // NULL becomes an empty text so that the later fields keep their position.
        for (int i = 0; i < 9; ++i)
            values << (q.value(i).isNull() ? QString() : q.value(i).toString());
        rows << values.join(u'|');
    }
    return rows;
}

// A table that gains cash-desk data has to be added to this list, or its rows outlive the clearing
// and leak into the next test that counts on empty desks.
void clearCashDesks(TestDatabase &db)
{
    db.clearTables({QStringLiteral("Cajas"), QStringLiteral("CajasUsuarios"), QStringLiteral("CajasFormasPago"),
        QStringLiteral("CajasOperaciones"), QStringLiteral("CajasMovimientos"),
        QStringLiteral("CajasMovimientosDocumentos"), QStringLiteral("CajasMovimientosFormasPago"),
        QStringLiteral("CajasMovimientosCierre"), QStringLiteral("CajasMovimientosCierreLineas")});
}

QStringList cashDeskMasterRows(TestDatabase &db, const QString &table)
{
    const QString account = table == QLatin1String("Cajas") ? QStringLiteral("CuentaCaja") : QStringLiteral("Cuenta");
    const QStringList known {
        QStringLiteral("Cajas"), QStringLiteral("CajasFormasPago"), QStringLiteral("CajasOperaciones")};
    // The table name goes into the SQL text, so only the three known masters pass. Another name
    // fails the test and returns before a query is built, which also covers the "Cuenta" column
    // chosen above for names other than "Cajas".
    if (!known.contains(table)) {
        ADD_FAILURE() << "not a cash-desk master: " << table.toStdString();
        return {};
    }
    QSqlQuery q(db.connection());
    QStringList out;
    // EXPECT_TRUE does not leave the function; after a failed query the loop below finds no row
    // and the result is empty.
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT Codigo, COALESCE(%1, '') FROM %2 WHERE Empresa = 1 ORDER BY Codigo")
                           .arg(account, table)))
        << q.lastError().text().toStdString();
    while (q.next())
        out << q.value(0).toString() + u'|' + q.value(1).toString();
    return out;
}

namespace {

// Side 0 selects the collections table and any other value the payments table. The writer and the
// reader share this choice, so both look at the same header for a given side.
QString remittanceTable(int side)
{
    return side == 0 ? QStringLiteral("RemesasCobros") : QStringLiteral("RemesasPagos");
}

// Executes a query that the caller has prepared and bound, and takes the first row only. No row
// gives an empty list, which joins to an empty text, while a row of three NULLs joins to "||";
// that is how the callers keep a missing row apart from an empty one.
QStringList firstRowTexts(QSqlQuery &q)
{
    QStringList values;
    if (!q.exec()) {
        ADD_FAILURE() << q.lastError().text().toStdString();
        return values;
    }
    if (!q.next())
        return values;
    for (int i = 0; i < q.record().count(); ++i)
        values << (q.value(i).isNull() ? QString() : q.value(i).toString());
    return values;
}

} // namespace

// The key is company and number within the table of one side, so a collection and a payment
// remittance may share a number without replacing each other.
void writeRemittance(TestDatabase &db, const FxRemittance &remittance)
{
    const QString table = remittanceTable(remittance.side);
    // The second date has a different column in each table, so its name is chosen together with
    // the table and put into the insert at the place where secondDate is bound.
    const QString second = remittance.side == 0 ? QStringLiteral("FechaDescuento") : QStringLiteral("FechaPago");
    const auto dateOrNull = [](const QDate &date) { return date.isValid() ? QVariant(date) : QVariant(); };
    // Used for the entry's year and number only; type and state keep 0 as a real value.
    const auto intOrNull = [](int value) { return value == 0 ? QVariant() : QVariant(value); };
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE Empresa = ? AND Numero = ?"));
    q.addBindValue(remittance.company);
    q.addBindValue(remittance.number);
    if (!q.exec())
        ADD_FAILURE() << q.lastError().text().toStdString();
    q.prepare(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (Empresa, Numero, Serie, Banco, Fecha, ")
        + second
        + QStringLiteral(", Tipo, Estado, AsientoEjercicio, AsientoNumero) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    q.addBindValue(remittance.company);
    q.addBindValue(remittance.number);
    q.addBindValue(remittance.series);
    q.addBindValue(remittance.bank);
    q.addBindValue(dateOrNull(remittance.date));
    q.addBindValue(dateOrNull(remittance.secondDate));
    q.addBindValue(remittance.type);
    q.addBindValue(remittance.state);
    q.addBindValue(intOrNull(remittance.entryYear));
    q.addBindValue(intOrNull(remittance.entryNumber));
    if (!q.exec())
        ADD_FAILURE() << q.lastError().text().toStdString();
}

// A header just written with the defaults of FxRemittance reads "0||": state 0 and no journal
// entry.
QString remittanceState(TestDatabase &db, int side, const QString &number, int company)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("SELECT Estado, AsientoEjercicio, AsientoNumero FROM ") + remittanceTable(side)
        + QStringLiteral(" WHERE Empresa = ? AND Numero = ?"));
    q.addBindValue(company);
    q.addBindValue(number);
    return firstRowTexts(q).join(QLatin1Char('|'));
}

QString billRemittanceState(TestDatabase &db, int number, int company)
{
    QSqlQuery q(db.connection());
    // The database formats the payment date, so the text does not depend on how the driver hands
    // over a date. A NULL date stays NULL through to_char and ends as an empty field.
    q.prepare(QStringLiteral("SELECT Remesa, Estado, Cancelado, Banco, MedioCobroPago, "
                             "to_char(FechaCobroPago, 'YYYY-MM-DD'), CASE WHEN FechaCancel IS NULL THEN 0 ELSE 1 END "
                             "FROM Efectos WHERE Empresa = ? AND Numero = ?"));
    q.addBindValue(company);
    q.addBindValue(number);
    return firstRowTexts(q).join(QLatin1Char('|'));
}

// Countries are keyed by code alone, so the replaced row is the one all companies share. The code
// is written as the description too.
void writeCountry(TestDatabase &db, const QString &code, const QString &fiscalCode)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("DELETE FROM Paises WHERE Codigo = ?"));
    q.addBindValue(code);
    if (!q.exec())
        ADD_FAILURE() << q.lastError().text().toStdString();
    q.prepare(QStringLiteral("INSERT INTO Paises (Codigo, Descripcion, CodigoFiscal) VALUES (?, ?, ?)"));
    q.addBindValue(code);
    q.addBindValue(code);
    q.addBindValue(fiscalCode.isEmpty() ? QVariant() : QVariant(fiscalCode));
    if (!q.exec())
        ADD_FAILURE() << q.lastError().text().toStdString();
}

} // namespace talvo::test
