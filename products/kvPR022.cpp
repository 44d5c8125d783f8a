/*
 * Lists products with the prices of a chosen tariff and falls back on the product's own price and
 * units where the row has no tariff values. Tariff and language are report options. The
 * constructor adds the selected and the calculated columns; DoSetupQuery then adds the joins and
 * columns that the options call for and keeps pointers to them in m_run. The calculated columns
 * read the current row through m_run and SelectColumns, so they have values only once a query has
 * been set up. A column that a run did not add counts as empty.
 */
#include "products/kvPR022.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwPriceCalc.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosClasificacion.h"
#include "masterdata/dmProductosConjuntos.h"
#include "masterdata/dmProductosTarifas.h"
#include "platform/dataset/core/Field.h"
#include "platform/sql/SqlLiteral.h"
#include "products/ProductListingParts.h"
#include "products/kvPR020.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/RestrictedArea.h"

namespace talvo::products {

namespace {

const QString kPR022Products = QStringLiteral("Productos");
const QString kPR022Tariffs = QStringLiteral("ProductosTarifas");
const QString kPR022Units = QStringLiteral("ProductosUnidadesMed");
const QString kPR022Translations = QStringLiteral("ProductosTraducciones");
const QString kPR022Vat = QStringLiteral("TiposIVA");
// The next three name SQL expressions. DoPrepareColumns adds them under these names and select()
// finds them again with an empty table name, so both sides must use the same constants.
const QString kPR022NetCost = QStringLiteral("CAL_CosteNeto");
const QString kPR022SalesUnit = QStringLiteral("PUMV_Cantidad");
const QString kPR022BaseUnit = QStringLiteral("PUMB_Cantidad");
const QString kPR022Tarifa = QStringLiteral("Tarifa");
const QString kPR022Idioma = QStringLiteral("Idioma");
const QString kPR022Multilingual = QStringLiteral("_DescripcionMultidioma");

// Covers three cases in one test: a column that this run did not add, a column without a field,
// and a null, such as a left join gives for a missing record.
bool hasValue(const TfwQueryCol *c)
{
    return c && c->Field() && !c->Field()->IsNull();
}

} // namespace

TqrListadoTarifas::TqrListadoTarifas(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    if (!connection)
        connection = SessionConnection;
    Productos = TfwDataComponent::Create<TdcProductos>(this, kPR022Products, connection, context);
    // Pointers that are null are skipped. TVTarifaVenta is hidden here as a field, yet
    // DoPrepareColumns still selects it, because ListPrice falls back on it.
    for (dataset::Field *f : {static_cast<dataset::Field *>(Productos->TVTarifaVenta),
             static_cast<dataset::Field *>(Productos->TVRecargo1), static_cast<dataset::Field *>(Productos->TVRecargo2),
             static_cast<dataset::Field *>(Productos->TVDto), Productos->CALPrecioConIVA})
        if (f)
            f->setVisible(false);
    Tarifas = TfwDataComponent::Create<TdcProductosTarifas>(this, kPR022Tariffs, connection, context);
    Categorias = TfwDataComponent::Create<TdcProductosCategorias>(
        this, QStringLiteral("ProductosCategorias"), connection, context);
    TiposIVA = TfwDataComponent::Create<TdcTiposIVA>(this, kPR022Vat, connection, context);
    Traducciones = TfwDataComponent::Create<TdcProductosTraducciones>(this, kPR022Translations, connection, context);
    // Tarifas and Traducciones are not added as sources: DoSetupQuery joins their tables itself,
    // and only when a tariff or a language is chosen.
    GetSources().Add(Productos);
    GetSources().Add(Categorias);
    GetSources().Add(TiposIVA);
    GetKeyCols().Add(kPR022Products, QStringLiteral("Codigo"));
    DrillDownColumns()->AssignKeyFields(Productos);
    UseFilterRecord = true;
    DesignTitle << QStringLiteral("Listado de Tarifas");
    for (const char *f : {"Codigo", "Nombre"})
        DesignColumns()->Add(QLatin1String(f), kPR022Products);
    for (const char *f : {"Codigo", "Nombre", "Categoria"})
        Filters()->Add(kPR022Products, QLatin1String(f));
    // Tarifa, Idioma and their setters use the result of FindField without a test, so both options
    // must be added before any of them is called.
    Options()->Add(kPR022Tarifa, kPR022Tarifa, TfwInputField::vtText)->SetLookupClass(QStringLiteral("TluTarifas"));
    Options()->Add(kPR022Idioma, kPR022Idioma, TfwInputField::vtText)->SetLookupClass(QStringLiteral("TluIdiomas"));
    DoPrepareColumns();
    addColumns();
}

QString TqrListadoTarifas::Tarifa() const
{
    // Trimmed, so an option holding only blanks counts as no tariff in DoSetupQuery.
    return Options()->FindField(kPR022Tarifa)->GetAsString().trimmed();
}

void TqrListadoTarifas::SetTarifa(const QString &tarifa)
{
    Options()->FindField(kPR022Tarifa)->SetValue(tarifa);
}

QString TqrListadoTarifas::Idioma() const
{
    return Options()->FindField(kPR022Idioma)->GetAsString().trimmed();
}

void TqrListadoTarifas::SetIdioma(const QString &idioma)
{
    Options()->FindField(kPR022Idioma)->SetValue(idioma);
}

void TqrListadoTarifas::DoPrepareColumns()
{
    // Cleared first, so that another call does not add the same columns twice.
    SelectColumns()->Clear();
    for (const char *f : {"TVTarifaVenta", "UnidadMedidaBase", "UnidadMedidaVenta"})
        SelectColumns()->Add(kPR022Products, QLatin1String(f));
    // PUMB and PUMV are table aliases that exist only through the joins written out in
    // DoSetupQuery. Renaming one means changing both places.
    SelectColumns()->AddExpression(kPR022BaseUnit, QStringLiteral("PUMB.Cantidad"), QString(), FilterFieldType::Float);
    SelectColumns()->AddExpression(kPR022SalesUnit, QStringLiteral("PUMV.Cantidad"), QString(), FilterFieldType::Float);
    // The company setting is built into the SQL expression, so the database returns the finished
    // net cost and the _CosteNeto column only shows it.
    SelectColumns()->AddExpression(kPR022NetCost, NetCostExpression(CompanySettings(*Productos)->TratarRAEEComoCoste),
        QStringLiteral("Coste Neto"), FilterFieldType::BCD, kNetCostFormat);
}

void TqrListadoTarifas::addColumns()
{
    // Held by name until the method ends, because `company` refers to the object behind it.
    const TCompanySettings companySettings = CompanySettings(*Productos);
    const TkvRegistroEmpresa &company = *companySettings;
    using CT = reports::TLineContentsType;
    // Adds a column and a handler that sets its value only at level slNone; at the summary levels
    // the handler does nothing. The function is captured by copy, since the handler runs after
    // this method and its locals are gone.
    const auto detail = [this](const TListingColumn &c, std::function<void(reports::TLineReportCol &)> value) {
        AddListingColumn(*this, c)->OnCalcValue
            = [value](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
                  if (level == reports::TLineSummaryLevel::slNone)
                      value(column);
              };
    };
    const auto text = [](const TfwQueryCol *c) { return hasValue(c) ? c->Field()->AsString() : QString(); };
    // Takes a pointer to a member of RunColumns and not the column itself: m_run is still to be
    // filled when the columns are added and is filled anew by each DoSetupQuery. The column is
    // therefore looked up when a row is calculated. A null date leaves the cell unset.
    const auto date = [this, &detail](const char *name, const char *caption, TfwQueryCol *RunColumns::*column) {
        detail({.name = name, .caption = caption, .type = CT::ctDateTime, .right = false},
            [this, column](reports::TLineReportCol &c) {
                if (const TfwQueryCol *q = m_run.*column; hasValue(q))
                    c.SetValueAsDateTime(q->Field()->AsDateTime());
            });
    };
    detail({.name = "_TarifaCodigo", .caption = "Tarifa", .type = CT::ctString, .right = false, .width = 100},
        [this, text](reports::TLineReportCol &c) { c.SetValueAsString(text(m_run.tarifa)); });
    detail({.name = "_TarifaUnidad", .caption = "Unidad Medida", .type = CT::ctString, .right = false, .width = 10},
        [this, text](reports::TLineReportCol &c) {
            // The tariff's unit comes first, then the product's sales unit, then its base unit.
            // Only a null moves on to the next one: a unit stored as blank text is shown blank.
            QString unit = text(m_run.unidad);
            if (!hasValue(m_run.unidad)) {
                const TfwQueryCol *sales = select(kPR022Products, QStringLiteral("UnidadMedidaVenta"));
                unit = hasValue(sales) ? text(sales) : text(select(kPR022Products, QStringLiteral("UnidadMedidaBase")));
            }
            c.SetValueAsString(unit);
        });
    detail({.name = "_TarifaCantUnidadMedida", .caption = "Cant. por Und. Medida", .type = CT::ctFloat},
        [this](reports::TLineReportCol &c) {
            // The same three quantities in the same order as in UnitFactor; change both together,
            // or the quantity shown will not be the one the unit price is divided by. They differ
            // when none has a value: the cell stays unset here, while UnitFactor gives 1.
            for (const TfwQueryCol *q : {static_cast<const TfwQueryCol *>(m_run.cantidad),
                     select(QString(), kPR022SalesUnit), select(QString(), kPR022BaseUnit)})
                if (hasValue(q)) {
                    c.SetValueAsFloat(q->Field()->AsFloat());
                    return;
                }
        });
    detail({.name = "_PrecioVenta", .caption = "Precio Venta", .format = company.FmtPrecioVenta},
        [this](reports::TLineReportCol &c) { c.SetValueAsCurrency(ListPrice()); });
    detail({.name = "_Dto", .caption = "% Dto", .format = company.FmtDtos}, [this](reports::TLineReportCol &c) {
        c.SetValueAsCurrency(hasValue(m_run.dto) ? m_run.dto->Field()->AsCurrency() : Currency());
    });
    detail({.name = "_PrecioVentaNeto", .caption = "Precio Venta Neto", .format = company.FmtPrecioVenta},
        [this](reports::TLineReportCol &c) { c.SetValueAsCurrency(netPrice()); });
    // A unit stored with no quantity leaves the price per unit empty.
    detail(
        {.name = "_PrecioVentaNetoUnidad", .caption = "Precio Venta Neto (Unidad)", .format = company.FmtPrecioVenta},
        [this](reports::TLineReportCol &c) {
            // A net price of 18 for a unit of 12 gives 1.50 each.
            if (const double factor = UnitFactor(); factor != 0)
                c.SetValueAsCurrency(Currency::fromDouble(netPrice().toDouble() / factor));
        });
    detail({.name = "_PrecioVentaConIVA", .caption = "P. Venta con IVA", .format = company.FmtPrecioVenta},
        [this](reports::TLineReportCol &c) { c.SetValueAsCurrency(priceWithVat(ListPrice())); });
    detail({.name = "_PrecioVentaNetoConIVA", .caption = "P. Venta Neto con IVA", .format = company.FmtPrecioVenta},
        [this](reports::TLineReportCol &c) { c.SetValueAsCurrency(priceWithVat(netPrice())); });
    detail({.name = "_CosteNeto", .caption = "Coste Neto", .format = company.FmtPrecioCoste},
        [this](reports::TLineReportCol &c) {
            const TfwQueryCol *q = select(QString(), kPR022NetCost);
            c.SetValueAsCurrency(hasValue(q) ? q->Field()->AsCurrency() : Currency());
        });
    detail({.name = "_TarifaMoneda", .caption = "Moneda", .type = CT::ctString, .right = false},
        [this, text](reports::TLineReportCol &c) { c.SetValueAsString(text(m_run.moneda)); });
    date("_TarifaFechaInicio", "Fecha Inicio", &RunColumns::inicio);
    date("_FTarifaFechaFinal", "Fecha Fin", &RunColumns::fin);
    date("_TarifaActualizado", "Actualizada", &RunColumns::actualizado);
    // The name must stay equal to kPR022Multilingual, by which DoBeforeConfigure finds the column
    // to put the language in its title. Without a language the text is empty.
    detail({.name = "_DescripcionMultidioma",
               .caption = "Descripción Multidioma",
               .type = CT::ctString,
               .right = false,
               .width = 300},
        [this, text](reports::TLineReportCol &c) { c.SetValueAsString(text(m_run.nombre)); });
}

void TqrListadoTarifas::DoSetupQuery(TfwQueryMaker *maker)
{
    // Drops the pointers of the previous run. Otherwise a run without a tariff or language would
    // go on reading columns that belong to the earlier query.
    m_run = {};
    TfwQueryCols &cols = maker->Cols();
    const QString tarifa = Tarifa();
    // Without a tariff neither its table nor its columns enter the query, and the prices come from
    // the product through ListPrice.
    if (!tarifa.isEmpty()) {
        m_run.tarifa = cols.Add(kPR022Tariffs, QStringLiteral("Tarifa"));
        m_run.precio = cols.Add(kPR022Tariffs, QStringLiteral("PrecioVenta"));
        m_run.unidad = cols.Add(kPR022Tariffs, QStringLiteral("Unidad"));
        m_run.moneda = cols.Add(kPR022Tariffs, QStringLiteral("Moneda"));
        m_run.inicio = cols.Add(kPR022Tariffs, QStringLiteral("FechaInicio"));
        m_run.fin = cols.Add(kPR022Tariffs, QStringLiteral("FechaFin"));
        m_run.actualizado = cols.Add(kPR022Tariffs, QStringLiteral("Actualizado"));
        m_run.dto = cols.Add(kPR022Tariffs, QStringLiteral("Dto"));
        maker->Joins().Add(kPR022Products, QStringLiteral("Empresa;Codigo"), kPR022Tariffs,
            QStringLiteral("Empresa;Producto"), jtLeft);
        // The join pairs a product with all its tariff rows, and this keeps those of the chosen
        // tariff plus products without any tariff row. With tariff A chosen, a product priced in A
        // and B appears with its A rows, one with no tariff at all appears with its own price, and
        // one priced only in B is left out.
        AddListingCondition(maker,
            QStringLiteral("ProductosTarifas.Tarifa = ") + sql::quotedString(tarifa)
                + QStringLiteral(" OR ProductosTarifas.Tarifa IS NULL"));
        // Follows the unit of the tariff row, so it has to come after the join that brings in
        // ProductosTarifas.
        maker->Joins().Add(kPR022Tariffs, QStringLiteral("Empresa;Producto;Unidad"), kPR022Units,
            QStringLiteral("Empresa;Producto;UnidadMedida"), jtLeft);
        m_run.cantidad = cols.Add(kPR022Units, QStringLiteral("Cantidad"));
    }
    m_run.codigo = cols.Add(kPR022Products, QStringLiteral("Codigo"));
    m_run.tipoIVA = cols.Add(kPR022Products, QStringLiteral("TipoIVA"));
    m_run.iva = cols.Add(kPR022Vat, QStringLiteral("IVA"));
    maker->Joins().Add(kPR022Products, QStringLiteral("Categoria"), QStringLiteral("ProductosCategorias"),
        QStringLiteral("Codigo"), jtLeft);
    maker->Joins().Add(kPR022Products, QStringLiteral("TipoIVA"), kPR022Vat, QStringLiteral("Nombre"), jtLeft);
    // The units table is joined again under two aliases, once for the sales unit and once for the
    // base unit. The quantity of the tariff's unit, the sales unit and the base unit can then
    // stand in the same row for UnitFactor to choose from.
    maker->Joins().AddSQLDirect(QStringLiteral(
        "LEFT JOIN ProductosUnidadesMed PUMV ON (Productos.Empresa = PUMV.Empresa) AND (Productos.Codigo "
        "= PUMV.Producto) AND (Productos.UnidadMedidaVenta = PUMV.UnidadMedida) "));
    maker->Joins().AddSQLDirect(QStringLiteral(
        "LEFT JOIN ProductosUnidadesMed PUMB ON (Productos.Empresa = PUMB.Empresa) AND (Productos.Codigo "
        "= PUMB.Producto) AND (Productos.UnidadMedidaBase = PUMB.UnidadMedida)"));
    if (const QString idioma = Idioma(); !idioma.isEmpty()) {
        maker->Joins().Add(kPR022Products, QStringLiteral("Empresa;Codigo"), kPR022Translations,
            QStringLiteral("Empresa;Codigo"), jtLeft);
        // Works like the tariff condition: products without any translation stay, with an empty
        // description, while those translated only into other languages are left out.
        AddListingCondition(maker,
            QStringLiteral("ProductosTraducciones.Idioma = ") + sql::quotedString(idioma)
                + QStringLiteral(" OR ProductosTraducciones.Idioma IS NULL"));
        m_run.nombre = cols.Add(kPR022Translations, QStringLiteral("Nombre"));
    }
    if (!CurrentUserHoldsRestrictedAreaRight())
        AddListingCondition(maker, UnrestrictedCondition(kPR022Products));
    // Applies only when no order has been set before.
    if (maker->Order().Count() == 0)
        maker->Order().Add(kPR022Products, QStringLiteral("Codigo"));
}

void TqrListadoTarifas::DoBeforeConfigure()
{
    const QString idioma = Idioma();
    // Without a language the captions stay as they are.
    if (idioma.isEmpty())
        return;
    const QString caption = QStringLiteral("Descripción (") + idioma + u')';
    // The calculated column and the columns already placed in the design have titles of their own,
    // so the caption is set on both. Language "EN" gives "Descripción (EN)".
    if (reports::TfwQueryReportCol *c = CalculatedColumns()->FindCalculated(kPR022Multilingual))
        c->Title()->SetCaption(caption);
    // An empty source table marks a calculated column; a table's field with the same name keeps
    // its title.
    for (int i = 0; i < DesignColumns()->Count(); ++i)
        if (reports::TfwQueryReportCol *c = DesignColumns()->GetItem(i);
            c->SourceTable.isEmpty() && c->FieldName.compare(kPR022Multilingual, Qt::CaseInsensitive) == 0)
            c->Title()->SetCaption(caption);
}

void TqrListadoTarifas::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *, const QVariant &key)
{
    OpenProductCard(key);
}

