#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Currency.h"

// The EDI messages exchanged with retail customers through a folder that
// their translation service also reads and writes: invoices (CABFAC,
// LINFAC), despatch advices with their packaging (CABALB, LINALB, EMBALB)
// and invoice relations (CABREL, LINREL) written, orders (cabped, linped,
// obsped) read. Records are fixed width, one a line in windows-1252 ended by
// CR LF; each file's layout is one table in dmEDI.cpp.
//
// A send holds the lock file "salida.lck" in the folder while it writes, so
// two sends to one folder never mix their records. It formats every record
// first and refuses a value that does not fit its field before anything is
// written; it then appends file by file, lets the caller commit, and creates
// "salida.flg" last. Any failure up to the commit cuts every file back to
// its length before the send.
namespace talvo {

// The enumeration texts of the packaging tables' TipoEmbalaje and
// TipoCodigoEAN, index = code.
extern const QStringList EDIPackageTypes; // "Palet ISO", "Caja Cartón"
extern const QStringList EDIEANCodeTypes; // "EAN 128", "EAN-13"
constexpr qint16 kEDIPaletISO = 0;
constexpr qint16 kEDICajaCarton = 1;
constexpr qint16 kEDIEAN128 = 0;
constexpr qint16 kEDIEAN13 = 1;

// Commits the caller's transaction between the appending of a send's records
// and the creation of "salida.flg"; what it throws cuts the files back.
using TEDICommit = std::function<void()>;

// A collection that owns its items; Add gives a new item with its defaults.
template<class T> class TEDICollection final {
public:
    TEDICollection() = default;
    TEDICollection(const TEDICollection &) = delete;
    TEDICollection &operator=(const TEDICollection &) = delete;

    T &Add()
    {
        m_items.push_back(std::make_unique<T>());
        return *m_items.back();
    }
    T &Items(int index) { return *m_items.at(size_t(index)); }
    const T &Items(int index) const { return *m_items.at(size_t(index)); }
    int Count() const { return int(m_items.size()); }
    void Clear() { m_items.clear(); }

private:
    std::vector<std::unique_ptr<T>> m_items;
};

// One VAT row of an invoice header.
struct TEDIFacturaIVA {
    Currency Base;
    QString TipoImpuesto; // "VAT", "EXT"; empty for a row the invoice lacks
    Currency PorcIVA;
    Currency CuotaIVA;
};

// One receivable of an invoice header.
struct TEDIVencimiento {
    QDate FechaVto; // null: none
    Currency Importe;
};

// CABFAC: one invoice.
struct TEDIFacturaCab {
    QString NumFactura;
    QString EAN_PuntoOperacional; // written three times
    QString EAN_Comprador;
    QString Departamento;
    QString EAN_Receptor; // ship-to EDI_Recibe or the purchasing central's EAN
    QString EAN_Facturado; // written twice
    QString SuReferencia;
    QDate Fecha; // written twice
    QString TipoDocumento = QStringLiteral("380");
    QString CalificadorReferencia;
    QString ClienteNombre;
    QString ClienteDireccion;
    QString ClientePoblacion;
    QString ClienteCPostal;
    QString ClienteNIF;
    QString CodigoAbono;
    QString NumAlbaran;
    QString FacturaAbonada;
    QString FormaPagoEDI;
    QString Moneda = QStringLiteral("EUR");
    Currency ImporteBruto;
    Currency ImporteNeto;
    Currency CargoFinanciero;
    Currency DescuentoProntoPago;
    std::array<TEDIFacturaIVA, 6> IVA;
    Currency TotalBases;
    Currency TotalCuotas;
    Currency TotalFactura;
    std::array<TEDIVencimiento, 3> Vencimientos;
    QString IndicadorCargoDescuento;
    qint32 SecuenciaCargoDescuento = 0;
    QString CodigoCargoDescuento;
    Currency PorcCargoDescuento;
    Currency ImporteCargoDescuento;
    QString ProveedorNombre;
    QString ProveedorDireccion;
    QString ProveedorPoblacion;
    QString ProveedorCPostal;
    QString ProveedorNIF;
    QString ProveedorRegistroMercantil;
    QString EAN_CentralCompras;
    QString SuCodigoProveedor;
};

// LINFAC: one product line of an invoice's delivery notes. The discount
// indicators and codes, and the free quantity, follow from the rates and
// quantities when the line is written.
struct TEDIFacturaLin {
    QString NumFactura;
    qint32 NumLinea = 0; // numbered by the send
    QString EAN_Producto;
    QString CodigoClienteProducto;
    QString Producto;
    QString Descripcion;
    Currency CantAFacturar;
    Currency Cantidad;
    QString UnidadMedida;
    Currency PrecioVenta;
    Currency PrecioNeto;
    Currency IVA;
    Currency CuotaIVA;
    Currency DtoLinea1;
    Currency ImporteDtoLinea1;
    Currency DtoLinea2;
    Currency ImporteDtoLinea2;
    Currency DtoLinea3; // the line's third discount, or the customer's
    Currency ImporteDtoLinea3;
    Currency DtoCantidad;
    Currency ImporteDtoCantidad;
    Currency Importe;
    Currency IPV;
    QString SuReferencia;
    QString NumAlbaran;
    QString NumeroSerie;

