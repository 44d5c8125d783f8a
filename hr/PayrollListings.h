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

namespace talvo::hr {

// What the payroll listings share: the employee and its small tables among
// the sources (after a document's header and lines, joined by Numero, the
// line's CodEmpleado to the employee), "Solo Totales", and a line opening
// the window of its key.
class TqrPayrollListing : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *report) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

protected:
    // `header` and `lines` are the document's tables; empty: the employees
    // alone. The key is `keyTable`.Numero, or RHEmpleados.Codigo.
    TqrPayrollListing(
        QObject *owner, const QString &title, const QString &header, const QString &lines, const QString &drillClass);
    TfwConnection *Connection() const { return m_connection; }
    // The sources after the document's own: the employee and its tables.
    void AddEmployeeSources(const TfwContext &context);
    // Opens the window of a line's key; the base opens drillClass on it.
    virtual void OpenKey(int key);

private:
    TfwConnection *m_connection = nullptr;
    QString m_header;
    QString m_lines;
    QString m_drillClass;
};

} // namespace talvo::hr

namespace talvo::hr::kvPE153 {

// "Listado Nóminas": payroll lines with the payroll and the employee; a
// line opens its payroll.
class TqrNominas : public TqrPayrollListing {
    Q_OBJECT
public:
    explicit TqrNominas(const TfwContext &context, QObject *owner = nullptr);
};

} // namespace talvo::hr::kvPE153

namespace talvo::hr::kvPE154 {

// "Listado Nóminas": each employee with the amounts of its payroll lines
// over "Periodo Calculo"; a line opens the payroll lines of the employee.
class TqrNominas : public TqrPayrollListing {
    Q_OBJECT
public:
    explicit TqrNominas(const TfwContext &context, QObject *owner = nullptr);

    void DoSetupQuery(TfwQueryMaker *maker) override;

    // Opens the payroll lines of an employee over the period typed (the
    // window's listing with its preset filters).
    std::function<void(int employee, const QString &period)> OpenEmployeeLines;

protected:
    void OpenKey(int key) override;

private:
    int m_company = 0;
};

} // namespace talvo::hr::kvPE154

namespace talvo::hr::kvPE163 {

// "Listado Remesas Nóminas": the transfer lines with their remittance and
// employee; a line opens its remittance.
class TqrNominas : public TqrPayrollListing {
    Q_OBJECT
public:
    explicit TqrNominas(const TfwContext &context, QObject *owner = nullptr);
};

} // namespace talvo::hr::kvPE163
