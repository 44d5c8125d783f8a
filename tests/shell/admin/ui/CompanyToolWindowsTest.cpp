// The company tools offscreen: "Puesta a cero" gates the deletion with the
// typed password; "Importar Empresa" asks twice with No preselected, replaces
// the open company's rows and writes no audit rows; the restore window
// confirms an existing file only.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

#include "framework/data/fwAudit.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwRegist.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/sql/SqlSession.h"
#include "shell/admin/CompanyData.h"
#include "shell/admin/CompanyReset.h"
#include "shell/admin/DatabaseBackup.h"
#include "shell/admin/ui/TGN905.h"
#include "shell/admin/ui/TkvGN903.h"
#include "shell/admin/ui/TkvGN910.h"
#include "shell/core/PasswordHash.h"
#include "shell/core/dmAudit.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/framework/forms/ui/UiTestSupport.h"
#include "tests/support/MasterDataBuilders.h"

namespace {

using namespace talvo;

// Company 3, "Destino", is the open company that the tools change, and company 2, "Demo", is the
// source of the exports. The rows are written anew for each test.
class CompanyToolWindowsTest : public test::DataConnectionTest<CompanyToolWindowsTest> {
protected:
    static void SetUpTestSuite()
    {
        RegisterModuleClass<TkvGN903>(QStringLiteral("TkvGN903"), {TfwModuleAccess::Free, {}, {}});
        RegisterModuleClass<TkvGN911>(QStringLiteral("TkvGN911"), {TfwModuleAccess::Free, {}, {}});
        RegisterModuleClass<TkvLDG594>(QStringLiteral("TkvLDG594"), {TfwModuleAccess::Free, {}, {}});
        RegisterModuleClass<TkvLDG598>(QStringLiteral("TkvLDG598"), {TfwModuleAccess::Free, {}, {}});
        RegisterModuleClass<TGN906>(QStringLiteral("TGN906"), {TfwModuleAccess::Free, {}, {}});
        OpenDatabase(QStringLiteral("company_tools"));
    }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        TfwApplicationRegistry::SetStorageFile(m_dir.filePath(QStringLiteral("registry.ini")));
        m_previousSession = SessionConnection;
        SessionConnection = m_conn.get();
        // The reset checks the typed password against this user's stored hash, so user, company
        // and hash must be set before a window opens. The hash is that of "buena".
        CurrentUserId = 62;
        CurrentCompany = 3;
        CurrentCompanyName = QStringLiteral("Destino");
        test::writeCompanyToolRows(*s_db, HashPassword(QStringLiteral("buena"), 1000));
        m_main = test::ShowTestMainWindow(QSize(1280, 800));
    }
    void TearDown() override
    {
        // Several tests end with the window having closed itself; the pointer is null by then.
        if (m_window)
            m_window->CloseModule();
        test::CloseTestMainWindow(m_main);
        SessionConnection = m_previousSession;
        TfwApplicationRegistry::SetStorageFile(QString());
        DataConnectionTest::TearDown();
    }
    // The window is also kept in m_window, which turns null when the window is destroyed. That is
    // how the tests tell whether it closed itself. Opening another window replaces the pointer, so
    // one window is followed at a time.
    template<class T> T *open(const QString &name)
    {
        auto *window = static_cast<T *>(CreateModule(name));
        m_window = window;
        window->ShowModule();
        test::settle();
        return window;
    }

    TfwScriptedMessages boxes;
    QTemporaryDir m_dir;
    TfwConnection *m_previousSession = nullptr;
    QMainWindow *m_main = nullptr;
    QPointer<TfwModuleForm> m_window;
};

TEST_F(CompanyToolWindowsTest, ResetNeedsAChoiceAndTheUsersPassword)
{
    auto *reset = open<TkvGN903>(QStringLiteral("TkvGN903"));
    EXPECT_EQ(reset->ModuleCaption(), QStringLiteral("Puesta a cero"));
    // The button stays disabled until a series is chosen. Index 2 is series B, as the question
    // further down shows.
    EXPECT_FALSE(reset->btnBorrar()->isEnabled());
    reset->cbSerie()->setCurrentIndex(2);
    EXPECT_TRUE(reset->btnBorrar()->isEnabled());
    reset->edtClau()->setText(QStringLiteral("mala"));
    // A wrong password brings a single error message and no question, and both bills of the
    // company are still there.
    boxes.answer(TfwScriptedMessages::enter());
    reset->btnBorrar()->click();
    EXPECT_EQ(boxes.texts(), QStringList {ResetConnectionErrorText()});
    EXPECT_EQ(test::countCompanyBills(*s_db, 3), 2);

    reset->edtClau()->setText(QStringLiteral("buena"));
    // Two questions are answered with Yes, the backup and the deletion; Enter then closes the
    // final message.
    boxes.answer(
        {TfwScriptedMessages::result(mrYes), TfwScriptedMessages::result(mrYes), TfwScriptedMessages::enter()});
    reset->btnBorrar()->click();
    test::settle();
    // The texts pile up over the whole test, so the error message of the first attempt is skipped
    // here.
    EXPECT_EQ(boxes.texts().mid(1),
        (QStringList {QStringLiteral("¿Ha efectuado una copia de seguridad?"),
            QStringLiteral("¿Borrar todos los momimientos de la Serie: B?"), QStringLiteral("Proceso Finalizado.")}));
    // Only the bill of series 1 is left: the chosen series was deleted, not all the movements.
    EXPECT_EQ(test::readCompanyBillSeries(*s_db, 3), QStringLiteral("1"));
    EXPECT_TRUE(m_window.isNull());
}

