#pragma once

#include <QDate>

#include "reports/ui/fwModulOptions.h"

// "Facturar Albarán Compras": asks the supplier's invoice number and date
// before one delivery note is invoiced. The caller presets both and reads
// them after OK.
namespace talvo::purchases {

class TkvPV302C : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    using reports::TfwModuleOptionsForm::TfwModuleOptionsForm;

    QString NumeroFactura() const;
    void SetNumeroFactura(const QString &numero);
    QDate FechaFactura() const;
    void SetFechaFactura(const QDate &fecha);

    // OK: closes the dialog with OK.
    void Execute() override;

protected:
    void mfOnCreate() override;
};

} // namespace talvo::purchases
