/*
 * Writes SQL conditions, joins and expressions for the product windows as plain text, without
 * running any of it. Typed text passes through LikeTextOf and quotedString before it enters a
 * condition. The multi-reference search works in steps: TakeMultiReferenceText removes the typed
 * filter from the design, MultiReferenceCondition turns its text into a condition, and
 * MultiReferenceJoin brings in the supplier table which that condition names. ProductReviewSql
 * instead assembles a whole statement from a query design.
 */
#include "products/ProductQueries.h"

#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwFindRules.h"
#include "platform/sql/SqlLiteral.h"
#include "platform/sql/Translator.h"
#include "shell/core/dmUsuarios.h"

namespace talvo {

namespace {

const QString kRefProducts = QStringLiteral("Productos");
const QString kRefSupplierRows = QStringLiteral("ProductosProveedores");
const QString kRefColumn = QStringLiteral("Referencia");

// Takes out the first filter of table.field with a typed text; its text.
QString takeFilterText(TfwQueryFilters &filters, const QString &table, const QString &field)
{
    for (int i = 0; i < filters.Count(); ++i) {
        const TfwQueryFilter *f = filters.GetItem(i);
        // Raw filters hold SQL rather than typed text, so they are passed over, as are filters
        // left blank.
        if (f->Raw || f->Expression.isEmpty() || f->TableName.compare(table, Qt::CaseInsensitive) != 0
            || f->FieldName.compare(field, Qt::CaseInsensitive) != 0)
            continue;
        // The text is copied before Delete, because the filter must not be read once it is
        // removed.
        const QString text = f->Expression;
        filters.Delete(i);
        return text;
    }
    return QString();
}

} // namespace

QString CategorySearchCondition(const QString &searchText)
{
    if (searchText.trimmed().isEmpty())
        return QString();
    QString text = searchText;
    // Blanks become "%" before LikeTextOf, which is told to keep "%" as a wildcard: "red shoe"
    // ends as '%red%shoe%' and also finds "red leather shoe".
    text.replace(u' ', u'%');
    const QString pattern = sql::quotedString(u'%' + LikeTextOf(text, LikePercent::Wildcard) + u'%');
    return QStringLiteral("ProductosCategorias.Codigo LIKE ") + pattern
        + QStringLiteral(" OR ProductosCategorias.Descripcion LIKE ") + pattern;
}

QString CategoryPyramidExpression(QChar separator)
{
    const QString code = QStringLiteral("ProductosCategorias.Codigo");
    // The level is the number of separators, found by comparing the length with and without them.
    // With ":" the code "A" gets 1 blank, and "A:001" has lengths 5 and 4, so 1 + 4 = 5 blanks.
    // ISNULL keeps a category without description from turning the whole text NULL.
    return QStringLiteral("REPLICATE(' ', 1 + 4 * (LEN(") + code + QStringLiteral(") - LEN(REPLACE(") + code
        + QStringLiteral(", ") + sql::quotedString(QString(separator)) + QStringLiteral(", ''))))")
        + QStringLiteral(" + ") + code + QStringLiteral(" + '  ' + ISNULL(ProductosCategorias.Descripcion, '')");
}

QString TakeMultiReferenceText(TfwQueryFilters &filters)
{
    const QString supplier = takeFilterText(filters, kRefSupplierRows, kRefColumn);
    // The product's own filter is looked for only when no supplier text was found; if both were
    // typed, it stays in the design as an ordinary filter.
    return supplier.isEmpty() ? takeFilterText(filters, kRefProducts, kRefColumn) : supplier;
}

QString MultiReferenceCondition(const QString &text)
{
    if (text.isEmpty())
        return QString();
    QString pattern = text;
    // "AB*" becomes 'AB%' and finds references that start with AB.
    pattern.replace(u'*', u'%');
    // A typed "_" or "[" is a character of the reference, not a wildcard.
    const QString quoted = sql::quotedString(LikeTextOf(pattern, LikePercent::Wildcard));
    return QStringLiteral("Productos.Referencia LIKE ") + quoted + QStringLiteral(" OR ")
        + QStringLiteral("ProductosProveedores.Referencia LIKE ") + quoted;
}

QString MultiReferenceJoin()
{
    // Both joins are LEFT so that a product without suppliers can still be found by its own
    // reference.
    return QStringLiteral("LEFT JOIN ProductosProveedores On (Productos.Empresa =  ProductosProveedores.Empresa AND "
                          "Productos.Codigo =  ProductosProveedores.Producto)LEFT JOIN Proveedores On "
                          "(ProductosProveedores.Empresa =  Proveedores.Empresa AND ProductosProveedores.Proveedor = "
                          "Proveedores.Codigo)");
}

QString ProductStockExpression()
{
    // An aggregate, so the query must group by its other columns. Units of 10 with Tipo 0 and 3
    // with Tipo 1 give 7; other types add nothing, and a product with no stock rows gives 0
    // through the ELSE branches.
    return QStringLiteral("(SUM(CASE VistaProductosStocks.Tipo WHEN 0 THEN VistaProductosStocks.Unidades ELSE 0 END) "
                          "- SUM(CASE VistaProductosStocks.Tipo WHEN 1 THEN VistaProductosStocks.Unidades ELSE 0 "
                          "END))");
}

QString ProductStockViewJoin()
{
    // NOEXPAND makes SQL Server read the view's own index, so the view must be an indexed one.
    // Company and code are matched together because the query spans companies.
    return QStringLiteral("LEFT JOIN VistaProductosStocks WITH (NOEXPAND) ON  (Productos.Empresa = "
                          "VistaProductosStocks.Empresa) AND (Productos.Codigo = VistaProductosStocks.Producto)");
}

QString ProductVATJoin()
{
    return QStringLiteral(
        "LEFT JOIN TiposIVA ON (Productos.Empresa = TiposIVA.Empresa AND Productos.TipoIVA = TiposIVA.Nombre)");
}

QString AllowedCompaniesCondition(const QString &table, const QString &group)
{
    if (IsAdminGroup(group))
        return QString();
    // The table lists the companies closed to a group, so a group with no rows there sees every
    // company.
    return table
        + QStringLiteral(".Empresa NOT IN (SELECT UsuariosGruposEmpresa.Empresa FROM UsuariosGruposEmpresa "
                         "WHERE UsuariosGruposEmpresa.Grupo = ")
        + sql::quotedString(group) + u')';
}

QString ProductStatusCondition(int status)
{
    return QStringLiteral("Productos.Estatus = ") + QString::number(status);
}

QString UnrestrictedProductsCondition()
{
    return QStringLiteral("(Productos.AccesoRestringido IS NULL OR Productos.AccesoRestringido <> 1)");
}

QString ProductReviewSql(TfwCustomQueryMaker &design)
{
    const QString where = design.WhereText();
    const QString order = design.OrderByText();
    QString text = QStringLiteral("SELECT *\r\nFROM Productos");
    // Each clause is added only when it has text, since a bare WHERE or ORDER BY would not parse.
    if (!where.isEmpty())
        text += QStringLiteral("\r\nWHERE ") + where;
    if (!order.isEmpty())
        text += QStringLiteral("\r\nORDER BY ") + order;
    // Raw conditions of a stored view are SQL: the text must stay one SELECT.
    int statements = 1;
    try {
        statements = sql::translate(text).statementCount;
    } catch (const sql::TranslationError &) {
    }
    // Raising here means the caller gets no text to run when more than one statement is counted.
    if (statements > 1)
        throw EQueryMakerError(QStringLiteral("TkvPR044: la consulta contiene más de una sentencia y no se ejecuta"));
    return text;
}

} // namespace talvo
