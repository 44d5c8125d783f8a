/*
 * Computes the amounts of stock journal lines and defines the header and line records with their
 * defaults and checks. The two free functions do the arithmetic on raw currency integers, through
 * a shared rounding division, and CalculateAmounts applies them to the fields of a line. Header
 * and lines share CodDiario and Numero, to which the lines add Linea. CodDiario also decides which
 * stock fields Validate accepts on a line.
 */
#include "stock/dmDiarioMovProductos.h"

#include "framework/data/fwFieldTable.h"
#include "masterdata/CommercialFields.h"

namespace talvo {

using namespace commercial;

namespace {

// Raw units in one whole: a Currency has four decimals, so 1.5 is raw 15000.
constexpr std::int64_t kScale = 10000;

// n / d rounded half away from zero (d > 0).
__int128 divRound(__int128 n, __int128 d)
{
    // Adding d to twice the magnitude and dividing by 2d adds one half before the division
    // truncates: 5 / 2 gives (10 + 2) / 4 = 3. The sign is put back at the end, so -5 / 2 gives -3
    // and both signs round alike. A negative d would break this, which is why callers must pass d
    // > 0.
    const __int128 q = (n < 0 ? -n : n) * 2 + d;
    const __int128 r = q / (2 * d);
    return n < 0 ? -r : r;
}

} // namespace

Currency JournalLineAmount(Currency precio, Currency cantidad)
{
    // Both raws carry the scale, so their product carries it twice and one is divided out: 1.25 x
    // 3 is 12500 * 30000 / 10000 = 37500, or 3.75. The first factor is widened before multiplying,
    // since the product of two raws can exceed 64 bits.
    return Currency::fromRaw(std::int64_t(divRound(__int128(precio.raw()) * cantidad.raw(), kScale)));
}

Currency JournalNetPrice(Currency importe, Currency divisor)
{
    if (divisor.raw() == 0)
        return Currency();
    // The division cancels the scale of both raws, so it is multiplied in beforehand: 10 / 3 is
    // 100000 * 10000 / 30000, rounded to 33333, or 3.3333.
    __int128 n = __int128(importe.raw() < 0 ? -importe.raw() : importe.raw()) * kScale;
    __int128 d = divisor.raw();
    // Moves the divisor's sign to the numerator, because divRound needs a positive d. The amount's
    // own sign is already gone, so the result takes the sign of the divisor: -10 by -4 gives -2.5.
    if (d < 0) {
        d = -d;
        n = -n;
    }
    return Currency::fromRaw(std::int64_t(divRound(n, d)));
}

// ---- TdcDiarioMovProductosCab

void TdcDiarioMovProductosCab::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Diario Movimientos Productos");
    params.TableName = QStringLiteral("DiarioMovProductosCab");
    params.PrimaryKeyFields = QStringLiteral("CodDiario;Numero");
    // Both stamp columns are also declared in DefineFields, where they are closed to editing.
    params.Stamp = {.At = QStringLiteral("FechaActualizado"), .By = QStringLiteral("Operador")};
}

void TdcDiarioMovProductosCab::DefineFields()
{
    // Binds each member pointer to its column. CodDiario and Numero can be edited only while
    // inserting, because they are the key that the lines repeat. The position in items is the
    // stored value: 0 is "Ent/Sal", the value that Validate tests on the lines.
    AddFields({
        {.field = &CodDiario,
            .name = "CodDiario",
            .label = "Diario",
            .required = true,
            .items = {"Ent/Sal", "Regularización"},
            .edit = TfwEditRestriction::WhileInserting},
        {.field = &Numero,
            .name = "Numero",
            .label = "Número",
            .required = true,
            .edit = TfwEditRestriction::WhileInserting},
        {.field = &Serie, .name = "Serie", .label = "Serie"},
        {.field = &Fecha, .name = "Fecha", .label = "Fecha"},
        {.field = &Centro, .name = "Centro", .label = "Centro", .code = true, .emptyIsNull = true},
        {.field = &Motivo, .name = "Motivo", .label = "Motivo"},
        {.field = &DocumentoExterno, .name = "DocumentoExterno", .label = "Documento Externo"},
        {.field = &Estado, .name = "Estado", .label = "Estado"},
        {.field = &OrigenEmpresa, .name = "OrigenEmpresa"},
        {.field = &OrigenTipoDoc, .name = "OrigenTipoDoc"},
        {.field = &OrigenNumDoc, .name = "OrigenNumDoc"},
        {.field = &FechaCreado, .name = "FechaCreado", .label = "Fecha Creado", .edit = TfwEditRestriction::Never},
        {.field = &FechaActualizado,
            .name = "FechaActualizado",
            .label = "Fecha Actualizado",
            .edit = TfwEditRestriction::Never},
        {.field = &Operador, .name = "Operador", .edit = TfwEditRestriction::Never},
    });
}

void TdcDiarioMovProductosCab::DataNewRecord()
{
    // The base runs first, so the defaults below are set on a record it has already prepared.
    // Fecha gets the day at midnight, while FechaCreado keeps the time of day.
    TfwDataComponent::DataNewRecord();
    Serie->setAsInteger(1);
    Fecha->setValue(todayAtMidnight());
    FechaCreado->setValue(QDateTime::currentDateTime());
}

// ---- TdcDiarioMovProductosLin

void TdcDiarioMovProductosLin::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Diario Movimientos Productos Líneas");
    params.TableName = QStringLiteral("DiarioMovProductosLin");
    params.PrimaryKeyFields = QStringLiteral("CodDiario;Numero;Linea");
}

