/*
 * Writes the master rows (companies, warehouses, suppliers, customers, products, VAT types, users)
 * that tests start from, and reads single values back. The writers of one record delete the row of
 * the same key and insert it anew, so columns they do not name return to their defaults.
 * writeCompanyToolRows and writeCompanyDeletionRows prepare whole scenarios and clear tables
 * across companies, so call them before writing rows that must survive. Most readers go through
 * companyToolScalar, which reduces a query to one text.
 */
#include "tests/support/MasterDataBuilders.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <gtest/gtest.h>

#include "tests/support/TestDatabase.h"

namespace talvo::test {

void writeCompany(TestDatabase &db, const FxMasterCompany &company)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("DELETE FROM Empresa WHERE ID = ?"));
    q.addBindValue(company.id);
    if (!q.exec())
        ADD_FAILURE() << q.lastError().text().toStdString();
    // Preparing again on the same query object starts a new statement, so binding begins once more
    // at the first question mark.
    q.prepare(QStringLiteral("INSERT INTO Empresa (ID, Nombre, NIF, Decimales, Parametros) VALUES (?, ?, ?, ?, ?)"));
    q.addBindValue(company.id);
    q.addBindValue(company.name);
    q.addBindValue(company.nif);
    q.addBindValue(company.decimals);
    // The parameters are stored as one text with a CR LF between lines: "A=1" and "B=2" become
    // "A=1", a line break, "B=2". An empty list is stored as NULL.
    q.addBindValue(
        company.parameters.isEmpty() ? QVariant() : QVariant(company.parameters.join(QStringLiteral("\r\n"))));
    if (!q.exec())
        ADD_FAILURE() << q.lastError().text().toStdString();
}

QString companyParametersText(TestDatabase &db, int company)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("SELECT Parametros FROM Empresa WHERE ID = ?"));
    q.addBindValue(company);
    if (!q.exec())
        ADD_FAILURE() << q.lastError().text().toStdString();
    // A NULL Parametros and a missing company both read as an empty string.
    return q.next() ? q.value(0).toString() : QString();
}

void writeWarehouse(TestDatabase &db, const FxWarehouse &warehouse)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("DELETE FROM Almacenes WHERE Empresa = ? AND Codigo = ?"));
    q.addBindValue(warehouse.company);
    q.addBindValue(warehouse.code);
    if (!q.exec())
        ADD_FAILURE() << q.lastError().text().toStdString();
    // Both timestamps come from the database clock, cut to milliseconds, and an empty group is
    // stored as NULL.
    q.prepare(
        QStringLiteral("INSERT INTO Almacenes (Empresa, Codigo, Descripcion, Grupo, Activo, FechaCreado, "
                       "FechaModificado, Operador) VALUES (?, ?, ?, ?, ?, LOCALTIMESTAMP(3), LOCALTIMESTAMP(3), 0)"));
    q.addBindValue(warehouse.company);
    q.addBindValue(warehouse.code);
    q.addBindValue(warehouse.name);
    q.addBindValue(warehouse.group.isEmpty() ? QVariant() : QVariant(warehouse.group));
    q.addBindValue(warehouse.active ? 1 : 0);
    if (!q.exec())
        ADD_FAILURE() << q.lastError().text().toStdString();
}

void writeSupplier(TestDatabase &db, const FxSupplier &supplier)
{
    // Optional texts pass through this so that an empty one is stored as NULL; the name is bound
    // as it is.
    const auto orNull = [](const QString &text) { return text.isEmpty() ? QVariant() : QVariant(text); };
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("DELETE FROM Proveedores WHERE Empresa = ? AND Codigo = ?"));
    q.addBindValue(supplier.company);
    q.addBindValue(supplier.code);
    if (!q.exec())
        ADD_FAILURE() << q.lastError().text().toStdString();
    // TipoNIF, TTelefono3 and AplicarIPV are the literals 1, 6 and 0 in the middle of the list, so
    // 18 columns take 15 bound values. CuentaContable is the 16th column but the 13th value bound;
    // a new column has to be placed with that in mind.
    q.prepare(
        QStringLiteral("INSERT INTO Proveedores (Empresa, Codigo, Nombre, NombreFiscal, FormaPago, "
                       "FormatoDocumentos, EMail1, EMail2, Idioma, MensajeAviso, Estatus, Bloqueado, TipoNIF, "
                       "TTelefono3, AplicarIPV, CuentaContable, Banco, GrupoContable) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                       "?, ?, ?, ?, 1, 6, 0, ?, ?, ?)"));
    q.addBindValue(supplier.company);
    q.addBindValue(supplier.code);
    q.addBindValue(supplier.name);
    q.addBindValue(orNull(supplier.fiscalName));
    q.addBindValue(orNull(supplier.paymentMethod));
    q.addBindValue(orNull(supplier.documentFormat));
    q.addBindValue(orNull(supplier.email1));
    q.addBindValue(orNull(supplier.email2));
    q.addBindValue(orNull(supplier.language));
    q.addBindValue(orNull(supplier.warning));
    q.addBindValue(supplier.status);
    q.addBindValue(supplier.blocked ? 1 : 0);
    q.addBindValue(orNull(supplier.account));
    q.addBindValue(orNull(supplier.bank));
    q.addBindValue(orNull(supplier.accountingGroup));
    if (!q.exec())
        ADD_FAILURE() << q.lastError().text().toStdString();
}

