#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"
#include "reports/ui/fwModulOptions.h"
#include "tax/ui/TaxWindowSupport.h"

// "Envío Cobros en Metálico SII (Anual)": the year (TkvLDG571) and the list
// of the year's cash collections per customer against the agency's, which
// sends them (TkvLDG571L).
namespace talvo {
class TkvLDGCobrosMetalicoSII;
}

namespace talvo::tax {

class TkvLDG571L : public TfwModuleFormGrid {
    Q_OBJECT
public:
    using TfwModuleFormGrid::TfwModuleFormGrid;

    TkvLDGCobrosMetalicoSII *Engine() const { return m_engine; }
    // Calculates the year; the caption names it.
    void Fill(int year);
    // "Enviar": the new totals, then the changed ones.
    void Send();

    void SelectRow() override { }
    void NewRow() override { }
    void NavigateRecord(int direction) override { Q_UNUSED(direction); }

protected:
    void mfOnCreate() override;

private:
    TkvLDGCobrosMetalicoSII *m_engine = nullptr;
    TSIIProcessWindow m_progress;
};

class TkvLDG571 : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    using reports::TfwModuleOptionsForm::TfwModuleOptionsForm;

    void Execute() override;
    void LoadUserData() override;

protected:
    void mfOnCreate() override;
};

void RegisterSIICashCollectionWindows();

} // namespace talvo::tax
