#pragma once

#include "framework/forms/queries/fwFindForm.h"

// "Buscar Dirección Envío": the ship-to addresses of the customer the link
// key names; accepting one returns its code.
namespace talvo {

class TdcClientesDirEnvio;

class TkvVE004B : public TfwModuleFind {
    Q_OBJECT
public:
    explicit TkvVE004B(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    int Customer() const { return m_customer; }
    void DefineStandardView() override;
    void BuildQuery() override;
    void AcceptRow() override;
    void DoShow() override;

protected:
    void mfOnCreate() override;

private:
    TdcClientesDirEnvio *m_addresses = nullptr;
    int m_customer = 0;
};

} // namespace talvo
