// A warehouse run that loses the warehouse's interface tables half-way (the
// tests' stand-in): the company is sent, and when the customers' step
// begins the run's connection to the warehouse is cut. The run says so in
// its list, in Spanish; the company's rows are whole, no customer row is
// left and the customers' date stays; the next run sends the customers.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "framework/data/fwRegist.h"
#include "framework/data/fwSession.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/WarehouseBuilders.h"
#include "tests/support/WarehouseStandIn.h"
#include "warehouse/MecaluxConfiguracion.h"
#include "warehouse/MecaluxMaestros.h"
#include "warehouse/MecaluxRun.h"

namespace talvo::endtoend {
namespace {

using warehouse::TmxRun;

class WarehouseLinkLostTest : public test::DataDatabaseTest<WarehouseLinkLostTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("e2e_warehouse_link_lost"));
        for (const int code : {700, 701})
            test::writeCustomer(*s_db, {.company = 30, .code = code, .name = QStringLiteral("Cliente %1").arg(code)});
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
        m_scope = std::make_unique<test::WmsStandInScope>(s_wms->name());
        m_params = warehouse::DefaultParametros({QStringLiteral("S1"), QStringLiteral("Acabado"), QString()});
        m_params.Productos = m_params.Proveedores = m_params.PedidosCompra = m_params.Recepciones = false;
        m_params.CierresPedidosCompra = m_params.AlbaranesVenta = m_params.Expediciones = m_params.Palets = false;
        m_params.MovimientosAlmacen = m_params.NotificarErrores = false;
        m_params.Empresas = m_params.Clientes = true;
        m_params.Modo = 1;
        m_params.RegistrosLog = 100;
        m_ownConnections = wmsConnections();
    }
    void TearDown() override { m_scope.reset(); }
    // One run; `onMessage` sees each message as the list gets it.
    QStringList runOnce(const std::function<void(const QString &)> &onMessage = {})
    {
        TmxRun run(m_params);
        run.OnMessagesChanged = [&run, &onMessage] {
            if (onMessage)
                onMessage(run.Messages().last().Proceso);
        };
        {
            warehouse::TmxObjetos objects(run, {1, QStringLiteral("Empresa Uno")}, QString());
            EXPECT_TRUE(run.Run());
        }

        QStringList out;
        for (const warehouse::TmxMensajeLista &m : run.Messages())
            out << m.Proceso;
        return out;
    }
    // Cuts every connection of the run to the warehouse's database (the
    // ones there before the run are the test's own).
    void cutTheWarehouse()
    {
        QSqlQuery query(s_db->connection());
        ASSERT_TRUE(query.exec(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity"
                                              " WHERE datname = '%1' AND NOT pid = ANY (ARRAY[%2]::int[])")
                                   .arg(s_wms->name(), m_ownConnections.join(u','))));
    }
    // The test's own connections to the warehouse's database.
    QStringList wmsConnections()
    {
        s_wms->rowCount(QStringLiteral("INPUTQUEUE"));
        QSqlQuery query(s_db->connection());
        query.exec(QStringLiteral("SELECT pid FROM pg_stat_activity WHERE datname = '%1'").arg(s_wms->name()));
        QStringList out;
        while (query.next())
            out << query.value(0).toString();
        return out;
    }
    QString storedDate(const QString &subject)
    {
        return TfwApplicationRegistry(warehouse::SyncDatesKey())
            .ReadString(warehouse::SyncDateValueName(subject), QString());
    }

    test::WarehouseRunFolders m_folders;
    QStringList m_ownConnections;
    std::unique_ptr<test::WmsStandInScope> m_scope;
    warehouse::TmxParametros m_params;
    static inline test::WmsDatabase *s_wms = nullptr;
};

TEST_F(WarehouseLinkLostTest, TheRunSaysSoAndTheNextSendsTheRest)
{
    const QStringList lost = runOnce([this](const QString &message) {
        if (message.startsWith(QStringLiteral("Exportando clientes")))
            cutTheWarehouse();
    });
    // The step's failure is in the list, between its start and the run's end.
    ASSERT_GE(lost.size(), 3);
    EXPECT_EQ(lost.at(lost.size() - 3), QStringLiteral("Exportando clientes...")) << lost.join(u'\n').toStdString();
    EXPECT_EQ(lost.at(lost.size() - 2), QStringLiteral("Se ha perdido la conexión con el servidor de base de datos."));
    EXPECT_EQ(s_wms->rows(QStringLiteral("OWN01"), {"OwnerCode"}), std::vector<QStringList>({{"1"}}));
    EXPECT_EQ(s_wms->rowCount(QStringLiteral("ACC01")), 0);
    EXPECT_EQ(s_wms->rows(QStringLiteral("INPUTQUEUE"), {"Message"}), std::vector<QStringList>({{"OWN01"}}));
    EXPECT_TRUE(storedDate(warehouse::SubjectClientes).isEmpty());

    const QStringList next = runOnce();
    EXPECT_EQ(s_wms->rows(QStringLiteral("ACC01"), {"AccountCode"}), std::vector<QStringList>({{"700"}, {"701"}}));
    EXPECT_EQ(s_wms->rows(QStringLiteral("INPUTQUEUE"), {"Message"}),
        std::vector<QStringList>({{"OWN01"}, {"OWN01"}, {"ACC01"}}));
    EXPECT_FALSE(storedDate(warehouse::SubjectClientes).isEmpty());
}

} // namespace
} // namespace talvo::endtoend
