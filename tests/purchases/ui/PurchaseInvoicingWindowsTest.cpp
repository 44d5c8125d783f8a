// The purchase invoicing, roll-back and posting wizards and the bills of an
// invoice offscreen on a database: the checks before anything is written,
// several notes into one invoice and back, the states each wizard lists,
// the shared posting accounts and the defaults of a new bill.
#include <QPushButton>

#include "framework/data/fwContext.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwMemData.h"
#include "platform/dataset/core/DatabaseError.h"
#include "platform/dataset/core/DataSet.h"
#include "purchases/dmAlbaranesCompras.h"
#include "purchases/dmFacturasCompras.h"
#include "purchases/ui/PurchaseWindows.h"
#include "purchases/ui/kvPV302.h"
#include "purchases/ui/kvPV302C.h"
#include "purchases/ui/kvPV391.h"
#include "purchases/ui/kvPV402.h"
#include "purchases/ui/kvPV405.h"
#include "purchases/ui/kvPV412.h"
#include "purchases/ui/kvPV413.h"
#include "purchases/kvPV420.h"
#include "reports/ui/fwModLRep.h"
#include "tests/framework/forms/ui/FindWindowTestSupport.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/framework/forms/ui/ModalAnswers.h"
#include "tests/support/LedgerBuilders.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/PurchaseBuilders.h"
#include "treasury/dmEfectos.h"

namespace talvo::purchases {
namespace {

// Fixture for the wizards and the bills window. Each test begins with the invoicing masters, a
// company, a small chart of accounts, the fiscal year 2024 and two suppliers; the notes and
// invoices with dates of their own are dated within that year.
class PurchaseInvoicingWindowsTest
    : public test::AreaWindowTest<PurchaseInvoicingWindowsTest, RegisterPurchaseWindows> {
protected:
    using Base = test::AreaWindowTest<PurchaseInvoicingWindowsTest, RegisterPurchaseWindows>;
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("purchase_invoicing_windows")); }
    void SetUp() override
    {
        Base::SetUp();
        s_db->clearTables({QStringLiteral("_ModulesUser"), QStringLiteral("_Modules")});
        test::writePurchaseInvoicingMasters(*s_db);
        test::writeCompany(*s_db, {});
        // The settings are loaded only after the company row has been written, because they are
        // read from the database at this point.
        ReloadCompanySettings(m_conn.get());
        test::writeSmallChart(*s_db);
        test::writeFiscalYear(*s_db, {.year = 2024, .entryCounter = 0});
        // The account and bank given here come back in the defaults of a new bill. Supplier 2 is
        // there so that a selection can mix two suppliers.
        test::writeSupplier(*s_db, {.account = QStringLiteral("40000001"), .bank = QStringLiteral("07")});
        test::writeSupplier(
            *s_db, {.code = 2, .name = QStringLiteral("Otro Proveedor"), .account = QStringLiteral("40000002")});
    }
    void TearDown() override
    {
        // The settings loaded in SetUp outlive the fixture object, so they are dropped before the
        // next test.
        ClearCompanySettings();
        Base::TearDown();
    }

    // Writes a note with a single line of 100 and makes it ready to invoice. That takes two steps,
    // one for the header, with the form of payment and the supplier to invoice, and one for the
    // lines. The second argument is used both as the note's supplier and as the one invoiced.
    static void note(const char *numero, int frarProveedor = 1)
    {
        test::FxPurchaseHeader h;
        h.numero = QString::fromLatin1(numero);
        h.fecha = QDate(2024, 1, 20);
        h.proveedor = frarProveedor;
        test::FxPurchaseLine l;
        // The line names no product, so the test needs none in the database.
        l.producto.clear();
        l.importe = QStringLiteral("100");
        l.precio = QStringLiteral("100");
        test::writePurchaseDocument(*s_db, h, {l});
        test::readyPurchaseNoteToInvoice(*s_db, h.numero, QStringLiteral("30D"), frarProveedor);
        test::readyPurchaseNoteLinesToInvoice(*s_db, h.numero);
    }

