// The printed VAT settlement and VAT summary: their page reports run to PDF
// over the company record and the calculators' tables (amounts with a
// decimal comma, the total rows, the resolved period, the copies), and
// their windows as the check card opens them: with its period, the company
// filter and the debtor account's carried credit, which asks when negative.
#include <QAction>
#include <QPushButton>
#include <QTemporaryDir>

#include "framework/data/fwContext.h"
#include "framework/data/fwFilterParser.h"
#include "framework/data/fwProcess.h"
#include "framework/util/fwClass.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "platform/core/Currency.h"
#include "platform/pagereport/PageReport.h"
#include "tax/kvLDG568L.h"
#include "tax/ui/kvLDG568.h"
#include "tax/ui/kvLDG568L.h"
#include "tests/framework/forms/ui/ModalAnswers.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/PdfTools.h"
#include "tests/tax/ui/TaxWindowTest.h"

namespace talvo {
namespace {

// A page per company copy: "label: value" for the header fields, then the
// rows of each listed data set, one line each, its cells side by side.
struct FxPrintedField {
    QString label;
    QString dataSet;
    QString field;
    // A number format for the value; left empty, no mask is set on the element.
    QString mask = {};
};
struct FxPrintedRows {
    QString dataSet;
    QStringList fields;
};
// Builds the report in memory and returns it as format text, which the tests hand to the report
// they run. The bands and their elements are created with the report or a band as parent, so they
// are freed with the local report once the text is written.
QString printoutFormat(const QList<FxPrintedField> &header, const QList<FxPrintedRows> &rows = {})
{
    namespace pr = talvo::pagereport;
    pr::RegisterPageReportClasses();
    pr::TfwQuickReport report;
    report.setObjectName(QStringLiteral("Report"));
    report.SetPage(210, 297);
    report.SetMargins(10, 10, 10, 10);
    int n = 0;
    // Gives the elements the names E1, E2 and so on in order of creation, so no two share a name
    // within the format.
    const auto named = [&n](QObject *o) { o->setObjectName(QStringLiteral("E%1").arg(++n)); };
    auto *group = new pr::TfwQRGroup(&report);
    named(group);
    group->SetBandType(pr::TfwQRBand::rbGroupHeader);
    // The expression changes with the company and with the copy number, and a new group forces a
    // new page. Two copies for one company therefore give two pages.
    group->SetExpression(QStringLiteral("STR(Empresa.ID) + STR(VarsDataSet.CurrentCopy)"));
    group->SetForceNewPage(true);
    // 5 per field plus 2 of slack, so eight fields need 42. It has to keep step with the advance
    // of 5 per field in the loop below.
    group->SetHeight(2 + 5.0 * double(header.size()));
    double top = 0;
    for (const FxPrintedField &f : header) {
        auto *label = new pr::TfwQRLabel(group);
        named(label);
        label->SetCaption(f.label + QStringLiteral(":"));
        // The label takes 70 and the value starts at 72 with a width of 118, ending at 190: the
        // page width of 210 less both margins.
        label->SetGeometry(0, top, 70, 4.5);
        auto *value = new pr::TfwQRDBText(group);
        named(value);
        value->SetField(f.dataSet, f.field);
        if (!f.mask.isEmpty())
            value->setProperty("Mask", f.mask);
        value->SetGeometry(72, top, 118, 4.5);
        top += 5;
    }
    // A thin band without elements: what prints below the header comes from the sub-detail bands
    // that follow.
    auto *detail = new pr::TfwQRBand(&report);
    named(detail);
    detail->SetHeight(1);
    for (const FxPrintedRows &r : rows) {
        auto *sub = new pr::TfwQRSubDetail(&report);
        named(sub);
        sub->SetDataSet(r.dataSet);
        sub->SetHeight(5);
        // The first cell (a name) twice as wide as the others.
        const double width = 190.0 / (int(r.fields.size()) + 1);
        // With four fields the unit is 190 / 5 = 38: the first cell gets 76 and the other three 38
        // each, which fills the 190 exactly.
        double left = 0;
        for (const QString &field : r.fields) {
            auto *value = new pr::TfwQRDBText(sub);
            named(value);
            value->SetField(r.dataSet, field);
            // A left edge of 0 marks the first cell, as every later one starts further right. The
            // 2 taken off the width leave a gap, so neighbouring values don't touch.
            const double cell = left == 0 ? 2 * width : width;
            value->SetGeometry(left, 0, cell - 2, 4.5);
            left += cell;
        }
    }
    return pr::WritePageFormat(report);
}

// The pages of the report run to PDF, each as its non-blank lines with the
// blanks collapsed.
QList<QStringList> printedPages(reports::TfwQueryPageReport &report, const QString &name)
{
    // The folder and the PDF vanish when the function returns, so the text is read out before that
    // and handed back as plain strings.
    QTemporaryDir dir;
    report.ReadOptions();
    report.SetOutput(proPDF);
    // The run has to finish with nobody at the screen, so there is no question about the file name
    // and no viewer at the end.
    report.ConfirmPDFFileName = false;
    report.OpenPDFAfterRun = false;
    report.PDFEmailMode = 0;
    // The folder is given with its closing slash and the name without an extension; the file is
    // looked for below with .pdf added.
    report.PDFFolder = dir.path() + QStringLiteral("/");
    report.PDFFileName = name;
    report.Execute();
    QList<QStringList> pages;
    // Form feeds separate the pages. One after the last page leaves an empty piece, which the
    // check for lines below drops, so it doesn't count as a page.
    for (const QString &page : testsupport::pdfText(dir.filePath(name + QStringLiteral(".pdf"))).split(u'\f')) {
        QStringList lines;
        // Runs of blanks shrink to one, so the expected texts don't depend on column positions.
        // The single character for the ligature fi is turned back into two letters, without which
        // Rectificativas would not compare equal.
        for (const QString &l : page.split(u'\n'))
            if (!l.trimmed().isEmpty())
                lines << l.simplified().replace(QChar(0xFB01), QStringLiteral("fi"));
        if (!lines.isEmpty())
            pages << lines;
    }
    return pages;
}

const QString kQuarter = QStringLiteral("01-01-2026..31-03-2026");
// The mask is written with a comma for thousands and a point for decimals, yet 1000 is expected as
// 1.000,00: the separators printed are not the ones in the mask.
const QString kMoney = QStringLiteral("#,##0.00");

class VatPrintoutsTest : public test::TaxWindowTest<VatPrintoutsTest> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("tax_vat_printouts")); }

    void SetUp() override
    {
        test::TaxWindowTest<VatPrintoutsTest>::SetUp();
        s_db->clearTables({QStringLiteral("_ModulesUser")});
        // The fixture's list of cleared tables doesn't include the companies, so a second company
        // left by an interrupted run is removed before it is written again. It is there to show
        // that the company filter matters.
        test::deleteCompanyRow(*s_db, 2);
        test::writeCompany(*s_db, {.id = 2, .name = QStringLiteral("Otra Empresa SA"), .nif = QStringLiteral("A1")});
        test::writeAccounts(*s_db,
            {{.code = QStringLiteral("47000001"), .title = QStringLiteral("HP Deudora")},
                {.code = QStringLiteral("57200001"), .title = QStringLiteral("Banco")}});
        // Issued: 1 000 at 21 % (210), 500 at 10 % with 1.4 % surcharge
        // (50 + 7) and a rectifying -100 at 21 % (-21); received: 400 at 21 %
        // (84). Accrued 246, deductible 84, difference 162.
        issued(1, {{.base = QStringLiteral("1000"), .vat = QStringLiteral("210")}});
        issued(2,
            {{.base = QStringLiteral("500"),
                .vatRate = QStringLiteral("10"),
                .vat = QStringLiteral("50"),
                .surchargeRate = QStringLiteral("1.4"),
                .surcharge = QStringLiteral("7")}},
            0);
        // The last argument marks it as rectifying, which gives it its own group and total in the
        // summary instead of reducing the row of the regular 1000.
        issued(3, {{.base = QStringLiteral("-100"), .vat = QStringLiteral("-21")}}, 1);
        test::FxVatInvoice received;
        received.lines
            = {{.base = QStringLiteral("400"), .vat = QStringLiteral("84"), .deductible = QStringLiteral("84")}};
        test::writeVatInvoice(*s_db, received);
    }
    void TearDown() override
    {
        // Removed here because nothing else in the fixtures would do it, and a second company
        // would add pages to reports run without a company filter.
        test::deleteCompanyRow(*s_db, 2);
        test::TaxWindowTest<VatPrintoutsTest>::TearDown();
    }
    // The dates are left to the builder; the tests rely on them falling in the first quarter of
    // 2026.
    void issued(int number, std::vector<test::FxVatLine> lines, int rectifying = 0)
    {
        test::FxVatInvoice i;
        i.book = 1;
        i.number = number;
        i.account = QStringLiteral("43000001");
        i.rectifying = rectifying;
        i.lines = std::move(lines);
        test::writeVatInvoice(*s_db, i);
    }
    // The debtor account's balance: a carried credit, or a debt when negative.
    void carriedCredit(int amount)
    {
        // The amount is written without its sign, which decides the sides instead: 50 debits
        // 47000001 by 50, and -30 credits it by 30. The bank account takes the other side, so the
        // entry balances.
        const QString plain = QString::number(qAbs(amount));
        test::writeJournalEntry(*s_db,
            {.year = 2026,
                .number = 1,
                .date = QDate(2026, 1, 1),
                .type = 0,
                .month = 0,
                .lines = {{.account = QStringLiteral("47000001"), .sign = amount < 0 ? "H" : "D", .amount = plain},
                    {.account = QStringLiteral("57200001"), .sign = amount < 0 ? "D" : "H", .amount = plain}}});
    }
    // Narrows the run to company 1; without it the second company of SetUp would print its page as
    // well.
    static void currentCompanyOnly(reports::TfwQueryPageReport &report)
    {
        report.Filters().Add(QStringLiteral("Empresa"), QStringLiteral("Id"))->Expression = QStringLiteral("1");
    }
};

