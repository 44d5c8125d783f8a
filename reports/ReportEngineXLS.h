#pragma once

#include <QHash>
#include <QString>

#include "reports/ReportEngineOutput.h"

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace talvo::reports {

class TLineReportCol;

// The spreadsheet of roXLS, an .xlsx workbook written in constant memory:
// each row goes to disk once the next one starts. A sheet holds at most
// XlsRowsPerSheet - 1 rows; the next sheet starts with the column titles and
// the titles again. Band lines follow an empty row.
class TLineReportXlsWriter final : public TLineReportWriter {
public:
    static constexpr int XlsRowsPerSheet = 65532;

    explicit TLineReportXlsWriter(TCustomLineReport &report);
    ~TLineReportXlsWriter() override;

    bool Open() override;
    void StartLine(TLineKind kind, TLineBandStyle bandStyle) override;
    void WriteBlank() override { }
    void WriteDetail() override;
    void WriteBand(TLineReportBand &band) override;
    void Finish() override;
    QString TargetName() const override;

    // Advances to the next row, starting a new sheet when this one is full.
    void NextSheetRow();
    int SheetIndex() const { return m_sheetIndex; }
    int Row() const { return m_row; }

private:
    struct FormatKey;
    lxw_format *format(const FormatKey &key);
    void addSheet();
    void writeTitles();
    void writeColumnTitles();
    void writeValue(int columnIndex, const TLineReportCol &column, bool totalBorder);

    lxw_workbook *m_workbook = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    int m_sheetIndex = 0;
    int m_row = 0; // 1 is the sheet's first row
    QHash<QString, lxw_format *> m_formats;
};

// The folder of the last export ("Carpeta" under
// "\Software\TALVO\TALVOSQL\Exportar"), and storing the folder of a chosen file.
QString LastExportFolder();
void StoreLastExportFolder(const QString &fileName);

} // namespace talvo::reports
