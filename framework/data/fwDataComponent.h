#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

#include "framework/data/fwContext.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwScriptEvents.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo {

class TfwConnection;
class TfwDataQuery;
class TfwSQLNavigator;
class TfwScriptHost;
class TfwDCQuery;
struct TfwField;
namespace dataset {
class DataSource;
}

// The columns that record who wrote a row and when, filled before every post.
// Each name is optional; a name the component does not define is skipped.
struct TfwUpdateStamp {
    QString At = {}; // the time of every post ("Actualizado", "FechaModificado")
    QString By = {}; // the user of every post ("Operador")
    QString CreatedAt = {}; // the time of the first post, kept afterwards ("FechaCreado")
    QString CreatedBy = {}; // the user of the first post, kept afterwards
    // The creation pair is set when a row is started instead, and the first
    // post copies it into the change pair.
    bool CreatedWhenStarted = false;
};

// What a table's gateway declares about its table.
struct TfwDCParams {
    QString TableName;
    QString PrimaryKeyFields; // ";"-separated, without Empresa
    bool PerCompany = true;
    TfwUpdateStamp Stamp = {};
};

// The base of the controllers of documents: no behaviour of its own.
class TfwProcedureComponent : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
};

// The gateway of one table: builds its selects on its own query, scopes them
// and new rows to the company it works for, follows a master, routes the
// data-set events to the hooks below, checks rows before posting and runs the
// customer fields, customer scripts and change audit.
//
// Create descendants with TfwDataComponent::Create<TdcX>(owner, name,
// connection, context): the hooks that define the table run after
// construction, and the component works for the context's company.
class TfwDataComponent : public QObject {
    Q_OBJECT
public:
    template<class T>
    static T *Create(QObject *owner, const QString &dataSetName, TfwConnection *connection, const TfwContext &context)
    {
        std::unique_ptr<T> dc(new T(owner));
        dc->m_context = context;
        dc->Construct(dataSetName, connection);
        return dc.release();
    }

    ~TfwDataComponent() override;

    // Members
    TfwDataQuery *Query() const;
    dataset::DataSet *DataSet() const { return m_dataSet; }
    QString TableName() const { return m_tableName; }
    QString GetPrimaryKeyFields() const { return m_primaryKeyFields; }
    bool PerCompany() const { return m_perCompany; }
    QString Caption;
    QString GetCaption() const { return Caption.isEmpty() ? m_tableName : Caption; }
    TfwConnection *Connection() const { return m_connection; }
    // The company its selects, new rows and rules work for: its context's.
    int Company() const { return m_context.Company; }
    // The context it was made with (or given since).
    const TfwContext &Context() const { return m_context; }
    // Works for `context`'s company from the next select, new row or check
    // on: for a procedure each of whose calls names the company it works for.
    void SetContext(const TfwContext &context) { m_context = context; }
    // Another table's component on this one's connection, working for the
    // same company.
    template<class T> T *CreateCompanion(QObject *owner, const QString &dataSetName) const
    {
        return Create<T>(owner, dataSetName, m_connection, m_context);
    }
    TfwSmallintField *GetCompanyField() const { return m_companyField; }
    dataset::DataSet *MasterDataSet() const { return m_masterDataSet; }
    QString MasterFields() const { return m_masterFieldsText; }
    QVariant MasterValues() const { return m_masterValues; }
    std::function<void(TfwDataComponent &)> OnMasterChange;
    std::function<void(TfwDataComponent &)> OnNewRecord;
    bool SkipValidation = false;
    bool AuditEnabled = true;
    QString AuditFields;
    // ";"-separated fields whose values never go into an audit comment (secrets).
    QString AuditHiddenFields;
    bool Customizable = true;
    // Leaves the stamp's time (TfwUpdateStamp::At) as it is on the next posts
    // (imports and copies keep the source's); the user is still stamped.
    bool KeepUpdateStamp = false;
    bool Reposting() const { return m_reposting; }

    // Field adders: the field is owned by the component's owner and attached
    // to DataSet.
    TfwStringField *AddStringField(const QString &name);
    TfwSmallintField *AddSmallintField(const QString &name);
    TfwIntegerField *AddIntegerField(const QString &name);
    TfwLargeintField *AddLargeintField(const QString &name);
    TfwWordField *AddWordField(const QString &name);
    TfwFloatField *AddFloatField(const QString &name);
    TfwBCDField *AddBCDField(const QString &name);
    TfwDateTimeField *AddDateTimeField(const QString &name);
    TfwTimeField *AddTimeField(const QString &name);
    TfwAutoIncField *AddAutoIncField(const QString &name);
    TfwBlobField *AddBlobField(const QString &name);
    TfwMemoField *AddMemoField(const QString &name);
    dataset::Field *AddCalcField(const QString &name, dataset::FieldType type, int size = 0);
    // Adds the fields of a declarative table (fwFieldTable.h) in its order.
    void AddFields(std::initializer_list<TfwField> table);

