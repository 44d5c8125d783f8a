#include "stock/dmMovimientos.h"

#include "framework/data/fwDBQuery.h"
#include "framework/data/fwSession.h"
#include "masterdata/CommercialFields.h"
#include "shell/core/CompanyParameters.h"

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

// Units by a price to four decimals, halves away from zero, exactly.
Currency stockValue(Currency units, Currency price)
{
    __int128 product = static_cast<__int128>(units.raw()) * price.raw();
    const bool negative = product < 0;
    if (negative)
        product = -product;
    __int128 value = (product + Currency::Scale / 2) / Currency::Scale;
    return Currency::fromRaw(static_cast<std::int64_t>(negative ? -value : value));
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
    Documento = text(*this, "Documento", QStringLiteral("Documento"));
    DocumentoLin = AddIntegerField(QStringLiteral("DocumentoLin"));
    DocumentoLin->setDisplayLabel(QStringLiteral("Documento Línea"));
    FechaActualizado = dateTime(*this, "FechaActualizado", QStringLiteral("Fecha Actualizado"));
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
    Importe = amount(*this, "Importe", QStringLiteral("Importe"));
    Proyecto = text(*this, "Proyecto", QStringLiteral("Proyecto"));
    code(Proyecto);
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
    StockMinimo = amount(*this, "StockMinimo", QStringLiteral("Stock Mínimo"));
    StockMaximo = amount(*this, "StockMaximo", QStringLiteral("Stock Máximo"));
    CosteMedio = amount(*this, "CosteMedio", QStringLiteral("Coste Medio"));
    readOnly(CosteMedio);
    Ubicacion = text(*this, "Ubicacion", QStringLiteral("Ubicación"));

    const TkvRegistroEmpresa &company = kvRegistroEmpresaActiva();
    auto calc = [this](const char *name, const QString &label, const QString &format) {
        dataset::Field *f = AddCalcField(QString::fromLatin1(name), dataset::FieldType::BCD);
        f->setDisplayLabel(label);
        f->setDisplayWidth(10);
        if (!format.isEmpty())
            f->setDisplayFormat(format);
        return f;
    };
    StockActual = calc("StockActual", QStringLiteral("Stock Actual"), company.FmtStocks);
    StockPdtServir = calc("StockPdtServir", QStringLiteral("Pdt. Servir"), company.FmtStocks);
    StockPdtRecibir = calc("StockPdtRecibir", QStringLiteral("Pdt. Recibir"), company.FmtStocks);
    CALValorExistencias = calc("CALValorExistencias", QStringLiteral("Valor Existencias"), company.FmtMoneda);
    CALPdteEntradaProduccion
        = calc("CALPdteEntradaProduccion", QStringLiteral("Prevt. Entrada Producción"), company.FmtStocks);
    CALPdteSalidaProduccion
        = calc("CALPdteSalidaProduccion", QStringLiteral("Prevt. Salida Producción"), company.FmtStocks);
    CALPdteEntradaProduccion->setVisible(false);
    CALPdteSalidaProduccion->setVisible(false);
}

void TdcProductosStocks::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    for (TfwBCDField *f : {StockMinimo, StockMaximo, CosteMedio})
        f->setAsCurrency(Currency());
}

void TdcProductosStocks::SetProductionPending(bool On)
{
    m_productionPending = On;
    CALPdteEntradaProduccion->setVisible(On);
    CALPdteSalidaProduccion->setVisible(On);
}

void TdcProductosStocks::DataCalcFields()
{
    const QString producto = Producto->AsString();
    const QString almacen = Almacen->AsString();
    if (producto.isEmpty() || almacen.isEmpty()) {
        for (dataset::Field *f : {StockActual, StockPdtServir, StockPdtRecibir, CALValorExistencias,
                 CALPdteEntradaProduccion, CALPdteSalidaProduccion})
            f->setAsCurrency(Currency());
        return;
    }
    const int empresa
        = GetCompanyField() && !GetCompanyField()->IsNull() ? GetCompanyField()->AsInteger() : int(CurrentCompany);
    auto bind = [&](TfwQuery *q) {
        q->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(empresa);
        q->ParamByName(QStringLiteral("PARAM_PRODUCTO"))->setValue(producto);
        q->ParamByName(QStringLiteral("PARAM_ALMACEN"))->setValue(almacen);
        if (q->Active())
            q->Close();
        q->Open();
    };
    auto value = [](TfwQuery *q, int i) {
        return q->IsEmpty() || q->Fields().at(i)->IsNull() ? Currency() : q->Fields().at(i)->AsCurrency();
    };
    const QString where = QStringLiteral(
        " WHERE Empresa = :PARAM_EMPRESA AND Producto = :PARAM_PRODUCTO AND Almacen = :PARAM_ALMACEN)");
    if (!m_figures) {
        m_figures = new TfwQuery(this);
        m_figures->SetDBConnection(Connection());
        m_figures->SQL() << QStringLiteral("SELECT (SELECT SUM(CASE Tipo WHEN 0 THEN Unidades ELSE 0 END) - "
                                           "SUM(CASE Tipo WHEN 1 THEN Unidades ELSE 0 END) FROM VistaProductosStocks "
                                           "WITH (NOEXPAND)")
                + where
                + QStringLiteral(" AS Stock, (SELECT SUM(Unidades) FROM VistaProductosPdtServir WITH (NOEXPAND)")
                + where
                + QStringLiteral(" AS PdtServir, (SELECT SUM(Unidades) FROM VistaProductosPdtRecibir WITH (NOEXPAND)")
                + where + QStringLiteral(" AS PdtRecibir");
    }
    bind(m_figures);
    const Currency stock = value(m_figures, 0);
    StockActual->setAsCurrency(stock);
    StockPdtServir->setAsCurrency(value(m_figures, 1));
    StockPdtRecibir->setAsCurrency(value(m_figures, 2));
    CALValorExistencias->setAsCurrency(stockValue(stock, CosteMedio->AsCurrency()));

    if (!m_productionPending) {
        CALPdteEntradaProduccion->setAsCurrency(Currency());
        CALPdteSalidaProduccion->setAsCurrency(Currency());
        return;
    }
    if (!m_production) {
        m_production = new TfwQuery(this);
        m_production->SetDBConnection(Connection());
        m_production->SQL() << QStringLiteral("SELECT (SELECT SUM(CantNecesaria - CantProducida) FROM "
                                              "VistaProductosOPLanzadasEntrada WITH (NOEXPAND)")
                + where
                + QStringLiteral(" AS Entrada, (SELECT SUM(CantNecesaria - CantConsumida) FROM "
                                 "VistaProductosOPLanzadasConsumo WITH (NOEXPAND)")
                + where + QStringLiteral(" AS Salida");
    }
    bind(m_production);
    CALPdteEntradaProduccion->setAsCurrency(value(m_production, 0));
    CALPdteSalidaProduccion->setAsCurrency(value(m_production, 1));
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
