/*
 * Builds two listings of delivery-note lines, one ordered by note and one by product, on a shared
 * base that computes sale, gross profit and margin in the company's currency. The base constructor
 * opens the report's connection, creates the data components and selects the amounts that the
 * calculations read; the derived constructors then add the sources, keys and visible columns.
 * Detail values come from the current row through LineCost and LineSale. The same two figures feed
 * per-level sums, and the margin of a total is computed from those. Drill-down keys are read by
 * position, so they must match the key columns registered in the constructors.
 */
#include "customers/SalesHistory.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/util/fwModuleOpener.h"
#include "framework/util/fwPriceCalc.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmProductos.h"
#include "platform/dataset/core/Field.h"
#include "sales/dmAlbaranesVentas.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/SessionState.h"

namespace talvo::customers {

namespace {

// These names serve both as component names at creation and as table names in the joins, so the
// two uses must stay the same.
const QString hiClientes = QStringLiteral("Clientes");
const QString hiProductos = QStringLiteral("Productos");
const QString hiSoloTotales = QStringLiteral("SoloTotales");

// Returns the new column so that the caller can attach OnCalcValue to it.
reports::TfwQueryReportCol *hiaddAmountColumn(
    reports::TfwQueryLineReport &report, const QString &name, const QString &title, const QString &format)
{
    reports::TfwQueryReportCol *c = report.CalculatedColumns()->Add(name);
    c->Title()->SetCaption(title);
    c->ContentsType = reports::TLineContentsType::ctCurrency;
    c->Alignment = reports::TTextAlignment::taRightJustify;
    c->Title()->Alignment = reports::TTextAlignment::taRightJustify;
    c->Format = format;
    return c;
}

} // namespace

// Runs before the derived constructors, which rely on the components and calculated columns made
// here. withFreight decides both whether CostePortes is selected and whether LineCost adds it.
TqrSalesHistoryBase::TqrSalesHistoryBase(bool withFreight, const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
    , m_withFreight(withFreight)
{
    // The connection belongs to the report and is opened before the components receive it.
    m_connection = new TfwConnection(this);
    m_connection->Open();
    Clientes = TfwDataComponent::Create<TdcClientes>(this, hiClientes, m_connection, context);
    Cabecera = TfwDataComponent::Create<sales::TdcAlbaranesVentasCab>(this, kSalesNotes, m_connection, context);
    Lineas = TfwDataComponent::Create<sales::TdcAlbaranesVentasLin>(this, kSalesNoteLines, m_connection, context);
    Productos = TfwDataComponent::Create<TdcProductos>(this, hiProductos, m_connection, context);

    // Selected apart from the design columns, so the calculations find these amounts even when the
    // listing does not show them. A field read through hidden() but not selected here would
    // silently count as zero.
    for (const char *f : {"Importe", "Cantidad", "PrecioCosteDL", "CostePortes"})
        if (withFreight || qstrcmp(f, "CostePortes") != 0)
            SelectColumns()->Add(kSalesNoteLines, QLatin1String(f));
    SelectColumns()->Add(kSalesNotes, QStringLiteral("Cotizacion"));

    // The sources are added below: the settings are those of the company the listing reads.
    const TCompanySettings companySettings = CompanySettings(*Clientes);
    // The reference points into companySettings, so that local has to live as long as the formats
    // are read.
    const TkvRegistroEmpresa &company = *companySettings;
    hiaddAmountColumn(*this, QStringLiteral("_ImporteDL"), QStringLiteral("Importe (DL)"), company.FmtMoneda)
        ->OnCalcValue
        = [this](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
              if (level == reports::TLineSummaryLevel::slNone)
                  column.SetValueAsCurrency(LineSale());
          };
    hiaddAmountColumn(*this, QStringLiteral("_BenefBrutoDL"), QStringLiteral("Benef. Bruto (DL)"), company.FmtMoneda)
        ->OnCalcValue
        = [this](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
              if (level == reports::TLineSummaryLevel::slNone)
                  column.SetValueAsCurrency(LineSale() - LineCost());
          };
    hiaddAmountColumn(*this, QStringLiteral("_Margen"), QStringLiteral("% Margen"), company.FmtMargen)->OnCalcValue
        = [this](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
              // The settings are fetched again at calculation time, because the constructor's
              // local copy is gone by then.
              const int kind = CompanySettings(*Maker())->TipoCalculoMArgen;
              if (level == reports::TLineSummaryLevel::slNone)
                  column.SetValueAsCurrency(MarginPercent(kind, LineCost(), LineSale()));
              else
                  column.SetValueAsCurrency(MarginPercent(kind, m_cost.At(int(level)), m_sale.At(int(level))));
          };
    Options()->Add(QStringLiteral("Solo Totales"), hiSoloTotales, TfwInputField::vtBoolean)->SetValue(false);
}

TqrSalesHistoryBase::~TqrSalesHistoryBase() = default;

// Reads a selected column from the current row. A column that is not selected, or has no field,
// gives zero instead of an error.
Currency TqrSalesHistoryBase::hidden(const QString &table, const QString &field) const
{
    const TfwQueryCol *c = SelectColumns()->Find(table, field);
    const dataset::Field *f = c ? c->Field() : nullptr;
    return f ? f->AsCurrency() : Currency();
}

// Quantity times unit cost, rounded half to even, plus the line's freight where the report
// includes it. Quantity 3 at cost 2.50 with freight 1.20 gives 8.70, or 7.50 in the product
// history.
Currency TqrSalesHistoryBase::LineCost() const
{
    Currency total = hidden(kSalesNoteLines, QStringLiteral("Cantidad"))
                         .mulRoundEven(hidden(kSalesNoteLines, QStringLiteral("PrecioCosteDL")).toDouble());
    if (m_withFreight)
        total += hidden(kSalesNoteLines, QStringLiteral("CostePortes"));
    return total;
}

// Converts the line amount with the note's rate: 10.00 at 1.25 gives 12.50. With a null or absent
// rate the sale is zero, so the gross profit becomes the negative cost.
Currency TqrSalesHistoryBase::LineSale() const
{
    const TfwQueryCol *c = SelectColumns()->Find(kSalesNotes, QStringLiteral("Cotizacion"));
    const dataset::Field *rate = c ? c->Field() : nullptr;
    const double r = rate && !rate->IsNull() ? rate->AsFloat() : 0.0;
    return hidden(kSalesNoteLines, QStringLiteral("Importe")).mulRoundEven(r);
}

// Has to run while the line is the current row, since both amounts are read from it.
void TqrSalesHistoryBase::AccumulateTotals()
{
    m_cost.Add(LineCost());
    m_sale.Add(LineSale());
}

void TqrSalesHistoryBase::ResetTotals(reports::TLineSummaryLevel level)
{
    // slNone stands for a detail line and has no sum to reset. Just the given level is reset, so
    // the others keep running.
    if (level != reports::TLineSummaryLevel::slNone) {
        m_cost.Reset(int(level));
        m_sale.Reset(int(level));
    }
}

void TqrSalesHistoryBase::DoBeforeGenerate(reports::TLineReport *)
{
    // Sums left from an earlier run would otherwise enter the margins of this one. The totals-only
    // option is also read here, so a change takes effect at the next generation.
    m_cost.Clear();
    m_sale.Clear();
    SetTotalsOnly(SalesOptionOn(*Options(), hiSoloTotales));
}

namespace kvVE031 {

TqrLineReport::TqrLineReport(const TfwContext &context, QObject *owner)
    : TqrSalesHistoryBase(true, context, owner)
{
    for (TfwDataComponent *dc : std::initializer_list<TfwDataComponent *> {Cabecera, Clientes, Lineas, Productos})
        GetSources().Add(dc);
    // The order matters: OpenSalesNoteLine takes position 0 of the key as the note number and
    // position 1 as the line.
    for (TfwQueryCols *cols : {&GetKeyCols(), DrillDownColumns()}) {
        cols->Add(kSalesNoteLines, QStringLiteral("Numero"));
        cols->Add(kSalesNoteLines, QStringLiteral("Linea"));
    }
    DesignTitle << QStringLiteral("Histórico Clientes");
    for (const char *f : {"Fecha", "Numero", "VenCliente", "VenNombre"})
        DesignColumns()->Add(QLatin1String(f), kSalesNotes);
    for (const char *f : {"Producto", "Descripcion", "Cantidad", "Importe"})
        DesignColumns()->Add(QLatin1String(f), kSalesNoteLines);
    for (const char *f : {"_ImporteDL", "_BenefBrutoDL", "_Margen"})
        DesignColumns()->Add(QLatin1String(f))->Total = true;
}

void TqrLineReport::DoSetupQuery(TfwQueryMaker *maker)
{
    maker->SetConnection(Connection());
    AddSalesNoteLineJoins(*maker);
}

void TqrLineReport::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *band, const QVariant &key)
{
    OpenSalesNoteLine(band, key);
}

} // namespace kvVE031

namespace kvPR033 {

TqrLineReport::TqrLineReport(const TfwContext &context, QObject *owner)
    : TqrSalesHistoryBase(false, context, owner)
{
    for (TfwDataComponent *dc : std::initializer_list<TfwDataComponent *> {Lineas, Productos, Cabecera})
        GetSources().Add(dc);
    // The key holds the note number alone, which is what this listing's drill-down reads.
    GetKeyCols().Add(kSalesNotes, QStringLiteral("Numero"));
    DrillDownColumns()->Add(kSalesNotes, QStringLiteral("Numero"));
    DesignTitle << QStringLiteral("Histórico Ventas Productos");
    for (const char *f : {"Producto", "Descripcion"})
        DesignColumns()->Add(QLatin1String(f), kSalesNoteLines);
    for (const char *f : {"Fecha", "Numero", "VenCliente", "VenNombre"})
        DesignColumns()->Add(QLatin1String(f), kSalesNotes);
    for (const char *f : {"Cantidad", "Importe"})
        DesignColumns()->Add(QLatin1String(f), kSalesNoteLines);
    for (const char *f : {"_ImporteDL", "_BenefBrutoDL", "_Margen"})
        DesignColumns()->Add(QLatin1String(f))->Total = true;
}

void TqrLineReport::DoSetupQuery(TfwQueryMaker *maker)
{
    maker->SetConnection(Connection());
    // Both joins start from the lines and are left joins, so a line stays listed when its product
    // or note is not found.
    maker->Joins().Add(kSalesNoteLines, QStringLiteral("Producto"), hiProductos, QStringLiteral("Codigo"), jtLeft);
    maker->Joins().Add(kSalesNoteLines, QStringLiteral("Numero"), kSalesNotes, QStringLiteral("Numero"), jtLeft);
    // The filter is added for users who lack the right; with the right, the query is left as it
    // is.
    if (!State().UserRights().restrictedAreaAccess)
        AddRestrictedProductsFilter(maker);
    // The default order applies just when the view brings none: by product, then by date and note
    // within the product.
    if (maker->Order().Count() == 0) {
        maker->Order().Add(kSalesNoteLines, QStringLiteral("Producto"));
        maker->Order().Add(kSalesNotes, QStringLiteral("Fecha"));
        maker->Order().Add(kSalesNoteLines, QStringLiteral("Numero"));
    }
}

void TqrLineReport::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *band, const QVariant &key)
{
    const QString numero = SalesKeyText(key, 0);
    // Total bands and keys without a number open nothing.
    if (band || numero.isEmpty())
        return;
    OpenModuleWindow(QStringLiteral("TkvVE302"), numero, false);
}

} // namespace kvPR033

