/*
 * Turns the EDI order files of a folder into sales orders, all in one transaction. The caller
 * lists the files with EDIOrderFiles, asks EDIOrderReceptionStop whether they may be processed and
 * passes them to Execute, which does not repeat that check. Execute reads one order after another,
 * and a fresh builder writes the header and lines of each. The builders share one set of data
 * components, so a row selected in one step is what later steps read, and the order of the steps
 * matters. Mismatches are collected as incidences and do not stop the reception; an exception
 * cancels it for every order.
 */
#include "interchange/EDIOrderReception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QVariantList>
#include <memory>

#include "framework/data/fwDB.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwTransaction.h"
#include "framework/util/fwPriceCalc.h"
#include "interchange/ReceivedFiles.h"
#include "interchange/dmEDI.h"
#include "masterdata/CounterCodes.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmConta.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosUnidades.h"
#include "platform/core/FormatFloat.h"
#include "platform/core/MessageError.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "sales/SalesFillers.h"
#include "sales/SalesLineRules.h"
#include "sales/dmDocumentosVentas.h"
#include "sales/kvVentasBuscar.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::interchange {

using sales::TdcDocumentosVentasCab;
using sales::TdcDocumentosVentasLin;

namespace {

const QString kOrderEntradaFlg = QStringLiteral("Entrada.flg");
const QString kOrderOkFolder = QStringLiteral("Ok");
const QString kOrderErrorFolder = QStringLiteral("Error");
// Set as the kind of the header component; the lines copy it from the header.
constexpr int kOrderSalesKind = 2;

// A MessageError gives its own QString; the text of other exceptions is read as UTF-8.
QString orderErrorText(const std::exception &e)
{
    if (const auto *message = dynamic_cast<const MessageError *>(&e))
        return message->message();
    return QString::fromUtf8(e.what());
}

QVariantList orderFields(std::initializer_list<const char *> names)
{
    QVariantList out;
    for (const char *name : names)
        out << QString::fromLatin1(name);
    return out;
}

// SelectWhere gets one operator per field, so a count of 2 gives "=", "=".
QVariantList orderEqualTo(int count)
{
    QVariantList out;
    for (int i = 0; i < count; ++i)
        out << QStringLiteral("=");
    return out;
}

// Values pair with fields by position, and `fields` must not be empty because its first element is
// read. Callers take true as "found" and then read the component's current row.
bool orderSelectWhereEqual(TfwDataComponent &dc, const QVariantList &fields, const QVariantList &values)
{
    return dc.SelectWhere(fields, 1, fields.first().toString(), values, orderEqualTo(int(fields.size())));
}

// The texts start with a space because they are appended to the header's comment. Padding around
// the code is ignored, so "220 " still gives " Normal".
QString orderKindText(const QString &kind)
{
    const QString k = kind.trimmed();
    if (k == QLatin1String("220"))
        return QStringLiteral(" Normal");
    if (k == QLatin1String("221"))
        return QStringLiteral(" Abierto");
    if (k == QLatin1String("224"))
        return QStringLiteral(" U R G E N T E");
    if (k == QLatin1String("226"))
        return QStringLiteral(" Parcial");
    return QStringLiteral(" ¿?");
}

// The first delivery date on or after the order date, else the order date.
QDate orderDeliveryDate(const TEDIOrdersCab &order)
{
    // The dates are tried in field order, not sorted. For an order of 10 May with deliveries 8, 20
    // and 12 May the answer is the 20th: the 8th is too early and the 12th is not reached.
    for (const QDate &date : {order.FechaEntrega1, order.FechaEntrega2, order.FechaEntrega3})
        if (date.isValid() && date >= order.FechaPedido)
            return date;
    return order.FechaPedido;
}

// An invalid date becomes a null value, so the field is left without a date; a valid one is stored
// at midnight.
QVariant orderDateValue(const QDate &date)
{
    return date.isValid() ? QVariant(QDateTime(date, QTime())) : QVariant();
}

} // namespace

