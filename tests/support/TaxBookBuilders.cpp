/*
 * Builds VAT book invoices with their tax and cash lines, and reads them, their SII log and the
 * related tax data back as text. An invoice is identified by company, year, book and number, and
 * that key ties the header in LDGFacturasCab to its rows in the other tables. writeVatInvoice
 * clears the key, inserts the header, updates optional column groups and then adds the lines. The
 * account and customer setters only update, so their rows must exist beforehand.
 */
#include "tests/support/TaxBookBuilders.h"

#include <QSqlQuery>
#include <QVariant>

#include "tests/support/QueryRows.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

namespace {

// Deletes by the four key fields and reads nothing else from the invoice, which is why
// deleteVatInvoice can pass one that has just its key filled in.
void deleteKey(TestDatabase &db, const QString &table, const FxVatInvoice &invoice)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("DELETE FROM ") + table
        + QStringLiteral(" WHERE Empresa = ? AND Ejercicio = ? AND Libro = ? AND Numero = ?"));
    q.addBindValue(invoice.company);
    q.addBindValue(invoice.year);
    q.addBindValue(invoice.book);
    q.addBindValue(invoice.number);
    testsupport::RunQuery(q);
}

// Gives the key condition as text with the numbers written in, for the readers that take finished
// SQL. The leading space lets it follow a table name directly: 1, 2024, 1, 5 gives " WHERE Empresa
// = 1 AND Ejercicio = 2024 AND Libro = 1 AND Numero = 5".
QString keyFilter(int company, int year, int book, int number)
{
    return QStringLiteral(" WHERE Empresa = %1 AND Ejercicio = %2 AND Libro = %3 AND Numero = %4")
        .arg(company)
        .arg(year)
        .arg(book)
        .arg(number);
}

} // namespace

void deleteVatInvoice(TestDatabase &db, int company, int year, int book, int number)
{
    FxVatInvoice key;
    key.company = company;
    key.year = year;
    key.book = book;
    key.number = number;
    // Cash lines and tax lines are removed before the header they belong to. The SII log is not
    // among these tables, so rows from writeSiiLog stay.
    for (const char *table : {"LDGFacturasIVACaja", "LDGFacturasIVA", "LDGFacturasCab"})
        deleteKey(db, QString::fromLatin1(table), key);
}

