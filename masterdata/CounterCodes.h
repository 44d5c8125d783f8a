#pragma once

#include <QString>
#include <QStringList>

// The document codes of the counters (TdcContadores) and their names.
namespace talvo {

// The document codes of the counters, each named as DocumentCounterNames()
// names it (codes 0, 11, 12 and 19 are none).
enum TCounterCode : int {
    ccClientes = 1,
    ccProductos = 2,
    ccPresupuestoCompras = 3,
    ccPedidoCompras = 4,
    ccAlbaranCompras = 5,
    ccFacturaCompras = 6,
    ccPresupuestoVentas = 7,
    ccPedidoVentas = 8,
    ccAlbaranVentas = 9,
    ccFacturaVentas = 10,
    ccMovimientoEntradaSalida = 13,
    ccMovimientoRegularizacion = 14,
    ccMovimientoTraspaso = 15,
    ccRemesaCobros = 16,
    ccRemesaPagos = 17,
    ccProveedores = 18,
    ccOrdenProduccion = 20,
    ccEDIRelacionFacturas = 21,
    ccLoteProduccion = 22,
    ccLoteCompras = 23,
    ccAutoExpediente = 24,
    ccEmpleados = 25,
    ccDeposito = 26,
    ccProyecto = 27,
    ccEDISSCC = 28,
    ccMFSProducto = 29,
    ccMFSEntradas = 30,
    ccMFSSalidas = 31,
    ccMFSOrdenProduccion = 32,
    ccMFSPartida = 33,
    ccEANProducto = 34,
    ccProyectoCompra = 35,
    ccAlquilerTarifas = 36,
    ccAlquilerProductos = 37,
    ccAlquilerPresupuestos = 38,
    ccAlquilerPedidos = 39,
    ccAlquilerContratos = 40,
    ccOTExpediente = 41,
    ccOTOperacion = 42,
    ccOTOrden = 43,
    ccOTCita = 44,
    ccOTPresupuesto = 45,
    ccGDAExpediente = 46,
    ccPromocionVenta = 47,
    ccCaja = 48,
    ccCierreCaja = 49,
    ccReferenciaSEPA = 50,
};
// The names of the document codes 0..50 of the counters.
const QStringList &DocumentCounterNames();
// "[Pedido Ventas]", or "[Pedido Ventas Serie "B"]" for a series.
QString CounterDescription(int code, int series);

} // namespace talvo
