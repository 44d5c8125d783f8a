#pragma once

#include <QObject>
#include <QString>

#include "platform/core/Currency.h"

// The small query objects of the rental area and the regeneration of its
// three summaries (the stock of the units, the quotes' and the contracts'
// value per customer).
namespace talvo {
class TfwConnection;
class TfwQuery;
} // namespace talvo

namespace talvo::rental {

// The stock of one rental product in one warehouse, split by what the
// ledger says: units held (purchases, sales, transfers, withdrawals), out
// on rental and out at repair. Revisions count nowhere.
class TALGetStock : public QObject {
    Q_OBJECT
public:
    // On `connection`, or on a reading connection of its own when none.
    explicit TALGetStock(QObject *owner, TfwConnection *connection = nullptr);
    ~TALGetStock() override;

    void Execute(int company, const QString &product, const QString &warehouse);
    Currency Disponible() const { return Total - Alquilado - EnReparacion; }

    Currency Total;
    Currency Alquilado;
    Currency EnReparacion;

private:
    TfwConnection *m_ownConnection = nullptr;
    TfwQuery *m_query = nullptr;
};

// The description of a rental product of one company.
class TkvGetNombreALProducto : public QObject {
    Q_OBJECT
public:
    TkvGetNombreALProducto(QObject *owner, TfwConnection *connection, int company);

    // False for a blank code or one that does not exist (Nombre empty).
    bool Execute(const QString &code);
    QString Nombre;

private:
    int m_company;
    TfwQuery *m_query = nullptr;
};

// The rent a contract line has accumulated in its calculated periods.
class TkvGetTotalAlquileresLinea : public QObject {
    Q_OBJECT
public:
    TkvGetTotalAlquileresLinea(QObject *owner, TfwConnection *connection);
    // 0 for a blank contract, without asking the database.
    Currency Execute(int company, const QString &contract, int line);

protected:
    TkvGetTotalAlquileresLinea(QObject *owner, TfwConnection *connection, bool pendingOnly);

private:
    TfwQuery *m_query = nullptr;
};

// The part of it not yet on a delivery note (no note or an empty one).
class TkvGetAlquilerPdteLinea : public TkvGetTotalAlquileresLinea {
    Q_OBJECT
public:
    TkvGetAlquilerPdteLinea(QObject *owner, TfwConnection *connection);
};

// Drop and create one summary (on this server a summary table kept by
// triggers, refilled from its definition). A failing creation propagates
// after the status line is cleared.
void RegenerateRentalStockView(TfwConnection &connection);
void RegenerateRentalQuotesByCustomerView(TfwConnection &connection);
void RegenerateRentalContractsByCustomerView(TfwConnection &connection);

} // namespace talvo::rental