// Replaces whatever is stored under the invoice's key. The header has to be inserted before the
// optional updates, since they find it by that key and would otherwise change nothing. No
// transaction is opened here, so the steps are not undone together unless the caller has one open.
void writeVatInvoice(TestDatabase &db, const FxVatInvoice &invoice)
{
    for (const char *table : {"LDGFacturasIVACaja", "LDGFacturasIVA", "LDGFacturasCab"})
        deleteKey(db, QString::fromLatin1(table), invoice);
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral(
        "INSERT INTO LDGFacturasCab (Empresa, Ejercicio, Libro, Numero, Fecha, FechaEmision, Tipo, Cuenta, Nombre, "
        "NIF, TipoNIF, Documento, ImporteFactura, NumeroVinculado, SII_Estado, Naturaleza, Pais, SII_Anulado, "
        "SII_CSV, Asiento, DescripcionOperacion, HastaDocumento, Comentario) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, CAST(? AS numeric(19,4)), ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // The 23 values follow the column list above. Absent values become NULL: a linked number of 0,
    // and an empty CSV, description, last document or comment. vatInvoiceHeader turns the NULL
    // link back into 0.
    for (const QVariant &v : {QVariant(invoice.company), QVariant(invoice.year), QVariant(invoice.book),
             QVariant(invoice.number), QVariant(invoice.date.startOfDay()), QVariant(invoice.issued.startOfDay()),
             QVariant(invoice.kind), QVariant(invoice.account), QVariant(invoice.name), QVariant(invoice.taxId),
             QVariant(invoice.taxIdKind), QVariant(invoice.document), QVariant(invoice.total),
             invoice.linked == 0 ? QVariant() : QVariant(invoice.linked), QVariant(invoice.siiState),
             QVariant(invoice.rectifying), QVariant(invoice.country), QVariant(invoice.siiCancelled),
             invoice.csv.isEmpty() ? QVariant() : QVariant(invoice.csv), QVariant(invoice.entry),
             invoice.description.isEmpty() ? QVariant() : QVariant(invoice.description),
             invoice.lastDocument.isEmpty() ? QVariant() : QVariant(invoice.lastDocument),
             invoice.comment.isEmpty() ? QVariant() : QVariant(invoice.comment)})
        q.addBindValue(v);
    testsupport::RunQuery(q);
    // One field set is enough to write all four columns, the unset ones as NULL. With just the
    // regime given, the other three are set to NULL; with none given, the columns keep what the
    // insert left. The agency state counts as set from 0 up, so 0 is a real state and a negative
    // number means none.
    if (!invoice.siiInvoiceKind.isEmpty() || !invoice.siiRegime.isEmpty() || !invoice.siiNotExempt.isEmpty()
        || invoice.siiAgencyState >= 0) {
        q.prepare(QStringLiteral("UPDATE LDGFacturasCab SET SII_TipoFactura = ?, SII_ClaveRegimen = ?, "
                                 "SII_TipoNoExenta = ?, SII_EstadoHacienda = ? "
                                 "WHERE Empresa = ? AND Ejercicio = ? AND Libro = ? AND Numero = ?"));
        const auto orNull = [](const QString &text) { return text.isEmpty() ? QVariant() : QVariant(text); };
        for (const QVariant &v :
            {orNull(invoice.siiInvoiceKind), orNull(invoice.siiRegime), orNull(invoice.siiNotExempt),
                invoice.siiAgencyState < 0 ? QVariant() : QVariant(invoice.siiAgencyState), QVariant(invoice.company),
                QVariant(invoice.year), QVariant(invoice.book), QVariant(invoice.number)})
            q.addBindValue(v);
        testsupport::RunQuery(q);
    }
    // Here a missing half becomes 0 rather than NULL: a base of "100" without an amount stores 100
    // and 0. When both are empty the columns are not touched.
    if (!invoice.irpfBase.isEmpty() || !invoice.irpfAmount.isEmpty()) {
        q.prepare(QStringLiteral("UPDATE LDGFacturasCab SET IRPFBase = CAST(? AS numeric(19,4)), "
                                 "IRPFImporte = CAST(? AS numeric(19,4)) "
                                 "WHERE Empresa = ? AND Ejercicio = ? AND Libro = ? AND Numero = ?"));
        for (const QVariant &v : {QVariant(invoice.irpfBase.isEmpty() ? QStringLiteral("0") : invoice.irpfBase),
                 QVariant(invoice.irpfAmount.isEmpty() ? QStringLiteral("0") : invoice.irpfAmount),
                 QVariant(invoice.company), QVariant(invoice.year), QVariant(invoice.book), QVariant(invoice.number)})
            q.addBindValue(v);
        testsupport::RunQuery(q);
    }
    // The same all-or-nothing rule holds for these six columns. An operation349 of 0 is enough to
    // start the update, which then stores 0 there and NULL in the other five.
    if (!invoice.cash.isEmpty() || invoice.operation349 >= 0 || invoice.rectified349Kind >= 0
        || invoice.rectified349Year >= 0 || !invoice.rectified349Period.isEmpty()
        || !invoice.rectified349Base.isEmpty()) {
        q.prepare(QStringLiteral("UPDATE LDGFacturasCab SET ImporteMetalico = CAST(? AS numeric(19,4)), "
                                 "TipoOperacion349 = ?, Rectificativa349TipoOperacion = ?, "
                                 "Rectificativa349Ejercicio = ?, Rectificativa349Periodo = ?, "
                                 "Rectificativa349Base = CAST(? AS numeric(19,4)) "
                                 "WHERE Empresa = ? AND Ejercicio = ? AND Libro = ? AND Numero = ?"));
        const auto orNull = [](const QString &text) { return text.isEmpty() ? QVariant() : QVariant(text); };
        // Zero is a valid value for these numbers, so a negative one marks them as absent.
        const auto intOrNull = [](int value) { return value < 0 ? QVariant() : QVariant(value); };
        for (const QVariant &v : {orNull(invoice.cash), intOrNull(invoice.operation349),
                 intOrNull(invoice.rectified349Kind), intOrNull(invoice.rectified349Year),
                 orNull(invoice.rectified349Period), orNull(invoice.rectified349Base), QVariant(invoice.company),
                 QVariant(invoice.year), QVariant(invoice.book), QVariant(invoice.number)})
            q.addBindValue(v);
        testsupport::RunQuery(q);
    }
    // The statement is prepared again for each tax line, and line numbers come from the caller as
    // they are. An invoice without lines keeps just its header.
    for (const FxVatLine &line : invoice.lines) {
        q.prepare(QStringLiteral(
            "INSERT INTO LDGFacturasIVA (Empresa, Ejercicio, Libro, Numero, Lin, Base, PorcIVA, CuotaIVA, PorcRE, "
            "CuotaRE, CuotaDeducible, PorcDeducible, TipoBase, BaseRectificada, CuotaRectificada) VALUES (?, ?, ?, ?, "
            "?, CAST(? AS numeric(19,4)), CAST(? AS numeric(19,4)), CAST(? AS numeric(19,4)), "
            "CAST(? AS numeric(19,4)), CAST(? AS numeric(19,4)), CAST(? AS numeric(19,4)), 100, ?, "
            "CAST(? AS numeric(19,4)), CAST(? AS numeric(19,4)))"));
        // PorcDeducible is the literal 100 in the statement, so no value is bound between the
        // deductible amount and the base kind. In book 1 the deductible amount is stored as 0
        // whatever the line says: "21" becomes 0 there, but stays 21 in another book.
        for (const QVariant &v : {QVariant(invoice.company), QVariant(invoice.year), QVariant(invoice.book),
                 QVariant(invoice.number), QVariant(line.line), QVariant(line.base), QVariant(line.vatRate),
                 QVariant(line.vat), QVariant(line.surchargeRate), QVariant(line.surcharge),
                 QVariant(invoice.book == 1 ? QStringLiteral("0") : line.deductible), QVariant(line.baseKind),
                 QVariant(line.rectifiedBase), QVariant(line.rectifiedVat)})
            q.addBindValue(v);
        testsupport::RunQuery(q);
    }
    for (const FxCashLine &line : invoice.cashLines) {
        q.prepare(QStringLiteral(
            "INSERT INTO LDGFacturasIVACaja (Empresa, Ejercicio, Libro, Numero, Lin, Fecha, Importe, Base, IVA, "
            "Medio, Efecto, SII_Estado, SII_CSV, IBAN, FechaCreado, FechaModificado, Operador) VALUES (?, ?, ?, ?, ?, "
            "?, CAST(? AS numeric(19,4)), CAST(? AS numeric(19,4)), CAST(? AS numeric(19,4)), ?, ?, ?, ?, ?, now(), "
            "now(), 1)"));
        // The two absent marks differ: means is NULL when negative, so 0 is stored, while bill is
        // NULL when 0. Comentario is not written here; vatInvoiceCashLines reads a NULL there as
        // an empty text.
        for (const QVariant &v : {QVariant(invoice.company), QVariant(invoice.year), QVariant(invoice.book),
                 QVariant(invoice.number), QVariant(line.line), QVariant(line.date.startOfDay()), QVariant(line.amount),
                 QVariant(line.base), QVariant(line.vat), line.means < 0 ? QVariant() : QVariant(line.means),
                 line.bill == 0 ? QVariant() : QVariant(line.bill), QVariant(line.siiState),
                 line.csv.isEmpty() ? QVariant() : QVariant(line.csv),
                 line.iban.isEmpty() ? QVariant() : QVariant(line.iban)})
            q.addBindValue(v);
        testsupport::RunQuery(q);
    }
}

QString vatInvoiceHeader(TestDatabase &db, int company, int year, int book, int number)
{
    // Amounts are stored with four decimals but shown with two and no padding: 1234.5 reads
    // "1234.50" and 0 reads "0.00". More than nine digits before the point do not fit the pattern
    // and print as # signs.
    const QStringList rows = testsupport::QueryRows(db.connection(),
        QStringLiteral("SELECT Tipo, COALESCE(NumeroVinculado, 0), SII_Estado, to_char(Fecha, 'YYYY-MM-DD'), "
                       "to_char(FechaEmision, 'YYYY-MM-DD'), Documento, to_char(ImporteFactura, 'FM999999990.00') "
                       "FROM LDGFacturasCab")
            + keyFilter(company, year, book, number));
    // The full key names one invoice, so the first row is enough; an empty text means that there
    // is no such header.
    return rows.isEmpty() ? QString() : rows.first();
}

QStringList vatInvoiceLines(TestDatabase &db, int company, int year, int book, int number)
{
    // Rates use a shorter pattern than amounts, with room for three digits before the point: 5.2
    // reads "5.20". Sorting by Lin keeps the result independent of the order in which lines were
    // inserted.
    return testsupport::QueryRows(db.connection(),
        QStringLiteral("SELECT Lin, to_char(Base, 'FM999999990.00'), to_char(PorcIVA, 'FM990.00'), "
                       "to_char(CuotaIVA, 'FM999999990.00'), to_char(PorcRE, 'FM990.00'), "
                       "to_char(CuotaRE, 'FM999999990.00') FROM LDGFacturasIVA")
            + keyFilter(company, year, book, number) + QStringLiteral(" ORDER BY Lin"));
}

QStringList vatInvoiceCashLines(TestDatabase &db, int company, int year, int book, int number)
{
    // A NULL Efecto reads as 0, matching the 0 that stands for no bill in writeVatInvoice. Medio
    // has no such substitute in the query.
    return testsupport::QueryRows(db.connection(),
        QStringLiteral("SELECT Lin, to_char(Fecha, 'YYYY-MM-DD'), to_char(Importe, 'FM999999990.00'), "
                       "to_char(Base, 'FM999999990.00'), to_char(IVA, 'FM999999990.00'), Medio, "
                       "COALESCE(Efecto, 0), COALESCE(Comentario, '') FROM LDGFacturasIVACaja")
            + keyFilter(company, year, book, number) + QStringLiteral(" ORDER BY Lin"));
}

// Adds a row and deletes nothing, so repeated calls for one invoice build up its history. Give
// them different sent times, because siiLogRows sorts by that column alone and the order of equal
// times is not fixed.
void writeSiiLog(TestDatabase &db, const FxSiiLog &log)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("INSERT INTO LDGFacturasSIILog (Empresa, Ejercicio, Libro, Numero, FechaEnvio, Accion, "
                             "Resultado, Usuario) VALUES (?, ?, ?, ?, ?, ?, ?, 1)"));
    for (const QVariant &v : {QVariant(log.company), QVariant(log.year), QVariant(log.book), QVariant(log.number),
             QVariant(log.sent), QVariant(log.action), QVariant(log.result)})
        q.addBindValue(v);
    testsupport::RunQuery(q);
}

