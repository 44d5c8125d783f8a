#include "purchases/ui/kvPV031.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"
#include "framework/util/fwClass.h"
#include "purchases/kvPV031.h"

namespace talvo::purchases {

namespace {

QString historyKeyText(const QVariant &key, int index)
{
    if (key.typeId() == QMetaType::QVariantList || key.typeId() == QMetaType::QStringList)
        return key.toList().value(index).toString().trimmed();
    return index == 0 && key.isValid() && !key.isNull() ? key.toString().trimmed() : QString();
}

} // namespace

void TkvPV031::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Histórico Proveedores"));
    SetReport(new TqrLineReport(SessionConnection, this));
}

void TkvPV002H::mfOnCreate()
{
    TkvPV031::mfOnCreate();
    SetModuleCaption(QStringLiteral("Histórico Proveedor"));
}

void TkvPV002H::BeforeShowModule()
{
    TkvPV031::BeforeShowModule();
    QString *inputs[] = {&Proveedor, &Fecha, &Producto, &Numero};
    for (int i = 0; i < 4; ++i)
        if (inputs[i]->isEmpty())
            *inputs[i] = historyKeyText(Link()->KeyValue, i);
    // Filter texts: the parser makes literals of them.
    const struct {
        const char *table;
        const char *field;
        const QString &value;
    } presets[] = {
        {"AlbaranesComprasCab", "ComProveedor", Proveedor},
        {"AlbaranesComprasCab", "Fecha", Fecha},
        {"AlbaranesComprasLin", "Producto", Producto},
        {"AlbaranesComprasCab", "Numero", Numero},
    };
    for (const auto &p : presets)
        if (!p.value.trimmed().isEmpty())
            FieldFilters()->Add(QLatin1String(p.table), QLatin1String(p.field), p.value.trimmed());
}

} // namespace talvo::purchases
