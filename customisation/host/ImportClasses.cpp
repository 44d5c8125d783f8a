#include <QCollator>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>

#include "customisation/host/ScriptFileGate.h"
#include "customisation/host/ScriptImports.h"
#include "customisation/host/ScriptObjects.h"
#include "customisation/host/uTALVOProcessClasses.h"

namespace talvo::scripthost {

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

[[noreturn]] void indexError(int index)
{
    throw ScriptException(
        QStringLiteral("EStringListError"), QStringLiteral("Índice de lista fuera de límites (%1)").arg(index));
}

int compareStrings(const QString &a, const QString &b, bool caseSensitive)
{
    return QString::localeAwareCompare(caseSensitive ? a : a.toLower(), caseSensitive ? b : b.toLower());
}

} // namespace

// ---- ScriptStrings

void ScriptStrings::touched()
{
    emit changed();
}

void ScriptStrings::checkIndex(int index) const
{
    if (index < 0 || index >= lines.size())
        indexError(index);
}

int ScriptStrings::add(const QString &s)
{
    if (!sorted) {
        lines.append(s);
        touched();
        return int(lines.size() - 1);
    }
    // A sorted list keeps its order and ignores duplicates.
    int lo = 0;
    int hi = int(lines.size());
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        const int c = compareStrings(lines[mid], s, caseSensitive);
        if (c == 0)
            return mid;
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    lines.insert(lo, s);
    touched();
    return lo;
}

void ScriptStrings::insert(int index, const QString &s)
{
    if (sorted)
        throw ScriptException(
            QStringLiteral("EStringListError"), QStringLiteral("Operación no permitida en una lista ordenada"));
    if (index < 0 || index > lines.size())
        indexError(index);
    lines.insert(index, s);
    touched();
}

void ScriptStrings::remove(int index)
{
    checkIndex(index);
    lines.removeAt(index);
    touched();
}

