/*
 * Lists purchase delivery note lines with their amount in local terms and two average prices, one
 * per quantity to invoice and one per quantity. The constructor declares sources, columns, filters
 * and the totals option; DoSetupQuery adds the joins and a default order. During a run, lineValues
 * reads the current row, AccumulateTotals adds it to the running sums of the levels, and the
 * calculated columns read either the row or those sums. The sums must be cleared before a run and
 * at each level's reset, or averages carry over earlier rows.
 */
#include "purchases/kvPV320.h"

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwModuleOpener.h"
#include "framework/util/fwUtilsNumbers.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProveedores.h"
#include "platform/dataset/core/Field.h"
#include "purchases/dmAlbaranesCompras.h"
#include "reports/QueryReportColumns.h"
#include "reports/ReportEngine.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::purchases {

namespace {

// These names also appear as plain text in the constructor's period expressions
// (AlbaranesComprasCab.Fecha), so changing one here means changing it there too.
const QString k320Headers = QStringLiteral("AlbaranesComprasCab");
const QString k320Lines = QStringLiteral("AlbaranesComprasLin");
const QString k320Suppliers = QStringLiteral("Proveedores");
const QString k320Products = QStringLiteral("Productos");
const QString k320SoloTotales = QStringLiteral("SoloTotales");

// Reads the row the query stands on. A column that isn't selected or has no field gives zero
// instead of an error, so a column missing from the selection shows up only as wrong figures.
Currency selectedValue(const reports::TfwQueryLineReport &report, const QString &table, const char *field)
{
    const TfwQueryCol *col = report.SelectColumns()->Find(table, QLatin1String(field));
    return col && col->Field() ? col->Field()->AsCurrency() : Currency();
}

// A null rate counts as 0, not 1, so such a line adds nothing to the converted amount.
double selectedRate(const reports::TfwQueryLineReport &report)
{
    const TfwQueryCol *col = report.SelectColumns()->Find(k320Headers, QStringLiteral("Cotizacion"));
    return col && col->Field() && !col->Field()->IsNull() ? col->Field()->AsFloat() : 0.0;
}

} // namespace

// The divisor can be zero, for instance on a line with no quantity to invoice, hence
// QuotientOrZero instead of a plain division.
Currency PurchaseAveragePrice(Currency importe, Currency divisor)
{
    return QuotientOrZero(importe, divisor);
}

TqrAlbaranesCompras::TqrAlbaranesCompras(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    DesignTitle << QStringLiteral("Listado Albaranes Compras");
    Cabecera = TfwDataComponent::Create<TdcAlbaranesComprasCab>(this, k320Headers, connection, context);
    Cabecera->Caption = QStringLiteral("Cabecera");
    Lineas = TfwDataComponent::Create<TdcAlbaranesComprasLin>(this, k320Lines, connection, context);
    Lineas->Caption = QStringLiteral("Lineas");
    Proveedores = TfwDataComponent::Create<TdcProveedores>(this, k320Suppliers, connection, context);
    Productos = TfwDataComponent::Create<TdcProductos>(this, k320Products, connection, context);
    for (TfwDataComponent *source :
        std::initializer_list<TfwDataComponent *> {Cabecera, Lineas, Proveedores, Productos})
        GetSources().Add(source);
    // Numero goes first: DoDrillDown takes the first key part as the value that must not be empty.
    for (const char *f : {"Numero", "Linea"})
        GetKeyCols().Add(k320Lines, QLatin1String(f));
    // What the calculated columns read, whatever the view shows.
    for (const char *f : {"Importe", "Cantidad", "CantAFacturar"})
        SelectColumns()->Add(k320Lines, QLatin1String(f));
    SelectColumns()->Add(k320Headers, QStringLiteral("Cotizacion"));

    // Periods of the note's date, offered to the views.
    const struct {
        const char *name;
        const char *expression;
        const char *caption;
    } periods[] = {
        {"AnyoCompra", "YEAR ( AlbaranesComprasCab.Fecha )", "Año Compra"},
        {"MesCompra", "MONTH ( AlbaranesComprasCab.Fecha )", "Mes Compra"},
        {"SemanaCompra", "DATEPART ( week, AlbaranesComprasCab.Fecha )", "Semana Compra"},
        {"TrimestreCompra", "DATEPART ( quarter, AlbaranesComprasCab.Fecha )", "Trimestre Compra"},
    };
    // Captions go through fromUtf8 because of the ñ in "Año"; the names and expressions are plain
    // ASCII. A date of 15 May gives month 5 and quarter 2, without the year, so grouping by month
    // alone puts the same month of different years together.
    for (const auto &p : periods)
        reports::AddServerColumn(*this, QLatin1String(p.name), QLatin1String(p.expression),
            QString::fromUtf8(p.caption), FilterFieldType::Integer);

    const QString format = CompanySettings(*Maker())->FmtMoneda;
    const struct {
        const char *name;
        const char *caption;
    } amounts[] = {
        {"_ImporteDL", "Importe (DL)"},
        {"_PrecioNeto", "Precio Neto Medio (Sobre Cant. a Facturar)"},
        {"_PrecioNeto2", "Precio Neto Medio (Sobre Cantidad)"},
    };
    for (const auto &a : amounts) {
        reports::TfwQueryReportCol *c = CalculatedColumns()->Add(QLatin1String(a.name));
        c->Title()->SetCaption(QString::fromUtf8(a.caption));
        c->ContentsType = reports::TLineContentsType::ctCurrency;
        c->Alignment = reports::TTextAlignment::taRightJustify;
        c->Format = format;
        // The handler can run after the constructor has ended, when the array and the loop
        // variable are gone, so it captures its own copy of the name.
        const QString name = QLatin1String(a.name);
        c->OnCalcValue = [this, name](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
            const bool detail = level == reports::TLineSummaryLevel::slNone;
            if (name == QLatin1String("_ImporteDL")) {
                // A total band keeps the engine's own total of the column.
                if (detail)
                    column.SetValueAsCurrency(lineValues().importeDL);
                return;
            }
            // A line's price uses its unconverted Importe, while a band, which can mix currencies,
            // divides converted sums. Two lines of 100 for 10 units each, at rates 1 and 2, show
            // 10 apiece; their band shows (100 + 200) / 20 = 15, weighted by quantity.
            const Sums s = detail ? lineValues() : m_sums[size_t(level)];
            const Currency importe = detail ? selectedValue(*this, k320Lines, "Importe") : s.importeDL;
            column.SetValueAsCurrency(
                PurchaseAveragePrice(importe, name == QLatin1String("_PrecioNeto") ? s.cantAFacturar : s.cantidad));
        };
        // Only _ImporteDL, the first entry, is marked for totalling; adding up average prices
        // would mean nothing.
        reports::AddDesignColumn(*this, QLatin1String(a.name), QString::fromUtf8(a.caption))->Total
            = a.name == amounts[0].name;
    }

    for (const char *f : {"Fecha", "Numero", "ComProveedor", "ComNombre"})
        DesignColumns()->Add(QLatin1String(f), k320Headers);
    for (const char *f : {"Producto", "Descripcion", "Cantidad", "PrecioCompra", "Importe"})
        DesignColumns()->Add(QLatin1String(f), k320Lines);
    for (const char *f : {"ComProveedor", "Fecha", "Numero", "Estado"})
        Filters()->Add(k320Headers, QLatin1String(f));
    Filters()->Add(k320Lines, QStringLiteral("Producto"));
    Options()->Add(QStringLiteral("Solo Totales"), k320SoloTotales, TfwInputField::vtBoolean)->SetValue(false);
}

