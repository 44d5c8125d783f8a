#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <optional>

#include "framework/data/fwContext.h"
#include "framework/data/fwLookUpList.h"
#include "framework/data/fwRuleNotes.h"
#include "framework/forms/data/fwMemData.h"
#include "platform/core/Currency.h"

// How long a customer's goods have been stored and what of that time is
// calculated and billed: the query objects over the stock summary, the
// ledger and the storage periods; the customer-stock calculator; the list
// of customers with stock; and the storage-time check of a line that takes
// goods out of stock. Every object works on the connection it is given, or
// on a reading connection of its own, for the company of its context.
namespace talvo {
class TfwConnection;
class TfwQuery;
} // namespace talvo

namespace talvo::goodsstorage {

class TdcMFSHistoricoPermanencia;

// A number of days rounded to the nearest whole one, halves to the even one.
int MFSRoundDays(double days);
// The days from `from` to `to`, fractions of a day counted.
double MFSDaysBetween(const QDateTime &from, const QDateTime &to);

// Base of the query objects: the query on the given connection or on a
// reading one it owns (opened on first use).
class TMFSStockQuery : public QObject {
    Q_OBJECT
protected:
    TMFSStockQuery(QObject *owner, const TfwContext &context, TfwConnection *connection);
    // The query ready to run (its own connection open).
    TfwQuery &Query();
    int m_company;

public:
    // The connection the query runs on (its own one open).
    TfwConnection &Connection();

private:
    TfwConnection *m_ownConnection = nullptr;
    TfwConnection *m_connection = nullptr;
    TfwQuery *m_query = nullptr;
};

// A customer's lots in stock, one row per warehouse holding a lot: columns
// Producto, Partida, Envase, Unidades, Cantidad and Nombre (the storage
// product's), by name, lot and package; only net units above 0.
class TMFSQueryStockCliente : public TMFSStockQuery {
    Q_OBJECT
public:
    explicit TMFSQueryStockCliente(QObject *owner, const TfwContext &context, TfwConnection *connection = nullptr);
    TfwQuery &OpenCustomer(int cliente);
};

// The latest movement of a customer's lot (of one package when `envase`
// is not blank): latest date first, among equal dates the highest origin.
struct TMFSLastMovement {
    QDateTime Fecha {}; // null when there is none
    int Origen = 0;
    int Tipo = 0;
};
class TMFSFechaUltimoProceso : public TMFSStockQuery {
    Q_OBJECT
public:
    explicit TMFSFechaUltimoProceso(QObject *owner, const TfwContext &context, TfwConnection *connection = nullptr);
    TMFSLastMovement GetLastMovement(
        int cliente, const QString &producto, const QString &partida, const QString &envase);
};

// The latest HastaFecha of a lot's storage periods; null when none.
class TMFSFechaUltimoCalculoPermanencia : public TMFSStockQuery {
    Q_OBJECT
public:
    explicit TMFSFechaUltimoCalculoPermanencia(
        QObject *owner, const TfwContext &context, TfwConnection *connection = nullptr);
    QDateTime GetLastCalculation(int cliente, const QString &producto, const QString &partida, const QString &envase);
};

// Whether a lot has periods not billed yet (no delivery note).
class TMFSPermanenciaPdteFacturar : public TMFSStockQuery {
    Q_OBJECT
public:
    explicit TMFSPermanenciaPdteFacturar(
        QObject *owner, const TfwContext &context, TfwConnection *connection = nullptr);
    bool HasPending(int cliente, const QString &producto, const QString &partida, const QString &envase);
};

// The storage tariff of a storage product (by its attribute): both 0 when
// the product has no attribute or no tariff.
struct TMFSTariff {
    int Carencia = 0;
    double Precio = 0;
};
class TMFSCarenciaProducto : public TMFSStockQuery {
    Q_OBJECT
public:
    explicit TMFSCarenciaProducto(QObject *owner, const TfwContext &context, TfwConnection *connection = nullptr);
    TMFSTariff GetTariff(const QString &producto);
};

// The customer chooser of the customer-stock window: one customer code.
class TDSWork : public TfwMemoryDataComponent {
    Q_OBJECT
public:
    using TfwMemoryDataComponent::TfwMemoryDataComponent;
    dataset::Field *Cliente = nullptr;

protected:
    void CreateFields() override;
};

// "StockTotal": one row per lot in stock with its processing situation
// and its days in stock and without calculated storage.
class TDSStockCliente : public TfwMemoryDataComponent {
    Q_OBJECT
public:
    using TfwMemoryDataComponent::TfwMemoryDataComponent;

    dataset::Field *Situacion = nullptr; // 0 "Pdte.", 1 "Elaborado"
    dataset::Field *Producto = nullptr;
    dataset::Field *Descripcion = nullptr;
    dataset::Field *Partida = nullptr;
    dataset::Field *Unidades = nullptr;
    dataset::Field *Envase = nullptr;
    dataset::Field *Cantidad = nullptr;
    dataset::Field *FechaUltimoMovimiento = nullptr;
    dataset::Field *DiasEnStock = nullptr;
    dataset::Field *FechaUltimoCalculoPermanencia = nullptr;
    dataset::Field *DiasPermanenciaSinCalcular = nullptr;
    dataset::Field *PermanenciaPdteFacturar = nullptr;

