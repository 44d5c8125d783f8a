#pragma once

#include <QChar>
#include <QString>

// The program keeps families and subfamilies in one category code, the
// subfamily after the company's separator (SepSubCategorias); the shop keeps
// them as two codes. Values in, values out.
namespace talvo::ecommerce {

struct TShopCategoryKey {
    QString Family = {};
    QString Subfamily = {};
    bool operator==(const TShopCategoryKey &) const = default;
};

// A family's code holds no separator; a subfamily's exactly one. Longer
// codes are neither and never reach the shop.
bool IsShopFamilyCode(const QString &codigo, QChar separator);
bool IsShopSubfamilyCode(const QString &codigo, QChar separator);
// The first two pieces of the code at the separator, each trimmed.
TShopCategoryKey SplitCategoryCode(const QString &codigo, QChar separator);
// The program's code of a shop subfamily.
QString SubfamilyCategoryCode(const QString &family, const QString &subfamily, QChar separator);

} // namespace talvo::ecommerce
