// The sales data components: line amounts of both line tables against their
// header, prices with VAT, header defaults and stamps, quotes and orders kept
// apart, kit components, packaging content and invoice numbers.
#include <QSqlQuery>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "sales/dmAlbaranesVentas.h"
#include "sales/dmDocumentosVentas.h"
#include "sales/SalesTexts.h"
#include "sales/dmFacturasVentas.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/CurrencyLiteral.h"
#include "tests/support/FieldDeclarations.h"
#include "tests/support/SalesBuilders.h"

namespace talvo::sales {
namespace {

using testsupport::C;

// Publishes settings that calculations read from outside their arguments. They outlive the test
// that sets them, so SetUp puts back two decimals and margin kind 0 each time.
void useCompany(int decimals, int marginKind)
{
    PublishCompanySettings([=](TkvRegistroEmpresa &record) {
        record.Decimales = static_cast<quint8>(decimals);
        record.TipoCalculoMArgen = static_cast<quint8>(marginKind);
    });
}

// Most tests work on records that are appended in memory and never posted, because the
// calculations need only the field values. Those on stamps, navigation, packaging and invoice
// numbers use real rows, which is why SetUp empties the tables.
class SalesComponentsTest : public test::DataConnectionTest<SalesComponentsTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("sales_components")); }
    void SetUp() override
    {
        test::DataConnectionTest<SalesComponentsTest>::SetUp();
        useCompany(2, 0);
        s_db->exec(QStringLiteral(
            "DELETE FROM AlbaranesVentasEmbalajesContenido; DELETE FROM AlbaranesVentasLin;"
            " DELETE FROM AlbaranesVentasCab; DELETE FROM DocumentosVentasLin; DELETE FROM DocumentosVentasCab;"
            " DELETE FROM FacturasVentas"));
    }

    // One line of each table against a header of the given figures, its
    // amounts and surcharge calculated.
    template<class Cab, class Lin> struct Pair {
        Cab *cab;
        Lin *lin;
    };
    // Gives a header and a line both in the middle of an append. The calculations receive the
    // header as an argument, so the two need not be saved or joined by number.
    template<class Cab, class Lin> Pair<Cab, Lin> newPair(int decimals, double rate, bool pricesWithVAT)
    {
        auto *cab = create<Cab>();
        cab->OpenAndAppend();
        // Appending fills in defaults, such as a rate of 1 and two decimals on an order header, so
        // the figures of the case are set after it.
        cab->MonedaDecimales->setAsInteger(decimals);
        cab->Cotizacion->setAsFloat(rate);
        cab->PreciosConIVAIncluido->setAsInteger(pricesWithVAT ? 1 : 0);
        auto *lin = create<Lin>();
        lin->OpenAndAppend();
        lin->Numero->setAsString(QStringLiteral("A000001"));
        lin->Linea->setAsInteger(1);
        return {cab, lin};
    }
};

