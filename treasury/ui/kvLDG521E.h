#pragma once

#include <QDate>
#include <QString>

#include "platform/core/Currency.h"
#include "treasury/ui/kvLDG511R.h"

// "Efectos" of a journal entry line's account: the bills of the account,
// editable, with new bills taking the line's document, date and amount and
// a command to cancel or uncancel the current bill.
namespace talvo::treasury {

class TkvLDG521E : public TkvLDG511R {
    Q_OBJECT
public:
    using TkvLDG511R::TkvLDG511R;

    // The defaults of a new bill, from the entry line.
    QString Documento;
    QDate Fecha;
    Currency Importe;

    // "Efecto" → "Cancelar" / "Descancelar" on the current bill.
    void ToggleCancelled();
    void NewRow() override;

protected:
    void mfOnCreate() override;
    void DataChanged() override;

private:
    void relocate(int numero);
    QAction *m_cancel = nullptr;
};

// Opens the bill selection and the bills of an account for the journal
// entry editor.
void InstallEntryBillWindows();

} // namespace talvo::treasury
