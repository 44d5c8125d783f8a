/*
 * Writes a tree of QObjects as indented "object ... end" text and reads it back, guided by Qt's
 * property metadata. The writer compares objects with a fresh instance from FormClassRegistry and
 * leaves out values equal to the default, so classes should be registered before either direction
 * runs. The reader pulls tokens from a Lexer, sets properties on an instance the caller supplies
 * and creates missing children through the registry. SyntaxChecker walks the same grammar without
 * objects. Bad text raises FormTextError, in the reader's case possibly after some properties have
 * been set.
 */
#include "platform/core/FormText.h"

#include <QDateTime>
#include <QHash>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QStringList>
#include <QVariant>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <variant>

#include "platform/core/Color.h"

namespace talvo {

// ---------------------------------------------------------------------------
// Collection

FormCollection::FormCollection(QObject *parent)
    : QObject(parent)
{
}

FormCollection::~FormCollection() = default;

QObject *FormCollection::itemAt(int index) const
{
    if (index < 0 || index >= count())
        throw FormTextError(QStringLiteral("Índice de elemento fuera de rango (%1)").arg(index));
    return m_items[static_cast<size_t>(index)].get();
}

QObject *FormCollection::addItem()
{
    m_items.push_back(newItem());
    return m_items.back().get();
}

void FormCollection::clear()
{
    m_items.clear();
}

void FormCollection::removeAt(int index)
{
    // Called for its range check alone, since erasing outside the list would be undefined
    // behaviour.
    itemAt(index);
    m_items.erase(m_items.begin() + index);
}

void FormCollection::move(int from, int to)
{
    // Both indexes are checked before anything moves, so a bad one leaves the list as it was.
    itemAt(from);
    itemAt(to);
    auto item = std::move(m_items[from]);
    m_items.erase(m_items.begin() + from);
    // The target index applies after the removal: moving 0 to 2 in A, B, C gives B, C, A.
    m_items.insert(m_items.begin() + to, std::move(item));
}

// ---------------------------------------------------------------------------
// Registry

namespace {

struct Registry {
    std::mutex mutex;
    QHash<QString, FormClassRegistry::Factory> factories; // by lower-case name
};

Registry &registry()
{
    // Built on first use, so classes may register from static initialisers in other source files
    // whatever order those run in.
    static Registry r;
    return r;
}

FormClassRegistry::Factory findFactory(const QString &className)
{
    auto &r = registry();
    std::lock_guard lock(r.mutex);
    // Returns a copy of the factory, so the caller runs it after the lock is released and a
    // factory may itself use the registry without deadlock. An unknown name gives an empty
    // factory.
    return r.factories.value(className.toLower());
}

} // namespace

void FormClassRegistry::registerClass(const QMetaObject *meta, Factory factory)
{
    auto &r = registry();
    std::lock_guard lock(r.mutex);
    // The key is the class name without namespace and in lower case. Registering the same key
    // again replaces the earlier factory, and two classes that differ just in namespace share one
    // entry.
    r.factories.insert(formClassName(meta).toLower(), std::move(factory));
}

bool FormClassRegistry::isRegistered(const QString &className)
{
    return bool(findFactory(className));
}

QObject *FormClassRegistry::create(const QString &className)
{
    const auto factory = findFactory(className);
    // Null for an unknown class. Callers take charge of the new object: freshInstance holds it in
    // a unique_ptr and the reader gives it a parent.
    return factory ? factory() : nullptr;
}

QString formClassName(const QMetaObject *meta)
{
    QString name = QString::fromLatin1(meta->className());
    // Cuts at the last "::", so "a::b::C" becomes "C", the form used in the text and in the
    // registry.
    const auto pos = name.lastIndexOf(QLatin1String("::"));
    return pos >= 0 ? name.mid(pos + 2) : name;
}

// ---------------------------------------------------------------------------
// Writer

namespace {

const QString kEol = QStringLiteral("\r\n");
constexpr int kStringChunk = 64; // characters per line of a long string
constexpr int kBinaryLine = 32; // bytes per line of a binary value

QString pad(int indent)
{
    return QString(indent, QLatin1Char(' '));
}

bool isObjectPointer(const QMetaType &type)
{
    return type.flags().testFlag(QMetaType::PointerToQObject);
}

QObject *objectValue(const QMetaProperty &prop, const QObject *obj)
{
    // A missing defaults object passes down as null, so a whole branch can be written without
    // anything to compare with.
    if (!obj)
        return nullptr;
    return prop.read(obj).value<QObject *>();
}

std::unique_ptr<QObject> freshInstance(const QMetaObject *meta)
{
    // An unregistered class gives null, and writeProperties then treats its scalar values as
    // changed.
    if (auto *o = FormClassRegistry::create(formClassName(meta)))
        return std::unique_ptr<QObject>(o);
    return nullptr;
}

QStringList classInfoNames(const QMetaObject *meta, const char *key)
{
    QStringList names;
    // The count includes entries inherited from base classes, so a derived class adds to its
    // bases' lists instead of replacing them. An entry's value is a comma-separated list, with
    // blanks around names ignored.
    for (int i = 0; i < meta->classInfoCount(); ++i) {
        const auto info = meta->classInfo(i);
        if (qstrcmp(info.name(), key) == 0) {
            for (const auto &n : QString::fromLatin1(info.value()).split(QLatin1Char(',')))
                names << n.trimmed();
        }
    }
    return names;
}

// Properties Qt's own classes declare (a widget's geometry, palette, text)
// are not the component's published state: components built on widgets
// publish theirs under their own names.
bool isQtOwnProperty(const QMetaProperty &prop)
{
    const QMetaObject *owner = prop.enclosingMetaObject();
    const char *name = owner ? owner->className() : "";
    // Qt's own classes are recognised by a leading Q and no namespace, so a component class
    // outside a namespace must not start with Q or its properties vanish from the text. QObject
    // itself is exempt here; its objectName is skipped by index instead.
    return name[0] == 'Q' && !std::strchr(name, ':') && owner != &QObject::staticMetaObject;
}

QStringList alwaysWritten(const QMetaObject *meta)
{
    // Names listed here are written even when equal to the default. They are matched with exact
    // case, unlike the reference names below.
    return classInfoNames(meta, "FormTextAlways");
}

// Text properties that hold the name of another component: written and read
// as a bare identifier.
bool isReference(const QMetaObject *meta, const QMetaProperty &prop)
{
    return prop.metaType().id() == QMetaType::QString
        && classInfoNames(meta, "FormTextReferences").contains(QString::fromLatin1(prop.name()), Qt::CaseInsensitive);
}

// 'abc'#13#10'd''e' with runs of at most kStringChunk characters per line.
QString quoteChunk(QStringView s)
{
    QString out;
    bool inQuote = false;
    for (const QChar c : s) {
        const ushort u = c.unicode();
        // Anything outside printable ASCII becomes a decimal code for one UTF-16 unit, so a
        // string's text is plain ASCII. A character beyond the basic plane takes two codes, which
        // join up again on reading.
        if (u >= 32 && u <= 126) {
            if (!inQuote) {
                out += QLatin1Char('\'');
                inQuote = true;
            }
            if (c == QLatin1Char('\''))
                out += QLatin1String("''");
            else
                out += c;
        } else {
            if (inQuote) {
                out += QLatin1Char('\'');
                inQuote = false;
            }
            out += QLatin1Char('#') + QString::number(u);
        }
    }
    if (inQuote)
        out += QLatin1Char('\'');
    return out;
}

QString quoteString(const QString &s, int indent)
{
    // Without the quotes an empty string would leave nothing after the equals sign, and the reader
    // would take the next word for the value.
    if (s.isEmpty())
        return QStringLiteral("''");
    QString out;
    for (qsizetype i = 0; i < s.size(); i += kStringChunk) {
        // The plus sign tells the reader that the string continues. It is vital inside a string
        // list, whose entries are separated by blanks alone. A string of 130 characters takes
        // three lines of 64, 64 and 2; the limit counts source characters, not quotes or codes.
        if (i > 0)
            out += QLatin1String(" +") + kEol + pad(indent);
        out += quoteChunk(QStringView(s).mid(i, kStringChunk));
    }
    return out;
}

QString floatText(double v)
{
    // The shortest digits that read back as the same double. A whole value gets ".0" so that it
    // returns as a Float token: in a variant, 3.0 must not come back as the integer 3.
    QString t = QString::number(v, 'g', QLocale::FloatingPointShortest);
    if (std::isfinite(v) && !t.contains(QLatin1Char('.')) && !t.contains(QLatin1Char('e')))
        t += QLatin1String(".0");
    return t;
}

// {
//   0A54...
//   ...}  upper-case hexadecimal digits, kBinaryLine bytes per line.
QString binaryText(const QByteArray &bytes, int indent)
{
    QString out = QStringLiteral("{");
    // Empty data gives just the two braces, which readBinary turns back into an empty array.
    for (qsizetype i = 0; i < bytes.size(); i += kBinaryLine)
        out += kEol + pad(indent + 2) + QString::fromLatin1(bytes.mid(i, kBinaryLine).toHex().toUpper());
    return out + QLatin1Char('}');
}

// Enumerations and sets come back from read() as their own types; their
// storage is a plain integer of the enum's size.
int enumInt(const QVariant &v)
{
    // The size decides how many bytes may be read: an enum with a one-byte underlying type has no
    // four bytes behind its pointer.
    switch (v.metaType().sizeOf()) {
    case 1:
        return *static_cast<const qint8 *>(v.constData());
    case 2:
        return *static_cast<const qint16 *>(v.constData());
    case 8:
        return static_cast<int>(*static_cast<const qint64 *>(v.constData()));
    default:
        return *static_cast<const qint32 *>(v.constData());
    }
}

QString setText(const QMetaEnum &e, int value)
{
    QStringList keys;
    for (int i = 0; i < e.keyCount(); ++i) {
        const int k = e.value(i);
        // Only single members: combined masks are aliases.
        if (k != 0 && (k & (k - 1)) == 0 && (value & k) == k)
            keys << QString::fromLatin1(e.key(i));
    }
    return QLatin1Char('[') + keys.join(QLatin1String(", ")) + QLatin1Char(']');
}

// Days since 30 December 1899, the platform's date-time number.
double dateTimeNumber(const QDateTime &dt)
{
    static const QDateTime kEpoch(QDate(1899, 12, 30), QTime(0, 0));
    // Date and clock time are repackaged without the original time zone, so the number reflects
    // what the clock showed. Noon on 1 January 1900 gives 2.5.
    const QDateTime local(dt.date(), dt.time());
    return static_cast<double>(kEpoch.msecsTo(local)) / 86400000.0;
}

// A variant property writes what it holds; an empty one is not written.
// Dates go as the platform's date-time number (they read back as numbers,
// as on the platform).
std::optional<QString> variantText(const QVariant &v, int indent)
{
    // No value at all means the property is left out, while a value that is null but has a type is
    // written as Null.
    if (!v.isValid())
        return std::nullopt;
    // A null string is let through to be written as an empty quoted string, so it remains a string
    // when read.
    if (v.isNull() && v.typeId() != QMetaType::QString)
        return QStringLiteral("Null");
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::SChar:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::ULong:
        return QString::number(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return floatText(v.toDouble());
    case QMetaType::QString:
        return quoteString(v.toString(), indent + 2);
    case QMetaType::QByteArray:
        return binaryText(v.toByteArray(), indent);
    case QMetaType::QDate:
        return floatText(dateTimeNumber(QDateTime(v.toDate(), QTime(0, 0))));
    case QMetaType::QDateTime:
        return floatText(dateTimeNumber(v.toDateTime()));
    default:
        return std::nullopt;
    }
}

// The text of a scalar property value; empty optional when the type is not
// streamed.
std::optional<QString> scalarText(const QMetaProperty &prop, const QVariant &v, int indent)
{
    // Flags must be tested first, because Qt reports a flag type as an enum type too.
    if (prop.isFlagType())
        return setText(prop.enumerator(), enumInt(v));
    if (prop.isEnumType()) {
        const auto e = prop.enumerator();
        const int n = enumInt(v);
        const char *key = e.valueToKey(n);
        // A value without a key is written as a number, which readScalar accepts for enums.
        return key ? QString::fromLatin1(key) : QString::number(n);
    }
    const auto type = prop.metaType();
    if (type == QMetaType::fromType<TColor>()) {
        const auto c = v.value<TColor>();
        QString ident;
        // Either the colour's name or its number; the reader takes both.
        return ColorToIdent(c, &ident) ? ident : QString::number(c.value);
    }
    switch (type.id()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::SChar:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return QString::number(v.toLongLong());
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return QString::number(v.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return floatText(v.toDouble());
    case QMetaType::QString:
        return quoteString(v.toString(), indent + 2);
    case QMetaType::QByteArray:
        return binaryText(v.toByteArray(), indent);
    case QMetaType::QVariant:
        return variantText(v, indent);
    default:
        return std::nullopt;
    }
}

QString stringListText(const QStringList &list, int indent)
{
    QString out = QStringLiteral("(");
    // One entry per line with no commas. Continuation lines of a long entry are indented two
    // further than its start.
    for (const auto &s : list)
        out += kEol + pad(indent + 2) + quoteString(s, indent + 4);
    return out + QLatin1Char(')');
}

// Declared ahead because it and collectionItems call each other: an item has properties, and a
// property can be a collection.
void writeProperties(QString &out, const QObject *obj, const QObject *defaults, const QString &prefix, int indent);

QString collectionItems(const FormCollection *c, int indent)
{
    QString out;
    for (int i = 0; i < c->count(); ++i) {
        const QObject *item = c->itemAt(i);
        // Items are compared with a default item supplied by the collection itself, so an item
        // with nothing changed is a bare "item" and "end".
        const auto def = c->createDefaultItem();
        out += kEol + pad(indent + 2) + QLatin1String("item");
        QString props;
        writeProperties(props, item, def.get(), QString(), indent + 4);
        out += props + kEol + pad(indent + 2) + QLatin1String("end");
    }
    return out;
}

void writeProperties(QString &out, const QObject *obj, const QObject *defaults, const QString &prefix, int indent)
{
    const QMetaObject *meta = obj->metaObject();
    const QStringList always = alwaysWritten(meta);
    // Property 0 is QObject's objectName: the name goes in the object line.
    for (int i = 1; i < meta->propertyCount(); ++i) {
        const QMetaProperty prop = meta->property(i);
        if (!prop.isReadable() || !prop.isStored() || isQtOwnProperty(prop))
            continue;
        const QString name = QString::fromLatin1(prop.name());
        // Handled before the isWritable test below, since a sub-object is filled through its
        // pointer and its property may well be read-only.
        if (isObjectPointer(prop.metaType())) {
            const QObject *sub = objectValue(prop, obj);
            if (!sub)
                continue;
            const QObject *defSub = objectValue(prop, defaults);
            if (auto *coll = qobject_cast<const FormCollection *>(sub)) {
                // Both collections are rendered and compared as text. If the default one has items
                // and this one has none, the texts differ and an empty collection is written,
                // which clears the default items on reading.
                const QString items = collectionItems(coll, indent);
                const auto *defColl = qobject_cast<const FormCollection *>(defSub);
                const QString defItems = defColl ? collectionItems(defColl, indent) : QString();
                if (items != defItems || always.contains(name))
                    out += kEol + pad(indent) + prefix + name + QLatin1String(" = <") + items + QLatin1Char('>');
            } else {
                // A sub-object has no block of its own: its properties follow at the same indent
                // under a dotted prefix, such as "Font.Size".
                writeProperties(out, sub, defSub, prefix + name + QLatin1Char('.'), indent);
            }
            continue;
        }
        // A read-only value is skipped, since the reader refuses to set one.
        if (!prop.isWritable())
            continue;
        const QVariant value = prop.read(obj);
        if (prop.metaType().id() == QMetaType::QStringList) {
            const QStringList list = value.toStringList();
            // With no defaults object, an empty list counts as the default and is not written.
            const QStringList def = defaults ? prop.read(defaults).toStringList() : QStringList();
            if (list != def || always.contains(name))
                out += kEol + pad(indent) + prefix + name + QLatin1String(".Strings = ") + stringListText(list, indent);
            continue;
        }
        const auto text
            = isReference(meta, prop) ? std::optional<QString>(value.toString()) : scalarText(prop, value, indent);
        // An empty reference cannot be written as a bare identifier, so it is left out.
        if (!text || (isReference(meta, prop) && text->isEmpty()))
            continue;
        if (defaults && !always.contains(name)) {
            // The written forms are compared, so the property types need no comparison of their
            // own.
            const auto def = scalarText(prop, prop.read(defaults), indent);
            if (def == text)
                continue;
        }
        out += kEol + pad(indent) + prefix + name + QLatin1String(" = ") + *text;
    }
}

// Children streamed as nested objects: registered classes that are not the
// value of one of the parent's properties (sub-objects, collections).
QList<QObject *> nestedChildren(const QObject *obj)
{
    // Objects held by a property are collected first. A sub-object is often also a child of its
    // owner, and would otherwise appear twice: once as dotted properties and once as a nested
    // block.
    QList<QObject *> referenced;
    const QMetaObject *meta = obj->metaObject();
    for (int i = 1; i < meta->propertyCount(); ++i) {
        const QMetaProperty prop = meta->property(i);
        if (prop.isReadable() && isObjectPointer(prop.metaType()))
            referenced << objectValue(prop, obj);
    }
    QList<QObject *> result;
    for (QObject *child : obj->children()) {
        // An unregistered child is passed over without an error; the reader would have no factory
        // to create it with.
        if (!referenced.contains(child) && FormClassRegistry::isRegistered(formClassName(child->metaObject())))
            result << child;
    }
    return result;
}

void writeObject(QString &out, const QObject *obj, int indent)
{
    const QString className = formClassName(obj->metaObject());
    out += pad(indent) + QLatin1String("object ");
    if (!obj->objectName().isEmpty())
        out += obj->objectName() + QLatin1String(": ");
    out += className;
    // Compared with a new object of the same class. It is temporary and is destroyed when this
    // call returns.
    const auto fresh = freshInstance(obj->metaObject());
    writeProperties(out, obj, fresh.get(), QString(), indent + 2);
    // writeProperties puts the line break before each line it adds, so this one ends the last
    // property, or the header when there were none.
    out += kEol;
    for (const QObject *child : nestedChildren(obj))
        writeObject(out, child, indent + 2);
    out += pad(indent) + QLatin1String("end") + kEol;
}

// ---------------------------------------------------------------------------
// Reader

struct Token {
    // The kind tells which fields count. End is the default, so a reset token already stands for
    // the end of the text. A decimal Integer also fills number, which lets a floating property
    // accept "3".
    enum Kind { End, Ident, String, Integer, Float, Symbol } kind = End;
    QString text; // identifier, string value or symbol
    qint64 integer = 0;
    double number = 0;
    int line = 1;
};

// Splits the text into tokens and keeps one current. After next the position stands just behind
// the current token, which readBinary relies on. Keywords are plain identifiers compared without
// regard to case, so their meaning depends on where the parser meets them.
class Lexer {
public:
    explicit Lexer(const QString &text)
        : m_text(text)
    {
        // Reads the first token at once, so token() can be used straight away and construction
        // itself can throw on bad text.
        next();
    }

    const Token &token() const { return m_token; }

    [[noreturn]] void fail(const QString &what) const
    {
        throw FormTextError(QStringLiteral("Texto de componente no válido (línea %1): %2").arg(m_token.line).arg(what));
    }

    void next()
    {
        skipBlanks();
        m_token = Token {};
        m_token.line = m_line;
        // The token stays End, so further calls at the end of the text change nothing.
        if (m_pos >= m_text.size())
            return;
        const QChar c = m_text[m_pos];
        // The order of the branches matters for signs: plus or minus starts a number just when a
        // digit or a dollar sign follows. Otherwise plus is the symbol that joins strings, and a
        // lone minus is refused as unexpected.
        if (c.isLetter() || c == QLatin1Char('_'))
            readIdent();
        else if (c == QLatin1Char('\'') || c == QLatin1Char('#'))
            readString();
        else if (c.isDigit() || c == QLatin1Char('$')
            || ((c == QLatin1Char('-') || c == QLatin1Char('+')) && m_pos + 1 < m_text.size()
                && (m_text[m_pos + 1].isDigit() || m_text[m_pos + 1] == QLatin1Char('$'))))
            readNumber();
        else if (QStringLiteral("=:[](),<>{}.+").contains(c)) {
            m_token.kind = Token::Symbol;
            m_token.text = c;
            ++m_pos;
        } else {
            m_token.kind = Token::Symbol;
            m_token.text = c;
            fail(QStringLiteral("carácter inesperado '%1'").arg(c));
        }
    }

    bool isSymbol(QChar c) const { return m_token.kind == Token::Symbol && m_token.text == c; }
    bool isKeyword(const char *word) const
    {
        return m_token.kind == Token::Ident && m_token.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }

    void expectSymbol(QChar c)
    {
        // On a mismatch it fails without moving on, so the error carries the line of the offending
        // token.
        if (!isSymbol(c))
            fail(QStringLiteral("se esperaba '%1'").arg(c));
        next();
    }

    // The hexadecimal digits after a "{" up to its "}", as bytes; blanks and
    // line breaks between digits are skipped. The current token must be the "{".
    QByteArray readBinary()
    {
        // Works on raw characters instead of tokens, because digits such as 0A54 would split into
        // a number and an identifier.
        QByteArray hex;
        for (;;) {
            if (m_pos >= m_text.size())
                failAt(QStringLiteral("falta '}' al final de los datos binarios"));
            const QChar c = m_text[m_pos++];
            if (c == QLatin1Char('}'))
                break;
            if (c == QLatin1Char('\n'))
                ++m_line;
            if (c.unicode() <= ' ')
                continue;
            const ushort u = c.unicode();
            if (!((u >= '0' && u <= '9') || (u >= 'A' && u <= 'F') || (u >= 'a' && u <= 'f')))
                failAt(QStringLiteral("carácter '%1' no válido en datos binarios").arg(c));
            hex += char(c.unicode());
        }
        // Two digits make one byte, and fromHex would not report an odd count.
        if (hex.size() % 2 != 0)
            failAt(QStringLiteral("datos binarios con un número impar de dígitos"));
        // The closing brace was consumed as a character, so the token after it has to be loaded
        // before returning.
        next();
        return QByteArray::fromHex(hex);
    }

    QString expectIdent()
    {
        if (m_token.kind != Token::Ident)
            fail(QStringLiteral("se esperaba un identificador"));
        QString s = m_token.text;
        next();
        return s;
    }

private:
    // An error at the line being read rather than the token's.
    [[noreturn]] void failAt(const QString &what)
    {
        // While a string of binary lines is being read the token still holds the line of the
        // opening brace; the running line points closer to the mistake.
        m_token.line = m_line;
        fail(what);
    }

    void skipBlanks()
    {
        // Every code up to the space counts as blank, control characters included. Lines are
        // counted by the line feed alone, so a CR LF pair counts once.
        while (m_pos < m_text.size() && m_text[m_pos].unicode() <= ' ') {
            if (m_text[m_pos] == QLatin1Char('\n'))
                ++m_line;
            ++m_pos;
        }
    }

    void readIdent()
    {
        const auto start = m_pos;
        // A dot ends an identifier; readPropertyPath puts dotted names back together.
        while (m_pos < m_text.size() && (m_text[m_pos].isLetterOrNumber() || m_text[m_pos] == QLatin1Char('_')))
            ++m_pos;
        m_token.kind = Token::Ident;
        m_token.text = m_text.mid(start, m_pos - start);
    }

    void readString()
    {
        QString value;
        // Quoted runs and # codes that touch form one string: 'abc'#13#10'd' is a single token
        // holding a line break. A blank between them ends the token.
        for (;;) {
            if (m_pos < m_text.size() && m_text[m_pos] == QLatin1Char('\'')) {
                ++m_pos;
                for (;;) {
                    // A quoted run must close on its own line, so a forgotten quote is reported
                    // there instead of swallowing the rest of the text.
                    if (m_pos >= m_text.size() || m_text[m_pos] == QLatin1Char('\n')
                        || m_text[m_pos] == QLatin1Char('\r'))
                        fail(QStringLiteral("cadena sin terminar"));
                    if (m_text[m_pos] == QLatin1Char('\'')) {
                        // Two quotes inside a run stand for one and do not close it.
                        if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == QLatin1Char('\'')) {
                            value += QLatin1Char('\'');
                            m_pos += 2;
                            continue;
                        }
                        ++m_pos;
                        break;
                    }
                    value += m_text[m_pos++];
                }
            } else if (m_pos < m_text.size() && m_text[m_pos] == QLatin1Char('#')) {
                ++m_pos;
                int base = 10;
                // A dollar sign after # makes the code hexadecimal: #$41 equals #65.
                if (m_pos < m_text.size() && m_text[m_pos] == QLatin1Char('$')) {
                    base = 16;
                    ++m_pos;
                }
                const auto start = m_pos;
                while (m_pos < m_text.size() && (base == 16 ? isHex(m_text[m_pos]) : m_text[m_pos].isDigit()))
                    ++m_pos;
                bool ok = false;
                const uint code = m_text.mid(start, m_pos - start).toUInt(&ok, base);
                // A # without digits fails the conversion. Codes stop at 0xFFFF because each one
                // is a single UTF-16 unit.
                if (!ok || code > 0xFFFF)
                    fail(QStringLiteral("carácter # no válido"));
                value += QChar(static_cast<char16_t>(code));
            } else {
                break;
            }
        }
        m_token.kind = Token::String;
        m_token.text = value;
    }

    static bool isHex(QChar c)
    {
        return c.isDigit() || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'));
    }

    void readNumber()
    {
        const auto start = m_pos;
        bool negative = false;
        if (m_text[m_pos] == QLatin1Char('-') || m_text[m_pos] == QLatin1Char('+')) {
            negative = m_text[m_pos] == QLatin1Char('-');
            ++m_pos;
        }
        // In range without a check, since next calls this after a sign just when a digit or dollar
        // sign follows.
        if (m_text[m_pos] == QLatin1Char('$')) {
            ++m_pos;
            const auto digits = m_pos;
            while (m_pos < m_text.size() && isHex(m_text[m_pos]))
                ++m_pos;
            bool ok = false;
            // Exactly eight digits are treated as a 32-bit pattern, so $FF000005 becomes
            // -16777211. With another digit count the value is kept as it is: $0FF000005 is
            // 4278190085.
            const qint64 v = static_cast<qint64>(m_text.mid(digits, m_pos - digits).toULongLong(&ok, 16));
            if (!ok)
                fail(QStringLiteral("número hexadecimal no válido"));
            // $FF000005 is a 32-bit value written as unsigned.
            const qint64 v32 = (m_pos - digits) == 8
                ? static_cast<qint64>(static_cast<std::int32_t>(static_cast<std::uint32_t>(v)))
                : v;
            m_token.kind = Token::Integer;
            m_token.integer = negative ? -v32 : v32;
            return;
        }
        bool isFloat = false;
        // A point belongs to the number just when a digit follows it. Malformed runs such as
        // "1.2.3" are gathered whole, so the conversion below refuses them and the message can
        // quote them in full.
        while (m_pos < m_text.size()) {
            const QChar c = m_text[m_pos];
            if (c.isDigit()) {
                ++m_pos;
            } else if (c == QLatin1Char('.') && m_pos + 1 < m_text.size() && m_text[m_pos + 1].isDigit()) {
                isFloat = true;
                ++m_pos;
            } else if ((c == QLatin1Char('e') || c == QLatin1Char('E')) && m_pos + 1 < m_text.size()) {
                isFloat = true;
                ++m_pos;
                if (m_text[m_pos] == QLatin1Char('-') || m_text[m_pos] == QLatin1Char('+'))
                    ++m_pos;
            } else {
                break;
            }
        }
        const QString t = m_text.mid(start, m_pos - start);
        bool ok = false;
        if (isFloat) {
            m_token.kind = Token::Float;
            m_token.number = t.toDouble(&ok);
        } else {
            m_token.kind = Token::Integer;
            m_token.integer = t.toLongLong(&ok);
            m_token.number = static_cast<double>(m_token.integer);
        }
        // Also reached by an integer too large for 64 bits.
        if (!ok)
            fail(QStringLiteral("número no válido '%1'").arg(t));
    }

    QString m_text;
    qsizetype m_pos = 0;
    int m_line = 1;
    Token m_token;
};

// Objects and collections nest no deeper than this in any real design; a
// deeper text is refused before the recursion that reads it can exhaust the
// stack.
constexpr int kMaxFormTextNesting = 64;

[[noreturn]] void failNesting(const Lexer &lex)
{
    lex.fail(QStringLiteral("hay más de %1 niveles anidados").arg(kMaxFormTextNesting));
}

// Counts one level of nesting for as long as it lives.
class NestingLevel {
public:
    NestingLevel(int &depth, const Lexer &lex)
        : m_depth(depth)
    {
        // Level 65 throws. The destructor does not run after a throwing constructor, so the count
        // stays raised, which is of no consequence because the exception ends the parse.
        if (++m_depth > kMaxFormTextNesting)
            failNesting(lex);
    }
    ~NestingLevel() { --m_depth; }
    // A copy would lower the shared count a second time when destroyed.
    NestingLevel(const NestingLevel &) = delete;
    NestingLevel &operator=(const NestingLevel &) = delete;

private:
    int &m_depth;
};

// The path of a property name, "A.B.C", read into `path`.
void readPropertyPath(Lexer &lex, QStringList &path)
{
    path << lex.expectIdent();
    while (lex.isSymbol(QLatin1Char('.'))) {
        // Each part of a dotted name steps into another sub-object, so the path has the same limit
        // as nested blocks.
        if (path.size() >= kMaxFormTextNesting)
            failNesting(lex);
        lex.next();
        path << lex.expectIdent();
    }
}

// "[n]" after an object or a collection item: the creation order of
// inherited forms, which does not matter here.
void skipFormOrderIndex(Lexer &lex)
{
    // The index is optional. After a header the next thing is a property, a nested object or
    // "end", none of which starts with a bracket, so one token is enough to decide.
    if (!lex.isSymbol(QLatin1Char('[')))
        return;
    lex.next();
    if (lex.token().kind != Token::Integer)
        lex.fail(QStringLiteral("se esperaba un número"));
    lex.next();
    lex.expectSymbol(QLatin1Char(']'));
}

// Recursive descent over the tokens, with each property set as soon as its value is read. A
// failure therefore leaves the instance with whatever came before it already applied.
class Reader {
public:
    explicit Reader(const QString &text)
        : m_lex(text)
    {
    }

