#include "stock/dmDiarioMovProductos.h"

#include "masterdata/CommercialFields.h"

namespace talvo {

using namespace commercial;

namespace {

constexpr std::int64_t kScale = 10000;

TfwBCDField *lineAmount(TfwDataComponent &dc, const char *name, const QString &label)
{
    TfwBCDField *f = dc.AddBCDField(QString::fromLatin1(name));
    f->setDisplayLabel(label);
    f->setDisplayWidth(10);
    return f;
}

Currency valueOf(const TfwBCDField *f)
{
    return f->IsNull() ? Currency() : f->AsCurrency();
}

// n / d rounded half away from zero (d > 0).
__int128 divRound(__int128 n, __int128 d)
{
    const __int128 q = (n < 0 ? -n : n) * 2 + d;
    const __int128 r = q / (2 * d);
    return n < 0 ? -r : r;
}

} // namespace

Currency JournalLineAmount(Currency precio, Currency cantidad)
{
    return Currency::fromRaw(std::int64_t(divRound(__int128(precio.raw()) * cantidad.raw(), kScale)));
}

Currency JournalNetPrice(Currency importe, Currency divisor)
{
    if (divisor.raw() == 0)
        return Currency();
    __int128 n = __int128(importe.raw() < 0 ? -importe.raw() : importe.raw()) * kScale;
    __int128 d = divisor.raw();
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
}

void TdcDiarioMovProductosCab::DefineFields()
{
    CodDiario = enumeration(
        *this, "CodDiario", QStringLiteral("Diario"), {QStringLiteral("Ent/Sal"), QStringLiteral("Regularización")});
    CodDiario->setRequired(true);
    newRowOnly(CodDiario);
    Numero = AddIntegerField(QStringLiteral("Numero"));
    Numero->setDisplayLabel(QStringLiteral("Número"));
    Numero->setRequired(true);
    newRowOnly(Numero);
    Serie = AddSmallintField(QStringLiteral("Serie"));
    Serie->setDisplayLabel(QStringLiteral("Serie"));
    Fecha = dateTime(*this, "Fecha", QStringLiteral("Fecha"));
    Centro = text(*this, "Centro", QStringLiteral("Centro"));
    code(Centro, true);
    Motivo = text(*this, "Motivo", QStringLiteral("Motivo"));
    DocumentoExterno = text(*this, "DocumentoExterno", QStringLiteral("Documento Externo"));
    Estado = AddSmallintField(QStringLiteral("Estado"));
    Estado->setDisplayLabel(QStringLiteral("Estado"));
    OrigenEmpresa = AddSmallintField(QStringLiteral("OrigenEmpresa"));
    OrigenTipoDoc = AddSmallintField(QStringLiteral("OrigenTipoDoc"));
    OrigenNumDoc = AddIntegerField(QStringLiteral("OrigenNumDoc"));
    FechaCreado = dateTime(*this, "FechaCreado", QStringLiteral("Fecha Creado"));
    readOnly(FechaCreado);
    FechaActualizado = dateTime(*this, "FechaActualizado", QStringLiteral("Fecha Actualizado"));
    readOnly(FechaActualizado);
    Operador = AddSmallintField(QStringLiteral("Operador"));
    readOnly(Operador);
}

void TdcDiarioMovProductosCab::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    Serie->setAsInteger(1);
    Fecha->setValue(todayAtMidnight());
    FechaCreado->setValue(QDateTime::currentDateTime());
}

