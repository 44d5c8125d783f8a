#pragma once

#include <QDate>
#include <QObject>
#include <QString>

#include "platform/core/Currency.h"

// Stock figures of a product and the program's calls of the database's
// product-cost procedures. Without a connection they work on the session
// connection.
namespace talvo {

class TfwConnection;

// Stock (entries minus exits) of a product in a warehouse of a company.
class TkvGetStock : public QObject {
    Q_OBJECT
public:
    TkvGetStock(QObject *owner, TfwConnection *connection);
    // 0 for an empty product.
    Currency Execute(int Empresa, const QString &Producto, const QString &Almacen);

private:
    TfwConnection *m_connection = nullptr;
};

// Stock of one batch and expiry date of a product in a warehouse of a
// company.
class TkvGetStockLote : public QObject {
    Q_OBJECT
public:
    TkvGetStockLote(QObject *owner, TfwConnection *connection);
    // 0 for an empty product. A null expiry date is the batch's rows
    // without one.
    Currency Execute(
        int Empresa, const QString &Producto, const QString &Almacen, const QDate &FechaCaducidad, const QString &Lote);

private:
    TfwConnection *m_connection = nullptr;
};

// Stock of a product in a warehouse counted over the movements themselves.
class TqpCalcularStock : public QObject {
    Q_OBJECT
public:
    // The movements of `company`.
    TqpCalcularStock(QObject *owner, TfwConnection *connection, int company);

    QString Producto;
    QString Almacen;
    // Sets Stock: 0 when there are no movements.
    void Calculate();
    Currency Stock;

private:
    TfwConnection *m_connection = nullptr;
    int m_company = 0;
};

// Cost of a sale from the warehouse's stock row (GetCosteVenta): 0 when the
// product has none.
class TspGetCosteVenta : public QObject {
    Q_OBJECT
public:
    TspGetCosteVenta(QObject *owner, TfwConnection *connection);
    Currency Execute(int Empresa, const QString &Producto, const QString &Almacen);

private:
    TfwConnection *m_connection = nullptr;
};

// Units of a product in one of its units of measure
// (GetProductoUnidadesPorMedida): 0 when the unit is not the product's.
class TspGetUnidadesPorMedida : public QObject {
    Q_OBJECT
public:
    TspGetUnidadesPorMedida(QObject *owner, TfwConnection *connection);
    double Execute(int Empresa, const QString &Producto, const QString &UnidadMedida);

private:
    TfwConnection *m_connection = nullptr;
};

// Current cost of a kit from its components (GetCosteActualConjunto), to
// four decimals: 0 without a row.
class TspGetCosteActualConjunto : public QObject {
    Q_OBJECT
public:
    TspGetCosteActualConjunto(QObject *owner, TfwConnection *connection);
    Currency Execute(int Empresa, const QString &Conjunto);

private:
    TfwConnection *m_connection = nullptr;
};

// Costs again every kit containing the element
// (RecalcularCosteConjuntosDelElemento); kits containing each other in a
// cycle raise the database's error.
class TspRecalcularCosteConjuntosDelElemento : public QObject {
    Q_OBJECT
public:
    TspRecalcularCosteConjuntosDelElemento(QObject *owner, TfwConnection *connection);
    void Execute(int Empresa, const QString &Elemento);

private:
    TfwConnection *m_connection = nullptr;
};

} // namespace talvo