    // Selects: true when a row was found. Without a company argument they
    // select in the component's company (Company()).
    bool SelectByPK(const QVariant &values);
    bool SelectByPKInCompany(int company, const QVariant &values);
    void SelectByPKOrRaise(const QVariant &values);
    void SelectByPKInCompanyOrRaise(int company, const QVariant &values);
    // SelectByPK of a blank key (`blank`: empty texts), which names no row:
    // when the key select open is that one, its rows go without asking the
    // server.
    void SelectBlankKey(const QVariant &blank);
    bool SelectAll(int company, const QString &order = QString());
    bool SelectAll(const QString &order = QString());
    bool SelectWhere(
        const QVariant &fields, int top, const QString &order, const QVariant &values, const QVariant &operators);
    // company -1: no company condition. `fields`, `values` and `operators`
    // are one value or a list each.
    bool SelectWhere(int company, const QVariant &fields, int top, const QString &order, const QVariant &values,
        const QVariant &operators);
    bool OpenSQL(const QString &text);
    // Gives the string fields the sizes of their table's columns before any
    // row is read (a closed data set knows them only after its first open);
    // nothing when the data set is open or the table cannot be read.
    void ReadColumnSizes();
    void Refresh();
    bool LocateByPK(const QVariant &values);
    void OpenAndAppend();
    void SetSort(const QString &text);
    void SetMaxRecords(int count);
    bool Navigate(int direction);
    TfwSQLNavigator *GetNavigator();

    // Keys and master-detail
    QList<dataset::Field *> GetKeyFieldList() const;
    QVariant GetPKValues() const;
    void SetMasterDataSet(dataset::DataSet *master);
    void SetMasterFields(const QString &names);
    void MasterChanged();
    void RepostMaster();

    // Shortcuts on Query
    bool Eof() const;
    bool Bof() const;
    bool IsEmpty() const;
    bool Active() const;
    dataset::DataSetState State() const;
    bool IsEditing() const;
    void EnableControls();
    void DisableControls();
    void Post();
    void Cancel();
    void Edit();
    void Delete();
    void Append();
    void First();
    void Last();
    void Next();
    void Prior();
    void Close();
    void Reopen();

    [[noreturn]] void RaiseError(const QString &text) const;
    // `format` with %1, %2... filled from `args`.
    [[noreturn]] void RaiseErrorFmt(const QString &format, const QStringList &args) const;

    // Runs the customer script of an event (OnDataChange: the change of `field`).
    void RunScriptEvent(TfwScriptEvent event, dataset::Field *field = nullptr);
    bool HasScript(TfwScriptEvent event) const;

    virtual void SetDataSet(dataset::DataSet *dataSet);

protected:
    explicit TfwDataComponent(QObject *owner);
    void Construct(const QString &dataSetName, TfwConnection *connection);

    virtual void GetParams(TfwDCParams &params);
    virtual void SpareHook() { }
    virtual void AfterCreate() { }
    virtual void DestroyObjects() { }
    virtual void DataSetBound() { }
    virtual void CreateFields();
    virtual void DefineFields() { }
    virtual void Validate() { }
    virtual void DataBeforeEdit() { }
    virtual void DataAfterEdit() { }
    virtual void DataBeforeInsert() { }
    virtual void DataAfterInsert() { }
    virtual void DataBeforeDelete();
    virtual void DataAfterDelete() { }
    virtual void DataBeforePost() { }
    virtual void DataAfterPost() { }
    virtual void DataBeforeCancel() { }
    virtual void DataAfterCancel() { }
    virtual void DataCalcFields() { }
    virtual void DataNewRecord();
    virtual void DoOnNewRecord();
    virtual void DataBeforeScroll() { }
    virtual void DataAfterScroll() { }
    virtual void DataBeforeOpen() { }
    virtual void DataAfterOpen() { }
    virtual bool NavigateRecord(int direction);

    // The field owner: the component's owner, or the component without one.
    QObject *FieldOwner() const;

private:
    friend class TfwDCQuery;
    struct PendingAudit {
        qint16 company;
        QString comment;
        QString keyText;
        qint16 action;
    };

    template<class F> F *addField(const QString &name);
    void DispatchDataSetEvent(quint8 event);
    void requery();
    void adjustStringSizes(const QList<dataset::FieldDef> &defs);
    void LoadEventScripts();
    void AddCustomerFields();
    void prepareAudit(qint16 action);
    void writeAudit(const PendingAudit &audit);
    void writePendingElsewhere();
    void applyUpdateStamp();
    void applyCreationStamp();

    TfwDCQuery *m_query = nullptr;
    QPointer<dataset::DataSet> m_dataSet;
    QString m_tableName;
    QString m_primaryKeyFields;
    bool m_perCompany = true;
    TfwContext m_context;
    TfwUpdateStamp m_stamp;
    TfwConnection *m_connection = nullptr;
    TfwSmallintField *m_companyField = nullptr;
    TfwSQLNavigator *m_navigator = nullptr;
    QPointer<dataset::DataSet> m_masterDataSet;
    dataset::DataSource *m_masterSource = nullptr;
    bool m_masterWasActive = false;
    QString m_masterFieldsText;
    QList<dataset::Field *> m_masterFieldList;
    QVariant m_masterValues;
    // The text and company of the last key select (SelectByPK...).
    QString m_keySelectText;
    int m_keySelectCompany = -1;
    bool m_reposting = false;
    std::array<std::unique_ptr<TfwScriptHost>, ScriptEventCount> m_scripts;
    std::array<bool, ScriptEventCount> m_scriptCompiled {};
    dataset::DataSource *m_changeSource = nullptr;
    std::optional<PendingAudit> m_pendingAudit;
};

// Texts of the change audit (exposed for tests and the audit viewer).
QString AuditOldValueText(const dataset::Field *field);
QString AuditCurrentValueText(const dataset::Field *field);
bool AuditFieldChanged(const dataset::Field *field);

// Customer definitions are read once per session connection and table;
// the customisation windows call this after changing them.
void ClearCustomerDefinitionsCache();

} // namespace talvo
