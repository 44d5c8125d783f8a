#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

#include "customers/CRMActivityCard.h"
#include "customers/CustomersServices.h"

// The activity lists of a customer, project, document or work-order file:
// which master each list follows, which activities it shows and what a new
// activity takes from the master row. Masters of areas that register
// themselves later (work orders, rental, customs deposits, production) are
// made by class name from the registry those areas fill.
namespace talvo {

class TdcCRMActividades;
class TfwConnection;
class TfwDataComponent;
struct TfwContext;

// What a new activity of the list takes from its master row.
enum class TCRMListNewValues {
    Customer, // Cliente = Codigo
    Project, // Proyecto = Codigo, no customer
    SalesDocument, // the document's customer data, project, route and ship-to
    RentalContract, // as a sales document, without route
    WorkOrder, // the document's customer data and its file
    WorkOrderFile, // Cliente = the file's customer, Expediente = ID
    MasterCustomer, // Cliente = the master's customer column
};

struct TCRMActivityList {
    QString className = {};
    QString caption = {}; // "" for the work-order file list: by the company's word
    QString captionFields = {};
    QString masterClass = {};
    // The activities of the master row: activityField = masterField, or
    // VinculoTipo and VinculoDocumento = the master's number.
    QString activityField = {};
    QString masterField = {};
    int vinculoTipo = 0;
    bool integerNumber = false; // the number compared as an integer
    TCRMListNewValues newValues = TCRMListNewValues::Customer;
    QString customerField = {}; // MasterCustomer: the master's column
};

// The eleven lists, in the order the program registers them.
const QList<TCRMActivityList> &CRMActivityLists();
const TCRMActivityList *FindCRMActivityList(const QString &className);
QString CRMActivityListCaption(const TCRMActivityList &list, int otTipo);

// The list's activities of the master's current row, by start date,
// finished before pending on one date, then start hour.
QString CRMActivityListOrder();
bool SelectCRMListActivities(TdcCRMActividades &activities, const TCRMActivityList &list, TfwDataComponent &master);
// The values a new activity of the list gets (with the user's salesman and
// today's date).
TCRMNewActivity CRMListNewActivity(
    const TCRMActivityList &list, const TfwDataComponent &master, const QString &salesman, const QDate &today);
// Puts the activities on the latest one up to `today` (the first row when
// every one is later).
void GoToCurrentCRMActivity(TdcCRMActividades &activities, const QDate &today);
// Puts the activities on `numero`; false (and the current one, as above)
// when it is not among them.
bool GoToCRMActivity(TdcCRMActividades &activities, int numero, const QDate &today);

// The salesman's work list on a due date (no salesman: every salesman's):
// the activities still pending from before or on that day, and those
// finished during that day, by start date and hour.
bool SelectCRMPendingActivities(TdcCRMActividades &activities, const QString &salesman, const QDate &due);
bool SelectCRMFinishedActivities(TdcCRMActividades &activities, const QString &salesman, const QDate &due);

// The masters' registry (TCustomersServices::crmListMasters): a data
// component of `masterClass` on `connection`, working for `context`'s
// company.
void RegisterCRMListMaster(const QString &masterClass, TCRMListMasterFactory factory);
// Raises "No se encuentra la clase ..." for a class no area registered.
TfwDataComponent *CreateCRMListMaster(
    const QString &masterClass, QObject *owner, TfwConnection *connection, const TfwContext &context);
// The masters this library holds (customers, projects, sales documents,
// delivery notes, bills).
void RegisterCRMListMasters();

} // namespace talvo
