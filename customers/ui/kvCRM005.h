#pragma once

#include "reports/ui/fwModLRep.h"

// The CRM listings: activities, customers and prospects, and the results
// analysis with the activity listing its cells open.
namespace talvo::customers {

// "Listado de Actividades".
class TkvCRM005 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// The same listing opened by the analysis: the filters handed as the key
// (a list of [table, field, expression] lists) are preset.
class TkvCRM005D : public TkvCRM005 {
    Q_OBJECT
public:
    using TkvCRM005::TkvCRM005;
    void BeforeShowModule() override;
};

// "Listado de Clientes/Prospectos".
class TkvCRM016 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// "CRM - Análisis Resultados".
class TkvCRM030 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

} // namespace talvo::customers
