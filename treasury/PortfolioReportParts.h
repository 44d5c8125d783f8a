#pragma once

#include <QString>
#include <array>

#include "platform/core/Currency.h"

// What the portfolio listings, the risk statistic, the ledger check and the
// financial planning share: their fixed conditions, the joins from the bill
// table and the running money totals per summary level.
namespace talvo {
class TfwInputFields;
class TfwQueryMaker;
namespace reports {
class TfwQueryLineReport;
class TfwQueryReportCol;
} // namespace reports
} // namespace talvo

namespace talvo::treasury {

// Money shown with up to four decimals, zero as a blank.
inline const QString kZeroBlankMoney = QStringLiteral("#,##0.00##;; ");

// The report option `name` is there and ticked.
bool OptionOn(const TfwInputFields &options, const QString &name);
// A condition of the program's own (no user text in it).
void AddRawFilter(TfwQueryMaker *maker, const QString &condition);
// The party table of a side: Clientes for receivables (0), else Proveedores.
QString PartyTable(int cartera);
// The six left joins from Efectos: account, party of the side, bill kind,
// bank, payment method, salesman or buyer.
void AddPortfolioJoins(TfwQueryMaker *maker, int cartera);
// A right-aligned money column of the report's own, with no source table.
reports::TfwQueryReportCol *AddMoneyColumn(reports::TfwQueryLineReport &report, const QString &name,
    const QString &title, int width, const QString &format, bool fixed);

// One money total for detail lines (index 0) and one per summary level (1 to
// 5), as the line engine numbers them.
class TRunningTotals {
public:
    void Add(const Currency &value)
    {
        for (Currency &t : m_totals)
            t = t + value;
    }
    Currency At(int level) const { return level >= 0 && level < 6 ? m_totals[size_t(level)] : Currency(); }
    // A closed summary level starts again; detail lines (0) never do.
    void ResetLevel(int level)
    {
        if (level >= 1 && level < 6)
            m_totals[size_t(level)] = Currency();
    }
    void Clear() { m_totals.fill(Currency()); }

private:
    std::array<Currency, 6> m_totals {};
};

} // namespace talvo::treasury
