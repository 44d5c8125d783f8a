#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"

// "Asientos Generados": the entries a posting run wrote, each opened in the
// entry card.
namespace talvo {

class TfwMemoryDataSet;

class TkvLDGResultadoAsientos : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvLDGResultadoAsientos(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    // Shows the caller's list, which stays the caller's (neither closed nor
    // refreshed here).
    void SetList(TfwMemoryDataSet *list);
    // Opens the entry card on the current row; refuses (EStop) another
    // company's entry; a row without entry opens nothing.
    void OpenEntry();

    void SelectRow() override { OpenEntry(); }

protected:
    void mfOnCreate() override;
};

// Shows the list in a modal "Asientos Generados" window, freed on closing.
void ShowPostedEntries(TfwMemoryDataSet *list);

void RegisterPostedEntriesWindow();

} // namespace talvo
