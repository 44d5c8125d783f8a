#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

#include "platform/core/FormText.h"

namespace talvo {

class TfwConnection;
class TfwCustomQueryMaker;
class TfwDCFormStore;
class TfwInputFields;
class TfwModuleUserStore;
class TfwQueryFilters;

// ---- streamed classes of saved query views

// A column of a saved view. Expression and ColType are read (older texts
// carry them) but left at their defaults on writing, so never written: they
// come from the window's calculated columns.
class TfwQueryColItem : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString FieldName MEMBER FieldName)
    Q_PROPERTY(QString TableName MEMBER TableName)
    Q_PROPERTY(QString Expression MEMBER Expression)
    Q_PROPERTY(QString DisplayLabel MEMBER DisplayLabel)
    Q_PROPERTY(TColType ColType MEMBER ColType)
    Q_PROPERTY(QString DisplayFormat MEMBER DisplayFormat)
public:
    enum TColType { qcField, qcExpression };
    Q_ENUM(TColType)
    QString FieldName;
    QString TableName;
    QString Expression;
    QString DisplayLabel;
    TColType ColType = qcField;
    QString DisplayFormat;
};

class TfwQueryFilterItem : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Expression MEMBER Expression)
    Q_PROPERTY(QString FieldName MEMBER FieldName)
    Q_PROPERTY(QString TableName MEMBER TableName)
public:
    QString Expression;
    QString FieldName;
    QString TableName;
};

class TfwQueryOrderStoreItem : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString TableName MEMBER TableName)
    Q_PROPERTY(QString FieldName MEMBER FieldName)
    Q_PROPERTY(QString Expression MEMBER Expression)
    Q_PROPERTY(TColType ColType MEMBER ColType)
    Q_PROPERTY(bool Descendent MEMBER Descendent)
public:
    enum TColType { qcField, qcExpression };
    Q_ENUM(TColType)
    QString TableName;
    QString FieldName;
    QString Expression;
    TColType ColType = qcField;
    bool Descendent = false;
};

// An option value as users' stored values keep it.
class TfwInputFieldItem : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Name MEMBER Name)
    Q_PROPERTY(QVariant Value MEMBER Value)
public:
    QString Name;
    QVariant Value;
};

// The design of a view: a query maker's columns, filters and order.
class TfwModuleQueryStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(talvo::FormCollection *Columns READ Columns)
    Q_PROPERTY(talvo::FormCollection *Filters READ Filters)
    Q_PROPERTY(talvo::FormCollection *Order READ Order)
public:
    Q_INVOKABLE explicit TfwModuleQueryStore(QObject *owner = nullptr);
    ~TfwModuleQueryStore() override;

    FormCollection *Columns() const;
    FormCollection *Filters() const;
    FormCollection *Order() const;

    // The maker's collections as text, and text into the maker (its
    // columns, filters and order are replaced). Malformed text raises
    // FormTextError and leaves the maker as it was.
    QString WriteDesign(TfwCustomQueryMaker &maker);
    void ReadDesign(const QString &text, TfwCustomQueryMaker &maker);

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

// The query wizard's design: the same collections under its own class name.
class TfwModuleQueryWizardStore : public TfwModuleQueryStore {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfwModuleQueryWizardStore(QObject *owner = nullptr);
};

// A user's last values of one view: filter texts, options, current sheet node.
class TfwModuleQueryUserStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(talvo::FormCollection *Filters READ Filters)
    Q_PROPERTY(talvo::FormCollection *Options READ Options)
    Q_PROPERTY(int CurrentNode MEMBER CurrentNode)
public:
    Q_INVOKABLE explicit TfwModuleQueryUserStore(QObject *owner = nullptr);
    ~TfwModuleQueryUserStore() override;

    FormCollection *Filters() const;
    FormCollection *Options() const;
    int CurrentNode = 0;

protected:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

// The query wizard's user values: also the options of its finish page.
class TfwModuleQueryWizardUserStore : public TfwModuleQueryUserStore {
    Q_OBJECT
    Q_PROPERTY(talvo::FormCollection *Options2 READ Options2)
public:
    Q_INVOKABLE explicit TfwModuleQueryWizardUserStore(QObject *owner = nullptr);
    ~TfwModuleQueryWizardUserStore() override;
    FormCollection *Options2() const;

private:
    std::unique_ptr<FormCollection> m_options2;
};

// ---- saved views of one window

// What differs between the windows that keep saved views.
struct TfwQueryViewStyle {
    // The design's stored class: wizards write TfwModuleQueryWizardStore.
    bool wizardClasses = false;
    // Per-user values of a view: this prefix + the view's name.
    QString userValuesPrefix = QStringLiteral("UserData.");
    // Grid layout per view ("Grid." + view) or one for every view ("Grid").
    bool gridPerView = false;

    static TfwQueryViewStyle Query() { return {}; }
    static TfwQueryViewStyle Find() { return {false, QStringLiteral("UserData."), true}; }
    static TfwQueryViewStyle Wizard() { return {true, QStringLiteral("UserQuery."), false}; }
};

