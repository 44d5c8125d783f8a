#pragma once

#include <array>

#include "platform/core/Currency.h"
#include "reports/ReportEngine.h"

namespace talvo::reports {

// Running balances of a movement listing, one per summary level of the
// engine: an entry (`tipo` 0) adds its amount to every level, any other kind
// subtracts it. The report resets a level when the engine closes a band of
// it, so a detail line shows the balance from the start of the run and a
// group total the net of its group.
class TLevelBalances final {
public:
    void Add(int tipo, const Currency &amount)
    {
        for (Currency &b : m_balances)
            b = tipo == 0 ? b + amount : b - amount;
    }
    void Reset(TLineSummaryLevel level) { m_balances[size_t(level)] = Currency(); }
    void ResetAll() { m_balances.fill(Currency()); }
    Currency Value(TLineSummaryLevel level) const { return m_balances[size_t(level)]; }

private:
    std::array<Currency, 6> m_balances {};
};

} // namespace talvo::reports
