// The sends to the shops' point-of-sale manager and to the handheld devices
// walked from the menu of a new installation at 1280x800: "Enviar a TPV's"
// with its folder, choices and manager address typed and picked, the files
// written and the trigger block received by a local listener standing in
// for the manager; "Enviar a vOdu" with its folder and devices typed, the
// CSV files in both devices' folders and a script started in the handheld
// program's place. The product and the customer are written by SQL on the
// test's connection, as no window of the first start makes them.
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTcpServer>
#include <QTemporaryDir>

#include "framework/data/fwRegist.h"
#include "pos/ui/kvTP010.h"
#include "pos/ui/kvTP011.h"
#include "shell/core/ProgramStart.h"
#include "tests/endtoend/FreshProgram.h"
#include "tests/support/TcpReceive.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

using pos::TkvTP010;
using pos::TkvTP011;

class PosSendWalkTest : public FreshProgramTest {
protected:
    void SetUp() override
    {
        // The shop chain's entries show under their installation setting.
        {
            TfwApplicationRegistry registry(InstallationKey());
            registry.WriteInteger(QStringLiteral("VentasTiendas"), 1);
        }
        FreshProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_files.isValid());
        exec(QStringLiteral(
            "INSERT INTO Productos (Empresa, Codigo, Nombre, TipoIVA, GrupoContable, TCCosteEstandard, TCDto1,"
            " TCDto2, TCRecargo1, TCRecargo2, IPV, UltimoCoste, TVTarifaVenta, TVMargen, TVBaseCalculo, TVRedondeo,"
            " Estatus, Bloqueado, DimVariantes, CantPorEnvase, PermiteDtoClieProd, PermiteComision, AvisaFaltaStock,"
            " EnviarATPV, FechaAlta, Actualizado) VALUES (1, 'PAN', 'Pan', 'GENERAL', 'MERC', 0, 0, 0, 0, 0, 0, 0.8,"
            " 1.25, 0, 0, 3, 0, 0, 0, 1, 1, 1, 0, 1, LOCALTIMESTAMP(3), LOCALTIMESTAMP(3))"));
        exec(QStringLiteral(
            "INSERT INTO Clientes (Empresa, Codigo, Nombre, FormaPago, Estatus, Bloqueado, FacturarA, TipoNIF,"
            " TTelefono3, AplicarIPV, Actualizado, EnviarATPV, Poblacion) VALUES (1, 21, 'Bar Centro', 'CONTADO', 0,"
            " 0, 21, 1, 6, 0, LOCALTIMESTAMP(3), 1, 'Xativa')"));
    }
    QString path(const QString &name) const { return m_files.filePath(name); }

    QTemporaryDir m_files;
};

// "Enviar a TPV's": customers and products "Todos", the folder, server and
// port typed; "Aceptar" writes Clients.txt and Articles.txt, sends the
// 1024-byte block to the listener, says "Envio Finalizado." and closes.
TEST_F(PosSendWalkTest, SendsToTheShopsManagerFromTheMenu)
{
    QTcpServer manager;
    ASSERT_TRUE(manager.listen(QHostAddress::LocalHost));
    auto *w = fromMenu<TkvTP010>(QStringLiteral("TP010"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Enviar a TPV's"));
    const QPointer<TkvTP010> guard(w);
    ASSERT_TRUE(test::typeIntoSheet(w->DataSheet(), QStringLiteral("Carpeta"), m_files.path()));
    ASSERT_TRUE(
        test::typeIntoSheet(w->DataSheet(), QStringLiteral("Servidor IPV Manager"), QStringLiteral("127.0.0.1")));
    ASSERT_TRUE(test::typeIntoSheet(
        w->DataSheet(), QStringLiteral("Puerto IPV Manager"), QString::number(manager.serverPort())));
    // The lists are picked last, the lower one first: a click where a
    // dropped list was, straight after the pick, is dropped too.
    ASSERT_TRUE(test::pickInSheet(w->DataSheet(), QStringLiteral("Productos"), QStringLiteral("Todos")));
    ASSERT_TRUE(test::pickInSheet(w->DataSheet(), QStringLiteral("Clientes"), QStringLiteral("Todos")));
    shot("enviar_a_tpvs");
    m_messages.answer(TfwScriptedMessages::enter());
    ASSERT_TRUE(test::clickButton(w->btnStart()));
    test::waitUntil([guard] { return guard.isNull(); });
    test::settle();
    noErrors("enviar");

    QStringList told;
    for (const TfwMessageRequest &box : m_messages.messages.mid(m_startMessages))
        told << box.text;
    EXPECT_EQ(told, QStringList {QStringLiteral("Envio Finalizado.")});
    QFile clients(path(QStringLiteral("Clients.txt")));
    ASSERT_TRUE(clients.open(QIODevice::ReadOnly));
    EXPECT_EQ(clients.readAll(), QByteArray("21|Bar Centro||||Xativa||||\r\n"));
    QFile articles(path(QStringLiteral("Articles.txt")));
    ASSERT_TRUE(articles.open(QIODevice::ReadOnly));
    EXPECT_TRUE(articles.readAll().startsWith("PAN|Pan||1.25|"));

    const QByteArray block = test::receiveFromFirstPeer(manager);
    EXPECT_EQ(block.size(), 1024);
    EXPECT_EQ(block.left(1), QByteArray("4"));
}

// "Enviar a vOdu": the folder and two devices typed; "Aceptar" writes the
// CSV files for device 1, copies them for device 2, starts the folder's
// program (a script here) and closes.
TEST_F(PosSendWalkTest, SendsToTheHandheldDevicesFromTheMenu)
{
    const QString mark = path(QStringLiteral("arrancado"));
    {
        QFile script(path(QStringLiteral("vOduPC.exe")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\necho ok > '%1'\n").arg(mark).toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    auto *w = fromMenu<TkvTP011>(QStringLiteral("TP011"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Enviar a vOdu"));
    const QPointer<TkvTP011> guard(w);
    ASSERT_TRUE(test::typeIntoSheet(w->DataSheet(), QStringLiteral("Carpeta Destino"), m_files.path()));
    ASSERT_TRUE(test::typeIntoSheet(w->DataSheet(), QStringLiteral("Número de Dispositivos"), QStringLiteral("2")));
    shot("enviar_a_vodu");
    ASSERT_TRUE(test::clickButton(w->btnStart()));
    test::waitUntil([guard] { return guard.isNull(); });
    test::settle();
    noErrors("enviar");

    for (const char *device : {"001out", "002out"}) {
        const QDir folder(path(QLatin1String(device)));
        EXPECT_EQ(folder.entryList({QStringLiteral("*.csv")}, QDir::Files).size(), 11) << device;
        QFile customers(folder.filePath(QStringLiteral("Clientes.csv")));
        ASSERT_TRUE(customers.open(QIODevice::ReadOnly)) << device;
        EXPECT_TRUE(customers.readAll().startsWith("21;;Bar Centro;;;Xativa;")) << device;
    }
    EXPECT_TRUE(test::waitUntil([&mark] { return QFile::exists(mark); }, 60000));
}

} // namespace
} // namespace talvo::endtoend