// Gives action and result from the oldest sending to the newest; the time itself is used for
// sorting but not returned.
QStringList siiLogRows(TestDatabase &db, int company, int year, int book, int number)
{
    return testsupport::QueryRows(db.connection(),
        QStringLiteral("SELECT Accion, Resultado FROM LDGFacturasSIILog") + keyFilter(company, year, book, number)
            + QStringLiteral(" ORDER BY FechaEnvio"));
}

QStringList namesUnderTaxId(TestDatabase &db, int company, const QString &taxId)
{
    QStringList names;
    // Runs one select and appends its rows under a prefix. The select must take the company first
    // and the tax id second, and give the text to show as its first column.
    const auto add = [&](const QString &prefix, const QString &select) {
        QSqlQuery q(db.connection());
        q.prepare(select);
        q.addBindValue(company);
        q.addBindValue(taxId);
        testsupport::RunQuery(q);
        while (q.next())
            names << prefix + q.value(0).toString();
    };
    // The four sources are asked in a fixed order, so the list is grouped by table and can be
    // compared as a whole. A source without a match adds nothing.
    add(QStringLiteral("Clientes:"),
        QStringLiteral("SELECT NombreFiscal FROM Clientes WHERE Empresa = ? AND NIF = ? ORDER BY Codigo"));
    add(QStringLiteral("Proveedores:"),
        QStringLiteral("SELECT NombreFiscal FROM Proveedores WHERE Empresa = ? AND NIF = ? ORDER BY Codigo"));
    add(QStringLiteral("LDGCuentas:"),
        QStringLiteral("SELECT Titulo FROM LDGCuentas WHERE Empresa = ? AND NIF = ? ORDER BY Cuenta"));
    // An invoice numbered 15 of 2024 with the name "Uno" gives "LDGFacturasCab:2024/15:Uno". The
    // book takes part in the sorting but is not shown, so the same number in two books looks alike
    // apart from the name.
    add(QStringLiteral("LDGFacturasCab:"),
        QStringLiteral("SELECT Ejercicio || '/' || Numero || ':' || Nombre FROM LDGFacturasCab WHERE Empresa = ? "
                       "AND NIF = ? ORDER BY Ejercicio, Libro, Numero"));
    return names;
}

