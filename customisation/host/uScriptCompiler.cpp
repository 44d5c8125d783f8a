/*
 * Hosts customer scripts: it compiles their text against one import environment shared by the
 * whole process and runs the result with the session, data sets or process parameters as globals.
 * A run goes through fixed stages: compile if needed, set the globals, execute under a stop poll,
 * roll back transactions left open, flush pending output and free the objects the run made. The
 * stop poll serves both the script engine and SQL statements in progress. Failures end up as lines
 * in Messages and a false result.
 */
#include "customisation/host/uScriptCompiler.h"

#include <QElapsedTimer>
#include <atomic>
#include <optional>

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSqlQuery>
#include <mutex>

#include "customisation/host/CustomisationServices.h"
#include "customisation/host/ScriptImportSupport.h"
#include "customisation/host/ScriptImports.h"
#include "customisation/host/uTALVOProcessClasses.h"
#include "customisation/script/ScriptEngine.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwSession.h"
#include "framework/data/uTALVOClasses.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/sql/SqlSession.h"

namespace talvo {

namespace {

// Company parameters are "Name=Value" lines; the first line of a name counts.
QString parameterValue(const QString &parameters, const QString &name)
{
    // CRLF comes first in the pattern so that it is taken as one line break. Only the first "="
    // separates, so "A=B=C" gives "B=C" for A, and a line starting with "=" has no name and is
    // skipped.
    for (const QString &line : parameters.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0 && line.left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    // A missing name gives a null string, which the number and boolean readers below turn into
    // their default.
    return QString();
}

// The value must fit a quint8: "8" gives 8, while "256", "-1", text or a missing line give the
// default instead of a wrapped number.
quint8 integerParameter(const QString &parameters, const QString &name, quint8 defaultValue)
{
    bool ok = false;
    const int v = parameterValue(parameters, name).toInt(&ok);
    return ok && v >= 0 && v <= 255 ? quint8(v) : defaultValue;
}

// The words are tried before numbers: "true" and "2" give true, "False" and "0" give false, and an
// empty or unreadable value gives the default.
bool booleanParameter(const QString &parameters, const QString &name, bool defaultValue)
{
    const QString v = parameterValue(parameters, name).trimmed();
    if (v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (v.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const int n = v.toInt(&ok);
    return ok ? n != 0 : defaultValue;
}

// What the session object holds beyond the user and company it was made
// for: the company's tax identifier and accounting settings, the user's
// restricted-area right and the names it was given none of, read from the
// session's database.
void readSessionDetails(TTALVO &session)
{
    // The defaults are set before the connection is looked at, so they also hold when there is no
    // connection or no row for the company.
    TTALVOEmpresa *empresa = session.Empresa();
    empresa->setNivelesPC(5);
    empresa->setSubcuentasLong(8);
    TfwConnection *connection = SessionConnection;
    if (!connection || !connection->Connected())
        return;
    try {
        sql::SqlSession &db = connection->ADOConnection();
        QSqlQuery company = db.exec(QStringLiteral("SELECT NIF, Parametros, Nombre FROM Empresa WHERE ID = :ID"),
            {{QStringLiteral("ID"), empresa->Numero()}});
        if (company.next()) {
            const QString parameters = company.value(1).toString();
            empresa->setNIF(company.value(0).toString());
            empresa->setNivelesPC(integerParameter(parameters, QStringLiteral("ContableNivelesPC"), 5));
            empresa->setSubcuentasLong(integerParameter(parameters, QStringLiteral("ContableSubcuentasLong"), 8));
            empresa->setAnalitica(booleanParameter(parameters, QStringLiteral("ContableAnaliticaActivada"), false));
            // A name the session already has wins over the one in the database; the same goes for
            // the user below.
            if (empresa->Nombre().isEmpty())
                empresa->setNombre(company.value(2).toString());
        }
        TTALVOUsuario *usuario = session.Usuario();
        QSqlQuery user = db.exec(QStringLiteral("SELECT AccesoAreasRestingidas, Nombre FROM Usuarios WHERE Id = :Id"),
            {{QStringLiteral("Id"), usuario->Codigo()}});
        if (user.next()) {
            // Only the value 1 grants the right; a NULL reads as 0 and so denies it.
            usuario->setAccesoAreasRestringidas(user.value(0).toInt() == 1);
            if (usuario->Nombre().isEmpty())
                usuario->setNombre(user.value(1).toString());
        }
    } catch (const std::exception &) {
        // A session without these tables (a bare database) keeps the defaults.
    }
}

// The services are copied once, and their two optional import hooks run at fixed places among the
// built-in groups. Moving a call changes the order in which the classes are declared.
std::shared_ptr<script::Environment> buildEnvironment()
{
    using namespace scripthost;
    auto env = std::make_shared<script::Environment>();
    const TCustomisationServices installed = CustomisationServices::Get();
    ImportBase(*env);
    ImportClasses(*env);
    if (installed.scriptImportsBeforeTextFile)
        installed.scriptImportsBeforeTextFile(*env);
    ImportData(*env);
    ImportTextFile(*env);
    ImportAdo(*env);
    ImportProcessParams(*env);
    ImportSession(*env);
    if (installed.scriptImportsAfterSession)
        installed.scriptImportsAfterSession(*env);
    ImportRegistry(*env);
    ImportDateTime(*env);
    ImportHostRoutines(*env);
    // Every script sees every global, whatever the mode it runs in.
    env->addVariable(QStringLiteral("Self: TComponent"));
    env->addVariable(QStringLiteral("Application: TApplication"));
    env->addVariable(QStringLiteral("TALVO: TTALVO"));
    env->addVariable(QStringLiteral("ProcessParams: TProcessParamsCollection"));
    env->addVariable(QStringLiteral("DataSet: TDataSet"));
    env->addVariable(QStringLiteral("MasterDataSet: TDataSet"));
    env->addVariable(QStringLiteral("ChangedField: TField"));
    return env;
}

} // namespace

TScriptHostServices ScriptHostServices()
{
    return CustomisationServices::Get(&TCustomisationServices::scriptHost);
}

void InstallScriptHostFactory()
{
    // The component owns its hosts through the slot it keeps them in.
    // A component's scripts run for the component's company and user.
    SetScriptHostFactory([](QObject *owner) {
        // An owner that is not a data component makes the cast give null, and the host then runs
        // with a default context.
        const auto *component = qobject_cast<const TfwDataComponent *>(owner);
        const TfwContext context = component ? component->Context() : TfwContext {};
        return std::make_unique<TScriptCompiler>(TTALVOIdentity {.Company = context.Company, .User = context.User});
    });
}

// The first caller builds the table and concurrent callers wait for it. Import hooks installed
// after that have no effect on it. If building throws, the once flag stays unset and the next call
// tries again.
std::shared_ptr<const script::Environment> TScriptCompiler::SharedEnvironment()
{
    static std::once_flag once;
    static std::shared_ptr<const script::Environment> env;
    std::call_once(once, [] { env = buildEnvironment(); });
    return env;
}

// The session is a QObject child and goes with the host, while the parameters are held by the
// unique pointer. The session must exist before the body runs, since its details are filled in
// there.
TScriptCompiler::TScriptCompiler(const TTALVOIdentity &identity, QObject *owner)
    : QObject(owner)
    , m_session(new TTALVO(identity, this))
    , m_params(std::make_unique<TProcessParamsCollection>())
{
    readSessionDetails(*m_session);
}

TScriptCompiler::~TScriptCompiler()
{
    // Objects of a run go first, then those kept for the host's lifetime. An object already
    // destroyed elsewhere has left a null QPointer, and deleting null does nothing.
    freeRunObjects();
    for (const QPointer<QObject> &o : std::as_const(m_hostObjects))
        delete o.data();
}

// The host does not own the data sets or the field. They are held in QPointers, so these getters
// return null once the object is destroyed.
dataset::DataSet *TScriptCompiler::DataSet() const
{
    return m_dataSet.data();
}

dataset::DataSet *TScriptCompiler::MasterDataSet() const
{
    return m_masterDataSet.data();
}

dataset::Field *TScriptCompiler::ChangedField() const
{
    return m_changedField.data();
}

void TScriptCompiler::SetDataSet(dataset::DataSet *dataSet)
{
    m_dataSet = dataSet;
}

void TScriptCompiler::SetMasterDataSet(dataset::DataSet *dataSet)
{
    m_masterDataSet = dataSet;
}

void TScriptCompiler::SetChangedField(dataset::Field *field)
{
    m_changedField = field;
}

bool TScriptCompiler::Compile()
{
    Messages.clear();
    ErrorPos = 0;
    // The previous code is dropped before compiling, so after a failure there is nothing stale to
    // run, and the next Run compiles again even without being asked to.
    m_code.reset();
    try {
        script::CompileResult r = script::compile(SharedEnvironment(), Script);
        if (!r.ok) {
            Messages = r.messages;
            ErrorPos = r.errorPos;
            return false;
        }
        m_code = r.code;
        return true;
    } catch (const std::exception &e) {
        // An exception brings no position, so ErrorPos stays 0 here.
        Messages << QStringLiteral("[Error] : ") + QString::fromUtf8(e.what());
        return false;
    }
}

namespace {

// Set from a signal handler (RequestScriptStop), so a lock-free flag of the
// process rather than a member.
std::atomic<bool> g_stopRequested {false};
// How long a run goes on before the monitor is asked.
constexpr qint64 kMonitorAfterMs = 1000;

} // namespace

TScriptRunMonitor::~TScriptRunMonitor() = default;

void RequestScriptStop()
{
    // Relaxed order is enough because the flag alone carries the request; no other data is
    // published with it.
    g_stopRequested.store(true, std::memory_order_relaxed);
}

bool TScriptCompiler::Run(bool recompile)
{
    // A script that sets off its own event again (posting its data set in
    // BeforePost) would otherwise recurse until the stack runs out.
    if (m_running) {
        Messages << QStringLiteral("[Error de ejecución] : el script ya se está ejecutando");
        return false;
    }
    // Compile has already filled Messages when it fails, so nothing is added here.
    if ((recompile || !m_code) && !Compile())
        return false;
    if (!m_code) {
        Messages << QStringLiteral("[Error] : Could not load compiled data: ") + QStringLiteral("sin código");
        return false;
    }
    bool ok = false;
    m_running = true;
    try {
        using namespace scripthost;
        const auto env = SharedEnvironment();
        script::Execution ex(m_code);
        ex.setHostData(this);
        ex.setOutput([this](const QString &text) { writeLine(text); }, [this](const QString &text) { write(text); });
        ex.setGlobal(QStringLiteral("Self"), hostObject(this, env->findClass(QStringLiteral("TComponent"))));
        const TScriptHostServices host = ScriptHostServices();
        // Without an application object from the installed services, scripts get the Qt
        // application instance.
        QObject *application = host.application ? host.application : QCoreApplication::instance();
        ex.setGlobal(
            QStringLiteral("Application"), hostObject(application, env->findClass(QStringLiteral("TApplication"))));
        ex.setGlobal(QStringLiteral("TALVO"), hostObject(m_session, env->findClass(QStringLiteral("TTALVO"))));
        // Only the globals of the current mode are assigned. The names of the other mode still
        // compile, because the environment declares them all.
        if (ProcessMode) {
            ex.setGlobal(QStringLiteral("ProcessParams"),
                hostObject(m_params.get(), env->findClass(QStringLiteral("TProcessParamsCollection"))));
        } else {
            if (host.activeModuleClass) {
                // The active module is asked for anew at each event run; an empty answer leaves
                // the session's earlier value in place.
                const QString active = host.activeModuleClass();
                if (!active.isEmpty())
                    m_session->setModuloActivo(active);
            }
            const script::ClassImport *dataSetClass = env->findClass(QStringLiteral("TDataSet"));
            // A data set that is unset or already destroyed arrives as null, and hostObject turns
            // that into nil for the script.
            ex.setGlobal(QStringLiteral("DataSet"), hostObject(m_dataSet.data(), dataSetClass));
            ex.setGlobal(QStringLiteral("MasterDataSet"), hostObject(m_masterDataSet.data(), dataSetClass));
            ex.setGlobal(QStringLiteral("ChangedField"),
                hostObject(m_changedField.data(), env->findClass(QStringLiteral("TField"))));
        }
        // An endless loop must not freeze the program: past its first
        // second the run asks the monitor, whose stop ends it.
        QElapsedTimer started;
        started.start();
        bool monitored = false;
        // The monitor is looked up once per run, so Poll and RunEnded reach the same object even
        // if another is installed meanwhile.
        TScriptRunMonitor *const monitor = CustomisationServices::Get(&TCustomisationServices::scriptRunMonitor);
        const auto stopPoll = [this, &started, &monitored, monitor] {
            // The exchange consumes the request, so one request ends one run. It is tested before
            // the time limit and the monitor, so it also works in the first second and with no
            // monitor installed.
            if (g_stopRequested.exchange(false, std::memory_order_relaxed))
                return true;
            if (!monitor || !started.hasExpired(kMonitorAfterMs))
                return false;
            // Set before Poll is called, so that RunEnded is sent only to a monitor that was
            // really asked during this run.
            monitored = true;
            return monitor->Poll(*this);
        };
        ex.setStopPoll(stopPoll);
        // A statement that runs on is asked the same while the session
        // waits for it: the stop cancels it on the server and ends the run.
        bool stopped = false;
        // Declared after the execution and the flag its callback refers to, so it is destroyed
        // before them. It stays empty when the session has no connection.
        std::optional<sql::SqlSession::StopScope> stoppable;
        if (TfwConnection *connection = m_session->DBConnection())
            stoppable.emplace(connection->ADOConnection(), [&ex, &stopped, stopPoll] {
                // The flag latches the answer: stopPoll consumes the request, so asking it again
                // could answer false for a run already being stopped. Later calls return true
                // without polling.
                if (!stopped && stopPoll()) {
                    stopped = true;
                    ex.stopRun();
                }
                return stopped;
            });
        // This points to a local of the try block, so it is valid only during the run and is set
        // back to null right after the block.
        m_execution = &ex;
        ++m_runSerial;
        ok = ex.run();
        if (monitored && monitor)
            monitor->RunEnded(*this);
        if (!ok)
            Messages << ex.errorMessage();
    } catch (const std::exception &e) {
        Messages << QStringLiteral("[Error de ejecución] : ") + QString::fromUtf8(e.what());
        ok = false;
    }
    m_execution = nullptr;
    // The rollback must stay the left operand: it has to happen for failed runs too, and testing
    // ok first would skip it. A run that already failed keeps its own error and gets no second
    // message.
    if (rollBackScriptTransactions() > 0 && ok) {
        Messages << QStringLiteral("[Error de ejecución] : el script terminó con una transacción sin confirmar "
                                   "(BeginTrans sin CommitTrans); se ha deshecho");
        ok = false;
    }
    // The flag stays set during the rollback, so a script event set off by it is still refused as
    // a nested run.
    m_running = false;
    // Text written without a closing line end would otherwise stay in the buffer and show up at
    // the start of the next run's output.
    if (!m_pendingWrite.isEmpty())
        writeLine(QString());
    // The run's objects are freed after the rollback, so a connection among them would still exist
    // while its levels are undone.
    freeRunObjects();
    return ok;
}

// There is one entry per connection with a count: two begins on the same connection give one entry
// with two levels. An entry whose count has dropped to 0 is reused.
void TScriptCompiler::ScriptBeganTransaction(TfwConnection *connection)
{
    for (ScriptTransaction &t : m_scriptTransactions) {
        if (t.connection == connection) {
            ++t.levels;
            return;
        }
    }
    m_scriptTransactions.append({connection, 1});
}

void TScriptCompiler::CheckScriptTransaction(TfwConnection *connection) const
{
    // An entry with 0 levels counts as none: after one begin and one end, a second end is refused.
    for (const ScriptTransaction &t : m_scriptTransactions)
        if (t.connection == connection && t.levels > 0)
            return;
    throw script::ScriptException(
        QStringLiteral("EOleException"), QStringLiteral("No hay ninguna transacción abierta por el script"));
}

// Lowers the count by one level and never below 0; a connection without an open level is left
// alone.
void TScriptCompiler::ScriptEndedTransaction(TfwConnection *connection)
{
    for (ScriptTransaction &t : m_scriptTransactions) {
        if (t.connection == connection && t.levels > 0) {
            --t.levels;
            return;
        }
    }
}

// Answers how many levels were still open.
int TScriptCompiler::rollBackScriptTransactions()
{
    int undone = 0;
    // Taking the list out first leaves the member empty for the next run and keeps the loop
    // independent of changes made to it during a rollback.
    for (ScriptTransaction &t : std::exchange(m_scriptTransactions, {})) {
        // The loop also stops when the connection is destroyed or reports no transaction. With
        // three levels recorded but only two still open on the connection, it undoes two and
        // returns 2. The count drops even when a rollback throws, so the loop ends.
        for (; t.levels > 0 && t.connection && t.connection->InTransaction(); --t.levels) {
            ++undone;
            try {
                t.connection->RollbackTrans();
            } catch (const std::exception &) {
                // The level ends whatever happens, and a lost connection has
                // ended them all; the session itself refuses to commit what
                // a failed rollback may have left.
            }
        }
    }
    return undone;
}

// The lists hold QPointers, so an object the script frees early becomes null there and is not
// deleted a second time.
void TScriptCompiler::AdoptCreated(QObject *object, bool ownedByHost)
{
    (ownedByHost ? m_hostObjects : m_runObjects).append(QPointer<QObject>(object));
}

QObject *TScriptCompiler::RunObject(const void *key, int kind, const std::function<QObject *()> &make)
{
    // The slot is a reference into the hash, so `make` must not call RunObject itself: an
    // insertion could move the entry. A new slot is null, as is one whose object was destroyed
    // during the run, and both get a fresh object.
    QPointer<QObject> &slot = m_runCache[qMakePair(key, kind)];
    if (!slot) {
        slot = make();
        m_runObjects.append(slot);
    }
    return slot.data();
}

void TScriptCompiler::freeRunObjects()
{
    // The keys are bare addresses that a later object could reuse, so cached entries must not
    // outlive the run.
    m_runCache.clear();
    // The list is swapped out before deleting, so a destructor that adopts another object cannot
    // disturb the loop.
    const QList<QPointer<QObject>> objects = std::exchange(m_runObjects, {});
    for (const QPointer<QObject> &o : objects)
        delete o.data();
}

void TScriptCompiler::write(const QString &text)
{
    m_pendingWrite += text;
}

void TScriptCompiler::writeLine(const QString &text)
{
    // Joins the pieces written so far with the closing text: write "a", write "b", then writeLine
    // "c" delivers "abc". The buffer is emptied before the callback runs, and also when no
    // callback is set.
    const QString line = std::exchange(m_pendingWrite, QString()) + text;
    if (OnWriteLn)
        OnWriteLn(line);
}

} // namespace talvo
