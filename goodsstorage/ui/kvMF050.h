#pragma once

#include <QMap>
#include <QString>

#include "framework/forms/queries/fwModuleQuery.h"
#include "framework/forms/ui/fwMFData.h"
#include "goodsstorage/kvMFSOrdenesProduccion.h"

class QAction;
class QMenu;

// "Orden Producción MFS": the card of a production order on stored goods
// with its input lines under the layout; the controller holds every rule,
// the card lays out, enables its commands and asks. "Buscar Ordenes de
// Producción MFS": the orders' search.
namespace talvo {
class TfwDBGrid;
class TfwConnection;
} // namespace talvo

namespace talvo::goodsstorage {

class TkvMF050 : public TfwMFData, public IpcMFSOrderCard {
    Q_OBJECT
public:
    explicit TkvMF050(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TpcEdicionMFSOrdenesProduccion *Controller() const { return m_controller; }
    // The command of the caption; null for none.
    QAction *Command(const QString &caption) const { return m_commands.value(caption); }
    TfwDBGrid *LinesGrid() const { return m_grid; }

    void Find() override;
    void GoToKey() override;
    QString BuildDefaultLayout() const override;
    void AfterConstruction() override;

    // "Modificar Orden...": after the confirmation, the special change on
    // and stamped with the user and the time.
    void ModifyOrder();

    // IpcMFSOrderCard
    void ShowMessageBar(const QString &text) override;
    bool IsActiveField(const dataset::Field *field) const override;
    void FocusField(dataset::Field *field) override;
    void SavePendingEdits() override;
    void RunCreationWizard() override;
    bool AskInvoiceOptions(int &serie, QDate &fecha) override;
    bool PickStock(TMFSStockPicker::Kind kind, const TMFSPickerFilter &filter, TMFSPickedLot &picked) override;

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void ReloadCardData() override;
    void NavigateRecord(int direction) override;
    void GetDeleteConfirmation(dataset::DataSet *ds, QString &text) override;
    void DataChanged() override;

private:
    QAction *command(QMenu *menu, const QString &caption, const QString &shortcut, std::function<void()> run);
    void buildMenus();
    void buildPopups();
    void buildLinesGrid();
    // A detail grid of the order, modal, with the header as its master.
    void openDetail(const QString &className);
    // A print window preset on the order's number.
    void openPrint(const QString &className, const QString &table);
    void newSampleControl();
    void updateCommands();

    TpcEdicionMFSOrdenesProduccion *m_controller = nullptr;
    TfwDBGrid *m_grid = nullptr;
    QMap<QString, QAction *> m_commands;
};

class TkvMF060 : public TfwModuleQuery {
    Q_OBJECT
public:
    explicit TkvMF060(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    void BuildQuery() override;
    void RowChosen() override;

protected:
    void mfOnCreate() override;

private:
    TdcMFSOrdenesProduccionCab *m_orders = nullptr;
};

} // namespace talvo::goodsstorage
