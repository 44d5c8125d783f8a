// Quotes and orders made from code (TpuDocumentoVenta): numbering by kind
// and the customer's series, the line counter, what given texts and
// attributes replace, the price search switch and the accounting groups.
#include <gtest/gtest.h>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "platform/dataset/core/DataSet.h"
#include "sales/dmDocumentosVentas.h"
#include "sales/kvCrearDocumentosVentas.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/sales/SalesControllerSupport.h"
#include "tests/support/CurrencyLiteral.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo::sales {
namespace {

using testsupport::C;

// Customer 1 has its own series 2 and group; 2 is blocked, 3 withdrawn, 4
// has no group. P001 sells at 10 with attributes; the customer 1 has the
// special price 7 with a 5% discount on it.
const char *const kCreationFixture
    = "INSERT INTO TiposIVA (Empresa, Nombre, IVA, RE) VALUES (1, 'GENERAL', 21, 5.2), (1, 'REDUCIDO', 10, 1.4);"
      "INSERT INTO ClientesPrecios (Empresa, Cliente, Producto, Precio, Dto1) VALUES (1, 1, 'P001', 7, 5)";

// Master rows are written once for the whole suite, while documents and counters are cleared
// before each test. A test that changed Clientes, Productos or prices would therefore pass that
// change on to the tests after it.
class SalesDocumentCreationTest : public test::DataConnectionTest<SalesDocumentCreationTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("sales_creation"), QString::fromUtf8(kCreationFixture));
        // Only code 2 gets the blocked flag and only code 3 a status of 1, so each refusal in the
        // tests has a single cause. Codes 1 and 4 stay usable.
        for (int code : {1, 2, 3, 4}) {
            test::FxMasterCustomer customer;
            customer.code = code;
            customer.name = QStringLiteral("Cliente %1").arg(code);
            customer.blocked = code == 2;
            customer.status = code == 3 ? 1 : 0;
            test::writeCustomer(*s_db, customer);
        }
        // This has to come after the loop: an UPDATE that finds no row changes nothing and raises
        // no error. Customer 4 is left as the builder wrote it, which gives the tests a customer
        // that falls back to the series passed in and to the company's group.
        s_db->exec(QStringLiteral("UPDATE Clientes SET Serie = 2, GrupoContable = 'CLIGRP' WHERE Codigo = 1"));
        test::FxProduct product;
        product.name = QStringLiteral("Producto Uno");
        product.salesPrice = QStringLiteral("10");
        product.accountingGroup = QStringLiteral("PRODGRP");
        test::writeProduct(*s_db, product);
        // There is no WHERE, so every product in the table gets these three values. A second
        // product added above would carry them too.
        s_db->exec(QStringLiteral("UPDATE Productos SET Atributo1 = 'ROJO', Atributo2 = 'XL', Atributo3 = 'LISO'"));
    }

    void SetUp() override
    {
        test::DataConnectionTest<SalesDocumentCreationTest>::SetUp();
        // Lines go before their headers. Emptying Contadores restarts the numbering, which is why
        // the tests can expect fixed numbers such as A000001 whatever order they run in.
        s_db->exec(QStringLiteral("DELETE FROM DocumentosVentasLin; DELETE FROM DocumentosVentasCab; "
                                  "DELETE FROM Contadores"));
    }

    // The settings differ from the master data on purpose of comparison: company VAT type REDUCIDO
    // against GENERAL on the product's line, group NEGO against the customer's CLIGRP, PROD
    // against PRODGRP. An expected value thus shows which source it was taken from.
    static TSalesDocumentEnvironment environment()
    {
        TSalesDocumentEnvironment env = TestEnvironment();
        env.CentroUsuario = QStringLiteral("TIENDA");
        env.Settings.GrupoContableNego = QStringLiteral("NEGO");
        env.Settings.GrupoContableProd = QStringLiteral("PROD");
        env.Settings.AlmacenCentral = QStringLiteral("CENTRAL");
        env.Settings.TipoIVA = QStringLiteral("REDUCIDO");
        return env;
    }

    // The object is created with m_owner as its owner, and the tests never delete it themselves.
    // BuscarPrecios is left at its default here, so a test that wants the price search must set it
    // before adding lines.
    TpuDocumentoVenta *creator() { return new TpuDocumentoVenta(m_owner.get(), m_conn.get(), environment()); }

    // Passes fixed figures so that a test can recognise them on the line: price 12, discounts 10
    // and 1, manual cost 3. The first and third attributes always go in empty. The line comes back
    // still in insert state, and the caller has to post it.
    TdcDocumentosVentasLin *addLine(TpuDocumentoVenta &c, const QString &producto, const QString &descripcion = {},
        const QString &atributo2 = {}, const QString &tipoIVA = {})
    {
        return c.AddLine(producto, QString(), atributo2, QString(), descripcion, QString(), C("2"), C("2"), C("2"),
            C("12"), C("10"), C("1"), C("3"), tipoIVA);
    }

    // Gives one text per counter row as code, series and last number used, ordered by code so that
    // the lists compare reliably.
    QStringList counters()
    {
        return testsupport::QueryRows(s_db->connection(),
            QStringLiteral("SELECT Codigo || ':' || Serie || ':' || UltimoUsado FROM Contadores ORDER BY Codigo"));
    }
};

