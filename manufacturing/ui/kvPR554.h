#pragma once

#include "manufacturing/ui/kvPR550.h"

// "Paletización": the station at the end of the line. One order through the
// order editing controller, out of preparation mode, in a card that embeds
// the output grid; "Palets" opens the pallets of the current output line.
namespace talvo {

class TfwModuleForm;

class TkvPR554 : public TkvProductionOrderHost {
    Q_OBJECT
public:
    explicit TkvPR554(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    // "Palets": pending records saved, the pallets window of the output
    // grid's line, the data read again.
    void ShowPallets();

    void Find() override;
    QString BuildDefaultLayout() const override;

protected:
    void mfOnCreate() override;
    void LoadData() override;
    // Orders are not walked nor deleted here.
    void NavigateRecord(int) override { }
    void AfterShowModule() override;

private:
    TfwModuleForm *m_output = nullptr;
};

} // namespace talvo
