// Stock journal components: defaults, line refusals, amounts, and a line
// saved through the component moving the stock.
#include <QSqlQuery>

#include "framework/data/fwExceptions.h"
#include "stock/dmDiarioMovProductos.h"
#include "tests/framework/data/DataTestSupport.h"

namespace talvo {
namespace {

// Builds an amount from decimal text, so that values such as 0.3333 never pass through a binary
// floating-point number.
Currency money(const char *text)
{
    return Currency::parse(QString::fromLatin1(text));
}

// Checks the two calculation functions directly, with no database or component.
TEST(JournalAmounts, LineAmountAndNetPrice)
{
    struct Case {
        const char *precio, *cantidad, *importe;
    };
    // Results are rounded to four decimals, with halves going away from zero. 0.3333 x 0.5 =
    // 0.16665 gives 0.1667, where rounding to even would give 0.1666, and the negative case
    // mirrors it. 1.5 x 0.0001 = 0.00015 gives 0.0002.
    for (const Case &c : {Case {"2.5", "3", "7.5"}, Case {"0.3333", "0.5", "0.1667"},
             Case {"0.3333", "-0.5", "-0.1667"}, Case {"1.5", "0.0001", "0.0002"}, Case {"0", "7", "0"}})
        EXPECT_EQ(JournalLineAmount(money(c.precio), money(c.cantidad)), money(c.importe))
            << c.precio << " x " << c.cantidad;

    EXPECT_EQ(JournalNetPrice(money("10"), money("3")), money("3.3333"));
    EXPECT_EQ(JournalNetPrice(money("-10"), money("4")), money("2.5")) << "the amount counts without its sign";
    // Unlike the amount, the units keep their sign: 10 / -4 = -2.5.
    EXPECT_EQ(JournalNetPrice(money("10"), money("-4")), money("-2.5"));
    // Zero units must return zero and not divide.
    EXPECT_EQ(JournalNetPrice(money("10"), money("0")), money("0"));
}

// Fixture for the journal components. Tests get a part-filled line from newLine, add the fields
// they are about, and save it either directly or through refusal when the error text matters.
class JournalComponentsTest : public test::DataConnectionTest<JournalComponentsTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("stock_journal_components")); }
    void SetUp() override
    {
        test::DataConnectionTest<JournalComponentsTest>::SetUp();
        // Journal rows go first and the tables that follow from them last, so nothing the deletes
        // write to movements or stock is left for the test.
        s_db->exec(QStringLiteral("DELETE FROM DiarioMovProductosLin; DELETE FROM DiarioMovProductosCab;"
                                  " DELETE FROM Movimientos; DELETE FROM ProductosStocks"));
    }
    TdcDiarioMovProductosLin *newLine(int journal)
    {
        auto *dc = create<TdcDiarioMovProductosLin>();
        dc->OpenAndAppend();
        dc->CodDiario->setAsInteger(journal);
        dc->Numero->setAsInteger(1);
        dc->Linea->setAsInteger(1);
        dc->Producto->setAsString(QStringLiteral("P1"));
        dc->Almacen->setAsString(QStringLiteral("A1"));
        return dc;
    }
    // Tries to save the line and returns the error's message, or an empty string when the save
    // went through. Other exception types are not caught and fail the test.
    static QString refusal(TdcDiarioMovProductosLin *dc)
    {
        try {
            dc->Post();
        } catch (const EfwDCError &e) {
            // Ends the pending append that the refused Post left open.
            dc->Cancel();
            return e.message();
        }
        return QString();
    }
};

TEST_F(JournalComponentsTest, NewRowsTakeTheirDefaults)
{
    auto *cab = create<TdcDiarioMovProductosCab>();
    cab->OpenAndAppend();
    EXPECT_EQ(cab->Serie->AsInteger(), 1);
    // The default date is today at midnight, with no time of day.
    EXPECT_EQ(cab->Fecha->AsDateTime(), QDateTime(QDate::currentDate(), QTime(0, 0)));
    EXPECT_FALSE(cab->FechaCreado->IsNull());

    auto *lin = create<TdcDiarioMovProductosLin>();
    lin->OpenAndAppend();
    EXPECT_EQ(lin->Tipo->AsInteger(), 0);
    EXPECT_EQ(lin->CantPorEnvase->AsFloat(), 1.0);
    EXPECT_EQ(lin->DimVariantes->AsInteger(), 0);
}

// The first three lines share the same key, which works because none of them is stored. Messages
// are matched by a fragment, so any text around it is free to change.
TEST_F(JournalComponentsTest, LineRefusals)
{
    auto *dc = newLine(0);
    dc->Precio->setAsCurrency(money("-1"));
    EXPECT_TRUE(refusal(dc).contains(QStringLiteral("No puede ser Negativo")));

    dc = newLine(0);
    // Units and quantity must not have opposite signs. Negative values as such are accepted, as
    // the -2 and -2 of the last case show.
    dc->Unidades->setAsCurrency(money("-2"));
    dc->Cantidad->setAsCurrency(money("2"));
    EXPECT_TRUE(refusal(dc).contains(QStringLiteral("Valor Incorrecto")));

    dc = newLine(0);
    // The same field with the same value is refused on journal 0 here and accepted on journal 1
    // below, so the journal decides.
    dc->UnidStockFisico->setAsCurrency(money("5"));
    EXPECT_TRUE(refusal(dc).contains(QStringLiteral("Este campo no puede ser usado en este contexto")));

    // Counted stock belongs on an adjustment journal.
    dc = newLine(1);
    dc->UnidStockFisico->setAsCurrency(money("5"));
    dc->Unidades->setAsCurrency(money("-2"));
    dc->Cantidad->setAsCurrency(money("-2"));
    EXPECT_EQ(refusal(dc), QString());
}

TEST_F(JournalComponentsTest, ASavedLineMovesTheStock)
{
    auto *cab = create<TdcDiarioMovProductosCab>();
    cab->OpenAndAppend();
    // Journal 0 and number 1 match the key that newLine gives the line, which is how the movement
    // gets this header's date.
    cab->CodDiario->setAsInteger(0);
    cab->Numero->setAsInteger(1);
    cab->Fecha->setValue(QDateTime(QDate(2024, 5, 2), QTime(0, 0)));
    cab->Post();

    auto *dc = newLine(0);
    dc->Tipo->setAsInteger(1);
    dc->Precio->setAsCurrency(money("2"));
    dc->Unidades->setAsCurrency(money("4"));
    dc->Cantidad->setAsCurrency(money("4"));
    // Called once price, units and quantity are in place: 2 x 4 = 8 for the amount, then 8 / 4 = 2
    // for the net price.
    dc->CalculateAmounts();
    EXPECT_EQ(dc->Importe->AsCurrency(), money("8"));
    EXPECT_EQ(dc->PrecioNeto->AsCurrency(), money("2"));
    dc->Post();

    QSqlQuery q(s_db->connection());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT Tipo, Unidades::text, PrecioNeto::text, to_char(Fecha, 'YYYY-MM-DD')"
                                      " FROM Movimientos WHERE Empresa = 1")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    // The cast to text in the query exposes the four stored decimals, so the comparison is exact.
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("4.0000"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("2.0000"));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("2024-05-02"));
    // A journal line makes a single movement, while a transfer line makes two.
    EXPECT_FALSE(q.next());
}

} // namespace
} // namespace talvo
