/*
 * Sets up the container deposit's print and listing windows, each pairing a caption with a report
 * built on the session's context. The movement prints share one report, created in their common
 * base, and differ here by caption alone. The statement likewise reuses the journal's report and
 * adds the filters packed in its link key just before it is shown.
 */
#include "customs/ui/GdaPrintWindows.h"

#include "customs/GdaReports.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwProcess.h"
#include "framework/util/fwClass.h"
#include "treasury/kvCA625.h"

namespace talvo::customs {

// Derived windows call this first and then set their own caption, so the one given here lasts only
// when the base is used directly.
void TkvGD031IBase::mfOnCreate()
{
    TfwModulePageReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Imprimir Movimiento GDA"));
    SetReport(reports::TfwQueryPageReport::Create<kvGD031IBase::TqrReport>(SessionContext()));
}

void TkvGD031MEI::mfOnCreate()
{
    TkvGD031IBase::mfOnCreate();
    SetModuleCaption(QStringLiteral("Imprimir Movimiento Entrada"));
}

void TkvGD031MSI::mfOnCreate()
{
    TkvGD031IBase::mfOnCreate();
    SetModuleCaption(QStringLiteral("Imprimir Movimiento Salida"));
}

void TkvGD031MSSI::mfOnCreate()
{
    TkvGD031IBase::mfOnCreate();
    SetModuleCaption(QStringLiteral("Imprimir Solicitud Salida"));
}

void TkvGD031MSIA::mfOnCreate()
{
    TkvGD031IBase::mfOnCreate();
    SetModuleCaption(QStringLiteral("Imprimir Albarán Salida"));
}

void TkvGD031MSRI::mfOnCreate()
{
    TkvGD031IBase::mfOnCreate();
    SetModuleCaption(QStringLiteral("Imprimir Movimiento Salida RPA"));
}

void TkvGD031MSRSI::mfOnCreate()
{
    TkvGD031IBase::mfOnCreate();
    SetModuleCaption(QStringLiteral("Imprimir Solicitud Salida RPA"));
}

void TkvGD031MERI::mfOnCreate()
{
    TkvGD031IBase::mfOnCreate();
    SetModuleCaption(QStringLiteral("Imprimir Movimiento Entrada RPA"));
}

void TkvGD031MERSI::mfOnCreate()
{
    TkvGD031IBase::mfOnCreate();
    SetModuleCaption(QStringLiteral("Imprimir Solicitud Entrada RPA"));
}

void TkvGD031MTI::mfOnCreate()
{
    TkvGD031IBase::mfOnCreate();
    SetModuleCaption(QStringLiteral("Imprimir Movimiento Traspaso"));
}

void TkvGD031IE::mfOnCreate()
{
    TfwModulePageLabels::mfOnCreate();
    SetModuleCaption(QStringLiteral("Etiquetas GDA"));
    SetReport(reports::TfwQueryPageReport::Create<kvGD031IE::TqrEntradasSalidasEtiquetas>(SessionContext()));
}

void TkvGD034::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Listado de Contenedores"));
    SetReport(new TqrGDAReport(SessionContext(), this));
}

void TkvGD037::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Diario de Movimientos GDA"));
    SetReport(new kvGD037::TqrConsultaMovimientos(SessionContext(), this));
}

// The report comes from the journal's setup, so only the caption is replaced.
void TkvGD037S::mfOnCreate()
{
    TkvGD037::mfOnCreate();
    SetModuleCaption(QStringLiteral("Extracto Movimientos GDA"));
}

// The opener must have put the filters into the link's key before the window is shown, because
// they are unpacked here. Each unpacked entry becomes one field filter of table, field and
// expression; a key that unpacks to none adds nothing to the journal's filters.
void TkvGD037S::BeforeShowModule()
{
    TkvGD037::BeforeShowModule();
    for (const treasury::TPresetFilter &f : treasury::PresetFiltersOf(Link()->KeyValue))
        FieldFilters()->Add(f.table, f.field, f.expression);
}

void TkvGD038::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Inventario"));
    SetReport(new kvGD038::TqrIventario(SessionContext(), this));
}

} // namespace talvo::customs
