// The fillers: a customer into a delivery-note header, its ship-to address,
// a product into a line, and the line's VAT type and rates by the regime.
#include "framework/data/fwExceptions.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmProductos.h"
#include "sales/SalesFillers.h"
#include "sales/dmAlbaranesVentas.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/CurrencyLiteral.h"

namespace talvo::sales {
namespace {

using testsupport::C;

// Customer 1 bills to 9, has series 3, no commission, no withholding type
// or energy surcharge of its own, an account with its mandate and a ship-to
// address; customer 2 is plain, with an account that does not exist.
const char *const kFixture
    = "INSERT INTO Clientes (Empresa, Codigo, Nombre, DirFiscal1, DirFiscal2, Poblacion, CPostal, Estado, Pais,"
      " Responsable, Telefono1, DirEnvio, CtaPago, FormaPago, RegimenIVA, Tarifa, Dto, Vendedor, Zona, Moneda,"
      " GrupoContable, PermiteDtoCant, PermiteComision, NIF, TipoNIF, TipoFra, AgruparAlbaranes, Serie, FacturarA,"
      " Transportista, Ruta, IncotermsCodigo, IncotermsPoblacion, LibreTexto1, AplicarIPV, TipoIRPF,"
      " RecargoEnergetico) VALUES"
      " (1, 1, 'Ferreteria Norte', 'C/ Mayor 1', 'Bajo', 'Bilbao', '48001', 'Bizkaia', 'ES', 'Ane', '944000001',"
      " 'OBRA', 'BANCO1', 'RECIBO30', 1, 'MAYOR', 5, 'V1', 'Z1', 'EUR', 'NEGO', 1, 0, 'B48000001', 1, 4, 1, 3, 9,"
      " 'TR1', 'R1', 'EXW', 'Bilbao', 'libre', 1, NULL, NULL),"
      " (1, 2, 'Cliente Llano', 'C/ Sol 2', NULL, 'Madrid', '28001', 'Madrid', 'ES', NULL, '910000002', NULL,"
      " 'NOEXISTE', 'CONTADO', 0, NULL, 0, NULL, NULL, 'EUR', '', 0, 1, '12345678Z', 1, 0, 0, 0, 0,"
      " NULL, NULL, NULL, NULL, NULL, 0, 'IRPF7', 2.5);"
      "INSERT INTO ClientesCtaPago (Empresa, Cliente, Codigo, NumeroCuenta, Swift, SEPA_TipoMandato,"
      " SEPA_ReferenciaMandato, SEPA_FechaFirmaMandato, SEPA_Sufijo) VALUES"
      " (1, 1, 'BANCO1', 'ES7620770024003102575766', 'CAHMESMMXXX', 1, 'MANDATO-1', '2023-05-04', '001');"
      "INSERT INTO ClientesDirEnvio (Empresa, Cliente, Codigo, Nombre, Responsable, Direccion1, Direccion2, Poblacion,"
      " CPostal, Estado, Pais, Telefono1, Transportista, Portes, IncotermsCodigo, IncotermsPoblacion, Ruta) VALUES"
      " (1, 1, 'OBRA', 'Obra Sur', 'Jon', 'Pol. Ind. 3', NULL, 'Getxo', '48990', 'Bizkaia', 'ES', '', 'TR2', '',"
      " 'FCA', 'Getxo', NULL);"
      "INSERT INTO Productos (Empresa, Codigo, Nombre, CodBarras, UnidadMedidaBase, UnidadMedidaVenta, Atributo1,"
      " DimVariantes, TipoIVA, TipoIVAEspecial, CantPorEnvase, GrupoContable, Suplidos, IntraestatCodigoNC,"
      " IntrastatPaisOrigen, Fitosanitario, FacturacionPor, LibreTexto1) VALUES"
      " (1, 'P1', 'Tornillo', '8400000000017', 'UD', 'CAJA', 'ROJO', 0, 'GENERAL', 'REDUCIDO', 12, 'MERC', 0.5,"
      " '73181595', 'DE', 1, 2, 'ficha'),"
      " (1, 'P2', 'Cristal', NULL, 'M2', '', 'AZUL', 2, 'GENERAL', NULL, 1, NULL, NULL, NULL, NULL, 0, 0, NULL);"
      "INSERT INTO TiposIVA (Empresa, Nombre, IVA, RE) VALUES (1, 'GENERAL', 21, 5.2), (1, 'REDUCIDO', 10, 1.4)";

// Customer 1 has neither a withholding type nor a surcharge, so it shows these values, IRPF15 and
// 1.5. Customer 2 has its own, IRPF7 and 2.5, which take precedence.
const TSalesFillSettings kSettings {
    .SerieIVAExento = 5, .TipoIRPF = QStringLiteral("IRPF15"), .RecargoEnergetico = 1.5};

// The fillers are called directly on datasets, without a controller. Headers and lines are
// appended and never posted, so the tests leave no rows behind and SetUp has nothing to delete.
class SalesFillersTest : public test::DataConnectionTest<SalesFillersTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("sales_fillers"), QString::fromUtf8(kFixture)); }
    void SetUp() override
    {
        test::DataConnectionTest<SalesFillersTest>::SetUp();
        // Published again for each test, and before the datasets are created.
        PublishCompanySettings([](TkvRegistroEmpresa &record) { record.Decimales = 2; });
        clientes = create<TdcClientes>();
        cab = create<TdcAlbaranesVentasCab>();
        cab->OpenAndAppend();
    }
    // Moves the shared customer dataset to the code and writes the same code into the header,
    // since the fillers expect both to agree. It uses EXPECT_TRUE because gtest's ASSERT macros
    // only work in functions that return void. Each call returns the same dataset, so a later call
    // changes the record seen through an earlier pointer.
    TdcClientes *customer(int code)
    {
        EXPECT_TRUE(clientes->SelectByPK(code));
        cab->VenCliente->setAsInteger(code);
        return clientes;
    }
    TdcClientes *clientes = nullptr;
    TdcAlbaranesVentasCab *cab = nullptr;
};

