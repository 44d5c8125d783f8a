// Document print formats: their tables, lookup list and the XML file that
// carries them between databases.
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "platform/pagereport/PageReport.h"
#include "reports/dmFormatosDocumentos.h"
#include "reports/fwReportsXML.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/XmlLint.h"

#include <gtest/gtest.h>

namespace talvo {
namespace {

using testsupport::xmllintAccepts;

// A layout as the designer stores it: form text with CR LF line ends.
const QString kInvoiceLayout = QStringLiteral("object qrFactura: TfwQueryPageReport\r\n"
                                              "  Caption = 'Factura € & <Cía> \"A\"'\r\n"
                                              "  Memo = ']]>'\r\n"
                                              "\tTag = ']]]>>'\r\n"
                                              "end");

// An ASSERT leaves only this function, so after a failed open the calling test goes on. The file
// is closed when f goes out of scope, so the bytes are on disk before the caller reads them.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// ---- the file without a database

TEST(ReportFormatsXml, TextsWithMarkupCharactersComeBackUnchanged)
{
    // These texts hold what XML does not carry by itself: "]]>" would end a CDATA section, and a
    // parser turns CR LF and a lone CR into a line feed. The writer has to encode both for the
    // comparison to hold. The empty layout must come back as an entry and not vanish.
    const QList<ReportDefinition> reports {
        {QStringLiteral("Estandard"), 3, kInvoiceLayout},
        {QStringLiteral("A&B<\"C\">"), 0, QStringLiteral("object X: TfwQueryPageReport\nend")},
        {QStringLiteral("Vacío"), 8, QString()},
        {QStringLiteral("Mac"), 6, QStringLiteral("uno\rdos\r\rtres")},
    };
    const QByteArray bytes = reportsXmlText(reports);
    QString error;
    EXPECT_EQ(readReportsXml(bytes, &error), reports);
    EXPECT_EQ(error, QString());

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("formatos.xml"));
    writeBytes(file, bytes);
    QString lint;
    // Reading a file back with the module's own reader does not prove that it is well formed, so
    // it is checked separately.
    EXPECT_TRUE(xmllintAccepts(file, &lint)) << lint.toStdString();
}

TEST(ReportFormatsXml, FileIsUtf8LineByLineWithTheKindsText)
{
    const QString text
        = QString::fromUtf8(reportsXmlText({{QStringLiteral("Estandard"), 3, QStringLiteral("  x€ \r\n")},
            {QStringLiteral("Otro"), 1, QStringLiteral("y")}}));
    // Fixes the file text to the byte, including CR LF after every line and the missing indent
    // before <Report>. The layout "  x€ \\r\\n" is written trimmed, and Desc is derived from the
    // kind number: 3 gives "Factura Ventas".
    EXPECT_EQ(text,
        QStringLiteral("<?xml version='1.0' encoding='UTF-8'?>\r\n"
                       "<TalvoReports Version=\"1.0\">\r\n"
                       "   <TalvoReport ID=\"Estandard\" Type=\"3\" Desc=\"Factura Ventas\">\r\n"
                       "<Report><![CDATA[x€]]></Report>\r\n"
                       "   </TalvoReport>\r\n"
                       "   <TalvoReport ID=\"Otro\" Type=\"1\" Desc=\"Pedido Ventas\">\r\n"
                       "<Report><![CDATA[y]]></Report>\r\n"
                       "   </TalvoReport>\r\n"
                       "</TalvoReports>\r\n"));
}

TEST(ReportFormatsXml, LayoutsAreTrimmedAndKeepTheirInnerLineBreaks)
{
    const QList<ReportDefinition> read = readReportsXml(
        reportsXmlText({{QStringLiteral("F"), 2, QStringLiteral(" \r\n\t object A\r\n  inner  \r\nend \r\n\r\n")}}));
    ASSERT_EQ(read.size(), 1);
    // Blanks, tabs and line breaks go at both ends only; the blanks around "inner" stay, and so do
    // the CR LF pairs.
    EXPECT_EQ(read[0].object, QStringLiteral("object A\r\n  inner  \r\nend"));
}

// Files the older program wrote: ISO-8859-1 declared, Windows code-page bytes.
TEST(ReportFormatsXml, OldFileReadsItsCodePageBytes)
{
    // The literals are broken after \xF1 and \x93 because a hex escape takes in every hex digit
    // that follows, and the next letters are "a" and "C". Bytes 0x80, 0x93 and 0x94 are the euro
    // sign and curly quotes in Windows-1252 but control codes in the declared ISO-8859-1, so the
    // reader must not take the declaration literally.
    const QByteArray old = "<?xml version='1.0' encoding='ISO-8859-1'?>\r\n"
                           "<TalvoReports Version=\"1.0\">\r\n"
                           "   <TalvoReport ID=\"Espa\xF1"
                           "a\" Type=\"3\" Desc=\"Factura Ventas\">\r\n"
                           "<Report><![CDATA[Total \x80 \x93"
                           "Ca\xF1"
                           "a\x94]]></Report>\r\n"
                           "   </TalvoReport>\r\n"
                           "</TalvoReports>\r\n";
    const QList<ReportDefinition> read = readReportsXml(old);
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read[0].id, QStringLiteral("España"));
    EXPECT_EQ(read[0].type, 3);
    // The reader hands over line ends as line feeds; this text has none inside.
    EXPECT_EQ(read[0].object, QStringLiteral("Total € “Caña”"));
}

