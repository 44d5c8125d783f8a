/*
 * Supplies the parts of a consumed-products statistic: the shape of its two-level query, the
 * conditions from the user's filters, and the answer for the rows picked in the result. The inner
 * level sums by customer and product, and the outer level works on the inner one's column names.
 */
#include "customers/ConsumedProducts.h"

#include <algorithm>

#include "framework/data/fwExceptions.h"

namespace talvo::customers {

TSalesStatisticsSpec ConsumedProductsSpec()
{
    TSalesStatisticsSpec spec;
    spec.keyColumns = {QStringLiteral("AlbaranesVentasCab.VenCliente"), QStringLiteral("AlbaranesVentasLin.Producto")};
    spec.innerGroupBy = QStringLiteral("AlbaranesVentasCab.VenCliente, AlbaranesVentasLin.Producto");
    spec.outerKeys = QStringLiteral("VenCliente, Producto");
    // The amount is multiplied by its own header's Cotizacion before summing, as the rate can
    // differ by document: 100 at 1.0 and 50 at 1.2 give 160.
    spec.statistics = {
        {QStringLiteral("CAL_UNIDADES"), QStringLiteral("SUM(AlbaranesVentasLin.Unidades)")},
        {QStringLiteral("CAL_CANTIDAD"), QStringLiteral("SUM(AlbaranesVentasLin.Cantidad)")},
        {QStringLiteral("CAL_CANTIDAD_FACTURADA"), QStringLiteral("SUM(AlbaranesVentasLin.CantAFacturar)")},
        {QStringLiteral("CAL_IMPORTE_NETO_DL"),
            QStringLiteral("SUM(AlbaranesVentasLin.Importe * AlbaranesVentasCab.Cotizacion)")},
    };
    spec.extraInner = QStringLiteral("MAX(AlbaranesVentasCab.Fecha) as FechaUltVenta");
    spec.extraOuter = QStringLiteral("MAX(FechaUltVenta) AS FechaUltVenta");
    spec.withComparison = false;
    return spec;
}

QStringList DocumentProductCodes(const QString &text)
{
    QStringList codes;
    for (const QString &piece : text.split(u'|')) {
        const QString code = piece.trimmed();
        if (!code.isEmpty())
            codes << code;
    }
    // std::unique drops only neighbouring equals, so the sort has to come first. "B | A||B" gives
    // A, B.
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    return codes;
}

QString ConsumedProductsConditions(
    TfwFieldFilterParser &parser, const QString &period, const QString &products, const QString &customers)
{
    // The three conditions are joined without a separator, so each must bring its own connecting
    // word.
    return SalesFilterCondition(parser, period, QStringLiteral("AlbaranesVentasCab.Fecha"), FilterFieldType::DateTime)
        + SalesFilterCondition(parser, products, QStringLiteral("AlbaranesVentasLin.Producto"), FilterFieldType::String)
        + SalesFilterCondition(
            parser, customers, QStringLiteral("AlbaranesVentasCab.VenCliente"), FilterFieldType::Integer);
}

TConsumedProductsAnswer ConsumedProductsAnswer(int selected, const QString &currentKey, const QString &selectedKeys)
{
    if (selected <= 0)
        RaiseStop(QStringLiteral("Debe seleccionar al menos un Producto"));
    // A single selection answers with the current row's key, and selectedKeys is ignored; from two
    // on, currentKey is.
    if (selected == 1)
        return {QStringLiteral("PK"), currentKey};
    return {QStringLiteral("MS"), selectedKeys};
}

} // namespace talvo::customers