// Conversion rounds line by line, half to even, so band sums add amounts already rounded. An
// Importe of 100 at rate 1.1 gives 110.
TqrAlbaranesCompras::Sums TqrAlbaranesCompras::lineValues() const
{
    return {.importeDL = selectedValue(*this, k320Lines, "Importe").mulRoundEven(selectedRate(*this)),
        .cantAFacturar = selectedValue(*this, k320Lines, "CantAFacturar"),
        .cantidad = selectedValue(*this, k320Lines, "Cantidad")};
}

bool TqrAlbaranesCompras::SoloTotales() const
{
    const TfwInputField *option = Options()->FindField(k320SoloTotales);
    return option && option->GetValue().toBool();
}

// Takes effect at the next generation, when DoBeforeGenerate reads the option.
void TqrAlbaranesCompras::SetSoloTotales(bool value)
{
    Options()->FindField(k320SoloTotales)->SetValue(value);
}

void TqrAlbaranesCompras::DoSetupQuery(TfwQueryMaker *maker)
{
    // Left joins keep a note line in the list even when its supplier or product code has no master
    // record.
    maker->Joins().Add(k320Headers, QStringLiteral("Numero"), k320Lines, QStringLiteral("Numero"), jtLeft);
    maker->Joins().Add(k320Headers, QStringLiteral("ComProveedor"), k320Suppliers, QStringLiteral("Codigo"), jtLeft);
    maker->Joins().Add(k320Lines, QStringLiteral("Producto"), k320Products, QStringLiteral("Codigo"), jtLeft);
    // An order already set wins. In the default one, Numero after Fecha keeps each note's lines
    // together when several notes share a date.
    if (maker->Order().Count() == 0) {
        maker->Order().Add(k320Headers, QStringLiteral("Fecha"));
        maker->Order().Add(k320Lines, QStringLiteral("Numero"));
        maker->Order().Add(k320Lines, QStringLiteral("Linea"));
    }
}

void TqrAlbaranesCompras::DoBeforeGenerate(reports::TLineReport *)
{
    SetTotalsOnly(SoloTotales());
    // Without this, generating the same report again would start from the previous run's sums.
    m_sums.fill(Sums {});
}

void TqrAlbaranesCompras::AccumulateTotals()
{
    const Sums line = lineValues();
    // Each row goes into every level at once, so an outer level doesn't depend on inner ones:
    // after groups of 30 and 20, the inner sum has been reset in between while the outer one holds
    // 50.
    for (Sums &s : m_sums) {
        s.importeDL += line.importeDL;
        s.cantAFacturar += line.cantAFacturar;
        s.cantidad += line.cantidad;
    }
}

void TqrAlbaranesCompras::ResetTotals(reports::TLineSummaryLevel level)
{
    // Detail rows read lineValues directly and have no sum to clear.
    if (level != reports::TLineSummaryLevel::slNone)
        m_sums[size_t(level)] = Sums {};
}

void TqrAlbaranesCompras::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *, const QVariant &key)
{
    const QVariantList parts = key.toList();
    // A key without both parts, or with an empty note number, opens nothing.
    if (parts.size() < 2 || parts.at(0).toString().isEmpty())
        return;
    OpenModuleWindow(QStringLiteral("TkvPV302"), parts);
}

} // namespace talvo::purchases
