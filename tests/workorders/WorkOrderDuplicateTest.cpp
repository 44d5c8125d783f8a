// The duplicate of a workshop document: an open copy of a closed order with
// its lines, the links and loading quantities left out, numbered with
// today's date in the chosen series; a failure anywhere leaves nothing.
#include <gtest/gtest.h>

#include <QDateTime>

#include "framework/data/fwDB.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/WorkOrderCardBuilders.h"
#include "tests/support/WorkshopFindBuilders.h"
#include "tests/support/WorkshopBuilders.h"
#include "workorders/kvOT002D.h"

namespace talvo::workorders {
namespace {

// The source is filled with values that a copy must drop, such as links, loading quantities,
// operator, hour and phase. An empty field in the copy then proves that it was left out and not
// that it was empty from the start.
class WorkOrderDuplicateTest : public test::DataConnectionTest<WorkOrderDuplicateTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("workorder_duplicate"));
        test::writeCompany(*s_db, test::FxMasterCompany {});
    }
    void SetUp() override
    {
        test::DataConnectionTest<WorkOrderDuplicateTest>::SetUp();
        ReloadCompanySettings(m_conn.get());
        test::clearWorkshop(*s_db);
        // Each series has a counter of its own with the last number used: a copy in series 2
        // becomes 42 and one in series 3 becomes 301. The number alone tells which series was
        // taken.
        test::writeWorkshopCounter(*s_db, 43, 2, QStringLiteral("41"));
        test::writeWorkshopCounter(*s_db, 43, 3, QStringLiteral("300"));
        // A closed order of series 2 in phase "Listo" with links, an
        // operation and two products, one still to load.
        test::writeWorkOrder(*s_db,
            {.number = QStringLiteral("7"),
                .state = 1,
                .lines = {{.kind = 0, .line = 10000, .code = QStringLiteral("OP1"), .price = QStringLiteral("30")},
                    {.kind = 1,
                        .line = 10000,
                        .code = QStringLiteral("P1"),
                        .quantity = QStringLiteral("2"),
                        .price = QStringLiteral("5")},
                    {.kind = 1, .line = 20000, .code = QStringLiteral("P2"), .price = QStringLiteral("8")}}});
        test::setWorkOrderColumns(*s_db, 2, QStringLiteral("7"),
            {{QStringLiteral("Serie"), 2}, {QStringLiteral("Entregado"), 3},
                {QStringLiteral("OTPresupuesto"), QStringLiteral("P-5")},
                {QStringLiteral("OTDestino"), QStringLiteral("X")}, {QStringLiteral("Hora"), 930},
                {QStringLiteral("Descripcion"), QStringLiteral("Cambio de aceite")}});
        // Set on the first product line, which is the second line of the order when read back:
        // operations come before products. The test looks for these fields at index 1 and for the
        // operator at index 0.
        test::setWorkOrderLineColumns(*s_db, 2, QStringLiteral("7"), 1, 10000,
            {{QStringLiteral("CantidadACargar"), 2}, {QStringLiteral("UnidadesACargar"), 2},
                {QStringLiteral("PedidoCompra"), QStringLiteral("PC-1")},
                {QStringLiteral("AlbaranVenta"), QStringLiteral("AV-1")}});
        test::setWorkOrderLineColumns(*s_db, 2, QStringLiteral("7"), 0, 10000, {{QStringLiteral("Operario"), 4}});
    }
    void TearDown() override
    {
        test::DataConnectionTest<WorkOrderDuplicateTest>::TearDown();
        ClearCompanySettings();
    }
    // The clock is fixed at a day in 2026 while the requests ask for a date in 2027, so today and
    // the document's date are never the same. The object is handed to m_owner and is not deleted
    // by the tests.
    TWorkOrderDuplicate *duplicate()
    {
        auto *d = new TWorkOrderDuplicate(m_owner.get(), m_conn.get(), {.Company = 1, .User = 9});
        d->Now = [] { return QDateTime(QDate(2026, 12, 29), QTime(10, 0)); };
        return d;
    }
};