    // Opens a wizard, moves on one page and selects every row it lists. The class name must be the
    // one of W, since it alone decides which window is created. The events are settled before
    // SelectAll so that the list page is ready.
    template<class W> W *wizard(const char *className)
    {
        auto *w = open<W>(QString::fromLatin1(className));
        w->NextButton()->click();
        test::settle();
        w->SelectAll();
        return w;
    }

    // Writes straight into the dataset behind the wizard's last options, as typing there would.
    // The name must be one of its fields.
    static void setOption(TkvPV391 *w, const QString &name, const QVariant &value)
    {
        w->FinishOptions()->FindField(name)->SetValue(value);
    }

    // Collects the numbers in the order of the wizard's query, so the comparisons check the order
    // as well as the selection. The query is left at its end.
    static QStringList listed(TfwModuleQueryWizard *w)
    {
        QStringList numbers;
        dataset::DataSet *q = w->RunMaker()->GetQuery();
        for (q->First(); !q->Eof(); q->Next())
            numbers << q->FieldByName(QStringLiteral("Numero"))->AsString();
        return numbers;
    }
};

// A missing number or date, or notes to invoice to two suppliers: an
// information box, a silent stop and nothing written.
TEST_F(PurchaseInvoicingWindowsTest, InvoicingChecksComeBeforeAnyWrite)
{
    // Each case breaks one condition and keeps the others valid, so the message can come from that
    // check alone. A number of two blanks counts as missing, and a second supplier of 1 means both
    // notes belong to the same one.
    const struct {
        const char *name;
        QString numero;
        QDate fecha;
        int secondSupplier;
        QString message;
    } cases[] = {
        {"no number", QStringLiteral("  "), QDate(2024, 1, 31), 1,
            QStringLiteral("Debe rellenar el campo Numero de Factura.")},
        {"no date", QStringLiteral("PRV-1"), QDate(), 1, QStringLiteral("Debe rellenar el campo Fecha Factura.")},
        {"two suppliers", QStringLiteral("PRV-1"), QDate(2024, 1, 31), 2,
            QStringLiteral("Solo es posible seleccionar albaranes de un solo proveedor.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        test::writePurchaseInvoicingMasters(*s_db);
        note("N1");
        note("N2", c.secondSupplier);
        auto *w = wizard<TkvPV391>("TkvPV391");
        ASSERT_EQ(listed(w), (QStringList {QStringLiteral("N1"), QStringLiteral("N2")}));
        setOption(w, QStringLiteral("NumeroFra"), c.numero);
        // A missing date is handed over as a null value, not as a variant that holds an invalid
        // date.
        setOption(w, QStringLiteral("FechaFras"), c.fecha.isValid() ? QVariant(c.fecha) : QVariant());
        // Whatever was shown while the wizard opened is dropped, so that exactly one box is
        // expected from the run.
        boxes.messages.clear();
        EXPECT_THROW(w->ProcessSelected(), dataset::Abort);
        EXPECT_EQ(boxes.texts(), QStringList {c.message});
        EXPECT_TRUE(test::purchaseInvoicePostings(*s_db).isEmpty());
        // Each row reads number, state and invoice. State 0 with nothing after the last bar means
        // that the note was left as it was.
        EXPECT_EQ(
            test::purchaseNoteInvoiceRows(*s_db), (QStringList {QStringLiteral("N1|0|"), QStringLiteral("N2|0|")}));
        w->Free();
    }
}

// The supplier's number and date are never taken from the last run.
TEST_F(PurchaseInvoicingWindowsTest, RestoredOptionsLeaveNumberAndDateEmpty)
{
    auto *w = open<TkvPV391>(QStringLiteral("TkvPV391"));
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Facturar Albaranes Compra"));
    setOption(w, QStringLiteral("NumeroFra"), QStringLiteral("PRV-1"));
    setOption(w, QStringLiteral("FechaFras"), QDate(2024, 1, 31));
    // Saving and restoring happen in the same window with both options filled. The restore must
    // therefore clear them actively; simply not loading them would leave PRV-1 and the date in
    // place.
    w->SaveUserValues();
    w->RestoreUserValues();
    EXPECT_TRUE(w->NumeroFra().isEmpty());
    EXPECT_TRUE(w->FechaFras().isNull());
    w->Free();
}

// Three notes of one supplier become one invoice with its payable, shown in
// the invoice card; the roll-back wizard undoes it.
TEST_F(PurchaseInvoicingWindowsTest, ThreeNotesBecomeOneInvoiceAndGoBack)
{
    for (const char *numero : {"N1", "N2", "N3"})
        note(numero);
    auto *w = wizard<TkvPV391>("TkvPV391");
    setOption(w, QStringLiteral("NumeroFra"), QStringLiteral("PRV-77"));
    setOption(w, QStringLiteral("FechaFras"), QDate(2024, 1, 31));
    QString shown;
    QString caller;
    // Registered before the run because the invoice card opens modally inside ProcessSelected,
    // which does not return until the card is closed. What the test wants to know about the card
    // is copied out here, as the card is gone afterwards.
    const test::DeferredContext answering = test::answerModals<TkvPV402>({[&shown, &caller, this](TkvPV402 *card) {
        shown = card->Invoices()->Numero->AsString();
        caller = card->Link()->CallerValue;
        // The caller value "Facturando" makes the card ask about posting when it closes, so the
        // answer has to be waiting before CloseModule.
        boxes.answer(TfwScriptedMessages::result(mrNo));
        card->CloseModule();
    }});
    w->ProcessSelected();
    const QStringList invoices = test::purchaseInvoicePostings(*s_db);
    // Everything that follows relies on there being exactly one invoice, so the test stops here if
    // the notes were split.
    ASSERT_EQ(invoices.size(), 1);
    ASSERT_EQ(w->ListaFacturas()->RecordCount(), 1);
    w->ListaFacturas()->First();
    const QString numero = w->ListaFacturas()->FieldByName(QStringLiteral("NumFactura"))->AsString();
    EXPECT_EQ(w->ListaFacturas()->FieldByName(QStringLiteral("NombreProveedor"))->AsString(),
        QStringLiteral("Proveedor de Pruebas"));
    // The invoice in the wizard's result list and the one shown in the card must be the same.
    EXPECT_EQ(shown, numero);
    EXPECT_EQ(caller, QStringLiteral("Facturando"));
    EXPECT_EQ(test::purchaseInvoiceColumn(*s_db, numero, QStringLiteral("FraProveedor")), QStringLiteral("PRV-77"));
    // Every note has moved from state 0 to 2 and carries the number of the common invoice.
    EXPECT_EQ(test::purchaseNoteInvoiceRows(*s_db),
        (QStringList {
            QStringLiteral("N1|2|") + numero, QStringLiteral("N2|2|") + numero, QStringLiteral("N3|2|") + numero}));
    const QStringList bills = test::purchaseInvoiceBillRows(*s_db, numero);
    // Three notes give one bill, not one each.
    ASSERT_EQ(bills.size(), 1);
    EXPECT_EQ(bills.at(0).section(u'|', 0, 1), QStringLiteral("1|PRV-77"));
    // Three lines of 100 make 300, and with 21 % on top 363. The amount is compared as a number,
    // apart from the text parts before it.
    EXPECT_DOUBLE_EQ(bills.at(0).section(u'|', 2).toDouble(), 363.0);
    // The number belongs to that invoice only.
    EXPECT_TRUE(w->NumeroFra().isEmpty());
    w->Free();

    auto *back = wizard<TkvPV412>("TkvPV412");
    // The invoice made above is the only one in the database, so selecting all rows rolls back
    // just that one.
    EXPECT_EQ(listed(back), QStringList {numero});
    boxes.messages.clear();
    back->ProcessSelected();
    // The wizard shows nothing but its closing message; a confirmation question would appear in
    // this list too.
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("Retroceso Finalizado Correctamente")});
    EXPECT_TRUE(test::purchaseInvoiceBillRows(*s_db, numero).isEmpty());
    // The notes must be below state 2, which is what counts as invoiced. The check leaves open
    // whether they end in 0 or 1.
    for (const QString &row : test::purchaseNoteInvoiceRows(*s_db))
        EXPECT_LT(row.section(u'|', 1, 1).toInt(), 2) << row.toStdString();
    back->Free();
}

