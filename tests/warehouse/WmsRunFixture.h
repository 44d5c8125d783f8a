#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <memory>

#include "framework/data/fwRegist.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/WarehouseBuilders.h"
#include "tests/support/WarehouseStandIn.h"
#include "warehouse/MecaluxConfiguracion.h"
#include "warehouse/MecaluxMaestros.h"
#include "warehouse/MecaluxRun.h"

namespace talvo::test {

// Whole runs: a program database with `Suite::kFixture` (PostgreSQL rows),
// one stand-in warehouse emptied before each test, the registry and the
// state folder in a folder of the test's own, the log in "run.log" there.
// The parameters send nothing until a test switches its exchanges on.
template<class Suite> class WmsRunFixture : public DataDatabaseTest<Suite> {
protected:
    using Base = DataDatabaseTest<Suite>;
    static void SetUpTestSuite()
    {
        // kFixture is decoded as UTF-8, so its rows may hold accented text; kDatabase is taken as
        // Latin-1.
        Base::OpenDatabase(QString::fromLatin1(Suite::kDatabase), QString::fromUtf8(Suite::kFixture));
        s_wms = new WmsDatabase();
    }
    static void TearDownTestSuite()
    {
        delete s_wms;
        s_wms = nullptr;
        Base::TearDownTestSuite();
    }
    void SetUp() override
    {
        Base::SetUp();
        // A fatal failure here leaves SetUp at once with m_scope still null, which the reset() in
        // TearDown accepts.
        ASSERT_TRUE(m_folders.IsValid());
        s_wms->clear();
        m_scope = std::make_unique<WmsStandInScope>(s_wms->name());
        m_params = warehouse::DefaultParametros({QStringLiteral("S1"), QStringLiteral("Acabado"), QString()});
        // The defaults have exchanges switched on, so a switch missing from these lines could
        // bring its exchange into tests that never asked for it.
        m_params.Productos = m_params.Empresas = m_params.Clientes = m_params.Proveedores = false;
        m_params.PedidosCompra = m_params.Recepciones = m_params.CierresPedidosCompra = false;
        m_params.AlbaranesVenta = m_params.Expediciones = m_params.Palets = m_params.MovimientosAlmacen = false;
        m_params.NotificarErrores = false;
        m_params.Modo = 1;
    }
    void TearDown() override { m_scope.reset(); }
    QString logFile() const { return m_folders.FilePath(QStringLiteral("run.log")); }
    QString log() const
    {
        // A log that does not exist reads as an empty string, so a test cannot tell it from an
        // empty file.
        QFile f(logFile());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    static void setDate(const QString &subject, const QString &date)
    {
        TfwApplicationRegistry(warehouse::SyncDatesKey()).WriteString(warehouse::SyncDateValueName(subject), date);
    }
    static QString storedDate(const QString &subject)
    {
        return TfwApplicationRegistry(warehouse::SyncDatesKey())
            .ReadString(warehouse::SyncDateValueName(subject), QString());
    }

    WarehouseRunFolders m_folders;
    std::unique_ptr<WmsStandInScope> m_scope;
    warehouse::TmxParametros m_params;
    // Static in a template: each Suite has a pointer of its own, so suites never share a warehouse
    // object.
    static inline WmsDatabase *s_wms = nullptr;
};

} // namespace talvo::test