TEST_F(SalesComponentsTest, BothLineTablesComputeTheSameAmounts)
{
    // Amounts are kept as text and turned into Currency by C(), so that the expected values are
    // exact decimals and not rounded doubles.
    struct Case {
        const char *name;
        int decimals;
        double rate;
        int billing; // FacturacionPor
        const char *price, *priceWithVAT, *toInvoice, *quantity, *units, *toSend, *unitsToSend, *ipv;
        std::array<const char *, 5> discounts;
        const char *importe, *conIVA, *dtos, *neto, *importeDL;
        // ImporteRecargo of a delivery-note line (units) and of an order line
        // (quantity or units to send by FacturacionPor).
        const char *noteSurcharge, *orderSurcharge;
    };
    // Discounts are chained: 100 x 0.9 five times is 59.049, stored as 59.05 or 59.049 by the
    // header's decimals. Rate 0 gives the same local amounts as rate 1. At 1.5 the net price keeps
    // 88.575, while the amount is rounded to 88.58. In the last case 37.0368 less 10% is 33.33,
    // and the net price is that amount over 3 units, 11.11. An order's surcharge takes the
    // quantity to send for billing 0 (3 x 0.25 = 0.75) and the units to send for billing 1 and 2
    // (6 x 0.3333).
    const Case cases[] = {
        {"five discounts, two decimals", 2, 1, 0, "100", "121", "1", "1", "2", "3", "6", "0.25",
            {"10", "10", "10", "10", "10"}, "59.05", "71.45", "40.95", "59.05", "59.05", "0.5", "0.75"},
        {"four decimals, rate 0", 4, 0, 1, "100", "121", "1", "1", "2", "3", "6", "0.3333",
            {"10", "10", "10", "10", "10"}, "59.049", "71.4493", "40.951", "59.049", "59.049", "0.6666", "1.9998"},
        {"rate 1.5, billing 2", 2, 1.5, 2, "100", "121", "1", "1", "2", "3", "6", "0.3333",
            {"10", "10", "10", "10", "10"}, "59.05", "71.45", "40.95", "88.575", "88.58", "0.67", "2"},
        {"customer discount only, billing 3", 2, 1, 3, "12.3456", "14.9382", "3", "3", "3", "3", "3", "0",
            {"0", "0", "0", "0", "10"}, "33.33", "40.33", "3.71", "11.11", "33.33", "0", "0"},
    };
    for (const Case &c : cases) {
        // Works on the common base of both line types, so the two tables are given identical input
        // and a difference in the results can come only from their own code.
        auto fill = [&](TdcSalesLine *lin) {
            lin->FacturacionPor->setAsInteger(c.billing);
            lin->PrecioVenta->setAsCurrency(C(c.price));
            lin->PrecioVentaConIVA->setAsCurrency(C(c.priceWithVAT));
            lin->CantAFacturar->setAsCurrency(C(c.toInvoice));
            lin->Cantidad->setAsCurrency(C(c.quantity));
            lin->Unidades->setAsCurrency(C(c.units));
            lin->IPV->setAsCurrency(C(c.ipv));
            // This order gives the discounts of a case their meaning: the fifth is the customer's,
            // the one used alone in the last case.
            TfwBCDField *discountFields[]
                = {lin->DtoLinea1, lin->DtoLinea2, lin->DtoLinea3, lin->DtoCantidad, lin->DtoCliente};
            for (int i = 0; i < 5; ++i)
                discountFields[i]->setAsCurrency(C(c.discounts[i]));
        };
        // The expected amounts are shared by both tables; only the surcharge is passed in, because
        // each kind of line takes it from a different quantity.
        auto check = [&](const TdcSalesLine *lin, const char *surcharge, const char *table) {
            EXPECT_EQ(lin->Importe->AsCurrency(), C(c.importe)) << c.name << " " << table;
            EXPECT_EQ(lin->ImporteConIVA->AsCurrency(), C(c.conIVA)) << c.name << " " << table;
            EXPECT_EQ(lin->ImporteDtos->AsCurrency(), C(c.dtos)) << c.name << " " << table;
            EXPECT_EQ(lin->PrecioNetoDL->AsCurrency(), C(c.neto)) << c.name << " " << table;
            EXPECT_EQ(lin->ImporteDL->AsCurrency(), C(c.importeDL)) << c.name << " " << table;
            EXPECT_EQ(lin->ImporteRecargo->AsCurrency(), C(surcharge)) << c.name << " " << table;
        };
        auto note = newPair<TdcAlbaranesVentasCab, TdcAlbaranesVentasLin>(c.decimals, c.rate, false);
        fill(note.lin);
        note.lin->CalculateAmounts(*note.cab);
        note.lin->CalculateSurcharge(*note.cab);
        check(note.lin, c.noteSurcharge, "AlbaranesVentasLin");

        auto order = newPair<TdcDocumentosVentasCab, TdcDocumentosVentasLin>(c.decimals, c.rate, false);
        fill(order.lin);
        // Kept out of fill because only the order's surcharge is checked against them. They differ
        // from the line's quantity and units in the first three cases, so using the wrong pair
        // would show.
        order.lin->CantAEnviar->setAsCurrency(C(c.toSend));
        order.lin->UnidadesAEnviar->setAsCurrency(C(c.unitsToSend));
        order.lin->CalculateAmounts(*order.cab);
        order.lin->CalcImporteRecargo(*order.cab);
        check(order.lin, c.orderSurcharge, "DocumentosVentasLin");
    }
}

