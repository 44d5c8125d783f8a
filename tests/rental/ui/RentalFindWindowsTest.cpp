// The rental finders offscreen: the unit finder's "Estatus" with and
// without a search text, a key looked up whatever the unit's state and a
// blank key finding nothing; the contract finder handing its row back in
// pick mode without a result kind.
#include <QLineEdit>

#include "framework/data/fwDBQuery.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/queries/fwFindForm.h"
#include "framework/forms/queries/fwModuleQuery.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "rental/ui/RentalArea.h"
#include "rental/ui/RentalFindWindows.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/RentalBuilders.h"

namespace talvo::rental {
namespace {

// Every test starts with one active unit and one withdrawn unit, so a search that ignores the
// status gives a visibly different list.
class RentalFindWindowsTest : public test::AreaWindowTest<RentalFindWindowsTest, RegisterArea> {
protected:
    using Base = test::AreaWindowTest<RentalFindWindowsTest, RegisterArea>;
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("rental_find_ui")); }
    void SetUp() override
    {
        Base::SetUp();
        test::clearRental(*s_db);
        test::writeRentalProduct(*s_db, {.code = QStringLiteral("GRUA1")});
        // Status 1 marks GRUA2 as withdrawn, and "vieja" occurs only in its description, which
        // gives the search a word that GRUA1 cannot match.
        test::writeRentalProduct(
            *s_db, {.code = QStringLiteral("GRUA2"), .description = QStringLiteral("Grua vieja"), .status = 1});
    }
    // The codes are sorted, so these checks compare which units are found and not their order. A
    // missing result counts as no rows.
    static QStringList codes(dataset::DataSet *rows)
    {
        QStringList out;
        if (!rows)
            return out;
        for (rows->First(); !rows->Eof(); rows->Next())
            out << rows->FieldByName(QStringLiteral("Codigo"))->AsString();
        out.sort();
        return out;
    }
};

TEST_F(RentalFindWindowsTest, UnitFinderStatusAndKeys)
{
    auto *find = open<TkvAL012>(QStringLiteral("TkvAL012"));
    ASSERT_NE(find, nullptr);
    const struct {
        const char *typed;
        int status; // 0 "Solo Activos", 1 "Todos"
        QStringList found;
    } cases[] {
        {"", 0, {QStringLiteral("GRUA1")}},
        {"", 1, {QStringLiteral("GRUA1"), QStringLiteral("GRUA2")}},
        {"grua", 0, {QStringLiteral("GRUA1")}},
        {"vieja", 1, {QStringLiteral("GRUA2")}},
    };
    // One window serves all the cases, so both the option and the text are set on every turn;
    // otherwise a case would inherit the values of the one before.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        find->Options().FindField(QStringLiteral("Estatus"))->SetValue(c.status);
        find->SearchEdit()->setText(QLatin1String(c.typed));
        find->Search();
        EXPECT_EQ(codes(find->Result()), c.found);
    }
    find->close();

    // A key looked up: the withdrawn unit too; a blank key finds nothing.
    for (const auto &[key, found] : {std::pair {QStringLiteral("GRUA2"), QStringList {QStringLiteral("GRUA2")}},
             {QStringLiteral(" "), QStringList {}}}) {
        // The key is passed on opening, with no typed text and the status option left untouched.
        // GRUA2 must still be found, since an existing document may refer to a withdrawn unit.
        auto *lookup = open<TkvAL012>(QStringLiteral("TkvAL012"), key);
        ASSERT_NE(lookup, nullptr);
        EXPECT_EQ(codes(lookup->Result()), found) << key.toStdString();
        lookup->close();
    }
}

TEST_F(RentalFindWindowsTest, ContractFinderHandsItsRowBack)
{
    test::writeRentalContract(*s_db, {.number = QStringLiteral("C-7")});
    auto *find = open<TkvAL302>(QStringLiteral("TkvAL302"));
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(find->ModuleCaption(), QStringLiteral("Buscar Contratos Alquiler"));
    // The mode is set before the query runs and the row is chosen, as it makes the finder hand a
    // row back to its caller.
    find->Link()->SetMode(QStringLiteral("LOOKUP"));
    find->RunQuery();
    // Without an active result there is no row to choose, so the test stops here instead of going
    // on.
    ASSERT_TRUE(find->RunMaker()->QueryData()->Active());
    find->RowChosen();
    // C-7 is the only contract stored, so the current row is known without moving to it.
    EXPECT_EQ(find->Link()->ResultValue.toString(), QStringLiteral("C-7"));
    EXPECT_TRUE(find->Link()->ResultKind().isEmpty());
}

} // namespace
} // namespace talvo::rental
