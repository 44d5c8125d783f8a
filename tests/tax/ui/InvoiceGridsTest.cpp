// The windows of one invoice's detail rows offscreen: its SII log, VAT
// lines, cash-basis lines, bills and PDF, each on the card's header or on
// one of its own.
#include <QDir>
#include <QFile>
#include <QVariantList>

#include "accounting/dmLDGFacturas.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwLinkedFiles.h"
#include "framework/util/fwServices.h"
#include "platform/core/MessageError.h"
#include "platform/dataset/core/DataSet.h"
#include "tax/kvLDG561Details.h"
#include "tax/ui/kvLDG561C.h"
#include "tax/ui/kvLDG561CI.h"
#include "tax/ui/kvLDG561L.h"
#include "tax/ui/kvLDG561LS.h"
#include "tax/ui/kvLDG561V.h"
#include "tests/support/TreasuryBuilders.h"
#include "tests/tax/ui/TaxWindowTest.h"
#include "treasury/dmEfectos.h"

namespace talvo {
namespace {

// Flattens the dataset to one string a row, the fields joined by a bar in the order asked. The
// rows keep the dataset's own order, so a comparison with the result checks sorting as well as
// content. The cursor is left at the end, so a caller that needs a current row has to move it
// again.
QStringList rowsOf(dataset::DataSet *rows, const QStringList &fields)
{
    QStringList out;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        QStringList values;
        for (const QString &f : fields)
            values << rows->FieldByName(f)->AsString();
        out << values.join(u'|');
    }
    return out;
}

// Amounts are given as text, so a value such as 126.20 reaches Currency without passing through a
// binary floating-point literal.
Currency money(const char *text)
{
    return Currency::parse(QString::fromLatin1(text));
}

// Keeps one invoice header of its own and hands it to the grids as their master. A test can
// therefore change the header, by its EntryAmount or by selecting another invoice, while the grid
// stays open.
class InvoiceGridsTest : public test::TaxWindowTest<InvoiceGridsTest> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("tax_invoice_grids")); }
    void SetUp() override
    {
        // The base class goes first because the header below is created on the connection that the
        // base holds.
        test::TaxWindowTest<InvoiceGridsTest>::SetUp();
        m_header = TfwDataComponent::Create<TdcLDGFacturasCab>(
            nullptr, QStringLiteral("LDGFacturasCab"), m_conn.get(), SessionContext());
    }
    void TearDown() override
    {
        // The header has no owner, so the fixture deletes it, and does so before the base tears
        // down what it was created on.
        delete m_header;
        test::TaxWindowTest<InvoiceGridsTest>::TearDown();
    }
    // The card's header on the invoice, as the card hands it to its grids.
    TdcLDGFacturasCab *header(int book, int number)
    {
        // The book is set before the record is selected, and the same book is part of the key.
        // Book 1 is the issued one and 0 the received one; the year is fixed at 2026, so a test's
        // invoice must belong to that year.
        m_header->SetBook(book == 1);
        EXPECT_TRUE(m_header->SelectByPK(QVariantList {2026, book, number}));
        return m_header;
    }
    // Opens a grid window with no key of its own: the invoice comes from the shared header, which
    // is positioned first. A test that calls header() beforehand selects the same record twice,
    // and an EntryAmount set in between is still there afterwards.
    template<class W> W *grid(const char *className, int book, int number)
    {
        return open<W>(QLatin1String(className), {}, header(book, number));
    }

    TdcLDGFacturasCab *m_header = nullptr;
};

