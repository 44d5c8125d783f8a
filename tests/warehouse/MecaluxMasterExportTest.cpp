// The master exports of a run on the warehouse stand-in: each writes its
// rows with the right parent (also with a trigger on ITM01 drawing another
// identity) and one INPUTQUEUE row; a step failing half-way leaves none of
// its rows and its date, while the next step still runs; an empty step
// writes no INPUTQUEUE row and still moves its date; the packaging profiles
// go to the type "Envase" only; CstAtt01 falls back to the code.
#include <gtest/gtest.h>

#include "framework/data/fwRegist.h"
#include "framework/data/fwSession.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/WarehouseBuilders.h"
#include "tests/support/WarehouseStandIn.h"
#include "warehouse/MecaluxConfiguracion.h"
#include "warehouse/MecaluxMaestros.h"
#include "warehouse/MecaluxRun.h"

namespace talvo::warehouse {
namespace {

// Company 30 holds the master data: three products (one without its own
// code, one of type "envase" in other letters), two customers (one
// changed long ago), one supplier; a product of another company and a
// discontinued one stay home.
const char *const kMasters = R"SQL(
INSERT INTO Productos (Empresa, Codigo, Nombre, Alias, Estatus, UnidadMedidaBase, Categoria, TipoProducto,
  LibreClave2, Actualizado) VALUES
 (30, 'BOT1', 'Botella 1L', 'BOT', 0, 'UD', 'ENV', 'Envase', 'MX-BOT1', '2026-06-01 10:00'),
 (30, 'CAJ1', 'Caja', 'CAJ', 0, 'UD', 'ENV', 'envase', '', '2026-06-01 10:00'),
 (30, 'VIN1', 'Vino tinto', 'VIN', 0, 'BOT', 'VIN', 'Acabado', NULL, '2026-06-01 10:00'),
 (30, 'OLD1', 'Retirado', '', 1, 'UD', 'VIN', 'Acabado', NULL, '2026-06-01 10:00'),
 (30, 'MAT1', 'Materia', '', 0, 'KG', 'MP', 'Materia', NULL, '2026-06-01 10:00'),
 (31, 'VIN1', 'Otra empresa', '', 0, 'UD', 'VIN', 'Acabado', NULL, '2026-06-01 10:00');
INSERT INTO ProductosUnidadesMed (Empresa, Producto, UnidadMedida, CantPorEnvase, EAN) VALUES
 (30, 'VIN1', 'CAJA6', 6.000049, '8400000000017'),
 (30, 'VIN1', 'PALET', 600, NULL),
 (30, 'BOT1', 'PACK', 12, '8400000000024');
INSERT INTO Clientes (Empresa, Codigo, Nombre, Estatus, Comentario, DirFiscal1, CPostal, Poblacion, Telefono1, Fax,
  Actualizado) VALUES
 (30, 700, 'Bodegas Norte', 0, 'Cliente de prueba', 'Calle Mayor 1', '26001', 'Logroño', '941000000', '941000001',
  '2026-06-01 10:00'),
 (30, 701, 'Cliente antiguo', 0, '', '', '', '', '', '', '2001-01-01 00:00');
INSERT INTO Proveedores (Empresa, Codigo, Nombre, Estatus, Comentario, DirFiscal1, CPostal, Poblacion, Estado,
  Actualizado) VALUES
 (30, 400, 'Vidrios SA', 0, 'Botellas', 'Polígono 3', '01001', 'Vitoria', 'Álava', '2026-06-01 10:00');
)SQL";

class MecaluxMasterExportTest : public test::DataDatabaseTest<MecaluxMasterExportTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("wh_masters"), QString::fromUtf8(kMasters));
        s_wms = new test::WmsDatabase();
    }
    static void TearDownTestSuite()
    {
        delete s_wms;
        s_wms = nullptr;
        DataDatabaseTest::TearDownTestSuite();
    }
    void SetUp() override
    {
        DataDatabaseTest::SetUp();
        ASSERT_TRUE(m_folders.IsValid());
        s_wms->clear();
        m_scope = std::make_unique<test::WmsStandInScope>(s_wms->name());
        m_params = DefaultParametros({QStringLiteral("S1"), QStringLiteral("Envase,envase,Acabado"), QString()});
        m_params.Empresas = m_params.PedidosCompra = m_params.Recepciones = m_params.CierresPedidosCompra = false;
        m_params.AlbaranesVenta = m_params.Expediciones = m_params.Palets = m_params.MovimientosAlmacen = false;
        m_params.NotificarErrores = false;
        m_params.Modo = 1;
    }
    void TearDown() override { m_scope.reset(); }
    // One run with the objects of the program.
    void runOnce(TmxRun &run)
    {
        TmxObjetos objects(run, {1, QStringLiteral("Empresa Uno")}, QString());
        ASSERT_TRUE(run.Run());
    }
    QString storedDate(const QString &subject)
    {
        return TfwApplicationRegistry(SyncDatesKey()).ReadString(SyncDateValueName(subject), QString());
    }

    test::WarehouseRunFolders m_folders;
    std::unique_ptr<test::WmsStandInScope> m_scope;
    TmxParametros m_params;
    static inline test::WmsDatabase *s_wms = nullptr;
};

