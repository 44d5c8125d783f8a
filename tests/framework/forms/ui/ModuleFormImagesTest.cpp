#include <gtest/gtest.h>

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QTemporaryDir>

#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwModulImags.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/dataset/core/Field.h"
#include "tests/framework/forms/ui/FormsDatabaseTest.h"

using namespace talvo;
using talvo::test::settle;

namespace {

QImage filledPicture(QSize size, QColor colour)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

// A table of articles with a picture column, one row.
class ModuleFormImagesTest : public test::FormsDatabaseTest<ModuleFormImagesTest> {
protected:
    static void SetUpTestSuite()
    {
        RegisterModuleClass<TfwModuleFormImages>(QStringLiteral("TfwModuleFormImages"));
        OpenDatabase(QStringLiteral("fwforms_images"));
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        table.addFieldDef("ID", dataset::FieldType::Integer);
        table.addFieldDef("Foto", dataset::FieldType::Blob);
        table.CreateTable();
        table.Append();
        table.FieldByName("ID")->setAsInteger(1);
        table.Post();
        QGuiApplication::clipboard()->clear();
        OpenMainWindow(QSize(900, 600));
        CurrentUserRights().groupName = QStringLiteral("ADMIN");
        form = static_cast<TfwModuleFormImages *>(CreateModule(QStringLiteral("TfwModuleFormImages")));
        ASSERT_NE(form, nullptr);
        form->SetImageDataSet(&table);
        form->SetImageField("Foto");
    }
    void TearDown() override
    {
        if (form) {
            if (table.State() != dataset::DataSetState::Browse)
                table.Cancel();
            form->Free();
        }
        settle();
        CloseMainWindow();
    }
    QImage stored() const { return QImage::fromData(table.FieldByName("Foto")->Value().toByteArray()); }

    QTemporaryDir m_dir;
    TfwMemoryDataSet table;
    TfwScriptedMessages boxes;
    QPointer<TfwModuleFormImages> form;
};

} // namespace

TEST_F(ModuleFormImagesTest, CommandsAndActionsOnCreation)
{
    form->ShowModule();
    settle();
    EXPECT_FALSE(form->actNew->isEnabled());
    for (QAction *a : {form->actSave, form->actSaveAndClose, form->actZoom, form->actRefresh, form->actDelete})
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    EXPECT_EQ(form->actPasteImage->text(), "Pegar del Portapapeles");
    EXPECT_EQ(form->actPasteImage->shortcut(), QKeySequence("Ctrl+V"));
    EXPECT_EQ(form->actCopyImage->shortcut(), QKeySequence("Ctrl+C"));
    EXPECT_EQ(form->actCutImage->shortcut(), QKeySequence("Ctrl+X"));
    EXPECT_TRUE(form->BottomBar()->isVisibleTo(form));
}

TEST_F(ModuleFormImagesTest, ReadOnlyPicturesCannotBeDeleted)
{
    table.setReadOnly(true);
    form->ShowModule();
    settle();
    EXPECT_FALSE(form->actDelete->isEnabled());
}

TEST_F(ModuleFormImagesTest, ImportStoresThePictureInTheField)
{
    const QString file = m_dir.filePath("foto.bmp");
    ASSERT_TRUE(filledPicture(QSize(30, 12), Qt::green).save(file, "BMP"));
    boxes.answer(TfwScriptedMessages::file(file));
    form->actImport->trigger();
    ASSERT_EQ(boxes.fileRequests.size(), 1);
    EXPECT_EQ(boxes.fileRequests[0].filter, TfwModuleFormImages::PictureFilter());
    EXPECT_EQ(table.State(), dataset::DataSetState::Edit);
    EXPECT_EQ(stored().size(), QSize(30, 12));
    EXPECT_EQ(form->Image()->Picture().size(), QSize(30, 12));
    table.Post();

    // Exported, it reads back as the same picture.
    const QString exported = m_dir.filePath("salida.bmp");
    boxes.answer(TfwScriptedMessages::file(exported));
    form->actExport->trigger();
    EXPECT_EQ(QImage(exported).size(), QSize(30, 12));
}

TEST_F(ModuleFormImagesTest, ClipboardPastesCopiesAndCuts)
{
    QGuiApplication::clipboard()->setImage(filledPicture(QSize(8, 6), Qt::red));
    form->actPasteImage->trigger();
    EXPECT_EQ(stored().size(), QSize(8, 6));
    QGuiApplication::clipboard()->clear();
    form->actCopyImage->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(8, 6));

    QGuiApplication::clipboard()->clear();
    form->actCutImage->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(8, 6));
    EXPECT_TRUE(table.FieldByName("Foto")->IsNull());
    EXPECT_TRUE(form->Image()->Picture().isNull());
}
