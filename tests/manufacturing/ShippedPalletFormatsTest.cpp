// The pallet label and list layouts a new database gets: read back into
// their reports, written again unchanged, naming only data sets and
// computed fields the reports offer, with the filters the pallets window
// presets; the list report offers "Reordenar palés".
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwProcess.h"
#include "framework/forms/store/fwPageReportViews.h"
#include "manufacturing/kvPR553I.h"
#include "platform/pagereport/PageReport.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/manufacturing/ShippedDesigns.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo::manufacturing {
namespace {

// Loads the pallet designs from the shipped modules XML into the two report classes they belong to
// and checks that nothing is lost on the way. shippedPageReportDesigns gives the design text by
// class name, ReadPageReportDesignText puts it into a report, and FormatText hands back the layout
// that the later checks read. The reports are never run here, only asked for their options, data
// sets and filters, so the suite writes no more than a company to its database.
class ShippedPalletFormatsTest : public test::DataConnectionTest<ShippedPalletFormatsTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("production_pallet_formats"));
        test::writeCompany(*s_db, test::FxMasterCompany {});
    }
};

TEST_F(ShippedPalletFormatsTest, LabelAndListLayoutsReadBackIntoTheirReports)
{
    const QMap<QString, QString> designs = test::shippedPageReportDesigns(QStringLiteral("TkvPR553"));
    // QMap keeps its keys sorted, so this fixes the exact set: another design class starting with
    // TkvPR553 fails here, and so does the empty map the helper returns when the XML cannot be
    // opened.
    ASSERT_EQ(designs.keys(), (QStringList {"TkvPR553I", "TkvPR553IL"}));
    const TfwContext context {.Company = 1};
    auto label = reports::TfwQueryPageReport::Create<TqrPalletLabel>(nullptr, m_conn.get(), context);
    auto list = reports::TfwQueryPageReport::Create<TqrPalletList>(nullptr, m_conn.get(), context);
    ASSERT_NE(list->Options().FindField(QStringLiteral("Reordenar")), nullptr);
    EXPECT_EQ(list->Options().FindField(QStringLiteral("Reordenar"))->Caption(), QStringLiteral("Reordenar palés"));
    const struct {
        const char *id;
        reports::TfwQueryPageReport *report;
        const char *table;
        QStringList keys;
    } cases[] = {
        {"TkvPR553I", label.get(), "OrdenesProduccionPalets",
            {QStringLiteral("Numero"), QStringLiteral("Linea"), QStringLiteral("NumeroOrden")}},
        {"TkvPR553IL", list.get(), "OrdenesProduccionEnt", {QStringLiteral("Numero"), QStringLiteral("Linea")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        reports::TfwQueryPageReport &report = *c.report;
        ReadPageReportDesignText(designs.value(QString::fromLatin1(c.id)), report);
        const QString layout = report.FormatText();
        ASSERT_FALSE(layout.isEmpty());
        pagereport::TfwQuickReport format;
        pagereport::ReadPageFormat(layout, format);
        // A property that is dropped, reordered or formatted differently between reading and
        // writing shows up as a text difference. Only white space at the two ends is ignored.
        EXPECT_EQ(pagereport::WritePageFormat(format).trimmed(), layout.trimmed());
        static const QRegularExpression named(QStringLiteral("DataSet = '(\\w+)'"));
        for (const QRegularExpressionMatch &m : named.globalMatch(layout))
            EXPECT_NE(report.DataSets().FindDataSet(m.captured(1)), nullptr) << m.captured(1).toStdString();
        // Filters are looked up by table and field together, so moving a key to another table
        // breaks this even if the field name stays.
        for (const QString &key : c.keys)
            EXPECT_NE(report.Filters().Find(QString::fromLatin1(c.table), key), nullptr) << key.toStdString();
    }
    // The label's barcodes and texts are fields of "Calculados".
    const QString labelLayout = label->FormatText();
    for (const char *field : {"128SSCC", "128EANCajaYCantidad", "128FechaCaducidadYLote", "SSCCTextoConEspacios"})
        EXPECT_TRUE(labelLayout.contains(QStringLiteral("DataField = '%1'").arg(QLatin1String(field)))) << field;
    EXPECT_EQ(labelLayout.count(QStringLiteral("TfwQRDBBarcode")), 3);
}

} // namespace
} // namespace talvo::manufacturing