TEST_F(CompanyToolWindowsTest, ImportAsksTwiceReplacesAndAuditsNothing)
{
    TTALVOEmpresas().ExportCompany(2, m_dir.path(), {});
    // A working audit writer is connected and the switch turned on, so the unchanged count at the
    // end proves that the import suppresses its audit rows and not that auditing was unavailable.
    CreateAuditComponent();
    sql::SqlSession auditSession(s_db->connection());
    Session().AuditWriter()->SetConnection(&auditSession);
    AuditDataChanges = true;
    const int audits = test::countAuditRows(*s_db);

    auto *import = open<TkvGN911>(QStringLiteral("TkvGN911"));
    import->DataSheet()->NodeByName(QStringLiteral("CarpetaDatos"))->SetValue(m_dir.path());
    // Enter takes the preselected No: nothing is touched.
    boxes.answer(TfwScriptedMessages::enter());
    import->Execute();
    // The zone "VIEJA" exists only in the old data of company 3; while it is there, the import
    // hasn't replaced anything.
    EXPECT_EQ(test::countCompanyZone(*s_db, 3, QStringLiteral("VIEJA")), 1);
    // Yes to the first question and the preselected No to the second. The company still has its
    // own name afterwards.
    boxes.answer({TfwScriptedMessages::result(mrYes), TfwScriptedMessages::enter()});
    import->Execute();
    EXPECT_EQ(test::readCompanyName(*s_db, 3), QStringLiteral("Destino"));

    boxes.answer(
        {TfwScriptedMessages::result(mrYes), TfwScriptedMessages::result(mrYes), TfwScriptedMessages::enter()});
    import->Execute();
    test::settle();
    const QStringList texts = boxes.texts();
    // One text from the first attempt, two from the second and three from the third make six.
    // Index 4 is therefore the second question of the attempt that went through.
    ASSERT_EQ(texts.size(), 6);
    EXPECT_EQ(texts.at(0),
        QStringLiteral("Empresa Origen : Demo\nEmpresa Destino: 3 - Destino\n\n¿Confirma la importación?"));
    EXPECT_TRUE(texts.at(4).startsWith(QStringLiteral("ATENCIÓN\n\nSi existen datos en la empresa [3 - Destino]")));
    EXPECT_EQ(texts.at(5), QStringLiteral("Importación Finalizada"));
    // The second button is No, so a hasty Enter never starts the import.
    EXPECT_EQ(boxes.messages.at(0).defaultButton, 2);
    EXPECT_EQ(boxes.messages.at(4).defaultButton, 2);
    // The rows are replaced, not merged: "VIEJA" is gone and only the source's zone remains. The
    // name of the company comes from the source as well.
    EXPECT_EQ(test::readCompanyZoneCodes(*s_db, 3), QStringLiteral("N"));
    EXPECT_EQ(test::readCompanyName(*s_db, 3), QStringLiteral("Demo"));
    EXPECT_EQ(test::countAuditRows(*s_db), audits);
    // The import must leave the switch as it found it, or later changes by the user would go
    // unrecorded.
    EXPECT_TRUE(AuditDataChanges);
    AuditDataChanges = false;
    // The component is freed while auditSession, a local object its writer points to, still
    // exists.
    FreeAuditComponent();
}

