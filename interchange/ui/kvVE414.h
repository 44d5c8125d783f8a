#pragma once

#include "framework/forms/queries/fwModuleQueryWizard.h"

namespace talvo {
class TfwConnection;
namespace kvAsientoVentas {
class TpuAsiento;
}
namespace sales {
class TdcFacturasVentas;
}
} // namespace talvo

namespace talvo::interchange {

// "Exportar Asiento Facturas Ventas": the journal entries of the ticked
// invoices written to another accounting program's file (LDG 6.x or A3).
class TkvVE414 final : public TfwModuleQueryWizard {
    Q_OBJECT
public:
    explicit TkvVE414(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvVE414() override;

    void BuildQuery() override;
    void ProcessSelected() override;
    void ShowDetail() override;
    // "Repetir Asiento" is never taken over from a saved session.
    void UserValuesRestored() override;

    // Exports the invoices in this order and tells the file; what the
    // posting refuses is raised.
    void ExportSelected(const QStringList &numbers);

protected:
    void mfOnCreate() override;

private:
    TfwConnection *m_connection = nullptr;
    sales::TdcFacturasVentas *m_invoices = nullptr;
    kvAsientoVentas::TpuAsiento *m_posting = nullptr;
};

// "Generar Factura-e": the ticked invoices written as Factura-e files,
// signed or not.
class TkvVE415 final : public TfwModuleQueryWizard {
    Q_OBJECT
public:
    explicit TkvVE415(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void BuildQuery() override;
    void ProcessSelected() override;
    void ShowDetail() override;

protected:
    void mfOnCreate() override;

private:
    sales::TdcFacturasVentas *m_invoices = nullptr;
};

} // namespace talvo::interchange