    void readRoot(QObject *instance)
    {
        // The root is the caller's object: it can be renamed from the text, but its class name
        // there is read and not compared.
        readObject(instance, nullptr);
        if (m_lex.token().kind != Token::End)
            m_lex.fail(QStringLiteral("texto después del último 'end'"));
    }

private:
    // Reads an object block; with parent set, finds or creates the object.
    void readObject(QObject *root, QObject *parent)
    {
        if (!atObjectKeyword())
            m_lex.fail(QStringLiteral("se esperaba 'object'"));
        // Raised before the recursion and lowered on return, so siblings do not add up and just
        // real depth counts.
        const NestingLevel level(m_depth, m_lex);
        m_lex.next();
        QString name;
        QString className = m_lex.expectIdent();
        // The first identifier is the class unless a colon follows, in which case it was the name:
        // "object Class" against "object Name: Class".
        if (m_lex.isSymbol(QLatin1Char(':'))) {
            m_lex.next();
            name = className;
            className = m_lex.expectIdent();
        }
        skipOrderIndex();
        // One of root and parent is set: root for the outermost block, parent for the nested ones.
        QObject *obj = root;
        if (parent)
            obj = findOrCreateChild(parent, name, className);
        else if (!name.isEmpty())
            obj->setObjectName(name);
        while (!m_lex.isKeyword("end")) {
            // Gives a truncated text a clear message instead of a complaint about a missing
            // identifier.
            if (m_lex.token().kind == Token::End)
                m_lex.fail(QStringLiteral("falta 'end'"));
            if (atObjectKeyword())
                readObject(nullptr, obj);
            else
                readProperty(obj);
        }
        m_lex.next();
    }

