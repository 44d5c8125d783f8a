// The header rules of the quote and order controller: a customer, a ship-to
// address and a project copied into the header, the series rules, the
// delivery date, the exchange rate and the bulk update of the lines.
#include <gtest/gtest.h>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmClientes.h"
#include "platform/dataset/core/DataSet.h"
#include "sales/SalesFillers.h"
#include "sales/SalesLineRules.h"
#include "sales/SalesTexts.h"
#include "sales/dmDocumentosVentas.h"
#include "sales/kvDocumentosVentas.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/sales/SalesControllerSupport.h"
#include "tests/support/CurrencyLiteral.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/SalesBuilders.h"

namespace talvo::sales {
namespace {

using dataset::DataSetState;
using testsupport::C;

// Customer 1: a default ship-to OBRA, no bill-to customer, no energy
// surcharge of its own, one free field set and one not. Customer 2 bills to
// 9, regime "Con Recargo", 7 % discount. Customer 3 has series 3 and regime
// 1; customer 4 names a ship-to address it does not have. Project OBRA1
// belongs to customer 2, project FIN is finished.
const char *const kHeaderRulesFixture
    = "INSERT INTO Clientes (Empresa, Codigo, Nombre, DirFiscal1, DirFiscal2, Poblacion, CPostal, Estado, Pais,"
      " Responsable, Telefono1, DirEnvio, FormaPago, RegimenIVA, Tarifa, Dto, Vendedor, Zona, Moneda, GrupoContable,"
      " PermiteDtoCant, PermiteComision, NIF, TipoNIF, TipoFra, AgruparAlbaranes, Serie, FacturarA, Transportista,"
      " Portes, Ruta, HorarioReparto, IncotermsCodigo, IncotermsPoblacion, IntrastatNaturaleza, CtaPago,"
      " TipoCarnetManipulador, NoCarnetManipulador, AlmacenTPV, CentralCompras, LibreTexto1, LibreClave1, AplicarIPV,"
      " TipoIRPF, RecargoEnergetico) VALUES"
      " (1, 1, 'Ferreteria Norte', 'C/ Mayor 1', 'Bajo', 'Bilbao', '48001', 'Bizkaia', 'ES', 'Ane', '944000001',"
      " 'OBRA', 'RECIBO30', 0, 'MAYOR', 5, 'V1', 'Z1', 'EUR', 'NEGO', 1, 0, 'B48000001', 1, 4, 1, 0, 0, 'TR1', 'P1',"
      " 'R1', 'H1', 'EXW', 'Bilbao', '11', 'C1', 2, 'MAN-1', 'TPV1', 'CC1', 'libre', NULL, 1, NULL, NULL),"
      " (1, 2, 'Cliente Dos', 'C/ Sol 2', NULL, 'Madrid', '28001', 'Madrid', 'ES', NULL, '910000002', NULL,"
      " 'CONTADO', 1, NULL, 7, NULL, NULL, 'EUR', '', 0, 1, '12345678Z', 1, 0, 0, 0, 9, NULL, NULL, NULL, NULL,"
      " NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, NULL, 2.5),"
      " (1, 3, 'Cliente Tres', 'C/ Luna 3', NULL, 'Vigo', '36201', 'Pontevedra', 'ES', NULL, NULL, NULL,"
      " 'CONTADO', 1, NULL, 0, NULL, NULL, 'EUR', NULL, 1, 1, 'B36000003', 1, 0, 0, 3, 0, NULL, NULL, NULL, NULL,"
      " NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, NULL, 0),"
      " (1, 9, 'Central Compras', NULL, NULL, NULL, NULL, NULL, 'ES', NULL, NULL, NULL, 'CONTADO', 0, NULL, 0,"
      " NULL, NULL, 'EUR', NULL, 1, 1, NULL, 1, 0, 0, 0, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,"
      " NULL, NULL, NULL, NULL, NULL, 0, NULL, 0),"
      " (1, 4, 'Cliente Cuatro', NULL, NULL, NULL, NULL, NULL, 'ES', NULL, NULL, 'GONE', 'CONTADO', 0, NULL, 0,"
      " NULL, NULL, 'EUR', NULL, 1, 1, NULL, 1, 0, 0, 0, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,"
      " NULL, NULL, NULL, NULL, NULL, 0, NULL, 0);"
      "INSERT INTO ClientesDirEnvio (Empresa, Cliente, Codigo, Nombre, Responsable, Direccion1, Direccion2,"
      " Poblacion, CPostal, Estado, Pais, Telefono1, Transportista, Portes, IncotermsCodigo, IncotermsPoblacion,"
      " Ruta) VALUES (1, 1, 'OBRA', 'Obra Sur', 'Jon', 'Pol. Ind. 3', NULL, 'Getxo', '48990', 'Bizkaia', 'ES',"
      " '', 'TR2', '', 'FCA', 'Getxo', NULL);"
      "INSERT INTO Monedas (Codigo, Descripcion, DecimalesImportes) VALUES ('EUR', 'Euro', 2), ('USD', 'Dolar', 3);"
      "INSERT INTO MonedasCotizaciones (Fecha, Moneda, Cotizacion) VALUES ('2026-03-01', 'USD', 1.1);"
      "INSERT INTO Vendedores (Empresa, Codigo, Nombre, GrupoComis) VALUES (1, 'V1', 'Vendedor Uno', 'G1');"
      "INSERT INTO TiposIVA (Empresa, Nombre, IVA, RE) VALUES (1, 'GENERAL', 21, 5.2), (1, 'REDUCIDO', 10, 1.4);"
      "INSERT INTO Proyectos (Empresa, Codigo, Descripcion, Cliente, Nombre, Direccion1, Direccion2, Poblacion,"
      " CPostal, Comunidad, Pais, Responsable, FormaPago, Almacen, Transportista, Portes, Ruta, ReferenciaCliente,"
      " RegimenIVA, Estado) VALUES"
      " (1, 'OBRA1', 'Obra uno', 2, 'Obra Centro', 'Calle Obra 5', NULL, 'Toledo', '45001', 'Castilla', 'ES',"
      " 'Luis', 'TRANSF', 'ALM2', NULL, 'DEB', NULL, 'SU-REF', 4, 0),"
      " (1, 'FIN', 'Acabado', 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,"
      " 0, 2)";

// The fixture's one USD rate is dated 2026-03-01, so a header on this date finds 1.1. Moving this
// constant before 1 March would turn the first case of the exchange rate test into its "no rate
// yet" case.
const QDate kHeaderDate(2026, 3, 15);

// The database and its master rows are opened once for the suite, while gtest builds a new object
// of this class for each test. Raw SQL and stored rows go through s_db, and the controllers get
// m_conn. A test that alters master rows must allow for the tests that run after it.
class SalesDocumentHeaderRulesTest : public test::DataConnectionTest<SalesDocumentHeaderRulesTest> {
protected:
    static void SetUpTestSuite()
    {
        // The database has to be open before the product is written through s_db. The product's
        // cost 4 and price 99 return as expected values in the repricing test: 4 as the stock
        // cost, and 99 as the sales price when the user answers Yes.
        OpenDatabase(QStringLiteral("sales_header_rules"), QString::fromUtf8(kHeaderRulesFixture));
        test::FxProduct product;
        product.code = QStringLiteral("P1");
        product.standardCost = QStringLiteral("4");
        product.salesPrice = QStringLiteral("99");
        test::writeProduct(*s_db, product);
    }

