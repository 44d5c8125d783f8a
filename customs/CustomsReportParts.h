#pragma once

#include <QString>

#include "framework/data/fwDB.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwProcess.h"
#include "reports/fwQueryReport.h"

// What the area's listings share: their sources on one connection of the
// report's own, and the option "Solo Totales".
namespace talvo::customs {

// The report's sources, each on the report's own connection (opened with
// the first) under its table's name.
struct TReportSources {
    reports::TfwQueryLineReport &report;
    const TfwContext &context;
    TfwConnection *connection = nullptr;

    TfwConnection *Connection()
    {
        if (!connection) {
            connection = new TfwConnection(&report);
            connection->Open();
        }
        return connection;
    }
    template<class Dc> Dc *add(const QString &name, const QString &caption = QString())
    {
        auto *dc = TfwDataComponent::Create<Dc>(&report, name, Connection(), context);
        if (!caption.isEmpty())
            dc->Caption = caption;
        report.GetSources().Add(dc);
        return dc;
    }
};

inline void AddTotalsOnlyOption(reports::TfwQueryLineReport &report)
{
    report.Options()
        ->Add(QStringLiteral("Solo Totales"), QStringLiteral("SoloTotales"), TfwInputField::vtBoolean)
        ->SetValue(false);
}

// The total bands only when the option is set.
inline void ApplyTotalsOnly(reports::TfwQueryLineReport &report)
{
    const TfwInputField *f = report.Options()->FindField(QStringLiteral("SoloTotales"));
    report.SetTotalsOnly(f && f->GetValue().toBool());
}

} // namespace talvo::customs
