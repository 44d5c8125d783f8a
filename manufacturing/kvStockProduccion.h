#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <optional>

#include "framework/data/fwFilterParser.h"

// What other areas ask of production orders: the quantities launched orders
// still have to take out of a warehouse and put into it, the kits planned per
// day, and a pallet by its SSCC code. Each works on the connection it is
// given; without one the first two read on the thread's shared read
// connection and the pallet search on the session's. The company is always
// the caller's.
namespace talvo {

class TfwConnection;
class TfwQuery;

// Quantity of a product that launched orders still have to consume from a
// warehouse.
class TkvGetStockProduccionPdteSalida final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TkvGetStockProduccionPdteSalida)
public:
    TkvGetStockProduccionPdteSalida(QObject *owner, TfwConnection *connection);

    // 0 when nothing is pending (more consumed than needed included); a
    // blank product or warehouse code gives 0 without asking the database.
    double Get(int Empresa, const QString &Producto, const QString &Almacen);

private:
    TfwQuery *m_query = nullptr;
};

// Quantity of a product that launched orders still have to produce into a
// warehouse (rejected quantities count as made).
class TkvGetStockProduccionPdteEntrada final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TkvGetStockProduccionPdteEntrada)
public:
    TkvGetStockProduccionPdteEntrada(QObject *owner, TfwConnection *connection);

    // As TkvGetStockProduccionPdteSalida::Get.
    double Get(int Empresa, const QString &Producto, const QString &Almacen);

private:
    TfwQuery *m_query = nullptr;
};

// Both pending quantities of a product in a warehouse at once.
class TkvGetStockProduccion final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TkvGetStockProduccion)
public:
    TkvGetStockProduccion(QObject *owner, TfwConnection *connection);

    // Sets PdteSalida and PdteEntrada.
    void Check(int Empresa, const QString &Producto, const QString &Almacen);
    double PdteSalida() const { return m_pdteSalida; }
    double PdteEntrada() const { return m_pdteEntrada; }

private:
    TkvGetStockProduccionPdteSalida *m_salida = nullptr;
    TkvGetStockProduccionPdteEntrada *m_entrada = nullptr;
    double m_pdteSalida = 0;
    double m_pdteEntrada = 0;
};

// The kits planned per day (orders not closed, not simulated) from a day
// onward, for the production planning calendar, in the given company.
class TqpBuscarPlanificacionesDia final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TqpBuscarPlanificacionesDia)
public:
    TqpBuscarPlanificacionesDia(QObject *owner, TfwConnection *connection, int company);

    // Makes the planned production from Dia onward available, restricted to
    // the warehouses AlmacenFilter (a user's field filter text on the
    // production warehouse; blank: all). The rows already loaded serve any
    // later day of the same filter. A filter text the parser refuses stops
    // (EStop) with the parser's message.
    void Open(const QString &AlmacenFilter, const QDate &Dia);
    // The kits planned on Dia: their quantities summed and one line each,
    // "quantity: kit (date)". Dia must be covered by the last Open.
    void GetDay(const QDate &Dia, double &Total, QString &Text);
    // Forgets the loaded day and filter and closes the query.
    void Reset();

    TfwQuery *Query() const { return m_query; }

private:
    TfwQuery *m_query = nullptr;
    TfwFieldFilterParser m_parser;
    int m_company = 0;
    std::optional<QString> m_filter; // none: no query built yet
    QDate m_loadedDay;
};

// A pallet of an output line found by its SSCC code in the given company.
class TqpBuscarSSCC final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TqpBuscarSSCC)
public:
    TqpBuscarSSCC(QObject *owner, TfwConnection *connection, int company);

    // True when a pallet carries the code; the accessors then read it.
    bool Find(const QString &SSCC);

    QString Producto() const;
    QString Descripcion() const;
    QString EAN14() const;
    double CantPorPalet() const;
    QString NumeroSerie() const;
    QDate FechaCaducidad() const;
    QString UnidadMedidaVenta() const;
    double UnidadesPorUnidadMedida() const;

private:
    QString text(const char *field) const;
    double number(const char *field) const;

    TfwQuery *m_query = nullptr;
    int m_company = 0;
};

} // namespace talvo