// "Facturar..." on the note card asks the supplier's number and date, preset
// with the note's, invoices the note alone and shows the new invoice; the
// note is then invoiced and cannot be invoiced again.
TEST_F(PurchaseInvoicingWindowsTest, NoteCardInvoicesItsNote)
{
    note("N1");
    auto *card = open<TkvPV302>(QStringLiteral("TkvPV302"), QStringLiteral("N1"));
    ASSERT_TRUE(card->Command(QStringLiteral("Facturar..."))->isEnabled());
    QString preset;
    QString shown;
    // InvoiceNote opens two modal windows one after the other, first the dialog and then the new
    // invoice. Both handlers have to be in place before it is called.
    const test::DeferredContext asking = test::answerModals<TkvPV302C>({[&preset](TkvPV302C *dialog) {
        // Read before anything is entered, so it is the dialog's own preset. The test types only
        // the number and lets the note's date of 20 January stand.
        preset = dialog->FechaFactura().toString(Qt::ISODate);
        dialog->SetNumeroFactura(QStringLiteral("PRV-5"));
        dialog->Execute();
    }});
    const test::DeferredContext showing = test::answerModals<TkvPV402>({[&shown, this](TkvPV402 *invoice) {
        shown = invoice->Invoices()->Numero->AsString();
        boxes.answer(TfwScriptedMessages::result(mrNo));
        invoice->CloseModule();
    }});
    card->InvoiceNote();
    EXPECT_EQ(preset, QStringLiteral("2024-01-20"));
    // The number seen in the card is checked against the one stored in the note, which ties the
    // window shown to the invoice really made.
    const QStringList notes = test::purchaseNoteInvoiceRows(*s_db);
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes.at(0), QStringLiteral("N1|2|") + shown);
    EXPECT_EQ(test::purchaseInvoiceColumn(*s_db, shown, QStringLiteral("FraProveedor")), QStringLiteral("PRV-5"));
    // Read from the card that was open all along: it has to reload its note after invoicing, or
    // the command checked next would stay enabled on the old state.
    EXPECT_EQ(card->Controller()->Cab->Estado->AsInteger(), 2);
    EXPECT_FALSE(card->Command(QStringLiteral("Facturar..."))->isEnabled());
    card->Free();
}

