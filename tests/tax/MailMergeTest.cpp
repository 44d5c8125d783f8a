// The letters' mail merge: columns and values, the template's path checks,
// the data source's place, form and removal, and the .docx merge read back
// through the program's own reader.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "tax/DocxMerge.h"
#include "tax/MailMerge.h"
#include "tax/SIIFiles.h"

using namespace talvo;

namespace {

// A template of three merge fields: one simple field and two complex ones,
// the last with its instruction split over two runs as Word writes it.
const QByteArray kDocumentXml = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>
<w:p><w:r><w:t xml:space="preserve">Estimado </w:t></w:r><w:fldSimple w:instr=" MERGEFIELD Nombre \* MERGEFORMAT "><w:r><w:rPr><w:b/></w:rPr><w:t>«Nombre»</w:t></w:r></w:fldSimple></w:p>
<w:p><w:r><w:t xml:space="preserve">NIF: </w:t></w:r><w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText xml:space="preserve"> MERGEFIELD NIF </w:instrText></w:r><w:r><w:fldChar w:fldCharType="separate"/></w:r><w:r><w:t>«NIF»</w:t></w:r><w:r><w:fldChar w:fldCharType="end"/></w:r></w:p>
<w:p><w:r><w:t xml:space="preserve">Importe: </w:t></w:r><w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText xml:space="preserve"> MERGEFIELD </w:instrText></w:r><w:r><w:instrText>importe</w:instrText></w:r><w:r><w:fldChar w:fldCharType="separate"/></w:r><w:r><w:t>«Importe»</w:t></w:r><w:r><w:fldChar w:fldCharType="end"/></w:r><w:r><w:t xml:space="preserve"> euros</w:t></w:r></w:p>
<w:sectPr><w:pgSz w:w="11906" w:h="16838"/></w:sectPr></w:body></w:document>)";

// Writes a small .docx of three parts, content types, document and settings, followed by the parts
// in `extra`. The entry-count test relies on that base number: three extras make six entries, one
// more than its limit of five.
void WriteTemplate(const QString &path, const std::vector<std::pair<QString, QByteArray>> &extra = {})
{
    TZipEntries entries;
    entries.files.emplace_back(QStringLiteral("[Content_Types].xml"),
        QByteArray(
            R"(<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="xml" ContentType="application/xml"/><Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>)"));
    entries.files.emplace_back(QStringLiteral("word/document.xml"), kDocumentXml);
    // The settings declare the template a mail merge main document, which gives the merge
    // something to strip. DocxTemplateMergesOneSectionPerRecord looks for that element in the
    // result.
    entries.files.emplace_back(QStringLiteral("word/settings.xml"),
        QByteArray(
            R"(<?xml version="1.0"?><w:settings xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:mailMerge><w:mainDocumentType w:val="formLetters"/><w:dataType w:val="textFile"/></w:mailMerge></w:settings>)"));
    // Extras go last, so the parts the reader needs come before them in the archive.
    entries.files.insert(entries.files.end(), extra.begin(), extra.end());
    WriteZipPackage(path, entries);
}

// Makes the archive's directory declare `size` bytes for the entry `name`,
// as a crafted zip does; the data stays as it was.
void DeclareEntrySize(const QString &path, const QByteArray &name, quint32 size)
{
    QFile f(path);
    // ASSERT macros return from the function they stand in, so this helper has to be void. A
    // failure here ends the helper, not the calling test.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    // Reads a two-byte little-endian number, as zip headers store them: the bytes 11 00 (hex) give
    // 17. The caller must keep `at` + 1 inside the buffer.
    const auto le16 = [&bytes](qsizetype at) { return quint8(bytes[at]) | quint8(bytes[at + 1]) << 8; };
    bool found = false;
    // Walks the central directory by its record signature. Resuming at `at` + 4 steps past the
    // signature just found; resuming at `at` would find the same record for ever.
    for (qsizetype at = bytes.indexOf("PK\x01\x02"); at >= 0; at = bytes.indexOf("PK\x01\x02", at + 4)) {
        // In a central directory record the name's length stands at offset 28 and the name itself
        // at 46, after the fixed fields. The local headers have another signature and are not
        // touched.
        if (bytes.mid(at + 46, le16(at + 28)) != name)
            continue;
        // Offset 24 holds the uncompressed size, low byte first: 0xC0000000 is written as 00 00 00
        // C0. The compressed size and the checksum keep their values.
        for (int i = 0; i < 4; ++i)
            bytes[at + 24 + i] = char((size >> (8 * i)) & 0xFF);
        found = true;
    }
    ASSERT_TRUE(found) << name.toStdString();
    // Reading left the position at the end of the file, so it goes back to the start. The array
    // kept its length, and the write therefore covers the whole file with nothing left over.
    f.seek(0);
    f.write(bytes);
}