TEST_F(SalesFillersTest, ACustomerFillsTheDeliveryNote)
{
    // A number typed beforehand, so that its removal at the end of the test is seen to come from
    // the filler.
    cab->Numero->setAsString(QStringLiteral("A000007"));
    FillDeliveryNoteFromCustomer(*cab, *customer(1), kSettings);
    // Filling from the customer sets the ship-to code, OBRA, but not that address's data: name and
    // street are still the fiscal ones. FillDeliveryNoteShipTo has to follow to complete it. The
    // account number, Swift and mandate are looked up in ClientesCtaPago by the customer's account
    // code.
    const struct {
        dataset::Field *field;
        const char *value;
    } expected[] = {
        {cab->VenNombre, "Ferreteria Norte"},
        {cab->VenDirec1, "C/ Mayor 1"},
        {cab->VenPoblacion, "Bilbao"},
        {cab->VenTelefono, "944000001"},
        {cab->EnvNombre, "Ferreteria Norte"}, // the fiscal address until the ship-to is applied
        {cab->EnvDirec1, "C/ Mayor 1"},
        {cab->EnvCodigo, "OBRA"},
        {cab->Transportista, "TR1"},
        {cab->IncotermsPoblacion, "Bilbao"},
        {cab->Tarifa, "MAYOR"},
        {cab->Vendedor, "V1"},
        {cab->GrupoContable, "NEGO"},
        {cab->FormaPago, "RECIBO30"},
        {cab->CtaPago, "BANCO1"},
        {cab->NumeroCuenta, "ES7620770024003102575766"},
        {cab->Swift, "CAHMESMMXXX"},
        {cab->SEPA_ReferenciaMandato, "MANDATO-1"},
        {cab->SEPA_Sufijo, "001"},
        {cab->TipoIRPF, "IRPF15"}, // the company's, the customer having none
        {cab->NIF, "B48000001"},
        {cab->LibreTexto1, "libre"},
    };
    for (const auto &e : expected)
        EXPECT_EQ(e.field->AsString(), QString::fromUtf8(e.value)) << e.field->FieldName().toStdString();
    EXPECT_EQ(cab->SEPA_TipoMandato->AsInteger(), 1);
    EXPECT_EQ(cab->SEPA_FechaFirmaMandato->AsDateTime().date(), QDate(2023, 5, 4));
    EXPECT_EQ(cab->DtoCliente->AsCurrency(), C("5"));
    EXPECT_EQ(cab->RegimenIVA->AsInteger(), 1);
    // PermiteComision 0 in the customer is stored here as modality 2, so the two fields do not
    // share a scale.
    EXPECT_EQ(cab->ModalidadComision->AsInteger(), 2) << "a customer without commission is exempt";
    EXPECT_EQ(cab->AgrupaAlbaranes->AsInteger(), 1);
    EXPECT_EQ(cab->TipoFra->AsInteger(), 4);
    EXPECT_EQ(cab->FraCliente->AsInteger(), 9);
    EXPECT_EQ(cab->RecargoEnergetico->AsFloat(), 1.5);
    EXPECT_EQ(cab->AplicarIPV->AsInteger(), 1);
    // While inserting, the customer's own series, and the number goes.
    EXPECT_EQ(cab->Serie->AsInteger(), 3);
    EXPECT_TRUE(cab->Numero->IsNull());
}