const TfwQueryCol *TqrListadoTarifas::select(const QString &table, const QString &field) const
{
    // Expressions are found with an empty table name. Callers put the result through hasValue
    // before they read it.
    return SelectColumns()->Find(table, field);
}

Currency TqrListadoTarifas::ListPrice() const
{
    // A tariff price of 0 is a value and is returned as 0; only a missing one leads to the
    // product's own price, and if that is missing too the result is zero.
    if (hasValue(m_run.precio))
        return m_run.precio->Field()->AsCurrency();
    const TfwQueryCol *own = select(kPR022Products, QStringLiteral("TVTarifaVenta"));
    return hasValue(own) ? own->Field()->AsCurrency() : Currency();
}

double TqrListadoTarifas::UnitFactor() const
{
    // The first quantity that is not null wins, even if it is 0, so a caller must test the result
    // before dividing by it.
    for (const TfwQueryCol *q : {static_cast<const TfwQueryCol *>(m_run.cantidad), select(QString(), kPR022SalesUnit),
             select(QString(), kPR022BaseUnit)})
        if (hasValue(q))
            return q->Field()->AsFloat();
    // With no quantity known, the price per unit equals the net price.
    return 1;
}

Currency TqrListadoTarifas::netPrice() const
{
    const Currency list = ListPrice();
    // A missing or zero discount returns the list price untouched, without going through the
    // discount chain.
    if (!hasValue(m_run.dto) || m_run.dto->Field()->AsCurrency() == Currency())
        return list;
    return ApplyDiscountChain({m_run.dto->Field()->AsCurrency()}, list);
}

