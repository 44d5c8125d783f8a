#pragma once

#include "framework/forms/queries/fwFindForm.h"

// "Buscar Proveedores": the supplier search, the lookup of every supplier
// code field.
namespace talvo {
class TdcProveedores;
}

namespace talvo::purchases {

class TkvPV010 : public TfwModuleFind {
    Q_OBJECT
public:
    explicit TkvPV010(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void DefineStandardView() override;
    void BuildQuery() override;
    void AcceptRow() override;
    // Menu "Proveedor".
    void ShowCard();
    void Explore();

protected:
    void mfOnCreate() override;

private:
    TdcProveedores *m_suppliers = nullptr;
};

} // namespace talvo::purchases
