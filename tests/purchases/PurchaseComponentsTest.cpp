// The purchase data components: line amounts of both line tables against
// their header, the quantity and price checks, header defaults and stamps,
// navigation within a kind, and the invoice totals and lines.
#include <QDateTime>
#include <QSqlQuery>

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "framework/data/fwDBQuery.h"
#include "purchases/dmAlbaranesCompras.h"
#include "purchases/dmDocumentosCompras.h"
#include "purchases/dmFacturasCompras.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/CurrencyLiteral.h"
#include "tests/support/FieldDeclarations.h"
#include "tests/support/PurchaseBuilders.h"

namespace talvo::purchases {
namespace {

using testsupport::C;

// Publishes company settings with the given number of decimals. They hold for components beyond
// the calling function, so a test that needs another value must publish it before it creates the
// component that reads it.
void useCompanyDecimals(int decimals)
{
    PublishCompanySettings([=](TkvRegistroEmpresa &record) { record.Decimales = static_cast<quint8>(decimals); });
}

// Components are created on the suite's connection, mostly filled in memory and then either
// calculated or posted. Helpers are templates because orders and delivery notes use separate
// classes with the same field names.
class PurchaseComponentsTest : public test::DataConnectionTest<PurchaseComponentsTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("purchase_components")); }
    void SetUp() override
    {
        test::DataConnectionTest<PurchaseComponentsTest>::SetUp();
        // Set again for each test, since one of them publishes 3 decimals and the expected amounts
        // elsewhere are rounded to 2.
        useCompanyDecimals(2);
        s_db->exec(QStringLiteral("DELETE FROM AlbaranesComprasCab; DELETE FROM DocumentosComprasCab;"
                                  " DELETE FROM FacturasCompras; DELETE FROM Movimientos"));
    }

    // Gives a header in append state that is never posted: the amounts need only its decimals and
    // rate. Both are assigned after OpenAndAppend(), so they replace the defaults put in by the
    // append.
    template<class Cab> Cab *newHeader(int decimals, double rate)
    {
        auto *cab = create<Cab>();
        cab->OpenAndAppend();
        cab->MonedaDecimales->setAsInteger(decimals);
        cab->Cotizacion->setAsFloat(rate);
        return cab;
    }
    // C000001 is also the number the purchase builder gives a header by default, which lets the
    // line find its header when it is posted. Tests that post several lines must change Linea, as
    // it starts at 1 each time.
    template<class Lin> Lin *newLine()
    {
        auto *lin = create<Lin>();
        lin->OpenAndAppend();
        lin->Numero->setAsString(QStringLiteral("C000001"));
        lin->Linea->setAsInteger(1);
        lin->Producto->setAsString(QStringLiteral("P1"));
        return lin;
    }

    // The refusal text of posting the line, empty when it is written.
    template<class Lin> QString postRefusal(Lin *lin)
    {
        // Only the data component's own error counts as a refusal; another exception would fail
        // the test. Cancel() drops the refused record so that the dataset does not stay in insert
        // state.
        try {
            lin->Post();
        } catch (const EfwDCError &e) {
            lin->Cancel();
            return e.message();
        }
        return {};
    }
};

