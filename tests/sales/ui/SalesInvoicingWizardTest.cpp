// The batch invoicing window and its list of generated invoices offscreen
// on a database: which notes share an invoice, the date question, printing
// by e-invoice kind, Factura-e with no such invoice, posting then the draft
// check, a roll-back walk that stops at its first failure and the closing
// questions; the list as a modal child of the main window.
#include <QAction>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <memory>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/util/fwExecut.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/pagedevice/PageDevice.h"
#include "reports/fwQueryPageReport.h"
#include "sales/ui/SalesWindows.h"
#include "sales/ui/kvVE391.h"
#include "sales/ui/kvVE402.h"
#include "sales/ui/kvVE402I.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/framework/forms/ui/ModalAnswers.h"
#include "tests/support/CustomerListBuilders.h"
#include "tests/support/DocumentFormats.h"
#include "tests/support/DocumentPrintBuilders.h"
#include "tests/support/InvoicingBuilders.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/SalesBuilders.h"

namespace talvo::sales {
namespace {

// Fixture for the batch run. The usual path is to write notes, call wizard() to get them listed
// and selected, and pass a step to invoiceAll that works on the generated list.
class SalesInvoicingWizardTest : public test::AreaWindowTest<SalesInvoicingWizardTest, RegisterSalesWindows> {
protected:
    using Base = test::AreaWindowTest<SalesInvoicingWizardTest, RegisterSalesWindows>;
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("sales_invoicing_wizard")); }
    void SetUp() override
    {
        Base::SetUp();
        // All tests share one database. Left-over notes would be listed by the wizard and invoiced
        // along with those of the current test.
        s_db->clearTables({QStringLiteral("FacturasVentas"), QStringLiteral("FacturasVentasIVA"),
            QStringLiteral("FacturasVentasComi"), QStringLiteral("FacturasVentasAlba"), QStringLiteral("Efectos"),
            QStringLiteral("AlbaranesVentasCab"), QStringLiteral("AlbaranesVentasLin"), QStringLiteral("Contadores"),
            QStringLiteral("_ModulesUser"), QStringLiteral("FormatosDocumentosLin"), QStringLiteral("Proyectos")});
        // Customer 1 has an e-invoice kind and a mail address, the others have neither. Codes 7
        // and 70 begin alike, which matters to the test that keeps the invoices of different
        // customers apart.
        test::writeInvoicingMasters(*s_db,
            {{.code = 1, .eFacturaTipo = 1, .email = QStringLiteral("uno@x.es")},
                {.code = 7, .name = QStringLiteral("Siete")}, {.code = 70, .name = QStringLiteral("Setenta")}});
        // Records the class name and opens nothing. One test replaces this opener while it runs;
        // TearDown puts back the one saved here in either case.
        m_previousOpener = SetModuleWindowOpener([this](const QString &className, const QVariant &, bool) {
            opened << className;
            return QVariant();
        });
    }
    void TearDown() override
    {
        SetModuleWindowOpener(m_previousOpener);
        Base::TearDown();
    }
    // Writes the company with the given values after the fixed warehouse and reloads the settings.
    // Calling it with an empty list therefore drops parameters set by an earlier case.
    void parameters(const QStringList &values)
    {
        QStringList all {QStringLiteral("AlmacenCentral=Central")};
        all << values;
        test::writeCompany(*s_db, {.parameters = all});
        ReloadCompanySettings(m_conn.get());
    }
    // The notes have to be in the database before this call, since the step to the next page is
    // what lists them. On return all the listed notes are selected and the run can start.
    TkvVE391 *wizard()
    {
        auto *w = open<TkvVE391>(QStringLiteral("TkvVE391"));
        w->NextButton()->click();
        test::settle();
        w->SelectAll();
        return w;
    }
    // Invoices every note shown; the generated list is handed to `step`,
    // which closes it. True when the run committed.
    bool invoiceAll(TkvVE391 *w, const std::function<void(TkvVE391A *)> &step)
    {
        // The generated list appears as a modal window while RunInvoicing is still running, so the
        // handler is installed first. It is dropped when this method returns.
        const test::DeferredContext answering = test::answerModals<TkvVE391A>({[step](TkvVE391A *list) {
            step(list);
            // The step may already have closed the list, as those that use closeAnswering do.
            // Closing it again would bring further questions that have no answer prepared.
            if (list->isVisible())
                list->CloseModule();
        }});
        return w->RunInvoicing();
    }
    // Two times Yes, for a list on which nothing was done: one for the missing posting, one for
    // the missing printing. After a print, just the first question is asked.
    static void closeAnswering(TfwScriptedMessages &boxes, TkvVE391A *list)
    {
        boxes.answer({TfwScriptedMessages::result(mrYes), TfwScriptedMessages::result(mrYes)});
        list->CloseModule();
    }

