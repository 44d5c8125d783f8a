/*
 * Lists purchase delivery note lines with their product and header, adding each amount converted
 * by the header's exchange rate, and opens the note when a row is drilled into.
 * TPurchaseHistoryKey carries the starting filters between windows: it converts to and from a
 * QVariant and turns its non-blank texts into filter presets. Two data components describe the
 * header and line tables, and the report joins them with the products. During a run the totals are
 * cleared, then each row's converted amount is accumulated, and the calculated column reads either
 * the current row or the sum of a summary level.
 */
#include "products/kvPR034.h"

#include <QVariantList>
#include <QVariantMap>

#include "framework/data/fwDB.h"
#include "framework/data/fwFieldTable.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmProductos.h"
#include "platform/dataset/core/Field.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/RestrictedArea.h"

namespace talvo::products {

namespace {

const QString kPR034Headers = QStringLiteral("AlbaranesComprasCab");
const QString kPR034Lines = QStringLiteral("AlbaranesComprasLin");
const QString kPR034Products = QStringLiteral("Productos");
const QString kPR034SoloTotales = QStringLiteral("SoloTotales");

// QVariantList::value returns an invalid variant past the end, so a list shorter than expected
// yields empty texts instead of failing.
QString keyText(const QVariantList &list, int index)
{
    return list.value(index).toString().trimmed();
}

} // namespace

// Writes a map with the same names FromVariant reads, so the two must change together.
QVariant TPurchaseHistoryKey::ToVariant() const
{
    QVariantList filters;
    // Each filter is wrapped in its own QVariant so that it stays one element of the list, with
    // its three parts kept together.
    for (const QStringList &f : FieldFilters)
        filters << QVariant(f);
    return QVariantMap {{QStringLiteral("Proveedor"), Proveedor}, {QStringLiteral("Fecha"), Fecha},
        {QStringLiteral("Producto"), Producto}, {QStringLiteral("Numero"), Numero},
        {QStringLiteral("FieldFilters"), filters}};
}

// Accepts three shapes: the map made by ToVariant, a list in the order supplier, date, product,
// number, or one plain value. Only the map can carry extra field filters. productFirst matters
// just for the plain value: "A1" becomes the product when it is true and the supplier when it is
// false. An invalid or null key gives an empty result.
TPurchaseHistoryKey TPurchaseHistoryKey::FromVariant(const QVariant &key, bool productFirst)
{
    TPurchaseHistoryKey k;
    if (key.typeId() == QMetaType::QVariantMap) {
        const QVariantMap m = key.toMap();
        k.Proveedor = m.value(QStringLiteral("Proveedor")).toString();
        k.Fecha = m.value(QStringLiteral("Fecha")).toString();
        k.Producto = m.value(QStringLiteral("Producto")).toString();
        k.Numero = m.value(QStringLiteral("Numero")).toString();
        for (const QVariant &f : m.value(QStringLiteral("FieldFilters")).toList()) {
            const QStringList parts = f.toStringList();
            // A filter is table, field and value; entries with any other number of parts are
            // dropped.
            if (parts.size() == 3)
                k.FieldFilters << parts;
        }
        return k;
    }
    if (key.typeId() == QMetaType::QVariantList || key.typeId() == QMetaType::QStringList) {
        const QVariantList list = key.toList();
        k.Proveedor = keyText(list, 0);
        k.Fecha = keyText(list, 1);
        k.Producto = keyText(list, 2);
        k.Numero = keyText(list, 3);
        return k;
    }
    if (key.isValid() && !key.isNull())
        (productFirst ? k.Producto : k.Proveedor) = key.toString().trimmed();
    return k;
}

// Only non-blank texts replace what the key already holds, so passing an empty date keeps the
// earlier one. The text is stored as given; Presets does the trimming.
void TPurchaseHistoryKey::TakeTexts(
    const QString &proveedor, const QString &fecha, const QString &producto, const QString &numero)
{
    const auto take = [](QString &into, const QString &text) {
        if (!text.trimmed().isEmpty())
            into = text;
    };
    take(Proveedor, proveedor);
    take(Fecha, fecha);
    take(Producto, producto);
    take(Numero, numero);
}

// Builds table, field and value triples in a fixed order, with the extra filters last. A supplier
// of " 40 " and nothing else gives one preset: AlbaranesComprasCab, ComProveedor, 40.
QList<QStringList> TPurchaseHistoryKey::Presets() const
{
    QList<QStringList> presets;
    // The entries refer to the members instead of copying them, which is fine because the array is
    // used only within this call.
    const struct {
        const QString &table;
        const char *field;
        const QString &value;
    } texts[] = {
        {kPR034Headers, "ComProveedor", Proveedor},
        {kPR034Headers, "Fecha", Fecha},
        {kPR034Lines, "Producto", Producto},
        {kPR034Headers, "Numero", Numero},
    };
    for (const auto &t : texts)
        if (!t.value.trimmed().isEmpty())
            presets << QStringList {t.table, QLatin1String(t.field), t.value.trimmed()};
    // These are appended as they stand, without the blank check or trimming applied to the four
    // texts.
    presets << FieldFilters;
    return presets;
}

void TdcHistoricoComprasCab::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Albaranes Compras");
    params.TableName = kPR034Headers;
    params.PrimaryKeyFields = QStringLiteral("Numero");
}

