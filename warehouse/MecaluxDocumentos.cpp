#include "warehouse/MecaluxDocumentos.h"

#include "warehouse/MecaluxConsultas.h"
#include "warehouse/MecaluxRun.h"
#include "warehouse/dmMecaluxConexion.h"
#include "warehouse/dmMecaluxTablaAsn.h"
#include "warehouse/dmMecaluxTablaRor.h"
#include "warehouse/dmMecaluxTablaSor.h"

namespace talvo::warehouse {

namespace {

const QString kEmpresas = QStringLiteral("PARAM_EMPRESA");
const QString kTipos = QStringLiteral("PARAM_TIPO");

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

TmxDocumentos::TmxDocumentos(
    TmxRun &run, TmxConexion &wms, TfwConnection &program, const QString &cuentaTraspasos, QObject *owner)
    : QObject(owner)
    , m_run(run)
    , m_wms(wms)
    , m_program(program)
    , m_cuentaTraspasos(cuentaTraspasos)
{
    const TmxParametros &p = run.Params();
    if (p.PedidosCompra) {
        m_ror = new TmxTablaRor(wms, this);
        m_rorLines = new TmxTablaRorLines(wms, this);
    }
    if (p.AlbaranesVenta || p.MovimientosAlmacen) {
        m_sor = new TmxTablaSor(wms, this);
        m_sorLines = new TmxTablaSorLines(wms, this);
    }
    if (p.Palets) {
        m_asn = new TmxTablaAsn(wms, this);
        m_asnLines = new TmxTablaAsnLines(wms, this);
    }
}

TmxDocumentos::~TmxDocumentos() = default;

void TmxDocumentos::Install()
{
    m_run.SetStep(TmxPaso::ExportPurchaseOrders, [this] { ExportPurchaseOrders(); });
    m_run.SetStep(TmxPaso::ExportSalesDeliveryNotes, [this] { ExportSalesDeliveryNotes(); });
    m_run.SetStep(TmxPaso::ExportPallets, [this] { ExportPallets(); });
    m_run.SetStep(TmxPaso::ExportWarehouseTransfers, [this] { ExportWarehouseTransfers(); });
}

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

void TmxDocumentos::ExportWarehouseTransfers()
{
    m_run.RunExportStep({QStringLiteral("Exportando movimientos almacén..."), SubjectTraspasos,
        TablaMensaje(TmxMensaje::mxmMovimientoAlmacen),
        [this](const QString &batch, const QDateTime &since) { return transferRows(batch, since); }});
}

int TmxDocumentos::purchaseOrderRows(const QString &batch, const QDateTime &since)
{
    const TmxParametros &p = m_run.Params();
    const QVariantList companies = CompaniesOf(p.EmpresasCompras, QStringLiteral("Empresas para compras"));
    const QVariantList types = ItemsOf(p.TiposProductosCompra, FaltanTiposProductosCompra);
    const QString typesIn
        = QStringLiteral(" AND PRO.TipoProducto IN (") + ListMarkers(kTipos, types.size()) + QStringLiteral(")");
    // A line counts with a quantity and a product of the purchase types; an
    // order counts once however many of its lines do.
    const QString sql = QStringLiteral("SELECT CAB.* FROM DocumentosComprasCab CAB WHERE CAB.Empresa IN (")
        + ListMarkers(kEmpresas, companies.size())
        + QStringLiteral(") AND CAB.FechaActualizado >= :PARAM_FECHA AND CAB.TipoDoc = 2 AND CAB.Estado < 2"
                         " AND EXISTS (SELECT 1 FROM DocumentosComprasLin LIN INNER JOIN Productos PRO ON"
                         " LIN.Empresa = PRO.Empresa AND LIN.Producto = PRO.Codigo WHERE LIN.Empresa = CAB.Empresa"
                         " AND LIN.TipoDoc = CAB.TipoDoc AND LIN.Numero = CAB.Numero AND LIN.Cantidad > 0")
        + typesIn + QStringLiteral(") ORDER BY CAB.Numero, CAB.Empresa");
    m_run.WriteWarehouseLog(QStringLiteral("Consulta: ") + sql, 1);
    ProgramQuery orders(m_program, sql);
    orders.list(kEmpresas, companies);
    orders.param(QStringLiteral("PARAM_FECHA"), since);
    orders.list(kTipos, types);
    orders.query.Open();
    const QString linesSql
        = QStringLiteral("SELECT LIN.* FROM DocumentosComprasLin LIN INNER JOIN Productos PRO ON LIN.Empresa ="
                         " PRO.Empresa AND LIN.Producto = PRO.Codigo WHERE LIN.Empresa = :PARAM_EMPRESA AND"
                         " LIN.Numero = :PARAM_NUMERO AND LIN.TipoDoc = 2 AND LIN.Cantidad > 0")
        + typesIn + QStringLiteral(" ORDER BY LIN.Numero, LIN.Linea");
    int rows = 0;
    for (TfwQuery &q = orders.query; !q.Eof(); q.Next()) {
        const QString number = FieldText(q, "Numero");
        m_run.WriteWarehouseLog(
            QStringLiteral("Insertando pedido de compra '") + number + QStringLiteral("' a la tabla ROR01"), 1);
        m_ror->Clear();
        Synchronise(*m_ror, batch);
        m_ror->Site = p.Site;
        m_ror->RorCode = number;
        m_ror->RorType = TmxTipoEntrada::mxteCompra;
        m_ror->SupplierCode = FieldText(q, "ComProveedor");
        m_ror->Source = FieldText(q, "Empresa");
        m_ror->Insert();
        m_ror->ReadIdentity();

        ProgramQuery lines(m_program, linesSql);
        lines.param(QStringLiteral("PARAM_EMPRESA"), value(q, "Empresa"));
        lines.param(QStringLiteral("PARAM_NUMERO"), number);
        lines.list(kTipos, types);
        lines.query.Open();
        m_run.WriteWarehouseLog(QStringLiteral("Consulta: ") + linesSql, 2);
        for (TfwQuery &l = lines.query; !l.Eof(); l.Next()) {
            m_run.WriteWarehouseLog(
                QStringLiteral("Insertando línea de pedido de compra '") + lineLabel(l, QStringLiteral("ROR01LINES")),
                2);
            m_rorLines->Clear();
            Synchronise(*m_rorLines, batch);
            m_rorLines->IdParent = m_ror->Id;
            m_rorLines->LneNumber = l.FieldByName(QStringLiteral("Linea"))->AsInteger();
            m_rorLines->LneItemCode = FieldText(l, "Producto");
            m_rorLines->LneQtyExpected = l.FieldByName(QStringLiteral("Cantidad"))->AsCurrency();
            m_rorLines->LneQtyFree = m_rorLines->LneQtyExpected;
            m_rorLines->LneQtyUoMCode = FieldText(l, "UnidadMedida");
            m_rorLines->Insert();
        }
        ++rows;
    }
    return rows;
}

int TmxDocumentos::deliveryNoteRows(const QString &batch, const QDateTime &since)
{
    const TmxParametros &p = m_run.Params();
    const QVariantList companies = CompaniesOf(p.EmpresasVentas, QStringLiteral("Empresas para ventas"));
    const QVariantList types = ItemsOf(p.TiposProductos, FaltanTiposProductos);
    const QString typesIn
        = QStringLiteral(" AND PRO.TipoProducto IN (") + ListMarkers(kTipos, types.size()) + QStringLiteral(")");
    const QString sql = QStringLiteral("SELECT CAB.* FROM AlbaranesVentasCab CAB WHERE CAB.Empresa IN (")
        + ListMarkers(kEmpresas, companies.size())
        + QStringLiteral(") AND CAB.FechaActualizado >= :PARAM_FECHA AND CAB.IntrastatPuerto = :PARAM_MARCA"
                         " AND CAB.Estado < 3 AND EXISTS (SELECT 1 FROM AlbaranesVentasLin LIN INNER JOIN Productos"
                         " PRO ON LIN.Empresa = PRO.Empresa AND LIN.Producto = PRO.Codigo WHERE LIN.Empresa ="
                         " CAB.Empresa AND LIN.Numero = CAB.Numero AND LIN.Cantidad > 0")
        + typesIn + QStringLiteral(") ORDER BY CAB.Numero, CAB.Empresa");
    m_run.WriteWarehouseLog(QStringLiteral("Consulta cabecera: ") + sql, 1);
    ProgramQuery notes(m_program, sql);
    notes.list(kEmpresas, companies);
    notes.param(QStringLiteral("PARAM_FECHA"), since);
    notes.param(QStringLiteral("PARAM_MARCA"), p.MarcaAlbaranesVenta);
    notes.list(kTipos, types);
    notes.query.Open();
    const QString linesSql
        = QStringLiteral("SELECT LIN.* FROM AlbaranesVentasLin LIN INNER JOIN Productos PRO ON LIN.Empresa ="
                         " PRO.Empresa AND LIN.Producto = PRO.Codigo WHERE LIN.Empresa = :PARAM_EMPRESA AND"
                         " LIN.Numero = :PARAM_NUMERO AND LIN.Cantidad > 0")
        + typesIn + QStringLiteral(" ORDER BY LIN.Numero, LIN.Linea");
    int rows = 0;
    for (TfwQuery &q = notes.query; !q.Eof(); q.Next()) {
        const QString number = FieldText(q, "Numero");
        m_run.WriteWarehouseLog(
            QStringLiteral("Insertando albaran de venta '") + number + QStringLiteral("' a la tabla SOR01"), 1);
        m_sor->Clear();
        Synchronise(*m_sor, batch);
        m_sor->Site = p.Site;
        m_sor->SorCode = number;
        m_sor->SorType = TmxTipoSalida::mxtsCliente;
        m_sor->Priority = TmxPrioridad::mxpNormal;
        m_sor->AccountCode = FieldText(q, "VenCliente");
        m_sor->Document = number;
        m_sor->Source = FieldText(q, "Empresa");
        m_sor->Description = FieldText(q, "Comentario");
        m_sor->CstAtt01 = DocumentoAlbaranVenta;
        m_sor->Insert();
        m_sor->ReadIdentity();

        m_run.WriteWarehouseLog(QStringLiteral("Consulta lineas: ") + linesSql, 2);
        ProgramQuery lines(m_program, linesSql);
        lines.param(QStringLiteral("PARAM_EMPRESA"), value(q, "Empresa"));
        lines.param(QStringLiteral("PARAM_NUMERO"), number);
        lines.list(kTipos, types);
        lines.query.Open();
        for (TfwQuery &l = lines.query; !l.Eof(); l.Next()) {
            m_run.WriteWarehouseLog(
                QStringLiteral("Insertando línea de albaran de venta '") + lineLabel(l, QStringLiteral("SOR01LINES")),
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
        }
        ++rows;
    }
    return rows;
}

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
            Synchronise(*m_asnLines, batch, mxoCrear);
            m_asnLines->IdParent = m_asn->Id;
            m_asnLines->LneItemCode = assembly;
            m_asnLines->LneQuantity = l.FieldByName(QStringLiteral("CantPorPalet"))->AsInteger();
            m_asnLines->LneUoMCode = FieldText(l, "UnidadMedidaVenta");
            m_asnLines->LneStaStatus = QString();
            m_asnLines->LneAttLot = FieldText(q, "Lote");
            m_asnLines->LneAttProdDate = l.FieldByName(QStringLiteral("FechaInicioFabricacion"))->AsDateTime();
            m_asnLines->LneAttExpDate = q.FieldByName(QStringLiteral("FechaCaducidad"))->AsDateTime();
            m_asnLines->Insert();
            ++rows;
        }
    }
    return rows;
}