TEST_F(VatPrintoutsTest, TheSettlementPrintsTheCompanyAndTheSettlementRowOnEachCopy)
{
    carriedCredit(50);
    const QString row = QStringLiteral("LIQUIDACION_IVA");
    const QString format
        = printoutFormat({{QStringLiteral("Empresa"), QStringLiteral("Empresa"), QStringLiteral("Nombre")},
            {QStringLiteral("Periodo"), row, QStringLiteral("PERIODO")},
            {QStringLiteral("Base 1"), row, QStringLiteral("R_IVA_BASE_1"), kMoney},
            {QStringLiteral("Total Devengado"), row, QStringLiteral("R_TOTAL_CUOTA_DEVENGADA"), kMoney},
            {QStringLiteral("Total a Deducir"), row, QStringLiteral("S_TOTAL_A_DEDUCIR"), kMoney},
            {QStringLiteral("Diferencia"), row, QStringLiteral("DIFERENCIA"), kMoney},
            {QStringLiteral("Cuotas a Compensar"), row, QStringLiteral("CUOTAS_COMPENSAR"), kMoney},
            {QStringLiteral("Resultado"), row, QStringLiteral("RESULTADO"), kMoney}});
    // Two copies give two pages. 0 and 101 are both expected to fall back to a single copy instead
    // of printing nothing or a long run.
    const struct {
        int copies;
        int pages;
    } cases[] = {{2, 2}, {0, 1}, {101, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.copies);
        // A new report for each case, so that neither the copies nor the calculated figures of the
        // case before can carry over.
        auto report
            = reports::TfwQueryPageReport::Create<tax::TqrLiquidacionIVA>(SessionContext(), nullptr, m_conn.get());
        EXPECT_EQ(report->DocumentTitle(), QStringLiteral("Liquidación IVA"));
        EXPECT_TRUE(report->AllowDesign());
        report->SetFormatText(format);
        currentCompanyOnly(*report);
        // Passing the account along with the period does two things checked below: it names the
        // account in the option's caption and puts its balance into the option as the carried
        // credit.
        report->SetPeriod(kQuarter, QStringLiteral("47000001"));
        EXPECT_EQ(report->Options().FindField(QStringLiteral("CuotaACompensar"))->Caption(),
            QStringLiteral("Cuota a Compensar (47000001) de Periodos Anteriores"));
        EXPECT_EQ(report->CuotaACompensar().toString(2), QStringLiteral("50.00"));
        report->Options().FindField(QStringLiteral("Copias"))->SetValue(c.copies);
        const QList<QStringList> pages = printedPages(*report, QStringLiteral("Liquidacion"));
        ASSERT_EQ(pages.size(), c.pages);
        // The accrued total is 210 + 57 - 21 = 246; less 84 that leaves 162, and less the carried
        // 50 it is 112. The first base stays at 1.000,00 because the rectifying -100 isn't netted
        // against it. The date range is printed as its quarter, 1T-2026.
        for (const QStringList &page : pages)
            EXPECT_EQ(page,
                QStringList({"Empresa: Empresa de Pruebas", "Periodo: 1T-2026", "Base 1: 1.000,00",
                    "Total Devengado: 246,00", "Total a Deducir: 84,00", "Diferencia: 162,00",
                    "Cuotas a Compensar: 50,00", "Resultado: 112,00"}));
    }
}

