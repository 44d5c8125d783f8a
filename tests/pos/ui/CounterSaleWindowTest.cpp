// The sale window offscreen on PostgreSQL: product taps summed on one line,
// the counter sale through a scripted cash desk into an invoice of the
// point-of-sale series with its cash movement and ticket, a cancelled
// payment, the refusals of "Pasar por Caja", the note it reopens, the lines'
// column-exit rule, the "Caja" windows and the tile panel's width.
#include <QAction>
#include <QTest>
#include <memory>
#include <utility>
#include <vector>

#include "framework/data/fwFields.h"
#include "framework/forms/ui/fwDesignClasses.h"
#include "framework/forms/queries/fwPresetFilters.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwClass.h"
#include "platform/dataset/core/DataSet.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "platform/pagereport/PageExpression.h"
#include "platform/print/Printers.h"
#include "platform/print/RawPrinter.h"
#include "pos/CounterSale.h"
#include "pos/PosServices.h"
#include "pos/kvVE302E.h"
#include "pos/kvVE302V.h"
#include "pos/ui/PosProgramPorts.h"
#include "pos/ui/TileBoard.h"
#include "pos/ui/kvOv010.h"
#include "pos/ui/kvTP303T.h"
#include "pos/ui/kvVE302FS.h"
#include "reports/PageFormatFunctions.h"
#include "reports/fwReportsXML.h"
#include "pos/ui/PosArea.h"
#include "pos/ui/kvTP303.h"
#include "sales/DeliveryNoteServices.h"
#include "sales/SalesServices.h"
#include "sales/dmAlbaranesVentas.h"
#include "sales/kvAlbaranesVentas.h"
#include "sales/ui/SalesFinders.h"
#include "sales/ui/SalesWindows.h"
#include "sales/ui/kvVE302C.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/SessionState.h"
#include "stock/ui/StockWindows.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/framework/forms/ui/ModalAnswers.h"
#include "tests/support/CounterSaleBuilders.h"
#include "tests/endtoend/LabelPrinter.h"
#include "tests/support/CurrencyLiteral.h"
#include "tests/support/PosTemplateBuilders.h"
#include "tests/support/RecordedWindowOpens.h"
#include "tests/support/SalesBuilders.h"
#include "tests/support/Unowned.h"

namespace talvo::pos {
namespace {

using sales::TpcEdicionAlbaranesVentas;
using testsupport::C;

// The fixture below takes this function as a template argument. The tests create the sale window
// by its name, "TkvTP303", and its commands open windows of the sales and stock areas, so all
// three areas are registered.
void registerSaleWindows()
{
    RegisterStockWindows();
    sales::RegisterSalesWindows();
    RegisterArea();
}

// The cash desk of the user's settings with one cash method, paying what
// the test scripts; the drawer pulses it was asked for.
class ScriptedCashDesk final : public sales::ISalesCashDeskOwner {
public:
    // Every user may use the desk, so no test here is stopped by the user's rights.
    void CheckUser(const QString &) override { }
    // Any code is found and handed back as the desk's own, with an active drawer, so the caption
    // recorded by CollectPayment shows which desk the sale really asked for.
    bool FindDesk(const QString &codigo, sales::TSalesCashDesk &desk) override
    {
        desk = {.Codigo = codigo,
            .CajonActivo = true,
            .DispositivoCajon = QStringLiteral("Tickets"),
            .CuentaCaja = QStringLiteral("57000001")};
        return true;
    }
    // With a single method, the amounts CollectPayment hands back are a list of one.
    QList<sales::TSalesPaymentMethod> PaymentMethods() override
    {
        return {{QStringLiteral("EFECTIVO"), QStringLiteral("EFECTIVO"), 0}};
    }
    bool CollectPayment(const QString &caption, const QList<sales::TSalesPaymentMethod> &, Currency total,
        QList<Currency> &out) override
    {
        // The request is noted before the answer, so a cancelled payment counts as asked too. The
        // amount is filled in even when the answer is false; the caller has to go by the result.
        asked << caption + QStringLiteral(" ") + total.toString(2);
        out = {paid};
        return accept;
    }

    // Enough for the totals paid in these tests, 24.20 for two units and 12.10 for one.
    Currency paid = C("30");
    bool accept = true;
    QStringList asked, drawers;
};

// The user's settings, the ticket and the customer display as recorded.
class RecordingPointOfSale final : public sales::ISalesPointOfSale, public sales::ISalesCustomerDisplay {
public:
    // The settings go out as a copy, so a test changes them before it opens the window that is to
    // use them.
    sales::TPointOfSaleSettings LoadSettings() override { return settings; }
    void PrintSimplifiedInvoice(const QString &numFactura) override { tickets << numFactura; }
    void Activate(bool) override { }
    void ShowWelcome() override { shown << QStringLiteral("welcome"); }
    void ShowLines(const QString &descripcion, const QString &importe) override
    {
        shown << descripcion + QStringLiteral(" ") + importe;
    }
    void ShowTotal(Currency total) override { shown << QStringLiteral("total ") + total.toString(2); }
    void Close() override { }

