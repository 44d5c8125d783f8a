#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

#include "framework/util/fwException.h"

// A dBase III/IV table file read whole: the header, the field descriptors
// and the rows, each value as text. Text columns come in the code page the
// header's language driver names (IBM850 or windows-1252; windows-1252 when
// it names another or none). A header whose sizes do not fit the file is
// refused before any row is read.
namespace talvo {

class EfwDbfError : public EfwException {
public:
    using EfwException::EfwException;
};

struct TfwDbfField {
    QString Name;
    char Type = 'C'; // C text, N and F numbers, D date "yyyymmdd", L logical
    int Length = 0;
    int Decimals = 0;
};

class TfwDbfTable final {
public:
    // Reads the file; raises EfwDbfError for a file that cannot be read or
    // whose header does not match its contents.
    void Open(const QString &fileName);

    const std::vector<TfwDbfField> &Fields() const { return m_fields; }
    // The column of that name, whatever its case; -1 when there is none.
    int FieldIndex(const QString &name) const;
    int RowCount() const { return m_rowCount; }
    // Marked deleted ("*").
    bool Deleted(int row) const;
    // The value of a column: text right-trimmed, numbers and logicals
    // trimmed, a date as its "yyyymmdd" (empty for none).
    QString Value(int row, int field) const;
    // The code page the text columns were read in.
    QString Encoding() const { return m_encoding; }

private:
    QByteArray m_data;
    std::vector<TfwDbfField> m_fields;
    std::vector<int> m_offsets;
    int m_headerLength = 0;
    int m_recordLength = 0;
    int m_rowCount = 0;
    QString m_encoding;
};

} // namespace talvo
