#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>

#include "framework/data/fwContext.h"
#include "framework/data/fwRuleNotes.h"
#include "platform/core/Currency.h"

// Punches corrected and reviewed by hand, without a screen: the punch card's
// rules (who may create a punch, the question before a change, the start
// typed in part, the end and hours kept in step, the order, production order
// and task checked), the anomaly choices of the punch search and the
// punches and totals of one work order.
namespace talvo {
class TfwConnection;
class TdcOrdenesProduccionCab;
namespace hr {
class TdcRHEmpleados;
}
} // namespace talvo

namespace talvo::workorders {

class TdcOTMarcajes;
class TdcOTOrdenCab;
class TdcOTOrdenLin;

// The start as typed through the mask "90/00/0000 99:99:99": blank gives an
// empty text (the field is cleared); a date without time, with the hour
// only or without seconds is completed with zeros.
QString CompleteStartText(const QString &typed);

// The punch card ("Marcaje", TkvOT044).
class TpcOT044 : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TpcOT044)
public:
    TpcOT044(QObject *owner, TfwConnection *connection, const TfwContext &context);
    ~TpcOT044() override;

    // The work order of every punch created here (empty: none).
    QString PresetOT;
    // Whether the card opens on a new punch.
    bool NewPunch = false;
    // The user's restricted-area right (none: he lacks it).
    std::function<bool()> RestrictedAreaRight;
    // The question before a change or a delete (none: answered No).
    TfwAsk Ask;

    TdcOTMarcajes *Punches() const { return m_punches; }
    TdcOTOrdenCab *Order() const { return m_order; }

    // A new punch, or the punch of `key` (Operario, FechaInicio).
    void Load(const QVariant &key);

    static const QString NoRightText;
    static const QString ConfirmChangeText;
    static const QString ZeroHoursText;
    static QString MissingTaskText(const QString &tarea);

private:
    void install();
    void timesChanged();
    void hoursChanged();

    TfwConnection *m_connection = nullptr;
    TfwContext m_context;
    TdcOTMarcajes *m_punches = nullptr;
    hr::TdcRHEmpleados *m_employees = nullptr;
    TdcOTOrdenCab *m_order = nullptr;
    TdcOTOrdenLin *m_lines = nullptr;
    TdcOrdenesProduccionCab *m_productionOrder = nullptr;
    bool m_inStep = false;
};

// The anomaly choices of the punch search ("Bucar Marcajes").
QStringList PunchAnomalyChoices();
// A preset filter of the punch report: a field (of a table, or none for a
// calculated column) with its expression (empty: shown, not restricting).
struct TPunchReportFilter {
    QString Table = {};
    QString Field = {};
    QString Expression = {};
    bool operator==(const TPunchReportFilter &) const = default;
};
// The filters of choice `index`; none for another value.
QList<TPunchReportFilter> PunchAnomalyFilters(int index);

// The task of a summary row of an order's punches: null description or
// type match punches whose own are null.
struct TPunchTaskFilter {
    QVariant Tarea = {};
    QVariant DescripcionTarea = {};
    QVariant TipoTarea = {};
};
// Selects the punches of work order `ot` by FechaInicio, of one task when
// `task` is given.
void SelectOrderPunches(TdcOTMarcajes &punches, const QString &ot, const TPunchTaskFilter *task = nullptr);

// The totals bar of an order's punch summary: punched hours, operation
// hours and their difference ("#,##0.00;; ", zero blank).
QString PunchSummaryTotalsText(const Currency &punched, const Currency &operations);

} // namespace talvo::workorders
