/*
 * Describes the punches table to the data framework: GetParams gives the table and its key, and
 * DefineFields ties the members to their columns.
 */
#include "manufacturing/dmOTMarcajes.h"

#include "framework/data/fwFieldTable.h"

namespace talvo {

void TdcOTMarcajes::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Marcajes OT");
    params.TableName = QStringLiteral("OTMarcajes");
    // One operator cannot have two punches with the same start time; both key fields are therefore
    // marked required below.
    params.PrimaryKeyFields = QStringLiteral("Operario;FechaInicio");
}

void TdcOTMarcajes::DefineFields()
{
    AddFields({
        {.field = &Operario, .name = "Operario", .label = "Operario", .required = true},
        {.field = &NombreOperario, .name = "NombreOperario", .label = "Nombre Operario", .width = 30},
        {.field = &FechaInicio, .name = "FechaInicio", .label = "Fecha Inicio", .width = 20, .required = true},
        {.field = &FechaFin, .name = "FechaFin", .label = "Fecha Fin", .width = 20},
        {.field = &TipoTarea, .name = "TipoTarea", .label = "Tipo Tarea"},
        {.field = &Horas, .name = "Horas", .label = "Horas"},
        {.field = &OP, .name = "OP", .label = "O.P."},
    });
}

} // namespace talvo