    // Written in lower case on purpose of the check: the payment caption is expected to say "C1".
    sales::TPointOfSaleSettings settings {.Caja = QStringLiteral("c1")};
    QStringList tickets, shown;
};

// The sale window runs against a real database, while payment, drawer, ticket and customer display
// end in the two recorders held by the fixture. Tests act through the window's commands, then read
// the stored notes, invoices and cash rows and compare them with what the recorders took down.
class CounterSaleWindowTest : public test::AreaWindowTest<CounterSaleWindowTest, registerSaleWindows> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("pos_sale_window")); }

    void SetUp() override
    {
        test::AreaWindowTest<CounterSaleWindowTest, registerSaleWindows>::SetUp();
        // The suite shares one database, so the sales of the test before are removed first; the
        // tests compare complete lists of notes and invoices.
        test::clearCounterSales(*s_db);
        test::writeCounterSaleMasters(*s_db);
        // The settings are read again once the masters are written, so the window does not work
        // with values loaded earlier.
        ReloadCompanySettings(m_conn.get());
        // A copy of the installed services is the starting point: what is not replaced below, the
        // invoicing among them, stays the program's own.
        sales::TDeliveryNoteServices services = sales::DeliveryNoteServices();
        m_previous = services;
        services.Display = test::Unowned<sales::ISalesCustomerDisplay>(&pos);
        services.PointOfSale = test::Unowned<sales::ISalesPointOfSale>(&pos);
        services.CashDesk = test::Unowned(&desk);
        // This captures the fixture, as the two recorders above are its members, so the services
        // must not stay installed after the test.
        services.OpenDrawer = [this](const QString &device) { desk.drawers << device; };
        sales::SalesServices::Replace(&sales::TSalesServices::deliveryNotes, services, "deliveryNotes");
    }

    void TearDown() override
    {
        // The program's services go back before the rest is taken down and before the recorders
        // are destroyed with the fixture.
        sales::SalesServices::Replace(&sales::TSalesServices::deliveryNotes, m_previous, "deliveryNotes");
        test::AreaWindowTest<CounterSaleWindowTest, registerSaleWindows>::TearDown();
    }

    // Without a key the window chooses by itself between a new sale and the last note in edition;
    // with one it opens that note.
    TkvTP303 *openSale(const QVariant &key = {}) { return open<TkvTP303>(QStringLiteral("TkvTP303"), key); }
    static TpcEdicionAlbaranesVentas *controllerOf(TkvTP303 *w) { return w->Controller(); }
    // Empty until the note is stored, which the first product tap does.
    static QString numero(TkvTP303 *w) { return w->Controller()->AlbaranesVentasCab->Numero->AsString(); }
    // A header still in insertion is a sale with nothing stored yet.
    static bool onNewSale(TkvTP303 *w)
    {
        return w->Controller()->AlbaranesVentasCab->State() == dataset::DataSetState::Insert;
    }
    // The command is found by its caption. The assertion ends only this helper, not the test that
    // called it, so a missing command shows as a failure here and then in the checks that follow.
    // Settling lets queued work finish before the test looks at the results.
    static void run(TkvTP303 *w, const char *command)
    {
        QAction *action = w->Command(QString::fromUtf8(command));
        ASSERT_TRUE(action) << command;
        action->trigger();
        test::settle();
    }

    ScriptedCashDesk desk;
    RecordingPointOfSale pos;
    // What the program installed (the area's own seams).
    sales::TDeliveryNoteServices m_previous;
};

