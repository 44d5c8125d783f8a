// The invoicing window AL310 offscreen: only current contracts are listed
// whatever the view filters; the date is today's on every opening; an empty
// date is refused with its message before anything is written; a run of two
// contracts lists both notes and closes the window; the texts dialog stores
// on "Aceptar" (the next note carries them) and keeps them on "Cancelar".
#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>

#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/DataSet.h"
#include "rental/ui/RentalArea.h"
#include "rental/ui/kvAL310.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/DeferredSteps.h"
#include "tests/support/RentalBillingBuilders.h"

namespace talvo::rental {
namespace {

// Drives the invoicing window as a user would and checks both what it shows and what reaches the
// database. A run goes through fixed steps: open, run the query, select the contracts, show the
// finish page, set the date if needed, finish. Windows that open during a click are answered by a
// poll timer that has to be armed before the click, since a modal one holds the click until it
// closes. Contract dates are counted back from today, so they lie in the past whenever the tests
// run.
QString daysAgo(int days)
{
    return QDate::currentDate().addDays(-days).toString(Qt::ISODate);
}

class InvoicingWindowTest : public test::AreaWindowTest<InvoicingWindowTest, RegisterArea> {
protected:
    using Base = test::AreaWindowTest<InvoicingWindowTest, RegisterArea>;
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("rental_invoicing_ui")); }
    void SetUp() override
    {
        Base::SetUp();
        test::clearRentalBilling(*s_db);
        test::writeCustomer(*s_db, {.name = QStringLiteral("Cliente Uno")});
        test::writeVatTypes(*s_db, {{QStringLiteral("GENERAL"), QStringLiteral("21"), QStringLiteral("5.2")}});
        // The billing opens its results by class name, as in the program.
        m_previousOpener = SetModuleWindowOpener(nullptr);
        // The setter hands back the opener it replaces, so the old one is already kept when the
        // one that works by class name goes in.
        InstallModuleWindowOpener();
    }
    void TearDown() override
    {
        // Put back before the base tear-down, so that later tests in the same process find the
        // opener they had.
        SetModuleWindowOpener(m_previousOpener);
        Base::TearDown();
    }
    TfwModuleWindowOpener m_previousOpener;

    // Runs `act` on the first visible window of class W once it shows
    // (modal windows included); after a generous while whatever is modal
    // is closed so the test never hangs.
    template<class W> test::DeferredContext onShown(std::function<void(W *)> act)
    {
        // The timer belongs to this context, which is also the receiver of the connection. The
        // caller must keep it in a variable until the click is over, as dropping it ends the
        // polling.
        test::DeferredContext context = test::NewDeferredContext();
        auto *poll = new QTimer(context.get());
        // Held through a pointer because the lambda is not mutable and could not change a counter
        // captured by value.
        auto ticks = std::make_shared<int>(0);
        QObject::connect(poll, &QTimer::timeout, context.get(), [poll, ticks, act] {
            // 2400 ticks of 25 ms are about 60 seconds. Closing the modal window then lets the
            // blocked click return, and the test fails on its own expectations.
            if (++*ticks > 2400) {
                poll->stop();
                if (QWidget *modal = QApplication::activeModalWidget())
                    modal->close();
                return;
            }
            // Top-level windows are looked at first, then every widget, which also finds a window
            // embedded in another. Some appear twice, which does no harm because the first match
            // ends the search.
            for (QWidget *widget : QApplication::topLevelWidgets() + QApplication::allWidgets()) {
                auto *w = qobject_cast<W *>(widget);
                // A window may exist before it is shown, so hidden ones are passed over until a
                // later tick.
                if (!w || !w->isVisible())
                    continue;
                // Stopped before `act` runs, because `act` may process events and another tick
                // would run it a second time.
                poll->stop();
                act(w);
                // Leaves at once, since `act` may have closed windows whose pointers are still in
                // the list.
                return;
            }
        });
        poll->start(25);
        return context;
    }

