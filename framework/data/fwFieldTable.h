#pragma once

#include <QString>
#include <QStringList>

#include "framework/data/fwFields.h"

struct QMetaObject;

// A component's columns as a table of declarations, one line a column:
//
//     AddFields({
//         {.field = &Codigo, .name = "Codigo", .label = "Código", .required = true},
//         {.field = &Pais, .name = "Pais", .label = "País", .code = true, .lookup = "TluPaises"},
//     });
//
// The member the declaration fills chooses the column's type. What a table
// cannot say (button call-backs) follows it in code.
namespace talvo {

class TfwDataComponent;

// The component member a declared field is stored in.
class TfwFieldSlot final {
public:
    enum class Kind : quint8 { String, Smallint, Integer, Largeint, Word, Float, BCD, DateTime, Time, Memo, Blob };

    TfwFieldSlot(TfwStringField **p)
        : m_kind(Kind::String)
    {
        m_to.string = p;
    }
    TfwFieldSlot(TfwSmallintField **p)
        : m_kind(Kind::Smallint)
    {
        m_to.smallint = p;
    }
    TfwFieldSlot(TfwIntegerField **p)
        : m_kind(Kind::Integer)
    {
        m_to.integer = p;
    }
    TfwFieldSlot(TfwLargeintField **p)
        : m_kind(Kind::Largeint)
    {
        m_to.largeint = p;
    }
    TfwFieldSlot(TfwWordField **p)
        : m_kind(Kind::Word)
    {
        m_to.word = p;
    }
    TfwFieldSlot(TfwFloatField **p)
        : m_kind(Kind::Float)
    {
        m_to.floating = p;
    }
    TfwFieldSlot(TfwBCDField **p)
        : m_kind(Kind::BCD)
    {
        m_to.bcd = p;
    }
    TfwFieldSlot(TfwDateTimeField **p)
        : m_kind(Kind::DateTime)
    {
        m_to.dateTime = p;
    }
    TfwFieldSlot(TfwTimeField **p)
        : m_kind(Kind::Time)
    {
        m_to.time = p;
    }
    TfwFieldSlot(TfwMemoField **p)
        : m_kind(Kind::Memo)
    {
        m_to.memo = p;
    }
    TfwFieldSlot(TfwBlobField **p)
        : m_kind(Kind::Blob)
    {
        m_to.blob = p;
    }

    Kind GetKind() const { return m_kind; }
    // Adds the column to `dc` as the member's type and stores it in the member.
    dataset::Field *Create(TfwDataComponent &dc, const QString &name) const;

private:
    Kind m_kind;
    union {
        TfwStringField **string;
        TfwSmallintField **smallint;
        TfwIntegerField **integer;
        TfwLargeintField **largeint;
        TfwWordField **word;
        TfwFloatField **floating;
        TfwBCDField **bcd;
        TfwDateTimeField **dateTime;
        TfwTimeField **time;
        TfwMemoField **memo;
        TfwBlobField **blob;
    } m_to;
};

// One column. Members are in the order designated initialisers must follow.
struct TfwField {
    TfwFieldSlot field;
    const char *name; // the column, as the table spells it
    QString label = {}; // empty: the column's name
    int width = 0; // display width in characters; 0: from the column
    int size = 0; // characters of a calculated text; 0: as the type gives
    bool required = false;
    // A code: refuses " % & ' * | on entry, trims and capitalises.
    bool code = false;
    bool emptyIsNull = false; // a blank text is stored as NULL
    bool upper = false;
    bool words = false; // filtered by any of its words
    bool boolean = false; // a small integer shown as a check box
    QStringList items = {}; // enumeration texts: item i shows value i
    QString enumText = {}; // an enumeration already joined (MakeEnumText)
    bool left = false; // aligned left
    // The lookup list: a class of this library, or one named by text (of an
    // area this one cannot include), and the key fields it fills.
    const QMetaObject *list = nullptr;
    const char *lookup = nullptr;
    const char *keyFields = nullptr;
    const char *window = nullptr; // the module "Editar..." and the zoom open
    TfwEditRestriction edit = TfwEditRestriction::Always;
    QString mask = {};
    QString format = {};
    bool hidden = false;
    bool calculated = false; // worked out by DataCalcFields, not read or written
};

} // namespace talvo
