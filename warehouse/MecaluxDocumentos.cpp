/*
 * Exports four kinds of document from the program's database into the warehouse system's tables,
 * each kind as one export step registered with the run. The run calls a step back with a batch and
 * a date, and the step answers how many documents it wrote. Purchase orders, delivery notes and
 * transfers share one header-and-lines reader, which is given a description of the queries and two
 * callbacks that fill the rows; pallets have their own pair of queries. The table gateways are
 * members reused for every row, so a header must be inserted and its identity read before its
 * lines are written.
 */
#include "warehouse/MecaluxDocumentos.h"

#include <functional>

#include "warehouse/MecaluxConsultas.h"
#include "warehouse/MecaluxRun.h"
#include "warehouse/dmMecaluxConexion.h"
#include "warehouse/dmMecaluxTablaAsn.h"
#include "warehouse/dmMecaluxTablaRor.h"
#include "warehouse/dmMecaluxTablaSor.h"

namespace talvo::warehouse {

namespace {

// Base names of the list parameters. ListMarkers and ProgramQuery::list both append the item's
// index, so companies "20,30" become :PARAM_EMPRESA0 and :PARAM_EMPRESA1, bound to 20 and 30. The
// bare PARAM_EMPRESA of the line queries is a separate, single parameter.
const QString kEmpresas = QStringLiteral("PARAM_EMPRESA");
const QString kTipos = QStringLiteral("PARAM_TIPO");

// The field as a variant, not as text, so that a key read from one query is bound to the next one
// with the type it was read with.
QVariant value(TfwQuery &q, const char *field)
{
    return q.FieldByName(QLatin1String(field))->Value();
}

// "'<line> - <product>' a la tabla <table>", the tail of a line's message.
QString lineLabel(TfwQuery &q, const QString &table)
{
    return FieldText(q, "Linea") + QStringLiteral(" - ") + FieldText(q, "Producto") + QStringLiteral("' a la tabla ")
        + table;
}

} // namespace

// `run` and `program` are kept as references and must outlive this object; `wms` is only handed on
// to the gateways. The gateways get this object as their owner, and the destructor deletes none of
// them itself.
TmxDocumentos::TmxDocumentos(
    TmxRun &run, TmxConexion &wms, TfwConnection &program, const QString &cuentaTraspasos, QObject *owner)
    : QObject(owner)
    , m_run(run)
    , m_program(program)
    , m_cuentaTraspasos(cuentaTraspasos)
    , m_ror(new TmxTablaRor(wms, this))
    , m_rorLines(new TmxTablaRorLines(wms, this))
    , m_sor(new TmxTablaSor(wms, this))
    , m_sorLines(new TmxTablaSorLines(wms, this))
    , m_asn(new TmxTablaAsn(wms, this))
    , m_asnLines(new TmxTablaAsnLines(wms, this))
{
}

TmxDocumentos::~TmxDocumentos() = default;

// The registered steps capture `this`, so the object has to exist for as long as the run may call
// them.
void TmxDocumentos::Install()
{
    m_run.SetStep(TmxPaso::ExportPurchaseOrders, [this] { ExportPurchaseOrders(); });
    m_run.SetStep(TmxPaso::ExportSalesDeliveryNotes, [this] { ExportSalesDeliveryNotes(); });
    m_run.SetStep(TmxPaso::ExportPallets, [this] { ExportPallets(); });
    m_run.SetStep(TmxPaso::ExportWarehouseTransfers, [this] { ExportWarehouseTransfers(); });
}

// The query is not run here: the run chooses the batch and the date and passes them to the
// callback, whose answer is the number of orders written.
void TmxDocumentos::ExportPurchaseOrders()
{
    m_run.RunExportStep(
        {QStringLiteral("Exportando pedidos de compra..."), SubjectPedidosCompra, QStringLiteral("ROR01"),
            [this](const QString &batch, const QDateTime &since) { return purchaseOrderRows(batch, since); }});
}

void TmxDocumentos::ExportSalesDeliveryNotes()
{
    m_run.RunExportStep(
        {QStringLiteral("Exportando albaranes de venta..."), SubjectAlbaranesVenta, QStringLiteral("SOR01"),
            [this](const QString &batch, const QDateTime &since) { return deliveryNoteRows(batch, since); }});
}

void TmxDocumentos::ExportPallets()
{
    m_run.RunExportStep({QStringLiteral("Exportando palés..."), SubjectPalets, QStringLiteral("ASN01"),
        [this](const QString &batch, const QDateTime &since) { return palletRows(batch, since); }});
}

// The subject differs from the delivery notes' one, so the two exports do not share a date even
// though both fill the same gateways through shipmentRows.
void TmxDocumentos::ExportWarehouseTransfers()
{
    m_run.RunExportStep({QStringLiteral("Exportando movimientos almacén..."), SubjectTraspasos,
        TablaMensaje(TmxMensaje::mxmMovimientoAlmacen),
        [this](const QString &batch, const QDateTime &since) { return transferRows(batch, since); }});
}

// Opens one query for the headers and then one for the lines of each header. `header` is called
// before that document's first `line`, an order the callbacks rely on because a line copies the
// identity its header has just obtained. With two matching headers of three lines each, `header`
// runs twice, `line` six times, and the answer is 2.
int TmxDocumentos::sendDocuments(const TmxDocumentoConLineas &kind, const QDateTime &since,
    const std::function<void(TfwQuery &)> &header, const std::function<void(TfwQuery &)> &line)
{
    // This condition and kind.LineWhere go unchanged into both queries. The test that selects a
    // header therefore matches the lines read afterwards; changing it in one query only could send
    // headers without lines, or drop lines that count.
    const QString typesIn
        = QStringLiteral(" AND PRO.TipoProducto IN (") + ListMarkers(kTipos, kind.Types.size()) + QStringLiteral(")");
    // Both queries join the product under the alias PRO, so a LineWhere may test product columns
    // as well as those of LIN.
    const QString linesJoin = QStringLiteral(" LIN INNER JOIN Productos PRO ON LIN.Empresa = PRO.Empresa AND"
                                             " LIN.Producto = PRO.Codigo WHERE ");
    // A document counts once however many of its lines do.
    const QString sql = QStringLiteral("SELECT CAB.* FROM ") + kind.HeaderTable
        + QStringLiteral(" CAB WHERE CAB.Empresa IN (") + ListMarkers(kEmpresas, kind.Companies.size())
        + QStringLiteral(") AND CAB.FechaActualizado >= :PARAM_FECHA") + kind.HeaderWhere
        + QStringLiteral(" AND EXISTS (SELECT 1 FROM ") + kind.LineTable + linesJoin
        + QStringLiteral("LIN.Empresa = CAB.Empresa AND LIN.Numero = CAB.Numero") + kind.LineWhere + typesIn
        + QStringLiteral(") ORDER BY CAB.Numero, CAB.Empresa");
    m_run.WriteWarehouseLog(kind.HeaderLabel + sql, 1);
    ProgramQuery headers(m_program, sql);
    // The number of values bound must equal the number of markers written above; both come from
    // the same list in `kind`. The date comparison includes its limit, so a document updated
    // exactly at `since` is selected.
    headers.list(kEmpresas, kind.Companies);
    headers.param(QStringLiteral("PARAM_FECHA"), since);
    // A kind without a mark leaves it null and has no :PARAM_MARCA in its HeaderWhere, so there is
    // nothing to bind. A kind whose condition names the marker has to supply the mark.
    if (!kind.Mark.isNull())
        headers.param(QStringLiteral("PARAM_MARCA"), kind.Mark);
    headers.list(kTipos, kind.Types);
    headers.query.Open();
    const QString linesSql = QStringLiteral("SELECT LIN.* FROM ") + kind.LineTable + linesJoin
        + QStringLiteral("LIN.Empresa = :PARAM_EMPRESA AND LIN.Numero = :PARAM_NUMERO") + kind.LineWhere + typesIn
        + QStringLiteral(" ORDER BY LIN.Numero, LIN.Linea");
    int rows = 0;
    for (TfwQuery &q = headers.query; !q.Eof(); q.Next()) {
        header(q);
        ProgramQuery lines(m_program, linesSql);
        // Company and number together identify the document, since several companies are read in
        // one pass and the query orders by both. The values come from the current header row, so
        // they are bound anew for each one.
        lines.param(QStringLiteral("PARAM_EMPRESA"), value(q, "Empresa"));
        lines.param(QStringLiteral("PARAM_NUMERO"), value(q, "Numero"));
        lines.list(kTipos, kind.Types);
        lines.query.Open();
        m_run.WriteWarehouseLog(kind.LinesLabel + linesSql, 2);
        for (TfwQuery &l = lines.query; !l.Eof(); l.Next())
            line(l);
        ++rows;
    }
    return rows;
}

// Sends open purchase orders as expected entries. The settings are parsed while `kind` is built,
// so a malformed company list or an empty list of product types raises before any query is opened.
// Companies "20,30" and types "Envase,Acabado" give two markers for each list.
int TmxDocumentos::purchaseOrderRows(const QString &batch, const QDateTime &since)
{
    const TmxParametros &p = m_run.Params();
    // A line counts with a quantity and a product of the purchase types.
    const TmxDocumentoConLineas kind {QStringLiteral("DocumentosComprasCab"), QStringLiteral("DocumentosComprasLin"),
        QStringLiteral(" AND CAB.TipoDoc = 2 AND CAB.Estado < 2"),
        QStringLiteral(" AND LIN.TipoDoc = 2 AND LIN.Cantidad > 0"), QStringLiteral("Consulta: "),
        QStringLiteral("Consulta: "), CompaniesOf(p.EmpresasCompras, QStringLiteral("Empresas para compras")),
        ItemsOf(p.TiposProductosCompra, FaltanTiposProductosCompra), QString()};
    return sendDocuments(
        kind, since,
        [&](TfwQuery &q) {
            const QString number = FieldText(q, "Numero");
            m_run.WriteWarehouseLog(
                QStringLiteral("Insertando pedido de compra '") + number + QStringLiteral("' a la tabla ROR01"), 1);
            // The same gateway served the previous document. It is cleared first, and batch and
            // operation are set after that, so that no value of the earlier row stays behind.
            m_ror->Clear();
            Synchronise(*m_ror, batch);
            m_ror->Site = p.Site;
            m_ror->RorCode = number;
            m_ror->RorType = TmxTipoEntrada::mxteCompra;
            m_ror->SupplierCode = FieldText(q, "ComProveedor");
            m_ror->Source = FieldText(q, "Empresa");
            m_ror->Insert();
            // Has to follow the insert: the line callback copies this Id into IdParent, which ties
            // each line to its header.
            m_ror->ReadIdentity();
        },
        [&](TfwQuery &l) {
            m_run.WriteWarehouseLog(
                QStringLiteral("Insertando línea de pedido de compra '") + lineLabel(l, QStringLiteral("ROR01LINES")),
                2);
            m_rorLines->Clear();
            Synchronise(*m_rorLines, batch);
            m_rorLines->IdParent = m_ror->Id;
            m_rorLines->LneNumber = l.FieldByName(QStringLiteral("Linea"))->AsInteger();
            m_rorLines->LneItemCode = FieldText(l, "Producto");
            m_rorLines->LneQtyExpected = l.FieldByName(QStringLiteral("Cantidad"))->AsCurrency();
            // The whole quantity starts as free: an ordered quantity of 100 is written as 100
            // expected and 100 free.
            m_rorLines->LneQtyFree = m_rorLines->LneQtyExpected;
            m_rorLines->LneQtyUoMCode = FieldText(l, "UnidadMedida");
            m_rorLines->Insert();
        });
}

// Fills one header and its lines for either shipment kind. The account is a function of the header
// row because delivery notes read it from the document while transfers use one fixed account. The
// callbacks capture locals by reference, which holds because sendDocuments calls them before it
// returns and does not store them.
int TmxDocumentos::shipmentRows(const TmxDocumentoConLineas &kind, const QString &batch, const QDateTime &since,
    const QString &what, const std::function<QString(TfwQuery &)> &account, const QString &document)
{
    const TmxParametros &p = m_run.Params();
    return sendDocuments(
        kind, since,
        [&](TfwQuery &q) {
            const QString number = FieldText(q, "Numero");
            m_run.WriteWarehouseLog(QStringLiteral("Insertando ") + what + QStringLiteral(" '") + number
                    + QStringLiteral("' a la tabla SOR01"),
                1);
            m_sor->Clear();
            Synchronise(*m_sor, batch);
            m_sor->Site = p.Site;
            m_sor->SorCode = number;
            m_sor->SorType = TmxTipoSalida::mxtsCliente;
            m_sor->Priority = TmxPrioridad::mxpNormal;
            m_sor->AccountCode = account(q);
            // The number is written twice, as the order's code and as its document; CstAtt01 then
            // tells a delivery note from a transfer, as both kinds go out with the same order
            // type.
            m_sor->Document = number;
            m_sor->Source = FieldText(q, "Empresa");
            m_sor->Description = FieldText(q, "Comentario");
            m_sor->CstAtt01 = document;
            m_sor->Insert();
            m_sor->ReadIdentity();
        },
        [&](TfwQuery &l) {
            m_run.WriteWarehouseLog(QStringLiteral("Insertando línea de ") + what + QStringLiteral(" '")
                    + lineLabel(l, QStringLiteral("SOR01LINES")),
                2);
            m_sorLines->Clear();
            Synchronise(*m_sorLines, batch);
            m_sorLines->IdParent = m_sor->Id;
            m_sorLines->LneNumber = l.FieldByName(QStringLiteral("Linea"))->AsInteger();
            m_sorLines->LneItemCode = FieldText(l, "Producto");
            m_sorLines->LneQtyOrder = l.FieldByName(QStringLiteral("Cantidad"))->AsCurrency();
            m_sorLines->LneQtyUoMCode = FieldText(l, "UnidadMedida");
            m_sorLines->LneAttLot = FieldText(l, "NumeroSerie");
            m_sorLines->LneAttExpDate = l.FieldByName(QStringLiteral("FechaCaducidad"))->AsDateTime();
            m_sorLines->Insert();
        });
}

// Selects notes that carry the user's mark in IntrastatPuerto and whose state is below 3. The mark
// is bound as a parameter, never joined into the SQL text.
int TmxDocumentos::deliveryNoteRows(const QString &batch, const QDateTime &since)
{
    const TmxParametros &p = m_run.Params();
    const TmxDocumentoConLineas kind {QStringLiteral("AlbaranesVentasCab"), QStringLiteral("AlbaranesVentasLin"),
        QStringLiteral(" AND CAB.IntrastatPuerto = :PARAM_MARCA AND CAB.Estado < 3"),
        QStringLiteral(" AND LIN.Cantidad > 0"), QStringLiteral("Consulta cabecera: "),
        QStringLiteral("Consulta lineas: "), CompaniesOf(p.EmpresasVentas, QStringLiteral("Empresas para ventas")),
        ItemsOf(p.TiposProductos, FaltanTiposProductos), p.MarcaAlbaranesVenta};
    return shipmentRows(
        kind, batch, since, QStringLiteral("albaran de venta"), [](TfwQuery &q) { return FieldText(q, "VenCliente"); },
        DocumentoAlbaranVenta);
}

// Takes the same companies, product types and mark setting as the delivery notes, but looks for
// the mark in LibreTexto1. The account callback ignores the row and answers the one given to the
// constructor.
int TmxDocumentos::transferRows(const QString &batch, const QDateTime &since)
{
    const TmxParametros &p = m_run.Params();
    // Lines of products with a base unit.
    const TmxDocumentoConLineas kind {QStringLiteral("TraspasosProductosCab"), QStringLiteral("TraspasosProductosLin"),
        QStringLiteral(" AND CAB.LibreTexto1 = :PARAM_MARCA"),
        QStringLiteral(" AND PRO.UnidadMedidaBase IS NOT NULL AND PRO.UnidadMedidaBase <> ''"),
        QStringLiteral("Consulta cabecera: "), QStringLiteral("Consulta lineas: "),
        CompaniesOf(p.EmpresasVentas, QStringLiteral("Empresas para ventas")),
        ItemsOf(p.TiposProductos, FaltanTiposProductos), p.MarcaAlbaranesVenta};
    return shipmentRows(
        kind, batch, since, QStringLiteral("traspaso de almacén"), [this](TfwQuery &) { return m_cuentaTraspasos; },
        DocumentoTraspasoAlmacen);
}

// Writes each pallet as a container with a single product line. It does not go through
// sendDocuments because the document here is the pallet, not the order: the order only supplies
// values shared by its pallets. The answer counts pallets, so two orders with three selected
// pallets each give 6.
int TmxDocumentos::palletRows(const QString &batch, const QDateTime &since)
{
    const TmxParametros &p = m_run.Params();
    // The orders by the creation of their pallets; of those, the pallets
    // changed since.
    const QString sql = QStringLiteral(
        "SELECT CAB.* FROM OrdenesProduccionCab CAB WHERE CAB.Empresa = :PARAM_EMPRESA AND EXISTS (SELECT 1 FROM"
        " OrdenesProduccionPalets PAL WHERE PAL.Empresa = CAB.Empresa AND PAL.Numero = CAB.Numero AND"
        " PAL.FechaCreado >= :PARAM_FECHA AND PAL.UnidadMedidaVenta IS NOT NULL) ORDER BY CAB.Numero");
    m_run.WriteWarehouseLog(QStringLiteral("Consulta cabecera: ") + sql, 1);
    ProgramQuery orders(m_program, sql);
    // Only the master company's orders are read, and a setting that is not a number raises here,
    // before the query is opened.
    orders.param(QStringLiteral("PARAM_EMPRESA"), MasterCompanyOf(p));
    orders.param(QStringLiteral("PARAM_FECHA"), since);
    orders.query.Open();
    const QString palletsSql = QStringLiteral(
        "SELECT * FROM OrdenesProduccionPalets WHERE Empresa = :PARAM_EMPRESA AND Numero = :PARAM_NUMERO AND"
        " FechaModificado >= :PARAM_FECHA AND UnidadMedidaVenta IS NOT NULL ORDER BY Linea, NumeroOrden");
    int rows = 0;
    for (TfwQuery &q = orders.query; !q.Eof(); q.Next()) {
        ProgramQuery pallets(m_program, palletsSql);
        pallets.param(QStringLiteral("PARAM_EMPRESA"), value(q, "Empresa"));
        pallets.param(QStringLiteral("PARAM_NUMERO"), FieldText(q, "Numero"));
        pallets.param(QStringLiteral("PARAM_FECHA"), since);
        pallets.query.Open();
        m_run.WriteWarehouseLog(QStringLiteral("Consulta palés: ") + palletsSql, 1);
        // Read once per order, since every pallet of the order carries the same product code.
        const QString assembly = FieldText(q, "CodConjunto");
        for (TfwQuery &l = pallets.query; !l.Eof(); l.Next()) {
            const QString sscc = FieldText(l, "SSCC");
            m_run.WriteWarehouseLog(
                QStringLiteral("Insertando contenedor '") + sscc + QStringLiteral("' a la tabla ASN01"), 1);
            m_asn->Clear();
            Synchronise(*m_asn, batch);
            m_asn->Site = p.Site;
            m_asn->ContainerCode = sscc;
            // Any type but the half pallet goes as a whole one.
            m_asn->ContainerType
                = FieldText(l, "TipoPalet") == p.TipoPaletTalvoEur2 ? p.TipoPaletMecaluxEur2 : p.TipoPaletMecaluxEur1;
            m_asn->Insert();
            m_asn->ReadIdentity();

            m_run.WriteWarehouseLog(QStringLiteral("Insertando producto del contenedor '") + assembly
                    + QStringLiteral("' a la tabla ASN01LINES"),
                1);
            m_asnLines->Clear();
            // Overrides the default operation: the container goes out as a synchronisation, its
            // content as a creation.
            Synchronise(*m_asnLines, batch, mxoCrear);
            m_asnLines->IdParent = m_asn->Id;
            m_asnLines->LneItemCode = assembly;
            m_asnLines->LneQuantity = l.FieldByName(QStringLiteral("CantPorPalet"))->AsInteger();
            m_asnLines->LneUoMCode = FieldText(l, "UnidadMedidaVenta");
            m_asnLines->LneStaStatus = QString();
            // Lot and expiry date come from the order (`q`), while quantity, unit and production
            // date come from the pallet (`l`). Swapping the two queries would look up the fields
            // in the wrong table.
            m_asnLines->LneAttLot = FieldText(q, "Lote");
            m_asnLines->LneAttProdDate = l.FieldByName(QStringLiteral("FechaInicioFabricacion"))->AsDateTime();
            m_asnLines->LneAttExpDate = q.FieldByName(QStringLiteral("FechaCaducidad"))->AsDateTime();
            m_asnLines->Insert();
            ++rows;
        }
    }
    return rows;
}

} // namespace talvo::warehouse
