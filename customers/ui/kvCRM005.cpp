/*
 * Sets up the CRM listings: each form builds its report in mfOnCreate, after the base form, on a
 * connection opened for it alone. TkvCRM005D reuses the activity listing and adds the filters its
 * caller passed in the link's key just before it is shown.
 */
#include "customers/ui/kvCRM005.h"

#include "framework/data/fwContext.h"
#include "customers/CRMListings.h"
#include "framework/data/fwDB.h"
#include "framework/util/fwClass.h"

namespace talvo::customers {

namespace {

// Each listing reads on a connection of its own.
TfwConnection *listingConnection(QObject *owner)
{
    auto *connection = new TfwConnection(owner);
    connection->Open();
    return connection;
}

} // namespace

void TkvCRM005::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Listado de Actividades"));
    SetReport(new kvCRM005::TqrClientes(listingConnection(this), SessionContext(), this));
}

// The presets are added after the base has prepared the form. An entry with an empty expression is
// skipped, so it adds no filter on its field.
void TkvCRM005D::BeforeShowModule()
{
    TkvCRM005::BeforeShowModule();
    for (const treasury::TPresetFilter &f : treasury::PresetFiltersOf(Link()->KeyValue))
        if (!f.expression.isEmpty())
            FieldFilters()->Add(f.table, f.field, f.expression);
}

void TkvCRM016::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Listado de Clientes/Prospectos"));
    SetReport(new kvCRM016::TqrClientes(listingConnection(this), SessionContext(), this));
}

void TkvCRM030::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("CRM - Análisis Resultados"));
    SetReport(new kvCRM030::TqrInforme(listingConnection(this), SessionContext(), this));
}

} // namespace talvo::customers