void TdcHistoricoComprasCab::DefineFields()
{
    AddFields({
        {.field = &Numero, .name = "Numero", .label = QStringLiteral("Nº Albarán"), .width = 10, .code = true},
        {.field = &Fecha, .name = "Fecha", .label = QStringLiteral("Fecha")},
        {.field = &ComProveedor, .name = "ComProveedor", .label = QStringLiteral("Código Proveedor")},
        {.field = &ComNombre, .name = "ComNombre", .label = QStringLiteral("Nombre Proveedor"), .width = 35},
        {.field = &Cotizacion, .name = "Cotizacion", .label = QStringLiteral("Cotización")},
    });
}

// A line is identified by its note number plus its line number, so neither field is enough as a
// key.
void TdcHistoricoComprasLin::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Líneas Albaranes Compras");
    params.TableName = kPR034Lines;
    params.PrimaryKeyFields = QStringLiteral("Numero;Linea");
}

void TdcHistoricoComprasLin::DefineFields()
{
    // The reference below comes from this object, so it is kept in a named local for as long as
    // the formats are being used.
    const TCompanySettings companySettings = CompanySettings(*this);
    const TkvRegistroEmpresa &company = *companySettings;
    AddFields({
        {.field = &Numero, .name = "Numero", .label = QStringLiteral("Nº Albarán"), .width = 10, .code = true},
        {.field = &Linea, .name = "Linea", .label = QStringLiteral("Línea")},
        {.field = &Producto, .name = "Producto", .label = QStringLiteral("Producto"), .width = 8, .code = true},
        {.field = &Descripcion, .name = "Descripcion", .label = QStringLiteral("Descripción"), .width = 35},
        {.field = &Cantidad, .name = "Cantidad", .label = QStringLiteral("Cantidad"), .format = company.FmtCantidad},
        {.field = &PrecioCompra,
            .name = "PrecioCompra",
            .label = QStringLiteral("Precio"),
            .format = company.FmtPrecioCoste},
        {.field = &Importe, .name = "Importe", .label = QStringLiteral("Importe"), .format = company.FmtMoneda},
    });
}

