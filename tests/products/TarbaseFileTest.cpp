// The base-tariff text file: the header never read, six TAB fields trimmed
// of blanks and control characters, amounts read with the decimal comma,
// Windows-1252 text, and the line count of the progress bar.

#include "products/TarbaseFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "framework/data/fwRegist.h"
#include "products/kvTarbase.h"
#include "shell/core/ProgramStart.h"

namespace talvo {
namespace {

class TarbaseFileTest : public ::testing::Test {
protected:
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
    EXPECT_EQ(header.CountLines(), 1);
    header.Open();
    header.Next();
    EXPECT_TRUE(header.Eof());
    EXPECT_TRUE(header.Referencia.isEmpty());
    header.Close();
}

TEST_F(TarbaseFileTest, ReadsEachArticleLineAndCountsTheHeader)
{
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
    const Expected lines[] = {
        {"A1", "Bujía larga", "1234.5", "-25", "A9", "Nota"},
        {"A2", "Tres campos", "1250", "0", "", ""},
        {"A3", "Con control", "0", "0", "", ""},
    };
    for (const Expected &e : lines) {
        SCOPED_TRACE(e.referencia);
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
    TfwApplicationRegistry::SetStorageFile(m_dir.filePath(QStringLiteral("TALVOSQL.ini")));
    EXPECT_TRUE(TarbaseFilePath().endsWith(QStringLiteral("/TALVO/TARBASE/TARBASE.XLS")));
    TfwApplicationRegistry(InstallationKey()).WriteString(QStringLiteral("TarbaseFile"), QStringLiteral("/srv/t.xls"));
    EXPECT_EQ(TarbaseFilePath(), QStringLiteral("/srv/t.xls"));
    TfwApplicationRegistry::SetStorageFile(QString());
}

TEST(TarbaseAgentsBand, DiscountBandsAreInclusive)
{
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

TEST(TarbaseConverterPath, BareNamesAreLookedUpInTheLibraryFolder)
{
    EXPECT_EQ(ConverterLibraryPath(QStringLiteral(" conv.so "), QStringLiteral("/opt/talvo")),
        QStringLiteral("/opt/talvo/conv.so"));
    EXPECT_EQ(ConverterLibraryPath(QStringLiteral("/lib/x/conv.so"), QStringLiteral("/opt/talvo")),
        QStringLiteral("/lib/x/conv.so"));
}

} // namespace
} // namespace talvo
