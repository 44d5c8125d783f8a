#include "framework/forms/core/fwLinkedFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/util/fwExecut.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwServices.h"

using namespace talvo;

namespace {

// Records what would have been opened.
class LinkedFolderDesktop final : public TfwDesktop {
public:
    // The desktop is global: the constructor installs this object and keeps the one it displaced,
    // and the destructor puts that one back. Nested instances must therefore end in reverse order
    // of creation.
    LinkedFolderDesktop() { m_previous = SetDesktop(this); }
    ~LinkedFolderDesktop() override { SetDesktop(m_previous); }
    bool OpenUrl(const QUrl &url) override
    {
        // Stored as a local path, so that it compares directly with m_dir.filePath().
        opened << url.toLocalFile();
        return true;
    }
    void ShowError(const QString &text) override { errors << text; }
    QStringList opened;
    QStringList errors;

private:
    TfwDesktop *m_previous = nullptr;
};

// Gives the EStop message, or a null string when the action ends normally. An exception of another
// type passes through and fails the test.
QString linkedStopText(const std::function<void()> &action)
{
    try {
        action();
    } catch (const EStop &e) {
        return e.message();
    }
    return QString();
}

const QString kMustDeleteByHand = QStringLiteral("Debe borrar manualmente todos los archivos vinculados antes de poder "
                                                 "seguir con el borrado de este registro de la base de datos");

// A company whose linked-files folder is "<temp>/empresa", beside a folder
// that must never be touched.
class LinkedFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Stops SetUp here if there is no directory, since the paths built below would not lie
        // under a temporary folder.
        ASSERT_TRUE(m_dir.isValid());
        QDir(m_dir.path()).mkpath("empresa");
        QDir(m_dir.path()).mkpath("ajena");
        writeFile("ajena/factura.pdf");
        ReplaceService(
            &TfwServices::companyFolderReader,
            [this](const QString &name) {
                // The folder is reported with a trailing backslash after a path with forward
                // slashes, so the code under test has to cope with mixed and final separators.
                // Other parameters read as unset.
                return name == QLatin1String(kLinkedFilesFolderParameter) ? m_dir.filePath("empresa") + "\\"
                                                                          : QString();
            },
            "companyFolderReader");
    }
    // The reader captures this, so it must be replaced before the fixture is destroyed.
    void TearDown() override { ReplaceService(&TfwServices::companyFolderReader, {}, "companyFolderReader"); }
    // Opening a file for writing does not create its folder, so mkpath has to come first.
    void writeFile(const QString &relative)
    {
        QFile f(m_dir.filePath(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    bool exists(const QString &relative) const { return QFileInfo::exists(m_dir.filePath(relative)); }

    QTemporaryDir m_dir;
    TfwScriptedMessages boxes;
};

} // namespace

TEST(LinkedFileNames, KeysBecomePictureFileNames)
{
    // A separator in a key would start a sub-folder, so it becomes an underscore. In "../x" the
    // dots stay, because ".._x.jpg" is a single name and no longer a step upwards.
    const struct {
        const char *key;
        const char *file;
    } cases[] = {
        {"ART-001", "ART-001.jpg"},
        {"12/34", "12_34.jpg"},
        {"A\\B/C", "A_B_C.jpg"},
        {"../x", ".._x.jpg"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PictureFileOfKey(c.key), QString(c.file)) << c.key;
    EXPECT_EQ(ProductPicturePath("/datos/fotos\\", "7/8"), "/datos/fotos/7_8.jpg");
}

TEST(LinkedFileNames, SubFoldersStayInsideTheCompanyFolder)
{
    // Backslashes turn into slashes, and doubled or final separators vanish. A step that is
    // exactly "." or ".." is refused wherever it stands, while "..a" is an ordinary name.
    // Absolute, network and drive paths are refused too.
    const struct {
        const char *sub;
        const char *relative; // null: refused
    } cases[] = {
        {"Clientes\\00001", "Clientes/00001"},
        {"Clientes//00001/", "Clientes/00001"},
        {"..a\\b..", "..a/b.."},
        {"", ""},
        {"..", nullptr},
        {".", nullptr},
        {"Clientes\\..\\..\\otra", nullptr},
        {"a/./b", nullptr},
        {"/etc", nullptr},
        {"\\\\servidor\\c", nullptr},
        {"C:\\Windows", nullptr},
        {"c:x", nullptr},
    };
    for (const auto &c : cases) {
        // The case with an empty string is not null, so it comes here and expects an accepted,
        // empty result.
        if (c.relative) {
            EXPECT_EQ(CheckedSubFolder(c.sub), QString(c.relative)) << c.sub;
        } else {
            EXPECT_THROW(CheckedSubFolder(c.sub), EStop) << c.sub;
        }
    }
    EXPECT_EQ(LinkedFolderUnder("/v/", "A\\1"), "/v/A/1");
    EXPECT_THROW(LinkedFolderUnder("  ", "A"), EStop) << "a blank company folder would put files at the root";
    // A file name is held to a stricter rule than a sub-folder: it may not be empty or contain a
    // separator.
    for (const char *name : {"", ".", "..", "a/b", "a\\b", "C:x"})
        EXPECT_THROW(CheckedFileName(name), EStop) << name;
    EXPECT_EQ(CheckedFileName("Imagen.jpg"), "Imagen.jpg");
}

TEST_F(LinkedFilesTest, RemovesOnlyAnEmptyFolder)
{
    QDir(m_dir.path()).mkpath("empresa/Clientes/1");
    EXPECT_EQ(linkedStopText([] { RemoveLinkedFilesFolder("Clientes\\1"); }), QString());
    EXPECT_FALSE(exists("empresa/Clientes/1"));
    EXPECT_TRUE(exists("empresa/Clientes"));

    EXPECT_EQ(linkedStopText([] { RemoveLinkedFilesFolder("Clientes\\2"); }), QString())
        << "a missing folder is no error";

    // Files, or a sub-folder, stop the record's deletion and stay where they are.
    QDir(m_dir.path()).mkpath("empresa/Clientes/3");
    writeFile("empresa/Clientes/3/contrato.pdf");
    // An empty sub-folder counts as content, just as a file does.
    QDir(m_dir.path()).mkpath("empresa/Clientes/4/vacia");
    EXPECT_EQ(linkedStopText([] { RemoveLinkedFilesFolder("Clientes\\3"); }), kMustDeleteByHand);
    EXPECT_EQ(linkedStopText([] { RemoveLinkedFilesFolder("Clientes\\4"); }), kMustDeleteByHand);
    EXPECT_TRUE(exists("empresa/Clientes/3/contrato.pdf"));
    EXPECT_TRUE(exists("empresa/Clientes/4/vacia"));

    // Record data naming a folder outside the company's is refused before anything is touched.
    EXPECT_THROW(RemoveLinkedFilesFolder("..\\ajena"), EStop);
    EXPECT_TRUE(exists("ajena/factura.pdf"));
    // An empty name stands for the company folder itself. That folder still holds "Clientes", so
    // treating it like the others would give the delete-by-hand text instead of no stop.
    EXPECT_EQ(linkedStopText([] { RemoveLinkedFilesFolder(""); }), QString());
    EXPECT_TRUE(exists("empresa"));
}

TEST_F(LinkedFilesTest, OpensTheFolderOfferingToCreateIt)
{
    LinkedFolderDesktop desktop;
    // The answer must be queued before the call, because the box is answered while the call runs.
    boxes.answer(TfwScriptedMessages::result(mrNo));
    OpenLinkedFilesFolder("Clientes\\7", WindowAsk());
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_EQ(boxes.messages[0].text,
        "La carpeta \"Clientes\\7\" para guardar los archivos vinculados no existe. ¿Desea Crearla?");
    EXPECT_TRUE(desktop.opened.isEmpty());
    EXPECT_FALSE(exists("empresa/Clientes/7"));

    boxes.answer(TfwScriptedMessages::result(mrYes));
    OpenLinkedFilesFolder("Clientes\\7", WindowAsk());
    EXPECT_TRUE(exists("empresa/Clientes/7"));
    EXPECT_EQ(desktop.opened, QStringList {m_dir.filePath("empresa/Clientes/7")});

    OpenLinkedFilesFolder("Clientes\\7", WindowAsk());
    EXPECT_EQ(boxes.messages.size(), 2) << "an existing folder opens without asking";
    EXPECT_EQ(desktop.opened.size(), 2);

    // The refusal comes before any question or opening, so the count of opened folders stays at
    // two.
    EXPECT_THROW(OpenLinkedFilesFolder("..\\ajena", WindowAsk()), EStop);
    EXPECT_EQ(desktop.opened.size(), 2);
    EXPECT_TRUE(desktop.errors.isEmpty());
}
