// The work-order card's "Cerrar", "Albaranes" and "Retroceder" offscreen:
// the close asked first, its notes listed read-only with their customers and
// states, the reversal refused without the restricted-areas right and, with
// it, leaving nothing to list.
#include <gtest/gtest.h>

#include <QAction>

#include "framework/data/fwFields.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/WorkOrderCloseBuilders.h"
#include "workorders/dmOT.h"
#include "workorders/kvOT002Base.h"
#include "workorders/ui/WorkordersArea.h"
#include "workorders/ui/kvOT002.h"
#include "workorders/kvOT002I.h"
#include "workorders/ui/kvOT002A.h"
#include "workorders/ui/kvOT002I.h"

namespace talvo::workorders {
namespace {

// Has to equal the number that writeCloseOrder stores, since SetUp calls it without passing one.
const QString kOrder = QStringLiteral("OT-1");

// Fixture for closing and reversing an order. Each test starts with company parameters, a VAT
// type, three products and one order ready to close. The helpers press the card's commands and
// read the note list through its own window.
class WorkOrderCloseWindowTest : public test::AreaWindowTest<WorkOrderCloseWindowTest, RegisterArea> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("workorder_close_window")); }
    void SetUp() override
    {
        AreaWindowTest::SetUp();
        test::writeCompany(*s_db,
            {.parameters = {QStringLiteral("AlmacenCentral=Central"), QStringLiteral("OTTipo=1"),
                 QStringLiteral("TipoIVA=GENERAL"), QStringLiteral("GrupoContableProd=PROD"),
                 QStringLiteral("GrupoContableNego=NEGO")}});
        // The parameters were just written straight to the database; the reload brings the
        // session's settings in line with them before a window uses them.
        ReloadCompanySettings(m_conn.get());
        test::writeVatTypes(*s_db, {{.name = QStringLiteral("GENERAL"), .iva = QStringLiteral("21")}});
        for (const char *code : {"P1", "P2", "P3"})
            test::writeProduct(*s_db, {.code = QLatin1String(code)});
        test::writeCloseOrder(*s_db);
    }
    // Copies the current rights and changes only this one, so the others stay as the session had
    // them.
    void setRestrictedRight(bool on)
    {
        UserSessionRights rights = State().UserRights();
        rights.restrictedAreaAccess = on;
        State().SetUserRights(rights);
    }
    TkvOT002 *openCard() { return open<TkvOT002>(QStringLiteral("TkvOT002"), QVariantList {2, kOrder}); }
    // Presses a card command and lets pending events finish, so the caller sees the result. A
    // failed ASSERT leaves only this helper; the calling test carries on after it.
    void trigger(TkvOT002 *card, const char *command)
    {
        QAction *a = card->Command(QString::fromUtf8(command));
        ASSERT_NE(a, nullptr) << command;
        ASSERT_TRUE(a->isEnabled()) << command;
        a->trigger();
        test::settle();
    }
    // Expects the command to exist, as the action is used without a null check.
    bool enabled(TkvOT002 *card, const char *command) { return card->Command(QString::fromUtf8(command))->isEnabled(); }
    // "Albaran|customer|state" of every row the list shows.
    QStringList listed()
    {
        auto *list = open<TkvOT002A>(QStringLiteral("TkvOT002A"), QVariantList {2, kOrder});
        QStringList rows;
        dataset::DataSet *ds = list->Links()->DataSet();
        for (ds->First(); !ds->Eof(); ds->Next())
            rows << QStringList {ds->FieldByName(QStringLiteral("Albaran"))->AsString(),
                ds->FieldByName(QStringLiteral("CALCliente"))->AsString(),
                ds->FieldByName(QStringLiteral("CALEstado"))->AsString()}
                        .join(u'|');
        list->CloseModule();
        test::settle();
        return rows;
    }
};

