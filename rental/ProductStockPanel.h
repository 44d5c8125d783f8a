#pragma once

#include <QString>

#include "framework/forms/data/fwMemData.h"

// The stock panel of the rental product card: one row, never stored, kept
// in insert state so that its warehouse can be typed; the four amounts are
// read-only.
namespace talvo::rental {
class TALGetStock;

class TDSStocks : public TfwMemoryDataComponent {
    Q_OBJECT
public:
    using TfwMemoryDataComponent::TfwMemoryDataComponent;

    dataset::Field *Almacen = nullptr;
    dataset::Field *Total = nullptr;
    dataset::Field *Alquilado = nullptr;
    dataset::Field *EnReparacion = nullptr;
    dataset::Field *Disponible = nullptr;

    // The row back in insert state (made when there is none) with `warehouse`.
    void Restart(const QString &warehouse);
    // The amounts of `stock`, run for the product in the panel's warehouse.
    void Show(TALGetStock &stock, int company, const QString &product);

protected:
    void CreateFields() override;
};

} // namespace talvo::rental
