// Commissions on PostgreSQL: the warnings of a commission row with zero
// factors, the commissions journal's lines (invoices with commission rows
// only, unknown agents with empty agent fields) and its drill-down, and the
// settlement's documents and copies; neither report writes a row.
#include "customers/Commissions.h"

#include <optional>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "framework/data/fwContext.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwProcess.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmVendedores.h"
#include "platform/core/FormatSettings.h"
#include "platform/pagereport/PageReport.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/CommissionBuilders.h"
#include "tests/support/LineReportScreen.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/PdfTools.h"
#include "tests/support/RecordedWindowOpens.h"
#include "tests/support/SalesBuilders.h"

namespace talvo::customers {
namespace {

// Runs the commission warnings, the commissions journal and the settlement against a real database
// without their windows. SetUp empties the tables and starts recording window opens, and
// writeExample() gives both reports the same three invoices. The journal is read back from its
// screen rows, the settlement from the PDF files it writes. Both tests that compare rows take a
// copy of the commission rows first and expect the same afterwards, because a report must not
// change them.
class CommissionsTest : public test::DataConnectionTest<CommissionsTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("customers_commissions")); }
    void SetUp() override
    {
        test::DataConnectionTest<CommissionsTest>::SetUp();
        setFormatSettings(FormatSettings::spanish());
        test::writeCompany(*s_db, test::FxMasterCompany());
        s_db->clearTables({QStringLiteral("FacturasVentasComi"), QStringLiteral("FacturasVentas"),
            QStringLiteral("Vendedores"), QStringLiteral("Comisiones")});
        // The recorder starts once the base fixture is ready. Being optional, it can also be ended
        // at a chosen moment in TearDown.
        m_opens.emplace();
    }
    void TearDown() override
    {
        // Ended before the base class tears down. A plain member would live until the fixture is
        // destroyed, which is after TearDown.
        m_opens.reset();
        test::DataConnectionTest<CommissionsTest>::TearDown();
    }
    // A1 pays V1 and an agent no longer on file; A2 has no commission rows;
    // A3 pays V2.
    void writeExample()
    {
        test::writeSalesAgent(*s_db, {.codigo = QStringLiteral("V1"), .nombre = QStringLiteral("Ana")});
        test::writeSalesAgent(*s_db, {.codigo = QStringLiteral("V2"), .nombre = QStringLiteral("Benito")});
        for (const char *numero : {"A1", "A2", "A3"})
            test::writeSalesInvoice(*s_db, {.numero = QLatin1String(numero), .importeNeto = QStringLiteral("100")});
        test::writeInvoiceCommission(*s_db, {.numero = QStringLiteral("A1"), .vendedor = QStringLiteral("V1")});
        // V9 is never written to Vendedores. The journal still lists this row with an empty name,
        // while the settlement prints nothing for it. The amounts agree: 10 % of 40 is 4.
        test::writeInvoiceCommission(*s_db,
            {.numero = QStringLiteral("A1"),
                .linea = 2,
                .vendedor = QStringLiteral("V9"),
                .base = QStringLiteral("40"),
                .porcComision = QStringLiteral("10"),
                .importeComision = QStringLiteral("4")});
        test::writeInvoiceCommission(*s_db,
            {.numero = QStringLiteral("A3"), .vendedor = QStringLiteral("V2"), .importeComision = QStringLiteral("3")});
    }

    test::ScreenViewer m_viewer;
    std::optional<test::RecordedWindowOpens> m_opens;
};

TEST_F(CommissionsTest, ZeroFactorsWarnDirectFirstAndEmptyCountsAsZero)
{
    struct Case {
        QVariant direct;
        QVariant indirect;
        QStringList warnings;
    };
    // An empty QVariant stands for a factor never filled in and must warn just like 0. The second
    // and third cases leave one factor empty each, which shows that the two warnings are
    // independent; 0.5 shows that a fraction is not taken for zero.
    const Case cases[] = {
        {0, 0, {ZeroDirectFactorWarning(), ZeroIndirectFactorWarning()}},
        {QVariant(), 1, {ZeroDirectFactorWarning()}},
        {1, QVariant(), {ZeroIndirectFactorWarning()}},
        {0.5, 1, {}},
    };
    // The cases compare with these functions and would pass with any wording, so the texts
    // themselves are fixed here.
    EXPECT_EQ(ZeroDirectFactorWarning(),
        QStringLiteral("Atención el factor Directo es 0, las ventas Directas no tendrán comisión"));
    EXPECT_EQ(ZeroIndirectFactorWarning(),
        QStringLiteral("Atención el factor Indirecto es 0, las ventas Indirectas no tendrán comisión"));
    // One appended row serves all the cases and is cancelled at the end, so nothing reaches the
    // table.
    auto *dc = create<TdcComisiones>();
    dc->OpenAndAppend();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.direct.toString().toStdString() + "/" + c.indirect.toString().toStdString());
        dc->FactorDirecto->setValue(c.direct);
        dc->FactorIndirecto->setValue(c.indirect);
        EXPECT_EQ(CommissionFactorWarnings(*dc), c.warnings);
        // A new recorder for each case, so boxes of an earlier case are not counted again. The
        // first check reads the list of warnings, this one what is really shown.
        TfwScriptedMessages boxes;
        WarnOnZeroCommissionFactors(*dc, WindowAsk());
        EXPECT_EQ(boxes.texts(), c.warnings);
    }
    dc->Cancel();
}