// Writes both columns together, so the fiscal name has to be passed again even when just the tax
// id changes. Texts are bound as given, without turning empty ones into NULL.
void setCustomerTaxId(TestDatabase &db, int company, int code, const QString &taxId, const QString &fiscalName)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("UPDATE Clientes SET NIF = ?, NombreFiscal = ? WHERE Empresa = ? AND Codigo = ?"));
    for (const QVariant &v : {QVariant(taxId), QVariant(fiscalName), QVariant(company), QVariant(code)})
        q.addBindValue(v);
    testsupport::RunQuery(q);
}

void setAccountTaxData(
    TestDatabase &db, int company, const QString &account, int regime, int taxIdKind, const QString &taxId)
{
    QSqlQuery q(db.connection());
    q.prepare(
        QStringLiteral("UPDATE LDGCuentas SET RegimenIVA = ?, TipoNIF = ?, NIF = ? WHERE Empresa = ? AND Cuenta = ?"));
    // The three new values come first and the account's key last, as the placeholders stand. An
    // account that does not exist is not created.
    for (const QVariant &v :
        {QVariant(regime), QVariant(taxIdKind), QVariant(taxId), QVariant(company), QVariant(account)})
        q.addBindValue(v);
    testsupport::RunQuery(q);
}

// Writes all eight columns on every call, so a field left at its default replaces what the account
// had. To change one part of an address, fill in the others too.
void setAccountAddress(TestDatabase &db, int company, const QString &account, const FxAccountAddress &address)
{
    QSqlQuery q(db.connection());
    q.prepare(
        QStringLiteral("UPDATE LDGCuentas SET CPostal = ?, Pais = ?, DirFiscal1 = ?, DirFiscal2 = ?, "
                       "Poblacion = ?, Estado = ?, EMail1 = ?, Responsable = ? WHERE Empresa = ? AND Cuenta = ?"));
    for (const QVariant &v : {QVariant(address.postalCode), QVariant(address.country), QVariant(address.street1),
             QVariant(address.street2), QVariant(address.town), QVariant(address.state), QVariant(address.email),
             QVariant(address.responsible), QVariant(company), QVariant(account)})
        q.addBindValue(v);
    testsupport::RunQuery(q);
}

// The kind is kept in the general-purpose column LibreEntero1. A negative kind clears it to NULL,
// whereas 0 is stored as a value.
void setAccountWithholdingKind(TestDatabase &db, int company, const QString &account, int kind)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("UPDATE LDGCuentas SET LibreEntero1 = ? WHERE Empresa = ? AND Cuenta = ?"));
    for (const QVariant &v : {kind < 0 ? QVariant() : QVariant(kind), QVariant(company), QVariant(account)})
        q.addBindValue(v);
    testsupport::RunQuery(q);
}

QString accountTaxData(TestDatabase &db, int company, const QString &account)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral(
        "SELECT COALESCE(RegimenIVA, 0), COALESCE(NIF, '') FROM LDGCuentas WHERE Empresa = ? AND Cuenta = ?"));
    q.addBindValue(company);
    q.addBindValue(account);
    testsupport::RunQuery(q);
    // An account with neither value set reads "0|", so it can be told from a missing account,
    // which gives an empty text.
    return q.next() ? q.value(0).toString() + u'|' + q.value(1).toString() : QString();
}

} // namespace talvo::test
