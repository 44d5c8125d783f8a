// The billing of a laboratory sample through a real delivery note: the
// header's reference, the text lines and one priced line per billable
// analysis, with the sample's Albaran in the same transaction.
#include <gtest/gtest.h>

#include "framework/data/fwContext.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "platform/core/MessageError.h"
#include "products/ProductsServices.h"
#include "sales/SampleBilling.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/sales/SalesControllerSupport.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo::sales {
namespace {

// The company, product and customer are written once for the suite; the sample and the billing
// service are set up again for each test. The test reads the results back through s_db with plain
// SQL, not through the objects that wrote them.
class SampleBillingTest : public test::DataConnectionTest<SampleBillingTest> {
protected:
    static void SetUpTestSuite()
    {
        // The VAT type and the warehouse carry the same names, GENERAL and Central, that SetUp
        // puts into the environment's settings, so the note can resolve both.
        OpenDatabase(QStringLiteral("sales_sample_billing"),
            QStringLiteral("INSERT INTO TiposIVA (Empresa, Nombre, IVA, RE) VALUES (1, 'GENERAL', 21, 5.2);"
                           "INSERT INTO Almacenes (Empresa, Codigo, Descripcion) VALUES (1, 'Central', 'Central')"));
        test::writeCompany(*s_db, test::FxMasterCompany {});
        test::FxProduct product;
        product.code = QStringLiteral("ANAL");
        product.name = QStringLiteral("Analisis acidez");
        product.vatType = QStringLiteral("GENERAL");
        product.salesPrice = QStringLiteral("30");
        test::writeProduct(*s_db, product);
        test::FxMasterCustomer customer;
        customer.code = 43;
        customer.name = QStringLiteral("Almazara");
        test::writeCustomer(*s_db, customer);
    }
    void SetUp() override
    {
        test::DataConnectionTest<SampleBillingTest>::SetUp();
        ReloadCompanySettings(m_conn.get());
        TSalesDocumentEnvironment env = TestEnvironment();
        env.Settings.TipoIVA = QStringLiteral("GENERAL");
        env.Settings.AlmacenCentral = QStringLiteral("Central");
        // The billing service is registered with this test's environment, and BillSample finds it
        // there. TearDown takes it out again, so it does not outlive the test.
        ProductsServices::Replace(
            &TProductsServices::sampleBilling, std::make_shared<TSampleDeliveryNotes>(env), "sampleBilling");
        s_db->exec(QStringLiteral(
            "INSERT INTO AnalisisMuestrasCab (Empresa, Numero, Fecha, Centro, CodCliente, Lote, NombreProducto, "
            "FechaCreado, FechaModificado, CreadoPorUsuario, ModificadoPorUsuario) VALUES (1, 9, now(), 'C1', 43, "
            "'L1', 'Aceite', now(), now(), 1, 1); "
            "INSERT INTO AnalisisMuestrasLin (Empresa, Numero, Linea, CodProductoFacturar, Facturar) VALUES "
            "(1, 9, 10000, 'ANAL', 1), (1, 9, 20000, 'ANAL', 0)"));
    }
    void TearDown() override
    {
        ProductsServices::Replace(&TProductsServices::sampleBilling, nullptr, "sampleBilling");
        test::DataConnectionTest<SampleBillingTest>::TearDown();
    }
    QStringList rows(const QString &sql) { return testsupport::QueryRows(s_db->connection(), sql); }
};

TEST_F(SampleBillingTest, TheNoteCarriesTheReferenceTextsAndBillableAnalyses)
{
    TfwScriptedMessages boxes;
    // The yes is queued before the call because the question comes up while BillSample runs.
    boxes.answer(TfwScriptedMessages::result(mrYes));
    const std::optional<TSampleBillingResult> r = BillSample(*m_conn, SessionContext(), 9, WindowAsk());
    // This has to be an ASSERT: the checks below dereference r.
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Serie, VenCliente, Comentario FROM AlbaranesVentasCab")),
        QStringList {r->note + QStringLiteral("|1|43|Análisis Muestras: 9")});
    // COALESCE makes a text line's null product compare as an empty string. The rows are the lot,
    // the sample's product name, a blank line and the analysis, whose description comes from the
    // product master and whose quantity is 1.
    EXPECT_EQ(rows(QStringLiteral("SELECT COALESCE(Producto, ''), Descripcion, Cantidad FROM AlbaranesVentasLin "
                                  "ORDER BY Linea")),
        (QStringList {QStringLiteral("|LOTE: L1|0"), QStringLiteral("|Aceite|0"), QStringLiteral("||0"),
            QStringLiteral("ANAL|Analisis acidez|1")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Albaran FROM AnalisisMuestrasCab WHERE Numero = 9")), QStringList {r->note});
}

} // namespace
} // namespace talvo::sales
