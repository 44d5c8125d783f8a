// The container deposit's windows offscreen: every window opens; the card's
// commands follow the container's state and its movements are listed; the
// container's CRM activities open from its card on the card's container;
// the headings search finds only what was typed, "*" the only wildcard, and
// as a lookup hands back the chosen code; the containers search lists
// containers whose customer is gone too, and the card's find takes the row
// picked there.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include "customers/ui/kvCRM002.h"
#include "customs/GDAContainer.h"
#include "customs/dmGDA.h"
#include "customs/ui/CustomsArea.h"
#include "customs/ui/kvGD010.h"
#include "customs/ui/kvGD031.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/ContainerBuilders.h"
#include "tests/support/DeferredSteps.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo::customs {
namespace {

// The fixture takes a single registration function as its template argument, so this one covers
// both the customs area and the CRM activity lists. The lists are needed by the test that opens
// TkvCRM015 from the container card.
void registerWindows()
{
    RegisterArea();
    RegisterCRMActivityLists();
}

class ContainerWindowsTest : public test::AreaWindowTest<ContainerWindowsTest, registerWindows> {
protected:
    using Base = test::AreaWindowTest<ContainerWindowsTest, registerWindows>;
    // The database is opened once for the whole suite, which is why SetUp has to empty the tables
    // a test may have filled before it writes its own rows.
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("customs_container_windows")); }
    void SetUp() override
    {
        Base::SetUp();
        test::clearContainers(*s_db);
        s_db->clearTables({QStringLiteral("_ModulesUser")});
        test::writeCustomer(*s_db, {.code = 7, .name = QStringLiteral("Importadora Sur")});
        test::writeContainerTariff(*s_db, QStringLiteral("T1"), QStringLiteral("General"));
    }
    // A path that names no command counts as disabled. An expected true therefore also proves that
    // the command exists, while an expected false only says that it cannot be used.
    static bool enabled(const TkvGD031 &card, const char *path)
    {
        const QAction *a = card.Command(QString::fromUtf8(path));
        return a && a->isEnabled();
    }
};

TEST_F(ContainerWindowsTest, EveryWindowOpens)
{
    test::writeContainer(*s_db, {});
    for (const char *name : {"TkvGD010", "TkvGD011", "TkvGD020", "TkvGD021", "TkvGD021L", "TkvGD012", "TkvGD030",
             "TkvGD031", "TkvGD031S"}) {
        auto *w = open<TfwModuleForm>(QString::fromLatin1(name));
        // The assertion ends the test instead of going on to the next name, because the lines
        // below use the pointer.
        ASSERT_NE(w, nullptr) << name;
        EXPECT_TRUE(w->isVisible()) << name;
        // Each window is closed and its pending events run before the next one opens, so no two
        // windows of the list are up together.
        w->CloseModule();
        test::settle();
    }
}

TEST_F(ContainerWindowsTest, CardCommandsFollowTheContainerState)
{
    // Containers 1, 2 and 3 get states 0, 1 and 2, one for each row of the table below.
    for (const int n : {1, 2, 3})
        test::writeContainer(*s_db, {.number = n, .state = n - 1});
    test::writeContainerMovement(*s_db, {.number = 2, .line = 1, .packages = 2, .units = 2, .quantity = 4});
    // The exit is written with a null date. The count of 2 expected for container 2 holds only if
    // the card lists undated movements too.
    test::writeContainerMovement(*s_db, {.number = 2, .line = 2, .date = QString(), .kind = kGDASalida});
    const struct {
        int number;
        bool entrada, salida, finalizar, retroceder;
        int movements;
    } cases[]
        = {{1, true, false, false, false, 0}, {2, false, true, true, false, 2}, {3, false, false, false, true, 0}};
    for (const auto &c : cases) {
        auto *card = open<TkvGD031>(QStringLiteral("TkvGD031"), c.number);
        EXPECT_EQ(card->Controller()->Numero(), c.number);
        EXPECT_EQ(enabled(*card, "Nueva/Entrada"), c.entrada) << c.number;
        EXPECT_EQ(enabled(*card, "Nueva/Salida"), c.salida) << c.number;
        // Transfers have no column of their own: they are expected to be enabled exactly when
        // exits are.
        EXPECT_EQ(enabled(*card, "Nueva/Traspaso"), c.salida) << c.number;
        EXPECT_EQ(enabled(*card, "Contenedor/Finalizar Deposito"), c.finalizar) << c.number;
        EXPECT_EQ(enabled(*card, "Contenedor/Retroceder"), c.retroceder) << c.number;
        ASSERT_NE(card->Movements(), nullptr);
        EXPECT_EQ(card->Movements()->Lines()->DataSet()->RecordCount(), c.movements) << c.number;
        card->CloseModule();
        test::settle();
    }
}

