// The workshop printout to PDF over a format made here: the class printed,
// the sums, the first three VAT groups with the rest in the total, the
// copies, the stop on mixed percentages and the stamps a printout leaves.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwProcess.h"
#include "platform/core/MessageError.h"
#include "platform/dataset/core/Field.h"
#include "platform/dataset/core/MemTable.h"
#include "platform/pagereport/PageReport.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/PageReportPdf.h"
#include "tests/support/WorkOrderCardBuilders.h"
#include "tests/support/WorkshopBuilders.h"
#include "tests/support/WorkshopFindBuilders.h"
#include "workorders/dmOT.h"
#include "workorders/kvOT002I.h"

namespace talvo::workorders {
namespace {

namespace pr = pagereport;

// One page per document and copy: its number, the lines (code and amount)
// and the report's variables.
QString printoutFormat()
{
    pr::RegisterPageReportClasses();
    pr::TfwQuickReport report;
    report.setObjectName(QStringLiteral("Report"));
    report.SetPage(210, 297);
    report.SetMargins(10, 10, 10, 10);
    int n = 0;
    // Numbers the elements E1, E2 and so on from one counter, so no two of them share a name. The
    // helpers hold n and each other by reference and work only while this function runs.
    const auto named = [&n](QObject *o) { o->setObjectName(QStringLiteral("E%1").arg(++n)); };
    auto *group = new pr::TfwQRGroup(&report);
    named(group);
    group->SetBandType(pr::TfwQRBand::rbGroupHeader);
    // The value changes with the document and with the copy: two copies of OT-1 differ only in
    // CurrentCopy, and the forced new page then gives each a page of its own. Grouped on the
    // number alone, both copies would have the same value.
    group->SetExpression(QStringLiteral("OTOrdenCab.Numero + STR(VarsDataSet.CurrentCopy)"));
    group->SetForceNewPage(true);
    group->SetHeight(10);
    // Each field gets the same box, 40 wide and 5 high, so callers must step further than that:
    // columns stand at 0, 45 and 90, rows 6 apart.
    const auto text = [&named](QObject *band, const char *table, const char *field, double left, double top) {
        auto *t = new pr::TfwQRDBText(band);
        named(t);
        t->SetField(QLatin1String(table), QLatin1String(field));
        t->SetGeometry(left, top, 40, 5);
    };
    text(group, "OTOrdenCab", "Numero", 0, 0);
    // The variables once per document and copy, then its lines.
    auto *detail = new pr::TfwQRBand(&report);
    named(detail);
    // Holds seven rows, three of VAT and four of sums. At 6 a row the last starts at 36 and ends
    // at 41, so a few more rows fit before the height has to grow.
    detail->SetHeight(60);
    double top = 0;
    for (const char *row : {"1", "2", "3"}) {
        const double lefts[] = {0, 45, 90};
        int i = 0;
        // The variable's name is the stem plus the row: row 2 asks for Base2, IVA2 and CuotaIVA2.
        // The joined QByteArray is a temporary, so its pointer is good during the call to text()
        // and no longer.
        for (const char *var : {"Base", "IVA", "CuotaIVA"})
            text(detail, "VarsDataSet", QByteArray(QByteArray(var) + row).constData(), lefts[i++], top);
        top += 6;
    }
    for (const char *var : {"SumaOperaciones", "SumaProductos", "SumaImportes", "Total"}) {
        auto *label = new pr::TfwQRLabel(detail);
        named(label);
        label->SetCaption(QLatin1String(var));
        label->SetGeometry(0, top, 40, 5);
        text(detail, "VarsDataSet", var, 50, top);
        top += 6;
    }
    auto *lines = new pr::TfwQRSubDetail(&report);
    named(lines);
    lines->SetBandType(pr::TfwQRBand::rbSubDetail);
    // Takes its rows from the lines' data set, one band for each, so the codes appear on the page
    // in the order the report delivers them. The four-type test reads that order back.
    lines->SetDataSet(QStringLiteral("OTOrdenLin"));
    lines->SetHeight(6);
    text(lines, "OTOrdenLin", "Codigo", 0, 0);
    text(lines, "OTOrdenLin", "Importe", 50, 0);
    return pr::WritePageFormat(report);
}

// The database and its company are made once for the suite, while the workshop is cleared and
// written again before each test. A test may therefore change percentages, phases or stamps on
// OT-1 without the next one seeing it.
class WorkOrderPrintoutTest : public test::DataConnectionTest<WorkOrderPrintoutTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("workorder_printout"));
        test::writeCompany(*s_db, test::FxMasterCompany {});
    }
    void SetUp() override
    {
        test::DataConnectionTest<WorkOrderPrintoutTest>::SetUp();
        // Reads through m_conn, so it follows the base class's SetUp. The settings are not a
        // member of the fixture; TearDown clears them so that they do not outlast the test.
        ReloadCompanySettings(m_conn.get());
        test::clearWorkshop(*s_db);
        // Four VAT types at 21, 10, 4 and 5 %, a line without a type, and
        // two products; a quote of the same number that the order printout
        // must not offer.
        test::writeWorkOrder(*s_db,
            {.number = QStringLiteral("OT-1"),
                .lines
                = {{.kind = 0, .line = 10000, .code = QStringLiteral("OPA"), .price = QStringLiteral("100"), .task = 1},
                    {.kind = 0,
                        .line = 20000,
                        .code = QStringLiteral("OPB"),
                        .price = QStringLiteral("100"),
                        .task = 2},
                    {.kind = 0, .line = 30000, .code = QStringLiteral("OPC"), .price = QStringLiteral("50")},
                    {.kind = 1,
                        .line = 10000,
                        .code = QStringLiteral("PRA"),
                        .price = QStringLiteral("100"),
                        .task = 1},
                    {.kind = 1, .line = 20000, .code = QStringLiteral("PRB"), .price = QStringLiteral("100")}}});
        // Class 2 is the order. The quote written at the end of SetUp is class 1 and gets neither
        // this column nor the percentages below, although its number is the same.
        test::setWorkOrderColumns(*s_db, 2, QStringLiteral("OT-1"), {{QStringLiteral("MonedaDecimales"), 2}});
        // A line is found by kind and line together, since operations (0) and products (1) both
        // have a 10000 and a 20000. The operation at 30000, OPC, is left out on purpose: it is the
        // line without a type.
        const struct {
            int kind;
            int line;
            const char *type;
            int vat;
        } vat[] = {{0, 10000, "G21", 21}, {0, 20000, "R10", 10}, {1, 10000, "S04", 4}, {1, 20000, "E05", 5}};
        // RE is 0 throughout, so a document's total is its amounts plus VAT and nothing else.
        for (const auto &v : vat)
            test::setWorkOrderLineColumns(*s_db, 2, QStringLiteral("OT-1"), v.kind, v.line,
                {{QStringLiteral("TipoIVA"), QLatin1String(v.type)}, {QStringLiteral("IVA"), v.vat},
                    {QStringLiteral("RE"), 0}});
        test::writeWorkOrder(*s_db, {.clase = 1, .number = QStringLiteral("OT-1")});
    }
    void TearDown() override
    {
        test::DataConnectionTest<WorkOrderPrintoutTest>::TearDown();
        ClearCompanySettings();
    }
    // The defaults give the order printout. The filter names only the number, which the order and
    // the quote share, so the class set here is what decides which of the two is printed.
    std::unique_ptr<kvOT002I::TqrReport> report(int clase = otcOrden, quint8 mode = kvOT002I::pmOrden)
    {
        auto r = reports::TfwQueryPageReport::Create<kvOT002I::TqrReport>(m_conn.get(), TfwContext {.Company = 1});
        r->SetOrderClass(clase);
        r->PrintMode = mode;
        r->SetFormatText(printoutFormat());
        r->Filters().Add(QStringLiteral("OTOrdenCab"), QStringLiteral("Numero"))->Expression = QStringLiteral("OT-1");
        return r;
    }
    // A test may print several times into the same folder, so each call brings a file name of its
    // own.
    QStringList print(kvOT002I::TqrReport &r, const QString &name)
    {
        return testsupport::printPdfPages(r, m_pdfDir.path(), name);
    }
    // Read from the database again on each call, so it shows what a printout stored. The keys come
    // back in lower case, unlike the column names used for writing.
    QVariantMap header(int clase = otcOrden)
    {
        return test::readWorkOrderHeaderRow(*s_db, clase, QStringLiteral("OT-1"));
    }

    // The folder and its PDFs go with the fixture object, which gtest makes anew for each test.
    QTemporaryDir m_pdfDir;
};