TEST_F(SalesComponentsTest, CostAndMarginOfALine)
{
    // Margin kind 2 measures the profit against the sale: 2 x 30 = 60 sold at a cost of 40 leaves
    // 20 of 60, or 33.3333. Measured against the cost it would be 50.
    useCompany(2, 2);
    auto note = newPair<TdcAlbaranesVentasCab, TdcAlbaranesVentasLin>(2, 1, false);
    note.lin->Producto->setAsString(QStringLiteral("P001"));
    note.lin->PrecioVenta->setAsCurrency(C("30"));
    note.lin->CantAFacturar->setAsCurrency(C("2"));
    note.lin->Cantidad->setAsCurrency(C("2"));
    note.lin->PrecioCosteDL->setAsCurrency(C("20"));
    // A manual cost that must be ignored while the line has a product; with it the cost would be
    // 198 instead of 40.
    note.lin->PrecioCosteManualDL->setAsCurrency(C("99"));
    note.lin->CalculateAmounts(*note.cab);
    EXPECT_EQ(note.lin->ImporteCoste->AsCurrency(), C("40"));
    EXPECT_EQ(note.lin->Margen->AsCurrency(), C("33.3333"));

    // A line without product costs its manual cost.
    note.lin->Producto->Clear();
    EXPECT_EQ(note.lin->GetCost(), C("198"));
    // With no quantity the cost is zero, whatever the unit cost says.
    note.lin->Cantidad->setAsCurrency(Currency());
    EXPECT_EQ(note.lin->GetCost(), Currency());
}

TEST_F(SalesComponentsTest, PricesWithVATRoundTrip)
{
    for (const bool withVAT : {true, false}) {
        auto order = newPair<TdcDocumentosVentasCab, TdcDocumentosVentasLin>(2, 1, withVAT);
        TdcDocumentosVentasLin *lin = order.lin;
        // VAT and surcharge add up to 26.2%, and the 0.5 of IPV is added to the price before they
        // are applied: (10 + 0.5) x 1.262 = 13.251.
        lin->IVA->setAsCurrency(C("21"));
        lin->RE->setAsCurrency(C("5.2"));
        lin->IPV->setAsCurrency(C("0.5"));
        lin->SetPrecioVenta(*order.cab, C("10"));
        // The header decides which price leads. With VAT included, 13.251 is rounded to 13.25 and
        // the price is worked back from it: 13.25 / 1.262 - 0.5 = 9.9992, not the 10 that was
        // passed in.
        if (withVAT) {
            // The price with VAT is the one rounded; the price follows it.
            EXPECT_EQ(lin->PrecioVentaConIVA->AsCurrency(), C("13.25"));
            EXPECT_EQ(lin->PrecioVenta->AsCurrency(), C("9.9992"));
            // Feeds the derived price back in. (9.9992 + 0.5) x 1.262 is 13.24999, which rounds to
            // 13.25 again, so repeated recalculation does not make the price drift.
            lin->SetPrecioVenta(*order.cab, lin->PrecioVenta->AsCurrency());
            EXPECT_EQ(lin->PrecioVentaConIVA->AsCurrency(), C("13.25")) << "a second pass changes nothing";
            EXPECT_EQ(lin->PrecioVenta->AsCurrency(), C("9.9992"));
        } else {
            EXPECT_EQ(lin->PrecioVenta->AsCurrency(), C("10"));
            EXPECT_EQ(lin->PrecioVentaConIVA->AsCurrency(), C("13.251"));
            // The way back from the unrounded price: 13.251 / 1.262 - 0.5 is 10 again.
            lin->CalcPrecioSinIVA();
            EXPECT_EQ(lin->PrecioVenta->AsCurrency(), C("10"));
        }
    }
    // The delivery-note line follows the same rule.
    auto note = newPair<TdcAlbaranesVentasCab, TdcAlbaranesVentasLin>(2, 1, true);
    note.lin->IVA->setAsCurrency(C("21"));
    note.lin->RE->setAsCurrency(C("5.2"));
    note.lin->IPV->setAsCurrency(C("0.5"));
    note.lin->SetPrecioVenta(*note.cab, C("10"));
    EXPECT_EQ(note.lin->PrecioVentaConIVA->AsCurrency(), C("13.25"));
    // Recalculates from the stored 9.9992. The result, 13.24999, is still 13.25 when kept to four
    // decimals, so both ways of filling the field agree.
    note.lin->UpdatePriceWithTaxes();
    EXPECT_EQ(note.lin->PrecioVentaConIVA->AsCurrency(), C("13.25")) << "to four decimals";
}

