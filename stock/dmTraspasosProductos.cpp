#include "stock/dmTraspasosProductos.h"

#include "masterdata/CommercialFields.h"
#include "stock/dmDiarioMovProductos.h"

namespace talvo {

using namespace commercial;

namespace {

TfwBCDField *transferAmount(TfwDataComponent &dc, const char *name, const QString &label)
{
    TfwBCDField *f = dc.AddBCDField(QString::fromLatin1(name));
    f->setDisplayLabel(label);
    f->setDisplayWidth(10);
    return f;
}

Currency transferValue(const TfwBCDField *f)
{
    return f->IsNull() ? Currency() : f->AsCurrency();
}

TfwStringField *warehouse(TfwDataComponent &dc, const char *name, const QString &label)
{
    TfwStringField *f = text(dc, name, label);
    code(f, true);
    lookup(f, "TluAlmacenes");
    return f;
}

} // namespace

// ---- TdcTraspasosProductosCab

void TdcTraspasosProductosCab::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Traspasos Productos");
    params.TableName = QStringLiteral("TraspasosProductosCab");
    params.PrimaryKeyFields = QStringLiteral("Numero");
}

void TdcTraspasosProductosCab::DefineFields()
{
    Numero = AddIntegerField(QStringLiteral("Numero"));
    Numero->setDisplayLabel(QStringLiteral("Número"));
    Numero->setRequired(true);
    newRowOnly(Numero);
    Serie = AddSmallintField(QStringLiteral("Serie"));
    Serie->setDisplayLabel(QStringLiteral("Serie"));
    Fecha = dateTime(*this, "Fecha", QStringLiteral("Fecha"));
    Centro = text(*this, "Centro", QStringLiteral("Centro"));
    code(Centro, true);
    DocumentoExterno = text(*this, "DocumentoExterno", QStringLiteral("Documento Externo"));
    Comentario = text(*this, "Comentario", QStringLiteral("Comentario"));
    AlmacenOrigen = warehouse(*this, "AlmacenOrigen", QStringLiteral("Almacén Origen"));
    AlmacenDestino = warehouse(*this, "AlmacenDestino", QStringLiteral("Almacén Destino"));
    OrigenTipoDoc = AddSmallintField(QStringLiteral("OrigenTipoDoc"));
    OrigenNumDoc = AddIntegerField(QStringLiteral("OrigenNumDoc"));
    EnviadoATPV = boolean(*this, "EnviadoATPV", QStringLiteral("Enviado a TPV"));
    LibreClave1 = text(*this, "LibreClave1", QStringLiteral("Libre Clave 1"));
    LibreClave2 = text(*this, "LibreClave2", QStringLiteral("Libre Clave 2"));
    LibreTexto1 = text(*this, "LibreTexto1", QStringLiteral("Libre Texto 1"));
    LibreTexto2 = text(*this, "LibreTexto2", QStringLiteral("Libre Texto 2"));
    LibreFecha1 = dateTime(*this, "LibreFecha1", QStringLiteral("Libre Fecha 1"));
    LibreEntero1 = AddIntegerField(QStringLiteral("LibreEntero1"));
    LibreNumerico1 = transferAmount(*this, "LibreNumerico1", QStringLiteral("Libre Numérico 1"));
    FechaCreado = dateTime(*this, "FechaCreado", QStringLiteral("Fecha Creado"));
    readOnly(FechaCreado);
    FechaActualizado = dateTime(*this, "FechaActualizado", QStringLiteral("Fecha Actualizado"));
    readOnly(FechaActualizado);
    Operador = AddSmallintField(QStringLiteral("Operador"));
    readOnly(Operador);
}

void TdcTraspasosProductosCab::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    Serie->setAsInteger(1);
    Fecha->setValue(todayAtMidnight());
    EnviadoATPV->setAsInteger(0);
    FechaCreado->setValue(QDateTime::currentDateTime());
}

void TdcTraspasosProductosCab::DataBeforePost()
{
    TfwDataComponent::DataBeforePost();
    stamp(FechaActualizado, Operador);
}

// ---- TdcTraspasosProductosLin

void TdcTraspasosProductosLin::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Traspasos Productos Líneas");
    params.TableName = QStringLiteral("TraspasosProductosLin");
    params.PrimaryKeyFields = QStringLiteral("Numero;Linea");
}

void TdcTraspasosProductosLin::DefineFields()
{
    Numero = AddIntegerField(QStringLiteral("Numero"));
    Numero->setRequired(true);
    Linea = AddIntegerField(QStringLiteral("Linea"));
    Linea->setDisplayLabel(QStringLiteral("Línea"));
    Linea->setRequired(true);
    Producto = text(*this, "Producto", QStringLiteral("Producto"));
    code(Producto, true);
    Descripcion = text(*this, "Descripcion", QStringLiteral("Descripción"));
    Atributo1 = text(*this, "Atributo1", QStringLiteral("Atributo 1"));
    Atributo2 = text(*this, "Atributo2", QStringLiteral("Atributo 2"));
    Atributo3 = text(*this, "Atributo3", QStringLiteral("Atributo 3"));
    Atributo4 = text(*this, "Atributo4", QStringLiteral("Atributo 4"));
    UnidadMedida = text(*this, "UnidadMedida", QStringLiteral("Unidad Medida"));
    code(UnidadMedida, true);
    AlmacenOrigen = warehouse(*this, "AlmacenOrigen", QStringLiteral("Almacén Origen"));
    AlmacenDestino = warehouse(*this, "AlmacenDestino", QStringLiteral("Almacén Destino"));
    NumeroSerie = text(*this, "NumeroSerie", QStringLiteral("Lote"));
    FechaCaducidad = dateTime(*this, "FechaCaducidad", QStringLiteral("Fecha Caducidad"));
    Unidades = transferAmount(*this, "Unidades", QStringLiteral("Unidades"));
    Cantidad = transferAmount(*this, "Cantidad", QStringLiteral("Cantidad"));
    CantPorUnidadMedida = transferAmount(*this, "CantPorUnidadMedida", QStringLiteral("Cant. por Und. Medida"));
    Precio = transferAmount(*this, "Precio", QStringLiteral("Precio"));
    Importe = transferAmount(*this, "Importe", QStringLiteral("Importe"));
    PrecioNeto = transferAmount(*this, "PrecioNeto", QStringLiteral("Precio Neto"));
    LibreTexto1 = text(*this, "LibreTexto1", QStringLiteral("Libre Texto 1"));
    DimVariantes = AddSmallintField(QStringLiteral("DimVariantes"));
}

void TdcTraspasosProductosLin::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    DimVariantes->setAsInteger(0);
}

void TdcTraspasosProductosLin::CalculateAmounts()
{
    const Currency importe = JournalLineAmount(transferValue(Precio), transferValue(Cantidad));
    Importe->setAsCurrency(importe);
    const Currency unidades = transferValue(Unidades);
    const Currency cantidad = transferValue(Cantidad);
    if (!UnidadMedida->AsString().trimmed().isEmpty() && transferValue(CantPorUnidadMedida).raw() != 0
        && unidades.raw() != 0)
        PrecioNeto->setAsCurrency(JournalNetPrice(importe, unidades));
    else if (cantidad.raw() != 0)
        PrecioNeto->setAsCurrency(JournalNetPrice(importe, cantidad));
}

} // namespace talvo
