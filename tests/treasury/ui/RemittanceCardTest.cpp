// The remittance cards offscreen: bills added through the wizard, processed
// into a SEPA file in a temporary folder, posted and moved back; the text
// files of the older kinds; a paper remittance goes straight to its posting;
// a payment remittance of cheques and one of transfers; the dates and
// numbers the header refuses, the number's pop-up and a number typed over a
// processed remittance; the finder choosing a remittance for the card; what
// the bill picker of a direct-debit remittance shows.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTemporaryDir>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwDBCtrls.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwModuleOpener.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/framework/forms/ui/ModalAnswers.h"
#include "tests/support/DeferredSteps.h"
#include "tests/support/LedgerBuilders.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/TreasuryBuilders.h"
#include "tests/treasury/bankfiles/BankFileTestSupport.h"
#include "treasury/dmRemesas.h"
#include "treasury/ui/TreasuryWindows.h"
#include "treasury/ui/kvCA640.h"
#include "treasury/ui/kvCA640A.h"
#include "treasury/ui/kvCA640B.h"
#include "treasury/ui/kvCA640C.h"
#include "treasury/ui/kvCA641.h"

namespace talvo {
namespace {

// Runs the step and returns the text of the MessageError that stopped it, or an empty string when
// it ran through. Other exception types are not caught here and reach the test.
QString remittanceCardStop(const std::function<void()> &step)
{
    try {
        step();
    } catch (const MessageError &e) {
        return e.message();
    }
    return QString();
}

// Every test starts from the same company, chart, fiscal year, bank and four free bills, written
// anew in SetUp over a database that the suite shares. Dialogs are answered by handlers registered
// before the call that opens them, message boxes by answers queued in boxes, and requests for
// other windows are only recorded in opened.
class RemittanceCardTest : public test::AreaWindowTest<RemittanceCardTest, treasury::RegisterTreasuryWindows> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("tr_remittance_card")); }
    void SetUp() override
    {
        test::AreaWindowTest<RemittanceCardTest, treasury::RegisterTreasuryWindows>::SetUp();
        // Rows left by an earlier test would change the numbers expected here: with the entries
        // and counters cleared, the first posted entry is 1 and the first number of series 1 is
        // A000001.
        s_db->clearTables({QStringLiteral("Efectos"), QStringLiteral("LDGAsientosLin"),
            QStringLiteral("LDGAsientosCab"), QStringLiteral("LDGEjercicios"), QStringLiteral("Bancos"),
            QStringLiteral("RemesasCobros"), QStringLiteral("RemesasPagos"), QStringLiteral("Contadores")});
        test::FxMasterCompany company;
        company.nif = QStringLiteral("12345678Z");
        company.parameters = {QStringLiteral("AlmacenCentral=Central"), QStringLiteral("Poblacion=Valencia"),
            QStringLiteral("DomicilioFiscal=Calle Mayor 1"), QStringLiteral("CPostal=46001")};
        test::writeCompany(*s_db, company);
        // Must follow writeCompany, so that the settings in use are those of the row just written.
        ReloadCompanySettings(m_conn.get());
        test::writeSmallChart(*s_db);
        // With the counter at 0 the first posting of a test gets entry 1, which the expected state
        // "2|2026|1" relies on.
        test::writeFiscalYear(*s_db, {.year = 2026, .entryCounter = 0});
        // The suffix 001 is the same as on the bills of writeBills; the bill picker leaves out a
        // bill that carries a different one.
        test::writeBank(*s_db,
            {.ccc = QStringLiteral("ES9121000418450200051332"),
                .swift = QStringLiteral("CAIXESBBXXX"),
                .suffix = QStringLiteral("001")});
        writeBills();
        // Records the request instead of opening a window. The parts of a list key are joined with
        // a slash, so the entry 1 of 2026 becomes "TkvLDG521 2026/1"; a key that is not a list
        // yields no parts and is recorded as its own text.
        m_previousOpener = SetModuleWindowOpener([this](const QString &className, const QVariant &key, bool) {
            QStringList parts;
            for (const QVariant &v : key.toList())
                parts << v.toString();
            opened << className + u' ' + (parts.isEmpty() ? key.toString() : parts.join(u'/'));
            return QVariant();
        });
    }
    void TearDown() override
    {
        // The replaced opener captures this fixture, so it has to be taken out before the fixture
        // is destroyed; a later call would otherwise write into a dead object.
        SetModuleWindowOpener(m_previousOpener);
        test::AreaWindowTest<RemittanceCardTest, treasury::RegisterTreasuryWindows>::TearDown();
    }

    // Receivables 1 to 3 and payable 4, free and pending, with mandates.
    static void writeBills()
    {
        // The due dates deliberately do not follow the numbers: by due date the receivables come
        // as 2, 3, 1, so a list in that order cannot be mistaken for one in number order.
        const struct {
            int number;
            int side;
            const char *amount;
            QDate due;
            const char *iban;
        } bills[] = {
            {1, 0, "100", {2026, 4, 20}, "ES7620770024003102575766"},
            {2, 0, "50.50", {2026, 4, 1}, "ES1000492352082414205416"},
            {3, 0, "25", {2026, 4, 12}, "ES6621000418401234567891"},
            {4, 1, "80", {2026, 4, 15}, "ES0700120345030000067890"},
        };
        for (const auto &b : bills) {
            test::FxBill bill;
            bill.number = b.number;
            bill.side = b.side;
            bill.document = QStringLiteral("F-%1").arg(b.number);
            // Both accounts belong to the side of the bill: receivables go to a customer account,
            // the payable to a supplier account that the transfer test later gives an address.
            bill.account = b.side == 0 ? QStringLiteral("43000001") : QStringLiteral("40000001");
            bill.name = QStringLiteral("Titular %1").arg(b.number);
            bill.amount = QString::fromLatin1(b.amount);
            bill.dueDate = b.due;
            bill.ccc = QString::fromLatin1(b.iban);
            bill.mandateReference = QStringLiteral("M-%1").arg(b.number);
            bill.mandateSigned = QDate(2020, 1, 1);
            bill.suffix = QStringLiteral("001");
            // Tests call writeBills again to put bills 1 to 4 back to free and pending after a
            // remittance has taken them.
            test::writeBill(*s_db, bill);
        }
    }

    // Side 0 opens the collection card and any other side the payment card; both are handled
    // through the same base class. The number is the key to load, and an empty one opens the card
    // without a remittance.
    TkvRemittanceCard *card(int side, const QString &number)
    {
        return open<TkvRemittanceCard>(side == 0 ? QStringLiteral("TkvCA640") : QStringLiteral("TkvCA340"), number);
    }
    void close(TkvRemittanceCard *w)
    {
        // An edit still open is cancelled first, so that closing does not meet unsaved changes.
        if (w->Header()->State() != dataset::DataSetState::Browse)
            w->Header()->Cancel();
        w->CloseModule();
        test::settle();
    }
    // Adds every bill the wizard offers.
    static void addAll(TkvRemittanceCard *w)
    {
        // AddBills runs the wizard modally, so the handler must be registered beforehand and the
        // returned object kept alive until the call is over.
        const auto answering = test::answerModals<TkvBillWizardBase>({[](TkvBillWizardBase *wizard) {
            // The query has to run before SelectAll, because the rows to select are its result.
            wizard->Run();
            wizard->SelectAll();
            wizard->SetModalResult(mrOk);
            wizard->CloseWithResult(mrOk);
        }});
        w->AddBills();
    }
    // Gives one "number|days" text per line in the order of the lines, so a comparison checks the
    // sorting as well. The walk leaves the line cursor at the end.
    static QStringList lineBills(TkvRemittanceCard *w)
    {
        QStringList out;
        TfwMemoryDataSet *lines = w->Lines();
        for (lines->First(); !lines->Eof(); lines->Next())
            out << lines->FieldByName(QStringLiteral("Numero"))->AsString() + u'|'
                    + lines->FieldByName(QStringLiteral("Dias"))->AsString();
        return out;
    }
    static std::function<void(TkvCA640C *)> folderStep(const QString &folder)
    {
        // The folder is captured by value because the handler runs later, after folderStep has
        // returned.
        return [folder](TkvCA640C *d) {
            d->SetFolder(folder);
            d->Execute();
        };
    }

    // Window requests of the current test, oldest first, in the form "class key".
    QStringList opened;
    // What SetModuleWindowOpener returned in SetUp, kept to be put back in TearDown.
    TfwModuleWindowOpener m_previousOpener;
};

