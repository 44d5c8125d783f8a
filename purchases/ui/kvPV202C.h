#pragma once

#include <QDate>

#include "reports/ui/fwModulOptions.h"

// "Crear Albarán de Compras": the supplier's delivery-note number and date
// asked before an order is received. On OK the result value is [number,
// date].
namespace talvo::purchases {

class TkvPV202C : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    using reports::TfwModuleOptionsForm::TfwModuleOptionsForm;

    QString GetNumber() const;
    QDate GetDate() const;
    void SetValues(const QString &number, const QDate &date);

    // Both values or "Debe rellenar todos los campos".
    void Execute() override;

protected:
    void mfOnCreate() override;
};

} // namespace talvo::purchases
