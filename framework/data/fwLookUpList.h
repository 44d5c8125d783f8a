#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

#include "framework/data/fwContext.h"

struct QMetaObject;

namespace talvo {

class TfwConnection;
class TfwFieldAnnex;
class TfwQuery;
namespace dataset {
class SqlParameter;
class DataSet;
class DataSource;
class Field;
} // namespace dataset

// The drop-down list that edit controls show under a field to pick a value
// from another table. It holds every rule of the list (what it selects, its
// keys, the incremental search, the width it asks for, the edit-module item)
// and no widget: the popup widget of the window layer shows it.
//
// Descendants prepare their data once (PrepareList: connection, data
// component, SetListDataSet, key and list fields, EditModule) and select the
// rows to show (OpenList).
class TfwLookUpList : public QObject {
    Q_OBJECT
public:
    // The text of the popup item that opens the maintenance window.
    static QString EditItemText() { return QStringLiteral("Editar..."); }
    // Typed characters are kept at most this long, and dropped after this
    // many milliseconds without a search key of any list.
    static constexpr int MaxSearchLength = 32;
    static constexpr qint64 SearchResetMs = 2000;
    // Width asked for when there is nothing to measure.
    static constexpr int DefaultWidth = 120;

    // Milliseconds since some fixed start; tests replace it.
    using Clock = std::function<qint64()>;
    static void SetClock(Clock clock);
    // The time of the last search key, shared by every list.
    static qint64 LastSearchKeyTime();
    static void ResetLastSearchKeyTime();

    // Opens a module window of a class with a key to show; the window layer
    // installs it (the data layer creates no windows).
    using ModuleOpener = std::function<void(const QString &className, const QVariant &key)>;
    static void SetModuleOpener(ModuleOpener opener);

    explicit TfwLookUpList(QObject *owner = nullptr);
    ~TfwLookUpList() override;

    // Called by the editing control just before the list drops down.
    void ShowList();
    // Called by the editing control when the list closes.
    void CloseListEntry() { CloseList(); }

    void SetListDataSet(dataset::DataSet *dataSet);
    dataset::DataSet *GetListDataSet() const;
    dataset::DataSource *ListSource() const { return m_listSource; }

    QString KeyField() const { return m_keyField; }
    void SetKeyField(const QString &name) { m_keyField = name; }
    // Several names separated by ";"; the first is searched.
    QString ListField() const { return m_listField; }
    void SetListField(const QString &names) { m_listField = names; }
    QStringList ListFieldNames() const;

    // The value picked (or to show); null when none.
    QVariant KeyValue() const { return m_keyValue; }
    void SetKeyValue(const QVariant &value);

    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool on) { m_readOnly = on; }

    int DropDownRows() const { return m_dropDownRows; }
    void SetDropDownRows(int rows) { m_dropDownRows = rows; }
    // Rows visible when the list is shown.
    int RowCount() const { return m_rowCount; }
    // -1: width from the columns; 0: the parent's width; above 0: that width.
    int WidthMode() const { return m_widthMode; }
    void SetWidthMode(int mode) { m_widthMode = mode; }
    // The client width ShowList worked out.
    int ClientWidth() const { return m_clientWidth; }
    // Measures for the width: the width of "0" in the list's font and the
    // parent control's width (-1 without parent); the popup widget sets them.
    void SetMeasures(int zeroCharWidth, int parentWidth);

    QString EditModule() const { return m_editModule; }
    void SetEditModule(const QString &className) { m_editModule = className; }
    TfwFieldAnnex *Annex() const { return m_annex; }
    void SetAnnex(TfwFieldAnnex *annex) { m_annex = annex; }
    QVariant GetFilterValue() const { return m_filterValue; }
    // The company whose rows the list offers, given by whoever shows the
    // list (the popup under a window's field: the open company); 0 until then.
    int Company() const { return m_company; }
    void SetCompany(int company) { m_company = company; }
    // The context a list's own component works for: the list's company,
    // set again on it at every open, as whoever shows the list may change it.
    TfwContext ListContext() const { return TfwContext {.Company = m_company}; }
    void SetFilterValue(const QVariant &value) { m_filterValue = value; }
    QString SearchText() const { return m_searchText; }

