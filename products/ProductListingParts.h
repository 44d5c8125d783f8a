#pragma once

#include <QString>
#include <QStringList>
#include <array>

#include "reports/ReportEngine.h"

// What the product listings share: the net cost they compute on the server,
// their options and fixed conditions, their computed columns, the sums they
// keep per summary level and the allergens of products and kits.
namespace talvo {
class TfwConnection;
class TfwInputFields;
class TfwQueryMaker;
namespace reports {
class TfwQueryLineReport;
class TfwQueryReportCol;
} // namespace reports
} // namespace talvo

namespace talvo::products {

// The net cost of a product row from its standard cost, discounts and
// surcharges, plus the special tax when the company treats it as a cost.
QString NetCostExpression(bool ipvAsCost);
// Its display format in the listings.
inline const QString kNetCostFormat = QStringLiteral("#,##0.0###;; ");

// The report option `name` is there and ticked.
bool ListingOptionOn(const TfwInputFields &options, const QString &name);
// A condition of the program's own (no user text in it).
void AddListingCondition(TfwQueryMaker *maker, const QString &condition);
// `table`.AccesoRestringido other than 1, a missing row included.
QString UnrestrictedCondition(const QString &table);

// A computed column of a listing, with no source table.
struct TListingColumn {
    const char *name = nullptr;
    const char *caption = nullptr;
    reports::TLineContentsType type = reports::TLineContentsType::ctCurrency;
    QString format = {};
    bool right = true;
    int width = 0;
    quint8 red = 0; // 1 red when negative, 2 red when not zero
};
reports::TfwQueryReportCol *AddListingColumn(reports::TfwQueryLineReport &report, const TListingColumn &column);

// One sum for detail lines (index 0) and one per summary level, as the line
// engine numbers them (1 end of report, 2 first grouping ...).
template<typename T> class TLevelSums {
public:
    void Add(T value)
    {
        for (T &s : m_sums)
            s = s + value;
    }
    T At(reports::TLineSummaryLevel level) const
    {
        const auto i = size_t(level);
        return i < m_sums.size() ? m_sums[i] : T();
    }
    void Reset(reports::TLineSummaryLevel level)
    {
        if (const auto i = size_t(level); i < m_sums.size())
            m_sums[i] = T();
    }
    void Clear() { m_sums.fill(T()); }

private:
    std::array<T, 6> m_sums {};
};

// The allergens of a product in `company`, in alphabetical order.
QStringList ProductAllergens(TfwConnection &connection, int company, const QString &product);
// The allergens of a kit and of all its components at any depth, each once,
// in alphabetical order. A kit already on the path being walked is not
// walked again, so kits that contain each other end.
QStringList KitAllergens(TfwConnection &connection, int company, const QString &kit);
// The allergens as one text ("G, M").
inline QString AllergenText(const QStringList &allergens)
{
    return allergens.join(QStringLiteral(", "));
}

} // namespace talvo::products