TEST_F(CounterSaleWindowTest, TapsAndCashMakeAnInvoiceOfThePointOfSaleSeries)
{
    TkvTP303 *w = openSale();
    EXPECT_TRUE(onNewSale(w));
    EXPECT_EQ(w->Command(QStringLiteral("Pasar por Caja"))->shortcut(), QKeySequence(Qt::Key_F7));
    w->AddProductFromTile(QStringLiteral("P001"), C("1"));
    w->AddProductFromTile(QStringLiteral("P001"), C("1"));
    const QString note = numero(w);
    ASSERT_FALSE(note.isEmpty());
    // The parts are the note, its state, its invoice and its lines. State 0 with an empty invoice
    // is a sale in edition, and the two taps are one line of 2 units.
    EXPECT_EQ(test::counterSaleNotes(*s_db), QStringList {note + QStringLiteral("|0||P001 x 2")});

    run(w, "Pasar por Caja");
    // Each unit costs 10 plus 21 % VAT, 12.10, so two make 24.20.
    EXPECT_EQ(desk.asked, QStringList {QStringLiteral("Caja: C1 24.20")}) << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(desk.drawers, QStringList {QStringLiteral("Tickets")});
    const QStringList invoices = test::counterSaleInvoices(*s_db);
    ASSERT_EQ(invoices.size(), 1) << boxes.texts().join(u'\n').toStdString();
    const QString factura = invoices[0].section(u'|', 0, 0);
    // What follows the invoice number is the series, 5, and the total.
    EXPECT_EQ(invoices[0].section(u'|', 1), QStringLiteral("5|24.2"));
    // The same note now has state 2 and names the invoice; its line is unchanged.
    EXPECT_EQ(test::counterSaleNotes(*s_db), QStringList {note + QStringLiteral("|2|") + factura + "|P001 x 2"});
    EXPECT_EQ(test::counterSaleCashRows(*s_db).size(), 1);
    EXPECT_EQ(pos.tickets, QStringList {factura});
    // The next sale starts at once.
    EXPECT_TRUE(onNewSale(w));
    // The new sale has no number because nothing of it is stored yet.
    EXPECT_TRUE(numero(w).isEmpty());
    w->CloseModule();
}

TEST_F(CounterSaleWindowTest, ACancelledPaymentLeavesTheNoteAsItWas)
{
    desk.accept = false;
    TkvTP303 *w = openSale();
    w->AddProductFromTile(QStringLiteral("P001"), C("3"));
    const QString note = numero(w);
    const QStringList before = test::counterSaleNotes(*s_db);
    run(w, "Pasar por Caja");
    // The desk was asked once, so the sale stopped at the payment and not at an earlier refusal.
    EXPECT_EQ(desk.asked.size(), 1);
    EXPECT_EQ(test::counterSaleNotes(*s_db), before);
    EXPECT_TRUE(test::counterSaleInvoices(*s_db).isEmpty());
    EXPECT_TRUE(pos.tickets.isEmpty());
    // The window stays on the same note, ready to be paid again.
    EXPECT_EQ(numero(w), note);
    w->CloseModule();
}

TEST_F(CounterSaleWindowTest, PassingThroughCashRefusesANoteWithoutLinesOrInvoiced)
{
    test::FxSalesHeader invoiced;
    invoiced.numero = QStringLiteral("E-9");
    invoiced.serie = 5;
    // State 2 is an invoiced note, which is what the second case is refused for.
    invoiced.estado = 2;
    test::writeSalesDocument(*s_db, invoiced, {test::FxSalesLine {.linea = 10000}});
    const struct {
        QVariant key;
        const char *text;
    } cases[] = {{QVariant(), "Documento sin líneas"}, {QStringLiteral("E-9"), "Este documento ya esta facturado"}};
    for (const auto &k : cases) {
        // The messages add up over the test, so they are emptied for each case to be compared as a
        // complete list.
        boxes.messages.clear();
        TkvTP303 *w = openSale(k.key);
        run(w, "Pasar por Caja");
        EXPECT_EQ(boxes.texts(), QStringList {QString::fromUtf8(k.text)});
        // Both refusals come before the payment: the customer is not asked for money for a note
        // that cannot be invoiced.
        EXPECT_TRUE(desk.asked.isEmpty());
        w->CloseModule();
        test::settle();
    }
    EXPECT_TRUE(test::counterSaleInvoices(*s_db).isEmpty());
}

