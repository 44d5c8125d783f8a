// The in-memory journal entry and the two accumulators.
#include <gtest/gtest.h>

#include "accounting/kvAsiento.h"

namespace talvo {
namespace {

// Amounts are given as decimal text and parsed, so a value such as 1.0001 never passes through a
// double on its way into an expectation.
Currency money(const char *text)
{
    return Currency::parse(QString::fromLatin1(text));
}

TEST(kvAsientoTest, SeriesKeepsOnlyAOrB)
{
    struct Case {
        QChar given;
        QChar stored;
    };
    const Case cases[] = {
        {QLatin1Char('b'), QLatin1Char('B')},
        {QLatin1Char('B'), QLatin1Char('B')},
        {QLatin1Char('a'), QLatin1Char('A')},
        {QLatin1Char('C'), QLatin1Char('A')},
        {QChar(0x00E1), QLatin1Char('A')}, // "á" is no series
        {QChar(), QLatin1Char('A')},
    };
    for (const Case &c : cases) {
        TAsiento asiento;
        // The entry is put on B first, so a stored A for 'C', 'á' or a null character shows that
        // the setter falls back to A instead of keeping the previous series.
        asiento.SetSerie(QLatin1Char('B'));
        asiento.SetSerie(c.given);
        EXPECT_EQ(asiento.Serie(), c.stored) << QString(c.given).toStdString();
    }
}

TEST(kvAsientoTest, DateDropsTheTimeOfDay)
{
    TAsiento asiento;
    asiento.SetFecha(QDateTime(QDate(2024, 3, 15), QTime(17, 30)));
    EXPECT_EQ(asiento.Fecha(), QDate(2024, 3, 15));
}

TEST(kvAsientoTest, ClearEmptiesLinesAndAccountsButKeepsTheHeader)
{
    TAsiento asiento;
    asiento.SetSerie(QLatin1Char('B'));
    asiento.SetFecha(QDate(2024, 5, 2));
    asiento.Comentario = QStringLiteral("Factura 7");
    // SetCuenta trims the code: two leading blanks and one trailing blank are gone when Cuenta is
    // read back.
    asiento.GetCuentas()->Add()->SetCuenta(QStringLiteral("  43000001 "));
    EXPECT_EQ(asiento.GetCuentas()->GetItem(0)->Cuenta, QStringLiteral("43000001"));
    // The first line gets a filled tax register and the second stays bare, so Clear has nested
    // content to drop as well as plain lines.
    asiento.AddLine()->GetIVA()->AddLine(
        QStringLiteral("47700000"), money("100"), money("21"), money("21"), Currency(), Currency());
    asiento.AddLine();

    asiento.Clear();

    EXPECT_EQ(asiento.Count(), 0);
    // HasCuentas is asked before GetCuentas, which hands out a usable list even after Clear.
    EXPECT_FALSE(asiento.HasCuentas());
    EXPECT_EQ(asiento.GetCuentas()->Count(), 0);
    EXPECT_EQ(asiento.Serie(), QLatin1Char('B'));
    EXPECT_EQ(asiento.Fecha(), QDate(2024, 5, 2));
    EXPECT_EQ(asiento.Comentario, QStringLiteral("Factura 7"));
}

TEST(kvAsientoTest, RegisterAndBillsExistOnlyOnceAsked)
{
    TAsiento asiento;
    TLineaAsiento *line = asiento.AddLine();
    EXPECT_FALSE(line->HasIVA());
    EXPECT_FALSE(line->HasEfectos());
    EXPECT_FALSE(line->HasIVA()); // asking does not create
    // The returned register is ignored: the call itself creates it, empty, and IVA() then gives
    // access to it. The bills are created separately by GetEfectos.
    line->GetIVA();
    EXPECT_TRUE(line->HasIVA());
    EXPECT_EQ(line->IVA()->Count(), 0);
    EXPECT_FALSE(line->HasEfectos());
    line->GetEfectos()->Add()->Numero = 12;
    EXPECT_TRUE(line->HasEfectos());
    EXPECT_EQ(asiento.GetLinea(0)->Efectos()->GetItem(0)->Numero, 12);
}

// Five adds leave four items. "x" and "X" share a key, so 10 + 5 = 15, and Marca stays 1 although
// the second add passes 0. The trailing blank in "4300 " makes another key, since codes are not
// trimmed here.
TEST(kvAsientoTest, CounterpartsAddUpPerKeyPairFoldingAsciiOnly)
{
    TContrapartidas list;
    list.Add(QStringLiteral("4300"), QStringLiteral("x"), 1, money("10"));
    list.Add(QStringLiteral("4300"), QStringLiteral("X"), 0, money("5"));
    list.Add(QStringLiteral("4300"), QStringLiteral("ñ"), 2, money("1.0001"));
    list.Add(QStringLiteral("4300"), QStringLiteral("Ñ"), 3, money("2")); // not an ASCII letter: a key of its own
    list.Add(QStringLiteral("4300 "), QStringLiteral("x"), 4, money("7"));

    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list.GetItem(0)->Importe, money("15"));
    EXPECT_EQ(list.GetItem(0)->Marca, 1);
    EXPECT_EQ(list.GetItem(1)->Importe, money("1.0001"));
    // Find folds case as Add does and returns the stored item itself, hence the comparison of
    // pointers.
    EXPECT_EQ(list.Find(QStringLiteral("4300"), QStringLiteral("X")), list.GetItem(0));
    EXPECT_EQ(list.Find(QStringLiteral("4300"), QStringLiteral("Ñ")), list.GetItem(2));
    EXPECT_EQ(list.Find(QStringLiteral("4301"), QStringLiteral("x")), nullptr);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

// The second add differs from the first in case alone and joins it: 1.5 + 0.0001, 2 + 1 and 3 + 1.
// The third differs in its fourth key and starts a new group.
TEST(kvAsientoTest, GroupsMatchOnAllFourKeys)
{
    TContrapartidasGrupos groups;
    groups.Add(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"), money("1.5"),
        money("2"), money("3"));
    groups.Add(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"), money("0.0001"),
        money("1"), money("1"));
    groups.Add(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("e"), money("10"),
        money("0"), money("0"));

    ASSERT_EQ(groups.Count(), 2);
    const TContrapartidaGrupo *first
        = groups.Find(QStringLiteral("a"), QStringLiteral("B"), QStringLiteral("c"), QStringLiteral("D"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Importe1, money("1.5001"));
    EXPECT_EQ(first->GetImporte2(), money("3"));
    EXPECT_EQ(first->Importe3, money("4"));
    // Total adds the first amount of the groups: 1.5001 + 10. The second and third amounts stay
    // out.
    EXPECT_EQ(groups.Total(), money("11.5001"));
}

} // namespace
} // namespace talvo