int ScriptStrings::indexOf(const QString &s) const
{
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].compare(s, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString ScriptStrings::nameAt(int index) const
{
    checkIndex(index);
    const qsizetype eq = lines[index].indexOf(u'=');
    return eq < 0 ? QString() : lines[index].left(eq);
}

int ScriptStrings::indexOfName(const QString &name) const
{
    for (int i = 0; i < lines.size(); ++i) {
        const qsizetype eq = lines[i].indexOf(u'=');
        if (eq >= 0 && lines[i].left(eq).compare(name, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString ScriptStrings::value(const QString &name) const
{
    const int i = indexOfName(name);
    return i < 0 ? QString() : lines[i].mid(lines[i].indexOf(u'=') + 1);
}

void ScriptStrings::setValue(const QString &name, const QString &v)
{
    const int i = indexOfName(name);
    if (v.isEmpty()) {
        if (i >= 0)
            remove(i);
        return;
    }
    if (i < 0) {
        add(name + u'=' + v);
        return;
    }
    lines[i] = name + u'=' + v;
    touched();
}

void ScriptStrings::sort()
{
    std::stable_sort(lines.begin(), lines.end(),
        [this](const QString &a, const QString &b) { return compareStrings(a, b, caseSensitive) < 0; });
    touched();
}

QString ScriptStrings::text() const
{
    QString out;
    for (const QString &l : lines)
        out += l + kLineBreak;
    return out;
}

void ScriptStrings::setText(const QString &text)
{
    QStringList parts = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    if (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    assign(parts);
}

QString ScriptStrings::commaText() const
{
    QStringList out;
    for (const QString &l : lines) {
        // A lone empty item is written as "" so that it reads back as one item.
        bool quote = l.isEmpty() && lines.size() == 1;
        for (QChar c : l)
            quote = quote || c == u',' || c == u'"' || c.unicode() <= 32;
        out << (quote ? u'"' + QString(l).replace(u'"', QStringLiteral("\"\"")) + u'"' : l);
    }
    return out.join(u',');
}

void ScriptStrings::setCommaText(const QString &text)
{
    QStringList items;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skipBlanks = [&] {
        while (i < n && text[i].unicode() <= 32)
            ++i;
    };
    skipBlanks();
    while (i < n) {
        QString item;
        if (text[i] == u'"') {
            ++i;
            while (i < n) {
                if (text[i] == u'"') {
                    if (i + 1 < n && text[i + 1] == u'"') {
                        item += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
        } else {
            while (i < n && text[i] != u',' && text[i].unicode() > 32)
                item += text[i++];
        }
        items << item;
        skipBlanks();
        if (i < n && text[i] == u',') {
            ++i;
            skipBlanks();
            if (i >= n)
                items << QString();
        }
    }
    assign(items);
}

void ScriptStrings::assign(const QStringList &source)
{
    lines.clear();
    if (sorted) {
        for (const QString &s : source)
            add(s);
    } else {
        lines = source;
    }
    touched();
}

void ScriptStrings::loadFromBytes(const QByteArray &bytes)
{
    setText(decodeText(bytes));
}

QByteArray ScriptStrings::toBytes() const
{
    return encodeText(text());
}

// ---- files

QString decodeText(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    QStringDecoder decoder("windows-1252");
    return decoder.isValid() ? QString(decoder(bytes)) : QString::fromLatin1(bytes);
}

QByteArray encodeText(const QString &text)
{
    QStringEncoder encoder("windows-1252");
    return encoder.isValid() ? QByteArray(encoder(text)) : text.toLatin1();
}

QByteArray readGatedFile(const QString &fileName)
{
    const QString path = ScriptFileGate()->Check(TScriptFileGate::Read, fileName);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw ScriptException(QStringLiteral("EFOpenError"),
            QStringLiteral("No se puede abrir el archivo \"%1\". %2").arg(fileName, f.errorString()));
    return f.readAll();
}

void writeGatedFile(const QString &fileName, const QByteArray &bytes)
{
    const QString path = ScriptFileGate()->Check(TScriptFileGate::Write, fileName);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw ScriptException(QStringLiteral("EFCreateError"),
            QStringLiteral("No se puede crear el archivo \"%1\". %2").arg(fileName, f.errorString()));
}

// ---- imports

void ImportClasses(Environment &env)
{
    // Strings
    ClassImport &strings = env.addClass(QStringLiteral("TStrings"), QStringLiteral("TPersistent"));
    strings.setDestructor(destroyObject);
    using S = ScriptStrings;
    readOnly<S>(strings, QStringLiteral("property Count: Integer"), [](S *s) { return Value(int(s->lines.size())); });
    strings.addProperty(QStringLiteral("property Strings[Index: Integer]: string; default"),
        guarded([](CallContext &ctx) {
            S *s = selfOf<S>(ctx);
            const int i = int(ctx.arg(0).toInt());
            s->checkIndex(i);
            ctx.setResult(s->lines[i]);
        }),
        guarded([](CallContext &ctx) {
            S *s = selfOf<S>(ctx);
            const int i = int(ctx.arg(0).toInt());
            s->checkIndex(i);
            s->lines[i] = ctx.arg(1).toString();
            emit s->changed();
        }));
    strings.addProperty(QStringLiteral("property Names[Index: Integer]: string"),
        guarded([](CallContext &ctx) { ctx.setResult(selfOf<S>(ctx)->nameAt(int(ctx.arg(0).toInt()))); }));
    strings.addProperty(QStringLiteral("property Values[const Name: string]: string"),
        guarded([](CallContext &ctx) { ctx.setResult(selfOf<S>(ctx)->value(ctx.arg(0).toString())); }),
        guarded([](CallContext &ctx) { selfOf<S>(ctx)->setValue(ctx.arg(0).toString(), ctx.arg(1).toString()); }));
    readWrite<S>(
        strings, QStringLiteral("property Text: string"), [](S *s) { return Value(s->text()); },
        [](S *s, const Value &v) { s->setText(v.toString()); });
    readWrite<S>(
        strings, QStringLiteral("property CommaText: string"), [](S *s) { return Value(s->commaText()); },
        [](S *s, const Value &v) { s->setCommaText(v.toString()); });
    method<S>(strings, QStringLiteral("function Add(const S: string): Integer"),
        [](S *s, CallContext &ctx) { ctx.setResult(s->add(ctx.arg(0).toString())); });
    method<S>(strings, QStringLiteral("procedure Append(const S: string)"),
        [](S *s, CallContext &ctx) { s->add(ctx.arg(0).toString()); });
    method<S>(strings, QStringLiteral("procedure Insert(Index: Integer; const S: string)"),
        [](S *s, CallContext &ctx) { s->insert(int(ctx.arg(0).toInt()), ctx.arg(1).toString()); });
    method<S>(strings, QStringLiteral("procedure Delete(Index: Integer)"),
        [](S *s, CallContext &ctx) { s->remove(int(ctx.arg(0).toInt())); });
    method<S>(strings, QStringLiteral("procedure Clear"), [](S *s, CallContext &) { s->assign({}); });
    method<S>(strings, QStringLiteral("function IndexOf(const S: string): Integer"),
        [](S *s, CallContext &ctx) { ctx.setResult(s->indexOf(ctx.arg(0).toString())); });
    method<S>(strings, QStringLiteral("function IndexOfName(const Name: string): Integer"),
        [](S *s, CallContext &ctx) { ctx.setResult(s->indexOfName(ctx.arg(0).toString())); });
    method<S>(strings, QStringLiteral("procedure Exchange(Index1, Index2: Integer)"), [](S *s, CallContext &ctx) {
        const int a = int(ctx.arg(0).toInt());
        const int b = int(ctx.arg(1).toInt());
        s->checkIndex(a);
        s->checkIndex(b);
        s->lines.swapItemsAt(a, b);
        emit s->changed();
    });
    method<S>(strings, QStringLiteral("procedure AddStrings(Strings: TStrings)"), [](S *s, CallContext &ctx) {
        if (S *other = argObject<S>(ctx, 0)) {
            const QStringList copy = other->lines;
            for (const QString &l : copy)
                s->add(l);
        }
    });
    method<S>(strings, QStringLiteral("procedure LoadFromFile(const FileName: string)"),
        [](S *s, CallContext &ctx) { s->loadFromBytes(readGatedFile(ctx.arg(0).toString())); });
    method<S>(strings, QStringLiteral("procedure SaveToFile(const FileName: string)"),
        [](S *s, CallContext &ctx) { writeGatedFile(ctx.arg(0).toString(), s->toBytes()); });

    ClassImport &stringList = env.addClass(QStringLiteral("TStringList"), QStringLiteral("TStrings"));
    stringList.addConstructor(QStringLiteral("constructor Create"),
        [](CallContext &ctx) { return adoptCreated(ctx, new ScriptStrings, nullptr); });
    stringList.setDestructor(destroyObject);
    readWrite<S>(
        stringList, QStringLiteral("property Sorted: Boolean"), [](S *s) { return Value(s->sorted); },
        [](S *s, const Value &v) {
            s->sorted = v.toBool();
            if (s->sorted)
                s->sort();
        });
    readWrite<S>(
        stringList, QStringLiteral("property CaseSensitive: Boolean"), [](S *s) { return Value(s->caseSensitive); },
        [](S *s, const Value &v) { s->caseSensitive = v.toBool(); });
    method<S>(stringList, QStringLiteral("procedure Sort"), [](S *s, CallContext &) { s->sort(); });

    // Streams
    env.addType(QStringLiteral("TSeekOrigin = (soBeginning, soCurrent, soEnd)"));
    ClassImport &stream = env.addClass(QStringLiteral("TStream"), QStringLiteral("TObject"));
    stream.setDestructor(destroyObject);
    using M = ScriptMemoryStream;
    readWrite<M>(
        stream, QStringLiteral("property Size: Int64"), [](M *m) { return Value(std::int64_t(m->data.size())); },
        [](M *m, const Value &v) {
            const qint64 size = v.toInt();
            if (size < 0 || size > (qint64(1) << 30))
                throw ScriptException(QStringLiteral("EStreamError"), QStringLiteral("Tamaño no válido"));
            m->data.resize(qsizetype(size));
            m->position = std::min(m->position, size);
        });
    readWrite<M>(
        stream, QStringLiteral("property Position: Int64"), [](M *m) { return Value(std::int64_t(m->position)); },
        [](M *m, const Value &v) { m->position = std::max<qint64>(0, v.toInt()); });
    method<M>(
        stream, QStringLiteral("function Seek(Offset: Int64; Origin: TSeekOrigin): Int64"), [](M *m, CallContext &ctx) {
            const qint64 offset = ctx.arg(0).toInt();
            const qint64 base = ctx.arg(1).toInt() == 0 ? 0 : ctx.arg(1).toInt() == 1 ? m->position : m->data.size();
            m->position = std::max<qint64>(0, base + offset);
            ctx.setResult(std::int64_t(m->position));
        });
    env.addClass(QStringLiteral("THandleStream"), QStringLiteral("TStream"));
    ClassImport &memory = env.addClass(QStringLiteral("TMemoryStream"), QStringLiteral("TStream"));
    memory.addConstructor(QStringLiteral("constructor Create"),
        [](CallContext &ctx) { return adoptCreated(ctx, new ScriptMemoryStream, nullptr); });
    memory.setDestructor(destroyObject);
    method<M>(memory, QStringLiteral("procedure Clear"), [](M *m, CallContext &) {
        m->data.clear();
        m->position = 0;
    });
    method<M>(memory, QStringLiteral("procedure SetSize(NewSize: Int64)"), [](M *m, CallContext &ctx) {
        const qint64 size = ctx.arg(0).toInt();
        if (size < 0 || size > (qint64(1) << 30))
            throw ScriptException(QStringLiteral("EStreamError"), QStringLiteral("Tamaño no válido"));
        m->data.resize(qsizetype(size));
        m->position = std::min(m->position, size);
    });
    method<M>(memory, QStringLiteral("procedure LoadFromFile(const FileName: string)"), [](M *m, CallContext &ctx) {
        m->data = readGatedFile(ctx.arg(0).toString());
        m->position = 0;
    });
    method<M>(memory, QStringLiteral("procedure SaveToFile(const FileName: string)"),
        [](M *m, CallContext &ctx) { writeGatedFile(ctx.arg(0).toString(), m->data); });
    env.addClass(QStringLiteral("TResourceStream"), QStringLiteral("TMemoryStream"));
    method<S>(strings, QStringLiteral("procedure LoadFromStream(Stream: TStream)"), [](S *s, CallContext &ctx) {
        if (M *m = argObject<M>(ctx, 0)) {
            s->loadFromBytes(m->data.mid(qsizetype(std::min<qint64>(m->position, m->data.size()))));
            m->position = m->data.size();
        }
    });
    method<S>(strings, QStringLiteral("procedure SaveToStream(Stream: TStream)"), [](S *s, CallContext &ctx) {
        if (M *m = argObject<M>(ctx, 0)) {
            const QByteArray bytes = s->toBytes();
            const qsizetype at = qsizetype(std::min<qint64>(m->position, m->data.size()));
            m->data = m->data.left(at) + bytes + m->data.mid(at + bytes.size());
            m->position = at + bytes.size();
        }
    });

    // Collections: the process parameters are the ones scripts meet.
    ClassImport &item = env.addClass(QStringLiteral("TCollectionItem"), QStringLiteral("TPersistent"));
    readOnly<TProcessParam>(item, QStringLiteral("property Index: Integer"),
        [](TProcessParam *p) { return Value(p->Collection() ? p->Collection()->IndexOf(p) : -1); });
    ClassImport &collection = env.addClass(QStringLiteral("TCollection"), QStringLiteral("TPersistent"));
    collection.setDestructor(destroyObject);
    readOnly<TProcessParamsCollection>(collection, QStringLiteral("property Count: Integer"),
        [](TProcessParamsCollection *c) { return Value(c->Count()); });
    env.addClass(QStringLiteral("TOwnedCollection"), QStringLiteral("TCollection"));

    ClassImport &bits = env.addClass(QStringLiteral("TBits"), QStringLiteral("TObject"));
    bits.addConstructor(QStringLiteral("constructor Create"),
        [](CallContext &ctx) { return adoptCreated(ctx, new ScriptBits, nullptr); });
    bits.setDestructor(destroyObject);
    readWrite<ScriptBits>(
        bits, QStringLiteral("property Size: Integer"), [](ScriptBits *b) { return Value(int(b->bits.size())); },
        [](ScriptBits *b, const Value &v) {
            const qint64 size = v.toInt();
            if (size < 0 || size > (1 << 24))
                throw ScriptException(QStringLiteral("EBitsError"), QStringLiteral("Índice de bits fuera de límites"));
            b->bits.resize(qsizetype(size));
        });
    bits.addProperty(QStringLiteral("property Bits[Index: Integer]: Boolean; default"), guarded([](CallContext &ctx) {
        ScriptBits *b = selfOf<ScriptBits>(ctx);
        const qint64 i = ctx.arg(0).toInt();
        if (i < 0)
            throw ScriptException(QStringLiteral("EBitsError"), QStringLiteral("Índice de bits fuera de límites"));
        ctx.setResult(i < b->bits.size() && b->bits.testBit(qsizetype(i)));
    }),
        guarded([](CallContext &ctx) {
            ScriptBits *b = selfOf<ScriptBits>(ctx);
            const qint64 i = ctx.arg(0).toInt();
            if (i < 0 || i >= (1 << 24))
                throw ScriptException(QStringLiteral("EBitsError"), QStringLiteral("Índice de bits fuera de límites"));
            if (i >= b->bits.size())
                b->bits.resize(qsizetype(i + 1));
            b->bits.setBit(qsizetype(i), ctx.arg(1).toBool());
        }));
    method<ScriptBits>(bits, QStringLiteral("function OpenBit: Integer"), [](ScriptBits *b, CallContext &ctx) {
        qsizetype i = 0;
        while (i < b->bits.size() && b->bits.testBit(i))
            ++i;
        ctx.setResult(int(i));
    });
    // Declared for scripts that name it; it reads only streams a script cannot fill.
    env.addClass(QStringLiteral("TParser"), QStringLiteral("TObject"));
}

} // namespace talvo::scripthost