    void SetUp() override
    {
        // The base SetUp runs first, then both document tables are emptied, lines before headers.
        // Several tests read DocumentosVentasLin without a WHERE on the number, so rows left by
        // another test would add to their results.
        test::DataConnectionTest<SalesDocumentHeaderRulesTest>::SetUp();
        s_db->exec(QStringLiteral("DELETE FROM DocumentosVentasLin; DELETE FROM DocumentosVentasCab"));
    }

    static TSalesDocumentEnvironment environment()
    {
        TSalesDocumentEnvironment env = TestEnvironment();
        // Series 5 is the exempt one in these tests. The surcharge 1.5 is what a customer with a
        // null RecargoEnergetico ends up with: customer 1 gets 1.5, while customer 2 keeps its own
        // 2.5.
        env.Settings.Fill = {.SerieIVAExento = 5, .TipoIRPF = QString(), .RecargoEnergetico = 1.5};
        env.Settings.TipoIVA = QStringLiteral("GENERAL");
        return env;
    }

    // Returns a controller whose header is not yet open, so that the test chooses between
    // appending a new document and calling OpenDocument on a stored one. The document kind is set
    // before either happens. The default environment is built anew on each call, so a test may
    // change its own copy without touching the others.
    TpcEdicionDocumentosVentas *controller(int kind = sdkOrder, const TSalesDocumentEnvironment &env = environment())
    {
        auto *c = new TpcEdicionDocumentosVentas(m_owner.get(), m_conn.get(), env);
        c->SetAsk(WindowAsk());
        c->Cab->SetTipoDoc(kind);
        c->Card = &card;
        return c;
    }

    // A new header dated kHeaderDate.
    TpcEdicionDocumentosVentas *newDocument(int kind = sdkOrder)
    {
        // The header is returned in insert state with a date but with no number or customer. No
        // series rule stands in the way yet, because a typed number is what blocks a change of
        // series. A test that posts the header types the number first.
        TpcEdicionDocumentosVentas *c = controller(kind);
        c->Cab->OpenAndAppend();
        c->Cab->Fecha->setAsDateTime(kHeaderDate.startOfDay());
        return c;
    }

