#include "workorders/ui/kvOT002I.h"

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "workorders/dmOT.h"
#include "workorders/kvOT002I.h"

namespace talvo::workorders {

namespace {

void setOrderPrintout(TfwModulePageReport &window, const QString &caption, quint8 mode)
{
    window.SetModuleCaption(caption);
    auto report
        = reports::TfwQueryPageReport::Create<kvOT002I::TqrReport>(SessionConnection, SessionContext(), nullptr);
    report->SetOrderClass(otcOrden);
    report->PrintMode = mode;
    report->SetDocumentTitle(caption);
    window.SetReport(std::move(report));
}

} // namespace

void TkvOT002I::mfOnCreate()
{
    TfwModulePageReport::mfOnCreate();
    setOrderPrintout(*this, QStringLiteral("Imprimir OT"), kvOT002I::pmOrden);
}

void TkvOT002I::AfterRunReport()
{
    TfwModulePageReport::AfterRunReport();
    closeAfterPrint();
}

void TkvOT002IE::mfOnCreate()
{
    TfwModulePageReport::mfOnCreate();
    setOrderPrintout(*this, QStringLiteral("Imprimir Hoja Entrega"), kvOT002I::pmHojaEntrega);
}

void TkvOT002IE::AfterRunReport()
{
    TfwModulePageReport::AfterRunReport();
    closeAfterPrint();
}

} // namespace talvo::workorders
