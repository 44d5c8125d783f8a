/*
 * Shows a lines report of stock still to serve, narrowed by product and warehouse. Creation
 * attaches the report, but the filters wait until just before showing, when the opener's
 * properties, key and presets are in place. A preset the opener already made wins over the one
 * derived here.
 */
#include "sales/ui/kvPR002P.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"
#include "framework/util/fwClass.h"
#include "sales/SalesReports.h"

namespace talvo::sales {

namespace {

const QString kCab = QStringLiteral("DocumentosVentasCab");
const QString kLin = QStringLiteral("DocumentosVentasLin");

// Names match without regard to case. The preset's value is not looked at, so a field counts as
// preset whatever it is filtered by.
bool hasPreset(TfwFieldFilters *filters, const QString &table, const QString &field)
{
    for (int i = 0; i < filters->Count(); ++i) {
        const TfwFieldFilter *f = filters->GetItem(i);
        if (f->TableName.compare(table, Qt::CaseInsensitive) == 0
            && f->FieldName.compare(field, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

void TkvPR002P::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Detalle Stock Pdt. Servir"));
    SetReport(new TqrDetalleStockPdtServir(SessionConnection, SessionContext(), this));
}

void TkvPR002P::BeforeShowModule()
{
    TfwModuleLinesReport::BeforeShowModule();
    const QVariant &key = Link()->KeyValue;
    const bool list = key.typeId() == QMetaType::QVariantList || key.typeId() == QMetaType::QStringList;
    // The property wins over the key. The key ["A10", "3"] gives product A10 and warehouse 3; a
    // plain key "A10" gives the product and leaves Almacen as it was.
    if (Producto.isEmpty())
        Producto = (list ? key.toList().value(0) : key).toString().trimmed();
    if (Almacen.isEmpty() && list)
        Almacen = key.toList().value(1).toString().trimmed();
    TfwFieldFilters *filters = FieldFilters();
    const std::pair<const char *, QString> presets[] {{"Producto", Producto}, {"Almacen", Almacen}};
    // An empty value adds no filter, so the report then covers every product or warehouse instead
    // of matching blank ones.
    for (const auto &[field, value] : presets)
        if (!value.isEmpty() && !hasPreset(filters, kLin, QLatin1String(field)))
            filters->Add(kLin, QLatin1String(field), value);
    // Only orders in "Edición" count as pending to serve.
    if (!hasPreset(filters, kCab, QStringLiteral("Estado")))
        filters->Add(kCab, QStringLiteral("Estado"), QStringLiteral("Edición"));
    if (!Producto.isEmpty())
        SetModuleCaption(QStringLiteral("Detalle Stock Pdt. Servir: ") + Producto);
}

} // namespace talvo::sales