// Three bills with mandates through "Procesar...": the file, the bills, the
// entry, and "Retroceder..." from posted.
TEST_F(RemittanceCardTest, CollectionProcessedIntoAFilePostedAndMovedBack)
{
    test::writeRemittance(*s_db, {.number = QStringLiteral("R1"), .date = {2026, 4, 10}, .type = 0});
    TkvRemittanceCard *w = card(0, QStringLiteral("R1"));
    EXPECT_TRUE(w->AddBillsAction()->isEnabled());
    EXPECT_FALSE(w->PostAction()->isEnabled());
    addAll(w);
    // Days run from the remittance date, 10 April, to the due date: 1 April gives -9, 12 April
    // gives 2 and 20 April gives 10. An overdue bill is thus negative and comes first.
    EXPECT_EQ(lineBills(w), (QStringList {"2|-9", "3|2", "1|10"}));
    // 100 + 50.50 + 25.
    EXPECT_EQ(w->TotalRemesa(), Currency::parse(QStringLiteral("175.5")));

    // The directory is deleted with this object, so it must outlive the schema check of the file.
    QTemporaryDir folder;
    // One answer for the confirmation and one for the notice naming the file, in the order in
    // which the texts are compared below.
    boxes.answer({TfwScriptedMessages::enter(), TfwScriptedMessages::enter()});
    {
        // Process opens the folder dialog and then the posting dialog within one call, so both
        // handlers have to be in place before it starts.
        const auto folders = test::answerModals<TkvCA640C>({folderStep(folder.path())});
        const auto posting = test::answerModals<TkvCA640D>({[](TkvCA640D *d) {
            // Sets a posting date of its own, 25 April, which must then turn up in the state of
            // each bill.
            d->SetFecha(QDateTime(QDate(2026, 4, 25), QTime()));
            d->Execute();
        }});
        w->Process();
    }
    const QString file = QDir(folder.path()).filePath(QStringLiteral("REMESA_R1.xml"));
    QString complaints;
    EXPECT_TRUE(test::schemaValid(QStringLiteral("pain.008.001.02.xsd"), file, &complaints))
        << complaints.toStdString();
    EXPECT_EQ(boxes.texts(), (QStringList {"¿Confirma Remesa?", "Archivo Generado: " + file}));
    // The three bills carry the number of the remittance, its bank and the date chosen in the
    // posting dialog.
    for (int bill : {1, 2, 3})
        EXPECT_EQ(test::billRemittanceState(*s_db, bill), QStringLiteral("R1|3|1|B1|0|2026-04-25|1")) << bill;
    EXPECT_EQ(test::remittanceState(*s_db, 0, QStringLiteral("R1")), QStringLiteral("2|2026|1"));
    EXPECT_EQ(test::entryLineRows(*s_db, 1, 2026, 1).size(), 4);
    // Posting asks for the window of the new entry, with year and number as its key.
    EXPECT_EQ(opened, QStringList {QStringLiteral("TkvLDG521 2026/1")});
    EXPECT_FALSE(w->AddBillsAction()->isEnabled());
    EXPECT_TRUE(w->BackAction()->isEnabled());

    // Moving back from posted also shows two boxes, so two answers are queued again.
    boxes.answer({TfwScriptedMessages::enter(), TfwScriptedMessages::enter()});
    w->MoveToDraft();
    EXPECT_TRUE(test::entryLineRows(*s_db, 1, 2026, 1).isEmpty());
    // Back in draft the bills still belong to R1, but their bank and date are empty again; the
    // remittance likewise loses its year and entry number.
    for (int bill : {1, 2, 3})
        EXPECT_EQ(test::billRemittanceState(*s_db, bill), QStringLiteral("R1|1|0||||0")) << bill;
    EXPECT_EQ(test::remittanceState(*s_db, 0, QStringLiteral("R1")), QStringLiteral("0||"));
    EXPECT_TRUE(w->AddBillsAction()->isEnabled());
    close(w);
}