// The finders come preset on the point-of-sale series, written as its
// letter (series 5 is "E").
TEST_F(CounterSaleWindowTest, FindersArePresetOnThePointOfSaleSeriesLetter)
{
    TkvTP303 *w = openSale();
    const struct {
        const char *name;
        // Inside the lambdas, run is the fixture's static helper and not this field, so they need
        // no capture.
        std::function<void(TkvTP303 *)> run;
        QStringList presets;
    } cases[] = {
        {"pending to invoice", [](TkvTP303 *sale) { run(sale, "Pendiente de Facturar..."); },
            {"AlbaranesVentasCab.Estado=<Facturado", "AlbaranesVentasCab.Serie=E"}},
        {"by invoice", [](TkvTP303 *sale) { sale->FindByInvoice(); }, {"FacturasVentas.Serie=E"}},
    };
    for (const auto &k : cases) {
        // Shared with the handler, which fills it while the finder is open.
        auto seen = std::make_shared<QStringList>();
        {
            // The answer has to be in place before the command runs, because the finder is modal
            // and would otherwise wait for a user. The block ends the answering before the next
            // case.
            const test::DeferredContext finding = test::answerModals<sales::TkvSalesFinder>({[seen](auto *find) {
                // Each preset is written as table, field and expression. The first expected one
                // reads "=<Facturado" because its expression itself begins with "<". A finder
                // without presets leaves the list empty and fails the comparison.
                if (TfwFieldFilters *presets = PresetFiltersOf(find))
                    for (int i = 0; i < presets->Count(); ++i)
                        *seen << presets->GetItem(i)->TableName + u'.' + presets->GetItem(i)->FieldName + u'='
                                + presets->GetItem(i)->Expression;
                // Cancelling picks no note, so the window stays on its own sale for the next case.
                find->CloseWithResult(mrCancel);
            }});
            k.run(w);
            test::settle();
        }
        EXPECT_EQ(*seen, k.presets) << k.name;
    }
    w->CloseModule();
}

// An invoiced note reprints its ticket without the payment window; a note
// another window opened to reprice asks first.
TEST_F(CounterSaleWindowTest, ReprintAndRepricingOfANoteOpenedByKey)
{
    test::FxSalesHeader invoiced;
    invoiced.numero = QStringLiteral("E-9");
    invoiced.serie = 5;
    invoiced.estado = 2;
    test::writeSalesDocument(*s_db, invoiced, {test::FxSalesLine {.linea = 10000}});
    // The reprint must hand this very number to the ticket printer, as checked below.
    test::setSalesDocumentColumns(
        *s_db, test::FxSalesKind::DeliveryNote, invoiced.numero, 0, {{QStringLiteral("NumFactura"), "E000009"}});
    TkvTP303 *w = openSale(invoiced.numero);
    run(w, "Imprimir Factura Simplificada");
    EXPECT_EQ(pos.tickets, QStringList {QStringLiteral("E000009")});
    EXPECT_TRUE(desk.asked.isEmpty());
    w->CloseModule();
    test::settle();

    test::FxSalesHeader priced;
    priced.numero = QStringLiteral("E-1");
    priced.serie = 5;
    test::writeSalesDocument(*s_db, priced, {test::FxSalesLine {.linea = 10000, .precio = QStringLiteral("7")}});
    // The answer is queued before the window is shown, since the question comes up while it opens.
    boxes.answer(TfwScriptedMessages::result(mrYes));
    // The window is made by hand here, as openSale takes only a key: the link needs the command
    // too, and both must be set before ShowModule.
    auto *repriced = static_cast<TkvTP303 *>(CreateModule(QStringLiteral("TkvTP303")));
    repriced->Link()->KeyValue = priced.numero;
    repriced->Link()->Command = QStringLiteral("RecalcularTarifas");
    repriced->ShowModule();
    test::settle();
    EXPECT_TRUE(boxes.texts().contains(QStringLiteral("¿Desea actualizar los precios en las líneas?")));
    // The line was written at 7; after the Yes it has the product's price of 10.
    EXPECT_EQ(test::salesDocumentLineColumn(
                  *s_db, test::FxSalesKind::DeliveryNote, priced.numero, QStringLiteral("PrecioVenta")),
        QStringList {QStringLiteral("10.0000")});
    repriced->CloseModule();
}

// "Imprimir Factura..." asks in the invoice dialog of the point of sale,
// which collects the sale at the desk before invoicing it.
TEST_F(CounterSaleWindowTest, InvoiceDialogCollectsAtTheDesk)
{
    TkvTP303 *w = openSale();
    w->AddProductFromTile(QStringLiteral("P001"), C("1"));
    auto asked = std::make_shared<QStringList>();
    {
        // The handler runs inside the command, while the dialog is open: it notes the two flags
        // and then accepts the dialog, which does the invoicing.
        const test::DeferredContext answering = test::answerModals<sales::TkvVE302C>({[asked](sales::TkvVE302C *d) {
            *asked << (d->POSMode() ? QStringLiteral("TPV") : QStringLiteral("-"))
                   << (d->PasarPorCaja() ? QStringLiteral("caja") : QStringLiteral("-"));
            d->Execute();
        }});
        run(w, "Imprimir Factura...");
    }
    EXPECT_EQ(*asked, (QStringList {"TPV", "caja"})) << boxes.texts().join(u'\n').toStdString();
    // One unit at 10 plus 21 % VAT, asked for once.
    EXPECT_EQ(desk.asked, QStringList {QStringLiteral("Caja: C1 12.10")});
    EXPECT_EQ(test::counterSaleInvoices(*s_db).size(), 1) << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(test::counterSaleCashRows(*s_db).size(), 1);
    w->CloseModule();
}

