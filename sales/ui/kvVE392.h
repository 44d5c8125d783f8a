#pragma once

#include "framework/forms/queries/fwModuleQueryWizard.h"

namespace talvo::sales {

class TdcAlbaranesVentasCab;

// "Pasar Albaranes a Histórico": the delivery notes the user ticks (any not
// yet in history) move to "Histórico" when "Confirma" is ticked on the
// finish page; notes not invoiced are moved only after a warning.
class TkvVE392 final : public TfwModuleQueryWizard {
    Q_OBJECT
public:
    explicit TkvVE392(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void BuildQuery() override;
    void ProcessSelected() override;
    void UserValuesRestored() override;
    // Pick mode hands the key back; otherwise the note's card.
    void ShowDetail() override;

    bool Confirmed() const;
    void SetConfirmed(bool on);
    // Asks when a note is not invoiced, then moves the ticked notes with a
    // progress window.
    void MoveToHistory();

protected:
    void mfOnCreate() override;

private:
    TdcAlbaranesVentasCab *m_notes = nullptr;
};

} // namespace talvo::sales
