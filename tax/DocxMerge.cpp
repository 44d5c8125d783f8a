/*
 * Merges data records into a Word template and writes one .docx holding a letter per record.
 * OpenTemplate unpacks the zip package into m_template and OpenDataSource fills m_records. Merge
 * then parses the main part into a tree, writes its body once per record with the merge fields
 * replaced, and packs the result into a temporary file whose path it returns. Activate hands a
 * path to the open callback, and CloseTemplate drops the loaded data. Merge needs a template
 * opened before it. Elements are recognised by their literal w: prefix.
 */
#include "tax/DocxMerge.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cerrno>
#include <cstdlib>
#include <unistd.h>
#include <zip.h>

#include "framework/util/fwExecut.h"
#include "framework/util/fwUtilsFiles.h"
#include "tax/SIIFiles.h"

namespace talvo {

namespace {

// Part names are compared exactly, case included.
const QString kDocumentPart = QStringLiteral("word/document.xml");
const QString kSettingsPart = QStringLiteral("word/settings.xml");

// A small element tree of one XML part, names kept as written (prefixes and
// namespace declarations included) so that the part is written back as read.
struct XmlNode {
    // A text node uses only text; an element uses name, attributes and children.
    bool isText = false;
    QString name;
    QXmlStreamAttributes attributes;
    QString text;
    // Children are held by value, so copying a node copies its whole subtree, which Merge relies
    // on for each letter. A pointer to a child holds only until this vector grows or loses
    // elements.
    std::vector<XmlNode> children;

    const XmlNode *child(const QString &childName) const
    {
        for (const XmlNode &c : children)
            if (!c.isText && c.name == childName)
                return &c;
        return nullptr;
    }
};

// Being noreturn, it can end a null check: the code after the check may use the pointer.
[[noreturn]] void RaiseBadTemplate(const QString &file)
{
    throw EMailMergeError(
        QStringLiteral("El modelo de carta \"%1\" no es un documento de Word (.docx) válido.").arg(file));
}

[[noreturn]] void RaiseTooManyEntries(const QString &file, qint64 limit)
{
    throw EMailMergeError(QStringLiteral("El modelo de carta \"%1\" tiene más de %2 partes; no se lee un "
                                         "documento así.")
                              .arg(file)
                              .arg(limit));
}

[[noreturn]] void RaiseTemplateTooLarge(const QString &file, qint64 limit)
{
    throw EMailMergeError(QStringLiteral("El modelo de carta \"%1\" ocupa más de %2 descomprimido; no se lee un "
                                         "modelo tan grande.")
                              .arg(file, FileSizeText(limit)));
}

[[noreturn]] void RaiseMergedTooLarge(const QString &file, qint64 limit)
{
    throw EMailMergeError(QStringLiteral("Las cartas combinadas con el modelo \"%1\" ocuparían más de %2. "
                                         "Combine menos registros cada vez.")
                              .arg(file, FileSizeText(limit)));
}

// Returns a nameless root whose children are the top-level nodes. Comments and processing
// instructions fall under the default case and are not kept.
XmlNode ParseXml(const QByteArray &data, const QString &file)
{
    QXmlStreamReader reader(data);
    reader.setNamespaceProcessing(false);
    XmlNode root;
    // Holds the open elements, innermost last. Adding a child may move its closed siblings in
    // memory, but no open element lies in that vector, so the stored pointers stay good.
    std::vector<XmlNode *> stack {&root};
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            XmlNode node;
            node.name = reader.qualifiedName().toString();
            node.attributes = reader.attributes();
            // Namespace declarations are attributes too when not processed.
            for (const QXmlStreamNamespaceDeclaration &ns : reader.namespaceDeclarations()) {
                const QString attr = ns.prefix().isEmpty() ? QStringLiteral("xmlns")
                                                           : QStringLiteral("xmlns:") + ns.prefix().toString();
                // Writing the same attribute twice would make the part malformed XML.
                if (!node.attributes.hasAttribute(attr))
                    node.attributes.append(attr, ns.namespaceUri().toString());
            }
            stack.back()->children.push_back(std::move(node));
            stack.push_back(&stack.back()->children.back());
            break;
        }
        case QXmlStreamReader::EndElement:
            stack.pop_back();
            break;
        case QXmlStreamReader::Characters: {
            XmlNode node;
            node.isText = true;
            node.text = reader.text().toString();
            stack.back()->children.push_back(std::move(node));
            break;
        }
        default:
            break;
        }
    }
    // A parse error also ends the loop, so the partly built tree is refused here.
    if (reader.hasError())
        RaiseBadTemplate(file);
    return root;
}