// Records what the merge asked of the word processor, and the data source
// as it stood when it was opened.
class RecordingWord final : public IMailMergeWord {
public:
    // The list belongs to the test and is written through this pointer, so it must outlive the
    // merge that owns the recorder.
    explicit RecordingWord(QStringList *steps)
        : m_steps(steps)
    {
    }
    void OpenTemplate(const QString &) override { m_steps->append(QStringLiteral("template")); }
    void Show() override { }
    // Appends the file's mode, one entry per row and then the raw text. After "template" at index
    // 0 the list reads: 1 the mode, 2 the column names, 3 the first record. It has to be read here
    // because the merge removes the file before Execute returns.
    void OpenDataSource(const QString &file) override
    {
        // Zeroed first, so that if stat fails the recorded mode is 0 and not whatever was in
        // memory.
        struct stat st = {};
        ::stat(QFile::encodeName(file).constData(), &st);
        // Keeps the permission bits and prints them in octal, so a file only its owner can read
        // and write is recorded as "datasource 600".
        m_steps->append(QStringLiteral("datasource %1").arg(st.st_mode & 0777, 0, 8));
        for (const QStringList &row : ReadMailMergeDataSource(file))
            m_steps->append(row.join(QLatin1Char('|')));
        // Latin-1 maps each byte to one character, so a test gets the exact bytes back with
        // toLatin1, whatever encoding the file was written in.
        QFile f(file);
        if (f.open(QIODevice::ReadOnly))
            m_steps->append(QString::fromLatin1(f.readAll()));
    }
    // The path returned is a fixed text and no such file is created. Tests using this recorder can
    // compare the path but not open it.
    QString Merge() override
    {
        if (failMerge)
            throw EMailMergeError(QStringLiteral("merge failed"));
        return QStringLiteral("/merged.docx");
    }
    void CloseTemplate() override { }
    void Activate(const QString &) override { }
    // Read at each Merge call, so a test can let one run succeed and make the next one fail on the
    // same object.
    bool failMerge = false;

private:
    QStringList *m_steps;
};

// Gives each test its own temporary folder, points TMPDIR into it and puts a fresh template there.
// The data source and merged letters then land where the test can inspect them, apart from those
// of other tests and of the user.
class MailMergeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        // Saved before it is overwritten, since TearDown has to give later tests in the same
        // process the earlier value.
        m_oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(m_tmp.path() + QStringLiteral("/tmp")));
        // Setting the variable creates nothing, so the folder it names is made here.
        QDir().mkpath(m_tmp.path() + QStringLiteral("/tmp"));
        m_template = m_tmp.path() + QStringLiteral("/CARTA347.docx");
        WriteTemplate(m_template);
    }
    void TearDown() override
    {
        // qgetenv gives an empty array for an unset variable, so an empty saved value is restored
        // by unsetting TMPDIR.
        if (m_oldTmp.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_oldTmp);
    }
    // Returns the message of an EMailMergeError, or an empty string when the step went through, so
    // tests compare with QString() to expect success. An exception of another type is not caught
    // and fails the test.
    static QString ErrorOf(const std::function<void()> &step)
    {
        try {
            step();
        } catch (const EMailMergeError &e) {
            return e.message();
        }
        return QString();
    }

    // Deletes the folder and its contents when the fixture is destroyed, which is after TearDown
    // has put TMPDIR back.
    QTemporaryDir m_tmp;
    QByteArray m_oldTmp;
    QString m_template;
};

} // namespace

