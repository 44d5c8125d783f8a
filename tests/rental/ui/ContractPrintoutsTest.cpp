// The printouts of a rental contract: copies, the meter texts, then on
// PostgreSQL a contract printed to PDF with the shipped format (its lines
// but the first apart, the first line's readings one field per meter type,
// the freight of the chosen service) and a contract that is gone.
#include <QScopeGuard>
#include <QTemporaryDir>

#include "framework/data/fwProcess.h"
#include "framework/util/fwReportConstants.h"
#include "platform/core/FormatSettings.h"
#include "platform/dataset/core/MemTable.h"
#include "platform/pagereport/PageExpression.h"
#include "rental/RentalContractReports.h"
#include "rental/dmALquilerDocumentos.h"
#include "reports/PageFormatFunctions.h"
#include "reports/fwReportsXML.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/PageReportPdf.h"
#include "tests/support/RentalBuilders.h"
#include "tests/support/RentalCardBuilders.h"
#include "tests/support/RentalLineBuilders.h"

#include <gtest/gtest.h>

namespace talvo::rental {
namespace {

// Checks the contract printouts at three levels: the text helpers alone with no database, whole
// PDFs read back as page text, and the prepared data sets that the format reads. The database
// tests share one fixture, which empties the rental tables before each test, so a test first
// writes its own masters and contracts and then creates its reports. That order matters for meter
// types: the meter fields of a report reflect the types present when it was created.
TEST(RentalContractPrintTexts, CopiesAndReadings)
{
    // The accepted range is 1 to 100, both ends included. A value outside it becomes one copy, not
    // the nearest limit: 101 gives 1, not 100.
    const struct {
        int asked, printed;
    } copies[] = {{0, 1}, {1, 1}, {2, 2}, {100, 100}, {101, 1}, {-3, 1}};
    for (const auto &c : copies)
        EXPECT_EQ(RentalReportCopies(c.asked), c.printed) << c.asked;
    // A null return reading drops the whole return part, separator included.
    EXPECT_EQ(RentalMeterReadingText(QStringLiteral("HORAS"), QStringLiteral("1000"), QString()),
        QStringLiteral("HORAS: 1000 (S)"));
    EXPECT_EQ(RentalMeterReadingText(QStringLiteral("HORAS"), QStringLiteral("1000"), QStringLiteral("1175")),
        QStringLiteral("HORAS: 1000 (S)   /   1175 (E)"));
    // The return reading here is empty but not null, and its "(E)" part is still printed.
    EXPECT_EQ(RentalMeterReadingText(QStringLiteral("KM"), QString(), QStringLiteral("")),
        QStringLiteral("KM:  (S)   /    (E)"));
}

// The contract report with its preparation of one contract at hand.
class PreparedContract : public kvAL301I::TqrReport {
public:
    using kvAL301I::TqrReport::TqrReport;
    // True when the contract was read.
    bool prepare(const QString &number)
    {
        quint16 copies = 1;
        // Set by PrepareRecord when the record is to be left out. It starts false, so a
        // preparation that does not touch it counts as read.
        bool skip = false;
        // Called directly, without Execute or any output, so that the data sets can be looked at
        // afterwards.
        PrepareRecord(QVariant(number), 1, copies, skip);
        return !skip;
    }
};

class ContractPrintoutsTest : public test::DataConnectionTest<ContractPrintoutsTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("rental_printouts")); }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        // The expected amounts depend on this: "10,00" and "15,50" are written with a decimal
        // comma.
        setFormatSettings(FormatSettings::spanish());
        test::clearRental(*s_db);
        test::clearRentalMasters(*s_db);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to
        // print into a directory that was not created.
        ASSERT_TRUE(m_dir.isValid());
    }
    // The contract report of one contract, its freight code chosen.
    std::unique_ptr<kvAL301I::TqrReport> contractReport(const QString &number, int copies = 1)
    {
        auto report = reports::TfwQueryPageReport::Create<kvAL301I::TqrReport>(m_conn.get(), SessionContext());
        // The option holds a service code. Only the services of the contract with that code count
        // as freight.
        report->Options().FindField(QStringLiteral("Portes"))->SetValue(QStringLiteral("PORTES"));
        report->Options().FindField(QStringLiteral("Copias"))->SetValue(copies);
        // The contract is chosen by a filter on the header table, so an unknown number is accepted
        // here and shows only when the report is prepared.
        report->Filters().Add(QStringLiteral("ALContratosCab"), QStringLiteral("Numero"))->Expression = number;
        return report;
    }
    // Made anew for each test and deleted with its PDFs when the fixture goes, so file names need
    // to differ only within one test.
    QTemporaryDir m_dir;
};