QStringList EDIOrderFiles(const QString &folder)
{
    QStringList files;
    // Names come without the folder, grouped by pattern and sorted by name within each group. QDir
    // name filters ignore case by default, so "CABPED.001" matches too.
    for (const QString &pattern :
        {QStringLiteral("cabped.*"), QStringLiteral("linped.*"), QStringLiteral("obsped.*"), kOrderEntradaFlg}) {
        QDir matching(folder);
        matching.setNameFilters({pattern});
        matching.setFilter(QDir::Files | QDir::Hidden);
        matching.setSorting(QDir::Name);
        files << matching.entryList();
    }
    files.removeDuplicates();
    return files;
}

// An empty answer means the reception may go on; otherwise it is the text to show. A list with
// only "cabped.001" is stopped, since without the flag file the sender may still be writing.
QString EDIOrderReceptionStop(const QStringList &files)
{
    if (files.isEmpty())
        return QStringLiteral("No hay Pedidos Pendientes de Recibir");
    // Case is ignored here as in the file search, so "ENTRADA.FLG" counts as the flag.
    for (const QString &file : files)
        if (file.compare(kOrderEntradaFlg, Qt::CaseInsensitive) == 0)
            return QString();
    return QStringLiteral("Falta el fichero \"") + kOrderEntradaFlg
        + QStringLiteral("\". Este archivo sirve para confirmar que el envio desde EDI ha finalizado. ");
}

namespace {

// The components and resolvers of one reception, on its connection.
struct TEDIOrderParts {
    // Built once per reception and reused for all its orders, so each select replaces the row the
    // previous order left behind. The raw pointers are children of `owner` and must not be deleted
    // by hand.
    TEDIOrderParts(TfwConnection &connection, const TfwContext &context)
        : settings(CompanySettings(connection, context))
    {
        cab = TfwDataComponent::Create<TdcDocumentosVentasCab>(&owner, QString(), &connection, context);
        cab->SetTipoDoc(kOrderSalesKind);
        // A second header component, so that searching for duplicates does not move the row of the
        // order being written.
        duplicates = TfwDataComponent::Create<TdcDocumentosVentasCab>(&owner, QString(), &connection, context);
        lin = TfwDataComponent::Create<TdcDocumentosVentasLin>(&owner, QString(), &connection, context);
        productos = TfwDataComponent::Create<TdcProductos>(&owner, QString(), &connection, context);
        unidades = TfwDataComponent::Create<TdcProductosUnidadesMed>(&owner, QString(), &connection, context);
        clientes = TfwDataComponent::Create<TdcClientes>(&owner, QString(), &connection, context);
        dirEnvio = TfwDataComponent::Create<TdcClientesDirEnvio>(&owner, QString(), &connection, context);
        centrales = TfwDataComponent::Create<TdcCentralesCompra>(&owner, QString(), &connection, context);
        puntos = TfwDataComponent::Create<TdcPuntosOperacionales>(&owner, QString(), &connection, context);
        contadores = TfwDataComponent::Create<TdcContadores>(&owner, QString(), &connection, context);
        precios = new TkvVentasBuscarPrecioYDtos(
            &owner, &connection, context.Company, CompanySalesLookupSettings(*settings));
        iva = new TkvVentasBuscarIVA(&owner, &connection, context.Company);
    }

    QString money(Currency value) const { return FormatFloat(settings->FmtMoneda, value.toDouble()); }

