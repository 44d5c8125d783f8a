#pragma once

#include "customers/ui/CustomerSubForm.h"

namespace talvo {

class TdcClientesContactos;

// "Clientes Contactos": the customer's contact persons by name; the popup
// of the e-mail column writes a message to the contact.
class TkvVE011 : public TkvCustomerSubForm {
    Q_OBJECT
public:
    explicit TkvVE011(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcClientesContactos *Contacts() const { return m_contacts; }

protected:
    void mfOnCreate() override;

private:
    TdcClientesContactos *m_contacts = nullptr;
};

// The choice of a contact: accepting a row returns its key (Cliente,
// Contador) in the link's result and closes with OK.
class TkvVE011S : public TkvVE011 {
    Q_OBJECT
public:
    explicit TkvVE011S(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void SelectRow() override;

protected:
    void mfOnCreate() override;
};

} // namespace talvo
