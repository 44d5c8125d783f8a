#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

#include "platform/dataset/core/Field.h"

struct QMetaObject;

namespace talvo {

class TfwLookUpList;

// When edit controls and grid editors let the user change a field. The codes
// are the annex's stored ones; any other code means always.
enum class TfwEditRestriction : quint8 {
    Always = 0,
    Never = 1, // the hidden Empresa field, columns the program maintains
    WhileInserting = 2, // numbers given when the row is created
    WhileEditing = 3, // an existing row only
};

// The framework's knowledge about a column that the platform field lacks:
// enumeration texts, lookup, rounding, code rules and how empty input is stored.
class TfwFieldAnnex final {
public:
    TfwFieldAnnex(dataset::Field *field, QObject *owner);

    dataset::Field *Field() const { return m_field; }
    QObject *Owner() const { return m_owner; }

    // Enumeration texts: item i is shown for value i.
    QStringList &GetEnumItems();
    bool HasEnumItems() const { return m_enumItems && !m_enumItems->isEmpty(); }

    QObject *PopupMenu = nullptr;
    std::function<void(TfwFieldAnnex &)> OnButtonClick;
    std::function<void(TfwLookUpList *)> OnListDropDown;
    TfwLookUpList *LookupList = nullptr;
    // Class of the list edit controls create on demand when no LookupList is set.
    const QMetaObject *LookupListClass = nullptr;
    // A list class named by text, for a list of an area this one cannot
    // include; the window layer finds it in its list registry by name.
    QString LookupListClassName;
    QString KeyFields;
    QString EditModule;
    QString EditModuleField;
    TfwEditRestriction EditRestriction = TfwEditRestriction::Always;
    bool EmptyMeansNull = false;
    bool CalculatedEditable = false;
    bool UpperCase = false;
    bool DateOnly = false;
    bool TextEditorButton = false;
    bool WordFilter = false;
    bool ContainsFilter = false; // a typed filter matches the text anywhere

    bool IsCode() const { return m_isCode; }
    void SetIsCode(bool on);
    bool IsBoolean() const { return m_isBoolean; }
    void SetBoolean(bool on);
    int Decimals() const { return m_decimals; }
    void SetDecimals(int decimals);