using TBodyWriter = std::function<void(QXmlStreamWriter &writer)>;

// Writes `node`; the children of `body`, when it is met, come from
// `writeBody` in place of its own.
void WriteNode(
    QXmlStreamWriter &writer, const XmlNode &node, const XmlNode *body = nullptr, const TBodyWriter &writeBody = {})
{
    if (node.isText) {
        writer.writeCharacters(node.text);
        return;
    }
    writer.writeStartElement(node.name);
    for (const QXmlStreamAttribute &a : node.attributes)
        writer.writeAttribute(a.qualifiedName().toString(), a.value().toString());
    // The body is recognised by address, not by name, so it must point into the very tree being
    // written. With the default null no node matches and writeBody is not called.
    if (&node == body)
        writeBody(writer);
    else
        for (const XmlNode &c : node.children)
            WriteNode(writer, c, body, writeBody);
    writer.writeEndElement();
}

QByteArray WriteXml(const XmlNode &root, const XmlNode *body, const TBodyWriter &writeBody)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter writer(&buffer);
    writer.writeStartDocument(QStringLiteral("1.0"), true);
    // Text beside the document element can only be white space, so it is left out.
    for (const XmlNode &c : root.children)
        if (!c.isText)
            WriteNode(writer, c, body, writeBody);
    writer.writeEndDocument();
    return out;
}

XmlNode Element(const QString &name)
{
    XmlNode node;
    node.name = name;
    return node;
}

XmlNode Text(const QString &text)
{
    XmlNode node;
    node.isText = true;
    node.text = text;
    return node;
}