// Works in two steps: the INSERT creates the row with its main columns, then an UPDATE on the same
// key adds the contact and address texts. The second step relies on the first having succeeded.
void writeCustomer(TestDatabase &db, const FxMasterCustomer &customer)
{
    const auto orNull = [](const QString &text) { return text.isEmpty() ? QVariant() : QVariant(text); };
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("DELETE FROM Clientes WHERE Empresa = ? AND Codigo = ?"));
    q.addBindValue(customer.company);
    q.addBindValue(customer.code);
    if (!q.exec())
        ADD_FAILURE() << q.lastError().text().toStdString();
    q.prepare(
        QStringLiteral("INSERT INTO Clientes (Empresa, Codigo, Nombre, NombreFiscal, FormaPago, Categoria, "
                       "MensajeAviso, Estatus, Bloqueado, FacturarA, CuentaContable, TipoNIF, TTelefono3, AplicarIPV, "
                       "Actualizado) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, 6, 0, LOCALTIMESTAMP(3))"));
    q.addBindValue(customer.company);
    q.addBindValue(customer.code);
    q.addBindValue(customer.name);
    q.addBindValue(orNull(customer.fiscalName));
    q.addBindValue(orNull(customer.paymentMethod));
    q.addBindValue(orNull(customer.category));
    q.addBindValue(orNull(customer.warning));
    q.addBindValue(customer.status);
    q.addBindValue(customer.blocked ? 1 : 0);
    // FacturarA receives the customer's own code, so the customer is its own invoicing customer.
    q.addBindValue(customer.code);
    q.addBindValue(orNull(customer.account));
    if (!q.exec())
        ADD_FAILURE() << q.lastError().text().toStdString();
    q.prepare(QStringLiteral("UPDATE Clientes SET NIF = ?, Alias = ?, Responsable = ?, Poblacion = ?, Vendedor = ?, "
                             "DirFiscal1 = ?, DireccionPostal = ? WHERE Empresa = ? AND Codigo = ?"));
    // The pointers have to stay in the order of the SET list, from NIF to DireccionPostal, because
    // the marks are matched by position alone. The two key values follow for the WHERE.
    for (const QString *text : {&customer.nif, &customer.alias, &customer.contact, &customer.town, &customer.salesman,
             &customer.fiscalAddress, &customer.postalAddress})
        q.addBindValue(orNull(*text));
    q.addBindValue(customer.company);
    q.addBindValue(customer.code);
    if (!q.exec())
        ADD_FAILURE() << q.lastError().text().toStdString();
}

