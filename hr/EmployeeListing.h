#pragma once

#include "reports/fwQueryReport.h"

// The employees listing: every employee with its work centre, department,
// schedule, inactivity cause and category; a line opens the employee card.
namespace talvo {
class TfwConnection;
struct TfwContext;
} // namespace talvo

namespace talvo::hr {
class TdcRHEmpleados;

// The employee's work centre, department, schedule, inactivity cause and
// category, left-joined to RHEmpleados as every listing of the area does.
void JoinEmployeeTables(TfwQueryMaker *maker);
} // namespace talvo::hr

namespace talvo::hr::kvPE020 {

class TqrEmpleados : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    explicit TqrEmpleados(const TfwContext &context, QObject *owner = nullptr);
    TdcRHEmpleados *Employees() const { return m_employees; }

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

private:
    TfwConnection *m_connection = nullptr;
    TdcRHEmpleados *m_employees = nullptr;
};

} // namespace talvo::hr::kvPE020
