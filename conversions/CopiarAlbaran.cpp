/*
 * Copies one sales delivery note into a new purchase delivery note, from the company EmpresaOrigen
 * to the company Empresa, which may be the same one. The constructor opens a connection of its own
 * and builds on it the data components that ProcessItem reuses from run to run. ProcessItem reads
 * its input from members that must be set beforehand, points the components at their companies,
 * posts the purchase header and then copies the lines under its number. The resulting number is
 * left in NumeroCompra.
 */
#include "conversions/CopiarAlbaran.h"

#include <QDateTime>

#include "framework/data/dmEmpresa.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwFields.h"
#include "masterdata/dmConta.h"
#include "masterdata/dmProveedores.h"
#include "purchases/PurchaseNoteSupplierFill.h"
#include "purchases/dmAlbaranesCompras.h"
#include "sales/dmAlbaranesVentas.h"
#include "stock/SincronizarProductos.h"
#include "stock/kvStock.h"

namespace talvo::purchases {

namespace {

// Passes the untyped value across, so one helper serves text, dates and numbers alike.
void copyField(dataset::Field *to, const dataset::Field *from)
{
    to->setValue(from->Value());
}

} // namespace

// Both components share the caller's connection and context, so the header and its lines are read
// for the same company.
TSalesNoteSources CreateSalesNoteSources(QObject *owner, TfwConnection *connection, const TfwContext &context,
    const QString &headersName, const QString &linesName)
{
    return {.Headers = TfwDataComponent::Create<sales::TdcAlbaranesVentasCab>(owner, headersName, connection, context),
        .Lines = TfwDataComponent::Create<sales::TdcAlbaranesVentasLin>(owner, linesName, connection, context)};
}

TpuCopiarAlbaran::TpuCopiarAlbaran(QObject *owner)
    : TfwProcessUnit(owner)
{
    m_connection = new TfwConnection(this);
    // The components below are given this same connection, so their work and whatever goes through
    // ProcessConnection share one database session.
    ProcessConnection = m_connection;
    // The components read the table's definitions when they are made.
    m_connection->Open();
    // The companies are given before each run (ProcessItem sets them on
    // the components): none yet.
    const TfwContext none;
    m_empresas = TfwDataComponent::Create<TdcEmpresa>(this, QString(), m_connection, none);
    m_proveedores = TfwDataComponent::Create<TdcProveedores>(this, QString(), m_connection, none);
    m_cab = TfwDataComponent::Create<TdcAlbaranesComprasCab>(this, QString(), m_connection, none);
    m_lin = TfwDataComponent::Create<TdcAlbaranesComprasLin>(this, QString(), m_connection, none);
    m_ventasCab = TfwDataComponent::Create<sales::TdcAlbaranesVentasCab>(this, QString(), m_connection, none);
    m_ventasLin = TfwDataComponent::Create<sales::TdcAlbaranesVentasLin>(this, QString(), m_connection, none);
    m_contadores = TfwDataComponent::Create<TdcContadores>(this, QString(), m_connection, none);
    m_periodo = new TkvPeriodoProtegidoAlmacen2(this, m_connection);
    m_productos = new TSincronizarProductos(this, m_connection);
}

TpuCopiarAlbaran::~TpuCopiarAlbaran() = default;

void TpuCopiarAlbaran::status(const QString &text)
{
    // The callback is optional: without one the run goes on silently.
    if (OnStatus)
        OnStatus(text);
}

void TpuCopiarAlbaran::ProcessItem()
{
    // Cleared first, so that a run cut short by an exception does not leave the number of the
    // previous note.
    NumeroCompra.clear();
    const TfwContext origin {.Company = EmpresaOrigen};
    const TfwContext into {.Company = Empresa};
    for (TfwDataComponent *dc : std::initializer_list<TfwDataComponent *> {m_ventasCab, m_ventasLin})
        dc->SetContext(origin);
    for (TfwDataComponent *dc :
        std::initializer_list<TfwDataComponent *> {m_empresas, m_proveedores, m_cab, m_lin, m_contadores})
        dc->SetContext(into);
    // The key is the origin company, although this component's context is the destination. Nothing
    // below reads the row: the call is there to stop the run when the company is not found.
    m_empresas->SelectByPKOrRaise(QVariantList {EmpresaOrigen});
    sales::TdcAlbaranesVentasCab &venta = *m_ventasCab;
    venta.SelectByPKInCompanyOrRaise(EmpresaOrigen, QVariantList {NumeroVenta});

    TdcAlbaranesComprasCab &cab = *m_cab;
    cab.OpenAndAppend();
    // The new note has no number yet: the status names the note being
    // copied, so that a failure's incidences say which one it was.
    status(QStringLiteral("Creando Documento: ") + NumeroVenta);
    cab.Serie->setAsInteger(SerieDestino);
    copyField(cab.Centro, venta.Centro);
    copyField(cab.Fecha, venta.Fecha);
    const QDate fecha = venta.Fecha->AsDateTime().date();
    // The result is not used, so a refusal can stop the run only by raising. Being ahead of
    // NextNumber, it then leaves the counter untouched.
    m_periodo->Check(Empresa, fecha);
    const QDateTime now = QDateTime::currentDateTime();
    cab.FechaCreado->setAsDateTime(now);
    cab.FechaActualizado->setAsDateTime(now);
    m_proveedores->SelectByPKOrRaise(QVariantList {ProveedorDestino});
    cab.ComProveedor->setAsInteger(ProveedorDestino);
    FillPurchaseDeliveryNoteFromSupplier(cab, *m_proveedores, SerieIVAExento);
    // The supplier's own series gives way to the one chosen for the run.
    cab.Serie->setAsInteger(SerieDestino);
    // The sales values overwrite what the supplier brought.
    copyField(cab.GrupoContable, venta.GrupoContable);
    copyField(cab.Almacen, venta.Almacen);
    // The roles are mirrored: the seller's salesperson becomes the buyer here, and further down
    // the customer discount becomes the supplier discount.
    copyField(cab.Comprador, venta.Vendedor);
    copyField(cab.NReferencia, venta.SuReferencia);
    copyField(cab.Comentario, venta.Comentario);
    copyField(cab.DtoProveedor, venta.DtoCliente);
    copyField(cab.FormaPago, venta.FormaPago);
    // The sales number is kept as the supplier's own note number, which ties the purchase back to
    // its origin.
    cab.ProvAlbaran->setAsString(NumeroVenta);
    QString numero;
    // Taken as late as possible, so a failure in the steps above uses up no number. The counter is
    // asked with the note's date, not today's.
    m_contadores->NextNumber(ccAlbaranCompras, SerieDestino, fecha, false, QString(), Empresa, numero);
    cab.Numero->setAsString(numero);
    cab.Post();

    sales::TdcAlbaranesVentasLin &lineas = *m_ventasLin;
    lineas.SelectWhere(
        EmpresaOrigen, QStringLiteral("Numero"), 0, QStringLiteral("Linea"), NumeroVenta, QStringLiteral("="));
    // Read once from the header, as it applies to the whole note.
    const QString proyecto = venta.Proyecto->AsString().trimmed();
    int linea = 0;
    for (lineas.DataSet()->First(); !lineas.DataSet()->Eof(); lineas.DataSet()->Next()) {
        const QString producto = lineas.Producto->AsString().trimmed();
        status(QStringLiteral("Copiado Linea con Producto: ") + NumeroVenta + QStringLiteral(" - ") + producto);
        // A note of this very company already names this company's products.
        if (!producto.isEmpty() && EmpresaOrigen != Empresa) {
            // The product is handled before the line that names it is written. Its code is passed
            // twice, for origin and destination, so it stays the same in both companies. Lines
            // with a blank product skip this step but are still copied.
            if (SincronizarProductos)
                m_productos->CopyProduct(EmpresaOrigen, producto, producto, Empresa);
            else
                m_productos->EnsureProduct(EmpresaOrigen, producto, producto, Empresa);
        }
        TdcAlbaranesComprasLin &lin = *m_lin;
        lin.OpenAndAppend();
        // Lines are renumbered from 10000 in steps of 10000, whatever numbers they had: 10000,
        // 15000 and 20000 become 10000, 20000 and 30000.
        linea += 10000;
        lin.Numero->setAsString(numero);
        lin.Linea->setAsInteger(linea);
        // Each pair is destination first, then source. Most names match, but PrecioVenta feeds
        // PrecioCompra and DtoCliente feeds DtoProveedor.
        for (const auto &[to, from] :
            std::initializer_list<std::pair<dataset::Field *, const dataset::Field *>> {{lin.Producto, lineas.Producto},
                {lin.CodEAN, lineas.CodEAN}, {lin.Descripcion, lineas.Descripcion}, {lin.Atributo1, lineas.Atributo1},
                {lin.Atributo2, lineas.Atributo2}, {lin.Atributo3, lineas.Atributo3}, {lin.Atributo4, lineas.Atributo4},
                {lin.Almacen, lineas.Almacen}, {lin.UnidadMedida, lineas.UnidadMedida},
                {lin.NumeroSerie, lineas.NumeroSerie}, {lin.FechaCaducidad, lineas.FechaCaducidad},
                {lin.TipoIVA, lineas.TipoIVA}, {lin.GrupoContable, lineas.GrupoContable},
                {lin.Unidades, lineas.Unidades}, {lin.Cantidad, lineas.Cantidad},
                {lin.CantAFacturar, lineas.CantAFacturar}, {lin.PrecioCompra, lineas.PrecioVenta},
                {lin.DtoLinea1, lineas.DtoLinea1}, {lin.DtoLinea2, lineas.DtoLinea2},
                {lin.DtoCantidad, lineas.DtoCantidad}, {lin.DtoProveedor, lineas.DtoCliente}, {lin.IVA, lineas.IVA},
                {lin.RE, lineas.RE}, {lin.CantPorUnidadMedida, lineas.CantPorUnidadMedida},
                {lin.LibreClave1, lineas.LibreClave1}, {lin.LibreClave2, lineas.LibreClave2},
                {lin.LibreTexto1, lineas.LibreTexto1}, {lin.LibreFecha1, lineas.LibreFecha1},
                {lin.LibreEntero1, lineas.LibreEntero1}, {lin.LibreNumerico1, lineas.LibreNumerico1}})
            copyField(to, from);
        // Only a project on the sales header is carried over; the sales line's own project is not
        // consulted.
        if (!proyecto.isEmpty())
            lin.Proyecto->setAsString(proyecto);
        // Must follow the copies, since it works from the line's values and the header, and
        // precede Post so that the results are stored.
        lin.CalculateAmounts(&cab);
        lin.Post();
    }

    // Set before DoItemProcessed, so whoever is told of the finished item can already read it. A
    // sales note without lines also gets here, with just the header posted.
    NumeroCompra = numero;
    DoItemProcessed();
}

} // namespace talvo::purchases