void TdcDiarioMovProductosCab::DataBeforePost()
{
    TfwDataComponent::DataBeforePost();
    stamp(FechaActualizado, Operador);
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
    CodDiario = AddSmallintField(QStringLiteral("CodDiario"));
    CodDiario->setRequired(true);
    Numero = AddIntegerField(QStringLiteral("Numero"));
    Numero->setRequired(true);
    Linea = AddIntegerField(QStringLiteral("Linea"));
    Linea->setDisplayLabel(QStringLiteral("Línea"));
    Linea->setRequired(true);
    Tipo = enumeration(*this, "Tipo", QStringLiteral("Tipo"), {QStringLiteral("Entrada"), QStringLiteral("Salida")});
    Producto = text(*this, "Producto", QStringLiteral("Producto"));
    code(Producto, true);
    Descripcion = text(*this, "Descripcion", QStringLiteral("Descripción"));
    Atributo1 = text(*this, "Atributo1", QStringLiteral("Atributo 1"));
    Atributo2 = text(*this, "Atributo2", QStringLiteral("Atributo 2"));
    Atributo3 = text(*this, "Atributo3", QStringLiteral("Atributo 3"));
    Atributo4 = text(*this, "Atributo4", QStringLiteral("Atributo 4"));
    UnidadMedida = text(*this, "UnidadMedida", QStringLiteral("Unidad Medida"));
    code(UnidadMedida, true);
    Almacen = text(*this, "Almacen", QStringLiteral("Almacén"));
    code(Almacen, true);
    NumeroSerie = text(*this, "NumeroSerie", QStringLiteral("Lote"));
    FechaCaducidad = dateTime(*this, "FechaCaducidad", QStringLiteral("Fecha Caducidad"));
    Unidades = lineAmount(*this, "Unidades", QStringLiteral("Unidades"));
    Cantidad = lineAmount(*this, "Cantidad", QStringLiteral("Cantidad"));
    CantPorEnvase = AddFloatField(QStringLiteral("CantPorEnvase"));
    CantPorEnvase->setDisplayLabel(QStringLiteral("Cant. Por Envase"));
    Envases = AddFloatField(QStringLiteral("Envases"));
    Envases->setDisplayLabel(QStringLiteral("Envases"));
    CantPorUnidadMedida = lineAmount(*this, "CantPorUnidadMedida", QStringLiteral("Cant. por Und. Medida"));
    UnidStockFisico = lineAmount(*this, "UnidStockFisico", QStringLiteral("Stock Físico"));
    UnidStockCalculadas = lineAmount(*this, "UnidStockCalculadas", QStringLiteral("Stock Calculado"));
    Precio = lineAmount(*this, "Precio", QStringLiteral("Precio"));
    Importe = lineAmount(*this, "Importe", QStringLiteral("Importe"));
    PrecioNeto = lineAmount(*this, "PrecioNeto", QStringLiteral("Precio Neto"));
    DimVariantes = AddSmallintField(QStringLiteral("DimVariantes"));
    LibreTexto1 = text(*this, "LibreTexto1", QStringLiteral("Libre Texto 1"));
}

void TdcDiarioMovProductosLin::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    Tipo->setAsInteger(0);
    CantPorEnvase->setAsFloat(1.0);
    DimVariantes->setAsInteger(0);
}

void TdcDiarioMovProductosLin::CalculateAmounts()
{
    const Currency importe = JournalLineAmount(valueOf(Precio), valueOf(Cantidad));
    Importe->setAsCurrency(importe);
    const Currency unidades = valueOf(Unidades);
    const Currency cantidad = valueOf(Cantidad);
    const bool perUnit = !UnidadMedida->AsString().trimmed().isEmpty() && valueOf(CantPorUnidadMedida).raw() != 0
        && unidades.raw() != 0;
    if (perUnit)
        PrecioNeto->setAsCurrency(JournalNetPrice(importe, unidades));
    else if (cantidad.raw() != 0)
        PrecioNeto->setAsCurrency(JournalNetPrice(importe, cantidad));
}

void TdcDiarioMovProductosLin::Validate()
{
    if (valueOf(Precio).raw() < 0)
        RaiseFieldError(Precio, QStringLiteral("No puede ser Negativo"));
    // Units and quantity count the same goods: they cannot go opposite ways.
    const std::int64_t u = valueOf(Unidades).raw();
    const std::int64_t c = valueOf(Cantidad).raw();
    if ((u < 0 && c > 0) || (u > 0 && c < 0))
        RaiseFieldError(Cantidad, QStringLiteral("Valor Incorrecto"));
    // Counted and calculated stock belong to adjustments only.
    if (CodDiario->AsInteger() == 0) {
        for (TfwBCDField *f : {UnidStockFisico, UnidStockCalculadas})
            if (valueOf(f).raw() != 0)
                RaiseFieldError(f, QStringLiteral("Este campo no puede ser usado en este contexto"));
    }
}

} // namespace talvo
