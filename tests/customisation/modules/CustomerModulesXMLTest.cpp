/*
 * Checks the XML file format in which a single customer module is exported and imported. One pair
 * of functions converts between a module and bytes, TkvCustomerModulesXML does the same with
 * files, and the export and import commands add the dialogs. The reader must restore exactly what
 * the writer was given and also accept older, less strict files. Dialogs are replaced by scripted
 * answers, which have to be queued before the command that uses them, and the requests are
 * recorded for checking. Files go to a temporary directory that is removed at the end of each
 * test.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "customisation/modules/kvCustomerModulesXML.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "platform/core/Convert.h"

using namespace talvo;

namespace {

// Takes the bytes as they are, with no conversion, so an escape such as \xf3 stays a single byte.
// The text ends at the first null byte.
QByteArray latin1File(const char *text)
{
    return QByteArray(text);
}

// The definition of a module as users write them: CR LF lines, and the text
// that would close a CDATA section.
const TCustomerModuleFile kAwkward = {.type = 1,
    .name = QStringLiteral("P0001"),
    .description = QStringLiteral("Ventas \"&<\" señor"),
    .definition = QStringLiteral("program X;\r\nbegin\r\n  WriteLn('a]]>b');\r\nend.")};

TEST(CustomerModulesXml, ExportIsValidXmlAndReadsBackByteForByte)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("P0001.xml"));
    TkvCustomerModulesXML xml;
    xml.WriteModule(file, kAwkward.type, kAwkward.name, kAwkward.description, kAwkward.definition);

    // The outside validator is optional: where xmllint is not installed only this part is skipped,
    // and the reading back is still tested.
    if (!QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty()) {
        QProcess lint;
        lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file});
        ASSERT_TRUE(lint.waitForFinished(60000));
        EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
    }

    // Starts at a value no module here uses, so the 1 expected below can only come from
    // ReadModule.
    int kind = -1;
    QString definition, description, name;
    ASSERT_TRUE(xml.ReadModule(file, kind, definition, description, name));
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(name, kAwkward.name);
    EXPECT_EQ(description, kAwkward.description);
    // XML parsers turn CR LF into LF, and "]]>" ends a CDATA section, so both must be given
    // special care for the definition to come back with the same bytes.
    EXPECT_EQ(definition.toUtf8(), kAwkward.definition.toUtf8());
}

TEST(CustomerModulesXml, WritesTheSixLinesInOrder)
{
    const QStringList lines = QString::fromUtf8(customerModuleXmlText({.type = 0,
                                                    .name = QStringLiteral("R0003"),
                                                    .description = QStringLiteral("Ventas"),
                                                    .definition = QStringLiteral("SELECT 1")}))
                                  .split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 7); // the last line ends in CR LF too
    EXPECT_EQ(lines[0], QStringLiteral("<?xml version='1.0' encoding='UTF-8'?>"));
    EXPECT_EQ(lines[1], QStringLiteral("<TalvoCustomerModules Version=\"1.0\">"));
    EXPECT_EQ(lines[2], QStringLiteral("   <TalvoCustomerModule Name=\"R0003\" Type=\"0\" Desc=\"Ventas\">"));
    // The text touches the CDATA marks on both sides, with no indent or line break, because any
    // added space would become part of the definition.
    EXPECT_EQ(lines[3], QStringLiteral("<Module><![CDATA[SELECT 1]]></Module>"));
    EXPECT_EQ(lines[4], QStringLiteral("   </TalvoCustomerModule>"));
    EXPECT_EQ(lines[5], QStringLiteral("</TalvoCustomerModules>"));
    EXPECT_TRUE(lines[6].isEmpty());
}

// Files of the older program: ISO-8859-1 declared over Windows code-page
// bytes, values unescaped.
TEST(CustomerModulesXml, ReadsOlderFilesAndFindsTheFirstModule)
{
    // The expected found flag is separate from the attributes: a module element with no Module
    // inside yields false, yet its name, description and type are still filled in.
    struct Case {
        const char *what;
        QByteArray bytes;
        bool found;
        QString name, description, definition;
        int type;
    };
    // Byte \x80 is a control character in ISO-8859-1 but the euro sign in the Windows code page,
    // so the declared encoding cannot be taken literally. The literal is broken after \xf1 because
    // the next letter, a, is a hexadecimal digit and would be absorbed into the escape. With two
    // modules the first supplies both attributes and text, and a Module outside any module element
    // is ignored.
    const Case cases[] = {
        {"old ISO-8859-1 file",
            latin1File("<?xml version='1.0' encoding='ISO-8859-1'?>\r\n<TalvoCustomerModules Version=\"1.0\">\r\n"
                       "   <TalvoCustomerModule Name=\"R0002\" Type=\"0\" Desc=\"Facturaci\xf3n a\xf1o \x80\">\r\n"
                       "<Module><![CDATA[SELECT 'Espa\xf1"
                       "a']]></Module>\r\n   </TalvoCustomerModule>\r\n"
                       "</TalvoCustomerModules>\r\n"),
            true, "R0002", QString::fromUtf8("Facturación año €"), QString::fromUtf8("SELECT 'España'"), 0},
        {"unescaped ampersand in an old file",
            latin1File("<?xml version='1.0' encoding='ISO-8859-1'?>\r\n<TalvoCustomerModules Version=\"1.0\">\r\n"
                       "   <TalvoCustomerModule Name=\"P0001\" Type=\"1\" Desc=\"Compras & Ventas\">\r\n"
                       "<Module><![CDATA[begin end.]]></Module>\r\n   </TalvoCustomerModule>\r\n"
                       "</TalvoCustomerModules>\r\n"),
            true, "P0001", "Compras & Ventas", "begin end.", 1},
        {"two modules: the first one's attributes and text",
            latin1File("<?xml version='1.0' encoding='UTF-8'?>\r\n<TalvoCustomerModules Version=\"1.0\">\r\n"
                       "   <TalvoCustomerModule Name=\"A\" Type=\"2\" Desc=\"Uno\">\r\n"
                       "<Module><![CDATA[primero]]></Module>\r\n   </TalvoCustomerModule>\r\n"
                       "   <TalvoCustomerModule Name=\"B\" Type=\"0\" Desc=\"Dos\">\r\n"
                       "<Module><![CDATA[segundo]]></Module>\r\n   </TalvoCustomerModule>\r\n"
                       "</TalvoCustomerModules>\r\n"),
            true, "A", "Uno", "primero", 2},
        {"a module without Module",
            latin1File("<?xml version='1.0' encoding='UTF-8'?>\r\n<TalvoCustomerModules Version=\"1.0\">\r\n"
                       "   <TalvoCustomerModule Name=\"F0001\" Type=\"2\" Desc=\"Sin texto\">\r\n"
                       "   </TalvoCustomerModule>\r\n</TalvoCustomerModules>\r\n"),
            false, "F0001", "Sin texto", QString(), 2},
        {"a Module before any module element",
            latin1File("<?xml version='1.0' encoding='UTF-8'?>\r\n<X><Module>suelto</Module></X>\r\n"), false,
            QString(), QString(), QString(), 0},
    };
    for (const Case &c : cases) {
        const TCustomerModuleRead read = readCustomerModuleXml(c.bytes);
        EXPECT_EQ(read.found, c.found) << c.what;
        EXPECT_EQ(read.module.name, c.name) << c.what;
        EXPECT_EQ(read.module.description, c.description) << c.what;
        EXPECT_EQ(read.module.definition, c.definition) << c.what;
        EXPECT_EQ(read.module.type, c.type) << c.what;
    }
}

TEST(CustomerModulesXml, ATypeThatIsNoNumberStopsTheReading)
{
    // A type of "x" must not quietly become 0, since 0 is a real type, the one reports are
    // exported with.
    EXPECT_THROW(readCustomerModuleXml("<TalvoCustomerModules><TalvoCustomerModule Name=\"A\" Type=\"x\" Desc=\"\">"
                                       "<Module>t</Module></TalvoCustomerModule></TalvoCustomerModules>"),
        ConvertError);
}

// The commands: the chosen file's name is the module's name on the way out;
// the module's own name comes back in; a file without module says so.
TEST(CustomerModulesXml, ExportAndImportThroughTheDialogs)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Ventas.xml"));
    TfwScriptedMessages boxes;
    // The answer is queued first because the export asks for its file as soon as it is called.
    boxes.answer(TfwScriptedMessages::file(file));
    ExportCustomerModule(
        QStringLiteral("R0003"), QStringLiteral("Ventas del mes"), QStringLiteral("SELECT 1"), 0, WindowAskFile());
    ASSERT_EQ(boxes.fileRequests.size(), 1);
    EXPECT_EQ(boxes.fileRequests[0].title, QString::fromUtf8("Exportar Diseño Report"));
    // The dialog proposes the module's name, R0003.xml, but the scripted user picks Ventas.xml,
    // and that choice decides the name written into the file.
    EXPECT_TRUE(boxes.fileRequests[0].fileName.endsWith(QStringLiteral("/R0003.xml")));
    EXPECT_TRUE(boxes.fileRequests[0].confirmOverwrite);

    boxes.answer(TfwScriptedMessages::file(file));
    QString name, description, definition;
    int kind = -1;
    ASSERT_TRUE(ImportCustomerModule(name, description, definition, kind, WindowAsk(), WindowAskFile()));
    // Requests accumulate over the whole test: index 0 was the export, index 1 is this import.
    EXPECT_EQ(boxes.fileRequests[1].title, QString::fromUtf8("Importar Diseño Modulo Personalizado"));
    EXPECT_TRUE(boxes.fileRequests[1].mustExist);
    EXPECT_EQ(name, QStringLiteral("Ventas"));
    EXPECT_EQ(description, QStringLiteral("Ventas del mes"));
    EXPECT_EQ(definition, QStringLiteral("SELECT 1"));

    const QString empty = dir.filePath(QStringLiteral("Vacio.xml"));
    QFile f(empty);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<TalvoCustomerModules Version=\"1.0\"></TalvoCustomerModules>");
    f.close();
    // Two answers in the order they are needed: the file to open, then Enter to close the box
    // saying that no module was found.
    boxes.answer({TfwScriptedMessages::file(empty), TfwScriptedMessages::enter()});
    name = QStringLiteral("antes");
    EXPECT_FALSE(ImportCustomerModule(name, description, definition, kind, WindowAsk(), WindowAskFile()));
    ASSERT_FALSE(boxes.messages.isEmpty());
    EXPECT_EQ(
        boxes.messages.last().text, QString::fromUtf8("No se han encontrado ningun diseño valido para este módulo."));

    boxes.answer(TfwScriptedMessages::cancel());
    // A marker value: cancelling the dialog must return false and leave the caller's variable as
    // it was.
    name = QStringLiteral("igual");
    EXPECT_FALSE(ImportCustomerModule(name, description, definition, kind, WindowAsk(), WindowAskFile()));
    EXPECT_EQ(name, QStringLiteral("igual"));
}

} // namespace