// The window goes on with the note it showed last while that note is in
// edition, on a new line; once printed it starts a new sale instead.
TEST_F(CounterSaleWindowTest, OpensOnTheLastNoteOnlyWhileItIsInEdition)
{
    TkvTP303 *w = openSale();
    w->AddProductFromTile(QStringLiteral("P001"), C("1"));
    const QString note = numero(w);
    w->CloseModule();
    test::settle();

    w = openSale();
    // Nothing was invoiced or printed, so the note is still in edition and comes back.
    EXPECT_EQ(numero(w), note);
    EXPECT_EQ(controllerOf(w)->AlbaranesVentasLin->State(), dataset::DataSetState::Insert);
    w->CloseModule();
    test::settle();

    // Only the state changes between the second opening and the third, so the new sale can come
    // from nothing else.
    test::setSalesDocumentColumns(*s_db, test::FxSalesKind::DeliveryNote, note, 0, {{QStringLiteral("Estado"), 1}});
    w = openSale();
    EXPECT_TRUE(onNewSale(w));
    w->CloseModule();
}

TEST_F(CounterSaleWindowTest, LeavingAColumnOfANewLine)
{
    const struct {
        const char *name;
        bool quick;
        const char *column;
        // The test looks at the first character: "" keeps the product's price, while "0" is a text
        // like any other and sets a price of zero.
        const char *precio; // empty: the product's
        const char *unidadMedida;
        bool appended;
        const char *unidades;
    } cases[] = {
        {"quick mode appends after the quantity", true, "Cantidad", "", "", true, "1"},
        {"a price of zero appends nothing", true, "Cantidad", "0", "", false, "1"},
        {"without quick mode the quantity does nothing", false, "Cantidad", "", "", false, "1"},
        {"a unit of measure without quantity per unit takes one unit", false, "Producto", "", "KG", false, "1"},
    };
    for (const auto &k : cases) {
        // Set before the window opens, so each case starts in its own mode.
        pos.settings.ModoRapido = k.quick;
        TkvTP303 *w = openSale();
        TpcEdicionAlbaranesVentas *c = controllerOf(w);
        sales::TdcAlbaranesVentasLin *lin = c->AlbaranesVentasLin;
        lin->OpenAndAppend();
        lin->Producto->setAsString(QStringLiteral("P001"));
        // Units, quantity and quantity per unit are all set to zero, so the one unit expected
        // below can come only from leaving the column.
        if (*k.unidadMedida) {
            lin->Unidades->setAsCurrency(Currency());
            lin->Cantidad->setAsCurrency(Currency());
            lin->UnidadMedida->setAsString(QLatin1String(k.unidadMedida));
            lin->CantPorUnidadMedida->setAsCurrency(Currency());
        } else {
            lin->Unidades->setAsCurrency(C("1"));
        }
        if (*k.precio)
            lin->PrecioVenta->setAsCurrency(C(k.precio));
        // The count is a starting point and not assumed to be zero: the first case stores a line,
        // and a later window may open on that same note.
        const int stored = lin->DataSet()->RecordCount();
        w->LinesColExit(QLatin1String(k.column));
        // An appended line stores the one left and starts another.
        EXPECT_EQ(lin->DataSet()->RecordCount() - stored, k.appended ? 1 : 0) << k.name;
        // Either way a line is waiting: the one left, or the new one after it.
        EXPECT_EQ(lin->State(), dataset::DataSetState::Insert) << k.name;
        if (*k.unidadMedida) {
            EXPECT_EQ(lin->Unidades->AsCurrency(), C(k.unidades)) << k.name;
            // Only the units are filled in; the quantity stays at zero.
            EXPECT_EQ(lin->Cantidad->AsCurrency(), Currency()) << k.name;
        }
        // The waiting line is dropped so that closing the window does not have to deal with it.
        lin->Cancel();
        w->CloseModule();
        test::settle();
    }
}

