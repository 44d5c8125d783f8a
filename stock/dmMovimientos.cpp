/*
 * Defines the records for stock movements, for stock per product and warehouse, and for manual lot
 * costs, and works out the live figures of a stock row. TdcProductosStocks stores limits, average
 * cost and location, while its stock, pending and value fields are calculated. DefineFields
 * creates those fields, and DataCalcFields fills them by querying the summary views for the
 * current row's company, product and warehouse. SetProductionPending switches on two further
 * figures, which take two more queries. The queries are created at first use and kept, with new
 * parameters bound on each calculation.
 */
#include "stock/dmMovimientos.h"

#include "framework/data/fwFieldTable.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwSession.h"
#include "masterdata/CommercialFields.h"
#include "shell/core/CompanyParameters.h"
#include "stock/ProductionPending.h"

namespace talvo {

using namespace commercial;

namespace {

// Units by a price to four decimals, halves away from zero, exactly.
Currency stockValue(Currency units, Currency price)
{
    // Widened to 128 bits before multiplying, as two 64-bit raws can overflow together. The sign
    // is taken off so that the half added below rounds both directions alike; added to a negative
    // product it would pull halves toward zero.
    __int128 product = static_cast<__int128>(units.raw()) * price.raw();
    const bool negative = product < 0;
    if (negative)
        product = -product;
    // Both raws carry the scale, so one is divided out: 3 x 2.5 is 30000 * 25000 / 10000 = 75000,
    // or 7.5.
    __int128 value = (product + Currency::Scale / 2) / Currency::Scale;
    return Currency::fromRaw(static_cast<std::int64_t>(negative ? -value : value));
}

} // namespace

// ---- TdcMovimientos

void TdcMovimientos::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Movimientos");
    params.TableName = QStringLiteral("Movimientos");
    // The number alone identifies a movement, and DefineFields never lets it be edited.
    params.PrimaryKeyFields = QStringLiteral("Numero");
}