TEST_F(VatPrintoutsTest, TheSettlementTakesTheCarriedCreditTheUserTypedAndCalculatesEachRun)
{
    auto report = reports::TfwQueryPageReport::Create<tax::TqrLiquidacionIVA>(SessionContext(), nullptr, m_conn.get());
    report->SetFormatText(printoutFormat(
        {{QStringLiteral("Resultado"), QStringLiteral("LIQUIDACION_IVA"), QStringLiteral("RESULTADO"), kMoney}}));
    currentCompanyOnly(*report);
    report->SetPeriod(kQuarter, QStringLiteral("47000001"));
    // No entry touches the account in this test, so the proposed credit is zero and whatever
    // differs below comes from the typed value.
    EXPECT_EQ(report->CuotaACompensar().toString(2), QStringLiteral("0.00"));
    // A negative credit raises the result: 162 + 1000 = 1162. Run without its window, the report
    // takes the value and asks nothing.
    report->Options()
        .FindField(QStringLiteral("CuotaACompensar"))
        ->SetValue(QVariant::fromValue(Currency::fromInt(-1000)));
    const QList<QStringList> pages = printedPages(*report, QStringLiteral("Liquidacion"));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages.front(), QStringList({"Resultado: 1.162,00"}));
    // The second run on the same object must give the same page. Tables that were filled again
    // without being emptied first would show up here as doubled amounts.
    EXPECT_EQ(printedPages(*report, QStringLiteral("Otra")), pages);
}