// Exact amounts of a line, the same through both line tables (the delivery
// note adds its freight and surcharge).
TEST_F(PurchaseComponentsTest, LineAmountsOfBothTables)
{
    // Amounts are kept as text and converted by C(), so that values such as 10.005 arrive as exact
    // decimals and not through a double. Rate and gross weight are doubles because their fields
    // are floats.
    struct Case {
        const char *name;
        int decimals;
        double rate;
        const char *price, *toInvoice, *quantity, *units, *ipv;
        const char *unit; // UnidadMedida
        const char *perUnit; // CantPorUnidadMedida
        double grossWeight;
        const char *yield;
        std::array<const char *, 4> discounts;
        const char *freight, *surcharge; // delivery notes only
        const char *importe, *dtos, *neto, *importeDL;
    };
    // Nut discounts show 10 % of 2 x 1000 = 200, not of the reduced base; without gross weight the
    // yield is ignored and 2000 - 200 = 1800 remains. At rate 1.5, 10.005 becomes 15.0075 as a net
    // price but 15.01 as a company amount. Four discounts of 10 % compound: 100 x 0.9 x 0.9 x 0.9
    // x 0.9 = 65.61. Two boxes at 24 are 48, and over 24 units the net price is 2.
    const Case cases[] = {
        // Nuts: base 2 x 1000 x 30 / 60 = 1000, less 10 %, plus 1000 x 0.01 of tax.
        {"nut pricing", 2, 1, "2", "1000", "1000", "1000", "0.01", "", "0", 60, "30", {"10", "0", "0", "0"}, "0", "0",
            "910", "200", "0.91", "910"},
        {"nut pricing without gross weight", 2, 1, "2", "1000", "1000", "1000", "0", "", "0", 0, "30",
            {"10", "0", "0", "0"}, "0", "0", "1800", "200", "1.8", "1800"},
        {"rate 1.5, four decimals", 4, 1.5, "10.005", "1", "1", "1", "0", "", "0", 0, "0", {"0", "0", "0", "0"}, "0",
            "0", "10.005", "0", "15.0075", "15.01"},
        {"rate 0 counts as 1", 2, 0, "10", "2", "2", "2", "0", "", "0", 0, "0", {"0", "0", "0", "0"}, "0", "0", "20",
            "0", "10", "20"},
        {"four discounts in turn", 2, 1, "100", "1", "1", "1", "0", "", "0", 0, "0", {"10", "10", "10", "10"}, "0", "0",
            "65.61", "34.39", "65.61", "65.61"},
        {"boxes of 12: net price per unit", 2, 1, "24", "2", "2", "24", "0", "CAJA", "12", 0, "0", {"0", "0", "0", "0"},
            "0", "0", "48", "0", "2", "48"},
        {"freight 3 and surcharge 1", 2, 1, "50", "2", "2", "2", "0", "", "0", 0, "0", {"0", "0", "0", "0"}, "3", "1",
            "100", "0", "50", "100"},
    };
    for (const Case &c : cases) {
        // Works on the base class shared by both line types, so that each gets exactly the same
        // input.
        auto fill = [&](TdcPurchaseLine *lin) {
            lin->PrecioCompra->setAsCurrency(C(c.price));
            lin->CantAFacturar->setAsCurrency(C(c.toInvoice));
            lin->Cantidad->setAsCurrency(C(c.quantity));
            lin->Unidades->setAsCurrency(C(c.units));
            lin->IPV->setAsCurrency(C(c.ipv));
            lin->UnidadMedida->setAsString(QString::fromLatin1(c.unit));
            lin->CantPorUnidadMedida->setAsCurrency(C(c.perUnit));
            lin->PesoBruto->setAsFloat(c.grossWeight);
            lin->PorcRendimientoFS->setAsCurrency(C(c.yield));
            // The order of this array fixes which discount column of a case goes to which field.
            TfwBCDField *fields[] = {lin->DtoLinea1, lin->DtoLinea2, lin->DtoCantidad, lin->DtoProveedor};
            for (int i = 0; i < 4; ++i)
                fields[i]->setAsCurrency(C(c.discounts[i]));
        };
        // The extra is zero for an order line and freight plus surcharge for a note line. It
        // raises both total amounts but leaves the discount amount alone.
        auto check = [&](const TdcPurchaseLine *lin, Currency extra, const char *table) {
            EXPECT_EQ(lin->Importe->AsCurrency(), C(c.importe) + extra) << c.name << " " << table;
            EXPECT_EQ(lin->ImporteDtos->AsCurrency(), C(c.dtos)) << c.name << " " << table;
            EXPECT_EQ(lin->ImporteDL->AsCurrency(), C(c.importeDL) + extra) << c.name << " " << table;
        };
        auto *order = newHeader<TdcDocumentosComprasCab>(c.decimals, c.rate);
        auto *orderLine = newLine<TdcDocumentosComprasLin>();
        fill(orderLine);
        orderLine->CalculateAmounts(order);
        check(orderLine, Currency(), "DocumentosComprasLin");
        EXPECT_EQ(orderLine->PrecioNetoDL->AsCurrency(), C(c.neto)) << c.name;

        auto *note = newHeader<TdcAlbaranesComprasCab>(c.decimals, c.rate);
        auto *noteLine = newLine<TdcAlbaranesComprasLin>();
        fill(noteLine);
        // Freight and surcharge exist only on the note line and must be set before the calculation
        // that adds them: with 3 and 1, an amount of 100 becomes 104.
        noteLine->CostePortes->setAsCurrency(C(c.freight));
        noteLine->ImporteRecargo->setAsCurrency(C(c.surcharge));
        noteLine->CalculateAmounts(note);
        const Currency extra = C(c.freight) + C(c.surcharge);
        check(noteLine, extra, "AlbaranesComprasLin");
        // The goods' amount without freight and surcharge.
        EXPECT_EQ(noteLine->CALImporteBruto->AsCurrency(), C(c.importe)) << c.name;
    }
}