TEST_F(SalesDocumentCreationTest, HeaderNumberedByKindInTheCustomersSeries)
{
    TpuDocumentoVenta *c = creator();
    // Series 1 is passed although customer 1 has series 2, so the result shows which of the two
    // wins.
    TdcDocumentosVentasCab *quote = c->CreateHeader(sdkQuote, 1, QDate(2026, 4, 2), 1, false);
    EXPECT_EQ(quote->State(), dataset::DataSetState::Insert);
    // The customer's own series replaces the one given.
    EXPECT_EQ(quote->Serie->AsInteger(), 2);
    // The number is already there before Post. Its letter goes with the series: B for series 2
    // here, A for series 1 in the order below.
    EXPECT_EQ(quote->Numero->AsString(), QStringLiteral("B000001"));
    EXPECT_EQ(quote->TipoDoc->AsInteger(), sdkQuote);
    EXPECT_EQ(quote->Estado->AsInteger(), 0);
    EXPECT_EQ(quote->Fecha->AsDateTime().date(), QDate(2026, 4, 2));
    EXPECT_EQ(quote->Centro->AsString(), QStringLiteral("TIENDA"));
    EXPECT_EQ(quote->GrupoContable->AsString(), QStringLiteral("CLIGRP"));
    EXPECT_EQ(quote->Almacen->AsString(), QStringLiteral("CENTRAL"));
    EXPECT_EQ(quote->VenNombre->AsString(), QStringLiteral("Cliente 1"));
    quote->Post();

    TdcDocumentosVentasCab *order = c->CreateHeader(sdkOrder, 1, QDate(2026, 4, 2), 4, false);
    EXPECT_EQ(order->Serie->AsInteger(), 1);
    // A customer without group leaves the company's.
    EXPECT_EQ(order->GrupoContable->AsString(), QStringLiteral("NEGO"));
    order->Post();
    // Quotes and orders count apart: the quote used code 7 in series 2 and the order code 8 in
    // series 1, so both end in 000001.
    EXPECT_EQ(counters(), (QStringList {QStringLiteral("7:2:B000001"), QStringLiteral("8:1:A000001")}));
}

TEST_F(SalesDocumentCreationTest, BlockedOrWithdrawnCustomerStopsBeforeAppending)
{
    TpuDocumentoVenta *c = creator();
    const struct {
        int cliente;
        const char *text;
    } cases[] = {{2, "Cliente Bloqueado: 2"}, {3, "Este Cliente esta de Baja.: 3"}};
    for (const auto &k : cases) {
        // A try block is used instead of EXPECT_THROW because the message, which ends in the
        // customer's code, is compared as well.
        try {
            c->CreateHeader(sdkOrder, 1, QDate(2026, 4, 2), k.cliente, false);
            ADD_FAILURE() << k.cliente;
        } catch (const EStop &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(k.text));
        }
        // The refusal must not leave a half-made header open for insertion, since the same creator
        // goes on to the next case.
        EXPECT_NE(c->Header()->State(), dataset::DataSetState::Insert) << k.cliente;
    }
    // No counter row exists after the refusals, so a refused customer uses up no number and leaves
    // no gap in the series.
    EXPECT_TRUE(counters().isEmpty());
    // Customer 99 was never written. An unknown code is reported as a MessageError, unlike the
    // EStop expected for the two known customers.
    EXPECT_THROW(c->CreateHeader(sdkOrder, 1, QDate(2026, 4, 2), 99, false), MessageError);
}

