#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <functional>

#include "framework/data/fwContext.h"

// The rules of a production order's detail rows edited under its header
// (results, company products to invoice, work periods): the rows follow the
// header, every row change re-posts the header first (so that the order's
// closed and invoiced guard, numbering and result lot govern them), new
// rows are numbered 10000 apart in the warehouse last used, and each kind
// writes back to the header what it stands for (the work dates of the
// first result, the person-hours and dates of the work periods).
namespace talvo {
class TdcProductos;
class TfwConnection;
class TfwDataComponent;
class TkvBuscarDatosCentro;
class TkvStock;
namespace dataset {
class Field;
} // namespace dataset
} // namespace talvo

namespace talvo::goodsstorage {

class TdcMFSOrdenesProduccionCab;
class TdcMFSOrdenesProduccionHoras;
class TdcMFSOrdenesProduccionProductosAFacturar;
class TdcMFSOrdenesProduccionResultado;
class TdcMFSProductos;
class TkvProduccionHoras;

enum class TMFSOrderDetailKind { Results, Products, Hours };

class TMFSOrderDetailRules : public QObject {
    Q_OBJECT
public:
    // `rows` is a component of the kind's table, `header` the order header
    // it follows (the caller's or one of the owner's); both on `connection`
    // or on connections of their own.
    TMFSOrderDetailRules(QObject *owner, TMFSOrderDetailKind kind, TdcMFSOrdenesProduccionCab *header,
        TfwDataComponent *rows, TfwConnection *connection, const TfwContext &context);

    TMFSOrderDetailKind Kind() const { return m_kind; }
    TdcMFSOrdenesProduccionCab *Header() const { return m_header; }
    TfwDataComponent *Rows() const { return m_rows; }
    // After every result post or delete (the order card's totals).
    std::function<void()> AfterResultsChanged;

    // The rows of the header's current order.
    void SelectRows();
    // True while the rules re-post or edit the header.
    bool Reposting() const { return m_reposting; }
    QString DefaultWarehouse() const { return m_defaultWarehouse; }

    // The products-to-invoice row takes the lot picked (an expiry of 0 or
    // none clears the row's).
    void ApplyLot(const QString &lot, const QDate &expiry);

private:
    void installNumbering();
    void installResults();
    void installProducts();
    void installHours();
    // `code` names a product of the company's catalogue: a missing one is
    // refused, a found one gives `name` its name.
    void followCompanyProduct(dataset::Field *code, dataset::Field *name);
    // `step` with the re-entry switch on.
    void holding(const std::function<void()> &step);
    void repostHeader();
    void hoursToHeader();

    TMFSOrderDetailKind m_kind;
    TdcMFSOrdenesProduccionCab *m_header;
    TfwDataComponent *m_rows;
    TfwConnection *m_connection;
    TfwContext m_context;
    bool m_reposting = false;
    QString m_defaultWarehouse;
    int m_nextLine = 0;
    TkvBuscarDatosCentro *m_centro = nullptr;
    TdcMFSProductos *m_mfsProductos = nullptr;
    TdcProductos *m_productos = nullptr;
    TkvStock *m_stock = nullptr;
    TkvProduccionHoras *m_hours = nullptr;
};

} // namespace talvo::goodsstorage