    TCompanySettings settings;
    // Declared after `settings`, so it is destroyed first and its children go while the settings
    // still exist.
    QObject owner;
    TdcDocumentosVentasCab *cab = nullptr;
    TdcDocumentosVentasCab *duplicates = nullptr;
    TdcDocumentosVentasLin *lin = nullptr;
    TdcProductos *productos = nullptr;
    TdcProductosUnidadesMed *unidades = nullptr;
    TdcClientes *clientes = nullptr;
    TdcClientesDirEnvio *dirEnvio = nullptr;
    TdcCentralesCompra *centrales = nullptr;
    TdcPuntosOperacionales *puntos = nullptr;
    TdcContadores *contadores = nullptr;
    TkvVentasBuscarPrecioYDtos *precios = nullptr;
    TkvVentasBuscarIVA *iva = nullptr;
};

// a / b in currency arithmetic, ties to even.
Currency orderDivideCurrency(Currency a, Currency b)
{
    // Multiplying by Scale first keeps the quotient in Currency's raw units, and 128 bits keep
    // that product from overflowing. `b` must not be zero; writeLine calls this only for a
    // quantity above zero.
    const __int128 num = __int128(a.raw()) * Currency::Scale;
    const __int128 den = b.raw();
    // Division truncates toward zero and the remainder takes the sign of `num`, hence the absolute
    // values in the comparison below.
    __int128 q = num / den;
    const __int128 r = num % den;
    const __int128 twice = (r < 0 ? -r : r) * 2;
    const __int128 absDen = den < 0 ? -den : den;
    // With num 7 and den 2, q is 3 and twice the remainder equals den; 3 is odd, so it becomes 4.
    // With num 5, q is 2, already even, and stays. For -7 the step is -1, giving -4.
    if (twice > absDen || (twice == absDen && (q % 2) != 0))
        q += ((num < 0) != (den < 0)) ? -1 : 1;
    return Currency::fromRaw(std::int64_t(q));
}

// Creates the sales order of one EDI order; what does not match goes to
// `incidences`.
class TEDIOrderBuilder final {
public:
    // The order, context and centre are kept by reference and must outlive the builder. One
    // builder serves one order, so the customer and address found for one never carry over to the
    // next.
    TEDIOrderBuilder(TEDIOrderReception &reception, TEDIOrderParts &parts, const TfwContext &context,
        const QString &centro, TEDIOrdersCab &order, const QDateTime &now)
        : m_incidences(reception.Incidences)
        , m_p(parts)
        , m_context(context)
        , m_centro(centro)
        , m_order(order)
        , m_now(now)
    {
    }

    // The customer must be found before the header, and the header posted before the lines, which
    // copy its kind, number, warehouse and delivery date. A missing central or operational point
    // leaves its code empty and the order is still made.
    TEDIReceivedOrder Build()
    {
        const QString central = purchasingCentral();
        const QString punto = operationalPoint();
        findCustomer();
        warnDuplicate();
        writeHeader(central, punto);
        Currency total;
        // Lines are numbered 10000, 20000, 30000 and so on, in the order of the file.
        for (int i = 0; i < m_order.Count(); ++i)
            total += writeLine(m_order.Items(i), (i + 1) * 10000);
        // The comparison is exact, without tolerance, and a difference gives only a warning: the
        // order keeps the sum of its lines.
        if (total != m_order.TotalPedido)
            warn(QStringLiteral("La suma del Pedido: ") + m_order.NumPedido
                + QStringLiteral(" no coincide con el total del fichero EDI.") + QStringLiteral(" Total Pedido EDI = ")
                + m_p.money(m_order.TotalPedido) + QStringLiteral("; Importe Total Pedido TALVO = ")
                + m_p.money(total));
        return {.TipoDoc = QStringLiteral("Pedido"),
            .NumPedido = m_numero,
            .NombreCliente = m_nombre,
            .FechaEntrega = QDateTime(orderDeliveryDate(m_order), QTime())};
    }

private:
    // Records the text and returns; it does not stop the order. Only an exception cancels the
    // reception.
    void error(const QString &text) { m_incidences.Add(text, ikError); }
    void warn(const QString &text) { m_incidences.Add(text, ikWarning); }
    // Reads the component's current row, so it is called after a select that found one.
    QString field(TfwDataComponent &dc, const char *name) const
    {
        return dc.DataSet()->FieldByName(QString::fromLatin1(name))->AsString();
    }

    // `key` only names the file's field in the message; the search uses `ean`.
    QString centralOf(const QString &ean, const QString &key)
    {
        if (orderSelectWhereEqual(*m_p.centrales, orderFields({"EAN"}), {ean}))
            return field(*m_p.centrales, "Codigo");
        error(QStringLiteral("No han ninguna Central de Compra con la clave ") + key + QStringLiteral(": ") + ean);
        return QString();
    }

