// The deposit tables' components: the line rules with their texts, the line
// kind, expected units and amount, the header's defaults and stamps, and the
// lot stock and first-entry queries.
#include <QDateTime>

#include "customs/dmDepositoAlmacen.h"
#include "framework/data/fwDB.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/CustomsBuilders.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/PostRefusal.h"

namespace talvo::customs {
namespace {

// The company is written once for the suite; deposits are cleared before each test, so the tests
// can reuse the numbers D1 and D2 and the same line numbers.
class DepositTablesTest : public test::DataConnectionTest<DepositTablesTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("customs_deposit_tables"));
        test::writeCompany(*s_db, {});
    }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        ClearCompanySettings();
        ReloadCompanySettings(m_conn.get());
        // A global read when a header is posted: HeaderDefaultsAndStamps expects this 7 in
        // Operador.
        CurrentUserId = 7;
        test::clearDeposits(*s_db);
    }
    void TearDown() override
    {
        ClearCompanySettings();
        DataConnectionTest::TearDown();
    }
};

// The line rules in their order, each naming its field and the product.
TEST_F(DepositTablesTest, LineRulesInTheirOrder)
{
    struct Case {
        const char *name;
        int tipo;
        const char *cantidad;
        const char *unidades;
        const char *unidad; // UnidadMedida
        const char *factor; // CantPorUnidadMedida
        const char *precio;
        int situacion;
        const char *refusal; // empty: stored
    };
    // Each refused case breaks a single rule, so the message shows which rule answered. With a
    // unit and a factor the units must be quantity by factor (5 x 12 = 60); without a unit they
    // must equal the quantity; with a unit but factor 0 they are not checked, so 7 units pass for
    // a quantity of 3. A price of 0 is accepted.
    const Case cases[] = {
        {"5 boxes of 12 are 60 units", 0, "5", "60", "CAJA", "12", "1", 3, ""},
        {"5 boxes of 12 are not 50 units", 0, "5", "50", "CAJA", "12", "1", 3,
            "Unidades: Valor Incorrecto (Producto: P1)"},
        {"3 without a unit are 3 units", 0, "3", "3", "", "0", "1", 3, ""},
        {"3 without a unit are not 4 units", 0, "3", "4", "", "0", "1", 3, "Unidades: Valor Incorrecto (Producto: P1)"},
        {"a unit without factor keeps the units", 0, "3", "7", "CAJA", "0", "1", 3, ""},
        {"units without quantity", 0, "0", "2", "", "0", "0", 3, "Unidades: Valor Incorrecto (Producto: P1)"},
        {"negative price", 0, "1", "1", "", "0", "-1", 3, "Precio: No puede ser Negativo (Producto: P1)"},
        {"price without quantity", 0, "0", "0", "", "0", "2", 3, "Cantidad: No puede ser 0 (Producto: P1)"},
        {"a text line", 0, "0", "0", "", "0", "0", 3, ""},
        {"an entry needs its situation", 0, "1", "1", "", "0", "0", 0, "Situación: Esta sin rellenar (Producto: P1)"},
        {"an exit leaves it blank", 1, "-1", "-1", "", "0", "0", 3,
            "Situación: En las salidas este campo debe dejarse en blanco (Producto: P1)"},
        {"an exit with blank situation", 1, "-1", "-1", "", "0", "0", 0, ""},
    };
    auto *lines = create<TdcDepositoAlmacenLin>();
    int linea = 0;
    for (const Case &c : cases) {
        lines->OpenAndAppend();
        lines->Numero->setAsString(QStringLiteral("D1"));
        // Each case takes its own line number, refused or not, so the stored lines of D1 never
        // collide.
        lines->Linea->setAsInteger(linea += 10000);
        lines->TipoMov->setAsInteger(c.tipo);
        lines->Producto->setAsString(QStringLiteral("P1"));
        lines->Partida->setAsString(QStringLiteral("L1"));
        lines->UnidadMedida->setAsString(QString::fromLatin1(c.unidad));
        lines->CantPorUnidadMedida->setAsCurrency(test::depositAmount(c.factor));
        lines->Cantidad->setAsCurrency(test::depositAmount(c.cantidad));
        lines->Unidades->setAsCurrency(test::depositAmount(c.unidades));
        lines->Precio->setAsCurrency(test::depositAmount(c.precio));
        lines->Situacion->setAsInteger(c.situacion);
        // The expected text is read as UTF-8 because the messages hold accented letters; an empty
        // text means that the line was stored.
        EXPECT_EQ(test::postRefusal(*lines), QString::fromUtf8(c.refusal)) << c.name;
    }
}

