#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class QObject;

namespace talvo {

class TfwInputField;
class TfwInputFields;

// The data-sheet cell a field shows in; the sheet binds it when it builds
// the cell and unbinds it (SetBoundCell(nullptr)) before the cell goes away.
// A field that goes first, or is bound to another cell, tells its cell
// (FieldReleased), so either may be freed first.
class TfwInputFieldCell {
public:
    virtual ~TfwInputFieldCell() = default;
    virtual void SetCellValue(const QVariant &value) = 0;
    virtual void FieldReleased() { }
};

using TfwInputFieldEvent = std::function<void(TfwInputField &field)>;
using TfwInputFieldGetText = std::function<void(TfwInputField &field, QString &text)>;

// One named, typed value a report or process asks for before it runs.
class TfwInputField final {
public:
    enum ValueType : quint8 {
        vtText = 0,
        vtList = 1,
        vtInteger = 2,
        vtFloat = 3,
        vtCurrency = 4,
        vtBoolean = 5,
        vtDate = 6,
        vtTextButton = 7,
    };
    enum FilterKind : quint8 { fkValue = 0, fkFieldFilter = 1, fkDateFilter = 3 };

    TfwInputField(const TfwInputField &) = delete;
    TfwInputField &operator=(const TfwInputField &) = delete;
    ~TfwInputField();

    TfwInputFields *Collection() const { return m_collection; }

    QString Name() const { return m_name; }
    // Throws EComponentError for an invalid name or one another field of the
    // collection already has (case ignored); the old name stays then.
    void SetName(const QString &name);

    QVariant GetValue() const { return m_value; }
    // Also shows the value in the bound cell.
    void SetValue(const QVariant &value);
    QString GetAsString() const;

    QString Caption() const { return m_caption; }
    void SetCaption(const QString &caption) { m_caption = caption; }
    ValueType GetValueType() const { return m_valueType; }
    void SetValueType(ValueType valueType) { m_valueType = valueType; }
    // The choices of a list value, created on first use.
    QStringList &GetItems();
    bool HasItems() const { return m_items != nullptr; }
    QString GroupName() const { return m_groupName; }
    void SetGroupName(const QString &groupName) { m_groupName = groupName; }
    QString GroupCaption() const { return m_groupCaption; }
    void SetGroupCaption(const QString &groupCaption) { m_groupCaption = groupCaption; }
    bool Visible() const { return m_visible; }
    void SetVisible(bool value) { m_visible = value; }
    bool ShowInSummary() const { return m_showInSummary; }
    void SetShowInSummary(bool value) { m_showInSummary = value; }
    bool RestoreValue() const { return m_restoreValue; }
    void SetRestoreValue(bool value) { m_restoreValue = value; }
    quint8 GetFilterKind() const { return m_filterKind; }
    void SetFilterKind(quint8 value) { m_filterKind = value; }
    // Class name of the lookup list offered by the cell (registered by name).
    QString LookupClass() const { return m_lookupClass; }
    void SetLookupClass(const QString &className) { m_lookupClass = className; }
    QString EditModule() const { return m_editModule; }
    void SetEditModule(const QString &className) { m_editModule = className; }
    // A lookup control of the field's own (not owned).
    QObject *LookupControl() const { return m_lookupControl; }
    void SetLookupControl(QObject *control) { m_lookupControl = control; }
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool value) { m_readOnly = value; }

    TfwInputFieldEvent OnButtonClick;
    TfwInputFieldGetText OnGetText;
    TfwInputFieldEvent OnChange;

    TfwInputFieldCell *BoundCell() const { return m_cell; }
    void SetBoundCell(TfwInputFieldCell *cell);

private:
    friend class TfwInputFields;
    explicit TfwInputField(TfwInputFields *collection);

    TfwInputFields *m_collection;
    QString m_name;
    QVariant m_value;
    QString m_caption;
    ValueType m_valueType = vtText;
    std::unique_ptr<QStringList> m_items;
    QString m_groupName;
    QString m_groupCaption;
    bool m_visible = true;
    bool m_showInSummary = true;
    bool m_restoreValue = true;
    quint8 m_filterKind = fkValue;
    QString m_lookupClass;
    QString m_editModule;
    QPointer<QObject> m_lookupControl;
    bool m_readOnly = false;
    TfwInputFieldCell *m_cell = nullptr;
};

// The ordered values of a report or process; order is display order.
class TfwInputFields final {
public:
    TfwInputFields();
    ~TfwInputFields();
    TfwInputFields(const TfwInputFields &) = delete;
    TfwInputFields &operator=(const TfwInputFields &) = delete;

    // Appends a field; when the name is refused nothing is appended.
    TfwInputField *Add(const QString &caption, const QString &name, TfwInputField::ValueType valueType,
        const QString &groupName = QString(), const QString &groupCaption = QString());
    TfwInputField *GetItem(int index) const;
    int Count() const { return static_cast<int>(m_items.size()); }
    // First field whose name equals `name` with case ignored, or nullptr.
    TfwInputField *FindField(const QString &name) const;
    // The value of the field `name`; null when there is none.
    QVariant ValueOf(const QString &name) const;

private:
    friend class TfwInputField;
    void checkUniqueName(const TfwInputField *field, const QString &name) const;

    std::vector<std::unique_ptr<TfwInputField>> m_items;
};

} // namespace talvo