TEST_F(MecaluxMasterExportTest, ProductsCustomersAndSuppliersWithTheirParentsAndOneQueueRowEach)
{
    s_wms->addItemLogTrigger();
    TmxRun run(m_params);
    runOnce(run);

    const auto items = s_wms->rows(QStringLiteral("ITM01"),
        {"Id", "ItemCode", "Description", "ShortDesc", "UoMCode", "ItmTypeCode", "ItmFamilyCode", "LogPrfCode",
            "RecPrfCode", "ShpPrfCode", "CstAtt01", "Operation"});
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].mid(1),
        QStringList({"BOT1", "Botella 1L", "BOT", "UD", "Envase", "ENV", "Log_Prf_Envasado", "Rec_Prf_Envasado",
            "Shp_Prf_Envasado", "MX-BOT1", "S"}));
    // Another case of the word is not packaging; an empty own code sends the code.
    EXPECT_EQ(items[1].mid(1),
        QStringList({"CAJ1", "Caja", "CAJ", "UD", "envase", "ENV", "Log_Prf_ProductoAcabado", "Rec_Prf_ProductoAcabado",
            "Shp_Prf_ProductoAcabado", "CAJ1", "S"}));
    EXPECT_EQ(items[2][1], QStringLiteral("VIN1"));
    EXPECT_EQ(items[2][10], QStringLiteral("VIN1"));

    const auto units
        = s_wms->rows(QStringLiteral("ITM01CONVERSIONSV2"), {"IdParent", "CnvUoMCode", "CnvQuantity", "CnvAliCode"});
    ASSERT_EQ(units.size(), 3u);
    EXPECT_EQ(units[0][0], items[0][0]);
    EXPECT_EQ(units[0][1], QStringLiteral("PACK"));
    EXPECT_EQ(units[1][0], items[2][0]);
    EXPECT_EQ(units[1][1], QStringLiteral("CAJA6"));
    EXPECT_EQ(units[1][2].toDouble(), 6.0); // four decimals
    EXPECT_EQ(units[2][0], items[2][0]);

    const auto customers = s_wms->rows(QStringLiteral("ACC01"),
        {"AccountCode", "Name", "Description", "AddLine01", "AddZipCode", "AddCity", "CntPhone", "CntFax"});
    ASSERT_EQ(customers.size(), 2u); // the first run starts from the default date
    EXPECT_EQ(customers[0],
        QStringList({"700", "Bodegas Norte", "Cliente de prueba", "Calle Mayor 1", "26001", "Logroño", "941000000",
            "941000001"}));
    const auto suppliers = s_wms->rows(QStringLiteral("SUP01"),
        {"SupplierCode", "SupplierName", "Description", "ShiAddLine01", "ShiAddZipCode", "ShiAddCity", "ShiAddState"});
    ASSERT_EQ(suppliers.size(), 1u);
    EXPECT_EQ(suppliers[0], QStringList({"400", "Vidrios SA", "Botellas", "Polígono 3", "01001", "Vitoria", "Álava"}));

    const auto queue = s_wms->rows(QStringLiteral("INPUTQUEUE"), {"Message", "Batch"});
    ASSERT_EQ(queue.size(), 3u);
    EXPECT_EQ(queue[0][0], QStringLiteral("ITM01"));
    EXPECT_EQ(queue[1][0], QStringLiteral("ACC01"));
    EXPECT_EQ(queue[2][0], QStringLiteral("SUP01"));
    EXPECT_EQ(s_wms->rows(QStringLiteral("ITM01"), {"Batch"})[0][0], queue[0][1]);

    // Only changes since: nothing left to send writes no queue row, and the dates move.
    s_wms->clear();
    TmxRun next(m_params);
    runOnce(next);
    EXPECT_EQ(s_wms->rowCount(QStringLiteral("INPUTQUEUE")), 0);
    EXPECT_EQ(s_wms->rowCount(QStringLiteral("ACC01")), 0);
    EXPECT_EQ(storedDate(SubjectClientes), storedDate(SubjectProductos));
    EXPECT_FALSE(storedDate(SubjectClientes).isEmpty());
}

TEST_F(MecaluxMasterExportTest, AStepFailingHalfWayLeavesNothingAndTheNextStepRuns)
{
    // The second product is refused by the warehouse.
    s_wms->refuseRowsOf(QStringLiteral("ITM01"), QStringLiteral("ItemCode"), QStringLiteral("CAJ1"));
    TmxRun run(m_params);
    runOnce(run);
    EXPECT_EQ(s_wms->rowCount(QStringLiteral("ITM01")), 0);
    EXPECT_EQ(s_wms->rowCount(QStringLiteral("ITM01CONVERSIONSV2")), 0);
    EXPECT_TRUE(storedDate(SubjectProductos).isEmpty());
    EXPECT_EQ(s_wms->rowCount(QStringLiteral("ACC01")), 2);
    const auto queue = s_wms->rows(QStringLiteral("INPUTQUEUE"), {"Message"});
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_EQ(queue[0][0], QStringLiteral("ACC01"));
    EXPECT_FALSE(storedDate(SubjectClientes).isEmpty());
}

TEST_F(MecaluxMasterExportTest, TheOpenCompanyIsSent)
{
    m_params.Productos = m_params.Clientes = m_params.Proveedores = false;
    m_params.Empresas = true;
    TmxRun run(m_params);
    runOnce(run);
    const auto owners = s_wms->rows(QStringLiteral("OWN01"), {"OwnerCode", "Description", "Operation"});
    ASSERT_EQ(owners.size(), 1u);
    EXPECT_EQ(owners[0], QStringList({"1", "Empresa Uno", "S"}));
    EXPECT_EQ(s_wms->rows(QStringLiteral("INPUTQUEUE"), {"Message"}), std::vector<QStringList>({{"OWN01"}}));
}

} // namespace
} // namespace talvo::warehouse
