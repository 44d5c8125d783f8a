/*
 * Defines two listings by describing their queries to the report framework. Each constructor names
 * the tables that supply columns and the key column, and DoSetupQuery then adds the joins, plus
 * filters in the sheet listing. The key column chosen in the constructor is what DoDrillDown
 * receives to open the record's window. The sheet listing also joins a hand-written subquery under
 * the name "#FichaTecnica", and its columns, join and filter must all use that same name.
 */
#include "products/QualityListings.h"

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwFilterParser.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosClasificacion.h"
#include "products/LabSamples.h"
#include "reports/QueryReportColumns.h"
#include "shell/core/RestrictedArea.h"

namespace talvo {

namespace {

// The constructor adds the option under this name and DoSetupQuery finds it again by it.
const QString kSheetOnlyWithSheet = QStringLiteral("SoloConFicha");

QVariant qualityFirstKey(const QVariant &key)
{
    return FirstKeyValue(key);
}

} // namespace

// ---- technical sheets

TqrListadoFichasTecnicas::TqrListadoFichasTecnicas(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    DesignTitle << QStringLiteral("Listado Fichas Técnicas");
    auto *products = TfwDataComponent::Create<TdcProductos>(this, QStringLiteral("Productos"), connection, context);
    auto *categories = TfwDataComponent::Create<TdcProductosCategorias>(
        this, QStringLiteral("ProductosCategorias"), connection, context);
    GetSources().Add(products);
    GetSources().Add(categories);
    // The product code is the key, so DoDrillDown can pass its value straight to the product
    // window.
    GetKeyCols().Add(QStringLiteral("Productos"), QStringLiteral("Codigo"));
    // The subquery has no data component among the sources, so its three columns are declared by
    // hand. Each field named after "#FichaTecnica." must be one that LatestRevisionsSql selects.
    reports::AddServerColumn(*this, QStringLiteral("FichaTecnica_Revision"), QStringLiteral("#FichaTecnica.Revision"),
        QStringLiteral("Nº Revisión"), FilterFieldType::Integer);
    reports::AddServerColumn(*this, QStringLiteral("FichaTecnica_FechaRevision"),
        QStringLiteral("#FichaTecnica.FechaRevision"), QStringLiteral("Fecha Revisión"), FilterFieldType::Date);
    reports::AddServerColumn(*this, QStringLiteral("FichaTecnica_Comentario"),
        QStringLiteral("#FichaTecnica.Comentario"), QStringLiteral("Comentario Revisión"), FilterFieldType::String);
    // On by default, so products without a sheet appear once the user clears it.
    Options()
        ->Add(QStringLiteral("Solo Productos con Ficha Técnica"), kSheetOnlyWithSheet, TfwInputField::vtBoolean)
        ->SetValue(true);
}

// The inner query finds the highest revision per product, and the join back to the table fetches
// the other fields of that row. A product with revisions 1, 2 and 3 gives one row, with the date,
// state and comment of revision 3. The company is filtered in the inner query alone; the join on
// Empresa keeps the outer rows to it, so that condition must stay.
QString TqrListadoFichasTecnicas::LatestRevisionsSql(int company)
{
    const QString indent = QStringLiteral("\n          ");
    return indent
        + QStringLiteral("SELECT ProductosFichaTecnica.Empresa, ProductosFichaTecnica.CodProducto, Revision, "
                         "FechaRevision, ProductosFichaTecnica.Estado, Comentario")
        + indent + QStringLiteral("FROM ProductosFichaTecnica") + indent
        + QStringLiteral("RIGHT JOIN (SELECT Empresa, CodProducto, UltimaRevision= MAX(Revision)") + indent
        + QStringLiteral("  FROM ProductosFichaTecnica") + indent + QStringLiteral("  WHERE  Empresa = ")
        + QString::number(company) + indent
        + QStringLiteral("    GROUP BY Empresa, CodProducto) AS UltimaRevisionFichaTecnica ON (") + indent
        + QStringLiteral("      ProductosFichaTecnica.Empresa = UltimaRevisionFichaTecnica.Empresa AND ") + indent
        + QStringLiteral("      ProductosFichaTecnica.CodProducto = UltimaRevisionFichaTecnica.CodProducto AND")
        + indent + QStringLiteral("      ProductosFichaTecnica.Revision = UltimaRevisionFichaTecnica.UltimaRevision)")
        + QStringLiteral("\n\n");
}

// Both joins are left joins, so a product without category or sheet stays in the listing unless a
// filter below removes it.
void TqrListadoFichasTecnicas::DoSetupQuery(TfwQueryMaker *maker)
{
    maker->Joins().Add(QStringLiteral("Productos"), QStringLiteral("Categoria"), QStringLiteral("ProductosCategorias"),
        QStringLiteral("Codigo"), jtLeft);
    TfwQueryJoin *sheet = maker->Joins().Add(QStringLiteral("Productos"), QStringLiteral("Codigo"),
        QStringLiteral("#FichaTecnica"), QStringLiteral("CodProducto"), jtLeft);
    // Gives the joined name "#FichaTecnica" its content, limited to the company the query is made
    // for.
    sheet->SubQuery = LatestRevisionsSql(maker->CompanyNumber);
    // This filter depends on the user's right and not on an option, so the person running the
    // listing cannot switch it off there.
    if (!CurrentUserHoldsRestrictedAreaRight()) {
        TfwQueryFilter *restricted
            = maker->Filters().Add(QStringLiteral("Productos"), QStringLiteral("AccesoRestringido"));
        restricted->Expression = QStringLiteral("<>1");
        restricted->Raw = true;
    }
    // If the option is not found, the listing is not narrowed.
    const TfwInputField *only = Options()->FindField(kSheetOnlyWithSheet);
    if (only && only->GetValue().toBool()) {
        // Revision is null where the left join found no sheet, so this condition leaves just the
        // products that have one.
        TfwQueryFilter *withSheet = maker->Filters().Add(QStringLiteral("#FichaTecnica"), QStringLiteral("Revision"));
        withSheet->Expression = QStringLiteral("IS NOT NULL");
        withSheet->Raw = true;
    }
}

// An empty code opens nothing.
void TqrListadoFichasTecnicas::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *, const QVariant &key)
{
    const QVariant code = qualityFirstKey(key);
    if (!code.toString().isEmpty())
        OpenModuleWindow(QStringLiteral("TkvPR050"), code, true);
}

