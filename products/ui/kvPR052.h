#pragma once

#include "framework/forms/queries/fwModuleQuery.h"
#include "reports/ui/fwModLRep.h"

// The quality records' listings: "Listado Fichas Técnicas" (TkvPR052) and
// "Listado Control de Muestras" (TkvPR547); the sample search
// "Buscar Análisis Muestras" (TkvPR546).
namespace talvo {

class TfwConnection;
class TdcAnalisisMuestrasCab;

class TkvPR546 : public TfwModuleQuery {
    Q_OBJECT
public:
    using TfwModuleQuery::TfwModuleQuery;

    void BuildQuery() override;
    // Modal (the card's Find): the chosen sample is the result; otherwise a
    // card opens on it.
    void RowChosen() override;

protected:
    void mfOnCreate() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcAnalisisMuestrasCab *m_samples = nullptr;
};

class TkvPR052 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;

protected:
    void mfOnCreate() override;
};

class TkvPR547 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;

protected:
    void mfOnCreate() override;
};

} // namespace talvo