    bool atObjectKeyword() const
    {
        return m_lex.isKeyword("object") || m_lex.isKeyword("inherited") || m_lex.isKeyword("inline");
    }

    void skipOrderIndex() { skipFormOrderIndex(m_lex); }

    QObject *findOrCreateChild(QObject *parent, const QString &name, const QString &className)
    {
        // A child the component has already made, say in its constructor, is filled in place
        // instead of being duplicated. The name must match exactly and the class without regard to
        // case. An unnamed object is created anew, so reading the same text twice adds it twice.
        if (!name.isEmpty()) {
            for (QObject *child : parent->children()) {
                if (child->objectName() == name
                    && formClassName(child->metaObject()).compare(className, Qt::CaseInsensitive) == 0)
                    return child;
            }
        }
        QObject *obj = FormClassRegistry::create(className);
        if (!obj)
            m_lex.fail(QStringLiteral("clase %1 no encontrada").arg(className));
        obj->setObjectName(name);
        // The parent now owns the object, so an error further on in the text does not leak it.
        obj->setParent(parent);
        return obj;
    }

    void readProperty(QObject *obj)
    {
        QStringList path;
        readPropertyPath(m_lex, path);
        // Kept now because the lexer moves on to the value before the property is looked up, and
        // the value may start on a later line.
        const int line = m_lex.token().line;
        m_lex.expectSymbol(QLatin1Char('='));

        // Walk the sub-objects of a dotted name.
        QObject *target = obj;
        for (int i = 0; i + 1 < path.size(); ++i) {
            const auto prop = findProperty(target, path[i]);
            // "Strings" is not a property but the suffix the writer adds to a string list, so it
            // is accepted just as the last part after one.
            if (prop && prop->metaType().id() == QMetaType::QStringList && i + 2 == path.size()
                && path.last().compare(QLatin1String("Strings"), Qt::CaseInsensitive) == 0) {
                readStringList(target, *prop, path.join(QLatin1Char('.')));
                return;
            }
            // Each part before the last must be a property holding a live object. The message
            // names the path up to the part that failed, so "A.B.C" with a bad B reports "A.B".
            if (!prop || !isObjectPointer(prop->metaType()) || !objectValue(*prop, target))
                propertyError(target, path.mid(0, i + 1).join(QLatin1Char('.')), line);
            target = objectValue(*prop, target);
        }
        const auto prop = findProperty(target, path.last());
        if (!prop)
            propertyError(target, path.join(QLatin1Char('.')), line);
        // An object cannot be assigned from text as a whole; a collection is the one kind that
        // takes a value of its own here.
        if (isObjectPointer(prop->metaType())) {
            auto *coll = qobject_cast<FormCollection *>(objectValue(*prop, target));
            if (!coll)
                propertyError(target, path.join(QLatin1Char('.')), line);
            readCollection(coll);
            return;
        }
        // A string list is accepted without its "Strings" suffix as well.
        if (prop->metaType().id() == QMetaType::QStringList) {
            readStringList(target, *prop, path.join(QLatin1Char('.')));
            return;
        }
        readScalar(target, *prop, path.join(QLatin1Char('.')));
    }