TEST_F(DepositTablesTest, LineKindExpectedUnitsAndAmount)
{
    auto *header = create<TdcDepositoAlmacenCab>();
    auto *lines = create<TdcDepositoAlmacenLin>();
    lines->OpenAndAppend();
    // Appending alone fills these two: the kind is an entry and the date is today at midnight,
    // without a time of day.
    EXPECT_EQ(lines->TipoMov->AsInteger(), kMovEntrada);
    EXPECT_EQ(lines->Fecha->AsDateTime(), QDateTime(QDate::currentDate(), QTime(0, 0)));

    struct Kind {
        const char *producto;
        const char *cantidad;
        const char *descripcion;
        int kind;
    };
    // The product decides first: P1 gives 0 even without quantity or text. Without a product, a
    // quantity gives 2 although there is also a text, a text alone gives 1, and a line with none
    // of the three gives 3.
    const Kind kinds[] = {{"P1", "0", "", 0}, {"", "2", "texto", 2}, {"", "0", "texto", 1}, {"", "0", "", 3}};
    // The same unposted row is overwritten for each case, so all three fields are set every time
    // to leave nothing over from the case before.
    for (const Kind &k : kinds) {
        lines->Producto->setAsString(QString::fromLatin1(k.producto));
        lines->Cantidad->setAsCurrency(test::depositAmount(k.cantidad));
        lines->Descripcion->setAsString(QString::fromLatin1(k.descripcion));
        EXPECT_EQ(lines->GetLineKind(), k.kind) << k.producto << "/" << k.cantidad << "/" << k.descripcion;
    }

    lines->Cantidad->setAsCurrency(test::depositAmount("5"));
    lines->UnidadMedida->setAsString(QStringLiteral("CAJA"));
    lines->CantPorUnidadMedida->setAsCurrency(test::depositAmount("12"));
    EXPECT_EQ(lines->GetExpectedUnits(), test::depositAmount("60"));
    // The unit and its factor of 12 are still set, so this shows that 0 boxes give 0 units rather
    // than falling back to the factor.
    lines->Cantidad->setAsCurrency(test::depositAmount("0"));
    EXPECT_EQ(lines->GetExpectedUnits(), Currency());

    // The amount follows the declared quantity, rounded to the header's
    // currency decimals; without a header it is left alone.
    lines->Cantidad->setAsCurrency(test::depositAmount("7"));
    // The declared 2.5 differs from the quantity of 7 on purpose: 2.5 x 1.333 = 3.3325 becomes
    // 3.33, whereas using the 7 would give 9.33.
    lines->CantidadDUA->setAsCurrency(test::depositAmount("2.5"));
    lines->Precio->setAsCurrency(test::depositAmount("1.333"));
    // A value the calculation could not produce from these figures, so finding 9 again proves that
    // the call without a header wrote nothing.
    lines->Importe->setAsCurrency(test::depositAmount("9"));
    lines->CalculateImporte(nullptr);
    EXPECT_EQ(lines->Importe->AsCurrency(), test::depositAmount("9"));
    header->OpenAndAppend();
    header->MonedaDecimales->setAsInteger(2);
    lines->CalculateImporte(header);
    EXPECT_EQ(lines->Importe->AsCurrency(), test::depositAmount("3.33"));
    // The decimals are read from the header at each call: the same 3.3325 now becomes 3.
    header->MonedaDecimales->setAsInteger(0);
    lines->CalculateImporte(header);
    EXPECT_EQ(lines->Importe->AsCurrency(), test::depositAmount("3"));
}

