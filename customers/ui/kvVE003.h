#pragma once

#include "customers/ui/CustomerSubForm.h"
#include "framework/forms/ui/fwModuleFormNotes.h"

namespace talvo {

class TdcClientesNotas;

// "Notas Clientes": the customer's single notes row edited as a memo. Also
// opened with only the customer code, from the warning shown when a
// customer with a warning message is used in a document.
class TkvVE003 : public TfwModuleFormNotes {
    Q_OBJECT
public:
    explicit TkvVE003(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcClientes *Customers() const { return m_sub.Customers(); }
    TdcClientesNotas *Notes() const { return m_notes; }

    void LoadData() override;
    void NavigateRecord(int direction) override;

protected:
    void mfOnCreate() override;

private:
    TCustomerSubForm m_sub;
    TdcClientesNotas *m_notes = nullptr;
};

} // namespace talvo