    QString purchasingCentral()
    {
        // The second code is used only when the first is empty. A first code that matches no
        // central gives an error, without trying the second.
        if (!m_order.EAN_Emisor.isEmpty())
            return centralOf(m_order.EAN_Emisor, QStringLiteral("EAN_Emisor"));
        if (!m_order.EAN_AQuienSeFacturaIV.isEmpty())
            return centralOf(m_order.EAN_AQuienSeFacturaIV, QStringLiteral("EAN_AQuienSeFacturaIV"));
        error(QStringLiteral("Error no hay central de Compra"));
        return QString();
    }

    QString operationalPoint()
    {
        const QString ean = m_order.EAN_DestinoMensajeMR;
        if (orderSelectWhereEqual(*m_p.puntos, orderFields({"EAN"}), {ean}))
            return field(*m_p.puntos, "Codigo");
        const QString missing = QStringLiteral("No existe ningun Punto Operacional con la clave EAN_DestinoMensajeMR: ")
            + u'"' + ean + u'"';
        // When the table holds exactly one operational point, that one is taken with a warning.
        // With none or several there is no clear choice, so it is an error and the code stays
        // empty.
        if (m_p.puntos->SelectAll(QStringLiteral("Codigo")) && m_p.puntos->DataSet()->RecordCount() == 1) {
            const QString code = field(*m_p.puntos, "Codigo");
            warn(missing + QStringLiteral(". Se le asigna el Punto Operacional de ") + code);
            return code;
        }
        error(missing);
        return QString();
    }

    // Tries the most exact match first: both EDI keys of the customer, then the ordering key
    // alone, then that key among the ship-to addresses. The last case also remembers the address
    // for the header.
    void findCustomer()
    {
        const QString pide = m_order.EDI_Pide;
        if (orderSelectWhereEqual(*m_p.clientes, orderFields({"EDI_Pide", "EDI_Recibe"}),
                QVariantList {pide, m_order.EAN_ReceptorMercancia})) {
            m_cliente = m_p.clientes->Codigo->AsInteger();
            // Lets writeHeader skip its warning about a missing ship-to address, as the customer's
            // own record already carries the receiver's key.
            m_matchedOnBoth = true;
        } else if (orderSelectWhereEqual(*m_p.clientes, orderFields({"EDI_Pide"}), {pide})) {
            m_cliente = m_p.clientes->Codigo->AsInteger();
        } else if (m_p.dirEnvio->SelectWhere(
                       orderFields({"EDI_Pide"}), 1, QStringLiteral("Cliente, Codigo"), {pide}, orderEqualTo(1))) {
            m_cliente = m_p.dirEnvio->Cliente->AsInteger();
            m_dirEnvio = m_p.dirEnvio->Codigo->AsString();
        } else {
            error(QStringLiteral("No han ningun cliente con la clave EDI_Pide: ") + pide);
        }
    }

    // Searches by reference alone, not by customer, so equal references of two customers also give
    // the warning. The order is created all the same.
    void warnDuplicate()
    {
        if (m_p.duplicates->SelectWhere(orderFields({"SuReferencia"}), 1, QStringLiteral("TipoDoc, Numero"),
                {m_order.NumPedido}, orderEqualTo(1)))
            warn(QStringLiteral("Pedido Duplicado. El pedido: ") + m_p.duplicates->Numero->AsString()
                + QStringLiteral(" tiene el la misma referencia: ") + m_order.NumPedido);
    }

    // The code is set before the fill, which works from the header. The customer component must
    // already stand on the order's customer.
    void refillShipTo(const QString &code)
    {
        TdcDocumentosVentasCab &cab = *m_p.cab;
        cab.EnvCodigo->setAsString(code);
        sales::FillSalesDocumentShipTo(cab, *m_p.clientes, *m_p.dirEnvio);
    }

