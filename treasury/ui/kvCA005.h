#pragma once

#include "reports/ui/fwModLRep.h"

// "Listado de Bancos": the bank listing of treasury/BankListing; a line
// opens the bank card.
namespace talvo {

class TfwConnection;

class TkvCA005 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;

private:
    TfwConnection *m_connection = nullptr;
};

} // namespace talvo
