// The deposit windows offscreen: the card's commands by the deposit's state;
// a line invoiced from the card through "Facturar Deposito" (its stored
// values kept for every user, the note opened in its card, the question
// before billing a line again); the letters window on its line and copies.
#include <QAction>
#include <memory>

#include "customs/dmDepositoAlmacen.h"
#include "customs/kvDepositoAlmacen.h"
#include "customs/ui/CustomsArea.h"
#include "customs/ui/DepositReportWindows.h"
#include "customs/ui/kvPR601.h"
#include "customs/ui/kvPR601A.h"
#include "framework/data/fwProcess.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/CustomsBuilders.h"
#include "tests/support/DepositBillingBuilders.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/ModalSteps.h"

namespace talvo::customs {
namespace {

const test::FxDeposit kOpen {.number = QStringLiteral("D1"), .customer = 7, .invoiceTo = 7};

class DepositWindowsTest : public test::AreaWindowTest<DepositWindowsTest, RegisterArea> {
protected:
    using Base = test::AreaWindowTest<DepositWindowsTest, RegisterArea>;
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("customs_deposit_windows")); }
    void SetUp() override
    {
        Base::SetUp();
        test::clearDeposits(*s_db);
        test::clearDepositNotes(*s_db);
        s_db->clearTables({QStringLiteral("_ModulesUser")});
        test::writeCustomer(*s_db, {.code = 7, .name = QStringLiteral("Aduanas Siete")});
        test::writeVatTypes(*s_db, {{QStringLiteral("GENERAL"), QStringLiteral("21"), QStringLiteral("5.2")}});
        for (const char *code : {"GDEP", "ALMQ", "MERC"})
            test::writeProduct(*s_db, {.code = QLatin1String(code), .name = QLatin1String(code)});
        test::writeDeposit(*s_db, kOpen);
        test::writeDepositLine(
            *s_db, kOpen, {.line = 10000, .date = QStringLiteral("2026-03-02"), .product = QStringLiteral("MERC")});
        test::writeDepositLine(*s_db, kOpen,
            {.line = 20000,
                .kind = 1,
                .date = QStringLiteral("2026-04-02"),
                .product = QStringLiteral("MERC"),
                .units = QStringLiteral("-10")});
        m_previousOpener = SetModuleWindowOpener([this](const QString &className, const QVariant &key, bool) {
            opened << className + u'=' + key.toString();
            return QVariant();
        });
    }
    void TearDown() override
    {
        SetModuleWindowOpener(m_previousOpener);
        Base::TearDown();
    }
    static bool enabled(const TkvPR601 &card, const char *path)
    {
        const QAction *a = card.Command(QString::fromUtf8(path));
        return a && a->isEnabled();
    }
    static TfwDataSheetNode *node(TkvPR601A &w, const char *name)
    {
        return w.DataSheet()->FindNode(QLatin1String(name));
    }

    QStringList opened;
    TfwModuleWindowOpener m_previousOpener;
};

TEST_F(DepositWindowsTest, CardCommandsFollowTheDepositState)
{
    test::FxDeposit closed = kOpen;
    closed.number = QStringLiteral("D2");
    closed.state = 1;
    test::writeDeposit(*s_db, closed);
    const struct {
        const char *number;
        bool open;
    } cases[] = {{"D1", true}, {"D2", false}};
    for (const auto &c : cases) {
        auto *card = open<TkvPR601>(QStringLiteral("TkvPR601"), QString::fromLatin1(c.number));
        EXPECT_EQ(card->Controller()->Cab()->Numero->AsString(), QLatin1String(c.number));
        EXPECT_EQ(enabled(*card, "Acciones/Insertar Línea..."), c.open) << c.number;
        EXPECT_EQ(enabled(*card, "Acciones/Facturar..."), c.open) << c.number;
        EXPECT_EQ(enabled(*card, "Acciones/Cerrar..."), c.open) << c.number;
        EXPECT_EQ(enabled(*card, "Acciones/Retroceder..."), !c.open) << c.number;
        card->CloseModule();
        test::settle();
    }
}