TEST_F(PurchaseComponentsTest, WithoutHeaderOrQuantityTheLineKeepsItsValues)
{
    auto *lin = newLine<TdcAlbaranesComprasLin>();
    lin->PrecioCompra->setAsCurrency(C("5"));
    lin->CantAFacturar->setAsCurrency(C("2"));
    lin->Importe->setAsCurrency(C("1"));
    lin->PrecioNetoDL->setAsCurrency(C("7"));
    // With no header there is no rate and no rounding to apply, so the call changes nothing: the
    // amount stays at the 1 typed by hand although 5 x 2 would be 10.
    lin->CalculateAmounts(nullptr);
    EXPECT_EQ(lin->Importe->AsCurrency(), C("1"));
    // No quantity: the amount follows, the net price stays.
    lin->CalculateAmounts(newHeader<TdcAlbaranesComprasCab>(2, 1));
    // The amount comes from the quantity to invoice, 5 x 2 = 10. The net price needs a quantity to
    // divide by, and none was set, so 7 stays.
    EXPECT_EQ(lin->Importe->AsCurrency(), C("10"));
    EXPECT_EQ(lin->PrecioNetoDL->AsCurrency(), C("7"));
}

// Each line is posted to a header of its table; the refusal's text is the
// field's label, the message and the product.
TEST_F(PurchaseComponentsTest, LineChecksBeforePosting)
{
    // One header for each table, both with the builder's default number that newLine() uses.
    test::writePurchaseDocument(*s_db, {.kind = test::FxPurchaseKind::Order}, {});
    test::writePurchaseDocument(*s_db, {}, {});
    struct Case {
        const char *name;
        const char *price, *quantity, *units, *unit, *perUnit;
        const char *received, *unitsReceived; // quotes and orders
        const char *orderRefusal;
        const char *noteRefusal;
    };
    // With a unit, units must be quantity x units per box; with no unit, they must equal the
    // quantity, and negatives pass if they agree. The price of -0.0001 shows that the sign is
    // tested before any rounding. The tables differ twice: received quantities are checked on
    // orders only, and a price with quantity 0 is accepted on an order but refused on a delivery
    // note.
    const Case cases[] = {
        {"12 per unit x 2 must be 24", "1", "2", "23", "CAJA", "12", "0", "0",
            "Unidades: Valor Incorrecto (Producto: P1)", "Unidades: Valor Incorrecto (Producto: P1)"},
        {"12 per unit x 2 is 24", "1", "2", "24", "CAJA", "12", "0", "0", "", ""},
        {"no unit: units equal the quantity", "1", "2", "3", "", "0", "0", "0",
            "Unidades: Valor Incorrecto (Producto: P1)", "Unidades: Valor Incorrecto (Producto: P1)"},
        {"units without quantity", "1", "0", "2", "", "0", "0", "0", "Unidades: Valor Incorrecto (Producto: P1)",
            "Unidades: Valor Incorrecto (Producto: P1)"},
        {"negative quantities that agree", "1", "-2", "-2", "", "0", "0", "0", "", ""},
        {"a price of -0.0001", "-0.0001", "1", "1", "", "0", "0", "0", "Precio: No puede ser Negativo (Producto: P1)",
            "Precio: No puede ser Negativo (Producto: P1)"},
        {"a zero price", "0", "1", "1", "", "0", "0", "0", "", ""},
        {"received units disagree", "1", "1", "1", "", "0", "1", "2",
            "Unidades Recibidas: Valor Incorrecto (Producto: P1)", ""},
        {"a price without quantity", "5", "0", "0", "", "0", "0", "0", "", "Cantidad: No puede ser 0 (Producto: P1)"},
        {"no price and no quantity", "0", "0", "0", "", "0", "0", "0", "", ""},
    };
    // Accepted lines stay in the table, so each case needs a line number of its own.
    int line = 0;
    for (const Case &c : cases) {
        ++line;
        auto fill = [&](TdcPurchaseLine *lin) {
            lin->Linea->setAsInteger(line);
            lin->PrecioCompra->setAsCurrency(C(c.price));
            lin->Cantidad->setAsCurrency(C(c.quantity));
            lin->Unidades->setAsCurrency(C(c.units));
            lin->UnidadMedida->setAsString(QString::fromLatin1(c.unit));
            lin->CantPorUnidadMedida->setAsCurrency(C(c.perUnit));
        };
        auto *order = newLine<TdcDocumentosComprasLin>();
        // The order table holds several kinds of document, so the line must say which kind its
        // header is; newLine() leaves this open.
        order->TipoDoc->setAsInteger(pdkOrder);
        fill(order);
        // No unit is set in the case that fails here, so receiving 1 with 2 units breaks the same
        // rule as the main quantities.
        order->CantRecibida->setAsCurrency(C(c.received));
        order->UnidadesRecibidas->setAsCurrency(C(c.unitsReceived));
        EXPECT_EQ(postRefusal(order), QString::fromUtf8(c.orderRefusal)) << c.name;
        auto *note = newLine<TdcAlbaranesComprasLin>();
        fill(note);
        EXPECT_EQ(postRefusal(note), QString::fromUtf8(c.noteRefusal)) << c.name;
    }
    // A text line (no product, no quantities) passes.
    auto *text = newLine<TdcAlbaranesComprasLin>();
    // Any number beyond those used by the cases would do, as the line goes to the same note.
    text->Linea->setAsInteger(99);
    // newLine() has put P1 here; clearing it is what makes this a text line, reported as kind 1.
    text->Producto->Clear();
    text->Descripcion->setAsString(QStringLiteral("Texto"));
    EXPECT_EQ(postRefusal(text), QString());
    EXPECT_EQ(text->LineKind(), 1);
}

