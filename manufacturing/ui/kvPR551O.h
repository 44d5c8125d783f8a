#pragma once

#include "reports/ui/fwModulOptions.h"

// "Opciones" of the shop-floor stations: the product types whose lines the
// station shows and the warehouses it offers. The opener stores them.
namespace talvo::manufacturing {

class TkvPR551O : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    explicit TkvPR551O(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    QString TipoProducto() const;
    QString Almacenes() const;
    void SetValues(const QString &tipoProducto, const QString &almacenes);

    // Closes with OK.
    void Execute() override;

protected:
    void mfOnCreate() override;

private:
    // The row picked in `className` written to the option `name`.
    void pick(const QString &name, const QString &className);
};

} // namespace talvo::manufacturing
