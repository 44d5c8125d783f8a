// The help texts' XML file: a trip out and back recreates every text
// trimmed and leaves the notes out, an import adds and replaces but never
// deletes, texts outside their elements are left out, and a broken file
// keeps what came before the break.
#include <QFile>
#include <QTemporaryDir>

#include "framework/data/fwExceptions.h"
#include "shell/admin/dmHelp.h"
#include "shell/admin/fwHelpXML.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/QueryRows.h"
#include "tests/support/TextFile.h"
#include "tests/support/XmlLint.h"

#include <gtest/gtest.h>

namespace talvo {
namespace {

// Saves help texts in four tables, sends them through the XML export and import, and compares the
// rows left in the database with literal lists. The database is opened once for the suite, so rows
// would outlive a test; SetUp empties the four tables, and a test calls clear() again when it
// needs an empty target. The files go into a temporary directory belonging to the fixture object.
// everything() is the common yardstick: it flattens the four tables into sorted text lines, which
// makes a missing, extra or altered row show up in one comparison.
class HelpXMLTest : public test::DataConnectionTest<HelpXMLTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("helpxml")); }
    void SetUp() override
    {
        test::DataConnectionTest<HelpXMLTest>::SetUp();
        clear();
    }
    void clear()
    {
        s_db->exec(QStringLiteral(
            "DELETE FROM HelpModulo; DELETE FROM HelpModuloTemas; DELETE FROM HelpTabla; DELETE FROM HelpTablaCampos"));
    }
    // The leading letter tells the tables apart and decides the order: B for HelpTabla, C for
    // HelpTablaCampos, M for HelpModulo, T for HelpModuloTemas. A null note is spelled NULL, so it
    // can't be mistaken for an empty one. A field row reads "C|Clientes/Nombre|ESP|campo|", with
    // an empty last column because only modules have notes.
    QStringList everything()
    {
        return testsupport::QueryRows(s_db->connection(),
            QStringLiteral("SELECT 'M', Modulo, Idioma, Texto, COALESCE(Notas, 'NULL') FROM HelpModulo UNION ALL "
                           "SELECT 'T', Modulo || '/' || Tema, Idioma, Texto, '' FROM HelpModuloTemas "
                           "UNION ALL SELECT 'B', Tabla, Idioma, Texto, '' FROM HelpTabla UNION ALL "
                           "SELECT 'C', Tabla || '/' || Campo, Idioma, Texto, '' FROM HelpTablaCampos "
                           "ORDER BY 1, 2, 3"));
    }
    void writeFile(const QString &path, const QByteArray &bytes)
    {
        // Opened without the Text flag, so line ends and non-ASCII bytes reach the disk as given.
        // The file closes when f goes out of scope, which flushes the bytes before an import opens
        // the same path.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QTemporaryDir dir;
};

