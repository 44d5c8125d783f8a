/*
 * Tests the codec between design lists and the modules XML file without a database; a Sink takes
 * the place of the store and keeps what an import hands over. Bytes from modulesXmlText are
 * decoded to text, which then goes either through parseModulesXml to the functions that take a
 * list of parts, or straight to those that read the text part by part. Where a test runs both
 * routes on the same input, their results have to agree.
 */
#include "framework/forms/store/fwModulesXMLCodec.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTemporaryDir>

using namespace talvo;

namespace {

// Has no description, because an import passes on just these four values.
struct Stored {
    QString id, name;
    int type;
    QString object;
    bool operator==(const Stored &o) const
    {
        return id == o.id && name == o.name && type == o.type && object == o.object;
    }
};

// Collects what an import stores; `refuse` names designs the store rejects.
struct Sink {
    QList<Stored> rows;
    QString refuse;
    // The callback holds this Sink's address, so the Sink has to outlive the import call.
    // Returning false tells the importer the design was not stored. The default empty `refuse`
    // would match only a design without a name, and no test has one.
    DesignSink fn()
    {
        return [this](const QString &id, const QString &name, int type, const QString &object) {
            if (name == refuse)
                return false;
            rows.append({id, name, type, object});
            return true;
        };
    }
};

// The whole way from designs to bytes, to text, to parts.
QList<XmlPart> partsOf(const QList<ModuleDesign> &designs)
{
    return parseModulesXml(decodeModulesXml(modulesXmlText(designs)));
}

} // namespace

TEST(ModulesXmlCodec, SpecialTextsSurviveTheRoundTrip)
{
    // A "]]>" inside the text would close a CDATA section early, and a run such as "]]]]" is
    // easily split wrongly. XML parsers turn a literal tab or line break in an attribute into a
    // space, so the one in Desc survives only if escaped. The empty design must still arrive as a
    // row.
    const QList<ModuleDesign> designs = {
        {"TkvVE302", "Vista & <1>", 2, "Pedidos \"pendientes\" 'hoy'",
            "object Form1: TForm\r\n  Caption = 'a]]>b'\r\nend"},
        {"TkvVE302", "Precio €", 4, "Tab\there\nline", "x < y && z > w ]]> ]]]] € ñ"},
        {"TkvCO100", "Form", 1, "", "  \r\n  padded design\t \r\n"},
        {"TkvCO100", "Vacio", 3, "", ""},
    };
    Sink sink;
    ASSERT_TRUE(importAllParts(partsOf(designs), sink.fn()));
    ASSERT_EQ(sink.rows.size(), designs.size());
    for (qsizetype i = 0; i < designs.size(); ++i) {
        SCOPED_TRACE(designs[i].name.toStdString());
        EXPECT_EQ(sink.rows[i].id, designs[i].id);
        EXPECT_EQ(sink.rows[i].name, designs[i].name);
        EXPECT_EQ(sink.rows[i].type, designs[i].type);
        // Imports trim the design text: the padded one arrives as "padded design".
        EXPECT_EQ(sink.rows[i].object, designs[i].object.trimmed());
    }
    // Descriptions travel in Desc and come back unescaped.
    const QList<XmlPart> parts = partsOf(designs);
    QStringList descs;
    for (const XmlPart &p : parts) {
        // Only start tags carry attributes; counting other parts of the element would add empty
        // entries to the list.
        if (p.name == "TalvoModule" && p.kind == XmlPart::StartTag)
            descs << p.attribute("Desc");
    }
    EXPECT_EQ(descs, (QStringList {designs[0].description, designs[1].description, "", ""}));
}

