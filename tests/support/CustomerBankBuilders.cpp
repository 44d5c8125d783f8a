/*
 * Writes the bank and address data around a customer and reads single values or code lists back.
 * The write functions delete the row with the same key and insert it again, so a test can call
 * them repeatedly with changed fields. The readers all go through column(), which turns the first
 * column of each row into text. The customer's own row in Clientes is only read or updated here,
 * so it must have been written beforehand.
 */
#include "tests/support/CustomerBankBuilders.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <gtest/gtest.h>

#include "tests/support/QueryRows.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

namespace {

// Null and empty strings are treated alike, so the builders that use this can store NULL but never
// an empty text.
QVariant orNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// A default-constructed QDate is invalid, so a date left unset in a fixture is stored as NULL.
QVariant dateOrNull(const QDate &date)
{
    return date.isValid() ? QVariant(date) : QVariant();
}

// Runs the statement with the values bound in order and returns one entry per row. Only the first
// selected column is read; any others would be ignored.
QStringList column(TestDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q(db.connection());
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    testsupport::RunQuery(q);
    QStringList out;
    while (q.next()) {
        const QVariant v = q.value(0);
        // NULL becomes a null QString, which compares equal to an empty one, so callers cannot
        // tell NULL from empty text. Dates lose their time part: 2026-03-02 10:00 reads as
        // "2026-03-02". Other values are trimmed, which removes the padding of fixed-width columns
        // but also any outer spaces that were stored on purpose.
        if (v.isNull())
            out << QString();
        else if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
            out << v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        else
            out << v.toString().trimmed();
    }
    return out;
}

// Only our own column names reach the statement.
QString customerColumn(TestDatabase &db, int company, int customer, const char *name)
{
    // QStringList::value(0) gives an empty string when the list has no entry, where first() would
    // assert or fail. A missing customer therefore looks the same as a NULL column.
    return column(db,
        QStringLiteral("SELECT %1 FROM Clientes WHERE Empresa = ? AND Codigo = ?").arg(QString::fromLatin1(name)),
        {company, customer})
        .value(0);
}

} // namespace

void writeBankBic(TestDatabase &db, const FxBankBic &bank)
{
    // The key is the BIC alone with no company, so the row is shared by all companies and
    // replacing it affects each of them.
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("DELETE FROM BancosBIC WHERE CodigoBIC = ?"));
    q.addBindValue(bank.bic);
    testsupport::RunQuery(q);
    q.prepare(QStringLiteral("INSERT INTO BancosBIC (CodigoBIC, CodigoEntidadEs, Nombre) VALUES (?, ?, ?)"));
    q.addBindValue(bank.bic);
    q.addBindValue(bank.bankCode);
    q.addBindValue(bank.name);
    testsupport::RunQuery(q);
}

void writeCustomerAccount(TestDatabase &db, const FxCustomerAccount &account)
{
    // Replacing an account leaves Clientes.CtaPago alone, so a customer whose default is this code
    // keeps it.
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("DELETE FROM ClientesCtaPago WHERE Empresa = ? AND Cliente = ? AND Codigo = ?"));
    q.addBindValue(account.company);
    q.addBindValue(account.customer);
    q.addBindValue(account.code);
    testsupport::RunQuery(q);
    q.prepare(QStringLiteral(
        "INSERT INTO ClientesCtaPago (Empresa, Cliente, Codigo, NumeroCuenta, Swift, SEPA_TipoMandato, "
        "SEPA_ReferenciaMandato, SEPA_FechaFirmaMandato, SEPA_TipoPago, SEPA_FechaCaducidadMandato, SEPA_Sufijo, "
        "Comentario, ContadorUsada, Cancelada) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // The fourteen values follow the column list one by one. The mandate type, payment type and
    // use counter are bound as they are, so 0 is stored as 0, while empty texts and invalid dates
    // become NULL.
    q.addBindValue(account.company);
    q.addBindValue(account.customer);
    q.addBindValue(account.code);
    q.addBindValue(orNull(account.account));
    q.addBindValue(orNull(account.bic));
    q.addBindValue(account.mandateType);
    q.addBindValue(orNull(account.reference));
    q.addBindValue(dateOrNull(account.signature));
    q.addBindValue(account.paymentType);
    q.addBindValue(dateOrNull(account.expiry));
    q.addBindValue(orNull(account.suffix));
    q.addBindValue(orNull(account.comment));
    q.addBindValue(account.used);
    // The flag goes in as the number 1 or 0 rather than as a boolean.
    q.addBindValue(account.cancelled ? 1 : 0);
    testsupport::RunQuery(q);
}

void writeShipTo(TestDatabase &db, const FxShipTo &address)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("DELETE FROM ClientesDirEnvio WHERE Empresa = ? AND Cliente = ? AND Codigo = ?"));
    q.addBindValue(address.company);
    q.addBindValue(address.customer);
    q.addBindValue(address.code);
    testsupport::RunQuery(q);
    q.prepare(QStringLiteral(
        "INSERT INTO ClientesDirEnvio (Empresa, Cliente, Codigo, Nombre, Responsable, Direccion1, Direccion2, "
        "Poblacion, Transportista, HorarioReparto, Comentario, CPostal, Estado, Pais, Telefono1, TTelefono3) VALUES "
        "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 6)"));
    q.addBindValue(address.company);
    q.addBindValue(address.customer);
    q.addBindValue(address.code);
    // The pointers stand in the order of the columns from Nombre to Telefono1, with province going
    // to Estado and phone to Telefono1. All twelve are texts, so swapping two would raise no type
    // error and simply fill the wrong columns. TTelefono3 is the literal 6 in the statement and
    // takes no value.
    for (const QString *text :
        {&address.name, &address.manager, &address.address1, &address.address2, &address.town, &address.carrier,
            &address.hours, &address.comment, &address.postalCode, &address.province, &address.country, &address.phone})
        q.addBindValue(orNull(*text));
    testsupport::RunQuery(q);
}