    // Around a recalculation: the current lot, and back to the first row
    // matching it (any case, each value may be the start of the field's).
    void SavePosition();
    bool RestorePosition();

protected:
    void CreateFields() override;

private:
    QString m_producto, m_partida, m_envase;
};

inline constexpr int kMFSSituacionPendiente = 0;
inline constexpr int kMFSSituacionElaborado = 1;

// Fills the customer stock of one customer.
class TMFSCalcularStockCliente : public QObject {
    Q_OBJECT
public:
    TMFSCalcularStockCliente(QObject *owner, const TfwContext &context, TfwConnection *connection = nullptr);

    TDSStockCliente *StockCliente() const { return m_stock; }
    int Cliente() const { return m_cliente; }
    // Refills the table with the customer's lots, sorted on Situacion and
    // Descripcion, on the first row; the days count up to `today`.
    void Calculate(int cliente, const QDate &today = QDate::currentDate());

private:
    TfwContext m_context;
    int m_cliente = 0;
    TDSStockCliente *m_stock = nullptr;
    TMFSQueryStockCliente *m_lots = nullptr;
    TMFSFechaUltimoProceso *m_lastMovement = nullptr;
    TMFSFechaUltimoCalculoPermanencia *m_lastCalculation = nullptr;
    TMFSPermanenciaPdteFacturar *m_pending = nullptr;
};

// The customers (Cliente, Nombre) holding some lot of a storage product
// with net units above 0, in code order, read again each time it opens.
class TluClientesConStock : public TfwLookUpList {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluClientesConStock(QObject *owner = nullptr);
    void PrepareList() override;
    bool OpenList() override;
    TfwQuery *Query() const { return m_query; }

private:
    TfwQuery *m_query = nullptr;
};

// A storage period to write: the lot, the central warehouse, the amounts,
// the dates, the tariff price and the grace days that apply to it.
struct TMFSStoragePeriod {
    int Cliente = 0;
    QString Almacen {};
    QString Producto {};
    QString Partida {};
    QString Envase {};
    Currency Unidades {};
    Currency Cantidad {};
    QDateTime DesdeFecha {};
    QDateTime HastaFecha {};
    double Precio = 0;
    int DiasCarencia = 0;
    QString Comentario {};
    int Dias = 0; // the whole days offered in the question
};

// What the check found for one outgoing line: nothing to ask, or the
// question and the period a Yes writes.
struct TMFSStorageCheck {
    std::optional<TMFSStoragePeriod> Period {};
    TfwRuleNote Question {};
    bool Due() const { return Period.has_value(); }
};

// The storage-time check of a line that takes goods out of stock. The
// question is put where the line is checked; the period is written only
// once the line is stored, in the line's transaction, so that a refused or
// cancelled line leaves none and asks again at its next post:
//     auto period = check.CheckStorageTime(..., ask);   // before the post
//     line.Post();                                       // in the transaction
//     if (period) check.WritePeriod(*period);           // same transaction
class TMFSPermanenciaProducto : public QObject {
    Q_OBJECT
public:
    TMFSPermanenciaProducto(QObject *owner, const TfwContext &context, TfwConnection *connection);

    // The period due for the line, without asking: none when the product's
    // tariff has no price or the days beyond the grace are not above 1.
    // The period starts at the lot's last calculated period (no grace) or,
    // before the first one, at its latest movement (the tariff's grace).
    TMFSStorageCheck Check(int cliente, const QString &producto, const QString &nombreProducto, const QString &partida,
        const QString &envase, Currency unidades, Currency cantidad, const QDateTime &fecha, const QString &comentario);
    // Check, then the question through `ask`: the period to write on Yes.
    std::optional<TMFSStoragePeriod> CheckStorageTime(int cliente, const QString &producto,
        const QString &nombreProducto, const QString &partida, const QString &envase, Currency unidades,
        Currency cantidad, const QDateTime &fecha, const QString &comentario, const TfwAsk &ask);
    // Appends and posts the period on the connection, in whatever
    // transaction the caller holds; its days and amount worked out.
    void WritePeriod(const TMFSStoragePeriod &period);

    // "El Producto: ... ¿Desea Facturar la Permanencia?" for `dias` days.
    static QString QuestionText(const QString &nombreProducto, const QString &partida, const QString &envase, int dias);

private:
    TfwContext m_context;
    TfwConnection *m_connection;
    TMFSCarenciaProducto *m_tariff = nullptr;
    TMFSFechaUltimoProceso *m_lastMovement = nullptr;
    TMFSFechaUltimoCalculoPermanencia *m_lastCalculation = nullptr;
    TdcMFSHistoricoPermanencia *m_history = nullptr;
};

} // namespace talvo::goodsstorage
