#pragma once

#include <QString>

#include "reports/ui/fwModulOptions.h"

// "Imprimir Extracto" / "Exportar Extracto a Excel": the period of the
// statement's lines to print or export as its grid shows them.
namespace talvo {

class TfwCustomDBGrid;
class TLDGExtractoReport;
namespace reports {
class TLineReport;
enum class TLineReportOutput : quint8;
} // namespace reports

class TkvLDG531P2 : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    using reports::TfwModuleOptionsForm::TfwModuleOptionsForm;

    // The statement's grid (its data set is the lines view) and caption.
    void SetGrid(TfwCustomDBGrid *grid, const QString &title);
    // Printer or spreadsheet file (any line-report output).
    void SetOutputKind(reports::TLineReportOutput kind);
    reports::TLineReportOutput Output() const { return m_output; }
    void SetPeriod(const QString &text);
    QString Period() const;
    // The file written without asking (the spreadsheet's name is asked for
    // when none is given).
    void SetFileName(const QString &name) { m_fileName = name; }

    // Builds the report from the grid and runs it for the period.
    void RunReport();
    TLDGExtractoReport *Printout() const { return m_printout; }
    void Execute() override;

protected:
    void mfOnCreate() override;

private:
    TfwCustomDBGrid *m_grid = nullptr;
    QString m_title;
    QString m_fileName;
    reports::TLineReportOutput m_output {};
    reports::TLineReport *m_report = nullptr;
    TLDGExtractoReport *m_printout = nullptr;
};

void RegisterStatementPrintWindow();

} // namespace talvo