TEST_F(PurchaseComponentsTest, HeaderDefaultsAndStamps)
{
    // Published before the header is created, so the 3 found below must come from the company and
    // not from the 2 of SetUp().
    useCompanyDecimals(3);
    auto *order = create<TdcDocumentosComprasCab>();
    // The kind has to be set before the append, which copies it into the new record. It also
    // decides the label of Numero, here that of an order.
    order->SetTipoDoc(pdkOrder);
    order->OpenAndAppend();
    EXPECT_EQ(order->TipoDoc->AsInteger(), 2);
    EXPECT_EQ(order->Serie->AsInteger(), 1);
    EXPECT_EQ(order->Conforme->AsInteger(), 1);
    EXPECT_EQ(order->Cotizacion->AsFloat(), 1);
    EXPECT_EQ(order->MonedaDecimales->AsInteger(), 3);
    // The default date carries no time of day, and the delivery date starts out equal to it.
    EXPECT_EQ(order->Fecha->Value().toDateTime(), QDateTime(QDate::currentDate(), QTime(0, 0)));
    EXPECT_EQ(order->FechaEntrega->Value(), order->Fecha->Value());
    EXPECT_EQ(order->Numero->DisplayLabel(), QStringLiteral("Nº Pedido"));

    // A delivery note has no default date, and is refused without one.
    auto *note = create<TdcAlbaranesComprasCab>();
    note->OpenAndAppend();
    EXPECT_TRUE(note->Fecha->IsNull());
    EXPECT_EQ(note->Serie->AsInteger(), 1);

    // With the stamp off a post keeps FechaActualizado and Operador.
    test::writePurchaseDocument(*s_db, {}, {});
    // A date far in the past cannot be mistaken for a fresh stamp.
    s_db->exec(QStringLiteral("UPDATE AlbaranesComprasCab SET FechaActualizado = '2020-01-01', Operador = 7,"
                              " Centro = 'C', FormaPago = 'F', GrupoContable = 'G', Almacen = 'A', FrarProveedor = 1"));
    auto *stored = create<TdcAlbaranesComprasCab>();
    ASSERT_TRUE(stored->SelectByPK(QStringLiteral("C000001")));
    stored->StampUpdates = false;
    stored->Edit();
    stored->Comentario->setAsString(QStringLiteral("sin sello"));
    stored->Post();
    // Selected again so that the comparison reads what was stored and not what the dataset still
    // holds from the edit.
    ASSERT_TRUE(stored->SelectByPK(QStringLiteral("C000001")));
    EXPECT_EQ(stored->FechaActualizado->Value().toDateTime(), QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
    EXPECT_EQ(stored->Operador->AsInteger(), 7);
    // The flag stays as it was last set, so it is turned on again here. No field is changed before
    // this post, and the date is renewed all the same.
    stored->StampUpdates = true;
    stored->Edit();
    stored->Post();
    EXPECT_NE(stored->FechaActualizado->Value().toDateTime(), QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
}

TEST_F(PurchaseComponentsTest, NavigationStaysWithinTheKind)
{
    // The quote C3 follows both orders by number, so a move that ignored the kind would land on
    // it.
    for (const auto &[kind, numero] : {std::pair {test::FxPurchaseKind::Order, "C1"},
             std::pair {test::FxPurchaseKind::Order, "C2"}, std::pair {test::FxPurchaseKind::Quote, "C3"}})
        test::writePurchaseDocument(*s_db, {.kind = kind, .numero = QString::fromLatin1(numero)}, {});
    auto *orders = create<TdcDocumentosComprasCab>();
    orders->SetTipoDoc(pdkOrder);
    // The key is the kind, 2 for an order, followed by the number, since the number alone does not
    // tell the kinds apart.
    ASSERT_TRUE(orders->SelectByPK(QVariantList {2, QStringLiteral("C2")}));
    // Movement 2 asks for the next record. After C2 there is only the quote, so the call answers
    // false and the header stays where it was.
    EXPECT_FALSE(orders->NavigateRecord(2));
    EXPECT_EQ(orders->Numero->AsString(), QStringLiteral("C2"));
    // Movement 1 goes back one record, from C2 to C1.
    ASSERT_TRUE(orders->NavigateRecord(1));
    EXPECT_EQ(orders->Numero->AsString(), QStringLiteral("C1"));
    // Movement 3 goes to the last one, which is C2 among the orders and not C3.
    ASSERT_TRUE(orders->NavigateRecord(3));
    EXPECT_EQ(orders->Numero->AsString(), QStringLiteral("C2"));
}

TEST_F(PurchaseComponentsTest, InvoiceTotals)
{
    // The third and fourth amounts are subtracted and the others added: 100 + 21 - 15 - 2 + 5 =
    // 109.
    EXPECT_EQ(TdcFacturasCompras::TotalOf(C("100"), C("21"), C("15"), C("2"), C("5")), C("109"));
    // 109.015 x 0.5 is 54.5075, rounded to two decimals as 54.51.
    EXPECT_EQ(TdcFacturasCompras::TotalInCompanyCurrency(C("109.015"), 0.5, 2), C("54.51"));
    // A rate of 0 gives 0 for an invoice total, unlike the line amounts, where 0 counts as 1.
    EXPECT_EQ(TdcFacturasCompras::TotalInCompanyCurrency(C("109.015"), 0, 2), C("0"));
}

TEST_F(PurchaseComponentsTest, InvoiceLinesReadOnlyAndLeftJoined)
{
    // Delivery note A1 has two lines and A2 has none, so a plain join would lose A2 from the
    // invoice.
    test::writePurchaseDocument(*s_db, {.numero = QStringLiteral("A1")}, {{.linea = 1}, {.linea = 2}});
    test::writePurchaseDocument(*s_db, {.numero = QStringLiteral("A2")}, {});
    // F1 exists in companies 1 and 2, and both link A1, so a query that forgot the company would
    // return extra rows. F2 has no delivery note at all.
    s_db->exec(QStringLiteral(
        "INSERT INTO FacturasCompras (Empresa, Numero, FraProveedor) VALUES (1, 'F1', 'X'), (1, 'F2', 'Y'),"
        " (2, 'F1', 'Z'); INSERT INTO FacturasComprasAlba (Empresa, Numero, NumAlbaran) VALUES (1, 'F1', 'A1'),"
        " (1, 'F1', 'A2'), (2, 'F1', 'A1')"));
    TqcFacturasComprasLineas lines(nullptr, m_conn.get(), TfwContext {.Company = 1});
    lines.Open(QStringLiteral("F1"));
    // The same query object serves each later Open(), so this pointer is fetched once and shows
    // the rows of whichever invoice was opened last.
    TfwQuery *q = lines.GetQuery();
    int rows = 0;
    int withoutLine = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        ++rows;
        withoutLine += q->FieldByName(QStringLiteral("Linea"))->IsNull() ? 1 : 0;
    }
    // Two lines of A1 plus one row for A2, whose line columns are null.
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(withoutLine, 1);
    EXPECT_EQ(q->FieldByName(QStringLiteral("NumAlbaran"))->DisplayLabel(), QStringLiteral("Albarán"));
    EXPECT_EQ(q->FieldByName(QStringLiteral("Descripcion"))->DisplayLabel(), QStringLiteral("Descripción"));
    lines.Open(QStringLiteral("F2"));
    EXPECT_TRUE(q->IsEmpty());
    // Changes are refused silently.
    lines.Open(QStringLiteral("F1"));
    // Abort is the exception that stops an action without a message, so both calls must throw it
    // rather than an error with text.
    EXPECT_THROW(q->Edit(), dataset::Abort);
    EXPECT_THROW(q->Delete(), dataset::Abort);
}

// Every column of the header and line tables, in the order designers and
// grids show them, with its label, format, size, lookups and edit rules: the
// same as the copy kept beside this test.
TEST_F(PurchaseComponentsTest, ColumnDeclarationsOfEveryTable)
{
    // The tables are joined into one text, so their order here is part of the comparison and has
    // to match the kept file.
    QString actual;
    actual += test::FieldDeclarations(QStringLiteral("AlbaranesComprasCab"), *create<TdcAlbaranesComprasCab>());
    actual += test::FieldDeclarations(QStringLiteral("AlbaranesComprasLin"), *create<TdcAlbaranesComprasLin>());
    actual += test::FieldDeclarations(QStringLiteral("DocumentosComprasCab"), *create<TdcDocumentosComprasCab>());
    actual += test::FieldDeclarations(QStringLiteral("DocumentosComprasLin"), *create<TdcDocumentosComprasLin>());
    actual += test::FieldDeclarations(QStringLiteral("FacturasCompras"), *create<TdcFacturasCompras>());
    const QString kept
        = test::KeptFieldDeclarations(QStringLiteral("tests/purchases/golden/purchase-columns.txt"), actual);
    // An empty kept text ends the test here instead of showing up as one large difference.
    ASSERT_FALSE(kept.isEmpty());
    // Compared as std::string because GoogleTest prints these readably and shows the differing
    // lines, which it does not do for QString by itself.
    EXPECT_EQ(actual.toStdString(), kept.toStdString());
}

} // namespace
} // namespace talvo::purchases