TEST_F(SalesComponentsTest, LineKinds)
{
    // A product makes kind 0 even with no quantity. Without one, a quantity gives 2, a description
    // alone gives 1, and a description of spaces counts as empty and gives 3.
    const struct {
        const char *producto, *cantidad, *descripcion;
        int kind;
    } cases[] = {{"P001", "0", "", 0}, {"", "2", "", 2}, {"", "0", "Portes", 1}, {"", "0", "  ", 3}};
    auto *lin = create<TdcDocumentosVentasLin>();
    lin->OpenAndAppend();
    for (const auto &c : cases) {
        // The same record serves every case, so all three fields are written each time and nothing
        // carries over from the case before.
        lin->Producto->setAsString(QString::fromLatin1(c.producto));
        lin->Cantidad->setAsCurrency(C(c.cantidad));
        lin->Descripcion->setAsString(QString::fromLatin1(c.descripcion));
        EXPECT_EQ(lin->LineKind(), c.kind) << c.producto << "/" << c.cantidad << "/" << c.descripcion;
    }
}

TEST_F(SalesComponentsTest, QuantityConversionsOfALine)
{
    auto *lin = create<TdcDocumentosVentasLin>();
    lin->OpenAndAppend();
    lin->UnidadMedida->setAsString(QStringLiteral("CAJA"));
    lin->CantPorUnidadMedida->setAsCurrency(C("12"));
    lin->Cantidad->setAsCurrency(C("2"));
    lin->CantAEnviar->setAsCurrency(C("1"));
    // Deliberately not the 24 that 2 boxes of 12 would give: the 3 expected from 36 / 12 then
    // differs from the stored quantity of 2.
    lin->Unidades->setAsCurrency(C("36"));
    EXPECT_EQ(lin->UnidadesFromCantidad(), C("24"));
    EXPECT_EQ(lin->UnidadesAEnviarFromCantAEnviar(), C("12"));
    EXPECT_EQ(lin->CantidadFromUnidades(), C("3"));
    // A line billed by dimensions keeps its quantity.
    lin->FacturacionPor->setAsInteger(1);
    EXPECT_EQ(lin->CantidadFromUnidades(), C("2"));
    // Billing by dimensions would keep the quantity at 2 and hide the next case, so it is switched
    // off first.
    lin->FacturacionPor->setAsInteger(0);
    // Without a unit of measure the 12 per unit is ignored and the quantity equals the units, 36.
    lin->UnidadMedida->Clear();
    EXPECT_EQ(lin->CantidadFromUnidades(), C("36"));
}

