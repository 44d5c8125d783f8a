/*
 * Turns a component's shortage into one purchase order line. Execute checks the request first,
 * without the database, then opens the connection, checks a named target order and calls write
 * inside a transaction it commits. write takes the origin data from the production order when
 * there is one and leaves the line itself to the purchasing appender. The remaining methods answer
 * the dialog's questions, and the in-memory list gathers the orders a run produced.
 */
#include "manufacturing/kvPR516PC.h"

#include <memory>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwTransaction.h"
#include "manufacturing/dmProduccion.h"
#include "masterdata/qmCentros.h"
#include "platform/dataset/core/DataSet.h"
#include "purchases/kvPV295.h"
#include "stock/StockQueries.h"

namespace talvo {

QString WrongQuantityText()
{
    return QStringLiteral("Cantidad Incorrecta");
}

QString NothingToCreateText()
{
    return QStringLiteral("No hay nada pendiente de Crear");
}

QString SelectSupplierText(const QString &caption)
{
    return QStringLiteral("Debe seleccionar un ") + caption;
}

// ---- TdcListaPedidos

TdcListaPedidos::TdcListaPedidos(QObject *owner, const QString &name)
    : TfwMemoryDataComponent(owner, name)
{
}

void TdcListaPedidos::CreateFields()
{
    Proveedor = AddIntegerField(QStringLiteral("Proveedor"));
    Proveedor->setDisplayLabel(QStringLiteral("Cód. Proveedor"));
    NoPedido = AddStringField(QStringLiteral("NoPedido"), 15);
    NoPedido->setDisplayLabel(QStringLiteral("Nº de Pedido"));
    NoPedido->setDisplayWidth(10);
}

void TdcListaPedidos::AddOrder(int proveedor, const QString &numero)
{
    dataset::DataSet *ds = DataSet();
    // The list opens itself on the first order, so callers need no separate step.
    if (!ds->Active())
        ds->Open();
    // Several lines can land in one purchase order; the number is the key, and a repeated one
    // leaves the first row as it is.
    if (ds->Locate(QStringLiteral("NoPedido"), numero))
        return;
    ds->Append();
    Proveedor->setAsInteger(proveedor);
    NoPedido->setAsString(numero);
    ds->Post();
}

// ---- TPurchaseOrderFromComponent

TPurchaseOrderFromComponent::TPurchaseOrderFromComponent(
    QObject *owner, TfwConnection *connection, const TfwContext &context, const QString &userCentre)
    : QObject(owner)
    , m_connection(connection)
    , m_context(context)
    , m_userCentre(userCentre)
{
    m_proposals = new documents::TPurchaseOrderProposals(this, connection, context.Company);
    // The lambda reads Today at each call, so a date function set after construction also reaches
    // the proposals.
    m_proposals->Today = [this] { return today(); };
    m_pending = new TkvTienePedidosPendientes(this, connection);
}

TPurchaseOrderFromComponent::~TPurchaseOrderFromComponent() = default;

QDate TPurchaseOrderFromComponent::today() const
{
    return Today ? Today() : QDate::currentDate();
}

QString TPurchaseOrderFromComponent::CentreWarehouse()
{
    TkvBuscarDatosCentro centro(nullptr, m_connection, m_context.Company);
    centro.Centro = m_userCentre;
    // An unknown centre gives an empty warehouse rather than an error.
    return centro.Execute(false) ? centro.Almacen : QString();
}

bool TPurchaseOrderFromComponent::HasPendingOrders(const QString &producto)
{
    // A blank product answers false without a query.
    return !producto.trimmed().isEmpty() && m_pending->Execute(m_context.Company, producto, QString(), 0);
}

QString TPurchaseOrderFromComponent::PurchaseOrderText(const QString &text, QString &proveedor)
{
    if (!text.startsWith(QLatin1String("2;")))
        return text;
    // Takes what stands before the next ";" and then before the first blank: "2;1234 Acme;x" gives
    // "1234".
    const QString numero = text.mid(2).section(QLatin1Char(';'), 0, 0).section(QLatin1Char(' '), 0, 0).trimmed();
    const QString supplier = m_proposals->SupplierOfOrder(numero);
    // An order whose supplier isn't found keeps the supplier the caller already had.
    if (!supplier.isEmpty())
        proveedor = supplier;
    return numero;
}

QString TPurchaseOrderFromComponent::Execute(const TComponentPurchaseRequest &request, const QString &supplierCaption)
{
    // The input holds code and name together: "430 Acme" gives "430". Trimming first keeps a
    // leading blank from yielding an empty code.
    const QString code = request.Proveedor.trimmed().section(QLatin1Char(' '), 0, 0).trimmed();
    if (code.isEmpty())
        throw EStop(SelectSupplierText(supplierCaption));
    bool isNumber = false;
    const int proveedor = code.toInt(&isNumber);
    if (!isNumber)
        throw EStop(QStringLiteral("\"%1\" no es un número entero válido").arg(code));
    // Zero is refused as well as a negative quantity.
    if (request.Cantidad <= Currency())
        throw EStop(WrongQuantityText());

    // The order check and the transaction below both need an open connection.
    if (!m_connection->Connected())
        m_connection->Open();
    // The "new order" word and a blank both end as an empty number, which write passes on as no
    // existing order.
    QString pedido = request.PedidoCompra.trimmed();
    if (pedido == documents::TPurchaseOrderProposals::Nuevo)
        pedido.clear();
    // The appender only needs the order to exist: the line must not land in
    // a closed order or in another supplier's.
    if (!pedido.isEmpty())
        m_proposals->CheckOpenOrder(pedido, proveedor);
    // An exception in write leaves this scope before Commit, so the line and any new order are
    // never committed.
    TfwTransaction transaction(*m_connection);
    const QString numero = write(request, proveedor, pedido);
    transaction.Commit();
    return numero;
}

QString TPurchaseOrderFromComponent::write(
    const TComponentPurchaseRequest &request, int proveedor, const QString &pedido)
{
    purchases::TOrderLineArgs args;
    args.OrderNumber = pedido;
    args.Supplier = proveedor;
    // This value, the user's centre and "[VARIAS]" are the defaults; they stay when the request
    // names no production order or the company has none with that number.
    args.Serie = -1;
    args.Centro = m_userCentre;
    args.NumeroOP = QStringLiteral("[VARIAS]");
    const QString op = request.OP.trimmed();
    if (!op.isEmpty()) {
        auto *orden = TfwDataComponent::Create<TdcOrdenesProduccionCab>(nullptr, QString(), m_connection, m_context);
        // Created without an owner, so the smart pointer has to delete it on each way out,
        // exceptions included.
        const std::unique_ptr<TdcOrdenesProduccionCab> owned(orden);
        if (orden->SelectByPKInCompany(m_context.Company, op) && !orden->IsEmpty()) {
            args.Serie = orden->Serie->AsInteger();
            // An order without a centre leaves the user's.
            if (!orden->Centro->AsString().trimmed().isEmpty())
                args.Centro = orden->Centro->AsString();
            args.Proyecto = orden->Proyecto->AsString();
            args.NumeroOP = op;
        }
    }
    args.Almacen = request.Almacen.trimmed();
    args.Producto = request.Producto;
    args.Quantity = Currency(request.Cantidad);
    args.Fecha = today();
    // Order date and delivery date are both today.
    args.FechaEntrega = today();
    purchases::TkvPV295 appender(nullptr, m_connection, m_context);
    appender.AddOrderLine(args);
    return appender.NewOrderNumber;
}

} // namespace talvo