TEST_F(CounterSaleWindowTest, CashMenuOpensTheCashDeskWindowsAndThePanelKeepsItsWidth)
{
    TkvTP303 *w = openSale();
    {
        // The windows opened inside this block are recorded and compared in the order of the menu
        // items.
        test::RecordedWindowOpens opens;
        for (const char *item : {"Cobro", "Pago", "Proceso", "Pendiente Arquear", "Arqueo"}) {
            // The items are looked up by caption among all the window's actions. A second action
            // with the same caption would add an opening and fail the comparison.
            for (QAction *action : w->findChildren<QAction *>())
                if (action->text() == QString::fromUtf8(item))
                    action->trigger();
        }
        test::settle();
        EXPECT_EQ(opens.opened, (QStringList {"TkvCX011=", "TkvCX012=", "TkvCX013=", "TkvCX021=", "TkvCX030="}));
    }
    auto *panel = w->findChild<layout::TfwDockPanel *>(QStringLiteral("fwDockPanelButtons"));
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->width(), kDockPanelButtonsDefaultWidth);
    // A fixed width goes past the panel's own limits, so closing the window meets a panel of only
    // 2 pixels; the next window must bring it back to the minimum.
    panel->setFixedWidth(2);
    w->CloseModule();
    test::settle();
    w = openSale();
    // Looked up again, because the earlier pointer belongs to the window that was closed.
    panel = w->findChild<layout::TfwDockPanel *>(QStringLiteral("fwDockPanelButtons"));
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->width(), kDockPanelButtonsMinimumWidth);
    w->CloseModule();
}

// The program's own seams at the counter: the desk pays by a scripted split
// of its payment window, the ticket prints on a PDF printer, the display
// and the drawer send their raw jobs to the recording spooler.
class RecordingSpooler final : public TRawPrintSpooler {
public:
    QString DefaultPrinterName() override { return QStringLiteral("Tickets"); }
    // No printer is reported busy, so no job is held back or left out on that account.
    bool IsPrinting(const QString &) override { return false; }
    void SendRaw(const QString &printerName, const QByteArray &bytes, const QString &) override
    {
        jobs.emplace_back(printerName, bytes);
    }
    // Jobs of all printers in the order they were sent; jobsOf separates them.
    std::vector<std::pair<QString, QByteArray>> jobs;
};

// The recorders of the base fixture give way to the program's own display, point of sale, cash
// desk and drawer, and the recording moves one level down: raw jobs to the spooler, printed pages
// to the test printer, and the payment window to a script. The base SetUp must run first, since it
// keeps the program's services that this one starts from.
class CounterSaleDevicesTest : public CounterSaleWindowTest {
protected:
    void SetUp() override
    {
        CounterSaleWindowTest::SetUp();
        // The masters are written a second time, now with a drawer on the printer "Tickets", so
        // that the pulse can be found among that printer's raw jobs.
        test::writeCounterSaleMasters(*s_db, {.drawer = QStringLiteral("Tickets")});
        test::clearPosTemplates(*s_db);
        test::writePosTemplateGroups(*s_db, QStringLiteral("Default"), {1000});
        // One group with one button, so the first tile of the board is the product P001.
        test::writePosTemplateButtons(*s_db, QStringLiteral("Default"), 1000, {1000}, QStringLiteral("P001"));
        TLineReportsXML formats;
        // The formats come from the source tree, so TALVO_SOURCE_DIR has to be set when the test
        // runs. If the import fails, the test body is not run.
        ASSERT_TRUE(formats.Import(
            qEnvironmentVariable("TALVO_SOURCE_DIR") + QStringLiteral("/data/TalvoReports.xml"), m_conn.get()));
        reports::InstallPageFormatGlobals();

        // The settings are stored under the active company's name; reading them back needs the
        // same name. They are saved before any window opens.
        TVE302E settings(kvRegistroEmpresaActiva().Nombre);
        settings.Values.Caja = QStringLiteral("C1");
        settings.Values.ImpresoraTickets = QStringLiteral("Tickets");
        settings.Values.VisorActivo = 1;
        settings.Values.ImpresoraVisor = QStringLiteral("Visor");
        settings.Values.MensajeVisor = QStringLiteral("Bienvenido");
        settings.Save();

        m_previousSpooler = SetRawPrintSpooler(spooler);
        // Both names used in the settings are listed as installed printers.
        m_previousNames = SetPrinterNamesSource([] { return QStringList {"Tickets", "Visor"}; });
        // This starts from the program's services and not from the ones the base fixture
        // installed, so OpenDrawer is the program's again and the pulse goes to the spooler.
        sales::TDeliveryNoteServices services = m_previous;
        services.Display = std::make_shared<TVE302Visor>(RawPrinterDisplayPort(), ProgramPosSession());
        services.PointOfSale = std::make_shared<TPosPointOfSale>(ProgramPosSession(), WindowAsk());
        services.CashDesk = std::make_shared<TPosCashDesk>(
            ProgramPosSession(), [paying = m_paying](const QString &caption, TPaymentSplit &split) {
                paying->asked << caption + u' ' + split.Total().toString(2);
                if (!paying->accept)
                    return false;
                // The amount goes in as text on the default method, as if typed, and the split's
                // own check decides: an empty message accepts the payment.
                split.SetAmountText(split.DefaultIndex(), paying->cash);
                return split.Validate().isEmpty();
            });
        sales::SalesServices::Replace(&sales::TSalesServices::deliveryNotes, services, "deliveryNotes");
    }
    void TearDown() override
    {
        // What SetUp put in place globally is undone here; the delivery note services are put back
        // by the base fixture.
        SetPrinterNamesSource(m_previousNames);
        SetRawPrintSpooler(m_previousSpooler);
        pagereport::SetEvGlobalResolver(nullptr);
        CounterSaleWindowTest::TearDown();
    }

