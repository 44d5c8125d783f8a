// The parameter window and the run window offscreen with scripted boxes:
// the defaults of a new user, the configuration report stopping a start,
// the audit switch off while a run window starts and back on every way out,
// a pass never entered again while a box of the run is up, the close
// question in scheduled mode, and the mail password stored sealed.
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include "framework/data/fwRegist.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwUserStore.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/util/fwException.h"
#include "framework/util/fwExecut.h"
#include "shell/core/SessionState.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/framework/forms/ui/UiTestSupport.h"
#include "tests/support/StoreWindowSession.h"
#include "tests/support/WarehouseStandIn.h"
#include "warehouse/MecaluxConfiguracion.h"
#include "warehouse/MecaluxRun.h"
#include "warehouse/ui/WarehouseArea.h"
#include "warehouse/ui/kvPR910.h"
#include "warehouse/ui/kvPR910L.h"

namespace talvo::warehouse {
namespace {

// The tests share one path: open() creates the parameter window, quiet() brings it to a state that
// can start, and Execute() checks the sheet and creates a run window, whose CreateObjects hook
// lets a test put its own code in a step. Boxes land in the scripted list, where their texts can
// be checked.
class PR910WindowTest : public test::DataConnectionTest<PR910WindowTest> {
protected:
    static void SetUpTestSuite()
    {
        RegisterArea();
        OpenDatabase(QStringLiteral("warehouse_pr910"));
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        DataConnectionTest::SetUp();
        // The state folder and the registry file are process-wide settings. They are set before
        // the session and any window exist, so that what those write lands in this test's folder,
        // and TearDown has to undo them.
        qputenv("XDG_STATE_HOME", m_dir.filePath(QStringLiteral("state")).toUtf8());
        TfwApplicationRegistry::SetStorageFile(m_dir.filePath(QStringLiteral("registro.ini")));
        m_session = std::make_unique<test::TStoreWindowSession>(m_dir.path(), *s_db, m_conn.get());
        // Auditing starts switched on, so that a false seen during a run can only mean that the
        // run window's start switched it off.
        State().SetAuditDataChanges(true);
        // The run's objects are not what these tests look at.
        TkvPR910L::SetCreateObjects([](TkvPR910L &, TmxRun &) {});
    }
    void TearDown() override
    {
        // The hook is static and outlives the test; an empty one brings back the program's own
        // objects.
        TkvPR910L::SetCreateObjects({});
        // The session was built on the raw pointer of m_conn, so it goes before the base class
        // tears down.
        m_session.reset();
        State().SetAuditDataChanges(false);
        TfwApplicationRegistry::SetStorageFile(QString());
        qunsetenv("XDG_STATE_HOME");
        DataConnectionTest::TearDown();
    }
    TkvPR910 *open() { return test::OpenTestModule<TkvPR910>(QStringLiteral("TkvPR910")); }
    // Every exchange off, the mail set: a configuration that starts.
    void quiet(TkvPR910 *w, int modo)
    {
        // NotificarErrores belongs in the list: with it on, as in the defaults, empty mail
        // settings stop the start.
        for (const char *name :
            {"Productos", "Empresas", "Clientes", "Proveedores", "PedidosCompra", "Recepciones", "CierresPedidosCompra",
                "AlbaranesVenta", "Expediciones", "Palets", "MovimientosAlmacen", "NotificarErrores"})
            w->Node(QLatin1String(name))->SetValue(0);
        // Modo 1 makes a single pass with no timer; Modo 0 also passes at once and then repeats on
        // a timer.
        w->Node(QStringLiteral("Modo"))->SetValue(modo);
    }
    QString log() const
    {
        QFile f(WarehouseLogFileName());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // Boxes are recorded in messages; answer() queues the replies in order, and onMessage runs
    // while a box is up.
    TfwScriptedMessages boxes;
    QTemporaryDir m_dir;
    std::unique_ptr<test::TStoreWindowSession> m_session;
};

TEST_F(PR910WindowTest, ANewUserSeesTheDefaultsWithEveryExchangeOn)
{
    TkvPR910 *w = open();
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Enlace Mecalux"));
    EXPECT_EQ(w->btnUser()->text(), QStringLiteral("Ver logs"));
    EXPECT_TRUE(w->btnUser()->isVisibleTo(w));
    EXPECT_EQ(w->btnStart()->text(), QStringLiteral("Iniciar..."));
    EXPECT_TRUE(w->btnStart()->isVisibleTo(w)) << "the run starts from it";
    const TmxParametros p = w->ReadSheet();
    // Three of the twelve switches that quiet() clears stand for them all.
    EXPECT_TRUE(p.Productos && p.Recepciones && p.NotificarErrores);
    EXPECT_EQ(p.Intervalo, 60);
    EXPECT_EQ(p.RegistrosLog, 1000);
    EXPECT_EQ(p.TipoPaletTalvoEur2, QStringLiteral("1/2 PALET"));
    EXPECT_EQ(w->Node(QStringLiteral("TipoEnvio"))->GetDisplayText(), QStringLiteral("Solo actualizaciones"));
    EXPECT_EQ(w->Node(QStringLiteral("RegistrosLog"))->GetCaption(), QStringLiteral("Número registros log"));
    w->Free();
}

TEST_F(PR910WindowTest, AFailedCheckShowsTheReportAndStartsNothing)
{
    TkvPR910 *w = open();
    w->Execute(); // the defaults leave the mail empty
    ASSERT_EQ(boxes.messages.size(), 1);
    // The start and the end of the text are checked apart, which pins the header and the last
    // finding but leaves room for others between them.
    EXPECT_TRUE(boxes.messages.first().text.startsWith(ConfigurationReportHeader()));
    EXPECT_TRUE(boxes.messages.first().text.endsWith(
        QStringLiteral("Parámetros de correo: Obligatorios para la notificación de errores.")));
    EXPECT_TRUE(w->RunWindows().isEmpty());
    w->Free();
}

TEST_F(PR910WindowTest, TheRunWindowStartsWithoutAuditingAndTheSwitchComesBack)
{
    // Collects two readings of the switch: one when the run's objects are created, one inside the
    // export step. In Modo 1 the pass takes place within Execute(), so both are there when it
    // returns.
    QList<bool> auditing;
    TkvPR910L::SetCreateObjects([&auditing](TkvPR910L &, TmxRun &run) {
        auditing << Session().Values().AuditDataChanges;
        run.SetStep(TmxPaso::ExportCompanies, [&auditing] { auditing << Session().Values().AuditDataChanges; });
    });
    TkvPR910 *w = open();
    quiet(w, 1);
    // With every other exchange off, this is what makes the pass reach the ExportCompanies step.
    w->Node(QStringLiteral("Empresas"))->SetValue(1);
    w->Execute();
    ASSERT_EQ(w->RunWindows().size(), 1);
    EXPECT_EQ(auditing, QList<bool>({false, false}));
    EXPECT_TRUE(Session().Values().AuditDataChanges);
    TkvPR910L *run = w->RunWindows().first();
    EXPECT_EQ(run->ModuleCaption(), QStringLiteral("Importación/Exportación Mecalux"));
    EXPECT_EQ(run->Messages()->RecordCount(), 2);
    EXPECT_FALSE(run->Timer());
    EXPECT_TRUE(log().contains(QStringLiteral("Fin del proceso de importación/exportación con Mecalux")));

    // A warehouse that cannot be reached: shown by the caller, no window
    // left to run on a timer, the switch back on all the same.
    TkvPR910L::SetCreateObjects(
        [](TkvPR910L &, TmxRun &) { throw EfwException(QStringLiteral("No se puede conectar con el almacén")); });
    quiet(w, 0);
    // Called directly, Execute() lets the exception through to the caller, unlike a click on the
    // button, where the framework turns it into a box.
    EXPECT_THROW(w->Execute(), EfwException);
    test::settle();
    // The one window left is that of the first, successful start; the failed start adds none.
    EXPECT_EQ(w->RunWindows().size(), 1);
    EXPECT_TRUE(Session().Values().AuditDataChanges);
    // Closing the parameter window takes its run windows, without asking.
    QPointer<TkvPR910L> guard(run);
    w->Free();
    test::settle();
    // QPointer turns null when its object is destroyed, so this check does not touch the deleted
    // window through run.
    EXPECT_TRUE(guard.isNull());
    EXPECT_TRUE(boxes.messages.isEmpty());
}

TEST_F(PR910WindowTest, AWarehouseThatIsDownShowsTheDriversErrorAndRunsNothing)
{
    // The hook set in SetUp creates nothing, so with it in place no connection would be tried and
    // the start could not fail.
    TkvPR910L::SetCreateObjects({}); // the program's own objects
    const test::WmsStandInScope missing(QStringLiteral("wms_no_existe"));
    TkvPR910 *w = open();
    quiet(w, 0);
    w->Node(QStringLiteral("Empresas"))->SetValue(1);
    w->btnStart()->click(); // the framework shows what went wrong
    test::settle();
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_TRUE(boxes.messages.first().text.startsWith(
        QStringLiteral("No se puede conectar con la base de datos del almacén automático: ")))
        << boxes.messages.first().text.toStdString();
    // The database name comes from the driver's part of the message, which shows that the cause is
    // passed on after the fixed prefix.
    EXPECT_TRUE(boxes.messages.first().text.contains(QStringLiteral("wms_no_existe")));
    EXPECT_TRUE(w->RunWindows().isEmpty());
    // The connection fails before the run writes its opening line, so the log shows no run that
    // began.
    EXPECT_FALSE(log().contains(QStringLiteral("Inicio del proceso")));
    EXPECT_TRUE(Session().Values().AuditDataChanges);
    w->Free();
}

TEST_F(PR910WindowTest, ATimedPassNeverEntersARunHeldByABox)
{
    // Counts entries into the step. Execute() makes the first pass and raises the count to 1; the
    // step's box then makes the timer fire. If that let a second pass in, the step would show
    // another box, fire again and nest further, so a count still at 1 proves the pass was refused.
    int passes = 0;
    TkvPR910L *window = nullptr;
    TkvPR910L::SetCreateObjects([&](TkvPR910L &w, TmxRun &run) {
        window = &w;
        run.SetStep(TmxPaso::ExportCompanies, [&passes] {
            ++passes;
            ShowSimpleMessage(QStringLiteral("Un aviso del paso"));
        });
    });
    // While the box is up the timer fires.
    boxes.onMessage = [&window](const TfwMessageRequest &) {
        // A direct connection runs the timeout handlers before invokeMethod returns, hence while
        // the box still holds the step. The window is tested because a box may come before the
        // hook has set it.
        if (window)
            QMetaObject::invokeMethod(window->Timer(), "timeout", Qt::DirectConnection);
    };
    TkvPR910 *w = open();
    quiet(w, 0);
    w->Node(QStringLiteral("Empresas"))->SetValue(1);
    w->Execute();
    ASSERT_TRUE(window && window->Timer());
    EXPECT_TRUE(window->Timer()->isActive());
    // Intervalo counts seconds and QTimer milliseconds: the default of 60 gives 60000.
    EXPECT_EQ(window->Timer()->interval(), 60 * 1000);
    EXPECT_EQ(passes, 1);
    // A timed pass afterwards runs.
    boxes.onMessage = {};
    // The count going from 1 to 2 shows that the refusal ends with the held pass and does not
    // block the later ones.
    window->RunTimed();
    EXPECT_EQ(passes, 2);
    w->Free();
}

TEST_F(PR910WindowTest, ClosingInScheduledModeAsks)
{
    TkvPR910 *w = open();
    quiet(w, 0);
    w->Node(QStringLiteral("RegistrosLog"))->SetValue(0);
    // Replaces the 0 that quiet() has just set, so this first window is a manual one.
    w->Node(QStringLiteral("Modo"))->SetValue(1);
    w->Execute();
    // Manual: closes without a word.
    ASSERT_EQ(w->RunWindows().size(), 1);
    EXPECT_EQ(w->RunWindows().first()->Messages()->RecordCount(), 0); // RegistrosLog 0 shows none
    EXPECT_TRUE(w->RunWindows().first()->CloseModule());
    test::settle();
    EXPECT_TRUE(boxes.messages.isEmpty());

    EXPECT_TRUE(w->RunWindows().isEmpty());
    quiet(w, 0);
    w->Node(QStringLiteral("RegistrosLog"))->SetValue(5);
    w->Execute();
    ASSERT_EQ(w->RunWindows().size(), 1);
    TkvPR910L *run = w->RunWindows().last();
    // The replies are used up in order: the first CloseModule() gets No and keeps the window, the
    // second gets Yes and closes it.
    boxes.answer({TfwScriptedMessages::result(mrNo), TfwScriptedMessages::result(mrYes)});
    EXPECT_FALSE(run->CloseModule());
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_EQ(boxes.messages.first().text,
        QStringLiteral(
            "Si cierra esta ventana, la importación/exportación con Mecalux no se realizará. ¿Desea Salir?"));
    // The cancellation is logged only once the close is accepted, so a refused one must leave no
    // trace of it.
    EXPECT_FALSE(log().contains(QStringLiteral("El proceso ha sido cancelado")));
    EXPECT_TRUE(run->CloseModule());
    EXPECT_TRUE(log().contains(QStringLiteral("El proceso ha sido cancelado")));
    w->Free();
}

TEST_F(PR910WindowTest, TheMailPasswordIsStoredSealed)
{
    TkvPR910 *w = open();
    w->Node(QStringLiteral("Contrasena"))->SetValue(QStringLiteral("correo-secreto"));
    w->Node(QStringLiteral("Intervalo"))->SetValue(120);
    // The mask does not follow the length of the password: fourteen characters were typed and
    // eight asterisks are shown.
    EXPECT_EQ(w->Node(QStringLiteral("Contrasena"))->GetDisplayText(), QStringLiteral("********"));
    w->SaveUserData();
    // Reads the stored values directly, since the window would give the password back in the clear
    // and hide how it was saved.
    TfwModuleUserStore store(FormsStoreSession(), QStringLiteral("TkvPR910"), CurrentUserId);
    store.Load();
    EXPECT_TRUE(store.ReadString(QStringLiteral("Contrasena"), QString()).startsWith(QStringLiteral("enc1:")));
    EXPECT_EQ(store.ReadInteger(QStringLiteral("Intervalo"), 0), 120);
    w->Free();
    test::settle();
    TkvPR910 *again = open();
    // A second window has only the stored values to go by, so getting the plain text here proves
    // that the sealed one can be opened again.
    EXPECT_EQ(again->ReadSheet().Contrasena, QStringLiteral("correo-secreto"));
    EXPECT_EQ(again->Params().Intervalo, 120);
    again->Free();
}

// "Ver logs" hands the log to the desktop as a document, never a program.
struct RecordingDesktop final : TfwDesktop {
    QList<QUrl> opened;
    QStringList started;
    bool OpenUrl(const QUrl &url) override
    {
        // Both overrides only record the call and report success, so nothing is launched on the
        // machine running the tests.
        opened << url;
        return true;
    }
    bool StartDetached(const QString &program, const QStringList &) override
    {
        started << program;
        return true;
    }
};

TEST_F(PR910WindowTest, SeeLogsOpensTheLogAsADocument)
{
    RecordingDesktop desktop;
    TfwDesktop *previous = SetDesktop(&desktop);
    TkvPR910 *w = open();
    w->btnUser()->click(); // no log yet: said so
    test::settle();
    EXPECT_TRUE(desktop.opened.isEmpty());
    EXPECT_EQ(boxes.messages.size(), 1);
    // A run object without a window writes the first line, which gives the second click a log file
    // to open.
    TmxRun(DefaultParametros({})).WriteWarehouseLog(QStringLiteral("una línea"), 0);
    w->btnUser()->click();
    test::settle();
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened.first().toLocalFile(), WarehouseLogFileName());
    EXPECT_TRUE(desktop.started.isEmpty());
    w->Free();
    SetDesktop(previous);
}

} // namespace
} // namespace talvo::warehouse