TEST_F(CompanyToolWindowsTest, RestoreWindowConfirmsAnExistingFileOnly)
{
    auto *restore = open<TGN906>(QStringLiteral("TGN906"));
    restore->edtFichero()->setText(m_dir.filePath(QStringLiteral("no-existe.bak")));
    boxes.answer(TfwScriptedMessages::enter());
    restore->btnAceptar()->click();
    test::settle();
    EXPECT_EQ(boxes.texts(), QStringList {m_dir.filePath(QStringLiteral("no-existe.bak")) + ": Fichero Inexistente"});
    // The window closes after the message about the missing file too, so the next part has to open
    // a new one.
    EXPECT_TRUE(m_window.isNull());

    restore = open<TGN906>(QStringLiteral("TGN906"));
    const QString file = m_dir.filePath(QStringLiteral("copia.bak"));
    // An empty file is enough, because only its existence decides whether the question is asked.
    // The answer is No, so its content is never needed.
    QFile(file).open(QIODevice::WriteOnly);
    restore->edtFichero()->setText(file);
    boxes.answer(TfwScriptedMessages::enter());
    restore->btnAceptar()->click();
    // The result is read before settle(), since the window is destroyed afterwards, as the last
    // check shows.
    EXPECT_EQ(restore->ModalResult(), mrCancel);
    test::settle();
    EXPECT_EQ(boxes.messages.last().text, RestoreQuestionText());
    EXPECT_EQ(boxes.messages.last().defaultButton, 2);
    EXPECT_TRUE(boxes.messages.last().beep);
    EXPECT_TRUE(m_window.isNull());
}

// The accounting import of a folder without one table's file asks, naming
// it, after its two questions; No leaves the company's bills and the audit
// switch as they were.
TEST_F(CompanyToolWindowsTest, AccountingImportAsksAboutMissingFilesFirst)
{
    TLDGEmpresas().ExportCompany(2, m_dir.path(), {});
    // One file is removed from an otherwise complete export, so the message has exactly one table
    // to name.
    ASSERT_TRUE(QFile::remove(ExportFileOf(m_dir.path(), QStringLiteral("Efectos"))));
    const int bills = test::countCompanyBills(*s_db, 3);
    AuditDataChanges = true;
    auto *import = open<TkvLDG598>(QStringLiteral("TkvLDG598"));
    EXPECT_EQ(import->ModuleCaption(), QStringLiteral("Importar Empresa (Solo Datos Contables)"));
    // The folder windows offer the button that runs them.
    EXPECT_TRUE(import->btnStart()->isVisible());
    import->DataSheet()->NodeByName(QStringLiteral("CarpetaDatos"))->SetValue(m_dir.path());
    boxes.answer(
        {TfwScriptedMessages::result(mrYes), TfwScriptedMessages::result(mrYes), TfwScriptedMessages::result(mrNo)});
    import->Execute();
    test::settle();
    const QStringList texts = boxes.texts();
    // Exactly three texts: had the import gone on after the No, a closing message would follow.
    ASSERT_EQ(texts.size(), 3) << texts.join(u'\n').toStdString();
    EXPECT_TRUE(texts.at(0).startsWith(QStringLiteral("Empresa Origen : Demo")));
    EXPECT_EQ(texts.at(2), MissingImportFilesText(m_dir.path(), {QStringLiteral("Efectos")}));
    EXPECT_EQ(boxes.messages.at(2).defaultButton, 2);
    EXPECT_EQ(test::countCompanyBills(*s_db, 3), bills);
    // Refusing here keeps the window open, so the user can correct the folder and start again.
    EXPECT_FALSE(m_window.isNull());
    EXPECT_TRUE(AuditDataChanges);
    AuditDataChanges = false;
}

TEST_F(CompanyToolWindowsTest, AccountingDuplicateRefusesTheSameCompany)
{
    auto *duplicate = open<TkvLDG594>(QStringLiteral("TkvLDG594"));
    EXPECT_EQ(duplicate->ModuleCaption(), QStringLiteral("Duplicar Empresa (Solo Datos Contables)"));
    TfwDataSheet *sheet = duplicate->DataSheet();
    // The source is filled in from the open company, 3 and "Destino". Entering 3 as the target as
    // well makes both the same.
    EXPECT_EQ(sheet->NodeByName(QStringLiteral("Entero1"))->GetValue().toInt(), 3);
    EXPECT_EQ(sheet->NodeByName(QStringLiteral("Texto1"))->GetValue().toString(), QStringLiteral("Destino"));
    sheet->NodeByName(QStringLiteral("Entero2"))->SetValue(3);
    // The exception is caught by hand because its message is checked too, and EXPECT_THROW would
    // compare the type alone. Reaching the line after Execute counts as a failure.
    try {
        duplicate->Execute();
        ADD_FAILURE() << "duplicated";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), QStringLiteral("La Empresa Destino no puede ser igual a la empresa Origen"));
    }
    // The refusal comes before any row is touched, so the two bills are still there.
    EXPECT_EQ(test::countCompanyBills(*s_db, 3), 2);
}

} // namespace