    // The raw jobs of one printer, in order.
    QList<QByteArray> jobsOf(const char *printer) const
    {
        QList<QByteArray> jobs;
        for (const auto &job : spooler->jobs)
            if (job.first == QLatin1String(printer))
                jobs << job.second;
        return jobs;
    }
    // A tap on the first tile of a board.
    static void tap(TTileBoard *board)
    {
        // A real click in the middle of the cell, so the board's own mouse handling is tested too.
        QTest::mouseClick(board, Qt::LeftButton, Qt::NoModifier, board->CellRect(0, 0).center());
        test::settle();
    }

    struct Paying {
        // Text, since it stands for what the cashier types.
        QString cash = QStringLiteral("30");
        bool accept = true;
        QStringList asked;
    };
    std::shared_ptr<Paying> m_paying = std::make_shared<Paying>();
    std::shared_ptr<RecordingSpooler> spooler = std::make_shared<RecordingSpooler>();
    endtoend::WalkLabelPrinter printer;

private:
    std::shared_ptr<TRawPrintSpooler> m_previousSpooler;
    TPrinterNamesSource m_previousNames;
};

TEST_F(CounterSaleDevicesTest, TwoTapsAndThirtyInCashInvoiceTheSaleAndPrintItsTicket)
{
    TkvTP303 *w = openSale();
    auto *tiles = w->findChild<TkvTP303T *>();
    ASSERT_TRUE(tiles);
    // tap hits the first cell, so the board must hold just the expected button.
    ASSERT_EQ(tiles->ButtonsBoard()->Tiles().Count(), 1);
    EXPECT_EQ(tiles->ActionsBoard()->Tiles().Items(0).Caption, QStringLiteral("CAJA"));
    tap(tiles->ButtonsBoard());
    tap(tiles->ButtonsBoard());
    const QString note = numero(w);
    EXPECT_EQ(test::counterSaleNotes(*s_db), QStringList {note + QStringLiteral("|0||P001 x 2")});

    run(w, "Pasar por Caja");
    EXPECT_EQ(m_paying->asked, QStringList {QStringLiteral("Caja: C1 24.20")})
        << boxes.texts().join(u'\n').toStdString();
    const QStringList invoices = test::counterSaleInvoices(*s_db);
    ASSERT_EQ(invoices.size(), 1) << boxes.texts().join(u'\n').toStdString();
    const QString factura = invoices[0].section(u'|', 0, 0);
    EXPECT_EQ(invoices[0].section(u'|', 1), QStringLiteral("5|24.2"));
    // The cash row names the desk and the invoice and takes the amount due, 24.2, not the 30
    // handed over.
    EXPECT_EQ(
        test::counterSaleCashRows(*s_db), QStringList {QStringLiteral("C1|") + factura + QStringLiteral("|24.2")});
    // The ticket names its invoice.
    const QList<endtoend::WalkLabelPrinter::Job> tickets = printer.Jobs();
    // The ticket is printed as pages and the pulse is a raw job, so the same printer name is
    // counted separately here and below.
    ASSERT_EQ(tickets.size(), 1);
    EXPECT_EQ(tickets[0].printer, QStringLiteral("Tickets"));
    EXPECT_TRUE(tickets[0].pages.join(u' ').contains(factura)) << tickets[0].pages.join(u'\n').toStdString();
    // One drawer pulse; the display's welcome, the line and the total.
    EXPECT_EQ(jobsOf("Tickets").size(), 1);
    const QList<QByteArray> shown = jobsOf("Visor");
    // Three is the least; the display may be written to more often.
    ASSERT_GE(shown.size(), 3);
    EXPECT_TRUE(shown.first().contains("Bienvenido"));
    bool line = false, total = false;
    for (const QByteArray &job : shown) {
        // The jobs are searched rather than compared in order, but the total's label and its
        // amount must be in the same job. The display writes the amount with a decimal comma.
        line = line || job.contains("Producto P001");
        total = total || (job.contains("     T O T A L") && job.contains("24,20"));
    }
    EXPECT_TRUE(line);
    EXPECT_TRUE(total);
    // The next sale starts at once.
    EXPECT_TRUE(onNewSale(w));
    w->CloseModule();
}