TEST_F(ContainerWindowsTest, ContainerActivitiesOpenFromTheCard)
{
    test::writeContainer(*s_db, {.number = 4});
    auto *card = open<TkvGD031>(QStringLiteral("TkvGD031"), 4);
    QAction *activities = card->Command(QStringLiteral("CRM/Actividades Contenedor..."));
    ASSERT_NE(activities, nullptr);
    activities->trigger();
    test::settle();
    TkvCRM002Base *list = nullptr;
    // Triggering the action gives no pointer to the window it opens, so the list is searched for
    // among all widgets. The cast accepts the whole TkvCRM002Base family and ClassName() then
    // picks the one wanted.
    for (QWidget *w : QApplication::allWidgets())
        if (auto *l = qobject_cast<TkvCRM002Base *>(w); l && l->ClassName() == QStringLiteral("TkvCRM015"))
            list = l;
    ASSERT_NE(list, nullptr);
    // Pointer equality: the list must work on the card's own dataset, not on a second one opened
    // at the same container.
    EXPECT_EQ(list->Master(), card->Controller()->Contenedores());
    EXPECT_TRUE(list->SharedMaster());
    // The list is closed first, while the card whose dataset it uses as master is still there.
    list->CloseModule();
    card->CloseModule();
}

TEST_F(ContainerWindowsTest, HeadingSearchAndLookup)
{
    // A_1 and AB1 differ only in the middle character. The underscore stands for any one character
    // in an SQL LIKE, so if it reached the query unescaped, "A_" would find AB1 as well.
    for (const char *code : {"A_1", "AB1", "C1"})
        test::writeTariffHeading(*s_db, QString::fromLatin1(code), QStringLiteral("Partida"));
    auto *w = open<TkvGD010>(QStringLiteral("TkvGD010"));
    const auto found = [w](const char *typed) {
        w->Search(QString::fromLatin1(typed));
        return test::ColumnValues(w->Maker()->QueryData(), QStringLiteral("Codigo"));
    };
    EXPECT_EQ(found("A_"), QStringList {QStringLiteral("A_1")});
    // "A*1" finds A_1 and AB1 but not C1, and the empty text below puts no limit on the search and
    // finds all three.
    EXPECT_EQ(found("A*1").size(), 2);
    EXPECT_EQ(found("").size(), 3);
    w->CloseModule();
    test::settle();

    auto *lookup = open<TkvGD010>(QStringLiteral("TkvGD010"));
    lookup->Link()->SetMode(QStringLiteral("LOOKUP"));
    // C1 is the only code with a C, so the row accepted next is known without moving through the
    // grid.
    lookup->Search(QStringLiteral("C"));
    lookup->AcceptRow();
    EXPECT_EQ(lookup->Link()->ResultKind(), QStringLiteral("PK"));
    EXPECT_EQ(lookup->Link()->ResultValue.toString(), QStringLiteral("C1"));
    test::settle();
}

TEST_F(ContainerWindowsTest, ContainerSearchAndTheCardsFind)
{
    test::writeContainer(*s_db, {.number = 1});
    // Customer 99 is never written. The search must still list container 2, which a query
    // requiring a matching customer row would drop.
    test::writeContainer(*s_db, {.number = 2, .plate = QStringLiteral("TGHU7654321"), .customer = 99});
    auto *w = open<TkvGD030>(QStringLiteral("TkvGD030"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Buscar Contenedores"));
    w->RunQuery();
    EXPECT_EQ(test::ColumnValues(w->RunMaker()->QueryData(), QStringLiteral("Numero")),
        (QStringList {QStringLiteral("1"), QStringLiteral("2")}));
    w->CloseModule();
    test::settle();

    auto *card = open<TkvGD031>(QStringLiteral("TkvGD031"), 1);
    ASSERT_NE(card, nullptr);
    const test::DeferredContext picking = test::NewDeferredContext();
    // The pick is queued before Find() is called, because the search window has to be answered
    // while Find() is still running. The context object ties the step to this test: once it is
    // destroyed, the timer no longer calls the lambda.
    QTimer::singleShot(0, picking.get(), [] {
        for (QWidget *widget : QApplication::allWidgets())
            if (auto *find = qobject_cast<TkvGD030 *>(widget); find && find->isVisible()) {
                find->RunQuery();
                // If container 2 is not among the rows the window is cancelled, so Find() can
                // still return and the test fails on the number below instead of waiting for an
                // answer.
                if (!find->RunMaker()->QueryData()->Locate(QStringLiteral("Numero"), 2))
                    find->CloseWithResult(mrCancel);
                else
                    find->RowChosen();
                return;
            }
    });
    card->Find();
    // The card was opened on container 1, so 2 can only come from the row picked.
    EXPECT_EQ(card->Controller()->Numero(), 2);
    card->CloseModule();
    test::settle();
}

} // namespace
} // namespace talvo::customs