TEST_F(WorkOrderCloseWindowTest, ClosedOrderListsItsNotesAndReopensWithTheRight)
{
    // Withheld from the start, which also shows that closing does not need this right; only the
    // reversal does.
    setRestrictedRight(false);
    TkvOT002 *card = openCard();
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(enabled(card, "OT/Albaranes"));
    boxes.answer(TfwScriptedMessages::result(mrYes));
    trigger(card, "OT/Cerrar");
    EXPECT_EQ(boxes.texts().value(0), QStringLiteral("¿Confirma Cierre?"));
    // Closing moves Estado from 0 to 1, and the commands follow: "Cerrar" goes off while
    // "Albaranes" and "Retroceder" come on.
    EXPECT_EQ(card->Controller()->Header()->Estado->AsInteger(), 1) << boxes.texts().join(u'\n').toStdString();
    EXPECT_FALSE(enabled(card, "OT/Cerrar"));
    EXPECT_TRUE(enabled(card, "OT/Albaranes"));
    EXPECT_TRUE(enabled(card, "OT/Retroceder"));

    const QStringList notes {QStringLiteral("1|Taller: Cliente Uno|0"), QStringLiteral("2|Cliente Diez|0"),
        QStringLiteral("3|Cliente Nueve|0")};
    EXPECT_EQ(listed(), notes);
    // Typing or deleting in the list changes nothing.
    {
        auto *list = open<TkvOT002A>(QStringLiteral("TkvOT002A"), QVariantList {2, kOrder});
        dataset::DataSet *ds = list->Links()->DataSet();
        ds->First();
        // The list may refuse with an exception or by doing nothing, and both are accepted. What
        // counts is that the dataset is still in Browse and that a new listing gives the same
        // notes.
        try {
            ds->Delete();
        } catch (...) {
        }
        try {
            ds->Edit();
        } catch (...) {
        }
        EXPECT_EQ(ds->State(), dataset::DataSetState::Browse);
        list->CloseModule();
        test::settle();
    }
    EXPECT_EQ(listed(), notes);

    // Without the right the reversal is refused before any question.
    boxes.answer(TfwScriptedMessages::enter());
    // The box texts pile up over the whole test, so the count taken here separates the messages of
    // this attempt from the earlier ones.
    const int asked = int(boxes.texts().size());
    trigger(card, "OT/Retroceder");
    // The refusal has to be the only new text; a confirmation asked first would add a second
    // entry.
    EXPECT_EQ(boxes.texts().mid(asked), QStringList {QStringLiteral("No tiene permisos suficientes para esta acción")});
    // Read from the database: the refused reversal left the order closed in storage too.
    EXPECT_EQ(test::closeFootprint(*s_db, kOrder, 1).value(3), QStringLiteral("estado=1"));
    card->CloseModule();
    test::settle();

    // The right is granted before the card is opened again, so the new card works with it from the
    // start.
    setRestrictedRight(true);
    card = openCard();
    boxes.answer(TfwScriptedMessages::result(mrYes));
    trigger(card, "OT/Retroceder");
    EXPECT_EQ(boxes.texts().last(), QStringLiteral("¿Confirma el Retroceso?"));
    EXPECT_EQ(card->Controller()->Header()->Estado->AsInteger(), 0);
    EXPECT_TRUE(enabled(card, "OT/Cerrar"));
    // The reversal undoes what the close produced: the three notes leave the list and no note
    // lines remain in the database.
    EXPECT_EQ(listed(), QStringList());
    EXPECT_EQ(test::readCloseNoteLines(*s_db), QStringList());
}

// The two order printouts: their captions as the report's title, the work
// orders' class and each one's print mode.
TEST_F(WorkOrderCloseWindowTest, PrintoutWindowsSetClassModeAndTitle)
{
    // Each case pairs a window with the print mode its report must carry; the caption serves
    // twice, for the window and for the document title.
    const struct {
        const char *className;
        const char *caption;
        quint8 mode;
    } cases[] = {{"TkvOT002I", "Imprimir OT", kvOT002I::pmOrden},
        {"TkvOT002IE", "Imprimir Hoja Entrega", kvOT002I::pmHojaEntrega}};
    for (const auto &c : cases) {
        auto *w = open<TfwModulePageReport>(QLatin1String(c.className));
        ASSERT_NE(w, nullptr) << c.className;
        EXPECT_EQ(w->ModuleCaption(), QString::fromUtf8(c.caption));
        // Report() is cast down to the work-order report; a window holding another kind of report
        // gives null and stops the test here.
        auto *report = dynamic_cast<kvOT002I::TqrReport *>(w->Report());
        ASSERT_NE(report, nullptr) << c.className;
        // Both printouts work on the same order class, so PrintMode is what tells one report from
        // the other.
        EXPECT_EQ(report->OrderClass(), int(otcOrden));
        EXPECT_EQ(report->PrintMode, c.mode) << c.className;
        EXPECT_EQ(report->DocumentTitle(), QString::fromUtf8(c.caption));
        w->CloseModule();
        test::settle();
    }
}

} // namespace
} // namespace talvo::workorders
