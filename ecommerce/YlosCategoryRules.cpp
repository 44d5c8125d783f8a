/*
 * Converts between the program's joined category code and the shop's family and subfamily pair,
 * telling the two sorts of code apart by their CategoryLevel.
 */
#include "ecommerce/YlosCategoryRules.h"

#include "masterdata/dmProductosClasificacion.h"

namespace talvo::ecommerce {

bool IsShopFamilyCode(const QString &codigo, QChar separator)
{
    return CategoryLevel(codigo, separator) == 0;
}

bool IsShopSubfamilyCode(const QString &codigo, QChar separator)
{
    return CategoryLevel(codigo, separator) == 1;
}

TShopCategoryKey SplitCategoryCode(const QString &codigo, QChar separator)
{
    // value() gives an empty string for a missing piece, so "10" yields an empty Subfamily; with
    // "." as separator, "10.20.30" yields 10 and 20 and drops the rest.
    const QStringList pieces = codigo.split(separator);
    return {pieces.value(0).trimmed(), pieces.value(1).trimmed()};
}

QString SubfamilyCategoryCode(const QString &family, const QString &subfamily, QChar separator)
{
    return family + separator + subfamily;
}

} // namespace talvo::ecommerce
