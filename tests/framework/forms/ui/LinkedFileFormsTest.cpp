#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwRegist.h"
#include "framework/forms/core/fwLinkedFiles.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModulJPG.h"
#include "framework/forms/ui/fwModulOnePDF.h"
#include "framework/forms/ui/fwModulVinculoJPG.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwExecut.h"
#include "framework/util/fwServices.h"
#include "tests/framework/forms/ui/FormsDatabaseTest.h"

using namespace talvo;
using talvo::test::settle;

namespace {

// Records what would have been opened with the user's programs.
class LinkedFormsDesktop final : public TfwDesktop {
public:
    // Takes over as the global desktop for its lifetime and puts the former one back on
    // destruction, so nothing is launched during a test.
    LinkedFormsDesktop() { m_previous = SetDesktop(this); }
    ~LinkedFormsDesktop() override { SetDesktop(m_previous); }
    bool OpenUrl(const QUrl &url) override
    {
        opened << url.toLocalFile();
        // Reports success, so callers carry on as if the program had started.
        return true;
    }
    void ShowError(const QString &text) override { errors << text; }
    QStringList opened;
    QStringList errors;

private:
    TfwDesktop *m_previous = nullptr;
};

// A vetoing subclass, as a business window would be.
class TfxVinculoSinBorrar : public TfwFormVinculoJPG {
public:
    using TfwFormVinculoJPG::TfwFormVinculoJPG;
    // Refuses deletion whatever the picture, which lets a test see that the veto comes before the
    // question and the removal.
    bool CanDeletePicture() override { return false; }
};

// The size of 40 by 20 identifies this picture later, as the other one used here is 10 by 10.
QImage redPicture()
{
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(QColor(220, 20, 20));
    return picture;
}

// The company keeps its pictures in "<temp>/fotos" and its linked files in
// "<temp>/vinculos"; "<temp>/ajena" belongs to nobody.
class LinkedFileFormsTest : public test::FormsDatabaseTest<LinkedFileFormsTest> {
protected:
    static void SetUpTestSuite()
    {
        // Forms are created by name further down, so the names are registered once, before the
        // first test opens one.
        RegisterModuleClass<TfwFormJPG>(QStringLiteral("TfwFormJPG"));
        RegisterModuleClass<TfwFormVinculoJPG>(QStringLiteral("TfwFormVinculoJPG"));
        RegisterModuleClass<TfxVinculoSinBorrar>(QStringLiteral("TfxVinculoSinBorrar"));
        RegisterModuleClass<TfwFormOnePDF>(QStringLiteral("TfwFormOnePDF"));
        OpenDatabase(QStringLiteral("fwforms_linked_files"));
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The "vinculos" folder is deliberately not made here: one test checks that the form makes
        // the record's folder, another that a refused path creates nothing.
        QDir(m_dir.path()).mkpath("fotos");
        QDir(m_dir.path()).mkpath("ajena");
        // One folder ends in a backslash and the other has no trailing separator, so both
        // spellings of the setting are exercised.
        m_folders = {{QLatin1String(kProductPicturesFolderParameter), m_dir.filePath("fotos") + "\\"},
            {QLatin1String(kLinkedFilesFolderParameter), m_dir.filePath("vinculos")}};
        // The reader looks the value up at each call, so a test can change a folder midway; an
        // unknown name gives an empty string. It captures the fixture, which is why TearDown
        // replaces it with an empty function.
        ReplaceService(
            &TfwServices::companyFolderReader, [this](const QString &name) { return m_folders.value(name); },
            "companyFolderReader");
        TfwApplicationRegistry::SetStorageFile(m_dir.filePath("registro.ini"));
        // The clipboard outlives a single test, and the paste test relies on it being empty at the
        // start.
        QGuiApplication::clipboard()->clear();
        OpenMainWindow(QSize(900, 600));
        CurrentUserRights().groupName = QStringLiteral("ADMIN");
    }
    void TearDown() override
    {
        settle();
        CloseMainWindow();
        TfwApplicationRegistry::SetStorageFile(QString());
        ReplaceService(&TfwServices::companyFolderReader, {}, "companyFolderReader");
    }
    // Opens the module and lets pending events run before handing it over. The cast is unchecked,
    // so the template argument must match the registered name.
    template<class Form> Form *open(const QString &className)
    {
        auto *form = static_cast<Form *>(OpenModule(className));
        settle();
        return form;
    }
    QString path(const QString &relative) const { return m_dir.filePath(relative); }
    void writeFile(const QString &relative, const QByteArray &bytes)
    {
        QFile f(path(relative));
        // A failure ends this helper only; the calling test continues, with the failure recorded.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir m_dir;
    QHash<QString, QString> m_folders;
    TfwScriptedMessages boxes;
    // Being a fixture member, it is in place before SetUp runs and is removed after TearDown.
    LinkedFormsDesktop desktop;
};

} // namespace

// Follows one form through a found picture, a blank key, an unreadable file and a missing folder
// setting, and checks that problems appear in its own panel.
TEST_F(LinkedFileFormsTest, ProductKeysFindTheirPictureFiles)
{
    ASSERT_TRUE(redPicture().save(path("fotos/12_34.jpg"), "JPG"));
    auto *form = open<TfwFormJPG>("TfwFormJPG");
    EXPECT_EQ(form->ModuleCaption(), "Imagen");
    EXPECT_EQ(form->actCopy->shortcut(), QKeySequence("Ctrl+C"));

    // Either slash in a key becomes an underscore in the file name, so "12/34" and "12\34" both
    // lead to 12_34.jpg.
    for (const QString key : {"12/34", "12\\34"}) {
        form->ShowImageOfKey(key);
        EXPECT_EQ(form->ImagePath(), path("fotos/12_34.jpg")) << key.toStdString();
        EXPECT_EQ(form->Image()->Picture().size(), QSize(40, 20)) << key.toStdString();
        EXPECT_FALSE(form->ErrorPanel()->isVisibleTo(form));
    }

    form->ShowImageOfKey("  ");
    EXPECT_TRUE(form->Image()->Empty()) << "a blank key clears the picture";

    // The file exists but holds plain text, so finding it succeeds and decoding fails: the picture
    // is emptied and the error panel appears.
    writeFile("fotos/ROTA.jpg", "no es una imagen");
    form->ShowImageOfKey("ROTA");
    EXPECT_TRUE(form->Image()->Empty());
    EXPECT_TRUE(form->ErrorPanel()->isVisibleTo(form));
    EXPECT_FALSE(form->ErrorLabel()->text().isEmpty());

    // Key 12/34 was shown earlier, yet it now gives the missing folder text, so the folder is
    // asked for again rather than remembered.
    m_folders.remove(QLatin1String(kProductPicturesFolderParameter));
    form->ShowImageOfKey("12/34");
    EXPECT_EQ(form->ErrorLabel()->text(), TfwFormJPG::NoFolderText());
    EXPECT_TRUE(form->Image()->Empty());
    EXPECT_TRUE(boxes.messages.isEmpty()) << "picture errors never come as boxes";
}

TEST_F(LinkedFileFormsTest, EmbeddedPicturesLeaveTheShortcutsAlone)
{
    // The last argument creates the form as embedded; its copy and paste actions then carry no
    // shortcuts, whereas the form opened on its own has Ctrl+C.
    auto *form = static_cast<TfwFormJPG *>(CreateModule(QStringLiteral("TfwFormJPG"), nullptr, true));
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->actCopy->shortcut().isEmpty());
    EXPECT_TRUE(form->actPaste->shortcut().isEmpty());
    form->Free();
}