    static std::optional<QMetaProperty> findProperty(const QObject *obj, const QString &name)
    {
        const QMetaObject *meta = obj->metaObject();
        // The name as written is the usual case; the scan below also finds
        // it in any other case.
        const int exact = meta->indexOfProperty(name.toLatin1().constData());
        // Index 0 is objectName, which comes from the object line and not from a property, and -1
        // means not found. The filters match the writer's, so text cannot set a property the
        // writer would hold back as Qt's own or not stored.
        if (exact > 0) {
            const auto prop = meta->property(exact);
            if (prop.isStored() && !isQtOwnProperty(prop))
                return prop;
        }
        for (int i = 1; i < meta->propertyCount(); ++i) {
            const auto prop = meta->property(i);
            if (QString::fromLatin1(prop.name()).compare(name, Qt::CaseInsensitive) == 0 && prop.isStored()
                && !isQtOwnProperty(prop))
                return prop;
        }
        return std::nullopt;
    }

    [[noreturn]] void propertyError(const QObject *obj, const QString &name, int line) const
    {
        throw FormTextError(QStringLiteral("Texto de componente no válido (línea %1): la propiedad %2 no existe en %3")
                                .arg(line)
                                .arg(name, formClassName(obj->metaObject())));
    }

    [[noreturn]] void valueError(const QObject *obj, const QString &name) const
    {
        // Reports the line of the lexer's current token, unlike propertyError, which is given its
        // line.
        m_lex.fail(
            QStringLiteral("valor no válido para la propiedad %1 de %2").arg(name, formClassName(obj->metaObject())));
    }