// One file body and the layouts expected from it, each written as ID/kind=text, so "A/1=in" is
// layout A of kind 1 with the text "in".
struct SkipCase {
    const char *name;
    const char *body; // inside the root element
    QStringList ids; // the layouts read
};

class ReportFormatsXmlSkips : public ::testing::TestWithParam<SkipCase> { };

TEST_P(ReportFormatsXmlSkips, OnlyReportContentOfKnownKindsIsRead)
{
    // The version is 9 here and 1.0 in the files the program writes; the content is read all the
    // same.
    const QByteArray bytes = QByteArray("<?xml version='1.0' encoding='UTF-8'?><TalvoReports Version=\"9\">")
        + GetParam().body + "</TalvoReports>";
    QStringList ids;
    for (const ReportDefinition &r : readReportsXml(bytes))
        ids << r.id + u'/' + QString::number(r.type) + u'=' + r.object;
    EXPECT_EQ(ids, GetParam().ids);
}

// Known kinds run from 0 to DocumentTypeCount - 1, so 12, -1, a non-number and a missing type are
// all skipped. Text counts only within a Report inside a TalvoReport; after the empty tag of G,
// the Report that follows must not be credited to it. Markup nested in a Report is dropped and its
// text kept: "x<b>bold</b>y" minus the inner text gives "xy". An empty CDATA section is read as an
// empty layout, whereas <Report/> yields none.
INSTANTIATE_TEST_SUITE_P(Cases, ReportFormatsXmlSkips,
    ::testing::Values(SkipCase {"kinds", R"(<TalvoReport ID="A" Type="0"><Report>a</Report></TalvoReport>
<TalvoReport ID="B" Type="8"><Report>b</Report></TalvoReport>
<TalvoReport ID="C" Type="12"><Report>c</Report></TalvoReport>
<TalvoReport ID="D" Type="-1"><Report>d</Report></TalvoReport>
<TalvoReport ID="E" Type="x"><Report>e</Report></TalvoReport>
<TalvoReport ID="F"><Report>f</Report></TalvoReport>)",
                          {"A/0=a", "B/8=b"}},
        SkipCase {"outside", R"(<Report>loose</Report>
<TalvoReport ID="A" Type="1">text of the element<Report>in</Report><Other>other</Other></TalvoReport>
<Report>after</Report>
<TalvoReport ID="G" Type="2"/><Report>after an empty tag</Report>)",
            {"A/1=in"}},
        SkipCase {"nested", R"(<TalvoReport ID="A" Type="4"><Report>x<b>bold</b>y</Report></TalvoReport>)", {"A/4=xy"}},
        SkipCase {"entities and sections",
            R"(<TalvoReport ID="A &amp; B" Type="5"><Report>1 &lt; 2<![CDATA[ & <3>]]></Report></TalvoReport>)",
            {"A & B/5=1 < 2 & <3>"}},
        SkipCase {"empty", R"(<TalvoReport ID="A" Type="6"><Report><![CDATA[]]></Report></TalvoReport>
<TalvoReport ID="B" Type="6"><Report/></TalvoReport>)",
            {"A/6="}}),
    [](const ::testing::TestParamInfo<SkipCase> &info) {
        // Test names may hold only letters, digits and underscores, so "entities and sections"
        // becomes "entities_and_sections".
        return QString::fromLatin1(info.param.name).replace(u' ', u'_').toStdString();
    });