// The exit invoiced from the card: the window proposes both charges, the
// user's product codes are kept for the next run, the note opens in its
// card and both lines carry its number; billing the exit again asks first.
TEST_F(DepositWindowsTest, TheCardInvoicesItsCurrentLine)
{
    auto *card = open<TkvPR601>(QStringLiteral("TkvPR601"), QStringLiteral("D1"));
    card->Controller()->Lin()->DataSet()->Last();
    const auto shown = std::make_shared<QStringList>();
    auto step = test::WhenWidgetShows<TkvPR601A>([shown](TkvPR601A &w) {
        *shown << node(w, "FacturarGastos")->GetDisplayText() << node(w, "FacturarAlmacenaje")->GetDisplayText()
               << node(w, "DepositoPrecio")->GetDisplayText() << node(w, "AlmacenajePrecio")->GetDisplayText()
               << node(w, "AlmacenajeQuincenas")->GetDisplayText();
        node(w, "DepositoCodigo")->SetValue(QStringLiteral("GDEP"));
        node(w, "AlmacenajeCodigo")->SetValue(QStringLiteral("ALMQ"));
        w.Execute();
    });
    card->Invoice();
    test::settle();
    EXPECT_EQ(*shown,
        (QStringList {QStringLiteral("Si"), QStringLiteral("Si"), QStringLiteral("0,01"), QStringLiteral("2,7"),
            QStringLiteral("2,0667")}));
    const QStringList notes = test::depositNotes(*s_db);
    ASSERT_EQ(notes.size(), 1);
    const QString numero = notes.first().section(u'|', 0, 0);
    EXPECT_EQ(opened, QStringList {QStringLiteral("TkvVE302=") + numero});
    EXPECT_EQ(test::depositLineNotes(*s_db, QStringLiteral("D1")),
        (QStringList {QStringLiteral("10000|") + numero, QStringLiteral("20000|") + numero}));
    EXPECT_EQ(card->Controller()->Lin()->Albaran->AsString(), numero);

    // Again: "No" to the question leaves everything as it was; the codes
    // typed before are proposed.
    boxes.answer(TfwScriptedMessages::result(mrNo));
    card->Invoice();
    test::settle();
    ASSERT_FALSE(boxes.messages.isEmpty());
    EXPECT_EQ(boxes.messages.last().text, DepositReinvoiceQuestion(numero));
    EXPECT_EQ(test::depositNotes(*s_db).size(), 1);
    auto *again = static_cast<TkvPR601A *>(CreateModule(QStringLiteral("TkvPR601A")));
    EXPECT_EQ(node(*again, "DepositoCodigo")->GetValue().toString(), QStringLiteral("GDEP"));
    EXPECT_EQ(node(*again, "AlmacenajeCodigo")->GetValue().toString(), QStringLiteral("ALMQ"));
    again->deleteLater();
    card->CloseModule();
}

// A product code that does not exist: the warning box, no note, no mark.
TEST_F(DepositWindowsTest, AFailedNoteIsShownAndKeepsNothing)
{
    auto *card = open<TkvPR601>(QStringLiteral("TkvPR601"), QStringLiteral("D1"));
    card->Controller()->Lin()->DataSet()->Last();
    auto step = test::WhenWidgetShows<TkvPR601A>([](TkvPR601A &w) {
        node(w, "AlmacenajeCodigo")->SetValue(QStringLiteral("NOEXISTE"));
        w.Execute();
    });
    card->Invoice();
    test::settle();
    ASSERT_FALSE(boxes.messages.isEmpty());
    EXPECT_TRUE(boxes.messages.last().text.contains(QStringLiteral("NOEXISTE")))
        << boxes.messages.last().text.toStdString();
    EXPECT_TRUE(test::depositNotes(*s_db).isEmpty());
    EXPECT_EQ(test::depositLineNotes(*s_db, QStringLiteral("D1")),
        (QStringList {QStringLiteral("10000|"), QStringLiteral("20000|")}));
    EXPECT_TRUE(opened.isEmpty());
    card->CloseModule();
}

// The letter of a line: its preset filters and the copies handed over, the
// printer from the options and never the print dialog.
TEST_F(DepositWindowsTest, TheLetterWindowTakesItsLineAndCopies)
{
    auto *w = static_cast<TkvPR601C *>(CreateModule(QStringLiteral("TkvPR601C")));
    w->Prepare(QStringLiteral("D1"), 20000, 3);
    w->ShowModule();
    test::settle();
    EXPECT_FALSE(w->AskPrinter);
    EXPECT_EQ(w->Report()->Options().FindField(QStringLiteral("Copias"))->GetValue().toInt(), 3);
    w->CloseModule();
}

} // namespace
} // namespace talvo::customs
