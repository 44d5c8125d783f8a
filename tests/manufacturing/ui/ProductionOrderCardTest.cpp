// The production order card offscreen: the commands its order's state and
// restriction enable, the two confirmations of an order, the find screens it
// opens and the layout a new installation gets.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include "framework/data/fwFields.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/ui/fwMFData.h"
#include "manufacturing/dmProduccion.h"
#include "manufacturing/kvEdicionOrdenesProduccion.h"
#include "manufacturing/kvPR550C.h"
#include "manufacturing/ui/ManufacturingArea.h"
#include "manufacturing/ui/kvPR511.h"
#include "manufacturing/ui/kvPR550.h"
#include "manufacturing/ui/kvPR550C.h"
#include "manufacturing/ui/kvPR550E.h"
#include "manufacturing/ui/kvPR585.h"
#include "manufacturing/PlanningReport.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/DeferredSteps.h"
#include "tests/support/ProductionBuilders.h"
#include "tests/support/QueryRows.h"

namespace talvo {
namespace {

// Drives the production order card and its finders against real order rows, checking both what the
// window shows and what the database holds afterwards. Products stay for the whole suite, while
// orders are cleared and the restricted-area right is granted again before each test. Questions
// are answered from a queue filled before the call that asks them. Where a call waits for a window
// to close, a timer set up beforehand does the user's part. Tests free the windows they open,
// since some search all top-level widgets for a card.
class ProductionOrderCardTest : public test::AreaWindowTest<ProductionOrderCardTest, manufacturing::RegisterArea> {
protected:
    using Base = test::AreaWindowTest<ProductionOrderCardTest, manufacturing::RegisterArea>;
    static void SetUpTestSuite()
    {
        OpenAreaDatabase(QStringLiteral("production_order_card_ui"));
        test::writeProductionProduct(*s_db, {.code = QStringLiteral("KIT")});
        test::writeProductionProduct(*s_db, {.code = QStringLiteral("A")});
    }
    void SetUp() override
    {
        Base::SetUp();
        test::clearProductionOrders(*s_db);
        // Some tests withdraw this right, so each one starts by having it granted again.
        setRight(true);
    }
    // Takes the current rights, changes one flag and stores the whole set back, leaving the other
    // rights as they were.
    void setRight(bool on)
    {
        UserSessionRights rights = State().UserRights();
        rights.restrictedAreaAccess = on;
        State().SetUserRights(rights);
    }
    // The key is an order number alone, or a list of order number and product.
    TkvPR550 *card(const QVariant &key) { return open<TkvPR550>(QStringLiteral("TkvPR550"), key); }
    // Keeps the order of ProductionOrderStateCommands. A caption for which the card has no command
    // is skipped, so a missing command and a disabled one look the same to the caller.
    static QStringList enabledOf(TkvPR550 *w)
    {
        QStringList on;
        for (const QString &caption : ProductionOrderStateCommands())
            if (QAction *a = w->Command(caption); a && a->isEnabled())
                on << caption;
        return on;
    }
};

TEST_F(ProductionOrderCardTest, CommandsFollowTheOrdersStateAndRestriction)
{
    test::writeProductionOrder(*s_db, {.number = QStringLiteral("OP0"), .state = 0});
    test::writeProductionOrder(*s_db, {.number = QStringLiteral("OP1"), .state = 1});
    test::writeProductionOrder(*s_db, {.number = QStringLiteral("OP2"), .state = 2});
    // OPR has the same state as OP1, so any difference between their commands comes from the
    // restriction and the missing right.
    test::writeProductionOrder(*s_db, {.number = QStringLiteral("OPR"), .state = 1});
    // There is no WHERE, so each order gets an explicit value: 1 for OPR and 0 for the others.
    s_db->exec(QStringLiteral("UPDATE OrdenesProduccionCab SET AccesoRestringido = CASE WHEN Numero = 'OPR' THEN 1"
                              " ELSE 0 END"));
    // The lists name the captions that matter for each case and are not complete; a command in
    // neither list is not checked.
    const struct {
        const char *numero;
        bool right;
        QStringList on;
        QStringList off;
    } cases[] = {
        {"OP0", true, {"Lanzar ..."}, {"Cerrar ...", "Retroceder ...", "Asignar Línea", "Resultado"}},
        {"OP1", true, {"Cerrar ...", "Retroceder ...", "Asignar Línea", "Orden Producción"},
            {"Lanzar ...", "Resultado"}},
        {"OP2", true, {"Resultado", "Retroceder ..."}, {"Orden Producción", "Asignar Línea", "Cerrar ..."}},
        {"OPR", false, {"Stocks", "Crear Traspaso"},
            {"Lanzar ...", "Retroceder ...", "Marcajes ...", "Cerrar ...", "Orden Producción"}},
    };
    for (const auto &c : cases) {
        // Set before the card opens, so that its commands are worked out with this right.
        setRight(c.right);
        TkvPR550 *w = card(QString::fromLatin1(c.numero));
        // Stops if another order was loaded, as the command checks below would then say nothing
        // about this case.
        ASSERT_EQ(w->Controller()->Cab->Numero->AsString(), QString::fromLatin1(c.numero));
        const QStringList on = enabledOf(w);
        for (const QString &caption : c.on)
            EXPECT_TRUE(on.contains(caption)) << c.numero << " " << caption.toStdString();
        for (const QString &caption : c.off)
            EXPECT_FALSE(on.contains(caption)) << c.numero << " " << caption.toStdString();
        w->Free();
    }
}

TEST_F(ProductionOrderCardTest, LaunchWithoutTheRightIsRefused)
{
    test::writeProductionOrder(*s_db, {.number = QStringLiteral("OP0")});
    setRight(false);
    TkvPR550 *w = card(QStringLiteral("OP0"));
    // A planned order enables the launch; the right is asked when it runs.
    QAction *launch = w->Command(QStringLiteral("Lanzar ..."));
    ASSERT_TRUE(launch && launch->isEnabled());
    // Triggering the action takes the same path as a click, so the refusal comes back as a message
    // and not as an exception in the test.
    launch->trigger();
    test::settle();
    ASSERT_FALSE(boxes.messages.isEmpty());
    EXPECT_EQ(boxes.messages.last().text, QStringLiteral("No tiene permiso para realizar esta acción"));
    // Only one order exists, so the query needs no condition; its state must still be 0.
    EXPECT_EQ(testsupport::QueryRows(s_db->connection(), QStringLiteral("SELECT Estado FROM OrdenesProduccionCab")),
        QStringList {QStringLiteral("0")});
    w->Free();
}

TEST_F(ProductionOrderCardTest, ConfirmationsSetAndWithdrawTheirDateAndFlipTheirCaption)
{
    test::writeProductionOrder(*s_db, {.number = QStringLiteral("OP1"), .state = 1});
    TkvPR550 *w = card(QStringLiteral("OP1"));
    QAction *preparation = w->Command(QStringLiteral("Confirmar para Preparación"));
    QAction *process = w->Command(QStringLiteral("Confirmar para Proceso"));
    ASSERT_TRUE(preparation && process);
    // Reads the row from the database as "preparation date set|user who confirmed it|process date
    // set". A missing user reads as 0, so an unconfirmed order gives "false|0|false".
    const auto stored = [] {
        return testsupport::QueryRows(s_db->connection(),
            QStringLiteral("SELECT ValidadoFecha IS NOT NULL, COALESCE(ValidadoPor, 0), ValidadoProcesoFecha IS NOT"
                           " NULL FROM OrdenesProduccionCab WHERE Numero = 'OP1'"))
            .value(0);
    };

    // A "No" leaves the order as it was.
    boxes.answer(TfwScriptedMessages::result(mrNo));
    w->ToggleConfirmation(TOrderConfirmation::Preparation);
    EXPECT_EQ(
        boxes.messages.last().text, QStringLiteral("¿Confirma para que se puede iniciar la Preparación de esta O.P.?"));
    EXPECT_EQ(stored(), QStringLiteral("false|0|false"));
    EXPECT_EQ(preparation->text(), QStringLiteral("Confirmar para Preparación"));

    // Confirming the preparation stores its date and user 1 and flips its own caption; the process
    // confirmation keeps its state and caption.
    boxes.answer(TfwScriptedMessages::result(mrYes));
    w->ToggleConfirmation(TOrderConfirmation::Preparation);
    EXPECT_EQ(stored(), QStringLiteral("true|1|false"));
    EXPECT_EQ(preparation->text(), QStringLiteral("Desconfirmar para Preparación"));
    EXPECT_EQ(process->text(), QStringLiteral("Confirmar para Proceso"));

    // The two confirmations are independent: this one sets the process date and leaves the
    // preparation as it was.
    boxes.answer(TfwScriptedMessages::result(mrYes));
    w->ToggleConfirmation(TOrderConfirmation::Process);
    EXPECT_EQ(stored(), QStringLiteral("true|1|true"));
    EXPECT_EQ(process->text(), QStringLiteral("Desconfirmar para Proceso"));

    // With the date already set, the same call asks the withdrawal question instead. A "Yes"
    // clears both date and user, while the process confirmation stays.
    boxes.answer(TfwScriptedMessages::result(mrYes));
    w->ToggleConfirmation(TOrderConfirmation::Preparation);
    EXPECT_EQ(boxes.messages.last().text, QStringLiteral("¿Desea anular la Preparación de esta O.P.?"));
    EXPECT_EQ(stored(), QStringLiteral("false|0|true"));
    EXPECT_EQ(preparation->text(), QStringLiteral("Confirmar para Preparación"));
    w->Free();
}

// The find from the card hands back the chosen number; from the menu a row
// opens the card and the finder stays.
TEST_F(ProductionOrderCardTest, FindFromTheCardLoadsTheChosenOrder)
{
    test::writeProductionOrder(*s_db, {.number = QStringLiteral("OPA")});
    test::writeProductionOrder(*s_db, {.number = QStringLiteral("OPB")});
    TkvPR550 *w = card(QStringLiteral("OPA"));
    // The timer callback is tied to this context, so it cannot run once the context is gone, for
    // example after the test has ended early.
    const test::DeferredContext picking = test::NewDeferredContext();
    // Find() does not return until the finder is done, so the choice is scheduled first and runs
    // from the event loop inside that call. The lower-case text must still find OPB.
    QTimer::singleShot(0, picking.get(), [] {
        for (QWidget *top : QApplication::topLevelWidgets())
            for (auto *find : top->findChildren<TkvPR511 *>()) {
                find->SearchEdit()->setText(QStringLiteral("opb"));
                find->Search();
                find->AcceptRow();
            }
    });
    w->Find();
    EXPECT_EQ(w->Controller()->Cab->Numero->AsString(), QStringLiteral("OPB"));
    w->Free();

    // Opened on its own, the finder has no card waiting for a number, so accepting a row has to
    // open one.
    auto *finder = open<TkvPR511>(QStringLiteral("TkvPR511"));
    finder->SearchEdit()->setText(QStringLiteral("opa"));
    finder->Search();
    // With exactly one row there is no doubt which order AcceptRow takes.
    ASSERT_EQ(finder->ResultRowCount(), 1);
    finder->AcceptRow();
    test::settle();
    EXPECT_TRUE(finder->isVisible());
    TkvPR550 *opened = nullptr;
    // The finder does not hand back the card it opened, so the card is looked for among the
    // widgets. The one used above was freed before.
    for (QWidget *top : QApplication::topLevelWidgets())
        for (auto *c : top->findChildren<TkvPR550 *>())
            opened = c;
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->Controller()->Cab->Numero->AsString(), QStringLiteral("OPA"));
    opened->Free();
    finder->Free();
}

TEST_F(ProductionOrderCardTest, LaunchedFinderListsLaunchedOrdersByNumberWithTheirConfirmation)
{
    // The launched orders are written out of sequence so that the expected lists also prove the
    // sorting by number. OP0 and OP9 have other states and must not appear under any filter.
    test::writeProductionOrder(*s_db, {.number = QStringLiteral("OP3"), .state = 1});
    test::writeProductionOrder(*s_db, {.number = QStringLiteral("OP1"), .state = 1});
    test::writeProductionOrder(*s_db, {.number = QStringLiteral("OP2"), .state = 1});
    test::writeProductionOrder(*s_db, {.number = QStringLiteral("OP0"), .state = 0});
    test::writeProductionOrder(*s_db, {.number = QStringLiteral("OP9"), .state = 2});
    // OP0 is confirmed too although it is not launched; its absence from the preparation list
    // shows that the state condition still applies there.
    s_db->exec(QStringLiteral("UPDATE OrdenesProduccionCab SET ValidadoFecha = now() WHERE Numero IN ('OP3', 'OP0')"));
    s_db->exec(QStringLiteral("UPDATE OrdenesProduccionCab SET ValidadoProcesoFecha = now() WHERE Numero = 'OP2'"));
    // None means no condition on the confirmations, not "unconfirmed": it lists OP2 and OP3
    // although both carry a date.
    const struct {
        TOrderValidationFilter filter;
        QStringList numbers;
    } cases[] = {
        {TOrderValidationFilter::None, {"OP1", "OP2", "OP3"}},
        {TOrderValidationFilter::Preparation, {"OP3"}},
        {TOrderValidationFilter::Process, {"OP2"}},
    };
    for (const auto &c : cases) {
        auto *w = open<TkvPR511D>(QStringLiteral("TkvPR511D"));
        EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Buscar Ordenes Producción Lanzadas"));
        // The filter has to be set before Search, which is what runs the query.
        w->SetValidationFilter(c.filter);
        w->Search();
        QStringList numbers;
        dataset::DataSet *ds = w->Result();
        ASSERT_TRUE(ds);
        // Walks the rows in the order of the result, so a wrong sorting fails the comparison as
        // well.
        for (ds->First(); !ds->Eof(); ds->Next())
            numbers << ds->FieldByName(QStringLiteral("Numero"))->AsString();
        EXPECT_EQ(numbers, c.numbers) << int(c.filter);
        w->Free();
    }
}

// Nothing designed: the card shows the header with both grids under it.
TEST_F(ProductionOrderCardTest, NewInstallationsCardShowsBothGrids)
{
    test::writeProductionOrder(*s_db, {.number = QStringLiteral("OP1"), .state = 1});
    TkvPR550 *w = card(QStringLiteral("OP1"));
    // Docked windows are found by class name; the cast gives null if the grid is absent or of
    // another class.
    auto *consumption = qobject_cast<manufacturing::TkvPR550C *>(w->FindDockModule(QStringLiteral("TkvPR550C")));
    auto *output = qobject_cast<manufacturing::TkvPR550E *>(w->FindDockModule(QStringLiteral("TkvPR550E")));
    ASSERT_NE(consumption, nullptr);
    ASSERT_NE(output, nullptr);
    // isVisibleTo asks whether the grid would show whenever the card does, so the answer does not
    // depend on the card's own visibility.
    EXPECT_TRUE(consumption->isVisibleTo(w));
    EXPECT_TRUE(output->isVisibleTo(w));
    EXPECT_EQ(w->EmbeddedLines().size(), 2);
    // Opening without a stored layout must not raise any message either.
    EXPECT_TRUE(boxes.messages.isEmpty());
    w->Free();
}

// The product handed with the order puts the consumption grid on its first
// line, whatever its case, once: the next load of the lines starts on the first.
TEST_F(ProductionOrderCardTest, OpenedWithOrderAndProductStandsOnThatProductsFirstLine)
{
    test::writeProductionProduct(*s_db, {.code = QStringLiteral("B")});
    test::writeProductionOrder(*s_db, {.number = QStringLiteral("OP1"), .state = 1});
    test::writeConsumptionLine(*s_db, QStringLiteral("OP1"), {.line = 10000, .product = QStringLiteral("A")});
    test::writeConsumptionLine(*s_db, QStringLiteral("OP1"), {.line = 20000, .product = QStringLiteral("B")});
    // A second line of product B makes "first" mean something: the cursor must stop at 20000, not
    // at 30000.
    test::writeConsumptionLine(*s_db, QStringLiteral("OP1"), {.line = 30000, .product = QStringLiteral("B")});
    // The blanks around the code must be ignored as well as its case, so " b " finds product B.
    TkvPR550 *w = card(QVariantList {QStringLiteral("OP1"), QStringLiteral(" b ")});
    auto *consumption = qobject_cast<manufacturing::TkvPR550C *>(w->FindDockModule(QStringLiteral("TkvPR550C")));
    ASSERT_NE(consumption, nullptr);
    EXPECT_EQ(w->Controller()->Cab->Numero->AsString(), QStringLiteral("OP1"));
    TdcOrdenesProduccionCon *lines = consumption->Consumption()->Lines();
    EXPECT_EQ(lines->Linea->AsInteger(), 20000);
    // Goes back to the start and loads the lines again. Were the product still remembered, the
    // cursor would jump to 20000 once more; 10000 shows that it was used up.
    lines->First();
    consumption->Consumption()->SelectLines();
    EXPECT_EQ(lines->Linea->AsInteger(), 10000);
    w->Free();
}

// The planning windows open the card in mode "INSERT" with the new row they
// fill: the planning reports' kit and quantity, the calendar's day (its kit
// typed in the card). The card shows that row, and saving it numbers and
// writes the order with those values.
TEST_F(ProductionOrderCardTest, OpenedToInsertShowsTheGivenRowAndSavesIt)
{
    test::writeProductionKit(*s_db, {.code = QStringLiteral("K7"), .components = {{.element = "A"}}});
    // The new series' counter is made for today's date.
    const QDate day = QDate::currentDate();
    // Each case holds a way to open the card and the values expected from it. The planning report
    // gives kit and quantity, the calendar only its day; the calendar's order is therefore
    // expected with quantity zero and the kit typed later.
    const struct {
        const char *opener;
        std::function<void()> open;
        QString kitGiven; // empty: typed in the card
        Currency quantity;
        QDate date;
    } cases[] = {
        {"planning report",
            [] {
                manufacturing::TPlanningWindow w;
                w.ClassName = QStringLiteral("TkvPR550");
                // Being modal, the call returns only after the card is closed, so the card has to
                // be filled and saved from the timer set up below.
                w.Modal = true;
                w.Insert = true;
                w.NewRow = {{QStringLiteral("CodConjunto"), QStringLiteral("K7")},
                    {QStringLiteral("Cantidad"), QVariant::fromValue(Currency::fromInt(7))}};
                manufacturing::OpenPlanningWindow(w);
            },
            QStringLiteral("K7"), Currency::fromInt(7), QDate::currentDate()},
        {"calendar",
            [day] {
                auto *calendar = test::OpenTestModule<TkvPR585>(QStringLiteral("TkvPR585"));
                // The new order takes its date from the calendar, so the day is set before
                // NewOrder.
                calendar->SetCalendarDate(day);
                calendar->NewOrder();
                calendar->Free();
            },
            QString(), Currency(), day},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.opener);
        // Starts each case without orders, so nothing saved by the previous one can be taken for
        // its result.
        test::clearProductionOrders(*s_db);
        bool inserting = false;
        QString shownKit;
        Currency shownQuantity;
        QString numero;
        // Declared after the variables the callback writes to, so it is destroyed before them and
        // the callback cannot reach them once they are gone.
        const test::DeferredContext saving = test::NewDeferredContext();
        // Polls every 20 ms instead of firing once, because the card may not be on screen yet at
        // the first tick.
        auto *poll = new QTimer(saving.get());
        poll->setInterval(20);
        QObject::connect(poll, &QTimer::timeout, saving.get(), [&, poll] {
            for (QWidget *top : QApplication::topLevelWidgets())
                for (auto *shown : top->findChildren<TkvPR550 *>()) {
                    // The search also returns cards that exist but are not shown; the next tick
                    // looks again.
                    if (!shown->isVisible())
                        continue;
                    // Stopped before anything else, so that a tick during saving or closing cannot
                    // enter this handler a second time.
                    poll->stop();
                    TdcOrdenesProduccionCab *cab = shown->Controller()->Cab;
                    // State, kit and quantity are noted before the card is changed, so they show
                    // what the opener handed over.
                    inserting = cab->DataSet()->State() == dataset::DataSetState::Insert;
                    shownKit = cab->CodConjunto->AsString();
                    shownQuantity = cab->Cantidad->AsCurrency();
                    // Stands in for the user typing the kit when the opener gave none.
                    if (c.kitGiven.isEmpty())
                        cab->CodConjunto->setAsString(QStringLiteral("K7"));
                    // An exception must not escape into Qt's event loop. It is turned into a test
                    // failure here, and the card is still closed so that the waiting call can
                    // return.
                    try {
                        shown->SaveChanges();
                        numero = cab->Numero->AsString();
                    } catch (const std::exception &e) {
                        ADD_FAILURE() << e.what();
                    }
                    shown->CloseModule();
                    // Leaves both loops at once, because closing the card can invalidate the
                    // widget lists they walk.
                    return;
                }
        });
        poll->start();
        // By the time this returns, the callback has filled the variables above and closed the
        // card.
        c.open();
        test::settle();
        EXPECT_EQ(boxes.texts(), QStringList());
        // Cleared so that the next case judges only its own messages.
        boxes.messages.clear();
        EXPECT_TRUE(inserting);
        EXPECT_EQ(shownKit, c.kitGiven);
        // The quantity on the card is compared only when the opener gave one; the stored quantity
        // is compared in both cases.
        if (!c.kitGiven.isEmpty()) {
            EXPECT_EQ(shownQuantity, c.quantity);
        }
        // The number is read after the save, so an empty one means that no card appeared or that
        // saving failed.
        ASSERT_FALSE(numero.isEmpty()) << "the order was not saved";
        // Opens the order again by its new number, so the values below come from what was stored
        // and not from the card that was edited.
        TkvPR550 *stored = card(numero);
        TdcOrdenesProduccionCab *cab = stored->Controller()->Cab;
        EXPECT_EQ(cab->Numero->AsString(), numero);
        EXPECT_EQ(cab->CodConjunto->AsString(), QStringLiteral("K7"));
        EXPECT_EQ(cab->Cantidad->AsCurrency(), c.quantity);
        EXPECT_EQ(cab->Fecha->AsDateTime().date(), c.date);
        // A newly saved order starts in state 0, the state in which the card offers the launch.
        EXPECT_EQ(cab->Estado->AsInteger(), 0);
        stored->Free();
    }
}

} // namespace
} // namespace talvo
