#pragma once

#include "customers/ui/CustomerSubForm.h"

// "Direcciones Envío": a customer's ship-to addresses.
namespace talvo {

class TdcClientesDirEnvio;

class TkvVE004 : public TkvCustomerSubForm {
    Q_OBJECT
public:
    explicit TkvVE004(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcClientesDirEnvio *Addresses() const { return m_addresses; }
    // The button of the postal code: the postal code search window.
    void SearchPostalCode();
    // The postal code typed: one place fills the town, several open the search.
    void CheckPostalCode();
    // "Mostrar Mapa Población...".
    void ShowTownMap();
    // "Enviar EMail...".
    void SendEmail();

protected:
    void mfOnCreate() override;

private:
    TdcClientesDirEnvio *m_addresses = nullptr;
    // While the search writes the postal code its check stays quiet.
    bool m_searchWriting = false;
};

} // namespace talvo