// Roll-back lists invoiced, edited and posted invoices; posting the first two.
TEST_F(PurchaseInvoicingWindowsTest, WizardsListTheirStates)
{
    // One invoice for each state, numbered after it, so the lists below can be read as lists of
    // states. FC0 must appear in neither wizard.
    for (int estado : {0, 1, 2, 3})
        test::writePurchaseInvoice(*s_db, {.numero = QStringLiteral("FC%1").arg(estado), .estado = estado});
    auto *rollBack = wizard<TkvPV412>("TkvPV412");
    EXPECT_EQ(rollBack->ModuleCaption(), QStringLiteral("Retroceso de Facturas Compras"));
    EXPECT_EQ(listed(rollBack), (QStringList {QStringLiteral("FC1"), QStringLiteral("FC2"), QStringLiteral("FC3")}));
    rollBack->Free();
    auto *posting = wizard<TkvPV413>("TkvPV413");
    EXPECT_EQ(posting->ModuleCaption(), QStringLiteral("Asiento Facturas Compras"));
    // FC3 is already posted, so it can be rolled back but not posted a second time.
    EXPECT_EQ(listed(posting), (QStringList {QStringLiteral("FC1"), QStringLiteral("FC2")}));
    EXPECT_EQ(posting->UserButton()->text(), QStringLiteral("Parametros Asiento"));
    posting->Free();
}

