// The account card, the chart of accounts, the search screens and the
// balance windows offscreen.
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "accounting/AccountCard.h"
#include "accounting/LedgerReports.h"
#include "accounting/dmLDG.h"
#include "accounting/kvLDGSaldosMensuales.h"
#include "accounting/ui/AccountingArea.h"
#include "accounting/ui/kvLDG500.h"
#include "accounting/ui/kvLDG511.h"
#include "accounting/ui/kvLDG512.h"
#include "accounting/ui/kvLDGBalanceWindows.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/MemTable.h"
#include "reports/ReportEngine.h"
#include "reports/ReportEngineWriters.h"
#include "tests/masterdata/ui/MasterDataWindowTest.h"
#include "tests/support/CustomerCardBuilders.h"
#include "tests/support/LedgerBuilders.h"
#include "tests/support/LedgerBuildersChecks.h"

namespace talvo {
namespace {

// The text of what `step` raises; empty when it raises nothing.
QString raisedBy(const std::function<void()> &step)
{
    // Just MessageError is turned into text. Any other exception passes through and fails the test
    // that called this.
    try {
        step();
    } catch (const MessageError &e) {
        return e.message();
    }
    return QString();
}

// Walks the rows and leaves the cursor past the last one, so a caller that wants a current row has
// to position it again. A closed data set gives an empty list, the same as an open one without
// rows; where the difference matters, a test asks Active itself.
QStringList codesOf(dataset::DataSet *rows, const QString &field = QStringLiteral("Cuenta"))
{
    QStringList codes;
    if (!rows->Active())
        return codes;
    for (rows->First(); !rows->Eof(); rows->Next())
        codes << rows->FieldByName(field)->AsString().trimmed();
    return codes;
}

// Runs a report to the screen and gives the visible columns of each line
// ("B:" lines are total lines), columns joined by "|".
QStringList screenLines(reports::TfwQueryLineReport &report)
{
    const reports::TfwQueryReportPreviewHooks previous
        = reports::ReportsServices::Replace(&reports::TReportsServices::queryReportPreview,
            {[](reports::TfwQueryLineReport &, reports::TLineReport &engine) -> QObject * {
                 engine.SetViewing(true);
                 return nullptr;
             },
                nullptr},
            "test");
    report.Run();
    reports::ReportsServices::Replace(&reports::TReportsServices::queryReportPreview, previous, "test");
    QStringList out;
    // A report that ended up without an engine has no lines to show.
    if (!report.LineReport())
        return out;
    reports::TLineReport &engine = *report.LineReport();
    dataset::MemTable *t = engine.LineTable();
    for (t->First(); !t->Eof(); t->Next()) {
        // Lines of kind 1 are skipped and those of kind 2 are the totals. The other kinds are
        // given without a prefix.
        const int kind = t->FieldByName("#LT")->AsInteger();
        if (kind == 1)
            continue;
        QStringList parts;
        if (kind == 2)
            parts << QStringLiteral("B:");
        for (int i = 0; i < engine.ColumnCount(); ++i) {
            const dataset::Field *f = t->FieldByName(engine.GetColumn(i)->LineFieldName);
            // A null column becomes an empty part and is not dropped, so the number of separators
            // stays the same on every line and a value can be told by its position.
            parts << (f->IsNull() ? QString() : f->AsString());
        }
        out << parts.join(u'|');
    }
    // No preview window exists to end the viewing, so it is ended here, after the last line has
    // been read.
    engine.SetViewing(false);
    return out;
}

// Opens the accounting windows by class name against a small chart that is written again for every
// test. Its sub-accounts are 40000001, 43000001, 43000002 and 57200001, with their groups of one
// to four digits above them. Many expected lists below are the complete result for that chart, so
// an account added to it changes them.
class AccountWindowsTest : public test::MasterDataWindowTest<AccountWindowsTest> {
protected:
    static void SetUpTestSuite()
    {
        // The area is registered once, before any test asks for one of its windows by name.
        accounting::RegisterArea();
        OpenDatabase(QStringLiteral("ldg_account_windows"));
    }
    void SetUp() override
    {
        test::MasterDataWindowTest<AccountWindowsTest>::SetUp();
        // The database is shared by the suite, so the rows of the previous test go first. Postal
        // codes and cost centres are cleared too, because some tests expect exact matches in them.
        s_db->clearTables(
            {QStringLiteral("LDGAsientosLin"), QStringLiteral("LDGAsientosCab"), QStringLiteral("LDGEjercicios"),
                QStringLiteral("LDGCuentas"), QStringLiteral("LDGCentros"), QStringLiteral("CodigosPostales")});
        test::writeSmallChart(*s_db);
    }
    // The account code is the key the card opens on.
    TkvLDG511 *card(const QString &code) { return open<TkvLDG511>(QStringLiteral("TkvLDG511"), code); }
    QString title(const QString &code) { return test::accountTitle(*s_db, code); }
};

TEST_F(AccountWindowsTest, TheCardsCodeFieldMovesAndNeverRenames)
{
    QPointer<TkvLDG511> w = card(QStringLiteral("43000001"));
    TdcLDGCuentas *a = w->Accounts();
    ASSERT_EQ(a->Cuenta->AsString(), "43000001");
    EXPECT_EQ(w->ModuleCaption(), "Cuenta");

    // Another existing code over the account shown: the card moves there.
    a->Edit();
    // The code is typed during an edit, yet it is not taken as a new value for the row: the card
    // looks the code up and shows that account.
    a->Cuenta->setText(QStringLiteral("43000002"));
    EXPECT_EQ(a->Cuenta->AsString(), "43000002");
    // Browse shows that the edit begun on 43000001 has ended. The two checks after it read the
    // database: the old code is there once and its title is unchanged.
    EXPECT_EQ(a->State(), dataset::DataSetState::Browse);
    EXPECT_EQ(test::accountCodes(*s_db).count("43000001"), 1);
    EXPECT_EQ(title("43000001"), "Cuenta 43000001");

    // An unknown code warns and stays.
    a->Edit();
    a->Cuenta->setText(QStringLiteral("43000009"));
    // value(0) gives an empty string when no message appeared, so a missing warning fails the
    // comparison and does not stop the program.
    EXPECT_EQ(boxes.texts().value(0), "Cuenta Inexistente: 43000009");
    EXPECT_EQ(a->Cuenta->AsString(), "43000002");
    EXPECT_FALSE(test::accountCodes(*s_db).contains("43000009"));

    // A new row typed with an existing code shows that account.
    a->Append();
    // The dot is filled with zeros up to the length of a sub-account: 43.1 becomes 43, five zeros
    // and 1, which is 43000001. As that code exists, the new row is given up and the account is
    // shown.
    a->Cuenta->setText(QStringLiteral("43.1"));
    EXPECT_EQ(a->State(), dataset::DataSetState::Browse);
    EXPECT_EQ(a->Cuenta->AsString(), "43000001");

    struct Case {
        const char *typed;
        const char *refusal;
    };
    // 44000001 has the right form but its group 4400 is missing. The others fail on form: 430001
    // has six digits, 4300a001 has a letter and 430000011 has nine digits.
    const Case refused[] = {
        {"44000001", "La cuenta de nivel superior: 4400 no existe."},
        {"430001", "El número de cuenta no es correcto."},
        {"4300a001", "El número de cuenta no es correcto."},
        {"430000011", "El número de cuenta no es correcto."},
    };
    for (const Case &c : refused) {
        a->Append();
        EXPECT_EQ(raisedBy([&] { a->Cuenta->setText(QString::fromLatin1(c.typed)); }), QString::fromUtf8(c.refusal))
            << c.typed;
        // The refusal leaves the new row open, so it is dropped before the next case appends its
        // own.
        a->Cancel();
    }
    // None of the typed codes, refused or unknown, has reached the table.
    EXPECT_EQ(test::accountCodes(*s_db), test::smallChartCodes());
    w->Free();
}

TEST_F(AccountWindowsTest, DeleteLockDateAndNewCodes)
{
    // The two accounts prepare the proposal checked further down: 43000007 is the number to
    // continue from, and 43009995 lies in the last ten of the group, which the search for a free
    // code leaves out.
    test::writeAccounts(*s_db, {{.code = "43000007", .title = "S"}, {.code = "43009995", .title = "S"}});
    QPointer<TkvLDG511> w = card(QStringLiteral("4300"));
    TdcLDGCuentas *a = w->Accounts();
    // The refusal comes from the account component itself, so it holds for any window that deletes
    // through it.
    EXPECT_EQ(raisedBy([&] { a->Delete(); }), "No es posible borrar esta cuenta porque tiene subcuentas");
    EXPECT_TRUE(test::accountCodes(*s_db).contains("4300"));

    a->SelectByPK(QStringLiteral("43000001"));
    a->Edit();
    // Changing the lock date needs a permission that this session lacks. The refusal comes when
    // the field is set, before any Post.
    EXPECT_EQ(raisedBy([&] { a->FechaBloqueo->setAsDateTime(QDateTime(QDate(2024, 1, 1), QTime())); }),
        "No tiene permiso para realizar esta acción");
    a->Cancel();

    // Inserting while a sub-account is shown proposes the next free one of its group.
    a->Append();
    // The proposal follows 43000007 and not the higher 43009995. The new row starts from the
    // sub-account that was on screen, so its group is 4300.
    EXPECT_EQ(a->Cuenta->AsString(), "43000008");
    a->Titulo->setAsString(QStringLiteral("Nueva"));
    a->Post();
    EXPECT_TRUE(test::accountCodes(*s_db).contains("43000008"));
    // The last sub-account of a group goes.
    a->SelectByPK(QStringLiteral("57200001"));
    a->Delete();
    EXPECT_FALSE(test::accountCodes(*s_db).contains("57200001"));
    w->Free();
}

TEST_F(AccountWindowsTest, TaxIdDuplicatesAndBlankTitleAsk)
{
    // Both accounts share one tax number, and neither is the account that will be edited.
    test::writeAccounts(*s_db,
        {{.code = "43000003", .title = "Uno", .nif = "B12345674"},
            {.code = "43000004", .title = "Dos", .nif = "B12345674"}});
    QPointer<TkvLDG511> w = card(QStringLiteral("43000001"));
    TdcLDGCuentas *a = w->Accounts();
    QStringList shown;
    // The callback collects the codes that the card asks to have shown, so the test can compare
    // them without opening a list.
    w->Card()->OnShowAccounts = [&shown](const QStringList &codes) { shown = codes; };
    a->Edit();
    // The answer has to be ready before the text is set, because the question is asked inside that
    // call.
    boxes.answer(TfwScriptedMessages::result(mrYes));
    // The number is normalised before it is stored and compared: blanks and the hyphen go and the
    // letter becomes upper case. Without that step the two existing accounts would not be found.
    a->NIF->setText(QStringLiteral(" b-1234 5674 "));
    EXPECT_EQ(a->NIF->AsString(), "B12345674");
    EXPECT_EQ(boxes.texts().last(), "Ya Existen otras cuentas con este mismo número de NIF ¿Desea verlas?");
    EXPECT_EQ(shown, QStringList({"43000003", "43000004"}));
    // A blank title asks; Cancel keeps the row unsaved.
    a->Titulo->Clear();
    boxes.answer(TfwScriptedMessages::result(mrCancel));
    // Cancelling the question about the blank title makes Post raise, so the row is neither saved
    // nor closed.
    EXPECT_ANY_THROW(a->Post());
    EXPECT_TRUE(boxes.texts().last().contains("Esta sin rellenar"));
    // The title is read from the database and not from the card, where the field is still blank.
    EXPECT_EQ(title("43000001"), "Cuenta 43000001");
    // The edit is still open after the failed Post; this also discards the new tax number.
    a->Cancel();
    w->Free();
}

TEST_F(AccountWindowsTest, NewAccountBelowProposesTheNextFreeCode)
{
    test::writeAccounts(*s_db, {{.code = "43000007", .title = "S"}, {.code = "43009995", .title = "S"}});
    struct Case {
        const char *below;
        const char *proposed;
    };
    // From a sub-account the proposal is the next free number of its group, 43000008 after
    // 43000007. From the group 4300 it is 4301, the next code of the same length.
    const Case cases[] = {{"43000001", "43000008"}, {"4300", "4301"}};
    for (const Case &c : cases) {
        auto *w = static_cast<TkvLDG511 *>(CreateModule(QStringLiteral("TkvLDG511")));
        // The row is requested before the window is shown, so the card comes up already inserting.
        w->Card()->AppendAccountBelow(QString::fromLatin1(c.below));
        w->ShowModule();
        test::settle();
        EXPECT_EQ(w->Accounts()->State(), dataset::DataSetState::Insert) << c.below;
        EXPECT_EQ(w->Accounts()->Cuenta->AsString(), QString::fromLatin1(c.proposed)) << c.below;
        // The proposed row is dropped unsaved, and the second case finds the same chart as the
        // first.
        w->Accounts()->Cancel();
        w->Free();
    }
}

TEST_F(AccountWindowsTest, BankCodePostalCodeAndMessageBar)
{
    // 44600 exists once, while 44001 exists in two countries. The first can be filled in directly
    // and the second needs a choice.
    test::writePostalCode(*s_db, "ES", "44600", "Alcañiz", "Teruel");
    test::writePostalCode(*s_db, "ES", "44001", "Teruel", "Teruel");
    test::writePostalCode(*s_db, "PT", "44001", "Porto", "Porto");
    QPointer<TkvLDG511> w = card(QStringLiteral("43000001"));
    TdcLDGCuentas *a = w->Accounts();
    int picks = 0;
    // Counts how often the card asks for a postal code to be picked; the test itself never picks
    // one.
    w->Card()->OnPickPostalCode = [&picks] { ++picks; };
    a->Edit();
    // A twenty-digit Spanish account number whose control digits are right is completed to an
    // IBAN: ES, the check digits 91 and the number itself. With 46 in place of 45 the control
    // digits do not match, and the text stays as typed.
    a->CuentaBanco->setText(QStringLiteral("21000418450200051332"));
    EXPECT_EQ(a->CuentaBanco->AsString(), "ES9121000418450200051332");
    a->CuentaBanco->setText(QStringLiteral("21000418460200051332"));
    EXPECT_EQ(a->CuentaBanco->AsString(), "21000418460200051332");
    // The country is set first to show that a match fills in town and province but does not
    // overwrite a country already present. Once the country has been cleared, the same postal code
    // supplies ES.
    a->Pais->setAsString(QStringLiteral("FR"));
    a->CPostal->setText(QStringLiteral("44600"));
    EXPECT_EQ(a->Poblacion->AsString(), "Alcañiz");
    EXPECT_EQ(a->Estado->AsString(), "Teruel");
    EXPECT_EQ(a->Pais->AsString(), "FR");
    a->Pais->Clear();
    // The trailing blank does not prevent the match.
    a->CPostal->setText(QStringLiteral("44600 "));
    EXPECT_EQ(a->Pais->AsString(), "ES");
    EXPECT_EQ(picks, 0);
    // The country now says ES, yet the choice between the Spanish and the Portuguese town is still
    // handed over to be picked.
    a->CPostal->setText(QStringLiteral("44001"));
    EXPECT_EQ(picks, 1);
    // The address is checked when the text is set, so the refusal does not wait for the row to be
    // saved.
    EXPECT_EQ(raisedBy([&] { a->EMail1->setText(QStringLiteral("no es correo")); }).contains("eMail incorrecto"), true);
    EXPECT_EQ(raisedBy([&] {
        a->EMail1->setText(QStringLiteral("a@b.es',bcc='spy@evil.example"));
    }).contains("eMail incorrecto"),
        true);
    // Status 1 marks the account as inactive, and the message bar reports it as BAJA once the row
    // is saved and the bar is refreshed.
    a->Estatus->setAsInteger(1);
    a->Post();
    w->ShowStatusBar();
    EXPECT_EQ(w->GetMessageBarText().trimmed(), "BAJA");

    // Statement and bills are for sub-accounts only.
    QStringList opened;
    RegisterModuleClass(QStringLiteral("TkvLDG531"),
        [&opened](QWidget *owner, bool embedded, QObject *master) -> TfwModuleForm * {
            auto *f = new TfwModuleForm(owner, embedded, master);
            opened << QStringLiteral("TkvLDG531");
            return f;
        },
        {TfwModuleAccess::Free, {}, {}});
    a->SelectByPK(QStringLiteral("4300"));
    w->ShowStatement();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(boxes.texts().contains("Esta opción solo és valida para las subcuentas"));
    w->Free();
}

TEST_F(AccountWindowsTest, SubaccountSearchStaysOnAGroupAndReturnsASubaccount)
{
    auto *w = open<TkvLDG512C>(QStringLiteral("TkvLDG512C"));
    EXPECT_EQ(w->ModuleCaption(), "Buscar Subcuenta");
    w->SetSearchText(QStringLiteral("43"));
    dataset::DataSet *rows = w->Maker()->QueryData();
    // Only the sub-account level is offered.
    EXPECT_EQ(codesOf(rows), QStringList({"43000001", "43000002"}));
    // Clearing the level option lifts the restriction to sub-accounts, and the groups of one to
    // four digits appear as well. The same data set is refilled, so the pointer taken earlier
    // still serves.
    w->OptionsSheet()->FindNode(QStringLiteral("Niveles"))->SetValue(QString());
    EXPECT_EQ(codesOf(rows), QStringList({"43", "430", "4300", "43000001", "43000002"}));
    rows->First();
    // The first row is the group 43. Accepting it has no effect: the window stays open and no
    // result is set.
    w->AcceptRow();
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->Link()->ResultValue.isValid());
    rows->Last();
    // The last row, 43000002, is a sub-account and is returned as a primary key. The cursor has to
    // be placed by hand because codesOf left it past the end.
    w->AcceptRow();
    EXPECT_EQ(w->Link()->ResultValue.toString(), "43000002");
    EXPECT_EQ(w->Link()->ResultKind(), "PK");
    w->Free();
}

TEST_F(AccountWindowsTest, AccountSearchHonoursStatusLevelsAndMaximumRows)
{
    std::vector<test::FxAccount> many;
    // Adds 43000003 to 43000130. With 4300, 43000001 and 43000002 that makes 131 active accounts
    // beginning with 4300, more than the limit of 100 set below.
    for (int i = 3; i <= 130; ++i)
        many.push_back({.code = QStringLiteral("4300%1").arg(i, 4, 10, QChar(u'0')), .title = "Cliente"});
    many.push_back({.code = "43009999", .title = "Baja", .status = 1});
    test::writeAccounts(*s_db, many);
    auto *w = open<TkvLDG512D>(QStringLiteral("TkvLDG512D"));
    w->MaxRowsNode()->SetValue(100);
    w->SetSearchText(QStringLiteral("4300"));
    const QStringList codes = codesOf(w->Maker()->QueryData());
    ASSERT_EQ(codes.size(), 100);
    QStringList sorted = codes;
    sorted.sort();
    // The limit has to cut an ordered result: the rows are in code order and begin with the group
    // 4300, so what is left out is the end of the list and not a random part.
    EXPECT_EQ(codes, sorted);
    EXPECT_EQ(codes.first(), "4300");
    // Status 1 shows the inactive account alone. Going back to 0 with levels 1 and 2 leaves the
    // active groups of one and two digits.
    w->OptionsSheet()->FindNode(QStringLiteral("Estatus"))->SetValue(1);
    EXPECT_EQ(codesOf(w->Maker()->QueryData()), QStringList({"43009999"}));
    w->OptionsSheet()->FindNode(QStringLiteral("Estatus"))->SetValue(0);
    w->OptionsSheet()->FindNode(QStringLiteral("Niveles"))->SetValue(QStringLiteral("1;2"));
    w->SetSearchText(QStringLiteral("4"));
    EXPECT_EQ(codesOf(w->Maker()->QueryData()), QStringList({"4", "40", "43"}));
    w->Free();
}

TEST_F(AccountWindowsTest, SeveralSubaccountsJoinedAndNeverAnInactiveOne)
{
    // The inactive account sits between active ones in code order, so its absence from the list
    // below is the result of its status.
    test::writeAccounts(*s_db, {{.code = "43000003", .title = "Baja", .status = 1}});
    auto *w = open<TkvLDG512M>(QStringLiteral("TkvLDG512M"));
    EXPECT_EQ(w->ModuleCaption(), "Seleccionar Subcuentas");
    w->SetSimpleMode(true);
    w->Search();
    dataset::DataSet *rows = w->RunMaker()->QueryData();
    EXPECT_EQ(codesOf(rows), QStringList({"40000001", "43000001", "43000002", "57200001"}));
    TfwBookmarkList *selected = w->Grid()->SelectedRows();
    ASSERT_NE(selected, nullptr);
    for (const char *code : {"57200001", "43000001", "40000001"}) {
        // Walks to the row of the wanted code and marks it there. The selection is kept apart from
        // the cursor, so earlier marks survive when the walk starts again from the first row.
        for (rows->First(); !rows->Eof(); rows->Next())
            if (rows->FieldByName(QStringLiteral("Cuenta"))->AsString() == QLatin1String(code))
                break;
        selected->setCurrentRowSelected(true);
    }
    w->Confirm();
    const QStringList returned = w->Link()->ResultValue.toString().split(u'|');
    // The count is checked separately because the set comparison would hide a code returned twice.
    // The set is used so that the test does not depend on the order of the codes.
    EXPECT_EQ(returned.size(), 3);
    EXPECT_EQ(QSet<QString>(returned.begin(), returned.end()), QSet<QString>({"57200001", "43000001", "40000001"}));
    w->Free();
}

TEST_F(AccountWindowsTest, LevelSelectorTicksAndText)
{
    struct Case {
        const char *set;
        const char *get;
    };
    // Levels run from 1 to 5, so the 9 and the x are ignored. Ticking all five reads back as empty
    // text, the same as ticking none: neither restricts the search.
    const Case cases[] = {{"", ""}, {"1;5", "1;5"}, {"2;9;x", "2"}, {"1;2;3;4;5", ""}};
    for (const Case &c : cases) {
        auto *w = open<TkvLDGNiveles>(QStringLiteral("TkvLDGNiveles"));
        w->SetLevels(QString::fromLatin1(c.set));
        EXPECT_EQ(w->GetLevels(), QString::fromLatin1(c.get)) << c.set;
        EXPECT_EQ(w->DataSheet()->FindNode(QStringLiteral("Nivel5"))->GetCaption(), "Nivel 5 (Subcuentas)");
        w->Free();
    }
}

TEST_F(AccountWindowsTest, CostCentreSearchListsEveryCentreAndStandsOnTheCode)
{
    for (const char *code : {"ADM", "FAB", "VEN"})
        test::writeCentre(*s_db, 1, QString::fromLatin1(code));
    // The key is in lower case and must still find FAB. It places the cursor and does not filter,
    // as all three centres stay listed.
    auto *w = open<TkvLDG582>(QStringLiteral("TkvLDG582"), QStringLiteral("fab"));
    dataset::DataSet *rows = w->Maker()->QueryData();
    EXPECT_EQ(codesOf(rows, QStringLiteral("Codigo")).size(), 3);
    // codesOf moved the row: search again as the window would.
    w->AcceptRow();
    EXPECT_EQ(w->Link()->ResultKind(), "PK");
    w->Free();
    // A second window is needed for the value: here nothing has walked the rows, so accepting
    // returns the one the key stands on.
    auto *again = open<TkvLDG582>(QStringLiteral("TkvLDG582"), QStringLiteral("fab"));
    again->AcceptRow();
    EXPECT_EQ(again->Link()->ResultValue.toString(), "FAB");
    again->Free();
    auto *typed = open<TkvLDG582>(QStringLiteral("TkvLDG582"));
    // The text is not part of the code VEN, so the search has to look beyond the code column.
    typed->SetSearchText(QStringLiteral("Centro V"));
    EXPECT_EQ(codesOf(typed->Maker()->QueryData(), QStringLiteral("Codigo")), QStringList({"VEN"}));
    typed->Free();
}

TEST_F(AccountWindowsTest, ChartOfAccountsSearchesAndTree)
{
    // 700 is an account with neither 7 nor 70 above it, and digits such as 43 and 70 also occur in
    // the titles. A search by code must not be misled by them.
    test::writeAccounts(*s_db,
        {{.code = "431", .title = "Sin 43? no: bajo 43"}, {.code = "700", .title = "Ventas sin 70"},
            {.code = "43000005", .title = "Cliente O'Brien bar"}});
    auto *w = open<TkvLDG500>(QStringLiteral("TkvLDG500"));
    EXPECT_EQ(w->ModuleCaption(), "Plan Contable");
    QStringList top;
    for (int i = 0; i < w->TreeView()->topLevelItemCount(); ++i)
        top << w->TreeView()->topLevelItem(i)->text(0);
    // The tree hangs accounts under their groups, starting at the one-digit codes, so 700 has no
    // place in it. The search below still finds it.
    EXPECT_EQ(top, QStringList({"4 Cuenta 4", "5 Cuenta 5"}));
    const QList<QTreeWidgetItem *> found
        = w->TreeView()->findItems(QStringLiteral("700"), Qt::MatchStartsWith | Qt::MatchRecursive);
    EXPECT_TRUE(found.isEmpty()); // no group 7 nor 70
    w->SetSearchText(QStringLiteral("700"));
    EXPECT_EQ(codesOf(w->Maker()->QueryData()), QStringList({"700"}));
    w->SetSearchText(QStringLiteral("o'brien"));
    EXPECT_EQ(codesOf(w->Maker()->QueryData()), QStringList());
    // The first search looks at codes, where the name cannot match. Switching this option to 1
    // searches the titles, without regard to case and with the quote taken literally, and the
    // change of the option is enough to run it again.
    w->OptionsSheet()->FindNode(QStringLiteral("Buscar"))->SetValue(1);
    EXPECT_EQ(codesOf(w->Maker()->QueryData()), QStringList({"43000005"}));
    w->SetSearchText(QStringLiteral("  "));
    // Blank text closes the query instead of listing the whole chart. Active is asked directly,
    // since codesOf would give an empty list either way.
    EXPECT_FALSE(w->Maker()->QueryData()->Active());

    QTreeWidgetItem *four = w->TreeView()->topLevelItem(0);
    // Clicking a group lists it together with everything below it, down to the sub-accounts.
    w->TreeNodeClicked(four->child(0)); // 40
    EXPECT_EQ(codesOf(w->Maker()->QueryData()), QStringList({"40", "400", "4000", "40000001"}));
    w->OptionsSheet()->FindNode(QStringLiteral("Estatus"))->SetValue(2);
    EXPECT_EQ(codesOf(w->Maker()->QueryData()), QStringList());
    w->Free();
}

TEST_F(AccountWindowsTest, DeletingFromTheListAsksAndRefusesAGroupWithSubaccounts)
{
    auto *w = open<TkvLDG500>(QStringLiteral("TkvLDG500"));
    w->SetSearchText(QStringLiteral("5720"));
    ASSERT_EQ(w->CurrentCode(), "5720");
    // The confirmation is answered with Yes, and the refusal follows it: the check for
    // sub-accounts comes after the question.
    boxes.answer(TfwScriptedMessages::result(mrYes));
    EXPECT_EQ(raisedBy([&] { w->DeleteRow(); }), "No es posible borrar esta cuenta porque tiene subcuentas");
    EXPECT_EQ(boxes.texts().value(0), "Borrar la Cuenta: 5720 Cuenta 5720");
    // The search for 5720 also lists 57200001, which is the last row and has nothing below it.
    w->Maker()->QueryData()->Last();
    boxes.answer(TfwScriptedMessages::result(mrYes));
    w->DeleteRow();
    EXPECT_FALSE(test::accountCodes(*s_db).contains("57200001"));
    w->Free();
}

TEST_F(AccountWindowsTest, ExportThenImportWindowsAndAFailingImportChangesNothing)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("plan.txt"));
    auto *e = open<TkvLDG511E>(QStringLiteral("TkvLDG511E"));
    e->SetFileName(file);
    e->Execute();
    EXPECT_TRUE(boxes.texts().contains("Exportación Fianlizada"));

    // The company is shared state that the import window works on. Company 2 has no accounts yet,
    // so after the import its chart must equal the exported one exactly.
    CurrentCompany = 2;
    auto *i = open<TkvLDG511I>(QStringLiteral("TkvLDG511I"));
    i->SetFileName(file);
    boxes.answer(TfwScriptedMessages::result(mrYes));
    i->Execute();
    EXPECT_TRUE(boxes.texts().contains("Importación Finalizada"));
    EXPECT_EQ(test::accountCodes(*s_db, 2), test::smallChartCodes());

    // A file failing at its tenth account leaves the chart as it was.
    QString text = QStringLiteral("[LDG CUENTAS]\t1.0\r\n");
    // Writes the accounts 6001 to 6012 with 0 in the last column, except for 6010, the tenth,
    // which has 7. Nine good rows come before it, so a chart without them shows that the import is
    // undone as a whole.
    for (int n = 1; n <= 12; ++n)
        text += QStringLiteral("[CTA]\t%1\tCuenta\t\t\t%2\r\n").arg(6000 + n).arg(n == 10 ? 7 : 0);
    const QString bad = dir.filePath(QStringLiteral("malo.txt"));
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file is written in the Windows code page and not in the UTF-8 that Qt would commonly
        // use.
        QStringEncoder encode("windows-1252");
        f.write(encode(text));
    }
    auto *again = open<TkvLDG511I>(QStringLiteral("TkvLDG511I"));
    again->SetFileName(bad);
    boxes.answer(TfwScriptedMessages::result(mrYes));
    EXPECT_FALSE(raisedBy([&] { again->Execute(); }).isEmpty());
    EXPECT_EQ(test::accountCodes(*s_db, 2), test::smallChartCodes());
    again->Free();
    // Other tests work on company 1 without setting it, so the shared value is put back.
    CurrentCompany = 1;
}