TEST(ReportFormatsXml, MalformedFileKeepsWhatCameBeforeTheFault)
{
    // The bare ampersand in the second ID is not allowed in XML and stops the parser there. Layout
    // A was complete by then, so the caller gets both a list and an error text and has to look at
    // the error to know that the list is partial.
    const QByteArray bytes = "<TalvoReports><TalvoReport ID=\"A\" Type=\"1\"><Report>a</Report></TalvoReport>"
                             "<TalvoReport ID=\"B & C\" Type=\"2\"><Report>b</Report></TalvoReport></TalvoReports>";
    QString error;
    const QList<ReportDefinition> read = readReportsXml(bytes, &error);
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read[0].id, QStringLiteral("A"));
    EXPECT_FALSE(error.isEmpty());
}

// The formats a new database is given: each layout is the page-format text
// the engine writes back unchanged, and the file is what the program's own
// export writes, so exporting and importing it again changes nothing.
TEST(ReportFormatsXml, ShippedFormatsAreTheEnginesOwnText)
{
    // The folder comes from the environment. If the variable is not set, the path starts at the
    // root of the file system and the ASSERT below ends the test.
    QFile file(qEnvironmentVariable("TALVO_SOURCE_DIR") + QStringLiteral("/data/TalvoReports.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QString error;
    const QList<ReportDefinition> shipped = readReportsXml(bytes, &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    // Compared as bytes, so a changed line end, indent or kind text in the file is enough to fail.
    EXPECT_EQ(reportsXmlText(shipped), bytes);
    QStringList kinds;
    for (const ReportDefinition &r : shipped) {
        kinds << r.id + u'/' + QString::number(r.type);
        pagereport::TfwQuickReport format;
        pagereport::ReadPageFormat(r.object, format);
        // The reader trims layouts, so the engine's text is trimmed as well before the two are
        // compared.
        EXPECT_EQ(pagereport::WritePageFormat(format).trimmed(), r.object) << kinds.last().toStdString();
    }
    // The sales invoice of the default format every series falls back to.
    EXPECT_TRUE(kinds.contains(QStringLiteral("Estandard/3"))) << kinds.join(u' ').toStdString();
    // The ticket of the point of sale's default format.
    EXPECT_TRUE(kinds.contains(QStringLiteral("Estandard/8"))) << kinds.join(u' ').toStdString();
}

// Numbers just outside the range, -1 and DocumentTypeCount, answer with an empty text and do not
// fail. The layout rows rely on this when a stored kind is unknown.
TEST(ReportFormatsXml, DocumentKinds)
{
    EXPECT_EQ(DocumentTypeNames().size(), DocumentTypeCount);
    EXPECT_EQ(DocumentTypeName(0), QStringLiteral("Presupuesto Ventas"));
    EXPECT_EQ(DocumentTypeName(4), QStringLiteral("Recibo Cobros"));
    EXPECT_EQ(DocumentTypeName(8), QStringLiteral("Factura Simplificada"));
    EXPECT_EQ(DocumentTypeName(9), QStringLiteral("Contrato Alquiler"));
    EXPECT_EQ(DocumentTypeName(DocumentTypeCount), QString());
    EXPECT_EQ(DocumentTypeName(-1), QString());
}

// ---- the tables

class ReportFormatsDbTest : public test::DataConnectionTest<ReportFormatsDbTest> {
protected:
    // Two databases are needed: the one of the base class, from which formats are exported, and a
    // target for the import. These static functions hide those of the base class, so its own work
    // has to be called explicitly.
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("reportformats"));
        s_target = new test::TestDatabase(QStringLiteral("reportformats_target"));
    }
    static void TearDownTestSuite()
    {
        delete s_target;
        s_target = nullptr;
        DataConnectionTest::TearDownTestSuite();
    }
    // Both databases outlive the single test, so each test begins by emptying the two tables in
    // each of them.
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        for (test::TestDatabase *db : {s_db, s_target})
            db->exec(QStringLiteral("DELETE FROM FormatosDocumentosLin; DELETE FROM FormatosDocumentosCab;"));
    }
    // A connection of the program to the import target.
    std::unique_ptr<TfwConnection> targetConnection()
    {
        test::PointSessionAt(*s_target);
        auto c = std::make_unique<TfwConnection>();
        c->Open();
        test::PointSessionAt(*s_db);
        return c;
    }
    // Goes through plain SQL and not through the data components, so the rows a test starts from
    // do not depend on the code being tested.
    static void addFormat(test::TestDatabase &db, const QString &code, const QString &description)
    {
        QSqlQuery q(db.connection());
        q.prepare(QStringLiteral("INSERT INTO FormatosDocumentosCab (Codigo, Descripcion) VALUES (?, ?)"));
        q.addBindValue(code);
        q.addBindValue(description);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
    // The layout is a QVariant so that a test can also store a null.
    static void addLayout(test::TestDatabase &db, const QString &code, int type, const QVariant &object)
    {
        QSqlQuery q(db.connection());
        q.prepare(QStringLiteral("INSERT INTO FormatosDocumentosLin (Formato, TipoDoc, Objeto) VALUES (?, ?, ?)"));
        q.addBindValue(code);
        q.addBindValue(type);
        q.addBindValue(object);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
    // Gives each row as one text with "|" between its values. A null is written as "<null>", which
    // keeps it apart from an empty text.
    static QStringList rows(test::TestDatabase &db, const QString &sql)
    {
        QStringList out;
        QSqlQuery q(db.connection());
        EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i)
                values << (q.isNull(i) ? QStringLiteral("<null>") : q.value(i).toString());
            out << values.join(u'|');
        }
        return out;
    }
    static QStringList formats(test::TestDatabase &db)
    {
        return rows(db, QStringLiteral("SELECT Codigo, Descripcion FROM FormatosDocumentosCab ORDER BY Codigo"));
    }
    // COALESCE makes a null layout look like an empty one, so a null that comes back from the file
    // as an empty text counts as equal. The fixed order lets two databases be compared as lists.
    static QStringList layouts(test::TestDatabase &db)
    {
        return rows(db,
            QStringLiteral("SELECT Formato, TipoDoc, COALESCE(Objeto, '') FROM FormatosDocumentosLin "
                           "ORDER BY Formato, TipoDoc"));
    }
    QString file(const QString &name) const { return m_dir.filePath(name); }

    static inline test::TestDatabase *s_target = nullptr;
    QTemporaryDir m_dir;
};

