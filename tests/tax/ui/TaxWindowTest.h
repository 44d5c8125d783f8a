#pragma once

// The tax books' window suites: the tax windows registered with stand-ins of
// the other areas' windows they open by class name (each records the key it
// was opened with), an open fiscal year 2026 and the supplier account
// 40000001.
#include <QStringList>
#include <QVariant>
#include <functional>

#include "framework/data/fwExceptions.h"
#include "platform/core/MessageError.h"

#include "framework/forms/ui/fwModuleForm.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/LedgerBuilders.h"
#include "tests/support/TaxBookBuilders.h"

namespace talvo::test {

// The text of what `step` raises ("<abort>" for the silent abort); empty
// when it raises nothing.
inline QString RaisedBy(const std::function<void()> &step)
{
    try {
        step();
    } catch (const MessageError &e) {
        return e.message();
    } catch (const dataset::Abort &) {
        return QStringLiteral("<abort>");
    }
    return QString();
}

// What the stand-ins were opened with: "<class>|<key joined by ;>".
QStringList &OpenedStandIns();
void RegisterTaxTestWindows();

template<class Suite> class TaxWindowTest : public AreaWindowTest<Suite, RegisterTaxTestWindows> {
protected:
    using Base = AreaWindowTest<Suite, RegisterTaxTestWindows>;
    void SetUp() override
    {
        Base::SetUp();
        Base::s_db->clearTables({QStringLiteral("LDGFacturasSIILog"), QStringLiteral("LDGFacturasIVACaja"),
            QStringLiteral("LDGFacturasIVA"), QStringLiteral("LDGFacturasCab"), QStringLiteral("Efectos"),
            QStringLiteral("LDGEjercicios"), QStringLiteral("LDGCuentas"), QStringLiteral("LDGAsientosLin"),
            QStringLiteral("LDGAsientosCab")});
        writeFiscalYear(*Base::s_db, {.company = 1, .year = 2026});
        writeAccounts(*Base::s_db,
            {{.code = QStringLiteral("40000001"),
                 .title = QStringLiteral("Proveedor Uno SL"),
                 .nif = QStringLiteral("B12345674")},
                {.code = QStringLiteral("43000001"),
                    .title = QStringLiteral("Cliente Uno SL"),
                    .nif = QStringLiteral("B76543214")}});
        OpenedStandIns().clear();
    }
    // The company with these parameters (the certificate ones included).
    void useParameters(const QStringList &parameters)
    {
        FxMasterCompany company;
        company.parameters = parameters;
        writeCompany(*Base::s_db, company);
        ReloadCompanySettings(this->m_conn.get());
    }
};

} // namespace talvo::test