TEST_F(HelpXMLTest, ExportAndImportIntoAnEmptyDatabaseGiveTheSameFileAndTrimmedTexts)
{
    // The topic name holds a quote, an ampersand and angle brackets, which would break an XML
    // attribute unless they are escaped.
    const THelpKey key {QStringLiteral("TkvVE302"), QStringLiteral("mnu\"Acciones\" & <otros>"),
        QStringLiteral("Clientes"), QStringLiteral("Nombre")};
    // "]]>" would end a CDATA section early, so the export has to split or escape it. The inner CR
    // LF matters too: XML parsers hand it on as a bare LF, yet the row expected after the import
    // has CR LF again.
    SaveHelpText(m_conn.get(), THelpText::Module, key, QStringLiteral("  {\\rtf1 módulo\r\n línea]]>fin}\r\n\r\n "));
    SaveHelpText(m_conn.get(), THelpText::Notes, key, QStringLiteral("notas privadas"));
    SaveHelpText(m_conn.get(), THelpText::Topic, key, QStringLiteral("\ttema\n"));
    SaveHelpText(m_conn.get(), THelpText::Table, key, QStringLiteral("tabla"));
    SaveHelpText(m_conn.get(), THelpText::Field, key, QStringLiteral(" campo "));
    // A second language for the same module: both rows must survive, so the language has to be
    // part of what identifies a text.
    s_db->exec(QStringLiteral("INSERT INTO HelpModulo (Modulo, Idioma, Texto) VALUES ('TkvVE302', 'ENG', 'module')"));

    const QString first = dir.filePath(QStringLiteral("uno.xml"));
    const QString second = dir.filePath(QStringLiteral("dos.xml"));
    TfwHelpXML().Export(first, m_conn.get());
    QString lint;
    EXPECT_TRUE(testsupport::xmllintAccepts(first, &lint)) << lint.toStdString();
    EXPECT_FALSE(testsupport::readTextFile(first).contains(QStringLiteral("notas privadas")));

    // With the tables emptied, the rows compared next can only have come from the file.
    clear();
    TfwHelpXML().Import(first, m_conn.get());
    // The notes read NULL because the file doesn't carry them. The outer blanks are gone, though
    // the import itself keeps blanks, as "  nombre  " in the next test shows; the trimming
    // therefore happens before the import.
    EXPECT_EQ(everything(),
        (QStringList {QStringLiteral("B|Clientes|ESP|tabla|"), QStringLiteral("C|Clientes/Nombre|ESP|campo|"),
            QStringLiteral("M|TkvVE302|ENG|module|NULL"),
            QStringLiteral("M|TkvVE302|ESP|{\\rtf1 módulo\r\n línea]]>fin}|NULL"),
            QStringLiteral("T|TkvVE302/mnu\"Acciones\" & <otros>|ESP|tema|")}));
    TfwHelpXML().Export(second, m_conn.get());
    EXPECT_EQ(testsupport::readTextFile(second), testsupport::readTextFile(first));
}

TEST_F(HelpXMLTest, AnImportAddsAndReplacesAndLeavesTextsOutsideTheirElements)
{
    // TkvA is in the file and must get the new text; TkvOtro is not and must stay.
    s_db->exec(QStringLiteral("INSERT INTO HelpModulo (Modulo, Idioma, Texto, Notas) VALUES "
                              "('TkvA', 'ESP', 'viejo', 'nota'), ('TkvOtro', 'ESP', 'sigue', NULL)"));
    const QString file = dir.filePath(QStringLiteral("ayuda.xml"));
    // An older file: windows-1252 bytes under an ISO-8859-1 declaration.
    writeFile(file,
        QByteArray("<?xml version='1.0' encoding='ISO-8859-1'?>\r\n<TalvoHelp Version=\"1.0\">\r\n"
                   "<Texto><![CDATA[suelto]]></Texto>\r\n"
                   "   <Tema id=\"huerfano\">\r\n<Texto><![CDATA[sin modulo]]></Texto>\r\n   </Tema>\r\n"
                   "   <Modulo id=\"TkvA\" Idioma=\"ESP\">\r\n<Texto><![CDATA[nuevo a\xf1o]]></Texto>\r\n"
                   "   <Tema id=\"t1\">\r\n<Texto><![CDATA[tema]]></Texto>\r\n   </Tema>\r\n   </Modulo>\r\n"
                   "   <Campo id=\"sinTabla\">\r\n<Texto><![CDATA[sin tabla]]></Texto>\r\n   </Campo>\r\n"
                   "   <Tabla id=\"Clientes\" Idioma=\"ESP\">\r\n<Texto><![CDATA[clientes]]></Texto>\r\n"
                   "   <Campo id=\"Nombre\">\r\n<Texto><![CDATA[  nombre  ]]></Texto>\r\n   </Campo>\r\n   </Tabla>\r\n"
                   "</TalvoHelp>\r\n"));
    TfwHelpXML().Import(file, m_conn.get());
    // "suelto", "sin modulo" and "sin tabla" have no enclosing module or table and leave no row.
    // Tema and Campo carry no Idioma of their own and get ESP from the element around them. The
    // note of TkvA survives because only its text is replaced.
    EXPECT_EQ(everything(),
        (QStringList {QStringLiteral("B|Clientes|ESP|clientes|"), QStringLiteral("C|Clientes/Nombre|ESP|  nombre  |"),
            QStringLiteral("M|TkvA|ESP|nuevo año|nota"), QStringLiteral("M|TkvOtro|ESP|sigue|NULL"),
            QStringLiteral("T|TkvA/t1|ESP|tema|")}));
}

