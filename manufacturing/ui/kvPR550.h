#pragma once

#include <QMap>
#include <QString>

#include "framework/forms/ui/fwMFData.h"
#include "manufacturing/ProductionOrderCard.h"
#include "manufacturing/ProductionOrderCardRules.h"

class QAction;
class QMenu;

// "Orden de Producción": the card in which orders are entered and followed,
// with its consumption and output windows embedded; the editing controller
// holds every rule, the card lays out, enables its commands and asks.
namespace talvo {

class TfwConnection;
class TpcEdicionOrdenesProduccion;

class TkvPR550 : public TfwMFData, public IpcProductionOrderCard {
    Q_OBJECT
public:
    explicit TkvPR550(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TpcEdicionOrdenesProduccion *Controller() const { return m_controller; }
    // The command of the caption (a confirmation by its "Confirmar para ..."
    // caption); null for none.
    QAction *Command(const QString &caption) const { return m_commands.value(caption); }

    // "Confirmar para Preparación" / "Confirmar para Proceso".
    void ToggleConfirmation(TOrderConfirmation kind);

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
    void LoadData() override;
    void ReloadData() override;
    void NavigateRecord(int direction) override;
    void GetDeleteConfirmation(dataset::DataSet *ds, QString &text) override;
    void DataChanged() override;
    void AfterShowModule() override;

private:
    // How a command opens its window.
    struct TOpen {
        QString ClassName = {};
        QVariant Key = {};
        bool HeaderAsMaster = false;
        bool Modal = true;
        QString PresetTable = {};
        QString PresetField = {};
        bool SaveFirst = false;
        bool RefreshAfter = false;
    };
    void buildMenus();
    QAction *command(QMenu *menu, const QString &caption, const QString &shortcut, std::function<void()> run);
    void openWindow(const TOpen &open);
    void checkRestrictedRight() const;
    QString numero() const;
    // Pending edits written, then the step on every embedded consumption window.
    void forward(const std::function<void(IpcProductionConsumption &)> &step);
    void updateCommands();

    TpcEdicionOrdenesProduccion *m_controller = nullptr;
    QMap<QString, QAction *> m_commands;
};

} // namespace talvo