// "Papel" has no file: from the confirmation straight to the posting.
TEST_F(RemittanceCardTest, PaperRemittanceGoesStraightToPosting)
{
    test::writeRemittance(*s_db, {.number = QStringLiteral("R2"), .type = 3});
    TkvRemittanceCard *w = card(0, QStringLiteral("R2"));
    addAll(w);
    // Only the confirmation is answered: without a file there is no notice naming one.
    boxes.answer({TfwScriptedMessages::enter()});
    {
        // This handler is there to fail the test if the folder dialog appears. It also cancels the
        // dialog, so that the test goes on instead of waiting in it.
        const auto folders = test::answerModals<TkvCA640C>({[](TkvCA640C *d) {
            ADD_FAILURE() << "no folder is asked";
            d->CloseWithResult(mrCancel);
        }});
        const auto posting = test::answerModals<TkvCA640D>({[](TkvCA640D *d) {
            d->SetFecha(QDateTime(QDate(2026, 4, 25), QTime()));
            d->Execute();
        }});
        w->Process();
    }
    EXPECT_EQ(test::remittanceState(*s_db, 0, QStringLiteral("R2")), QStringLiteral("2|2026|1"));
    close(w);
}

// Cheques: the bills are paid by cheque; no transfer file is offered.
TEST_F(RemittanceCardTest, PaymentRemittanceOfCheques)
{
    test::writeRemittance(*s_db, {.side = 1, .number = QStringLiteral("P1"), .secondDate = {2026, 4, 28}, .type = 0});
    TkvRemittanceCard *w = card(1, QStringLiteral("P1"));
    EXPECT_TRUE(w->ListAction()->isEnabled());
    addAll(w);
    // The payable is due on 15 April, five days after the 10 April that the remittance carries by
    // default.
    EXPECT_EQ(lineBills(w), QStringList {"4|5"});
    boxes.answer({TfwScriptedMessages::enter()});
    {
        const auto posting = test::answerModals<TkvCA340D>({[](TkvCA340D *d) {
            // The dialog must already propose the remittance's second date. Execute is called
            // without touching it, so the bill's state has to show 28 April too.
            EXPECT_EQ(d->GetFecha().date(), QDate(2026, 4, 28));
            d->Execute();
        }});
        w->Process();
    }
    EXPECT_EQ(test::billRemittanceState(*s_db, 4), QStringLiteral("P1|3|1|B1|1|2026-04-28|1"));
    // The remittance is posted by now; the file action stays off for cheques while printing is
    // available.
    EXPECT_FALSE(w->BankFileAction()->isEnabled());
    EXPECT_TRUE(w->PrintAction()->isEnabled());
    close(w);
}

