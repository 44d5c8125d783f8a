#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>

#include "framework/data/fwContext.h"
#include "framework/data/fwRuleNotes.h"
#include "manufacturing/dmProduccion.h"
#include "platform/core/Currency.h"

// The supply order card without its window: the order's field rules, the
// edit lock of processed orders, the state changes with their history, the
// links to the documents that fulfil it, and the production or purchase
// order made from it.
namespace talvo {

class TfwConnection;
class TdcOrdenesAprovisionamiento;
class TdcOrdenesAprovisionamientoVinculos;
class TdcOrdenesAprovisionamientoHistorial;
class TdcProductos;
class TdcProductosConjuntos;
class TdcClientes;
class TdcAlmacenes;
class TkvAlmacenActivo;
class TkvBuscarDatosCentro;

// The links of the supply order `orden` follows: what the links grid does.
class TSupplyOrderLinks final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TSupplyOrderLinks)
public:
    TSupplyOrderLinks(QObject *owner, TdcOrdenesAprovisionamiento *orden);
    ~TSupplyOrderLinks() override;

    TdcOrdenesAprovisionamientoVinculos *Vinculos = nullptr;
    // Asks the earlier-delivery question.
    TfwAsk Ask;

    // Stores a link of `tipo` to `documento`; the grid is left on a new empty
    // row.
    void AddLink(const QString &documento, int tipo);
    bool HasLinks();
    // "<Documento> (Fecha Entrega: <date>)" per link, joined by ", ".
    QString LinksText();
    void SelectLinks();

private:
    void installEvents();
    void repostOrder();
    void documentChanged();
    // An appended row nothing was typed in is dropped before the rows are
    // walked or counted.
    void dropEmptyRow();

    TdcOrdenesAprovisionamiento *m_orden;
    bool m_reposting = false;
    bool m_appending = false;
};

// What the production order card opened by "Planificar" is preset with, and
// what it holds when it closes.
struct TSupplyPlanRequest {
    QString CodConjunto;
    QString Centro;
    QString AlmacenProduccion;
    Currency Cantidad;
    QDateTime Fecha;
    QString Comentario;
};
struct TSupplyPlanResult {
    QString Numero;
    QString CodConjunto;
};

class TSupplyOrderCard final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TSupplyOrderCard)
public:
    TSupplyOrderCard(
        QObject *owner, TfwConnection *connection, const TfwContext &context, const TProductionRights &rights);
    ~TSupplyOrderCard() override;

    TdcOrdenesAprovisionamiento *Orden = nullptr;
    TdcOrdenesAprovisionamientoHistorial *Historial = nullptr;
    TSupplyOrderLinks *Links = nullptr;

    // Questions and messages go through it (the window's, or a test's).
    TfwAsk Ask;
    // The edit lock's text for the message bar (with the warning sound).
    std::function<void(const QString &text)> OnLocked;
    // The user's work centre, which a new order takes.
    QString UserCentre;

    // A new empty order (after the leave check).
    void New();
    bool Select(qint64 id);
    // Before the card leaves the order: a pending order with a product and
    // links is offered to be set "Tramitada".
    void LeaveCheck();
    // "Cambiar Estado".
    void ChangeState();
    // "Planificar": `openCard` shows the production order card modally.
    void Plan(const std::function<TSupplyPlanResult(const TSupplyPlanRequest &)> &openCard);
    // "Crear Pedido": `openOrder` shows the purchase order made.
    void CreatePurchaseOrder(const std::function<void(const QString &numero)> &openOrder);

    // The order as the history keeps it.
    QString HistoryComment();
    bool HasHistory();
    static QString LockText(int estado);

private:
    void installEvents();
    void installFieldRules();
    void setState(int estado);
    void writeHistory();
    void postPending();
    bool isKit(const QString &code);

    TfwConnection *m_connection;
    TfwContext m_context;
    TProductionRights m_rights;
    TdcProductos *m_productos = nullptr;
    TdcProductosConjuntos *m_conjuntos = nullptr;
    TdcClientes *m_clientes = nullptr;
    TdcAlmacenes *m_almacenes = nullptr;
    TkvAlmacenActivo *m_almacenActivo = nullptr;
    TkvBuscarDatosCentro *m_centro = nullptr;
    QString m_centreWarehouse;
    bool m_changingState = false;
};

} // namespace talvo
