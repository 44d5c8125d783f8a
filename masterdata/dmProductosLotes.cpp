/*
 * Binds two data components to their tables: the present block state of a product batch, and the
 * rows that record its blocks and releases over time. Product, batch and expiry date identify a
 * batch in both; the second adds the moment to its key, so one batch can have many rows there.
 * Users can set the block flag in the first, but its date and reason are required and closed to
 * edit controls, so code has to supply them before the row is saved.
 */
#include "masterdata/dmProductosLotes.h"

#include "framework/data/fwFieldTable.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"

namespace talvo {

void TdcProductosLotes::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Productos Lotes");
    params.TableName = QStringLiteral("ProductosLotes");
    params.PrimaryKeyFields = QStringLiteral("Producto;Lote;FechaCaducidad");
}

void TdcProductosLotes::DefineFields()
{
    AddFields({
        {.field = &Producto,
            .name = "Producto",
            .label = "Producto",
            .required = true,
            .code = true,
            .edit = TfwEditRestriction::WhileInserting},
        {.field = &Lote,
            .name = "Lote",
            .label = "Lote",
            .required = true,
            .code = true,
            .edit = TfwEditRestriction::WhileInserting},
        {.field = &FechaCaducidad,
            .name = "FechaCaducidad",
            .label = "Fecha Caducidad",
            .required = true,
            .edit = TfwEditRestriction::WhileInserting},
        {.field = &Bloqueado, .name = "Bloqueado", .label = "Bloqueado", .required = true, .boolean = true},
        {.field = &Fecha, .name = "Fecha", .label = "Fecha", .required = true, .edit = TfwEditRestriction::Never},
        {.field = &Motivo, .name = "Motivo", .label = "Motivo", .required = true, .edit = TfwEditRestriction::Never},
    });
    FechaCaducidad->GetAnnex()->DateOnly = true;
}

void TdcProductosLotesMotivosBloqueo::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Productos Lotes Motivos Bloqueo");
    params.TableName = QStringLiteral("ProductosLotesMotivosBloqueo");
    params.PrimaryKeyFields = QStringLiteral("Producto;Lote;FechaCaducidad;Fecha");
}

void TdcProductosLotesMotivosBloqueo::DefineFields()
{
    AddFields({
        {.field = &Producto, .name = "Producto", .label = "Producto", .code = true},
        {.field = &Lote, .name = "Lote", .label = "Lote", .code = true},
        {.field = &FechaCaducidad, .name = "FechaCaducidad", .label = "Fecha Caducidad"},
        {.field = &Fecha, .name = "Fecha", .label = "Fecha"},
        {.field = &Bloqueado, .name = "Bloqueado", .label = "Bloqueado", .boolean = true},
        {.field = &Motivo, .name = "Motivo", .label = "Motivo"},
        {.field = &Usuario, .name = "Usuario", .label = "Usuario"},
    });
    // Runs after AddFields because it walks the fields made there. The cast passes over fields
    // that carry no annex, and the company field keeps the settings it already has.
    for (dataset::Field *f : DataSet()->Fields()) {
        if (auto *annexed = dynamic_cast<TfwAnnexedField *>(f); annexed && f != GetCompanyField()) {
            f->setRequired(true);
            annexed->GetAnnex()->EditRestriction = TfwEditRestriction::Never;
        }
    }
    // The expiry date is part of the key here too, so it follows the same date-only rule as in the
    // batch table; otherwise rows of one batch could differ by a time of day.
    FechaCaducidad->GetAnnex()->DateOnly = true;
}

void TdcProductosLotesMotivosBloqueo::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    // Usuario is required and closed to edit controls, so a new row takes the session's user here.
    Usuario->setAsInteger(CurrentUserId);
}

} // namespace talvo
