// The transfer of an output line's production: the document and its two
// lines, the line's transfer number, the second transfer refused, and a
// stock check's message that rolls everything back.
#include <gtest/gtest.h>

#include "framework/data/fwDB.h"
#include "manufacturing/kvPR553T.h"
#include "platform/core/MessageError.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/ProductionBuilders.h"
#include "tests/support/QueryRows.h"

namespace talvo::manufacturing {
namespace {

// Runs TransferPalletOutput against a real database and reads the tables back with plain SQL. The
// company, warehouses and product are written once for the suite; the order, its output line and
// four pallets are written again before each test, because a transfer marks the line and cannot be
// repeated. A transfer ends in one of three ways: a number with no incidences, number 0 with the
// stock check's messages, or a MessageError. The tests check after each of them what stayed in the
// tables.
class PalletTransferTest : public test::DataConnectionTest<PalletTransferTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("production_pallet_transfer"));
        test::writeCompany(*s_db, test::FxMasterCompany {});
        test::writeWarehouse(*s_db, test::FxWarehouse {});
        // Tienda is the destination named in request(), so it must exist beside the origin
        // warehouse.
        test::writeWarehouse(*s_db, test::FxWarehouse {.code = QStringLiteral("Tienda"), .name = QStringLiteral("T")});
        test::writeProductionProduct(*s_db, {.code = QStringLiteral("P1")});
    }

    void SetUp() override
    {
        test::DataConnectionTest<PalletTransferTest>::SetUp();
        test::clearProductionOrders(*s_db);
        // The tests count and select transfers without a filter, so rows left by an earlier test
        // would break them. Lines go before their headers.
        s_db->exec(QStringLiteral("DELETE FROM TraspasosProductosLin; DELETE FROM TraspasosProductosCab"));
        test::writeProductionOrder(*s_db, {.number = QStringLiteral("123"), .kit = QStringLiteral("P1")});
        // This description is what the transfer's header is expected to carry as its comment.
        s_db->exec(QStringLiteral("UPDATE OrdenesProduccionCab SET Descripcion = 'Cliente Uno'"));
        test::writeOutputLine(*s_db, QStringLiteral("123"),
            {.product = QStringLiteral("P1"), .produced = QStringLiteral("145"), .date = QStringLiteral("2026-03-02")});
        // The batch and expiry belong to the output line: L1 is copied to the transfer's product
        // line, and the later test moves the expiry to provoke a warning.
        s_db->exec(QStringLiteral("UPDATE OrdenesProduccionEnt SET NumeroSerie = 'L1', FechaCaducidad = '2027-03-31'"));
        int order = 0;
        // The boxes add up to the 145 produced (40 + 40 + 25 + 40), and the repeated 40 lets the
        // summary show a group of three.
        for (const int boxes : {40, 40, 25, 40})
            test::writePallet(*s_db, QStringLiteral("123"), {.order = ++order, .boxes = boxes});
    }

    QStringList rows(const QString &sql) { return testsupport::QueryRows(s_db->connection(), sql); }

    // The default is the number of the one output line SetUp writes; another number asks for a
    // line that does not exist.
    static TPalletTransferRequest request(int linea = 100000)
    {
        return {.Company = 1,
            .Numero = QStringLiteral("123"),
            .Linea = linea,
            .Fecha = QDate(2026, 3, 5),
            .AlmacenOrigen = QStringLiteral("Central"),
            .AlmacenDestino = QStringLiteral("Tienda")};
    }
};