namespace kvPR034 {

TqrLineReport::TqrLineReport(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    Lineas = TfwDataComponent::Create<TdcHistoricoComprasLin>(this, kPR034Lines, connection, context);
    Productos = TfwDataComponent::Create<TdcProductos>(this, kPR034Products, connection, context);
    Cabecera = TfwDataComponent::Create<TdcHistoricoComprasCab>(this, kPR034Headers, connection, context);
    GetSources().Add(Lineas);
    GetSources().Add(Productos);
    GetSources().Add(Cabecera);
    // Rows are keyed by the note's number, which is the value DoDrillDown later takes from the key
    // to open the note.
    GetKeyCols().Add(kPR034Headers, QStringLiteral("Numero"));
    DrillDownColumns()->Add(kPR034Headers, QStringLiteral("Numero"));
    // LocalAmount looks up Importe and Cotizacion among the selected columns. The exchange rate is
    // not one of the design columns below, so without its entry here the converted amount would
    // come out as zero.
    SelectColumns()->Add(kPR034Lines, QStringLiteral("Importe"));
    SelectColumns()->Add(kPR034Lines, QStringLiteral("Cantidad"));
    SelectColumns()->Add(kPR034Headers, QStringLiteral("Cotizacion"));
    DesignTitle << QStringLiteral("Histórico Compras Productos");

    reports::TfwQueryReportCol *amount = AddListingColumn(
        *this, {.name = "_ImporteDL", .caption = "Importe (DL)", .format = CompanySettings(*Productos)->FmtMoneda});
    // A detail row has level slNone and is computed from the current record; any other level shows
    // the sum accumulated for it. The lambda captures this, so it relies on the report still
    // existing when it is called.
    amount->OnCalcValue = [this](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
        column.SetValueAsCurrency(level == reports::TLineSummaryLevel::slNone ? LocalAmount() : m_sums.At(level));
    };

    for (const char *f : {"Fecha", "Numero", "ComProveedor", "ComNombre"})
        DesignColumns()->Add(QLatin1String(f), kPR034Headers);
    for (const char *f : {"Producto", "Descripcion", "Cantidad", "Importe"})
        DesignColumns()->Add(QLatin1String(f), kPR034Lines);
    // The name has to match the calculated column added above, since that is what links the shown
    // column to its value.
    reports::TfwQueryReportCol *shown = DesignColumns()->Add(QStringLiteral("_ImporteDL"));
    shown->Title()->SetCaption(QStringLiteral("Importe (DL)"));
    shown->Total = true;
    for (const char *f : {"ComProveedor", "Fecha"})
        Filters()->Add(kPR034Headers, QLatin1String(f));
    Filters()->Add(kPR034Lines, QStringLiteral("Producto"));
    Options()->Add(QStringLiteral("Solo Totales"), kPR034SoloTotales, TfwInputField::vtBoolean)->SetValue(false);
}

bool TqrLineReport::SoloTotales() const
{
    return ListingOptionOn(*Options(), kPR034SoloTotales);
}

// Uses the field without a null check, relying on the option the constructor adds under this same
// name.
void TqrLineReport::SetSoloTotales(bool value)
{
    Options()->FindField(kPR034SoloTotales)->SetValue(value);
}

void TqrLineReport::DoSetupQuery(TfwQueryMaker *maker)
{
    // Left joins keep a line in the result even when its product or its header has no matching
    // row.
    maker->Joins().Add(kPR034Lines, QStringLiteral("Producto"), kPR034Products, QStringLiteral("Codigo"), jtLeft);
    maker->Joins().Add(kPR034Lines, QStringLiteral("Numero"), kPR034Headers, QStringLiteral("Numero"), jtLeft);
    // Users without the restricted area right get an extra condition on the products table, added
    // here to the query itself whatever filters they chose.
    if (!CurrentUserHoldsRestrictedAreaRight())
        AddListingCondition(maker, UnrestrictedCondition(kPR034Products));
    // The default order, by date, then note, then line, applies only when no other order has been
    // set; adding it regardless would append it to the user's choice.
    if (maker->Order().Count() == 0) {
        maker->Order().Add(kPR034Headers, QStringLiteral("Fecha"));
        maker->Order().Add(kPR034Lines, QStringLiteral("Numero"));
        maker->Order().Add(kPR034Lines, QStringLiteral("Linea"));
    }
}

// Reads the option at each run, so a change takes effect the next time the report is generated.
// The sums are cleared here because otherwise a second run would add to the totals of the first.
void TqrLineReport::DoBeforeGenerate(reports::TLineReport *)
{
    SetTotalsOnly(SoloTotales());
    m_sums.Clear();
}

// Multiplies the line amount by the header's rate: 100.00 at a rate of 1.25 gives 125.00. If
// either column is not selected or has no field, the result is a zero amount.
Currency TqrLineReport::LocalAmount() const
{
    const TfwQueryCol *amount = SelectColumns()->Find(kPR034Lines, QStringLiteral("Importe"));
    const TfwQueryCol *rate = SelectColumns()->Find(kPR034Headers, QStringLiteral("Cotizacion"));
    if (!amount || !amount->Field() || !rate || !rate->Field())
        return Currency();
    return Currency::fromDouble(amount->Field()->AsCurrency().toDouble() * rate->Field()->AsFloat());
}

// Adds the same converted amount the detail row shows, so totals are sums of row results and not a
// total amount multiplied by one rate.
void TqrLineReport::AccumulateTotals()
{
    m_sums.Add(LocalAmount());
}

// Resets the sums for the given level only through m_sums, the same store that the calculated
// column reads its summary values from.
void TqrLineReport::ResetTotals(reports::TLineSummaryLevel level)
{
    m_sums.Reset(level);
}

// Does nothing when the key has no usable note number, so a row without a matching header opens no
// window.
void TqrLineReport::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *, const QVariant &key)
{
    const QVariant numero = FirstKeyValue(key);
    if (numero.isValid() && !numero.isNull() && !numero.toString().isEmpty())
        OpenModuleWindow(QStringLiteral("TkvPV302"), numero.toString());
}

} // namespace kvPR034
} // namespace talvo::products
