#pragma once

#include <QString>
#include <QVariant>

#include <initializer_list>

#include "framework/forms/core/fwCardLayout.h"
#include "manufacturing/kvPR511.h"

// What the shop-floor stations' cards share, with each other and with the
// order card: their layouts' rows, the order part of a station's layout,
// the station's options and the finder of launched orders.
namespace talvo {
class TfwMFData;
class TfwModuleStoreForm;
} // namespace talvo

namespace talvo::manufacturing {

// A station's layout: the order ("Orden", "Conjunto") over `module` docked
// along the bottom in the panel `dock`.
QString StationCardLayout(const TfwMFData &card, const QString &dock, const QString &module);

// A station's product types ("|"-separated, empty: all) and the filter of
// the warehouses it offers, stored once per station (its class name) for
// every user.
struct TStationSettings {
    QString MostrarSoloTipo = {};
    QString MostrarSoloAlmacenes = QStringLiteral("Central");

    void Read(TfwModuleStoreForm &station);
    void Write(TfwModuleStoreForm &station) const;
    // The options `TkvPR551O` modally; accepted, the values are taken and
    // written. Whether they were.
    bool Edit(TfwModuleStoreForm &station);
};

// The finder of launched orders `TkvPR511D` modally, offering those of
// `filter` and searching at once; the key chosen, or null.
QVariant FindLaunchedOrder(TOrderValidationFilter filter);

} // namespace talvo::manufacturing