TEST_F(InvoiceGridsTest, TheSIILogIsNewestFirstAndReadOnly)
{
    test::writeVatInvoice(*s_db, {});
    const struct {
        int hour, action;
        const char *result;
    } sends[] = {{9, 0, "Correcto"}, {11, 1, "Aceptada con errores"}, {10, 3, "Consulta"}};
    // The hours are written as 9, 11, 10 and expected back as 11, 10, 9, so neither the order of
    // insertion nor its plain reverse would pass.
    for (const auto &s : sends)
        test::writeSiiLog(*s_db,
            {.sent = QDateTime(QDate(2026, 3, 2), QTime(s.hour, 0)),
                .action = s.action,
                .result = QLatin1String(s.result)});
    // Its own header, from the key of the link.
    auto *log = open<tax::TkvLDG561LS>(QStringLiteral("TkvLDG561LS"), QVariantList {2026, 0, 1});
    EXPECT_EQ(log->ModuleCaption(), QStringLiteral("Log de Registro en SII"));
    EXPECT_EQ(rowsOf(log->Log()->DataSet(), {QStringLiteral("Accion"), QStringLiteral("Resultado")}),
        (QStringList {
            QStringLiteral("1|Aceptada con errores"), QStringLiteral("3|Consulta"), QStringLiteral("0|Correcto")}));
    // Emptied here so that the check after the loop speaks only for the three attempts to write.
    boxes.messages.clear();
    for (const auto &step : std::vector<std::function<void()>> {
             [&] { log->Log()->Edit(); }, [&] { log->Log()->Delete(); }, [&] { log->Log()->Append(); }})
        EXPECT_EQ(test::RaisedBy(step), QStringLiteral("<abort>"));
    EXPECT_TRUE(boxes.messages.isEmpty());
    // Counted in the database rather than in the window's dataset, to show that the refused
    // deletion removed nothing.
    EXPECT_EQ(test::siiLogRows(*s_db, 1, 2026, 0, 1).size(), 3);
}

TEST_F(InvoiceGridsTest, VatLinesFollowTheirRatesAndTheEntryAmount)
{
    test::FxVatInvoice invoice;
    // Without the default line the grid starts empty, so the first Append below is the invoice's
    // first line and the one that takes its base from the entry.
    invoice.lines.clear();
    test::writeVatInvoice(*s_db, invoice);
    auto *w = grid<tax::TkvLDG561LR>("TkvLDG561LR", 0, 1);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Bases Factura Recibida"));
    // The window must be working on the fixture's own header, since the amount is set on that
    // object only after the window has opened.
    EXPECT_TRUE(w->SharedMaster());
    TdcLDGFacturasIVA *lines = w->Lines();
    // The one line of an invoice opened for an entry of 126.20 at 21 % + 5.2 %.
    m_header->EntryAmount = money("126.20");
    lines->Append();
    // Line numbers go up in steps of 10000, so the next line is 20000.
    EXPECT_EQ(lines->Lin->AsInteger(), 10000);
    lines->PorcRE->setAsCurrency(money("5.2"));
    lines->PorcIVA->setAsCurrency(money("21"));
    // The entry amount includes both charges: 126.20 / (1 + 0.21 + 0.052) = 100. The base is
    // checked only once both rates are in, as it depends on their sum.
    EXPECT_EQ(lines->Base->AsCurrency(), money("100"));
    EXPECT_EQ(lines->CuotaIVA->AsCurrency(), money("21"));
    EXPECT_EQ(lines->CuotaRE->AsCurrency(), money("5.20"));
    // A received invoice starts fully deductible, and the surcharge counts too: 21 + 5.20 = 26.20.
    EXPECT_EQ(lines->CuotaDeducible->AsCurrency(), money("26.20"));
    // The deductible percentage and quota give each other.
    lines->PorcDeducible->setAsCurrency(money("50"));
    // Half of 26.20 is 13.10. Typing 26.20 back then has to return the percentage to 100, which
    // covers the other direction.
    EXPECT_EQ(lines->CuotaDeducible->AsCurrency(), money("13.10"));
    lines->CuotaDeducible->setAsCurrency(money("26.20"));
    EXPECT_EQ(lines->PorcDeducible->AsCurrency(), money("100"));
    lines->Post();
    // A second line takes the next number and no base from the entry.
    lines->Append();
    EXPECT_EQ(lines->Lin->AsInteger(), 20000);
    lines->Base->setAsCurrency(money("10"));
    lines->PorcIVA->setAsCurrency(money("10"));
    // The typed base must survive the change of rate. Only the quota follows, 10 % of 10 = 1.
    EXPECT_EQ(lines->Base->AsCurrency(), money("10"));
    EXPECT_EQ(lines->CuotaIVA->AsCurrency(), money("1"));
    lines->Post();
    // Each row reads line, base, VAT rate and quota, surcharge rate and quota. The second line was
    // given no surcharge rate, so that rate is stored blank while its quota is 0.00.
    EXPECT_EQ(test::vatInvoiceLines(*s_db, 1, 2026, 0, 1),
        (QStringList {
            QStringLiteral("10000|100.00|21.00|21.00|5.20|5.20"), QStringLiteral("20000|10.00|10.00|1.00||0.00")}));
}