TEST_F(ContractPrintoutsTest, ContractPrintsWithTheShippedFormat)
{
    RegisterReportConstant(QStringLiteral("Empresa_Nombre"), QStringLiteral("Alquileres Turia S.L."));
    reports::InstallPageFormatGlobals();
    // The resolver and the constant are global, not part of the report. The guard removes them
    // even when a failed ASSERT leaves the test early.
    const auto restore = qScopeGuard([] {
        pagereport::SetEvGlobalResolver(nullptr);
        DeleteReportConstant(QStringLiteral("Empresa_Nombre"));
    });
    TLineReportsXML xml;
    // The format is read from the source tree, so TALVO_SOURCE_DIR must be set. Without it the
    // path would start at /data.
    ASSERT_TRUE(
        xml.Import(qEnvironmentVariable("TALVO_SOURCE_DIR") + QStringLiteral("/data/TalvoReports.xml"), m_conn.get()));

    // Both types must be written before the first report is created, or its meter table would lack
    // their fields.
    test::writeRentalMeterType(*s_db, QStringLiteral("HORAS"), 0);
    test::writeRentalMeterType(*s_db, QStringLiteral("KM"), 0);
    test::writeRentalProduct(*s_db, {.code = QStringLiteral("P1")});
    test::writeRentalProduct(*s_db, {.code = QStringLiteral("P2"), .description = QStringLiteral("Andamio")});
    test::writeRentalCharacteristic(*s_db, QStringLiteral("P1"), QStringLiteral("ROJA"));
    test::writeRentalCharacteristic(*s_db, QStringLiteral("P1"), QStringLiteral("AZUL"));
    const QString number = QStringLiteral("CT0001");
    test::writeRentalContract(*s_db,
        {.number = number,
            .lines
            = {{.product = QStringLiteral("P1")}, {.product = QStringLiteral("P2"), .quantity = QStringLiteral("4")}}});
    // HORAS has only its exit reading while KM has both, so the page must show one text of each
    // form.
    test::writeRentalLineMeter(*s_db, {.number = number, .line = 1, .meter = QStringLiteral("HORAS"), .exit = "1000"});
    test::writeRentalLineMeter(
        *s_db, {.number = number, .line = 1, .meter = QStringLiteral("KM"), .exit = "5", .back = "9"});
    // The two PORTES amounts are added, 10 + 5.5 = 15.5, and print as "15,50". OTRO has another
    // code and stays out; with it the sum would be 22,50.
    for (const auto &[line, code, amount] :
        {std::tuple {1, "PORTES", "10"}, std::tuple {2, "PORTES", "5.5"}, std::tuple {3, "OTRO", "7"}})
        test::writeRentalContractService(
            *s_db, {.number = number, .line = line, .code = QLatin1String(code), .amount = QLatin1String(amount)});

    auto report = contractReport(number);
    const QStringList pages = testsupport::printPdfPages(*report, m_dir.path(), QStringLiteral("Contrato"));
    ASSERT_EQ(pages.size(), 1);
    // The expected meter texts have single spaces around the slash, although
    // RentalMeterReadingText puts three there: the text taken from the PDF is compared in its
    // collapsed form.
    for (const char *text : {"CONTRATO DE ALQUILER", "CT0001", "Alquileres Turia S.L.", "P2 4 10,00", "Portes: 15,50",
             "HORAS: 1000 (S)", "KM: 5 (S) / 9 (E)"})
        EXPECT_TRUE(pages.first().contains(QString::fromUtf8(text))) << text << "\n" << pages.first().toStdString();
    EXPECT_TRUE(report->Prepared());

    // What the format reads: the lines but the first, the first line's
    // readings by meter type.
    auto prepared = reports::TfwQueryPageReport::Create<PreparedContract>(m_conn.get(), SessionContext());
    // The missing contract goes first on the same report, so the next call also shows that a
    // skipped record does not spoil a later preparation.
    EXPECT_FALSE(prepared->prepare(QStringLiteral("NADA")));
    EXPECT_FALSE(prepared->Prepared());
    ASSERT_TRUE(prepared->prepare(number));
    EXPECT_TRUE(prepared->Prepared());
    dataset::DataSet *useful = prepared->UsefulLines()->DataSet();
    QStringList usefulLines;
    for (useful->First(); !useful->Eof(); useful->Next())
        usefulLines << useful->FieldByName(QStringLiteral("Producto"))->AsString();
    EXPECT_EQ(usefulLines, QStringList {QStringLiteral("P2")});
    // This pointer is used again after the second contract is prepared, so the report must refill
    // the same table and not replace it.
    dataset::MemTable *main = prepared->MainProductMeters();
    EXPECT_EQ(main->FieldByName(QStringLiteral("HORAS_Salida"))->AsFloat(), 1000);
    // A meter that has not come back is null, not zero, which could be a real reading.
    EXPECT_TRUE(main->FieldByName(QStringLiteral("HORAS_Entrada"))->IsNull());
    EXPECT_EQ(main->FieldByName(QStringLiteral("KM_Entrada"))->AsFloat(), 9);
    // One line without meters: no other lines, every reading empty.
    test::writeRentalContract(
        *s_db, {.number = QStringLiteral("CT0002"), .lines = {{.product = QStringLiteral("P2")}}});
    // Prepared on the same report, so readings left over from CT0001 would show up here.
    ASSERT_TRUE(prepared->prepare(QStringLiteral("CT0002")));
    EXPECT_TRUE(prepared->UsefulLines()->IsEmpty());
    for (const dataset::Field *f : main->Fields())
        EXPECT_TRUE(f->IsNull()) << f->FieldName().toStdString();

    // Copies: two print twice, out of range once.
    for (const auto &[copies, count] : {std::pair {2, 2}, std::pair {101, 1}}) {
        // The contract fills one page, so the page count equals the copies. The number in the file
        // name keeps the two PDFs apart.
        auto again = contractReport(number, copies);
        EXPECT_EQ(
            testsupport::printPdfPages(*again, m_dir.path(), QStringLiteral("Copias%1").arg(copies)).size(), count)
            << copies;
    }
}

