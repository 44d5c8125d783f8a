// "Buscar Efecto Impagado" offscreen: only settled receivables never
// defaulted are offered; choosing one records its default and the window
// goes, whether or not the default was recorded.
#include <QApplication>
#include <QPointer>
#include <QTimer>

#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwModuleOpener.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/framework/forms/ui/ModalAnswers.h"
#include "tests/support/DeferredSteps.h"
#include "tests/support/LedgerBuilders.h"
#include "tests/support/LedgerBuildersChecks.h"
#include "tests/support/TreasuryBuilders.h"
#include "treasury/ui/TreasuryWindows.h"
#include "treasury/ui/kvCA401.h"
#include "treasury/ui/kvCA643.h"

namespace talvo {
namespace {

// Bills are written with numbers far above the ones the server gives to
// the re-opened bills.

// Answers the default dialogs as they come up, one step each.
test::DeferredContext answerDefaultDialogs(std::vector<std::function<void(TkvCA401I *)>> steps)
{
    // The dialogs are modal, so the steps must be in place before the call that raises them.
    // Callers keep the returned object in a block around choose(), which ends the answering with
    // that block.
    return test::answerModals<TkvCA401I>(std::move(steps));
}

// Taken once for the whole run, so the fiscal year, the settlement dates and the date given to the
// dialog agree even if midnight passes meanwhile. The time part is midnight.
const QDateTime kDefaultDay(QDate::currentDate(), QTime());

// Each test gets the same six bills, a small chart, a bank and a fiscal year, enough for a default
// to be posted to the ledger. Module windows that the code asks to open are noted in a list
// instead of being shown.
class BillDefaultSearchTest : public test::AreaWindowTest<BillDefaultSearchTest, treasury::RegisterTreasuryWindows> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("tr_bill_default_search")); }
    void SetUp() override
    {
        test::AreaWindowTest<BillDefaultSearchTest, treasury::RegisterTreasuryWindows>::SetUp();
        s_db->clearTables({QStringLiteral("Efectos"), QStringLiteral("LDGAsientosLin"),
            QStringLiteral("LDGAsientosCab"), QStringLiteral("LDGEjercicios"), QStringLiteral("Bancos")});
        test::writeSmallChart(*s_db);
        // Each code extends the one before it, so the account 62600001 has its whole chain of
        // parents.
        for (const char *code : {"6", "62", "626", "6260", "62600001"})
            test::writeAccount(*s_db, 1, QString::fromLatin1(code), QStringLiteral("Cuenta"));
        // The year has to be that of the default day, because the default's entry is expected in
        // that year.
        test::writeFiscalYear(*s_db, {.year = kDefaultDay.date().year(), .entryCounter = 0});
        test::writeBank(*s_db, {});
        const QDate settled = kDefaultDay.date();
        // Only 900001 and 900006 qualify. 900002 is a payable, 900003 and 900005 are not settled,
        // and 900004 was already replaced by 900005. Only 900001 is given a bank here, which the
        // dialog must then propose.
        test::writeBill(
            *s_db, {.number = 900001, .side = 0, .bank = QStringLiteral("B1"), .cancelled = 1, .cancelledOn = settled});
        test::writeBill(*s_db, {.number = 900002, .side = 1, .cancelled = 1, .cancelledOn = settled});
        test::writeBill(*s_db, {.number = 900003, .side = 0});
        test::writeBill(
            *s_db, {.number = 900004, .side = 0, .cancelled = 1, .cancelledOn = settled, .replacedBy = 900005});
        test::writeBill(*s_db, {.number = 900005, .side = 0, .situation = 1});
        test::writeBill(*s_db, {.number = 900006, .side = 0, .cancelled = 1, .cancelledOn = settled});
        // Stands in for the real opener and writes down the class and the key parts: a key list of
        // 2026 and 1 for TkvLDG521 is noted as "TkvLDG521 2026/1". The lambda holds this fixture,
        // so it must not stay installed after the test.
        m_previousOpener = SetModuleWindowOpener([this](const QString &className, const QVariant &key, bool) {
            QStringList parts;
            for (const QVariant &v : key.toList())
                parts << v.toString();
            opened << className + u' ' + parts.join(u'/');
            return QVariant();
        });
    }
    void TearDown() override
    {
        // Put back first, while the fixture that the lambda refers to still exists.
        SetModuleWindowOpener(m_previousOpener);
        test::AreaWindowTest<BillDefaultSearchTest, treasury::RegisterTreasuryWindows>::TearDown();
    }
    TkvCA643 *search()
    {
        TkvCA643 *w = open<TkvCA643>(QStringLiteral("TkvCA643"));
        w->RunQuery();
        test::settle();
        return w;
    }
    // The row is a record number that counts from 1: with these bills, 1 is 900001 and 2 is
    // 900006. The window may be gone on return, so callers hold it in a QPointer.
    void choose(TkvCA643 *w, int row)
    {
        w->RunMaker()->GetQuery()->setRecNo(row);
        w->RowChosen();
        test::settle();
    }

    QStringList opened;
    TfwModuleWindowOpener m_previousOpener;
};