    // Loads the customer again by key, because a match through a ship-to address leaves the
    // customer component without that row. The number is taken just before posting, and the posted
    // header stays current for the lines.
    void writeHeader(const QString &central, const QString &punto)
    {
        const TkvRegistroEmpresa &company = *m_p.settings;
        TdcDocumentosVentasCab &cab = *m_p.cab;
        // Customer 0 (none matched) fails here and cancels the reception.
        if (m_p.clientes->PerCompany())
            m_p.clientes->SelectByPKInCompanyOrRaise(m_context.Company, m_cliente);
        else
            m_p.clientes->SelectByPKOrRaise(m_cliente);
        cab.OpenAndAppend();
        cab.Fecha->setValue(orderDateValue(m_order.FechaPedido));
        cab.FechaEntrega->setValue(orderDateValue(orderDeliveryDate(m_order)));
        // The third delivery date is also the latest one allowed, but only if it is not before the
        // order date; otherwise the field is cleared.
        if (m_order.FechaEntrega3.isValid() && m_order.FechaEntrega3 >= m_order.FechaPedido)
            cab.FechaTopeEntrega->setValue(orderDateValue(m_order.FechaEntrega3));
        else
            cab.FechaTopeEntrega->Clear();
        cab.FechaCreado->setAsDateTime(m_now);
        cab.FechaActualizado->setAsDateTime(m_now);
        cab.Centro->setAsString(m_centro);
        cab.Almacen->setAsString(company.AlmacenCentral);
        cab.GrupoContable->setAsString(company.GrupoContableNego);
        cab.VenCliente->setAsInteger(m_cliente);
        sales::FillSalesDocumentFromCustomer(cab, *m_p.clientes, sales::TSalesFillSettings::Of(company));
        // Set after the customer fill, so the values of the EDI order have the last word over
        // anything the fill writes.
        cab.SuReferencia->setAsString(m_order.NumPedido);
        cab.Departamento->setAsString(m_order.Departamento);
        cab.CentralCompras->setAsString(central);
        cab.PuntoOperacional->setAsString(punto);
        // The ship-to is filled in up to three passes, the last one winning: no address code, then
        // the address that identified the customer, then the address of the goods' receiver.
        refillShipTo(QString());
        if (!m_dirEnvio.isEmpty() && m_p.dirEnvio->SelectByPK(QVariantList {m_cliente, m_dirEnvio}))
            refillShipTo(m_dirEnvio);
        const QString receptor = m_order.EAN_ReceptorMercancia;
        // A receiver equal to the ordering party needs no address of its own. Otherwise the search
        // is limited to this customer's addresses.
        if (!receptor.isEmpty() && receptor != m_order.EDI_Pide) {
            if (m_p.dirEnvio->SelectWhere(orderFields({"Cliente", "EDI_Recibe"}), 1, QStringLiteral("Codigo"),
                    QVariantList {m_cliente, receptor}, orderEqualTo(2)))
                refillShipTo(m_p.dirEnvio->Codigo->AsString());
            else if (!m_matchedOnBoth)
                warn(QStringLiteral("ERROR: El Cliente: ") + QString::number(m_cliente)
                    + QStringLiteral(" no tiene ninguna dirección de envio con la clave EAN_ReceptorMercancia: ")
                    + receptor);
        }
        // For type 220 without remarks the comment reads "220 - EDI - Pedido  Normal", the second
        // space coming from the kind's text.
        cab.Comentario->setAsString(m_order.Observaciones + m_order.TipoPedido.trimmed()
            + QStringLiteral(" - EDI - Pedido ") + orderKindText(m_order.TipoPedido));
        QString numero;
        // The series is read here, so it must be settled by the fills above before the number is
        // taken.
        m_p.contadores->NextNumber(
            ccPedidoVentas, cab.Serie->AsInteger(), QDate(), false, QString(), m_context.Company, numero);
        cab.Numero->setAsString(numero);
        cab.Post();
        m_numero = cab.Numero->AsString();
        m_nombre = cab.VenNombre->AsString();
    }

