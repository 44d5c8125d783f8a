#pragma once

#include "framework/data/fwSession.h"

namespace talvo {

// Makes `company` the session's current company for the length of a scope
// and gives the previous one back on every exit, exceptions included: the
// ledger's operations on another company's entries read and write through
// data components scoped to the current company.
class TLedgerCompanySwitch final {
public:
    explicit TLedgerCompanySwitch(int company)
        : m_previous(CurrentCompany())
    {
        if (company != m_previous)
            CurrentCompany = company;
    }
    ~TLedgerCompanySwitch()
    {
        if (CurrentCompany() != m_previous)
            CurrentCompany = m_previous;
    }
    TLedgerCompanySwitch(const TLedgerCompanySwitch &) = delete;
    TLedgerCompanySwitch &operator=(const TLedgerCompanySwitch &) = delete;

private:
    int m_previous;
};

} // namespace talvo
