#pragma once

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

#include "customers/CustomerExplorer.h"
#include "masterdata/CounterCodes.h"

// The project card's rules without its window: the automatic code from the
// projects' counter (given back when it is not kept), a typed code moving
// to that project, the customer's checks and the copy of its address, the
// dates the state fills, the state bar, and the preset filters of the
// windows the card opens on its project.
namespace talvo {
class TdcClientes;
class TdcContadores;
class TdcProyectos;
class TfwConnection;
} // namespace talvo

namespace talvo::workorders {

inline constexpr int kProjectCounter = ccProyecto;

class TProjectCardRules : public QObject {
    Q_OBJECT
public:
    // `today` none: the system date.
    TProjectCardRules(TdcProyectos *projects, TfwConnection *connection, std::function<QDate()> today = {});
    ~TProjectCardRules() override;

    // Hooks the new-record, after-post, after-cancel and before-delete
    // events and the rules of `Cliente` (validate, change) and `Estado`
    // (change).
    void Attach();

    TdcProyectos *Projects() const { return m_projects; }
    // The project's customer, read only (opened on first use).
    TdcClientes *Customers();
    bool CodeAssigned() const { return m_assigned; }
    QString AssignedCode() const { return m_code; }

    // While inserting: the counter's next code into `Codigo` (a code given
    // before goes back to the counter first).
    void AssignCode();
    // The assigned code back to the counter after a cancel, or after a post
    // that kept another code (only while it is still the counter's last).
    void ReleaseCode(bool afterPost);
    // A typed `Codigo`: on a saved project the edit is cancelled and the
    // typed project selected, or the warning text is given back; while
    // inserting an existing code cancels the insert and selects it.
    QString CodeChanged(const QString &typed);
    static QString MissingCodeWarning(const QString &code);

    bool SelectProject(const QString &code);
    // Selects the project's customer; with `copy` its twelve address
    // columns overwrite the project's.
    void CustomerChanged(bool copy);
    // A `Cliente` that does not exist or may not take documents is refused.
    void ValidateCustomer(int code);
    // Active fills an empty start date, finished an empty end date, today.
    void StateChanged();
    // "FINALIZADO " for a finished project, else empty.
    QString StateBarText() const;

private:
    QDate today() const;

    TdcProyectos *m_projects;
    TfwConnection *m_connection;
    std::function<QDate()> m_today;
    TdcContadores *m_counters = nullptr;
    TdcProyectos *m_probe = nullptr;
    TdcClientes *m_customers = nullptr;
    QString m_code;
    bool m_assigned = false;
    bool m_assigning = false;
};

// The project columns a customer's columns go to, in the card's order.
struct TProjectCustomerColumn {
    const char *Project;
    const char *Customer;
};
const QList<TProjectCustomerColumn> &ProjectCustomerColumns();

using TProjectFilter = customers::TCustomerExplorerFieldFilter;

// "Pedidos..." and "Presupuestos...": the sales documents of the project.
QList<TProjectFilter> ProjectSalesDocumentFilters(const QString &codigo);
// "Cuadrar Traspasos...": the project's movements in its warehouse.
QList<TProjectFilter> ProjectTransferFilters(const QString &codigo, const QString &almacen);
// "Facturar": the project's delivery notes; billed by certification, only
// those flagged for it.
QList<TProjectFilter> ProjectInvoicingFilters(const QString &codigo, int metodoFacturacion);
// The linked-files folder of a project.
QString ProjectLinkedFolder(const QString &codigo);

} // namespace talvo::workorders