TEST_F(MailMergeTest, ColumnsAppendAndValuesFillTheFirstNameIgnoringCase)
{
    // Each case calls SetColumns once per entry of `writes`. A second call adds to the list and
    // does not replace it. Names are trimmed and a trailing semicolon adds no column, so " Nombre
    // ; NIF ;" gives two, while the empty name inside "A;;B" is kept.
    const struct {
        QStringList writes;
        QString columns;
    } cases[] = {
        {{QStringLiteral("Nombre;NIF")}, QStringLiteral("Nombre;NIF")},
        {{QStringLiteral("Nombre;NIF"), QStringLiteral("Nombre;NIF")}, QStringLiteral("Nombre;NIF;Nombre;NIF")},
        {{QStringLiteral(" Nombre ; NIF ;")}, QStringLiteral("Nombre;NIF")},
        {{QStringLiteral("A;;B")}, QStringLiteral("A;;B")},
    };
    QStringList unused;
    for (const auto &c : cases) {
        TMailMerge merge(nullptr, std::make_unique<RecordingWord>(&unused));
        for (const QString &w : c.writes)
            merge.SetColumns(w);
        EXPECT_EQ(merge.Columns(), c.columns) << c.writes.join(QLatin1Char('/')).toStdString();
    }
    QStringList steps;
    TMailMerge merge(nullptr, std::make_unique<RecordingWord>(&steps));
    merge.SetColumns(QStringLiteral("Nombre;NIF"));
    merge.SetColumns(QStringLiteral("Nombre;NIF"));
    merge.NewRecord();
    // With the columns Nombre, NIF, Nombre, NIF, the name in capitals matches both first and
    // third; only the first takes the value.
    merge.SetValue(QStringLiteral("NOMBRE"), QStringLiteral("Primero"));
    merge.SetDocumentFile(m_template);
    merge.Execute();
    // Stops the test before at(3), which must not be called with an index beyond the list.
    ASSERT_GE(steps.size(), 4);
    // Index 3 is the first record. Four columns with just the first one filled give one text and
    // three separators.
    EXPECT_EQ(steps.at(3), QStringLiteral("Primero|||"));
    merge.Clear();
    EXPECT_EQ(merge.Columns(), QString());
    EXPECT_EQ(merge.Status(), QStringLiteral("Idle"));
    EXPECT_EQ(merge.DocumentFile(), QString());
}

