/*
 * Describes the header and line tables of a stock transfer to the data framework and fills in what
 * a new record starts with. GetParams names the table and its key, DefineFields binds each column
 * to a member pointer, and DataNewRecord sets the defaults once the base class has done its part.
 * Lines hang from a header by sharing its Numero. Line amounts are not kept up to date by the
 * fields themselves: a caller that changes price, quantity, units or unit of measure has to run
 * CalculateAmounts before saving.
 */
#include "stock/dmTraspasosProductos.h"

#include "framework/data/fwFieldTable.h"
#include "masterdata/CommercialFields.h"
#include "stock/dmDiarioMovProductos.h"

namespace talvo {

using namespace commercial;

// ---- TdcTraspasosProductosCab

void TdcTraspasosProductosCab::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Traspasos Productos");
    params.TableName = QStringLiteral("TraspasosProductosCab");
    // The number alone is the key here, which is why DefineFields lets Numero be edited just while
    // inserting: changing it later would cut the header off from lines stored under the old
    // number.
    params.PrimaryKeyFields = QStringLiteral("Numero");
    // The columns named as the stamp are also marked as not editable in DefineFields, so the form
    // cannot compete with the stamp over their values.
    params.Stamp = {.At = QStringLiteral("FechaActualizado"), .By = QStringLiteral("Operador")};
}