TEST_F(CommissionsTest, JournalListsEachCommissionRowOfInvoicesThatHaveThem)
{
    writeExample();
    // A3 pays V2 at a second percentage: a row of its own.
    test::writeInvoiceCommission(*s_db,
        {.numero = QStringLiteral("A3"),
            .linea = 2,
            .vendedor = QStringLiteral("V2"),
            .base = QStringLiteral("80"),
            .porcComision = QStringLiteral("5"),
            .importeComision = QStringLiteral("4")});
    // Taken after the extra A3 row is written, so that the comparison at the end sees only what
    // the report did.
    const QStringList before = test::invoiceCommissionRows(*s_db);
    TqrDiarioComisiones report(m_conn.get(), SessionContext());
    report.Run();
    ASSERT_NE(report.LineReport(), nullptr);
    QStringList rows;
    // Rows marked "B:" are not commission rows: the totals-only test below finds nothing else when
    // the detail is left out.
    for (const QString &row : test::screenRows(*report.LineReport()))
        if (!row.startsWith(QLatin1String("B:")))
            rows << row.section(u'|', 1); // the date cell follows the locale
    // The checks do not depend on the printing order. The sort is by text, so the two A3 rows are
    // told apart by their base cell and the one with 80 is expected last.
    rows.sort();
    // Numero|Cliente|Vendedor|Nombre|Base|%|Importe
    ASSERT_EQ(rows.size(), 4) << rows.join(u'\n').toStdString();
    // Four rows: two of A1, two of A3 and none of A2, which has no commission rows.
    EXPECT_TRUE(rows[0].startsWith(QLatin1String("A1|1|V1|Ana|"))) << rows[0].toStdString();
    EXPECT_TRUE(rows[1].startsWith(QLatin1String("A1|1|V9||"))) << rows[1].toStdString();
    EXPECT_TRUE(rows[2].startsWith(QLatin1String("A3|1|V2|Benito|"))) << rows[2].toStdString();
    EXPECT_TRUE(rows[3].startsWith(QLatin1String("A3|1|V2|Benito|80"))) << rows[3].toStdString();
    EXPECT_EQ(test::invoiceCommissionRows(*s_db), before);

    // The key of a row opens the invoice window on that invoice. An empty key opens nothing, so
    // the recorder holds one entry after both calls.
    report.DoDrillDown(nullptr, nullptr, QVariantList {QStringLiteral("A3")});
    report.DoDrillDown(nullptr, nullptr, QVariant());
    EXPECT_EQ(m_opens->opened, QStringList {QStringLiteral("TkvVE402=A3")});
}

TEST_F(CommissionsTest, JournalSoloTotalesPrintsOnlyTheTotals)
{
    writeExample();
    TqrDiarioComisiones report(m_conn.get(), SessionContext());
    // Set before Run(), which builds the rows that are read below.
    report.SetSoloTotales(true);
    report.Run();
    ASSERT_NE(report.LineReport(), nullptr);
    const QStringList rows = test::screenRows(*report.LineReport());
    for (const QString &row : rows)
        EXPECT_TRUE(row.startsWith(QLatin1String("B:"))) << row.toStdString();
    // The loop above would also pass on an empty report, so this makes sure the totals were
    // printed.
    EXPECT_FALSE(rows.isEmpty());
}