// The note is the starting point. Its lines are joined before the products because the product
// join hangs on the line, and left joins keep notes that have no customer record or no lines.
void AddSalesNoteLineJoins(TfwQueryMaker &maker)
{
    maker.Joins().Add(kSalesNotes, QStringLiteral("VenCliente"), hiClientes, QStringLiteral("Codigo"), jtLeft);
    maker.Joins().Add(kSalesNotes, QStringLiteral("Numero"), kSalesNoteLines, QStringLiteral("Numero"), jtLeft);
    maker.Joins().Add(kSalesNoteLines, QStringLiteral("Producto"), hiProductos, QStringLiteral("Codigo"), jtLeft);
    if (maker.Order().Count() == 0) {
        maker.Order().Add(kSalesNotes, QStringLiteral("Fecha"));
        maker.Order().Add(kSalesNoteLines, QStringLiteral("Numero"));
        maker.Order().Add(kSalesNoteLines, QStringLiteral("Linea"));
    }
}

void OpenSalesNoteLine(const reports::TLineReportBand *band, const QVariant &key)
{
    const QString numero = SalesKeyText(key, 0);
    if (band || numero.isEmpty())
        return;
    OpenModuleWindow(QStringLiteral("TkvVE302"), QVariantList {numero, SalesKeyText(key, 1).toInt()}, true);
}

// The texts are trimmed, but an empty one still yields its entry, so positions do not shift. A
// customer history has five entries before the key's field filters, a product history three.
QList<QStringList> SalesHistoryPresets(const TSalesHistoryKey &key, bool productHistory)
{
    QList<QStringList> presets {
        {kSalesNotes, QStringLiteral("VenCliente"), key.Cliente.trimmed()},
        {kSalesNotes, QStringLiteral("Fecha"), key.Periodo.trimmed()},
        {kSalesNoteLines, QStringLiteral("Producto"), key.Producto.trimmed()},
    };
    // In a product history the document and project of the key are ignored, even when filled in.
    if (!productHistory) {
        presets << QStringList {kSalesNotes, QStringLiteral("Numero"), key.Documento.trimmed()};
        presets << QStringList {kSalesNotes, QStringLiteral("Proyecto"), key.Proyecto.trimmed()};
    }
    presets << key.FieldFilters;
    return presets;
}

} // namespace talvo::customers
