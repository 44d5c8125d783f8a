#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "taxlib/sii/SIISchema.h"

class QXmlStreamReader;
class QXmlStreamWriter;

// The elements of the SII schema set that the SII services build and read,
// one model shared by the ports. A field bears its
// element's name; an optional element is a std::optional, written only when
// set and set when read (its "specified" flag); a required enumeration left
// alone is its first member. Amounts, rates, dates and time stamps travel as
// the schema's text. Writing puts every element in the namespace of the
// schema file that declares it and the children in the schema's order;
// reading goes by name and namespace and skips what it does not know.

namespace talvo::sii {

// An element of an answer, read whole: the readers below look children up
// by namespace and name.
struct TXmlElement {
    QString ns;
    QString name;
    QString text;
    std::vector<TXmlElement> children;

    const TXmlElement *Child(const QString &childNs, const char *childName) const;
    std::vector<const TXmlElement *> Children(const QString &childNs, const char *childName) const;
};
// Reads the element the reader stands on (its start) up to its end.
TXmlElement ReadElement(QXmlStreamReader &reader);

struct PersonaFisicaJuridicaESType {
    QString NombreRazon;
    QString NIF;
};

struct IDOtroType {
    std::optional<CountryType2> CodigoPais;
    PersonaFisicaJuridicaIDTypeType IDType {};
    QString ID;
};

// The issuer inside every invoice identity: NombreRazon where the type has
// it, then NIF or IDOtro (a choice: NIF wins when both are set).
struct IDEmisorFacturaType {
    std::optional<QString> NombreRazon;
    std::optional<QString> NIF;
    std::optional<IDOtroType> IDOtro;
};

// IDFacturaExpedidaType, IDFacturaExpedidaBCType, IDFacturaRecibidaType and
// IDFacturaRecibidaNombreBCType: the issuer, the number, the summary's last
// number where the type has it, the issue date.
struct IDFacturaType {
    IDEmisorFacturaType IDEmisorFactura;
    QString NumSerieFacturaEmisor;
    std::optional<QString> NumSerieFacturaEmisorResumenFin;
    QString FechaExpedicionFacturaEmisor;
};

struct PeriodoLiquidacionType {
    QString Ejercicio;
    TipoPeriodoType Periodo {};
};

// PersonaFisicaJuridicaType (and the query's ContraparteConsultaType).
struct PersonaFisicaJuridicaType {
    QString NombreRazon;
    std::optional<QString> NIF;
    std::optional<IDOtroType> IDOtro;
};

struct DesgloseRectificacionType {
    QString BaseRectificada;
    QString CuotaRectificada;
};

// DetalleIVAEmitidaType, DetalleIVAEmitidaPrestacionType,
// DetalleIVARecibidaType and DetalleIVARecibida2Type: the same sequence, the
// quota named CuotaRepercutida (issued) or CuotaSoportada (received).
struct DetalleIVA {
    std::optional<QString> TipoImpositivo;
    QString BaseImponible;
    std::optional<QString> CuotaRepercutida;
    std::optional<QString> CuotaSoportada;
    std::optional<QString> TipoRecargoEquivalencia;
    std::optional<QString> CuotaRecargoEquivalencia;
};

struct DetalleExentaType {
    std::optional<CausaExencionType> CausaExencion;
    QString BaseImponible;
};

struct NoExentaType {
    TipoOperacionSujetaNoExentaType TipoNoExenta {};
    std::vector<DetalleIVA> DesgloseIVA; // items DetalleIVA
};

// SujetaType and SujetaPrestacionType.
struct SujetaType {
    std::optional<std::vector<DetalleExentaType>> Exenta; // items DetalleExenta
    std::optional<NoExentaType> NoExenta;
};

// TipoSinDesgloseType and TipoSinDesglosePrestacionType (NoSujeta is never
// built or read).
struct TipoSinDesgloseType {
    std::optional<SujetaType> Sujeta;
};

struct TipoConDesgloseType {
    std::optional<TipoSinDesgloseType> PrestacionServicios;
    std::optional<TipoSinDesgloseType> Entrega;
};

// A choice: DesgloseFactura wins when both are set.
struct TipoDesgloseType {
    std::optional<TipoSinDesgloseType> DesgloseFactura;
    std::optional<TipoConDesgloseType> DesgloseTipoOperacion;
};

struct DesgloseFacturaRecibidasType {
    std::optional<std::vector<DetalleIVA>> InversionSujetoPasivo; // items DetalleIVA
    std::optional<std::vector<DetalleIVA>> DesgloseIVA; // items DetalleIVA
};

// The elements of FacturaType both invoice kinds share.
struct FacturaType {
    ClaveTipoFacturaType TipoFactura {};
    std::optional<ClaveTipoRectificativaType> TipoRectificativa;
    std::optional<DesgloseRectificacionType> ImporteRectificacion;
    std::optional<QString> FechaOperacion;
    IdOperacionesTrascendenciaTributariaType ClaveRegimenEspecialOTrascendencia {};
    std::optional<QString> ImporteTotal;
    QString DescripcionOperacion;
    std::optional<QString> RefExterna;
};

// FacturaExpedidaType (request) and FacturaRespuestaExpedidaType (query answer).
struct FacturaExpedidaType : FacturaType {
    std::optional<PersonaFisicaJuridicaType> Contraparte;
    TipoDesgloseType TipoDesglose;
};

// FacturaRecibidaType (request) and FacturaRespuestaRecibidaType (query answer).
struct FacturaRecibidaType : FacturaType {
    DesgloseFacturaRecibidasType DesgloseFactura;
    PersonaFisicaJuridicaType Contraparte;
    QString FechaRegContable;
    QString CuotaDeducible;
};

// ---- Requests ---------------------------------------------------------------

// CabeceraSii (with TipoComunicacion), CabeceraSiiBaja and CabeceraConsultaSii
// (without it).
struct CabeceraType {
    VersionSiiType IDVersionSii {};
    PersonaFisicaJuridicaESType Titular;
    ClaveTipoComunicacionType TipoComunicacion {};
};

struct LRfacturasEmitidasType {
    PeriodoLiquidacionType PeriodoLiquidacion;
    IDFacturaType IDFactura;
    FacturaExpedidaType FacturaExpedida;
};

struct LRFacturasRecibidasType {
    PeriodoLiquidacionType PeriodoLiquidacion;
    IDFacturaType IDFactura;
    FacturaRecibidaType FacturaRecibida;
};

// LRBajaExpedidasType and LRBajaRecibidasType.
struct LRBajaType {
    PeriodoLiquidacionType PeriodoLiquidacion;
    IDFacturaType IDFactura;
    std::optional<QString> RefExterna;
};

struct SuministroLRFacturasEmitidas {
    CabeceraType Cabecera;
    std::vector<LRfacturasEmitidasType> RegistroLRFacturasEmitidas;
    void Write(QXmlStreamWriter &writer) const;
};

struct SuministroLRFacturasRecibidas {
    CabeceraType Cabecera;
    std::vector<LRFacturasRecibidasType> RegistroLRFacturasRecibidas;
    void Write(QXmlStreamWriter &writer) const;
};

struct BajaLRFacturasEmitidas {
    CabeceraType Cabecera;
    std::vector<LRBajaType> RegistroLRBajaExpedidas;
    void Write(QXmlStreamWriter &writer) const;
};

struct BajaLRFacturasRecibidas {
    CabeceraType Cabecera;
    std::vector<LRBajaType> RegistroLRBajaRecibidas;
    void Write(QXmlStreamWriter &writer) const;
};

// LRFiltroEmitidasType and LRFiltroRecibidasType as the services send them.
struct FiltroConsultaType {
    PeriodoLiquidacionType PeriodoLiquidacion;
    std::optional<IDFacturaType> ClavePaginacion;
};

struct ConsultaLRFacturasEmitidas {
    CabeceraType Cabecera;
    FiltroConsultaType FiltroConsulta;
    void Write(QXmlStreamWriter &writer) const;
};

struct ConsultaLRFacturasRecibidas {
    CabeceraType Cabecera;
    FiltroConsultaType FiltroConsulta;
    void Write(QXmlStreamWriter &writer) const;
};

// ---- Cash collections (port SuministroOpTrascendTribu) ----------------------

// LRCobrosMetalicoType (with ImporteTotal) and LRBajaCobrosMetalicoType
// (without it).
struct LRCobrosMetalicoType {
    PeriodoLiquidacionType PeriodoLiquidacion;
    PersonaFisicaJuridicaType Contraparte;
    QString ImporteTotal;
};

struct SuministroLRCobrosMetalico {
    CabeceraType Cabecera;
    std::vector<LRCobrosMetalicoType> RegistroLRCobrosMetalico;
    void Write(QXmlStreamWriter &writer) const;
};

struct BajaLRCobrosMetalico {
    CabeceraType Cabecera;
    std::vector<LRCobrosMetalicoType> RegistroLRBajaCobrosMetalico; // ImporteTotal not written
    void Write(QXmlStreamWriter &writer) const;
};

// LRFiltroCobrosMetalicoType as the service sends it: the period, then the
// paging key's counterpart (ClavePaginacion/Contraparte).
struct FiltroCobrosMetalicoType {
    PeriodoLiquidacionType PeriodoLiquidacion;
    std::optional<PersonaFisicaJuridicaType> ClavePaginacion;
};

struct ConsultaLRCobrosMetalico {
    CabeceraType Cabecera;
    FiltroCobrosMetalicoType FiltroConsulta;
    void Write(QXmlStreamWriter &writer) const;
};

// ---- Payments and collections of invoices (ports SuministroPagosRecibidas
// and SuministroCobrosEmitidas) -------------------------------------------------

struct DatosPagoCobroType {
    QString Fecha;
    QString Importe;
    MedioPagoType Medio {};
    std::optional<QString> Cuenta_O_Medio;
};

// LRPagosEmitidasType (items Pagos/Pago) and LRCobrosEmitidasType (items
// Cobros/Cobro); IDFacturaRecibidaNombreBCType or IDFacturaExpedidaBCType.
struct LRPagosCobrosType {
    IDFacturaType IDFactura;
    std::vector<DatosPagoCobroType> Items;
};

struct SuministroLRPagosRecibidas {
    CabeceraType Cabecera; // no TipoComunicacion
    std::vector<LRPagosCobrosType> RegistroLRPagos;
    void Write(QXmlStreamWriter &writer) const;
};

struct SuministroLRCobrosEmitidas {
    CabeceraType Cabecera; // no TipoComunicacion
    std::vector<LRPagosCobrosType> RegistroLRCobros;
    void Write(QXmlStreamWriter &writer) const;
};

// LRFiltroPagosType and LRFiltroCobrosType: the key is the schema's double,
// written as text with a point.
struct FiltroPagosCobrosType {
    IDFacturaType IDFactura;
    std::optional<QString> ClavePaginacion;
};

struct ConsultaPagos {
    CabeceraType Cabecera;
    FiltroPagosCobrosType FiltroConsultaPagos;
    void Write(QXmlStreamWriter &writer) const;
};

struct ConsultaCobros {
    CabeceraType Cabecera;
    FiltroPagosCobrosType FiltroConsultaCobros;
    void Write(QXmlStreamWriter &writer) const;
};

// ---- Answers ----------------------------------------------------------------

// DatosPresentacionType and DatosPresentacion2Type.
struct DatosPresentacionType {
    QString NIFPresentador;
    QString TimestampPresentacion;
    std::optional<QString> CSV;
};

// RespuestaExpedidaType, RespuestaRecibidaType and their cancellation twins.
struct RespuestaLineaType {
    IDFacturaType IDFactura;
    std::optional<QString> RefExterna;
    EstadoRegistroType EstadoRegistro {};
    std::optional<qint64> CodigoErrorRegistro;
    std::optional<QString> DescripcionErrorRegistro;
    std::optional<QString> CSV;
};

// RespuestaLRFacturasEmitidas, RespuestaLRBajaFacturasEmitidas and the
// received twins: the root's name is checked by Read.
struct RespuestaLRFacturas {
    std::optional<QString> CSV;
    std::optional<DatosPresentacionType> DatosPresentacion;
    EstadoEnvioType EstadoEnvio {};
    std::vector<RespuestaLineaType> RespuestaLinea;
    static RespuestaLRFacturas Read(const TXmlElement &root, const char *rootName);
};

struct EstadoFacturaType {
    std::optional<EstadoCuadreType> EstadoCuadre;
    QString TimestampUltimaModificacion;
    EstadoRegistroSIIType EstadoRegistro {};
    std::optional<qint64> CodigoErrorRegistro;
    std::optional<QString> DescripcionErrorRegistro;
};

struct RegistroRespuestaConsultaEmitidasType {
    IDFacturaType IDFactura;
    FacturaExpedidaType DatosFacturaEmitida;
    DatosPresentacionType DatosPresentacion;
    EstadoFacturaType EstadoFactura;
};

struct RegistroRespuestaConsultaRecibidasType {
    IDFacturaType IDFactura;
    FacturaRecibidaType DatosFacturaRecibida;
    DatosPresentacionType DatosPresentacion;
    EstadoFacturaType EstadoFactura;
};

struct RespuestaConsultaLRFacturasEmitidas {
    PeriodoLiquidacionType PeriodoLiquidacion;
    IndicadorPaginacionType IndicadorPaginacion {};
    ResultadoConsultaType ResultadoConsulta {};
    std::vector<RegistroRespuestaConsultaEmitidasType> RegistroRespuestaConsultaLRFacturasEmitidas;
    static RespuestaConsultaLRFacturasEmitidas Read(const TXmlElement &root);
};

struct RespuestaConsultaLRFacturasRecibidas {
    PeriodoLiquidacionType PeriodoLiquidacion;
    IndicadorPaginacionType IndicadorPaginacion {};
    ResultadoConsultaType ResultadoConsulta {};
    std::vector<RegistroRespuestaConsultaRecibidasType> RegistroRespuestaConsultaLRFacturasRecibidas;
    static RespuestaConsultaLRFacturasRecibidas Read(const TXmlElement &root);
};

// RespuestaMetalicoType and RespuestaMetalicoBajaType.
struct RespuestaMetalicoType {
    PeriodoLiquidacionType PeriodoLiquidacion;
    PersonaFisicaJuridicaType Contraparte;
    EstadoRegistroType EstadoRegistro {};
    std::optional<qint64> CodigoErrorRegistro;
    std::optional<QString> DescripcionErrorRegistro;
    std::optional<QString> CSV;
};

// RespuestaLRCobrosMetalico and RespuestaLRBajaCobrosMetalico: the root's
// name is checked by Read.
struct RespuestaLRCobrosMetalico {
    std::optional<QString> CSV;
    std::optional<DatosPresentacionType> DatosPresentacion;
    EstadoEnvioType EstadoEnvio {};
    std::vector<RespuestaMetalicoType> RespuestaLinea;
    static RespuestaLRCobrosMetalico Read(const TXmlElement &root, const char *rootName);
};

struct RegistroRespuestaConsultaCobrosMetalicoType {
    PersonaFisicaJuridicaType Contraparte; // DatosCobroMetalico/Contraparte
    QString ImporteTotal; // DatosCobroMetalico/ImporteTotal
    DatosPresentacionType DatosPresentacion;
    EstadoFacturaType EstadoCobroMetalico;
};

struct RespuestaConsultaLRCobrosMetalico {
    PeriodoLiquidacionType PeriodoLiquidacion;
    IndicadorPaginacionType IndicadorPaginacion {};
    ResultadoConsultaType ResultadoConsulta {};
    std::vector<RegistroRespuestaConsultaCobrosMetalicoType> RegistroRespuestaConsultaLRCobrosMetalico;
    static RespuestaConsultaLRCobrosMetalico Read(const TXmlElement &root);
};

// RegistroRespuestaConsultaPagosType (DatosPago) and
// RegistroRespuestaConsultaCobrosType (DatosCobro).
struct RegistroRespuestaConsultaPagoCobroType {
    DatosPagoCobroType Datos;
    DatosPresentacionType DatosPresentacion;
};

// RespuestaConsultaPagos and RespuestaConsultaCobros (the answers of the
// sends are RespuestaLRFacturas read under their own root names).
struct RespuestaConsultaPagosCobros {
    IndicadorPaginacionType IndicadorPaginacion {};
    ResultadoConsultaType ResultadoConsulta {};
    std::vector<RegistroRespuestaConsultaPagoCobroType> Registros;
    std::optional<QString> ClavePaginacion;
    static RespuestaConsultaPagosCobros Read(const TXmlElement &root, bool pagos);
};

} // namespace talvo::sii