    // Answers are queued before the action that asks, and texts() lists what was shown, in order.
    // As it belongs to the fixture object, each test starts with an empty list.
    TfwScriptedMessages messages;
    FakeSalesCard card;
};

// One assignment to VenCliente does all the work: the rule behind the field looks up the customer,
// copies its data, then the ship-to address, the agent's group and the currency. The test then
// only reads the header back.
TEST_F(SalesDocumentHeaderRulesTest, ACustomerFillsANewHeaderFieldByField)
{
    TpcEdicionDocumentosVentas *c = newDocument();
    // Typed before the customer so that the copy has something to overwrite. Customer 1 has a null
    // LibreClave1, and finding "previo" afterwards shows that a null is skipped and not copied as
    // an empty value.
    c->Cab->LibreClave1->setAsString(QStringLiteral("previo"));
    c->Cab->VenCliente->setAsInteger(1);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();

    TdcDocumentosVentasCab &cab = *c->Cab;
    // The table holds field pointers and not names, so one loop can read each value and also print
    // the name of the field that differs. Most values come straight from customer 1; the ship-to,
    // carrier and incoterms rows come from address OBRA.
    const struct {
        dataset::Field *field;
        const char *value;
    } golden[] = {
        {cab.VenNombre, "Ferreteria Norte"},
        {cab.VenDirec1, "C/ Mayor 1"},
        {cab.VenDirec2, "Bajo"},
        {cab.VenCPostal, "48001"},
        {cab.VenPoblacion, "Bilbao"},
        {cab.VenEstado, "Bizkaia"},
        {cab.VenPais, "ES"},
        {cab.VenResponsable, "Ane"},
        {cab.VenTelefono, "944000001"},
        // The default ship-to address replaces the fiscal one, and its
        // carrier and incoterms the customer's.
        {cab.EnvCodigo, "OBRA"},
        {cab.EnvNombre, "Obra Sur"},
        {cab.EnvDirec1, "Pol. Ind. 3"},
        {cab.EnvPoblacion, "Getxo"},
        {cab.EnvCPostal, "48990"},
        {cab.EnvResponsable, "Jon"},
        {cab.Transportista, "TR2"},
        {cab.Portes, "P1"}, // the ship-to's is blank
        {cab.Ruta, "R1"},
        {cab.HorarioReparto, "H1"},
        {cab.IncotermsCodigo, "FCA"},
        {cab.IncotermsPoblacion, "Getxo"},
        {cab.IntrastatNaturaleza, "11"},
        {cab.Zona, "Z1"},
        {cab.Vendedor, "V1"},
        {cab.GrupoComision, "G1"}, // the agent's group
        {cab.Tarifa, "MAYOR"},
        {cab.Moneda, "EUR"},
        {cab.GrupoContable, "NEGO"},
        {cab.FormaPago, "RECIBO30"},
        {cab.CtaPago, "C1"},
        {cab.NoCarnetManipulador, "MAN-1"},
        {cab.AlmacenDestinoTPV, "TPV1"},
        {cab.CentralCompras, "CC1"},
        {cab.LibreTexto1, "libre"},
        {cab.LibreClave1, "previo"}, // the customer's is null
        {cab.NIF, "B48000001"},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every wrong field.
    for (const auto &g : golden)
        EXPECT_EQ(g.field->AsString(), QString::fromUtf8(g.value)) << g.field->FieldName().toStdString();
    // Several of these are derived and not copied. PermiteComision 0 becomes ModalidadComision 2,
    // FacturarA 0 becomes customer 1 itself, and the 2 decimals come from the EUR row of Monedas.
    // The customer's Serie is 0, which leaves the header in series 1.
    const struct {
        dataset::Field *field;
        int value;
    } numbers[] = {
        {cab.RegimenIVA, 0},
        {cab.TipoCarnetManipulador, 2},
        {cab.PermiteDtoCant, 1},
        {cab.ModalidadComision, 2}, // the customer takes no commission
        {cab.TipoNIF, 1},
        {cab.TipoFra, 4},
        {cab.AgrupaAlbaranes, 1},
        {cab.FraCliente, 1}, // no bill-to customer: itself
        {cab.AplicarIPV, 1},
        {cab.MonedaDecimales, 2},
        {cab.Serie, 1},
    };
    for (const auto &n : numbers)
        EXPECT_EQ(n.field->AsInteger(), n.value) << n.field->FieldName().toStdString();
    EXPECT_EQ(cab.DtoCliente->AsCurrency(), C("5"));
    EXPECT_EQ(cab.RecargoEnergetico->AsFloat(), 1.5) << "the company's when the customer has none";
    // MonedasCotizaciones has no row for EUR, and the rate is then 1. The value is exact in
    // binary, as 1.5 is, so a plain comparison will do.
    EXPECT_EQ(cab.Cotizacion->AsFloat(), 1.0);
    // The controller remembers the last customer it copied. The value moves only with a completed
    // copy, as the guarded assignment at the end of this test shows.
    EXPECT_EQ(c->ClienteAnterior, 1);

    // The second customer bills to another and brings its own surcharge.
    cab.VenCliente->setAsInteger(2);
    EXPECT_EQ(cab.FraCliente->AsInteger(), 9);
    EXPECT_EQ(cab.RecargoEnergetico->AsFloat(), 2.5);
    // Customer 2 has no LibreTexto1, so the text seen here is still that of customer 1. A change
    // of customer can therefore leave free fields of the previous one in the header.
    EXPECT_EQ(cab.LibreTexto1->AsString(), QStringLiteral("libre")) << "free fields are copied only when set";
    EXPECT_EQ(cab.EnvNombre->AsString(), QStringLiteral("Cliente Dos")) << "no ship-to: the fiscal address";
    EXPECT_TRUE(c->Lin->IsEmpty());
    EXPECT_TRUE(messages.texts().isEmpty()) << "a new document never asks about its lines";

    // Inside a copy a customer is neither checked nor copied again.
    {
        // The guard lasts until the closing brace. Meanwhile the field takes the value 3 but its
        // rule does nothing, so the name stays that of customer 2 and ClienteAnterior stays 2.
        // Releasing the guard does not catch up on the skipped copy.
        const TSalesGuardScope filling(*c, TSalesGuard::RellenandoCliente);
        cab.VenCliente->setAsInteger(3);
    }
    EXPECT_EQ(cab.VenNombre->AsString(), QStringLiteral("Cliente Dos"));
    EXPECT_EQ(c->ClienteAnterior, 2);
}

// Customer 4 exists, but its ship-to code GONE has no row in ClientesDirEnvio, so the copy fails
// after it has found the customer. What happens to the header then depends on whether it was new
// or already stored.
TEST_F(SalesDocumentHeaderRulesTest, AFailedCopyLeavesNoHalfCopiedHeader)
{
    // A new header gives way to an empty new one.
    TpcEdicionDocumentosVentas *c = newDocument();
    // This value was typed by the user and does not come from the customer. It is lost as well,
    // which shows that the whole new header is discarded and another one appended, not just the
    // customer's fields undone.
    c->Cab->SuReferencia->setAsString(QStringLiteral("mia"));
    EXPECT_THROW(c->Cab->VenCliente->setAsInteger(4), EfwDCRecordNotFound);
    EXPECT_EQ(c->Cab->State(), DataSetState::Insert);
    EXPECT_TRUE(c->Cab->VenNombre->AsString().isEmpty());
    EXPECT_TRUE(c->Cab->SuReferencia->AsString().isEmpty());

    // A stored header's edit is cancelled and its customer stays.
    test::FxSalesHeader h;
    h.kind = test::FxSalesKind::Order;
    h.numero = QStringLiteral("S-9");
    test::writeSalesDocument(*s_db, h, {});
    TpcEdicionDocumentosVentas *d = controller();
    d->OpenDocument(QVariantList {sdkOrder, h.numero});
    d->Cab->Edit();
    // A stored document asks before it changes its customer. The Yes has to be queued first, or
    // the test would not get past the question to the failing copy.
    messages.answer(TfwScriptedMessages::result(mrYes));
    EXPECT_THROW(d->Cab->VenCliente->setAsInteger(4), EfwDCRecordNotFound);
    EXPECT_EQ(d->Cab->State(), DataSetState::Browse);
    EXPECT_EQ(d->Cab->VenCliente->AsInteger(), 1);
    // Reads the table itself, so the check covers what is stored as well as what the dataset holds
    // after the cancelled edit.
    EXPECT_EQ(testsupport::QueryRows(s_db->connection(),
                  QStringLiteral("SELECT VenCliente FROM DocumentosVentasCab WHERE Numero = 'S-9'")),
        QStringList {QStringLiteral("1")});
}

TEST_F(SalesDocumentHeaderRulesTest, ExemptSeriesAndTheCustomersSeries)
{
    // The trailing space is part of the message, and the comparison further down is exact.
    const QString refusal = QStringLiteral("No es posible cambiar la Serie si ya ha asignado un número al documento. ");

    // A new document in the exempt series is exempt whatever the customer's
    // regime, even when the customer then moves it to its own series.
    TpcEdicionDocumentosVentas *c = newDocument();
    // The series is set before the number, because a typed number would block it. Customer 3 has
    // regime 1 and series 3. The regime is decided while the header is still in series 5, giving
    // 2, and only then does the header move to series 3 and lose its number.
    c->Cab->Serie->setAsInteger(5);
    c->Cab->Numero->setAsString(QStringLiteral("TECLEADO"));
    c->Cab->VenCliente->setAsInteger(3);
    EXPECT_EQ(c->Cab->RegimenIVA->AsInteger(), 2);
    EXPECT_EQ(c->Cab->Serie->AsInteger(), 3);
    EXPECT_TRUE(c->Cab->Numero->AsString().isEmpty()) << "the typed number goes with the series";

    // Changing the series to the exempt one sets 2; away from it keeps 2.
    TpcEdicionDocumentosVentas *d = newDocument();
    // Customer 2 has Serie 0, so the header keeps its own series and takes the customer's regime
    // 1. Going to series 5 sets regime 2, and going back to series 1 does not restore the 1.
    d->Cab->VenCliente->setAsInteger(2);
    EXPECT_EQ(d->Cab->RegimenIVA->AsInteger(), 1);
    d->Cab->Serie->setAsInteger(5);
    EXPECT_EQ(d->Cab->RegimenIVA->AsInteger(), 2);
    d->Cab->Serie->setAsInteger(1);
    EXPECT_EQ(d->Cab->RegimenIVA->AsInteger(), 2);

    // A number typed, or a stored header, keeps its series.
    d->Cab->Numero->setAsString(QStringLiteral("N-1"));
    // A try block is used because the text is compared too. FAIL() ends the test if no exception
    // comes, and an exception of another type is left for gtest to report.
    try {
        d->Cab->Serie->setAsInteger(2);
        FAIL() << "series changed on a numbered header";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), refusal);
    }
    // The refusal comes before the value is taken, so the field still holds the old series.
    EXPECT_EQ(d->Cab->Serie->AsInteger(), 1);
    // Once posted, the header refuses a new series in edit state too. A customer with a series of
    // its own raises no error there: customer 3 is copied, but its series 3 is ignored, whereas
    // the new document above moved to it.
    d->Cab->Post();
    d->Cab->Edit();
    EXPECT_THROW(d->Cab->Serie->setAsInteger(2), EStop);
    messages.answer(TfwScriptedMessages::result(mrYes)); // the change of customer
    d->Cab->VenCliente->setAsInteger(3);
    EXPECT_EQ(d->Cab->Serie->AsInteger(), 1) << "a stored header keeps its series";
}

// The same stored order is given customer 2 twice, first answering No to the question about prices
// and then Yes. The two passes must differ in a single value, the price of the line with a
// product.
TEST_F(SalesDocumentHeaderRulesTest, ANewCustomerOnAStoredDocumentAsksOnceAboutPrices)
{
    test::FxSalesHeader h;
    h.kind = test::FxSalesKind::Order;
    h.numero = QStringLiteral("S-1");
    h.fecha = kHeaderDate;
    h.cliente = 1;
    test::writeSalesDocument(*s_db, h, {LineOf(10000, QStringLiteral("P1")), LineOf(20000, QString(), QString())});
    // Plain SQL puts in values that the copy has to replace, without running any field rule. The
    // manual cost and the discount are planted once, before the loop; the customer, the price and
    // the commission are set back on each pass.
    s_db->exec(QStringLiteral("UPDATE DocumentosVentasLin SET Comision = 9, PrecioCosteManualDL = 3, DtoCliente = 1"));

    for (const bool reprice : {false, true}) {
        SCOPED_TRACE(reprice ? "Yes" : "No");
        s_db->exec(QStringLiteral("UPDATE DocumentosVentasCab SET VenCliente = 1; "
                                  "UPDATE DocumentosVentasLin SET PrecioVenta = 10, Comision = 9"));
        // A new script for each pass, so that texts() holds only the questions of that pass. The
        // answers are used in the order queued: first the change of customer, then the prices.
        TfwScriptedMessages answers;
        answers.answer({TfwScriptedMessages::result(mrYes), TfwScriptedMessages::result(reprice ? mrYes : mrNo)});
        TpcEdicionDocumentosVentas *c = controller();
        c->OpenDocument(QVariantList {sdkOrder, QStringLiteral("S-1")});
        c->Cab->Edit();
        c->Cab->VenCliente->setAsInteger(2);
        // The document has two lines, yet the list holds one question about prices. The answer
        // applies to the document and not line by line.
        EXPECT_EQ(answers.texts(),
            (QStringList {QStringLiteral("¿Confirma el cambio de Cliente para este documento?"),
                QStringLiteral("¿Desea actualizar los precios de las líneas?")}));
        EXPECT_EQ(c->Cab->State(), DataSetState::Browse) << "the header is posted before the lines";

        const QStringList rows = testsupport::QueryRows(s_db->connection(),
            QStringLiteral(
                "SELECT Linea, coalesce(TipoIVA, ''), IVA, RE, DtoCliente, Comision, coalesce(PrecioCosteDL, 0),"
                " coalesce(PrecioCosteManualDL, 0), PrecioVenta FROM DocumentosVentasLin ORDER BY Linea"));
        // Regime 1 brings the surcharge; the header's discount, no
        // commission and the stock cost reach every line. Only Yes reprices.
        EXPECT_EQ(rows,
            (QStringList {QStringLiteral("10000|GENERAL|21|5.2|7|0|4|0|%1")
                              .arg(reprice ? QStringLiteral("99") : QStringLiteral("10")),
                QStringLiteral("20000|GENERAL|21|5.2|7|0|0|3|10")}));
        EXPECT_EQ(c->ClienteAnterior, 2);
    }
}

TEST_F(SalesDocumentHeaderRulesTest, RegimesEmptyOrKeepTheLinesVATType)
{
    // 7 and 8 empty the type of lines with product but keep a product-less
    // line's; 2 empties both.
    const struct {
        int regime;
        const char *product, *free;
    } cases[] = {{7, "", "REDUCIDO"}, {8, "", "REDUCIDO"}, {2, "", ""}, {0, "GENERAL", "REDUCIDO"}};
    // Each regime gets a document of its own, numbered R-7, R-8, R-2 and R-0, because the tables
    // are not emptied between cases. One line has product P1; the other has only the typed type
    // REDUCIDO.
    for (const auto &k : cases) {
        test::FxSalesHeader h;
        h.kind = test::FxSalesKind::Quote;
        h.numero = QStringLiteral("R-%1").arg(k.regime);
        h.fecha = kHeaderDate;
        test::writeSalesDocument(
            *s_db, h, {LineOf(10000, QStringLiteral("P1")), LineOf(20000, QString(), QStringLiteral("REDUCIDO"))});
        TpcEdicionDocumentosVentas *c = controller(sdkQuote);
        c->OpenDocument(QVariantList {sdkQuote, h.numero});
        c->Cab->Edit();
        c->Cab->RegimenIVA->setAsInteger(k.regime);
        c->Cab->Post();
        // Read after the Post and limited to this number, since the lines of earlier cases are
        // still in the table. The coalesce makes a null type and an empty one compare alike.
        EXPECT_EQ(testsupport::QueryRows(s_db->connection(),
                      QStringLiteral("SELECT coalesce(TipoIVA, '') FROM DocumentosVentasLin WHERE Numero = '%1'"
                                     " ORDER BY Linea")
                          .arg(h.numero)),
            (QStringList {QString::fromLatin1(k.product), QString::fromLatin1(k.free)}))
            << k.regime;
    }
}

TEST_F(SalesDocumentHeaderRulesTest, PriceSearchResultAndCommissionOnALine)
{
    // The header is posted before the line is appended, and it needs a number for that. The rate
    // 21 is set by hand on the line and is what the price with tax is worked out from later.
    TpcEdicionDocumentosVentas *c = newDocument();
    c->Cab->Numero->setAsString(QStringLiteral("L-1"));
    c->Cab->Post();
    TdcDocumentosVentasLin &lin = *c->Lin;
    lin.Append();
    lin.Producto->setAsString(QStringLiteral("P1"));
    lin.IVA->setAsCurrency(C("21"));
    lin.PrecioVenta->setAsCurrency(C("12"));
    lin.CodPromocion->setAsString(QStringLiteral("VIEJA"));

    // Not found: nothing changes.
    ApplyPriceResult(*c->Cab, lin, TkvPrecioYDtos {});
    EXPECT_EQ(lin.PrecioVenta->AsCurrency(), C("12"));
    EXPECT_EQ(lin.CodPromocion->AsString(), QStringLiteral("VIEJA"));

    // A price of 0 keeps the typed price; the discounts are always replaced.
    lin.DtoLinea2->setAsCurrency(C("3"));
    // Only the fields set here carry a value; the rest keep their defaults. Precio is 0, so the
    // typed 12 stays, but Dto2 is also 0 and does replace the 3. The empty CodPromocion likewise
    // clears VIEJA, so a found result without a promotion removes the old one.
    TkvPrecioYDtos found;
    found.Encontrado = true;
    found.Dto1 = C("5");
    found.ReferenciaCliente = QStringLiteral("REF-9");
    ApplyPriceResult(*c->Cab, lin, found);
    EXPECT_EQ(lin.PrecioVenta->AsCurrency(), C("12"));
    EXPECT_EQ(lin.DtoLinea1->AsCurrency(), C("5"));
    EXPECT_EQ(lin.DtoLinea2->AsCurrency(), C("0"));
    EXPECT_EQ(lin.CodigoClienteProducto->AsString(), QStringLiteral("REF-9"));
    EXPECT_TRUE(lin.CodPromocion->AsString().isEmpty());

    // A price and a promotion with its quantities.
    found.Precio = C("15");
    found.CodPromocion = QStringLiteral("PROMO");
    // A promotion of 12 pieces of which 10 are charged. The units and quantities, ordered and to
    // send, all become 12, and only the quantity to invoice becomes 10.
    found.PromocionUnidades = 12;
    found.PromocionCantidad = 12;
    found.PromocionCantAFacturar = 10;
    {
        // As the controller applies a result: the quantity rules stay silent.
        const TSalesGuardScope units(*c, TSalesGuard::CambiandoUnidades);
        const TSalesGuardScope quantity(*c, TSalesGuard::CambiandoCantidad);
        ApplyPriceResult(*c->Cab, lin, found);
    }
    EXPECT_EQ(lin.PrecioVenta->AsCurrency(), C("15"));
    // 15 plus 21 % is 15 × 1.21 = 18.15, so applying the result also brings the price with tax up
    // to date.
    EXPECT_EQ(lin.PrecioVentaConIVA->AsCurrency(), C("18.15"));
    EXPECT_EQ(lin.CodPromocion->AsString(), QStringLiteral("PROMO"));
    for (const dataset::Field *f : {lin.Unidades, lin.UnidadesAEnviar, lin.Cantidad, lin.CantAEnviar})
        EXPECT_EQ(f->AsCurrency(), C("12")) << f->FieldName().toStdString();
    EXPECT_EQ(lin.CantAFacturar->AsCurrency(), C("10"));

    // Commission: none with commissions off, for an exempt header or a
    // line without product.
    TSalesLookupSettings lookups;
    TkvVentasBuscarComision buscar(m_owner.get(), m_conn.get(), 1, lookups);
    // ModalidadComision is changed on a header that has no controller, so the assignment has no
    // effect other than the value CalcCommission reads. The line is still the controller's.
    auto *plainHeader = create<TdcDocumentosVentasCab>(); // without the controller's rules
    plainHeader->SetTipoDoc(sdkOrder);
    plainHeader->OpenAndAppend();
    // Each case has one single reason for no commission: the calculation switched off, modality 2,
    // or an empty product. The other two inputs would allow it.
    const struct {
        bool calculo;
        int modalidad;
        const char *producto;
    } cases[] = {{false, 0, "P1"}, {true, 2, "P1"}, {true, 0, ""}};
    for (const auto &k : cases) {
        // Starts from 9 so that the 0 afterwards shows CalcCommission writes the field and does
        // not merely skip the line.
        lin.Comision->setAsCurrency(C("9"));
        plainHeader->ModalidadComision->setAsInteger(k.modalidad);
        lin.Producto->setAsString(QString::fromLatin1(k.producto));
        CalcCommission(*plainHeader, lin, buscar, k.calculo);
        EXPECT_EQ(lin.Comision->AsCurrency(), C("0")) << k.calculo << k.modalidad << k.producto;
    }
    // The line was never posted; cancelling drops it.
    lin.Cancel();
}

// OBRA1 belongs to customer 2 while the header has customer 1. The customer is changed first, with
// its full copy, and the project's data is laid over it. In the opposite order the customer's
// address, payment form and regime would overwrite those of the project.
TEST_F(SalesDocumentHeaderRulesTest, AProjectWithACustomerReplacesItFirst)
{
    TpcEdicionDocumentosVentas *c = newDocument();
    c->Cab->VenCliente->setAsInteger(1);
    c->Cab->Proyecto->setAsString(QStringLiteral("OBRA1"));
    TdcDocumentosVentasCab &cab = *c->Cab;
    EXPECT_EQ(cab.VenCliente->AsInteger(), 2);
    EXPECT_EQ(cab.VenNombre->AsString(), QStringLiteral("Cliente Dos"));
    EXPECT_EQ(cab.FraCliente->AsInteger(), 9);
    // Then the project's delivery data over the customer's.
    EXPECT_TRUE(cab.EnvCodigo->AsString().isEmpty());
    EXPECT_EQ(cab.EnvNombre->AsString(), QStringLiteral("Obra Centro"));
    EXPECT_EQ(cab.EnvDirec1->AsString(), QStringLiteral("Calle Obra 5"));
    EXPECT_EQ(cab.EnvEstado->AsString(), QStringLiteral("Castilla"));
    EXPECT_EQ(cab.EnvResponsable->AsString(), QStringLiteral("Luis"));
    EXPECT_EQ(cab.Portes->AsString(), QStringLiteral("DEB"));
    EXPECT_EQ(cab.Almacen->AsString(), QStringLiteral("ALM2"));
    EXPECT_EQ(cab.SuReferencia->AsString(), QStringLiteral("SU-REF"));
    EXPECT_EQ(cab.FormaPago->AsString(), QStringLiteral("TRANSF"));
    // Customer 2 brings regime 1 and the project has 4. Reading 4 shows which of the two was
    // written last.
    EXPECT_EQ(cab.RegimenIVA->AsInteger(), 4) << "the project's regime last";

    try {
        // FIN has Estado 2. The refusal leaves OBRA1 in the field, and a code that does not exist
        // raises a different exception, EfwDCRecordNotFound.
        cab.Proyecto->setAsString(QStringLiteral("FIN"));
        FAIL() << "a finished project was taken";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Este proyecto esta Terminado."));
    }
    EXPECT_EQ(cab.Proyecto->AsString(), QStringLiteral("OBRA1"));
    EXPECT_THROW(cab.Proyecto->setAsString(QStringLiteral("NOHAY")), EfwDCRecordNotFound);
}

TEST_F(SalesDocumentHeaderRulesTest, TheDeliveryDateFollowsTheDate)
{
    const QDate oldDate(2026, 3, 10), newDate(2026, 3, 20);
    const struct {
        // The date moves from 10 to 20 March. A delivery on the 12th would fall before the new
        // date, so it becomes the 20th; one on the 25th is still possible and stays.
        QDate entrega, expected;
    } cases[] = {
        {oldDate, newDate}, // equal to the old date: follows
        {QDate(2026, 3, 25), QDate(2026, 3, 25)}, // later than the new date: stays
        {QDate(2026, 3, 12), newDate}, // earlier than the new date
        {QDate(), newDate}, // empty
    };
    for (const auto &k : cases) {
        TpcEdicionDocumentosVentas *c = newDocument();
        // The old date is set before the delivery date, because a change of Fecha can itself move
        // FechaEntrega. The other way round, the case would not start from the value in the table.
        c->Cab->Fecha->setAsDateTime(oldDate.startOfDay());
        if (k.entrega.isValid())
            c->Cab->FechaEntrega->setAsDateTime(k.entrega.startOfDay());
        else
            c->Cab->FechaEntrega->Clear();
        c->Cab->Fecha->setAsDateTime(newDate.startOfDay());
        EXPECT_EQ(c->Cab->FechaEntrega->AsDateTime().date(), k.expected) << k.entrega.toString().toStdString();
        // FechaAnterior has already moved on to the new date, ready for the next change to be
        // compared with it.
        EXPECT_EQ(c->FechaAnterior.toDateTime().date(), newDate);
    }

    // A stored document copies the header's delivery date to every line.
    test::FxSalesHeader h;
    h.kind = test::FxSalesKind::Order;
    h.numero = QStringLiteral("F-1");
    h.fecha = oldDate;
    test::writeSalesDocument(*s_db, h, {LineOf(10000), LineOf(20000)});
    // Lines of a product that pass their posting checks.
    s_db->exec(QStringLiteral("UPDATE DocumentosVentasLin SET GrupoContable = 'MERC';"
                              " DELETE FROM Productos WHERE Codigo = 'P001';"
                              " INSERT INTO Productos (Empresa, Codigo, Nombre) VALUES (1, 'P001', 'Producto')"));
    TpcEdicionDocumentosVentas *c = controller();
    c->OpenDocument(QVariantList {sdkOrder, h.numero});
    c->Cab->Edit();
    // The lines are read straight after the assignment, without a Post in the test, so the copy
    // belongs to the change of the field itself. Clearing the date is copied too and leaves both
    // lines null.
    c->Cab->FechaEntrega->setAsDateTime(QDate(2026, 4, 1).startOfDay());
    EXPECT_EQ(testsupport::QueryRows(s_db->connection(),
                  QStringLiteral("SELECT to_char(FechaEntrega, 'YYYY-MM-DD') FROM DocumentosVentasLin ORDER BY Linea")),
        (QStringList {QStringLiteral("2026-04-01"), QStringLiteral("2026-04-01")}));
    c->Cab->FechaEntrega->Clear();
    EXPECT_EQ(testsupport::QueryRows(s_db->connection(),
                  QStringLiteral("SELECT count(*) FROM DocumentosVentasLin WHERE FechaEntrega IS NULL")),
        QStringList {QStringLiteral("2")});
}

TEST_F(SalesDocumentHeaderRulesTest, ExchangeRateOfTheCurrencyAtTheDate)
{
    TpcEdicionDocumentosVentas *c = newDocument();
    // The rate used is one dated on or before the header's date: that of 1 March serves 15 March,
    // but not 1 February. The decimals come from the currency's own row, so USD has 3 even when it
    // has no rate.
    const struct {
        const char *moneda;
        QDate fecha;
        double cotizacion;
        int decimales;
    } cases[] = {
        {"USD", kHeaderDate, 1.1, 3}, {"USD", QDate(2026, 2, 1), 1.0, 3}, // no rate yet on that date
        {"EUR", kHeaderDate, 1.0, 2}, {"", kHeaderDate, 1.0, 2}, // the company's decimals
    };
    for (const auto &k : cases) {
        c->Cab->Fecha->setAsDateTime(k.fecha.startOfDay());
        c->Cab->Moneda->setAsString(QString::fromLatin1(k.moneda));
        EXPECT_DOUBLE_EQ(c->Cab->Cotizacion->AsFloat(), k.cotizacion) << k.moneda << k.fecha.toString().toStdString();
        EXPECT_EQ(c->Cab->MonedaDecimales->AsInteger(), k.decimales) << k.moneda;
    }
    // A currency without a rate falls back to 1, but a currency that does not exist is an error.
    EXPECT_THROW(c->Cab->Moneda->setAsString(QStringLiteral("XXX")), EfwDCRecordNotFound);
}

TEST_F(SalesDocumentHeaderRulesTest, ShipToAddressFromTheFinder)
{
    TpcEdicionDocumentosVentas *c = newDocument();
    c->Cab->VenCliente->setAsInteger(1);
    // Customer 1 arrived with OBRA and its carrier TR2. Clearing the code runs the ship-to rule
    // again and brings back the customer's own carrier, TR1, along with the fiscal address.
    c->Cab->EnvCodigo->Clear();
    EXPECT_EQ(c->Cab->EnvNombre->AsString(), QStringLiteral("Ferreteria Norte")) << "no code: the fiscal address";
    EXPECT_EQ(c->Cab->Transportista->AsString(), QStringLiteral("TR1"));
    EXPECT_THROW(c->Cab->EnvCodigo->setAsString(QStringLiteral("NOPE")), EfwDCRecordNotFound);

    QStringList opened;
    // The opener replaces the real window and returns the code the user would have picked. The
    // call gives back the previous opener, which must be restored before the test ends because the
    // lambda refers to the local list.
    const TfwModuleWindowOpener previous = SetModuleWindowOpener(
        [&opened](const QString &className, const QVariant &key, bool modal) -> QVariant {
            opened << className + u'|' + key.toStringList().join(u',') + (modal ? QStringLiteral("|modal") : QString());
            return QStringLiteral("OBRA");
        });
    // Pressing the button opens the finder modally with customer 1 in its key. The returned code
    // then goes through the same rule as a typed one, so the name and the carrier follow.
    FieldAnnexOf(c->Cab->EnvCodigo)->ButtonClick();
    SetModuleWindowOpener(previous);
    EXPECT_EQ(opened, QStringList {QStringLiteral("TkvVE004B|PK,1|modal")});
    EXPECT_EQ(c->Cab->EnvCodigo->AsString(), QStringLiteral("OBRA"));
    EXPECT_EQ(c->Cab->EnvNombre->AsString(), QStringLiteral("Obra Sur"));
    EXPECT_EQ(c->Cab->Transportista->AsString(), QStringLiteral("TR2"));
}

TEST_F(SalesDocumentHeaderRulesTest, AgentTaxIdentifierAndRegimeFields)
{
    TpcEdicionDocumentosVentas *c = newDocument();
    // An unknown agent only shows a message and the code is kept, unlike an unknown currency or
    // address, which raises. The commission group stays empty, as there is no agent to take it
    // from.
    c->Cab->Vendedor->setAsString(QStringLiteral("NADIE"));
    EXPECT_EQ(messages.texts(), QStringList {QStringLiteral("El código de Vendedor: NADIE no esta creado")});
    EXPECT_EQ(c->Cab->Vendedor->AsString(), QStringLiteral("NADIE")) << "the value stays";
    EXPECT_TRUE(c->Cab->GrupoComision->AsString().isEmpty());

    // An identifier that fails its check is kept only when the user says so;
    // what is stored is the normalised form.
    QStringList asked;
    bool keep = false;
    // The lambda holds references to two locals, so it must be removed before they go out of
    // scope, as is done after the last NIF check. Switching keep changes the user's answer without
    // installing another one.
    SetFieldConfirmation([&asked, &keep](const QString &text, int defaultButton) {
        asked << text + QStringLiteral("/") + QString::number(defaultButton);
        return keep;
    });
    c->Cab->TipoNIF->setAsInteger(1);
    c->Cab->VenPais->setAsString(QStringLiteral("ES"));
    // Spaces and the hyphen are dropped and the letter is put in upper case. The control letter is
    // that of the remainder by 23: 12345678 leaves 14, which is Z. That makes this number valid,
    // so nothing is asked, while the same digits with A fail.
    c->Cab->NIF->setText(QStringLiteral(" 12345678-z "));
    EXPECT_EQ(c->Cab->NIF->AsString(), QStringLiteral("12345678Z"));
    EXPECT_TRUE(asked.isEmpty());
    // Answering no aborts the assignment and the previous number stays in the field. With keep
    // set, the same wrong number is stored, again in normalised form.
    EXPECT_THROW(c->Cab->NIF->setText(QStringLiteral("12345678A")), EAbort);
    EXPECT_EQ(c->Cab->NIF->AsString(), QStringLiteral("12345678Z"));
    keep = true;
    c->Cab->NIF->setText(QStringLiteral("12345678a"));
    EXPECT_EQ(c->Cab->NIF->AsString(), QStringLiteral("12345678A"));
    // One question for each of the two wrong numbers and none for the valid one.
    EXPECT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked.first().endsWith(QStringLiteral(": no reconocido/2"))) << asked.first().toStdString();
    c->Cab->NIF->setText(QStringLiteral("  "));
    EXPECT_TRUE(c->Cab->NIF->AsString().isEmpty());
    SetFieldConfirmation({});

    // Intra-community sales are declared when the company says so.
    TSalesDocumentEnvironment env = environment();
    // Changes a local copy of the environment, and the controller is then created with it. The
    // mark follows the regime both ways: 4 sets it and 0 takes it off again.
    env.Settings.IntrastatVentas = true;
    TpcEdicionDocumentosVentas *d = controller(sdkOrder, env);
    d->Cab->OpenAndAppend();
    d->Cab->RegimenIVA->setAsInteger(4);
    EXPECT_EQ(d->Cab->IntrastatDeclarar->AsInteger(), 1);
    d->Cab->RegimenIVA->setAsInteger(0);
    EXPECT_EQ(d->Cab->IntrastatDeclarar->AsInteger(), 0);
}

} // namespace
} // namespace talvo::sales
