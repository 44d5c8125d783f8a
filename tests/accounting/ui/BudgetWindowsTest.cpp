// The budget windows offscreen at 1280x800: "Entrar Presupuesto" with its
// remembered parameters and the accounts list it computes, the budget of one
// account typed and spread, and "Balance Presupuesto" run to the screen.
#include "accounting/dmLDGTemporal.h"
#include "accounting/kvLDG585DS.h"
#include "accounting/kvLDG585E.h"
#include "accounting/ui/AccountingArea.h"
#include "accounting/ui/kvLDG585.h"
#include "accounting/ui/kvLDG585E.h"
#include "accounting/ui/kvLDG585L.h"
#include "accounting/ui/kvLDG586.h"
#include "framework/data/fwFields.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "reports/ReportEngine.h"
#include "shell/core/CompanyParameters.h"
#include "tests/masterdata/ui/MasterDataWindowTest.h"
#include "tests/support/LedgerBuilders.h"
#include "tests/support/LineReportScreen.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo {
namespace {

// Drives the budget windows as objects, with no user, against one PostgreSQL database opened for
// the suite. Before a test runs, its tables are emptied and refilled with fiscal year 2024, two
// extra accounts and one budget row, so the expected figures can be worked out by hand. The tests
// set fields or options on the window's own record, let pending events settle, and then read back
// the memory tables or the stored rows. Analytic accounting is switched off in the company
// parameters, and several expectations rest on that.
class BudgetWindowsTest : public test::MasterDataWindowTest<BudgetWindowsTest> {
protected:
    static void SetUpTestSuite()
    {
        accounting::RegisterArea();
        OpenDatabase(QStringLiteral("ldg_budget_windows"));
    }
    void SetUp() override
    {
        test::MasterDataWindowTest<BudgetWindowsTest>::SetUp();
        m_main->resize(1280, 800);
        // The suite shares one database, so rows left by an earlier test have to go first: the
        // tests compare whole lists and a row count, and one leftover budget row would break them.
        s_db->clearTables({QStringLiteral("LDGCuentasPresupuesto"), QStringLiteral("LDGEjercicios"),
            QStringLiteral("LDGCuentas"), QStringLiteral("LDGAsientosLin"), QStringLiteral("LDGAsientosCab")});
        test::writeCompany(*s_db, {.parameters = {QStringLiteral("ContableAnaliticaActivada=False")}});
        // Must follow writeCompany, so that the settings in memory are the ones just written, with
        // analytic accounting off.
        ReloadCompanySettings(m_conn.get());
        test::writeFiscalYear(*s_db, {.year = 2024});
        test::writeSmallChart(*s_db);
        // One account in group 6 and one in group 7, so changing the group swaps the whole list
        // from one to the other.
        test::writeAccounts(*s_db,
            {{.code = QStringLiteral("62900001"), .title = QStringLiteral("Teléfono")},
                {.code = QStringLiteral("70000001"), .title = QStringLiteral("Ventas")}});
        // Debit 120 in month 1 with an empty centre. The balance is debit less credit, so this
        // account lists as 120.00.
        s_db->exec(QStringLiteral("INSERT INTO LDGCuentasPresupuesto (Empresa, Ejercicio, Cuenta, Centro, Mes, Debe, "
                                  "Haber) VALUES (1, 2024, '62900001', '', 1, 120, 0)"));
    }
    // Gives one "account|balance" text per row. A null balance leaves nothing after the bar, which
    // tells an account without budget from one whose budget adds up to 0.00. The walk leaves the
    // window's own table at its end.
    static QStringList listRows(TkvLDG585L *list)
    {
        QStringList out;
        TfwMemoryDataSet *t = list->Accounts()->Table();
        for (t->First(); !t->Eof(); t->Next()) {
            const dataset::Field *saldo = t->FieldByName(QStringLiteral("Saldo"));
            out << t->FieldByName(QStringLiteral("Cuenta"))->AsString() + u'|'
                    + (saldo->IsNull() ? QString() : saldo->AsCurrency().toString(2));
        }
        return out;
    }
};

TEST_F(BudgetWindowsTest, EntryCardRemembersItsParametersAndTheListFollowsThem)
{
    // First use: year 0, group "6", nothing listed.
    auto *card = open<TkvLDG585>(QStringLiteral("TkvLDG585"));
    EXPECT_EQ(card->windowTitle(), QStringLiteral("Entrar Presupuesto"));
    TkvLDG585L *list = card->List();
    ASSERT_NE(list, nullptr);
    TdcLDGTemporal *record = card->Record();
    EXPECT_EQ(record->Entero[0]->AsInteger(), 0);
    EXPECT_EQ(record->Texto[1]->AsString(), QStringLiteral("6"));
    EXPECT_TRUE(listRows(list).isEmpty());
    // With analytic accounting off the centre cannot be chosen.
    EXPECT_TRUE(record->Texto[0]->ReadOnly());
    // Assigning the field is enough: no command is run before the list is read, so the list has to
    // follow the record's changes by itself.
    record->Entero[0]->setAsInteger(2024);
    EXPECT_EQ(listRows(list), QStringList {QStringLiteral("62900001|120.00")});
    record->Texto[1]->setAsString(QStringLiteral("7"));
    // The account is listed although it has no budget row yet, with a null balance.
    EXPECT_EQ(listRows(list), QStringList {QStringLiteral("70000001|")});
    // Refreshing computes the list again.
    s_db->exec(QStringLiteral("INSERT INTO LDGCuentasPresupuesto (Empresa, Ejercicio, Cuenta, Centro, Mes, Debe, "
                              "Haber) VALUES (1, 2024, '70000001', '', 2, 0, 50)"));
    // The row above went in by SQL, behind the window's back, so this command is what brings it
    // into the list: 0 - 50 = -50.00.
    card->ExecuteCommand(4);
    test::settle();
    EXPECT_EQ(listRows(list), QStringList {QStringLiteral("70000001|-50.00")});
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'\n').toStdString();
    // The record commands of a new, saved or deleted row do nothing.
    for (int code : {0, 1, 2, 5})
        card->ExecuteCommand(code);
    // The parameters live in a row that stays in insert state; a command that posted or cancelled
    // it would show here.
    EXPECT_EQ(record->DataSet()->State(), dataset::DataSetState::Insert);
    card->CloseModule();
    test::settle();

