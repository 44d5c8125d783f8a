/*
 * Puts supplier test data into a known state and reads it back from the tables. The counter and
 * the BIC code are replaced by a delete followed by an insert, so they can be written again and
 * again. The supplier setters are plain updates instead: the supplier row must already exist, or
 * they change nothing. Texts given to those setters pass through TextOrNull, while keys and
 * numbers are bound as they are.
 */
#include "tests/support/SupplierBuilders.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include "tests/support/FixtureTables.h"
#include "tests/support/QueryRows.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

namespace {

} // namespace

void writeSupplierCounter(TestDatabase &db, const QString &lastUsed, bool active, int company, const QDate &start)
{
    QSqlQuery q(db.connection());
    // Clears code 18 for the whole company, whatever the series or start date, which is wider than
    // the one row inserted below. No older counter is then left for supplierCounterLastUsed to
    // pick up.
    q.prepare(QStringLiteral("DELETE FROM Contadores WHERE Empresa = ? AND Codigo = 18"));
    q.addBindValue(company);
    testsupport::RunQuery(q);
    q.prepare(QStringLiteral("INSERT INTO Contadores (Empresa, Codigo, Serie, FechaInicio, UltimoUsado, Incremento,"
                             " Activo) VALUES (?, 18, 0, ?, ?, 1, ?)"));
    q.addBindValue(company);
    // The date is bound as a date and time, the first moment of that day in local time.
    q.addBindValue(start.startOfDay());
    q.addBindValue(lastUsed);
    q.addBindValue(active ? 1 : 0);
    testsupport::RunQuery(q);
}

QString supplierCounterLastUsed(TestDatabase &db, int company)
{
    QSqlQuery q(db.connection());
    // The counter that starts last wins: with rows from 2000-01-01 and 2024-01-01 the second is
    // read. Activo is not looked at, so an inactive counter is found too.
    q.prepare(QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE Empresa = ? AND Codigo = 18 AND Serie = 0"
                             " ORDER BY FechaInicio DESC"));
    q.addBindValue(company);
    testsupport::RunQuery(q);
    return q.next() ? q.value(0).toString() : QStringLiteral("<none>");
}

void deleteSuppliers(TestDatabase &db, int company)
{
    QSqlQuery q(db.connection());
    // Payment accounts are deleted before the suppliers they belong to. A placeholder cannot stand
    // for a table name, so the name is joined into the text.
    for (const char *table : {"ProveedoresCtaPago", "Proveedores"}) {
        q.prepare(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table) + QStringLiteral(" WHERE Empresa = ?"));
        q.addBindValue(company);
        testsupport::RunQuery(q);
    }
}

void deleteCounters(TestDatabase &db, int company)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("DELETE FROM Contadores WHERE Empresa = ?"));
    q.addBindValue(company);
    testsupport::RunQuery(q);
}

QVariantMap readSupplierRow(TestDatabase &db, int code, int company)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("SELECT * FROM Proveedores WHERE Empresa = ? AND Codigo = ?"));
    q.addBindValue(company);
    q.addBindValue(code);
    testsupport::RunQuery(q);
    // A column that is NULL still gets its key, with a null value, so an empty map means that the
    // supplier was not found.
    QVariantMap row;
    if (!q.next())
        return row;
    const QSqlRecord record = q.record();
    // Keys are lower-cased here, so callers look up "nombrefiscal", not "NombreFiscal".
    for (int i = 0; i < record.count(); ++i)
        row.insert(record.fieldName(i).toLower(), q.value(i));
    return row;
}

// All six columns are written on every call. A field left empty in the struct therefore wipes what
// an earlier call stored; it does not keep it.
void setSupplierSearchColumns(TestDatabase &db, int code, const FxSupplierSearch &v, int company)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("UPDATE Proveedores SET NombreFiscal = ?, Poblacion = ?, Responsable = ?, Alias = ?,"
                             " NIF = ?, Telefono1 = ? WHERE Empresa = ? AND Codigo = ?"));
    for (const QString *text : {&v.fiscalName, &v.town, &v.contact, &v.alias, &v.nif, &v.phone1})
        q.addBindValue(TextOrNull(*text));
    q.addBindValue(company);
    q.addBindValue(code);
    testsupport::RunQuery(q);
}

void setSupplierAddress(TestDatabase &db, int code, const QString &fiscal1, const QString &postalCode,
    const QString &town, const QString &province, const QString &country, int company)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("UPDATE Proveedores SET DirFiscal1 = ?, CPostal = ?, Poblacion = ?, Estado = ?,"
                             " Pais = ? WHERE Empresa = ? AND Codigo = ?"));
    // The order is that of the SET list; the province goes into the column Estado.
    for (const QString *text : {&fiscal1, &postalCode, &town, &province, &country})
        q.addBindValue(TextOrNull(*text));
    q.addBindValue(company);
    q.addBindValue(code);
    testsupport::RunQuery(q);
}

void setSupplierTaxId(TestDatabase &db, int code, const QString &nif, int tipoNIF, int company)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("UPDATE Proveedores SET NIF = ?, TipoNIF = ? WHERE Empresa = ? AND Codigo = ?"));
    q.addBindValue(TextOrNull(nif));
    q.addBindValue(tipoNIF);
    q.addBindValue(company);
    q.addBindValue(code);
    testsupport::RunQuery(q);
}

void writeBankBIC(TestDatabase &db, const QString &bic, const QString &entity, const QString &name)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("DELETE FROM BancosBIC WHERE CodigoBIC = ?"));
    q.addBindValue(bic);
    testsupport::RunQuery(q);
    q.prepare(QStringLiteral("INSERT INTO BancosBIC (CodigoBIC, CodigoEntidadEs, Nombre) VALUES (?, ?, ?)"));
    q.addBindValue(bic);
    q.addBindValue(entity);
    // Without a name the BIC code itself is stored as Nombre, so the column is not left blank.
    q.addBindValue(name.isEmpty() ? bic : name);
    testsupport::RunQuery(q);
}

QList<QStringList> readSupplierPaymentAccounts(TestDatabase &db, int supplier, int company)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("SELECT Codigo, NumeroCuenta, Swift FROM ProveedoresCtaPago WHERE Empresa = ? AND"
                             " Proveedor = ? ORDER BY Codigo"));
    q.addBindValue(company);
    q.addBindValue(supplier);
    testsupport::RunQuery(q);
    QList<QStringList> rows;
    while (q.next())
        rows << QStringList {q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
    return rows;
}

// Adds rows without removing earlier ones, so a second call extends the product's classes. An
// empty list writes nothing.
void writePhytosanitaryClassifications(
    TestDatabase &db, const QString &product, const QStringList &classes, int company)
{
    QSqlQuery q(db.connection());
    for (const QString &c : classes) {
        q.prepare(QStringLiteral("INSERT INTO ProductosClasificacionFitosanitarios (Empresa, Producto,"
                                 " ClasificacionFitosanitario) VALUES (?, ?, ?)"));
        q.addBindValue(company);
        q.addBindValue(product);
        q.addBindValue(c);
        testsupport::RunQuery(q);
    }
}

int countCompanyRows(TestDatabase &db, const QString &table, int company)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE Empresa = ?"));
    q.addBindValue(company);
    testsupport::RunQuery(q);
    // COUNT(*) gives one row even for an empty table, so 0 means no rows for the company and -1
    // means that the query gave no result.
    return q.next() ? q.value(0).toInt() : -1;
}

} // namespace talvo::test
