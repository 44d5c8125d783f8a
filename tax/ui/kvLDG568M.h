#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"
#include "reports/ui/fwModulOptions.h"
#include "tax/kvLDGM340.h"
#include "tax/ui/TaxWindowSupport.h"

// "Generar Modelo 340": the declarant data and number of the card's period,
// then the file, and for a new declaration the counter and settled date; and
// "Incidencias", the lines the generation found wrong.
namespace talvo {
class TfwMemoryDataSet;
} // namespace talvo

namespace talvo::tax {

class TkvLDG568M : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    using reports::TfwModuleOptionsForm::TfwModuleOptionsForm;

    // Number and mode of the period; a declined question aborts silently.
    Q_INVOKABLE void SetPeriod(const QString &periodFilter);
    T340Mode Mode() const { return m_period.Mode; }
    TLDGModelo340 *Model() const { return m_model; }
    // The file the last run wrote.
    QString WrittenFile() const { return m_written; }

    void Execute() override;
    void LoadUserData() override;

protected:
    void mfOnCreate() override;

private:
    void offerFile(const T340Result &result, const QString &declarant);

    TLDGModelo340 *m_model = nullptr;
    TSIIProcessWindow m_progress; // the generation's and the file's phases
    T340Period m_period;
    QString m_periodFilter;
    QString m_written;
};

class TkvLDG568MR : public TfwModuleFormGrid {
    Q_OBJECT
public:
    using TfwModuleFormGrid::TfwModuleFormGrid;
    void SetIncidences(TfwMemoryDataSet *table);
    void SelectRow() override;
    void NewRow() override { }

protected:
    void mfOnCreate() override;

private:
    TfwMemoryDataSet *m_table = nullptr;
};

void RegisterModel340Windows();

} // namespace talvo::tax
