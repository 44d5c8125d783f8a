#include "customisation/host/ScriptFileGate.h"
#include "customisation/host/ScriptImports.h"
#include "customisation/host/ScriptObjects.h"
#include "customisation/host/uTALVOProcessClasses.h"
#include "framework/data/fwDB.h"
#include "framework/data/uTALVOClasses.h"
#include "framework/util/uTextFile.h"

namespace talvo::scripthost {

// TTextFile for scripts: the program's text file behind the file gate. The
// script sees the name it gave; the file opened is the one the gate allows.
class ScriptTextFile final : public QObject {
    Q_OBJECT
public:
    TTextFile file;
    QString fileName;

    // The file for an access, through the gate (only while closed: an open
    // file keeps the one it was opened with).
    void pass(TScriptFileGate::Access access)
    {
        const QString path = ScriptFileGate()->Check(access, fileName);
        if (!file.Active())
            file.FileName = path;
    }
};

namespace {

TScriptFileGate::Access accessForMode(TTextFile::TTextFileMode mode)
{
    switch (mode) {
    case TTextFile::fmOutput:
        return TScriptFileGate::Write;
    case TTextFile::fmAppend:
        return TScriptFileGate::Append;
    default:
        return TScriptFileGate::Read;
    }
}

void importTextFile(Environment &env)
{
    env.addType(QStringLiteral("TTextFileMode = ( fmInput, fmOutput, fmAppend )"));
    env.addClass(QStringLiteral("ETextFileError"), QStringLiteral("TObject"));
    ClassImport &cls = env.addClass(QStringLiteral("TTextFile"), QStringLiteral("TComponent"));
    env.addConstant(QStringLiteral("FILE_NOT_OPEN = 'File not Open'"));
    env.addConstant(QStringLiteral("FILE_OPEN_SIZE = 'Not possible to calculate the size if the file is open'"));
    env.addConstant(QStringLiteral("FILE_MODE_WRITE = 'Next not valid in write mode file'"));
    env.addConstant(QStringLiteral("FILE_MODE_READ = 'Post not valid in Read mode file'"));

    cls.addConstructor(QStringLiteral("constructor Create(AOwner: TComponent)"),
        [](CallContext &ctx) { return adoptCreated(ctx, new ScriptTextFile, objectOf(ctx.arg(0))); });
    cls.setDestructor(destroyObject);
    using T = ScriptTextFile;
    method<T>(cls, QStringLiteral("Function GetSize : Longint"), [](T *t, CallContext &ctx) {
        t->pass(TScriptFileGate::Inspect);
        ctx.setResult(std::int64_t(t->file.GetSize()));
    });
    method<T>(cls, QStringLiteral("Function Exists : Boolean"), [](T *t, CallContext &ctx) {
        t->pass(TScriptFileGate::Inspect);
        ctx.setResult(t->file.Exists());
    });
    method<T>(cls, QStringLiteral("Procedure Append"), [](T *t, CallContext &) { t->file.Append(); });
    method<T>(cls, QStringLiteral("Procedure Open"), [](T *t, CallContext &) {
        if (t->file.Active())
            return;
        t->pass(accessForMode(t->file.Mode()));
        t->file.Open();
    });
    method<T>(cls, QStringLiteral("Procedure Close"), [](T *t, CallContext &) { t->file.Close(); });
    method<T>(cls, QStringLiteral("Procedure Next"), [](T *t, CallContext &) { t->file.Next(); });
    method<T>(cls, QStringLiteral("Procedure Post"), [](T *t, CallContext &) { t->file.Post(); });
    method<T>(cls, QStringLiteral("Procedure First"), [](T *t, CallContext &) {
        // Going back to the first line reads the file again.
        if (t->file.Active() && t->file.Mode() == TTextFile::fmInput)
            ScriptFileGate()->Check(TScriptFileGate::Read, t->fileName);
        t->file.First();
    });
    method<T>(cls, QStringLiteral("Procedure Last"), [](T *t, CallContext &) { t->file.Last(); });
    readOnly<T>(cls, QStringLiteral("property LineNo: Longint"), [](T *t) { return Value(t->file.LineNo()); });
    readOnly<T>(cls, QStringLiteral("property Active: Boolean"), [](T *t) { return Value(t->file.Active()); });
    readOnly<T>(cls, QStringLiteral("property EOF: Boolean"), [](T *t) { return Value(t->file.Eof()); });
    readWrite<T>(
        cls, QStringLiteral("property FileName: string"), [](T *t) { return Value(t->fileName); },
        [](T *t, const Value &v) {
            t->fileName = v.toString();
            if (!t->file.Active())
                t->file.FileName = t->fileName;
        });
    readWrite<T>(
        cls, QStringLiteral("property Mode: TTextFileMode"), [](T *t) { return Value(int(t->file.Mode())); },
        [](T *t, const Value &v) {
            const std::int64_t mode = v.toInt();
            t->file.SetMode(mode >= 0 && mode <= 2 ? TTextFile::TTextFileMode(mode) : TTextFile::fmInput);
        });
    readWrite<T>(
        cls, QStringLiteral("property TextLine: string"), [](T *t) { return Value(t->file.TextLine); },
        [](T *t, const Value &v) { t->file.TextLine = v.toString(); });
}

void importProcessParams(Environment &env)
{
    env.addType(QStringLiteral(
        "TProcessParamType = ( poString, poInteger, poNumeric, poDateTime, poBoolean, poDateRange, poFilename )"));
    ClassImport &param = env.addClass(QStringLiteral("TProcessParam"), QStringLiteral("TCollectionItem"));
    using P = TProcessParam;
    auto text = [&param](const char *declaration, QString P::*member) {
        readWrite<P>(
            param, QString::fromLatin1(declaration), [member](P *p) { return Value(p->*member); },
            [member](P *p, const Value &v) { p->*member = v.toString(); });
    };
    text("property Name: string", &P::Name);
    readWrite<P>(
        param, QStringLiteral("property ParamType: TProcessParamType"), [](P *p) { return Value(int(p->ParamType)); },
        [](P *p, const Value &v) {
            const std::int64_t t = v.toInt();
            p->ParamType = t >= poString && t <= poFilename ? TProcessParamType(t) : poString;
        });
    text("property DisplayLabel: string", &P::DisplayLabel);
    text("property EnumeratedText: string", &P::EnumeratedText);
    text("property Expression: string", &P::Expression);
    readWrite<P>(
        param, QStringLiteral("property Required: Boolean"), [](P *p) { return Value(p->Required); },
        [](P *p, const Value &v) { p->Required = v.toBool(); });
    readOnly<P>(param, QStringLiteral("property AsDateTime: TDateTime"),
        [](P *p) { return Value::dateTime(toDays(p->AsDateTime())); });
    readOnly<P>(param, QStringLiteral("property AsInteger: Integer"), [](P *p) { return Value(p->AsInteger()); });
    readOnly<P>(param, QStringLiteral("property AsFloat: Extended"), [](P *p) { return Value(p->AsFloat()); });
    readOnly<P>(param, QStringLiteral("property AsBoolean: Boolean"), [](P *p) { return Value(p->AsBoolean()); });
    readOnly<P>(param, QStringLiteral("property AsQuotedStr: string"), [](P *p) { return Value(p->AsQuotedStr()); });
    readOnly<P>(
        param, QStringLiteral("property AsSQLDateTime: string"), [](P *p) { return Value(p->AsSQLDateTime()); });
    readOnly<P>(
        param, QStringLiteral("property AsSQLDateRange: string"), [](P *p) { return Value(p->AsSQLDateRange()); });
    readOnly<P>(
        param, QStringLiteral("property AsSQLBoolean: Byte"), [](P *p) { return Value(int(p->AsSQLBoolean())); });

    ClassImport &params = env.addClass(QStringLiteral("TProcessParamsCollection"), QStringLiteral("TCollection"));
    using C = TProcessParamsCollection;
    params.addConstructor(QStringLiteral("Constructor Create"),
        [](CallContext &ctx) { return adoptCreated(ctx, new TProcessParamsCollection, nullptr); });
    params.setDestructor(destroyObject);
    method<C>(params, QStringLiteral("Function Add : TProcessParam"), [&env](C *c, CallContext &ctx) {
        ctx.setResult(hostObject(c->Add(), env.findClass(QStringLiteral("TProcessParam"))));
    });
    method<C>(params, QStringLiteral("Function FindByName(const AName: string): TProcessParam"),
        [&env](C *c, CallContext &ctx) {
            ctx.setResult(
                hostObject(c->FindByName(ctx.arg(0).toString()), env.findClass(QStringLiteral("TProcessParam"))));
        });
    params.addProperty(
        QStringLiteral("property Items[Index: Integer]: TProcessParam"), guarded([&env](CallContext &ctx) {
            C *c = selfOf<C>(ctx);
            const std::int64_t i = ctx.arg(0).toInt();
            ctx.setResult(hostObject(
                c->Items(i < 0 || i > INT_MAX ? -1 : int(i)), env.findClass(QStringLiteral("TProcessParam"))));
        }));
}

void importSession(Environment &env)
{
    ClassImport &empresa = env.addClass(QStringLiteral("TTALVOEmpresa"), QStringLiteral("TObject"));
    using E = TTALVOEmpresa;
    readOnly<E>(empresa, QStringLiteral("property Numero: Integer"), [](E *e) { return Value(e->Numero()); });
    readOnly<E>(empresa, QStringLiteral("property Nombre: string"), [](E *e) { return Value(e->Nombre()); });
    readOnly<E>(empresa, QStringLiteral("property NIF: string"), [](E *e) { return Value(e->NIF()); });
    readOnly<E>(empresa, QStringLiteral("property NivelesPC: Byte"), [](E *e) { return Value(int(e->NivelesPC())); });
    readOnly<E>(
        empresa, QStringLiteral("property SubcuentasLong: Byte"), [](E *e) { return Value(int(e->SubcuentasLong())); });
    readOnly<E>(empresa, QStringLiteral("property Analitica: Boolean"), [](E *e) { return Value(e->Analitica()); });

    ClassImport &usuario = env.addClass(QStringLiteral("TTALVOUsuario"), QStringLiteral("TObject"));
    using U = TTALVOUsuario;
    readOnly<U>(usuario, QStringLiteral("property Codigo: Integer"), [](U *u) { return Value(u->Codigo()); });
    readOnly<U>(usuario, QStringLiteral("property Nombre: string"), [](U *u) { return Value(u->Nombre()); });
    readOnly<U>(usuario, QStringLiteral("property AccesoAreasRestringidas: Boolean"),
        [](U *u) { return Value(u->AccesoAreasRestringidas()); });

    // Declared only: no instance is ever handed to a script.
    ClassImport &app = env.addClass(QStringLiteral("TTALVOApp"), QStringLiteral("TObject"));
    readOnly<TTALVOApp>(
        app, QStringLiteral("property ModuloActivo: string"), [](TTALVOApp *a) { return Value(a->ModuloActivo()); });

    ClassImport &talvo = env.addClass(QStringLiteral("TTALVO"), QStringLiteral("TObject"));
    readOnly<TTALVO>(talvo, QStringLiteral("property Usuario: TTALVOUsuario"),
        [&env](TTALVO *t) { return hostObject(t->Usuario(), env.findClass(QStringLiteral("TTALVOUsuario"))); });
    readOnly<TTALVO>(talvo, QStringLiteral("property Empresa: TTALVOEmpresa"),
        [&env](TTALVO *t) { return hostObject(t->Empresa(), env.findClass(QStringLiteral("TTALVOEmpresa"))); });
    readOnly<TTALVO>(
        talvo, QStringLiteral("property ModuloActivo: string"), [](TTALVO *t) { return Value(t->ModuloActivo()); });
    readOnly<TTALVO>(talvo, QStringLiteral("property DBConnection: TADOConnection"), [&env](TTALVO *t) {
        return hostObject(static_cast<QObject *>(t->DBConnection()), env.findClass(QStringLiteral("TADOConnection")));
    });
}

} // namespace

void ImportTextFile(Environment &env)
{
    importTextFile(env);
}

void ImportProcessParams(Environment &env)
{
    importProcessParams(env);
}

void ImportSession(Environment &env)
{
    importSession(env);
}

} // namespace talvo::scripthost

#include "ImportSystem.moc"
