#include "stock/dmMovimientos.h"

#include "masterdata/CommercialFields.h"

namespace talvo {

using namespace commercial;

namespace {

TfwBCDField *amount(TfwDataComponent &dc, const char *name, const QString &label)
{
    TfwBCDField *f = dc.AddBCDField(QString::fromLatin1(name));
    f->setDisplayLabel(label);
    f->setDisplayWidth(10);
    return f;
}

} // namespace

// ---- TdcMovimientos

void TdcMovimientos::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Movimientos");
    params.TableName = QStringLiteral("Movimientos");
    params.PrimaryKeyFields = QStringLiteral("Numero");
}

void TdcMovimientos::DefineFields()
{
    Numero = AddIntegerField(QStringLiteral("Numero"));
    Numero->setDisplayLabel(QStringLiteral("Número"));
    readOnly(Numero);
    Fecha = dateTime(*this, "Fecha", QStringLiteral("Fecha"));
    Tipo = enumeration(*this, "Tipo", QStringLiteral("Tipo"), {QStringLiteral("Entrada"), QStringLiteral("Salida")});
    Origen = enumeration(*this, "Origen", QStringLiteral("Origen"),
        {QStringLiteral("Ent/Sal"), QStringLiteral("Regulariz"), QStringLiteral("Traspaso"),
            QStringLiteral("Producción"), QStringLiteral("Compra"), QStringLiteral("Venta"), QString(), QString(),
            QStringLiteral("OT")});
    OrigenDocumento = text(*this, "OrigenDocumento", QStringLiteral("Documento"));
    OrigenLinea = AddIntegerField(QStringLiteral("OrigenLinea"));
    OrigenLinea->setDisplayLabel(QStringLiteral("Línea"));
    OrigenFechaCarga = dateTime(*this, "OrigenFechaCarga", QStringLiteral("Fecha Carga"));
    Producto = text(*this, "Producto", QStringLiteral("Producto"));
    code(Producto);
    Almacen = text(*this, "Almacen", QStringLiteral("Almacén"));
    code(Almacen);
    Atributo1 = text(*this, "Atributo1", QStringLiteral("Atributo 1"));
    Atributo2 = text(*this, "Atributo2", QStringLiteral("Atributo 2"));
    Atributo3 = text(*this, "Atributo3", QStringLiteral("Atributo 3"));
    UnidadMedida = text(*this, "UnidadMedida", QStringLiteral("Unidad Medida"));
    NumeroSerie = text(*this, "NumeroSerie", QStringLiteral("Lote"));
    FechaCaducidad = dateTime(*this, "FechaCaducidad", QStringLiteral("Fecha Caducidad"));
    Unidades = amount(*this, "Unidades", QStringLiteral("Unidades"));
    Cantidad = amount(*this, "Cantidad", QStringLiteral("Cantidad"));
    PrecioNeto = amount(*this, "PrecioNeto", QStringLiteral("Precio Neto"));
    Descripcion = text(*this, "Descripcion", QStringLiteral("Descripción"));
}

// ---- TdcProductosStocks

void TdcProductosStocks::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Stocks Productos");
    params.TableName = QStringLiteral("ProductosStocks");
    params.PrimaryKeyFields = QStringLiteral("Producto;Almacen");
}

void TdcProductosStocks::DefineFields()
{
    Producto = text(*this, "Producto", QStringLiteral("Producto"));
    Producto->setRequired(true);
    code(Producto);
    newRowOnly(Producto);
    Almacen = text(*this, "Almacen", QStringLiteral("Almacén"));
    Almacen->setRequired(true);
    code(Almacen);
    newRowOnly(Almacen);
    StockActual = amount(*this, "StockActual", QStringLiteral("Stock Actual"));
    StockPdtServir = amount(*this, "StockPdtServir", QStringLiteral("Pdt. Servir"));
    StockPdtRecibir = amount(*this, "StockPdtRecibir", QStringLiteral("Pdt. Recibir"));
    StockMinimo = amount(*this, "StockMinimo", QStringLiteral("Stock Mínimo"));
    StockMaximo = amount(*this, "StockMaximo", QStringLiteral("Stock Máximo"));
    CosteMedio = amount(*this, "CosteMedio", QStringLiteral("Coste Medio"));
    readOnly(CosteMedio);
    Ubicacion = text(*this, "Ubicacion", QStringLiteral("Ubicación"));
}

void TdcProductosStocks::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    for (TfwBCDField *f : {StockActual, StockPdtServir, StockPdtRecibir, StockMinimo, StockMaximo, CosteMedio})
        f->setAsCurrency(Currency());
}

// ---- TdcProductosLotesCostesManuales

void TdcProductosLotesCostesManuales::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Costes Manuales Lotes");
    params.TableName = QStringLiteral("ProductosLotesCostesManuales");
    params.PrimaryKeyFields = QStringLiteral("Producto;Lote;FechaCaducidad");
}

void TdcProductosLotesCostesManuales::DefineFields()
{
    Producto = text(*this, "Producto", QStringLiteral("Producto"));
    Producto->setRequired(true);
    code(Producto);
    newRowOnly(Producto);
    Lote = text(*this, "Lote", QStringLiteral("Lote"));
    Lote->setRequired(true);
    newRowOnly(Lote);
    FechaCaducidad = dateTime(*this, "FechaCaducidad", QStringLiteral("Fecha Caducidad"));
    FechaCaducidad->setRequired(true);
    newRowOnly(FechaCaducidad);
    Coste = AddFloatField(QStringLiteral("Coste"));
    Coste->setDisplayLabel(QStringLiteral("Coste"));
    Activo = boolean(*this, "Activo", QStringLiteral("Activo"));
}

void TdcProductosLotesCostesManuales::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    Coste->setAsFloat(0.0);
    Activo->setAsInteger(1);
}

} // namespace talvo
