/*
 * Builds a one-sheet workbook from cells addressed by zero-based row and column. The constructor
 * opens the workbook, the Write methods fill cells, and Save writes the file and gives up the
 * sheet, so all writing must come before it. An object destroyed without Save discards its cells.
 */
#include "reports/SpreadsheetCells.h"

#include <QDir>
#include <QFile>

#include <xlsxwriter.h>

#include "platform/core/MessageError.h"
#include "platform/core/PrivateFile.h"

namespace talvo::reports {

namespace {

[[noreturn]] void raiseCells(lxw_error error, const QString &fileName)
{
    throw MessageError(
        QStringLiteral("Error en la hoja de cálculo %1: %2").arg(fileName, QString::fromUtf8(lxw_strerror(error))));
}

} // namespace

TSpreadsheetCells::TSpreadsheetCells(const QString &fileName)
    : m_fileName(fileName)
{
    const QByteArray name = QFile::encodeName(fileName);
    const QByteArray tmp = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options options {};
    // Without constant_memory the cells stay in memory until Save and can be written in any order.
    options.tmpdir = const_cast<char *>(tmp.constData());
    m_workbook = workbook_new_opt(name.constData(), &options);
    if (!m_workbook)
        raiseCells(LXW_ERROR_MEMORY_MALLOC_FAILED, fileName);
    m_sheet = workbook_add_worksheet(m_workbook, nullptr);
    if (!m_sheet) {
        // A constructor that throws gets no destructor call, so the workbook is freed here.
        lxw_workbook_free(m_workbook);
        m_workbook = nullptr;
        raiseCells(LXW_ERROR_MEMORY_MALLOC_FAILED, fileName);
    }
}

TSpreadsheetCells::~TSpreadsheetCells()
{
    if (m_workbook)
        lxw_workbook_free(m_workbook);
}

// Keeps one format per number format text; the workbook owns them.
lxw_format *TSpreadsheetCells::dateFormat(const char *numberFormat)
{
    const QByteArray key(numberFormat);
    if (lxw_format *f = m_formats.value(key))
        return f;
    lxw_format *f = workbook_add_format(m_workbook);
    format_set_num_format(f, numberFormat);
    m_formats.insert(key, f);
    return f;
}

void TSpreadsheetCells::WriteText(int row, int column, const QString &text)
{
    if (text.isEmpty())
        return;
    worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(column), text.toUtf8().constData(), nullptr);
}

void TSpreadsheetCells::WriteNumber(int row, int column, double value)
{
    worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(column), value, nullptr);
}

void TSpreadsheetCells::WriteDateTime(int row, int column, const QDateTime &value)
{
    // An invalid value is written as a plain 0, not left empty.
    if (!value.isValid()) {
        WriteNumber(row, column, 0);
        return;
    }
    const QDate d = value.date();
    const QTime t = value.time();
    // The zero day holds a time alone; midnight a date alone.
    const bool timeOnly = d == QDate(1899, 12, 30);
    const bool dateOnly = t == QTime(0, 0);
    if (timeOnly && dateOnly) {
        WriteNumber(row, column, 0);
        return;
    }
    // 1899-12-30 08:15 shows as a time, 2024-03-05 00:00 as a date, and 2024-03-05 14:30 as both.
    const char *numberFormat = timeOnly ? "hh:mm:ss" : dateOnly ? "dd/mm/yyyy" : "dd/mm/yyyy hh:mm:ss";
    // A zero date tells the library to store only the fraction of the day: 08:15 becomes 0.34375.
    lxw_datetime dt {timeOnly ? 0 : d.year(), timeOnly ? 0 : d.month(), timeOnly ? 0 : d.day(), t.hour(), t.minute(),
        t.second() + t.msec() / 1000.0};
    worksheet_write_datetime(m_sheet, lxw_row_t(row), lxw_col_t(column), &dt, dateFormat(numberFormat));
}

void TSpreadsheetCells::Save()
{
    if (!m_workbook)
        return;
    // workbook_close frees the workbook even on failure, so the members are cleared first; a
    // second Save returns at once.
    lxw_workbook *workbook = m_workbook;
    m_workbook = nullptr;
    m_sheet = nullptr;
    // The library writes the file by its name and keeps the mode of one
    // that is there: made the owner's only first.
    preparePrivateFile(m_fileName);
    const lxw_error error = workbook_close(workbook);
    if (error != LXW_NO_ERROR)
        raiseCells(error, m_fileName);
}

} // namespace talvo::reports