// The three accounts start at their defaults and, once changed, are what
// every user of the window posts with.
TEST_F(PurchaseInvoicingWindowsTest, PostingAccountsAreSharedByEveryUser)
{
    auto *w = open<TkvPV413>(QStringLiteral("TkvPV413"));
    // Nothing has been written for this window yet, so the read falls back on the defaults.
    const kvAsientoCompras::TAsientoParametros defaults = w->ReadParameters();
    EXPECT_EQ(defaults.CuentaPPago, QStringLiteral("76530001"));
    EXPECT_EQ(defaults.CuentaFinan, QStringLiteral("66900001"));
    EXPECT_EQ(defaults.CuentaSuplidos, QStringLiteral("40700001"));
    // All three accounts differ from their defaults, so a field that was not saved would show up
    // in the comparison below.
    kvAsientoCompras::TAsientoParametros changed;
    changed.CuentaPPago = QStringLiteral("76500009");
    changed.CuentaFinan = QStringLiteral("66900009");
    changed.CuentaSuplidos = QStringLiteral("40700009");
    w->WriteParameters(changed);
    w->Free();
    // The current user is global to the process. It is raised by one to act as somebody else and
    // put back at the end, so that later tests run as the original user.
    const int user = CurrentUserId;
    CurrentUserId = user + 1;
    auto *other = open<TkvPV413>(QStringLiteral("TkvPV413"));
    // Compares the whole set at once. The second window is a new one, so the values must come from
    // storage and not from the first window.
    EXPECT_EQ(other->ReadParameters(), changed);
    other->Free();
    CurrentUserId = user;
}

// A bill added to an invoice takes the invoice's and supplier's data; the
// payment account's number only when the invoice names one.
TEST_F(PurchaseInvoicingWindowsTest, NewBillTakesTheInvoicesDefaults)
{
    const struct {
        const char *ctaPago;
        const char *ccc;
    } cases[] = {{"BANCO1", "20770024003102575766"}, {"", ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ctaPago);
        test::writePurchaseInvoice(*s_db,
            {.numero = QStringLiteral("FC9"),
                .fechaFra = QDate(2024, 2, 10),
                .fraProveedor = QStringLiteral("PRV-9"),
                .formaPago = QStringLiteral("30D"),
                .serie = 2,
                .ctaPago = QString::fromLatin1(c.ctaPago),
                .moneda = QStringLiteral("EUR")});
        auto *w = open<TkvPV405>(QStringLiteral("TkvPV405"), QStringLiteral("FC9"));
        EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Efectos"));
        TdcEfectos *bill = w->Bills();
        // Append alone fills in the defaults. The bill is never posted, so the checks below see it
        // as the user would before typing.
        bill->Append();
        EXPECT_EQ(bill->Cartera->AsInteger(), 1);
        EXPECT_EQ(bill->Factura->AsString(), QStringLiteral("FC9"));
        EXPECT_EQ(bill->Documento->AsString(), QStringLiteral("PRV-9"));
        EXPECT_EQ(bill->Serie->AsInteger(), 2);
        // The account, the bank and the name come from supplier 1 as written in SetUp, not from
        // the invoice.
        EXPECT_EQ(bill->Cuenta->AsString(), QStringLiteral("40000001"));
        EXPECT_EQ(bill->Banco->AsString(), QStringLiteral("07"));
        EXPECT_EQ(bill->ClienteProveedor->AsInteger(), 1);
        EXPECT_EQ(bill->Nombre->AsString(), QStringLiteral("Proveedor de Pruebas"));
        EXPECT_EQ(bill->Moneda->AsString(), QStringLiteral("EUR"));
        // Both dates are the invoice's own, 10 February. No days are added for the form of payment
        // 30D at this point.
        EXPECT_EQ(bill->FechaVto->AsDateTime().date(), QDate(2024, 2, 10));
        EXPECT_EQ(bill->FechaFra->AsDateTime().date(), QDate(2024, 2, 10));
        EXPECT_EQ(bill->FormaPago->AsString(), QStringLiteral("30D"));
        EXPECT_EQ(bill->Conforme->AsInteger(), 1);
        EXPECT_EQ(bill->Situacion->AsInteger(), 0);
        // The amount is not taken over from the invoice; a new bill starts at zero.
        EXPECT_EQ(bill->ImportePdte->AsCurrency(), Currency());
        EXPECT_EQ(bill->CCC->AsString(), QString::fromLatin1(c.ccc));
        // Drops the bill before the window goes, so the next case again starts without one.
        bill->Cancel();
        w->Free();
    }
}

