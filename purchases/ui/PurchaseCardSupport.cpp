/*
 * Helpers shared by purchase cards: they turn a list of items into menu actions, open two reports
 * narrowed to a product and a warehouse, and tell whether a card has a stored layout. Each opener
 * creates its window by class name, hands over the criteria and only then shows it.
 */
#include "purchases/ui/PurchaseCardSupport.h"

#include <QMenu>

#include "framework/data/fwDataComponent.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/queries/fwPresetFilters.h"
#include "framework/util/fwClass.h"
#include "framework/forms/store/fwFormStore.h"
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
        // The handler is copied into the closure, so the action does not need the item list to
        // outlive the menu. An item without a handler still appears and does nothing when chosen.
        form.AddAction(item.Caption, menu, 0, -1, QString(), item.Shortcut, [run = item.Action](QAction *) {
            if (run)
                run();
        });
    }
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
        // Reparenting without flags would make Qt reset them and embed the report in the card;
        // passing its own flags keeps it a window.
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

bool PurchaseCardWithoutStoredLayout(const TfwMFData &card)
{
    TfwDCFormStore *store = card.LayoutStore();
    // Object is read only once the row is found; a row with an empty Object also counts as no
    // layout.
    return !store->SelectByPK(QVariantList {card.ClassName(), QStringLiteral("Form"), int(dkForm)})
        || store->Object->AsString().isEmpty();
}

} // namespace talvo::purchases
