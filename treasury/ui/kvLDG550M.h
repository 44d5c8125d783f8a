#pragma once

#include <QVariantList>

#include "framework/forms/ui/fwModuleFormGrid.h"

// "Crear Asiento desde Modelo": the earlier reconciled statement lines of
// the same kind as one statement line, with the journal lines they were
// reconciled with, from which the line is posted by copying an entry; or a
// one-line entry on the bank's account when there is no model.
namespace talvo {
class TfwConnection;
}

namespace talvo::treasury {

class TBankEntryModels;

class TkvLDG550M : public TfwModuleFormGrid {
    Q_OBJECT
public:
    using TfwModuleFormGrid::TfwModuleFormGrid;

    // The bank's ledger account, set before the window is shown.
    QString BankAccount;
    TBankEntryModels *Models() const { return m_models; }
    // The step of the search that found the rows shown (0: none found).
    int FoundStep() const { return m_step; }

    // "Crear Asiento sin Modelo" and "Siguiente >>"; true when an entry was
    // created (the window then closes with OK).
    bool CreateWithoutModel();
    bool CreateFromModel();
    void Next();
    void ViewEntry();
    void SelectRow() override { Next(); }
    void NewRow() override { }

protected:
    void mfOnCreate() override;
    void LoadData() override;

private:
    void setCaptions();
    // The entry card on a new entry, modally.
    void openNewEntry(const QVariantList &key);

    TfwConnection *m_connection = nullptr;
    TBankEntryModels *m_models = nullptr;
    int m_step = 0;
    bool m_loaded = false;
};

} // namespace talvo::treasury
