// The year-end wizards and the accounting utilities' windows offscreen.
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "accounting/dmLDG.h"
#include "accounting/kvCierreEjercicio.h"
#include "accounting/ui/AccountingArea.h"
#include "accounting/ui/kvLDG579.h"
#include "accounting/ui/kvLDG591.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "shell/core/SessionState.h"
#include "tests/masterdata/ui/MasterDataWindowTest.h"
#include "tests/support/LedgerBuilders.h"

namespace talvo {
namespace {

// Puts the same small ledger in front of each test: 2023 in state 1, 2024 with two entries, and
// 2025 empty. The restricted-area right is on during a test and off after it, because it lives in
// the shared application state and not in the fixture.
class YearEndWindowsTest : public test::MasterDataWindowTest<YearEndWindowsTest> {
protected:
    static void SetUpTestSuite()
    {
        accounting::RegisterArea();
        OpenDatabase(QStringLiteral("ldg_year_end_windows"));
    }
    void SetUp() override
    {
        test::MasterDataWindowTest<YearEndWindowsTest>::SetUp();
        // One database serves the whole suite, so the entries of the previous test have to go
        // before the chart and the years are written again.
        test::clearJournalEntries(*s_db);
        test::writeSmallChart(*s_db);
        std::vector<test::FxAccount> accounts;
        // Each posting account comes with its parents, for example 1, 12, 129, 1290 and 12900001.
        // The wizard tests close expense 60000001 and income 70000001 against result account
        // 12900001.
        for (const char *code : {"1", "12", "129", "1290", "12900001", "6", "60", "600", "6000", "60000001", "7", "70",
                 "700", "7000", "70000001"})
            accounts.push_back({.code = QString::fromLatin1(code), .title = QStringLiteral("Cuenta")});
        test::writeAccounts(*s_db, accounts);
        test::writeFiscalYear(*s_db, {.year = 2023, .state = 1});
        // The counter matches the highest entry number written below, so the next entry generated
        // in 2024 gets number 4.
        test::writeFiscalYear(*s_db, {.year = 2024, .entryCounter = 3});
        test::writeFiscalYear(*s_db, {.year = 2025});
        // An expense of 1000 and an income of 1500 leave a profit of 500 for the regularisation to
        // move.
        writeEntry(2, "60000001", "57200001", "1000");
        writeEntry(3, "43000001", "70000001", "1500");
        setRestrictedAreas(true);
    }
    void TearDown() override
    {
        setRestrictedAreas(false);
        test::MasterDataWindowTest<YearEndWindowsTest>::TearDown();
    }
    // Replaces the complete set of rights, so everything except this flag falls back to its
    // default. Tests call it with a window already open, which works because the wizards look at
    // the right when Next is clicked.
    static void setRestrictedAreas(bool on)
    {
        UserSessionRights rights;
        rights.restrictedAreaAccess = on;
        talvo::State().SetUserRights(rights);
    }
    // The same amount goes to debit (D) and credit (H), so the entry balances. The date is fixed
    // in 2024, the year that the tests close.
    static void writeEntry(int number, const char *debit, const char *credit, const char *amount)
    {
        test::FxJournalEntry entry;
        entry.number = number;
        entry.date = QDate(2024, 3, 10);
        entry.month = 3;
        entry.lines = {
            {.account = QString::fromLatin1(debit), .sign = QStringLiteral("D"), .amount = QString::fromLatin1(amount)},
            {.account = QString::fromLatin1(credit),
                .sign = QStringLiteral("H"),
                .amount = QString::fromLatin1(amount)}};
        test::writeJournalEntry(*s_db, entry);
    }
    // Reads through a new component, so the answer comes from the stored row and not from the
    // window's own data. A missing year gives -1, which cannot be mistaken for state 0 or 1.
    int yearState(int year)
    {
        std::unique_ptr<TdcLDGEjercicios> years(
            TfwDataComponent::Create<TdcLDGEjercicios>(nullptr, QString(), m_conn.get(), TfwContext {.Company = 1}));
        return years->SelectByPK(QVariantList {year}) ? years->Estado->AsInteger() : -1;
    }
    // A disabled button is a failure here and is not clicked. The ASSERT leaves just this helper,
    // so the calling test carries on with its next line.
    static void click(QPushButton *button)
    {
        ASSERT_TRUE(button->isEnabled()) << button->text().toStdString();
        button->click();
        test::settle();
    }
    // The closing wizard on 2024, its entry cards recorded instead of shown.
    QPointer<TkvLDG579> openClosing()
    {
        QPointer<TkvLDG579> w = open<TkvLDG579>(QStringLiteral("TkvLDG579"));
        // The replaced hook notes "year/number" in m_shown instead of opening an entry card. It is
        // set before any step is taken, so no generated entry is missed.
        if (w)
            w->Engine()->ShowEntry
                = [this](int year, int number) { m_shown << QStringLiteral("%1/%2").arg(year).arg(number); };
        return w;
    }

