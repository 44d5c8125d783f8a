#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include "framework/data/fwContext.h"
#include "goodsstorage/MFSMovementReports.h"
#include "platform/core/Currency.h"

// What the customer stock card does without a screen: the customer chooser
// over the customer shown, the stock recomputed for it, and what the stock
// row under the cursor hands the movement statement and the storage-time
// window.
namespace talvo {
class TdcClientes;
class TfwConnection;
} // namespace talvo

namespace talvo::goodsstorage {

class TDSWork;
class TMFSCalcularStockCliente;

// The lot of a stock row as the storage-time window takes it; `desde` the
// start of a new period: the last calculation, else the last movement.
struct TMFSStockRowLot {
    int cliente = 0;
    QString producto, partida, envase;
    Currency unidades, cantidad;
    QDateTime desde;
};

// Whether the calculator's stock has a row under the cursor, and what that
// row hands the movement statement: the customer calculated, the row's
// product, lot and package.
bool MFSHasStockRow(const TMFSCalcularStockCliente &calculator);
TMFSStatementFilter MFSStatementOfStockRow(const TMFSCalcularStockCliente &calculator);

class TMFSCustomerStockCard : public QObject {
    Q_OBJECT
public:
    TMFSCustomerStockCard(QObject *owner, const TfwContext &context, TfwConnection *connection);

    TdcClientes *Customers() const { return m_customers; }
    TDSWork *Work() const { return m_work; }
    TMFSCalcularStockCliente *Calculator() const { return m_calculator; }
    // The customer remembered per user, and kept as the chooser follows.
    int Remembered() const { return m_remembered; }
    void SetRemembered(int cliente) { m_remembered = cliente; }

    // First load: the chooser's record on the remembered customer, which
    // it selects.
    void Start();
    // The chooser's customer changed: selected and remembered (unless the
    // card itself wrote it).
    void FollowChooser();
    // The stock of the customer shown, the chooser set to it.
    void Recalculate();
    // Moves through the customers in key order; false at either end.
    bool Navigate(int direction);

    TMFSStockRowLot LotOfRow() const;

private:
    int shownCustomer() const;
    TdcClientes *m_customers = nullptr;
    TDSWork *m_work = nullptr;
    TMFSCalcularStockCliente *m_calculator = nullptr;
    int m_remembered = 0;
    bool m_writing = false;
};

} // namespace talvo::goodsstorage
