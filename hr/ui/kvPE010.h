#pragma once

#include "framework/forms/queries/fwFindForm.h"
#include "reports/ui/fwModLRep.h"

// The employee finder and the employees listing.
namespace talvo::hr {

class TdcRHEmpleados;

// "Buscar Empleados": the simple search over names, alias, NIF, telephones
// and town, always within one "Estatus"; opened with a key, only that
// employee. In LOOKUP mode a row returns its key.
class TkvPE010 : public TfwModuleFind {
    Q_OBJECT
public:
    explicit TkvPE010(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void DefineStandardView() override;
    void BuildQuery() override;
    void AcceptRow() override;
    void ShowCard();

protected:
    void mfOnCreate() override;

private:
    TdcRHEmpleados *m_employees = nullptr;
};

// "Listado de Empleados".
class TkvPE020 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

} // namespace talvo::hr