    // CuotaIVA and the discount amounts from the rates: the gross amount
    // PrecioVenta x CantAFacturar at 2 decimals is reduced by each of the
    // three line discounts in turn; the quantity discount is taken on what is
    // left and reduces nothing.
    void CalculateAmounts();
};

// CABALB: one delivery note of a despatch advice.
struct TEDIAlbaranCab {
    qint32 Secuencia = 0; // 1, 2, ... within the send
    qint32 NumMensaje = 0; // numbered by the send
    qint32 NumExpedicion = 0;
    QString TipoDocumento = QStringLiteral("351");
    QString FuncionMensaje = QStringLiteral("9");
    QDate FechaMensaje;
    QDate FechaEntregaAprox;
    QDate FechaEntregaSolicitada;
    QString NumAlbaran;
    QDate FechaAlbaran;
    QString SuReferencia;
    QDate FechaPedido;
    QString EAN_EmisorMensajeMS; // written again as the supplier's EAN
    QString EAN_DestinoMensajeMR;
    QString EAN_QuienPideBY;
    QString Departamento;
    QString EAN_QuienRecibeMercanciaDP;
    Currency CantidadTotal;
    QString CodigoExpedicion = QStringLiteral("X7");
};

// LINALB: goods of one note line in one package.
struct TEDIAlbaranLin {
    qint32 Secuencia = 0; // of its note
    qint32 NumMensaje = 0; // numbered by the send
    qint32 NumEmbalaje = 0;
    qint32 NumLinea = 0; // numbered by the send
    QString EAN_Producto;
    QString Producto;
    QString CodigoClienteProducto;
    QString EAN_UnidadMedida;
    QString Descripcion;
    QString TipoUnidad = QStringLiteral("CU");
    Currency Cantidad;
    Currency CantPorEnvase;
    QString UnidadMedida;
    QDate FechaCaducidad;
    QString NumeroSerie;
    qint32 Linea = 0; // the delivery-note line; not written
};

// EMBALB: one package level of a note.
struct TEDIAlbaranEmbalajeLin {
    qint32 Secuencia = 0; // of its note
    qint32 NumMensaje = 0; // numbered by the send
    qint32 NumEmbalaje = 0;
    qint32 EmbalajePadre = 0; // 0: a top-level group
    qint32 Cantidad = 0;
    qint16 TipoCodigoEAN = kEDIEAN128;
    QString EAN; // empty: no identifier
    qint16 TipoEmbalaje = kEDIPaletISO;
    qint16 TipoEmbalajeInterior = kEDIPaletISO;
    qint32 CantidadInterior = 0;
};

using TEDIFacturaCabeceras = TEDICollection<TEDIFacturaCab>;
using TEDIFacturaLineas = TEDICollection<TEDIFacturaLin>;
using TEDIAlbaranCabeceras = TEDICollection<TEDIAlbaranCab>;
using TEDIAlbaranEmbalajes = TEDICollection<TEDIAlbaranEmbalajeLin>;
using TEDIAlbaranLineas = TEDICollection<TEDIAlbaranLin>;

// An invoice send: CABFAC and LINFAC.
class TEDIFacturas final {
public:
    TEDIFacturaCabeceras Cabeceras;
    TEDIFacturaLineas Lineas;

    void Clear();
    // Raises EStop without headers or folder, or when a value does not fit
    // its field; the text-file error when a file cannot be written.
    void WriteFiles(const QString &Folder, QString &WrittenFolder, const TEDICommit &Commit = {});
};

// A despatch advice: CABALB, LINALB and EMBALB, numbered on from the highest
// message number already in CABALB.
class TEDIAlbaranes final {
public:
    TEDIAlbaranCabeceras Cabeceras;
    TEDIAlbaranEmbalajes Embalajes;
    TEDIAlbaranLineas Lineas;

    void Clear();
    void WriteFiles(const QString &Folder, QString &WrittenFolder, const TEDICommit &Commit = {});
};

// LINREL: one invoice of a relation.
struct TEDIRelacionFacturasLin {
    qint32 NumMensaje = 0; // numbered by the send
    qint32 NumLinea = 0; // numbered by the send
    QString NumFactura;
    QDate FechaFactura;
    QDate FechaVto;
    QString EAN_PuntoOperacional;
    QString EAN_Facturado;
    QString EAN_Receptor;
    QString EAN_Comprador;
    Currency ImporteTotal;
    Currency ImporteNeto; // kept, written nowhere
    Currency ImporteDtos;
    Currency ImporteImpuestos;
};

// An invoice relation: the CABREL header's values and its LINREL lines.
class TEDIRelacionFacturas final {
public:
    TEDIRelacionFacturas();
    TEDIRelacionFacturas(const TEDIRelacionFacturas &) = delete;
    TEDIRelacionFacturas &operator=(const TEDIRelacionFacturas &) = delete;

