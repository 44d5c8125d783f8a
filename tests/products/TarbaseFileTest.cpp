// The base-tariff text file: the header never read, six TAB fields trimmed
// of blanks and control characters, amounts read with the decimal comma,
// Windows-1252 text, and the line count of the progress bar.

#include "products/TarbaseFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "framework/data/fwRegist.h"
#include "products/kvTarbase.h"
#include "shell/core/ProgramStart.h"

namespace talvo {
namespace {

// Covers the reading of the price file, the agents' discount bands and the search for a converter
// library. The fixture writes raw bytes under one fixed name; a reader then goes through Open,
// Next until Eof and Close, and leaves the current line's values in its public fields. Counting
// the lines is a separate step that works before Open. The library test builds a program folder
// with set permissions and checks whether each name gives a path, a refusal or neither.
class TarbaseFileTest : public ::testing::Test {
protected:
    // Takes bytes rather than text, so each test fixes the encoding and line ends itself. A second
    // call replaces the file, so an earlier reader must be closed first.
    QString write(const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("TARBASE.XLS"));
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        return path;
    }
    QTemporaryDir m_dir;
};

TEST_F(TarbaseFileTest, EmptyAndHeaderOnlyFilesGiveNoArticle)
{
    TTarbaseFile empty(write(QByteArray()));
    EXPECT_EQ(empty.CountLines(), 0);
    empty.Open();
    EXPECT_TRUE(empty.Eof());
    empty.Close();

    TTarbaseFile header(write("R1\tThis header is never an article\t9,99\r\n"));
    // The header counts as a line though it gives no article, so the total is one above the number
    // of articles.
    EXPECT_EQ(header.CountLines(), 1);
    header.Open();
    header.Next();
    EXPECT_TRUE(header.Eof());
    EXPECT_TRUE(header.Referencia.isEmpty());
    header.Close();
}

TEST_F(TarbaseFileTest, ReadsEachArticleLineAndCountsTheHeader)
{
    // \xed is í in Windows-1252. The literal is broken right after it because a hex escape takes
    // in every hex digit that follows, and the next letter, a, is one.
    TTarbaseFile file(write("Cabecera\r\n"
                            "A1\tBuj\xed"
                            "a larga\t1.234,50\t25-\tA9\tNota\r\n"
                            "A2\tTres campos\t12.50\r\n"
                            "\x01 A3 \t\x1a Con control \x1a\t \t\t\t\t despues del sexto\r\n"));
    EXPECT_EQ(file.CountLines(), 4);
    file.Open();
    struct Expected {
        const char *referencia;
        const char *descripcion;
        const char *tarifa;
        const char *dto1;
        const char *sustituida;
        const char *notas;
    };
    // The point is dropped as a thousands mark, so 12.50 reads as 1250, and a minus may come last,
    // as in 25-. Fields a line lacks read as 0 or empty, and text after the sixth is ignored.
    const Expected lines[] = {
        {"A1", "Bujía larga", "1234.5", "-25", "A9", "Nota"},
        {"A2", "Tres campos", "1250", "0", "", ""},
        {"A3", "Con control", "0", "0", "", ""},
    };
    for (const Expected &e : lines) {
        SCOPED_TRACE(e.referencia);
        // Next has to be called before Eof is asked, since it is the attempt to read that finds
        // the end.
        file.Next();
        ASSERT_FALSE(file.Eof());
        EXPECT_EQ(file.Referencia, QString::fromUtf8(e.referencia));
        EXPECT_EQ(file.Descripcion, QString::fromUtf8(e.descripcion));
        EXPECT_EQ(file.Tarifa, Currency::parse(QString::fromLatin1(e.tarifa)));
        EXPECT_EQ(file.Dto1, Currency::parse(QString::fromLatin1(e.dto1)));
        EXPECT_EQ(file.SustituidaPor, QString::fromUtf8(e.sustituida));
        EXPECT_EQ(file.Notas, QString::fromUtf8(e.notas));
    }
    file.Next();
    EXPECT_TRUE(file.Eof());
    // The fields keep the last line's values.
    EXPECT_EQ(file.Referencia, QStringLiteral("A3"));
    file.Close();
}

TEST_F(TarbaseFileTest, MissingFileRaisesAndDeletingItIsNoError)
{
    TTarbaseFile file(m_dir.filePath(QStringLiteral("no-such.xls")));
    EXPECT_ANY_THROW(file.CountLines());
    EXPECT_NO_THROW(file.DeleteFile());
}

TEST_F(TarbaseFileTest, FilePathIsAnInstallationSetting)
{
    // The storage file is set by a static call and so outlasts this test, which is why it is set
    // again at the end.
    TfwApplicationRegistry::SetStorageFile(m_dir.filePath(QStringLiteral("TALVOSQL.ini")));
    EXPECT_TRUE(TarbaseFilePath().endsWith(QStringLiteral("/TALVO/TARBASE/TARBASE.XLS")));
    TfwApplicationRegistry(InstallationKey()).WriteString(QStringLiteral("TarbaseFile"), QStringLiteral("/srv/t.xls"));
    // The path is looked up at each call, so a setting written after the first call takes effect
    // at once.
    EXPECT_EQ(TarbaseFilePath(), QStringLiteral("/srv/t.xls"));
    TfwApplicationRegistry::SetStorageFile(QString());
}

TEST(TarbaseAgentsBand, DiscountBandsAreInclusive)
{
    // The gaps between bands give 0, and amounts are not rounded: 45.01 is past 45 and short of
    // 46, though rounding would put it in the band of 25.
    const struct {
        const char *dto;
        int band;
    } cases[] = {{"19.99", 0}, {"20", 15}, {"25", 15}, {"25.5", 0}, {"26", 20}, {"34", 20}, {"34.5", 0}, {"35", 25},
        {"45", 25}, {"45.01", 0}, {"46", 30}, {"90", 30}, {"-30", 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.dto);
        EXPECT_EQ(AgentsDiscountBand(Currency::parse(QString::fromLatin1(c.dto))), c.band);
    }
}

// Bare names are looked up in the program's folder, then in its
// "conversores" folder; a folder or file its group may write is refused, and
// a link is followed only inside its folder.
TEST(TarbaseConverterLibrary, FoundInTheProgramFoldersOthersCannotChange)
{
    QTemporaryDir dir;
    const QString program = QDir(dir.path()).filePath(QStringLiteral("programa"));
    const QStringList folders = ConverterLibraryFolders(program);
    ASSERT_EQ(folders, (QStringList {program, program + QStringLiteral("/conversores")}));
    const QFile::Permissions installed = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
        | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    for (const QString &folder : folders) {
        ASSERT_TRUE(QDir().mkpath(folder));
        // Permissions are set outright, so the umask of the user who runs the test does not change
        // the outcome.
        QFile::setPermissions(folder, installed);
    }
    const auto make = [&](const QString &path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ELF");
        f.close();
        QFile::setPermissions(path, installed);
    };
    // The places the libraries are loaded from, links in the temporary path resolved.
    const QString one = QFileInfo(folders[0]).canonicalFilePath();
    const QString two = QFileInfo(folders[1]).canonicalFilePath();
    make(folders[0] + QStringLiteral("/uno.so"));
    make(folders[1] + QStringLiteral("/dos.so"));
    QFile::link(folders[0] + QStringLiteral("/uno.so"), folders[0] + QStringLiteral("/uno-enlace.so"));

    EXPECT_EQ(FindConverterLibrary(QStringLiteral(" uno.so "), folders).path, one + QStringLiteral("/uno.so"));
    EXPECT_EQ(FindConverterLibrary(QStringLiteral("dos.so"), folders).path, two + QStringLiteral("/dos.so"));
    EXPECT_EQ(FindConverterLibrary(QStringLiteral("uno-enlace.so"), folders).path, one + QStringLiteral("/uno.so"));
    // Not found is no refusal: both texts stay empty, so a caller can tell the two apart.
    const TConverterLibrary missing = FindConverterLibrary(QStringLiteral("tres.so"), folders);
    EXPECT_TRUE(missing.path.isEmpty() && missing.refusal.isEmpty());

    // Only the folder changes; dos.so keeps its own permissions, so the refusal comes from the
    // folder.
    QFile::setPermissions(folders[1], installed | QFile::WriteGroup);
    const TConverterLibrary open = FindConverterLibrary(QStringLiteral("dos.so"), folders);
    EXPECT_TRUE(open.path.isEmpty());
    EXPECT_EQ(open.refusal,
        QStringLiteral("No se carga el módulo de conversión \"") + two
            + QStringLiteral("/dos.so\": solo se cargan archivos del administrador, en una carpeta suya que otros"
                             " usuarios no pueden modificar."));
    // The same file is found by its bare name, so it is the folder in the name that is refused.
    // This message quotes the path as given, the one above the resolved place.
    const TConverterLibrary path = FindConverterLibrary(folders[0] + QStringLiteral("/uno.so"), folders);
    EXPECT_TRUE(path.path.isEmpty());
    EXPECT_EQ(path.refusal,
        QStringLiteral("No se carga el módulo de conversión \"") + folders[0]
            + QStringLiteral("/uno.so\": debe ser un nombre de archivo, sin carpeta, que se busca en la carpeta del"
                             " programa y en su carpeta \"conversores\"."));
}

} // namespace
} // namespace talvo