void writeProduct(TestDatabase &db, const FxProduct &product)
{
    const auto orNull = [](const QString &text) { return text.isEmpty() ? QVariant() : QVariant(text); };
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("DELETE FROM Productos WHERE Empresa = ? AND Codigo = ?"));
    q.addBindValue(product.company);
    q.addBindValue(product.code);
    if (!q.exec())
        ADD_FAILURE() << q.lastError().text().toStdString();
    // The 21 bound values come first, and the five literal 1s then fill CantPorEnvase to
    // EnviarATPV. The nine casts match the nine amounts bound in the loop below.
    q.prepare(QStringLiteral(
        "INSERT INTO Productos (Empresa, Codigo, Nombre, TipoIVA, GrupoContable, TCCosteEstandard, TCDto1, TCDto2, "
        "TCRecargo1, TCRecargo2, IPV, UltimoCoste, TVTarifaVenta, TVMargen, TVBaseCalculo, TVRedondeo, MensajeAviso, "
        "EnlazarCon, Estatus, Bloqueado, DimVariantes, CantPorEnvase, PermiteDtoClieProd, PermiteComision, "
        "AvisaFaltaStock, EnviarATPV, FechaAlta) VALUES (?, ?, ?, ?, ?, CAST(? AS numeric), CAST(? AS numeric), "
        "CAST(? AS numeric), CAST(? AS numeric), CAST(? AS numeric), CAST(? AS numeric), CAST(? AS numeric), "
        "CAST(? AS numeric), CAST(? AS numeric), ?, ?, ?, ?, ?, ?, ?, 1, 1, 1, 1, 1, LOCALTIMESTAMP(3))"));
    q.addBindValue(product.company);
    q.addBindValue(product.code);
    q.addBindValue(product.name);
    q.addBindValue(orNull(product.vatType));
    q.addBindValue(orNull(product.accountingGroup));
    // Amounts are passed as text and cast to numeric in the database, which keeps their decimals
    // exact. They do not go through orNull, so each has to hold a number; other text makes the
    // INSERT fail. Their order follows the columns from TCCosteEstandard to TVMargen.
    for (const QString *money : {&product.standardCost, &product.discount1, &product.discount2, &product.surcharge1,
             &product.surcharge2, &product.specialTax, &product.lastCost, &product.salesPrice, &product.margin})
        q.addBindValue(*money);
    q.addBindValue(product.priceBase);
    q.addBindValue(product.rounding);
    q.addBindValue(orNull(product.warning));
    q.addBindValue(orNull(product.associated));
    q.addBindValue(product.status);
    q.addBindValue(product.blocked ? 1 : 0);
    q.addBindValue(product.variantDimensions);
    if (!q.exec())
        ADD_FAILURE() << q.lastError().text().toStdString();
}

// Replaces all notes of the product in that company with this single one.
void writeProductNote(TestDatabase &db, const QString &product, const QString &notes, int company)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("DELETE FROM ProductosNotas WHERE Empresa = ? AND Producto = ?"));
    q.addBindValue(company);
    q.addBindValue(product);
    if (!q.exec())
        ADD_FAILURE() << q.lastError().text().toStdString();
    q.prepare(QStringLiteral("INSERT INTO ProductosNotas (Empresa, Producto, Notas) VALUES (?, ?, ?)"));
    q.addBindValue(company);
    q.addBindValue(product);
    q.addBindValue(notes);
    if (!q.exec())
        ADD_FAILURE() << q.lastError().text().toStdString();
}

// Replaces the company's whole set, not just the names given, so an empty list leaves the company
// without VAT types. The rates are text cast to numeric, like the product amounts.
void writeVatTypes(TestDatabase &db, const QList<FxVatType> &types, int company)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("DELETE FROM TiposIVA WHERE Empresa = ?"));
    q.addBindValue(company);
    if (!q.exec())
        ADD_FAILURE() << q.lastError().text().toStdString();
    for (const FxVatType &type : types) {
        q.prepare(QStringLiteral(
            "INSERT INTO TiposIVA (Empresa, Nombre, IVA, RE) VALUES (?, ?, CAST(? AS numeric), CAST(? AS numeric))"));
        q.addBindValue(company);
        q.addBindValue(type.name);
        q.addBindValue(type.iva);
        q.addBindValue(type.re);
        if (!q.exec())
            ADD_FAILURE() << q.lastError().text().toStdString();
    }
}

// Removes bills and zones of all companies and every company above 1, then adds company 2 with
// zone N and company 3 with zone VIEJA and two bills. Right after it, countCompanyBills gives 2
// for company 3 and 0 for company 2. The hash is placed inside a quoted SQL literal, so it must
// not contain a single quote.
void writeCompanyToolRows(TestDatabase &db, const QString &passwordHash)
{
    db.exec(QStringLiteral("DELETE FROM Usuarios WHERE Id = 62; INSERT INTO Usuarios (Id, Login, Password, "
                           "Grupo) VALUES (62, 'tools', '%1', 'ADMIN');"
                           "DELETE FROM Efectos; DELETE FROM Zonas; DELETE FROM Empresa WHERE ID > 1;"
                           "INSERT INTO Empresa (ID, Nombre) VALUES (2, 'Demo'), (3, 'Destino');"
                           "INSERT INTO Zonas (Empresa, Codigo) VALUES (2, 'N'), (3, 'VIEJA');"
                           "INSERT INTO Efectos (Empresa, Numero, Serie) VALUES (3, 1, 1), (3, 2, 2);")
                .arg(passwordHash));
}

