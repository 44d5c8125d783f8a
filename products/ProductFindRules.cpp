/*
 * Builds the SQL pieces and display texts for finding products: the search condition, the derived
 * tables with stock figures, and the price and measures texts. The SQL comes back as plain text
 * without parameters, so typed values are turned into quoted literals here. The functions keep no
 * state and can be called in any order.
 */
#include "products/ProductFindRules.h"

#include <QStringList>

#include "framework/data/fwRegist.h"
#include "framework/forms/core/fwFindRules.h"
#include "framework/util/fwPriceCalc.h"
#include "platform/core/FormatFloat.h"
#include "platform/sql/SqlLiteral.h"
#include "shell/core/ProgramStart.h"

namespace talvo {

QString ProductSearchCondition(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QString();
    // Spaces become wildcards, so "tor 8" gives %tor%8% and finds "tornillo 8": the words must
    // appear in that order within one field. Quoting comes last, so that it covers the finished
    // pattern.
    QString pattern = LikeTextOf(trimmed, LikePercent::Wildcard);
    pattern.replace(u' ', u'%');
    const QString literal = sql::quotedString(u'%' + pattern + u'%');
    QStringList conditions;
    for (const char *field : {"Codigo", "Nombre", "Alias", "CodBarras", "Referencia"})
        conditions << QStringLiteral("Productos.") + QLatin1String(field) + QStringLiteral(" LIKE ") + literal;
    return u'(' + conditions.join(QStringLiteral(" OR ")) + u')';
}

ProductStockJoin ProductStockDerivedTable(ProductStockTable table, int company, const QString &warehouse)
{
    ProductStockJoin join;
    QString view;
    QString sum;
    switch (table) {
    case ProductStockTable::Stock:
        join.alias = QStringLiteral("STOCKS");
        join.column = QStringLiteral("StockActual");
        view = QStringLiteral("VistaProductosStocks");
        sum = QStringLiteral("SUM(CASE WHEN Tipo = 0 THEN Unidades ELSE 0 END) - SUM(CASE WHEN Tipo = 1 THEN Unidades"
                             " ELSE 0 END)");
        break;
    case ProductStockTable::PendingReceive:
        join.alias = QStringLiteral("STOCKS_PdtRecibir");
        join.column = QStringLiteral("UnidadesPdtRecibir");
        view = QStringLiteral("VistaProductosPdtRecibir");
        sum = QStringLiteral("SUM(Unidades)");
        break;
    case ProductStockTable::PendingServe:
        join.alias = QStringLiteral("STOCKS_PdtServir");
        join.column = QStringLiteral("UnidadesPdtServir");
        view = QStringLiteral("VistaProductosPdtServir");
        sum = QStringLiteral("SUM(Unidades)");
        break;
    }
    // Grouping by Producto gives one row per product, so joining this table does not repeat
    // products. With no warehouse the sum covers them all.
    join.subQuery = QStringLiteral("SELECT Producto, ") + sum + QStringLiteral(" AS ") + join.column
        + QStringLiteral(" FROM ") + view + QStringLiteral(" WITH (NOEXPAND) WHERE Empresa = ")
        + QString::number(company);
    if (!warehouse.isEmpty())
        join.subQuery += QStringLiteral(" AND Almacen = ") + sql::quotedString(warehouse);
    join.subQuery += QStringLiteral(" GROUP BY Producto");
    return join;
}

QString ProductPriceWithVATText(Currency tariff, Currency vatPercent, int decimals, const QString &format)
{
    const Currency price = CalcPriceWithTaxesRounded(decimals, tariff, vatPercent, Currency(), Currency());
    return FormatCurr(format, price);
}

QString ProductMeasuresText(const std::array<Currency, 4> &measures, bool withPrefix)
{
    QString text = withPrefix ? QStringLiteral(">=") : QString();
    // The first measure that is zero or less ends the text, even if later ones are set: 10, 20, 0,
    // 5 shows only 10 and 20.
    for (int i = 0; i < 4; ++i) {
        if (measures[i] <= Currency())
            break;
        // Padded on the left to 7 characters, 6 for the last; a longer number is not cut.
        text += FormatCurr(QStringLiteral("###0.00"), measures[i]).rightJustified(i == 3 ? 6 : 7, u' ') + u' ';
    }
    // Only trailing spaces go; the padding on the left stays.
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

QString ProductMeasuresCaption()
{
    const QString caption = TfwApplicationRegistry(InstallationKey())
                                .ReadString(QStringLiteral("MeasuresDialogCaption"), QString())
                                .trimmed();
    // A caption that is missing or blank in the registry falls back to "Medidas".
    return caption.isEmpty() ? QStringLiteral("Medidas") : caption;
}

} // namespace talvo
