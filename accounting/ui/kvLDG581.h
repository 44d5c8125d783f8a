#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"

// "Centros Analítica": the company's analytic centres in a grid on the
// window's own connection, with the distribution of an indirect centre
// ("Reparto", also the button of the distribution cell).
namespace talvo {

class TfwConnection;
class TdcLDGCentros;
class TLDGCentrosRules;

class TkvLDG581 : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvLDG581(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    TdcLDGCentros *Centros() const { return m_centres; }
    TLDGCentrosRules *Rules() const { return m_rules; }

    // Saves the pending edit and opens the distribution of the current
    // indirect centre; the grid comes back on the same code.
    void Distribute();

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void ModuleShown() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcLDGCentros *m_centres = nullptr;
    TLDGCentrosRules *m_rules = nullptr;
};

void RegisterCostCentreWindows();

} // namespace talvo