void TdcDiarioMovProductosLin::DefineFields()
{
    // The items of Tipo are positional: 0 is "Entrada" and 1 "Salida", the same coding the
    // movements use.
    AddFields({
        {.field = &CodDiario, .name = "CodDiario", .required = true},
        {.field = &Numero, .name = "Numero", .required = true},
        {.field = &Linea, .name = "Linea", .label = "Línea", .required = true},
        {.field = &Tipo, .name = "Tipo", .label = "Tipo", .items = {"Entrada", "Salida"}},
        {.field = &Producto, .name = "Producto", .label = "Producto", .code = true, .emptyIsNull = true},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción"},
        {.field = &Atributo1, .name = "Atributo1", .label = "Atributo 1"},
        {.field = &Atributo2, .name = "Atributo2", .label = "Atributo 2"},
        {.field = &Atributo3, .name = "Atributo3", .label = "Atributo 3"},
        {.field = &Atributo4, .name = "Atributo4", .label = "Atributo 4"},
        {.field = &UnidadMedida, .name = "UnidadMedida", .label = "Unidad Medida", .code = true, .emptyIsNull = true},
        {.field = &Almacen, .name = "Almacen", .label = "Almacén", .code = true, .emptyIsNull = true},
        {.field = &NumeroSerie, .name = "NumeroSerie", .label = "Lote"},
        {.field = &FechaCaducidad, .name = "FechaCaducidad", .label = "Fecha Caducidad"},
        {.field = &Unidades, .name = "Unidades", .label = "Unidades", .width = 10},
        {.field = &Cantidad, .name = "Cantidad", .label = "Cantidad", .width = 10},
        {.field = &CantPorEnvase, .name = "CantPorEnvase", .label = "Cant. Por Envase"},
        {.field = &Envases, .name = "Envases", .label = "Envases"},
        {.field = &CantPorUnidadMedida, .name = "CantPorUnidadMedida", .label = "Cant. por Und. Medida", .width = 10},
        {.field = &UnidStockFisico, .name = "UnidStockFisico", .label = "Stock Físico", .width = 10},
        {.field = &UnidStockCalculadas, .name = "UnidStockCalculadas", .label = "Stock Calculado", .width = 10},
        {.field = &Precio, .name = "Precio", .label = "Precio", .width = 10},
        {.field = &Importe, .name = "Importe", .label = "Importe", .width = 10},
        {.field = &PrecioNeto, .name = "PrecioNeto", .label = "Precio Neto", .width = 10},
        {.field = &DimVariantes, .name = "DimVariantes"},
        {.field = &LibreTexto1, .name = "LibreTexto1", .label = "Libre Texto 1"},
    });
}

void TdcDiarioMovProductosLin::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    // A new line starts as an entry, with one unit of quantity per package.
    Tipo->setAsInteger(0);
    CantPorEnvase->setAsFloat(1.0);
    DimVariantes->setAsInteger(0);
}

// Nothing in DataNewRecord or Validate calls this, so code that changes price, quantity, units or
// unit of measure has to call it to bring the amounts up to date.
void TdcDiarioMovProductosLin::CalculateAmounts()
{
    const Currency importe = JournalLineAmount(Precio->AsCurrency(), Cantidad->AsCurrency());
    Importe->setAsCurrency(importe);
    const Currency unidades = Unidades->AsCurrency();
    const Currency cantidad = Cantidad->AsCurrency();
    // Two boxes at 12 with 24 units make an Importe of 24; with a unit of measure set, PrecioNeto
    // is 24 / 24 = 1 per unit, otherwise 24 / 2 = 12 per box. Requiring nonzero units here keeps
    // the divisor from being 0 and lets a line without units fall back to the quantity.
    const bool perUnit = !UnidadMedida->AsString().trimmed().isEmpty() && CantPorUnidadMedida->AsCurrency().raw() != 0
        && unidades.raw() != 0;
    if (perUnit)
        PrecioNeto->setAsCurrency(JournalNetPrice(importe, unidades));
    else if (cantidad.raw() != 0)
        PrecioNeto->setAsCurrency(JournalNetPrice(importe, cantidad));
}

void TdcDiarioMovProductosLin::Validate()
{
    // A price of 0 is accepted; the direction of a movement is told by Tipo and by the signs of
    // units and quantity, not by the price.
    if (Precio->AsCurrency().raw() < 0)
        RaiseFieldError(Precio, QStringLiteral("No puede ser Negativo"));
    // Units and quantity count the same goods: they cannot go opposite ways.
    const std::int64_t u = Unidades->AsCurrency().raw();
    // The comparison looks at signs alone. A zero on either side agrees with anything: units 0
    // with quantity -3 pass, units 2 with quantity -3 do not.
    const std::int64_t c = Cantidad->AsCurrency().raw();
    if ((u < 0 && c > 0) || (u > 0 && c < 0))
        RaiseFieldError(Cantidad, QStringLiteral("Valor Incorrecto"));
    // Counted and calculated stock belong to adjustments only.
    if (CodDiario->AsInteger() == 0) {
        // The line's own CodDiario decides, so no header is needed for the check. In journal 0
        // both fields have to be zero.
        for (TfwBCDField *f : {UnidStockFisico, UnidStockCalculadas})
            if (f->AsCurrency().raw() != 0)
                RaiseFieldError(f, QStringLiteral("Este campo no puede ser usado en este contexto"));
    }
}

} // namespace talvo
