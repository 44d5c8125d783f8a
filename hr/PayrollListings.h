#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "framework/data/fwFilterParser.h"
#include "reports/fwQueryReport.h"

// The payroll listings: payroll lines with their employee, employees with
// their amounts summed over a period, and the remittances' transfer lines.
namespace talvo {
class TfwConnection;
struct TfwContext;
} // namespace talvo

namespace talvo::hr {

// The payroll lines summed by employee for "#NOMINAS": the company's
// payrolls (the number only, as an integer), narrowed by the period the
// filter parser makes of `period` for the payroll's date; a text the parser
// refuses stops with its error. The typed text never reaches the SQL.
QString PayrollPeriodSubquery(int company, const QString &period);

// The thirteen summed amounts of "#NOMINAS", in their order.
extern const QStringList kPayrollPeriodAmounts;

} // namespace talvo::hr

namespace talvo::hr::kvPE153 {

// "Listado Nóminas": payroll lines with the payroll and the employee; a
// line opens its payroll.
class TqrNominas : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    explicit TqrNominas(const TfwContext &context, QObject *owner = nullptr);

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *report) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

private:
    TfwConnection *m_connection = nullptr;
};

} // namespace talvo::hr::kvPE153

namespace talvo::hr::kvPE154 {

// "Listado Nóminas": each employee with the amounts of its payroll lines
// over "Periodo Calculo"; a line opens the payroll lines of the employee.
class TqrNominas : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    explicit TqrNominas(const TfwContext &context, QObject *owner = nullptr);

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *report) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

    // Opens the payroll lines of an employee over the period typed (the
    // window's listing with its preset filters).
    std::function<void(int employee, const QString &period)> OpenEmployeeLines;

private:
    TfwConnection *m_connection = nullptr;
    int m_company = 0;
};

} // namespace talvo::hr::kvPE154

namespace talvo::hr::kvPE163 {

// "Listado Remesas Nóminas": the transfer lines with their remittance and
// employee; a line opens its remittance.
class TqrNominas : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    explicit TqrNominas(const TfwContext &context, QObject *owner = nullptr);

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *report) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

private:
    TfwConnection *m_connection = nullptr;
};

} // namespace talvo::hr::kvPE163