TEST_F(AccountWindowsTest, MonthlyBalancesOpenTheDrillDownOnTheRightYearAndMonth)
{
    test::writeFiscalYear(*s_db, {.year = 2024});
    test::writeFiscalYear(*s_db, {.year = 2023});
    // The two entries fall in different months: February in 2024 and April in 2023. A drill-down
    // can thus be told by month and by year.
    test::writeJournalEntry(
        *s_db, {.year = 2024, .number = 1, .month = 2, .lines = {{"43000001", "D", "120"}, {"57200001", "H", "120"}}});
    test::writeJournalEntry(*s_db,
        {.year = 2023,
            .number = 1,
            .date = QDate(2023, 4, 1),
            .month = 4,
            .lines = {{"43000001", "D", "100"}, {"57200001", "H", "100"}}});
    auto *w = static_cast<TkvLDG511S *>(CreateModule(QStringLiteral("TkvLDG511S")));
    // The account and the two years are set between creating the window and showing it, so its
    // first calculation already uses them.
    w->Account = QStringLiteral("43");
    w->Year = 2024;
    w->CompareYear = 2023;
    w->ShowModule();
    test::settle();
    TfwMemoryDataSet *t = w->Balances()->Table();
    EXPECT_EQ(t->FieldByName("Importe1")->DisplayLabel(), "Saldo 2024");
    struct Case {
        int row; // 0 Inicial, 1 blank, 2 + month - 1, 15 TOTALES
        const char *year;
        const char *month;
    };
    // February is row 2 + 2 - 1 = 3 and April is row 2 + 4 - 1 = 5. The April entry exists in 2023
    // alone, and that row leads to 2023. The opening row asks for month 0, and the totals row has
    // no month filter.
    const Case cases[] = {{3, "2024", "2"}, {5, "2023", "4"}, {15, "2024", ""}, {0, "2024", "0"}};
    for (const Case &c : cases) {
        // The drill-down follows the current row, so each case walks there from the top.
        t->First();
        for (int r = 0; r < c.row; ++r)
            t->Next();
        TfwModuleForm *drill = w->OpenDrillDown();
        ASSERT_NE(drill, nullptr);
        auto *report = qobject_cast<reports::TfwModuleLinesReport *>(drill);
        ASSERT_NE(report, nullptr);
        QStringList filters;
        for (int i = 0; i < report->FieldFilters()->Count(); ++i) {
            const TfwFieldFilter *f = report->FieldFilters()->GetItem(i);
            filters << f->FieldName + u'=' + f->Expression;
        }
        QStringList expected {QStringLiteral("Cuenta=43*"), QStringLiteral("Ejercicio=") + QLatin1String(c.year)};
        // An empty month means that the filter must be absent, whereas "0" is a filter of its own.
        if (*c.month)
            expected << QStringLiteral("Mes=") + QLatin1String(c.month);
        EXPECT_EQ(filters, expected) << c.row;
        EXPECT_EQ(drill->ModuleCaption(), "Detalle Saldo");
        drill->Free();
    }
    // The sign mode changes what the columns show, and their captions follow: with H the
    // comparison column is headed Haber and its year.
    w->SignModeClick(2);
    EXPECT_EQ(w->SignMode(), u'H');
    EXPECT_EQ(t->FieldByName("Importe2")->DisplayLabel(), "Haber 2023");
    w->Free();
}