// A new remittance: numbered from its counter on saving, the series and the
// discount date checked.
TEST_F(RemittanceCardTest, NewRemittanceNumbersAndDates)
{
    TkvRemittanceCard *w = card(0, QString());
    // The accepted case comes last because the steps after the loop work on the remittance it
    // saves. The two refused ones before it must not use up a number, or the saved one would not
    // be A000001.
    const struct {
        const char *name;
        int series;
        QDate discount;
        const char *stop; // null: saved
    } cases[] = {
        {"without series", 0, {}, "No puede quedarse sin rellenar."},
        {"discount date before the date", 1, {2026, 4, 9},
            "El valor de este campo no puede ser inferior al campo Fecha Presentación"},
        {"equal dates", 1, {2026, 4, 10}, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        w->AppendMainRecord();
        TdcRemesas *h = w->Header();
        // Series 0 counts as not filled in.
        h->Serie->setAsInteger(c.series);
        h->Banco->setAsString(QStringLiteral("B1"));
        h->Fecha->setAsDateTime(QDateTime(QDate(2026, 4, 10), QTime()));
        // An empty date in the first case makes an invalid QDateTime, so nothing is set there that
        // could hide the message about the series. In the others 9 April is refused against 10
        // April, and the same day is accepted.
        h->SecondDate->setAsDateTime(QDateTime(c.discount, QTime()));
        const QString stop = remittanceCardStop([h] { h->Post(); });
        if (c.stop) {
            // The expected text needs only to be part of the message, which may say more around
            // it.
            EXPECT_TRUE(stop.contains(QString::fromUtf8(c.stop))) << stop.toStdString();
            // The refused record is still being edited and has to be dropped before the next case
            // appends another.
            h->Cancel();
        } else {
            EXPECT_EQ(stop, QString());
            EXPECT_EQ(h->Numero->AsString(), QStringLiteral("A000001"));
        }
    }
    // Typing over the stored number: an unknown one is refused and the
    // remittance stays; a known one is loaded, not renamed.
    test::writeRemittance(*s_db, {.number = QStringLiteral("R7")});
    boxes.answer({TfwScriptedMessages::enter()});
    w->Header()->Edit();
    // setText stands for typing into the field, and the card reacts to it by looking the number
    // up, not by storing it.
    w->Header()->Numero->setText(QStringLiteral("NOHAY"));
    test::settle();
    EXPECT_EQ(boxes.texts().value(0), QStringLiteral("Numero Inexistente: NOHAY"));
    EXPECT_EQ(w->Header()->Numero->AsString(), QStringLiteral("A000001"));
    w->Header()->Edit();
    w->Header()->Numero->setText(QStringLiteral("R7"));
    test::settle();
    EXPECT_EQ(w->Header()->Numero->AsString(), QStringLiteral("R7"));
    // The first remittance still exists under its own number and as a draft, so typing R7 neither
    // renamed nor altered it.
    EXPECT_EQ(test::remittanceState(*s_db, 0, QStringLiteral("A000001")), QStringLiteral("0||"));
    close(w);
}

// The card's Find: the finder as its selection dialog loads the chosen
// remittance.
TEST_F(RemittanceCardTest, FinderChoosesTheRemittanceForTheCard)
{
    test::writeRemittance(*s_db, {.number = QStringLiteral("R1")});
    test::writeRemittance(*s_db, {.number = QStringLiteral("R2"), .date = {2026, 4, 11}});
    TkvRemittanceCard *w = card(0, QStringLiteral("R1"));
    {
        const auto finder = test::answerModals<TkvCA641>({[](TkvCA641 *f) {
            // The rows exist only after the query has run; Locate then makes R2 the current row,
            // and RowChosen takes whichever row is current.
            f->RunQuery();
            dataset::DataSet *rows = f->RunMaker()->QueryData();
            // A failing ASSERT inside the lambda ends only the lambda, not the test; the check of
            // the loaded number afterwards would still notice that nothing was chosen.
            ASSERT_NE(rows, nullptr);
            ASSERT_TRUE(rows->Locate(QStringLiteral("Numero"), QStringLiteral("R2")));
            f->RowChosen();
        }});
        w->Find();
    }
    EXPECT_EQ(w->Header()->Numero->AsString(), QStringLiteral("R2"));
    close(w);
}

// The listing: on its own the side's bills of every remittance; from the
// card only those of its remittance.
TEST_F(RemittanceCardTest, ListingShowsTheSidesRemittedBills)
{
    test::writeRemittance(*s_db, {.number = QStringLiteral("R1")});
    test::writeRemittance(*s_db, {.number = QStringLiteral("R2")});
    // The payment remittance has the same number as a collection one on purpose: the listing must
    // tell them apart by side and not only by number.
    test::writeRemittance(*s_db, {.side = 1, .number = QStringLiteral("R1"), .secondDate = {2026, 4, 28}});
    // Bill 3 is not rewritten and stays outside any remittance, so F-3 must not appear in any
    // listing.
    test::FxBill bill;
    for (const auto &[number, side, remittance] :
        {std::tuple {1, 0, "R1"}, std::tuple {2, 0, "R2"}, std::tuple {4, 1, "R1"}}) {
        bill.number = number;
        bill.side = side;
        bill.document = QStringLiteral("F-%1").arg(number);
        bill.remittance = QString::fromLatin1(remittance);
        test::writeBill(*s_db, bill);
    }
    const struct {
        const char *window;
        const char *preset; // null: none
        QStringList documents;
    } cases[] = {
        {"TkvCA640B", nullptr, {"F-1", "F-2"}},
        {"TkvCA640B", "R2", {"F-2"}},
        {"TkvCA340B", nullptr, {"F-4"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window);
        auto *w = static_cast<reports::TfwModuleLinesReport *>(CreateModule(QString::fromLatin1(c.window)));
        // Stands for the card handing over its number. The filter goes in between creation and
        // ShowModule, so the window already has it when it is shown.
        if (c.preset)
            w->FieldFilters()->Add(
                QStringLiteral("RemesasCobros"), QStringLiteral("Numero"), QString::fromLatin1(c.preset));
        w->ShowModule();
        test::settle();
        w->StartReport(3);
        test::settle();
        QStringList documents;
        TfwQuery *rows = w->Report()->Maker()->QueryData();
        ASSERT_NE(rows, nullptr);
        for (rows->First(); !rows->Eof(); rows->Next())
            documents << rows->FieldByName(QStringLiteral("Documento"))->AsString();
        // Sorted because the test is about which bills are listed, not about their order.
        documents.sort();
        EXPECT_EQ(documents, c.documents);
        // Each window is freed before the next case creates its own.
        w->Free();
        test::settle();
    }
}

// The older kinds write text files: SEPA text, norm 19 and norm 58, each
// processed into its folder, checked against its golden file and posted.
TEST_F(RemittanceCardTest, TextFilesOfTheOlderKindsProcessedAndPosted)
{
    // Writes the bank again, this time with the risk account and the creditor id that SetUp leaves
    // out.
    test::writeBank(*s_db,
        {.ccc = QStringLiteral("ES9121000418450200051332"),
            .swift = QStringLiteral("CAIXESBBXXX"),
            .suffix = QStringLiteral("001"),
            .riskAccount = QStringLiteral("12345678901234567890"),
            .creditorId = QStringLiteral("ID-1")});
    // Gives the customers' account a title and address; the receivables name no partner of their
    // own.
    test::writeBillAccount(*s_db,
        {.account = QStringLiteral("43000001"),
            .title = QStringLiteral("Clientes Varios"),
            .fiscalAddress = QStringLiteral("Plaza Tres"),
            .town = QStringLiteral("Bilbao")});
    const struct {
        const char *name;
        int type;
        const char *golden;
    } cases[] = {
        {"SEPA text", 4, "card_sepa19143.txt"},
        {"norm 19", 7, "card_norma19.txt"},
        {"norm 58", 8, "card_norma58.txt"},
    };
    // The cases post into the same fiscal year, so the entries run on: 1 for the SEPA text, 2 for
    // norm 19 and 3 for norm 58.
    int entry = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case left the bills posted in its own remittance; they have to be free
        // again or the wizard would have nothing to offer.
        writeBills();
        const QString number = QStringLiteral("T%1").arg(c.type);
        test::writeRemittance(*s_db, {.number = number, .secondDate = {2026, 4, 13}, .type = c.type});
        TkvRemittanceCard *w = card(0, number);
        // Replaces the clock used for the file by a fixed time, as a golden file could not match
        // one that changes with each run.
        w->FileClock = [] { return test::fixedNow(); };
        addAll(w);
        QTemporaryDir folder;
        // The boxes of the previous case would otherwise still be among the texts compared below.
        boxes.messages.clear();
        boxes.answer({TfwScriptedMessages::enter(), TfwScriptedMessages::enter()});
        {
            const auto folders = test::answerModals<TkvCA640C>({folderStep(folder.path())});
            // The date is left as proposed; it is the remittance's second date, 13 April, as the
            // state of the bills confirms.
            const auto posting = test::answerModals<TkvCA640D>({[](TkvCA640D *d) { d->Execute(); }});
            w->Process();
        }
        // These kinds end in .TXT, unlike the .xml of type 0; type 4 for example gives
        // REMESA_T4.TXT.
        const QString file = QDir(folder.path()).filePath(QStringLiteral("REMESA_%1.TXT").arg(number));
        EXPECT_EQ(boxes.texts(), (QStringList {"¿Confirma Remesa?", "Archivo Generado: " + file}));
        test::expectGolden(file, QString::fromLatin1(c.golden));
        ++entry;
        for (int bill : {1, 2, 3})
            EXPECT_EQ(test::billRemittanceState(*s_db, bill), number + QStringLiteral("|3|1|B1|0|2026-04-13|1"))
                << bill;
        EXPECT_EQ(test::remittanceState(*s_db, 0, number), QStringLiteral("2|2026|%1").arg(entry));
        close(w);
    }
}

// Transfers: the file passes its schema, each bill's reference is its
// document or else its number, a supplier without country is written as
// "ES" and a bill without supplier takes its account's address; the bills
// are paid through the bank account. Declining the posting leaves the
// remittance processed.
TEST_F(RemittanceCardTest, PaymentRemittanceOfTransfers)
{
    test::writeBillAccount(*s_db,
        {.account = QStringLiteral("40000001"),
            .title = QStringLiteral("Proveedores Varios"),
            .fiscalAddress = QStringLiteral("Plaza Tres"),
            .town = QStringLiteral("Bilbao")});
    test::FxSupplier supplier;
    // The bill written below refers to this supplier through partner 9.
    supplier.code = 9;
    supplier.name = QStringLiteral("Proveedor Nueve");
    supplier.fiscalName = QStringLiteral("Proveedor Nueve SA");
    supplier.account = QStringLiteral("40000001");
    test::writeSupplier(*s_db, supplier);
    test::writePartyAddress(*s_db, 1, 9, QStringLiteral("Avenida Dos"), QStringLiteral("Sevilla"));
    test::FxBill bill;
    bill.number = 5;
    bill.side = 1;
    bill.document = QStringLiteral("F-5");
    bill.account = QStringLiteral("40000001");
    bill.name = QStringLiteral("Proveedor Nueve");
    bill.amount = QStringLiteral("20");
    bill.dueDate = QDate(2026, 4, 16);
    // Another account than that of bill 4, so the file has two different payees.
    bill.ccc = QStringLiteral("ES7620770024003102575766");
    bill.partner = 9;
    test::writeBill(*s_db, bill);
    test::writeRemittance(*s_db, {.side = 1, .number = QStringLiteral("P2"), .secondDate = {2026, 4, 28}, .type = 1});
    TkvRemittanceCard *w = card(1, QStringLiteral("P2"));
    addAll(w);
    // Due on 15 and 16 April, counted from 10 April.
    EXPECT_EQ(lineBills(w), (QStringList {"4|5", "5|6"}));
    // Invoicing may leave a bill without document number.
    bill.document = QString();
    // The local bill knows nothing of the wizard having added it. Writing it again without the
    // remittance would take it out of P2, so the number is set here.
    bill.remittance = QStringLiteral("P2");
    test::writeBill(*s_db, bill);
    QTemporaryDir folder;
    boxes.answer({TfwScriptedMessages::enter(), TfwScriptedMessages::enter()});
    {
        const auto folders = test::answerModals<TkvCA640C>({folderStep(folder.path())});
        // The posting declined: the remittance stays processed.
        const auto posting = test::answerModals<TkvCA340D>({[](TkvCA340D *d) { d->CloseWithResult(mrCancel); }});
        w->Process();
    }
    const QStringList texts = boxes.texts();
    // An ASSERT, since the two texts are read by index right after.
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0], QStringLiteral("¿Confirma Remesa?"));
    ASSERT_TRUE(texts[1].startsWith(QStringLiteral("Archivo Generado: ")));
    // The path is taken from the notice instead of being put together here, so the notice has to
    // name a file that really exists for the checks that follow.
    const QString file = texts[1].mid(QStringLiteral("Archivo Generado: ").size());
    EXPECT_EQ(QFileInfo(file).absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
    QString complaints;
    EXPECT_TRUE(test::schemaValid(QStringLiteral("pain.001.001.03.xsd"), file, &complaints))
        << complaints.toStdString();
    const QString xml = QString::fromUtf8(test::readBytes(file));
    // Bill 4 keeps its document F-4 as reference, while bill 5 has lost its document and falls
    // back to 5. The supplier appears under its fiscal name with its own street; bill 4 has no
    // supplier and uses the name on the bill and the street of its account.
    for (const char *text : {"<EndToEndId>F-4</EndToEndId>", "<EndToEndId>5</EndToEndId>",
             "<Nm>Proveedor Nueve SA</Nm>", "<Nm>Titular 4</Nm>", "Avenida Dos", "Plaza Tres", "<Ctry>ES</Ctry>"})
        EXPECT_TRUE(xml.contains(QString::fromUtf8(text))) << text;
    // Processed but not posted: the bank is already set, while the date and the entry are still
    // missing.
    for (int number : {4, 5})
        EXPECT_EQ(test::billRemittanceState(*s_db, number), QStringLiteral("P2|2|1|B1|0||1")) << number;
    EXPECT_EQ(test::remittanceState(*s_db, 1, QStringLiteral("P2")), QStringLiteral("1||"));
    // After a declined posting the user can still post from the card.
    EXPECT_TRUE(w->PostAction()->isEnabled());
    close(w);
}

