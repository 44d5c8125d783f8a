#include "reports/ui/ReportsArea.h"

#include "framework/forms/ui/fwGridEditor.h"
#include "framework/data/fwSession.h"
#include "reports/PageFormatFunctions.h"
#include "reports/dmFormatosDocumentos.h"
#include "reports/ui/PageFormatDesign.h"
#include "reports/ui/ReportEngineGrid.h"
#include "reports/ui/ReportEngineProgressForm.h"
#include "reports/ui/ReportPreviewWindows.h"

namespace talvo::reports {

void RegisterArea()
{
    // Grids print through the line-report engine.
    InstallGridLineReport();
    // The engine's file and page writers, its progress window, printer dialog
    // and printers.
    InstallReportEngineWindows();
    // Page formats: the program's expression functions and the company's values.
    RegisterPageFormatFunctions([] { return int(CurrentCompany); });
    InstallPageFormatGlobals();
    // Their designer: the "Report" palette page, the expression builder and
    // the page reports' "design format".
    InstallPageFormatDesigner();
    RegisterReportPreviewWindows();
    RegisterLookUpListClass(QStringLiteral("TluFormatosDocumentosCab"), &TluFormatosDocumentosCab::staticMetaObject);
}

} // namespace talvo::reports
