/*
 * Sets up and empties the discounts, product categories and countries that tests need, with SQL
 * run on the test database's connection. Each writer deletes the row of its key and then inserts
 * the new one through termsRun, so a repeated call leaves the last values given. The two steps are
 * separate statements, and no transaction is opened around them here.
 */
#include "tests/support/CustomerTermsBuilders.h"

#include <QSqlQuery>
#include <QVariant>

#include "tests/support/QueryRows.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

namespace {

// An invalid QVariant binds as SQL NULL, so null and empty texts are stored alike.
QVariant termsTextOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// Values bind by position: the list must follow the order of the "?" marks in the statement.
void termsRun(TestDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q(db.connection());
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    testsupport::RunQuery(q);
}

} // namespace

void writeCustomerDiscount(TestDatabase &db, const FxCustomerDiscount &d)
{
    termsRun(db, QStringLiteral("DELETE FROM ClientesDtos WHERE Empresa = ? AND Cliente = ? AND CategoriaProducto = ?"),
        {d.company, d.customer, d.category});
    // The amounts are bound as text and cast by the database: "5" is stored as 5, and a NULL
    // passes through the cast as NULL.
    termsRun(db,
        QStringLiteral("INSERT INTO ClientesDtos (Empresa, Cliente, CategoriaProducto, Dto1, Dto2, Dto3) VALUES "
                       "(?, ?, ?, ?::numeric, ?::numeric, ?::numeric)"),
        {d.company, d.customer, d.category, termsTextOrNull(d.dto1), termsTextOrNull(d.dto2), termsTextOrNull(d.dto3)});
}

void writeProductCategory(TestDatabase &db, const QString &code, const QString &description, int company)
{
    termsRun(db, QStringLiteral("DELETE FROM ProductosCategorias WHERE Empresa = ? AND Codigo = ?"), {company, code});
    termsRun(db, QStringLiteral("INSERT INTO ProductosCategorias (Empresa, Codigo, Descripcion) VALUES (?, ?, ?)"),
        {company, code, termsTextOrNull(description)});
}

void writeNamedCountry(TestDatabase &db, const QString &code, const QString &description)
{
    termsRun(db, QStringLiteral("DELETE FROM Paises WHERE Codigo = ?"), {code});
    termsRun(db, QStringLiteral("INSERT INTO Paises (Codigo, Descripcion) VALUES (?, ?)"),
        {code, termsTextOrNull(description)});
}

void clearCustomerTerms(TestDatabase &db)
{
    db.exec(QStringLiteral("DELETE FROM ClientesDtos; DELETE FROM ClientesPrecios; DELETE FROM ProductosCategorias; "
                           "DELETE FROM ClientesDirEnvio; DELETE FROM Paises"));
}

} // namespace talvo::test