TEST_F(MailMergeTest, ValueAndPathErrors)
{
    QStringList unused;
    TMailMerge merge(nullptr, std::make_unique<RecordingWord>(&unused));
    merge.SetColumns(QStringLiteral("Nombre"));
    // Columns alone are not enough: a value needs a record to go into, so SetValue fails until
    // NewRecord has been called.
    EXPECT_EQ(ErrorOf([&] { merge.SetValue(QStringLiteral("Nombre"), QStringLiteral("x")); }),
        QStringLiteral("No current record"));
    merge.NewRecord();
    EXPECT_EQ(ErrorOf([&] { merge.SetValue(QStringLiteral("Otro"), QStringLiteral("x")); }),
        QStringLiteral("Column name does not exist: Otro"));
    // The merge has a column and a record by now, which leaves the document name as the one thing
    // Execute can object to.
    EXPECT_EQ(ErrorOf([&] { merge.Execute(); }), QStringLiteral("Document filename not set."));

    const QString missing = m_tmp.path() + QStringLiteral("/no.docx");
    // A relative path and a drive-letter path are refused for their form, an absolute path to no
    // file for its absence. The valid template comes last because the check after the loop expects
    // it to be the one kept.
    const struct {
        QString path, error;
    } cases[] = {
        {QStringLiteral("LDG/CARTA347.docx"),
            QStringLiteral("document file \"LDG/CARTA347.docx\" must be a full path and file name")},
        {QStringLiteral("C:\\LDG\\CARTA347.docx"),
            QStringLiteral("document file \"C:\\LDG\\CARTA347.docx\" must be a full path and file name")},
        {missing, QStringLiteral("Document file not found: ") + missing},
        {m_template, QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ErrorOf([&] { merge.SetDocumentFile(c.path); }), c.error) << c.path.toStdString();
    EXPECT_EQ(merge.DocumentFile(), m_template);
    // The error is caught and ignored here; what matters is that a refused path leaves the
    // accepted document in place.
    ErrorOf([&] { merge.SetDocumentFile(missing); });
    EXPECT_EQ(merge.DocumentFile(), m_template);
}

TEST_F(MailMergeTest, DataSourceIsPrivateQuotedAndRemovedAfterwards)
{
    QStringList steps;
    auto word = std::make_unique<RecordingWord>(&steps);
    // Taken before the move, which hands over ownership but leaves the object at the same address.
    // The test needs it later to switch failMerge on.
    RecordingWord *recorder = word.get();
    TMailMerge merge(nullptr, std::move(word));
    QStringList statuses;
    merge.OnStatusMessage = [&statuses](TMailMerge *sender) { statuses.append(sender->Status()); };
    merge.SetDocumentFile(m_template);
    merge.SetColumns(QStringLiteral("Nombre;Direccion"));
    merge.NewRecord();
    // The quotes inside this value and the line break inside the next are what make the quoting
    // rules visible in the raw file.
    merge.SetValue(QStringLiteral("Nombre"), QStringLiteral("Bar \"El Rincón\""));
    merge.SetValue(QStringLiteral("Direccion"), QStringLiteral("Calle 1\nBajo"));
    // A stale data source of an earlier run is replaced.
    const QString dataSource = TMailMerge::DataSourcePath();
    EXPECT_TRUE(dataSource.startsWith(m_tmp.path() + QStringLiteral("/tmp/talvo-")));
    {
        QFile stale(dataSource);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("\"viejo\";\r\n");
    }
    merge.Execute();
    // value() gives an empty string beyond the end of the list, so a run that recorded too little
    // fails these comparisons instead of aborting.
    EXPECT_EQ(steps.value(0), QStringLiteral("template"));
    EXPECT_EQ(steps.value(1), QStringLiteral("datasource 600"));
    EXPECT_EQ(steps.value(2), QStringLiteral("Nombre|Direccion"));
    EXPECT_EQ(steps.value(3), QStringLiteral("Bar \"El Rincón\"|Calle 1\nBajo"));
    // The raw file is Latin-1, with ó as the single byte F3. Every field is quoted and followed by
    // a semicolon, the last one included, and rows end in CR LF. Quotes within a value are
    // doubled, and the line break within the address stays a bare LF.
    EXPECT_EQ(steps.value(4).toLatin1(),
        QByteArray("\"Nombre\";\"Direccion\";\r\n\"Bar \"\"El Rinc\xF3n\"\"\";\"Calle 1\nBajo\";\r\n"));
    EXPECT_EQ(statuses,
        QStringList({QStringLiteral("Creating datasource"), QStringLiteral("Opening template"),
            QStringLiteral("Showing Word"), QStringLiteral("Opening datasource"), QStringLiteral("Merging"),
            QStringLiteral("Closing template"), QStringLiteral("Done!")}));
    EXPECT_EQ(merge.MergedDocument(), QStringLiteral("/merged.docx"));
    EXPECT_FALSE(QFileInfo::exists(dataSource));

    // A failure of the word processor leaves no data source either.
    recorder->failMerge = true;
    // Runs the same merge again, this time with Merge throwing after the data source has been
    // written and opened.
    EXPECT_EQ(ErrorOf([&] { merge.Execute(); }), QStringLiteral("merge failed"));
    EXPECT_FALSE(QFileInfo::exists(dataSource));
    // The first run had set a merged document, so an empty value shows that a failed run does not
    // leave the earlier result standing.
    EXPECT_EQ(merge.MergedDocument(), QString());
}

TEST_F(MailMergeTest, ADataSourceThatCannotBeRemovedStopsBeforeMerging)
{
    QStringList steps;
    TMailMerge merge(nullptr, std::make_unique<RecordingWord>(&steps));
    merge.SetDocumentFile(m_template);
    merge.SetColumns(QStringLiteral("Nombre"));
    merge.NewRecord();
    // A folder in its place cannot be removed as a file, not even by root.
    const QString dataSource = TMailMerge::DataSourcePath();
    // The subfolder keeps the folder from being empty, so removing it as an empty directory would
    // fail as well.
    ASSERT_TRUE(QDir().mkpath(dataSource + QStringLiteral("/dentro")));
    EXPECT_EQ(ErrorOf([&] { merge.Execute(); }), QStringLiteral("Unable to delete file ") + dataSource);
    // Not even the template was opened: the old data source is dealt with before the word
    // processor is asked for anything.
    EXPECT_TRUE(steps.isEmpty());
    EXPECT_TRUE(QFileInfo(dataSource).isDir());
}

TEST_F(MailMergeTest, DocxTemplateMergesOneSectionPerRecord)
{
    QString opened;
    // The callback takes the place of opening the document on screen and notes the path it is
    // given.
    TMailMerge merge(nullptr, std::make_unique<TDocxMailMerge>([&opened](const QString &path) { opened = path; }));
    merge.SetDocumentFile(m_template);
    merge.SetColumns(QStringLiteral("Nombre;NIF;Importe"));
    // The names hold characters that XML must escape (&, < and quotes), and the last record has an
    // empty amount. Reading the letters back shows whether the texts survive unchanged.
    const QStringList records[] = {
        {QStringLiteral("Ana & \"Hijos\""), QStringLiteral("12345678Z"), QStringLiteral("3.500,00")},
        {QStringLiteral("Berta <S.L.>"), QStringLiteral("B12345674"), QStringLiteral("4.000,25")},
        {QStringLiteral("Carlos"), QStringLiteral("X1234567L"), QString()},
    };
    for (const QStringList &r : records) {
        merge.NewRecord();
        merge.SetValue(QStringLiteral("Nombre"), r.at(0));
        merge.SetValue(QStringLiteral("NIF"), r.at(1));
        // The template's field says "importe" in small letters and split over two runs, so this
        // value arrives only if the instruction is joined and the name compared without regard to
        // case.
        merge.SetValue(QStringLiteral("Importe"), r.at(2));
    }
    merge.Execute();
    ASSERT_FALSE(merge.MergedDocument().isEmpty());
    EXPECT_EQ(opened, merge.MergedDocument());
    EXPECT_TRUE(merge.MergedDocument().endsWith(QStringLiteral(".docx")));
    EXPECT_EQ(QFileInfo(merge.MergedDocument()).absolutePath(), QFileInfo(TMailMerge::DataSourcePath()).absolutePath());
    // The letters hold personal data, so the merged file must not be readable by the group or by
    // others.
    EXPECT_EQ(QFile::permissions(merge.MergedDocument()) & (QFile::ReadGroup | QFile::ReadOther), 0);
    EXPECT_FALSE(QFileInfo::exists(TMailMerge::DataSourcePath()));

    QStringList expected;
    // Three letters of three paragraphs plus two section ends make 11 texts. The third letter
    // reads "Importe:  euros" with two spaces, one from each side of the empty amount.
    for (size_t i = 0; i < std::size(records); ++i) {
        expected << QStringLiteral("Estimado ") + records[i].at(0) << QStringLiteral("NIF: ") + records[i].at(1)
                 << QStringLiteral("Importe: ") + records[i].at(2) + QStringLiteral(" euros");
        if (i + 1 < std::size(records))
            expected << QString(); // the paragraph that ends the letter's section
    }
    EXPECT_EQ(DocxParagraphTexts(merge.MergedDocument()), expected);
    // The result asks for no data source when it is opened.
    const QByteArray settings = *ReadZipPackage(merge.MergedDocument()).find(QStringLiteral("word/settings.xml"));
    EXPECT_FALSE(settings.contains("mailMerge"));
}

TEST_F(MailMergeTest, ATemplateThatExpandsBeyondItsLimitIsRefusedWhileItIsRead)
{
    const QString bomb = m_tmp.path() + QStringLiteral("/BOMBA.docx");
    const struct {
        const char *label;
        std::vector<std::pair<QString, QByteArray>> extra;
        quint32 declared; // 0: the entry's true size
        TDocxLimits limits;
        const char *refusal;
    } cases[] = {
        // 8 MB of zeros compress to a few kilobytes.
        {"high compression ratio", {{QStringLiteral("word/media/image1.bin"), QByteArray(8 << 20, '\0')}}, 0,
            {.maxTemplateBytes = 1 << 20}, "ocupa más de 1 MB descomprimido"},
        // The directory alone claims 3 GB: refused before anything is inflated.
        {"declared size", {{QStringLiteral("word/media/image1.bin"), QByteArray(100, 'x')}}, 0xC0000000u, {},
            "ocupa más de 64 MB descomprimido"},
        {"entry count",
            {{QStringLiteral("a.xml"), "<a/>"}, {QStringLiteral("b.xml"), "<b/>"}, {QStringLiteral("c.xml"), "<c/>"}},
            0, {.maxEntries = 5}, "tiene más de 5 partes"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        WriteTemplate(bomb, c.extra);
        if (c.declared)
            DeclareEntrySize(bomb, c.extra.front().first.toUtf8(), c.declared);
        // The reader is tried alone first, and its message is kept to compare with what the whole
        // merge reports for the same file.
        const QString error = ErrorOf([&] { ReadZipPackage(bomb, c.limits); });
        EXPECT_TRUE(error.contains(bomb)) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.refusal))) << error.toStdString();

        TMailMerge merge(nullptr, std::make_unique<TDocxMailMerge>([](const QString &) {}, c.limits));
        // Setting the document succeeds even for these archives; the contents are judged only once
        // Execute reads them.
        merge.SetDocumentFile(bomb);
        merge.SetColumns(QStringLiteral("Nombre"));
        merge.NewRecord();
        // The same text as from the reader shows that the limits passed to TDocxMailMerge reach it
        // and that its refusal is passed on unchanged.
        EXPECT_EQ(ErrorOf([&] { merge.Execute(); }), error);
        EXPECT_EQ(merge.MergedDocument(), QString());
    }
    // Within its limits the same reader takes the template whole.
    WriteTemplate(bomb, {{QStringLiteral("word/media/image1.bin"), QByteArray(8 << 20, '\0')}});
    // The same 8 MB part that was refused under a 1 MB limit is read in full under the default
    // limits.
    EXPECT_EQ(ReadZipPackage(bomb).find(QStringLiteral("word/media/image1.bin"))->size(), 8 << 20);
}

