#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QVariantList>

#include "platform/core/Currency.h"

// The prices a product was sold at to a customer, for the line editors'
// price history.
namespace talvo {

class TfwConnection;
class TfwQuery;
namespace dataset {
class DataSet;
} // namespace dataset

// What a row of the history hands back to the line: its unit of measure,
// price and five discounts.
struct TSalesPriceChoice {
    QString unidadMedida;
    Currency precioVenta;
    Currency dtoLinea1;
    Currency dtoLinea2;
    Currency dtoLinea3;
    Currency dtoCantidad;
    Currency dtoCliente;

    // [UnidadMedida, PrecioVenta, DtoLinea1, DtoLinea2, DtoLinea3,
    // DtoCantidad, DtoCliente], the amounts as Currency.
    QVariantList ToList() const;
    // The values of the history's current row.
    static TSalesPriceChoice OfRow(dataset::DataSet &rows);
};

// The customer's delivery-note lines of the product dated up to a day (any
// day without one), the latest first.
class TkvHistoricoPreciosCliente final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TkvHistoricoPreciosCliente)
public:
    TkvHistoricoPreciosCliente(QObject *owner, TfwConnection *connection);
    ~TkvHistoricoPreciosCliente() override;

    void Open(int company, int cliente, const QString &producto, const QDate &hasta = QDate());
    TfwQuery *Rows() const { return m_query; }

private:
    TfwQuery *m_query = nullptr;
};

} // namespace talvo
