#pragma once

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "reports/ui/fwModLRep.h"

namespace talvo::customers {

// Binds a listing of the customers' area to its window, on a connection of
// the window's own.
template<class Report> void BindOwnConnectionListing(reports::TfwModuleLinesReport &window, const QString &caption)
{
    window.SetModuleCaption(caption);
    auto *connection = new TfwConnection(&window);
    connection->Open();
    window.SetReport(new Report(connection, SessionContext(), &window));
}

} // namespace talvo::customers
