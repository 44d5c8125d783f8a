// The point-of-sale figures of a customer's day: only notes and orders of
// that day at midnight count, sales and returns apart, and only "Especial"
// and "Extra" orders count as special orders.
#include <gtest/gtest.h>

#include <QDateTime>

#include "sales/dmTPV.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/CurrencyLiteral.h"
#include "tests/support/SalesBuilders.h"

namespace talvo::sales {
namespace {

using testsupport::C;

const QDate kDay(2026, 5, 6);

test::FxSalesLine unitsLine(int linea, const QString &units, const QString &warehouse = QString())
{
    test::FxSalesLine line;
    line.linea = linea;
    line.unidades = units;
    line.almacen = warehouse;
    return line;
}

class SalesPointOfSaleFiguresTest : public test::DataConnectionTest<SalesPointOfSaleFiguresTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("sales_pos_figures"));
        const auto note = [](const char *numero, int cliente, const QDate &fecha, const QList<test::FxSalesLine> &l) {
            test::FxSalesHeader h;
            h.numero = QString::fromLatin1(numero);
            h.cliente = cliente;
            h.fecha = fecha;
            test::writeSalesDocument(*s_db, h, l);
        };
        // Customer 1's day: 5 sold and 2 returned into its point of sale
        // TPV1; the day before, at 10:00 and customer 2 do not count.
        note("AL1", 1, kDay, {unitsLine(1, "5"), unitsLine(2, "-2", "TPV1"), unitsLine(3, "-1")});
        note("AL2", 1, kDay.addDays(-1), {unitsLine(1, "7"), unitsLine(2, "-7", "TPV1")});
        note("AL3", 1, kDay, {unitsLine(1, "11"), unitsLine(2, "-11", "TPV1")});
        test::setSalesDocumentColumns(*s_db, test::FxSalesKind::DeliveryNote, QStringLiteral("AL3"), 0,
            {{QStringLiteral("Fecha"), QDateTime(kDay, QTime(10, 0))}});
        note("AL4", 2, kDay, {unitsLine(1, "13")});

        const auto order = [](test::FxSalesKind kind, const char *numero, const char *periodicidad,
                               const QDate &entrega, const char *units) {
            test::FxSalesHeader h;
            h.kind = kind;
            h.numero = QString::fromLatin1(numero);
            test::writeSalesDocument(*s_db, h, {unitsLine(1, QString::fromLatin1(units))});
            test::setSalesDocumentColumns(*s_db, kind, h.numero, 0,
                {{QStringLiteral("Periodicidad"), QString::fromLatin1(periodicidad)},
                    {QStringLiteral("FechaEntrega"), QDateTime(entrega, QTime())}});
        };
        order(test::FxSalesKind::Order, "PE1", "Especial", kDay, "3");
        order(test::FxSalesKind::Order, "PE2", "Extra", kDay, "4");
        order(test::FxSalesKind::Order, "PE3", "Semanal", kDay, "100");
        order(test::FxSalesKind::Order, "PE4", "Especial", kDay.addDays(1), "50");
        order(test::FxSalesKind::Quote, "PE5", "Especial", kDay, "60");
    }
};

TEST_F(SalesPointOfSaleFiguresTest, FiguresOfTheDayOnly)
{
    TTPVUnidadesVendidasCliente vendidas(m_owner.get(), m_conn.get(), 1);
    TTPVUnidadesDevueltasCliente devueltas(m_owner.get(), m_conn.get(), 1);
    TTPVUnidadesDevueltasAlmacen almacen(m_owner.get(), m_conn.get(), 1);
    TTPVEncargosCliente encargos(m_owner.get(), m_conn.get(), 1);
    const QString p = QStringLiteral("P001");

    EXPECT_EQ(vendidas.Execute(1, p, kDay), C("5"));
    EXPECT_EQ(devueltas.Execute(1, p, kDay), C("-3"));
    EXPECT_EQ(almacen.Execute(QStringLiteral("TPV1"), p, kDay), C("-2"));
    EXPECT_EQ(encargos.Execute(1, p, kDay), C("7"));
    // The same objects run again with other values; nothing found is 0.
    EXPECT_EQ(vendidas.Execute(2, p, kDay), C("13"));
    EXPECT_EQ(devueltas.Execute(2, p, kDay), C("0"));
    EXPECT_EQ(vendidas.Execute(1, p, kDay.addDays(-1)), C("7"));
    EXPECT_EQ(vendidas.Execute(1, QStringLiteral("P999"), kDay), C("0"));
    EXPECT_EQ(encargos.Execute(1, p, kDay.addDays(1)), C("50"));
    // Another company sees nothing.
    vendidas.Company = 2;
    EXPECT_EQ(vendidas.Execute(1, p, kDay), C("0"));

    // Without a connection it reads on one of its own.
    TTPVUnidadesVendidasCliente own(nullptr, nullptr, 1);
    EXPECT_EQ(own.Execute(1, p, kDay), C("5"));
}

} // namespace
} // namespace talvo::sales
