/*
 * Sets up the report window for pending purchase-order lines and, just before it shows, turns the
 * link key into product and warehouse filters unless the opener has preset them.
 */
#include "purchases/ui/kvPR002R.h"

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"
#include "framework/util/fwClass.h"
#include "purchases/PurchasePendingReports.h"

namespace talvo::purchases {

void TkvPR002R::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Detalle Stock Pdt. Recibir"));
    SetReport(new TqrDetalleStockPdtRecibir(SessionConnection, SessionContext(), this));
}

void TkvPR002R::BeforeShowModule()
{
    TfwModuleLinesReport::BeforeShowModule();
    const QVariant &key = Link()->KeyValue;
    // The list ["A100", "02"] gives product A100 and warehouse 02, while the plain key "A100"
    // gives the product alone. A list with one item yields an empty warehouse.
    const bool list = key.typeId() == QMetaType::QVariantList || key.typeId() == QMetaType::QStringList;
    const QString product = (list ? key.toList().value(0) : key).toString().trimmed();
    const QString warehouse = list ? key.toList().value(1).toString().trimmed() : QString();
    TfwFieldFilters *filters = FieldFilters();
    const auto preset = [filters](const QString &field, const QString &value) {
        if (value.isEmpty())
            return;
        // A filter already present on the same field wins over the key, and showing the window
        // again adds no duplicate.
        for (int i = 0; i < filters->Count(); ++i)
            if (filters->GetItem(i)->TableName.compare(QStringLiteral("DocumentosComprasLin"), Qt::CaseInsensitive) == 0
                && filters->GetItem(i)->FieldName.compare(field, Qt::CaseInsensitive) == 0)
                return;
        filters->Add(QStringLiteral("DocumentosComprasLin"), field, value);
    };
    preset(QStringLiteral("Producto"), product);
    preset(QStringLiteral("Almacen"), warehouse);
    // Only a product from the key reaches the caption; one preset as a filter does not.
    if (!product.isEmpty())
        SetModuleCaption(QStringLiteral("Detalle Stock Pdt. Recibir: ") + product);
}

} // namespace talvo::purchases
