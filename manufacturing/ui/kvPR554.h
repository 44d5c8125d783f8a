#pragma once

#include "framework/forms/ui/fwMFData.h"
#include "manufacturing/ProductionOrderCard.h"

// "Paletización": the station at the end of the line. One order through the
// order editing controller, out of preparation mode, in a card that embeds
// the output grid; "Palets" opens the pallets of the current output line.
namespace talvo {

class TfwConnection;
class TpcEdicionOrdenesProduccion;

class TkvPR554 : public TfwMFData, public IpcProductionOrderCard {
    Q_OBJECT
public:
    explicit TkvPR554(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TpcEdicionOrdenesProduccion *Controller() const { return m_controller; }
    // "Palets": pending records saved, the pallets window of the output
    // grid's line, the data read again.
    void ShowPallets();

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
    // Orders are not walked nor deleted here.
    void NavigateRecord(int) override { }
    void AfterShowModule() override;

private:
    TpcEdicionOrdenesProduccion *m_controller = nullptr;
    TfwModuleForm *m_output = nullptr;
};

} // namespace talvo
