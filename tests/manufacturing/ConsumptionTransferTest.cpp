// Consumption transfers on PostgreSQL: the lines of one kit level still
// needed go into one stock transfer and are linked to it; a batch without
// stock stands at zero and is listed; what qualifies nothing, a second run
// and a failing counter write nothing.
#include <gtest/gtest.h>

#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwProcessUnit.h"
#include "manufacturing/kvPR550T.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/ProductionBuilders.h"
#include "tests/support/QueryRows.h"

namespace talvo {
namespace {

// The header row is expected to carry this date, and the failing counter's start in 2099 has to
// lie after it.
const QDate kFecha(2026, 6, 10);

// Fixture for the transfer tests. Companies, warehouses and products are written once and left
// alone by the tests; the order, its lines, stock, transfers and counters are rebuilt in SetUp,
// because the tests change them. A test calls run() and then reads the tables through rows(),
// links() and headers().
class ConsumptionTransferTest : public test::DataConnectionTest<ConsumptionTransferTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("consumption_transfer"));
        test::TestDatabase &db = *s_db;
        // Exits beyond the stock are refused.
        test::writeCompany(db, {.parameters = {QStringLiteral("PermiteSalidaStockNegativo=0")}});
        test::writeWarehouse(db, {});
        test::writeWarehouse(db, {.code = QStringLiteral("PROD"), .name = QStringLiteral("Produccion")});
        test::writeProduct(db, {.code = QStringLiteral("A"), .name = QStringLiteral("Tablero"), .standardCost = "1.5"});
        test::writeProduct(db, {.code = QStringLiteral("B"), .name = QStringLiteral("Pata")});
        // T is kept by batch, its stock watched.
        test::writeProduct(db, {.code = QStringLiteral("T"), .name = QStringLiteral("Barniz")});
        db.exec(QStringLiteral("UPDATE Productos SET Trazabilidad = 1, AvisaFaltaStock = 1 WHERE Codigo = 'T'"));
    }

    void SetUp() override
    {
        // The base class goes first, because the settings on the next line are read through
        // m_conn.
        test::DataConnectionTest<ConsumptionTransferTest>::SetUp();
        // Brings the stock parameter written in SetUpTestSuite into force for this test; TearDown
        // clears the settings again.
        ReloadCompanySettings(m_conn.get());
        test::clearProductionOrders(*s_db);
        // Emptying Contadores makes the first number predictable. A gets 20 units in Central,
        // enough for the 4 and 3 its lines need; B and T get no movement and so have no stock.
        s_db->exec(QStringLiteral("DELETE FROM TraspasosProductosLin; DELETE FROM TraspasosProductosCab;"
                                  " DELETE FROM Contadores; DELETE FROM Movimientos;"
                                  " INSERT INTO Movimientos (Empresa, Fecha, Tipo, Origen, Producto, Almacen, Unidades,"
                                  " Cantidad) VALUES (1, '2026-01-05', 0, 0, 'A', 'Central', 20, 20)"));
        test::writeProductionOrder(*s_db, {.number = QStringLiteral("OPT"), .state = 1});
        const auto line = [](int linea, const char *producto, const char *needed) {
            return test::FxConsumptionLine {
                .line = linea, .product = QString::fromLatin1(producto), .needed = QString::fromLatin1(needed)};
        };
        // The lines cover the ways to qualify or not. After the updates below, level 1 has two
        // lines to move, 10000 and 40000; 20000 needs nothing, 50000 is already linked, 60000 has
        // no product, and 30000 belongs to level 2.
        for (const test::FxConsumptionLine &l : {line(10000, "A", "4"), line(20000, "B", "0"), line(30000, "A", "3"),
                 line(40000, "T", "2"), line(50000, "B", "5"), line(60000, "", "1")})
            test::writeConsumptionLine(*s_db, QStringLiteral("OPT"), l);
        s_db->exec(QStringLiteral(
            "UPDATE OrdenesProduccionCab SET Serie = 2, Centro = 'C1', Descripcion = 'Mesas de roble';"
            " UPDATE OrdenesProduccionCon SET Nivel = 1;"
            " UPDATE OrdenesProduccionCon SET Nivel = 2 WHERE Linea = 30000;"
            " UPDATE OrdenesProduccionCon SET NumeroSerie = 'L1', FechaCaducidad = '2027-01-31' WHERE Linea = 40000;"
            " UPDATE OrdenesProduccionCon SET NumeroTraspaso = '77' WHERE Linea = 50000"));
    }
    void TearDown() override
    {
        // Company settings outlive the fixture object, so they are dropped here to keep them out
        // of the tests that follow.
        ClearCompanySettings();
        test::DataConnectionTest<ConsumptionTransferTest>::TearDown();
    }

    // Runs the transfer with no origin warehouse and returns its number, or an empty string when
    // nothing was created. The object stays in m_transfer so that a test can read its incidences;
    // the next call replaces it.
    QString run(const QString &numero, int nivel, const QString &destino = QString())
    {
        m_transfer = std::make_unique<TConsumptionTransfer>(nullptr, m_conn.get(), TfwContext {.Company = 1});
        return m_transfer->Run(
            numero, {.FechaTraspaso = kFecha, .AlmacenOrigen = QString(), .AlmacenDestino = destino, .Nivel = nivel});
    }

    // A row comes back as one string with its columns joined by '|'.
    static QStringList rows(const QString &sql) { return testsupport::QueryRows(s_db->connection(), sql); }
    static QStringList links()
    {
        return rows(QStringLiteral(
            "SELECT Linea || ':' || COALESCE(NumeroTraspaso, '') FROM OrdenesProduccionCon ORDER BY Linea"));
    }
    static QString headers() { return rows(QStringLiteral("SELECT COUNT(*) FROM TraspasosProductosCab")).value(0); }

    std::unique_ptr<TConsumptionTransfer> m_transfer;
};

