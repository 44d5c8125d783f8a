#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// The vocabulary of the exchange with the warehouse system: the kinds of
// message (one per interface table), the operation codes, the receipt,
// shipment and priority texts, batch identifiers and the parameters of one
// run of the link.
namespace talvo::warehouse {

// A message kind names the interface table at its position of
// MensajeTablas(); position 0 is empty.
enum class TmxMensaje : std::uint8_t {
    mxmSinMensaje,
    mxmColaEntrada,
    mxmColaSalida,
    mxmEmpresa,
    mxmProducto,
    mxmUnidadMedida,
    mxmTransportista,
    mxmCliente,
    mxmProveedor,
    mxmPedidoCompra,
    mxmPedidoCompraLinea,
    mxmAlbaranCompra,
    mxmAlbaranVenta,
    mxmAlbaranVentaLinea,
    mxmMovimientoAlmacen,
    mxmMovimientoAlmacenLinea,
    mxmPalet,
    mxmPaletLinea,
    mxmError,
    mxmErrorDescripcion,
    mxmRecepcion,
    mxmRecepcionLinea,
    mxmRecepcionPedido,
    mxmRecepcionContenedores,
    mxmExpedicion,
    mxmExpedicionLinea,
    mxmExpedicionContenedores,
};
inline constexpr int MensajeCount = 27;

// The table names of the message kinds, by kind (27 entries).
const QStringList &MensajeTablas();
// The table of a kind ("ITM01" for mxmProducto; empty for mxmSinMensaje).
QString TablaMensaje(TmxMensaje mensaje);

// Column Operation, by index: 0 empty, 1 "C", 2 "U", 3 "D", 4 "S".
enum TmxOperacion : int { mxoNinguna = 0, mxoCrear = 1, mxoActualizar = 2, mxoBorrar = 3, mxoSincronizar = 4 };
const QStringList &OperacionTextos();

// Column RorType of ROR01.
enum class TmxTipoEntrada : std::uint8_t { mxteSinTipoEntrada, mxteDevolucion, mxteCompra, mxteMovimientoAlmacen };
const QStringList &RorTypeTextos();
QString RorTypeTexto(TmxTipoEntrada tipo);

// Column SorType of SOR01.
enum class TmxTipoSalida : std::uint8_t {
    mxtsSinTipoSalida,
    mxtsCliente,
    mxtsDevolucion,
    mxtsTransferencia,
    mxtsTransferenciaDirecta
};
const QStringList &SorTypeTextos();
QString SorTypeTexto(TmxTipoSalida tipo);

// Column Priority of SOR01.
enum class TmxPrioridad : std::uint8_t { mxpSinPrioridad, mxpUrgente, mxpAlta, mxpNormal, mxpBaja, mxpMuyBaja };
const QStringList &PriorityTextos();
QString PriorityTexto(TmxPrioridad prioridad);

// The document kinds written into CstAtt01 of SOR01 (and filtered in SOF01).
inline const QString DocumentoAlbaranVenta = QStringLiteral("Albaran venta");
inline const QString DocumentoTraspasoAlmacen = QStringLiteral("Traspaso almacen");
// Status of the inbound headers that are ready to be taken.
inline const QString EstadoCerrado = QStringLiteral("Closed");

// The lists the parameter window shows: send kinds (0 "Solo
// actualizaciones", 1 "Total") and modes (0 "Programado", 1 "Manual").
const QStringList &TiposEnvioTextos();
const QStringList &ModosTextos();

// A new batch identifier: the local date and time as "yyyyMMddHHmmsszzz"
// (17 digits, hours 00-23, milliseconds).
QString NewBatchId();
// The same for a given moment, in local time.
QString BatchIdAt(const class QDateTime &moment);

// The position of the first text of `texts` (positions 0 to `highest`)
// equal to `text`; -1 when none is.
int IndexOfText(const QStringList &texts, int highest, const QString &text);

// The parameters of one run of the link, passed by value from the
// parameter window to the run window.
struct TmxParametros {
    std::uint8_t TipoEnvio = 0; // 0 only changes since the last run, 1 everything
    std::uint8_t Modo = 0; // 0 repeat on a timer, 1 one run
    std::int32_t Intervalo = 0; // seconds between timed runs
    std::int32_t RegistrosLog = 0; // rows kept in the run window's list
    bool Productos = false;
    bool Empresas = false;
    bool Clientes = false;
    bool Proveedores = false;
    bool PedidosCompra = false;
    bool AlbaranesVenta = false;
    bool Expediciones = false;
    bool Recepciones = false;
    bool CierresPedidosCompra = false;
    bool Palets = false;
    bool MovimientosAlmacen = false;
    bool NotificarErrores = false;
    QString EmpresaMaestros;
    QString EmpresasCompras;
    QString EmpresasVentas;
    QString MarcaAlbaranesVenta;
    QString TiposProductos;
    QString TiposProductosCompra;
    QString AlmacenPrincipal;
    QString AlmacenCuarentena;
    QString TipoPaletTalvoEur1;
    QString TipoPaletTalvoEur2;
    QString Site;
    QString LogisticProfileEnvasado;
    QString LogisticProfileAcabado;
    QString ReceptionProfileEnvasado;
    QString ReceptionProfileAcabado;
    QString ShippingProfileEnvasado;
    QString ShippingProfileAcabado;
    QString EstadoCuarentena;
    QString TipoPaletMecaluxEur1;
    QString TipoPaletMecaluxEur2;
    QString Servidor;
    std::int32_t Puerto = 0;
    QString Usuario;
    QString Contrasena; // a secret: never logged
    QString Remitente;
    QString Destinatario; // addresses separated by ";"
};

} // namespace talvo::warehouse
