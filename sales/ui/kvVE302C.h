#pragma once

#include <QDate>

#include "reports/ui/fwModulOptions.h"

// "Facturar Albarán": asks the date of the invoice of one delivery note
// (today unless changed) and, in point-of-sale mode, whether the sale is
// collected at the cash desk. The caller presets and reads them after OK.
namespace talvo::sales {

class TkvVE302C : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    using reports::TfwModuleOptionsForm::TfwModuleOptionsForm;

    QDate FechaFactura() const;
    void SetFechaFactura(const QDate &fecha);
    // Point-of-sale mode: adds "Pasar por Caja" (on); once set it stays.
    void SetPOSMode();
    bool POSMode() const { return m_posMode; }
    bool PasarPorCaja() const;

    // OK: closes the dialog with OK.
    void Execute() override;

protected:
    void mfOnCreate() override;

private:
    bool m_posMode = false;
};

} // namespace talvo::sales