TEST(ModulesXmlCodec, WrittenFileIsWellFormedUtf8)
{
    // XML 1.0 does not allow the character U+0001, so the writer cannot pass it through if xmllint
    // is to accept the file. The space after \x01 matters: in "\x01end" the e would be read as one
    // more hex digit.
    const QByteArray text = modulesXmlText({{"Tkv\"A\"", "N&<>", 2, "d\"&<", "a ]]> b € \x01 end"}});
    EXPECT_TRUE(text.startsWith("<?xml version='1.0' encoding='UTF-8'?>\r\n<TalvoModules Version=\"1.0\">\r\n"));
    EXPECT_TRUE(text.endsWith("   </TalvoModule>\r\n</TalvoModules>\r\n"));
    EXPECT_TRUE(text.contains("\xE2\x82\xAC")); // the euro sign in UTF-8

    const QString xmllint = QStandardPaths::findExecutable("xmllint");
    // The checks above have already run, so without the tool only the outside check is skipped.
    if (xmllint.isEmpty())
        GTEST_SKIP() << "xmllint not installed";
    QTemporaryDir dir;
    const QString path = dir.filePath("TalvoModules.xml");
    QString error;
    ASSERT_TRUE(writeModulesXml(path, {{"Tkv\"A\"", "N&<>", 2, "d\"&<", "a ]]> b € \x01 end"}}, &error))
        << error.toStdString();
    QProcess lint;
    lint.start(xmllint, {"--noout", path});
    ASSERT_TRUE(lint.waitForFinished());
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
}

TEST(ModulesXmlCodec, ReadsOlderWindowsCodePageFilesWithUnescapedAttributes)
{
    // Older files declared ISO-8859-1, held Windows code-page bytes and wrote
    // attribute values as they were.
    const QString body
        = QStringLiteral("<?xml version='1.0' encoding='ISO-8859-1'?>\r\n"
                         "<TalvoModules Version=\"1.0\">\r\n"
                         "   <TalvoModule ID=\"TkvVE302\" Name=\"Años & <más>\" Type=\"2\" Desc=\"a&b\">\r\n"
                         "<Form><![CDATA[Precio 10 € & año]]></Form>\r\n"
                         "   </TalvoModule>\r\n"
                         "</TalvoModules>\r\n");
    // Windows-1252 keeps the euro sign at byte 0x80, which ISO-8859-1 gives to a control
    // character. Believing the declaration would therefore lose the sign.
    QStringEncoder ansi("windows-1252");
    const QByteArray bytes = ansi.encode(body);
    // Checks the test data itself: the one euro sign of the body must have become the single byte
    // 0x80.
    ASSERT_EQ(bytes.count('\x80'), 1);

    Sink sink;
    EXPECT_TRUE(importModuleDesignParts(
        parseModulesXml(decodeModulesXml(bytes)), 3, QString(), QStringLiteral("TKVVE302"), sink.fn()));
    ASSERT_EQ(sink.rows.size(), 1);
    // The type is the 3 passed by the caller, not the 2 in the file, and the identifier keeps the
    // file's spelling although the call used capitals.
    EXPECT_EQ(sink.rows[0], (Stored {"TkvVE302", "Años & <más>", 3, "Precio 10 € & año"}));
}

TEST(ModulesXmlCodec, DecodesByDeclaration)
{
    EXPECT_EQ(decodeModulesXml("<?xml version='1.0' encoding='UTF-8'?><a>\xE2\x82\xAC</a>"),
        QStringLiteral("<?xml version='1.0' encoding='UTF-8'?><a>€</a>"));
    // There is no declaration here, just a byte order mark, which must not remain in the text.
    EXPECT_EQ(decodeModulesXml("\xEF\xBB\xBF<a>\xC3\xB1</a>"), QStringLiteral("<a>ñ</a>"));
    // Declared UTF-8 but not: read as the Windows code page rather than lose text.
    EXPECT_EQ(decodeModulesXml("<?xml version='1.0'?><a>\xF1</a>"), QStringLiteral("<?xml version='1.0'?><a>ñ</a>"));
}

