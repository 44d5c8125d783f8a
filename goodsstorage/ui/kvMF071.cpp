#include "goodsstorage/ui/kvMF071.h"

#include "framework/data/fwContext.h"
#include "framework/util/fwClass.h"
#include "goodsstorage/MFSMovementReports.h"
#include "treasury/kvCA625.h"

namespace talvo::goodsstorage {

void TkvMF071::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Diario de Movimientos MFS"));
    SetReport(new kvMF071::TqrConsultaMovimientos(SessionContext(), this));
}

void TkvMF071S::mfOnCreate()
{
    TkvMF071::mfOnCreate();
    SetModuleCaption(QStringLiteral("Extracto Movimientos MFS"));
}

void TkvMF071S::BeforeShowModule()
{
    TkvMF071::BeforeShowModule();
    for (const treasury::TPresetFilter &f : treasury::PresetFiltersOf(Link()->KeyValue))
        FieldFilters()->Add(f.table, f.field, f.expression);
}

void TkvMF072::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Inventario MFS"));
    SetReport(new kvMF072::TqrIventario(SessionContext(), this));
}

void TkvMF073::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Procesos Pendientes MFS"));
    SetReport(new kvMF073::TqrIventario(SessionContext(), this));
}

void TkvMF074::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Procesados a Expedir MFS"));
    SetReport(new kvMF074::TqrIventario(SessionContext(), this));
}

} // namespace talvo::goodsstorage
