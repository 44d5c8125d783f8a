#pragma once

#include <QList>
#include <QString>
#include <array>
#include <memory>

#include "framework/data/fwContext.h"
#include "platform/core/Currency.h"
#include "reports/fwQueryReport.h"

// The workshop's productivity and efficiency listings over the punches: per
// employee, the hours of every task type with the productive and
// unproductive totals; per employee and task type (or per work order), the
// punched hours against the hours invoiced on the orders, shared among the
// punches in proportion to their hours.
namespace talvo {
class TfwConnection;
class TfwQueryOrder;
} // namespace talvo

namespace talvo::workorders::kvOT050 {

// One column of the productivity report: a task type of the company, or
// "(Sin Motivo)" (empty code, productive) for punches without one.
struct TTaskTypeSlot {
    QString code = {};
    QString description = {};
    Currency hours = {};
    bool unproductive = false;
};

// Productive, unproductive and all hours of a line or a summary level.
struct TProductivitySums {
    Currency productive, unproductive, all;
};

// "Informe Productividad": one line per employee.
class TqrReport : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    explicit TqrReport(const TfwContext &context, QObject *owner = nullptr);
    ~TqrReport() override;

    // Every task type of the company in Grupo order (productive first), then
    // "(Sin Motivo)".
    void LoadTaskTypes();
    const QList<TTaskTypeSlot> &Slots() const { return m_slots; }
    // The first slot with that code; -1 for none.
    int FindTaskType(const QString &code) const;
    TProductivitySums LineSums() const;

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoAfterOpenQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *engine) override;
    void FilterRecord(const QVariant &keyValues, bool &reject) override;
    void AccumulateTotals() override;
    void ResetTotals(reports::TLineSummaryLevel level) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

private:
    TProductivitySums sumsAt(reports::TLineSummaryLevel level) const;

    TfwConnection *m_connection = nullptr;
    QList<TTaskTypeSlot> m_slots;
    std::array<TProductivitySums, 6> m_levels {};
    std::unique_ptr<TfwQueryOrder> m_viewOrder;
};

} // namespace talvo::workorders::kvOT050

namespace talvo::workorders::kvOT051 {

// The derived tables of the efficiency report, with the company written in:
// the invoiced hours and amounts per work order and task type (closed and
// historic orders only, unless `includeOpen`), and the punched hours per
// order and task type.
QString InvoicedHoursTable(int company, bool includeOpen);
QString PunchedHoursTable(int company);

// "Informe Eficiencia": one line per employee and task type.
class TqrInforme : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    explicit TqrInforme(const TfwContext &context, QObject *owner = nullptr);

    // "Incluir OT Pdtes. de Cerrar".
    bool IncludeOpenOrders() const;
    void SetIncludeOpenOrders(bool value);

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *engine) override;
    void AccumulateTotals() override;
    void ResetTotals(reports::TLineSummaryLevel level) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

protected:
    // The line's key columns (employee and task type; the detail: the order).
    virtual void setKey();

private:
    struct TLevel {
        Currency punched, invoiced;
    };
    Currency lineValue(const QString &name) const;

    TfwConnection *m_connection = nullptr;
    std::array<TLevel, 6> m_levels {};
};

// "Informe Eficiencia (Detalle)": one line per work order.
class TqrInformeDetalle : public TqrInforme {
    Q_OBJECT
public:
    explicit TqrInformeDetalle(const TfwContext &context, QObject *owner = nullptr);

    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

protected:
    void setKey() override;
};

} // namespace talvo::workorders::kvOT051

namespace talvo::workorders::kvOT032 {

// "Listado de Operaciones": the operations with their type's description;
// a line opens its operation's card.
class TqrReport : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    explicit TqrReport(const TfwContext &context, QObject *owner = nullptr);

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

private:
    TfwConnection *m_connection = nullptr;
};

} // namespace talvo::workorders::kvOT032