TEST_F(SalesFillersTest, SeriesRegimeAndBankOfAPlainCustomer)
{
    // A note already numbered in the exempt series keeps series and number;
    // an account that does not exist leaves no bank data behind.
    cab->NumeroCuenta->setAsString(QStringLiteral("old"));
    cab->GrupoContable->setAsString(QStringLiteral("PREVIO"));
    cab->Serie->setAsInteger(5);
    cab->Numero->setAsString(QStringLiteral("E000001"));
    FillDeliveryNoteFromCustomer(*cab, *customer(2), kSettings);
    // The customer's own regime is 0; series 5 is what makes it 2. Customer 2 has no series of its
    // own, so neither the series nor the number is touched.
    EXPECT_EQ(cab->RegimenIVA->AsInteger(), 2);
    EXPECT_EQ(cab->Serie->AsInteger(), 5);
    EXPECT_EQ(cab->Numero->AsString(), QStringLiteral("E000001"));
    EXPECT_TRUE(cab->NumeroCuenta->IsNull());
    EXPECT_EQ(cab->GrupoContable->AsString(), QStringLiteral("PREVIO")) << "an empty group keeps the header's";
    EXPECT_EQ(cab->TipoIRPF->AsString(), QStringLiteral("IRPF7"));
    EXPECT_EQ(cab->RecargoEnergetico->AsFloat(), 2.5);
    EXPECT_EQ(cab->FraCliente->AsInteger(), 2) << "billed to itself";
    EXPECT_NE(cab->ModalidadComision->AsInteger(), 2);

    // Outside the exempt series the customer's regime.
    cab->Serie->setAsInteger(1);
    FillDeliveryNoteFromCustomer(*cab, *customer(2), kSettings);
    EXPECT_EQ(cab->RegimenIVA->AsInteger(), 0);
}

TEST_F(SalesFillersTest, ShipToFromTheAddressOrFromTheCustomer)
{
    // The customer must be copied first, because the ship-to step leaves the customer's value
    // wherever the address has a blank carrier, carriage or route.
    FillDeliveryNoteFromCustomer(*cab, *customer(1), kSettings);
    auto *dirEnvio = create<TdcClientesDirEnvio>();
    ASSERT_TRUE(dirEnvio->SelectByPK(QVariantList {1, QStringLiteral("OBRA")}));
    FillDeliveryNoteShipTo(*cab, *clientes, *dirEnvio);
    EXPECT_EQ(cab->EnvNombre->AsString(), QStringLiteral("Obra Sur"));
    EXPECT_EQ(cab->EnvDirec1->AsString(), QStringLiteral("Pol. Ind. 3"));
    // Address lines follow another rule than the route below: the null second line replaces the
    // customer's "Bajo". Keeping it would mix two addresses.
    EXPECT_TRUE(cab->EnvDirec2->IsNull());
    EXPECT_EQ(cab->EnvPoblacion->AsString(), QStringLiteral("Getxo"));
    EXPECT_EQ(cab->Transportista->AsString(), QStringLiteral("TR2"));
    EXPECT_EQ(cab->Ruta->AsString(), QStringLiteral("R1")) << "a blank value of the address keeps the customer's";
    EXPECT_EQ(cab->VenTelefono->AsString(), QStringLiteral("944000001"));
    EXPECT_EQ(cab->IncotermsCodigo->AsString(), QStringLiteral("FCA"));
    EXPECT_EQ(cab->IncotermsPoblacion->AsString(), QStringLiteral("Getxo"));

    // Without a ship-to code the fiscal address and the customer's data.
    cab->EnvCodigo->Clear();
    FillDeliveryNoteShipTo(*cab, *clientes, *dirEnvio);
    EXPECT_EQ(cab->EnvNombre->AsString(), QStringLiteral("Ferreteria Norte"));
    EXPECT_EQ(cab->EnvDirec2->AsString(), QStringLiteral("Bajo"));
    EXPECT_EQ(cab->Transportista->AsString(), QStringLiteral("TR1"));
    EXPECT_EQ(cab->IncotermsCodigo->AsString(), QStringLiteral("EXW"));
}

