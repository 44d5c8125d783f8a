/*
 * Gives scripts the registry and INI file classes, backed by two native objects: ScriptRegistry
 * for an open key, and ScriptIniFile for settings held on disk, in memory or under a registry key.
 * Every access to a registry value first passes its full path to checkRegistryAccess, which throws
 * for protected names. INI files on disk go through the script file gate for reading and through
 * writeGatedFile for saving. A single kind field in ScriptIniFile decides when its section list is
 * loaded and when it is written back.
 */
#include <QFile>
#include <QFileInfo>
#include <optional>
#include <QRegularExpression>

#include "customisation/host/ScriptFileGate.h"
#include "customisation/host/ScriptImports.h"
#include "customisation/host/ScriptObjects.h"
#include "framework/data/fwRegist.h"

namespace talvo::scripthost {

// The registry holds the program's own secrets (the database password and
// the key it is enciphered with): scripts may not read or write them.
void checkRegistryAccess(const QString &path)
{
    // Slashes are unified and empty parts dropped so that different spellings compare equal:
    // "\Security\Key" and "Security//Key" both split into Security and Key. The first test looks
    // only at the first part, so callers must pass the path from the root, not just the name of
    // the value. The second looks for "password" anywhere in the path, in any case.
    const QStringList parts = QString(path).replace(u'/', u'\\').split(u'\\', Qt::SkipEmptyParts);
    const bool secret = (!parts.isEmpty() && parts.first().compare(QLatin1String("Security"), Qt::CaseInsensitive) == 0)
        || path.contains(QLatin1String("password"), Qt::CaseInsensitive);
    if (secret)
        throw ScriptException(QStringLiteral("ERegistryException"),
            QStringLiteral("Acceso no permitido a un valor protegido del registro: ") + path);
}

// TRegistry and TRegIniFile on the program's registry stand-in.
class ScriptRegistry final : public QObject {
    Q_OBJECT
public:
    qint64 rootKey = 0x80000001; // HKEY_CURRENT_USER
    QString currentPath;
    // Null while no key is open; open() depends on that to raise its exception.
    std::unique_ptr<TfwApplicationRegistry> key;

    TfwApplicationRegistry &open()
    {
        if (!key)
            throw ScriptException(QStringLiteral("ERegistryException"), QStringLiteral("No hay ninguna clave abierta"));
        return *key;
    }
    // A value of the key, unless it is one of the program's secrets.
    TfwApplicationRegistry &value(const QString &name)
    {
        checkRegistryAccess(currentPath + u'\\' + name);
        return open();
    }
    // Works out the full path as a directory change would. With "\A" open, "B" leads to "\A\B" and
    // "\C" to "\C"; with nothing open, "B" leads to "\B". The new key replaces the one that was
    // open. Protected names aren't tested here but at each access to a value, which uses the
    // currentPath set here.
    void openKey(const QString &path)
    {
        QString full = path.startsWith(u'\\') || currentPath.isEmpty() ? path : currentPath + u'\\' + path;
        if (!full.startsWith(u'\\'))
            full.prepend(u'\\');
        // Removes trailing backslashes, so "\A\" becomes "\A". The size test keeps a lone "\", the
        // root, from being reduced to an empty path.
        while (full.size() > 1 && full.endsWith(u'\\'))
            full.chop(1);
        currentPath = full;
        key = std::make_unique<TfwApplicationRegistry>(full);
    }
};

// TIniFile, TMemIniFile (a file through the file gate) and TRegistryIniFile
// (sections under a registry key).
class ScriptIniFile final : public QObject {
    Q_OBJECT
public:
    // File reads the disk before each operation and saves after each change. Memory loads once on
    // creation and saves only on UpdateFile. Registry leaves the section list unused.
    enum Kind { File, Memory, Registry } kind = File;
    // For the Registry kind this is the path of a registry key, not of a file.
    QString fileName;
    struct Section {
        QString name;
        QList<QPair<QString, QString>> values;
    };
    // Lists rather than maps, so that saving keeps the order in which sections and values were
    // read or added.
    QList<Section> sections;