    // The contract numbers the run query lists.
    static QStringList listed(TkvAL310 *w)
    {
        QStringList numbers;
        TfwQuery *q = w->RunMaker()->GetQuery();
        // Walks the window's own query, not a copy, and leaves it at the end. It is meaningful
        // only after Run.
        for (q->First(); !q->Eof(); q->Next())
            numbers << q->FieldByName(QStringLiteral("Numero"))->AsString();
        return numbers;
    }
    static void setDate(TkvAL310 *w, const QVariant &value)
    {
        // Goes through the sheet node, where the window reads its date. An invalid QVariant
        // empties it.
        w->FinishSheet()->FindNode(QStringLiteral("FechaFactura"))->SetValue(value);
    }
};

TEST_F(InvoicingWindowTest, ListsOnlyCurrentContractsAndAlwaysOpensOnToday)
{
    // One contract for each state 0, 1 and 2. Only state 1 counts as current.
    test::writeBillingContract(*s_db, {.number = QStringLiteral("C-1"), .state = 0});
    test::writeBillingContract(*s_db, {.number = QStringLiteral("C-2"), .state = 1});
    test::writeBillingContract(*s_db, {.number = QStringLiteral("C-3"), .state = 2});
    auto *w = open<TkvAL310>(QStringLiteral("TkvAL310"));
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Facturar Contratos Alquiler"));
    EXPECT_EQ(w->UserButton()->text(), QStringLiteral("Parámetros Albarán"));
    // A view filter that would let every state through.
    w->DesignMaker()->Filters().Add(QStringLiteral("ALContratosCab"), QStringLiteral("Estado"))->Expression
        = QStringLiteral("<=2");
    w->Run();
    // "<=2" admits all three contracts, yet only C-2 remains: the window's own condition holds
    // alongside the filter of the view.
    EXPECT_EQ(listed(w), QStringList {QStringLiteral("C-2")});

    EXPECT_EQ(w->BillingDate(), QDate::currentDate());
    w->SelectAll();
    w->ShowFinishPage();
    // A date other than today, so that a remembered value would be noticed when the window opens
    // again.
    setDate(w, QDate(2025, 1, 31));
    w->Finish();
    w->CloseModule();
    test::settle();
    auto *again = open<TkvAL310>(QStringLiteral("TkvAL310"));
    EXPECT_EQ(again->BillingDate(), QDate::currentDate());
}

TEST_F(InvoicingWindowTest, AnEmptyDateIsRefusedBeforeAnythingRuns)
{
    // Old enough to be billed, as the same age gives a note in the next test. The empty results
    // below therefore come from the refusal and not from a lack of work.
    test::writeBillingContract(*s_db, {.date = daysAgo(4)});
    auto *w = open<TkvAL310>(QStringLiteral("TkvAL310"));
    w->Run();
    w->SelectAll();
    w->ShowFinishPage();
    setDate(w, QVariant());
    // Emptied so that the last message can only come from the click.
    boxes.messages.clear();
    w->FinishButton()->click();
    test::settle();
    ASSERT_FALSE(boxes.messages.isEmpty());
    EXPECT_EQ(boxes.messages.last().text, TpuFacturacionContratos::EmptyDateText);
    EXPECT_TRUE(test::billingNotes(*s_db).isEmpty());
    EXPECT_TRUE(test::billingRentals(*s_db, QStringLiteral("C-1")).isEmpty());
    // The window stays open, so the user can fill in the date and try again.
    EXPECT_TRUE(w->isVisible());
}