// The field name of a MERGEFIELD instruction; empty for any other field.
QString MergeFieldName(const QString &instruction)
{
    // Takes the name with or without quotes: MERGEFIELD "First Name" gives First Name, and
    // MERGEFIELD Nombre \* MERGEFORMAT gives Nombre. An instruction such as PAGE does not match.
    static const QRegularExpression re(
        QStringLiteral("^\\s*MERGEFIELD\\s+(?:\"([^\"]*)\"|(\\S+))"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(instruction);
    if (!m.hasMatch())
        return QString();
    return m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
}

// One run holding the value, in the look of the field's result.
XmlNode ValueRun(const XmlNode *properties, const QString &value)
{
    XmlNode run = Element(QStringLiteral("w:r"));
    if (properties)
        run.children.push_back(*properties);
    // Line breaks need their own element: "A\r\nB" becomes a w:t with A, a w:br and a w:t with B.
    // An empty value still gives one empty w:t, so the field disappears from the letter.
    const QStringList lines
        = QString(value).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            run.children.push_back(Element(QStringLiteral("w:br")));
        XmlNode t = Element(QStringLiteral("w:t"));
        // Without this attribute Word drops spaces at the start and end of the text.
        t.attributes.append(QStringLiteral("xml:space"), QStringLiteral("preserve"));
        t.children.push_back(Text(lines.at(i)));
        run.children.push_back(std::move(t));
    }
    return run;
}

QString InnerText(const XmlNode &node)
{
    if (node.isText)
        return node.text;
    QString text;
    for (const XmlNode &c : node.children)
        text += InnerText(c);
    return text;
}

// Gives the type of a run that marks a field's border, and an empty text for any other node, so
// callers can compare the result without testing the node first.
QString FieldCharType(const XmlNode &run)
{
    if (run.isText || run.name != QLatin1String("w:r"))
        return QString();
    if (const XmlNode *fc = run.child(QStringLiteral("w:fldChar")))
        return fc->attributes.value(QStringLiteral("w:fldCharType")).toString();
    return QString();
}

// Replaces the merge fields of a tree with the values of one record. It keeps references to both
// lists, which must outlive it.
class TFieldFiller {
public:
    TFieldFiller(const QStringList &columns, const QStringList &values)
        : m_columns(columns)
        , m_values(values)
    {
    }

    // Replaces fields among the node's own children before going deeper, so the descent also
    // enters the new runs. A value that reads like a field instruction is not expanded, because it
    // stands there as plain w:t text.
    void Fill(XmlNode &node)
    {
        if (node.isText)
            return;
        fillSimpleFields(node);
        fillComplexFields(node);
        for (XmlNode &c : node.children)
            Fill(c);
    }

private:
    QString value(const QString &field) const
    {
        // Column names match in any case, and the first match wins. An unknown column, or a record
        // with fewer values than there are columns, gives an empty text.
        for (qsizetype i = 0; i < m_columns.size(); ++i)
            if (m_columns.at(i).compare(field, Qt::CaseInsensitive) == 0)
                return i < m_values.size() ? m_values.at(i) : QString();
        return QString();
    }

    void fillSimpleFields(XmlNode &node)
    {
        for (XmlNode &c : node.children) {
            if (c.isText || c.name != QLatin1String("w:fldSimple"))
                continue;
            const QString field = MergeFieldName(c.attributes.value(QStringLiteral("w:instr")).toString());
            // Fields of other kinds stay in the document as they are.
            if (field.isEmpty())
                continue;
            const XmlNode *run = c.child(QStringLiteral("w:r"));
            const XmlNode *properties = run ? run->child(QStringLiteral("w:rPr")) : nullptr;
            // The properties point into c itself. ValueRun copies them into a finished run before
            // the assignment replaces c.
            c = ValueRun(properties, value(field));
        }
    }

    // begin, instruction runs, separate, result runs, end: all in one
    // paragraph, nested fields skipped over by depth.
    void fillComplexFields(XmlNode &node)
    {
        std::vector<XmlNode> &kids = node.children;
        for (size_t i = 0; i < kids.size(); ++i) {
            if (FieldCharType(kids[i]) != QLatin1String("begin"))
                continue;
            QString instruction;
            // The look starts as that of the begin run. The first result run replaces it if it has
            // properties of its own; later result runs are not looked at.
            const XmlNode *properties = kids[i].child(QStringLiteral("w:rPr"));
            bool inResult = false;
            bool resultProperties = false;
            int depth = 0;
            // The search starts at i + 1, so an end still equal to i means that no closing run was
            // found.
            size_t end = i;
            for (size_t j = i + 1; j < kids.size(); ++j) {
                const QString type = FieldCharType(kids[j]);
                if (type == QLatin1String("begin")) {
                    ++depth;
                } else if (type == QLatin1String("end")) {
                    if (depth == 0) {
                        end = j;
                        break;
                    }
                    --depth;
                } else if (type == QLatin1String("separate") && depth == 0) {
                    inResult = true;
                } else if (depth == 0 && !kids[j].isText && kids[j].name == QLatin1String("w:r")) {
                    if (!inResult) {
                        if (const XmlNode *instr = kids[j].child(QStringLiteral("w:instrText")))
                            instruction += InnerText(*instr);
                    } else if (!resultProperties) {
                        if (const XmlNode *rp = kids[j].child(QStringLiteral("w:rPr")))
                            properties = rp;
                        resultProperties = true;
                    }
                }
            }
            if (end == i)
                return; // a field left open: nothing more to fill here
            const QString field = MergeFieldName(instruction);
            if (field.isEmpty()) {
                // Jumps past a field of another kind as a whole, so merge fields nested in it
                // among these runs are left as written.
                i = end;
                continue;
            }
            // The run must be built before the erase, because properties points into kids. With
            // begin, instruction, separate, result and end at 0 to 4, i is 0 and end is 4:
            // elements 1 to 4 are erased, the new run takes place 0, and the loop goes on at 1.
            XmlNode run = ValueRun(properties, value(field));
            kids.erase(kids.begin() + std::ptrdiff_t(i) + 1, kids.begin() + std::ptrdiff_t(end) + 1);
            kids[i] = std::move(run);
        }
    }

    const QStringList &m_columns;
    const QStringList &m_values;
};

XmlNode *FindBody(XmlNode &root)
{
    for (XmlNode &doc : root.children) {
        if (doc.isText || !doc.name.endsWith(QLatin1String("document")))
            continue;
        for (XmlNode &c : doc.children)
            if (!c.isText && c.name == QLatin1String("w:body"))
                return &c;
    }
    return nullptr;
}

// Adds one entry per paragraph, once its children have been visited. A paragraph nested in
// another, as in a text box, gets its own entry ahead of the outer one: B inside A gives B, then
// A. A null current means that no paragraph is open, and text met there is not collected.
void CollectParagraphTexts(const XmlNode &node, QStringList &out, QString *current)
{
    if (node.isText)
        return;
    if (node.name == QLatin1String("w:p")) {
        QString text;
        for (const XmlNode &c : node.children)
            CollectParagraphTexts(c, out, &text);
        out.append(text);
        return;
    }
    if (current) {
        if (node.name == QLatin1String("w:t")) {
            *current += InnerText(node);
            return;
        }
        if (node.name == QLatin1String("w:tab")) {
            *current += QLatin1Char('\t');
            return;
        }
        if (node.name == QLatin1String("w:br") || node.name == QLatin1String("w:cr")) {
            *current += QLatin1Char('\n');
            return;
        }
        // Keeps field instructions out of the text; a field's result is still collected from its
        // w:t.
        if (node.name == QLatin1String("w:instrText"))
            return;
    }
    for (const XmlNode &c : node.children)
        CollectParagraphTexts(c, out, current);
}

// A merged document that is opened asks for no data source.
QByteArray WithoutMailMergeSettings(const QByteArray &settings)
{
    QString text = QString::fromUtf8(settings);
    // The lazy match stops at the first end tag and crosses line breaks, so only this element goes
    // with its content. The second alternative takes an element written without content.
    static const QRegularExpression re(QStringLiteral("<w:mailMerge\\b.*?</w:mailMerge>|<w:mailMerge\\b[^>]*/>"),
        QRegularExpression::DotMatchesEverythingOption);
    text.remove(re);
    return text.toUtf8();
}

} // namespace

