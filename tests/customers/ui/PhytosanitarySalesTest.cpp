// The phytosanitary sales history through its window offscreen: each
// delivery-note line with its product's classifications, and the line's
// note opened from it.
#include <gtest/gtest.h>

#include "customers/PhytosanitarySales.h"
#include "customers/ui/CustomersArea.h"
#include "customers/ui/kvVE032.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/core/FormatSettings.h"
#include "reports/ReportEngine.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/LineReportScreen.h"
#include "tests/support/SalesBuilders.h"
#include "tests/support/SupplierBuilders.h"

namespace talvo::customers {
namespace {

// Checks the report behind a window in two ways: what its rows contain and what opens when a row
// is drilled into. The fixture swaps the module window opener for a recorder that notes class, key
// and modality in a list, so a drill-down can be compared as text. The test seeds the database
// before opening the window, runs the report, picks its columns by caption and reduces the rows to
// product=classes pairs. The former opener goes back before the base fixture is torn down.
class PhytosanitarySalesTest : public test::AreaWindowTest<PhytosanitarySalesTest, RegisterArea> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("customers_phytosanitary_sales")); }
    void SetUp() override
    {
        test::AreaWindowTest<PhytosanitarySalesTest, RegisterArea>::SetUp();
        setFormatSettings(FormatSettings::spanish());
        // The lambda captures this, so it must not outlive the fixture; the returned opener is
        // kept for TearDown. Class TkvVE302 with key {A000001, 2} opened modally is noted as
        // "TkvVE302=A000001/2 modal".
        m_previousOpener = SetModuleWindowOpener([this](const QString &cls, const QVariant &key, bool modal) {
            const QVariantList parts = key.toList();
            opened << cls + u'=' + parts.value(0).toString() + u'/' + parts.value(1).toString()
                    + (modal ? QStringLiteral(" modal") : QString());
            return QVariant();
        });
    }
    void TearDown() override
    {
        SetModuleWindowOpener(m_previousOpener);
        test::AreaWindowTest<PhytosanitarySalesTest, RegisterArea>::TearDown();
    }

    QStringList opened;
    TfwModuleWindowOpener m_previousOpener;
};

// Each line shows its product's classifications of its own company in
// ascending order, each followed by ";", and opens its delivery note.
TEST_F(PhytosanitarySalesTest, EachLineListsItsProductsClassifications)
{
    test::writeCustomer(*s_db, test::FxMasterCustomer());
    for (const char *code : {"FITO1", "FITO2"}) {
        test::FxProduct product;
        product.code = QString::fromLatin1(code);
        test::writeProduct(*s_db, product);
    }
    // B is written before A so that ascending output proves a sort. The C of company 2 must stay
    // out of the result.
    test::writePhytosanitaryClassifications(*s_db, QStringLiteral("FITO1"), {QStringLiteral("B"), QStringLiteral("A")});
    test::writePhytosanitaryClassifications(*s_db, QStringLiteral("FITO1"), {QStringLiteral("C")}, 2);
    test::writeSalesDocument(*s_db, {.numero = QStringLiteral("A000001")},
        {{.linea = 1, .producto = QStringLiteral("FITO1")}, {.linea = 2, .producto = QStringLiteral("FITO2")}});

    auto *w = open<TkvVE032>(QStringLiteral("TkvVE032"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Histórico Ventas Fitosanitarios a Clientes"));
    auto *report = qobject_cast<kvVE032::TqrLineReport *>(w->Report());
    ASSERT_NE(report, nullptr);
    test::ScreenViewer viewer;
    report->Run();
    ASSERT_NE(report->LineReport(), nullptr);
    reports::TLineReport &engine = *report->LineReport();
    int product = -1;
    int classes = -1;
    for (int i = 0; i < engine.ColumnCount(); ++i) {
        const QString caption = engine.GetColumn(i)->Title().Caption();
        if (caption == QStringLiteral("Clasificación Fitosanitario"))
            classes = i;
        else if (caption == QStringLiteral("Producto"))
            product = i;
    }
    // Stops here when a caption was not found: with -1, section() would count from the right and
    // read another column.
    ASSERT_GE(classes, 0);
    ASSERT_GE(product, 0);
    QStringList lines;
    for (const QString &row : test::screenRows(engine))
        if (!row.startsWith(QLatin1String("B:")))
            lines << row.section(u'|', product, product) + u'=' + row.section(u'|', classes, classes);
    // A product without classifications still keeps its row, with nothing after the equals sign.
    EXPECT_EQ(lines, (QStringList {QStringLiteral("FITO1=A;B;"), QStringLiteral("FITO2=")}));

    // The key carries the note number and the line number, and both must reach the opener.
    report->DoDrillDown(nullptr, nullptr, QVariantList {QStringLiteral("A000001"), 2});
    EXPECT_EQ(opened, QStringList {QStringLiteral("TkvVE302=A000001/2 modal")});
    w->Free();
    test::settle();
}

} // namespace
} // namespace talvo::customers
