#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "framework/data/uTALVOClasses.h"
#include "platform/core/FormText.h"

// Customer processes: the definition stored in a process's _CustomerModules
// row (a script and its typed parameters), the values a user last entered
// (kept in _ModulesUser) and one run through the script host.
namespace talvo {

namespace sql {
class SqlSession;
}

// The type of a process parameter; same ordinals as the script's
// TProcessParamType, values are copied by ordinal.
class TkvParamTypes {
    Q_GADGET
public:
    enum TkvParamType { qroString, qroInteger, qroNumeric, qroDateTime, qroBoolean, qroDateRange, qroFilename };
    Q_ENUM(TkvParamType)
};
using TkvParamType = TkvParamTypes::TkvParamType;
// "string", "Integer", "Numeric", "DateTime", "Boolean", "Date Range", "File Name".
QStringList ParamTypeDisplayNames();

class TkvCustomerProcessParam : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Name MEMBER Name)
    Q_PROPERTY(talvo::TkvParamTypes::TkvParamType ParamType MEMBER ParamType)
    Q_PROPERTY(QString EnumeratedText MEMBER EnumeratedText)
    Q_PROPERTY(QString DisplayLabel MEMBER DisplayLabel)
    Q_PROPERTY(QString Expression MEMBER Expression)
    Q_PROPERTY(QString LookupModule MEMBER LookupModule)
    Q_PROPERTY(bool Required MEMBER Required)
public:
    Q_INVOKABLE explicit TkvCustomerProcessParam(QObject *parent = nullptr);

    QString Name;
    TkvParamType ParamType = TkvParamTypes::qroString;
    QString EnumeratedText;
    QString DisplayLabel;
    QString Expression;
    QString LookupModule;
    bool Required = true;

    // DisplayLabel, or Name when the label is empty.
    QString DisplayName() const;
    void Assign(const TkvCustomerProcessParam &source);
};

class TkvCustomerProcessParams final : public FormCollectionOf<TkvCustomerProcessParam> {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TkvCustomerProcessParams(QObject *parent = nullptr);
    TkvCustomerProcessParam *Items(int index) const { return item(index); }
    int Count() const { return count(); }
    TkvCustomerProcessParam *Add() { return add(); }
};

// The definition of a process: its script and its parameters.
class TkvCustomerProcess : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList SourceCode MEMBER SourceCode)
    Q_PROPERTY(talvo::FormCollection *Params READ ParamsCollection)
public:
    Q_INVOKABLE explicit TkvCustomerProcess(QObject *owner = nullptr);

    QStringList SourceCode;
    TkvCustomerProcessParams *Params() const { return m_params; }
    FormCollection *ParamsCollection() const { return m_params; }

    // The stored form text, and back (the parameters and script replaced;
    // malformed text raises FormTextError).
    QString ToText() const;
    void FromText(const QString &text);

private:
    TkvCustomerProcessParams *m_params;
};

// A user's last values of one process and the parameter row that had the focus.
class TkvCustomerProcessUserStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(talvo::FormCollection *Params READ ParamsCollection)
    Q_PROPERTY(int CurrentNode MEMBER CurrentNode)
public:
    Q_INVOKABLE explicit TkvCustomerProcessUserStore(QObject *owner = nullptr);

    TkvCustomerProcessParams *Params() const { return m_params; }
    FormCollection *ParamsCollection() const { return m_params; }
    int CurrentNode = 0;

private:
    TkvCustomerProcessParams *m_params;
};

// Registers the four classes for form text (done once; every entry point
// that reads or writes them calls it).
void RegisterCustomerProcessClasses();

// The user's remembered values of a process, in _ModulesUser (ID = the
// process name, "UserData").
class TCustomerProcessUserValues final {
public:
    // `session`: where the values are kept (FormsStoreSession() for the program's).
    TCustomerProcessUserValues(sql::SqlSession *session, QString processName, int user);

    // Empties every Expression, then copies a stored value into the parameter
    // at the same position when the names match too (ignoring case). The
    // stored current node, -1 when none; an unreadable store restores nothing.
    int Restore(TkvCustomerProcess &process) const;
    // Stores the parameters' values and the current node; errors are
    // swallowed (a failed save never stops a run).
    void Save(const TkvCustomerProcess &process, int currentNode) const;

private:
    sql::SqlSession *m_session;
    QString m_processName;
    int m_user;
};

// The first required parameter with a blank value stops with
// "Debe rellenar: " + its label.
void CheckRequiredParams(const TkvCustomerProcess &process);

// One run: compiles the script (failure: EStop with the compiler's
// messages), hands the parameters to the host and runs it (failure: EStop
// with the run's error line). `output`, when given, receives "Running...",
// every WriteLn line and, after a successful run, "End.". The script runs
// for `identity` (TALVO's company and user).
void RunCustomerProcess(const TkvCustomerProcess &process, const TTALVOIdentity &identity,
    const std::function<void(const QString &)> &output);

} // namespace talvo