    // The second opening comes after the first card has closed and finds year 2024 and group 7
    // again. The list is already computed, with no field touched and no refresh.
    card = open<TkvLDG585>(QStringLiteral("TkvLDG585"));
    ASSERT_NE(card->List(), nullptr);
    EXPECT_EQ(card->Record()->Entero[0]->AsInteger(), 2024);
    EXPECT_EQ(listRows(card->List()), QStringList {QStringLiteral("70000001|-50.00")});
    card->CloseModule();
    test::settle();
}

TEST_F(BudgetWindowsTest, AccountBudgetCardWritesWhatIsTypedInItsGrids)
{
    // Created without being shown, because the account, year and centre have to be set before
    // ShowModule.
    auto *card = qobject_cast<TkvLDG585E *>(CreateModule(QStringLiteral("TkvLDG585E")));
    ASSERT_NE(card, nullptr);
    // Centre "X" is passed on purpose: with analytic accounting off it is dropped, and the card
    // reads the rows stored with an empty centre.
    card->SetBudget(QStringLiteral("62900001"), 2024, QStringLiteral("X"));
    card->ShowModule();
    test::settle();
    EXPECT_EQ(card->windowTitle().left(18), QStringLiteral("Presupuesto Cuenta"));
    TLDGPresupuestoCuenta *budget = card->Budget();
    // Analytic accounting is off: the rows without centre.
    EXPECT_EQ(budget->Centro(), QString());
    EXPECT_EQ(budget->Debe()->FieldByName(QStringLiteral("Mes1"))->AsCurrency(), Currency::fromInt(120));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(card->Grid(i)->isVisible()) << i;
    TfwMemoryDataSet *haber = budget->Haber();
    haber->Edit();
    // An amount to spread over twelve months. Nothing is posted here, yet the next query already
    // finds the rows, so the assignment itself must write them.
    haber->FieldByName(QStringLiteral("ARepartirX12"))->setAsCurrency(Currency::fromInt(1000));
    // 1000 / 12 is kept to four decimals as 83.3333, and twelve times that is 999.9996. The count
    // is 12 and not 13 because month 1, which already had its debit, still has a single row.
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*), Sum(Haber)::numeric(19,4)::text FROM LDGCuentasPresupuesto WHERE "
                                  "Cuenta = '62900001' AND Centro = ''")),
        QStringList {QStringLiteral("12|999.9996")});
    // Month 1 keeps its debit: 120 - 83.3333 = 36.6667. The balance table follows a change made in
    // the credit table.
    EXPECT_EQ(
        budget->Saldo()->FieldByName(QStringLiteral("Mes1"))->AsCurrency().toString(4), QStringLiteral("36.6667"));
    card->CloseModule();
    test::settle();
}

TEST_F(BudgetWindowsTest, BudgetBalanceRunsToTheScreen)
{
    auto *w = open<TkvLDG586>(QStringLiteral("TkvLDG586"));
    EXPECT_EQ(w->windowTitle().left(19), QStringLiteral("Balance Presupuesto"));
    w->Report()->Options()->FindField(QStringLiteral("Ejercicio"))->SetValue(2024);
    // Has to exist before StartReport, since it counts the reports shown on screen.
    test::ScreenViewer viewer;
    w->StartReport(0);
    test::settle();
    EXPECT_EQ(viewer.shown, 1);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'\n').toStdString();
    // The engine may be null, hence the test; its viewing state is ended before the window is
    // closed.
    if (reports::TLineReport *engine = w->Report()->LineReport())
        engine->SetViewing(false);
    w->CloseModule();
    test::settle();
}

} // namespace
} // namespace talvo
