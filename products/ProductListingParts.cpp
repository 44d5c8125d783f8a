/*
 * Builds SQL fragments and report columns for the product listings, and reads allergens from the
 * database. The expression and condition functions only return text, which takes effect once a
 * caller puts it into a query, for example through AddListingCondition. The allergen functions run
 * parameterised queries straight away. KitAllergens walks a kit's components recursively, carrying
 * the current path and a shared map of what was found.
 */
#include "products/ProductListingParts.h"

#include <QMap>
#include <QSqlQuery>

#include "framework/data/fwDB.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "platform/sql/SqlSession.h"
#include "reports/fwQueryReport.h"

namespace talvo::products {

QString NetCostExpression(bool ipvAsCost)
{
    // The second discount applies to what the first leaves: cost 100 with discounts 10 and 5 gives
    // 90, then 85.5, and surcharges of 2 and 1 make 88.5. A NULL in one of these columns makes the
    // whole result NULL.
    QString text = QStringLiteral("((TCCosteEstandard-(TCCosteEstandard*TCDto1/100))-((TCCosteEstandard-("
                                  "TCCosteEstandard*TCDto1/100))*TCDto2/100)+TCRecargo1+TCRecargo2)");
    // This term falls outside the outer parentheses, so a caller that multiplies the result must
    // wrap it first.
    if (ipvAsCost)
        text += QStringLiteral("+(IPV)");
    return text;
}

bool ListingOptionOn(const TfwInputFields &options, const QString &name)
{
    const TfwInputField *f = options.FindField(name);
    return f && f->GetValue().toBool();
}

void AddListingCondition(TfwQueryMaker *maker, const QString &condition)
{
    TfwQueryFilter *f = maker->Filters().Add(QString(), QString());
    f->Raw = true;
    f->Expression = condition;
}

QString UnrestrictedCondition(const QString &table)
{
    // NULL <> 1 is not true in SQL, so without the IS NULL test unmarked rows would vanish. The
    // outer parentheses hold the OR together when the text is joined to others with AND.
    return QStringLiteral("(%1.AccesoRestringido IS NULL OR %1.AccesoRestringido <> 1)").arg(table);
}

reports::TfwQueryReportCol *AddListingColumn(reports::TfwQueryLineReport &report, const TListingColumn &column)
{
    reports::TfwQueryReportCol *c = report.CalculatedColumns()->Add(QLatin1String(column.name));
    c->Title()->SetCaption(QString::fromUtf8(column.caption));
    c->ContentsType = column.type;
    c->Alignment = column.right ? reports::TTextAlignment::taRightJustify : reports::TTextAlignment::taLeftJustify;
    c->Format = column.format;
    c->RedStyle = column.red;
    // A width of 0 leaves the column's own DataSize untouched.
    if (column.width > 0) {
        c->DataSize = column.width;
    }
    return c;
}

QStringList ProductAllergens(TfwConnection &connection, int company, const QString &product)
{
    QSqlQuery q = connection.ADOConnection().exec(
        QStringLiteral("SELECT Alergeno FROM ProductosAlergenos WHERE Empresa = :@Empresa AND Producto = :@Producto "
                       "ORDER BY Alergeno"),
        {{QStringLiteral("@Empresa"), company}, {QStringLiteral("@Producto"), product}});
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

namespace {

QStringList kitElements(TfwConnection &connection, int company, const QString &kit)
{
    QSqlQuery q = connection.ADOConnection().exec(
        QStringLiteral("SELECT Elemento FROM ProductosConjuntos WHERE Empresa = :@Empresa AND Conjunto = :@Conjunto "
                       "ORDER BY Linea"),
        {{QStringLiteral("@Empresa"), company}, {QStringLiteral("@Conjunto"), kit}});
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// Codes compare without case, as the database does.
void addAllergensOf(
    TfwConnection &connection, int company, const QString &product, QStringList &path, QMap<QString, QString> &found)
{
    for (const QString &a : ProductAllergens(connection, company, product))
        found.insert(a.toCaseFolded(), a);
    // The product's own allergens are already in the map here, so a repeated kit is still read but
    // not expanded. With A containing B and B containing A, the walk goes A, B, A and stops.
    const QString key = product.trimmed().toCaseFolded();
    if (path.contains(key))
        return;
    path << key;
    for (const QString &element : kitElements(connection, company, product))
        addAllergensOf(connection, company, element, path, found);
    // The path holds only the ancestors of the current element, so a component used in two
    // branches is walked in both; the map keeps its allergens single.
    path.removeLast();
}

} // namespace

QStringList KitAllergens(TfwConnection &connection, int company, const QString &kit)
{
    QMap<QString, QString> found;
    QStringList path;
    addAllergensOf(connection, company, kit, path, found);
    // The map sorts by case-folded code, which gives the order of the result.
    return found.values();
}

} // namespace talvo::products