// The number's pop-up: "Asignar Automático" numbers a new remittance from
// its side's counter (a series is needed, a stored one keeps its number);
// "Contadores..." opens the counters on that counter.
TEST_F(RemittanceCardTest, NumberPopUpAssignsAndOpensTheCounters)
{
    for (const int side : {0, 1}) {
        SCOPED_TRACE(side);
        // An empty number opens the card without a remittance; the new record is appended further
        // down.
        TkvRemittanceCard *w = card(side, QString());
        QMenu *menu = w->NumberMenu();
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->actions().size(), 2);
        EXPECT_EQ(menu->defaultAction()->text(), QStringLiteral("Asignar Automático"));
        EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("Contadores..."));

        w->AppendMainRecord();
        TdcRemesas *h = w->Header();
        h->Banco->setAsString(QStringLiteral("B1"));
        h->Fecha->setAsDateTime(QDateTime(QDate(2026, 4, 10), QTime()));
        h->Serie->setAsInteger(0);
        // The refusal must leave Numero empty, not half assigned.
        EXPECT_TRUE(remittanceCardStop([w] { w->AssignNumber(); }).contains("No puede quedarse sin rellenar."));
        EXPECT_EQ(h->Numero->AsString(), QString());
        // The letter follows the series: series 1 gives A000001 elsewhere in these tests, series 2
        // gives B000001 here.
        h->Serie->setAsInteger(2);
        menu->defaultAction()->trigger();
        // Each side counts on its own counter.
        EXPECT_EQ(h->Numero->AsString(), QStringLiteral("B000001"));
        h->Post();
        // Triggered a second time on the stored record, this must neither change the number nor
        // move on to B000002.
        menu->defaultAction()->trigger();
        EXPECT_EQ(h->Numero->AsString(), QStringLiteral("B000001"));

        // Drops what earlier steps or the other side recorded, so that the list holds just the
        // request of the next action.
        opened.clear();
        menu->actions()[1]->trigger();
        // The key is the counter followed by the series: 16 for collections, 17 for payments, and
        // 2 for the series chosen above.
        EXPECT_EQ(opened, QStringList {side == 0 ? QStringLiteral("TkvGN031 16/2") : QStringLiteral("TkvGN031 17/2")});
        close(w);
    }
}

