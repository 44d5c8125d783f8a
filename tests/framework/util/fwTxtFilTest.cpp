/*
 * Drives the line-based text files against real files in a temporary folder, and the splitting of
 * delimited lines on its own. A test sets FileName, Mode and Encoding before Open. In read mode
 * Open already loads the first line into TextLine, and Next replaces it until Eof; in the writing
 * modes the caller fills TextLine and Post writes it out. The question asked before overwriting
 * goes through one function shared by every file object, so the fixture clears it after each test.
 */
#include "framework/util/fwTxtFil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "framework/util/uTextFile.h"
#include "platform/dataset/core/DatabaseError.h"

using namespace talvo;

namespace {

class TextFile : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes googletest skip the test body, so no test runs without its
    // folder.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    // Tests install lambdas that refer to their own local variables. One left in place could be
    // called by a later test after those variables are gone.
    void TearDown() override { TfwCustomTextFile::SetConfirmFunction({}); }

    QString path(const QString &name) const { return m_dir.filePath(name); }

    static QByteArray bytes(const QString &file)
    {
        QFile f(file);
        // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    // Replaces whatever the file held. A failed ASSERT leaves only this helper; the calling test
    // carries on.
    static void writeBytes(const QString &file, const QByteArray &data)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    // Sets the mode itself, so an object that has just written a file can be passed in to read it
    // back. It must be closed at that point. The encoding stays as the caller set it.
    static QStringList readAll(TfwCustomTextFile &f)
    {
        QStringList lines;
        f.Mode = TfwCustomTextFile::fmRead;
        f.Open();
        while (!f.Eof()) {
            // Taken before Next, which overwrites TextLine.
            lines << f.TextLine;
            f.Next();
        }
        f.Close();
        return lines;
    }

    QTemporaryDir m_dir;
};

// Counts the lines read, to see whether First reopens the file.
class CountingFile : public TfwTextFile {
public:
    void AfterReadLine() override { ++reads; }
    int reads = 0;
};

TEST_F(TextFile, WritesCrLfAndReadsBackInEachCodePage)
{
    struct Case {
        const char *encoding;
        QString line;
        QByteArray onDisk;
    };
    const Case cases[] = {
        {"windows-1252", QStringLiteral("Año 10 €"), QByteArray("A\xF1o 10 \x80\r\n")},
        {"IBM850", QStringLiteral("Niño Ç"), QByteArray("Ni\xA4o \x80\r\n")},
        {"UTF-8", QStringLiteral("Año"), QByteArray("A\xC3\xB1o\r\n")},
    };
    for (const auto &c : cases) {
        TfwTextFile f;
        f.FileName = path(QStringLiteral("cp.txt"));
        f.Encoding = QString::fromLatin1(c.encoding);
        // All three cases write cp.txt, so the second and third find it already there.
        f.ConfirmOverwrite = false;
        f.Mode = TfwCustomTextFile::fmRewrite;
        f.Open();
        // A file open for writing is at its end from the start.
        EXPECT_TRUE(f.Eof());
        f.TextLine = c.line;
        // Post encodes the line and adds the CR LF; LineNo counts the lines written.
        f.Post();
        EXPECT_EQ(f.LineNo(), 1);
        f.Close();
        EXPECT_EQ(bytes(f.FileName), c.onDisk) << c.encoding;
        EXPECT_EQ(readAll(f), QStringList {c.line}) << c.encoding;
    }
}

TEST_F(TextFile, ReadsLfCrLfAndAnUnterminatedLastLine)
{
    // Four lines: one ended by CR LF, one by a lone LF, an empty one, and one with no ending.
    writeBytes(path(QStringLiteral("in.txt")), "uno\r\ndos\n\r\ntres");
    TfwTextFile f;
    f.FileName = path(QStringLiteral("in.txt"));
    f.Open();
    EXPECT_EQ(f.LineNo(), 1);
    EXPECT_EQ(f.TextLine, QStringLiteral("uno"));
    f.Last();
    EXPECT_TRUE(f.Eof());
    EXPECT_EQ(f.TextLine, QStringLiteral("tres")); // the last line stays in the buffer
    EXPECT_EQ(f.LineNo(), 4);
    f.Close();
    EXPECT_EQ(
        readAll(f), (QStringList {QStringLiteral("uno"), QStringLiteral("dos"), QString(), QStringLiteral("tres")}));
}

TEST_F(TextFile, EmptyFileIsAtEndAtOnce)
{
    writeBytes(path(QStringLiteral("empty.txt")), "");
    TfwTextFile f;
    f.FileName = path(QStringLiteral("empty.txt"));
    f.Open();
    // Active and Eof hold together here, so a loop that tests Eof first, as readAll does, never
    // takes an empty TextLine for a line.
    EXPECT_TRUE(f.Active());
    EXPECT_TRUE(f.Eof());
    EXPECT_EQ(f.LineNo(), 0);
    EXPECT_TRUE(f.TextLine.isEmpty());
}

TEST_F(TextFile, FirstReopensOnlyAfterTheSecondLine)
{
    writeBytes(path(QStringLiteral("in.txt")), "a\r\nb\r\nc\r\n");
    CountingFile f;
    f.FileName = path(QStringLiteral("in.txt"));
    f.Open();
    // The first line is still the current one, so First has nothing to do and the count stays at
    // 1.
    f.First();
    EXPECT_EQ(f.reads, 1);
    f.Next();
    f.Next();
    EXPECT_EQ(f.TextLine, QStringLiteral("c"));
    f.First();
    // Three reads for a, b and c, and a fourth for a once the file is reopened.
    EXPECT_EQ(f.reads, 4);
    EXPECT_EQ(f.TextLine, QStringLiteral("a"));
    EXPECT_EQ(f.LineNo(), 1);
    f.Close();
    EXPECT_FALSE(f.Active());
    // Close also resets the position and the buffer, so nothing of the last line read remains.
    EXPECT_TRUE(f.Eof());
    EXPECT_EQ(f.LineNo(), 0);
    EXPECT_TRUE(f.TextLine.isEmpty());
}

TEST_F(TextFile, AppendCreatesAMissingFileAndAddsToAnExistingOne)
{
    TfwTextFile f;
    f.FileName = path(QStringLiteral("log.txt"));
    // The first pass finds no file and creates it; the second adds its line after the first.
    for (const char *text : {"uno", "dos"}) {
        f.Mode = TfwCustomTextFile::fmAppend;
        f.Open();
        f.TextLine = QString::fromLatin1(text);
        f.Post();
        f.Close();
    }
    EXPECT_EQ(bytes(f.FileName), QByteArray("uno\r\ndos\r\n"));
}

TEST_F(TextFile, RewriteAsksBeforeReplacingAnExistingFile)
{
    const QString name = path(QStringLiteral("out.txt"));
    writeBytes(name, "old\r\n");
    QStringList questions;
    bool answer = false;
    // The lambda refers to answer itself, so changing the variable later changes the reply without
    // installing it again.
    TfwCustomTextFile::SetConfirmFunction([&](const QString &q) {
        questions << q;
        return answer;
    });
    TfwTextFile f;
    f.FileName = name;
    f.Mode = TfwCustomTextFile::fmRewrite;
    // A refusal is raised as Abort and not as a file error, and it comes before the file is
    // touched: the old bytes are still there.
    EXPECT_THROW(f.Open(), dataset::Abort);
    EXPECT_FALSE(f.Active());
    EXPECT_EQ(bytes(name), QByteArray("old\r\n"));
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions[0], name + QStringLiteral(" ya existe. ¿Desea reemplazarlo?"));