namespace {

QString companyToolScalar(TestDatabase &db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(db.connection());
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    return q.exec() && q.next() ? q.value(0).toString() : QStringLiteral("<none>");
}

} // namespace

int countCompanyBills(TestDatabase &db, int company)
{
    return companyToolScalar(db, QStringLiteral("SELECT count(*) FROM Efectos WHERE Empresa = ?"), {company}).toInt();
}

QString readCompanyBillSeries(TestDatabase &db, int company)
{
    return companyToolScalar(
        db, QStringLiteral("SELECT string_agg(Serie::text, ',') FROM Efectos WHERE Empresa = ?"), {company});
}

// After writeCompanyToolRows, company 2 reads "N" and company 3 "VIEJA"; a company without zones
// reads as an empty string.
QString readCompanyZoneCodes(TestDatabase &db, int company)
{
    return companyToolScalar(
        db, QStringLiteral("SELECT string_agg(Codigo, ',') FROM Zonas WHERE Empresa = ?"), {company});
}

int countCompanyZone(TestDatabase &db, int company, const QString &code)
{
    return companyToolScalar(
        db, QStringLiteral("SELECT count(*) FROM Zonas WHERE Empresa = ? AND Codigo = ?"), {company, code})
        .toInt();
}

QString readCompanyName(TestDatabase &db, int company)
{
    return companyToolScalar(db, QStringLiteral("SELECT Nombre FROM Empresa WHERE ID = ?"), {company});
}

// Counts the log entries of every table, so a test that looks for new ones should compare with a
// count taken before.
int countAuditRows(TestDatabase &db)
{
    return companyToolScalar(db, QStringLiteral("SELECT count(*) FROM _Audit")).toInt();
}

// Has no WHERE, so every row of _Properties gets the version.
void setDatabaseVersion(TestDatabase &db, int version, int revision)
{
    db.exec(QStringLiteral("UPDATE _Properties SET Version = %1, Rev = %2").arg(version).arg(revision));
}

// After setDatabaseVersion with 5 and 12 this reads "5.12". In SQL a NULL on either side makes the
// whole text NULL, which reads as an empty string.
QString readDatabaseVersion(TestDatabase &db)
{
    return companyToolScalar(db, QStringLiteral("SELECT version || '.' || rev FROM _properties"));
}

// The login also serves as Nombre. The password is stored exactly as passed, so a caller that
// needs a hash has to supply the hash itself.
void writePlainUser(TestDatabase &db, int id, const QString &login, const QString &password, const QString &group)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("DELETE FROM Usuarios WHERE Id = ?"));
    q.addBindValue(id);
    if (!q.exec())
        ADD_FAILURE() << q.lastError().text().toStdString();
    q.prepare(QStringLiteral("INSERT INTO Usuarios (Id, Nombre, Login, Password, Grupo) VALUES (?, ?, ?, ?, ?)"));
    for (const QVariant &v : QVariantList {id, login, login, password, group})
        q.addBindValue(v);
    if (!q.exec())
        ADD_FAILURE() << q.lastError().text().toStdString();
}

QString readUserPassword(TestDatabase &db, int id)
{
    return companyToolScalar(db, QStringLiteral("SELECT Password FROM Usuarios WHERE Id = ?"), {id});
}

// Deletes the Empresa row alone; this statement does not touch the company's rows in other tables.
void deleteCompanyRow(TestDatabase &db, int company)
{
    db.exec(QStringLiteral("DELETE FROM Empresa WHERE ID = %1").arg(company));
}

// Empties Zonas and Empresa completely, zones first, and leaves companies 1 and 2, of which only 2
// has a zone. User 9, in group ADMIN, is recreated without a password value.
void writeCompanyDeletionRows(TestDatabase &db)
{
    db.exec(
        QStringLiteral("DELETE FROM Zonas; DELETE FROM Empresa; INSERT INTO Empresa (ID, Nombre, Parametros) VALUES "
                       "(1, 'UNO', ''), (2, 'DOS', ''); INSERT INTO Zonas (Empresa, Codigo) VALUES (2, 'Z');"
                       "DELETE FROM Usuarios WHERE Id = 9; INSERT INTO Usuarios (Id, Login, Grupo) VALUES "
                       "(9, 'borra', 'ADMIN')"));
}

// Gives 0 once the company's row is gone, which is how a test can tell that a deletion took
// effect.
int countCompanyRows(TestDatabase &db, int company)
{
    return companyToolScalar(db, QStringLiteral("SELECT COUNT(*) FROM Empresa WHERE ID = ?"), {company}).toInt();
}

} // namespace talvo::test