// Builds a small A4 layout in code and returns it as format text, ready for SetFormatText(). One
// page per agent and copy is all it prints, which lets the settlement test count documents by
// counting pages.
QString settlementFormat()
{
    pagereport::RegisterPageReportClasses();
    pagereport::TfwQuickReport report;
    report.setObjectName(QStringLiteral("Report"));
    report.SetPage(210, 297);
    report.SetMargins(10, 10, 10, 10);
    auto *group = new pagereport::TfwQRGroup(&report);
    group->setObjectName(QStringLiteral("Liquidacion"));
    group->SetBandType(pagereport::TfwQRBand::rbGroupHeader);
    // The group breaks when the agent or the copy number changes. With the agent's code alone, a
    // second copy of the same agent would not start a group, and so no page, of its own.
    group->SetExpression(QStringLiteral("Vendedores.Codigo + STR(VarsDataSet.CurrentCopy)"));
    group->SetForceNewPage(true);
    group->SetHeight(20);
    auto *name = new pagereport::TfwQRDBText(group);
    name->setObjectName(QStringLiteral("Nombre"));
    name->SetField(QStringLiteral("Vendedores"), QStringLiteral("Nombre"));
    name->SetGeometry(0, 0, 150, 6);
    auto *detail = new pagereport::TfwQRBand(&report);
    detail->setObjectName(QStringLiteral("Detail"));
    // Kept very low so that heading and detail together stay far below the page height and a
    // document never runs on to a second page.
    detail->SetHeight(1);
    return pagereport::WritePageFormat(report);
}

// One document per commission row of a known agent, "Copias" times; a
// number of copies out of 1..100 prints one and reads 1 afterwards.
TEST_F(CommissionsTest, SettlementPrintsEachKnownAgentAsManyCopiesAsAsked)
{
    writeExample();
    const QStringList before = test::invoiceCommissionRows(*s_db);
    QTemporaryDir dir;
    struct Case {
        int copies;
        int shown;
        int pages;
    };
    // Pages are the two known agents times the copies shown: 2 copies give 4 pages and 100 give
    // 200. With 0, -3 and 101 the number falls back to 1, which leaves 2 pages. 100 is the highest
    // number kept and 101 the first one refused.
    for (const Case c : {Case {0, 1, 2}, Case {-3, 1, 2}, Case {101, 1, 2}, Case {2, 2, 4}, Case {100, 100, 200}}) {
        SCOPED_TRACE(c.copies);
        auto report = reports::TfwQueryPageReport::Create<kvVE906::TqrReport>(m_conn.get(), SessionContext());
        EXPECT_EQ(report->ReportCaption, QStringLiteral("Liquidación Comisiones"));
        EXPECT_TRUE(report->AllowDesign());
        report->SetFormatText(settlementFormat());
        report->Options().FindField(QStringLiteral("Copias"))->SetValue(c.copies);
        // Here the option is taken over into the report and corrected. That is why both the option
        // and GetCopies() are read after this call.
        report->ReadOptions();
        EXPECT_EQ(report->Options().FindField(QStringLiteral("Copias"))->GetValue().toInt(), c.shown);
        EXPECT_EQ(report->GetCopies(), c.shown);
        report->SetOutput(proPDF);
        // With these three the run asks for no file name, opens no viewer and sends no mail, so it
        // can finish unattended.
        report->ConfirmPDFFileName = false;
        report->OpenPDFAfterRun = false;
        report->PDFEmailMode = 0;
        report->PDFFolder = dir.path() + QStringLiteral("/");
        // The number of copies is part of the name, so each case reads its own file. The report
        // adds the ".pdf" itself.
        report->PDFFileName = QStringLiteral("Liquidacion%1").arg(c.copies);
        report->Execute();
        const QString file = dir.filePath(QStringLiteral("Liquidacion%1.pdf").arg(c.copies));
        EXPECT_EQ(testsupport::pdfInfoField(file, QStringLiteral("Pages")), QString::number(c.pages));
        // One case is enough to look at the text. Pages are split at the form feed, and != between
        // the two answers means that exactly one page has the name, whichever comes first.
        if (c.copies == 0) {
            const QStringList pages = testsupport::pdfText(file).split(u'\f', Qt::SkipEmptyParts);
            ASSERT_EQ(pages.size(), 2);
            EXPECT_TRUE(pages[0].contains(QStringLiteral("Ana")) != pages[1].contains(QStringLiteral("Ana")));
            EXPECT_TRUE(pages[0].contains(QStringLiteral("Benito")) != pages[1].contains(QStringLiteral("Benito")));
        }
    }
    EXPECT_EQ(test::invoiceCommissionRows(*s_db), before);
}

} // namespace
} // namespace talvo::customers
