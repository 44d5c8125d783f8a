#pragma once

#include <QChar>
#include <QString>
#include <memory>

#include "reports/ReportEngineOutput.h"

namespace talvo {
class TfwTextFile;
}

namespace talvo::reports {

class TLineReportCol;

// The delimited text file of roExport: CR LF lines in the ANSI code page
// (windows-1252), every value followed by the delimiter, nothing quoted.
class TLineReportTextWriter final : public TLineReportWriter {
public:
    explicit TLineReportTextWriter(TCustomLineReport &report);
    ~TLineReportTextWriter() override;

    bool Open() override;
    void StartLine(TLineKind kind, TLineBandStyle bandStyle) override;
    void WriteBlank() override;
    void WriteDetail() override;
    void WriteBand(TLineReportBand &band) override;
    void Finish() override;
    QString TargetName() const override;

    // The text of a value in the file: the display text with `Formated`,
    // else the raw one (amounts "1234,5", dates "dd-mm-yyyy"); empty for a
    // column without value.
    static QString ValueText(const TLineReportCol &column, bool formatted, bool summary);
    // The same with the decimal character of the numbers replaced by
    // `decimalChar` when that is set.
    static QString ValueText(const TLineReportCol &column, bool formatted, bool summary, QChar decimalChar);

private:
    void writeTitles();
    void writeColumnTitles();
    void post();

    std::unique_ptr<TfwTextFile> m_file;
    QChar m_delimiter;
};

} // namespace talvo::reports
