// The reconciliation card's "Importar C43" offscreen: the options window
// answered by the test, the file of tests/treasury/n43 read into the card's
// bank in one transaction, a refused file leaving nothing and shown as an
// error, the mismatch question asked through the message service.
#include <QAction>
#include <QApplication>
#include <QTimer>

#include "framework/forms/ui/fwModules.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/BankStatementBuilders.h"
#include "tests/support/DeferredSteps.h"
#include "tests/support/TreasuryBuilders.h"
#include "treasury/BankReconciliation.h"
#include "treasury/ui/TreasuryWindows.h"
#include "treasury/ui/kvLDG550.h"
#include "treasury/ui/kvLDG551I.h"

namespace talvo {
namespace {

using treasury::TkvLDG550;

// SetUp stores this as B1's account. The ten-movements file is accepted for that bank while
// other-account is refused with a text about the bank account, so this value and the n43 files
// have to change together.
const QString kIban = QStringLiteral("ES9121000418450200051332");

// Takes the bare name: "ten-movements" becomes
// <TALVO_SOURCE_DIR>/tests/treasury/n43/ten-movements.n43.
QString fixture(const QString &name)
{
    // With the variable unset qEnvironmentVariable gives an empty string, so the path would start
    // at /tests and no import would find its file.
    return qEnvironmentVariable("TALVO_SOURCE_DIR") + QStringLiteral("/tests/treasury/n43/") + name
        + QStringLiteral(".n43");
}

class BankStatementImportWindowTest
    : public test::AreaWindowTest<BankStatementImportWindowTest, treasury::RegisterTreasuryWindows> {
protected:
    using Base = test::AreaWindowTest<BankStatementImportWindowTest, treasury::RegisterTreasuryWindows>;
    // Runs once for the whole suite: the tests share one database, which is why SetUp has to empty
    // what the previous test stored.
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("tr_n43_import_windows")); }
    void SetUp() override
    {
        Base::SetUp();
        // Lines left by an earlier test would add to the 11 and 21 rows counted below, and a first
        // import would no longer be a first one.
        test::clearStatementLines(*s_db);
        test::writeBank(*s_db, {.code = QStringLiteral("B1"), .name = QStringLiteral("Caixa"), .ccc = kIban});
    }

    // Answers the options window once it shows: Aceptar with `file` (and
    // the swap off), or Cancelar when `file` is empty. The names of the
    // windows answered so.
    static std::shared_ptr<QStringList> answerOptions(QObject *context, const QString &file)
    {
        // Shared between the timer's lambda and the caller, so the list stays valid whichever of
        // the two goes first.
        auto answered = std::make_shared<QStringList>();
        // A child of the context: when runImport drops the context the polling ends too, even if
        // no options window ever came up.
        auto *poll = new QTimer(context);
        // The command waits inside the options window's modal loop, so the answer has to come from
        // a timer that this loop keeps serving.
        QObject::connect(poll, &QTimer::timeout, context, [answered, poll, file] {
            for (QWidget *widget : QApplication::allWidgets()) {
                auto *options = qobject_cast<TkvLDG551I *>(widget);
                // A window that is created but not yet visible, or whose modal loop has not begun,
                // is left for the next tick 5 ms later.
                if (!options || !options->isVisible() || !options->ModalLoop())
                    continue;
                // Stopped before answering, so that events processed while the window closes
                // cannot bring a second tick and a second answer.
                poll->stop();
                *answered << options->windowTitle();
                if (file.isEmpty()) {
                    options->CloseWithResult(mrCancel);
                } else {
                    options->SetFichero(file);
                    // The window remembers its options per user, so the swap is set explicitly
                    // instead of trusting whatever an earlier run left.
                    options->SetIntercambiar(false);
                    options->Execute();
                }
                // allWidgets() returned a list of plain pointers, and closing the window may
                // destroy some of them, so the walk ends here.
                return;
            }
        });
        poll->start(5);
        return answered;
    }

    // Runs the card's menu entry with the options window answered.
    void runImport(TkvLDG550 *card, const QString &file, const QString &entry = QStringLiteral("Importar C43"))
    {
        // The action is found by its visible text, which lets the tests drive both menu entries of
        // the import. With several equal texts the last one found is used.
        QAction *command = nullptr;
        for (QAction *a : card->findChildren<QAction *>())
            if (a->text() == entry)
                command = a;
        // A failed ASSERT returns from this helper only: the failure is recorded, but the calling
        // test goes on with its next line.
        ASSERT_NE(command, nullptr) << entry.toStdString();
        const test::DeferredContext context = test::NewDeferredContext();
        // Armed before the trigger, because trigger() does not come back until the options window
        // has been answered.
        const std::shared_ptr<QStringList> answered = answerOptions(context.get(), file);
        command->trigger();
        test::settle();
        // Zero would mean the command never reached its options, for example because it stopped at
        // an earlier check.
        EXPECT_EQ(answered->size(), 1) << "the options window was shown once";
    }
};