// A new header starts in series 1, today, rate 1 and the company's decimals;
// every post stamps the time and the user.
TEST_F(DepositTablesTest, HeaderDefaultsAndStamps)
{
    auto *header = create<TdcDepositoAlmacenCab>();
    header->OpenAndAppend();
    EXPECT_EQ(header->Serie->AsInteger(), 1);
    EXPECT_EQ(header->Fecha->AsDateTime(), QDateTime(QDate::currentDate(), QTime(0, 0)));
    EXPECT_DOUBLE_EQ(header->Cotizacion->AsFloat(), 1.0);
    // Compared with the loaded settings rather than a fixed number, so the expectation follows
    // whatever decimals the company has.
    EXPECT_EQ(header->MonedaDecimales->AsInteger(), int(CompanySettings(*header)->Decimales));
    // A new header has a null state, not a stored 0, and Closed() has to take that null as open.
    EXPECT_TRUE(header->Estado->IsNull());
    EXPECT_FALSE(header->Closed());
    header->Numero->setAsString(QStringLiteral("D9"));
    header->Centro->setAsString(QStringLiteral("C1"));
    header->VenCliente->setAsInteger(7);
    header->FraCliente->setAsInteger(7);
    header->FormaPago->setAsString(QStringLiteral("CONT"));
    header->Almacen->setAsString(QStringLiteral("A1"));
    // An old date is typed in so that the stamp can be seen to replace it: after the post the year
    // must be later than 2020.
    header->FechaActualizado->setAsDateTime(QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
    EXPECT_EQ(test::postRefusal(*header), QString());
    EXPECT_EQ(header->Operador->AsInteger(), 7);
    EXPECT_GT(header->FechaActualizado->AsDateTime().date().year(), 2020);
    // Read through s_db rather than from the component, so this checks the stored row and not the
    // values still held in memory.
    EXPECT_EQ(test::depositHeaderRow(*s_db, QStringLiteral("D9")), QStringLiteral("D9|1|0|7|7|0|0|0"));
}

// Entries of 10 and 4 and an exit stored as -6 leave 8; other customers',
// warehouses' and lots' lines do not count.
TEST_F(DepositTablesTest, LotStockInOneWarehouse)
{
    const test::FxDeposit mine;
    test::writeDeposit(*s_db, mine);
    test::writeDepositLine(*s_db, mine, {.line = 10000, .units = QStringLiteral("10")});
    test::writeDepositLine(*s_db, mine, {.line = 20000, .units = QStringLiteral("4")});
    test::writeDepositLine(*s_db, mine, {.line = 30000, .kind = 1, .units = QStringLiteral("-6")});
    // Same customer, product and lot as the lines above, but in B2. Counting it would turn the 8
    // into 13, as would the L2 line that follows.
    test::writeDepositLine(
        *s_db, mine, {.line = 40000, .warehouse = QStringLiteral("B2"), .units = QStringLiteral("5")});
    test::writeDepositLine(*s_db, mine, {.line = 50000, .lot = QStringLiteral("L2"), .units = QStringLiteral("5")});
    // Same product, warehouse and lot, but for customer 8. The customer comes from the deposit's
    // header, so the line itself needs nothing but its units.
    const test::FxDeposit theirs {.number = QStringLiteral("D2"), .customer = 8, .invoiceTo = 8};
    test::writeDeposit(*s_db, theirs);
    test::writeDepositLine(*s_db, theirs, {.units = QStringLiteral("100")});

    TkvGetStockPartidaAlmacen stock(nullptr, m_conn.get());
    EXPECT_EQ(stock.Execute(1, 7, QStringLiteral("P1"), QStringLiteral("A1"), QStringLiteral("L1")),
        test::depositAmount("8"));
    EXPECT_EQ(stock.Execute(1, 8, QStringLiteral("P1"), QStringLiteral("A1"), QStringLiteral("L1")),
        test::depositAmount("100"));
    // No line matches this warehouse, and the answer is a plain 0 rather than an error. The next
    // call changes only the first argument and also finds nothing.
    EXPECT_EQ(stock.Execute(1, 7, QStringLiteral("P1"), QStringLiteral("C3"), QStringLiteral("L1")), Currency());
    EXPECT_EQ(stock.Execute(2, 7, QStringLiteral("P1"), QStringLiteral("A1"), QStringLiteral("L1")), Currency());
}

// A lot held in two warehouses gives a row for each, in warehouse order;
// Execute answers the first.
TEST_F(DepositTablesTest, LotStockOverWarehouses)
{
    const test::FxDeposit deposit;
    test::writeDeposit(*s_db, deposit);
    // B2 is written before A1, so the order expected below comes from the query and not from the
    // order of writing.
    test::writeDepositLine(
        *s_db, deposit, {.line = 10000, .warehouse = QStringLiteral("B2"), .units = QStringLiteral("3")});
    test::writeDepositLine(
        *s_db, deposit, {.line = 20000, .warehouse = QStringLiteral("A1"), .units = QStringLiteral("5")});
    test::writeDepositLine(
        *s_db, deposit, {.line = 30000, .kind = 1, .warehouse = QStringLiteral("A1"), .units = QStringLiteral("-5")});

    TkvGetStockPartida stock(nullptr, m_conn.get());
    // This 0 is the stock of A1 (5 - 5), the first row, and not the lot's total of 3. A caller
    // that needs to know whether the lot is held elsewhere has to read Rows().
    EXPECT_EQ(stock.Execute(1, 7, QStringLiteral("P1"), QStringLiteral("L1")), Currency());
    const QList<QPair<QString, Currency>> rows = stock.Rows();
    // Guards the at() calls below, which need both rows. A1 keeps its row although its stock is 0.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).first, QStringLiteral("A1"));
    EXPECT_EQ(rows.at(0).second, Currency());
    EXPECT_EQ(rows.at(1).first, QStringLiteral("B2"));
    EXPECT_EQ(rows.at(1).second, test::depositAmount("3"));
    // Asked again on the open query, the new lines count.
    test::writeDepositLine(
        *s_db, deposit, {.line = 40000, .warehouse = QStringLiteral("A1"), .units = QStringLiteral("2")});
    // A1 goes from 0 to 2 with the line just written, so a second Execute with the same arguments
    // must read again instead of repeating its earlier rows.
    EXPECT_EQ(stock.Execute(1, 7, QStringLiteral("P1"), QStringLiteral("L1")), test::depositAmount("2"));
}

TEST_F(DepositTablesTest, FirstEntryOfALot)
{
    const test::FxDeposit deposit;
    test::writeDeposit(*s_db, deposit);
    test::writeDepositLine(*s_db, deposit,
        {.line = 10000, .kind = 1, .date = QStringLiteral("2026-01-01"), .units = QStringLiteral("-1")});
    test::writeDepositLine(
        *s_db, deposit, {.line = 20000, .date = QStringLiteral("2026-03-05"), .units = QStringLiteral("4")});
    test::writeDepositLine(*s_db, deposit,
        {.line = 30000,
            .date = QStringLiteral("2026-02-10"),
            .units = QStringLiteral("6"),
            .deliveryNote = QStringLiteral("A-7")});

    TkvGetPrimeraEntradaPartida first(nullptr, m_conn.get());
    QDateTime fecha;
    Currency cantidad;
    QString albaran, numero;
    int linea = 0;
    // The results come back through the reference arguments and are compared only after a true
    // answer, hence the ASSERT.
    ASSERT_TRUE(
        first.Execute(1, 7, QStringLiteral("P1"), QStringLiteral("L1"), fecha, cantidad, albaran, numero, linea));
    EXPECT_EQ(fecha.date(), QDate(2026, 2, 10));
    EXPECT_EQ(cantidad, test::depositAmount("6"));
    EXPECT_EQ(albaran, QStringLiteral("A-7"));
    EXPECT_EQ(numero, QStringLiteral("D1"));
    EXPECT_EQ(linea, 30000);
    // L9 has no lines, which is answered with false; what the reference arguments then hold is not
    // checked.
    EXPECT_FALSE(
        first.Execute(1, 7, QStringLiteral("P1"), QStringLiteral("L9"), fecha, cantidad, albaran, numero, linea));
}

// A blank product answers without reading: not even a closed connection is
// touched.
TEST_F(DepositTablesTest, BlankProductReadsNothing)
{
    // One connection that is never opened serves all three queries, so the final check covers them
    // together.
    TfwConnection closed;
    TkvGetStockPartidaAlmacen inWarehouse(nullptr, &closed);
    TkvGetStockPartida overWarehouses(nullptr, &closed);
    TkvGetPrimeraEntradaPartida first(nullptr, &closed);
    QDateTime fecha;
    Currency cantidad;
    QString albaran, numero;
    int linea = 0;
    // Both an empty text and one made only of spaces count as blank. The other arguments are
    // filled in, so the product alone causes the early answer.
    for (const QString &blank : {QString(), QStringLiteral("   ")}) {
        EXPECT_EQ(inWarehouse.Execute(1, 7, blank, QStringLiteral("A1"), QStringLiteral("L1")), Currency());
        EXPECT_EQ(overWarehouses.Execute(1, 7, blank, QStringLiteral("L1")), Currency());
        EXPECT_FALSE(first.Execute(1, 7, blank, QStringLiteral("L1"), fecha, cantidad, albaran, numero, linea));
    }
    // The answers alone could also come from a query that found nothing; this shows that no query
    // opened the connection on the way.
    EXPECT_FALSE(closed.Connected());
}

} // namespace
} // namespace talvo::customs
