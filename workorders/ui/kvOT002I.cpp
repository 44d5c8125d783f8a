/*
 * Binds one report type, TqrReport, to four printout windows that differ only in caption, document
 * class and print mode. Each mfOnCreate runs the base creation first and then the binding; once
 * the report has run, AfterRunReport closes the window.
 */
#include "workorders/ui/kvOT002I.h"

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "workorders/dmOT.h"
#include "workorders/kvOT002I.h"

namespace talvo::workorders {

void BindWorkshopPrintout(TfwModulePageReport &window, const QString &caption, int clase, quint8 mode)
{
    window.SetModuleCaption(caption);
    auto report
        = reports::TfwQueryPageReport::Create<kvOT002I::TqrReport>(SessionConnection, SessionContext(), nullptr);
    report->SetOrderClass(clase);
    report->PrintMode = mode;
    report->SetDocumentTitle(caption);
    // Ownership passes to the window here, so class, mode and title are set beforehand; the local
    // pointer is empty afterwards.
    window.SetReport(std::move(report));
}

namespace {

void setOrderPrintout(TfwModulePageReport &window, const QString &caption, quint8 mode)
{
    BindWorkshopPrintout(window, caption, otcOrden, mode);
}

} // namespace

// The inherited step runs before the window is asked to close.
void TkvOTPrintout::AfterRunReport()
{
    TfwModulePageReport::AfterRunReport();
    closeAfterPrint();
}

void TkvOT002I::mfOnCreate()
{
    TkvOTPrintout::mfOnCreate();
    setOrderPrintout(*this, QStringLiteral("Imprimir OT"), kvOT002I::pmOrden);
}

void TkvOT002IE::mfOnCreate()
{
    TkvOTPrintout::mfOnCreate();
    setOrderPrintout(*this, QStringLiteral("Imprimir Hoja Entrega"), kvOT002I::pmHojaEntrega);
}

// Uses the same mode as the order printout; only the class, otcCita, tells the report them apart.
void TkvOT005I::mfOnCreate()
{
    TkvOTPrintout::mfOnCreate();
    BindWorkshopPrintout(*this, QStringLiteral("Imprimir Cita (OT)"), otcCita, kvOT002I::pmOrden);
}

void TkvOT015I::mfOnCreate()
{
    TkvOTPrintout::mfOnCreate();
    BindWorkshopPrintout(*this, QStringLiteral("Imprimir Presupuesto (OT)"), otcPresupuesto, kvOT002I::pmOrden);
}

} // namespace talvo::workorders
