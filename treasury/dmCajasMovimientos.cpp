#include "treasury/dmCajasMovimientos.h"

#include "framework/data/fwFieldTable.h"

namespace talvo {

void TdcCajasMovimientosDocumentos::GetParams(TfwDCParams &params)
{
    params.TableName = QStringLiteral("CajasMovimientosDocumentos");
    params.PrimaryKeyFields = QStringLiteral("Numero;Linea");
}

void TdcCajasMovimientosDocumentos::DefineFields()
{
    AddFields({
        {.field = &Numero, .name = "Numero", .label = "Número"},
        {.field = &Linea, .name = "Linea", .label = "Línea"},
        {.field = &TipoMovimiento,
            .name = "TipoMovimiento",
            .label = "Tipo Movimiento",
            .items = {QStringLiteral("Cobro"), QStringLiteral("Pago")}},
        {.field = &TipoDocumento, .name = "TipoDocumento", .label = "Tipo Documento"},
        {.field = &Documento, .name = "Documento", .label = "Documento"},
        {.field = &Efecto, .name = "Efecto", .label = "Efecto"},
        {.field = &Importe, .name = "Importe", .label = "Importe"},
    });
}

void TdcCajasMovimientosFormasPago::GetParams(TfwDCParams &params)
{
    params.TableName = QStringLiteral("CajasMovimientosFormasPago");
    params.PrimaryKeyFields = QStringLiteral("Numero;FormaPago;Moneda");
}

void TdcCajasMovimientosFormasPago::DefineFields()
{
    AddFields({
        {.field = &Numero, .name = "Numero", .label = "Número"},
        {.field = &FormaPago, .name = "FormaPago", .label = "Forma Pago"},
        {.field = &Moneda, .name = "Moneda", .label = "Moneda"},
        {.field = &Importe, .name = "Importe", .label = "Importe"},
    });
}

} // namespace talvo