    // The product of the EAN and the factor of the quantity ordered: the
    // product's own bar code counts 1, a unit of measure its quantity per pack.
    bool findProduct(const QString &ean, double &factor)
    {
        // The product's own bar code is tried before the units of measure. On true the product
        // component stands on the product in both cases, which writeLine relies on; on false its
        // row must not be used.
        factor = 1;
        if (orderSelectWhereEqual(*m_p.productos, orderFields({"CodBarras"}), {ean}))
            return true;
        if (orderSelectWhereEqual(*m_p.unidades, orderFields({"EAN"}), {ean})) {
            factor = m_p.unidades->GetCantPorEnvase();
            const QString producto = m_p.unidades->Producto->AsString();
            if (m_p.productos->PerCompany())
                m_p.productos->SelectByPKInCompanyOrRaise(m_context.Company, producto);
            else
                m_p.productos->SelectByPKOrRaise(producto);
            return true;
        }
        warn(QStringLiteral("No Existe ningun producto con el codigo EAN: ") + ean);
        return false;
    }

    // Returns the amount the line was posted with, which Build adds up. The header must be posted
    // and still current.
    Currency writeLine(const TEDIOrdersLin &item, int linea)
    {
        const TkvRegistroEmpresa &company = *m_p.settings;
        TdcDocumentosVentasCab &cab = *m_p.cab;
        TdcDocumentosVentasLin &lin = *m_p.lin;
        double factor = 1;
        const bool withProduct = findProduct(item.EAN, factor);
        lin.OpenAndAppend();
        lin.TipoDoc->setAsInteger(cab.TipoDoc->AsInteger());
        lin.Numero->setAsString(cab.Numero->AsString());
        lin.Linea->setAsInteger(linea);
        lin.GrupoContable->setAsString(company.GrupoContableProd);
        lin.Almacen->setAsString(cab.Almacen->AsString());
        lin.Descripcion->setAsString(item.Descripcion);
        lin.CodigoClienteProducto->setAsString(item.CodigoClienteProducto);
        lin.CodEAN->setAsString(item.EAN);
        // A line with an unknown EAN is still written, with the file's description and amount. It
        // takes the company's VAT type, because the VAT lookup below needs one.
        if (withProduct) {
            lin.Producto->setAsString(m_p.productos->Codigo->AsString());
            sales::FillSalesDocumentLineFromProduct(lin, *m_p.productos);
            sales::SetSalesDocumentLineTipoIVA(cab, lin, *m_p.productos);
        } else {
            lin.TipoIVA->setAsString(company.TipoIVA);
        }
        // 5 packs of 12 give a quantity of 60, while the units stay 5.
        const Currency cantidad = item.Cantidad.mulRoundEven(factor);
        lin.Envases->setAsFloat(1);
        lin.Unidades->setAsCurrency(item.Cantidad);
        lin.Cantidad->setAsCurrency(cantidad);
        lin.CantAEnviar->setAsCurrency(cantidad);
        lin.UnidadesAEnviar->setAsCurrency(item.Cantidad);
        // The free quantity is subtracted after the conversion: with 6 free, 60 becomes 54 to
        // invoice.
        const Currency cantAFacturar = cantidad - item.CantidadGratuita;
        lin.CantAFacturar->setAsCurrency(cantAFacturar);
        lin.CantPorEnvase->setAsFloat(0);
        Currency iva, re;
        m_p.iva->Execute(cab.RegimenIVA->AsInteger(), lin.TipoIVA->AsString(), iva, re);
        lin.IVA->setAsCurrency(iva);
        lin.RE->setAsCurrency(re);
        lin.FechaEntrega->setValue(cab.FechaEntrega->Value());
        lin.Importe->setAsCurrency(item.Importe);
        // The price is derived from the file's amount: 108.00 over 54 gives 2.00. A line with
        // nothing to invoice skips this, which also avoids dividing by zero.
        if (cantAFacturar > Currency())
            lin.SetPrecioVenta(cab, orderDivideCurrency(item.Importe, cantAFacturar));
        lin.CalculateAmounts(cab);
        lin.Post();
        // Read back after the calculation and the post, so the order's total uses the stored
        // amount and not the file's.
        const Currency importe = lin.Importe->AsCurrency();
        if (withProduct)
            checkTariff(lin, importe);
        return importe;
    }