TEST_F(PalletTransferTest, WritesTheDocumentAndMarksTheLine)
{
    const TPalletTransferResult done = TransferPalletOutput(m_conn.get(), request());
    // Stops here on 0, since the number is part of the rows compared below.
    ASSERT_GT(done.NumeroTraspaso, 0);
    EXPECT_TRUE(done.Incidences.isEmpty());
    const QString number = QString::number(done.NumeroTraspaso);
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Serie, CAST(Fecha AS date), Comentario, AlmacenOrigen,"
                                  " AlmacenDestino, OrigenTipoDoc, OrigenNumDoc FROM TraspasosProductosCab")),
        QStringList {number + QStringLiteral("|1|2026-03-05|Cliente Uno|Central|Tienda|3|123")});
    // The first line moves the 145 units and keeps the order number in LibreTexto1. The second has
    // no product and no units and only carries the pallet summary. COALESCE turns nulls into
    // comparable text, and the cast drops the decimals of the stored quantity.
    EXPECT_EQ(rows(QStringLiteral("SELECT Linea, COALESCE(Producto, ''), Descripcion, COALESCE(NumeroSerie, ''),"
                                  " COALESCE(CAST(Unidades AS float8), 0), AlmacenOrigen, AlmacenDestino,"
                                  " COALESCE(LibreTexto1, '') FROM TraspasosProductosLin ORDER BY Linea")),
        (QStringList {QStringLiteral("10000|P1|Nombre P1|L1|145|Central|Tienda|123"),
            QStringLiteral("20000||Palets: 3 x 40 + 1 x 25||0|Central|Tienda|")}));
    // This mark on the output line is what makes the next call refuse.
    EXPECT_EQ(rows(QStringLiteral("SELECT NumeroTraspaso FROM OrdenesProduccionEnt")), QStringList {number});

    // A second transfer of the line is refused with the first one's number.
    try {
        TransferPalletOutput(m_conn.get(), request());
        ADD_FAILURE();
    } catch (const MessageError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Ya se ha Generado el Traspaso Nº: ") + number);
    }
    // The refusal must come without a second header being written.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM TraspasosProductosCab")), QStringList {QStringLiteral("1")});
}

TEST_F(PalletTransferTest, AStockMessageRollsEverythingBack)
{
    // An expired batch is a warning of the stock check: the run is abandoned.
    s_db->exec(QStringLiteral("UPDATE OrdenesProduccionEnt SET FechaCaducidad = '2026-03-01'"));
    // SetUp does not reset the counter and other tests may have moved it, so it is compared with
    // its own earlier value, not with a fixed number.
    const QStringList counterBefore = rows(QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE Codigo = 15"));
    const TPalletTransferResult abandoned = TransferPalletOutput(m_conn.get(), request());
    // A stock message comes back in the result instead of being thrown, and 0 tells the caller
    // that no transfer exists.
    EXPECT_EQ(abandoned.NumeroTraspaso, 0);
    ASSERT_EQ(abandoned.Incidences.size(), 1);
    EXPECT_TRUE(abandoned.Incidences.first().contains(QStringLiteral("Lote Caducado: L1")))
        << abandoned.Incidences.first().toStdString();
    EXPECT_TRUE(abandoned.Incidences.first().contains(QStringLiteral("Producto: ")))
        << abandoned.Incidences.first().toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM TraspasosProductosCab")), QStringList {QStringLiteral("0")});
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM TraspasosProductosLin")), QStringList {QStringLiteral("0")});
    // The line must stay unmarked, otherwise a new attempt after correcting the batch would be
    // refused as already made.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT COALESCE(NumeroTraspaso, '') FROM OrdenesProduccionEnt")), QStringList {QString()});
    // The number taken during the run is undone with the rest, so an abandoned transfer leaves no
    // gap.
    EXPECT_EQ(rows(QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE Codigo = 15")), counterBefore);
}

TEST_F(PalletTransferTest, NothingProducedOrNoLineWritesNothing)
{
    // Both quantities are set to zero so that neither gives the transfer something to move.
    s_db->exec(QStringLiteral("UPDATE OrdenesProduccionEnt SET Cantidad = 0, Unidades = 0"));
    try {
        TransferPalletOutput(m_conn.get(), request());
        ADD_FAILURE();
    } catch (const MessageError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("No hay nada a traspasar"));
    }
    EXPECT_THROW(TransferPalletOutput(m_conn.get(), request(7)), MessageError);
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM TraspasosProductosCab")), QStringList {QStringLiteral("0")});
}

} // namespace
} // namespace talvo::manufacturing