// A money variable as the last document printed left it.
Currency variable(kvOT002I::TqrReport &r, const char *name)
{
    return r.VarsDataSet()->FieldByName(QLatin1String(name))->AsCurrency();
}

TEST(WorkOrderPrintCopies, OutsideOneToAHundredPrintsOne)
{
    // Both ends of the range are valid: 1 and 100 stay as typed. A value beyond the range is not
    // cut to the nearest end, so 101 gives 1 and not 100.
    for (const auto &[typed, used] :
        {std::pair {0, 1}, std::pair {-1, 1}, std::pair {101, 1}, std::pair {1, 1}, std::pair {100, 100}})
        EXPECT_EQ(WorkOrderPrintCopies(typed), used) << typed;
}

TEST_F(WorkOrderPrintoutTest, FourVatTypesGiveThreeRowsAndTheFullTotal)
{
    auto r = report();
    const QStringList pages = print(*r, QStringLiteral("four"));
    // Stops the test here when the count is wrong, because first() below needs a page to exist.
    ASSERT_EQ(pages.size(), 1) << pages.join(u'|').toStdString();
    const QString &page = pages.first();
    // Lines by task, then type, then line: the lines without a task first.
    const QStringList codes {QStringLiteral("OPC"), QStringLiteral("PRB"), QStringLiteral("OPA"), QStringLiteral("PRA"),
        QStringLiteral("OPB")};
    qsizetype at = 0;
    for (const QString &code : codes) {
        // Each search starts where the previous code was found. A code that is missing, or printed
        // only before that point, gives -1 and fails the comparison.
        const qsizetype next = page.indexOf(code, at);
        EXPECT_GE(next, at) << code.toStdString() << " in " << page.toStdString();
        at = next;
    }
    const auto money = [&r](const char *name) { return variable(*r, name); };
    // The groups in the order the lines made them; the fourth only in Total.
    EXPECT_EQ(money("Base1"), Currency::fromDouble(100));
    // Groups are numbered as the printed lines bring new types. OPC has none, so PRB opens group 1
    // with E05, OPA group 2 with G21 and PRA group 3 with S04, where 4 % of 100 gives the 4
    // checked next.
    EXPECT_EQ(money("IVA1"), Currency::fromDouble(5)) << "E05 (on PRB) comes first";
    EXPECT_EQ(money("CuotaIVA3"), Currency::fromDouble(4)) << "then G21, then S04; R10 is the fourth";
    // Includes the 50 of OPC: a line without a VAT type still counts in the sums, 100 + 100 + 50.
    EXPECT_EQ(money("SumaOperaciones"), Currency::fromDouble(250));
    EXPECT_EQ(money("SumaProductos"), Currency::fromDouble(200));
    EXPECT_EQ(money("SumaImportes"), Currency::fromDouble(450));
    // Comes to 490. The 10 from OPB's R10 has no row of its own and shows up only here, so adding
    // the three printed VAT amounts to the sum would give 480.
    EXPECT_EQ(money("Total"), Currency::fromDouble(450 + 21 + 10 + 4 + 5));
    EXPECT_FALSE(page.contains(QStringLiteral("OT-1 OT-1"))) << "the quote of the same number is not printed";
}