    // Works out what the customer's tariff would charge and warns if it differs; the line keeps
    // its EDI amount. Price and discounts apply to the quantity to invoice, while IPV is
    // multiplied by the whole quantity, free units included.
    void checkTariff(TdcDocumentosVentasLin &lin, Currency importe)
    {
        const TdcDocumentosVentasCab &cab = *m_p.cab;
        TkvPrecioYDtos tariff;
        m_p.precios->Execute(sales::PriceRequestOf(cab, lin), tariff);
        const Currency amount = ApplyDiscountChainRounded(cab.Decimals(),
            {tariff.Dto1, tariff.Dto2, tariff.Dto3, tariff.DtoCantidad, lin.DtoCliente->AsCurrency()},
            tariff.Precio.mulRoundEven(lin.CantAFacturar->AsCurrency().toDouble()),
            lin.IPV->AsCurrency().mulRoundEven(lin.Cantidad->AsCurrency().toDouble()));
        if (amount == importe)
            return;
        // EDI amount minus tariff amount: 108.00 against 113.40 shows -5.40, negative when the
        // order pays less than the tariff.
        warn(QStringLiteral("Diferencia Importe = ") + m_p.money(importe - amount) + QStringLiteral(" en Producto: ")
            + lin.Producto->AsString() + QStringLiteral(" - ") + lin.Descripcion->AsString()
            + QStringLiteral(". Importe línia EDI = ") + m_p.money(importe)
            + QStringLiteral("; Importe según tarifa cliente = ") + m_p.money(amount));
    }

    TfwIncidenceCollection &m_incidences;
    TEDIOrderParts &m_p;
    const TfwContext &m_context;
    const QString &m_centro;
    TEDIOrdersCab &m_order;
    QDateTime m_now;
    // 0 until a customer is found; writeHeader then fails on it.
    int m_cliente = 0;
    bool m_matchedOnBoth = false;
    // Filled only when the customer was found through a ship-to address.
    QString m_dirEnvio;
    QString m_numero;
    QString m_nombre;
};

} // namespace

TEDIOrderReception::TEDIOrderReception(TfwConnection &connection, const TfwContext &context, const QString &centro)
    : m_connection(connection)
    , m_context(context)
    , m_centro(centro)
{
}

// True means committed, even if incidences of kind error were recorded on the way. Failures inside
// receive become incidences instead of reaching the caller. Incidences are not cleared here, so
// earlier ones remain.
bool TEDIOrderReception::Execute(const QStringList &files)
{
    // Done outside the try and before any database change, so an exception here reaches the caller
    // with nothing received.
    ReceivedFilesSubfolder(Folder, kOrderOkFolder);
    ReceivedFilesSubfolder(Folder, kOrderErrorFolder);
    Resultado.clear();
    bool committed = false;
    try {
        receive();
        committed = true;
    } catch (const std::exception &e) {
        // Orders already listed were not committed, so they must not be reported as received.
        Resultado.clear();
        Incidences.Add(orderErrorText(e), ikError);
        Incidences.Add(QStringLiteral("Importación Cancelada"), ikError);
    }
    // Runs once the transaction has ended, because its outcome picks the folder. The warnings it
    // returns do not alter the result.
    for (const QString &warning : ArchiveReceivedFiles(Folder, files, committed ? kOrderOkFolder : kOrderErrorFolder))
        Incidences.Add(warning, ikWarning);
    return committed;
}

void TEDIOrderReception::receive()
{
    // Declared before the transaction, so the components are still alive when the transaction
    // object is destroyed.
    TEDIOrderParts parts(m_connection, m_context);
    TfwTransaction transaction(m_connection);
    TEDIOrdersCab order;
    for (int index = 0;; ++index) {
        // The same object is reused, so it is emptied first; otherwise data of the previous order
        // could mix with the next.
        order.Clear();
        // Orders are read by index from 0 until none is left. If there is none at all, the
        // reception still commits, with an empty result.
        if (!order.ReadOrder(Folder, index))
            break;
        TEDIOrderBuilder builder(*this, parts, m_context, m_centro, order, Now());
        Resultado << builder.Build();
    }
    // The single commit makes the reception all or nothing: if the third order throws, the first
    // two are not kept either.
    transaction.Commit();
}

} // namespace talvo::interchange