TEST_F(ReportFormatsDbTest, ExportedFormatsImportIntoAnEmptyDatabaseAsEqualRows)
{
    addFormat(*s_db, QStringLiteral("Estandard"), QStringLiteral("Estandard"));
    // The description differs from the code on purpose. The file carries only ID, kind and the
    // kind's text, so "Con <marcas>" does not reach the target, where the format is called "A&B".
    addFormat(*s_db, QStringLiteral("A&B"), QStringLiteral("Con <marcas>"));
    addLayout(*s_db, QStringLiteral("Estandard"), 3, kInvoiceLayout);
    addLayout(*s_db, QStringLiteral("Estandard"), 8, QStringLiteral("object T: TfwQueryPageReport\r\nend"));
    // Its line break is a lone line feed, unlike the CR LF of the invoice layout; each has to
    // arrive as it was.
    addLayout(*s_db, QStringLiteral("A&B"), 0, QStringLiteral("línea € 1\nlínea 2"));
    // A null layout: it must not be lost on the way, or the target would have one row fewer.
    addLayout(*s_db, QStringLiteral("A&B"), 6, QVariant(QMetaType(QMetaType::QString)));

    const QString path = file(QStringLiteral("TalvoReports.xml"));
    TLineReportsXML xml;
    xml.Export(path, m_conn.get());
    QString lint;
    EXPECT_TRUE(xmllintAccepts(path, &lint)) << lint.toStdString();

    auto target = targetConnection();
    EXPECT_TRUE(xml.Import(path, target.get()));
    EXPECT_EQ(xml.ReadError(), QString());
    EXPECT_EQ(layouts(*s_target), layouts(*s_db));
    // Two lists could also be equal by being equally damaged or empty, so the longest layout is
    // looked for by its text.
    EXPECT_TRUE(layouts(*s_target).join(u'\n').contains(kInvoiceLayout));
    // The imported formats are named after their codes.
    EXPECT_EQ(formats(*s_target), (QStringList {"A&B|A&B", "Estandard|Estandard"}));
}

