/*
 * Declares two line-report windows that differ in the report they hold, each exposing it with its
 * concrete type.
 */
#pragma once

#include "reports/ui/fwModLRep.h"

// The printed ledger books: "Libro de Mayor" and "Diario Asientos".
namespace talvo {

class TqrLDGDiario;
class TqrLDGLibroMayor;

class TkvLDG532 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    // Null until mfOnCreate has run.
    TqrLDGLibroMayor *Mayor() const { return m_report; }

protected:
    void mfOnCreate() override;

private:
    TqrLDGLibroMayor *m_report = nullptr;
};

class TkvLDG535 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    // Null until mfOnCreate has run, as with Mayor().
    TqrLDGDiario *Diario() const { return m_report; }

protected:
    void mfOnCreate() override;

private:
    TqrLDGDiario *m_report = nullptr;
};

// Makes both classes known to the module registry under their class names.
void RegisterLedgerBookWindows();

} // namespace talvo
