#include <QScopeGuard>

#include "customisation/host/ScriptDataObjects.h"
#include "customisation/host/ScriptImports.h"
#include "customisation/host/ScriptObjects.h"
#include "customisation/host/uScriptCompiler.h"
#include "framework/data/fwDB.h"
#include "platform/sql/SqlSession.h"

namespace talvo::scripthost {

// TADOQuery: its SQL runs on the program's connection through the session's
// dialect layer, like every statement of the program.
class ScriptADOQuery final : public dataset::SqlDataSet {
    Q_OBJECT
public:
    ScriptADOQuery()
        : m_sql(new ScriptStrings(this))
    {
        connect(m_sql, &ScriptStrings::changed, this, [this] { setCommandText(m_sql->text()); });
    }
    ScriptStrings *sql() const { return m_sql; }
    TfwConnection *connection() const { return m_connection; }
    void setConnection(TfwConnection *connection)
    {
        Close();
        m_connection = connection;
        setSession(connection ? &connection->ADOConnection() : nullptr);
    }

private:
    ScriptStrings *m_sql;
    QPointer<TfwConnection> m_connection;
};

namespace {

enum AdoRunKind { kParams = 100, kParam };

dataset::SqlParameter *parameterOf(ScriptParam *p)
{
    if (!p->query)
        throw ScriptException(QStringLiteral("EAccessViolation"), QStringLiteral("Objeto no válido o ya liberado"));
    return p->query->ParamByName(p->name);
}

TScriptCompiler *hostOf(CallContext &ctx)
{
    return static_cast<TScriptCompiler *>(ctx.hostData());
}

ScriptADOQuery *queryOf(CallContext &ctx)
{
    ScriptADOQuery *q = selfOf<ScriptADOQuery>(ctx);
    if (!q->session())
        throw ScriptException(QStringLiteral("EADOError"), QStringLiteral("Falta la propiedad Connection"));
    return q;
}

} // namespace

void ImportAdo(Environment &env)
{
    // The program's own connection; scripts cannot create one of their own,
    // so they reach no other server.
    ClassImport &connection = env.addClass(QStringLiteral("TADOConnection"), QStringLiteral("TComponent"));
    readOnly<TfwConnection>(connection, QStringLiteral("property Connected: Boolean"),
        [](TfwConnection *c) { return Value(c->Connected()); });
    readOnly<TfwConnection>(connection, QStringLiteral("property InTransaction: Boolean"),
        [](TfwConnection *c) { return Value(c->InTransaction()); });
    readOnly<TfwConnection>(connection, QStringLiteral("property DefaultDatabase: string"),
        [](TfwConnection *c) { return Value(c->GetDefaultDatabase()); });
    // The run keeps count of the levels it begins: they are the script's to
    // end, and what it leaves open is rolled back when the run ends. A
    // level the program began around the script is not the script's.
    method<TfwConnection>(
        connection, QStringLiteral("function BeginTrans: Integer"), [](TfwConnection *c, CallContext &ctx) {
            const int level = c->BeginTrans();
            hostOf(ctx)->ScriptBeganTransaction(c);
            ctx.setResult(level);
        });
    method<TfwConnection>(connection, QStringLiteral("procedure CommitTrans"), [](TfwConnection *c, CallContext &ctx) {
        TScriptCompiler *host = hostOf(ctx);
        host->CheckScriptTransaction(c);
        // A commit that fails leaves the level open, for the run's end.
        c->CommitTrans();
        host->ScriptEndedTransaction(c);
    });
    method<TfwConnection>(
        connection, QStringLiteral("procedure RollbackTrans"), [](TfwConnection *c, CallContext &ctx) {
            TScriptCompiler *host = hostOf(ctx);
            host->CheckScriptTransaction(c);
            // The level ends whatever happens.
            const auto ended = qScopeGuard([host, c] { host->ScriptEndedTransaction(c); });
            c->RollbackTrans();
        });

    ClassImport &param = env.addClass(QStringLiteral("TParam"), QStringLiteral("TCollectionItem"));
    readOnly<ScriptParam>(
        param, QStringLiteral("property Name: string"), [](ScriptParam *p) { return Value(p->name); });
    readWrite<ScriptParam>(
        param, QStringLiteral("property Value: Variant"),
        [](ScriptParam *p) {
            const QVariant v = parameterOf(p)->Value();
            return v.isValid() ? Value::fromVariant(v) : Value::null();
        },
        [](ScriptParam *p, const Value &v) {
            if (v.kind() == Value::Kind::DateTime)
                parameterOf(p)->setValue(fromDays(v.toDouble()));
            else if (v.kind() == Value::Kind::Currency)
                parameterOf(p)->setValue(QVariant::fromValue(v.toCurrency()));
            else
                parameterOf(p)->setValue(v.isNull() || v.isUnassigned() ? QVariant() : v.toVariant());
        });
    env.addClass(QStringLiteral("TParameter"), QStringLiteral("TParam"));
    ClassImport &params = env.addClass(QStringLiteral("TParameters"), QStringLiteral("TObject"));
    readOnly<ScriptParams>(params, QStringLiteral("property Count: Integer"),
        [](ScriptParams *ps) { return Value(ps->query ? int(ps->query->Parameters().size()) : 0); });
    method<ScriptParams>(params, QStringLiteral("function ParamByName(const Value: string): TParameter"),
        [&env](ScriptParams *ps, CallContext &ctx) {
            if (!ps->query)
                throw ScriptException(
                    QStringLiteral("EAccessViolation"), QStringLiteral("Objeto no válido o ya liberado"));
            dataset::SqlParameter *sp = ps->query->ParamByName(ctx.arg(0).toString());
            dataset::SqlDataSet *q = ps->query.data();
            auto make = [q, sp] {
                auto *w = new ScriptParam;
                w->query = q;
                w->name = sp->Name();
                return w;
            };
            auto *p = qobject_cast<ScriptParam *>(runObject(ctx, sp, kParam, make));
            // A new statement may have put another parameter where an old one was.
            if (!p || p->query != q || p->name != sp->Name()) {
                p = make();
                static_cast<TScriptCompiler *>(ctx.hostData())->AdoptCreated(p, false);
            }
            ctx.setResult(hostObject(p, env.findClass(QStringLiteral("TParameter"))));
        });

    ClassImport &custom = env.addClass(QStringLiteral("TCustomADODataSet"), QStringLiteral("TDataSet"));
    custom.setDestructor(destroyObject);
    custom.addProperty(QStringLiteral("property Connection: TADOConnection"), guarded([&env](CallContext &ctx) {
        ctx.setResult(
            hostObject(selfOf<ScriptADOQuery>(ctx)->connection(), env.findClass(QStringLiteral("TADOConnection"))));
    }),
        guarded(
            [](CallContext &ctx) { selfOf<ScriptADOQuery>(ctx)->setConnection(argObject<TfwConnection>(ctx, 0)); }));
    readWrite<ScriptADOQuery>(
        custom, QStringLiteral("property CommandTimeout: Integer"),
        [](ScriptADOQuery *q) { return Value(q->CommandTimeout()); },
        [](ScriptADOQuery *q, const Value &v) { q->setCommandTimeout(int(v.toInt())); });
    readWrite<ScriptADOQuery>(
        custom, QStringLiteral("property MaxRecords: Integer"),
        [](ScriptADOQuery *q) { return Value(q->MaxRecords()); },
        [](ScriptADOQuery *q, const Value &v) { q->setMaxRecords(int(v.toInt())); });
    custom.addProperty(QStringLiteral("property Parameters: TParameters"), guarded([&env](CallContext &ctx) {
        ScriptADOQuery *q = selfOf<ScriptADOQuery>(ctx);
        QObject *ps = runObject(ctx, q, kParams, [q] {
            auto *w = new ScriptParams;
            w->query = q;
            return w;
        });
        ctx.setResult(hostObject(ps, env.findClass(QStringLiteral("TParameters"))));
    }));

    ClassImport &query = env.addClass(QStringLiteral("TADOQuery"), QStringLiteral("TCustomADODataSet"));
    query.addConstructor(QStringLiteral("constructor Create(AOwner: TComponent)"),
        [](CallContext &ctx) { return adoptCreated(ctx, new ScriptADOQuery, objectOf(ctx.arg(0))); });
    query.setDestructor(destroyObject);
    query.addProperty(QStringLiteral("property SQL: TStrings"), guarded([&env](CallContext &ctx) {
        ctx.setResult(hostObject(selfOf<ScriptADOQuery>(ctx)->sql(), env.findClass(QStringLiteral("TStrings"))));
    }));
    query.addMethod(QStringLiteral("function ExecSQL: Integer"),
        guarded([](CallContext &ctx) { ctx.setResult(queryOf(ctx)->ExecSQL()); }));
    // Open without a connection tells what is missing instead of a bare failure.
    query.addMethod(QStringLiteral("procedure Open"), guarded([](CallContext &ctx) { queryOf(ctx)->Open(); }));
}

} // namespace talvo::scripthost

#include "ImportAdo.moc"