TEST_F(VatPrintoutsTest, TheSummaryPrintsBothBooksWithTheirTotalRowsAndThePeriod)
{
    auto report = reports::TfwQueryPageReport::Create<tax::TqrResumenIVA>(SessionContext(), nullptr, m_conn.get());
    EXPECT_EQ(report->DocumentTitle(), QStringLiteral("Resumen IVA"));
    EXPECT_TRUE(report->AllowDesign());
    // The name comes first because the first cell is the wide one. Both books use the same four
    // columns.
    const QStringList columns {
        QStringLiteral("TipoNombre"), QStringLiteral("Base"), QStringLiteral("TotalCuotas"), QStringLiteral("Total")};
    report->SetFormatText(
        printoutFormat({{QStringLiteral("Empresa"), QStringLiteral("Empresa"), QStringLiteral("Nombre")},
                           {QStringLiteral("Periodo"), QStringLiteral("VarsDataSet"), QStringLiteral("Periodo")}},
            {{QStringLiteral("CalculoIVASoportado"), columns}, {QStringLiteral("CalculoIVARepercutido"), columns}}));
    currentCompanyOnly(*report);
    // Unlike the settlement, which shows the quarter's short name, the summary prints the range
    // itself.
    report->SetPeriod(kQuarter);
    const QList<QStringList> pages = printedPages(*report, QStringLiteral("Resumen"));
    ASSERT_EQ(pages.size(), 1);
    // The instalments include the surcharge, so the 500 row shows 50 + 7 = 57. The regular
    // invoices add up to 1500 and 267; with the rectifying -100 and -21 the book ends at 1400 and
    // 246. The received book has no rectifying invoice and goes straight to its grand total. Rows
    // with nothing in these cells print blank and were dropped on reading.
    EXPECT_EQ(pages.front(),
        // The received book, then the issued one; "T O T A L E S" reads back
        // without its spaces.
        QStringList({"Empresa: Empresa de Pruebas", "Periodo: 01-01-2026..31-03-2026", "General 400,00 84,00 484,00",
            "TOTALES 400,00 84,00 484,00", "General 1.000,00 210,00 1.210,00", "General 500,00 57,00 557,00",
            "TOTAL 1.500,00 267,00 1.767,00", "General -100,00 -21,00 -121,00",
            "TOTAL (Abonos / Rectificativas) -100,00 -21,00 -121,00", "TOTALES 1.400,00 246,00 1.646,00"}))
        << pages.front().join(u'\n').toStdString();

    // A period name prints resolved.
    report->SetPeriod(QStringLiteral("Trimestre 1"));
    // The name resolves against the current year, so the figures may be empty in another one. That
    // is why just the second line of the header is compared.
    const QList<QStringList> named = printedPages(*report, QStringLiteral("Trimestre"));
    ASSERT_FALSE(named.isEmpty());
    EXPECT_EQ(named.front().at(1), QStringLiteral("Periodo: ") + ResolvePeriodName(QStringLiteral("Trimestre 1")));
}

