#pragma once

#include "reports/ui/fwModLRep.h"

// The presence, punch, overtime and absence report windows; each owns one
// report class of the area's library.
namespace talvo::hr {

// "Lista de Ausencias".
class TkvPE011 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// "Informe Histórico Presencia".
class TkvPE301 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// "Informe Incidencias Marcajes".
class TkvPE302 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
    // An opener (the punch reception) hands over the period and the two
    // options as the properties "Periodo", "SoloTotales" and
    // "SoloIncidencias"; they fill the options once, over the first view.
    void DoViewLoaded() override;
};

// "Informe Histórico Marcajes".
class TkvPE304 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// "Informe Horas Extras" with the employees' prices.
class TkvPE303 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// "Informe Horas Extras" with the category tariffs.
class TkvPE330 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// "Informe Ausencias".
class TkvPE305 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// "Informe Detalle Presencia": the presence history under views of its own;
// opened with a key of field filters ("FieldFilters": table, field, text).
class TkvPE301D : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
    void BeforeShowModule() override;
};

} // namespace talvo::hr