    answer = true;
    f.Open();
    f.Close();
    // Opening for rewrite empties the file even when no line is posted.
    EXPECT_EQ(bytes(name), QByteArray());

    f.ConfirmOverwrite = false;
    answer = false;
    f.Open();
    f.Close();
    // Still the two earlier questions, one refused and one accepted. With ConfirmOverwrite off the
    // refusing answer is never asked for.
    EXPECT_EQ(questions.size(), 2);

    // No question for a file that is not there yet.
    f.FileName = path(QStringLiteral("new.txt"));
    f.ConfirmOverwrite = true;
    f.Open();
    EXPECT_TRUE(f.Active());
    EXPECT_EQ(questions.size(), 2);
}

TEST_F(TextFile, OperatingSystemErrorsCarryTheirSpanishText)
{
    TfwTextFile f;
    f.FileName = path(QStringLiteral("missing.txt"));
    try {
        f.Open();
        // Reached only if Open does not throw; without it a missing exception would pass
        // unnoticed.
        FAIL();
    } catch (const EfwTextFileError &e) {
        // The message joins the Spanish text, the file name and the system's own wording.
        EXPECT_EQ(e.message(),
            QStringLiteral("Fichero no encontrado.\nArchivo: ") + f.FileName
                + QStringLiteral("\n\n(Mensaje Sistema: No such file or directory)"));
    }
    EXPECT_FALSE(f.Active());

    f.FileName = path(QStringLiteral("nodir/x.txt"));
    f.Mode = TfwCustomTextFile::fmRewrite;
    EXPECT_THROW(f.Open(), EfwTextFileError);

    // The mode is still fmRewrite here. A folder gives the same error in this mode and in fmRead,
    // tried next.
    f.FileName = m_dir.path(); // a folder
    try {
        f.Open();
        FAIL();
    } catch (const EfwTextFileError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Acceso denegado.\nArchivo: "))) << e.what();
    }

    f.Mode = TfwCustomTextFile::fmRead;
    try {
        f.Open();
        FAIL();
    } catch (const EfwTextFileError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Acceso denegado.\nArchivo: "))) << e.what();
    }
    EXPECT_FALSE(f.Active());
    EXPECT_TRUE(f.Eof());

    f.FileName = path(QStringLiteral("cp.txt"));
    // cp.txt does not exist and the mode is fmRead, yet the error is about the encoding: that is
    // checked before the file is looked for.
    f.Encoding = QStringLiteral("no-such-code-page");
    try {
        f.Open();
        FAIL();
    } catch (const EfwTextFileError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Codificación de texto desconocida: no-such-code-page"));
    }
    EXPECT_FALSE(QFile::exists(f.FileName));

    // A name made only of blanks counts as none. It is checked before the encoding, which is still
    // the unknown one.
    f.FileName = QStringLiteral("   ");
    try {
        f.Open();
        FAIL();
    } catch (const EfwTextFileError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("No se ha especificado ningún nombre de fichero para abrir."));
    }
}

