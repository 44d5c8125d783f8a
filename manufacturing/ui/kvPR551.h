#pragma once

#include <QMap>
#include <QString>

#include "framework/forms/ui/fwMFData.h"
#include "manufacturing/ProductionOrderCard.h"

class QAction;
class QMenu;

// "Entrada Consumos O.P.": the preparation station, where the staff record
// what they took for a launched order through the order controller in
// preparation mode and the consumption grid embedded in the card. Registered
// twice (TkvPR551, TkvPR551E): each name is a station with its own layout and
// its own product types and warehouses.
namespace talvo {
class TfwConnection;
class TpcEdicionOrdenesProduccion;
} // namespace talvo

namespace talvo::manufacturing {

class TkvPR551 : public TfwMFData, public IpcProductionOrderCard {
    Q_OBJECT
public:
    explicit TkvPR551(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TpcEdicionOrdenesProduccion *Controller() const { return m_controller; }
    QAction *Command(const QString &caption) const { return m_commands.value(caption); }

    // The station's settings, stored once for every user of the station.
    QString MostrarSoloTipo() const { return m_types; }
    QString MostrarSoloAlmacenes() const { return m_warehouses; }
    // Stores them and hands them to the embedded consumption grid.
    void ApplyStationSettings(const QString &types, const QString &warehouses);

    void ToggleProcessConfirmation();
    void ShowOptions();

    void Find() override;
    void GoToKey() override;
    QString BuildDefaultLayout() const override;

    // IpcProductionOrderCard
    void ShowMessageBar(const QString &text) override;
    void ShowInformation(const QString &text) override;
    bool IsActiveField(const dataset::Field *field) const override;
    void FocusField(dataset::Field *field) override;
    void SavePendingEdits() override;
    QList<IpcProductionLines *> EmbeddedLines() override;

protected:
    void mfOnCreate() override;
    void LoadUserData() override;
    void LoadData() override;
    void ReloadData() override;
    void NavigateRecord(int direction) override;
    void GetDeleteConfirmation(dataset::DataSet *ds, QString &text) override;
    void DataChanged() override;
    void AfterShowModule() override;

private:
    void buildMenus();
    QAction *command(QMenu *menu, const QString &caption, const QString &shortcut, std::function<void()> run);
    // Pending records written, then the step on the embedded consumption grid.
    void forward(const std::function<void(IpcProductionConsumption &)> &step);
    // The embedded grid given the station's filters and refreshed.
    void filterGrid();
    void updateCommands();

    TfwConnection *m_connection = nullptr;
    TpcEdicionOrdenesProduccion *m_controller = nullptr;
    QMap<QString, QAction *> m_commands;
    QString m_types;
    QString m_warehouses = QStringLiteral("Central");
};

} // namespace talvo::manufacturing
