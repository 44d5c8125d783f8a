/*
 * Passes a grid's print settings on to a line report that this object owns. Each setter writes to
 * the report at once, and Execute runs it with what has been set by then. InstallGridLineReport
 * registers a factory that builds a new adapter on each call, so no settings carry over between
 * them.
 */
#include "reports/ui/ReportEngineGrid.h"

#include "framework/forms/ui/fwDBGrids.h"
#include "framework/util/fwServices.h"
#include "platform/dataset/core/DataSource.h"
#include "reports/ReportEngine.h"

namespace talvo::reports {

namespace {
// Left alignment is also the result for any value without a case of its own.
TAlignment engineAlignment(TColumnTitle::TAlignment a)
{
    switch (a) {
    case TColumnTitle::taRightJustify:
        return TAlignment::taRightJustify;
    case TColumnTitle::taCenter:
        return TAlignment::taCenter;
    default:
        return TAlignment::taLeftJustify;
    }
}
} // namespace

TGridLineReport::TGridLineReport()
    : m_report(std::make_unique<TLineReport>())
{
    m_report->SetOutput(TLineReportOutput::roPrinter);
    m_report->AskPrinter = true;
    // The grid's rows stay open for the user after printing.
    m_report->CloseDataSetAtEnd = false;
}

TGridLineReport::~TGridLineReport() = default;

void TGridLineReport::SetDataSource(dataset::DataSource *source)
{
    m_report->SetDataSource(source);
}

void TGridLineReport::SetFont(const QFont &font)
{
    m_report->SetFont(font);
}

void TGridLineReport::SetFontTitleCols(const QFont &font)
{
    m_report->SetFontTitleCols(font);
}

void TGridLineReport::SetReportTitle(const QString &title)
{
    m_report->ReportTitle = title;
}

void TGridLineReport::AddTitle(const TitleLine &line)
{
    TLineReportTitle &t = m_report->AddTitle();
    t.Caption = line.caption;
    t.Alignment = engineAlignment(line.alignment);
    // QFont() is the application's default font. A line carrying that font counts as having none,
    // and the title keeps the font AddTitle gave it.
    if (line.font != QFont())
        t.SetFont(line.font);
    if (line.companyLine) {
        t.PrintDate = true;
        t.PrintPageNumber = true;
    }
}

void TGridLineReport::AddColumn(const Column &column)
{
    TLineReportCol &c = m_report->AddColumn();
    c.SetFieldName(column.fieldName);
    c.Name = column.name;
    c.SetFont(column.font);
    c.SetColor(GridQColor(column.color));
    c.SetWidth(column.width);
    c.SetAlignment(engineAlignment(column.alignment));
    c.Title().SetAlignment(engineAlignment(column.titleAlignment));
    c.Title().SetCaption(column.titleCaption);
    c.Title().SetFont(column.titleFont);
    // The colour, the item list and the display format are set only when given; otherwise the
    // column keeps what AddColumn set up.
    if (column.titleColorSet)
        c.Title().SetColor(GridQColor(column.titleColor));
    if (!column.items.isEmpty())
        c.EnumList() = column.items;
    if (!column.displayFormat.isEmpty())
        c.SetDisplayFormat(column.displayFormat);
}

void TGridLineReport::SetDataFilter(std::function<bool(dataset::DataSet &)> filter)
{
    m_filter = std::move(filter);
    // An empty function must remove the hook, since calling an empty std::function throws.
    if (!m_filter) {
        m_report->OnDataFilter = nullptr;
        return;
    }
    // The hook captures this and reads m_filter on each call, so the report must not run after
    // this object is gone. Without a data set, accept stays as the engine passed it.
    m_report->OnDataFilter = [this](TCustomLineReport &r, bool &accept) {
        if (dataset::DataSet *ds = r.DataSet())
            accept = m_filter(*ds);
    };
}

void TGridLineReport::Execute()
{
    m_report->Execute();
}

void InstallGridLineReport()
{
    ReplaceService(
        &TfwServices::gridReportFactory, [] { return std::make_unique<TGridLineReport>(); }, "gridReportFactory");
}

} // namespace talvo::reports