TEST_F(TextFile, WrongModeOperationsFail)
{
    writeBytes(path(QStringLiteral("in.txt")), "a\r\n");
    TfwTextFile f;
    f.FileName = path(QStringLiteral("in.txt"));
    try {
        f.First();
        FAIL();
    } catch (const EfwTextFileError &e) {
        EXPECT_EQ(e.message(), f.FileName + QStringLiteral(": File not Open"));
    }
    f.Open();
    try {
        f.Post();
        FAIL();
    } catch (const EfwTextFileError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Fichero no abierto para escritura.\n"))) << e.what();
    }
    f.Close();

    f.FileName = path(QStringLiteral("out.txt"));
    f.Mode = TfwCustomTextFile::fmRewrite;
    f.Open();
    try {
        // In write mode Last fails with a message of its own, while Next gives the Spanish text
        // for a file not open for reading.
        f.Last();
        FAIL();
    } catch (const EfwTextFileError &e) {
        EXPECT_EQ(e.message(), f.FileName + QStringLiteral(": Next not valid in write mode file"));
    }
    try {
        f.Next();
        FAIL();
    } catch (const EfwTextFileError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Fichero no abierto para lectura.\n"))) << e.what();
    }
}

TEST(TextFileErrors, SpanishTexts)
{
    // The last case, 7, has no text in the table and gives a question mark.
    const std::pair<int, const char *> cases[] = {
        {2, "Fichero no encontrado"},
        {3, "Nombre fichero incorrecto"},
        {4, "Demasiados ficheros abiertos"},
        {5, "Acceso denegado"},
        {19, "Disco protegido contra escritura"},
        {21, "Unidad de disco no preparada"},
        {32, "Fichero Ocupado"},
        {100, "Fin del fichero (EOF)"},
        {101, "Disco Lleno"},
        {102, "Fichero no asignado"},
        {103, "Fichero no abierto"},
        {104, "Fichero no abierto para lectura"},
        {105, "Fichero no abierto para escritura"},
        {106, "Entrada(Input) Incorrecta"},
        {161, "Nombre fichero es Nulo"},
        {7, "?"},
    };
    for (const auto &[code, text] : cases)
        EXPECT_EQ(IOErrorText(code), QString::fromUtf8(text)) << code;
}

