#include "sales/SalesPurchaseOrders.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwTransaction.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProveedores.h"
#include "platform/dataset/core/DataSet.h"
#include "sales/SalesTexts.h"
#include "sales/dmDocumentosVentas.h"
#include "sales/SalesEditorPrivate.h"

namespace talvo::sales {

using namespace controller;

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
    m_productos = TfwDataComponent::Create<TdcProductos>(this, QString(), connection, context);
    m_proveedores = TfwDataComponent::Create<TdcProveedores>(this, QString(), connection, context);
    m_cab = TfwDataComponent::Create<TdcDocumentosVentasCab>(this, QString(), connection, context);
    m_cab->SetTipoDoc(sdkOrder);
    m_lin = TfwDataComponent::Create<TdcDocumentosVentasLin>(this, QString(), connection, context);
    m_openOrders = new TfwQuery(this);
    m_openOrders->SetDBConnection(connection);
    m_openOrders->SetSQLText(QStringLiteral("SELECT Numero, Fecha FROM DocumentosComprasCab"
                                            " WHERE Empresa = :PARAM_EMPRESA AND TipoDoc = 2 AND Estado = 0"
                                            " AND ComProveedor = :PARAM_PROVEEDOR ORDER BY Fecha DESC"));
}

TSalesPurchaseOrders::~TSalesPurchaseOrders() = default;

QDate TSalesPurchaseOrders::today() const
{
    return Today ? Today() : QDate::currentDate();
}

TSalesPurchaseOrders::TSuggestion TSalesPurchaseOrders::SuggestSuppliers(const QString &producto)
{
    TSuggestion out;
    if (producto.isEmpty() || !selectQuietly(*m_productos, m_company, producto) || m_productos->IsEmpty())
        return out;
    const auto add = [&](const dataset::Field *field, const QString &suffix) {
        if (field->IsNull() || field->AsInteger() == 0)
            return;
        const int code = field->AsInteger();
        const QString name = selectQuietly(*m_proveedores, m_company, code) && !m_proveedores->IsEmpty()
            ? m_proveedores->Nombre->AsString()
            : QString();
        out.Choices << QString::number(code) + QLatin1Char(' ') + name + suffix;
        out.Value = out.Choices.last();
    };
    add(m_productos->PreveedorHabitual, QStringLiteral(" (Habitual)"));
    add(m_productos->ProveedorUltimo, QStringLiteral(" (Último)"));
    return out;
}

int TSalesPurchaseOrders::SupplierCode(const QString &value)
{
    const QString first = value.trimmed().section(QLatin1Char(' '), 0, 0);
    bool ok = false;
    const int code = first.toInt(&ok);
    return ok ? code : 0;
}

QString TSalesPurchaseOrders::SuggestPurchaseOrder(const QString &supplierValue)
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
    if (fecha.isValid() && fecha.daysTo(today()) < 8)
        return m_openOrders->FieldByName(QStringLiteral("Numero"))->AsString();
    return Nuevo;
}

QString TSalesPurchaseOrders::PurchaseOrderText(const QString &text, bool &clearSupplier)
{
    clearSupplier = false;
    if (!text.startsWith(QLatin1String("2;")))
        return text;
    clearSupplier = true;
    return text.mid(2).section(QLatin1Char(' '), 0, 0);
}

QString TSalesPurchaseOrders::Accept(const QString &numeroPedido, int linea, const QString &lineaPedido,
    const QString &proveedor, const QString &pedidoCompra, bool &nothingPending)
{
    nothingPending = false;
    const int supplier = SupplierCode(proveedor);
    if (supplier == 0)
        throw EStop(QStringLiteral("Debe seleccionar un ") + ProveedorCaption);
    if (!m_connection->Connected())
        m_connection->Open();
    QString pedido = pedidoCompra.trimmed();
    if (pedido == Nuevo)
        pedido.clear();
    TfwTransaction transaction(*m_connection);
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
        target = m_lines.AddOrderLine(request, *m_lin);
        m_lin->Edit();
        m_lin->PedidoCompraNumero->setAsString(target);
        m_lin->Post();
    }
    return target;
}

} // namespace talvo::sales
