/*
 * Sends the lines of a sales order to a purchase order for one supplier. Suggestions and checks
 * are passed to m_proposals, while Accept does the work: it validates the choice, then runs create
 * inside a transaction. For each pending line, create calls AddOrderLine and stores the purchase
 * order's number back in the sales line. m_cab and m_lin are working datasets that create selects
 * again on every run.
 */
#include "sales/SalesPurchaseOrders.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwTransaction.h"
#include "platform/dataset/core/DataSet.h"
#include "sales/SalesTexts.h"
#include "sales/dmDocumentosVentas.h"
#include "sales/SalesEditorPrivate.h"

namespace talvo::sales {

using namespace controller;

// These texts are also values: Accept compares its arguments with LineaSeleccionada and Nuevo, so
// the dialog's choices must match them exactly.
const QString TSalesPurchaseOrders::TodasLasLineas = QStringLiteral("Todas las Líneas");
const QString TSalesPurchaseOrders::LineaSeleccionada = QStringLiteral("Línea Seleccionada");
const QString TSalesPurchaseOrders::Nuevo = QStringLiteral("NUEVO");
const QString TSalesPurchaseOrders::ProveedorCaption = QStringLiteral("Proveedor");

TSalesPurchaseOrders::TSalesPurchaseOrders(
    QObject *owner, TfwConnection *connection, int company, IPurchaseOrderLines &lines)
    : QObject(owner)
    , m_connection(connection)
    , m_company(company)
    , m_lines(lines)
{
    const TfwContext context {.Company = company};
    m_proposals = new documents::TPurchaseOrderProposals(this, connection, company);
    // Today is looked up at each call, so a clock set after construction also reaches the
    // proposals.
    m_proposals->Today = [this] { return today(); };
    m_cab = TfwDataComponent::Create<TdcDocumentosVentasCab>(this, QString(), connection, context);
    m_cab->SetTipoDoc(sdkOrder);
    m_lin = TfwDataComponent::Create<TdcDocumentosVentasLin>(this, QString(), connection, context);
}

TSalesPurchaseOrders::~TSalesPurchaseOrders() = default;

QDate TSalesPurchaseOrders::today() const
{
    return Today ? Today() : QDate::currentDate();
}

TSalesPurchaseOrders::TSuggestion TSalesPurchaseOrders::SuggestSuppliers(const QString &producto)
{
    return m_proposals->SuggestSuppliers(producto);
}

int TSalesPurchaseOrders::SupplierCode(const QString &value)
{
    return documents::TPurchaseOrderProposals::SupplierCode(value);
}

QString TSalesPurchaseOrders::SuggestPurchaseOrder(const QString &supplierValue)
{
    return m_proposals->SuggestPurchaseOrder(supplierValue);
}

QString TSalesPurchaseOrders::PurchaseOrderText(const QString &text, bool &clearSupplier)
{
    clearSupplier = false;
    if (!text.startsWith(QLatin1String("2;")))
        return text;
    clearSupplier = true;
    // "2;1045 abc" gives "1045" and sets clearSupplier: the prefix is dropped and the text up to
    // the first space kept. Text without the prefix comes back unchanged.
    return text.mid(2).section(QLatin1Char(' '), 0, 0);
}

QString TSalesPurchaseOrders::Accept(const QString &numeroPedido, int linea, const QString &lineaPedido,
    const QString &proveedor, const QString &pedidoCompra, bool &nothingPending)
{
    nothingPending = false;
    const int supplier = SupplierCode(proveedor);
    if (supplier == 0)
        throw EStop(QStringLiteral("Debe seleccionar un ") + ProveedorCaption);
    // The connection has to be open before the order check and the transaction below use it.
    if (!m_connection->Connected())
        m_connection->Open();
    QString pedido = pedidoCompra.trimmed();
    if (pedido == Nuevo)
        pedido.clear();
    // Only an existing order is checked; for a new one pedido is empty by now. The check comes
    // before the transaction, so a refusal leaves nothing begun.
    if (!pedido.isEmpty())
        m_proposals->CheckOpenOrder(pedido, supplier);
    TfwTransaction transaction(*m_connection);
    // Any text other than LineaSeleccionada, even an empty one, means all the lines. If create
    // throws, Commit is not reached.
    const QString result = create(numeroPedido, linea, lineaPedido != LineaSeleccionada, supplier, pedido);
    transaction.Commit();
    nothingPending = result.isEmpty();
    return result;
}

QString TSalesPurchaseOrders::create(
    const QString &numeroPedido, int linea, bool allLines, int proveedor, const QString &pedido)
{
    QString target = pedido;
    m_cab->SelectByPKInCompanyOrRaise(m_company, QVariantList {sdkOrder, numeroPedido});
    if (allLines)
        m_lin->SelectWhere(m_company, QStringList {QStringLiteral("TipoDoc"), QStringLiteral("Numero")}, 0,
            QStringLiteral("Linea"), QVariantList {sdkOrder, numeroPedido},
            QStringList {QStringLiteral("="), QStringLiteral("=")});
    else
        m_lin->SelectWhere(m_company,
            QStringList {QStringLiteral("TipoDoc"), QStringLiteral("Numero"), QStringLiteral("Linea")}, 0,
            QStringLiteral("Linea"), QVariantList {sdkOrder, numeroPedido, linea},
            QStringList {QStringLiteral("="), QStringLiteral("="), QStringLiteral("=")});
    for (m_lin->First(); !m_lin->Eof(); m_lin->Next()) {
        // Lines that already carry a purchase order are skipped, so a second run does not order
        // them twice, and so are quantities of 0 or less. Of three lines with 5 pending, 3 already
        // ordered and -1, only the first goes through.
        if (!blankText(m_lin->PedidoCompraNumero) || m_lin->Cantidad->AsCurrency() <= Currency())
            continue;
        TPurchaseOrderLineRequest request;
        request.Pedido = target;
        request.Proveedor = proveedor;
        request.Serie = m_cab->Serie->AsInteger();
        request.Fecha = today();
        request.FechaEntrega = m_cab->FechaEntrega->AsDateTime().date();
        request.Proyecto = m_cab->Proyecto->AsString();
        request.Centro = m_cab->Centro->AsString();
        request.Almacen = m_cab->Almacen->AsString();
        request.Producto = m_lin->Producto->AsString();
        // The number returned becomes the Pedido of the next request. For a new order the first
        // request goes out with it empty, and the later lines join the order that the first one
        // returned.
        target = m_lines.AddOrderLine(request, *m_lin);
        m_lin->Edit();
        m_lin->PedidoCompraNumero->setAsString(target);
        m_lin->Post();
    }
    return target;
}

} // namespace talvo::sales
