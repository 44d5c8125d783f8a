// An order served, its delivery note invoiced and the invoice posted for
// company 2 while company 1 stays open: each step reads company 2's own
// settings, which differ from company 1's in what each step does, and
// writes only company 2's rows; the session's company and record are the
// same before and after.
#include <gtest/gtest.h>

#include "framework/data/fwSession.h"
#include "sales/kvFacturarVentas.h"
#include "sales/kvServirVentas.h"
#include "shell/core/CompanyParameters.h"
#include "tests/accounting/LedgerTestSupport.h"
#include "tests/sales/SalesControllerSupport.h"
#include "tests/support/LedgerBuilders.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/QueryRows.h"
#include "tests/support/SalesBuilders.h"

namespace talvo {
namespace {

const QDate kOrderDay(2026, 5, 4);
const QDate kServeDay(2026, 5, 6);
const QDate kInvoiceDay(2026, 5, 29);

class SalesForAnotherCompanyTest : public test::LedgerTest<SalesForAnotherCompanyTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("sales_other_company")); }

    void SetUp() override
    {
        test::LedgerTest<SalesForAnotherCompanyTest>::SetUp();
        // Company 1, the open one, deletes served orders, invoices under the
        // general VAT regime and posts no invoice; company 2 keeps its served
        // orders, is under the cash-basis regime and posts its invoices.
        test::FxMasterCompany open;
        open.parameters = {QStringLiteral("PedidosGuardarHistorico=0"), QStringLiteral("RegimenCriterioIVACaja=0"),
            QStringLiteral("AutoContabilizarFacturasVentas=0")};
        test::writeCompany(*s_db, open);
        test::FxMasterCompany other;
        other.id = 2;
        other.name = QStringLiteral("Segunda");
        other.parameters = {QStringLiteral("PedidosGuardarHistorico=-1"), QStringLiteral("RegimenCriterioIVACaja=-1"),
            QStringLiteral("AutoContabilizarFacturasVentas=-1"), QStringLiteral("AvisaStockNegativo=0")};
        test::writeCompany(*s_db, other);
        CurrentCompany = 1;
        ReloadCompanySettings(m_conn.get());

        s_db->exec(QStringLiteral(
            "INSERT INTO Almacenes (Empresa, Codigo, Descripcion) VALUES (2, 'Central', 'Central');"
            " INSERT INTO TiposIVA (Empresa, Nombre, IVA, RE, CtaRepercutido) VALUES (2, 'GENERAL', 21, 5.2,"
            " '47700001');"
            " INSERT INTO GruposContablesCtas (Empresa, GrupoContableNegocio, GrupoContableProducto, CtaVentas)"
            " VALUES (2, 'NAC', 'MERC', '70000001');"
            " INSERT INTO FormasPago (Empresa, Codigo, NumeroPlazos, PrimerPlazo, TipoEfecto) VALUES"
            " (2, '30D', 1, 30, 'RECIBO')"));
        test::writeSmallChart(*s_db, 2);
        // The accounts of the entry, with their upper levels: the customer's,
        // the cash-basis output VAT and the sales.
        s_db->exec(QStringLiteral("INSERT INTO LDGCuentas (Empresa, Cuenta, Titulo) SELECT 2, left(c, n), c"
                                  " FROM unnest(ARRAY['43000001', '47701001', '70000001']) c,"
                                  " unnest(ARRAY[1, 2, 3, 4, 8]) n ON CONFLICT DO NOTHING"));
        test::writeFiscalYear(*s_db, {.company = 2, .year = 2026, .entryCounter = 0});
        test::FxMasterCustomer customer;
        customer.company = 2;
        customer.account = QStringLiteral("43000001");
        customer.nif = QStringLiteral("12345678Z");
        customer.paymentMethod = QStringLiteral("30D");
        test::writeCustomer(*s_db, customer);
        test::FxProduct product;
        product.company = 2;
        test::writeProduct(*s_db, product);

        test::FxSalesHeader order;
        order.company = 2;
        order.kind = test::FxSalesKind::Order;
        order.numero = QStringLiteral("P-1");
        order.fecha = kOrderDay;
        test::FxSalesLine line = sales::LineOf(1);
        line.unidades = line.cantidad = line.cantAFacturar = QStringLiteral("10");
        line.importe = QStringLiteral("100");
        line.importeConIVA = QStringLiteral("121");
        test::writeSalesDocument(*s_db, order, {line});
        s_db->exec(QStringLiteral(
            "UPDATE DocumentosVentasCab SET Conforme = 1, FormaPago = '30D', GrupoContable = 'NAC', Moneda = 'EUR',"
            " VenNombre = 'Cliente de Pruebas', NIF = '12345678Z', TipoNIF = 1 WHERE Empresa = 2;"
            " UPDATE DocumentosVentasLin SET GrupoContable = 'MERC' WHERE Empresa = 2"));
    }
    void TearDown() override
    {
        ClearCompanySettings();
        test::LedgerTest<SalesForAnotherCompanyTest>::TearDown();
    }

    static QStringList rows(const QString &sql) { return testsupport::QueryRows(s_db->connection(), sql); }
    static QStringList incidencesOf(TfwProcessUnit &process)
    {
        QStringList texts;
        for (int i = 0; i < process.Incidences()->Count(); ++i)
            texts << process.Incidences()->Items(i)->Text;
        return texts;
    }
};