TEST_F(CounterSaleDevicesTest, ACancelledPaymentOnTheCashTileChangesNothing)
{
    m_paying->accept = false;
    TkvTP303 *w = openSale();
    auto *tiles = w->findChild<TkvTP303T *>();
    ASSERT_TRUE(tiles);
    tap(tiles->ButtonsBoard());
    const QString note = numero(w);
    const QStringList before = test::counterSaleNotes(*s_db);
    // The first action tile is "CAJA", so this pays from the board instead of the menu command.
    tap(tiles->ActionsBoard());
    EXPECT_EQ(m_paying->asked.size(), 1) << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(test::counterSaleNotes(*s_db), before);
    EXPECT_TRUE(test::counterSaleInvoices(*s_db).isEmpty());
    EXPECT_EQ(printer.JobCount(), 0);
    EXPECT_EQ(numero(w), note);
    // The tile must not stay marked after the cancelled payment.
    EXPECT_FALSE(tiles->ActionsBoard()->Tiles().Items(0).IsSelected());
    w->CloseModule();
}

// "Configurar TPV": the user's settings edited in "Opciones TPV" take
// effect on the open sale at once.
TEST_F(CounterSaleDevicesTest, ConfiguringThePointOfSaleAppliesTheSettingsAtOnce)
{
    // The rights are changed on a copy and set again, so the user's other rights stay as they
    // were.
    UserSessionRights rights = State().UserRights();
    rights.restrictedAreaAccess = true;
    State().SetUserRights(rights);
    TkvTP303 *w = openSale();
    // The salesman is not required at first, so the change seen below comes from the dialog.
    ASSERT_FALSE(w->Controller()->SalesmanRequired());
    {
        const test::DeferredContext editing = test::answerModals<TkvVE302FS>({[](TkvVE302FS *options) {
            // The dialog's values are read, changed in two places and put back whole, so the other
            // settings are saved as they were.
            TPosSettingsValues values = options->Values();
            values.VendedorObligatorio = true;
            values.Caja = QStringLiteral("C2");
            options->SetValues(values);
            options->Execute();
        }});
        run(w, "Configurar TPV");
    }
    EXPECT_TRUE(w->Controller()->SalesmanRequired()) << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(w->Controller()->CashDeskCode(), QStringLiteral("C2"));
    // Read anew from the stored settings: the change is saved and not only applied to the open
    // window.
    EXPECT_EQ(TVE302E(kvRegistroEmpresaActiva().Nombre).Values.Caja, QStringLiteral("C2"));
    w->CloseModule();
}

// "Configurar Botones" is behind the restricted area; the template's groups
// edited there show on the tiles once its window closes.
TEST_F(CounterSaleDevicesTest, ConfiguringTheButtonsNeedsTheRightAndReloadsTheTiles)
{
    TkvTP303 *w = openSale();
    auto *tiles = w->findChild<TkvTP303T *>();
    ASSERT_TRUE(tiles);
    ASSERT_EQ(tiles->GroupsBoard()->Tiles().Count(), 1);
    // Sets the right, runs the command and returns how many times the groups window opened.
    const auto configure = [this, w](bool right) {
        UserSessionRights rights = State().UserRights();
        rights.restrictedAreaAccess = right;
        State().SetUserRights(rights);
        auto opened = std::make_shared<int>(0);
        {
            const test::DeferredContext editing = test::answerModals<TkvOv010G>({[opened](TkvOv010G *groups) {
                ++*opened;
                // The second group is written straight to the database while the window is open,
                // and the window is then cancelled, so the tiles must be read again whatever its
                // result.
                test::writePosTemplateGroups(*s_db, QStringLiteral("Default"), {2000});
                groups->CloseWithResult(mrCancel);
            }});
            run(w, "Configurar Botones");
        }
        return *opened;
    };
    // Without the right the window does not open, so the handler does not run and no group is
    // added. This case goes first to leave one group for the next.
    EXPECT_EQ(configure(false), 0);
    EXPECT_EQ(tiles->GroupsBoard()->Tiles().Count(), 1);
    EXPECT_EQ(configure(true), 1) << boxes.texts().join(u'\n').toStdString();
    // Groups 1000 and 2000, shown without opening the sale again.
    EXPECT_EQ(tiles->GroupsBoard()->Tiles().Count(), 2);
    w->CloseModule();
}

} // namespace
} // namespace talvo::pos
