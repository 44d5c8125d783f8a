#pragma once

#include "framework/forms/queries/fwModuleQueryWizard.h"
#include "reports/ui/fwModulOptions.h"
#include "sales/kvAsientoVentas.h"

// "Asiento Facturas Ventas": the invoices not yet posted, the ticked ones
// posted together as draft entries in one transaction of the window's own
// connection; and "Asiento Ventas Parametros", the posting accounts.
namespace talvo::sales {
class TdcFacturasVentas;
} // namespace talvo::sales

namespace talvo {

class TfwConnection;
class TfwMemoryDataSet;

class TkvVE413 : public TfwModuleQueryWizard {
    Q_OBJECT
public:
    explicit TkvVE413(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvVE413() override;

    TfwConnection *Connection() const { return m_connection; }
    // The entries of the last run.
    TfwMemoryDataSet *PostedEntries() const { return m_posted; }
    // The posting accounts through "Asiento Ventas Parametros", saved for
    // every user when accepted.
    void EditParameters();

    void BuildQuery() override;
    void ProcessSelected() override;
    void ShowDetail() override;

protected:
    void mfOnCreate() override;

private:
    QString invoiceOfRow() const;

    TfwConnection *m_connection = nullptr;
    sales::TdcFacturasVentas *m_invoices = nullptr;
    TfwMemoryDataSet *m_posted = nullptr;
    kvAsientoVentas::TpuAsiento *m_posting = nullptr;
    kvAsientoVentas::TAsientoParametros m_parameters;
};

class TkvVE413B : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    explicit TkvVE413B(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void SetParameters(const kvAsientoVentas::TAsientoParametros &parameters);
    kvAsientoVentas::TAsientoParametros Parameters() const { return m_parameters; }
    // Takes the sheet's values and closes with OK.
    void Execute() override;

protected:
    void mfOnCreate() override;

private:
    kvAsientoVentas::TAsientoParametros m_parameters;
};

} // namespace talvo
