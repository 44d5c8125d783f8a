#pragma once

#include "framework/data/fwDB.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwLookUpList.h"

namespace talvo {

class TfwDBStoredProc;
class TfwModuleUserStore;

// Kinds of design in _Modules.
enum TfwDesignKind : qint16 { dkNone = 0, dkForm = 1, dkQuery = 2, dkLineReport = 3, dkPageReport = 4 };

// Designs and saved views of module windows (_Modules).
class TfwDCFormStore : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TfwDCFormStore(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *ID = nullptr;
    TfwStringField *Name = nullptr;
    TfwSmallintField *Type = nullptr;
    TfwStringField *Description = nullptr;
    TfwMemoField *Object = nullptr;
    TfwDateTimeField *Created = nullptr;
    TfwDateTimeField *Modified = nullptr;

    // Replaces the text of the design with that key, or adds it. Errors reach
    // the caller; the data set is left as it was.
    void SaveDesign(const QString &id, const QString &name, const QString &design, int kind);

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataBeforePost() override;
};

// Per-user and installation-wide (Usr = -1) values of module windows
// (_ModulesUser), as a data component for windows that list the rows. The
// values themselves are read and written through TfwModuleUserStore, the one
// place that knows the table's statements.
class TdcFormsUser : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcFormsUser(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *ID = nullptr;
    TfwSmallintField *Usr = nullptr;
    TfwStringField *VarName = nullptr;
    TfwStringField *V_String = nullptr;
    TfwSmallintField *V_Bool = nullptr;
    TfwIntegerField *V_Integer = nullptr;
    TfwFloatField *V_Float = nullptr;
    TfwMemoField *V_Object = nullptr;
    TfwDateTimeField *Created = nullptr;
    TfwDateTimeField *Modified = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

// The connection windows open to read and write designs.
class TfwFormsConnection : public TfwConnection {
    Q_OBJECT
public:
    explicit TfwFormsConnection(QObject *owner = nullptr);
};

// Gives a user the module values of another (the model user 0 for new users).
class TspUsuarioCopiarParamsModelo : public QObject {
    Q_OBJECT
public:
    // Without a connection it opens one of its own.
    TspUsuarioCopiarParamsModelo(QObject *owner, TfwConnection *connection);
    ~TspUsuarioCopiarParamsModelo() override;

    QString ModuloID;
    qint16 EmpresaOrigen = 0;
    qint16 EmpresaDestino = 0;
    qint16 UsuarioOrigen = 0;
    qint16 UsuarioDestino = 0;

    // Runs the procedure once; a failure reaches the caller.
    bool Execute();

private:
    TfwConnection *m_connection;
    std::unique_ptr<TfwConnection> m_ownConnection;
    TfwDBStoredProc *m_proc;
};

// Reads one module's installation-wide values (Usr = -1).
class TfwManageModuleParam : public QObject {
    Q_OBJECT
public:
    TfwManageModuleParam(QObject *owner, const QString &moduleId, TfwConnection *connection);
    ~TfwManageModuleParam() override;

    QString ReadString(const QString &name, const QString &defaultValue) const;
    int ReadInteger(const QString &name, int defaultValue) const;

private:
    std::unique_ptr<TfwConnection> m_ownConnection;
    std::unique_ptr<TfwModuleUserStore> m_store;
};

// Gives the context's user the model user's values of a module in the
// context's company when the user has none yet; true when it copied (the
// caller then reads them again).
bool CopyModelUserParams(TfwConnection *connection, const QString &moduleClassName, const TfwContext &context);

// The saved views of one kind for the window in front, on a connection of
// their own.
class TluVistas : public TfwLookUpList {
    Q_OBJECT
public:
    // Class name of the main window's active child window; the window layer
    // installs it.
    static void SetActiveModuleClassProvider(std::function<QString()> provider);
    static QString ActiveModuleClassName();

    void PrepareList() override;
    bool OpenList() override;

    TfwDCFormStore *Store() const { return m_store; }
    int Kind() const { return m_kind; }

protected:
    TluVistas(QObject *owner, int kind);

private:
    int m_kind;
    TfwDCFormStore *m_store = nullptr;
};

class TluVistasQuery : public TluVistas {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluVistasQuery(QObject *owner = nullptr)
        : TluVistas(owner, dkQuery)
    {
    }
};

class TluVistasLineReport : public TluVistas {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluVistasLineReport(QObject *owner = nullptr)
        : TluVistas(owner, dkLineReport)
    {
    }
};

class TluVistasPageReport : public TluVistas {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluVistasPageReport(QObject *owner = nullptr)
        : TluVistas(owner, dkPageReport)
    {
    }
};

} // namespace talvo
