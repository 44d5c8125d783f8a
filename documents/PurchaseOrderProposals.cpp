/*
 * Suggests suppliers for a product and a recent pending order for a supplier, and verifies that a
 * given order is open and belongs to a supplier. Supplier texts begin with the code, which
 * SupplierCode reads back, so a chosen text can go straight into SuggestPurchaseOrder. The two
 * queries get their SQL once, in the constructor, and are bound again on each call;
 * SupplierOfOrder and CheckOpenOrder share one of them, so each closes it before binding.
 */
#include "documents/PurchaseOrderProposals.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProveedores.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo::documents {

namespace {

// True only when a row was found. It moves the component's current row, which the callers then
// read through its fields.
bool selectProposalRow(TfwDataComponent &dc, int company, const QVariant &key)
{
    return (dc.PerCompany() ? dc.SelectByPKInCompany(company, key) : dc.SelectByPK(key)) && !dc.IsEmpty();
}

} // namespace

const QString TPurchaseOrderProposals::Nuevo = QStringLiteral("NUEVO");

QString NotAnOpenOrderOfSupplierText(const QString &numero, int proveedor)
{
    return QStringLiteral("El Pedido de Compra %1 no es un pedido pendiente del proveedor %2")
        .arg(numero)
        .arg(proveedor);
}

TPurchaseOrderProposals::TPurchaseOrderProposals(QObject *owner, TfwConnection *connection, int company)
    : QObject(owner)
    , m_connection(connection)
    , m_company(company)
{
    const TfwContext context {.Company = company};
    m_productos = TfwDataComponent::Create<TdcProductos>(this, QString(), connection, context);
    m_proveedores = TfwDataComponent::Create<TdcProveedores>(this, QString(), connection, context);
    m_openOrders = new TfwQuery(this);
    m_openOrders->SetDBConnection(connection);
    // The newest order comes first, and SuggestPurchaseOrder reads only that row. Only Estado 0 is
    // proposed, while CheckOpenOrder accepts every value below 2.
    m_openOrders->SetSQLText(QStringLiteral("SELECT Numero, Fecha FROM DocumentosComprasCab"
                                            " WHERE Empresa = :PARAM_EMPRESA AND TipoDoc = 2 AND Estado = 0"
                                            " AND ComProveedor = :PARAM_PROVEEDOR ORDER BY Fecha DESC"));
    m_order = new TfwQuery(this);
    m_order->SetDBConnection(connection);
    m_order->SetSQLText(QStringLiteral("SELECT ComProveedor, Estado FROM DocumentosComprasCab"
                                       " WHERE Empresa = :PARAM_EMPRESA AND TipoDoc = 2 AND Numero = :PARAM_NUMERO"));
}

TPurchaseOrderProposals::~TPurchaseOrderProposals() = default;

QDate TPurchaseOrderProposals::today() const
{
    // The Today function, when set, replaces the system date in the age test of
    // SuggestPurchaseOrder.
    return Today ? Today() : QDate::currentDate();
}

QString TPurchaseOrderProposals::supplierText(int code)
{
    // An unknown supplier still gives its code with a blank name, so SupplierCode can parse the
    // text.
    const QString name
        = selectProposalRow(*m_proveedores, m_company, code) ? m_proveedores->Nombre->AsString() : QString();
    return QString::number(code) + QLatin1Char(' ') + name;
}

TPurchaseOrderProposals::TSuggestion TPurchaseOrderProposals::SuggestSuppliers(const QString &producto)
{
    TSuggestion out;
    if (producto.isEmpty() || !selectProposalRow(*m_productos, m_company, producto))
        return out;
    const auto add = [&](const dataset::Field *field, const QString &suffix) {
        if (field->IsNull() || field->AsInteger() == 0)
            return;
        out.Choices << supplierText(field->AsInteger()) + suffix;
        // The last one added becomes the proposed value: with 12 as usual supplier and 40 as last
        // one, 40 is proposed. The same supplier in both fields is listed twice, with different
        // suffixes.
        out.Value = out.Choices.last();
    };
    add(m_productos->PreveedorHabitual, QStringLiteral(" (Habitual)"));
    add(m_productos->ProveedorUltimo, QStringLiteral(" (Último)"));
    return out;
}

int TPurchaseOrderProposals::SupplierCode(const QString &value)
{
    // Only the text before the first space counts: "12 Name (Habitual)" gives 12. Blank or
    // non-numeric text gives 0, which SuggestPurchaseOrder takes as no supplier.
    const QString first = value.trimmed().section(QLatin1Char(' '), 0, 0);
    bool ok = false;
    const int code = first.toInt(&ok);
    return ok ? code : 0;
}

QString TPurchaseOrderProposals::SuggestPurchaseOrder(const QString &supplierValue)
{
    const int code = SupplierCode(supplierValue);
    if (code == 0)
        return Nuevo;
    m_openOrders->Close();
    m_openOrders->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(m_company);
    m_openOrders->ParamByName(QStringLiteral("PARAM_PROVEEDOR"))->setValue(code);
    m_openOrders->Open();
    if (m_openOrders->IsEmpty())
        return Nuevo;
    const QDate fecha = m_openOrders->FieldByName(QStringLiteral("Fecha"))->AsDateTime().date();
    // An order dated 7 days ago is proposed, one of 8 days is not. A future date gives negative
    // days and passes too; a missing date leads to a new order.
    if (fecha.isValid() && fecha.daysTo(today()) < 8)
        return m_openOrders->FieldByName(QStringLiteral("Numero"))->AsString();
    return Nuevo;
}

QString TPurchaseOrderProposals::SupplierOfOrder(const QString &numero)
{
    m_order->Close();
    m_order->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(m_company);
    m_order->ParamByName(QStringLiteral("PARAM_NUMERO"))->setValue(numero.trimmed());
    m_order->Open();
    if (m_order->IsEmpty())
        return QString();
    // The code is taken before the query closes, as the field belongs to its current row.
    const int code = m_order->FieldByName(QStringLiteral("ComProveedor"))->AsInteger();
    m_order->Close();
    return supplierText(code);
}

void TPurchaseOrderProposals::CheckOpenOrder(const QString &numero, int proveedor)
{
    m_order->Close();
    m_order->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(m_company);
    m_order->ParamByName(QStringLiteral("PARAM_NUMERO"))->setValue(numero.trimmed());
    m_order->Open();
    // A number not found, another supplier's order and an Estado of 2 or more all end in the same
    // refusal.
    const bool open = !m_order->IsEmpty()
        && m_order->FieldByName(QStringLiteral("ComProveedor"))->AsInteger() == proveedor
        && m_order->FieldByName(QStringLiteral("Estado"))->AsInteger() < 2;
    // Closed before the throw, so a refusal does not leave the query open.
    m_order->Close();
    if (!open)
        throw EStop(NotAnOpenOrderOfSupplierText(numero.trimmed(), proveedor));
}

} // namespace talvo::documents