void TdcMovimientos::DefineFields()
{
    // Items are matched by position with the stored number. The two empty texts in Origen hold
    // places 6 and 7 so that "OT" stays at 8; removing them would shift it. Tipo 0 is an entry and
    // 1 an exit, the coding the stock sums depend on.
    AddFields({
        {.field = &Numero, .name = "Numero", .label = "Número", .edit = TfwEditRestriction::Never},
        {.field = &Fecha, .name = "Fecha", .label = "Fecha"},
        {.field = &Tipo, .name = "Tipo", .label = "Tipo", .items = {"Entrada", "Salida"}},
        {.field = &Origen,
            .name = "Origen",
            .label = "Origen",
            .items = {"Ent/Sal", "Regulariz", "Traspaso", "Producción", "Compra", "Venta", "", "", "OT"}},
        {.field = &Documento, .name = "Documento", .label = "Documento"},
        {.field = &DocumentoLin, .name = "DocumentoLin", .label = "Documento Línea"},
        {.field = &FechaActualizado, .name = "FechaActualizado", .label = "Fecha Actualizado"},
        {.field = &Producto, .name = "Producto", .label = "Producto", .code = true},
        {.field = &Almacen, .name = "Almacen", .label = "Almacén", .code = true},
        {.field = &Atributo1, .name = "Atributo1", .label = "Atributo 1"},
        {.field = &Atributo2, .name = "Atributo2", .label = "Atributo 2"},
        {.field = &Atributo3, .name = "Atributo3", .label = "Atributo 3"},
        {.field = &UnidadMedida, .name = "UnidadMedida", .label = "Unidad Medida"},
        {.field = &NumeroSerie, .name = "NumeroSerie", .label = "Lote"},
        {.field = &FechaCaducidad, .name = "FechaCaducidad", .label = "Fecha Caducidad"},
        {.field = &Unidades, .name = "Unidades", .label = "Unidades", .width = 10},
        {.field = &Cantidad, .name = "Cantidad", .label = "Cantidad", .width = 10},
        {.field = &PrecioNeto, .name = "PrecioNeto", .label = "Precio Neto", .width = 10},
        {.field = &Importe, .name = "Importe", .label = "Importe", .width = 10},
        {.field = &Proyecto, .name = "Proyecto", .label = "Proyecto", .code = true},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción"},
    });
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
    // Product and warehouse form the key, so they are required and fixed once the row has been
    // inserted. CosteMedio is closed to editing; DataCalcFields multiplies the stock by it.
    AddFields({
        {.field = &Producto,
            .name = "Producto",
            .label = "Producto",
            .required = true,
            .code = true,
            .edit = TfwEditRestriction::WhileInserting},
        {.field = &Almacen,
            .name = "Almacen",
            .label = "Almacén",
            .required = true,
            .code = true,
            .edit = TfwEditRestriction::WhileInserting},
        {.field = &StockMinimo, .name = "StockMinimo", .label = "Stock Mínimo", .width = 10},
        {.field = &StockMaximo, .name = "StockMaximo", .label = "Stock Máximo", .width = 10},
        {.field = &CosteMedio,
            .name = "CosteMedio",
            .label = "Coste Medio",
            .width = 10,
            .edit = TfwEditRestriction::Never},
        {.field = &Ubicacion, .name = "Ubicacion", .label = "Ubicación"},
    });
    // The settings object is held in a local because the reference below is taken from it and is
    // used until the end of the method.
    const TCompanySettings companySettings = CompanySettings(*this);
    const TkvRegistroEmpresa &company = *companySettings;
    // Stocks are quantities: without the company's format they show the
    // decimals they have, not the currency's.
    const QString stocks = company.FmtStocks.isEmpty() ? QString::fromLatin1(QuantityDisplayFormat) : company.FmtStocks;
    StockMinimo->setDisplayFormat(stocks);
    StockMaximo->setDisplayFormat(stocks);
    // Adds a calculated field, which has no column in the table. An empty format is skipped, so
    // the field keeps its default display when the company sets no currency format.
    auto calc = [this](const char *name, const QString &label, const QString &format) {
        dataset::Field *f = AddCalcField(QString::fromLatin1(name), dataset::FieldType::BCD);
        f->setDisplayLabel(label);
        f->setDisplayWidth(10);
        if (!format.isEmpty())
            f->setDisplayFormat(format);
        return f;
    };
    // DataCalcFields writes through these pointers, so the fields have to exist before any row is
    // calculated.
    StockActual = calc("StockActual", QStringLiteral("Stock Actual"), stocks);
    StockPdtServir = calc("StockPdtServir", QStringLiteral("Pdt. Servir"), stocks);
    StockPdtRecibir = calc("StockPdtRecibir", QStringLiteral("Pdt. Recibir"), stocks);
    CALValorExistencias = calc("CALValorExistencias", QStringLiteral("Valor Existencias"), company.FmtMoneda);
    CALPdteEntradaProduccion = calc("CALPdteEntradaProduccion", QStringLiteral("Prevt. Entrada Producción"), stocks);
    CALPdteSalidaProduccion = calc("CALPdteSalidaProduccion", QStringLiteral("Prevt. Salida Producción"), stocks);
    // Hidden until SetProductionPending shows them; without the switch they hold just zeros.
    CALPdteEntradaProduccion->setVisible(false);
    CALPdteSalidaProduccion->setVisible(false);
}

void TdcProductosStocks::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    // Starts the limits and the cost at 0, so the value of existences of a new row is calculated
    // from a real number.
    for (TfwBCDField *f : {StockMinimo, StockMaximo, CosteMedio})
        f->setAsCurrency(Currency());
}

void TdcProductosStocks::SetProductionPending(bool On)
{
    // Sets the flag and the visibility but recalculates nothing: a row calculated earlier keeps
    // its zeros until DataCalcFields runs for it again. The two fields must already have been
    // created by DefineFields.
    m_productionPending = On;
    CALPdteEntradaProduccion->setVisible(On);
    CALPdteSalidaProduccion->setVisible(On);
}

