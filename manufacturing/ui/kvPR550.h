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
class TfwModuleForm;
class TpcEdicionOrdenesProduccion;

// What the order windows share with the shop-floor cards that hold the
// order controller: the line windows they embed and their edits' focus.
// The line rules of an embedded window (the window itself or an object it
// holds); null for none.
IpcProductionLines *ProductionLinesOf(TfwModuleForm *module);
// The line rules of the card's docked windows, in dock order.
QList<IpcProductionLines *> DockedProductionLines(const TfwMFData &card);

// A card over one production order through the order controller: the order
// card and the preparation stations. The controller works on a connection of
// the card's own, with the card as its card; its header is the card's main
// data set and the master of the docked windows; the number's button runs
// the card's find.
class TkvProductionOrderHost : public TfwMFData, public IpcProductionOrderCard {
    Q_OBJECT
public:
    TpcEdicionOrdenesProduccion *Controller() const { return m_controller; }
    // The command of the caption (a confirmation by its "Confirmar para ..."
    // caption); null for none.
    QAction *Command(const QString &caption) const { return m_commands.value(caption); }

    void GoToKey() override;

    // IpcProductionOrderCard
    void ShowMessageBar(const QString &text) override;
    void ShowInformation(const QString &text) override;
    bool IsActiveField(const dataset::Field *field) const override;
    void FocusField(dataset::Field *field) override;
    void SavePendingEdits() override;
    QList<IpcProductionLines *> EmbeddedLines() override;

protected:
    TkvProductionOrderHost(QWidget *owner, bool embedded, QObject *master);
    // From mfOnCreate: the controller, its data sets, the caption fields.
    void createController(const QString &captionFields);
    QAction *command(QMenu *menu, const QString &caption, const QString &shortcut, std::function<void()> run);
    // Pending records written, then the step on every embedded consumption window.
    void forward(const std::function<void(IpcProductionConsumption &)> &step);
    // The order shown; empty for none.
    QString numero() const;
    void ReloadData() override;

    TfwConnection *m_connection = nullptr;
    TpcEdicionOrdenesProduccion *m_controller = nullptr;
    QMap<QString, QAction *> m_commands;
};

class TkvPR550 : public TkvProductionOrderHost {
    Q_OBJECT
public:
    explicit TkvPR550(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    // "Confirmar para Preparación" / "Confirmar para Proceso".
    void ToggleConfirmation(TOrderConfirmation kind);

    void Find() override;
    QString BuildDefaultLayout() const override;

protected:
    void mfOnCreate() override;
    void LoadData() override;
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
    void openWindow(const TOpen &open);
    void checkRestrictedRight() const;
    void updateCommands();
};

} // namespace talvo
