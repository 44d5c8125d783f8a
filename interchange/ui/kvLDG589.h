#pragma once

#include "reports/ui/fwModulOptions.h"

// "Exportar Empresa a A3" (menu LDG589): the year, A3's company number and
// account digits and the destination folder (kept per user) of the export
// of the company's posted entries and sub-accounts to SUENLACE.DAT.
namespace talvo {
class TfwConnection;
} // namespace talvo

namespace talvo::interchange {

class TkvLDG589 final : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    using reports::TfwModuleOptionsForm::TfwModuleOptionsForm;
    void Execute() override;
    void LoadUserData() override;

protected:
    void mfOnCreate() override;

private:
    TfwConnection *m_connection = nullptr;
};

} // namespace talvo::interchange