    QStringList opened;
    TfwModuleWindowOpener m_previousOpener;
};

TEST_F(SalesInvoicingWizardTest, NotesShareAnInvoiceByTheirKey)
{
    // Each case gives the parameters, the notes and the number of invoices expected from them. The
    // two project cases use the same notes and differ in the parameter alone, so the parameter
    // must account for the difference.
    const struct {
        const char *name;
        QStringList parameters;
        QList<test::FxInvoiceableNote> notes;
        int invoices;
    } cases[] = {
        {"grouping", {}, {{.numero = QStringLiteral("N1")}, {.numero = QStringLiteral("N2")}}, 1},
        {"each alone", {},
            {{.numero = QStringLiteral("N1"), .agrupaAlbaranes = 1},
                {.numero = QStringLiteral("N2"), .agrupaAlbaranes = 1}},
            2},
        {"projects apart", {QStringLiteral("FacturacionAgrupaAlbaranesPorProyecto=1")},
            {{.numero = QStringLiteral("N1"), .proyecto = QStringLiteral("P1")},
                {.numero = QStringLiteral("N2"), .proyecto = QStringLiteral("P2")}},
            2},
        {"projects together", {QStringLiteral("FacturacionAgrupaAlbaranesPorProyecto=0")},
            {{.numero = QStringLiteral("N1"), .proyecto = QStringLiteral("P1")},
                {.numero = QStringLiteral("N2"), .proyecto = QStringLiteral("P2")}},
            1},
        {"customers 7 and 70", {},
            {{.numero = QStringLiteral("N1"), .cliente = 7}, {.numero = QStringLiteral("N2"), .cliente = 70},
                {.numero = QStringLiteral("N3"), .cliente = 7}},
            2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole test and not for each case, so the documents and counters
        // of the previous case are removed here.
        s_db->clearTables({QStringLiteral("FacturasVentas"), QStringLiteral("FacturasVentasIVA"),
            QStringLiteral("FacturasVentasAlba"), QStringLiteral("Efectos"), QStringLiteral("AlbaranesVentasCab"),
            QStringLiteral("AlbaranesVentasLin"), QStringLiteral("Contadores")});
        parameters(c.parameters);
        for (const char *project : {"P1", "P2"})
            test::writeProject(*s_db, {.code = QString::fromLatin1(project)});
        for (const auto &n : c.notes)
            test::writeInvoiceableNote(*s_db, n);
        TkvVE391 *w = wizard();
        auto listed = std::make_shared<QStringList>();
        const bool committed = invoiceAll(w, [this, listed](TkvVE391A *list) {
            *listed = test::ColumnValues(list->MainDataSet(), QStringLiteral("NumFactura"));
            closeAnswering(boxes, list);
        });
        EXPECT_TRUE(committed);
        EXPECT_EQ(listed->size(), c.invoices);
        EXPECT_EQ(test::salesInvoiceNumbers(*s_db).size(), c.invoices);
        // One link per note whatever the grouping: no note may be left out or invoiced twice. With
        // two notes on one invoice there are still two links.
        EXPECT_EQ(test::salesInvoiceLinks(*s_db).size(), c.notes.size());
        // Two invoices from three notes occur in the last case alone, so this picks it out without
        // naming it.
        if (c.invoices == 2 && c.notes.size() == 3) {
            // 7 and 70 apart, the two notes of 7 together.
            const QStringList links = test::salesInvoiceLinks(*s_db);
            // A link reads as invoice, a bar, note. The first two links share their invoice and
            // name N1 and N3, so the note N2 of customer 70, which lies between them by number,
            // did not split the two of customer 7.
            EXPECT_EQ(links.value(0).section(u'|', 0, 0), links.value(1).section(u'|', 0, 0));
            EXPECT_EQ(links.value(0).section(u'|', 1), QStringLiteral("N1"));
            EXPECT_EQ(links.value(1).section(u'|', 1), QStringLiteral("N3"));
        }
        w->CloseModule();
        test::settle();
    }
}

TEST_F(SalesInvoicingWizardTest, OnlyADateOtherThanTodayIsAskedAbout)
{
    test::writeInvoiceableNote(*s_db, {.numero = QStringLiteral("N1")});
    TkvVE391 *w = wizard();
    TfwInputField *fecha = w->FinishOptions()->FindField(QStringLiteral("FechaFras"));
    ASSERT_TRUE(fecha);

    // Yesterday, so the question has to speak of a past date and of 1 day.
    fecha->SetValue(QDate::currentDate().addDays(-1));
    boxes.answer(TfwScriptedMessages::result(mrNo));
    // No ends the run with EAbort before any invoice is made. The next expectations check both the
    // text and the empty table.
    EXPECT_THROW(w->ProcessSelected(), EAbort);
    EXPECT_EQ(
        boxes.texts(), QStringList {QStringLiteral("¿Confirma que la fecha de la factura sea pasada (1 dias) ?")});
    EXPECT_TRUE(test::salesInvoiceNumbers(*s_db).isEmpty());

    // Emptied so that the last check looks at the second run alone, as the question from the first
    // run would otherwise still be found.
    boxes.messages.clear();
    fecha->SetValue(QDate::currentDate());
    const test::DeferredContext answering
        = test::answerModals<TkvVE391A>({[this](TkvVE391A *list) { closeAnswering(boxes, list); }});
    w->ProcessSelected();
    EXPECT_EQ(test::salesInvoiceNumbers(*s_db).size(), 1);
    // The texts are searched for this one question and not expected to be empty, because closing
    // the generated list asks its own two questions.
    EXPECT_FALSE(boxes.texts().contains(QStringLiteral("¿Confirma que la fecha de la factura sea pasada (1 dias) ?")));
    w->CloseModule();
}

// A printer chosen in the dialog; the page services below print nothing.
class WizardPrinter final : public TPageDevice {
public:
    // There is no device to paint on. This works here because the page services used in the test
    // replace the printing itself by a function that does nothing.
    QPagedPaintDevice *paintDevice() const override { return nullptr; }
    void setTitle(const QString &) override { }
    QString targetName() const override { return QStringLiteral("Oficina"); }
};

TEST_F(SalesInvoicingWizardTest, ActionsOnTheGeneratedList)
{
    // Customer 1 takes PDF invoices, 7 none.
    test::writeInvoiceableNote(*s_db, {.numero = QStringLiteral("N1"), .cliente = 1});
    test::writeInvoiceableNote(*s_db, {.numero = QStringLiteral("N2"), .cliente = 7});
    test::writeDocumentFormat(*s_db, QStringLiteral("Estandard"), 3,
        test::documentFormatText({.groupExpression = QStringLiteral("dcFacturasVentas.Numero"),
            .header = {{QStringLiteral("Numero"), QStringLiteral("dcFacturasVentas"), QStringLiteral("Numero")}}}));
    // Both services are replaced so that the print command runs to its end without a preview
    // window or paper, while the program still marks the invoice as printed.
    reports::TfwPageReportServices pageServices;
    pageServices.Preview = [](reports::TfwPreparedPages &, const QString &) -> QObject * { return nullptr; };
    pageServices.Print = [](reports::TfwPreparedPages &, const QString &, int) {};
    // Restores the services in its destructor, so they come back also when an ASSERT leaves the
    // test early. The value returned by Replace is the previous one and goes straight into the
    // guard.
    struct ServicesGuard {
        reports::TfwPageReportServices previous;
        ~ServicesGuard()
        {
            reports::ReportsServices::Replace(&reports::TReportsServices::pageReport, previous, "test");
        }
    } services {reports::ReportsServices::Replace(&reports::TReportsServices::pageReport, pageServices, "test")};
    // The same guard for the printer factory: the lambda is installed while the guard is being
    // initialised, and the factory it replaced is kept for the destructor.
    struct FactoryGuard {
        TPrinterDeviceFactory previous;
        ~FactoryGuard() { SetPrinterDeviceFactory(previous); }
    } printers {SetPrinterDeviceFactory(
        [](const TPrinterRequest &) -> std::unique_ptr<TPageDevice> { return std::make_unique<WizardPrinter>(); })};

    TkvVE391 *w = wizard();
    auto printed = std::make_shared<QStringList>();
    auto states = std::make_shared<QStringList>();
    auto noFacturaE = std::make_shared<QStringList>();
    invoiceAll(w, [this, printed, states, noFacturaE](TkvVE391A *list) {
        // "Imprimir" for the kind "PDF": customer 1's invoice alone.
        const test::DeferredContext choosing = test::answerModals<TkvVE402I>({[](TkvVE402I *options) {
            // Choosing the kind PDF limits the printing to invoices whose customer takes that
            // kind. N1's invoice is printed and N2's is left alone.
            options->DataSheet()->NodeByName(QStringLiteral("TipoeFactura"))->SetValue(QStringLiteral("PDF"));
            options->Execute();
        }});
        list->PrintAll();
        *printed = list->Printed();
        *states = test::ColumnValues(list->MainDataSet(), QStringLiteral("Estado"));

        // No invoice of kind Factura-e: the export says so and writes nothing.
        SetModuleWindowOpener([](const QString &className, const QVariant &, bool) -> QVariant {
            // The export asks for its options through the opener, so the window is answered here
            // with a folder and a flag. Other windows get an empty answer.
            if (className == QLatin1String("TkvVE415O"))
                return QVariantList {QStringLiteral("/tmp"), false};
            return QVariant();
        });
        // The earlier messages are removed, so that the texts read after the export are those of
        // the export.
        boxes.messages.clear();
        list->ExportFacturaE();
        *noFacturaE = boxes.texts();
        // Printed: closing asks only about the posting.
        boxes.answer(TfwScriptedMessages::result(mrYes));
        list->CloseModule();
    });
    // Asserted first because value(0) is read below. For an empty list it would give an empty
    // text, and a filter with that matches every row.
    ASSERT_EQ(printed->size(), 1);
    // The printed invoice now has state 2 in the table itself. The filter picks its row by number
    // from the rows of both invoices.
    EXPECT_EQ(test::salesInvoiceStates(*s_db).filter(printed->value(0)),
        QStringList {printed->value(0) + QStringLiteral("|2")});
    // One row of the two reads "Impresa", so the invoice that was skipped is not marked as printed
    // in the list either.
    EXPECT_EQ(states->filter(QStringLiteral("Impresa")).size(), 1);
    EXPECT_EQ(*noFacturaE, QStringList {QStringLiteral("No hay facturas de tipo factura-e")});
    EXPECT_EQ(boxes.texts().last(), QStringLiteral("No se han Contabilizado las facturas. ¿Confirma que desea Salir?"));
    w->CloseModule();
}

// The mail program: counts what would have been started.
class WizardMailDesktop final : public TfwDesktop {
public:
    int mails = 0;
    // Counts starts of xdg-email alone and always reports success, so a mail counts as sent to the
    // program that asked for it.
    bool StartDetached(const QString &program, const QStringList &) override
    {
        mails += program == QLatin1String("xdg-email") ? 1 : 0;
        return true;
    }
};

TEST_F(SalesInvoicingWizardTest, PdfMailsGoInBatchesAndNoEndsTheAction)
{
    // agrupaAlbaranes = 1 keeps each note on its own invoice. Two invoices are needed, as with one
    // there would be no next batch to ask about.
    for (const char *n : {"N1", "N2"})
        test::writeInvoiceableNote(*s_db, {.numero = QString::fromLatin1(n), .agrupaAlbaranes = 1});
    test::writeDocumentFormat(*s_db, QStringLiteral("Estandard"), 3,
        test::documentFormatText({.groupExpression = QStringLiteral("dcFacturasVentas.Numero"),
            .header = {{QStringLiteral("Numero"), QStringLiteral("dcFacturasVentas"), QStringLiteral("Numero")}}}));
    WizardMailDesktop desktop;
    TfwDesktop *previous = SetDesktop(&desktop);
    const QString folder = m_dir.path();
    TkvVE391 *w = wizard();
    auto states = std::make_shared<QStringList>();
    auto texts = std::make_shared<QStringList>();
    invoiceAll(w, [this, states, texts, folder](TkvVE391A *list) {
        const test::DeferredContext choosing = test::answerModals<TkvVE402F>({[folder](TkvVE402F *options) {
            options->DataSheet()->NodeByName(QStringLiteral("Carpeta"))->SetValue(folder);
            // With batches of one mail the question falls after the first invoice. A batch of two
            // would send both without asking.
            options->DataSheet()->NodeByName(QStringLiteral("EmailLotes"))->SetValue(1);
            options->Execute();
        }});
        boxes.messages.clear();
        // The single question is answered with No, which must end the whole action and not just
        // skip one invoice.
        boxes.answer(TfwScriptedMessages::result(mrNo));
        list->GeneratePDF();
        *texts = boxes.texts();
        *states = test::ColumnValues(list->MainDataSet(), QStringLiteral("Estado"));
        closeAnswering(boxes, list);
    });
    SetDesktop(previous);
    EXPECT_EQ(*texts, QStringList {QStringLiteral("¿Generar el siguiente lote de \"e-mails\"?")});
    // One mail went out before the question, and the refusal kept back the second.
    EXPECT_EQ(desktop.mails, 1);
    // The state changes invoice by invoice: the one that was sent is marked, the one not reached
    // is not. A single update for the whole list would mark both.
    EXPECT_EQ(states->filter(QStringLiteral("Generada Factura PDF")).size(), 1);
    w->CloseModule();
}

TEST_F(SalesInvoicingWizardTest, ClosingWithoutActionAsksBothQuestionsInTurn)
{
    test::writeInvoiceableNote(*s_db, {.numero = QStringLiteral("N1")});
    TkvVE391 *w = wizard();
    auto texts = std::make_shared<QStringList>();
    // Starts false, so the test fails if the step never ran.
    auto stayed = std::make_shared<bool>(false);
    invoiceAll(w, [this, texts, stayed](TkvVE391A *list) {
        // No to the second question: the list stays.
        boxes.messages.clear();
        // The answers are used in the order of the questions: Yes passes the one about posting, No
        // stops at the one about printing. Both have to be agreed to before the list may close.
        boxes.answer({TfwScriptedMessages::result(mrYes), TfwScriptedMessages::result(mrNo)});
        *stayed = !list->CanClose();
        *texts = boxes.texts();
        // CanClose keeps no memory of the earlier Yes, so closing for real asks both questions
        // again and needs two new answers.
        closeAnswering(boxes, list);
    });
    EXPECT_TRUE(*stayed);
    EXPECT_EQ(*texts,
        (QStringList {QStringLiteral("No se han Contabilizado las facturas. ¿Confirma que desea Salir?"),
            QStringLiteral(
                "No ha efectuado ninguna acción de impresión con las facturas. ¿Confirma que desea Salir?")}));
    w->CloseModule();
}

// "Facturas Generadas" comes up in the middle of the main window, wide and
// tall enough to read, blocking the wizard only; the print options it opens
// are its own modal child and take the keyboard; Escape closes it.
TEST_F(SalesInvoicingWizardTest, TheGeneratedListIsAUsableModalChild)
{
    test::writeInvoiceableNote(*s_db, {.numero = QStringLiteral("N1")});
    TkvVE391 *w = wizard();
    // The defaults are the values that fail, for instance appModal = true. A step that did not
    // run, or stopped halfway, therefore cannot look like success.
    struct Seen {
        bool child = false;
        bool appModal = true;
        bool blocksWizard = false;
        QSize size;
        QPoint offCentre;
        bool optionsUsable = false;
        bool closedByEscape = false;
    };
    auto seen = std::make_shared<Seen>();
    QMdiArea *area = test::TestMdiArea(m_main);
    invoiceAll(w, [this, w, area, seen](TkvVE391A *list) {
        QMdiSubWindow *frame = list->SubWindow();
        // The list must be a window inside the main window's area, and that same area is used for
        // the position further down.
        seen->child = frame != nullptr && frame->mdiArea() == area;
        // No modal widget in the Qt sense may be active, as that would block the whole
        // application. The blocking is done by the windows themselves, which BlockingWindow
        // reports.
        seen->appModal = QApplication::activeModalWidget() != nullptr;
        seen->blocksWizard = w->BlockingWindow() == list;
        if (frame) {
            seen->size = frame->size();
            // Distance between the centre of the window and the centre of the visible area. Both
            // are in the coordinates of the viewport, so a window exactly in the middle gives 0,
            // 0.
            seen->offCentre = frame->geometry().center() - area->viewport()->rect().center();
        }
        const test::DeferredContext choosing = test::answerModals<TkvVE402I>({[list, seen](TkvVE402I *options) {
            // The chain of blocking is the point here: the options block the list, and nothing
            // blocks the options, so they can be used.
            seen->optionsUsable = options->SubWindow() && !options->BlockingWindow()
                && list->BlockingWindow() == options && !QApplication::activeModalWidget();
            // Closed without Execute, so nothing is printed. That is why closing the list below
            // still needs the answers to both questions.
            options->CloseModule();
        }});
        list->PrintAll();
        boxes.answer({TfwScriptedMessages::result(mrYes), TfwScriptedMessages::result(mrYes)});
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // Sent to the grid and not to the list, since the grid is where a user's key press would
        // arrive. The list has to close from there.
        QApplication::sendEvent(list->Grid(), &escape);
        test::settle();
        seen->closedByEscape = !list->Shown();
    });
    EXPECT_TRUE(seen->child);
    EXPECT_FALSE(seen->appModal);
    EXPECT_TRUE(seen->blocksWizard);
    EXPECT_GE(seen->size.width(), 560);
    EXPECT_GE(seen->size.height(), 300);
    // Two pixels are allowed, because halving odd widths and heights rounds to whole pixels.
    EXPECT_LE(std::abs(seen->offCentre.x()), 2);
    EXPECT_LE(std::abs(seen->offCentre.y()), 2);
    EXPECT_TRUE(seen->optionsUsable);
    EXPECT_TRUE(seen->closedByEscape);
    // Once the list is closed the wizard must be free again, or it could not be used any more.
    EXPECT_FALSE(w->BlockingWindow());
    w->CloseModule();
}

TEST_F(SalesInvoicingWizardTest, RollBackStopsAtTheFirstInvoiceThatFails)
{
    // Each note gets its own invoice, which gives three to walk through: one that goes back, one
    // that fails and one that must not be reached.
    for (const char *n : {"N1", "N2", "N3"})
        test::writeInvoiceableNote(*s_db, {.numero = QString::fromLatin1(n), .agrupaAlbaranes = 1});
    TkvVE391 *w = wizard();
    auto left = std::make_shared<QStringList>();
    auto all = std::make_shared<QStringList>();
    invoiceAll(w, [this, left, all](TkvVE391A *list) {
        *all = test::ColumnValues(list->MainDataSet(), QStringLiteral("NumFactura"));
        // The middle invoice is refused: it reads as rolled back already.
        test::setSalesInvoiceColumns(*s_db, all->value(1), {{QStringLiteral("Estado"), 0}});
        // One Yes covers the whole walk: the question comes once for the list and not once per
        // invoice.
        boxes.answer(TfwScriptedMessages::result(mrYes));
        // The walk starts at the end of the list. The third invoice is rolled back, the second has
        // state 0 and is refused, and the first is never tried.
        list->RollBackAll();
        *left = test::ColumnValues(list->MainDataSet(), QStringLiteral("NumFactura"));
        closeAnswering(boxes, list);
    });
    // Asserted because the checks below use the numbers by position, and a shorter list would give
    // empty texts instead.
    ASSERT_EQ(all->size(), 3);
    // The last went back; the walk stopped at the second, the first untouched.
    EXPECT_EQ(*left, (QStringList {all->value(0), all->value(1)}));
    // The list and the table must agree. The third invoice is gone from both, so the failure of
    // the second did not undo the roll-back already made.
    EXPECT_FALSE(test::salesInvoiceNumbers(*s_db).contains(all->value(2)));
    EXPECT_TRUE(test::salesInvoiceNumbers(*s_db).contains(all->value(0)));
    w->CloseModule();
}

} // namespace
} // namespace talvo::sales
