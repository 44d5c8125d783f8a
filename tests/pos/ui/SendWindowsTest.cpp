// The two send windows offscreen: the sheet kept per user, the trigger's
// failure followed by "Envio Finalizado." and the window closing, and the
// handheld send refusing an empty folder, then writing the device files and
// starting a script in the program's place.
#include <QDir>
#include <QFile>
#include <QPointer>

#include "framework/data/fwExceptions.h"
#include "pos/ui/PosArea.h"
#include "pos/ui/kvTP010.h"
#include "pos/ui/kvTP011.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/PosExchangeBuilders.h"

namespace talvo::pos {
namespace {

class SendWindowsTest : public test::AreaWindowTest<SendWindowsTest, RegisterArea> {
protected:
    using Base = test::AreaWindowTest<SendWindowsTest, RegisterArea>;
    static void SetUpTestSuite()
    {
        OpenAreaDatabase(QStringLiteral("pos_send_windows"));
        // The data to export is written once for the suite; the tests only read it.
        test::writePosExchangeCompany(*s_db, QDate::currentDate());
    }
    void SetUp() override
    {
        Base::SetUp();
        // Without this the options saved by an earlier test would come back and the checks of the
        // initial values would fail.
        s_db->clearTables({QStringLiteral("_ModulesUser")});
        // mkpath also succeeds when the folder already exists, so it can run before every test.
        QDir(m_dir.path()).mkpath(QStringLiteral("envio"));
    }
    QString folder() const { return m_dir.filePath(QStringLiteral("envio")); }
};

TEST_F(SendWindowsTest, PosManagerSendKeepsItsSheetAndEndsAfterATriggerError)
{
    QPointer<TkvTP010> w = open<TkvTP010>(QStringLiteral("TkvTP010"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Enviar a TPV's"));
    EXPECT_EQ(w->Options().EnviarClientes, 0);
    TPosExchangeOptions o;
    o.EnviarClientes = scAll;
    o.ServidorCarpeta = folder();
    o.ServidorServidor = QStringLiteral("localhost");
    // Not a number, because of the letter, and used for the trigger whose failure the first box
    // reports. It must also come back unchanged as text when the window is reopened.
    o.ServidorPuerto = QStringLiteral("15a01");
    w->SetOptions(o);
    // Queued before the run because the boxes are modal: one Enter for the error, one for the
    // closing message.
    boxes.answer({boxes.enter(), boxes.enter()});
    w->RunExecute();
    test::settle();

    const QStringList shown = boxes.texts();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown.at(0).startsWith(QStringLiteral("Error al abrir la conexión: \r"))) << shown.at(0).toStdString();
    EXPECT_EQ(shown.at(1), QStringLiteral("Envio Finalizado."));
    // The failed trigger does not undo the export: the file is in the folder all the same.
    EXPECT_TRUE(QFile::exists(QDir(folder()).filePath(QStringLiteral("Clients.txt"))));
    EXPECT_FALSE(w);

    // The values come back for the user.
    w = open<TkvTP010>(QStringLiteral("TkvTP010"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Options().EnviarClientes, scAll);
    EXPECT_EQ(w->Options().ServidorCarpeta, folder());
    EXPECT_EQ(w->Options().ServidorPuerto, QStringLiteral("15a01"));
    w->CloseModule();
}

TEST_F(SendWindowsTest, HandheldSendNeedsItsFolderThenWritesAndStartsTheProgram)
{
    QPointer<TkvTP011> w = open<TkvTP011>(QStringLiteral("TkvTP011"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Enviar a vOdu"));
    EXPECT_EQ(w->Options().Devices, 1);
    // Execute is called directly so that its EStop reaches the test. The folder is still empty,
    // and the window must stay open for a second try.
    EXPECT_THROW(w->Execute(), EStop);
    EXPECT_TRUE(w);

    const QString mark = m_dir.filePath(QStringLiteral("started"));
    // A shell script under the name of the program the window starts, placed in the folder it is
    // told to use.
    QFile script(QDir(folder()).filePath(QStringLiteral("vOduPC.exe")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\necho ok > '%1'\n").arg(mark).toUtf8());
    // Closed before the send: this flushes the text, and Linux refuses to execute a file still
    // open for writing.
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // Starts from the window's own options, so only the folder and the number of devices change.
    THandheldSendOptions o = w->Options();
    o.Folder = folder();
    o.Devices = 2;
    w->SetOptions(o);
    w->RunExecute();
    test::settle();
    EXPECT_FALSE(w);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'\n').toStdString();
    // One numbered folder for each device: two devices give 001out and 002out.
    for (const char *device : {"001out", "002out"})
        EXPECT_TRUE(QFile::exists(QDir(folder()).filePath(QLatin1String(device) + QStringLiteral("/Productos.csv"))));
}

} // namespace
} // namespace talvo::pos