TEST_F(BankStatementImportWindowTest, TheImportCommandReadsTheChosenFileIntoTheCardsBank)
{
    auto *card = open<TkvLDG550>(QStringLiteral("TkvLDG550"), QStringLiteral("B1"));
    ASSERT_NE(card->BankView(), nullptr);
    EXPECT_EQ(card->BankView()->Rows()->RecordCount(), 0);

    runImport(card, fixture(QStringLiteral("ten-movements")));

    const QStringList stored = test::statementLines(*s_db);
    // Ten movements plus the opening balance row make 11. An ASSERT, since first() and at(1) below
    // need the rows to exist.
    ASSERT_EQ(stored.size(), 11) << stored.join(u'\n').toStdString();
    // The fields are bank, date, D, amount and text. The balance comes first and carries its own
    // text, while the first movement has none.
    EXPECT_EQ(stored.first(), QStringLiteral("B1|2026-03-01|D|1000.00|SALDO ANTERIOR"));
    EXPECT_EQ(stored.at(1), QStringLiteral("B1|2026-03-01|D|10.25|"));
    EXPECT_TRUE(boxes.optionRequests.isEmpty()) << "a first import asks nothing";
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_EQ(boxes.messages.first().type, mtInformation);
    EXPECT_EQ(boxes.messages.first().text, QStringLiteral("Importación Finalizada"));
    // Both views were read again: the bank side shows what was stored.
    EXPECT_EQ(card->Reconciliation()->BankView().Rows().size(), size_t(11));
    EXPECT_GE(card->BankView()->Rows()->RecordCount(), 11);
    EXPECT_EQ(TfwModuleStatusBar::Instance().ProcessDialog(), nullptr) << "the progress window was ended";
    EXPECT_EQ(TfwModuleStatusBar::Instance().GetStatusText(), QString());
    card->CloseModule();
}

TEST_F(BankStatementImportWindowTest, ARefusedFileLeavesNothingAndShowsItsError)
{
    // Each case gives a file and the start of the message it must end in. The account message is
    // given only up to its bracket, and the missing file has no expected text.
    const struct {
        const char *file;
        const char *error;
    } cases[] = {
        {"first-line-22", "Contenido del Fichero Incorrecto"},
        {"ten-movements-bad-count",
            "Contenido del Fichero Incorrecto. El número de líneas no corresponde con el previsto"},
        {"other-account", "La cuenta bancaria ("},
        {"no-such-file", ""},
    };
    // One card serves all the cases, so each refusal must also leave the card able to import
    // again.
    auto *card = open<TkvLDG550>(QStringLiteral("TkvLDG550"), QStringLiteral("B1"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        // The message list grows over the whole test, so it is emptied to let each case count
        // exactly one.
        boxes.messages.clear();
        // Uses the other menu entry, so both texts are shown to lead to the same import.
        runImport(card, fixture(QLatin1String(c.file)), QStringLiteral("Importar Fichero Norma C43"));
        EXPECT_TRUE(test::statementLines(*s_db).isEmpty());
        ASSERT_EQ(boxes.messages.size(), 1);
        EXPECT_EQ(boxes.messages.first().type, mtError);
        EXPECT_TRUE(boxes.messages.first().text.startsWith(QString::fromUtf8(c.error)))
            << boxes.messages.first().text.toStdString();
        // Every text starts with an empty string, so for no-such-file the check above always holds
        // and this one makes sure that an error was really worded.
        EXPECT_FALSE(boxes.messages.first().text.isEmpty());
        EXPECT_EQ(card->BankView()->Rows()->RecordCount(), 0);
        EXPECT_EQ(TfwModuleStatusBar::Instance().ProcessDialog(), nullptr);
    }
    card->CloseModule();
}

TEST_F(BankStatementImportWindowTest, TheMismatchQuestionDecidesWhetherASecondImportStays)
{
    auto *card = open<TkvLDG550>(QStringLiteral("TkvLDG550"), QStringLiteral("B1"));
    runImport(card, fixture(QStringLiteral("ten-movements")));
    const QStringList first = test::statementLines(*s_db);
    ASSERT_EQ(first.size(), 11);

    // Cancelling, the preselected option, rolls the second import back.
    boxes.messages.clear();
    // Queued before the command runs, because the question is asked and answered while runImport
    // is still inside trigger().
    boxes.answer(TfwScriptedMessages::enter());
    runImport(card, fixture(QStringLiteral("ten-movements")));
    ASSERT_EQ(boxes.optionRequests.size(), 1);
    EXPECT_EQ(boxes.optionRequests.first().caption, QStringLiteral("Desfase en fichero N43"));
    // The whole list is compared, not its size, so a changed or replaced row would show as well.
    EXPECT_EQ(test::statementLines(*s_db), first);
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_EQ(boxes.messages.first().type, mtError);
    EXPECT_EQ(boxes.messages.first().text, QStringLiteral("Importación Cancelada"));

    // Going on stores the movements again, without a balance row.
    boxes.messages.clear();
    // Options count from zero, so this takes the second one, which keeps the import.
    boxes.answer(TfwScriptedMessages::option(1));
    runImport(card, fixture(QStringLiteral("ten-movements")));
    // The 11 rows of the first import plus 10 movements make 21. A repeated opening balance would
    // give 22.
    EXPECT_EQ(test::statementLines(*s_db).size(), 21);
    EXPECT_EQ(card->Reconciliation()->BankView().Rows().size(), size_t(21));
    card->CloseModule();
}

TEST_F(BankStatementImportWindowTest, NothingIsReadWithoutABankOrWhenTheOptionsAreCancelled)
{
    auto *card = open<TkvLDG550>(QStringLiteral("TkvLDG550"), QStringLiteral("B1"));
    // An empty file name makes answerOptions press Cancelar.
    runImport(card, QString());
    EXPECT_TRUE(test::statementLines(*s_db).isEmpty());
    EXPECT_TRUE(boxes.messages.isEmpty()) << "Cancelar ends the command silently";
    card->CloseModule();

    card = open<TkvLDG550>(QStringLiteral("TkvLDG550"), QStringLiteral("NOHAY"));
    // Called directly and not through runImport, which expects the options window to appear once:
    // without a bank the command stops before it.
    card->ImportStatement();
    test::settle();
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_EQ(boxes.messages.first().text, QStringLiteral("Primero debe seleccionar un Banco"));
    card->CloseModule();
}

} // namespace
} // namespace talvo