TEST_F(WorkOrderDuplicateTest, AClosedOrderBecomesAnOpenCopyWithoutItsLinks)
{
    // A SerieDestino of 0 means the source's series, here 2, and so the counter that stands at 41.
    const QString numero
        = duplicate()->Run({.Clase = 2, .Numero = QStringLiteral("7"), .Fecha = QDate(2027, 2, 1), .SerieDestino = 0});
    EXPECT_EQ(numero, QStringLiteral("42")) << "the source's series";
    EXPECT_EQ(test::workshopCounterLastUsed(*s_db, 43, 2), QStringLiteral("42"));
    const QVariantMap h = test::readWorkOrderHeaderRow(*s_db, 2, numero);
    EXPECT_EQ(h.value("estado").toInt(), 0);
    EXPECT_EQ(h.value("serie").toInt(), 2);
    // The copy carries the date of the request and not the clock's 2026-12-29.
    EXPECT_EQ(h.value("fecha").toDate(), QDate(2027, 2, 1));
    EXPECT_EQ(h.value("descripcion").toString(), QStringLiteral("Cambio de aceite"));
    EXPECT_EQ(h.value("vencliente").toInt(), 100);
    for (const char *empty : {"otdestino", "otprevista", "otpresupuesto", "fechaimpresion"})
        EXPECT_TRUE(h.value(empty).isNull()) << empty;
    // Only the difference from the source is asserted for the hour and the phase; which values the
    // copy receives is left open.
    EXPECT_NE(h.value("hora").toInt(), 930) << "the hour is the copy's own";
    EXPECT_NE(h.value("entregado").toInt(), 3) << "the phase is not copied";

    EXPECT_EQ(test::readWorkOrderLines(*s_db, 2, numero), (QStringList {"0/10000", "1/10000", "1/20000"}));
    const QList<QVariantMap> lines = test::readWorkOrderLineRows(*s_db, 2, numero);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.at(0).value("codigo").toString(), QStringLiteral("OP1"));
    EXPECT_TRUE(lines.at(0).value("operario").isNull());
    for (const char *empty : {"cantidadacargar", "unidadesacargar", "pedidocompra", "albaranventa"})
        EXPECT_TRUE(lines.at(1).value(empty).isNull()) << empty;
    // The quantity 2 is copied although the loading quantities are not, so 2 * 5 gives 10.
    EXPECT_EQ(lines.at(1).value("importe").toDouble(), 10.0) << "amounts recalculated with the copy's header";
    EXPECT_EQ(test::countWorkOrderHeaders(*s_db, 2, QStringLiteral("7")), 1) << "the source stays";
}

// "C" is series 3 and its counter.
TEST_F(WorkOrderDuplicateTest, AChosenSeriesNumbersTheCopyInIt)
{
    const QString numero
        = duplicate()->Run({.Clase = 2, .Numero = QStringLiteral("7"), .Fecha = QDate(2027, 2, 1), .SerieDestino = 3});
    // The source is still of series 2: the chosen series decides both the counter and the series
    // written in the copy's header.
    EXPECT_EQ(numero, QStringLiteral("301"));
    EXPECT_EQ(test::readWorkOrderHeaderRow(*s_db, 2, numero).value("serie").toInt(), 3);
}

// The last line cannot be written (its key is held): nothing of the copy
// stays and the counter keeps its number.
TEST_F(WorkOrderDuplicateTest, AFailureAtTheLastLineLeavesNothing)
{
    // 42 is the number the copy will take, since the request below names no series and the
    // source's counter stands at 41. The row holds the key of the copy's last product line.
    test::writeOrphanWorkOrderLine(*s_db, 2, QStringLiteral("42"), 1, 20000);
    EXPECT_ANY_THROW(duplicate()->Run({.Clase = 2, .Numero = QStringLiteral("7"), .Fecha = QDate(2027, 2, 1)}));
    EXPECT_EQ(test::countWorkOrderHeaders(*s_db, 2, QStringLiteral("42")), 0);
    // The key held is the only line under 42. Others beside it would mean that the lines copied
    // before the failure had stayed.
    EXPECT_EQ(test::readWorkOrderLines(*s_db, 2, QStringLiteral("42")), QStringList {"1/20000"}) << "only the row held";
    EXPECT_EQ(test::workshopCounterLastUsed(*s_db, 43, 2), QStringLiteral("41"));
}

// An unknown number ends in an exception instead of an empty copy, and the counter still at 41
// shows that no number was spent on it.
TEST_F(WorkOrderDuplicateTest, AMissingSourceCopiesNothing)
{
    EXPECT_ANY_THROW(duplicate()->Run({.Clase = 2, .Numero = QStringLiteral("NO"), .Fecha = QDate(2027, 2, 1)}));
    EXPECT_EQ(test::workshopCounterLastUsed(*s_db, 43, 2), QStringLiteral("41"));
}

} // namespace
} // namespace talvo::workorders
