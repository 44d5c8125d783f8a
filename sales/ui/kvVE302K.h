#pragma once

#include <QDate>

#include "framework/forms/ui/fwModuleFormGrid.h"
#include "sales/SalesPriceHistory.h"

// The prices a product was sold at to a customer, the latest first. Opened
// modally with the customer, the product and the document's date (setters,
// or the key [customer, product, date]); OK gives the chosen row's unit of
// measure, price and five discounts (Choice, and as the result the list of
// TSalesPriceChoice::ToList).
namespace talvo::sales {

class TkvVE302K : public TfwModuleFormGrid {
    Q_OBJECT
public:
    using TfwModuleFormGrid::TfwModuleFormGrid;

    Q_INVOKABLE void SetCliente(int cliente) { m_cliente = cliente; }
    Q_INVOKABLE void SetProducto(const QString &producto) { m_producto = producto; }
    Q_INVOKABLE void SetFecha(const QDate &fecha) { m_fecha = fecha; }

    TkvHistoricoPreciosCliente *History() const { return m_history; }
    const TSalesPriceChoice &Choice() const { return m_choice; }

    void SelectRow() override;

protected:
    void mfOnCreate() override;
    void LoadData() override;

private:
    void readKey();

    TkvHistoricoPreciosCliente *m_history = nullptr;
    TSalesPriceChoice m_choice;
    int m_cliente = 0;
    QString m_producto;
    QDate m_fecha;
};

} // namespace talvo::sales