TEST_F(VatPrintoutsTest, WithoutTheCompanyFilterEachCompanyPrintsItsPage)
{
    auto report = reports::TfwQueryPageReport::Create<tax::TqrResumenIVA>(SessionContext(), nullptr, m_conn.get());
    report->SetFormatText(
        printoutFormat({{QStringLiteral("Empresa"), QStringLiteral("Empresa"), QStringLiteral("Nombre")}}));
    report->SetPeriod(kQuarter);
    // The second company has no invoices in this data, yet it still gets its page.
    const QList<QStringList> pages = printedPages(*report, QStringLiteral("Todas"));
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages.at(1), QStringList({"Empresa: Otra Empresa SA"}));
}

// ---- the windows as the card opens them

class VatPrintoutWindowsTest : public VatPrintoutsTest {
protected:
    void SetUp() override
    {
        VatPrintoutsTest::SetUp();
        // The preview is replaced by a counter: a run that reaches it adds one and opens no
        // window, so the tests can tell whether the start button really ran the report.
        reports::TfwPageReportServices services;
        services.Preview = [this](reports::TfwPreparedPages &, const QString &) -> QObject * {
            ++m_previews;
            return nullptr;
        };
        // The services are shared beyond this test and the new ones hold a pointer to the fixture,
        // so the previous set is kept and has to be put back before the fixture goes.
        m_previousServices
            = reports::ReportsServices::Replace(&reports::TReportsServices::pageReport, services, "test");
    }
    void TearDown() override
    {
        reports::ReportsServices::Replace(&reports::TReportsServices::pageReport, m_previousServices, "test");
        VatPrintoutsTest::TearDown();
    }
    // A failed assertion in here leaves the helper and not the test, so the callers also check
    // that their window was seen.
    static void trigger(QObject *card, const char *action)
    {
        auto *item = card->findChild<QAction *>(QLatin1String(action));
        ASSERT_NE(item, nullptr) << action;
        item->trigger();
    }
    // Writes the preset filters as table.field=expression, joined by semicolons, so one comparison
    // covers their number, order and content.
    static QString presets(TfwCustomPageReportForm *w)
    {
        QStringList out;
        TfwFieldFilters *filters = w->GetPresetFilters();
        for (int i = 0; i < filters->Count(); ++i)
            out << filters->GetItem(i)->TableName + u'.' + filters->GetItem(i)->FieldName + u'='
                    + filters->GetItem(i)->Expression;
        return out.join(u';');
    }

    int m_previews = 0;
    reports::TfwPageReportServices m_previousServices;
};