    void readCollection(FormCollection *coll)
    {
        const NestingLevel level(m_depth, m_lex);
        m_lex.expectSymbol(QLatin1Char('<'));
        // The text replaces the items outright, defaults included, which is what lets an empty
        // collection be expressed.
        coll->clear();
        while (!m_lex.isSymbol(QLatin1Char('>'))) {
            if (!m_lex.isKeyword("item"))
                m_lex.fail(QStringLiteral("se esperaba 'item'"));
            m_lex.next();
            skipOrderIndex();
            QObject *item = coll->addItem();
            // An item holds properties alone. Objects nested inside one are not recognised,
            // although a property of the item may be another collection.
            while (!m_lex.isKeyword("end")) {
                if (m_lex.token().kind == Token::End)
                    m_lex.fail(QStringLiteral("falta 'end'"));
                readProperty(item);
            }
            m_lex.next();
        }
        m_lex.next();
    }

    QString readStringValue(const QObject *obj, const QString &name)
    {
        if (m_lex.token().kind != Token::String)
            valueError(obj, name);
        QString s = m_lex.token().text;
        m_lex.next();
        // Joins the pieces that quoteString splits over several lines.
        while (m_lex.isSymbol(QLatin1Char('+'))) {
            m_lex.next();
            if (m_lex.token().kind != Token::String)
                valueError(obj, name);
            s += m_lex.token().text;
            m_lex.next();
        }
        return s;
    }

