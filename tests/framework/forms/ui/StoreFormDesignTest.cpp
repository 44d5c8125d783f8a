/*
 * Checks that a window's stored designs can be exported to an XML file and imported again, and
 * what happens when the file does not fit, the dialog is cancelled or the right is lacking. Each
 * test starts from the same four rows in _Modules and one open window. File dialogs and message
 * boxes are answered from a script, so the answers have to be queued before the export or import
 * that asks for them. Results are judged by the rows in the table, the recorded requests and
 * messages, and whether the window is still there.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/core/fwUserStore.h"
#include "framework/forms/ui/fwModuleStoreForm.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/sql/SqlSession.h"
#include "tests/framework/data/SessionGuard.h"
#include "tests/support/TestDatabase.h"
#include "tests/framework/forms/ui/FormsDatabaseTest.h"
#include "tests/framework/forms/ui/UiTestSupport.h"

using namespace talvo;
using talvo::test::settle;

namespace {

class TkvFxVistas : public TfwModuleStoreForm {
public:
    using TfwModuleStoreForm::TfwModuleStoreForm;
    // The caption matters beyond the title bar: the export writes it as the Desc attribute of each
    // design, where the first test looks for it.
    void mfOnCreate() override { SetModuleCaption(QStringLiteral("Vistas de ventas")); }
};

// Designs go through the window's own connection: no session connection is set.
class StoreFormDesignTest : public test::FormsDatabaseTest<StoreFormDesignTest> {
protected:
    static void SetUpTestSuite()
    {
        RegisterModuleClass<TkvFxVistas>(QStringLiteral("TkvFxVistas"));
        OpenDatabase(QStringLiteral("fwforms_store_design"));
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Two rows match the window's ID and type 2. The other two each miss on one point:
        // "Informe" has type 4, and the TkvOtra row shares the name "Por cliente" but has another
        // ID. An export that filtered on too little would pick one of them up. The rows are
        // rebuilt for every test because imports and updates change them.
        s_db->exec(
            QStringLiteral("DELETE FROM _Modules;"
                           "INSERT INTO _Modules (ID, Name, Type, Description, Object) VALUES"
                           " ('TkvFxVistas', 'Por cliente', 2, 'd1', 'object Vista: TVista\r\n  Campos = 3\r\nend'),"
                           " ('TkvFxVistas', 'Por mes', 2, 'd2', 'object Vista: TVista\r\n  Campos = 5\r\nend'),"
                           " ('TkvFxVistas', 'Informe', 4, '', 'informe'),"
                           " ('TkvOtra', 'Por cliente', 2, '', 'otra')"));
        test::PointSessionAt(*s_db);
        OpenMainWindow(QSize(900, 600));
        CurrentUserRights().groupName = QStringLiteral("ADMIN");
        // Granted before the window opens; the last test withdraws it with the window already
        // open.
        CurrentUserRights().mayDesign = true;
        form = static_cast<TkvFxVistas *>(OpenModule(QStringLiteral("TkvFxVistas")));
        settle();
    }
    void TearDown() override
    {
        // A successful import closes the window, which leaves this QPointer null, so only a
        // surviving window is freed.
        if (form)
            form->Free();
        settle();
        CloseMainWindow();
    }
    // Gives one string per row, such as "TkvOtra|Por cliente|2|otra", in a fixed order so that two
    // snapshots can be compared with ==. The condition is pasted into the SQL as it stands, so
    // pass only literal conditions.
    static QStringList designs(const QString &where = QStringLiteral("true"))
    {
        QStringList out;
        QSqlQuery q(s_db->connection());
        q.exec(QStringLiteral("SELECT ID, Name, Type, Object FROM _Modules WHERE ") + where
            + QStringLiteral(" ORDER BY ID, Type, Name"));
        while (q.next())
            out << QStringList {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                q.value(3).toString()}
                       .join(u'|');
        return out;
    }
    QString path(const QString &name) const { return m_dir.filePath(name); }

    test::SessionGuard m_guard;
    QTemporaryDir m_dir;
    QPointer<TkvFxVistas> form;
    // Requests and messages pile up over the whole test, so a second dialog is found at index 1.
    // As a fixture member it exists before SetUp and until after TearDown, covering the window's
    // whole life.
    TfwScriptedMessages boxes;
};

} // namespace

TEST_F(StoreFormDesignTest, ExportedDesignsOfTheModuleComeBackOnImport)
{
    const QStringList before = designs();
    boxes.answer(TfwScriptedMessages::file(path(QStringLiteral("vistas.xml"))));
    // An empty name takes every design of the given type: both type 2 rows of this module end up
    // in the file.
    form->ExportDesign(QString(), 2);
    ASSERT_EQ(boxes.fileRequests.size(), 1);
    const TfwFileRequest &save = boxes.fileRequests[0];
    EXPECT_EQ(save.kind, TfwFileRequest::Save);
    EXPECT_EQ(save.title, QStringLiteral("Exportar Diseño Módulo"));
    // The proposed path lies beside the application, but the scripted answer sends the file to the
    // temporary directory.
    EXPECT_EQ(save.fileName, QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("TkvFxVistas.xml")));
    EXPECT_EQ(save.defaultExt, QStringLiteral("XML"));
    EXPECT_EQ(save.filter, QStringLiteral("Modulos (*.xml)|*.XML"));
    EXPECT_TRUE(save.confirmOverwrite);

    QFile file(path(QStringLiteral("vistas.xml")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Name=\"Por cliente\" Type=\"2\" Desc=\"Vistas de ventas\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("Name=\"Por mes\"")));
    EXPECT_FALSE(text.contains(QStringLiteral("Informe")));
    EXPECT_FALSE(text.contains(QStringLiteral("TkvOtra")));

    // Into a table without them: the same rows, and the window closes to show them.
    s_db->exec(QStringLiteral("DELETE FROM _Modules WHERE ID = 'TkvFxVistas' AND Type = 2"));
    // The answers are used in order: the file for the open dialog, then Enter for the message
    // shown after the import.
    boxes.answer({TfwScriptedMessages::file(path(QStringLiteral("vistas.xml"))), TfwScriptedMessages::enter()});
    form->ImportDesign(QString(), 2);
    ASSERT_EQ(boxes.fileRequests.size(), 2);
    EXPECT_EQ(boxes.fileRequests[1].kind, TfwFileRequest::Open);
    EXPECT_EQ(boxes.fileRequests[1].title, QStringLiteral("Importar Diseño Módulo"));
    EXPECT_TRUE(boxes.fileRequests[1].mustExist);
    // The comparison covers the line ends too. XML parsing turns \r\n into \n, yet "Campos =
    // 3\r\nend" has to come back with its \r\n.
    EXPECT_EQ(designs(), before);
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_EQ(boxes.messages[0].text,
        QStringLiteral("Para ver los cambios es necesario cerrar el formulario y volverlo a abrir."));
    settle();
    EXPECT_TRUE(form.isNull());
}

TEST_F(StoreFormDesignTest, NamedDesignTravelsAlone)
{
    boxes.answer(TfwScriptedMessages::file(path(QStringLiteral("una.xml"))));
    form->ExportDesign(QStringLiteral("Por mes"), 2);
    // Both designs are altered after the export, so the import shows exactly what the file held:
    // "Por mes" regains its text while "Por cliente" keeps "cambiado".
    s_db->exec(QStringLiteral("UPDATE _Modules SET Object = 'cambiado' WHERE ID = 'TkvFxVistas' AND Type = 2"));
    boxes.answer({TfwScriptedMessages::file(path(QStringLiteral("una.xml"))), TfwScriptedMessages::enter()});
    form->ImportDesign(QString(), 2);
    EXPECT_EQ(designs(QStringLiteral("ID = 'TkvFxVistas' AND Type = 2")),
        (QStringList {QStringLiteral("TkvFxVistas|Por cliente|2|cambiado"),
            QStringLiteral("TkvFxVistas|Por mes|2|object Vista: TVista\r\n  Campos = 5\r\nend")}));
}

TEST_F(StoreFormDesignTest, FileWithoutDesignsOfTheModuleIsReportedAndTheWindowStays)
{
    QFile file(path(QStringLiteral("otra.xml")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A well-formed file whose only design has the requested type but another module's ID, so the
    // ID alone must rule it out.
    file.write("<?xml version='1.0' encoding='ISO-8859-1'?>\r\n<TalvoModules Version=\"1.0\">\r\n"
               "   <TalvoModule ID=\"TkvOtra\" Name=\"X\" Type=\"2\" Desc=\"\">\r\n<Form><![CDATA[object Nuevo: "
               "TVista\r\nend]]></Form>\r\n"
               "   </TalvoModule>\r\n</TalvoModules>\r\n");
    file.close();
    const QStringList before = designs();
    boxes.answer({TfwScriptedMessages::file(file.fileName()), TfwScriptedMessages::enter()});
    form->ImportDesign(QString(), 2);
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_EQ(boxes.messages[0].text, QStringLiteral("No se han encontrado ningun diseño valido para este módulo."));
    EXPECT_EQ(boxes.messages[0].type, mtError);
    // Not even the TkvOtra design from the file may be added, although the table already holds a
    // row for that module.
    EXPECT_EQ(designs(), before);
    settle();
    EXPECT_FALSE(form.isNull());
}

TEST_F(StoreFormDesignTest, CancelledDialogDoesNothing)
{
    boxes.answer(TfwScriptedMessages::cancel());
    form->ExportDesign(QString(), 2);
    boxes.answer(TfwScriptedMessages::cancel());
    form->ImportDesign(QString(), 2);
    EXPECT_EQ(boxes.fileRequests.size(), 2);
    EXPECT_TRUE(boxes.messages.isEmpty());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("TkvFxVistas.xml"))));
    settle();
    EXPECT_FALSE(form.isNull());
}

// The refusal has to come as an exception before any dialog opens; no answer is queued, and no
// file request may be recorded.
TEST_F(StoreFormDesignTest, WithoutTheDesignRightNothingIsAsked)
{
    CurrentUserRights().mayDesign = false;
    CurrentUserRights().groupName = QStringLiteral("VENTAS");
    for (const bool import : {true, false}) {
        SCOPED_TRACE(import ? "import" : "export");
        try {
            if (import)
                form->ImportDesign(QString(), 2);
            else
                form->ExportDesign(QString(), 2);
            // ADD_FAILURE lets the loop go on to the other direction, where FAIL would return from
            // the test.
            ADD_FAILURE() << "no refusal";
        } catch (const EfwException &e) {
            EXPECT_EQ(e.message(), QStringLiteral("No tiene permisos para realizar esta acción."));
        }
    }
    EXPECT_TRUE(boxes.fileRequests.isEmpty());
}
