#pragma once

#include "framework/forms/queries/fwModuleQueryWizard.h"

// "Diagnosis Asientos Borrador": the drafts of the user's view, all ticked;
// finishing checks the ticked ones in turn and moves each correct one to the
// journal, stopping at the first with errors to show it in the entry card.
namespace talvo {

class TLDGDraftTransfer;
class TdcLDGAsientosCab;
class TfwConnection;

class TkvLDG522 : public TfwModuleQueryWizard {
    Q_OBJECT
public:
    explicit TkvLDG522(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    // The input an opener sets to transfer every draft of the view at once,
    // without showing the grid; back to off whenever the user's values are
    // restored.
    bool Directo() const;
    void SetDirecto(bool on);

    // True when every ticked draft reached the journal; stops at the first
    // that did not, opening it in the entry card.
    bool TransferSelected();
    // Every row of the result, in order, without stopping; true when none failed.
    bool TransferAll();
    // The entry card on the result's current row.
    void OpenEntry();

    TLDGDraftTransfer *Transfer() const { return m_transfer; }

protected:
    void mfOnCreate() override;
    void BuildQuery() override;
    void ProcessSelected() override;
    void UserValuesRestored() override;
    void ShowDetail() override { OpenEntry(); }

private:
    // The key (Ejercicio, Numero) of the result's current row.
    QVariant rowKey() const;
    bool transferRow(bool stopAtFailure);

    TfwConnection *m_connection = nullptr;
    TdcLDGAsientosCab *m_headers = nullptr;
    TLDGDraftTransfer *m_transfer = nullptr;
};

void RegisterDraftDiagnosisWindow();

} // namespace talvo
