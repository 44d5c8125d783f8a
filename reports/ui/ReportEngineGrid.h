#pragma once

#include <memory>

// First: fwGrids.h returns its data source through a QPointer inline, which
// needs the complete class.
#include "platform/dataset/core/DataSource.h"

#include "framework/forms/ui/fwGrids.h"

namespace talvo::reports {

class TLineReport;

// A grid printed through a line report: the grid panel fills it through the
// framework's interface, the engine prints it.
class TGridLineReport final : public IfwGridLineReport {
public:
    TGridLineReport();
    ~TGridLineReport() override;

    void SetDataSource(dataset::DataSource *source) override;
    void SetFont(const QFont &font) override;
    void SetFontTitleCols(const QFont &font) override;
    void SetReportTitle(const QString &title) override;
    void AddTitle(const TitleLine &line) override;
    void AddColumn(const Column &column) override;
    void SetDataFilter(std::function<bool(dataset::DataSet &)> filter) override;
    void Execute() override;

    TLineReport &Report() const { return *m_report; }

private:
    std::unique_ptr<TLineReport> m_report;
    std::function<bool(dataset::DataSet &)> m_filter;
};

// Makes the grid panels print through the engine.
void InstallGridLineReport();

} // namespace talvo::reports
