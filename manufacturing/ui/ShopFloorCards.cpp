/*
 * Gives the shop-floor stations a common card layout, a stored pair of options and a finder of
 * launched orders. Both dialogs follow one path: the window is created by class name, its type is
 * checked, it is filled in, shown modally, and its outcome is read in the callback.
 */
#include "manufacturing/ui/ShopFloorCards.h"

#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwMFData.h"
#include "framework/forms/ui/fwModules.h"
#include "manufacturing/ui/kvPR511.h"
#include "manufacturing/ui/kvPR551O.h"

namespace talvo::manufacturing {

QString StationCardLayout(const TfwMFData &card, const QString &dock, const QString &module)
{
    TfwCardLayoutDescription description;
    description.Groups = {
        {.Caption = QStringLiteral("Orden"),
            .Rows = {CardLayoutRow({"Numero"}), CardLayoutRow({"Fecha"}), CardLayoutRow({"Estado"})}},
        {.Caption = QStringLiteral("Conjunto"),
            .Rows = {CardLayoutRow({"CodConjunto"}), CardLayoutRow({"DescripcionConjunto"}),
                CardLayoutRow({"Cantidad", "UnidadMedida"})}},
    };
    return AddBottomDockPanels(
        card.BuildDescribedLayout(description), {{.Name = dock, .Module = module, .Height = 360}});
}

namespace {

const QString kStationTypesSetting = QStringLiteral("MostrarSoloTipo");
const QString kStationWarehousesSetting = QStringLiteral("MostrarSoloAlmacenes");

} // namespace

void TStationSettings::Read(TfwModuleStoreForm &station)
{
    // With nothing stored, the types default to empty and the warehouses to Central, matching the
    // initial values of the struct.
    MostrarSoloTipo = station.ReadCommonString(kStationTypesSetting, QString());
    MostrarSoloAlmacenes = station.ReadCommonString(kStationWarehousesSetting, QStringLiteral("Central"));
}

void TStationSettings::Write(TfwModuleStoreForm &station) const
{
    station.WriteCommonString(kStationTypesSetting, MostrarSoloTipo);
    station.WriteCommonString(kStationWarehousesSetting, MostrarSoloAlmacenes);
}

// If the dialog is not accepted or cannot be created, neither the members nor the stored values
// change.
bool TStationSettings::Edit(TfwModuleStoreForm &station)
{
    auto *options = qobject_cast<TkvPR551O *>(CreateModule(QStringLiteral("TkvPR551O")));
    if (!options)
        return false;
    options->SetValues(MostrarSoloTipo, MostrarSoloAlmacenes);
    bool accepted = false;
    // The callback captures locals by reference, so it must have run before this call returns;
    // accepted is tested straight afterwards.
    ShowModuleModalOwned(options, {}, [&](int modalResult) {
        accepted = modalResult == mrOk;
        if (accepted) {
            MostrarSoloTipo = options->TipoProducto();
            MostrarSoloAlmacenes = options->Almacenes();
        }
    });
    if (accepted)
        Write(station);
    return accepted;
}

QVariant FindLaunchedOrder(TOrderValidationFilter filter)
{
    auto *find = qobject_cast<TkvPR511D *>(CreateModule(QStringLiteral("TkvPR511D")));
    if (!find)
        return QVariant();
    // The filter has to be set before the window is shown, because AutoSearch runs the query
    // without waiting for the user.
    find->SetValidationFilter(filter);
    find->AutoSearch = true;
    find->Link()->SetMode(QStringLiteral("LOOKUP"));
    QVariant chosen;
    ShowModuleModalOwned(find, {}, [&](int modalResult) {
        if (modalResult == mrOk)
            chosen = find->Link()->ResultValue;
    });
    // A null value that still carries a type is also returned as a plain invalid QVariant, so
    // callers have one case to test.
    return chosen.isValid() && !chosen.isNull() ? chosen : QVariant();
}

} // namespace talvo::manufacturing