void TdcTraspasosProductosCab::DefineFields()
{
    // Each entry passes the address of a member pointer, so a member is null until this call has
    // run. The name must match the table's column exactly, while the label is free text for the
    // user; entries without a label are columns such as the OrigenEmpresa, OrigenTipoDoc and
    // OrigenNumDoc reference.
    AddFields({
        {.field = &Numero,
            .name = "Numero",
            .label = "Número",
            .required = true,
            .edit = TfwEditRestriction::WhileInserting},
        {.field = &Serie, .name = "Serie", .label = "Serie"},
        {.field = &Fecha, .name = "Fecha", .label = "Fecha"},
        {.field = &Centro, .name = "Centro", .label = "Centro", .code = true, .emptyIsNull = true},
        {.field = &DocumentoExterno, .name = "DocumentoExterno", .label = "Documento Externo"},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario"},
        {.field = &AlmacenOrigen,
            .name = "AlmacenOrigen",
            .label = "Almacén Origen",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluAlmacenes"},
        {.field = &AlmacenDestino,
            .name = "AlmacenDestino",
            .label = "Almacén Destino",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluAlmacenes"},
        {.field = &OrigenEmpresa, .name = "OrigenEmpresa"},
        {.field = &OrigenTipoDoc, .name = "OrigenTipoDoc"},
        {.field = &OrigenNumDoc, .name = "OrigenNumDoc"},
        {.field = &EnviadoATPV, .name = "EnviadoATPV", .label = "Enviado a TPV", .boolean = true},
        {.field = &LibreClave1, .name = "LibreClave1", .label = "Libre Clave 1"},
        {.field = &LibreClave2, .name = "LibreClave2", .label = "Libre Clave 2"},
        {.field = &LibreTexto1, .name = "LibreTexto1", .label = "Libre Texto 1"},
        {.field = &LibreTexto2, .name = "LibreTexto2", .label = "Libre Texto 2"},
        {.field = &LibreFecha1, .name = "LibreFecha1", .label = "Libre Fecha 1"},
        {.field = &LibreEntero1, .name = "LibreEntero1"},
        {.field = &LibreNumerico1, .name = "LibreNumerico1", .label = "Libre Numérico 1", .width = 10},
        {.field = &FechaCreado, .name = "FechaCreado", .label = "Fecha Creado", .edit = TfwEditRestriction::Never},
        {.field = &FechaActualizado,
            .name = "FechaActualizado",
            .label = "Fecha Actualizado",
            .edit = TfwEditRestriction::Never},
        {.field = &Operador, .name = "Operador", .edit = TfwEditRestriction::Never},
    });
}

void TdcTraspasosProductosCab::DataNewRecord()
{
    // The base class goes first, so that the defaults below have the last word on the fields they
    // set.
    TfwDataComponent::DataNewRecord();
    Serie->setAsInteger(1);
    // Fecha holds a plain day, at midnight, so that transfers of one day compare equal;
    // FechaCreado below keeps the time as well.
    Fecha->setValue(todayAtMidnight());
    EnviadoATPV->setAsInteger(0);
    FechaCreado->setValue(QDateTime::currentDateTime());
}

// ---- TdcTraspasosProductosLin

void TdcTraspasosProductosLin::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Traspasos Productos Líneas");
    params.TableName = QStringLiteral("TraspasosProductosLin");
    // Linea distinguishes the lines of one transfer, so it may repeat between transfers but not
    // within the same Numero.
    params.PrimaryKeyFields = QStringLiteral("Numero;Linea");
}

void TdcTraspasosProductosLin::DefineFields()
{
    // Both key columns are required, but neither gets a default in DataNewRecord: whoever inserts
    // a line must supply them. NumeroSerie appears to the user as Lote, so a search for the batch
    // column has to use the field name.
    AddFields({
        {.field = &Numero, .name = "Numero", .required = true},
        {.field = &Linea, .name = "Linea", .label = "Línea", .required = true},
        {.field = &Producto, .name = "Producto", .label = "Producto", .code = true, .emptyIsNull = true},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción"},
        {.field = &Atributo1, .name = "Atributo1", .label = "Atributo 1"},
        {.field = &Atributo2, .name = "Atributo2", .label = "Atributo 2"},
        {.field = &Atributo3, .name = "Atributo3", .label = "Atributo 3"},
        {.field = &Atributo4, .name = "Atributo4", .label = "Atributo 4"},
        {.field = &UnidadMedida, .name = "UnidadMedida", .label = "Unidad Medida", .code = true, .emptyIsNull = true},
        {.field = &AlmacenOrigen,
            .name = "AlmacenOrigen",
            .label = "Almacén Origen",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluAlmacenes"},
        {.field = &AlmacenDestino,
            .name = "AlmacenDestino",
            .label = "Almacén Destino",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluAlmacenes"},
        {.field = &NumeroSerie, .name = "NumeroSerie", .label = "Lote"},
        {.field = &FechaCaducidad, .name = "FechaCaducidad", .label = "Fecha Caducidad"},
        {.field = &Unidades, .name = "Unidades", .label = "Unidades", .width = 10},
        {.field = &Cantidad, .name = "Cantidad", .label = "Cantidad", .width = 10},
        {.field = &CantPorUnidadMedida, .name = "CantPorUnidadMedida", .label = "Cant. por Und. Medida", .width = 10},
        {.field = &Precio, .name = "Precio", .label = "Precio", .width = 10},
        {.field = &Importe, .name = "Importe", .label = "Importe", .width = 10},
        {.field = &PrecioNeto, .name = "PrecioNeto", .label = "Precio Neto", .width = 10},
        {.field = &LibreClave1, .name = "LibreClave1", .label = "Libre Clave 1"},
        {.field = &LibreClave2, .name = "LibreClave2", .label = "Libre Clave 2"},
        {.field = &LibreTexto1, .name = "LibreTexto1", .label = "Libre Texto 1"},
        {.field = &LibreFecha1, .name = "LibreFecha1", .label = "Libre Fecha 1"},
        {.field = &LibreEntero1, .name = "LibreEntero1"},
        {.field = &LibreNumerico1, .name = "LibreNumerico1", .label = "Libre Numérico 1", .width = 10},
        {.field = &DimVariantes, .name = "DimVariantes"},
    });
}

void TdcTraspasosProductosLin::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    DimVariantes->setAsInteger(0);
}

// Works from the values now in the record and writes Importe and PrecioNeto back to it, without
// saving. Unidades and Cantidad are read as they stand; neither is derived from the other here.
void TdcTraspasosProductosLin::CalculateAmounts()
{
    // The amount comes from Cantidad, not Unidades: 10 boxes of 12 at a Precio of 6 give an
    // Importe of 60.
    const Currency importe = JournalLineAmount(Precio->AsCurrency(), Cantidad->AsCurrency());
    Importe->setAsCurrency(importe);
    const Currency unidades = Unidades->AsCurrency();
    const Currency cantidad = Cantidad->AsCurrency();
    // With a unit of measure, the net price is spread over the units: the 60 above over 120
    // Unidades is 0.5 each. Without one, or with a zero conversion or zero units, it is spread
    // over Cantidad: 60 over 10 is 6. The tests for zero keep a zero divisor out of
    // JournalNetPrice; when both figures are zero, PrecioNeto keeps its earlier value.
    if (!UnidadMedida->AsString().trimmed().isEmpty() && CantPorUnidadMedida->AsCurrency().raw() != 0
        && unidades.raw() != 0)
        PrecioNeto->setAsCurrency(JournalNetPrice(importe, unidades));
    else if (cantidad.raw() != 0)
        PrecioNeto->setAsCurrency(JournalNetPrice(importe, cantidad));
}

} // namespace talvo