TEST_F(TextFile, ScriptFileRewritesWithoutAskingAndReportsItsSize)
{
    const QString name = path(QStringLiteral("s.txt"));
    bool asked = false;
    // The comma notes that the question was asked and then answers no, so a question would be
    // recorded and also refused.
    TfwCustomTextFile::SetConfirmFunction([&](const QString &) { return asked = true, false; });
    TTextFile f;
    f.FileName = name;
    // A file that does not exist yet has size 0 and raises nothing.
    EXPECT_EQ(f.GetSize(), 0);
    writeBytes(name, "previous\r\n");
    f.SetMode(TTextFile::fmOutput);
    f.Open();
    f.Append();
    f.TextLine = QStringLiteral("x");
    f.Post();
    try {
        // The size can only be asked for while the file is closed.
        f.GetSize();
        FAIL();
    } catch (const ETextFileError &e) {
        EXPECT_EQ(e.message(), name + QStringLiteral(": Not possible to calculate the size if the file is open"));
    }
    f.Close();
    EXPECT_FALSE(asked);
    // The x and its CR LF. The ten bytes written before are gone, and no question was asked.
    EXPECT_EQ(f.GetSize(), 3);
    EXPECT_TRUE(f.Exists());

    // Errors of Post pass untranslated; those of Open are translated.
    f.SetMode(TTextFile::fmInput);
    f.Open();
    EXPECT_THROW(f.Post(), EInOutError);
    f.Close();
    f.FileName = path(QStringLiteral("none.txt"));
    try {
        f.Open();
        FAIL();
    } catch (const ETextFileError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Fichero no encontrado."))) << e.what();
    }
    // The failed Open leaves the object closed, so First finds no open file.
    try {
        f.First();
        FAIL();
    } catch (const ETextFileError &e) {
        EXPECT_EQ(e.message(), f.FileName + QStringLiteral(": File not Open"));
    }
}

struct SplitCase {
    const char *text;
    QStringList fields;
};

TEST(SplitDelimitedLine, QuotesSeparatorsAndEmptyFields)
{
    // A separator at the end adds an empty last field, but empty text gives no field at all.
    // Quotes count only at the start of a field, where they shield separators and a doubled quote
    // stands for one; in a\"b;c the quote is plain text. An unclosed quote takes the rest of the
    // line, separators included. Text after a closing quote is lost along with later separators:
    // \"x\" ;w gives only x.
    const SplitCase cases[] = {
        {"", {}},
        {"a;b", {"a", "b"}},
        {"a;", {"a", ""}},
        {";", {"", ""}},
        {"a;;c", {"a", "", "c"}},
        {";b", {"", "b"}},
        {"\"x;y\";z", {"x;y", "z"}},
        {"\"a\"\"b\"", {"a\"b"}},
        {"\"a\"\"b\";c", {"a\"b", "c"}},
        {"\"x\";", {"x", ""}},
        {"\"\";x", {"", "x"}},
        // A quote after the closing quote: what follows it is dropped up to
        // the next quote, which reopens the field.
        {"\"x\"yy\"z\";w", {"x\"z", "w"}},
        {"\"x\" ;w", {"x"}},
        {"\"open;end", {"open;end"}},
        {"\"ab\"c", {"ab"}},
        {"a\"b;c", {"a\"b", "c"}},
    };
    for (const auto &c : cases) {
        // The list starts with an entry to show that fields are added after what it holds; a
        // caller reusing a list must clear it first.
        QStringList list {QStringLiteral("kept")};
        SplitDelimitedLine(QString::fromUtf8(c.text), list, QLatin1Char(';'));
        EXPECT_EQ(list, QStringList {QStringLiteral("kept")} + c.fields) << c.text;
    }
    QStringList list;
    // The tab inside the quotes stays in the field, and the one at the end adds an empty field.
    SplitDelimitedLine(QStringLiteral("1\t\"a\tb\"\t"), list, QLatin1Char('\t'));
    EXPECT_EQ(list, (QStringList {QStringLiteral("1"), QStringLiteral("a\tb"), QString()}));
}

} // namespace
