/*
 * Turns amounts, quantities, dates and texts into the field forms of the exchange files and writes
 * those files line by line. Both number functions go through withDecimal, which sets the
 * separators on a copy of the shared format settings. TExchangeFile opens its target on the first
 * Add, or in the constructor when asked, and owns it until Close.
 */
#include "pos/ExchangeText.h"

#include <cmath>

#include "framework/data/fwDBQuery.h"
#include "framework/util/fwTxtFil.h"
#include "platform/core/FormatFloat.h"

namespace talvo::pos {

namespace {

const QDate kDayZero(1899, 12, 30);
constexpr double kMsecsPerDay = 86400000.0;

FormatSettings withDecimal(QChar decimal)
{
    FormatSettings settings = formatSettings();
    settings.decimalSeparator = decimal;
    // Moved off the decimal character, so the two separators never coincide.
    settings.thousandSeparator = decimal == u'.' ? u',' : u'.';
    return settings;
}

} // namespace

QString ExchangeAmount(Currency value, QChar decimal)
{
    return FormatCurr(QStringLiteral("###0.####"), value, withDecimal(decimal));
}

QString ExchangeQuantity(double value)
{
    return FormatFloat(QStringLiteral("###0.##########"), value, withDecimal(u'.'));
}

QString ExchangeDate(const QDateTime &value)
{
    // Dates before day zero give an empty text too.
    if (!value.isValid() || value.date() <= kDayZero)
        return QString();
    return value.date().toString(QStringLiteral("yyyyMMdd"));
}

QString ExchangeFieldText(const QString &text)
{
    QString clean = text;
    for (QChar &c : clean)
        if (c == u'|' || c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    return clean;
}

QString CsvQuote(const QString &text)
{
    if (!text.contains(u';'))
        return text;
    QString quoted = text;
    // Example: a;"b" is written as "a; b ".
    quoted.replace(u'"', u' ');
    return u'"' + quoted + u'"';
}

void OpenCompanyQuery(TfwQuery &query, TfwConnection &connection, const QString &sql, int company)
{
    query.SetDBConnection(&connection);
    query.SetSQLText(sql);
    query.ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(company);
    query.Open();
}

double DateTimeToDays(const QDateTime &value)
{
    return double(kDayZero.daysTo(value.date())) + double(value.time().msecsSinceStartOfDay()) / kMsecsPerDay;
}

QDateTime DaysToDateTime(double days)
{
    // Floor, not truncation, keeps the fraction positive before day zero: -0.25 gives day -1 and
    // 0.75, which is 18:00 on 29 December 1899.
    const double whole = std::floor(days);
    const int msecs = int(std::llround((days - whole) * kMsecsPerDay));
    return QDateTime(kDayZero.addDays(qint64(whole)), QTime(0, 0)).addMSecs(msecs);
}

TExchangeFile::TExchangeFile(const QString &fileName, bool createEmpty)
    : m_fileName(fileName)
{
    if (createEmpty)
        open();
}

TExchangeFile::~TExchangeFile()
{
    try {
        Close();
    } catch (...) {
        // A close that fails while an error is already on its way adds nothing.
    }
}

void TExchangeFile::open()
{
    m_file = std::make_unique<TfwTextFile>();
    m_file->FileName = m_fileName;
    m_file->Mode = TfwCustomTextFile::fmRewrite;
    m_file->ConfirmOverwrite = false;
    m_file->Open();
}

void TExchangeFile::Add(const QString &line)
{
    if (!m_file)
        open();
    m_file->TextLine = line;
    m_file->Post();
    ++m_lines;
}

void TExchangeFile::Close()
{
    if (!m_file)
        return;
    // Taken out of the member first, so a Close that throws is not tried again by the destructor.
    auto file = std::move(m_file);
    file->Close();
}

} // namespace talvo::pos