void TdcProductosStocks::DataCalcFields()
{
    const QString producto = Producto->AsString();
    const QString almacen = Almacen->AsString();
    // A row still being typed has no complete key to search by. It gets zeros and the queries are
    // spared.
    if (producto.isEmpty() || almacen.isEmpty()) {
        for (dataset::Field *f : {StockActual, StockPdtServir, StockPdtRecibir, CALValorExistencias,
                 CALPdteEntradaProduccion, CALPdteSalidaProduccion})
            f->setAsCurrency(Currency());
        return;
    }
    // Prefers the company stored in the row and falls back on the component's own when there is no
    // such field or it is null.
    const int empresa = GetCompanyField() && !GetCompanyField()->IsNull() ? GetCompanyField()->AsInteger() : Company();
    // Shared by the three queries, so the production statements must use these same parameter
    // names too.
    auto bind = [&](TfwQuery *q) {
        q->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(empresa);
        q->ParamByName(QStringLiteral("PARAM_PRODUCTO"))->setValue(producto);
        q->ParamByName(QStringLiteral("PARAM_ALMACEN"))->setValue(almacen);
        // An open query would still hold the previous row's result; closing it makes Open run
        // again with the new values.
        if (q->Active())
            q->Close();
        q->Open();
    };
    // An empty result counts as zero. The index follows the order of the SELECT: 0 stock, 1
    // pending to serve, 2 pending to receive.
    auto value = [](TfwQuery *q, int i) { return q->IsEmpty() ? Currency() : q->Fields().at(i)->AsCurrency(); };
    // The closing parenthesis at the end belongs to the "(SELECT" that precedes each use, so this
    // text fits only inside a subquery.
    const QString where = QStringLiteral(
        " WHERE Empresa = :PARAM_EMPRESA AND Producto = :PARAM_PRODUCTO AND Almacen = :PARAM_ALMACEN)");
    // Built once and owned by this component; later rows change just the parameters. One statement
    // with three subqueries brings the three figures in a single trip to the server.
    if (!m_figures) {
        m_figures = new TfwQuery(this);
        m_figures->SetDBConnection(Connection());
        // NOEXPAND makes SQL Server read the indexed view's stored rows instead of expanding it
        // into its base tables. Entries of 10 and exits of 4 give a stock of 6.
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
    // A stock of 6 at an average cost of 2.5 is worth 15; a negative stock gives a negative value.
    CALValorExistencias->setAsCurrency(stockValue(stock, CosteMedio->AsCurrency()));

    if (!m_productionPending) {
        // Written as zero rather than skipped, so no figure from an earlier calculation remains
        // once the switch is off.
        CALPdteEntradaProduccion->setAsCurrency(Currency());
        CALPdteSalidaProduccion->setAsCurrency(Currency());
        return;
    }
    // The figures of the production queries, from the same statements.
    auto prepared = [this](TfwQuery *&q, const QString &sql) {
        // The pointer comes in by reference, so the first call fills the member itself and later
        // calls reuse that query.
        if (!q) {
            q = new TfwQuery(this);
            q->SetDBConnection(Connection());
            q->SQL() << sql;
        }
        return q;
    };
    auto column = [](TfwQuery *q, const char *name) {
        // Read by name, since these statements come from the production functions and their column
        // order is not fixed here.
        return q->IsEmpty() ? Currency() : q->FieldByName(QString::fromLatin1(name))->AsCurrency();
    };
    TfwQuery *output = prepared(m_productionOutput, LaunchedOutputSelect());
    bind(output);
    // LaunchedOutputSelect has to return the three columns named here; a missing row makes all
    // three zero.
    CALPdteEntradaProduccion->setAsCurrency(
        PendingOutput(column(output, "CantNecesaria"), column(output, "CantProducida"), column(output, "CantRechazo")));
    TfwQuery *consumption = prepared(m_productionConsumption, LaunchedConsumptionSelect());
    bind(consumption);
    CALPdteSalidaProduccion->setAsCurrency(
        PendingConsumption(column(consumption, "CantNecesaria"), column(consumption, "CantConsumida")));
}

// ---- TdcProductosLotesCostesManuales

void TdcProductosLotesCostesManuales::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Costes Manuales Lotes");
    params.TableName = QStringLiteral("ProductosLotesCostesManuales");
    // The expiry date is part of the key, so one lot with two expiry dates can have two costs.
    params.PrimaryKeyFields = QStringLiteral("Producto;Lote;FechaCaducidad");
}

void TdcProductosLotesCostesManuales::DefineFields()
{
    AddFields({
        {.field = &Producto,
            .name = "Producto",
            .label = "Producto",
            .required = true,
            .code = true,
            .edit = TfwEditRestriction::WhileInserting},
        {.field = &Lote, .name = "Lote", .label = "Lote", .required = true, .edit = TfwEditRestriction::WhileInserting},
        {.field = &FechaCaducidad,
            .name = "FechaCaducidad",
            .label = "Fecha Caducidad",
            .required = true,
            .edit = TfwEditRestriction::WhileInserting},
        {.field = &Coste, .name = "Coste", .label = "Coste"},
        {.field = &Activo, .name = "Activo", .label = "Activo", .boolean = true},
    });
}

void TdcProductosLotesCostesManuales::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    Coste->setAsFloat(0.0);
    // A new manual cost is active from the start, at 0 until a cost is entered.
    Activo->setAsInteger(1);
}

} // namespace talvo