// A processed remittance refuses edits, but a number typed into Numero
// moves to that remittance (or warns and stays); nothing of the processed
// one is saved on the way.
TEST_F(RemittanceCardTest, ANumberTypedOverAProcessedRemittanceMoves)
{
    test::writeRemittance(*s_db, {.number = QStringLiteral("R1"), .state = 1});
    test::writeRemittance(*s_db, {.number = QStringLiteral("R7")});
    TkvRemittanceCard *w = card(0, QStringLiteral("R1"));
    TdcRemesas *h = w->Header();
    // Finds the edit control that is bound to exactly this field object, or null if the card has
    // none.
    const auto editorOf = [w](const dataset::Field *field) -> TfwDBEdit * {
        for (TfwDBEdit *edit : w->findChildren<TfwDBEdit *>())
            if (edit->BoundField() == field)
                return edit;
        return nullptr;
    };
    // Whether Edit is accepted depends on the control that has the focus, so the main window and
    // the card's subwindow are activated first. The result tells whether the focus really arrived;
    // without it the checks below would prove nothing.
    const auto focus = [this, w](QWidget *editor) {
        m_main->activateWindow();
        if (w->SubWindow())
            MainMdiArea()->setActiveSubWindow(w->SubWindow());
        editor->setFocus();
        test::settle();
        return QApplication::focusWidget() == editor;
    };
    TfwDBEdit *numero = editorOf(h->Numero);
    TfwDBEdit *banco = editorOf(h->Banco);
    ASSERT_NE(numero, nullptr);
    ASSERT_NE(banco, nullptr);
    // Tries to start an edit and reports whether it was aborted. When it returns false the header
    // is left in edit state, and the steps below build on that.
    const auto refused = [h] {
        try {
            h->Edit();
        } catch (const EAbort &) {
            return true;
        }
        return false;
    };
    // The same Edit call is refused with the focus in Banco and accepted with it in Numero.
    ASSERT_TRUE(focus(banco));
    EXPECT_TRUE(refused());
    EXPECT_EQ(h->State(), dataset::DataSetState::Browse);
    ASSERT_TRUE(focus(numero));

    // Another field changed during that edit is never saved.
    EXPECT_FALSE(refused());
    // The edit was opened for typing a number; a change to Tipo made under its cover must be
    // stopped by Post, and the stored state must not move.
    h->Tipo->setAsInteger(3);
    EXPECT_THROW(h->Post(), EAbort);
    // The aborted Post leaves the edit open, so it is cancelled before the stored row is checked.
    h->Cancel();
    EXPECT_EQ(test::remittanceState(*s_db, 0, QStringLiteral("R1")), QStringLiteral("1||"));

    // The unknown number comes first because it leaves R1 on the card; after R7 the card has moved
    // on and R1 is no longer the remittance shown.
    const struct {
        const char *typed;
        const char *shown;
        const char *warning; // null: none
    } cases[] = {
        {"NOHAY", "R1", "Numero Inexistente: NOHAY"},
        {"R7", "R7", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        boxes.messages.clear();
        if (c.warning)
            boxes.answer({TfwScriptedMessages::enter()});
        // Opens the edit that the typed number needs; the focus is still in Numero from before.
        ASSERT_FALSE(refused());
        h->Numero->setText(QString::fromLatin1(c.typed));
        test::settle();
        EXPECT_EQ(h->Numero->AsString(), QString::fromLatin1(c.shown));
        // Either way the card ends outside edit state, so nothing is left that a later save could
        // write to R1.
        EXPECT_EQ(h->State(), dataset::DataSetState::Browse);
        EXPECT_EQ(boxes.texts(), c.warning ? QStringList {QString::fromLatin1(c.warning)} : QStringList());
    }
    EXPECT_EQ(test::remittanceState(*s_db, 0, QStringLiteral("R1")), QStringLiteral("1||"));
    close(w);
}

// The bill picker of a direct-debit remittance: its filters read as a user
// reads them (the mandate kind; the bank's suffix is kept out of sight but
// still keeps bills of another suffix out), and the due date and amount are
// in view next to the document.
TEST_F(RemittanceCardTest, BillPickerShowsDueDateAmountAndReadableFilters)
{
    // Bill 5 has a suffix other than the bank's 001 and must be kept out, while bill 6 has none
    // and must be offered. Being due on 25 April, bill 6 comes after the three of SetUp.
    for (const auto &[number, suffix] : {std::pair {5, "002"}, std::pair {6, ""}}) {
        test::FxBill bill;
        bill.number = number;
        bill.document = QStringLiteral("F-%1").arg(number);
        bill.suffix = QString::fromLatin1(suffix);
        bill.dueDate = QDate(2026, 4, 25);
        test::writeBill(*s_db, bill);
    }
    test::writeRemittance(*s_db, {.number = QStringLiteral("R1"), .type = 0});
    auto *w = card(0, QStringLiteral("R1"));
    // The lists are filled inside the handler and read after the dialog has closed. Shared
    // pointers let the handler hold them by value while the test keeps access.
    auto filters = std::make_shared<QStringList>();
    auto offered = std::make_shared<QStringList>();
    auto hidden = std::make_shared<QStringList>();
    const auto answering
        = test::answerModals<TkvBillWizardBase>({[filters, offered, hidden](TkvBillWizardBase *wizard) {
              // A std::function because the lambda has to call itself by name to go down the tree
              // of filters.
              const std::function<void(TfwDataSheetNode *)> walk = [&](TfwDataSheetNode *node) {
                  for (int i = 0; i < node->ChildCount(); ++i) {
                      TfwDataSheetNode *child = node->Child(i);
                      // Nodes without text and those named AGREGAR... are left out of the list,
                      // but their children are still visited.
                      if (!child->GetDisplayText().isEmpty() && !child->Name().startsWith(QLatin1String("AGREGAR")))
                          *filters << child->GetCaption() + QStringLiteral(": ") + child->GetDisplayText();
                      walk(child);
                  }
              };
              // The filters are read before the query runs, just as the user first meets them.
              walk(wizard->FilterSheet()->Root());
              wizard->Run();
              TfwQuery *q = wizard->RunMaker()->GetQuery();
              for (q->First(); !q->Eof(); q->Next())
                  *offered << q->FieldByName(QStringLiteral("Numero"))->AsString();
              TfwDBGrid *grid = wizard->Grid();
              for (int i = 0; i < grid->ColumnCount(); ++i) {
                  const QString name = grid->ColumnAt(i)->FieldName();
                  // Field names are compared without regard to case, so the spelling used by the
                  // grid does not matter.
                  if (name.compare(QLatin1String("FechaVto"), Qt::CaseInsensitive) != 0
                      && name.compare(QLatin1String("ImportePdte"), Qt::CaseInsensitive) != 0)
                      continue;
                  // Being in view takes more than being visible: the column must not be hidden in
                  // the view, must not start left of the viewport and must not end beyond its
                  // right edge. With a viewport of 600, a column at 550 that is 80 wide ends at
                  // 630 and counts as hidden.
                  if (!grid->ColumnAt(i)->Visible() || grid->isColumnHidden(i) || grid->columnViewportPosition(i) < 0
                      || grid->columnViewportPosition(i) + grid->columnWidth(i) > grid->viewport()->width())
                      *hidden << name;
              }
              // Cancelling adds no bills; the test is only about what the picker shows.
              wizard->CloseWithResult(mrCancel);
          }});
    w->AddBills();
    EXPECT_EQ(
        *filters, (QStringList {QStringLiteral("Vista: Estandard"), QStringLiteral("SEPA Tipo Mandato: Directo")}));
    EXPECT_EQ(
        *offered, (QStringList {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("6")}))
        << "by due date; bill 5 has another suffix";
    EXPECT_TRUE(hidden->isEmpty()) << hidden->join(u' ').toStdString();
    close(w);
}

} // namespace
} // namespace talvo