TEST_F(SalesComponentsTest, HeaderDefaultsAndStamps)
{
    // The operator is taken from this global when a record is posted, so the test sets it before
    // each Post whose stamp it checks.
    CurrentUserId = 7;
    auto *cab = create<TdcDocumentosVentasCab>();
    // The kind is set before the append, which writes it into the new record as TipoDoc 2.
    cab->SetTipoDoc(sales::sdkOrder);
    cab->OpenAndAppend();
    EXPECT_EQ(cab->TipoDoc->AsInteger(), 2);
    EXPECT_EQ(cab->Serie->AsInteger(), 1);
    EXPECT_EQ(cab->Estado->AsInteger(), 0);
    EXPECT_EQ(cab->Conforme->AsInteger(), 1);
    EXPECT_EQ(cab->PermiteDtoCant->AsInteger(), 1);
    EXPECT_EQ(cab->Cotizacion->AsFloat(), 1.0);
    EXPECT_EQ(cab->MonedaDecimales->AsInteger(), 2);
    // The default date is today at midnight, without a time, and the delivery date starts out
    // equal to it.
    EXPECT_EQ(cab->Fecha->AsDateTime(), QDateTime(QDate::currentDate(), QTime(0, 0)));
    EXPECT_EQ(cab->FechaEntrega->AsDateTime(), cab->Fecha->AsDateTime());
    cab->Numero->setAsString(QStringLiteral("P1"));
    cab->Post();
    EXPECT_EQ(cab->Operador->AsInteger(), 7);

    // Kept stamps: a copied document keeps its source's time and operator.
    const QDateTime old(QDate(2020, 2, 3), QTime(4, 5, 6));
    // While this is on, Post leaves both the change time and the operator as they were set by
    // hand.
    cab->KeepChangeTime = true;
    cab->Edit();
    cab->FechaActualizado->setValue(old);
    cab->Operador->setAsInteger(3);
    // A different user than the one stored, so that an unwanted stamp would show up as 8 instead
    // of 3.
    CurrentUserId = 8;
    cab->Post();
    // Reads the table itself, since the component's fields could still hold values that were not
    // saved. No condition is needed: the header posted above is the only row.
    QSqlQuery q(s_db->connection());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT FechaActualizado, Operador FROM DocumentosVentasCab")) && q.next());
    EXPECT_EQ(q.value(0).toDateTime(), old);
    EXPECT_EQ(q.value(1).toInt(), 3);

    // With the switch off again, an Edit and Post without any change to a field still renews both
    // stamps.
    cab->KeepChangeTime = false;
    cab->Edit();
    cab->Post();
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT FechaActualizado, Operador FROM DocumentosVentasCab")) && q.next());
    EXPECT_GT(q.value(0).toDateTime(), old);
    EXPECT_EQ(q.value(1).toInt(), 8);
    // The user is global too, so it is reset for the tests that follow.
    CurrentUserId = 0;
}

TEST_F(SalesComponentsTest, QuotesAndOrdersAreKeptApart)
{
    using test::FxSalesKind;
    // Quotes and orders share one table and their numbers alternate, so a walk that ignored the
    // kind would step straight into a document of the other one.
    for (const auto &[kind, numero] : {std::pair {FxSalesKind::Quote, "P1"}, std::pair {FxSalesKind::Order, "P2"},
             std::pair {FxSalesKind::Quote, "P3"}, std::pair {FxSalesKind::Order, "P4"}})
        test::writeSalesDocument(*s_db, {.kind = kind, .numero = QString::fromLatin1(numero)}, {});

    auto *quotes = create<TdcDocumentosVentasCab>();
    // Setting the kind also changes the labels and the module that a field opens. The same column
    // PresupuestoOrigen is labelled as the destination order on a quote.
    quotes->SetTipoDoc(sales::sdkQuote);
    EXPECT_EQ(quotes->Numero->DisplayLabel(), QStringLiteral("Nº Presupuesto"));
    EXPECT_EQ(quotes->Fecha->DisplayLabel(), QStringLiteral("Fecha Presupuesto"));
    EXPECT_EQ(quotes->PresupuestoOrigen->DisplayLabel(), QStringLiteral("Nº Pedido Destino"));
    EXPECT_EQ(FieldAnnexOf(quotes->Numero)->EditModule, QStringLiteral("TkvVE101"));
    auto *orders = create<TdcDocumentosVentasCab>();
    orders->SetTipoDoc(sales::sdkOrder);
    EXPECT_EQ(orders->Fecha->DisplayLabel(), QStringLiteral("Fecha Pedido"));
    EXPECT_EQ(FieldAnnexOf(orders->Numero)->EditModule, QStringLiteral("TkvVE201"));

    const struct {
        TdcDocumentosVentasCab *dc;
        const char *walk; // first, next, next (none), last, prior
    } walks[] = {{quotes, "P1 P3 P3 P3 P1"}, {orders, "P2 P4 P4 P4 P2"}};
    for (const auto &w : walks) {
        QStringList seen;
        // The codes are 0 first, 1 prior, 2 next and 3 last. The second 2 finds nothing further
        // and stays where it is: quotes go P1, P3, P3, then P3 as the last and back to P1.
        for (int direction : {0, 2, 2, 3, 1}) {
            w.dc->Navigate(direction);
            seen << w.dc->Numero->AsString();
        }
        EXPECT_EQ(seen.join(u' '), QString::fromLatin1(w.walk));
    }
}