TEST_F(AccountWindowsTest, DrillDownRunsTheBalanceOfPostedLinesOnly)
{
    test::writeFiscalYear(*s_db, {.year = 2024});
    // Builds a balanced entry: the second line takes the opposite sign and the same amount. The
    // number also serves as the day in January, so numbers and dates run in the same order.
    const auto entry = [](int number, const char *sign, const char *amount, int state) {
        return test::FxJournalEntry {.number = number,
            .date = QDate(2024, 1, number),
            .state = state,
            .lines = {{"43000001", sign, amount}, {"57200001", sign[0] == 'D' ? "H" : "D", amount}}};
    };
    for (const test::FxJournalEntry &e :
        {entry(1, "D", "100", 1), entry(2, "H", "30", 1), entry(3, "D", "500", 0), entry(4, "D", "20", 1)})
        test::writeJournalEntry(*s_db, e);
    TqrLDGBalancesDrillDown report(m_owner.get(), m_conn.get(), SessionContext());
    // The default columns are replaced by the entry number and the running balance, so each line
    // reads as number and balance.
    report.DesignColumns()->clear();
    report.DesignColumns()->Add(QStringLiteral("Numero"), QStringLiteral("LDGAsientosCab"));
    report.DesignColumns()->Add(QStringLiteral("_Saldo"));
    report.Filters()->Add(QStringLiteral("LDGCuentas"), QStringLiteral("Cuenta"))->Expression = QStringLiteral("43*");
    report.Filters()->Add(QStringLiteral("LDGAsientosCab"), QStringLiteral("Ejercicio"))->Expression
        = QStringLiteral("2024");
    const QStringList lines = screenLines(report);
    ASSERT_GE(lines.size(), 3);
    // The balance runs from line to line: 100, then 100 - 30 = 70, then 70 + 20 = 90. The draft,
    // entry 3, is missing and its 500 does not count. Just the first three lines are compared, as
    // total lines may follow.
    EXPECT_EQ(lines.mid(0, 3), QStringList({"1|100", "2|70", "4|90"}));
}