// A design that is not a query maker's (page reports keep filters, order and
// a print format): how it becomes stored text and back, and the filters the
// users' values fill.
struct TfwViewDesign {
    std::function<QString()> Write;
    std::function<void(const QString &text)> Read;
    std::function<TfwQueryFilters *()> Filters;
};

// Stored option values: by name into the fields the collection holds (a
// value one option refuses does not stop the others); with `restorableOnly`
// fields that do not keep their values are skipped.
void WriteViewOptionItems(TfwInputFields *options, FormCollection &out);
void ReadViewOptionItems(const FormCollection &stored, TfwInputFields *options, bool restorableOnly = false);
// Stored filter expressions by position while table and field names match
// (case ignored); the first mismatch stops.
void WriteViewFilterItems(const TfwQueryFilters &filters, FormCollection &out);
void ReadViewFilterItems(const FormCollection &stored, TfwQueryFilters &filters);

// The refusal of a view name another view of the window already has.
inline constexpr const char *kViewNameTaken = "Ya existe otra vista con este nombre";

// The saved views of one window class: rows of _Modules (class name, view
// name, kind) whose Object is the design maker's columns, filters and order
// as text, and each user's values of a view in _ModulesUser. Holds no window:
// the windows bring their confirmations and name dialogs.
class TfwQueryViews final {
public:
    static constexpr int kQueryKind = 2;

    // Neither the connection nor the maker is owned.
    TfwQueryViews(TfwConnection *connection, const QString &moduleId, TfwCustomQueryMaker *design,
        TfwQueryViewStyle style = TfwQueryViewStyle::Query(), int kind = kQueryKind);
    TfwQueryViews(
        TfwConnection *connection, const QString &moduleId, TfwViewDesign design, TfwQueryViewStyle style, int kind);
    ~TfwQueryViews();
    TfwQueryViews(const TfwQueryViews &) = delete;
    TfwQueryViews &operator=(const TfwQueryViews &) = delete;

    QString ModuleId() const { return m_moduleId; }
    int Kind() const { return m_kind; }
    // None for a design of its own (TfwViewDesign).
    TfwCustomQueryMaker *Design() const { return m_design; }
    const TfwQueryViewStyle &Style() const { return m_style; }
    TfwConnection *Connection() const { return m_connection; }
    TfwDCFormStore *Store();

    // The module-design file the defaults come from; empty: the program's own.
    QString DefaultsFile;
    // Windows whose design is not a query maker's (listings) say how it
    // becomes text and is read back; unset, the design maker's collections.
    std::function<QString()> DesignWriter;
    std::function<void(const QString &text)> DesignReader;

    // Stored names of the window's views, in the order of Name.
    QStringList ViewNames();
    // Names compare as the database does (case ignored).
    bool Exists(const QString &name);

    // The design maker's collections as stored text, and stored text into them.
    QString DesignText();
    void ReadDesignText(const QString &text);

    // Reads the stored view into the design maker; false (maker untouched)
    // when it is not stored.
    bool ReadView(const QString &name);
    // The first stored name; with none the window's designs are imported
    // from the module-design file first. Empty when there is still none.
    QString FirstViewName();
    // Reads `active`, else the first stored view (importing the defaults when
    // none is stored). The name read, empty when nothing was read.
    QString LoadView(const QString &active);
    // Writes the design maker under the name, adding the row when missing.
    void SaveView(const QString &name);
    // A new view holding the design maker; false when the name is taken.
    bool CreateView(const QString &name);
    // False when the new name is taken, also when it is the same name.
    // The users' values stay under the old name.
    bool RenameView(const QString &oldName, const QString &newName);
    // False when the view is not stored. With `withUserValues` every user's
    // grid layout and values of that view go too, no other row.
    bool DeleteView(const QString &name, bool withUserValues);

    // Value names of a view in _ModulesUser.
    QString UserValuesName(const QString &view) const;
    QString GridValueName(const QString &view) const;

    // The user's values of a view: the design filters' expressions, the
    // options (and the wizard's finish options) and the current sheet node.
    QString UserValuesText(TfwInputFields *options, TfwInputFields *options2, int currentNode);
    // Empties every design filter's expression, then gives back the stored
    // expressions by position while table and field names match (case
    // ignored; the first mismatch stops), and option values by name.
    // The stored current node, 0 when none.
    int RestoreUserValuesText(const QString &text, TfwInputFields *options, TfwInputFields *options2);

    void SaveUserValues(
        TfwModuleUserStore &user, const QString &view, TfwInputFields *options, TfwInputFields *options2, int node);
    int RestoreUserValues(
        const TfwModuleUserStore &user, const QString &view, TfwInputFields *options, TfwInputFields *options2);

private:
    bool select(const QString &name);
    std::unique_ptr<TfwModuleQueryStore> designStore() const;
    TfwQueryFilters &designFilters() const;

    TfwConnection *m_connection;
    QString m_moduleId;
    TfwCustomQueryMaker *m_design;
    TfwViewDesign m_own;
    TfwQueryViewStyle m_style;
    int m_kind;
    TfwDCFormStore *m_store = nullptr;
    std::unique_ptr<QObject> m_storeOwner;
};

} // namespace talvo