    // Rebuilds the section list from the file. The list is cleared first, so a missing file leaves
    // it empty without an error, while a refusal by the gate or a failed open ends in an
    // exception.
    void load()
    {
        sections.clear();
        const QString path = ScriptFileGate()->Check(TScriptFileGate::Read, fileName);
        if (!QFileInfo(path).isFile())
            return;
        const QString text = decodeText(readGatedFileAt(path));
        Section *current = nullptr;
        // "\r\n" stands first in the pattern so that a Windows line ending counts as one break and
        // not two.
        for (const QString &raw : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
            const QString line = raw.trimmed();
            // Blank lines and comments are not stored, so a later save doesn't write them.
            if (line.isEmpty() || line.startsWith(u';'))
                continue;
            if (line.startsWith(u'[') && line.endsWith(u']')) {
                sections.append({line.mid(1, line.size() - 2), {}});
                // The pointer is taken again after each append, because growing the list can move
                // its elements.
                current = &sections.last();
                continue;
            }
            // Lines before the first section header belong to no section and are passed over.
            if (!current)
                continue;
            const qsizetype eq = line.indexOf(u'=');
            if (eq < 0)
                continue;
            // Splits at the first equals sign, so "a=b=c" gives the name "a" and the value "b=c".
            // The name is trimmed but the value keeps its leading spaces: "Name = Bob" gives
            // "Name" and " Bob".
            current->values.append({line.left(eq).trimmed(), line.mid(eq + 1)});
        }
    }
    // Writes the whole list in the form load understands, with an empty line after each section. A
    // section A holding x=1 becomes "[A]", "x=1" and a blank line.
    void save()
    {
        QString text;
        for (const Section &s : std::as_const(sections)) {
            text += u'[' + s.name + QStringLiteral("]\r\n");
            for (const auto &v : s.values)
                text += v.first + u'=' + v.second + QStringLiteral("\r\n");
            text += QStringLiteral("\r\n");
        }
        writeGatedFile(fileName, encodeText(text));
    }
    // Ignores case and returns the first match, so of two sections with the same name only the
    // first is seen. The pointer goes into the list and is valid only until the list changes; call
    // beforeRead before this, never between this and the use of its result.
    Section *section(const QString &name)
    {
        for (Section &s : sections) {
            if (s.name.compare(name, Qt::CaseInsensitive) == 0)
                return &s;
        }
        return nullptr;
    }
    // Before a read: a plain INI file is read from disk each time.
    void beforeRead()
    {
        if (kind == File)
            load();
    }
    // No result means that the value doesn't exist, which is different from an existing empty
    // string; the callers rely on this to apply their default.
    std::optional<QString> read(const QString &sectionName, const QString &ident)
    {
        if (kind == Registry) {
            TfwApplicationRegistry reg(fileName);
            const QString name = sectionName + u'\\' + ident;
            // Tested with the key path in front and before ValueExists, so the answer doesn't even
            // tell whether a protected value exists.
            checkRegistryAccess(fileName + u'\\' + name);
            if (!reg.ValueExists(name))
                return std::nullopt;
            return reg.ReadString(name, QString());
        }
        beforeRead();
        if (Section *s = section(sectionName)) {
            for (const auto &v : std::as_const(s->values)) {
                if (v.first.compare(ident, Qt::CaseInsensitive) == 0)
                    return v.second;
            }
        }
        return std::nullopt;
    }
    void write(const QString &sectionName, const QString &ident, const QString &value)
    {
        if (kind == Registry) {
            checkRegistryAccess(fileName + u'\\' + sectionName + u'\\' + ident);
            TfwApplicationRegistry(fileName).WriteString(sectionName + u'\\' + ident, value);
            return;
        }
        // For a plain file this fetches the present content first. The save below writes the whole
        // file, so without the reload it would put back an old state over changes made on disk in
        // the meantime.
        beforeRead();
        Section *s = section(sectionName);
        if (!s) {
            sections.append({sectionName, {}});
            s = &sections.last();
        }
        bool found = false;
        // Only the first value of that name is replaced, the same one that read would return. If
        // there is none, the value goes to the end of its section.
        for (auto &v : s->values) {
            if (v.first.compare(ident, Qt::CaseInsensitive) == 0) {
                v.second = value;
                found = true;
                break;
            }
        }
        if (!found)
            s->values.append({ident, value});
        if (kind == File)
            save();
    }
    // Called after an edit of the section list. The Memory kind does nothing here, as its edits
    // wait for UpdateFile.
    void changed()
    {
        if (kind == File)
            save();
    }

private:
    // Opens the path directly, so it must be one the file gate has already returned, as load does.
    static QByteArray readGatedFileAt(const QString &path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            throw ScriptException(QStringLiteral("EFOpenError"),
                QStringLiteral("No se puede abrir el archivo \"%1\". %2").arg(path, f.errorString()));
        return f.readAll();
    }
};

namespace {

// Accepts decimal text and Pascal hexadecimal with a dollar sign: " 12 " gives 12 and "$1F" gives
// 31. Text that isn't wholly a number, such as "12x", a lone "$" or a number too large for int,
// gives the default.
int toInteger(const QString &text, int defaultValue)
{
    const QString t = text.trimmed();
    bool ok = false;
    const int v = t.startsWith(u'$') ? t.mid(1).toInt(&ok, 16) : t.toInt(&ok);
    return ok ? v : defaultValue;
}

// Adds the members shared by the INI classes. They are registered once on TCustomIniFile, which
// the three concrete classes name as their parent.
void iniMembers(ClassImport &cls)
{
    using I = ScriptIniFile;
    readOnly<I>(cls, QStringLiteral("property FileName: string"), [](I *i) { return Value(i->fileName); });
    method<I>(cls, QStringLiteral("function ReadString(const Section, Ident, Default: string): string"),
        [](I *i, CallContext &ctx) {
            ctx.setResult(i->read(ctx.arg(0).toString(), ctx.arg(1).toString()).value_or(ctx.arg(2).toString()));
        });
    method<I>(cls, QStringLiteral("procedure WriteString(const Section, Ident, Value: string)"),
        [](I *i, CallContext &ctx) { i->write(ctx.arg(0).toString(), ctx.arg(1).toString(), ctx.arg(2).toString()); });
    method<I>(cls, QStringLiteral("function ReadInteger(const Section, Ident: string; Default: Longint): Longint"),
        [](I *i, CallContext &ctx) {
            const int def = int(ctx.arg(2).toInt());
            const auto v = i->read(ctx.arg(0).toString(), ctx.arg(1).toString());
            ctx.setResult(v ? toInteger(*v, def) : def);
        });
    method<I>(cls, QStringLiteral("procedure WriteInteger(const Section, Ident: string; Value: Longint)"),
        [](I *i, CallContext &ctx) {
            i->write(ctx.arg(0).toString(), ctx.arg(1).toString(), QString::number(ctx.arg(2).toInt()));
        });
    method<I>(cls, QStringLiteral("function ReadBool(const Section, Ident: string; Default: Boolean): Boolean"),
        [](I *i, CallContext &ctx) {
            const bool def = ctx.arg(2).toBool();
            const auto v = i->read(ctx.arg(0).toString(), ctx.arg(1).toString());
            // Any number except 0 counts as True, so "2" is True. Text that isn't a number falls
            // back to the default, turned into 1 or 0 for toInteger and back again.
            ctx.setResult(v ? toInteger(*v, def ? 1 : 0) != 0 : def);
        });
    method<I>(cls, QStringLiteral("procedure WriteBool(const Section, Ident: string; Value: Boolean)"),
        [](I *i, CallContext &ctx) {
            i->write(ctx.arg(0).toString(), ctx.arg(1).toString(),
                ctx.arg(2).toBool() ? QStringLiteral("1") : QStringLiteral("0"));
        });
    method<I>(
        cls, QStringLiteral("function ValueExists(const Section, Ident: string): Boolean"), [](I *i, CallContext &ctx) {
            ctx.setResult(i->read(ctx.arg(0).toString(), ctx.arg(1).toString()).has_value());
        });
    // The section list is empty for the Registry kind, so a search would answer False for
    // everything; an exception is raised instead. The listing methods below return without
    // touching the script's list in that case.
    method<I>(
        cls, QStringLiteral("function SectionExists(const Section: string): Boolean"), [](I *i, CallContext &ctx) {
            if (i->kind == ScriptIniFile::Registry)
                throw ScriptException(QStringLiteral("EIniFileException"), QStringLiteral("Operación no disponible"));
            i->beforeRead();
            ctx.setResult(i->section(ctx.arg(0).toString()) != nullptr);
        });
    method<I>(cls, QStringLiteral("procedure ReadSection(const Section: string; Strings: TStrings)"),
        [](I *i, CallContext &ctx) {
            ScriptStrings *out = argObject<ScriptStrings>(ctx, 1);
            if (!out || i->kind == ScriptIniFile::Registry)
                return;
            // The section list must be brought up to date before section() searches it. A section
            // that isn't found still assigns an empty list, so the caller's old lines don't stay.
            i->beforeRead();
            QStringList names;
            if (auto *s = i->section(ctx.arg(0).toString())) {
                for (const auto &v : std::as_const(s->values))
                    names << v.first;
            }
            out->assign(names);
        });
    method<I>(cls, QStringLiteral("procedure ReadSections(Strings: TStrings)"), [](I *i, CallContext &ctx) {
        ScriptStrings *out = argObject<ScriptStrings>(ctx, 0);
        if (!out || i->kind == ScriptIniFile::Registry)
            return;
        i->beforeRead();
        QStringList names;
        for (const auto &s : std::as_const(i->sections))
            names << s.name;
        out->assign(names);
    });
    method<I>(cls, QStringLiteral("procedure ReadSectionValues(const Section: string; Strings: TStrings)"),
        [](I *i, CallContext &ctx) {
            ScriptStrings *out = argObject<ScriptStrings>(ctx, 1);
            if (!out || i->kind == ScriptIniFile::Registry)
                return;
            i->beforeRead();
            QStringList lines;
            if (auto *s = i->section(ctx.arg(0).toString())) {
                for (const auto &v : std::as_const(s->values))
                    lines << v.first + u'=' + v.second;
            }
            out->assign(lines);
        });
    method<I>(cls, QStringLiteral("procedure EraseSection(const Section: string)"), [](I *i, CallContext &ctx) {
        if (i->kind == ScriptIniFile::Registry)
            return;
        i->beforeRead();
        const QString name = ctx.arg(0).toString();
        // Removes every section of that name, duplicates included, whereas a lookup sees only the
        // first. A plain file is saved even when nothing matched.
        i->sections.removeIf(
            [&](const ScriptIniFile::Section &s) { return s.name.compare(name, Qt::CaseInsensitive) == 0; });
        i->changed();
    });
    method<I>(cls, QStringLiteral("procedure DeleteKey(const Section, Ident: string)"), [](I *i, CallContext &ctx) {
        if (i->kind == ScriptIniFile::Registry)
            return;
        i->beforeRead();
        // Works on the first section of that name but removes all its values called ident. Without
        // such a section nothing is saved.
        if (auto *s = i->section(ctx.arg(0).toString())) {
            const QString ident = ctx.arg(1).toString();
            s->values.removeIf(
                [&](const QPair<QString, QString> &v) { return v.first.compare(ident, Qt::CaseInsensitive) == 0; });
            i->changed();
        }
    });
    // Writes out what has been collected in memory. A plain file was already saved at each change.
    method<I>(cls, QStringLiteral("procedure UpdateFile"), [](I *i, CallContext &) {
        if (i->kind == ScriptIniFile::Memory)
            i->save();
    });
}

} // namespace

void ImportRegistry(Environment &env)
{
    // Written in decimal; HKEY_CURRENT_USER, 2147483649, is 0x80000001, the initial rootKey. These
    // numbers don't fit a signed 32-bit integer, which is why RootKey is declared as Int64.
    env.addConstant(QStringLiteral("HKEY_CLASSES_ROOT = 2147483648"));
    env.addConstant(QStringLiteral("HKEY_CURRENT_USER = 2147483649"));
    env.addConstant(QStringLiteral("HKEY_LOCAL_MACHINE = 2147483650"));
    env.addConstant(QStringLiteral("HKEY_USERS = 2147483651"));
    env.addConstant(QStringLiteral("HKEY_CURRENT_CONFIG = 2147483653"));

    ClassImport &registry = env.addClass(QStringLiteral("TRegistry"), QStringLiteral("TObject"));
    using R = ScriptRegistry;
    registry.addConstructor(QStringLiteral("constructor Create"),
        [](CallContext &ctx) { return adoptCreated(ctx, new ScriptRegistry, nullptr); });
    registry.setDestructor(destroyObject);
    readWrite<R>(
        registry, QStringLiteral("property RootKey: Int64"), [](R *r) { return Value(std::int64_t(r->rootKey)); },
        [](R *r, const Value &v) { r->rootKey = v.toInt(); });
    readOnly<R>(registry, QStringLiteral("property CurrentPath: string"), [](R *r) { return Value(r->currentPath); });
    method<R>(registry, QStringLiteral("function OpenKey(const Key: string; CanCreate: Boolean): Boolean"),
        [](R *r, CallContext &ctx) {
            r->openKey(ctx.arg(0).toString());
            ctx.setResult(true);
        });
    method<R>(
        registry, QStringLiteral("function OpenKeyReadOnly(const Key: string): Boolean"), [](R *r, CallContext &ctx) {
            r->openKey(ctx.arg(0).toString());
            ctx.setResult(true);
        });
    // Both must be reset together: without the key, open() refuses further access, and with an
    // empty path the next relative OpenKey starts from the root again.
    method<R>(registry, QStringLiteral("procedure CloseKey"), [](R *r, CallContext &) {
        r->key.reset();
        r->currentPath.clear();
    });
    method<R>(
        registry, QStringLiteral("function ValueExists(const Name: string): Boolean"), [](R *r, CallContext &ctx) {
            // A protected name raises an exception here and doesn't simply answer False.
            ctx.setResult(r->value(ctx.arg(0).toString()).ValueExists(ctx.arg(0).toString()));
        });
    method<R>(registry, QStringLiteral("function ReadString(const Name: string): string"), [](R *r, CallContext &ctx) {
        ctx.setResult(r->value(ctx.arg(0).toString()).ReadString(ctx.arg(0).toString(), QString()));
    });
    method<R>(registry, QStringLiteral("procedure WriteString(const Name, Value: string)"), [](R *r, CallContext &ctx) {
        r->value(ctx.arg(0).toString()).WriteString(ctx.arg(0).toString(), ctx.arg(1).toString());
    });
    // TRegistry's numeric reads have no default argument, so a missing value is an error and not a
    // 0. ReadBool uses this too and takes any number except 0 as True.
    auto readNumber = [](R *r, const QString &name) {
        TfwApplicationRegistry &k = r->value(name);
        if (!k.ValueExists(name))
            throw ScriptException(
                QStringLiteral("ERegistryException"), QStringLiteral("Tipo de dato no válido para '%1'").arg(name));
        return k.ReadInteger(name, 0);
    };
    method<R>(registry, QStringLiteral("function ReadInteger(const Name: string): Integer"),
        [readNumber](R *r, CallContext &ctx) { ctx.setResult(readNumber(r, ctx.arg(0).toString())); });
    method<R>(registry, QStringLiteral("procedure WriteInteger(const Name: string; Value: Integer)"),
        [](R *r, CallContext &ctx) {
            r->value(ctx.arg(0).toString()).WriteInteger(ctx.arg(0).toString(), int(ctx.arg(1).toInt()));
        });
    method<R>(registry, QStringLiteral("function ReadBool(const Name: string): Boolean"),
        [readNumber](R *r, CallContext &ctx) { ctx.setResult(readNumber(r, ctx.arg(0).toString()) != 0); });
    method<R>(registry, QStringLiteral("procedure WriteBool(const Name: string; Value: Boolean)"),
        [](R *r, CallContext &ctx) {
            r->value(ctx.arg(0).toString()).WriteInteger(ctx.arg(0).toString(), ctx.arg(1).toBool() ? 1 : 0);
        });

    // TRegIniFile: the registry read by sections of one key.
    ClassImport &regIni = env.addClass(QStringLiteral("TRegIniFile"), QStringLiteral("TRegistry"));
    regIni.addConstructor(QStringLiteral("constructor Create(const FileName: string)"), [](CallContext &ctx) {
        auto *r = new ScriptRegistry;
        // The key is opened on creation, so reads and writes work without a call to OpenKey.
        r->openKey(ctx.arg(0).toString());
        return adoptCreated(ctx, r, nullptr);
    });
    regIni.setDestructor(destroyObject);
    method<R>(regIni, QStringLiteral("function ReadString(const Section, Ident, Default: string): string"),
        [](R *r, CallContext &ctx) {
            // Section and name are joined into one relative name, which is used twice: once for
            // the access check and once for the read. The two must stay identical, or the check
            // would cover a different value from the one returned.
            ctx.setResult(
                r->value(ctx.arg(0).toString() + u'\\' + ctx.arg(1).toString())
                    .ReadString(ctx.arg(0).toString() + u'\\' + ctx.arg(1).toString(), ctx.arg(2).toString()));
        });
    method<R>(regIni, QStringLiteral("procedure WriteString(const Section, Ident, Value: string)"),
        [](R *r, CallContext &ctx) {
            r->value(ctx.arg(0).toString() + u'\\' + ctx.arg(1).toString())
                .WriteString(ctx.arg(0).toString() + u'\\' + ctx.arg(1).toString(), ctx.arg(2).toString());
        });
    method<R>(regIni, QStringLiteral("function ReadInteger(const Section, Ident: string; Default: Longint): Longint"),
        [](R *r, CallContext &ctx) {
            ctx.setResult(
                r->value(ctx.arg(0).toString() + u'\\' + ctx.arg(1).toString())
                    .ReadInteger(ctx.arg(0).toString() + u'\\' + ctx.arg(1).toString(), int(ctx.arg(2).toInt())));
        });
    method<R>(regIni, QStringLiteral("procedure WriteInteger(const Section, Ident: string; Value: Longint)"),
        [](R *r, CallContext &ctx) {
            r->value(ctx.arg(0).toString() + u'\\' + ctx.arg(1).toString())
                .WriteInteger(ctx.arg(0).toString() + u'\\' + ctx.arg(1).toString(), int(ctx.arg(2).toInt()));
        });

    ClassImport &custom = env.addClass(QStringLiteral("TCustomIniFile"), QStringLiteral("TObject"));
    custom.setDestructor(destroyObject);
    iniMembers(custom);
    // Registers one concrete class. The kind is captured by value in the constructor lambda, since
    // the parameter is gone by the time a script creates an object.
    auto iniClass = [&env](const char *name, ScriptIniFile::Kind kind) {
        ClassImport &cls = env.addClass(QString::fromLatin1(name), QStringLiteral("TCustomIniFile"));
        cls.addConstructor(QStringLiteral("constructor Create(const FileName: string)"), [kind](CallContext &ctx) {
            auto *ini = new ScriptIniFile;
            ini->kind = kind;
            ini->fileName = ctx.arg(0).toString();
            void *instance = adoptCreated(ctx, ini, nullptr);
            // Only the Memory kind loads here; File does so before each operation and Registry has
            // no file. The load comes after adoptCreated, so if it fails the object has already
            // been handed over.
            if (kind == ScriptIniFile::Memory)
                guarded([ini](CallContext &) { ini->load(); })(ctx);
            return instance;
        });
        cls.setDestructor(destroyObject);
    };
    iniClass("TIniFile", ScriptIniFile::File);
    iniClass("TMemIniFile", ScriptIniFile::Memory);
    iniClass("TRegistryIniFile", ScriptIniFile::Registry);
}

} // namespace talvo::scripthost

#include "ImportRegistry.moc"
