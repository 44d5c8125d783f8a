// The document exports of a run on the warehouse stand-in: purchase orders,
// sales delivery notes, production pallets and warehouse transfers with
// their lines under their own header, each document once, only the lines
// and documents the settings name, and their dates kept apart.
#include <gtest/gtest.h>

#include "shell/core/ProgramStart.h"
#include "tests/warehouse/WmsRunFixture.h"
#include "warehouse/MecaluxDocumentos.h"

namespace talvo::warehouse {
namespace {

// Companies 20 and 30 buy, 30 and 40 sell, 30 makes; the run starts from
// 2020, so rows changed in 2001 stay home. The session's company (1) holds
// nothing.
constexpr const char *kDocuments = R"SQL(
INSERT INTO Productos (Empresa, Codigo, Nombre, Estatus, UnidadMedidaBase, TipoProducto) VALUES
 (20, 'ENV1', 'Botella', 0, 'UD', 'Envase'),
 (30, 'ENV1', 'Botella', 0, 'UD', 'Envase'),
 (30, 'MAT1', 'Materia', 0, 'KG', 'Materia'),
 (30, 'VIN1', 'Vino', 0, 'BOT', 'Acabado'),
 (30, 'SUD1', 'Sin unidad', 0, '', 'Acabado'),
 (40, 'VIN1', 'Vino', 0, 'BOT', 'Acabado');

-- PC1 sends its one line of a purchase type with a quantity; PC2 has none;
-- PC3 matches through two lines; PC4 is closed; PC5 is old.
INSERT INTO DocumentosComprasCab (Empresa, TipoDoc, Numero, Estado, ComProveedor, FechaActualizado) VALUES
 (30, 2, 'PC1', 0, 400, '2026-06-01 10:00'),
 (30, 2, 'PC2', 0, 400, '2026-06-01 10:00'),
 (20, 2, 'PC3', 1, 410, '2026-06-01 10:00'),
 (30, 2, 'PC4', 2, 400, '2026-06-01 10:00'),
 (30, 2, 'PC5', 0, 400, '2001-06-01 10:00');
INSERT INTO DocumentosComprasLin (Empresa, TipoDoc, Numero, Linea, Producto, UnidadMedida, Cantidad) VALUES
 (30, 2, 'PC1', 10000, 'ENV1', 'UD', 100),
 (30, 2, 'PC1', 20000, 'MAT1', 'KG', 5),
 (30, 2, 'PC1', 30000, 'ENV1', 'UD', 0),
 (30, 2, 'PC2', 10000, 'MAT1', 'KG', 5),
 (20, 2, 'PC3', 10000, 'ENV1', 'UD', 7),
 (20, 2, 'PC3', 20000, 'ENV1', 'UD', 3.5),
 (30, 2, 'PC4', 10000, 'ENV1', 'UD', 1),
 (30, 2, 'PC5', 10000, 'ENV1', 'UD', 1);

-- AV1 carries the mark and two lines of a sales type; AV2 another port;
-- AV3 is invoiced.
INSERT INTO AlbaranesVentasCab (Empresa, Numero, Estado, VenCliente, IntrastatPuerto, Comentario, FechaActualizado)
VALUES
 (30, 'AV1', 0, 700, 'MECALUX', 'Urgente', '2026-06-01 10:00'),
 (30, 'AV2', 0, 700, 'VALENCIA', '', '2026-06-01 10:00'),
 (40, 'AV3', 3, 700, 'MECALUX', '', '2026-06-01 10:00');
INSERT INTO AlbaranesVentasLin (Empresa, Numero, Linea, Producto, UnidadMedida, Cantidad, NumeroSerie,
  FechaCaducidad) VALUES
 (30, 'AV1', 10000, 'VIN1', 'BOT', 6, 'L1', '2027-01-31'),
 (30, 'AV1', 20000, 'MAT1', 'KG', 1, NULL, NULL),
 (30, 'AV1', 30000, 'VIN1', 'BOT', 12, 'L2', NULL),
 (30, 'AV2', 10000, 'VIN1', 'BOT', 6, NULL, NULL),
 (40, 'AV3', 10000, 'VIN1', 'BOT', 6, NULL, NULL);

-- OP1: a whole, a half and a third type of pallet, one without a sales
-- unit and one not changed since; OP2's pallet changed but was made long ago.
INSERT INTO OrdenesProduccionCab (Empresa, Numero, CodConjunto, Lote, FechaCaducidad) VALUES
 (30, 'OP1', 'VIN1', 'LOTE1', '2027-06-30'),
 (30, 'OP2', 'VIN1', 'LOTE2', NULL);
INSERT INTO OrdenesProduccionEnt (Empresa, Numero, Linea) VALUES (30, 'OP1', 1), (30, 'OP2', 1);
INSERT INTO OrdenesProduccionPalets (Empresa, Numero, Linea, NumeroOrden, SSCC, TipoPalet, UnidadMedidaVenta,
  CantPorPalet, FechaInicioFabricacion, FechaCreado, FechaModificado) VALUES
 (30, 'OP1', 1, 1, 'S001', 'PALET', 'CAJA6', 80, '2026-06-01 08:00', '2026-06-01 09:00', '2026-06-01 09:00'),
 (30, 'OP1', 1, 2, 'S002', '1/2 PALET', 'CAJA6', 40, NULL, '2026-06-01 09:00', '2026-06-01 09:00'),
 (30, 'OP1', 1, 3, 'S003', 'OTRO', 'BOT', 60, NULL, '2026-06-01 09:00', '2026-06-01 09:00'),
 (30, 'OP1', 1, 4, 'S004', 'PALET', NULL, 80, NULL, '2026-06-01 09:00', '2026-06-01 09:00'),
 (30, 'OP1', 1, 5, 'S005', 'PALET', 'CAJA6', 80, NULL, '2026-06-01 09:00', '2001-06-01 09:00'),
 (30, 'OP2', 1, 1, 'S010', 'PALET', 'CAJA6', 80, NULL, '2001-06-01 09:00', '2026-06-01 09:00');

-- Transfer 7 carries the mark (its product without a base unit stays);
-- transfer 8 does not.
INSERT INTO TraspasosProductosCab (Empresa, Numero, LibreTexto1, Comentario, FechaActualizado) VALUES
 (30, 7, 'MECALUX', 'A tienda', '2026-06-01 10:00'),
 (30, 8, 'OTRO', '', '2026-06-01 10:00');
INSERT INTO TraspasosProductosLin (Empresa, Numero, Linea, Producto, UnidadMedida, Cantidad, NumeroSerie,
  FechaCaducidad) VALUES
 (30, 7, 1, 'VIN1', 'BOT', 24, 'L9', '2027-03-01'),
 (30, 7, 2, 'SUD1', 'UD', 1, NULL, NULL),
 (30, 8, 1, 'VIN1', 'BOT', 24, NULL, NULL);
)SQL";

const QString kSince = QStringLiteral("01-01-2020 00:00:00");

class MecaluxDocumentExportTest : public test::WmsRunFixture<MecaluxDocumentExportTest> {
public:
    static constexpr const char *kDatabase = "wh_documents";
    static constexpr const char *kFixture = kDocuments;

protected:
    void SetUp() override
    {
        WmsRunFixture::SetUp();
        TfwApplicationRegistry(InstallationKey())
            .WriteString(QLatin1String(InstalacionCuentaTraspasos), QStringLiteral("TRASPASOS"));
        for (const QString &subject : {SubjectPedidosCompra, SubjectAlbaranesVenta, SubjectPalets, SubjectTraspasos})
            setDate(subject, kSince);
        m_params.PedidosCompra = m_params.AlbaranesVenta = m_params.Palets = m_params.MovimientosAlmacen = true;
    }
    void runOnce(TmxRun &run)
    {
        run.LogFileName = logFile();
        TmxObjetos objects(run, {1, QStringLiteral("Empresa Uno")}, QString());
        ASSERT_TRUE(run.Run());
    }
    // The identity of each header row of `table` in order.
    static QStringList ids(const QString &table)
    {
        QStringList out;
        for (const QStringList &row : s_wms->rows(table, {QStringLiteral("Id")}))
            out << row[0];
        return out;
    }
};

TEST_F(MecaluxDocumentExportTest, TheFourStepsSendTheirDocumentsOnceWithTheirLines)
{
    TmxRun run(m_params);
    runOnce(run);

    // Purchase orders: PC1 with its one line, PC3 once with both.
    EXPECT_EQ(s_wms->rows(QStringLiteral("ROR01"),
                  {"Site", "RorCode", "RorType", "SupplierCode", "Source", "Operation", "IgnoreNull"}),
        std::vector<QStringList>(
            {{"S1", "PC1", "Supplier", "400", "30", "S", "1"}, {"S1", "PC3", "Supplier", "410", "20", "S", "1"}}));
    const QStringList orders = ids(QStringLiteral("ROR01"));
    ASSERT_EQ(orders.size(), 2);
    EXPECT_EQ(
        s_wms->rows(QStringLiteral("ROR01LINES"),
            {"IdParent", "LneNumber", "LneItemCode", "LneQtyExpected", "LneQtyFree", "LneQtyUoMCode", "Operation"}),
        std::vector<QStringList>({{orders[0], "10000", "ENV1", "100", "100", "UD", "S"},
            {orders[1], "10000", "ENV1", "7", "7", "UD", "S"}, {orders[1], "20000", "ENV1", "3.5", "3.5", "UD", "S"}}));

    // Delivery notes and transfers share SOR01, told apart by CstAtt01.
    EXPECT_EQ(s_wms->rows(QStringLiteral("SOR01"),
                  {"Site", "SorCode", "SorType", "Priority", "AccountCode", "Document", "Source", "Description",
                      "CstAtt01", "Operation"}),
        std::vector<QStringList>(
            {{"S1", "AV1", "Customer", "Normal", "700", "AV1", "30", "Urgente", "Albaran venta", "S"},
                {"S1", "7", "Customer", "Normal", "TRASPASOS", "7", "30", "A tienda", "Traspaso almacen", "S"}}));
    const QStringList shipments = ids(QStringLiteral("SOR01"));
    ASSERT_EQ(shipments.size(), 2);
    EXPECT_EQ(s_wms->rows(QStringLiteral("SOR01LINES"),
                  {"IdParent", "LneNumber", "LneItemCode", "LneQtyOrder", "LneQtyUoMCode", "LneAttLot", "LneAttExpDate",
                      "Operation"}),
        std::vector<QStringList>({{shipments[0], "10000", "VIN1", "6", "BOT", "L1", "2027-01-31 00:00:00", "S"},
            {shipments[0], "30000", "VIN1", "12", "BOT", "L2", "<null>", "S"},
            {shipments[1], "1", "VIN1", "24", "BOT", "L9", "2027-03-01 00:00:00", "S"}}));

    // Pallets: a third type goes as a whole pallet; the contents are created.
    EXPECT_EQ(s_wms->rows(QStringLiteral("ASN01"), {"Site", "ContainerCode", "ContainerType", "Operation"}),
        std::vector<QStringList>(
            {{"S1", "S001", "EUR 1", "S"}, {"S1", "S002", "EUR 2", "S"}, {"S1", "S003", "EUR 1", "S"}}));
    const QStringList containers = ids(QStringLiteral("ASN01"));
    ASSERT_EQ(containers.size(), 3);
    EXPECT_EQ(s_wms->rows(QStringLiteral("ASN01LINES"),
                  {"IdParent", "LneItemCode", "LneQuantity", "LneUoMCode", "LneStaStatus", "LneAttLot",
                      "LneAttProdDate", "LneAttExpDate", "Operation"}),
        std::vector<QStringList>(
            {{containers[0], "VIN1", "80", "CAJA6", "", "LOTE1", "2026-06-01 08:00:00", "2027-06-30 00:00:00", "C"},
                {containers[1], "VIN1", "40", "CAJA6", "", "LOTE1", "<null>", "2027-06-30 00:00:00", "C"},
                {containers[2], "VIN1", "60", "BOT", "", "LOTE1", "<null>", "2027-06-30 00:00:00", "C"}}));

    // One queue row per step, the transfers' as the notes' table.
    const auto queue = s_wms->rows(QStringLiteral("INPUTQUEUE"), {"Message", "Batch"});
    ASSERT_EQ(queue.size(), 4u);
    EXPECT_EQ(queue[0][0], QStringLiteral("ROR01"));
    EXPECT_EQ(queue[1][0], QStringLiteral("SOR01"));
    EXPECT_EQ(queue[2][0], QStringLiteral("ASN01"));
    EXPECT_EQ(queue[3][0], QStringLiteral("SOR01"));
    EXPECT_NE(queue[1][1], queue[3][1]);
    EXPECT_EQ(s_wms->rows(QStringLiteral("SOR01"), {"Batch"})[1][0], queue[3][1]);

    const QString text = log();
    for (const char *line : {"Exportando pedidos de compra...", "Insertando pedido de compra 'PC3' a la tabla ROR01",
             "Insertando línea de pedido de compra '20000 - ENV1' a la tabla ROR01LINES",
             "Insertando albaran de venta 'AV1' a la tabla SOR01",
             "Insertando línea de albaran de venta '30000 - VIN1' a la tabla SOR01LINES", "Exportando palés...",
             "Insertando contenedor 'S003' a la tabla ASN01",
             "Insertando producto del contenedor 'VIN1' a la tabla ASN01LINES", "Exportando movimientos almacén...",
             "Insertando traspaso de almacén '7' a la tabla SOR01",
             "Insertando línea de traspaso de almacén '1 - VIN1' a la tabla SOR01LINES"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line;
    EXPECT_FALSE(text.contains(QStringLiteral("PC2")));
    for (const QString &subject : {SubjectPedidosCompra, SubjectAlbaranesVenta, SubjectPalets, SubjectTraspasos})
        EXPECT_NE(storedDate(subject), kSince) << subject.toStdString();
}

// Notes and transfers both go to SOR01, each from its own date.
TEST_F(MecaluxDocumentExportTest, NotesAndTransfersKeepTheirOwnDates)
{
    m_params.PedidosCompra = m_params.Palets = false;
    struct Case {
        const char *notesDate;
        const char *transfersDate;
        QStringList sent;
    };
    const QList<Case> cases {{"01-01-2020 00:00:00", "01-01-2030 00:00:00", {"Albaran venta"}},
        {"01-01-2030 00:00:00", "01-01-2020 00:00:00", {"Traspaso almacen"}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sent.join(QString()).toStdString());
        s_wms->clear();
        setDate(SubjectAlbaranesVenta, QString::fromUtf8(c.notesDate));
        setDate(SubjectTraspasos, QString::fromUtf8(c.transfersDate));
        TmxRun run(m_params);
        runOnce(run);
        QStringList sent;
        for (const QStringList &row : s_wms->rows(QStringLiteral("SOR01"), {QStringLiteral("CstAtt01")}))
            sent << row[0];
        EXPECT_EQ(sent, c.sent);
    }
}

// A refused row takes its step's rows and queue row back and keeps its date;
// the other steps go on.
TEST_F(MecaluxDocumentExportTest, AStepFailingHalfWayLeavesNothingOfItsOwn)
{
    s_wms->refuseRowsOf(QStringLiteral("ASN01"), QStringLiteral("ContainerCode"), QStringLiteral("S002"));
    TmxRun run(m_params);
    runOnce(run);
    EXPECT_EQ(s_wms->rowCount(QStringLiteral("ASN01")), 0);
    EXPECT_EQ(s_wms->rowCount(QStringLiteral("ASN01LINES")), 0);
    EXPECT_EQ(storedDate(SubjectPalets), kSince);
    const auto queue = s_wms->rows(QStringLiteral("INPUTQUEUE"), {"Message"});
    EXPECT_EQ(queue, std::vector<QStringList>({{"ROR01"}, {"SOR01"}, {"SOR01"}}));
}

} // namespace
} // namespace talvo::warehouse
