#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "customisation/host/CustomisationServices.h"
#include "framework/data/fwRuleNotes.h"
#include "framework/data/fwScriptHost.h"
#include "framework/data/uTALVOClasses.h"

namespace talvo {

namespace script {
class CompiledScript;
class Environment;
class Execution;
} // namespace script

class TfwConnection;
class TProcessParamsCollection;

// The one host through which customer scripts are compiled and run: in event
// mode for a data component (its data set, master data set and changed
// field), in process mode for a customer process (its parameters). The
// session a script sees as TALVO is whom the creator runs it for (a
// component's host: the component's company and user).
class TScriptCompiler final : public QObject, public TfwScriptHost {
    Q_OBJECT
public:
    explicit TScriptCompiler(const TTALVOIdentity &identity, QObject *owner = nullptr);
    ~TScriptCompiler() override;
    Q_DISABLE_COPY_MOVE(TScriptCompiler)

    QString Script;
    // Compiler messages of the last failed compile, or the error line of a failed run.
    QStringList Messages;
    // 1-based position of the first compile error in Script; 0 when none.
    int ErrorPos = 0;
    bool ProcessMode = false;
    // Set by data components once the script ran successfully.
    int Tag = 0;
    // Receives every line the script writes; unset: the lines are dropped.
    std::function<void(const QString &)> OnWriteLn;

    TTALVO *Session() const { return m_session; }
    TProcessParamsCollection *ProcessParams() const { return m_params.get(); }
    bool HasCompiledCode() const { return m_code != nullptr; }

    dataset::DataSet *DataSet() const;
    dataset::DataSet *MasterDataSet() const;
    dataset::Field *ChangedField() const;

    // Replaces the compiled code only on success; never raises.
    bool Compile();
    // Compiles when asked or when nothing is compiled, then runs the main
    // block; false with the reason in Messages. Never raises.
    bool Run(bool recompile);

    // TfwScriptHost
    void SetScriptText(const QString &text) override { Script = text; }
    void SetDataSet(dataset::DataSet *dataSet) override;
    void SetMasterDataSet(dataset::DataSet *dataSet) override;
    void SetChangedField(dataset::Field *field) override;
    QStringList MessageLines() const override { return Messages; }

    // The import table every host compiles against: built once, on first use,
    // never changed afterwards.
    static std::shared_ptr<const script::Environment> SharedEnvironment();
    // The visual groups (windows, controls, graphics; the data grid) live in
    // a Widgets library, which gives them to CustomisationServices at start,
    // before the first compile.

    // The run in progress (null between runs) and a number telling runs apart.
    script::Execution *CurrentExecution() const { return m_execution; }
    quint64 RunSerial() const { return m_runSerial; }

    // Script-created objects: those owned by the host live as long as it,
    // the others are freed when the run that made them ends.
    void AdoptCreated(QObject *object, bool ownedByHost);
    // A helper object of the current run (a field list, a parameter), made
    // once per key and run and freed when the run ends.
    QObject *RunObject(const void *key, int kind, const std::function<QObject *()> &make);

    // The transaction levels the run began on a connection: they are the
    // script's to end, and those still open when the run ends (however it
    // ends) are rolled back then; a run that ended well fails for it.
    void ScriptBeganTransaction(TfwConnection *connection);
    // Refuses (a script exception) ending a level the run did not begin on
    // `connection`: one the program opened around the script stays its own.
    void CheckScriptTransaction(TfwConnection *connection) const;
    void ScriptEndedTransaction(TfwConnection *connection);

private:
    void writeLine(const QString &text);
    void write(const QString &text);
    void freeRunObjects();
    int rollBackScriptTransactions();

    TTALVO *m_session;
    std::unique_ptr<TProcessParamsCollection> m_params;
    std::shared_ptr<const script::CompiledScript> m_code;
    QPointer<dataset::DataSet> m_dataSet;
    QPointer<dataset::DataSet> m_masterDataSet;
    QPointer<dataset::Field> m_changedField;
    QList<QPointer<QObject>> m_hostObjects;
    QList<QPointer<QObject>> m_runObjects;
    QHash<QPair<const void *, int>, QPointer<QObject>> m_runCache;
    QString m_pendingWrite;
    bool m_running = false;
    script::Execution *m_execution = nullptr;
    quint64 m_runSerial = 0;
    struct ScriptTransaction {
        QPointer<TfwConnection> connection;
        int levels = 0;
    };
    QList<ScriptTransaction> m_scriptTransactions;
};

// The script host's services in force (CustomisationServices' scriptHost).
TScriptHostServices ScriptHostServices();

// What a run that lasts shows the user, installed by the window layer (none
// in pscript): once a run has gone on for about a second, the host asks Poll
// at every stop poll of the script engine; true ends the run with the run
// error "Ejecución detenida por el usuario" at the current line. RunEnded
// follows the last Poll of a run.
class TScriptRunMonitor {
public:
    virtual ~TScriptRunMonitor();
    virtual bool Poll(const TScriptCompiler &host) = 0;
    virtual void RunEnded(const TScriptCompiler &host) = 0;
};
// The monitor is CustomisationServices' scriptRunMonitor.
// Ends the run under way at its next poll, as the monitor's stop would
// (async-signal-safe: pscript calls it on SIGINT).
void RequestScriptStop();

// Makes data components create a TScriptCompiler for each customer event script.
void InstallScriptHostFactory();

} // namespace talvo
