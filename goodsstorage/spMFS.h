#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include "framework/data/fwContext.h"
#include "platform/core/Currency.h"

// The query objects of the stored goods: the stock of one lot with memory
// of the line being edited, the hours of a production order and the share
// of each storage-product attribute in its result; and the rebuild of the
// stock summary. Each object works on the connection it is given, or on a
// reading connection of its own, for the company of the context it is given.
namespace talvo {
class TfwConnection;
class TfwQuery;
} // namespace talvo

namespace talvo::goodsstorage {

// The stock of one lot of one customer once a line's units are taken.
class TkvGetStockPartida : public QObject {
    Q_OBJECT
public:
    TkvGetStockPartida(QObject *owner, const TfwContext &context, TfwConnection *connection = nullptr);

    // The units left of that customer, product, warehouse and lot (and
    // package, when `envase` is not blank) once `unidades` are taken, the
    // remembered line's units counted back when it is the same key. A blank
    // product gives 0 without reading. `cantidad` is not used.
    Currency GetStock(int cliente, const QString &producto, const QString &almacen, const QString &partida,
        const QString &envase, Currency unidades, Currency cantidad);
    // The stored state of the line about to be edited; forgotten by ClearPrevious.
    void SetPrevious(int cliente, const QString &producto, const QString &almacen, const QString &partida,
        const QString &envase, Currency unidades, Currency cantidad);
    void ClearPrevious();

    // How often the statement was built (tests).
    int Rebuilds() const { return m_rebuilds; }

private:
    int m_company;
    enum class Text : quint8 { None, Lot, Package };
    TfwConnection *m_ownConnection = nullptr;
    TfwQuery *m_query = nullptr;
    Text m_text = Text::None;
    int m_rebuilds = 0;
    int m_cliente = 0;
    QString m_producto, m_almacen, m_partida, m_envase;
    Currency m_unidades, m_cantidad;
};

// The person-hours and the work dates of a production order.
class TkvProduccionHoras : public QObject {
    Q_OBJECT
public:
    TkvProduccionHoras(QObject *owner, const TfwContext &context, TfwConnection *connection = nullptr);

    // All 0 (null dates) first; a blank number reads nothing.
    void GetHours(const QString &numero, double &totalHorasPersona, QDateTime &fechaDesde, QDateTime &fechaHasta);

private:
    int m_company;
    TfwConnection *m_ownConnection = nullptr;
    TfwQuery *m_query = nullptr;
};

// The share (%) of each storage-product attribute in a production order's
// result quantity.
class TkvProduccionResultadoAtributos : public QObject {
    Q_OBJECT
public:
    TkvProduccionResultadoAtributos(QObject *owner, const TfwContext &context, TfwConnection *connection = nullptr);

    // `cantidadTotal` is the order's total, which the shares refer to; a
    // total of 0 reads nothing and every share is 0.
    void Open(const QString &numero, Currency cantidadTotal);
    // The share of the first row whose attribute is exactly `atributo`
    // (empty: products without attribute); 0 when none is.
    double GetPercentage(const QString &atributo);

private:
    int m_company;
    TfwConnection *m_ownConnection = nullptr;
    TfwQuery *m_query = nullptr;
};

// Drops and re-creates the stock view VistaMFSProductosStocks (on this
// server the trigger-kept summary stays) and rebuilds it from the ledger in
// one transaction without a time-out: readers see the old rows or the new
// ones. Registered as RegenerateMFSStockView.
void RegenerateMFSStockView(TfwConnection &connection);
void RegisterMFSViewRegeneration();

} // namespace talvo::goodsstorage
