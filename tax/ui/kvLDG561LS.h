#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"

// "Log de Registro en SII": what the SII runs wrote for one VAT-book invoice,
// newest first, read-only.
namespace talvo {
class TdcLDGFacturasCab;
class TdcLDGFacturasSIILog;
} // namespace talvo

namespace talvo::tax {

class TkvLDG561LS : public TfwModuleFormGrid {
    Q_OBJECT
public:
    using TfwModuleFormGrid::TfwModuleFormGrid;

    TdcLDGFacturasCab *Header() const { return m_header; }
    TdcLDGFacturasSIILog *Log() const { return m_log; }
    void MainDataChange(dataset::Field *field) override;
    void NavigateRecord(int direction) override;
    void NewRow() override { }

protected:
    void mfOnCreate() override;
    void LoadData() override;

private:
    void selectLog();

    TdcLDGFacturasCab *m_header = nullptr;
    TdcLDGFacturasSIILog *m_log = nullptr;
    bool m_ownHeader = false;
};

} // namespace talvo::tax