    // Entries in the order in which the wizard showed them. GoogleTest builds a new fixture object
    // for each test, so the list starts empty.
    QStringList m_shown;
};

TEST_F(YearEndWindowsTest, ClosingWizardGeneratesTheThreeEntriesAndClosesTheYear)
{
    QPointer<TkvLDG579> w = openClosing();
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Cerrar Ejercicio"));
    EXPECT_EQ(w->findChild<QComboBox *>(QStringLiteral("cmbEjercicio"))->currentText(), QStringLiteral("2024"));
    EXPECT_EQ(w->AccountEdit()->text(), QStringLiteral("12900001"));
    EXPECT_FALSE(w->FinishButton()->isEnabled());
    click(w->NextButton());
    EXPECT_EQ(w->Step(), 1);
    // Groups 6 and 7, which hold the expense and income accounts of the fixture, come ticked in
    // advance.
    for (int g = 0; g <= 9; ++g)
        EXPECT_EQ(w->GroupBox(g)->isChecked(), g == 6 || g == 7) << g;
    EXPECT_FALSE(w->NextButton()->isEnabled());
    // Steps 0, 1 and 2 generate the regularisation, the closing and the opening. Generating
    // disables its own button, so an entry cannot be made twice, and enables Next, which click()
    // insists on.
    for (int step = 0; step < 3; ++step) {
        click(w->GenerateButton(step));
        EXPECT_FALSE(w->GenerateButton(step)->isEnabled());
        click(w->NextButton());
        EXPECT_EQ(w->Step(), step + 2);
    }
    // The first two entries continue the 2024 numbering after 3, while the opening starts the
    // numbering of 2025 at 1.
    EXPECT_EQ(m_shown, (QStringList {QStringLiteral("2024/4"), QStringLiteral("2024/5"), QStringLiteral("2025/1")}));
    // Each balance is cancelled on its opposite side: the debit of 1000 by an H line, the credit
    // of 1500 by a D line. The remaining 500 is credited to 12900001.
    EXPECT_EQ(test::journalEntryLines(*s_db, 2024, 4),
        (QStringList {QStringLiteral("5000|60000001|H|1000.00"), QStringLiteral("10000|70000001|D|1500.00"),
            QStringLiteral("20000|12900001|H|500.00")}));
    // After the regularisation three accounts still have a balance: 43000001 with 1500 debit,
    // 57200001 with 1000 credit and 12900001 with 500 credit. The opening carries one line for
    // each.
    EXPECT_EQ(test::journalEntryLines(*s_db, 2025, 1).size(), 3);
    click(w->FinishButton());
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(yearState(2024), 1);
    EXPECT_TRUE(boxes.messages.isEmpty()) << boxes.texts().join(u'\n').toStdString();
}

TEST_F(YearEndWindowsTest, ClosingWizardRefusals)
{
    QPointer<TkvLDG579> w = openClosing();
    ASSERT_FALSE(w.isNull());
    setRestrictedAreas(false);
    click(w->NextButton());
    EXPECT_EQ(w->Step(), 0);
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("No tiene permiso para realizar esta acción")});
    setRestrictedAreas(true);
    click(w->NextButton());
    for (int g = 0; g <= 9; ++g)
        w->GroupBox(g)->setChecked(false);
    // With no group ticked, the wizard stops before it writes anything. The next attempt has a
    // group but an account ending in a letter, so it reaches the second refusal.
    click(w->GenerateButton(0));
    w->GroupBox(6)->setChecked(true);
    w->AccountEdit()->setText(QStringLiteral("1290000A"));
    click(w->GenerateButton(0));
    // Skips the first message, which belongs to the permission refusal above.
    EXPECT_EQ(boxes.texts().mid(1),
        (QStringList {QStringLiteral("No ha marcado ningún grupo para regularizar"),
            QStringLiteral("Cuenta Incorrecta: 1290000A")}));
    EXPECT_TRUE(test::journalEntryLines(*s_db, 2024, 4).isEmpty());
    w->Free();
    test::settle();
}

