/*
 * Turns a process definition into form text and back, remembers the values each user last typed
 * for it, and runs its script. A run compiles the source, copies the parameters into the script
 * host and starts it, with failures raised as stops. The remembered values travel through a
 * separate store object that holds copies of the parameters, so the definition itself is not what
 * gets saved. The form-text classes are registered on first use by the methods that read or write
 * such text.
 */
#include "customisation/modules/kvCustomerProcess.h"

#include "customisation/host/uScriptCompiler.h"
#include "customisation/host/uTALVOProcessClasses.h"
#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwUserStore.h"

namespace talvo {

namespace {

const QString kUserDataName = QStringLiteral("UserData");

void copyParams(const TkvCustomerProcessParams &from, TkvCustomerProcessParams &to)
{
    // The target is emptied first so that positions agree with the source afterwards; each item is
    // a new object owned by the target collection.
    to.clear();
    for (int i = 0; i < from.Count(); ++i)
        to.Add()->Assign(*from.Items(i));
}

} // namespace

QStringList ParamTypeDisplayNames()
{
    // Same order as TkvParamType, so an entry's index is the ordinal of its type: "Date Range" is
    // at 5, as is qroDateRange.
    return {QStringLiteral("string"), QStringLiteral("Integer"), QStringLiteral("Numeric"), QStringLiteral("DateTime"),
        QStringLiteral("Boolean"), QStringLiteral("Date Range"), QStringLiteral("File Name")};
}

// ---- TkvCustomerProcessParam

TkvCustomerProcessParam::TkvCustomerProcessParam(QObject *parent)
    : QObject(parent)
{
}

QString TkvCustomerProcessParam::DisplayName() const
{
    return DisplayLabel.isEmpty() ? Name : DisplayLabel;
}

void TkvCustomerProcessParam::Assign(const TkvCustomerProcessParam &source)
{
    // Save copies parameters through this method, so a property added to the class but not here
    // would be missing from the stored values.
    Name = source.Name;
    ParamType = source.ParamType;
    EnumeratedText = source.EnumeratedText;
    DisplayLabel = source.DisplayLabel;
    Expression = source.Expression;
    LookupModule = source.LookupModule;
    Required = source.Required;
}

TkvCustomerProcessParams::TkvCustomerProcessParams(QObject *parent)
    : FormCollectionOf<TkvCustomerProcessParam>(parent)
{
}

// ---- TkvCustomerProcess

TkvCustomerProcess::TkvCustomerProcess(QObject *owner)
    : QObject(owner)
    , m_params(new TkvCustomerProcessParams(this))
{
}

QString TkvCustomerProcess::ToText() const
{
    RegisterCustomerProcessClasses();
    return writeFormText(this);
}

void TkvCustomerProcess::FromText(const QString &text)
{
    RegisterCustomerProcessClasses();
    readFormText(text, this);
}

TkvCustomerProcessUserStore::TkvCustomerProcessUserStore(QObject *owner)
    : QObject(owner)
    , m_params(new TkvCustomerProcessParams(this))
{
}

void RegisterCustomerProcessClasses()
{
    // A static local is initialised once, on the first call, and C++ guards that against
    // concurrent callers; later calls cost only a test.
    static const bool done = [] {
        FormClassRegistry::registerClass<TkvCustomerProcessParam>();
        FormClassRegistry::registerClass<TkvCustomerProcessParams>();
        FormClassRegistry::registerClass<TkvCustomerProcess>();
        FormClassRegistry::registerClass<TkvCustomerProcessUserStore>();
        return true;
    }();
    Q_UNUSED(done);
}

// ---- TCustomerProcessUserValues

TCustomerProcessUserValues::TCustomerProcessUserValues(sql::SqlSession *session, QString processName, int user)
    : m_session(session)
    , m_processName(std::move(processName))
    , m_user(user)
{
}

int TCustomerProcessUserValues::Restore(TkvCustomerProcess &process) const
{
    RegisterCustomerProcessClasses();
    TkvCustomerProcessParams *params = process.Params();
    // Emptied before the store is read, so each early return of -1 below leaves the parameters
    // blank instead of showing values that came with the definition.
    for (int i = 0; i < params->Count(); ++i)
        params->Items(i)->Expression.clear();
    TfwModuleUserStore store(m_session, m_processName, m_user);
    store.Load();
    const QString text = store.ReadObjectText(kUserDataName, QString());
    if (text.isEmpty())
        return -1;
    TkvCustomerProcessUserStore stored;
    try {
        readFormText(text, &stored);
    } catch (const std::exception &) {
        return -1;
    }
    // A value comes back only to the parameter that kept both its place and its name.
    for (int i = 0; i < stored.Params()->Count() && i < params->Count(); ++i) {
        const TkvCustomerProcessParam *from = stored.Params()->Items(i);
        TkvCustomerProcessParam *to = params->Items(i);
        // With Desde and Hasta stored and Cliente, Desde, Hasta now defined, nothing is restored:
        // position 0 compares Desde with Cliente and position 1 Hasta with Desde. A value is thus
        // not handed to a different parameter.
        if (from->Name.compare(to->Name, Qt::CaseInsensitive) == 0)
            to->Expression = from->Expression;
    }
    return stored.CurrentNode;
}

void TCustomerProcessUserValues::Save(const TkvCustomerProcess &process, int currentNode) const
{
    RegisterCustomerProcessClasses();
    try {
        TkvCustomerProcessUserStore stored;
        copyParams(*process.Params(), *stored.Params());
        stored.CurrentNode = currentNode;
        TfwModuleUserStore store(m_session, m_processName, m_user);
        store.Load();
        store.WriteObjectText(kUserDataName, writeFormText(&stored));
    } catch (const std::exception &) {
        // The values are a convenience: losing them never stops the run.
    }
}

void CheckRequiredParams(const TkvCustomerProcess &process)
{
    const TkvCustomerProcessParams *params = process.Params();
    for (int i = 0; i < params->Count(); ++i) {
        const TkvCustomerProcessParam *p = params->Items(i);
        // Spaces alone count as blank. RunCustomerProcess does not make this check, so it has to
        // be called before the run.
        if (p->Required && p->Expression.trimmed().isEmpty())
            RaiseStop(QStringLiteral("Debe rellenar: ") + p->DisplayLabel);
    }
}

void RunCustomerProcess(const TkvCustomerProcess &process, const TTALVOIdentity &identity,
    const std::function<void(const QString &)> &output)
{
    TfwHourglass hourglass;
    TScriptCompiler host(identity);
    host.ProcessMode = true;
    if (output) {
        // Sent before compiling, so it appears even when the script then fails to compile; "End."
        // is reached only after a successful run.
        output(QStringLiteral("Running..."));
        host.OnWriteLn = output;
    }
    host.Script = process.SourceCode.join(u'\n');
    // Nothing is handed over or run unless the script compiles; the compiler's messages become the
    // text of the stop, one to a line.
    if (!host.Compile())
        RaiseStop(host.Messages.join(u'\n'));
    const TkvCustomerProcessParams *params = process.Params();
    for (int i = 0; i < params->Count(); ++i) {
        const TkvCustomerProcessParam *from = params->Items(i);
        TProcessParam *to = host.ProcessParams()->Add();
        to->Name = from->Name;
        to->Required = from->Required;
        to->DisplayLabel = from->DisplayLabel;
        to->Expression = from->Expression;
        to->EnumeratedText = from->EnumeratedText;
        // The cast holds only while both enumerations list their types in the same order.
        // LookupModule is not handed over to the host.
        to->ParamType = static_cast<TProcessParamType>(from->ParamType);
    }
    if (!host.Run(true))
        RaiseStop(host.Messages.join(u'\n'));
    if (output)
        output(QStringLiteral("End."));
}

} // namespace talvo
