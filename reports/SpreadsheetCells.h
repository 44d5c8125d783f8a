#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace talvo::reports {

// A workbook of one sheet written cell by cell (.xlsx, libxlsxwriter), for
// the files whose columns the program fixes (packing lists). Rows and
// columns count from 0. A date-time cell holds the date, the time or both
// as the value has them; a null one is the number 0. Save raises
// MessageError when the file cannot be written; nothing is written before.
class TSpreadsheetCells final {
public:
    explicit TSpreadsheetCells(const QString &fileName);
    ~TSpreadsheetCells();
    TSpreadsheetCells(const TSpreadsheetCells &) = delete;
    TSpreadsheetCells &operator=(const TSpreadsheetCells &) = delete;

    void WriteText(int row, int column, const QString &text);
    void WriteNumber(int row, int column, double value);
    void WriteDateTime(int row, int column, const QDateTime &value);
    void Save();

private:
    lxw_format *dateFormat(const char *numberFormat);

    QString m_fileName;
    lxw_workbook *m_workbook = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    QHash<QByteArray, lxw_format *> m_formats;
};

} // namespace talvo::reports
