#pragma once

#include <QString>

#include "framework/util/fwClass.h"

// The structure of an outside text file that is imported: its origin, how
// its lines are cut into columns, the first line read, the date and decimal
// forms and which column feeds which field of the target. Stored as an
// ".edd" file in INI form: section [Structure] with Comment, Origin,
// DelimiterType, FieldDelimiter, StartRow, DateOrder, DateDelimiter,
// TimeDelimiter, DecimalChar, LongYear and ReadOnly; section [Fields] with
// one "n=Name,Size" line per column from 0.
namespace talvo {

class TfwExternalDefinitionData final {
public:
    enum TOrigin { orWindows = 0, orMsDos = 1 };
    enum TDateOrder { doDMY = 0, doYMD = 1, doMDY = 2 };

    TfwExternalDefinitionData();
    TfwExternalDefinitionData(const TfwExternalDefinitionData &) = delete;
    TfwExternalDefinitionData &operator=(const TfwExternalDefinitionData &) = delete;

    QString FileName; // the ".edd" file LoadFromFile and SaveToFile use
    QString Comment;
    int Origin = orWindows; // 0..1
    int DateOrder = doDMY; // 0..2
    // One character, or empty for none.
    QString DateDelimiter;
    QString TimeDelimiter;
    QString DecimalChar;
    int StartRow = 1; // 1..99: the first line holding data
    bool LongYear = true;
    bool ReadOnly = false; // kept in the file; nothing acts on it

    // The columns of a line, in order: each field's name is the target
    // field it feeds (empty: not imported) and its Length the column's width.
    TfwRecord &RecordLayout() { return m_layout; }
    const TfwRecord &RecordLayout() const { return m_layout; }
    // The record type of the layout: 0 delimited, 1 fixed width, 2 delimited
    // with fixed-width columns.
    int DelimiterType() const { return m_layout.RecordType; }
    void SetDelimiterType(int type);
    // The layout's separator (TAB when it has none).
    QChar FieldDelimiter() const;
    void SetFieldDelimiter(QChar delimiter);

    // A new definition: no columns, TAB-delimited, "/" and ":" separators,
    // "," as decimal character, from line 1. FileName stays.
    void Clear();
    // Reads FileName; a value missing or out of its range takes its default
    // (a file without DecimalChar gives "."). A missing file throws
    // EfwException with the file name and ": Fichero Fichero no encontrado.";
    // a column name that is no identifier throws the record field's error.
    void LoadFromFile();
    void LoadFromFile(const QString &fileName);
    // Writes FileName: the structure keys, then the columns in place of the
    // whole [Fields] section; other sections and keys of the file stay.
    void SaveToFile() const;
    void SaveToFile(const QString &fileName);
    // "dd", "mm" and "yyyy" ("yy" without LongYear) joined by DateDelimiter
    // in the order of DateOrder.
    QString GetDateFormat() const;

private:
    TfwRecord m_layout;
};

} // namespace talvo