TEST_F(SalesComponentsTest, KitComponentAmountChainsThreeDiscounts)
{
    useCompany(2, 0);
    auto *dc = create<TdcAlbaranesVentasLinComponentes>();
    dc->OpenAndAppend();
    EXPECT_EQ(dc->Imprimir->AsInteger(), 1);
    EXPECT_EQ(dc->Explosionar->AsInteger(), 0);
    EXPECT_EQ(dc->AccesoRestringido->AsInteger(), 0);
    EXPECT_EQ(dc->Importe->AsCurrency(), Currency());
    dc->Cantidad->setAsCurrency(C("3"));
    dc->PrecioVenta->setAsCurrency(C("12.3456"));
    // Each discount applies to what the one before it left, so 10, 5 and 50 leave 42.75% of the
    // price. Added up to 65% they would leave 35%, or 12.96.
    dc->Dto->setAsCurrency(C("10"));
    dc->Dto2->setAsCurrency(C("5"));
    dc->Dto3->setAsCurrency(C("50"));
    dc->CalculateAmount();
    // 37.0368 x 0.9 x 0.95 x 0.5 = 15.8332..., to the company's two decimals.
    EXPECT_EQ(dc->Importe->AsCurrency(), C("15.83"));
}

TEST_F(SalesComponentsTest, PackagingContentStaysWithinTheLinesPacks)
{
    // The line has 5 packs of 12. The content is limited by the packs, not by the 60 units, so 6
    // is refused and 5 is accepted.
    s_db->exec(QStringLiteral("INSERT INTO AlbaranesVentasLin (Empresa, Numero, Linea, Producto, Descripcion,"
                              " UnidadMedida, CantPorEnvase, Envases) VALUES (1, 'A1', 10, 'P001', 'Tornillos',"
                              " 'CAJA', 12, 5)"));
    auto *packages = create<TdcAlbaranesVentasEmbalajes>();
    packages->OpenAndAppend();
    EXPECT_EQ(packages->TipoEmbalaje->AsInteger(), 0);
    EXPECT_EQ(packages->TipoCodigoEAN->AsInteger(), 0);
    EXPECT_EQ(packages->EAN->DisplayLabel(), QStringLiteral("SSCC"));

    const QString over = QStringLiteral("El valor no puede ser superior al campo \"Cantidad Total\" ");
    const QString notPositive = QStringLiteral("El valor no puede ser inferior o igual a 0");
    const struct {
        double cantidad;
        QString refusal;
    } cases[] = {{6, over}, {0, notPositive}, {-1, notPositive}, {5, QString()}};
    auto *dc = create<TdcAlbaranesVentasEmbalajesContenido>();
    for (const auto &c : cases) {
        dc->OpenAndAppend();
        dc->Numero->setAsString(QStringLiteral("A1"));
        dc->Pos->setAsInteger(1);
        dc->Linea->setAsInteger(10);
        dc->Cantidad->setAsFloat(c.cantidad);
        QString refused;
        try {
            dc->Post();
        } catch (const EfwDCError &e) {
            refused = e.message();
            // The refused record is still being appended; cancelling it lets the next case start a
            // new one on the same component.
            dc->Cancel();
        }
        // The accepted case expects no text, and contains() is true for an empty text whatever the
        // message. This check is therefore the one that catches an unexpected refusal of 5.
        EXPECT_EQ(refused.isEmpty(), c.refusal.isEmpty()) << c.cantidad << " " << refused.toStdString();
        EXPECT_TRUE(refused.contains(c.refusal)) << c.cantidad << " " << refused.toStdString();
    }
    EXPECT_EQ(dc->CALProducto->AsString(), QStringLiteral("P001"));
    EXPECT_EQ(dc->CALDescripcion->AsString(), QStringLiteral("Tornillos"));
    EXPECT_EQ(dc->CALUnidadMedida->AsString(), QStringLiteral("CAJA"));
    EXPECT_EQ(dc->CALCantPorEnvase->AsFloat(), 12.0);
    EXPECT_EQ(dc->CALCantidad->AsFloat(), 5.0);
}

