#pragma once

#include <QDate>
#include <QString>

#include "purchases/kvAsientoCompras.h"
#include "reports/ui/fwModulOptions.h"

// "Asiento Factura Compras": the entry date of one purchase invoice and its
// posting; and "Asiento Compras Parametros", the three posting accounts.
namespace talvo {

class TkvPV402C : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    explicit TkvPV402C(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void SetFechaAsiento(const QDate &date);
    QDate FechaAsiento() const;
    // The accounts through "Asiento Compras Parametros", stored for every
    // user of the installation when accepted.
    void EditParameters();
    // Posts the invoice in a run of its own with the sheet's date; then
    // names the company of an entry posted elsewhere or opens the entry.
    // True when the run committed.
    bool PostInvoice(const QString &numFactura);
    // Closes with OK.
    void Execute() override;

    kvAsientoCompras::TAsientoParametros Parametros;

protected:
    void mfOnCreate() override;
    void DoUserButtonClick(QObject *sender) override;
};

class TkvPV402D : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    explicit TkvPV402D(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void SetParameters(const kvAsientoCompras::TAsientoParametros &parameters);
    kvAsientoCompras::TAsientoParametros Parameters() const { return m_parameters; }
    // Takes the sheet's values and closes with OK.
    void Execute() override;

protected:
    void mfOnCreate() override;

private:
    kvAsientoCompras::TAsientoParametros m_parameters;
};

} // namespace talvo
