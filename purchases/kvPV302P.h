#pragma once

#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "framework/data/fwContext.h"
#include "platform/core/Currency.h"

// Receiving the pending lines of a supplier's open purchase orders into a
// delivery note: the grid's rows and their conversion rules, and the
// acceptance that writes the note, updates the order lines and closes the
// orders fully received, all in one transaction of its own connection. The
// window TkvPV302P (purchases/ui) lays this out.
namespace talvo {
class TfwConnection;
class TfwMemoryDataSet;
class TfwQuery;
class TdcContadores;
class TdcProveedores;
struct TkvRegistroEmpresa;
namespace dataset {
class DataSet;
class Field;
} // namespace dataset
} // namespace talvo

namespace talvo::purchases {

class TdcAlbaranesComprasCab;
class TdcAlbaranesComprasLin;
class TdcDocumentosComprasCab;
class TdcDocumentosComprasLin;

// Whether the supplier has open purchase orders with a pending quantity of
// the product for the warehouse.
class TkvHayStockPdtRecibirProveedor final : public QObject {
    Q_OBJECT
public:
    // Without a connection it opens one of its own.
    TkvHayStockPdtRecibirProveedor(QObject *owner, TfwConnection *connection);
    ~TkvHayStockPdtRecibirProveedor() override;
    // False, without a query, for an empty product or warehouse.
    bool Execute(int company, const QString &producto, int proveedor, const QString &almacen);
    // Times the query ran (a blank product or warehouse never runs it).
    int Runs() const { return m_runs; }

private:
    TfwQuery *m_query = nullptr;
    int m_runs = 0;
};

// What the caller hands the window before it is shown.
struct TPendingReceiptInput {
    QString Numero = {}; // the note to extend; empty: a new one
    int Proveedor = 0;
    QString Almacen = {}; // only lines of this warehouse; the new note's
    QString Producto = {}; // only lines of this product
    QDateTime Fecha = {}; // date of a new note
    int Serie = 1; // series of a new note
    QString ProvAlbaran = {}; // the supplier's note number of a new note
};

struct TPendingReceiptSettings {
    bool PedidosComprasGuardarHistorico = false;
    QString GrupoContableNego = {};
    QString CentroUsuario = {};
    int SerieIVAExento = 0;

    // The company settings the window gives, with the logged-in user's
    // centre.
    static TPendingReceiptSettings OfSession(const TkvRegistroEmpresa &company);
};

class TPendingOrderReceipt final : public QObject {
    Q_OBJECT
public:
    // The column of the entry order in the grid's rows.
    static const QString PosField;
    static const QStringList EditableFields;
    static const QString DefaultVisibleColumns;

    // Without a connection it opens one of its own.
    TPendingOrderReceipt(QObject *owner, TfwConnection *connection, const TfwContext &context,
        TPendingReceiptInput input, TPendingReceiptSettings settings);
    ~TPendingOrderReceipt() override;

    TPendingReceiptInput Input;
    // The grid's rows (made by LoadPendingLines).
    TfwMemoryDataSet *Rows() const { return m_rows; }
    TfwConnection *Connection() const { return m_connection; }

    void LoadPendingLines();
    // Writes the note in one transaction; on success Input.Numero is the
    // note's number. Any error rolls everything back and passes on.
    void Accept();

private:
    void hookRowEvents();
    void receivedChanged();
    void unitsChanged();
    void packagesChanged();
    void generateDeliveryNote();
    void addDeliveryLine();
    void updateOrderLine();
    void closeReceivedOrders();
    void checkPeriod(const QDateTime &fecha);

    TfwConnection *m_connection = nullptr;
    TfwContext m_context;
    int m_company = 0;
    TPendingReceiptSettings m_settings;
    TfwMemoryDataSet *m_rows = nullptr;
    TdcDocumentosComprasCab *m_orders = nullptr;
    TdcDocumentosComprasLin *m_orderLines = nullptr;
    TdcAlbaranesComprasCab *m_note = nullptr;
    TdcAlbaranesComprasLin *m_noteLines = nullptr;
    TdcProveedores *m_suppliers = nullptr;
    TdcContadores *m_counters = nullptr;
    int m_entryCounter = 0;
    bool m_convertingUnits = false;
    bool m_convertingPackages = false;
    bool m_settingReceived = false;
    QVariantList m_deletingKey;
    int m_lineCounter = 0;
    QSet<QString> m_touchedOrders;
};

} // namespace talvo::purchases