// An import merges into what is there. Kind 3 is in both and takes the text of the file, kind 2 is
// added, and kind 4, which the file does not mention, stays. An existing format keeps its
// description, while the new "Tienda" is named after its code.
TEST_F(ReportFormatsDbTest, ImportReplacesLayoutsPresentAddsMissingOnesAndKeepsTheRest)
{
    addFormat(*s_target, QStringLiteral("Estandard"), QStringLiteral("Formato de la casa"));
    addLayout(*s_target, QStringLiteral("Estandard"), 3, QStringLiteral("antiguo"));
    addLayout(*s_target, QStringLiteral("Estandard"), 4, QStringLiteral("solo aquí"));
    const QString path = file(QStringLiteral("otros.xml"));
    writeBytes(path,
        reportsXmlText({{QStringLiteral("Estandard"), 3, QStringLiteral("nuevo")},
            {QStringLiteral("Estandard"), 2, QStringLiteral("albarán")},
            {QStringLiteral("Tienda"), 6, QStringLiteral("ticket")}}));

    auto target = targetConnection();
    TLineReportsXML xml;
    EXPECT_TRUE(xml.Import(path, target.get()));
    EXPECT_EQ(formats(*s_target), (QStringList {"Estandard|Formato de la casa", "Tienda|Tienda"}));
    EXPECT_EQ(layouts(*s_target),
        (QStringList {"Estandard|2|albarán", "Estandard|3|nuevo", "Estandard|4|solo aquí", "Tienda|6|ticket"}));
}

// Takes the code-page rule of the reader through to the table: byte 0x80 of a file declared as
// ISO-8859-1 has to be stored as the euro sign.
TEST_F(ReportFormatsDbTest, OldFileImportsItsEuroSign)
{
    const QString path = file(QStringLiteral("antiguo.xml"));
    writeBytes(path,
        "<?xml version='1.0' encoding='ISO-8859-1'?>\r\n<TalvoReports Version=\"1.0\">\r\n"
        "   <TalvoReport ID=\"Estandard\" Type=\"3\" Desc=\"Factura Ventas\">\r\n"
        "<Report><![CDATA[Importe \x80]]></Report>\r\n   </TalvoReport>\r\n</TalvoReports>\r\n");
    TLineReportsXML xml;
    EXPECT_TRUE(xml.Import(path, m_conn.get()));
    EXPECT_EQ(layouts(*s_db), QStringList {"Estandard|3|Importe €"});
}