const QByteArray *TZipEntries::find(const QString &name) const
{
    for (const auto &[n, data] : files)
        if (n == name)
            return &data;
    return nullptr;
}

TZipEntries ReadZipPackage(const QString &path, const TDocxLimits &limits)
{
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!archive)
        RaiseBadTemplate(path);
    TZipEntries entries;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count > limits.maxEntries) {
        // The archive is a plain handle that an exception would not release, so each failure path
        // discards it before raising.
        zip_discard(archive);
        RaiseTooManyEntries(path, limits.maxEntries);
    }
    // The limit is a budget shared by all entries. With 100 bytes, an entry of 60 leaves 40, and a
    // following one of 50 is refused. As no accepted entry exceeds what is left, the subtraction
    // cannot make it negative.
    qint64 left = limits.maxTemplateBytes;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
            zip_discard(archive);
            RaiseBadTemplate(path);
        }
        // The size the archive declares, checked before it is inflated; no
        // more than it is read, whatever the compressed data would give.
        if (st.size > zip_uint64_t(left)) {
            zip_discard(archive);
            RaiseTemplateTooLarge(path, limits.maxTemplateBytes);
        }
        left -= qint64(st.size);
        QByteArray data(qsizetype(st.size), Qt::Uninitialized);
        zip_file_t *f = zip_fopen_index(archive, zip_uint64_t(i), 0);
        // A short read counts as a failure, so the uninitialized buffer is never kept partly
        // filled.
        const bool read = f && zip_fread(f, data.data(), st.size) == zip_int64_t(st.size);
        if (f)
            zip_fclose(f);
        if (!read) {
            zip_discard(archive);
            RaiseBadTemplate(path);
        }
        entries.files.emplace_back(QString::fromUtf8(st.name), std::move(data));
    }
    zip_discard(archive);
    return entries;
}

