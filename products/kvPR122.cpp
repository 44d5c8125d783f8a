/*
 * Lists the products that are kits, with the allergens found for each. The query itself reads
 * products of every kind; the record filter then drops those that are not kits and, if the option
 * asks for it, those without allergens. The filter leaves the allergens it found in a member, and
 * the text column prints them from there. The filter must therefore have run for a record before
 * that record's column is calculated.
 */
#include "products/kvPR122.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosClasificacion.h"
#include "products/ProductListingParts.h"

namespace talvo::products::kvPR122 {

namespace {

const QString kPR122SoloConAlergenos = QStringLiteral("SoloConAlergenos");

} // namespace

TqrProductos::TqrProductos(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
    , m_connection(connection ? connection : SessionConnection)
{
    Productos = TfwDataComponent::Create<TdcProductos>(this, QStringLiteral("Productos"), m_connection, context);
    Categorias = TfwDataComponent::Create<TdcProductosCategorias>(
        this, QStringLiteral("ProductosCategorias"), m_connection, context);
    // A separate component for the kit test, kept out of the sources so that moving it from
    // product to product does not affect Productos.
    m_kit = TfwDataComponent::Create<TdcProductos>(this, QStringLiteral("Conjunto"), m_connection, context);
    GetSources().Add(Productos);
    GetSources().Add(Categorias);
    GetKeyCols().AssignKeyFields(Productos);
    DrillDownColumns()->AssignKeyFields(Productos);
    SelectColumns()->Add(QStringLiteral("Productos"), QStringLiteral("Codigo"));
    // Turns on the per-record filter. Without it products that are not kits would be listed, and
    // m_allergens would not be filled.
    UseFilterRecord = true;
    DesignTitle << QStringLiteral("Listado Alérgenos");
    AddListingColumn(*this,
        {.name = "_Alergenos",
            .caption = "Alérgenos",
            .type = reports::TLineContentsType::ctString,
            .right = false,
            .width = 255})
        ->OnCalcValue
        = [this](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
              // Prints what FilterRecord stored for the current record, so the allergens are not
              // looked up a second time.
              column.SetValueAsString(
                  level == reports::TLineSummaryLevel::slNone ? AllergenText(m_allergens) : QString());
          };
    for (const char *f : {"Codigo", "Nombre"})
        DesignColumns()->Add(QLatin1String(f), QStringLiteral("Productos"));
    DesignColumns()->Add(QStringLiteral("_Alergenos"));
    for (const char *f : {"Codigo", "Nombre", "Categoria"})
        Filters()->Add(QStringLiteral("Productos"), QLatin1String(f));
    Options()
        ->Add(QStringLiteral("Solo con Alérgenos"), kPR122SoloConAlergenos, TfwInputField::vtBoolean)
        ->SetValue(false);
}

bool TqrProductos::SoloConAlergenos() const
{
    return ListingOptionOn(*Options(), kPR122SoloConAlergenos);
}

void TqrProductos::SetSoloConAlergenos(bool value)
{
    Options()->FindField(kPR122SoloConAlergenos)->SetValue(value);
}

void TqrProductos::DoSetupQuery(TfwQueryMaker *maker)
{
    // The left join keeps products whose category is empty or unknown.
    maker->Joins().Add(QStringLiteral("Productos"), QStringLiteral("Categoria"), QStringLiteral("ProductosCategorias"),
        QStringLiteral("Codigo"), jtLeft);
    if (maker->Order().Count() == 0)
        maker->Order().Add(QStringLiteral("Productos"), QStringLiteral("Codigo"));
}

bool TqrProductos::IsKit(const QString &producto)
{
    // The order of the two tests matters: the kit test reads the row just selected, so it is made
    // only when the product was found. An unknown code counts as not a kit.
    return m_kit->SelectByPK(producto) && m_kit->IsKit();
}

void TqrProductos::FilterRecord(const QVariant &keyValues, bool &reject)
{
    // The key may arrive as a list or as a single value. An empty list gives an empty code.
    const QString code
        = (keyValues.typeId() == QMetaType::QVariantList ? keyValues.toList().value(0) : keyValues).toString();
    // Cleared before any decision, so a rejected record cannot leave the previous kit's allergens
    // behind.
    m_allergens.clear();
    reject = !IsKit(code);
    if (reject)
        return;
    // Reached only by kits, which saves the allergen lookup for all other products.
    m_allergens = KitAllergens(*m_connection, Productos->Company(), code);
    // A kit without allergens is dropped only while the option is on; with it off, the kit is
    // listed with no allergens to show.
    reject = SoloConAlergenos() && m_allergens.isEmpty();
}

void TqrProductos::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *, const QVariant &key)
{
    // The drill-down columns are the product's key fields, and the first value is taken as the
    // kit's code. An empty one opens nothing.
    const QVariant kit = FirstKeyValue(key);
    if (kit.isValid() && !kit.isNull() && !kit.toString().isEmpty())
        OpenModuleWindow(QStringLiteral("TkvPR101"), kit.toString());
}

} // namespace talvo::products::kvPR122
