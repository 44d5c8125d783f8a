#pragma once

#include <QDateTime>
#include <QString>
#include <memory>

#include "platform/core/Currency.h"

// What the files written for the shops' point-of-sale manager and for the
// handheld devices share: the number, date and text forms of their fields
// and the file itself (windows-1252, CR LF, made on its first line).
namespace talvo {
class TfwConnection;
class TfwCustomTextFile;
class TfwQuery;
} // namespace talvo

namespace talvo::pos {

// An amount as "###0.####" (no grouping, up to four decimals, none when
// whole) with `decimal` as the separator.
QString ExchangeAmount(Currency value, QChar decimal = u'.');
// A quantity held as a float: "###0.##########" with ".".
QString ExchangeQuantity(double value);
// "yyyymmdd"; empty for a null or zero (30 December 1899) date.
QString ExchangeDate(const QDateTime &value);
// The text of a field of a separated file: a "|", a tab or a line break
// would shift the reader's columns, so each becomes a blank.
QString ExchangeFieldText(const QString &text);
// A CSV field: a text holding ";" has its double quotes made blanks and is
// enclosed in double quotes; any other text is written as it is.
QString CsvQuote(const QString &text);

// Opens `sql` on the connection with :PARAM_EMPRESA = `company`.
void OpenCompanyQuery(TfwQuery &query, TfwConnection &connection, const QString &sql, int company);

// The platform's date-time number (days since 30 December 1899 with the
// time as the fraction), which the send times are stored as, and back.
double DateTimeToDays(const QDateTime &value);
QDateTime DaysToDateTime(double days);

// One exchange file, rewritten without asking. It is created on its first
// line unless `createEmpty`; Close (or the destructor) ends it.
class TExchangeFile final {
public:
    explicit TExchangeFile(const QString &fileName, bool createEmpty = false);
    ~TExchangeFile();
    TExchangeFile(const TExchangeFile &) = delete;
    TExchangeFile &operator=(const TExchangeFile &) = delete;

    void Add(const QString &line);
    void Close();
    // At least one line was written.
    bool HasLines() const { return m_lines > 0; }
    QString FileName() const { return m_fileName; }

private:
    void open();

    QString m_fileName;
    std::unique_ptr<TfwCustomTextFile> m_file;
    int m_lines = 0;
};

} // namespace talvo::pos