// The journals' rows: an invoice with withholding totals more than its own
// total by what was withheld, and in local currency to the company's
// decimals; an invoice of three VAT types is three VAT journal lines.
TEST_F(PurchaseInvoicingWindowsTest, JournalsTotalWithoutWithholdingAndListEachVatRow)
{
    // The total of 106 is 100 plus 21 of VAT less 15 withheld. The journal adds the 15 back and
    // must show 121.
    test::writePurchaseInvoice(*s_db,
        {.numero = QStringLiteral("FC1"),
            .importeNeto = QStringLiteral("100"),
            .totalFactura = QStringLiteral("106"),
            .importeIVA = QStringLiteral("21"),
            .importeIRPF = QStringLiteral("15"),
            .cotizacion = 1.33333});
    // Base plus VAT gives 121, 55 and 10.4, one total for each journal line. The rows are written
    // on their own and do not add up to the 21 in the header, so the two journals are told apart
    // by their results.
    for (const auto &[tipo, base, cuota] :
        {std::tuple {"GENERAL", "100", "21"}, std::tuple {"REDUCIDO", "50", "5"}, std::tuple {"SUPER", "10", "0.4"}})
        test::writePurchaseInvoiceVat(*s_db,
            {.numero = QStringLiteral("FC1"),
                .tipo = QLatin1String(tipo),
                .base = QLatin1String(base),
                .cuotaIVA = QLatin1String(cuota)});
    // Runs a report window and returns the chosen columns of its query, one text for each row. The
    // class must be a lines report, since the result of CreateModule is cast without a check.
    const auto rows = [](const char *className, const QStringList &columns) {
        auto *w = static_cast<reports::TfwModuleLinesReport *>(CreateModule(QString::fromLatin1(className)));
        w->ShowModule();
        test::settle();
        w->StartReport(3);
        test::settle();
        QStringList out;
        TfwQuery *q = w->Report()->Maker()->QueryData();
        for (q->First(); !q->Eof(); q->Next()) {
            QStringList cells;
            // QString::number keeps six significant digits by default, so 161.33 comes out as it
            // is while an unrounded 161.33293 would read 161.333 and fail.
            for (const QString &column : columns)
                cells << QString::number(q->FieldByName(column)->AsFloat());
            out << cells.join(u'|');
        }
        // The query belongs to the report window, so its rows have been copied to text before the
        // window is freed.
        w->Free();
        test::settle();
        return out;
    };
    // 121 * 1.33333 = 161.33293, to two decimals.
    EXPECT_EQ(rows("TkvPV420", {QStringLiteral("_TotalFra"), QStringLiteral("_TotalFraDL")}),
        QStringList {QStringLiteral("121|161.33")});
    QStringList vat = rows("TkvPV421", {QStringLiteral("_Total")});
    // Sorted as text, which puts 10.4 before 121 and 121 before 55. The check thus does not depend
    // on the order of the journal's lines.
    vat.sort();
    EXPECT_EQ(vat, (QStringList {QStringLiteral("10.4"), QStringLiteral("121"), QStringLiteral("55")}));

    // Records the windows that would be opened, so the drill-down can be checked without a real
    // invoice card.
    test::RecordedWindowOpener recorder;
    TqrDiarioIVA report(SessionConnection, SessionContext());
    report.DoDrillDown(nullptr, nullptr, QVariantList {QStringLiteral("FC1")});
    // A null key must open nothing. The single entry counted below is the one from the call
    // before.
    report.DoDrillDown(nullptr, nullptr, QVariant());
    ASSERT_EQ(recorder.opened.size(), 1);
    EXPECT_EQ(std::get<0>(recorder.opened[0]), QStringLiteral("TkvPV402"));
    // The drill-down receives its key as a list but passes the bare invoice number on to the card.
    EXPECT_EQ(std::get<1>(recorder.opened[0]), QVariant(QStringLiteral("FC1")));
}

} // namespace
} // namespace talvo::purchases
