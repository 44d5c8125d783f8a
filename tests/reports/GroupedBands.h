#pragma once

#include <QString>

#include "reports/ReportEngine.h"

// The grouped layout the report tests and the report benchmarks share. Holds
// no GoogleTest, so a benchmark may include it.
namespace talvo::reports::test {

// A group on Zona with its footer "PieZona" (sl1), with twoLevels one on
// Cliente with "PieCliente" (sl2), and with withTotal the "TOTALES" band.
inline void AddZoneBands(TCustomLineReport &report, bool withTotal, bool twoLevels)
{
    TLineReportBand &zone = report.AddBand();
    zone.GroupBy = zone.GroupByShow = QStringLiteral("Zona");
    zone.FooterBand = QStringLiteral("PieZona");
    if (twoLevels) {
        TLineReportBand &customer = report.AddBand();
        customer.GroupBy = customer.GroupByShow = QStringLiteral("Cliente");
        customer.FooterBand = QStringLiteral("PieCliente");
    }
    TLineReportBand &zoneFooter = report.AddBand();
    zoneFooter.Name = QStringLiteral("PieZona");
    zoneFooter.SetStyle(TLineBandStyle::bsSummary);
    zoneFooter.SummaryLevel = TLineSummaryLevel::sl1;
    if (twoLevels) {
        TLineReportBand &customerFooter = report.AddBand();
        customerFooter.Name = QStringLiteral("PieCliente");
        customerFooter.SetStyle(TLineBandStyle::bsSummary);
        customerFooter.SummaryLevel = TLineSummaryLevel::sl2;
    }
    if (withTotal) {
        TLineReportBand &total = report.AddBand();
        total.SetStyle(TLineBandStyle::bsSummaryEndReport);
        total.Caption = QStringLiteral("TOTALES");
    }
}

} // namespace talvo::reports::test