TEST_F(ConsumptionTransferTest, TheLevelsPendingLinesMoveToTheDestinationAndAreLinked)
{
    const QString numero = run(QStringLiteral("OPT"), 1, QStringLiteral("PROD"));
    ASSERT_FALSE(numero.isEmpty());
    // Series and centre come from the order, the external document is "OP " plus its number, and
    // the comment is its description.
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Serie, Fecha::date, Centro, DocumentoExterno, Comentario"
                                  " FROM TraspasosProductosCab")),
        QStringList {numero + QStringLiteral("|2|2026-06-10|C1|OP OPT|Mesas de roble")});
    // Counter 15 of the order's series: B000001 is transfer 2000001.
    EXPECT_EQ(numero, QStringLiteral("2000001"));
    // SetUp left no counter, so this row was created by the run itself.
    EXPECT_EQ(rows(QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE Codigo = 15 AND Serie = 2")),
        QStringList {QStringLiteral("B000001")});
    // A from its line's warehouse at its cost; T's batch has no stock: it
    // stands at zero.
    EXPECT_EQ(rows(QStringLiteral("SELECT Linea, Producto, AlmacenOrigen, AlmacenDestino, Unidades, Cantidad, Precio,"
                                  " Importe, COALESCE(NumeroSerie, '-'), COALESCE(FechaCaducidad::date::text, '-'),"
                                  " LibreTexto1 FROM TraspasosProductosLin ORDER BY Linea")),
        (QStringList {QStringLiteral("10000|A|Central|PROD|4|4|1.5|6|-|-|OPT"),
            QStringLiteral("20000|T|Central|PROD|0|0|0|0|L1|2027-01-31|OPT")}));
    EXPECT_EQ(links(),
        (QStringList {QStringLiteral("10000:") + numero, QStringLiteral("20000:"), QStringLiteral("30000:"),
            QStringLiteral("40000:") + numero, QStringLiteral("50000:77"), QStringLiteral("60000:")}));
    // An assertion that stops the test, since Items(0) is read next. The shortage counts as an
    // error, yet the run still returned a number.
    ASSERT_EQ(m_transfer->Incidences()->Count(), 1);
    EXPECT_EQ(m_transfer->Incidences()->ErrorCount(), 1);
    EXPECT_TRUE(m_transfer->Incidences()->Items(0)->Text.contains(QStringLiteral("L1")))
        << m_transfer->Incidences()->Items(0)->Text.toStdString();

    // Linked, nothing qualifies a second time.
    EXPECT_EQ(run(QStringLiteral("OPT"), 1, QStringLiteral("PROD")), QString());
    EXPECT_EQ(headers(), QStringLiteral("1"));
}

TEST_F(ConsumptionTransferTest, WithoutWarehouseOptionsALineStaysInItsOwnWarehouse)
{
    const QString numero = run(QStringLiteral("OPT"), 2);
    ASSERT_FALSE(numero.isEmpty());
    EXPECT_EQ(rows(QStringLiteral("SELECT Linea, Producto, AlmacenOrigen, AlmacenDestino, Unidades"
                                  " FROM TraspasosProductosLin")),
        QStringList {QStringLiteral("10000|A|Central|Central|3")});
    EXPECT_EQ(links().at(2), QStringLiteral("30000:") + numero);
}

TEST_F(ConsumptionTransferTest, WhatQualifiesNoLineCreatesNothing)
{
    // A level without lines; every line linked or needing nothing.
    EXPECT_EQ(run(QStringLiteral("OPT"), 3), QString());
    s_db->exec(QStringLiteral("UPDATE OrdenesProduccionCon SET NumeroTraspaso = '  ' WHERE Linea = 60000;"
                              " UPDATE OrdenesProduccionCon SET NumeroTraspaso = '5' WHERE Linea IN (10000, 40000);"
                              " UPDATE OrdenesProduccionCon SET CantNecesaria = 0 WHERE Linea = 30000"));
    EXPECT_EQ(run(QStringLiteral("OPT"), 1), QString());
    EXPECT_EQ(run(QStringLiteral("OPT"), 2), QString());
    EXPECT_EQ(headers(), QStringLiteral("0"));
    // No number may be used up when there is nothing to transfer, or the series would show a gap.
    EXPECT_TRUE(rows(QStringLiteral("SELECT UltimoUsado FROM Contadores")).isEmpty());
    EXPECT_EQ(NoPendingConsumptionText(), QStringLiteral("No hay líneas pendientes en consumo para crear Traspasos"));
}

TEST_F(ConsumptionTransferTest, AFailingCounterUndoesHeaderLinesAndLinks)
{
    // Series 2's transfer counter starts after the transfer's date.
    s_db->exec(QStringLiteral("INSERT INTO Contadores (Empresa, Codigo, Serie, FechaInicio, UltimoUsado, Incremento,"
                              " Activo) VALUES (1, 15, 2, '2099-01-01', '', 1, 1)"));
    // The one counter row of this series is not yet valid on 10 June 2026, so no number can be
    // taken and the run throws.
    EXPECT_THROW(run(QStringLiteral("OPT"), 1, QStringLiteral("PROD")), EfwException);
    EXPECT_EQ(headers(), QStringLiteral("0"));
    EXPECT_TRUE(rows(QStringLiteral("SELECT Numero FROM TraspasosProductosLin")).isEmpty());
    EXPECT_EQ(links().at(0), QStringLiteral("10000:"));
    // An unknown order throws, unlike an order without pending lines, which gives an empty number.
    EXPECT_THROW(run(QStringLiteral("NOEXISTE"), 1), EfwDCRecordNotFound);
}

} // namespace
} // namespace talvo