TEST_F(AccountWindowsTest, ChartListingOfLevelsOneAndFive)
{
    TqrLDGListadoCuentas report(m_owner.get(), m_conn.get(), SessionContext());
    report.SetNiveles(QStringLiteral("1;5"));
    QTemporaryDir dir;
    // The writers have to be installed before a report is sent to a text file.
    reports::InstallLineReportWriters();
    report.Output = reports::TfwLineReportOutput::lroTextFile;
    report.ExportFileName = dir.filePath(QStringLiteral("plan.txt"));
    report.Run();
    // The expected file is found through an environment variable. If it is not set, the path has
    // no source directory in front and the assertion on opening the file fails.
    QFile golden(
        qEnvironmentVariable("TALVO_SOURCE_DIR") + QStringLiteral("/tests/accounting/golden/PlanContable15.txt"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    QFile written(report.ExportFileName);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Latin-1 turns each byte into one character, so this compares the files byte by byte whatever
    // their encoding.
    EXPECT_EQ(QString::fromLatin1(written.readAll()), QString::fromLatin1(golden.readAll()));
}

// The windows of other areas the account windows open by class name: the
// class, the key, its kind and the account component shared as master.
TEST_F(AccountWindowsTest, AccountWindowsHandTheirKeysToTheWindowsTheyOpen)
{
    struct Created {
        QString window;
        QObject *master = nullptr;
        QPointer<TfwModuleForm> form;
    };
    // The list is shared with the window factories, which stay registered after this function ends
    // and so must not refer to a local variable.
    auto created = std::make_shared<QList<Created>>();
    for (const char *name : {"TkvLDG531", "TkvLDG511R", "TkvLDG581"}) {
        const QString window = QString::fromLatin1(name);
        RegisterModuleClass(window,
            [created, window](QWidget *owner, bool embedded, QObject *master) -> TfwModuleForm * {
                auto *f = new TfwModuleForm(owner, embedded, master);
                created->append({window, master, f});
                return f;
            },
            {TfwModuleAccess::Free, {}, {}});
    }
    test::writeCentre(*s_db, 1, QStringLiteral("FAB"));
    QPointer<TkvLDG511> account = card(QStringLiteral("43000001"));
    QPointer<TkvLDG500> chart = open<TkvLDG500>(QStringLiteral("TkvLDG500"));
    chart->SetSearchText(QStringLiteral("43000002"));
    ASSERT_EQ(chart->CurrentCode(), "43000002");
    QPointer<TkvLDG582> centres = open<TkvLDG582>(QStringLiteral("TkvLDG582"), QStringLiteral("fab"));

    // Each case opens a window and then returns the master it must have received: none for the
    // statements and the cost centre, the account component for the bills, which work on the
    // account of the calling window.
    const struct {
        const char *name;
        std::function<QObject *()> open; // the master the window must get
        const char *window;
        const char *key;
        const char *kind;
    } cases[] = {
        {"card statement", [&] { return account->ShowStatement(), nullptr; }, "TkvLDG531", "43000001", ""},
        {"card bills", [&]() -> QObject * { return account->ShowBills(), account->Accounts(); }, "TkvLDG511R",
            "43000001", ""},
        {"chart statement", [&] { return chart->ShowStatement(), nullptr; }, "TkvLDG531", "43000002", ""},
        {"chart bills", [&]() -> QObject * { return chart->ShowBills(), chart->Accounts(); }, "TkvLDG511R", "43000002",
            ""},
        {"cost centre", [&] { return centres->OpenCostCentre(), nullptr; }, "TkvLDG581", "FAB", "PK"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The list is emptied before each case, so exactly one record afterwards means one window
        // was opened.
        created->clear();
        QObject *master = c.open();
        ASSERT_EQ(created->size(), 1);
        const Created &got = created->first();
        EXPECT_EQ(got.window, QString::fromLatin1(c.window));
        EXPECT_EQ(got.master, master);
        ASSERT_FALSE(got.form.isNull());
        EXPECT_EQ(got.form->Link()->KeyValue.toString(), QString::fromLatin1(c.key));
        // An empty kind in the table means that the kind is not checked for that case.
        if (*c.kind) {
            EXPECT_EQ(got.form->Link()->KeyKind(), QString::fromLatin1(c.kind));
        }
        got.form->Free();
        test::settle();
    }
    account->Free();
    chart->Free();
    centres->Free();

    // The reports drill down through the window opener: the chart listing
    // to the account card, the balance detail to the journal entry of the
    // line (fiscal year, entry, line).
    test::writeFiscalYear(*s_db, {.year = 2024});
    test::writeJournalEntry(*s_db,
        {.year = 2024,
            .number = 2,
            .date = QDate(2024, 1, 5),
            .state = 1,
            .lines = {{"43000001", "D", "100"}, {"57200001", "H", "100"}}});
    QStringList opened;
    // From here on the test watches the window opener and not the registered classes. The opener
    // records the class name and the key; the parts of a list key are joined with slashes.
    const TfwModuleWindowOpener previous
        = SetModuleWindowOpener([&opened](const QString &className, const QVariant &key, bool) {
              QStringList parts;
              // A text key is iterable too: only a list is split.
              const QVariantList list = key.typeId() == QMetaType::QVariantList ? key.toList() : QVariantList();
              for (const QVariant &v : list)
                  parts << v.toString();
              opened << className + u' ' + (parts.isEmpty() ? key.toString() : parts.join(u'/'));
              return QVariant();
          });
    TqrLDGListadoCuentas listing(m_owner.get(), m_conn.get(), SessionContext());
    TqrLDGBalancesDrillDown balances(m_owner.get(), m_conn.get(), SessionContext());
    balances.Filters()->Add(QStringLiteral("LDGCuentas"), QStringLiteral("Cuenta"))->Expression = QStringLiteral("43*");
    const struct {
        const char *name;
        reports::TfwQueryLineReport *report;
        const char *expected;
    } drills[] = {
        {"chart listing", &listing, "TkvLDG511 43000001"},
        {"balance detail", &balances, "TkvLDG521 2024/2/1"},
    };
    for (const auto &d : drills) {
        SCOPED_TRACE(d.name);
        opened.clear();
        // Again the preview is replaced by one that shows no window. The engine stays marked as
        // being viewed after Run, until the lines below have been drilled.
        const reports::TfwQueryReportPreviewHooks hooks
            = reports::ReportsServices::Replace(&reports::TReportsServices::queryReportPreview,
                {[](reports::TfwQueryLineReport &, reports::TLineReport &engine) -> QObject * {
                     engine.SetViewing(true);
                     return nullptr;
                 },
                    nullptr},
                "test");
        d.report->Run();
        reports::ReportsServices::Replace(&reports::TReportsServices::queryReportPreview, hooks, "test");
        ASSERT_NE(d.report->LineReport(), nullptr);
        reports::TLineReport &engine = *d.report->LineReport();
        dataset::MemTable *t = engine.LineTable();
        // Every detail line drills; the expected one among them.
        for (t->First(); !t->Eof(); t->Next())
            if (t->FieldByName("#LT")->AsInteger() == 0)
                engine.DrillDown(nullptr, nullptr, t->FieldByName("#DD")->AsString());
        engine.SetViewing(false);
        // The expected opening has to be among those recorded and not the sole one, because the
        // chart listing has a line for other accounts too.
        EXPECT_TRUE(opened.contains(QString::fromLatin1(d.expected))) << opened.join(u',').toStdString();
    }
    // The opener refers to a local list, so the previous one goes back before the test ends.
    SetModuleWindowOpener(previous);
}

} // namespace
} // namespace talvo