namespace {

// Each entry sets a trap: Pendientes exists in two modules, Raro has a type that the imports
// keeping the file's own type skip, and TkvVE302x starts like TkvVE302 but is another module.
const QList<ModuleDesign> kFile = {
    {"TkvVE302", "Pendientes", 2, "", "uno"},
    {"TkvVE302", "Servidos", 2, "", "dos"},
    {"TkvVE303", "Pendientes", 2, "", "otro modulo"},
    {"TkvVE302", "Raro", 7, "", "tipo siete"},
    {"TkvVE302x", "Card", 1, "", "ficha"},
};

} // namespace

TEST(ModulesXmlCodec, ImportModuleDesignSelectsByModuleAndName)
{
    struct Case {
        const char *label;
        QString designName;
        QString moduleId;
        QString refuse;
        bool result;
        QStringList names;
    };
    // The result is true only if something was stored, so an unknown module and a refused design
    // both give false. Raro is taken in the first case because the caller's kind replaces its type
    // 7.
    const Case cases[] = {
        {"every design of the module, with the caller's kind", "", "tkvve302", "", true,
            {"Pendientes", "Servidos", "Raro"}},
        {"a named design, names ignore case", "SERVIDOS", "TkvVE302", "", true, {"Servidos"}},
        {"a name of another module is not taken", "Pendientes", "TkvVE302", "", true, {"Pendientes"}},
        {"nothing of an unknown module", "", "TkvXX999", "", false, {}},
        {"a design the store refuses does not count", "Servidos", "TkvVE302", "Servidos", false, {}},
    };
    const QString text = decodeModulesXml(modulesXmlText(kFile));
    for (const Case &c : cases) {
        // The same walk over a list of parts and over a text read part by part.
        for (const bool streamed : {false, true}) {
            SCOPED_TRACE(std::string(c.label) + (streamed ? " (streamed)" : ""));
            Sink sink;
            sink.refuse = c.refuse;
            const bool result = streamed
                ? importModuleDesignText(text, 9, c.designName, c.moduleId, sink.fn())
                : importModuleDesignParts(partsOf(kFile), 9, c.designName, c.moduleId, sink.fn());
            EXPECT_EQ(result, c.result);
            QStringList names;
            for (const Stored &s : sink.rows) {
                names << s.name;
                // No design in kFile has type 9, so it can only have come from the caller.
                EXPECT_EQ(s.type, 9);
                // The whole identifier has to match, which keeps out Card of TkvVE302x.
                EXPECT_EQ(s.id, "TkvVE302");
            }
            EXPECT_EQ(names, c.names);
        }
    }
}

TEST(ModulesXmlCodec, NamedImportStopsAtTheFirstStoredElement)
{
    QList<ModuleDesign> twice = kFile;
    // Comes last in the file, so a walk that went on after the first match would store two rows.
    twice.append({"TkvVE302", "Servidos", 2, "", "second copy"});
    Sink sink;
    EXPECT_TRUE(importModuleDesignParts(partsOf(twice), 2, "Servidos", "TkvVE302", sink.fn()));
    ASSERT_EQ(sink.rows.size(), 1);
    EXPECT_EQ(sink.rows[0].object, "dos");
}

TEST(ModulesXmlCodec, PrefixAndFullImportsKeepTheirOwnTypeAndSkipUnknownTypes)
{
    QString withBadType = QString::fromUtf8(modulesXmlText(kFile));
    // Makes the type of one design something other than a number. If the writer laid out its
    // attributes differently, nothing would be replaced and the counts below would come out too
    // high.
    withBadType.replace("Name=\"Servidos\" Type=\"2\"", "Name=\"Servidos\" Type=\"dos\"");
    const QList<XmlPart> parts = parseModulesXml(withBadType);

    Sink prefix;
    // Four designs start with the prefix. Servidos has no readable type and Raro has type 7, which
    // leaves Pendientes and Card.
    EXPECT_EQ(importDesignsByPrefixParts(parts, "tkvve302", prefix.fn()), 2);
    ASSERT_EQ(prefix.rows.size(), 2);
    EXPECT_EQ(prefix.rows[0], (Stored {"TkvVE302", "Pendientes", 2, "uno"}));
    EXPECT_EQ(prefix.rows[1], (Stored {"TkvVE302x", "Card", 1, "ficha"}));

    Sink all;
    EXPECT_TRUE(importAllParts(parts, all.fn()));
    // The same two, plus Pendientes of TkvVE303.
    EXPECT_EQ(all.rows.size(), 3);

    Sink none;
    // A file that cannot be read gives an empty list of parts, and importing nothing counts as a
    // failure.
    EXPECT_FALSE(importAllParts(readModulesXmlFile("/nonexistent/TalvoModules.xml"), none.fn()));
    EXPECT_TRUE(none.rows.isEmpty());
}