    QVariant GetLookupKey() const;
    void ButtonClick();
    void ListDropDown(TfwLookUpList *list);

private:
    friend class TfwAnnexedField;
    dataset::Field *m_field;
    QObject *m_owner;
    std::unique_ptr<QStringList> m_enumItems;
    bool m_isCode = false;
    bool m_isBoolean = false;
    int m_decimals = 0;
};

// The display format of a BCD quantity (a stock, units) that the company
// gives no format for: only the decimals it has, a zero blank. Without a
// format a BCD value shows as money, with the currency's decimals.
inline constexpr const char *QuantityDisplayFormat = "#,##0.####;; ";

// Mark of the framework's fields: FieldAnnexOf finds their annex through it.
class TfwAnnexedField {
public:
    virtual ~TfwAnnexedField() = default;
    TfwFieldAnnex *GetAnnex();

protected:
    TfwAnnexedField(dataset::Field *field, QObject *owner, int decimals);

private:
    dataset::Field *m_self;
    QObject *m_owner;
    int m_defaultDecimals;
    std::unique_ptr<TfwFieldAnnex> m_annex;
};

class TfwStringField : public dataset::StringField, public TfwAnnexedField {
    Q_OBJECT
public:
    explicit TfwStringField(QObject *owner = nullptr);
    // The column's size learnt when the query opens; a default display width
    // follows it, capped at 150.
    void AdjustSize(int size);

protected:
    QVariant adjustValue(const QVariant &value) override;
};

// Numbers that may show enumeration texts ("|No|Si").
class TfwEnumCapable {
public:
    virtual ~TfwEnumCapable() = default;
    void SetEnumText(const QString &text);
    // The text SetEnumText gave ("|No|Si"); empty when the field shows no enumeration.
    QString GetEnumText() const;
    bool EnumMode() const { return m_enumMode; }

protected:
    TfwEnumCapable(dataset::Field *field, TfwAnnexedField *annexed, bool nullWhenEmpty);
    bool enumGetText(QString &text) const;
    bool enumSetText(const QString &text);
    void numberSetText(const QString &text);

private:
    const QStringList &items() const;
    dataset::Field *m_field;
    TfwAnnexedField *m_annexed;
    bool m_nullWhenEmpty;
    bool m_enumMode = false;
    mutable bool m_itemsLoaded = false;
    bool m_settingEnum = false;
};

#define TALVO_FW_INT_FIELD(Name, Base)                                                                                 \
    class Name : public dataset::Base, public TfwAnnexedField, public TfwEnumCapable {                                 \
        Q_OBJECT                                                                                                       \
    public:                                                                                                            \
        explicit Name(QObject *owner = nullptr);                                                                       \
                                                                                                                       \
    protected:                                                                                                         \
        void GetText(QString &text, bool displayText) const override;                                                  \
        void SetText(const QString &text) override;                                                                    \
    };
TALVO_FW_INT_FIELD(TfwSmallintField, SmallintField)
TALVO_FW_INT_FIELD(TfwIntegerField, IntegerField)
TALVO_FW_INT_FIELD(TfwWordField, WordField)
#undef TALVO_FW_INT_FIELD

class TfwLargeintField : public dataset::LargeintField, public TfwAnnexedField {
    Q_OBJECT
public:
    explicit TfwLargeintField(QObject *owner = nullptr);
};

// No annex: identity columns need none.
class TfwAutoIncField : public dataset::AutoIncField {
    Q_OBJECT
public:
    using dataset::AutoIncField::AutoIncField;
};

class TfwFloatField : public dataset::FloatField, public TfwAnnexedField {
    Q_OBJECT
public:
    explicit TfwFloatField(QObject *owner = nullptr);
    bool CanModify() const override;

protected:
    void SetText(const QString &text) override;
    QVariant adjustValue(const QVariant &value) override;
};

class TfwBCDField : public dataset::BCDField, public TfwAnnexedField {
    Q_OBJECT
public:
    explicit TfwBCDField(QObject *owner = nullptr);
    bool CanModify() const override;

protected:
    void SetText(const QString &text) override;
};

class TfwDateTimeField : public dataset::DateTimeField, public TfwAnnexedField {
    Q_OBJECT
public:
    explicit TfwDateTimeField(QObject *owner = nullptr);

protected:
    void SetText(const QString &text) override;
};

class TfwTimeField : public dataset::TimeField, public TfwAnnexedField {
    Q_OBJECT
public:
    explicit TfwTimeField(QObject *owner = nullptr);
};

class TfwMemoField : public dataset::MemoField, public TfwAnnexedField {
    Q_OBJECT
public:
    explicit TfwMemoField(QObject *owner = nullptr);
};

class TfwBlobField : public dataset::BlobField, public TfwAnnexedField {
    Q_OBJECT
public:
    explicit TfwBlobField(QObject *owner = nullptr);
};

// The annex of a framework field, or nullptr for any other field.
TfwFieldAnnex *FieldAnnexOf(const dataset::Field *field);

// The text of a row's refusal: "<display name>: <message> (<label>: <text>)",
// the second field's part when one is given.
QString FieldErrorText(const dataset::Field *field, const QString &message, const dataset::Field *second = nullptr);
// Refuses a row with FieldErrorText as EfwDCError.
[[noreturn]] void RaiseFieldError(
    const dataset::Field *field, const QString &message, const dataset::Field *second = nullptr);
// Asks "<display name>: <message>" (OK and Cancel, `defaultButton` 1 OK,
// 2 Cancel); any answer but OK aborts the operation silently (dataset::Abort).
void ConfirmFieldOrAbort(const dataset::Field *field, const QString &message, int defaultButton);
// The confirmation box: the window layer installs the framework's message box
// here (true = OK). Without one nothing can be confirmed, so the step aborts.
using FieldConfirmation = std::function<bool(const QString &text, int defaultButton)>;
void SetFieldConfirmation(FieldConfirmation confirm);
bool IsEnumField(const dataset::Field *field);
QString MakeEnumText(const QStringList &texts);
void EnumTextToStrings(const QString &text, QStringList &list);
QString EnumItemText(int number, const QString &text);
int AdjustColumnWidth(const dataset::Field *field, int width);
void ClearSortAndGoLast(dataset::DataSet *dataSet);
inline bool OneIsTrue(quint8 b)
{
    return b == 1;
}

} // namespace talvo