TEST_F(SalesComponentsTest, InvoiceNumbersInDateOrder)
{
    for (const auto &[numero, fecha] : {std::pair {"A000010", QDate(2024, 3, 1)},
             std::pair {"A000020", QDate(2024, 3, 10)}, std::pair {"A000030", QDate(2024, 3, 20)}})
        test::writeSalesInvoice(*s_db, {.numero = QString::fromLatin1(numero), .fecha = fecha});
    // An invoice of another series, with a higher number and a much older date. If series 1 took
    // it into account, A000035 would have a higher neighbour and the last number would be B000099.
    test::writeSalesInvoice(*s_db, {.numero = QStringLiteral("B000099"), .serie = 2, .fecha = QDate(2020, 1, 1)});

    auto *dc = create<TdcFacturasVentas>();
    // A number fits when the series has both a lower and a higher one and its date lies between
    // theirs, ends included. A000015 stands between 1 and 10 March, so both of those days pass and
    // 28 February fails.
    const struct {
        const char *numero;
        QDate fecha;
        bool fits;
    } cases[] = {
        {"A000015", QDate(2024, 3, 5), true}, {"A000015", QDate(2024, 3, 1), true}, // on the lower's date
        {"A000015", QDate(2024, 3, 10), true}, // on the higher's date
        {"A000015", QDate(2024, 2, 28), false}, // before a lower number
        {"A000025", QDate(2024, 3, 21), false}, // after a higher number
        {"A000005", QDate(2024, 2, 1), false}, // no lower number
        {"A000035", QDate(2024, 3, 25), false}, // no higher number
        {"A000020", QDate(2024, 3, 10), true}, // itself stands between its neighbours
    };
    for (const auto &c : cases)
        EXPECT_EQ(dc->FitsNumberOrder(1, QString::fromLatin1(c.numero), c.fecha), c.fits)
            << c.numero << " " << c.fecha.toString(Qt::ISODate).toStdString();

    // Starts with a value that must be overwritten. The call for series 3, which has no invoices,
    // must likewise clear the A000030 left by the call before it.
    QString last = QStringLiteral("x");
    dc->LastNumber(1, last);
    EXPECT_EQ(last, QStringLiteral("A000030"));
    dc->LastNumber(3, last);
    EXPECT_EQ(last, QString());
}

TEST_F(SalesComponentsTest, InvoiceTotal)
{
    // Five different amounts, so that each sign shows in the total: 100 + 21 - 15 - 2 + 5 = 109.
    // Withholding and ImporteFinan are subtracted, while ImporteSuplidos is added.
    test::writeSalesInvoice(*s_db,
        {.numero = QStringLiteral("A1"),
            .importeNeto = QStringLiteral("100"),
            .importeIVA = QStringLiteral("21"),
            .importeIRPF = QStringLiteral("15"),
            .importeFinan = QStringLiteral("2"),
            .importeSuplidos = QStringLiteral("5")});
    auto *dc = create<TdcFacturasVentas>();
    ASSERT_TRUE(dc->SelectByPK(QStringLiteral("A1")));
    EXPECT_EQ(dc->CALImporteTotal->AsCurrency(), C("109"));
}

// Every column of the header, line and invoice tables, in the order designers
// and grids show them, with its label, format, size, lookups and edit rules:
// the same as the copy kept beside this test.
TEST_F(SalesComponentsTest, ColumnDeclarationsOfEveryTable)
{
    // The tables are joined into a single text, so their order here is part of what is compared
    // and has to match the kept copy.
    QString actual;
    actual += test::FieldDeclarations(QStringLiteral("DocumentosVentasCab"), *create<TdcDocumentosVentasCab>());
    actual += test::FieldDeclarations(QStringLiteral("DocumentosVentasLin"), *create<TdcDocumentosVentasLin>());
    actual += test::FieldDeclarations(QStringLiteral("AlbaranesVentasCab"), *create<TdcAlbaranesVentasCab>());
    actual += test::FieldDeclarations(QStringLiteral("AlbaranesVentasLin"), *create<TdcAlbaranesVentasLin>());
    actual += test::FieldDeclarations(QStringLiteral("FacturasVentas"), *create<TdcFacturasVentas>());
    const QString kept = test::KeptFieldDeclarations(QStringLiteral("tests/sales/golden/sales-columns.txt"), actual);
    // Without a kept copy there is nothing to compare, so the test stops here with a failure.
    ASSERT_FALSE(kept.isEmpty());
    // Compared as standard strings, for which gtest prints the lines that differ.
    EXPECT_EQ(actual.toStdString(), kept.toStdString());
}

} // namespace
} // namespace talvo::sales