TEST_F(BillDefaultSearchTest, ChoosingABillRecordsItsDefault)
{
    // The window is destroyed inside choose(). The QPointer turns null at that moment, which is
    // what the last check looks at.
    QPointer<TkvCA643> w = search();
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Buscar Efecto Impagado"));
    EXPECT_EQ(
        test::ColumnValues(w->RunMaker()->GetQuery(), QStringLiteral("Numero")), QStringList({"900001", "900006"}));
    {
        // The checks run inside the open dialog, before Execute ends it; afterwards there would be
        // no dialog to ask.
        const auto answering = answerDefaultDialogs({[](TkvCA401I *d) {
            EXPECT_EQ(d->ModuleCaption(), QStringLiteral("Impago del Efecto: F-1"));
            EXPECT_EQ(d->GetBanco(), QStringLiteral("B1")) << "the bill's bank";
            d->SetFecha(kDefaultDay);
            d->Execute();
        }});
        choose(w, 1);
    }
    const QVariantMap row = test::readBill(*s_db, 1, 900001);
    EXPECT_EQ(row.value("Situacion").toInt(), 1);
    EXPECT_GT(row.value("ImpagoNuevoEfecto").toInt(), 0);
    // The entry number comes from the bill's own row and not from a fixed value. This ties the
    // window that was opened to the entry recorded on the bill.
    EXPECT_EQ(opened,
        QStringList({QStringLiteral("TkvLDG521 %1/%2")
                         .arg(kDefaultDay.date().year())
                         .arg(row.value("ImpagoAsientoNumero").toInt())}));
    EXPECT_TRUE(w.isNull()) << "the window goes";
}

// An empty bank is asked again; cancelling then writes nothing and the
// window still goes.
TEST_F(BillDefaultSearchTest, EmptyBankAsksAgainAndCancelWritesNothing)
{
    QPointer<TkvCA643> w = search();
    {
        // Two steps, because the dialog comes up twice: the first empties the bank and executes,
        // which brings the message, and the second finds the dialog again and cancels it.
        const auto answering = answerDefaultDialogs({[](TkvCA401I *d) {
                                                         d->SetBanco(QString());
                                                         d->Execute();
                                                     },
            [](TkvCA401I *d) { d->CloseWithResult(mrCancel); }});
        choose(w, 2);
    }
    EXPECT_EQ(boxes.texts(), QStringList({"Debe indicar un \"Banco\" si desea Contabilizar el Efecto"}));
    EXPECT_EQ(test::readBill(*s_db, 1, 900006).value("Situacion").toInt(), 0);
    // No entry of any state may exist. The setup cleared the ledger tables, so even one left half
    // written by the first attempt would show up here.
    EXPECT_TRUE(test::entryStates(*s_db).isEmpty());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(w.isNull());
}

} // namespace
} // namespace talvo
