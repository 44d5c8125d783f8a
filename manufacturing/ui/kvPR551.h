#pragma once

#include <QString>

#include "manufacturing/ui/ShopFloorCards.h"
#include "manufacturing/ui/kvPR550.h"

// "Entrada Consumos O.P.": the preparation station, where the staff record
// what they took for a launched order through the order controller in
// preparation mode and the consumption grid embedded in the card. Registered
// twice (TkvPR551, TkvPR551E): each name is a station with its own layout and
// its own product types and warehouses.
namespace talvo::manufacturing {

class TkvPR551 : public TkvProductionOrderHost {
    Q_OBJECT
public:
    explicit TkvPR551(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    // The station's settings, stored once for every user of the station.
    QString MostrarSoloTipo() const { return m_settings.MostrarSoloTipo; }
    QString MostrarSoloAlmacenes() const { return m_settings.MostrarSoloAlmacenes; }
    // Stores them and hands them to the embedded consumption grid.
    void ApplyStationSettings(const QString &types, const QString &warehouses);

    void ToggleProcessConfirmation();
    void ShowOptions();

    void Find() override;
    QString BuildDefaultLayout() const override;

protected:
    void mfOnCreate() override;
    void LoadUserData() override;
    void LoadData() override;
    void NavigateRecord(int direction) override;
    void GetDeleteConfirmation(dataset::DataSet *ds, QString &text) override;
    void DataChanged() override;
    void AfterShowModule() override;

private:
    void buildMenus();
    // The embedded grid given the station's filters and refreshed.
    void filterGrid();
    void updateCommands();

    TStationSettings m_settings;
};

} // namespace talvo::manufacturing