    void readStringList(QObject *obj, const QMetaProperty &prop, const QString &name)
    {
        m_lex.expectSymbol(QLatin1Char('('));
        QStringList list;
        while (!m_lex.isSymbol(QLatin1Char(')'))) {
            if (m_lex.token().kind == Token::End)
                m_lex.fail(QStringLiteral("falta ')'"));
            list << readStringValue(obj, name);
        }
        m_lex.next();
        // The list is assigned in one go after the closing bracket, so an error among its entries
        // leaves the property as it was.
        if (!prop.isWritable() || !prop.write(obj, list))
            valueError(obj, name);
    }

    void readScalar(QObject *obj, const QMetaProperty &prop, const QString &name)
    {
        QVariant value;
        // A copy, because advancing the lexer replaces the current token while the value is still
        // needed.
        const Token tok = m_lex.token();
        const auto type = prop.metaType();
        if (!prop.isWritable())
            valueError(obj, name);
        // Tested before isEnumType for the same reason as in scalarText: a flag type passes both
        // tests.
        if (prop.isFlagType()) {
            m_lex.expectSymbol(QLatin1Char('['));
            int bits = 0;
            const auto e = prop.enumerator();
            while (!m_lex.isSymbol(QLatin1Char(']'))) {
                const QString key = m_lex.expectIdent();
                const int v = keyValue(e, key);
                // keyValue answers -1 for an unknown name, so a member whose own value is negative
                // is refused as well.
                if (v < 0)
                    valueError(obj, name);
                bits |= v;
                // The comma is consumed before the loop looks for the bracket, so one comma after
                // the last member is tolerated. SyntaxChecker accepts the same.
                if (m_lex.isSymbol(QLatin1Char(',')))
                    m_lex.next();
                else if (!m_lex.isSymbol(QLatin1Char(']')))
                    m_lex.fail(QStringLiteral("se esperaba ']'"));
            }
            m_lex.next();
            value = bits;
        } else if (prop.isEnumType()) {
            if (tok.kind == Token::Ident) {
                const int v = keyValue(prop.enumerator(), tok.text);
                if (v < 0)
                    valueError(obj, name);
                value = v;
            } else if (tok.kind == Token::Integer) {
                // A number is taken without looking for a member with that value, matching the
                // writer's fallback for values without a key.
                value = static_cast<int>(tok.integer);
            } else {
                valueError(obj, name);
            }
            m_lex.next();
        } else if (type == QMetaType::fromType<TColor>()) {
            TColor c;
            if (tok.kind == Token::Ident) {
                if (!IdentToColor(tok.text, &c))
                    valueError(obj, name);
            } else if (tok.kind == Token::Integer && tok.integer >= std::numeric_limits<std::int32_t>::min()
                && tok.integer <= std::numeric_limits<std::uint32_t>::max()) {
                // The range test admits both signed and unsigned spellings of 32 bits: -16777211
                // and 4278190085 give the same colour.
                c = TColor(static_cast<std::int32_t>(static_cast<std::uint32_t>(tok.integer)));
            } else {
                valueError(obj, name);
            }
            m_lex.next();
            value = QVariant::fromValue(c);
        } else {
            switch (type.id()) {
            case QMetaType::Bool:
                if (tok.kind != Token::Ident)
                    valueError(obj, name);
                if (tok.text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
                    value = true;
                else if (tok.text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
                    value = false;
                else
                    valueError(obj, name);
                m_lex.next();
                break;
            case QMetaType::Int:
            case QMetaType::Short:
            case QMetaType::SChar:
            case QMetaType::Long:
            case QMetaType::LongLong:
            case QMetaType::UInt:
            case QMetaType::UShort:
            case QMetaType::UChar:
            case QMetaType::ULong:
            case QMetaType::ULongLong:
                if (tok.kind != Token::Integer)
                    valueError(obj, name);
                // Converted to the property's own type and back, then compared: 300 for a one-byte
                // property does not return as 300 and is refused instead of being cut short.
                value = tok.integer;
                m_lex.next();
                // Out of the property's range.
                if (!value.convert(type) || value.toLongLong() != tok.integer)
                    valueError(obj, name);
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                if (tok.kind != Token::Integer && tok.kind != Token::Float)
                    valueError(obj, name);
                value = tok.number;
                m_lex.next();
                break;
            case QMetaType::QString:
                // A bare identifier is a string value just for reference properties. A quoted
                // string is accepted for them too.
                if (tok.kind == Token::Ident && isReference(obj->metaObject(), prop)) {
                    value = tok.text;
                    m_lex.next();
                } else {
                    value = readStringValue(obj, name);
                }
                break;
            case QMetaType::QByteArray:
                if (!m_lex.isSymbol(QLatin1Char('{')))
                    valueError(obj, name);
                value = m_lex.readBinary();
                break;
            case QMetaType::QVariant:
                // Written and returned from here so that the value keeps the type readVariant
                // chose, past the common conversion below.
                value = readVariant(obj, name);
                if (!prop.write(obj, value))
                    valueError(obj, name);
                return;
            default:
                valueError(obj, name);
            }
            // Brings the value to the exact property type, such as a double to a float.
            if (!value.convert(type))
                valueError(obj, name);
        }
        if (!prop.write(obj, value))
            valueError(obj, name);
    }

    QVariant readVariant(const QObject *obj, const QString &name)
    {
        const Token tok = m_lex.token();
        switch (tok.kind) {
        case Token::Integer:
            m_lex.next();
            // The form of the text alone decides the type in a variant. Integers become int when
            // they fit, so 5 is an int and 5000000000 a 64-bit value.
            if (tok.integer >= std::numeric_limits<int>::min() && tok.integer <= std::numeric_limits<int>::max())
                return QVariant(static_cast<int>(tok.integer));
            return QVariant(tok.integer);
        case Token::Float:
            m_lex.next();
            return QVariant(tok.number);
        case Token::String:
            return QVariant(readStringValue(obj, name));
        case Token::Symbol:
            if (!m_lex.isSymbol(QLatin1Char('{')))
                valueError(obj, name);
            return QVariant(m_lex.readBinary());
        case Token::Ident:
            m_lex.next();
            if (tok.text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
                return QVariant(true);
            if (tok.text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
                return QVariant(false);
            // Gives a valid variant that is null, which variantText writes as Null again.
            if (tok.text.compare(QLatin1String("Null"), Qt::CaseInsensitive) == 0)
                return QVariant::fromValue(nullptr);
            // Does not fall through, since valueError throws.
            valueError(obj, name);
        default:
            valueError(obj, name);
        }
    }

    static int keyValue(const QMetaEnum &e, const QString &key)
    {
        for (int i = 0; i < e.keyCount(); ++i) {
            if (key.compare(QLatin1String(e.key(i)), Qt::CaseInsensitive) == 0)
                return e.value(i);
        }
        return -1;
    }

    Lexer m_lex;
    // Counts objects and collections together, because they nest inside one another.
    int m_depth = 0;
};

// Walks a text by the grammar alone: no class is created and no property
// looked up, so a text can be checked before it is stored.
class SyntaxChecker {
public:
    explicit SyntaxChecker(const QString &text)
        : m_lex(text)
    {
    }

    // Follows the same grammar as Reader, so a change to the syntax has to be made in both.
    // Passing means well formed, not loadable: unknown classes, unknown properties and values of
    // the wrong type are noticed by Reader alone.
    void checkRoot()
    {
        checkObject();
        if (m_lex.token().kind != Token::End)
            m_lex.fail(QStringLiteral("texto después del último 'end'"));
    }

private:
    bool atObjectKeyword() const
    {
        return m_lex.isKeyword("object") || m_lex.isKeyword("inherited") || m_lex.isKeyword("inline");
    }

    void checkOrderIndex() { skipFormOrderIndex(m_lex); }

    void checkObject()
    {
        if (!atObjectKeyword())
            m_lex.fail(QStringLiteral("se esperaba 'object'"));
        const NestingLevel level(m_depth, m_lex);
        m_lex.next();
        m_lex.expectIdent();
        if (m_lex.isSymbol(QLatin1Char(':'))) {
            m_lex.next();
            m_lex.expectIdent();
        }
        checkOrderIndex();
        checkBody();
    }

    // Properties and nested objects up to the block's "end".
    void checkBody()
    {
        while (!m_lex.isKeyword("end")) {
            if (m_lex.token().kind == Token::End)
                m_lex.fail(QStringLiteral("falta 'end'"));
            if (atObjectKeyword())
                checkObject();
            else
                checkProperty();
        }
        m_lex.next();
    }

    void checkProperty()
    {
        QStringList path;
        readPropertyPath(m_lex, path);
        m_lex.expectSymbol(QLatin1Char('='));
        checkValue();
    }

    void checkValue()
    {
        // The property's type is unknown here, so any form of value is accepted after any name.
        const Token tok = m_lex.token();
        switch (tok.kind) {
        case Token::Ident:
        case Token::Integer:
        case Token::Float:
            m_lex.next();
            return;
        case Token::String:
            m_lex.next();
            while (m_lex.isSymbol(QLatin1Char('+'))) {
                m_lex.next();
                if (m_lex.token().kind != Token::String)
                    m_lex.fail(QStringLiteral("se esperaba una cadena"));
                m_lex.next();
            }
            return;
        case Token::Symbol:
            if (m_lex.isSymbol(QLatin1Char('{'))) {
                m_lex.readBinary();
                return;
            }
            if (m_lex.isSymbol(QLatin1Char('[')))
                return checkSet();
            if (m_lex.isSymbol(QLatin1Char('(')))
                return checkList();
            if (m_lex.isSymbol(QLatin1Char('<')))
                return checkCollection();
            break;
        case Token::End:
            break;
        }
        // Reached by the end of the text and by symbols that open no value, such as a stray comma.
        m_lex.fail(QStringLiteral("valor no válido"));
    }

    void checkSet()
    {
        m_lex.next();
        while (!m_lex.isSymbol(QLatin1Char(']'))) {
            m_lex.expectIdent();
            if (m_lex.isSymbol(QLatin1Char(',')))
                m_lex.next();
            else if (!m_lex.isSymbol(QLatin1Char(']')))
                m_lex.fail(QStringLiteral("se esperaba ']'"));
        }
        m_lex.next();
    }

    void checkList()
    {
        m_lex.next();
        while (!m_lex.isSymbol(QLatin1Char(')'))) {
            if (m_lex.token().kind == Token::End)
                m_lex.fail(QStringLiteral("falta ')'"));
            // Refusing symbols keeps lists, sets and collections out of a list, so checkValue
            // cannot recurse through here and no nesting level is needed.
            if (m_lex.token().kind == Token::Symbol)
                m_lex.fail(QStringLiteral("valor no válido"));
            checkValue();
        }
        m_lex.next();
    }

    void checkCollection()
    {
        // Takes a level because an item's property can hold another collection, which comes back
        // here through checkValue.
        const NestingLevel level(m_depth, m_lex);
        m_lex.next();
        while (!m_lex.isSymbol(QLatin1Char('>'))) {
            if (!m_lex.isKeyword("item"))
                m_lex.fail(QStringLiteral("se esperaba 'item'"));
            m_lex.next();
            checkOrderIndex();
            while (!m_lex.isKeyword("end")) {
                if (m_lex.token().kind == Token::End)
                    m_lex.fail(QStringLiteral("falta 'end'"));
                checkProperty();
            }
            m_lex.next();
        }
        m_lex.next();
    }

    Lexer m_lex;
    int m_depth = 0;
};

} // namespace

QString writeFormText(const QObject *component)
{
    QString out;
    // The text starts at the margin and ends with a line break after the last "end".
    writeObject(out, component, 0);
    return out;
}

void readFormText(const QString &text, QObject *instance)
{
    // Updates the given object in place. If the text is bad the exception passes to the caller and
    // the properties already read stay set.
    Reader(text).readRoot(instance);
}

void checkFormText(const QString &text)
{
    // Returns normally for well-formed text and throws FormTextError at the first mistake.
    SyntaxChecker(text).checkRoot();
}

} // namespace talvo