int TmxDocumentos::transferRows(const QString &batch, const QDateTime &since)
{
    const TmxParametros &p = m_run.Params();
    const QVariantList companies = CompaniesOf(p.EmpresasVentas, QStringLiteral("Empresas para ventas"));
    const QVariantList types = ItemsOf(p.TiposProductos, FaltanTiposProductos);
    // Lines of products of the types with a base unit.
    const QString productsOk = QStringLiteral(" AND PRO.TipoProducto IN (") + ListMarkers(kTipos, types.size())
        + QStringLiteral(") AND PRO.UnidadMedidaBase IS NOT NULL AND PRO.UnidadMedidaBase <> ''");
    const QString sql = QStringLiteral("SELECT CAB.* FROM TraspasosProductosCab CAB WHERE CAB.Empresa IN (")
        + ListMarkers(kEmpresas, companies.size())
        + QStringLiteral(") AND CAB.LibreTexto1 = :PARAM_MARCA AND CAB.FechaActualizado >= :PARAM_FECHA AND EXISTS"
                         " (SELECT 1 FROM TraspasosProductosLin LIN INNER JOIN Productos PRO ON PRO.Empresa ="
                         " LIN.Empresa AND PRO.Codigo = LIN.Producto WHERE LIN.Empresa = CAB.Empresa AND"
                         " LIN.Numero = CAB.Numero")
        + productsOk + QStringLiteral(") ORDER BY CAB.Numero, CAB.Empresa");
    m_run.WriteWarehouseLog(QStringLiteral("Consulta cabecera: ") + sql, 1);
    ProgramQuery transfers(m_program, sql);
    transfers.list(kEmpresas, companies);
    transfers.param(QStringLiteral("PARAM_MARCA"), p.MarcaAlbaranesVenta);
    transfers.param(QStringLiteral("PARAM_FECHA"), since);
    transfers.list(kTipos, types);
    transfers.query.Open();
    const QString linesSql
        = QStringLiteral("SELECT LIN.* FROM TraspasosProductosLin LIN INNER JOIN Productos PRO ON PRO.Empresa ="
                         " LIN.Empresa AND PRO.Codigo = LIN.Producto WHERE LIN.Empresa = :PARAM_EMPRESA AND"
                         " LIN.Numero = :PARAM_NUMERO")
        + productsOk + QStringLiteral(" ORDER BY LIN.Linea");
    int rows = 0;
    for (TfwQuery &q = transfers.query; !q.Eof(); q.Next()) {
        const QString number = FieldText(q, "Numero");
        m_run.WriteWarehouseLog(
            QStringLiteral("Insertando traspaso de almacén '") + number + QStringLiteral("' a la tabla SOR01"), 1);
        m_sor->Clear();
        Synchronise(*m_sor, batch);
        m_sor->Site = p.Site;
        m_sor->SorCode = number;
        m_sor->SorType = TmxTipoSalida::mxtsCliente;
        m_sor->Priority = TmxPrioridad::mxpNormal;
        m_sor->AccountCode = m_cuentaTraspasos;
        m_sor->Document = number;
        m_sor->Source = FieldText(q, "Empresa");
        m_sor->Description = FieldText(q, "Comentario");
        m_sor->CstAtt01 = DocumentoTraspasoAlmacen;
        m_sor->Insert();
        m_sor->ReadIdentity();

        ProgramQuery lines(m_program, linesSql);
        lines.param(QStringLiteral("PARAM_EMPRESA"), value(q, "Empresa"));
        lines.param(QStringLiteral("PARAM_NUMERO"), value(q, "Numero"));
        lines.list(kTipos, types);
        lines.query.Open();
        m_run.WriteWarehouseLog(QStringLiteral("Consulta lineas: ") + linesSql, 2);
        for (TfwQuery &l = lines.query; !l.Eof(); l.Next()) {
            m_run.WriteWarehouseLog(QStringLiteral("Insertando línea de traspaso de almacén '")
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
        }
        ++rows;
    }
    return rows;
}

} // namespace talvo::warehouse