Currency TqrListadoTarifas::priceWithVat(Currency price)
{
    const QString vatType = hasValue(m_run.tipoIVA) ? m_run.tipoIVA->Field()->AsString().trimmed() : QString();
    // Products of this VAT type have no single rate to apply: the total comes from a calculator
    // that is given the product code and the price. The comparison ignores case and outer blanks.
    if (vatType.compare(QStringLiteral("Lote"), Qt::CaseInsensitive) == 0) {
        // Created on the first row that needs it and reused for the later ones.
        if (!m_kitVat)
            m_kitVat = new TCalculadoraIVALotes(this, Productos->Company());
        // Calculate must run before Bases is read, since the calculator is shared between rows.
        // The code needs no hasValue here because DoSetupQuery adds that column on every run.
        m_kitVat->Calculate(m_run.codigo->Field()->AsString(), price);
        return m_kitVat->Bases().TotalWithVAT();
    }
    // A product whose VAT type has no record counts as 0 %, so no VAT is added to its price. The
    // two zero amounts in the call below leave VAT as the only tax: 100 at 21 % with two decimals
    // gives 121.00.
    const Currency vat = hasValue(m_run.iva) ? m_run.iva->Field()->AsCurrency() : Currency();
    return CalcPriceWithTaxesRounded(CompanySettings(*Productos)->Decimales, price, vat, Currency(), Currency());
}

} // namespace talvo::products
