#include "purchases/ui/PurchaseCardSupport.h"

#include <QApplication>
#include <QMenu>

#include "framework/data/fwDataComponent.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/queries/fwPresetFilters.h"
#include "framework/util/fwClass.h"
#include "framework/forms/store/fwFormStore.h"
#include "framework/forms/ui/fwDBCtrls.h"
#include "framework/forms/ui/fwMFData.h"
#include "framework/forms/ui/fwModules.h"

namespace talvo::purchases {

void AddPurchaseMenuItems(TfwModuleForm &form, QMenu *menu, const QList<TPurchaseMenuItem> &items)
{
    for (const TPurchaseMenuItem &item : items) {
        if (item.Caption == QLatin1String("-")) {
            form.AddMenuSeparator(menu);
            continue;
        }
        form.AddAction(item.Caption, menu, 0, -1, QString(), item.Shortcut, [run = item.Action](QAction *) {
            if (run)
                run();
        });
    }
}

bool PurchaseCardEditHasFocus(const QWidget &card, const dataset::Field *field)
{
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (auto *edit = qobject_cast<TfwDBEdit *>(w))
            return field && edit->BoundField() == field && card.isAncestorOf(edit);
    return false;
}

bool FocusPurchaseCardEdit(QWidget &card, dataset::Field *field)
{
    if (!field)
        return false;
    for (TfwDBEdit *edit : card.findChildren<TfwDBEdit *>())
        if (edit->BoundField() == field) {
            edit->setFocus();
            return true;
        }
    return false;
}

void OpenPendingSalesOrders(const QString &producto, const QString &almacen)
{
    TfwModuleForm *w = nullptr;
    {
        TfwHourglass hourglass;
        w = CreateModule(QStringLiteral("TkvPR002P"));
        w->Link()->KeyValue = QVariantList {producto, almacen};
    }
    w->ShowModule();
}

void OpenPendingWorkOrders(TfwModuleForm &card, const QString &producto, const QString &almacen)
{
    TfwModuleForm *w = nullptr;
    {
        TfwHourglass hourglass;
        w = CreateModule(QStringLiteral("TkvOT010Directo"));
        w->setParent(&card, w->windowFlags());
        if (TfwFieldFilters *presets = PresetFiltersOf(w)) {
            presets->Add(QStringLiteral("OTOrdenCab"), QStringLiteral("Estado"), QStringLiteral("0"));
            presets->Add(QStringLiteral("OTOrdenLin"), QStringLiteral("TipoLinea"), QStringLiteral("1"));
            presets->Add(QStringLiteral("OTOrdenLin"), QStringLiteral("Codigo"), producto);
            presets->Add(QStringLiteral("OTOrdenLin"), QStringLiteral("Almacen"), almacen);
        }
    }
    w->ShowModule();
}

int ShowPurchaseWindowModal(TfwModuleForm *window)
{
    int result = 0;
    try {
        result = window->ShowModuleModal();
    } catch (...) {
        window->Free();
        throw;
    }
    window->Free();
    return result;
}

bool PurchaseCardWithoutStoredLayout(const TfwMFData &card)
{
    TfwDCFormStore *store = card.LayoutStore();
    return !store->SelectByPK(QVariantList {card.ClassName(), QStringLiteral("Form"), int(dkForm)})
        || store->Object->AsString().isEmpty();
}

} // namespace talvo::purchases