TEST_F(HelpXMLTest, ABrokenFileStopsAndKeepsWhatCameBefore)
{
    const QString file = dir.filePath(QStringLiteral("roto.xml"));
    // TkvB is closed by the wrong tag, after its text is complete. That text is stored as well, so
    // the error doesn't roll back what was already imported.
    writeFile(file,
        QByteArray("<?xml version='1.0' encoding='UTF-8'?>\r\n<TalvoHelp Version=\"1.0\">\r\n"
                   "   <Modulo id=\"TkvA\" Idioma=\"ESP\">\r\n<Texto><![CDATA[primero]]></Texto>\r\n   </Modulo>\r\n"
                   "   <Modulo id=\"TkvB\" Idioma=\"ESP\">\r\n<Texto><![CDATA[segundo]]></Texto>\r\n   </Tabla>\r\n"));
    try {
        TfwHelpXML().Import(file, m_conn.get());
        ADD_FAILURE() << "a broken file is refused";
    } catch (const EStop &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("no es válido"))) << e.what();
    }
    EXPECT_EQ(everything(),
        (QStringList {QStringLiteral("M|TkvA|ESP|primero|NULL"), QStringLiteral("M|TkvB|ESP|segundo|NULL")}));
    // A file that can't be opened ends in the same exception type as a malformed one.
    EXPECT_THROW(TfwHelpXML().Import(dir.filePath(QStringLiteral("no.xml")), m_conn.get()), EStop);
}

TEST_F(HelpXMLTest, AFileAboveTheLimitIsRefusedBeforeItIsRead)
{
    const QByteArray help("<?xml version='1.0' encoding='UTF-8'?>\r\n<TalvoHelp Version=\"1.0\">\r\n"
                          "   <Modulo id=\"TkvA\" Idioma=\"ESP\">\r\n<Texto><![CDATA[primero]]></Texto>\r\n"
                          "   </Modulo>\r\n</TalvoHelp>\r\n");
    const QString file = dir.filePath(QStringLiteral("grande.xml"));
    // Gives the message of the refusal, or a null string when the import succeeds. Exceptions
    // other than EStop pass through and fail the test.
    const auto refusal = [&](qint64 limit) {
        try {
            TfwHelpXML().Import(file, m_conn.get(), limit);
        } catch (const EStop &e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    };
    writeFile(file, help);
    // The limit is inclusive: one byte less than the file's size refuses it, the exact size lets
    // it in.
    EXPECT_EQ(refusal(help.size() - 1),
        QStringLiteral("El archivo de ayuda \"%1\" ocupa más de %2 bytes; no se importa "
                       "un archivo tan grande.")
            .arg(file)
            .arg(help.size() - 1));
    EXPECT_TRUE(everything().isEmpty());
    EXPECT_EQ(refusal(help.size()), QString());
    EXPECT_EQ(everything(), QStringList {QStringLiteral("M|TkvA|ESP|primero|NULL")});

    // A file past the program's own limit is refused by its size alone: the
    // sparse file below holds nothing to read.
    clear();
    writeFile(file, help);
    {
        // resize() extends the file to one byte above the limit; the zeros added are never meant
        // to be parsed.
        QFile f(file);
        ASSERT_TRUE(f.resize(TfwHelpXML::MaxImportBytes + 1));
    }
    // At the program's own limit the message speaks of MB, not of bytes as with the small limit
    // above.
    EXPECT_TRUE(refusal(TfwHelpXML::MaxImportBytes).contains(QStringLiteral("ocupa más de 32 MB")))
        << refusal(TfwHelpXML::MaxImportBytes).toStdString();
    EXPECT_TRUE(everything().isEmpty());
}

} // namespace
} // namespace talvo