TEST(ModulesXmlCodec, StreamedImportsMatchTheListOnes)
{
    const QString text = decodeModulesXml(modulesXmlText(kFile));
    // Each route needs a Sink of its own, because rows only ever get appended.
    Sink fromList, fromText;
    EXPECT_EQ(importDesignsByPrefixParts(parseModulesXml(text), "tkvve302", fromList.fn()),
        importDesignsByPrefixText(text, "tkvve302", fromText.fn()));
    EXPECT_EQ(fromText.rows, fromList.rows);
    Sink allList, allText;
    EXPECT_EQ(importAllParts(parseModulesXml(text), allList.fn()), importAllText(text, allText.fn()));
    EXPECT_EQ(allText.rows, allList.rows);
}

// A file larger than the limit is refused by its size, before it is read: a
// sparse file of 100 MB holds no data on disk and is never read whole.
TEST(ModulesXmlCodec, LargeFilesAreRefusedBeforeReading)
{
    QTemporaryDir dir;
    QFile big(dir.filePath("TalvoModules.xml"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(100LL * 1024 * 1024));
    big.close();
    QString error;
    EXPECT_FALSE(readModulesXmlText(big.fileName(), &error).has_value());
    EXPECT_TRUE(error.contains(QStringLiteral("ocupa más de 16 MB y no se importa"))) << error.toStdString();
    // This variant has no error text to return; an empty list is the only sign of the refusal.
    EXPECT_TRUE(readModulesXmlFile(big.fileName()).isEmpty());

    // The same string is passed again, so the new message has to replace the one about the size.
    EXPECT_FALSE(readModulesXmlText(dir.filePath("missing.xml"), &error).has_value());
    EXPECT_TRUE(error.startsWith(QStringLiteral("No se puede leer el fichero"))) << error.toStdString();

    QFile small(dir.filePath("small.xml"));
    ASSERT_TRUE(small.open(QIODevice::WriteOnly));
    small.write(modulesXmlText(kFile));
    small.close();
    const auto text = readModulesXmlText(small.fileName(), &error);
    ASSERT_TRUE(text.has_value());
    Sink sink;
    EXPECT_TRUE(importAllText(*text, sink.fn()));
    // Five designs less Raro, whose type 7 is not imported.
    EXPECT_EQ(sink.rows.size(), 4);
}

// Elements nested far deeper than the format's three levels neither grow
// the walker without bound nor hide the designs after them.
TEST(ModulesXmlCodec, DeepElementsAreWalkedWithoutHoldingTheirNames)
{
    QString text = QStringLiteral("<TalvoModules>");
    // All these elements are closed again, so the walker must be back at the level of TalvoModules
    // when the real design starts. Losing count on the way would hide it.
    for (int i = 0; i < 100000; ++i)
        text += QStringLiteral("<a>");
    for (int i = 0; i < 100000; ++i)
        text += QStringLiteral("</a>");
    // The design stands here as plain element text, without a CDATA section, and has to be read
    // all the same.
    text += QStringLiteral("<TalvoModule ID=\"TkvA\" Name=\"N\" Type=\"2\"><Form>object A: TA\r\nend</Form>"
                           "</TalvoModule></TalvoModules>");
    Sink sink;
    EXPECT_TRUE(importAllText(text, sink.fn()));
    ASSERT_EQ(sink.rows.size(), 1);
    EXPECT_EQ(sink.rows[0].id, "TkvA");
}