void WriteZipPackage(const QString &path, const TZipEntries &entries)
{
    // Throws on every call, so the code after it may count on a valid handle. It takes null for an
    // archive that did not open.
    const auto fail = [&path](zip_t *archive) {
        if (archive)
            zip_discard(archive);
        throw EMailMergeError(QStringLiteral("No se puede escribir el documento %1").arg(path));
    };
    int error = 0;
    // Truncating lets the package replace a file that already exists, such as the empty one Merge
    // makes to reserve the name.
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        fail(nullptr);
    for (const auto &[name, data] : entries.files) {
        const QByteArray utf8 = name.toUtf8();
        if (name.endsWith(QLatin1Char('/'))) {
            // A name ending in a slash is a folder and carries no data.
            if (zip_dir_add(archive, utf8.constData(), ZIP_FL_ENC_UTF_8) < 0)
                fail(archive);
            continue;
        }
        // The buffers stay alive in `entries` until the archive is closed.
        zip_source_t *source = zip_source_buffer(archive, data.constData(), zip_uint64_t(data.size()), 0);
        if (!source)
            fail(archive);
        if (zip_file_add(archive, utf8.constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            // The archive owns the source only once the add succeeds; until then it must be freed
            // here.
            zip_source_free(source);
            fail(archive);
        }
    }
    // libzip writes the file at this point, so most disk errors show up here. A failed close
    // leaves the archive open, and it still has to be discarded.
    if (zip_close(archive) != 0)
        fail(archive);
}

QStringList DocxParagraphTexts(const QString &path)
{
    const TZipEntries entries = ReadZipPackage(path);
    const QByteArray *document = entries.find(kDocumentPart);
    if (!document)
        RaiseBadTemplate(path);
    XmlNode root = ParseXml(*document, path);
    QStringList out;
    // A document without a body gives an empty list, not an error.
    if (XmlNode *body = FindBody(root))
        CollectParagraphTexts(*body, out, nullptr);
    return out;
}

std::unique_ptr<IMailMergeWord> NewProgramMailMergeWord()
{
    return std::make_unique<TDocxMailMerge>();
}

// An empty callback is replaced by OpenWrittenFile, so m_open can be called without a test.
TDocxMailMerge::TDocxMailMerge(std::function<void(const QString &path)> open, const TDocxLimits &limits)
    : m_open(open ? std::move(open) : std::function<void(const QString &)>(OpenWrittenFile))
    , m_limits(limits)
{
}

void TDocxMailMerge::OpenTemplate(const QString &documentFile)
{
    QFile file(documentFile);
    if (!file.open(QIODevice::ReadOnly))
        throw EMailMergeError(QStringLiteral("No se puede abrir el modelo de carta \"%1\".").arg(documentFile));
    // The first bytes decide, more than the extension: a zip file named .doc is accepted, while
    // other content named .doc gets the advice to save it as .docx. The same content under another
    // name is reported as a bad template.
    const QByteArray head = file.read(8);
    file.close();
    // Word 97-2003 documents are compound files; only .docx is merged here.
    if (head.startsWith(QByteArray::fromHex("d0cf11e0a1b11ae1"))
        || (!head.startsWith("PK") && documentFile.endsWith(QLatin1String(".doc"), Qt::CaseInsensitive)))
        throw EMailMergeError(QStringLiteral("El modelo de carta \"%1\" es un documento de Word 97-2003 (.doc). "
                                             "Guárdelo desde Word como documento .docx y selecciónelo de nuevo.")
                                  .arg(documentFile));
    if (!head.startsWith("PK"))
        RaiseBadTemplate(documentFile);
    m_template = ReadZipPackage(documentFile, m_limits);
    if (!m_template.find(kDocumentPart))
        RaiseBadTemplate(documentFile);
    m_templateFile = documentFile;
}

void TDocxMailMerge::OpenDataSource(const QString &dataSourceFile)
{
    m_records = ReadMailMergeDataSource(dataSourceFile);
}

QString TDocxMailMerge::Merge()
{
    // OpenTemplate has made sure that this part exists, so the result of find is used directly.
    // After CloseTemplate it is gone.
    XmlNode root = ParseXml(*m_template.find(kDocumentPart), m_templateFile);
    XmlNode *body = FindBody(root);
    if (!body)
        RaiseBadTemplate(m_templateFile);
    // The section properties that stand directly in the body belong to its last section. They are
    // kept out of the copied letters and written once at the end.
    const XmlNode *lastSection = nullptr;
    for (const XmlNode &c : body->children)
        if (!c.isText && c.name == QLatin1String("w:sectPr"))
            lastSection = &c;
    // Every letter but the last ends its own section on a new page.
    XmlNode sectionEnd = Element(QStringLiteral("w:p"));
    {
        XmlNode pPr = Element(QStringLiteral("w:pPr"));
        // A copy of the template's own properties gives each letter the same page setup; a
        // template without any gets an empty element.
        pPr.children.push_back(lastSection ? *lastSection : Element(QStringLiteral("w:sectPr")));
        sectionEnd.children.push_back(std::move(pPr));
    }

    // The letters are written as they are filled, so that what the merge
    // holds stays within its limit however many records there are.
    qint64 otherParts = 0;
    for (const auto &[name, data] : m_template.files)
        if (name != kDocumentPart)
            otherParts += data.size();
    // What remains for the main part, counted uncompressed: a limit of 100 with 30 in the other
    // parts leaves 70.
    const qint64 documentLimit = m_limits.maxMergedBytes - otherParts;
    if (documentLimit <= 0)
        RaiseMergedTooLarge(m_templateFile, m_limits.maxMergedBytes);
    const QStringList columns = m_records.empty() ? QStringList() : m_records.front();
    const auto writeBody = [&](QXmlStreamWriter &writer) {
        const auto checkSize = [&] {
            if (writer.device()->pos() > documentLimit)
                RaiseMergedTooLarge(m_templateFile, m_limits.maxMergedBytes);
        };
        // Record 0 holds the column names, so letters start at 1. Three records give letter 1, a
        // section end, letter 2 and the last section; a source with names only gives no letters.
        for (size_t r = 1; r < m_records.size(); ++r) {
            TFieldFiller filler(columns, m_records[r]);
            for (const XmlNode &c : body->children) {
                if (c.isText || c.name == QLatin1String("w:sectPr"))
                    continue;
                // Filling changes the nodes, so it works on a copy and the parsed template stays
                // ready for the next record.
                XmlNode copy = c;
                filler.Fill(copy);
                WriteNode(writer, copy);
                // Checking after each block stops an oversized merge early, at most one block past
                // the limit.
                checkSize();
            }
            if (r + 1 < m_records.size()) {
                WriteNode(writer, sectionEnd);
                checkSize();
            }
        }
        if (lastSection)
            WriteNode(writer, *lastSection);
    };
    const QByteArray document = WriteXml(root, body, writeBody);
    // Covers what is written after the last check inside the loop, such as the final section and
    // the closing tags.
    if (document.size() > documentLimit)
        RaiseMergedTooLarge(m_templateFile, m_limits.maxMergedBytes);

    // Works on a copy, so m_template keeps its fields and can be merged again with other records.
    TZipEntries out = m_template;
    for (auto &[name, data] : out.files) {
        if (name == kDocumentPart)
            data = document;
        else if (name == kSettingsPart)
            data = WithoutMailMergeSettings(data);
    }
    const QString base = QFileInfo(m_templateFile).completeBaseName();
    QByteArray path
        = QFile::encodeName(UserTempFolder() + QLatin1Char('/') + CleanFileName(base) + QStringLiteral("_XXXXXX.docx"));
    // The 5 is the length of ".docx" and must change with that suffix. The call puts the unique
    // characters into path itself, so the name is decoded only afterwards.
    const int fd = ::mkstemps(path.data(), 5); // made 0600
    if (fd < 0)
        throw EMailMergeError(QStringLiteral("No se puede crear el documento combinado en %1").arg(UserTempFolder()));
    ::close(fd);
    const QString result = QFile::decodeName(path);
    try {
        WriteZipPackage(result, out);
    } catch (...) {
        // The file has existed since its name was reserved, so a failed write must remove it or
        // leave a useless document behind.
        QFile::remove(result);
        throw;
    }
    return result;
}

void TDocxMailMerge::CloseTemplate()
{
    // Frees the unpacked parts and the records. Merged files already written are not touched.
    m_template = {};
    m_records.clear();
}

void TDocxMailMerge::Activate(const QString &mergedDocument)
{
    m_open(mergedDocument);
}

} // namespace talvo
