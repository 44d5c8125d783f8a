#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"

namespace talvo {

class TfwConnection;
class TdcClientesCategorias;

// "Categorias Clientes": the company's customer categories by code; the
// maintenance window of the customer-category lookup.
class TkvVE006 : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvVE006(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcClientesCategorias *Categories() const { return m_categories; }

    void LoadData() override;

protected:
    void mfOnCreate() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcClientesCategorias *m_categories = nullptr;
};

} // namespace talvo