TEST_F(ReportFormatsDbTest, NothingToImportAnswersFalse)
{
    TLineReportsXML xml;
    // A file that cannot be opened answers false and leaves the reason in ReadError, without an
    // exception.
    EXPECT_FALSE(xml.Import(file(QStringLiteral("no-existe.xml")), m_conn.get()));
    EXPECT_FALSE(xml.ReadError().isEmpty());
    const QString path = file(QStringLiteral("sin-validos.xml"));
    // Well-formed XML, but kind 12 is one past the last known kind and the other Report stands
    // outside any TalvoReport, so nothing is left to store.
    writeBytes(path,
        "<TalvoReports><TalvoReport ID=\"X\" Type=\"12\"><Report>x</Report></TalvoReport>"
        "<Report>suelto</Report></TalvoReports>");
    EXPECT_FALSE(xml.Import(path, m_conn.get()));
    // Not even the format row for "X" may be created when none of its layouts is valid.
    EXPECT_TRUE(formats(*s_db).isEmpty());
    EXPECT_TRUE(layouts(*s_db).isEmpty());
    // A file of 100 MB is refused by its size (sparse: nothing is read).
    QFile big(file(QStringLiteral("grande.xml")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // Resizing gives the file its length without any content being written, which keeps the test
    // quick.
    ASSERT_TRUE(big.resize(100LL * 1024 * 1024));
    big.close();
    EXPECT_FALSE(xml.Import(big.fileName(), m_conn.get()));
    // The limit is 16 MB, and the message names it. The same object served the earlier imports, so
    // the text has to belong to the latest call.
    EXPECT_TRUE(xml.ReadError().contains(QStringLiteral("ocupa más de 16 MB"))) << xml.ReadError().toStdString();
}

// The second code has 33 characters, more than its column takes, so the insert fails and the
// exception reaches the caller. The layout before it stays: an import is not undone as a whole,
// and a caller that catches the error must expect some of the formats to be stored.
TEST_F(ReportFormatsDbTest, DatabaseErrorsReachTheCallerAfterWhatWasStored)
{
    const QString path = file(QStringLiteral("largo.xml"));
    writeBytes(path,
        reportsXmlText({{QStringLiteral("Bueno"), 1, QStringLiteral("uno")},
            {QStringLiteral("UnCodigoDemasiadoLargoParaLaTabla"), 1, QStringLiteral("dos")}}));
    TLineReportsXML xml;
    EXPECT_THROW(xml.Import(path, m_conn.get()), std::exception);
    EXPECT_EQ(layouts(*s_db), QStringList {"Bueno|1|uno"});
}

TEST_F(ReportFormatsDbTest, ExportToAnUnwritablePlaceRaisesTheReason)
{
    TLineReportsXML xml;
    // The folders in the path do not exist, so the file cannot be created. Export reports this by
    // an exception, unlike Import, which answers false for a file it cannot read.
    EXPECT_THROW(xml.Export(file(QStringLiteral("no/hay/carpeta.xml")), m_conn.get()), EfwDCError);
}

TEST_F(ReportFormatsDbTest, FormatsNavigateInCodeOrder)
{
    // Inserted out of order, so that the order of insertion cannot pass for the order by code.
    for (const char *code : {"B", "A", "C"})
        addFormat(*s_db, QString::fromLatin1(code), QStringLiteral("Formato ") + QString::fromLatin1(code));
    auto *dc = create<TdcFormatosDocumentosCab>();
    const auto at = [dc] { return dc->Codigo->AsString(); };
    // The numbers are moves: 0 goes to the first row, 1 to the previous, 2 to the next and 3 to
    // the last. The test walks A, B, C, fails to go past C, and returns to B.
    ASSERT_TRUE(dc->Navigate(0));
    EXPECT_EQ(at(), "A");
    ASSERT_TRUE(dc->Navigate(2));
    EXPECT_EQ(at(), "B");
    ASSERT_TRUE(dc->Navigate(3));
    EXPECT_EQ(at(), "C");
    // Next from the last: none, and the row stays.
    EXPECT_FALSE(dc->Navigate(2));
    EXPECT_EQ(at(), "C");
    ASSERT_TRUE(dc->Navigate(1));
    EXPECT_EQ(at(), "B");
    EXPECT_EQ(dc->Descripcion->AsString(), "Formato B");
    // A number that is none of the four moves is refused and leaves the current row where it was.
    EXPECT_FALSE(dc->Navigate(4));
    EXPECT_EQ(at(), "B");
}

TEST_F(ReportFormatsDbTest, LayoutRowsShowTheKindsTextAndAMissingKindHasNoRow)
{
    addFormat(*s_db, QStringLiteral("Solo"), QStringLiteral("Solo facturas"));
    addLayout(*s_db, QStringLiteral("Solo"), 3, QStringLiteral("factura"));
    // One past the last known kind. The table accepts it, so the component has to cope with such a
    // row: it is found by its key and shows an empty kind text.
    addLayout(*s_db, QStringLiteral("Solo"), DocumentTypeCount, QStringLiteral("desconocido"));
    auto *lin = create<TdcFormatosDocumentosLin>();
    EXPECT_EQ(lin->GetCaption(), "FormatosDocumentosLin");
    EXPECT_FALSE(lin->PerCompany());
    // The key is the format followed by the kind. A kind without a layout answers false, which is
    // how a caller learns that the format lacks it.
    EXPECT_FALSE(lin->SelectByPK(QVariantList {QStringLiteral("Solo"), 2}));
    ASSERT_TRUE(lin->SelectByPK(QVariantList {QStringLiteral("Solo"), 3}));
    EXPECT_EQ(lin->TipoDoc->DisplayText(), "Factura Ventas");
    EXPECT_EQ(lin->TipoDoc->DisplayLabel(), "Tipo Documento");
    EXPECT_EQ(lin->Objeto->DisplayLabel(), "Formato Documento");
    ASSERT_TRUE(lin->SelectByPK(QVariantList {QStringLiteral("Solo"), DocumentTypeCount}));
    EXPECT_EQ(lin->TipoDoc->DisplayText(), "");

    // A layout added through the component is visible to every company.
    CurrentCompany = 2;
    lin->Append();
    lin->Formato->setAsString(QStringLiteral("Solo"));
    lin->TipoDoc->setAsInteger(2);
    lin->Objeto->setAsString(QStringLiteral("albarán"));
    lin->Post();
    // Read by SQL, so the row has really been posted. The kinds are sorted as numbers: 12 comes
    // after 3, whereas as text it would come before 2.
    EXPECT_EQ(layouts(*s_db), (QStringList {"Solo|2|albarán", "Solo|3|factura", "Solo|12|desconocido"}));
}

TEST_F(ReportFormatsDbTest, LookupListsEveryFormatByCodeWithoutAnEditItem)
{
    for (const char *code : {"Tienda", "Estandard", "Almacen"})
        addFormat(*s_db, QString::fromLatin1(code), QStringLiteral("De ") + QString::fromLatin1(code));
    TluFormatosDocumentosCab list;
    // The list is given no connection; the data set and the component examined below are looked at
    // only once it has been shown.
    list.ShowList();
    EXPECT_EQ(test::ColumnValues(list.GetListDataSet(), QStringLiteral("Codigo")),
        (QStringList {"Almacen", "Estandard", "Tienda"}));
    EXPECT_EQ(list.KeyField(), "Codigo");
    EXPECT_EQ(list.ListFieldNames(), (QStringList {"Codigo", "Descripcion"}));
    EXPECT_TRUE(list.PopupItems().isEmpty());
    ASSERT_NE(list.Component(), nullptr);
    // The list works on a reading connection, in keeping with the empty popup menu: formats are
    // chosen here and not edited.
    EXPECT_EQ(list.Component()->Connection()->Mode(), TConnectMode::Read);
    list.CloseList();
}

} // namespace
} // namespace talvo
