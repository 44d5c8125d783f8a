/*
 * Gives the rental listings their captions and reports, and enters them and the finders in the
 * module registry. Each mfOnCreate keeps one order: the base's own set-up, the caption, then a new
 * report handed over through SetReport. The "Directo" classes inherit that set-up unchanged and
 * differ in class name and access rule. Other windows open these by name, so
 * RegisterRentalReportWindows has to run before the first of them is asked for.
 */
#include "rental/ui/RentalReportWindows.h"

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwClass.h"
#include "rental/RentalReports.h"
#include "rental/RentalStatistics.h"
#include "rental/ui/RentalFindWindows.h"

namespace talvo::rental {

// TkvAL014Directo inherits this method, so a change here reaches both the menu's window and the
// one opened with preset filters.
void TkvAL014::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Histórico Movimientos Alquiler"));
    SetReport(new kvAL014::TqrLineReport(SessionContext(), this));
}

void TkvAL305::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Listado Contratos Alquiler"));
    // The flag is what sets this listing apart: TkvAL306 and TkvAL307 build the same report class
    // with true.
    SetReport(new TqrALContratos(SessionContext(), false, this));
}

void TkvAL306::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Listado Productos Alquilados"));
    SetReport(new TqrALContratos(SessionContext(), true, this));
}

void TkvAL307::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Listado Productos Alquilados por Cliente"));
    SetReport(new TqrALContratos(SessionContext(), true, this));
}

void TkvAL013::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Revisiones Productos Alquiler"));
    // The only report here that is also given a connection, the session's; the others get just the
    // context and the window, plus a flag for TqrALContratos.
    SetReport(new TqrReportAlquiler(SessionContext(), SessionConnection, this));
}

void TkvAL015::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Listado Productos Alquiler"));
    SetReport(new kvAL015::TqrALProductos(SessionContext(), this));
}

void TkvAL018::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Inventario Físico Productos a Alquiler"));
    // TkvAL019 builds this report class too, so a change in it shows in both inventory windows.
    SetReport(new kvAL018::TqrInventario(SessionContext(), this));
}

void TkvAL019::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Inventario Valorado Productos a Alquiler"));
    SetReport(new kvAL018::TqrInventario(SessionContext(), this));
}

void TkvAL401::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Informe Rentabilidad"));
    SetReport(new TqrRentabilidadAlquiler(SessionContext(), this));
}

void TkvAL402::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Estadística de Alquileres"));
    SetReport(new kvAL402::TqrEstadistica(SessionContext(), this));
}

void RegisterRentalReportWindows()
{
    // Codes are separated by semicolons, so "AL302;AL301" names two. Pass string literals only:
    // QLatin1String points at the text and does not copy it.
    const auto menu = [](const char *code) {
        return TfwModuleAccessRule {TfwModuleAccess::Catalogue, QLatin1String(code), {}};
    };
    // The finders also serve the number and product fields of other windows.
    RegisterModuleClass<TkvAL302>(QStringLiteral("TkvAL302"), menu("AL302;AL301"));
    RegisterModuleClass<TkvAL202>(QStringLiteral("TkvAL202"), menu("AL202;AL201"));
    RegisterModuleClass<TkvAL012>(QStringLiteral("TkvAL012"), menu("AL012;AL011;AL301;AL201"));
    // The movement history; its "Directo" twin is opened by the product
    // card and the document lines.
    RegisterModuleClass<TkvAL014>(QStringLiteral("TkvAL014"), menu("AL014"));
    // The product popup of the document lines looks this window up by exactly this text; under
    // another name its "Movimientos" item would do nothing.
    RegisterModuleClass<TkvAL014Directo>(QStringLiteral("TkvAL014Directo"), menu("AL014;AL011;AL301;AL201"));
    RegisterModuleClass<TkvAL305>(QStringLiteral("TkvAL305"), menu("AL305"));
    RegisterModuleClass<TkvAL306>(QStringLiteral("TkvAL306"), menu("AL306"));
    // Registered apart from TkvAL306 although it behaves the same, because the class name is what
    // tells the two windows apart.
    RegisterModuleClass<TkvAL306Directo>(QStringLiteral("TkvAL306Directo"), menu("AL306;AL011;AL301"));
    RegisterModuleClass<TkvAL307>(QStringLiteral("TkvAL307"), menu("AL307"));
    // The reports.
    RegisterModuleClass<TkvAL013>(QStringLiteral("TkvAL013"), menu("AL013"));
    RegisterModuleClass<TkvAL015>(QStringLiteral("TkvAL015"), menu("AL015"));
    RegisterModuleClass<TkvAL018>(QStringLiteral("TkvAL018"), menu("AL018"));
    RegisterModuleClass<TkvAL019>(QStringLiteral("TkvAL019"), menu("AL019"));
    RegisterModuleClass<TkvAL401>(QStringLiteral("TkvAL401"), menu("AL401"));
    RegisterModuleClass<TkvAL402>(QStringLiteral("TkvAL402"), menu("AL402"));
}

} // namespace talvo::rental
