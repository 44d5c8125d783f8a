#pragma once

#include <functional>

#include "reports/ui/fwModulOptions.h"

// "Crear Albarán a partir de Pedidos": one supplier's delivery note after
// another, each received from the supplier's pending order lines by
// TkvPV302P; supplier, warehouse and series stay for the next note.
namespace talvo::purchases {

struct TSupplierNoteInput;

class TkvPV291 : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    using reports::TfwModuleOptionsForm::TfwModuleOptionsForm;

    TSupplierNoteInput Values() const;
    void SetValues(const TSupplierNoteInput &values);
    void Execute() override;

    // Receives the pending lines into a new note: its number, empty when
    // the user closed without one (TkvPV302P by class name unless a test
    // replaces it).
    std::function<QString(const TSupplierNoteInput &)> ReceiveOrders;

protected:
    void mfOnCreate() override;
    void LoadUserData() override;
    void SaveUserData() override;

private:
    QString receive(const TSupplierNoteInput &values);
};

} // namespace talvo::purchases