// Country and code form the key, so writing a second town under the same code removes the first
// one.
void writePostalCode(TestDatabase &db, const FxPostalCode &place)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("DELETE FROM CodigosPostales WHERE Pais = ? AND Codigo = ?"));
    q.addBindValue(place.country);
    q.addBindValue(place.code);
    testsupport::RunQuery(q);
    q.prepare(QStringLiteral("INSERT INTO CodigosPostales (Pais, Codigo, Poblacion, Estado) VALUES (?, ?, ?, ?)"));
    q.addBindValue(place.country);
    q.addBindValue(place.code);
    q.addBindValue(place.town);
    q.addBindValue(place.province);
    testsupport::RunQuery(q);
}

QString customerDefaultAccount(TestDatabase &db, int company, int customer)
{
    return customerColumn(db, company, customer, "CtaPago");
}

QString customerDefaultShipTo(TestDatabase &db, int company, int customer)
{
    return customerColumn(db, company, customer, "DirEnvio");
}

// An empty code clears the default to NULL. The code is not checked against ClientesCtaPago, and
// an unknown customer leaves the table unchanged without an error from this function.
void setCustomerDefaultAccount(TestDatabase &db, int company, int customer, const QString &code)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("UPDATE Clientes SET CtaPago = ? WHERE Empresa = ? AND Codigo = ?"));
    q.addBindValue(orNull(code));
    q.addBindValue(company);
    q.addBindValue(customer);
    testsupport::RunQuery(q);
}

QStringList customerAccountCodes(TestDatabase &db, int company, int customer)
{
    return column(db,
        QStringLiteral("SELECT Codigo FROM ClientesCtaPago WHERE Empresa = ? AND Cliente = ? ORDER BY Codigo"),
        {company, customer});
}

QStringList customerShipToCodes(TestDatabase &db, int company, int customer)
{
    return column(db,
        QStringLiteral("SELECT Codigo FROM ClientesDirEnvio WHERE Empresa = ? AND Cliente = ? ORDER BY Codigo"),
        {company, customer});
}

QString customerAccountValue(TestDatabase &db, int company, int customer, const QString &code, const QString &name)
{
    // The column name becomes part of the SQL text, so only names in this list are let through.
    // The comparison is case-sensitive: "Swift" passes and "swift" does not. A test that needs
    // another column has to add it here.
    static const QStringList known = {QStringLiteral("NumeroCuenta"), QStringLiteral("Swift"),
        QStringLiteral("SEPA_TipoMandato"), QStringLiteral("SEPA_ReferenciaMandato"),
        QStringLiteral("SEPA_FechaFirmaMandato"), QStringLiteral("SEPA_TipoPago"),
        QStringLiteral("SEPA_FechaCaducidadMandato"), QStringLiteral("SEPA_Sufijo"), QStringLiteral("Comentario"),
        QStringLiteral("ContadorUsada"), QStringLiteral("Cancelada")};
    if (!known.contains(name)) {
        // ADD_FAILURE marks the running test as failed but does not stop it, so the function still
        // has to return something. An account that does not exist also gives an empty string, but
        // without a failure.
        ADD_FAILURE() << "unknown account column " << name.toStdString();
        return QString();
    }
    return column(db,
        QStringLiteral("SELECT %1 FROM ClientesCtaPago WHERE Empresa = ? AND Cliente = ? AND Codigo = ?").arg(name),
        {company, customer, code})
        .value(0);
}

void deleteMandateCounter(TestDatabase &db, int company)
{
    QSqlQuery q(db.connection());
    // The condition does not mention Serie, so the counter's rows of every series in that company
    // are removed.
    q.prepare(QStringLiteral("DELETE FROM Contadores WHERE Empresa = ? AND Codigo = 50"));
    q.addBindValue(company);
    testsupport::RunQuery(q);
}

} // namespace talvo::test
