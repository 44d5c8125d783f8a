// The shop-floor stations offscreen: the two preparation stations keep their
// own settings, the options are for administrators, the process
// confirmation, the order card's incidences and hours docks, the punch list
// and its editor, and the processing station through its two cards.
#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTimer>

#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/util/fwClass.h"
#include "framework/forms/ui/fwDBGrids.h"
#include "framework/util/fwModuleOpener.h"
#include "manufacturing/OrderShopRecords.h"
#include "manufacturing/dmOTMarcajes.h"
#include "manufacturing/dmProduccion.h"
#include "manufacturing/kvPR550C.h"
#include "manufacturing/kvPR552.h"
#include "manufacturing/ui/ManufacturingArea.h"
#include "manufacturing/ui/kvPR550.h"
#include "manufacturing/ui/kvPR550C.h"
#include "manufacturing/ui/kvPR550I.h"
#include "manufacturing/ui/kvPR550M.h"
#include "manufacturing/ui/kvPR551.h"
#include "manufacturing/ui/kvPR552.h"
#include "manufacturing/ui/kvPR552L.h"
#include "manufacturing/ui/kvPR552LD.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/framework/forms/ui/ModalAnswers.h"
#include "tests/support/ProductionBuilders.h"

namespace talvo::manufacturing {
namespace {

// The products are written once for the suite, while orders are cleared before each test, so every
// test builds the order it needs and opens a station on it by class name and order number. Module
// windows opened through the module opener are only recorded in m_opened. Stored results are read
// back through a separate component, not from the window under test.
class ShopFloorStationsTest : public test::AreaWindowTest<ShopFloorStationsTest, RegisterArea> {
protected:
    using Base = test::AreaWindowTest<ShopFloorStationsTest, RegisterArea>;
    // Only products are shared between tests. The orders naming them are written by each test
    // after SetUp has cleared the table.
    static void SetUpTestSuite()
    {
        OpenAreaDatabase(QStringLiteral("shop_floor_stations_ui"));
        for (const char *code : {"KIT", "A", "B"})
            test::writeProductionProduct(*s_db, {.code = QString::fromLatin1(code)});
    }
    void SetUp() override
    {
        // The base set-up goes first, since the rest works on the session and connection it leaves
        // ready.
        Base::SetUp();
        test::clearProductionOrders(*s_db);
        // The rights are copied, changed and set again, so that the other rights keep their
        // values. The options test later changes this one per case.
        UserSessionRights rights = State().UserRights();
        rights.restrictedAreaAccess = true;
        State().SetUserRights(rights);
        // Replaces the opener with one that opens nothing. It notes the class name, a space and
        // the key values joined by "|", as in "TkvOT044 4|2026-03-02T09:00:00", and returns an
        // empty QVariant as the opener's result.
        m_previousOpener = SetModuleWindowOpener([this](const QString &className, const QVariant &key, bool) {
            QStringList values;
            for (const QVariant &v : KeyValues(key))
                values << v.toString();
            m_opened << className + u' ' + values.join(u'|');
            return QVariant();
        });
    }
    void TearDown() override
    {
        // The opener set in SetUp captures this fixture, which GoogleTest destroys after the test.
        // Without putting the old one back, the next opening would call into a dead object.
        SetModuleWindowOpener(m_previousOpener);
        Base::TearDown();
    }

    // A launched order confirmed as asked, its lines A (10000) and B (20000).
    void order(const QString &numero, test::FxOrderShopMarks marks)
    {
        test::writeProductionOrder(*s_db, {.number = numero, .state = poLanzada});
        // The two lines differ in product and type, so a station limited to "TIPO B" must leave
        // exactly one of them.
        test::writeConsumptionLine(*s_db, numero,
            {.line = 10000,
                .product = QStringLiteral("A"),
                .needed = QStringLiteral("2"),
                .type = QStringLiteral("TIPO A")});
        test::writeConsumptionLine(*s_db, numero,
            {.line = 20000,
                .product = QStringLiteral("B"),
                .needed = QStringLiteral("1"),
                .type = QStringLiteral("TIPO B")});
        // The marks decide how far the order is confirmed. They are written last, once the order
        // they belong to exists.
        test::writeOrderShopMarks(*s_db, numero, marks);
    }
    // The stored header, read through its component.
    TdcOrdenesProduccionCab *stored(const QString &numero)
    {
        // Each call creates a new component and selects the order again, so the caller sees what
        // is in the database and not values held by the open window. The components belong to
        // m_owner, so callers don't free them.
        auto *header = TfwDataComponent::Create<TdcOrdenesProduccionCab>(
            m_owner.get(), QStringLiteral("Leida"), m_conn.get(), SessionContext());
        header->SelectByPK(numero);
        return header;
    }
    static TProductionConsumption *consumptionOf(TfwMFData *w)
    {
        // Gives null when the window has no such dock or the dock is of another type, so callers
        // check the result or rely on the dock being there.
        auto *grid = qobject_cast<TkvPR550C *>(w->FindDockModule(QStringLiteral("TkvPR550C")));
        return grid ? grid->Consumption() : nullptr;
    }