TEST_F(InvoiceGridsTest, IssuedVatLinesDeductNothing)
{
    test::FxVatInvoice invoice;
    invoice.book = 1;
    test::writeVatInvoice(*s_db, invoice);
    auto *w = grid<tax::TkvLDG561LE>("TkvLDG561LE", 1, 1);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Bases Factura Emitida"));
    // The casts give the braced list a single element type, which the loop needs to deduce it.
    for (dataset::Field *f : {static_cast<dataset::Field *>(w->Lines()->CuotaDeducible),
             static_cast<dataset::Field *>(w->Lines()->PorcDeducible)})
        EXPECT_EQ(FieldAnnexOf(f)->EditRestriction, TfwEditRestriction::Never) << f->FieldName().toStdString();
    // The base carries the opposite restriction, which shows that the limit is set on the
    // deductible fields and not on the whole grid.
    EXPECT_EQ(FieldAnnexOf(w->Lines()->Base)->EditRestriction, TfwEditRestriction::Always);
}

TEST_F(InvoiceGridsTest, CashLinesSplitTheAmountAndRefuseWhatDoesNotFit)
{
    // Two invoices are needed: number 1 of the ordinary kind, which must refuse cash lines, and
    // number 2 of kind 7, which accepts them.
    test::FxVatInvoice plain;
    test::writeVatInvoice(*s_db, plain);
    test::FxVatInvoice cash;
    cash.number = 2;
    cash.kind = 7;
    // The issue date sets both limits tried below: no earlier than 1 March 2026 and no later than
    // 31 December of the following year, 2027.
    cash.issued = cash.date = QDate(2026, 3, 1);
    test::writeVatInvoice(*s_db, cash);
    auto *w = grid<tax::TkvLDG561CI>("TkvLDG561CI", 0, 1);
    EXPECT_EQ(w->CashLines()->Importe->DisplayLabel(), QStringLiteral("Importe Pagado"));
    EXPECT_EQ(test::RaisedBy([&] { w->CashLines()->Append(); }),
        QStringLiteral("No es una factura con Regimen de Criterio IVA de Caja"));
    // Moving the shared header is enough to take the open grid to invoice 2. The settle() after it
    // comes before the lines are used.
    m_header->SelectByPK(QVariantList {2026, 0, 2});
    test::settle();
    TdcLDGFacturasIVACaja *lines = w->CashLines();
    // The dates lie right at the limits: 1 January 2028 is one day too late, 28 February 2026 one
    // day too early, and 31 December 2027 is still accepted.
    const struct {
        const char *title;
        QDate date;
        const char *amount; // typed: base and VAT proposed
        const char *vat; // then typed over (null: kept)
        QString refusal;
    } cases[] = {
        {"two years after the issue year", QDate(2028, 1, 1), "60.50", nullptr,
            QStringLiteral(
                "Fecha: La Fecha del registro del IVA de Caja no puede ser superior a 31-12-2027 (Número: 2)")},
        {"before the issue", QDate(2026, 2, 28), "60.50", nullptr,
            QStringLiteral("Fecha: La Fecha del registro del IVA de Caja no puede ser inferior a la Fecha de Emisión "
                           "(Número: 2)")},
        {"a refund with a positive VAT", QDate(2026, 4, 1), "-10", "2",
            QStringLiteral("Los importes introducidos no son correctos")},
        {"the last day of the following year", QDate(2027, 12, 31), "60.50", nullptr, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        lines->Append();
        lines->Fecha->setAsDateTime(c.date.startOfDay());
        lines->Medio->setAsInteger(1);
        lines->Importe->setAsCurrency(money(c.amount));
        if (c.vat)
            lines->IVA->setAsCurrency(money(c.vat));
        else {
            // The amount is split at the invoice's 21 %: 60.50 / 1.21 = 50, which leaves 10.50 of
            // VAT.
            EXPECT_EQ(lines->Base->AsCurrency(), money("50"));
            EXPECT_EQ(lines->IVA->AsCurrency(), money("10.50"));
        }
        // An empty refusal stands for a Post that raises nothing, so the accepted case goes
        // through the same check.
        EXPECT_EQ(test::RaisedBy([&] { lines->Post(); }), c.refusal);
        // A refused line is still being inserted. Cancel drops it, so the next case begins with a
        // fresh line and only the accepted one is stored.
        if (!c.refusal.isEmpty())
            lines->Cancel();
    }
    // The stored line has number 10000, so the three refused attempts used up no numbers.
    EXPECT_EQ(test::vatInvoiceCashLines(*s_db, 1, 2026, 0, 2),
        QStringList {QStringLiteral("10000|2027-12-31|60.50|50.00|10.50|1|0|")});
}

TEST_F(InvoiceGridsTest, ACashLineKnownToSIIStays)
{
    test::FxVatInvoice cash;
    cash.kind = 7;
    // A CSV is SII history even in state 0.
    cash.cashLines = {{.line = 10000,
                          .amount = QStringLiteral("60.5"),
                          .base = QStringLiteral("50"),
                          .vat = QStringLiteral("10.5"),
                          .means = 1},
        {.line = 20000,
            .amount = QStringLiteral("60.5"),
            .base = QStringLiteral("50"),
            .vat = QStringLiteral("10.5"),
            .means = 1,
            .csv = QStringLiteral("CSV-1")}};
    test::writeVatInvoice(*s_db, cash);
    auto *w = grid<tax::TkvLDG561CI>("TkvLDG561CI", 0, 1);
    TdcLDGFacturasIVACaja *lines = w->CashLines();
    // The two lines differ only in number and CSV. Both must be present, or First and Last would
    // land on the same row.
    ASSERT_EQ(lines->DataSet()->RecordCount(), 2);
    lines->First();
    EXPECT_EQ(test::RaisedBy([&] { lines->Edit(); }), QString());
    // Ends the edit that was allowed, so the cursor moves on with no change pending.
    lines->Cancel();
    lines->Last();
    const QString known = QStringLiteral("COBRO / PAGO REGISTRADO AL SISTEMA SII \r\n\r\nNo es posible "
                                         "Modificar/Borrar porque ya se ha registrado en el sistema SII");
    EXPECT_EQ(test::RaisedBy([&] { lines->Edit(); }), known);
    EXPECT_EQ(test::RaisedBy([&] { lines->Delete(); }), known);
}

TEST_F(InvoiceGridsTest, BillsAreProposedForWhatTheEntryLeaves)
{
    test::FxVatInvoice invoice;
    invoice.total = QStringLiteral("1210");
    invoice.document = QStringLiteral("FP-9");
    test::writeVatInvoice(*s_db, invoice);
    // Set before the window opens. The grid selects the same invoice again, and the first proposal
    // of 1210 shows that the amount outlasts it.
    header(0, 1)->EntryAmount = money("1210");
    auto *w = grid<tax::TkvLDG561C>("TkvLDG561C", 0, 1);
    TdcEfectos *bills = w->Bills();
    bills->Append();
    EXPECT_EQ(bills->ImportePdte->AsCurrency(), money("1210"));
    EXPECT_EQ(bills->Cartera->AsInteger(), 1);
    EXPECT_EQ(bills->Documento->AsString(), QStringLiteral("FP-9"));
    EXPECT_EQ(bills->Cuenta->AsString(), QStringLiteral("40000001"));
    EXPECT_EQ(bills->FraContableNumero->AsInteger(), 1);
    // Half of the amount goes into this bill, so the next proposal is what remains: 1210 - 605 =
    // 605.
    bills->ImportePdte->setAsCurrency(money("605"));
    bills->ImporteInicial->setAsCurrency(money("605"));
    bills->FechaVto->setAsDateTime(QDateTime(QDate(2026, 4, 1), QTime()));
    bills->Post();
    bills->Append();
    EXPECT_EQ(bills->ImportePdte->AsCurrency(), money("605"));
    bills->Cancel();
    // Opened from the menu: nothing to distribute.
    m_header->EntryAmount = Currency();
    test::FxVatInvoice other;
    other.number = 2;
    test::writeVatInvoice(*s_db, other);
    m_header->SelectByPK(QVariantList {2026, 0, 2});
    test::settle();
    // The bills of invoice 1 must be gone, which proves that the grid followed the header before
    // the proposal is tried.
    ASSERT_EQ(bills->DataSet()->RecordCount(), 0);
    bills->Append();
    EXPECT_EQ(bills->ImportePdte->AsCurrency(), Currency());
    bills->Cancel();
}

// Each bill meets one condition of the refusal: number 5 has state 2 and number 6 is marked as
// cancelled. Opening the bill's card still works for them.
TEST_F(InvoiceGridsTest, ARemittedBillIsNeitherEditedNorDeleted)
{
    test::writeVatInvoice(*s_db, {});
    test::writeBill(*s_db,
        {.number = 5,
            .side = 1,
            .account = QStringLiteral("40000001"),
            .state = 2,
            .accountingInvoice = 1,
            .accountingYear = 2026});
    test::writeBill(*s_db,
        {.number = 6,
            .side = 1,
            .account = QStringLiteral("40000001"),
            .cancelled = 1,
            .accountingInvoice = 1,
            .accountingYear = 2026});
    auto *w = grid<tax::TkvLDG561C>("TkvLDG561C", 0, 1);
    TdcEfectos *bills = w->Bills();
    ASSERT_EQ(bills->DataSet()->RecordCount(), 2);
    // The refused deletion leaves the row in place, so Next still steps over both bills.
    for (bills->First(); !bills->Eof(); bills->Next()) {
        EXPECT_EQ(test::RaisedBy([&] { bills->Edit(); }), QStringLiteral("Efecto Cancelado o Remesado"));
        EXPECT_EQ(test::RaisedBy([&] { bills->Delete(); }), QStringLiteral("Efecto Cancelado o Remesado"));
    }
    // The loop ended past the last row, and OpenBill needs a current one.
    bills->First();
    w->OpenBill();
    test::settle();
    // The key is read from the current row, so the check does not depend on which bill comes
    // first.
    EXPECT_EQ(test::OpenedStandIns(), QStringList {QStringLiteral("TkvCA401|") + bills->Numero->AsString()});
}

TEST_F(InvoiceGridsTest, TheInvoicePdfLiesUnderItsYearAndBook)
{
    EXPECT_EQ(InvoicePdfSubFolder(2024, true), QStringLiteral("LDGFacturas/2024/Venta"));
    EXPECT_EQ(InvoicePdfSubFolder(2024, false), QStringLiteral("LDGFacturas/2024/Compra"));
    const QString linked = m_dir.filePath(QStringLiteral("vinculos"));
    // Only the linked-files parameter gets a folder; another name yields an empty text. The path
    // is captured by value, so the reader does not refer to this function's variable.
    ReplaceService(
        &TfwServices::companyFolderReader,
        [linked](
            const QString &name) { return name == QLatin1String(kLinkedFilesFolderParameter) ? linked : QString(); },
        "companyFolderReader");
    const QString source = m_dir.filePath(QStringLiteral("factura.pdf"));
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4\n%%EOF\n");
    // Closed so that the content is on disk before the window copies the file.
    file.close();
    test::FxVatInvoice invoice;
    invoice.year = 2026;
    invoice.book = 1;
    // The number becomes the name of the stored file, 57.pdf.
    invoice.number = 57;
    test::writeVatInvoice(*s_db, invoice);
    // No file yet: one is asked for and copied in.
    boxes.answer(TfwScriptedMessages::file(source));
    auto *w = grid<tax::TkvLDG561V>("TkvLDG561V", 1, 57);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Factura PDF"));
    EXPECT_EQ(w->DocumentPath(), linked + QStringLiteral("/LDGFacturas/2026/Venta/57.pdf"));
    EXPECT_TRUE(QFile::exists(w->DocumentPath()));
    // The reader is taken out again so that later tests do not receive this test's folder.
    ReplaceService(&TfwServices::companyFolderReader, {}, "companyFolderReader");
}

} // namespace
} // namespace talvo