TEST_F(LinkedFileFormsTest, PasteWritesAJpegUnlessTheFileExists)
{
    auto *form = open<TfwFormVinculoJPG>("TfwFormVinculoJPG");
    // The backslash in the record's folder separates directories, so two levels are created below
    // the linked files folder.
    form->ShowImageOfFolder("Clientes\\00001");
    const QString file = path("vinculos/Clientes/00001/Imagen.jpg");
    EXPECT_TRUE(QFileInfo(path("vinculos/Clientes/00001")).isDir()) << "the record's folder is made when missing";
    EXPECT_EQ(form->ImagePath(), file);

    form->actPaste->trigger();
    EXPECT_FALSE(QFileInfo::exists(file)) << "an empty clipboard pastes nothing";

    QGuiApplication::clipboard()->setImage(redPicture());
    form->actPaste->trigger();
    EXPECT_TRUE(boxes.fileRequests.isEmpty()) << "a new picture is written without asking";
    QImageReader reader(file);
    // Checks that the written file really is a JPEG and not just named like one.
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
    const QImage written = reader.read();
    ASSERT_FALSE(written.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(written.size(), QSize(40, 20));
    // JPEG is lossy, so the middle pixel is compared with a margin: painted with red 220, it has
    // to stay above 180.
    EXPECT_GT(qRed(written.pixel(20, 10)), 180);

    // With a picture file already there, the user chooses where the new one goes.
    QImage blue(10, 10, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    QGuiApplication::clipboard()->setImage(blue);
    // Queued ahead of the trigger because the save dialog is answered while the action runs.
    boxes.answer(TfwScriptedMessages::file(path("otra.jpg")));
    form->actPaste->trigger();
    ASSERT_EQ(boxes.fileRequests.size(), 1);
    EXPECT_EQ(boxes.fileRequests[0].kind, TfwFileRequest::Save);
    EXPECT_EQ(boxes.fileRequests[0].fileName, file);
    EXPECT_EQ(boxes.fileRequests[0].filter, "JPG|*.JPG");
    // The two sizes tell the files apart: 10 by 10 went to the chosen path, while 40 by 20 is
    // still in the record's folder.
    EXPECT_EQ(QImageReader(path("otra.jpg")).read().size(), QSize(10, 10));
    EXPECT_EQ(QImageReader(file).read().size(), QSize(40, 20)) << "the existing file is left as it was";
}

// Runs the delete action three times: refused by the user, confirmed, and vetoed by the subclass.
TEST_F(LinkedFileFormsTest, DeleteAsksKeepsTheClipboardAndHonoursTheVeto)
{
    QDir(m_dir.path()).mkpath("vinculos/Obras/7");
    ASSERT_TRUE(redPicture().save(path("vinculos/Obras/7/Imagen.jpg"), "JPG"));
    auto *form = open<TfwFormVinculoJPG>("TfwFormVinculoJPG");
    form->ShowImageOfFolder("Obras/7");
    ASSERT_FALSE(form->Image()->Empty());

    boxes.answer(TfwScriptedMessages::result(mrNo));
    form->actClear->trigger();
    EXPECT_TRUE(QFileInfo::exists(path("vinculos/Obras/7/Imagen.jpg")));
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_EQ(boxes.messages[0].text, "¿Borrar Imagen?");

    boxes.answer(TfwScriptedMessages::result(mrYes));
    form->actClear->trigger();
    EXPECT_FALSE(QFileInfo::exists(path("vinculos/Obras/7/Imagen.jpg")));
    EXPECT_TRUE(form->Image()->Empty());
    // The deleted picture can still be pasted back: the clipboard now holds the 40 by 20 image
    // although its file is gone.
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(40, 20));

    // The file is written again so that the vetoing form has something to delete.
    ASSERT_TRUE(redPicture().save(path("vinculos/Obras/7/Imagen.jpg"), "JPG"));
    auto *vetoed = open<TfxVinculoSinBorrar>("TfxVinculoSinBorrar");
    vetoed->ShowImageOfFolder("Obras/7");
    vetoed->actClear->trigger();
    // Still two messages, one for the No and one for the Yes, so the vetoed attempt added none.
    EXPECT_EQ(boxes.messages.size(), 2) << "a vetoed delete asks nothing";
    EXPECT_TRUE(QFileInfo::exists(path("vinculos/Obras/7/Imagen.jpg")));
}

TEST_F(LinkedFileFormsTest, RecordFoldersOutsideTheCompanyFolderAreRefused)
{
    auto *form = open<TfwFormVinculoJPG>("TfwFormVinculoJPG");
    // Three ways out of the company folder: a leading parent step, a climb from the middle of the
    // path and an absolute path. They are refused with an exception.
    for (const QString sub : {"..\\ajena", "Clientes/../../ajena", "/tmp"})
        EXPECT_THROW(form->ShowImageOfFolder(sub), EStop) << sub.toStdString();
    EXPECT_THROW(form->SetFileName("..\\x.jpg"), EStop);
    EXPECT_TRUE(form->ImagePath().isEmpty());
    // The check must come before any directory is made, or a refused path would leave the folder
    // behind.
    EXPECT_FALSE(QFileInfo::exists(path("vinculos"))) << "nothing was created";

    auto *pdf = open<TfwFormOnePDF>("TfwFormOnePDF");
    // Folder and document name are checked separately: here the folder climbs out, and in the next
    // call the name does.
    EXPECT_THROW(pdf->SetDocument("..", "factura"), EStop);
    EXPECT_THROW(pdf->SetDocument("Clientes", "../../ajena/factura"), EStop);
    EXPECT_TRUE(boxes.fileRequests.isEmpty());
    EXPECT_TRUE(desktop.opened.isEmpty());
}

TEST_F(LinkedFileFormsTest, DoubleClickOpensThePictureWithTheUsersProgram)
{
    QDir(m_dir.path()).mkpath("vinculos/Obras/8");
    ASSERT_TRUE(redPicture().save(path("vinculos/Obras/8/Imagen.jpg"), "JPG"));
    auto *form = open<TfwFormVinculoJPG>("TfwFormVinculoJPG");
    form->ShowImageOfFolder("Obras\\8");
    const QPointF at(5, 5);
    QMouseEvent click(QEvent::MouseButtonDblClick, at, form->Image()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
        Qt::NoModifier);
    // The event goes straight to the picture widget, so the test does not depend on window
    // placement or on the real mouse.
    QApplication::sendEvent(form->Image(), &click);
    EXPECT_EQ(desktop.opened, QStringList {path("vinculos/Obras/8/Imagen.jpg")});
}

// Follows one document through its life: attached when missing, attached to itself, replaced,
// reopened and deleted. The counts of requests and opened files add up across these steps.
TEST_F(LinkedFileFormsTest, PdfIsAttachedOpenedAndDeleted)
{
    QDir(m_dir.path()).mkpath("origen");
    writeFile("origen/contrato.pdf", "%PDF-1.4\n%%EOF\n");
    // Presets the folder in which the file dialog starts; after a file is picked, the entry
    // changes to the folder that file came from.
    TfwApplicationRegistry(TfwFormOnePDF::RegistryKey()).WriteString("CarpetaOrigen", path("ajena"));

    auto *form = open<TfwFormOnePDF>("TfwFormOnePDF");
    EXPECT_EQ(form->ModuleCaption(), "PDF Vinculado");
    // Must be queued before SetDocument, which asks for a file as soon as it finds no document.
    boxes.answer(TfwScriptedMessages::file(path("origen/contrato.pdf")));
    form->SetDocument("Proveedores\\40", "Contrato");
    const QString document = path("vinculos/Proveedores/40/Contrato.pdf");

    ASSERT_EQ(boxes.fileRequests.size(), 1) << "a record without document asks for one at once";
    EXPECT_EQ(boxes.fileRequests[0].title, "Adjuntar Archivo PDF");
    EXPECT_EQ(boxes.fileRequests[0].filter, "pdf|*.pdf");
    EXPECT_EQ(boxes.fileRequests[0].fileName, path("ajena"));
    EXPECT_TRUE(QFileInfo::exists(document));
    // The copy in the record's folder is opened, not the source the user picked.
    EXPECT_EQ(desktop.opened, QStringList {document});
    EXPECT_EQ(TfwApplicationRegistry(TfwFormOnePDF::RegistryKey()).ReadString("CarpetaOrigen", ""), path("origen"));
    EXPECT_EQ(form->FileLabel()->text(), "Contrato.pdf");
    EXPECT_EQ(form->FileLabel()->toolTip(), document);
    EXPECT_TRUE(form->OpenButton()->isEnabled());
    EXPECT_TRUE(form->ColourIcon()->isVisibleTo(form));
    EXPECT_FALSE(form->GreyIcon()->isVisibleTo(form));

    // Attaching the document to itself keeps it; another one replaces it.
    boxes.answer(TfwScriptedMessages::file(document));
    form->actAttach->trigger();
    // The contents are 9 bytes for the first line and 6 for the second, so 15 shows that copying
    // the file onto itself did not empty it.
    EXPECT_EQ(QFileInfo(document).size(), 15);
    writeFile("origen/anexo.pdf", "%PDF-1.4\n% segundo\n%%EOF\n");
    boxes.answer(TfwScriptedMessages::file(path("origen/anexo.pdf")));
    form->actAttach->trigger();
    // The replacement has a middle line of 10 bytes, and 9 + 10 + 6 = 25 proves that its contents
    // took the place of the old ones.
    EXPECT_EQ(QFileInfo(document).size(), 25);
    // The replacement reuses the document's name, and no second file or temporary copy remains
    // beside it.
    EXPECT_EQ(QDir(path("vinculos/Proveedores/40")).entryList(QDir::Files), QStringList {"Contrato.pdf"});

    // A document already there opens without asking.
    form->SetDocument("Proveedores\\40", "Contrato");
    // Three requests came from the three attachments; this call added none. Each attachment also
    // opened the document, so this opening is the fourth.
    EXPECT_EQ(boxes.fileRequests.size(), 3);
    EXPECT_EQ(desktop.opened.size(), 4);

    boxes.answer(TfwScriptedMessages::result(mrYes));
    form->actDeleteDocument->trigger();
    EXPECT_EQ(boxes.messages.last().text, "¿Borrar Archivo " + document + "?");
    EXPECT_FALSE(QFileInfo::exists(document));
    // The controls follow the deletion at once: the button is disabled, the label emptied and the
    // grey icon shown.
    EXPECT_FALSE(form->OpenButton()->isEnabled());
    EXPECT_TRUE(form->FileLabel()->text().isEmpty());
    EXPECT_TRUE(form->GreyIcon()->isVisibleTo(form));

    // The record's folder can still be opened after its document has been deleted.
    form->actOpenFolder->trigger();
    EXPECT_EQ(desktop.opened.last(), path("vinculos/Proveedores/40"));
    EXPECT_TRUE(desktop.errors.isEmpty()) << desktop.errors.join('\n').toStdString();
}
