/*
 * Creates one production order from one sales order line. Create opens the connection if needed
 * and runs the private create inside a transaction. That method selects the sales header, line,
 * component rows and product, has appendHeader post the order, copies the components under the new
 * number and finally writes that number into the sales line. The data components are shared state:
 * appendHeader takes no sales data as arguments and reads whatever rows create has left selected,
 * so it must run after those selections.
 */
#include "manufacturing/kvVE202OP.h"

#include <QDateTime>

#include "framework/data/fwDB.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwTransaction.h"
#include "manufacturing/dmProduccion.h"
#include "masterdata/CounterCodes.h"
#include "masterdata/dmConta.h"
#include "masterdata/dmProductos.h"
#include "platform/dataset/core/DataSet.h"
#include "sales/SalesTexts.h"
#include "sales/dmDocumentosVentas.h"

namespace talvo {

namespace {

// Null, empty and spaces-only texts all count as blank, so a NumeroOP holding just spaces still
// leaves the line free to get an order.
bool blankSalesText(const dataset::Field *field)
{
    return field->IsNull() || field->AsString().trimmed().isEmpty();
}

} // namespace

QString NoKitsToProduceText()
{
    return QStringLiteral("No hay Conjuntos Pendientes de Producir para esta OP");
}

// All the data components receive the same connection, the one Create starts its transaction on,
// so the order, its components and the link to the line are written together.
TOrderFromSalesLine::TOrderFromSalesLine(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : QObject(owner)
    , m_connection(connection)
    , m_context(context)
{
    m_cab = TfwDataComponent::Create<sales::TdcDocumentosVentasCab>(this, QString(), connection, context);
    m_cab->SetTipoDoc(sales::sdkOrder);
    m_lin = TfwDataComponent::Create<sales::TdcDocumentosVentasLin>(this, QString(), connection, context);
    m_linComp
        = TfwDataComponent::Create<sales::TdcDocumentosVentasLinComponentes>(this, QString(), connection, context);
    m_productos = TfwDataComponent::Create<TdcProductos>(this, QString(), connection, context);
    m_op = TfwDataComponent::Create<TdcOrdenesProduccionCab>(this, QString(), connection, context);
    m_opComp = TfwDataComponent::Create<TdcOrdenesProduccionCabComponentes>(this, QString(), connection, context);
    m_contadores = TfwDataComponent::Create<TdcContadores>(this, QString(), connection, context);
}

TOrderFromSalesLine::~TOrderFromSalesLine() = default;

QString TOrderFromSalesLine::Create(const QString &pedido, int linea, const QDate &fecha, const QString &almacen)
{
    // Opened before the transaction begins, and left open afterwards for the connection's other
    // users.
    if (!m_connection->Connected())
        m_connection->Open();
    // Commit is reached only when create returns normally; an exception leaves the scope before
    // it. An empty number also commits, but by then no order or link has been written.
    TfwTransaction transaction(*m_connection);
    const QString numero = create(pedido, linea, fecha, almacen);
    transaction.Commit();
    return numero;
}

QString TOrderFromSalesLine::create(const QString &pedido, int linea, const QDate &fecha, const QString &almacen)
{
    const int company = m_context.Company;
    m_cab->SelectByPKInCompanyOrRaise(company, QVariantList {sales::sdkOrder, pedido});
    // The line is looked up with the key values of the header row just read. The same three values
    // select the component rows below.
    const QVariantList lineKey {m_cab->TipoDoc->Value(), m_cab->Numero->Value(), linea};
    m_lin->SelectByPKInCompanyOrRaise(company, lineKey);
    // The NumeroOP test stops a second order for the same line. Units must be above zero: 0 and -3
    // both end here, before anything is written.
    if (blankSalesText(m_lin->Producto) || !blankSalesText(m_lin->NumeroOP)
        || m_lin->Unidades->AsCurrency() <= Currency())
        return QString();

    // Field names, key values and operators pair up by position, so the three lists must keep the
    // same length and order.
    m_linComp->SelectWhere(company,
        QStringList {QStringLiteral("TipoDoc"), QStringLiteral("Numero"), QStringLiteral("Linea")}, 0,
        QStringLiteral("LineaComponente"), lineKey,
        QStringList {QStringLiteral("="), QStringLiteral("="), QStringLiteral("=")});
    // A product that is not found is no error here: a line with component rows still gets its
    // order, only without a price.
    const bool productExists = m_productos->SelectByPKInCompany(company, m_lin->Producto->AsString());
    QString numero;
    // The line's own component rows decide first, whether or not the product is a kit. The header
    // is posted before them because each row needs the order's number.
    if (!m_linComp->IsEmpty()) {
        numero = appendHeader(fecha, almacen);
        for (m_linComp->First(); !m_linComp->Eof(); m_linComp->Next()) {
            m_opComp->OpenAndAppend();
            m_opComp->Numero->setAsString(numero);
            m_opComp->LineaComponente->setValue(m_linComp->LineaComponente->Value());
            m_opComp->Producto->setValue(m_linComp->Producto->Value());
            m_opComp->Descripcion->setValue(m_linComp->Descripcion->Value());
            m_opComp->Atributo1->setValue(m_linComp->Atributo1->Value());
            m_opComp->Atributo2->setValue(m_linComp->Atributo2->Value());
            m_opComp->Atributo3->setValue(m_linComp->Atributo3->Value());
            m_opComp->Atributo4->setValue(m_linComp->Atributo4->Value());
            // The quantity is copied as it stands, not multiplied by the line's units: a component
            // quantity of 2 on a line of 5 units is stored as 2.
            m_opComp->Cantidad->setAsFloat(m_linComp->Cantidad->AsFloat());
            m_opComp->AccesoRestringido->setValue(m_linComp->AccesoRestringido->Value());
            m_opComp->Imprimir->setValue(m_linComp->Imprimir->Value());
            m_opComp->Explosionar->setValue(m_linComp->Explosionar->Value());
            m_opComp->Comentario->setValue(m_linComp->Comentario->Value());
            m_opComp->Post();
        }
    } else if (productExists && m_productos->IsKit()) {
        // A kit whose line has no component rows gets the header alone; no components are added
        // here.
        numero = appendHeader(fecha, almacen);
    }
    if (numero.isEmpty())
        return QString();

    // Written last, once the order exists. The number stored here is what makes a later call for
    // this line return empty.
    m_lin->Edit();
    m_lin->NumeroOP->setAsString(numero);
    m_lin->Post();
    return numero;
}

QString TOrderFromSalesLine::appendHeader(const QDate &fecha, const QString &almacen)
{
    // Works out again, from the state of the product data left by create, whether its lookup found
    // a row.
    const bool productExists = m_productos->Active() && !m_productos->IsEmpty();
    m_op->OpenAndAppend();
    m_op->Serie->setValue(m_cab->Serie->Value());
    m_op->Fecha->setAsDateTime(QDateTime(fecha, QTime(0, 0)));
    m_op->Centro->setValue(m_cab->Centro->Value());
    m_op->TipoDocumento->setAsInteger(1);
    m_op->Documento->setValue(m_cab->Numero->Value());
    m_op->Cliente->setValue(m_cab->VenCliente->Value());
    m_op->Descripcion->setValue(m_cab->VenNombre->Value());
    m_op->Proyecto->setValue(m_cab->Proyecto->Value());
    m_op->CodConjunto->setValue(m_lin->Producto->Value());
    m_op->DescripcionConjunto->setValue(m_lin->Descripcion->Value());
    m_op->AlmacenProduccion->setAsString(almacen);
    // The order makes the line's units of the kit; its quantity is the
    // line's quantity in the kit's unit of measure.
    m_op->Cantidad->setAsCurrency(m_lin->Unidades->AsCurrency());
    // The two names cross over: a line with Unidades 4 and Cantidad 100 gives an order with
    // Cantidad 4 and Unidades 100.
    m_op->Unidades->setAsCurrency(m_lin->Cantidad->AsCurrency());
    m_op->UnidadMedida->setValue(m_lin->UnidadMedida->Value());
    m_op->Atributo1->setValue(m_lin->Atributo1->Value());
    m_op->Atributo2->setValue(m_lin->Atributo2->Value());
    m_op->Atributo3->setValue(m_lin->Atributo3->Value());
    m_op->Atributo4->setValue(m_lin->Atributo4->Value());
    if (productExists)
        m_op->Precio->setAsCurrency(m_productos->CALCosteNeto->AsCurrency());
    // Called after the quantities and the price are set, so that it works on their final values.
    m_op->CalcImporte();
    QString numero;
    // The number comes from the counter of the sales order's series, for the order's date. It is
    // fetched just before Post and returned, as the component rows and the sales line need it too.
    m_contadores->NextNumber(
        ccOrdenProduccion, m_op->Serie->AsInteger(), fecha, false, QString(), m_context.Company, numero);
    m_op->Numero->setAsString(numero);
    m_op->Post();
    return numero;
}

} // namespace talvo
