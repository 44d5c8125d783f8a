#pragma once

#include <QList>
#include <QString>

#include "framework/util/fwClass.h"

// The structure of an outside text file that is imported: its origin, how
// its lines are cut into fields, the first line read, the date and decimal
// forms and the fields in order. Stored as an ".edd" file in INI form:
// section [Structure] with Comment, Origin, DelimiterType, FieldDelimiter,
// StartRow, DateOrder, DateDelimiter, TimeDelimiter, DecimalChar, LongYear
// and ReadOnly; section [Fields] with one "n=Name,Size" line per field from 0.
namespace talvo {

class TfwExternalDefinitionData final {
public:
    enum TOrigin { orWindows = 0, orMsDos = 1 };
    enum TDateOrder { doDMY = 0, doYMD = 1, doMDY = 2 };

    struct TField {
        QString name;
        int size = 0;
    };

    TfwExternalDefinitionData() = default;
    TfwExternalDefinitionData(const TfwExternalDefinitionData &) = delete;
    TfwExternalDefinitionData &operator=(const TfwExternalDefinitionData &) = delete;

    QString Comment;
    int Origin = orWindows; // 0..1
    int DelimiterType = TfwRecord::rtDelimited; // 0..2
    int FieldDelimiter = 9; // a character code 1..255
    int StartRow = 1; // 1..99
    int DateOrder = doDMY; // 0..2
    QString DateDelimiter = QStringLiteral("/");
    QString TimeDelimiter = QStringLiteral(":");
    QString DecimalChar = QStringLiteral(".");
    bool LongYear = true;
    bool ReadOnly = false;
    QList<TField> Fields;

    // Reads the structure (values out of range are brought into it) and
    // hands the separator, the kind of line and the decimal character to
    // the record, whose text fields it lays out; a missing file throws
    // EfwException with the file name and ": Fichero Fichero no encontrado.".
    void LoadFromFile(const QString &fileName);
    void SaveToFile(const QString &fileName) const;
    // "dd", "mm" and "yyyy" ("yy" without LongYear) joined by DateDelimiter
    // in the order of DateOrder.
    QString GetDateFormat() const;

    // The record the fields of a line are read into.
    TfwRecord &Record() { return m_record; }

private:
    TfwRecord m_record;
};

} // namespace talvo
