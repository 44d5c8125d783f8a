#pragma once

#include <QDate>
#include <QStringList>

#include "framework/forms/queries/fwModuleQueryWizard.h"
#include "framework/forms/ui/fwModuleFormGrid.h"
#include "framework/forms/ui/fwResultListGrid.h"
#include "rental/ContractBilling.h"
#include "reports/ui/fwModulOptions.h"

// "Facturar Contratos Alquiler": the current contracts listed, the ticked
// ones billed up to "Fecha Facturación" in one run (one delivery note per
// contract with something due); "Parámetros Albarán" edits the six texts
// the notes carry (TkvAL310P); a run's notes are listed in "Albaranes
// Generados" (TkvAL310A).
namespace talvo::rental {

class TdcALContratosCab;

class TkvAL310 final : public TfwModuleQueryWizard {
    Q_OBJECT
public:
    explicit TkvAL310(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvAL310() override;

    void BuildQuery() override;
    void ProcessSelected() override;
    void ShowDetail() override;
    void UserValuesRestored() override;

    // The date of the run; invalid when the option was emptied.
    QDate BillingDate() const;
    // The contract numbers of the ticked rows, in the order they were ticked.
    QStringList SelectedNumbers() const;
    // Bills `numeros` under the progress window; the results are shown
    // after the commit. An error closes the progress window, undoes the run
    // and reaches the caller.
    void RunBilling(const QStringList &numeros);

    // "Parámetros Albarán": the texts edited in TkvAL310P and, on "Aceptar",
    // stored for every user.
    void EditTexts();
    void LoadTexts();
    void SaveTexts();
    TParametrosAlbaran &Texts() { return m_texts; }

    TpuFacturacionContratos *Process() const { return m_process; }

protected:
    void mfOnCreate() override;

private:
    TdcALContratosCab *m_cab = nullptr;
    TpuFacturacionContratos *m_process = nullptr;
    TParametrosAlbaran m_texts;
};

// "Parámetros Albarán": one text row per delivery-note text.
class TkvAL310P final : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    explicit TkvAL310P(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    // Shows the texts; "Aceptar" writes the rows back into them.
    void SetTexts(TParametrosAlbaran *texts);
    void Execute() override;

protected:
    void mfOnCreate() override;

private:
    TParametrosAlbaran *m_texts = nullptr;
};

// "Albaranes Generados": the notes of a run (the key is the run's result
// list); a row opens its note after its customer's warning.
class TkvAL310A final : public TfwResultListGrid {
    Q_OBJECT
public:
    using TfwResultListGrid::TfwResultListGrid;

    void SelectRow() override;

protected:
    void mfOnCreate() override;
};

} // namespace talvo::rental
