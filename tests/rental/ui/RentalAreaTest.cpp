// What the rental area hands the program at start: the regenerations of its
// three summaries in the shell's operations, its lookup lists by name and the
// contract header of the CRM lists.
#include <gtest/gtest.h>

#include <QMenu>

#include "customers/CRMActivityLists.h"
#include "framework/forms/ui/fwGridEditor.h"
#include "rental/dmALquiler.h"
#include "rental/dmALquilerDocumentos.h"
#include "rental/ui/RentalArea.h"
#include "shell/core/ViewRegeneration.h"
#include "tests/framework/data/DataTestSupport.h"

namespace talvo::rental {
namespace {

class RentalAreaTest : public test::DataConnectionTest<RentalAreaTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("rental_area")); }
};

TEST_F(RentalAreaTest, RegistersItsRegenerationsListsAndCRMMaster)
{
    const TViewRegeneration operations[] = {TViewRegeneration::RegenerateRentalQuoteView,
        TViewRegeneration::RegenerateRentalContractView, TViewRegeneration::RegenerateRentalStockView};
    RegisterArea();
    for (const TViewRegeneration op : operations)
        EXPECT_TRUE(ViewRegenerationRegistered(op)) << ViewRegenerationName(op).toStdString();
    EXPECT_EQ(LookUpListClassByName(QStringLiteral("TluALContadores")), &TluALContadores::staticMetaObject);
    EXPECT_EQ(LookUpListClassByName(QStringLiteral("TluALProductosTablaCaracteristicas")),
        &TluALProductosTablaCaracteristicas::staticMetaObject);
    EXPECT_EQ(
        LookUpListClassByName(QStringLiteral("TluALTarifasCategorias")), &TluALTarifasCategorias::staticMetaObject);
    QObject owner;
    EXPECT_NE(dynamic_cast<TdcALContratosCab *>(
                  CreateCRMListMaster(QStringLiteral("TdcALContratosCab"), &owner, m_conn.get(), SessionContext())),
        nullptr);
    for (const TViewRegeneration op : operations)
        RegisterViewRegeneration(op, {});
}

} // namespace
} // namespace talvo::rental