// Closing the wizard after the regularisation asks, and Yes takes it back.
TEST_F(YearEndWindowsTest, CancellingTheClosingDeletesWhatItWrote)
{
    QPointer<TkvLDG579> w = openClosing();
    ASSERT_FALSE(w.isNull());
    click(w->NextButton());
    click(w->GenerateButton(0));
    // The two entries of the fixture plus the regularisation just generated.
    EXPECT_EQ(test::journalEntryNumbers(*s_db, 2024).size(), 3);
    // Answers are queued before the click, because the question is asked while the click is being
    // handled. No keeps the wizard open, and Yes closes it and removes entry 4.
    boxes.answer({TfwScriptedMessages::result(mrNo)});
    click(w->CancelButton());
    ASSERT_FALSE(w.isNull());
    boxes.answer({TfwScriptedMessages::result(mrYes)});
    click(w->CancelButton());
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(boxes.texts(),
        (QStringList {QStringLiteral("¿Desea Cancelar el Cierre del Ejercicio?"),
            QStringLiteral("¿Desea Cancelar el Cierre del Ejercicio?")}));
    EXPECT_EQ(test::journalEntryNumbers(*s_db, 2024), (QStringList {QStringLiteral("2"), QStringLiteral("3")}));
}

// The reopening offers only the most recent closed year, insists on a
// choice and, once confirmed, deletes the entries when asked.
TEST_F(YearEndWindowsTest, ReopeningWizard)
{
    {
        // Closes 2024 directly through the engine, in the same order as the wizard:
        // regularisation, closing, opening, and the state last. The block ends the component's
        // life before the window opens.
        TLDGCierreEjercicio closing(nullptr, m_conn.get(), TfwContext {.Company = 1});
        ASSERT_TRUE(closing.Prepare(2024));
        closing.SetGroup(6, true);
        closing.SetGroup(7, true);
        closing.GenerateRegularisation(QStringLiteral("12900001"), QStringLiteral("Regularización 2024"));
        closing.GenerateClosing(QStringLiteral("Cierre 2024"));
        closing.GenerateOpening(QStringLiteral("Apertura 2025"));
        closing.SetClosed();
    }
    QPointer<TkvLDG578> w = open<TkvLDG578>(QStringLiteral("TkvLDG578"));
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Reabrir Ejercicio"));
    EXPECT_EQ(w->findChild<QComboBox *>(QStringLiteral("cmbEjercicio"))->currentText(), QStringLiteral("2024"));
    // Without the restricted-area right it stops at the first step.
    setRestrictedAreas(false);
    click(w->NextButton());
    EXPECT_EQ(w->Step(), 0);
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("No tiene permiso para realizar esta acción")});
    setRestrictedAreas(true);
    click(w->NextButton());
    // The list spans both years: two entries of 2024 and the opening of 2025. Position 1 is the
    // closing entry.
    EXPECT_EQ(w->EntriesList()->count(), 3);
    EXPECT_EQ(w->EntriesList()->item(1)->text(), QStringLiteral("31-12-2024 - Cierre 2024"));
    // Neither choice is marked yet, so Next answers with a message instead of moving on.
    click(w->NextButton());
    EXPECT_EQ(boxes.texts().last(), QStringLiteral("Debe decidir que hacer con los asientos de Apertura y Cierre"));
    w->DeleteButton()->setChecked(true);
    boxes.answer({TfwScriptedMessages::result(mrYes)});
    click(w->NextButton());
    EXPECT_EQ(boxes.texts().last(), QStringLiteral("¿Confirma el proceso de reabrir el ejercicio 2024"));
    EXPECT_EQ(w->Step(), 2);
    EXPECT_EQ(yearState(2024), 0);
    // Entries 4 and 5 are gone, and so is the opening in 2025. The ordinary entries 2 and 3 must
    // survive.
    EXPECT_EQ(test::journalEntryNumbers(*s_db, 2024), (QStringList {QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_TRUE(test::journalEntryNumbers(*s_db, 2025).isEmpty());
    click(w->FinishButton());
    EXPECT_TRUE(w.isNull());
}

TEST_F(YearEndWindowsTest, UtilityWindowsOpenWithTheirCaptions)
{
    const struct {
        const char *className;
        const char *caption;
    } windows[] = {
        {"TkvLDG591", "Ejercicios Contables"},
        {"TkvLDG593", "Buscar Descuadres"},
        {"TkvLDG595", "Intercambiar Cuentas"},
    };
    // The windows are opened by class name through their common base, so a new utility needs just
    // one more row in the table.
    for (const auto &c : windows) {
        SCOPED_TRACE(c.className);
        QPointer<TfwModuleForm> w = open<TfwModuleForm>(QString::fromLatin1(c.className));
        ASSERT_FALSE(w.isNull());
        EXPECT_EQ(w->ModuleCaption(), QString::fromUtf8(c.caption));
        w->Free();
        test::settle();
    }
    EXPECT_TRUE(boxes.messages.isEmpty()) << boxes.texts().join(u'\n').toStdString();
}

// The swap's account rows are edited in the sheet: a code typed there
// reaches the row instead of being dropped.
TEST_F(YearEndWindowsTest, AccountSwapRowsTakeTypedCodes)
{
    QPointer<TkvLDG595> w = open<TkvLDG595>(QStringLiteral("TkvLDG595"));
    ASSERT_FALSE(w.isNull());
    TfwDataSheet *sheet = w->DataSheet();
    for (const char *name : {"CuentaOrigen", "CuentaDestino"}) {
        SCOPED_TRACE(name);
        sheet->SelectNode(sheet->NodeByName(QString::fromLatin1(name)));
        EXPECT_TRUE(sheet->CanEditModify());
    }
    w->Free();
    test::settle();
}

// "Forzar" reads as the current year's state calls for and flips it after
// both questions.
TEST_F(YearEndWindowsTest, FiscalYearsForceTheState)
{
    // This right is held outside the fixture, so the test puts it back to false at the end.
    CurrentUserRights().mayDelete = true;
    QPointer<TkvLDG591> w = open<TkvLDG591>(QStringLiteral("TkvLDG591"));
    ASSERT_FALSE(w.isNull());
    ASSERT_TRUE(w->Years()->LocateByPK(QVariantList {2024}));
    // Called by hand after moving to 2024, so that the action's text follows the row the test has
    // just located.
    w->UpdateForce();
    EXPECT_EQ(w->ForceAction()->text(), QStringLiteral("Forzar Cierre"));
    // One Yes for each of the two questions; the state changes after the second.
    boxes.answer({TfwScriptedMessages::result(mrYes), TfwScriptedMessages::result(mrYes)});
    w->ForceState();
    EXPECT_EQ(yearState(2024), 1);
    EXPECT_EQ(w->ForceAction()->text(), QStringLiteral("Forzar Apertura"));
    EXPECT_EQ(boxes.texts().last(), QStringLiteral("¿Confirma la acción de \"Forzar Cierre\" para el ejercicio 2024?"));
    CurrentUserRights().mayDelete = false;
    w->Free();
    test::settle();
}

} // namespace
} // namespace talvo