TEST_F(InvoicingWindowTest, TextsAreStoredOnAcceptKeptOnCancelAndReachTheNextRun)
{
    test::writeBillingContract(*s_db, {.number = QStringLiteral("C-1"), .date = daysAgo(4)});
    test::writeBillingContract(*s_db, {.number = QStringLiteral("C-2"), .date = daysAgo(3)});
    auto *w = open<TkvAL310>(QStringLiteral("TkvAL310"));

    QStringList shown;
    {
        // Armed before the button is clicked. The texts are read before the edit, so `shown` holds
        // what the dialog offers on opening.
        const test::DeferredContext editing = onShown<TkvAL310P>([&shown](TkvAL310P *dialog) {
            TfwDataSheet *sheet = dialog->DataSheet();
            for (const TDeliveryNoteTextDef &def : DeliveryNoteTextDefs())
                shown << sheet->FindNode(def.VarName)->GetValue().toString();
            sheet->FindNode(QStringLiteral("TextoContratoAlquiler"))->SetValue(QStringLiteral("Alquiler"));
            dialog->btnOk()->click();
        });
        w->UserButton()->click();
        test::settle();
    }
    // The order is that of DeliveryNoteTextDefs, and the comparison is exact, so a change to a
    // default text or to the order must be made here too.
    EXPECT_EQ(shown,
        (QStringList {QStringLiteral("Contrato Alquiler"), QStringLiteral("Servicios"), QStringLiteral("Fianza"),
            QStringLiteral("Abono Fianza"), QStringLiteral("Imdenización"), QStringLiteral("Seguro")}));
    EXPECT_EQ(test::billingText(*s_db, QStringLiteral("TextoContratoAlquiler")), QStringLiteral("Alquiler"));
    // Not edited in the dialog, yet it reads back with the text that was shown.
    EXPECT_EQ(test::billingText(*s_db, QStringLiteral("TextoSeguro")), QStringLiteral("Seguro"));
    {
        const test::DeferredContext cancelling = onShown<TkvAL310P>([](TkvAL310P *dialog) {
            // The value does reach the sheet before the cancel, so storing it by mistake would
            // show as "Otro" below.
            dialog->DataSheet()->FindNode(QStringLiteral("TextoContratoAlquiler"))->SetValue(QStringLiteral("Otro"));
            dialog->btnCancel()->click();
        });
        w->UserButton()->click();
        test::settle();
    }
    EXPECT_EQ(test::billingText(*s_db, QStringLiteral("TextoContratoAlquiler")), QStringLiteral("Alquiler"));

    // Two contracts due: two notes, listed in "Albaranes Generados"; the run
    // closes the window.
    w->Run();
    EXPECT_EQ(listed(w).size(), 2);
    w->SelectAll();
    w->ShowFinishPage();
    // An impossible count, so a result list that never appeared cannot pass for an empty one.
    int rows = -1;
    QString caption;
    {
        const test::DeferredContext results = onShown<TkvAL310A>([&rows, &caption](TkvAL310A *list) {
            caption = list->ModuleCaption();
            rows = list->GetGridDataSet()->RecordCount();
            // The list has to be closed here, or a modal one would keep the click below from
            // returning.
            list->CloseModule();
        });
        // Becomes null if the window is destroyed, so the check below works whether the run hides
        // the window or deletes it.
        QPointer<TkvAL310> alive(w);
        w->FinishButton()->click();
        test::settle();
        EXPECT_FALSE(alive && alive->isVisible())
            << (boxes.messages.isEmpty() ? std::string() : boxes.messages.last().text.toStdString());
    }
    EXPECT_EQ(caption, QStringLiteral("Albaranes Generados"));
    EXPECT_EQ(rows, 2);
    const QStringList notes = test::billingNotes(*s_db);
    ASSERT_EQ(notes.size(), 2);
    // The part of the note before the first "|" identifies it and is used to fetch its lines. The
    // line starts with "Alquiler", the text accepted above, and value(0) gives an empty string
    // instead of failing if there are no lines.
    EXPECT_EQ(test::billingNoteLines(*s_db, notes.first().section(u'|', 0, 0)).value(0),
        QStringLiteral("Alquiler: C-1|0.00|0.00|0.00|0"));
}

} // namespace
} // namespace talvo::rental