    qint32 NumMensaje = 0; // numbered by the send
    qint32 NumRelacion = 0;
    QString TipoMensaje = QStringLiteral("RELFAC");
    QDate FechaRelacion; // today when made
    QDate PeriodoDesde;
    QDate PeriodoHasta;
    QString EAN_PuntoOperacional;
    QString EAN_CentralCompras;
    QString Moneda = QStringLiteral("EUR");
    QDate FechaVto;
    QString FormaPagoEDI;
    // Summed over the lines by the send.
    Currency ImporteTotal;
    Currency ImporteDescuentos;
    Currency ImporteImpuestos;

    TEDIRelacionFacturasLin &Add() { return m_lines.Add(); }
    TEDIRelacionFacturasLin &Items(int index) { return m_lines.Items(index); }
    int Count() const { return m_lines.Count(); }
    void Clear() { m_lines.Clear(); }
    // Refuses a period without start or end (an open-ended range) besides
    // the stops of the other sends.
    void WriteFiles(const QString &Folder, QString &WrittenFolder, const TEDICommit &Commit = {});

private:
    TEDICollection<TEDIRelacionFacturasLin> m_lines;
};

// linped: one line of an incoming order.
struct TEDIOrdersLin {
    QString Clave; // as read
    QString EAN;
    QString CodigoClienteProducto;
    QString Reservado82;
    QString Descripcion;
    Currency Cantidad;
    Currency CantidadGratuita;
    QString Reservado290;
    QString Reservado332;
    QString Reservado347;
    Currency Importe;
};

// cabped with its obsped observations and linped lines: one incoming order.
// The Reservado fields are read and used by nobody; they are named by their
// first column.
class TEDIOrdersCab final {
public:
    TEDIOrdersCab() = default;
    TEDIOrdersCab(const TEDIOrdersCab &) = delete;
    TEDIOrdersCab &operator=(const TEDIOrdersCab &) = delete;

    QString Clave; // columns 1-8 as read, blanks kept: the link to lines and observations
    QString TipoPedido;
    QString Reservado12;
    QString NumPedido;
    QDate FechaPedido;
    QDate FechaEntrega1;
    QDate FechaEntrega2;
    QDate FechaEntrega3;
    QString Reservado81;
    QString EAN_Emisor;
    QString EDI_Pide;
    QString EAN_AQuienSeFacturaIV;
    QString Departamento;
    QString EAN_ReceptorMercancia;
    QString Reservado249;
    QString Reservado359;
    QString Reservado517;
    Currency TotalPedido;
    QString Reservado951;
    QString EAN_DestinoMensajeMR;
    QString Observaciones; // the pieces joined by CR LF

    TEDIOrdersLin &Add() { return m_lines.Add(); }
    TEDIOrdersLin &Items(int index) { return m_lines.Items(index); }
    int Count() const { return m_lines.Count(); }
    // Empties the lines and the observations.
    void Clear();
    // Loads the order at 0-based Index of cabped.txt with its lines and
    // observations; false when the file holds fewer orders. Raises the
    // text-file error when a file cannot be read and ConvertError for an
    // impossible date.
    bool ReadOrder(const QString &Folder, int Index);

private:
    TEDICollection<TEDIOrdersLin> m_lines;
};

// The file `name` in `folder`, found without regard to letter case (the
// exact name first); the exact name in the folder when there is none.
QString EDIFindFile(const QString &folder, const QString &name);

// True when "salida.flg" is in the folder: the partner has not taken the last
// send yet. `Warning` then gets the text for the window to show (empty
// otherwise).
bool EDIOutputLocked(const QString &Folder, QString *Warning = nullptr);

// Width characters: "+" or "-", then the value rounded to Decimals and scaled
// by 10^Decimals as zero-filled digits (15 significant). A width below 1 gives
// an empty text; Decimals above 4 raise EfwException "Demasiados Decimales".
// A value with more digits gives a longer text, which a send refuses.
QString FormatEDINumber(int Width, int Decimals, Currency Value);
// A 15-character incoming amount, 12 integer digits and 3 decimals.
Currency EDIStrToCurr(const QString &Text);
// "yyyymmdd"; blank gives a null date, an impossible date raises ConvertError.
QDate EDIStrToDate(const QString &Text);
// "yyyymmdd" for a date after day 0, else empty.
QString EDIDateOrEmpty(const QDate &Date);

// The files and the layouts of their records, for the checks of the layouts.
enum class TEDIFile { CABFAC, LINFAC, CABALB, LINALB, EMBALB, CABREL, LINREL };
enum class TEDIFormat { X, Z, Z6Blanks, I, D, DOrBlank, N, Unit, Blanks };
struct TEDILayoutColumn {
    int Pos = 0; // first column, from 1
    int Len = 0;
    TEDIFormat Format = TEDIFormat::X;
    int Decimals = 0; // of an N field
    QString Source; // the member or rule it is written from; empty for fillers
};
QString EDIFileName(TEDIFile file);
QList<TEDILayoutColumn> EDILayout(TEDIFile file);

} // namespace talvo
