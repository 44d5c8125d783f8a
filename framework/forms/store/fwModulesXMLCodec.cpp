/*
 * Turns a list of module designs into XML text and back, with no database involved. Writing builds
 * the whole text in memory, attribute values escaped and design texts in CDATA, and then saves it
 * in one go. Reading decodes the bytes to a QString, which a forgiving scanner cuts into tag and
 * text parts. The import walks take those parts from a ready list or straight from the scanner
 * through one function type, so both routes share the same selection logic. Each walk remembers
 * the module tag it selected and hands the text inside that module's Form element to the caller's
 * sink, whose answer decides what counts as stored.
 */
#include "framework/forms/store/fwModulesXMLCodec.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>

namespace talvo {

namespace {

const QString kRoot = QStringLiteral("TalvoModules");
// The import walks compare this and the form name with tag names case-sensitively. modulesXmlText
// spells the same names out in its own literals, so a change here must be made there too.
const QString kModule = QStringLiteral("TalvoModule");
const QString kForm = QStringLiteral("Form");

// The gap from 0xD800 to 0xDFFF leaves out lone surrogates; 0xFFFE and 0xFFFF are out as well.
// Writing uses this test to drop characters, reading to refuse numeric references.
bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

// Characters XML 1.0 cannot carry at all are left out; a file holding them
// could not be read back.
QString xmlChars(const QString &s)
{
    QString out;
    out.reserve(s.size());
    // UCS-4 joins each surrogate pair into one code point before the test. Testing the UTF-16
    // units singly would drop every character above 0xFFFF; those that pass are split into their
    // two units again below.
    for (const char32_t c : s.toUcs4()) {
        if (isXmlChar(c)) {
            if (QChar::requiresSurrogates(c)) {
                out += QChar(QChar::highSurrogate(c));
                out += QChar(QChar::lowSurrogate(c));
            } else {
                out += QChar(char16_t(c));
            }
        }
    }
    return out;
}

QString escapeAttribute(const QString &value)
{
    QString out;
    for (const QChar c : xmlChars(value)) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        // XML readers turn a literal tab or line end in an attribute value into a space, so these
        // three go out as character references, which resolveEntities turns back.
        case '\t':
            out += QLatin1String("&#9;");
            break;
        case '\n':
            out += QLatin1String("&#10;");
            break;
        case '\r':
            out += QLatin1String("&#13;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Blanks and control characters off both ends, as the files always had it.
QString trimDesign(const QString &s)
{
    // Only codes up to 32 are cut: a no-break space (U+00A0) at an end stays, while
    // QString::trimmed() would remove it. In an all-blank text b reaches e and the result is
    // empty.
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s.at(b).unicode() <= ' ')
        ++b;
    while (e > b && s.at(e - 1).unicode() <= ' ')
        --e;
    return s.mid(b, e - b);
}

// A "]]>" inside the text would end the section early: split it over two sections.
QString cdata(const QString &text)
{
    QString body = xmlChars(text);
    // For example "a]]>b" becomes one section holding "a]]" and a second holding ">b". The reader
    // joins neighbouring sections, so the text comes back unchanged.
    body.replace(QLatin1String("]]>"), QLatin1String("]]]]><![CDATA[>"));
    return QLatin1String("<![CDATA[") + body + QLatin1String("]]>");
}

// Works in a single pass and does not scan its own output again, so "&amp;lt;" gives "&lt;" and
// not "<".
QString resolveEntities(QStringView s)
{
    if (!s.contains(u'&'))
        return s.toString();
    QString out;
    out.reserve(s.size());
    qsizetype i = 0;
    while (i < s.size()) {
        const QChar c = s.at(i);
        if (c != u'&') {
            out += c;
            ++i;
            continue;
        }
        // At most 11 characters may stand between "&" and ";". The highest code point,
        // "&#x10FFFF;", needs 8, and the limit keeps a distant semicolon in plain text from being
        // taken as the end of a reference.
        const qsizetype semi = s.indexOf(u';', i + 1);
        // A bare "&" (older files) stays as it is.
        if (semi < 0 || semi - i > 12) {
            out += c;
            ++i;
            continue;
        }
        const QStringView ent = s.mid(i + 1, semi - i - 1);
        QString rep;
        if (ent == u"amp")
            rep = QStringLiteral("&");
        else if (ent == u"lt")
            rep = QStringLiteral("<");
        else if (ent == u"gt")
            rep = QStringLiteral(">");
        else if (ent == u"quot")
            rep = QStringLiteral("\"");
        else if (ent == u"apos")
            rep = QStringLiteral("'");
        else if (ent.startsWith(u'#')) {
            bool ok = false;
            // "&#x41;" and "&#65;" both give "A". With no digits the conversion fails and ok stays
            // false.
            const uint code = ent.size() > 1 && (ent.at(1) == u'x' || ent.at(1) == u'X') ? ent.mid(2).toUInt(&ok, 16)
                                                                                         : ent.mid(1).toUInt(&ok, 10);
            if (ok && isXmlChar(code)) {
                const char32_t cp = code;
                rep = QString::fromUcs4(&cp, 1);
            }
        }
        // An unknown name, a malformed number or a code XML forbids, such as "&#0;", leaves rep
        // null. Only the "&" is copied then and scanning resumes right after it, so the other
        // characters go through as they are and a later reference is still found.
        if (rep.isNull()) {
            out += c;
            ++i;
            continue;
        }
        out += rep;
        i = semi + 1;
    }
    return out;
}

bool isNameChar(QChar c)
{
    return !c.isSpace() && c != u'/' && c != u'>' && c != u'=' && c != u'<';
}

// Parses "<name attr="v" ...>" starting after '<'; returns the index after '>'.
qsizetype parseTag(const QString &t, qsizetype i, XmlPart *part)
{
    const qsizetype n = t.size();
    qsizetype start = i;
    while (i < n && isNameChar(t.at(i)))
        ++i;
    part->name = t.mid(start, i - start);
    part->kind = XmlPart::StartTag;
    // Each pass either returns or moves i forward, so malformed input cannot hold the loop. If the
    // text ends inside the tag, the part keeps what was read so far and the result is n.
    while (i < n) {
        const QChar c = t.at(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == u'>')
            return i + 1;
        if (c == u'/') {
            ++i;
            while (i < n && t.at(i).isSpace())
                ++i;
            // A slash makes an empty tag only when ">" follows it, blanks in between allowed;
            // elsewhere between attributes it is passed over.
            if (i < n && t.at(i) == u'>') {
                part->kind = XmlPart::EmptyTag;
                return i + 1;
            }
            continue;
        }
        start = i;
        while (i < n && isNameChar(t.at(i)))
            ++i;
        if (i == start) { // a stray character: skip it
            ++i;
            continue;
        }
        const QString attrName = t.mid(start, i - start);
        while (i < n && t.at(i).isSpace())
            ++i;
        QString value;
        if (i < n && t.at(i) == u'=') {
            ++i;
            while (i < n && t.at(i).isSpace())
                ++i;
            if (i < n && (t.at(i) == u'"' || t.at(i) == u'\'')) {
                const QChar quote = t.at(i);
                // Only the same quote ends the value, so "<", ">" and "&" inside it do no harm.
                // Without a closing quote the value takes the rest of the text.
                const qsizetype close = t.indexOf(quote, i + 1);
                const qsizetype end = close < 0 ? n : close;
                value = resolveEntities(QStringView(t).mid(i + 1, end - i - 1));
                i = close < 0 ? n : close + 1;
            } else {
                start = i;
                while (i < n && !t.at(i).isSpace() && t.at(i) != u'>')
                    ++i;
                value = resolveEntities(QStringView(t).mid(start, i - start));
            }
        }
        // An attribute written without "=" is kept too, with a null value.
        part->attributes.append({attrName, value});
    }
    return n;
}

// Walks the parts keeping the name of the innermost open element.
// Only the names of the outer levels are kept: the files nest three deep, and
// a file nesting deeper holds no design below that anyway.
class PartWalker {
public:
    // Must see every part, in order and before the walk looks at it. An empty tag changes nothing,
    // as no end tag follows it. End tag names are not compared: each closes the innermost level,
    // and one at depth 0 is ignored.
    void step(const XmlPart &p)
    {
        if (p.kind == XmlPart::StartTag) {
            // The two tests mirror each other: a 17th level raises m_depth to 17 without storing a
            // name, and its end tag lowers it to 16 without removing one.
            if (m_depth++ < kKeptLevels)
                m_open.append(p.name);
        } else if (p.kind == XmlPart::EndTag && m_depth > 0) {
            if (--m_depth < kKeptLevels)
                m_open.removeLast();
        }
    }
    // Beyond the kept levels the last stored name is no longer the innermost element, hence the
    // check on the depth.
    bool insideForm() const { return m_depth <= kKeptLevels && !m_open.isEmpty() && m_open.last() == kForm; }

private:
    static constexpr int kKeptLevels = 16;
    QStringList m_open;
    int m_depth = 0;
};

// A missing or non-numeric type gives -1, which importByType refuses as out of range.
int typeOf(const XmlPart &p)
{
    bool ok = false;
    const int t = p.attribute(QStringLiteral("Type")).trimmed().toInt(&ok);
    return ok ? t : -1;
}

} // namespace

// Names are compared case-sensitively and the first of several equal ones wins. An absent
// attribute gives a null string.
QString XmlPart::attribute(const QString &attributeName) const
{
    for (const auto &a : attributes) {
        if (a.first == attributeName)
            return a.second;
    }
    return QString();
}

QByteArray modulesXmlText(const QList<ModuleDesign> &designs)
{
    const QString crlf = QStringLiteral("\r\n");
    QString s;
    s += QLatin1String("<?xml version='1.0' encoding='UTF-8'?>") + crlf;
    s += QLatin1String("<TalvoModules Version=\"1.0\">") + crlf;
    for (const ModuleDesign &d : designs) {
        s += QLatin1String("   <TalvoModule ID=\"") + escapeAttribute(d.id) + QLatin1String("\" Name=\"")
            + escapeAttribute(d.name) + QLatin1String("\" Type=\"") + QString::number(d.type)
            + QLatin1String("\" Desc=\"") + escapeAttribute(d.description) + QLatin1String("\">") + crlf;
        // No blank may stand between the Form tags and the CDATA section: the reader joins it to
        // the section's text, and it would come back as part of the design.
        s += QLatin1String("<Form>") + cdata(trimDesign(d.object)) + QLatin1String("</Form>") + crlf;
        s += QLatin1String("   </TalvoModule>") + crlf;
    }
    s += QLatin1String("</TalvoModules>") + crlf;
    return s.toUtf8();
}

bool writeModulesXml(const QString &fileName, const QList<ModuleDesign> &designs, QString *error)
{
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failure
    // at any of the three steps leaves an existing file as it was.
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly) || f.write(modulesXmlText(designs)) < 0 || !f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

QString decodeModulesXml(const QByteArray &bytes)
{
    QByteArray data = bytes;
    // A byte order mark settles the encoding, whatever the declaration says.
    if (data.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(data.mid(3));
    static const QRegularExpression decl(QStringLiteral("^\\s*<\\?xml[^>]*encoding\\s*=\\s*['\"]([^'\"]+)['\"]"));
    // Latin-1 maps each byte to one character, so the declaration can be searched before the real
    // encoding is known.
    const auto m = decl.match(QString::fromLatin1(data.left(200)));
    const QString declared = m.hasMatch() ? m.captured(1).trimmed().toLower() : QString();
    if (declared.isEmpty() || declared == u"utf-8" || declared == u"utf8") {
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8.decode(data);
        // Bytes that are not valid UTF-8 fall through to the Windows code page, even when the file
        // declares UTF-8.
        if (!utf8.hasError())
            return text;
    } else if (declared != u"iso-8859-1" && declared != u"latin1" && declared != u"windows-1252") {
        QStringDecoder other(declared.toLatin1().constData());
        if (other.isValid()) {
            const QString text = other.decode(data);
            if (!other.hasError())
                return text;
        }
    }
    // Older files declare ISO-8859-1 but hold the Windows code page ("€" is 0x80).
    QStringDecoder ansi("windows-1252");
    if (ansi.isValid())
        return ansi.decode(data);
    // Reached when Qt offers no decoder for that name. Latin-1 accepts any byte, so reading still
    // yields a text, though 0x80 to 0x9F become control characters.
    return QString::fromLatin1(data);
}

// Character data gathers in text until a tag arrives and is then delivered ahead of that tag.
// Comments and declarations do not break it up: "a", a comment and "b" give the single text "ab".
void forEachModulesXmlPart(const QString &t, const XmlPartVisitor &visit)
{
    const qsizetype n = t.size();
    qsizetype i = 0;
    QString text;
    bool hasText = false;
    bool hadCdata = false;
    // False once the visitor wants no more parts.
    auto flushText = [&] {
        bool more = true;
        if (hasText) {
            XmlPart p;
            p.kind = XmlPart::Text;
            p.text = text;
            more = visit(p);
        }
        text.clear();
        hasText = false;
        hadCdata = false;
        return more;
    };
    while (i < n) {
        const qsizetype lt = t.indexOf(u'<', i);
        if (lt < 0) {
            text += resolveEntities(QStringView(t).mid(i));
            hasText = hasText || i < n;
            break;
        }
        if (lt > i) {
            text += resolveEntities(QStringView(t).mid(i, lt - i));
            hasText = true;
        }
        i = lt;
        const QStringView rest = QStringView(t).mid(i);
        // CDATA and comments must be tested before the general "<!" case below, which ends at the
        // first ">" and would stop inside their content.
        if (rest.startsWith(u"<![CDATA[")) {
            const qsizetype close = t.indexOf(QLatin1String("]]>"), i + 9);
            const qsizetype end = close < 0 ? n : close;
            text += t.mid(i + 9, end - i - 9);
            hasText = true;
            // Marks the text as deliberate: a blank or empty section still produces a Text part,
            // so an empty design reaches the sink.
            hadCdata = true;
            i = close < 0 ? n : close + 3;
            continue;
        }
        // Whitespace between tags is no text of an element.
        if (hasText && !hadCdata && text.trimmed().isEmpty()) {
            hasText = false;
            text.clear();
        }
        if (rest.startsWith(u"<!--")) {
            const qsizetype close = t.indexOf(QLatin1String("-->"), i + 4);
            i = close < 0 ? n : close + 3;
            continue;
        }
        if (rest.startsWith(u"<?") || rest.startsWith(u"<!")) {
            const qsizetype close = t.indexOf(u'>', i);
            i = close < 0 ? n : close + 1;
            continue;
        }
        // The pending text goes out before the tag, so a walk sees it while the enclosing element
        // is still open.
        if (!flushText())
            return;
        XmlPart p;
        if (rest.startsWith(u"</")) {
            const qsizetype close = t.indexOf(u'>', i);
            const qsizetype end = close < 0 ? n : close;
            p.kind = XmlPart::EndTag;
            p.name = t.mid(i + 2, end - i - 2).trimmed();
            i = close < 0 ? n : close + 1;
        } else {
            i = parseTag(t, i + 1, &p);
        }
        if (!visit(p))
            return;
    }
    flushText();
}

QList<XmlPart> parseModulesXml(const QString &t)
{
    QList<XmlPart> parts;
    forEachModulesXmlPart(t, [&parts](const XmlPart &p) {
        parts.append(p);
        return true;
    });
    return parts;
}

namespace {

// Feeds parts to a visitor until it wants no more.
using PartSource = std::function<void(const XmlPartVisitor &)>;

PartSource partsOfList(const QList<XmlPart> &parts)
{
    // Holds a reference to the list, as partsOfText does to its text. The argument must outlive
    // the returned source; the import functions here use it up within the same call.
    return [&parts](const XmlPartVisitor &visit) {
        for (const XmlPart &p : parts) {
            if (!visit(p))
                return;
        }
    };
}

PartSource partsOfText(const QString &text)
{
    return [&text](const XmlPartVisitor &visit) { forEachModulesXmlPart(text, visit); };
}

// IDs and names are matched without regard to case, but the sink gets them as the file spells
// them. The type passed on is kind; the file's own Type is not consulted.
bool importModuleDesignFrom(
    const PartSource &source, int kind, const QString &designName, const QString &moduleId, const DesignSink &sink)
{
    const QString wantedName = designName.toUpper();
    const QString wantedId = moduleId.toUpper();
    PartWalker walker;
    bool selected = false;
    bool stored = false;
    QString id, name;
    source([&](const XmlPart &p) {
        walker.step(p);
        switch (p.kind) {
        case XmlPart::StartTag:
        case XmlPart::EmptyTag:
            if (p.name == kModule && p.attribute(QStringLiteral("ID")).toUpper() == wantedId) {
                id = p.attribute(QStringLiteral("ID"));
                name = p.attribute(QStringLiteral("Name"));
                selected = wantedName.isEmpty() || name.toUpper() == wantedName;
            }
            break;
        case XmlPart::Text:
            if (selected && walker.insideForm() && sink(id, name, kind, p.text))
                stored = true;
            break;
        case XmlPart::EndTag:
            if (p.name == kModule) {
                // With a name given, reading stops once a design was stored. If the sink refused
                // it, the walk goes on to later matches; without a name it covers the whole file.
                if (!wantedName.isEmpty() && stored)
                    return false;
                selected = false;
            }
            break;
        }
        return true;
    });
    return stored;
}

int importByType(const PartSource &source, const std::function<bool(const QString &id)> &accept, const DesignSink &sink)
{
    PartWalker walker;
    bool selected = false;
    int count = 0;
    QString id, name;
    int type = -1;
    source([&](const XmlPart &p) {
        walker.step(p);
        switch (p.kind) {
        case XmlPart::StartTag:
        case XmlPart::EmptyTag:
            if (p.name == kModule) {
                id = p.attribute(QStringLiteral("ID"));
                // Set anew at each module tag, so a refused ID also ends the previous selection.
                selected = accept(id);
                name = p.attribute(QStringLiteral("Name"));
                type = typeOf(p);
            }
            break;
        case XmlPart::Text:
            // The sink stands last because calling it stores the design; the checks before it must
            // pass first. Only designs it accepts are counted.
            if (selected && walker.insideForm() && type >= 0 && type <= 4 && sink(id, name, type, p.text))
                ++count;
            break;
        case XmlPart::EndTag:
            if (p.name == kModule)
                selected = false;
            break;
        }
        return true;
    });
    return count;
}

std::function<bool(const QString &id)> idStartsWith(const QString &prefix)
{
    // With prefix "ab", ID "Abc" gives "AB" and matches. An empty prefix matches every ID, and an
    // ID shorter than the prefix matches none.
    return [wanted = prefix.toUpper()](const QString &id) { return id.toUpper().left(wanted.size()) == wanted; };
}

bool acceptEveryId(const QString &)
{
    return true;
}

} // namespace

bool importModuleDesignParts(
    const QList<XmlPart> &parts, int kind, const QString &designName, const QString &moduleId, const DesignSink &sink)
{
    return importModuleDesignFrom(partsOfList(parts), kind, designName, moduleId, sink);
}

bool importModuleDesignText(
    const QString &text, int kind, const QString &designName, const QString &moduleId, const DesignSink &sink)
{
    return importModuleDesignFrom(partsOfText(text), kind, designName, moduleId, sink);
}

int importDesignsByPrefixParts(const QList<XmlPart> &parts, const QString &prefix, const DesignSink &sink)
{
    return importByType(partsOfList(parts), idStartsWith(prefix), sink);
}

int importDesignsByPrefixText(const QString &text, const QString &prefix, const DesignSink &sink)
{
    return importByType(partsOfText(text), idStartsWith(prefix), sink);
}

bool importAllParts(const QList<XmlPart> &parts, const DesignSink &sink)
{
    return importByType(partsOfList(parts), acceptEveryId, sink) > 0;
}

bool importAllText(const QString &text, const DesignSink &sink)
{
    return importByType(partsOfText(text), acceptEveryId, sink) > 0;
}

QString xmlAttributeText(const QString &value)
{
    return escapeAttribute(value);
}

QString xmlCdataText(const QString &text)
{
    return cdata(text);
}

QString xmlCdataKeepingLineEnds(const QString &text)
{
    // "a", CR, LF, "b" becomes a section with "a", the reference "&#13;" and a section with LF and
    // "b". An empty text gives one empty piece and so one empty section.
    const QStringList pieces = text.split(u'\r');
    QString out;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            out += QLatin1String("&#13;");
        out += cdata(pieces.at(i));
    }
    return out;
}

QString trimmedDesignText(const QString &text)
{
    return trimDesign(text);
}

std::optional<QString> readModulesXmlText(const QString &fileName, QString *error)
{
    QFile f(fileName);
    const auto refuse = [error](const QString &why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (!f.open(QIODevice::ReadOnly))
        return refuse(QStringLiteral("No se puede leer el fichero %1: %2").arg(fileName, f.errorString()));
    // Refused by its size before a byte is read.
    if (f.size() > MaxModulesXmlFileSize)
        return refuse(QStringLiteral("El fichero %1 ocupa más de %2 MB y no se importa.")
                          .arg(fileName)
                          .arg(MaxModulesXmlFileSize / (1024 * 1024)));
    // Asks for one byte over the limit, so a file that grew after the size check, or whose size
    // was not reported, is still refused. Exactly 16 MB is accepted.
    const QByteArray bytes = f.read(MaxModulesXmlFileSize + 1);
    if (bytes.size() > MaxModulesXmlFileSize)
        return refuse(QStringLiteral("El fichero %1 ocupa más de %2 MB y no se importa.")
                          .arg(fileName)
                          .arg(MaxModulesXmlFileSize / (1024 * 1024)));
    return decodeModulesXml(bytes);
}

QList<XmlPart> readModulesXmlFile(const QString &fileName)
{
    // The reason is dropped here, so an unreadable file and one without any parts both give an
    // empty list.
    const std::optional<QString> text = readModulesXmlText(fileName, nullptr);
    return text ? parseModulesXml(*text) : QList<XmlPart>();
}

} // namespace talvo