// ---- laboratory samples

TqrAnalisisMuestras::TqrAnalisisMuestras(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    // The components are named Cabecera and Lineas, while the key column and the joins use the
    // table names AnalisisMuestrasCab and AnalisisMuestrasLin. Renaming a component does not
    // change those.
    DesignTitle << QStringLiteral("Listado Control de Muestras");
    auto *samples
        = TfwDataComponent::Create<TdcAnalisisMuestrasCab>(this, QStringLiteral("Cabecera"), connection, context);
    samples->Caption = QStringLiteral("Cabecera");
    auto *lines = TfwDataComponent::Create<TdcAnalisisMuestrasLin>(this, QStringLiteral("Lineas"), connection, context);
    lines->Caption = QStringLiteral("Líneas");
    // All five tables that DoSetupQuery uses are registered here: the header table it starts from
    // and the four it joins.
    for (TfwDataComponent *source : std::initializer_list<TfwDataComponent *> {samples, lines,
             TfwDataComponent::Create<TdcAnalisisLaboratorios>(
                 this, QStringLiteral("Laboratorios"), connection, context),
             TfwDataComponent::Create<TdcAnalisisTipos>(this, QStringLiteral("Tipos"), connection, context),
             TfwDataComponent::Create<TdcProductos>(this, QStringLiteral("Productos"), connection, context)})
        GetSources().Add(source);
    GetKeyCols().Add(QStringLiteral("AnalisisMuestrasCab"), QStringLiteral("Numero"));
}

// Left joins keep samples that have no lines, laboratory or product. The result has one row per
// analysis line, so a sample with three lines takes three rows and its header values repeat.
void TqrAnalisisMuestras::DoSetupQuery(TfwQueryMaker *maker)
{
    maker->Joins().Add(QStringLiteral("AnalisisMuestrasCab"), QStringLiteral("Numero"),
        QStringLiteral("AnalisisMuestrasLin"), QStringLiteral("Numero"), jtLeft);
    // Laboratories are shared: their join carries no company.
    maker->Joins().Add(QStringLiteral("AnalisisMuestrasCab"), QStringLiteral("CodLaboratorio"),
        QStringLiteral("AnalisisLaboratorios"), QStringLiteral("Codigo"), jtLeft);
    // The analysis type hangs on the line and not on the header, so it is joined after the lines
    // it refers to.
    maker->Joins().Add(QStringLiteral("AnalisisMuestrasLin"), QStringLiteral("CodAnalisis"),
        QStringLiteral("AnalisisTipos"), QStringLiteral("Codigo"), jtLeft);
    maker->Joins().Add(QStringLiteral("AnalisisMuestrasCab"), QStringLiteral("CodProducto"),
        QStringLiteral("Productos"), QStringLiteral("Codigo"), jtLeft);
}

// The key is the sample's Numero. An invalid or empty one opens nothing.
void TqrAnalisisMuestras::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *, const QVariant &key)
{
    const QVariant number = qualityFirstKey(key);
    if (number.isValid() && !number.toString().isEmpty())
        OpenModuleWindow(QStringLiteral("TkvPR545"), number);
}

} // namespace talvo
