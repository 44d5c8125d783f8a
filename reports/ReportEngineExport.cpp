/*
 * Writes a line report to a text file, one delimited line per report line. Open settles whether an
 * existing file may be replaced, then opens it and writes the titles and column headings; the
 * engine next calls StartLine and one Write method for each line, and Finish closes the file. Text
 * is gathered in TextLine and sent by post(), which also empties the line for the next one. Values
 * come from the visible columns through ValueText, as displayed or in a raw form.
 */
#include "reports/ReportEngineExport.h"

#include <QFileInfo>

#include "framework/util/fwTxtFil.h"
#include "platform/core/FormatDateTime.h"
#include "platform/core/FormatFloat.h"
#include "reports/ReportEngine.h"

namespace talvo::reports {

namespace {

// Raw numbers use "," whatever the program's settings say, and no grouping.
const FormatSettings &rawNumberSettings()
{
    // Copied from the program's settings at the first call and then kept, so later changes to
    // formatSettings() do not reach raw numbers.
    static const FormatSettings settings = [] {
        FormatSettings s = formatSettings();
        s.decimalSeparator = u',';
        return s;
    }();
    return settings;
}

} // namespace

TLineReportTextWriter::TLineReportTextWriter(TCustomLineReport &report)
    : TLineReportWriter(report)
{
}

// Defined here because the header only declares TfwTextFile, and unique_ptr needs the full type to
// delete it.
TLineReportTextWriter::~TLineReportTextWriter() = default;

bool TLineReportTextWriter::Open()
{
    TCustomLineReport &report = Report();
    const TLineReportExportFileSettings &settings = report.ExportFileSettings();
    m_delimiter = settings.Delimiter;
    m_file = std::make_unique<TfwTextFile>();
    m_file->FileName = settings.FileName();
    // Asked before anything is opened or shown, so a refusal leaves the old file as it was and no
    // progress window behind.
    if (settings.WarmRewrite && QFileInfo::exists(m_file->FileName) && !ConfirmReplaceFile(m_file->FileName))
        return false;
    m_file->Mode = TfwTextFile::fmRewrite;
    m_file->ConfirmOverwrite = false;
    m_file->Open();
    report.ShowProgressWindow();
    writeTitles();
    writeColumnTitles();
    return true;
}

void TLineReportTextWriter::post()
{
    m_file->Post();
    m_file->ClearLine();
}

void TLineReportTextWriter::writeTitles()
{
    TCustomLineReport &report = Report();
    for (int i = 0; i < report.TitlesCount(); ++i) {
        const TLineReportTitle &title = report.Titles(i);
        if (!title.Visible)
            continue;
        m_file->TextLine = title.Caption;
        post();
    }
    // After a title, post() has left the line empty, so this adds a blank line before the column
    // headings.
    post();
}

void TLineReportTextWriter::writeColumnTitles()
{
    TCustomLineReport &report = Report();
    QString line;
    for (int i = 0; i < report.ColumnCount(); ++i) {
        QString caption = report.GetColumn(i)->Title().Caption();
        // A caption broken over two lines must stay on one file line: "Net" CR LF "amount" becomes
        // Net\amount.
        caption.replace(QLatin1String("\r\n"), QLatin1String("\\"));
        line += caption + m_delimiter;
    }
    m_file->TextLine = line;
    post();
}

void TLineReportTextWriter::StartLine(TLineKind, TLineBandStyle)
{
    m_file->ClearLine();
}

void TLineReportTextWriter::WriteBlank()
{
    post();
}

QString TLineReportTextWriter::ValueText(const TLineReportCol &column, bool formatted, bool summary)
{
    if (!column.Filled)
        return QString();
    if (formatted)
        return summary ? column.SummaryText() : column.LineText();
    switch (column.ContentsType()) {
    case TLineContentsType::ctString:
        return column.ValueString();
    case TLineContentsType::ctInteger:
        // Integers have no separate raw form: they keep the line format and, with an enum list,
        // show the item's text.
        return column.LineText();
    case TLineContentsType::ctFloat:
        return FloatToStr(column.ValueFloat(), rawNumberSettings());
    case TLineContentsType::ctCurrency:
    case TLineContentsType::ctBCD:
        return CurrToStr(column.ValueCurrency(), rawNumberSettings());
    case TLineContentsType::ctDate:
    case TLineContentsType::ctDateTime:
        return FormatDateTime(QStringLiteral("dd-mm-yyyy"), column.ValueDateTime());
    case TLineContentsType::ctBoolean:
    case TLineContentsType::ctLargeInt:
        return column.ValueBoolean() ? QStringLiteral("X") : QStringLiteral(" ");
    }
    return QString();
}

QString TLineReportTextWriter::ValueText(const TLineReportCol &column, bool formatted, bool summary, QChar decimalChar)
{
    QString text = ValueText(column, formatted, summary);
    if (decimalChar.isNull())
        return text;
    switch (column.ContentsType()) {
    case TLineContentsType::ctFloat:
    case TLineContentsType::ctCurrency:
    case TLineContentsType::ctBCD: {
        // The separator to look for depends on how the text was made: the program's own for
        // display text, the comma for raw text. With "." asked for, raw 1234,5 becomes 1234.5.
        const QChar used = formatted ? formatSettings().decimalSeparator : rawNumberSettings().decimalSeparator;
        if (used != decimalChar)
            text.replace(used, decimalChar);
        return text;
    }
    default:
        return text;
    }
}

void TLineReportTextWriter::WriteDetail()
{
    TCustomLineReport &report = Report();
    const bool formatted = report.ExportFileSettings().Formated;
    const QChar decimalChar = report.ExportFileSettings().DecimalChar;
    QString line;
    for (int i = 0; i < report.ColumnCount(); ++i)
        line += ValueText(*report.GetColumn(i), formatted, false, decimalChar) + m_delimiter;
    m_file->TextLine = line;
    post();
}

void TLineReportTextWriter::WriteBand(TLineReportBand &band)
{
    TCustomLineReport &report = Report();
    const bool formatted = report.ExportFileSettings().Formated;
    const QChar decimalChar = report.ExportFileSettings().DecimalChar;
    // The band's text takes the first column's place.
    QString line = band.Text + m_delimiter;
    // Starts at 1 because the band text stands in for column 0, whose own summary is not written.
    for (int i = 1; i < report.ColumnCount(); ++i)
        line += ValueText(*report.GetColumn(i), formatted, true, decimalChar) + m_delimiter;
    m_file->TextLine = line;
    post();
}

void TLineReportTextWriter::Finish()
{
    if (m_file)
        m_file->Close();
}

QString TLineReportTextWriter::TargetName() const
{
    return Report().ExportFileSettings().FileName();
}

} // namespace talvo::reports
