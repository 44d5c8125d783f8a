// The sample prints: the certificate's printed lines by analytic group, its
// recipient against the request's, the copies option, and no container
// label for a sample without product name.
#include <QTemporaryDir>

#include "framework/data/fwContext.h"
#include "framework/data/fwProcess.h"
#include "framework/forms/core/fwPageReports.h"
#include "products/SamplePrints.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/DocumentFormats.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/PdfTools.h"

namespace talvo {
namespace {

// Runs two report classes against a seeded database. The certificate goes from a format built in
// code through Execute to a PDF in a temporary folder, whose text is read back page by page; the
// label test stops after CollectRecords and looks at which records are selected. SetUp writes the
// same two samples before each test. toPdf has to come before Execute, because it supplies the
// format, the filter, the options and the output file.
class SamplePrintTest : public test::DataConnectionTest<SamplePrintTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("products_sample_prints")); }
    void SetUp() override
    {
        test::DataConnectionTest<SamplePrintTest>::SetUp();
        test::FxMasterCompany company;
        test::writeCompany(*s_db, company);
        // Sample 1 has a name and four lines, one with Imprimir 0; sample 2 has a NULL name.
        // Laboratory and customer have different addresses, so the recipient shows which one was
        // chosen.
        s_db->exec(QStringLiteral(
            "DELETE FROM AnalisisMuestrasCab; DELETE FROM AnalisisLaboratorios; "
            "INSERT INTO AnalisisLaboratorios (Codigo, Nombre, Email) VALUES ('LAB', 'Lab', 'lab@x.es'); "
            "INSERT INTO AnalisisMuestrasCab (Empresa, Numero, Fecha, Centro, CodLaboratorio, ClienteEmail, "
            "NombreProducto, FechaCreado, FechaModificado, CreadoPorUsuario, ModificadoPorUsuario) VALUES "
            "(1, 1, now(), 'C1', 'LAB', 'cli@x.es', 'Aceite', now(), now(), 1, 1), "
            "(1, 2, now(), 'C1', 'LAB', 'cli@x.es', NULL, now(), now(), 1, 1); "
            "INSERT INTO AnalisisMuestrasLin (Empresa, Numero, Linea, CodAnalisis, GrupoAnalitico, Imprimir) VALUES "
            "(1, 1, 10000, 'PH', 'QUIMICO', 1), (1, 1, 20000, 'MOHO', 'BIOLOGICO', 1), "
            "(1, 1, 30000, 'OCULTO', 'BIOLOGICO', 0), (1, 1, 40000, 'ACIDEZ', 'QUIMICO', 1)"));
    }
    void toPdf(reports::TfwQueryPageReport &r, int copies)
    {
        // The copy number is part of the group key. With the sample number alone, the key would be
        // equal for both copies and could not separate them.
        const test::FxDocumentFormat format {
            .groupExpression = QStringLiteral("STR(dcAnalisisMuestrasCab.Numero) + STR(VarsDataSet.CurrentCopy)"),
            .header = {{.label = QStringLiteral("Muestra"),
                .dataSet = QStringLiteral("dcAnalisisMuestrasCab"),
                .field = QStringLiteral("Numero")}},
            .linesDataSet = QStringLiteral("dcAnalisisMuestrasLin"),
            .lines = {{.dataSet = QStringLiteral("dcAnalisisMuestrasLin"), .field = QStringLiteral("GrupoAnalitico")},
                {.dataSet = QStringLiteral("dcAnalisisMuestrasLin"), .field = QStringLiteral("CodAnalisis")}}};
        r.SetFormatText(test::documentFormatText(format));
        r.Filters().Add(QStringLiteral("AnalisisMuestrasCab"), QStringLiteral("Numero"))->Expression
            = QStringLiteral("1");
        r.Options().FindField(QStringLiteral("Copias"))->SetValue(copies);
        r.ReadOptions();
        r.SetOutput(proPDF);
        r.ConfirmPDFFileName = false;
        r.OpenPDFAfterRun = false;
        r.PDFEmailMode = 0;
        r.PDFFolder = m_dir.path();
        r.PDFFileName = QStringLiteral("muestra");
    }
    QList<QStringList> pages() const
    {
        // Both runs of the certificate test write this same file, so the first must be read before
        // the second Execute.
        return test::textPages(testsupport::pdfText(m_dir.filePath(QStringLiteral("muestra.pdf"))));
    }
    QTemporaryDir m_dir;
};

TEST_F(SamplePrintTest, CertificatePrintsTheMarkedLinesByGroupForTheCustomer)
{
    // The last argument picks the recipient: true gives the customer's address, false the
    // laboratory's.
    auto r = reports::TfwQueryPageReport::Create<kvPR545P::TqrReport>(nullptr, m_conn.get(), SessionContext(), true);
    toPdf(*r, 0);
    r->Execute();
    const QList<QStringList> printed = pages();
    ASSERT_EQ(printed.size(), 1);
    // The page's first line is the header and is skipped. Groups come in alphabetical order, but
    // PH stays before ACIDEZ, as their line numbers 10000 and 40000 have it.
    EXPECT_EQ(printed.first().mid(1),
        (QStringList {
            QStringLiteral("BIOLOGICO MOHO"), QStringLiteral("QUIMICO PH"), QStringLiteral("QUIMICO ACIDEZ")}));
    EXPECT_EQ(r->EmailAddress, QStringLiteral("cli@x.es"));

    auto request
        = reports::TfwQueryPageReport::Create<kvPR545P::TqrReport>(nullptr, m_conn.get(), SessionContext(), false);
    toPdf(*request, 2);
    request->Execute();
    EXPECT_EQ(pages().size(), 2);
    EXPECT_EQ(request->EmailAddress, QStringLiteral("lab@x.es"));
}

TEST_F(SamplePrintTest, NoContainerLabelWithoutProductName)
{
    auto r = reports::TfwQueryPageReport::Create<kvPR545E::TqrLiniaEtiquetas>(nullptr, m_conn.get(), SessionContext());
    r->CollectRecords();
    TfwRecordToPrintCollection &records = r->RecordsToPrint();
    // The sample without a name is still collected, only not selected: two records, one label.
    ASSERT_EQ(records.Count(), 2);
    QStringList labels;
    for (int i = 0; i < records.Count(); ++i)
        if (records.GetItem(i)->Selected())
            labels << records.GetItem(i)->Description.toString();
    EXPECT_EQ(labels, QStringList {QStringLiteral("Aceite")});
}

} // namespace
} // namespace talvo