TEST_F(VatPrintoutWindowsTest, TheSettlementWindowGetsThePeriodAndAsksForANegativeCarriedCredit)
{
    // A credit balance on the debtor account is a debt, which the window has to propose as -30.
    carriedCredit(-30);
    auto *card = open<tax::TkvLDG568>(QStringLiteral("TkvLDG568"));
    card->SetPeriod(kQuarter);
    const QString minimal = printoutFormat(
        {{QStringLiteral("Resultado"), QStringLiteral("LIQUIDACION_IVA"), QStringLiteral("RESULTADO"), kMoney}});
    // The checks sit in a callback that runs when the window opens. If it never opened they would
    // be skipped in silence; this flag turns that into a failure.
    bool seen = false;
    // Set up before the action is triggered, because the window is modal and the trigger doesn't
    // return until it is closed. The object is kept in a variable so that it lives until then.
    const test::DeferredContext answering = test::answerModals<tax::TkvLDG568L>({[&](tax::TkvLDG568L *w) {
        seen = true;
        EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("Liquidación IVA")));
        EXPECT_EQ(w->Settlement()->Period(), kQuarter);
        EXPECT_EQ(presets(w), QStringLiteral("Empresa.Id=1"));
        TfwDataSheetNode *carried = w->Sheet()->FindNode(QStringLiteral("CuotaACompensar"));
        ASSERT_NE(carried, nullptr);
        EXPECT_EQ(carried->GetCaption(), QStringLiteral("Cuota a Compensar (47000001) de Periodos Anteriores"));
        EXPECT_EQ(w->Settlement()->CuotaACompensar().toString(2), QStringLiteral("-30.00"));
        // The format is supplied here so that the confirmed run has something to print; one field
        // is enough, since this test counts previews and doesn't read the page.
        w->Settlement()->SetFormatText(minimal);
        // Declined: nothing runs; confirmed: it runs.
        boxes.answer(TfwScriptedMessages::result(mrNo));
        // The question comes before the calculation and printing, so a refusal leaves the count at
        // 0 and the window open for another try.
        w->StartButton()->click();
        EXPECT_EQ(m_previews, 0);
        ASSERT_EQ(boxes.texts().size(), 1);
        EXPECT_EQ(boxes.texts().front(), QStringLiteral("¿Confirma la Cuota a Compensar: -30?"));
        boxes.answer(TfwScriptedMessages::result(mrYes));
        // The refusal isn't remembered: the same value asks again, and this time the run goes
        // through.
        w->StartButton()->click();
        EXPECT_EQ(m_previews, 1);
        // Zero does not ask.
        w->Settlement()
            ->Options()
            .FindField(QStringLiteral("CuotaACompensar"))
            ->SetValue(QVariant::fromValue(Currency()));
        // The value is set in the option and also in the sheet's node that shows it, so the old
        // -30 remains in neither of them when the button is pressed.
        carried->SetValue(QVariant::fromValue(Currency()));
        w->StartButton()->click();
        EXPECT_EQ(m_previews, 2);
        // Still the two boxes from the runs with -30, while the preview count has gone up: the
        // third run asked nothing.
        EXPECT_EQ(boxes.texts().size(), 2);
        // Closing the window ends its modal loop and lets the trigger below return.
        w->CloseModule();
    }});
    trigger(card, "LiquidacionItem");
    EXPECT_TRUE(seen);
    card->CloseModule();
}

TEST_F(VatPrintoutWindowsTest, TheSummaryWindowPrintsEvenForAPeriodThatIsNoDeclarationPeriod)
{
    auto *card = open<tax::TkvLDG568>(QStringLiteral("TkvLDG568"));
    // This is the period for which the card's own check asks for confirmation. The summary is no
    // declaration, so opening it must not go through that question.
    card->SetPeriod(QStringLiteral("Año pasado"));
    bool seen = false;
    const test::DeferredContext answering = test::answerModals<tax::TkvLDG568R>({[&](tax::TkvLDG568R *w) {
        seen = true;
        EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("Imprimir Resumen IVA")));
        // The window receives the name as typed; turning it into dates is left to the report.
        EXPECT_EQ(w->Summary()->Period(), QStringLiteral("Año pasado"));
        EXPECT_EQ(presets(w), QStringLiteral("Empresa.Id=1"));
        w->CloseModule();
    }});
    trigger(card, "ResumenItem");
    EXPECT_TRUE(seen);
    // No answer was queued, and any box that had come up would be listed here with its text.
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'\n').toStdString();
    card->CloseModule();
}

} // namespace
} // namespace talvo