TEST_F(SalesFillersTest, AProductFillsTheLine)
{
    auto *productos = create<TdcProductos>();
    auto *lin = create<TdcAlbaranesVentasLin>();
    lin->OpenAndAppend();
    ASSERT_TRUE(productos->SelectByPK(QStringLiteral("P1")));
    FillDeliveryNoteLineFromProduct(*lin, *productos);
    EXPECT_EQ(lin->Descripcion->AsString(), QStringLiteral("Tornillo"));
    EXPECT_EQ(lin->CodEAN->AsString(), QStringLiteral("8400000000017"));
    EXPECT_EQ(lin->Atributo1->AsString(), QStringLiteral("ROJO"));
    // The product has base unit UD and sales unit CAJA, and the sales unit wins when there is one.
    EXPECT_EQ(lin->UnidadMedida->AsString(), QStringLiteral("CAJA"));
    EXPECT_EQ(lin->CantPorEnvase->AsFloat(), 12.0);
    EXPECT_EQ(lin->GrupoContable->AsString(), QStringLiteral("MERC"));
    EXPECT_EQ(lin->ImporteSuplidos->AsCurrency(), C("0.5"));
    EXPECT_EQ(lin->IntrastatCodigoNC->AsString(), QStringLiteral("73181595"));
    EXPECT_EQ(lin->IntrastatPaisOrigen->AsString(), QStringLiteral("DE"));
    EXPECT_EQ(lin->Fitosanitario->AsInteger(), 1);
    EXPECT_EQ(lin->FacturacionPor->AsInteger(), 2);
    EXPECT_EQ(lin->LibreTexto1->AsString(), QStringLiteral("ficha"));

    // A product of variants leaves the attributes to the user; a null free
    // field leaves the line's; no unit of sale gives the base unit.
    ASSERT_TRUE(productos->SelectByPK(QStringLiteral("P2")));
    // The line still holds what P1 left in it, which is what the free field check relies on. P2
    // has attribute AZUL and two variant dimensions, so the typed VERDE must not be overwritten.
    lin->Atributo1->setAsString(QStringLiteral("VERDE"));
    FillDeliveryNoteLineFromProduct(*lin, *productos);
    EXPECT_EQ(lin->Atributo1->AsString(), QStringLiteral("VERDE"));
    EXPECT_EQ(lin->DimVariantes->AsInteger(), 2);
    EXPECT_EQ(lin->LibreTexto1->AsString(), QStringLiteral("ficha"));
    EXPECT_EQ(lin->UnidadMedida->AsString(), QStringLiteral("M2"));
}

TEST_F(SalesFillersTest, VATTypeAndRatesByRegime)
{
    auto *productos = create<TdcProductos>();
    auto *tiposIVA = create<TdcTiposIVA>();
    auto *lin = create<TdcAlbaranesVentasLin>();
    lin->OpenAndAppend();
    // P1 has a special type, REDUCIDO, and P2 has none, which separates the two outcomes of regime
    // 3. Regimes 2 and 4 to 8 leave the type empty and both rates at 0.
    const struct {
        int regime;
        const char *product, *tipoIVA, *iva, *re;
    } cases[] = {
        {0, "P1", "GENERAL", "21", "0"},
        {1, "P1", "GENERAL", "21", "5.2"}, // surcharge only with regime 1
        {3, "P1", "REDUCIDO", "10", "0"}, // the special type
        {3, "P2", "GENERAL", "21", "0"}, // none special: its own
        {2, "P1", "", "0", "0"},
        {4, "P1", "", "0", "0"},
        {5, "P1", "", "0", "0"},
        {6, "P1", "", "0", "0"},
        {7, "P1", "", "0", "0"},
        {8, "P1", "", "0", "0"},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(productos->SelectByPK(QString::fromLatin1(c.product)));
        cab->RegimenIVA->setAsInteger(c.regime);
        // Neither rate in the fixture is 99, so an expected 0 can only be there because it was
        // written.
        lin->IVA->setAsCurrency(C("99"));
        lin->RE->setAsCurrency(C("99"));
        // The type goes first, since the rates are looked up by the type now on the line. With
        // regime 1, P1 gets GENERAL and from it 21 and 5.2; with regime 0 the same row gives 21
        // and a surcharge of 0.
        SetLineTipoIVA(*cab, *lin, *productos);
        SetLineVATRates(*cab, *lin, *tiposIVA);
        EXPECT_EQ(lin->TipoIVA->AsString(), QString::fromLatin1(c.tipoIVA)) << c.regime << " " << c.product;
        EXPECT_EQ(lin->IVA->AsCurrency(), C(c.iva)) << c.regime << " " << c.product;
        EXPECT_EQ(lin->RE->AsCurrency(), C(c.re)) << c.regime << " " << c.product;
    }
    // The header still has regime 8 from the last case, and the call raises all the same. An empty
    // type gives rates of 0, but a type that is named has to exist.
    lin->TipoIVA->setAsString(QStringLiteral("NOEXISTE"));
    EXPECT_ANY_THROW(SetLineVATRates(*cab, *lin, *tiposIVA));
}

} // namespace
} // namespace talvo::sales
