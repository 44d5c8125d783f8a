#pragma once

#include <QStringList>

#include "platform/core/Currency.h"
#include "treasury/CashBasisVat.h"
#include "treasury/dmEfectos.h"

namespace talvo::test {

// Registers 2.10 of VAT for every collection or payment and its reversal on
// a default, and records what it was asked.
class FakeCashBasisVat final : public TCashBasisVatRegistrar {
public:
    explicit FakeCashBasisVat(QStringList &calls)
        : m_calls(calls)
    {
    }
    Currency Register(TdcEfectos &efectos) override
    {
        m_calls << QStringLiteral("Register ") + efectos.Numero->AsString();
        return Currency::parse(QStringLiteral("2.10"));
    }
    Currency RegisterUnpaid(TdcEfectos &efectos) override
    {
        m_calls << QStringLiteral("RegisterUnpaid ") + efectos.Numero->AsString();
        return Currency::parse(QStringLiteral("-2.10"));
    }
    void Unregister(TdcEfectos &efectos) override
    {
        m_calls << QStringLiteral("Unregister ") + efectos.Numero->AsString();
    }

private:
    QStringList &m_calls;
};

} // namespace talvo::test