    // One entry per opening, in the order they happened.
    QStringList m_opened;
    TfwModuleWindowOpener m_previousOpener;
};

TEST_F(ShopFloorStationsTest, EachPreparationStationKeepsItsOwnTypesAndWarehouses)
{
    order(QStringLiteral("OP1"), {.preparation = true});
    // The same class TkvPR551 is opened under two class names. The name, not the C++ type, decides
    // which station it is and which settings it reads.
    QPointer<TkvPR551> packing = open<TkvPR551>(QStringLiteral("TkvPR551E"), QStringLiteral("OP1"));
    ASSERT_TRUE(packing);
    EXPECT_EQ(packing->ModuleCaption(), QStringLiteral("Entrada Consumos O.P."));
    TProductionConsumption *lines = consumptionOf(packing);
    ASSERT_NE(lines, nullptr);
    EXPECT_TRUE(lines->PreparationMode());
    // Nothing stored yet: every type, the central warehouse.
    EXPECT_EQ(lines->WarehouseFilter, QStringLiteral("Central"));
    EXPECT_EQ(test::ColumnValues(lines->Lines()->DataSet(), QStringLiteral("Producto")),
        (QStringList {QStringLiteral("A"), QStringLiteral("B")}));

    // New settings act at once on the open window: the warehouse filter changes and the lines go
    // from A and B to B alone, with no reopening.
    packing->ApplyStationSettings(QStringLiteral("TIPO B"), QStringLiteral("ENV*"));
    EXPECT_EQ(lines->WarehouseFilter, QStringLiteral("ENV*"));
    EXPECT_EQ(
        test::ColumnValues(lines->Lines()->DataSet(), QStringLiteral("Producto")), QStringList {QStringLiteral("B")});
    // The window is freed before the next one opens, so later values come from stored settings and
    // not from this window.
    packing->Free();

    QPointer<TkvPR551> preparation = open<TkvPR551>(QStringLiteral("TkvPR551"), QStringLiteral("OP1"));
    ASSERT_TRUE(preparation);
    // The other station must be untouched by the change: no type chosen, the central warehouse,
    // and both lines listed.
    EXPECT_EQ(preparation->MostrarSoloTipo(), QString());
    EXPECT_EQ(preparation->MostrarSoloAlmacenes(), QStringLiteral("Central"));
    EXPECT_EQ(consumptionOf(preparation)->Lines()->DataSet()->RecordCount(), 2);
    preparation->Free();

    // A new window of the first station must bring back both settings, which shows they were
    // stored and not just applied.
    packing = open<TkvPR551>(QStringLiteral("TkvPR551E"), QStringLiteral("OP1"));
    EXPECT_EQ(packing->MostrarSoloTipo(), QStringLiteral("TIPO B"));
    EXPECT_EQ(packing->MostrarSoloAlmacenes(), QStringLiteral("ENV*"));
    packing->Free();
}

TEST_F(ShopFloorStationsTest, OptionsAreForAdministratorsAndTheExtractForTheRestrictedRight)
{
    order(QStringLiteral("OP2"), {.preparation = true});
    // The middle row separates the two rules. A user outside ADMIN who has the restricted right
    // gets the extract but still not the options.
    const struct {
        const char *group;
        bool restricted;
        bool options;
        bool extract;
    } cases[] = {
        {"ADMIN", true, true, true},
        {"PLANTA", true, false, true},
        {"PLANTA", false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.group) + (c.restricted ? " restricted" : ""));
        CurrentUserRights().groupName = QString::fromLatin1(c.group);
        // The catalogue is emptied and filled again in each pass, so the station's module has a
        // single entry whichever case runs.
        ModuleCatalogue().Clear();
        ModuleCatalogue().Add(
            2, QStringLiteral("PR551"), QStringLiteral("Consumo Preparación"), false, true, true, true);
        // Group, catalogue and rights are set before the window opens, so that its commands are
        // judged under this case's user.
        UserSessionRights rights = State().UserRights();
        rights.restrictedAreaAccess = c.restricted;
        State().SetUserRights(rights);
        QPointer<TkvPR551> w = open<TkvPR551>(QStringLiteral("TkvPR551"), QStringLiteral("OP2"));
        ASSERT_TRUE(w);
        ASSERT_NE(w->Command(QStringLiteral("Opciones")), nullptr);
        EXPECT_EQ(w->Command(QStringLiteral("Opciones"))->isEnabled(), c.options);
        EXPECT_EQ(w->Command(QStringLiteral("Extracto"))->isEnabled(), c.extract);
        w->Free();
    }
    // Leaves no module entry behind for whatever runs next.
    ModuleCatalogue().Clear();
}

TEST_F(ShopFloorStationsTest, ConfirmingForProcessAndWithdrawingItSetsAndClearsDateAndUser)
{
    order(QStringLiteral("OP3"), {.preparation = true});
    QPointer<TkvPR551> w = open<TkvPR551>(QStringLiteral("TkvPR551"), QStringLiteral("OP3"));
    ASSERT_TRUE(w);
    ASSERT_NE(w->Command(QStringLiteral("Confirmar para Proceso")), nullptr);
    // The same action is kept for the whole test, because confirming changes its text and the
    // later checks read it from here.
    QAction *toggle = w->Command(QStringLiteral("Confirmar para Proceso"));
    EXPECT_TRUE(toggle->isEnabled());

    // The answer must be scripted before the call, since the toggle asks its question while it
    // runs.
    boxes.answer(TfwScriptedMessages::result(mrNo));
    w->ToggleProcessConfirmation();
    EXPECT_EQ(
        boxes.messages.last().text, QStringLiteral("¿Confirma para que se puede iniciar el Proceso de esta O.P.?"));
    // Answering no must leave the stored header unconfirmed, so the date is still null.
    EXPECT_TRUE(stored(QStringLiteral("OP3"))->ValidadoProcesoFecha->IsNull());

    boxes.answer(TfwScriptedMessages::result(mrYes));
    w->ToggleProcessConfirmation();
    TdcOrdenesProduccionCab *confirmed = stored(QStringLiteral("OP3"));
    EXPECT_FALSE(confirmed->ValidadoProcesoFecha->IsNull());
    // The confirmation stores who gave it along with the date; here that is user 1.
    EXPECT_EQ(confirmed->ValidadoProcesoPor->AsInteger(), 1);
    EXPECT_EQ(toggle->text(), QStringLiteral("Desconfirmar para Proceso"));

    boxes.answer(TfwScriptedMessages::result(mrYes));
    w->ToggleProcessConfirmation();
    // Withdrawing asks a different question from confirming, so the text also shows which way the
    // toggle went.
    EXPECT_EQ(boxes.messages.last().text, QStringLiteral("¿Desea anular el Proceso de esta O.P.?"));
    TdcOrdenesProduccionCab *withdrawn = stored(QStringLiteral("OP3"));
    EXPECT_TRUE(withdrawn->ValidadoProcesoFecha->IsNull());
    // Date and user must be cleared together. A user left without a date would describe a
    // confirmation that no longer exists.
    EXPECT_TRUE(withdrawn->ValidadoProcesoPor->IsNull());
    EXPECT_EQ(toggle->text(), QStringLiteral("Confirmar para Proceso"));
    w->Free();
}

TEST_F(ShopFloorStationsTest, TheOrderCardDocksItsIncidencesAndHours)
{
    order(QStringLiteral("OP4"), {});
    QPointer<TkvPR550> card = open<TkvPR550>(QStringLiteral("TkvPR550"), QStringLiteral("OP4"));
    ASSERT_TRUE(card);
    // The cast gives null both for an absent dock and for one of another type, so the two asserts
    // below cover both cases.
    auto *incidences = qobject_cast<TkvPR550I *>(card->FindDockModule(QStringLiteral("TkvPR550I")));
    auto *hours = qobject_cast<TkvPR550H *>(card->FindDockModule(QStringLiteral("TkvPR550H")));
    ASSERT_NE(incidences, nullptr);
    ASSERT_NE(hours, nullptr);
    EXPECT_EQ(incidences->ModuleCaption(), QStringLiteral("Incidencias"));
    EXPECT_EQ(hours->ModuleCaption(), QStringLiteral("Horas Producción"));
    // Both follow the card's header.
    EXPECT_EQ(incidences->Records()->Header(), card->Controller()->Cab);
    // Compares pointers, not order numbers: the dock must work on the very header object of the
    // card, so that it follows when the card moves to another order.
    EXPECT_EQ(hours->Records()->Header(), card->Controller()->Cab);
    EXPECT_NE(card->FindDockModule(QStringLiteral("TkvPR550C")), nullptr);
    card->Free();
}

TEST_F(ShopFloorStationsTest, ThePunchListStandsOnTheEditedPunchAfterItsEditor)
{
    order(QStringLiteral("OP5"), {});
    // Operator 4's punch, an hour later, is written first. The expected 3, 4 is therefore not the
    // order of insertion.
    test::writeTimePunch(
        *s_db, {.operario = 4, .start = QStringLiteral("2026-03-02 09:00:00"), .order = QStringLiteral("OP5")});
    test::writeTimePunch(
        *s_db, {.operario = 3, .start = QStringLiteral("2026-03-02 08:00:00"), .order = QStringLiteral("OP5")});
    QPointer<TkvPR550M> w = open<TkvPR550M>(QStringLiteral("TkvPR550M"), QStringLiteral("OP5"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Marcajes OT"));
    TdcOTMarcajes *punches = w->Punches()->Punches();
    EXPECT_EQ(test::ColumnValues(punches->DataSet(), QStringLiteral("Operario")),
        (QStringList {QStringLiteral("3"), QStringLiteral("4")}));
    // Moves to the second row on purpose. If the list went back to its first row after the editor,
    // the last check would find operator 3.
    ASSERT_TRUE(punches->DataSet()->Locate(QStringLiteral("Operario"), 4));
    w->ModifyPunch();
    ASSERT_EQ(m_opened.size(), 1);
    // The editor must get the punch's key, operator and start time. Only the beginning is
    // compared, so the text may go on after the seconds.
    EXPECT_TRUE(m_opened.first().startsWith(QStringLiteral("TkvOT044 4|2026-03-02T09:00:00")));
    EXPECT_EQ(punches->Operario->AsInteger(), 4);
    w->Free();
}

TEST_F(ShopFloorStationsTest, TheProcessingStationRecordsTheLastLineAndClosesItsCard)
{
    // Sets up an order ready to process: launched, its one component fully consumed (3 of 3), a
    // processing line under the same number 10000, and both the preparation and process marks.
    test::writeProductionOrder(*s_db, {.number = QStringLiteral("OP6"), .state = poLanzada});
    test::writeConsumptionLine(*s_db, QStringLiteral("OP6"),
        {.line = 10000,
            .product = QStringLiteral("A"),
            .needed = QStringLiteral("3"),
            .consumed = QStringLiteral("3"),
            .date = QStringLiteral("2026-03-02")});
    test::writeProcessingLine(*s_db, QStringLiteral("OP6"), {.line = 10000, .minutes = 5});
    test::writeOrderShopMarks(*s_db, QStringLiteral("OP6"), {.preparation = true, .process = true});

    QPointer<TkvPR552> w = open<TkvPR552>(QStringLiteral("TkvPR552"), QStringLiteral("OP6"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Procesar O.P."));
    auto *grid = qobject_cast<TkvPR552L *>(w->FindDockModule(QStringLiteral("TkvPR552L")));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GridMode(), 1);
    EXPECT_EQ(grid->Grid()->Color(), TColor(0xE9E9E9));
    EXPECT_EQ(grid->Grid()->CurrentRowColor, TColor(0xC4FFFF));
    EXPECT_EQ(grid->Processing()->Lines()->DataSet()->RecordCount(), 1);

    bool timerRan = false;
    // Both answers must be prepared before Process, which shows the cards and returns only once
    // they are done. The variables stay in scope until the test ends, so the answers remain in
    // place during the call.
    const test::DeferredContext timed = test::answerModals<TkvPR552LD>({[&](TkvPR552LD *card) {
        // The timer's state is noted while the card is open, because after Process it is expected
        // to have stopped again.
        timerRan = w->RefreshTimer()->isActive();
        card->ConfirmLine();
    }});
    // Confirming the line brings up the quantity card. It is accepted as it stands, so the
    // quantity it proposes is the one stored.
    const test::DeferredContext quantity = test::answerModals<TkvPR552LDC>({[](TkvPR552LDC *card) {
        EXPECT_EQ(card->ModuleCaption(), QStringLiteral("Cantidad"));
        card->Accept();
    }});
    w->Process();
    EXPECT_TRUE(timerRan);
    EXPECT_FALSE(w->RefreshTimer()->isActive());
    EXPECT_FALSE(grid->TimedCardOpen());

    TdcOrdenesProduccionCon *line = grid->Processing()->Lines();
    // Rereads the row before checking it, so the values are the stored ones. The quantity must be
    // 3, the same as needed and consumed.
    line->Refresh();
    EXPECT_FALSE(line->FechaRealProceso->IsNull());
    EXPECT_EQ(line->CantProcesada->AsInteger(), 3);
    // Processed today: shown as hours and minutes.
    EXPECT_EQ(
        line->FechaRealProceso->DisplayText(), line->FechaRealProceso->AsDateTime().toString(QStringLiteral("hh:mm")));
    w->Free();
}

} // namespace
} // namespace talvo::manufacturing
