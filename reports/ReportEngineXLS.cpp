/*
 * Turns a line-report run into an .xlsx workbook through libxlsxwriter. Open creates the workbook,
 * its first sheet and the headings; after that StartLine moves to a row, WriteDetail or WriteBand
 * fills it, and Finish writes the file. The methods share m_row, which counts from 1 while the
 * library counts from 0, hence the m_row - 1 in the write calls. Cell formats are cached for the
 * life of one workbook. Library errors on creating or closing the workbook are raised as
 * ELineReport.
 */
#include "reports/ReportEngineXLS.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QFont>

#include <xlsxwriter.h>

#include "framework/data/fwRegist.h"
#include "platform/core/PrivateFile.h"
#include "reports/ReportEngine.h"

namespace talvo::reports {

// The attributes that tell one cell format from another. A new attribute has to go into text() as
// well as into format(), or two different formats would share one cache entry.
struct TLineReportXlsWriter::FormatKey {
    bool bold = false;
    bool italic = false;
    bool strikeOut = false;
    bool underline = false;
    quint32 color = 0; // 0xRRGGBB; 0 = black, the default
    int align = LXW_ALIGN_NONE;
    bool wrap = false;
    bool bottomBorder = false;
    bool topBorder = false;
    const char *numberFormat = nullptr;