TEST_F(WorkOrderPrintoutTest, WithoutProductsOnlyTheOperationsCount)
{
    auto r = report();
    // Has to be set before printing, as the run reads its options then.
    r->Options().FindField(QStringLiteral("ImprimirProductos"))->SetValue(false);
    const QStringList pages = print(*r, QStringLiteral("ops"));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_FALSE(pages.first().contains(QStringLiteral("PRA")));
    const auto money = [&r](const char *name) { return variable(*r, name); };
    EXPECT_EQ(money("SumaProductos"), Currency());
    EXPECT_EQ(money("SumaImportes"), Currency::fromDouble(250));
    // The products' VAT leaves with them: of the four amounts only 21 for OPA and 10 for OPB
    // remain, which makes 281.
    EXPECT_EQ(money("Total"), Currency::fromDouble(250 + 21 + 10));
}

TEST_F(WorkOrderPrintoutTest, CopiesOutsideTheRangePrintOnce)
{
    const struct {
        int copies;
        int pages;
    } cases[] = {{0, 1}, {101, 1}, {2, 2}};
    // Each case prints with a new report, so neither the option nor the variables of one run reach
    // the next. Two copies show as two pages because the format's group breaks on the copy.
    for (const auto &c : cases) {
        auto r = report();
        r->Options().FindField(QStringLiteral("Copias"))->SetValue(c.copies);
        EXPECT_EQ(print(*r, QStringLiteral("copies%1").arg(c.copies)).size(), c.pages) << c.copies;
    }
}