TEST_F(MailMergeTest, LettersThatWouldPassTheMergedLimitAreRefusedAndNothingIsWritten)
{
    // Runs a merge of that many letters and returns its error with the merged path. Both are
    // returned by value, because the merge itself ends with the lambda.
    const auto run = [this](int records, const TDocxLimits &limits) {
        TMailMerge merge(nullptr, std::make_unique<TDocxMailMerge>([](const QString &) {}, limits));
        merge.SetDocumentFile(m_template);
        merge.SetColumns(QStringLiteral("Nombre;NIF;Importe"));
        for (int i = 0; i < records; ++i) {
            merge.NewRecord();
            merge.SetValue(QStringLiteral("Nombre"), QStringLiteral("Cliente %1").arg(i));
        }
        const QString error = ErrorOf([&] { merge.Execute(); });
        return std::pair {error, merge.MergedDocument()};
    };
    // 64 kB shared by 2000 letters leaves about 32 bytes for each, far less than the three
    // paragraphs of one letter need with their markup.
    const TDocxLimits small {.maxMergedBytes = 64 << 10};
    const auto [error, merged] = run(2000, small);
    EXPECT_TRUE(error.contains(QStringLiteral("ocuparían más de 64 kB"))) << error.toStdString();
    EXPECT_TRUE(error.contains(m_template)) << error.toStdString();
    EXPECT_EQ(merged, QString());
    // The template is also a .docx but lies outside this folder, so the list would show only
    // letters written by the merge.
    EXPECT_TRUE(QDir(UserTempFolder()).entryList({QStringLiteral("*.docx")}, QDir::Files).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(TMailMerge::DataSourcePath()));

    // Fewer letters pass under the same limit.
    const auto [fewError, fewMerged] = run(10, small);
    EXPECT_EQ(fewError, QString());
    // Ten letters of three paragraphs have nine section ends between them: 10 * 4 - 1 = 39.
    EXPECT_EQ(DocxParagraphTexts(fewMerged).size(), 10 * 4 - 1);
}

TEST_F(MailMergeTest, BinaryDocTemplateIsRefusedNamingTheFile)
{
    const QString doc = m_tmp.path() + QStringLiteral("/CARTA347.doc");
    {
        QFile f(doc);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromHex("d0cf11e0a1b11ae1") + QByteArray(512, '\0'));
    }
    TMailMerge merge(nullptr, std::make_unique<TDocxMailMerge>([](const QString &) {}));
    // The extension is no obstacle at this point; the refusal comes from Execute.
    merge.SetDocumentFile(doc);
    merge.SetColumns(QStringLiteral("Nombre"));
    merge.NewRecord();
    const QString error = ErrorOf([&] { merge.Execute(); });
    EXPECT_TRUE(error.contains(doc)) << error.toStdString();
    // The message has to name the format that is accepted, so the user knows what to save the
    // template as.
    EXPECT_TRUE(error.contains(QStringLiteral(".docx"))) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(TMailMerge::DataSourcePath()));
    EXPECT_EQ(merge.MergedDocument(), QString());
}