    static FormatKey fromFont(const QFont &font, const QColor &color = QColor())
    {
        FormatKey key;
        key.bold = font.bold();
        key.italic = font.italic();
        key.strikeOut = font.strikeOut();
        key.underline = font.underline();
        // An invalid color leaves 0, the default black. The mask drops the alpha byte: opaque red
        // 0xFFFF0000 becomes 0xFF0000.
        if (color.isValid())
            key.color = color.rgb() & 0xFFFFFF;
        return key;
    }
    QString text() const
    {
        // The cache key of the format: bold black text with nothing else set gives 1000|0|0|000|
        // and an empty number format. The bars keep the color and alignment numbers from running
        // into their neighbours.
        return QStringLiteral("%1%2%3%4|%5|%6|%7%8%9|%10")
            .arg(int(bold))
            .arg(int(italic))
            .arg(int(strikeOut))
            .arg(int(underline))
            .arg(color)
            .arg(align)
            .arg(int(wrap))
            .arg(int(bottomBorder))
            .arg(int(topBorder))
            .arg(QLatin1String(numberFormat ? numberFormat : ""));
    }
};

namespace {

constexpr char xlsDateFormat[] = "dd-mm-yyyy";
constexpr char xlsDateTimeFormat[] = "dd-mm-yyyy hh:mm";

int xlsAlign(TAlignment alignment)
{
    switch (alignment) {
    case TAlignment::taRightJustify:
        return LXW_ALIGN_RIGHT;
    case TAlignment::taCenter:
        return LXW_ALIGN_CENTER;
    case TAlignment::taLeftJustify:
        break;
    }
    return LXW_ALIGN_LEFT;
}

[[noreturn]] void raiseXls(lxw_error error, const QString &fileName)
{
    throw ELineReport(
        QStringLiteral("Error en la hoja de cálculo %1: %2").arg(fileName, QString::fromUtf8(lxw_strerror(error))));
}

const QString exportKey = QStringLiteral("\\Software\\TALVO\\TALVOSQL\\Exportar");

} // namespace

TLineReportXlsWriter::TLineReportXlsWriter(TCustomLineReport &report)
    : TLineReportWriter(report)
{
}

// Finish clears m_workbook before it closes the workbook, so nothing is freed twice here.
TLineReportXlsWriter::~TLineReportXlsWriter()
{
    // Only Finish writes the file; a workbook left open is discarded.
    if (m_workbook)
        lxw_workbook_free(m_workbook);
}

// Returns the workbook's format for the key, adding it on first use, so thousands of cells with
// the same look share one format. The workbook owns the pointers; they die with it.
lxw_format *TLineReportXlsWriter::format(const FormatKey &key)
{
    const QString text = key.text();
    if (lxw_format *existing = m_formats.value(text))
        return existing;
    lxw_format *f = workbook_add_format(m_workbook);
    if (key.bold)
        format_set_bold(f);
    if (key.italic)
        format_set_italic(f);
    if (key.strikeOut)
        format_set_font_strikeout(f);
    if (key.underline)
        format_set_underline(f, LXW_UNDERLINE_SINGLE);
    if (key.color)
        format_set_font_color(f, key.color);
    if (key.align != LXW_ALIGN_NONE)
        format_set_align(f, uint8_t(key.align));
    if (key.wrap)
        format_set_text_wrap(f);
    if (key.bottomBorder) {
        format_set_bottom(f, LXW_BORDER_THIN);
        format_set_bottom_color(f, LXW_COLOR_BLACK);
    }
    if (key.topBorder) {
        format_set_top(f, LXW_BORDER_THIN);
        format_set_top_color(f, LXW_COLOR_BLACK);
    }
    if (key.numberFormat)
        format_set_num_format(f, key.numberFormat);
    m_formats.insert(text, f);
    return f;
}

// Returns false, with nothing changed, when the user declines to replace an existing file. The
// question comes before an earlier workbook is discarded. Without WarmRewrite no question is
// asked.
bool TLineReportXlsWriter::Open()
{
    TCustomLineReport &report = Report();
    const QString fileName = report.ExportFileSettings().FileName();
    if (report.ExportFileSettings().WarmRewrite && QFileInfo::exists(fileName) && !ConfirmReplaceFile(fileName))
        return false;
    if (m_workbook) {
        lxw_workbook_free(m_workbook);
        m_workbook = nullptr;
    }
    const QByteArray name = QFile::encodeName(fileName);
    const QByteArray tmp = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options options {};
    // In this mode the library keeps only the current row, so rows must be written from top to
    // bottom; a cell for an earlier row would be lost.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char *>(tmp.constData());
    m_workbook = workbook_new_opt(name.constData(), &options);
    if (!m_workbook)
        raiseXls(LXW_ERROR_MEMORY_MALLOC_FAILED, fileName);
    // The cached pointers belonged to the previous workbook, so they must go before the titles ask
    // for formats.
    m_formats.clear();
    m_sheetIndex = 0;
    m_row = 0;
    addSheet();
    report.ShowProgressWindow();
    // Two visible titles take rows 1 and 2, row 3 stays empty and the column titles take row 4;
    // the first detail line lands on row 5.
    writeTitles();
    writeColumnTitles();
    return true;
}

void TLineReportXlsWriter::addSheet()
{
    m_sheet = workbook_add_worksheet(m_workbook, nullptr);
    if (!m_sheet)
        raiseXls(LXW_ERROR_MEMORY_MALLOC_FAILED, Report().ExportFileSettings().FileName());
}

// Row 65531 is the last one used: the step to 65532 opens a new sheet instead. On return m_row is
// the row to fill, on whichever sheet is now current, so callers must read m_row and m_sheet after
// this call.
void TLineReportXlsWriter::NextSheetRow()
{
    ++m_row;
    if (m_row < XlsRowsPerSheet)
        return;
    ++m_sheetIndex;
    addSheet();
    // Has to be reset before the headings, which advance through this same method and would
    // otherwise open yet another sheet.
    m_row = 0;
    writeColumnTitles();
    writeTitles();
    // The headings end on their empty row; this steps past it to the row the caller asked for.
    // With two titles: column titles on 1, titles on 2 and 3, empty row 4, caller's row 5.
    ++m_row;
}

void TLineReportXlsWriter::writeTitles()
{
    TCustomLineReport &report = Report();
    for (int i = 0; i < report.TitlesCount(); ++i) {
        const TLineReportTitle &title = report.Titles(i);
        if (!title.Visible)
            continue;
        NextSheetRow();
        const QFont font = title.Font();
        FormatKey key = FormatKey::fromFont(font);
        worksheet_write_string(m_sheet, lxw_row_t(m_row - 1), 0, title.Caption.toUtf8().constData(), format(key));
    }
    // Leaves an empty row after the titles, also when none is visible.
    NextSheetRow();
}

void TLineReportXlsWriter::writeColumnTitles()
{
    TCustomLineReport &report = Report();
    NextSheetRow();
    // Twice the default height gives a wrapped caption room for two lines. Row heights and column
    // widths belong to a sheet, so they are set again on each new one.
    worksheet_set_row(m_sheet, lxw_row_t(m_row - 1), 2 * LXW_DEF_ROW_HEIGHT, nullptr);
    for (int i = 0; i < report.ColumnCount(); ++i) {
        TLineReportCol &column = *report.GetColumn(i);
        // A column without a width keeps the sheet's default: a width of 0
        // would hide it.
        if (column.Width() > 0)
            worksheet_set_column_pixels(m_sheet, lxw_col_t(i), lxw_col_t(i), uint32_t(column.Width()), nullptr);
        QString caption = column.Title().Caption();
        caption.replace(QLatin1String("\r\n"), QLatin1String(" "));
        FormatKey key = FormatKey::fromFont(column.Title().Font());
        key.color = 0;
        key.align = xlsAlign(column.Title().Alignment());
        key.wrap = true;
        key.bottomBorder = true;
        worksheet_write_string(m_sheet, lxw_row_t(m_row - 1), lxw_col_t(i), caption.toUtf8().constData(), format(key));
    }
}

// The only step that moves to a new row for a line; the write methods fill the current one, so a
// second write without this call would overwrite its cells.
void TLineReportXlsWriter::StartLine(TLineKind kind, TLineBandStyle)
{
    NextSheetRow();
    // A band line follows one empty row.
    if (kind == TLineKind::Band)
        NextSheetRow();
}

// Writes one column's value into the current row by its content type. An unfilled column leaves
// its cell untouched, without even the total border.
void TLineReportXlsWriter::writeValue(int columnIndex, const TLineReportCol &column, bool totalBorder)
{
    if (!column.Filled)
        return;
    const lxw_row_t row = lxw_row_t(m_row - 1);
    const lxw_col_t col = lxw_col_t(columnIndex);
    FormatKey key;
    key.topBorder = totalBorder;
    // A null format means the workbook's default look.
    lxw_format *plain = totalBorder ? format(key) : nullptr;
    switch (column.ContentsType()) {
    case TLineContentsType::ctString:
        worksheet_write_string(m_sheet, row, col, column.ValueString().toUtf8().constData(), plain);
        break;
    case TLineContentsType::ctInteger:
        worksheet_write_number(m_sheet, row, col, double(column.ValueInteger()), plain);
        break;
    case TLineContentsType::ctFloat:
        worksheet_write_number(m_sheet, row, col, column.ValueFloat(), plain);
        break;
    case TLineContentsType::ctCurrency:
    case TLineContentsType::ctBCD:
        worksheet_write_number(m_sheet, row, col, column.ValueCurrency().toDouble(), plain);
        break;
    case TLineContentsType::ctDate:
    case TLineContentsType::ctDateTime: {
        const QDateTime value = column.ValueDateTime();
        // An invalid date leaves the cell empty.
        if (!value.isValid())
            break;
        // The number format joins the key here, so a date cell needs its own format; the key still
        // carries the total border. With ctDate, a time of day stays in the cell's value and is
        // merely not displayed.
        key.numberFormat = column.ContentsType() == TLineContentsType::ctDate ? xlsDateFormat : xlsDateTimeFormat;
        const QDate d = value.date();
        const QTime t = value.time();
        // Milliseconds become a fraction of the second: 30 s and 250 ms give 30.25.
        lxw_datetime dt {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
        worksheet_write_datetime(m_sheet, row, col, &dt, format(key));
        break;
    }
    // These go in as the text of the line, so the sheet does not treat them as numbers.
    case TLineContentsType::ctBoolean:
    case TLineContentsType::ctLargeInt:
        worksheet_write_string(m_sheet, row, col, column.LineText().toUtf8().constData(), plain);
        break;
    }
}

void TLineReportXlsWriter::WriteDetail()
{
    TCustomLineReport &report = Report();
    for (int i = 0; i < report.ColumnCount(); ++i)
        writeValue(i, *report.GetColumn(i), false);
}

// The band's text takes the first cell, so the values start at column 1 and a value of report
// column 0 is not written on a band line.
void TLineReportXlsWriter::WriteBand(TLineReportBand &band)
{
    TCustomLineReport &report = Report();
    const FormatKey key = FormatKey::fromFont(band.Font());
    worksheet_write_string(m_sheet, lxw_row_t(m_row - 1), 0, band.Text.toUtf8().constData(), format(key));
    // The line above totals is drawn as a top border on summary cells only, and not at all when
    // the report prints just its totals.
    const bool totalBorders = band.UnderlineStyle == TReportEngineUnderlineStyle::usTotal && !report.TotalsOnly;
    for (int i = 1; i < report.ColumnCount(); ++i) {
        TLineReportCol &column = *report.GetColumn(i);
        writeValue(i, column, totalBorders && column.Summary != TLineSummaryOperation::soNone);
    }
}

void TLineReportXlsWriter::Finish()
{
    if (!m_workbook)
        return;
    // workbook_close frees the workbook even when it fails. Clearing the members first keeps the
    // destructor from freeing it again after an error, and makes a second Finish do nothing.
    lxw_workbook *workbook = m_workbook;
    m_workbook = nullptr;
    m_sheet = nullptr;
    // The library writes the file by its name and keeps the mode of one
    // that is there: made the owner's only first.
    preparePrivateFile(Report().ExportFileSettings().FileName());
    const lxw_error error = workbook_close(workbook);
    if (error != LXW_NO_ERROR)
        raiseXls(error, Report().ExportFileSettings().FileName());
}

QString TLineReportXlsWriter::TargetName() const
{
    return Report().ExportFileSettings().FileName();
}

QString LastExportFolder()
{
    return TfwApplicationRegistry(exportKey).ReadString(QStringLiteral("Carpeta"), QString());
}

void StoreLastExportFolder(const QString &fileName)
{
    // Only the folder is kept: /data/out/list.xlsx stores /data/out. A relative name is resolved
    // against the current directory.
    TfwApplicationRegistry(exportKey).WriteString(QStringLiteral("Carpeta"), QFileInfo(fileName).absolutePath());
}

} // namespace talvo::reports
