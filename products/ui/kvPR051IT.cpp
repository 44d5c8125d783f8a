/*
 * Sets up the two print windows around a single report class, with the commercial one building on
 * the technical one's set-up and then changing the titles.
 */
#include "products/ui/kvPR051IT.h"

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwSession.h"
#include "products/SheetPrints.h"

namespace talvo::kvPR051IT {

void TkvPR051IT::mfOnCreate()
{
    TfwModulePageReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Imprimir Ficha Técnica"));
    auto report = reports::TfwQueryPageReport::Create<TqrReport>(nullptr, SessionConnection, SessionContext());
    // The raw pointer is taken before std::move empties the owning one; AfterLoadView still needs
    // it once the base window holds the report.
    m_report = report.get();
    m_report->ReportCaption = ModuleCaption();
    m_report->SetTranslateTexts(true);
    SetReport(std::move(report));
}

void TkvPR051IT::AfterLoadView()
{
    TfwModulePageReport::AfterLoadView();
    // A batch belongs to one print, not to the format.
    if (TfwInputField *batch = m_report->Options().FindField(QStringLiteral("Lote")))
        batch->SetValue(QString());
}

void TkvPR051IC::mfOnCreate()
{
    TkvPR051IT::mfOnCreate();
    SetModuleCaption(QStringLiteral("Imprimir Ficha Comercial"));
    // Report() has something to return only because the base call above has already handed the
    // report over.
    Report()->SetDocumentTitle(ModuleCaption());
}

} // namespace talvo::kvPR051IT