TEST_F(ContractPrintoutsTest, MeterFieldsFollowTheMeterTypes)
{
    // No meter types: one field; the return report has its row at once.
    auto bare = reports::TfwQueryPageReport::Create<kvAL301FI::TqrReport>(m_conn.get(), SessionContext());
    dataset::MemTable *fields = bare->MainProductMeters();
    // Fatal, because first() on an empty list is undefined.
    ASSERT_EQ(fields->Fields().size(), 1);
    EXPECT_EQ(fields->Fields().first()->FieldName(), QStringLiteral("CONT"));
    EXPECT_EQ(fields->RecordCount(), 1);
    EXPECT_EQ(bare->Options().FindField(QStringLiteral("Portes"))->Caption(), QStringLiteral("Código Portes Recogida"));

    test::writeRentalMeterType(*s_db, QStringLiteral("HORAS"), 0);
    // No such contract exists, and none is needed: the fields are there before anything is
    // prepared.
    auto typed = contractReport(QStringLiteral("NADA"));
    QStringList names;
    for (const dataset::Field *f : typed->MainProductMeters()->Fields())
        names << f->FieldName();
    // Each type gives an exit field and then a return field, and CONT is gone. The outer
    // parentheses keep the commas of the braced list from splitting the macro's arguments.
    EXPECT_EQ(names, (QStringList {QStringLiteral("HORAS_Salida"), QStringLiteral("HORAS_Entrada")}));
    EXPECT_FALSE(typed->Prepared());
}

} // namespace
} // namespace talvo::rental
