#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <memory>

#include "framework/util/fwAreaServices.h"

class QObject;

// What the customers' logic calls but another area (or the customers' own
// registration) supplies; each member says who fills it and what it means
// while empty.
namespace talvo {

class ICRMWorkOrderFiles;
class TfwConnection;
class TfwDataComponent;
struct TfwContext;

// A CRM list's master: a data component of its class on `connection`,
// working for `context`'s company.
using TCRMListMasterFactory
    = std::function<TfwDataComponent *(QObject *owner, TfwConnection *connection, const TfwContext &context)>;

struct TCustomersServices {
    // The work-order area: the files an activity may name. Null: none, the
    // activity's file column is plain text.
    std::shared_ptr<ICRMWorkOrderFiles> crmWorkOrderFiles;
    // The customers' RegisterArea, from the installation before any
    // activity component defines its fields (CRMActividadesPorRuta):
    // activities carry the customer's route and ship-to address.
    bool crmActivitiesByRoute = false;
    // The CRM lists' masters by class name in upper case
    // (RegisterCRMListMaster): the customers' own and those other areas add.
    QHash<QString, TCRMListMasterFactory> crmListMasters;
};

using CustomersServices = TfwAreaServices<TCustomersServices>;

} // namespace talvo