TEST_F(SalesForAnotherCompanyTest, ServedInvoicedAndPostedWithItsOwnSettingsWhileAnotherIsOpen)
{
    sales::TSalesDocumentEnvironment environment = sales::TestEnvironment();
    environment.Company = 2;
    kvServirVentas::TpuServirPedido serve(nullptr, environment);
    serve.ShowIncidencesAtEnd = false;
    serve.OrderNumber = QStringLiteral("P-1");
    serve.DeliveryDate = kServeDay;
    ASSERT_TRUE(serve.Execute(true)) << incidencesOf(serve).join(u'\n').toStdString();
    const QStringList notes = rows(QStringLiteral("SELECT Empresa, Numero, NumPedido FROM AlbaranesVentasCab"));
    ASSERT_EQ(notes.size(), 1);
    EXPECT_TRUE(notes.first().startsWith(QStringLiteral("2|"))) << notes.first().toStdString();
    EXPECT_TRUE(notes.first().endsWith(QStringLiteral("|P-1"))) << notes.first().toStdString();
    const QString note = notes.first().section(u'|', 1, 1);
    // Company 2 keeps the served order as historic (company 1 would delete it).
    EXPECT_EQ(rows(QStringLiteral("SELECT Empresa, Estado FROM DocumentosVentasCab")), QStringList {"2|1"});
    s_db->exec(QStringLiteral("UPDATE AlbaranesVentasCab SET Conforme = 1 WHERE Empresa = 2"));

    kvFacturarVentas::TpuFacturar invoicing(TfwContext {.Company = 2});
    invoicing.ShowIncidencesAtEnd = false;
    invoicing.Albaranes = {note};
    invoicing.FechaFactura = kInvoiceDay;
    invoicing.Contabilizar = true;
    EXPECT_TRUE(invoicing.PostsInvoices()) << "company 2 posts its invoices, company 1 does not";
    ASSERT_TRUE(invoicing.Execute(true)) << incidencesOf(invoicing).join(u'\n').toStdString();
    EXPECT_EQ(incidencesOf(invoicing), QStringList());

    // Invoiced under company 2's cash-basis regime (7) and posted at once
    // (state 3), its output VAT on the cash-basis account.
    EXPECT_EQ(rows(QStringLiteral("SELECT Empresa, RegimenIVA, Estado, AsientoEjercicio FROM FacturasVentas")),
        QStringList {"2|7|3|2026"});
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT Empresa FROM LDGAsientosLin")), QStringList {"2"});
    EXPECT_EQ(rows(QStringLiteral("SELECT Cuenta, Signo, Importe FROM LDGAsientosLin ORDER BY Linea")),
        QStringList({"43000001|D|121", "47701001|H|21", "70000001|H|100"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Empresa, Estado FROM AlbaranesVentasCab")), QStringList {"2|2"});

    // Nothing of company 1 was written, and the session is as it was.
    for (const char *table : {"AlbaranesVentasCab", "FacturasVentas", "LDGAsientosCab", "Contadores"})
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Empresa = 1").arg(QLatin1String(table))),
            QStringList {"0"})
            << table;
    EXPECT_EQ(int(CurrentCompany), 1);
    EXPECT_EQ(kvRegistroEmpresaActiva().ParametersCompany, 1);
    EXPECT_FALSE(kvRegistroEmpresaActiva().RegimenCriterioIVACaja);
    EXPECT_FALSE(kvRegistroEmpresaActiva().AutoContabilizarFacturasVentas);
}

} // namespace
} // namespace talvo
