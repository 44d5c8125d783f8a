/*
 * Puts a work-order line onto a supplier's purchase order, either a new or an existing one.
 * Choosing the product suggests a supplier, and choosing a supplier suggests an order; both stay
 * in public texts that can be replaced until Execute reads them. SetSupplier resets the order, so
 * an order picked by hand has to be set after it. Execute checks supplier and quantity, then
 * writes the line in one transaction.
 */
#include "workorders/PurchaseFromLine.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwTransaction.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProveedores.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "purchases/dmDocumentosCompras.h"
#include "purchases/kvPV295.h"
#include "workorders/WorkshopFields.h"
#include "workorders/dmOT.h"

namespace talvo::workorders {

namespace {

// The "2;" prefix tested in SetPurchaseOrderText spells this same number, so the two have to
// change together.
constexpr int kPurchaseOrder = 2;

// Takes the code from a text that also carries a name: "43 Aceros (Habitual)" gives "43". Leading
// and repeated spaces are skipped, and an empty text gives an empty word.
QString firstWord(const QString &text)
{
    return text.trimmed().section(u' ', 0, 0, QString::SectionSkipEmpty);
}

} // namespace

const QString TOTPurchaseFromLine::NewOrder = QStringLiteral("NUEVO");
const QString TOTPurchaseFromLine::NothingCreatedText = QStringLiteral("No hay nada pendiente de Crear");

TOTPurchaseFromLine::TOTPurchaseFromLine(QObject *owner, const TfwContext &context, TfwConnection *connection)
    : QObject(owner)
    , m_context(context)
    , m_connection(connection)
{
    if (!m_connection)
        m_connection = new TfwConnection(this);
    // The components read their tables' definitions when they are made.
    if (!m_connection->Connected())
        m_connection->Open();
    m_products
        = TfwDataComponent::Create<TdcProductos>(this, QStringLiteral("PurchaseProducts"), m_connection, context);
    m_suppliers
        = TfwDataComponent::Create<TdcProveedores>(this, QStringLiteral("PurchaseSuppliers"), m_connection, context);
    m_orders = TfwDataComponent::Create<purchases::TdcDocumentosComprasCab>(
        this, QStringLiteral("PurchaseOrders"), m_connection, context);
    m_workOrders
        = TfwDataComponent::Create<TdcOTOrdenCab>(this, QStringLiteral("PurchaseWorkOrders"), m_connection, context);
}

TOTPurchaseFromLine::~TOTPurchaseFromLine() = default;

QDate TOTPurchaseFromLine::today() const
{
    return Today ? Today() : QDate::currentDate();
}

// 0 stands for no supplier, whether the text is empty or does not start with a number. Execute
// refuses it.
int TOTPurchaseFromLine::supplierCode() const
{
    bool ok = false;
    const int code = firstWord(Supplier).toInt(&ok);
    return ok ? code : 0;
}

void TOTPurchaseFromLine::SetProduct(const QString &codigo)
{
    m_product = codigo;
    if (codigo.trimmed().isEmpty() || !m_products->SelectByPK(codigo))
        return;
    const int habitual = m_products->PreveedorHabitual->AsInteger();
    const int last = m_products->ProveedorUltimo->AsInteger();
    // The text must begin with the number, because SetSupplier reads the code back from its first
    // word. As each offer also selects its supplier, the later one wins: with 12 as habitual and
    // 30 as last, both are listed and 30 stays selected.
    const auto offer = [this](int supplier, const QString &kind) {
        if (supplier == 0)
            return;
        QString text = QString::number(supplier) + u' ';
        if (m_suppliers->SelectByPK(supplier))
            text += m_suppliers->DataSet()->FieldByName(QStringLiteral("Nombre"))->AsString();
        text += kind;
        SupplierItems << text;
        SetSupplier(text);
    };
    offer(habitual, QStringLiteral(" (Habitual)"));
    offer(last, QStringLiteral(" (Último)"));
}

void TOTPurchaseFromLine::SetSupplier(const QString &text)
{
    Supplier = text;
    // The new order is the starting value and remains when the text has no number, no order is
    // found or the order is too old.
    PurchaseOrder = NewOrder;
    bool ok = false;
    const int supplier = firstWord(text).toInt(&ok);
    if (!ok)
        return;
    const bool found = m_orders->SelectWhere(m_context.Company,
        QVariantList {QStringLiteral("TipoDoc"), QStringLiteral("ComProveedor"), QStringLiteral("Estado")}, 1,
        QStringLiteral("Fecha DESC"), QVariantList {kPurchaseOrder, supplier, 0}, WorkshopEquals(3));
    if (!found)
        return;
    const QDate date = m_orders->DataSet()->FieldByName(QStringLiteral("Fecha"))->AsDate();
    // An order dated 7 days ago is proposed, one of 8 days ago is not. A date ahead of today
    // counts as negative days and is proposed too.
    if (date.isValid() && date.daysTo(today()) < 8)
        PurchaseOrder = m_orders->DataSet()->FieldByName(QStringLiteral("Numero"))->AsString();
}

void TOTPurchaseFromLine::SetPurchaseOrderText(const QString &text)
{
    if (!text.startsWith(QStringLiteral("2;"))) {
        PurchaseOrder = text;
        return;
    }
    // A pick from the order list: the line goes onto that order, so its own
    // supplier is the one to keep.
    const QString number = firstWord(text.mid(2));
    QString supplier;
    // "2;1507 Aceros" looks up order 1507. If it is not found, the supplier ends up empty and
    // Execute stops asking for one.
    if (m_orders->SelectByPK(QVariantList {kPurchaseOrder, number})) {
        const int code = m_orders->DataSet()->FieldByName(QStringLiteral("ComProveedor"))->AsInteger();
        supplier = QString::number(code);
        if (m_suppliers->SelectByPK(code))
            supplier += u' ' + m_suppliers->DataSet()->FieldByName(QStringLiteral("Nombre"))->AsString();
    }
    // Assigned directly, because SetSupplier would replace the picked order with its own
    // suggestion.
    Supplier = supplier;
    PurchaseOrder = number;
}

QString TOTPurchaseFromLine::Execute()
{
    const QString supplier = firstWord(Supplier);
    if (supplier.isEmpty() || supplierCode() == 0)
        RaiseStop(QStringLiteral("Debe seleccionar un Proveedor"));
    if (Cantidad.raw() <= 0)
        RaiseStop(QStringLiteral("Cantidad Incorrecta"));
    // Opened after the checks, so a refused entry starts no transaction. An exception in
    // createPurchaseLine skips the commit.
    TfwTransaction work(*m_connection);
    const QString number = createPurchaseLine(supplierCode());
    work.Commit();
    return number;
}

QString TOTPurchaseFromLine::createPurchaseLine(int supplier)
{
    purchases::TOrderLineArgs args;
    args.Centro = UserCentre;
    // Series -1 and the user's centre apply when the work order is not found; otherwise its own
    // series, project and centre replace them.
    args.Serie = -1;
    if (m_workOrders->SelectByPK(QVariantList {int(otcOrden), OP})) {
        args.Serie = m_workOrders->Serie->AsInteger();
        args.Proyecto = m_workOrders->Proyecto->AsString();
        args.Centro = m_workOrders->Centro->AsString();
    }
    const QString order = PurchaseOrder.trimmed();
    args.OrderNumber = order == NewOrder ? QString() : order;
    args.Supplier = supplier;
    args.Quantity = Cantidad;
    args.WorkOrderLine = Line;
    args.Producto = m_product;
    args.Fecha = today();
    args.FechaEntrega = today();
    args.NumeroOT = OP;
    // Works on the same connection as Execute, so that its writes belong to the transaction opened
    // there.
    purchases::TkvPV295 appender(nullptr, m_connection, m_context);
    appender.AddOrderLine(args);
    return appender.NewOrderNumber;
}

} // namespace talvo::workorders