TEST_F(SalesDocumentCreationTest, LinesNumberFromTenThousandPerHeaderWithGivenTextsAndGroups)
{
    TpuDocumentoVenta *c = creator();
    // The header is stored first because the line takes its document number from the creator's
    // current header.
    c->CreateHeader(sdkOrder, 1, QDate(2026, 4, 2), 4, false)->Post();
    TdcDocumentosVentasLin *lin
        = addLine(*c, QStringLiteral("P001"), QStringLiteral("Texto dado"), QStringLiteral("M"));
    EXPECT_EQ(lin->State(), dataset::DataSetState::Insert);
    // Lines go up in steps of 10000 within a document: 10000 for the first, 20000 for the next.
    EXPECT_EQ(lin->Linea->AsInteger(), 10000);
    EXPECT_EQ(lin->Numero->AsString(), c->Header()->Numero->AsString());
    EXPECT_EQ(lin->Descripcion->AsString(), QStringLiteral("Texto dado"));
    // Only the given attribute replaces the product's.
    EXPECT_EQ(lin->Atributo1->AsString(), QStringLiteral("ROJO"));
    EXPECT_EQ(lin->Atributo2->AsString(), QStringLiteral("M"));
    EXPECT_EQ(lin->Atributo3->AsString(), QStringLiteral("LISO"));
    // No VAT type was passed, so the product's is used and not the company's REDUCIDO. The rate of
    // 21 is then the one TiposIVA holds for GENERAL.
    EXPECT_EQ(lin->TipoIVA->AsString(), QStringLiteral("GENERAL"));
    EXPECT_EQ(lin->IVA->AsCurrency(), C("21"));
    EXPECT_EQ(lin->Almacen->AsString(), QStringLiteral("CENTRAL"));
    EXPECT_EQ(lin->PrecioVenta->AsCurrency(), C("12"));
    EXPECT_EQ(lin->DtoLinea1->AsCurrency(), C("10"));
    EXPECT_EQ(lin->DtoLinea2->AsCurrency(), C("1"));
    EXPECT_EQ(lin->GrupoContable->AsString(), QStringLiteral("PROD"));
    // Only the sign is checked, which is enough to show that the amount exists before the line is
    // posted.
    EXPECT_GT(lin->Importe->AsCurrency(), C("0")); // amounts calculated
    lin->Post();

    // Without product: the given or the company's VAT type and the manual cost.
    lin = addLine(*c, QString(), QStringLiteral("Portes"));
    // The counter goes on from the line just posted, even though this one has no product.
    EXPECT_EQ(lin->Linea->AsInteger(), 20000);
    EXPECT_EQ(lin->TipoIVA->AsString(), QStringLiteral("REDUCIDO"));
    EXPECT_EQ(lin->IVA->AsCurrency(), C("10"));
    EXPECT_EQ(lin->Descripcion->AsString(), QStringLiteral("Portes"));
    EXPECT_EQ(lin->PrecioCosteManualDL->AsCurrency(), C("3"));
    EXPECT_EQ(lin->GrupoContable->AsString(), QStringLiteral("PROD"));
    lin->Post();

    // A product description stays when none is given; a second header starts again.
    c->CreateHeader(sdkOrder, 1, QDate(2026, 4, 2), 4, false)->Post();
    lin = addLine(*c, QStringLiteral("P001"));
    EXPECT_EQ(lin->Linea->AsInteger(), 10000);
    EXPECT_EQ(lin->Descripcion->AsString(), QStringLiteral("Producto Uno"));
    lin->Post();
    // An unknown product code raises an error, whereas an empty one gives a free text line like
    // the one above.
    EXPECT_THROW(addLine(*c, QStringLiteral("NOEXISTE")), MessageError);
}

TEST_F(SalesDocumentCreationTest, PriceSearchIgnoresThePriceArguments)
{
    TpuDocumentoVenta *c = creator();
    // The switch belongs to this creator and is set before the line is added. Customer 1 is used
    // because it is the one with a row in ClientesPrecios.
    c->BuscarPrecios = true;
    c->CreateHeader(sdkOrder, 1, QDate(2026, 4, 2), 1, false)->Post();
    TdcDocumentosVentasLin *lin = addLine(*c, QStringLiteral("P001"));
    // Three prices compete: 12 passed in, 10 on the product and 7 for this customer. Getting 7
    // shows that the customer's price wins over both others.
    EXPECT_EQ(lin->PrecioVenta->AsCurrency(), C("7"));
    EXPECT_EQ(lin->DtoLinea1->AsCurrency(), C("5"));
    // The argument was 1, and the price row sets only the first discount, so the second ends at
    // zero.
    EXPECT_EQ(lin->DtoLinea2->AsCurrency(), C("0"));
    EXPECT_EQ(lin->GrupoContable->AsString(), QStringLiteral("PROD"));
    lin->Post();
    // A line without product gets no price: the caller sets it.
    lin = addLine(*c, QString(), QStringLiteral("Portes"));
    // The 12 passed by addLine is ignored here too, and with no product there is nothing to search
    // by, so the price stays at zero.
    EXPECT_EQ(lin->PrecioVenta->AsCurrency(), C("0"));
}

} // namespace
} // namespace talvo::sales