    // The popup items ShowList made: "Editar..." when an edit module is set.
    QStringList PopupItems() const { return m_popupItems; }
    bool HasPopupMenu() const { return !m_popupItems.isEmpty(); }
    // The popup widget's menu, so that focus moving there is not foreign.
    void SetPopupMenuObject(QObject *menu) { m_popupMenuObject = menu; }
    // "Editar...": opens EditModule with the annex's lookup key.
    void EditItemChosen();
    // True for a control that is given and is not the list's own popup menu.
    bool IsForeignControl(QObject *control) const;

    // The row at `recNo` (1-based) of the list data set is chosen: the data
    // set goes there and the key value becomes its key field's value. False
    // when the list has no such row.
    bool SelectRecord(int recNo);

    virtual bool CanModify() const;
    virtual bool LocateKey();
    // One typed character (8 backspace and 27 escape clear the search).
    virtual void ProcessSearchKey(QChar c);
    virtual void PrepareList();
    virtual void CloseList();
    // Returns what the select returned (true when rows were found).
    virtual bool OpenList() { return true; }

    // A new list of `listClass` (a descendant with a Q_INVOKABLE
    // constructor taking the owner) owned by the editing control.
    static TfwLookUpList *CreateLookupListForControl(QObject *control, const QMetaObject *listClass);

    // Lists read apart from the session's work, on one read-only connection
    // per thread that every list of the thread shares. It is opened on first
    // use, closed when the last list that took it goes, and closed after
    // this many milliseconds (lookup clock) without a list showing rows.
    static constexpr qint64 ReadConnectionIdleMs = 60000;
    // Closes the thread's read connection when it has been idle long enough;
    // a timer of the thread calls it, tests call it after moving the clock.
    static void CloseIdleReadConnection();
    // The thread's read connection, or none before any list took it.
    static TfwConnection *ThreadReadConnection();

protected:
    // The thread's shared read connection, opened when closed; the list
    // counts as using it until CloseList.
    TfwConnection *ReadConnection();

signals:
    // The key value changed through a search or LocateKey.
    void keyValueChanged(const QVariant &value);

private:
    bool searchOn(dataset::Field *field, const QString &text);

    dataset::DataSource *m_listSource = nullptr;
    QString m_keyField;
    QString m_listField;
    QVariant m_keyValue;
    bool m_readOnly = false;
    int m_dropDownRows = 9;
    int m_company = 0;
    int m_rowCount = 0;
    int m_widthMode = -1;
    int m_clientWidth = 0;
    int m_zeroCharWidth = 0;
    int m_parentWidth = -1;
    QString m_editModule;
    TfwFieldAnnex *m_annex = nullptr;
    QVariant m_filterValue;
    QString m_searchText;
    QStringList m_popupItems;
    QPointer<QObject> m_popupMenuObject;
    void releaseReadConnection();
    bool m_tookReadConnection = false;
    bool m_usingReadConnection = false;
};

// A reader that is not a list (a query object) on the thread's shared
// read connection: it takes the connection at creation, counts as using it
// while it lives (so the idle close leaves it alone) and gives it back when
// destroyed, the last user closing it.
class TfwReadConnectionUse final : public QObject {
    Q_OBJECT
public:
    explicit TfwReadConnectionUse(QObject *owner);
    ~TfwReadConnectionUse() override;
    TfwConnection *Connection() const { return m_connection; }

private:
    TfwConnection *m_connection = nullptr;
};

// The distinct values already typed into one column of a table, for the
// list's company.
class TfwLookUpListFieldDistinct : public TfwLookUpList {
    Q_OBJECT
public:
    explicit TfwLookUpListFieldDistinct(QObject *owner = nullptr);
    ~TfwLookUpListFieldDistinct() override;

    void PrepareList() override;
    bool OpenList() override;

    TfwQuery *Query() const { return m_query; }

protected:
    // Table and column listed; names of the program's own tables, never user text.
    virtual void GetDistinctSource(QString &tableName, QString &fieldName) const = 0;

private:
    TfwQuery *m_query = nullptr;
    dataset::SqlParameter *m_companyParam = nullptr;
};

} // namespace talvo
