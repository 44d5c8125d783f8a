#pragma once

#include <functional>
#include <memory>

// The page report that supplies the data sets of each kind of document
// layout (`TipoDoc` of the print formats) to the layout designer. The
// reports belong to the areas that print those documents; each area
// registers its own kinds at start.
namespace talvo {
class TfwConnection;
struct TfwContext;
} // namespace talvo

namespace talvo::reports {

class TfwQueryPageReport;

using TDocumentFormatReportMaker
    = std::function<std::unique_ptr<TfwQueryPageReport>(TfwConnection *connection, const TfwContext &context)>;

// The maker of the kind; an empty one forgets the kind.
void RegisterDocumentFormatReport(int documentType, TDocumentFormatReportMaker maker);
// The report of the kind on the connection, for the context's company;
// none for a kind nobody registered.
std::unique_ptr<TfwQueryPageReport> MakeDocumentFormatReport(
    int documentType, TfwConnection *connection, const TfwContext &context);

} // namespace talvo::reports