TEST_F(WorkOrderPrintoutTest, MixedPercentagesOfOneTypeStopTheRun)
{
    // OPC (no task) comes first at 16 %; OPA's 21 % is the line refused.
    test::setWorkOrderLineColumns(*s_db, 2, QStringLiteral("OT-1"), 0, 30000,
        {{QStringLiteral("TipoIVA"), QStringLiteral("G21")}, {QStringLiteral("IVA"), 16}});
    // Gives the refused line a text of its own, so the expected message proves which line stopped
    // the run. OPC, which merely set the percentage first, has no such text.
    test::setWorkOrderLineColumns(
        *s_db, 2, QStringLiteral("OT-1"), 0, 10000, {{QStringLiteral("Descripcion"), QStringLiteral("Ajuste")}});
    auto r = report();
    try {
        print(*r, QStringLiteral("mixed"));
        // Reached only when nothing was raised; without it a run that accepts both percentages
        // would pass.
        ADD_FAILURE() << "printed";
    } catch (const MessageError &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
            QStringLiteral("G21: Los Porcentajes de IVA o RE no coinciden con las demas líneas en el Albarán: OT-1 "
                           "Producto: Ajuste"));
    }
}

TEST_F(WorkOrderPrintoutTest, PrintingStampsTheDocument)
{
    // The order printout stamps its first print once; the delivery sheet
    // moves the phase to "Entregado" and leaves one there alone.
    auto first = report();
    print(*first, QStringLiteral("stamp1"));
    const QVariant stamped = header().value(QStringLiteral("fechaimpresion"));
    ASSERT_TRUE(stamped.isValid() && !stamped.isNull());
    // Puts a known old stamp and phase 2 in place of what the first run left. A second stamping
    // would bring the current time and could not equal this value.
    test::setWorkOrderColumns(*s_db, 2, QStringLiteral("OT-1"),
        {{QStringLiteral("FechaImpresion"), QStringLiteral("2026-01-02 03:04:05")}, {QStringLiteral("Entregado"), 2}});
    auto again = report();
    print(*again, QStringLiteral("stamp2"));
    EXPECT_EQ(
        header().value(QStringLiteral("fechaimpresion")).toDateTime(), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    EXPECT_EQ(header().value(QStringLiteral("entregado")).toInt(), 2) << "the order printout keeps the phase";

    auto sheet = report(otcOrden, kvOT002I::pmHojaEntrega);
    print(*sheet, QStringLiteral("sheet"));
    // Starting from the 2 checked just above, the change to 4 can only come from the delivery
    // sheet.
    EXPECT_EQ(header().value(QStringLiteral("entregado")).toInt(), 4);

    // A quote printed through the same report is stamped like an order.
    auto quote = report(otcPresupuesto);
    ASSERT_EQ(print(*quote, QStringLiteral("quote")).size(), 1);
    const QVariant quoteStamp = header(otcPresupuesto).value(QStringLiteral("fechaimpresion"));
    EXPECT_TRUE(quoteStamp.isValid() && !quoteStamp.isNull());
}

} // namespace
} // namespace talvo::workorders
