#pragma once

#include <functional>
#include <memory>

#include "reports/ReportsServices.h"

// The page report that supplies the data sets of each kind of document
// layout (`TipoDoc` of the print formats) to the layout designer. The
// reports belong to the areas that print those documents; each area
// registers its own kinds at start.
namespace talvo::reports {

// The maker of the kind, kept in the reports' services; an empty one forgets
// the kind.
void RegisterDocumentFormatReport(int documentType, TDocumentFormatReportMaker maker);
// The report of the kind on the connection, working for `context`'s
// company; none for a kind nobody registered.
std::unique_ptr<TfwQueryPageReport> MakeDocumentFormatReport(
    int documentType, TfwConnection *connection, const TfwContext &context);

} // namespace talvo::reports
