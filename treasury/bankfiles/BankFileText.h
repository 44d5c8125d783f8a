#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "platform/core/Currency.h"

class QDateTime;

// Pieces the bank-file writers share: fixed-record fields, the XML lines and
// the writing of the file.
namespace talvo::bankfiles {

// The date in `format`, or as many blanks when there is none.
QString DateField(const QDate &date, const QString &format);
// "yyyymmdd", or eight blanks.
QString Date8(const QDate &date);
// A fixed record: the text cut or blank-padded to `length`.
QString Record(int length, const QString &text);
// The invoice and its instalment as the bank sees the debit: "A-25-01".
QString DebitReference(const QString &documento, int numeroVto);
// Two decimals with a point and no thousands separator: 1234.50.
QString DecimalAmount(Currency amount);
// The time of a file identifier: hours, minutes, seconds, milliseconds.
QString TimeStamp(const QDateTime &moment);
QString XmlDate(const QDate &date);
QString XmlDateTime(const QDateTime &moment);
// The first `count` characters of an escaped text, backed up to the start
// of an entity the cut would split, so that the file stays readable.
QString CutEscaped(const QString &escaped, int count);
// A free text of the XML: cleaned for SEPA, escaped and cut to `count`.
QString XmlText(const QString &text, int count);
// The content of a 140-character free text with its closing blank inside
// the 140.
QString RemittanceText(const QString &escaped);

// The lines of an XML file, one element a line, indented by blanks.
class XmlLines final {
public:
    void Open(int indent, const QString &tag);
    void Close(int indent, const QString &tag);
    void Element(int indent, const QString &tag, const QString &content);
    void Raw(int indent, const QString &text);
    const QStringList &Lines() const { return m_lines; }

private:
    QStringList m_lines;
};

// Writes the lines through the framework text file, each followed by CR LF;
// an existing file is replaced only after the question (when asked for).
void WriteFileLines(const QString &fileName, const QStringList &lines, bool askOverwrite, const QString &encoding);
// The file `name` inside `folder`; the folder text is used as given.
QString FileInFolder(const QString &folder, const QString &name);

} // namespace talvo::bankfiles
