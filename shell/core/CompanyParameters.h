#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <array>
#include <climits>
#include <functional>
#include <memory>

#include "platform/core/Currency.h"
#include "shell/core/CompanyParameterDeclarations.h"
#include "shell/core/CompanyParameterList.h"

class QObject;
class QSettings;

// The company parameters of Empresa.Parametros (their lines and value forms
// are in CompanyParameterList.h): the accessor the document and tax code
// uses, and the loader that copies the open company's values into the
// session's company record, from which every area reads them.
namespace talvo {

class TdcEmpresa;
class TfwConnection;
class TfwCustomQueryMaker;
class TfwDataComponent;
struct TfwContext;

// The session's record of the open company.
struct TkvRegistroEmpresa {
    // Columns of the row.
    QString Nombre;
    QString NIF;
    quint8 Decimales = 0;
    QDate PeriodoProtegido; // null: no posting lock

    // Products and stock.
    QString AlmacenCentral;
    QString CarpetaImagenesProductos;
    bool AvisaStockNegativo = true;
    bool PermiteSalidaStockNegativo = true;
    QString TPVCharLectorOptico;
    QString EANPesoDigitosPrefijo;
    qint16 EANPesoCodigoLong = 0;
    qint16 EANPesoPesoLong = 0;
    qint16 EANPesoPesoPosDecimales = 0;
    bool ControlarProductosFitosanitarios = false;
    std::array<QString, 5> ProAtributoTitulo; // 1..4
    std::array<QString, 5> ProAtributoMascara; // 1..4
    QString ProLibreClave1Titulo, ProLibreClave2Titulo, ProLibreTexto1Titulo, ProLibreFecha1Titulo,
        ProLibreFecha2Titulo, ProLibreEntero1Titulo, ProLibreEntero2Titulo, ProLibreNumerico1Titulo;
    qint16 BaseCalculoTarifas = 0;
    bool TratarRAEEComoCoste = true;
    QChar SepSubCategorias = u':';

    // Purchases.
    bool ComprasActualizarTarifasProveedores = false;
    bool PedidosComprasGuardarHistorico = false;
    bool ComprasAvisarPedidosDuplicados = true;
    int CopiasPedidosCompras = 1;
    QString ProvLibreClave1Titulo, ProvLibreClave2Titulo, ProvLibreTexto1Titulo, ProvLibreTexto2Titulo,
        ProvLibreFecha1Titulo, ProvLibreEntero1Titulo, ProvLibreNumerico1Titulo;

    // Sales.
    int TPVClienteContado = 0;
    QString FormaPagoContado;
    QString TipoIRPF;
    bool VentasConIVAIncluido = false;
    bool PrecioVentaIVAIncluido = false;
    bool CalculoComisiones = false;
    bool AvisaLimiteCredito = true;
    bool PromocionesVentasActivas = false;
    bool PedidosVentasAutoRellenarCantEnviar = true;
    bool PedidosGuardarHistorico = false;
    bool OrdenCronologicoFacturasVentas = true;
    int SerieAbonos = 0;
    bool AutoContabilizarFacturasVentas = false;
    bool FacturacionAgrupaAlbaranesPorProyecto = true;
    bool EnlazarVentasConModuloCaja = false;
    Currency TPVImporteMaxSinNIF;
    quint8 TipoCalculoMArgen = 0;
    Currency MargenMinimo;
    bool AvisaMargenMinimo = true;
    bool PermiteMargenMinimo = true;
    bool PermiteVentaACosteZero = true;
    int CopiasPresupuestosVentas = 1;
    int CopiasPedidosVentas = 1;
    int CopiasAlbaranesVentas = 1;
    int CopiasFacturasVentas = 1;
    QString ClieLibreClave1Titulo, ClieLibreClave2Titulo, ClieLibreTexto1Titulo, ClieLibreTexto2Titulo,
        ClieLibreFecha1Titulo, ClieLibreEntero1Titulo, ClieLibreNumerico1Titulo;
    int SerieTPV = 0;
    bool VentasBuscarUltimoPrecioCliente = false;
    int VentasDiasBuscarUltimoPrecioCliente = 60;
    bool VentasSoloTarifaMinimaBuscarUltimoPrecioCliente = true;
    bool TPV_RepartoPedidosActivado = false;
    int SerieIVAExento = 0;
    int EmpresaIVAExento = 0;

    // Accounting.
    quint8 ContableNivelesPC = 5;
    quint8 ContableSubcuentasLong = 8;
    QString ContableGruposClientes = QStringLiteral("43;44");
    QString ContableGruposIVARepercutido = QStringLiteral("477");
    Currency ContableRepercutidoPorcIVA = Currency::fromRaw(21 * Currency::Scale);
    Currency ContableRepercutidoPorcRE;
    QString ContableCuentaIVARepercutidoCriterioCaja = QStringLiteral("47701001");
    QString ContableCuentaIVARepercutidoCobradoCriterioCaja = QStringLiteral("47700001");
    QString ContableGruposProveedores = QStringLiteral("40;41;173;523");
    QString ContableGruposIVASoportado = QStringLiteral("472");
    Currency ContableSoportadoPorcIVA = Currency::fromRaw(21 * Currency::Scale);
    Currency ContableSoportadoPorcRE;
    QString ContableGruposIRPF = QStringLiteral("4751");
    QString ContableCuentaIVASoportadoCriterioCaja = QStringLiteral("47201001");
    QString ContableCuentaIVASoportadoPagoCriterioCaja = QStringLiteral("47200001");
    QString ContableAnaliticaGrupos = QStringLiteral("6;7");
    bool ContableAnaliticaActivada = false;
    bool SII_Activo = false;
    QDate SII_FechaInicio;
    qint16 SII_DiasPlazoEnvioFacturas = 4;
    bool SIIModoPruebas = false; // the agency's test service

    // Portfolio.
    QString DiasPago;
    int DiasCirculante = 58;
    QString SEPA_Sufijo = QStringLiteral("000");
    QString Concepto_SEPA = QStringLiteral("FACTURA {NumeroDocumento} - VTO {FechaVencimiento}");

    // VAT, Intrastat, workshop, rental, glassworks.
    QString TipoIVA;
    bool RegimenCriterioIVACaja = false;
    bool IntrastatCompras = false;
    bool IntrastatVentas = false;
    quint8 OTTipo = 0;
    quint8 OTClave = 1;
    int OTSerie = 11;
    QString OTObjeto = QStringLiteral("Máquina"); // what work orders are about
    QString GrupoContableNegoTaller;
    QString GrupoContableNegoAlquiler;
    int AlquilerDtoCliente = 0;
    double RecargoEnergetico = 0;

    // System.
    QString CarpetaVinculos;
    QString GrupoContableProd;
    QString GrupoContableNego;
    std::array<QString, 27> SerieFmtDoc; // 1..26 = "A".."Z"
    QString FmtMoneda, FmtCantidad, FmtStocks, FmtPrecioCoste, FmtPrecioVenta, FmtDtos, FmtPorcImptos, FmtPorcComis,
        FmtMargen, FmtPeso, FmtVolumen, FmtEntero, FmtFlotante, FmtCotizacion;
    int ColorEscritorio = 0;
    QString CadenaConexionMecalux;

    // The text the record was loaded from and its company: what
    // TCompanyParameter<T> reads for the open company.
    TCompanyParameterList Parameters;
    int ParametersCompany = 0;

    // What the registered settings publishers (e-commerce, web shop) put here;
    // their owners give the names their meaning.
    QVariantMap PublishedSettings;
};

// The record of a company whose parameters text is empty: every declared
// default. A copy of a parameter in an area's settings starts from it.
const TkvRegistroEmpresa &DefaultCompanyRecord();

// The open company's record: empty until a company is opened. Written by the
// user-interface thread only; windows read it, logic reads CompanySettings.
const TkvRegistroEmpresa &kvRegistroEmpresaActiva();

// The settings of the company logic works for, shared and never changed
// once made. The session's open company gives the record opened with it
// (kvRegistroEmpresaActiva); any other company's record is read from its row
// on the connection that first asks for it and kept, per database and
// company, until a company row is written through TdcEmpresa (the parameter
// writers below use it) or ForgetCompanySettings. A company without a row
// has the declared defaults. Any thread may ask.
using TCompanySettings = std::shared_ptr<const TkvRegistroEmpresa>;
TCompanySettings CompanySettings(TfwConnection &connection, int company);
TCompanySettings CompanySettings(TfwConnection &connection, const TfwContext &context);
// The settings of the company a data component works for, read on its
// connection.
TCompanySettings CompanySettings(const TfwDataComponent &component);
// The settings of the company a report's query works for (the maker's
// CompanyNumber), read on its connection or, while it has none, the
// session's.
TCompanySettings CompanySettings(const TfwCustomQueryMaker &maker);
// Drops the kept records of other companies: after their rows were written
// by statements (a company's import, reset or deletion).
void ForgetCompanySettings();
// Empties the record (the program's end).
void ClearCompanySettings();

// Fills the record from the row `company` stands on, then the page-format
// constants of the company and the registered settings publishers.
void LoadCompanySettings(TdcEmpresa &company);
// The same for the current company's row read on `connection`; a missing row
// raises the data component's not-found error.
void ReloadCompanySettings(TfwConnection *connection);

// Names of the page-format constants the loader registers, in their order.
const QStringList &CompanyReportConstantNames();

// The loader's last step: each publisher copies the settings of its area into
// the record, in the order they were registered. Registering a name again
// replaces its publisher; an empty publisher removes it.
using TCompanySettingsPublisher = std::function<void(TkvRegistroEmpresa &record)>;
void RegisterCompanySettingsPublisher(const QString &name, TCompanySettingsPublisher publisher);
// Runs `publisher` on the open company's record now (an area's settings
// window after saving them).
void PublishCompanySettings(const TCompanySettingsPublisher &publisher);

// Whether the warehouse-system switch of the installation is on; the program
// puts the reader of its switches in the shell's services (none: off).
bool MecaluxIntegrationOn();

// The default folder of a company's linked files: "Vinculos/<company>" in the
// installation's writable data folder (the program's folder may be read-only).
QString DefaultLinksFolder(int company);

// The key older programs scrambled the certificate password with: the
// installation setting "Security/CertificatePasswordKey" (of `settings` or
// the program's own).
quint16 CertificatePasswordKey(const QSettings *settings = nullptr);

// The certificate password is a secret every workstation reads back. A
// password typed now is stored sealed with the installation's key
// (SharedSecretKey.h), bound to the parameter's name; a first one without
// any key makes it, and `notice` then says where it should go. An empty
// password stores nothing. Raises EfwException when the key cannot be had.
struct TStoredCertificatePassword {
    QString stored;
    QString notice;
};
TStoredCertificatePassword SealCertificatePassword(const QString &password, QSettings *settings = nullptr);
// The password of a stored value, sealed or scrambled as older programs
// stored it; empty when the value is damaged or sealed with a key this
// installation does not have.
QString OpenCertificatePassword(const QString &stored, QSettings *settings = nullptr);
// A parameters text without the certificate password, for copies that leave
// the installation (the company exports); a text without one is unchanged.
QString WithoutCertificatePassword(const QString &parametersText);

// One parameter of any company, read and written on `connection` (null: the
// session connection). A missing row reads as empty and is not written.
QString GetCompanyParameter(TfwConnection *connection, int company, const QString &name);
void SetCompanyParameter(TfwConnection *connection, int company, const QString &name, const QString &value);
// LiquidacionIVAHastaFecha as a date; null when missing.
QDate GetVATSettlementDate(TfwConnection *connection, int company);

// A snapshot of one company's parameters, read once when created. Save writes
// the snapshot back only if nobody changed the row since: a stale save fails
// with the data-set layer's row-changed error instead of overwriting.
class TkvParametrosEmpresa final {
public:
    // A null connection is the session's. A missing row raises the data
    // component's not-found error.
    TkvParametrosEmpresa(TfwConnection *connection, int company);
    ~TkvParametrosEmpresa();
    TkvParametrosEmpresa(const TkvParametrosEmpresa &) = delete;
    TkvParametrosEmpresa &operator=(const TkvParametrosEmpresa &) = delete;

    int Company() const { return m_company; }
    const TCompanyParameterList &Parameters() const { return m_list; }

    // Values with surrounding blanks removed.
    QString GetNombreFiscal() const;
    int GetTipoFiscal() const;
    QString GetPersonaFisicaNombre() const;
    QString GetPersonaFisicaApellido1() const;
    QString GetPersonaFisicaApellido2() const;
    QString GetDomicilioFiscal() const;
    QString GetPoblacion() const;
    QString GetCPostal() const;
    QString GetEstado() const;
    QString GetTelefono() const;
    QString GetEMail() const;
    QString GetWeb() const;
    QString GetPersonaContacto() const;
    QString GetCertificadoDigital() const;
    // The certificate password in clear, for the signer only; empty when
    // none is stored or it does not open (OpenCertificatePassword).
    QString GetCertificadoContrasenya() const;

    void SetPersonaContacto(const QString &text);
    // Refuses an empty list with "No hay parametros".
    void Save();

private:
    QString trimmedValue(const QString &name) const;

    std::unique_ptr<QObject> m_owner;
    TdcEmpresa *m_dc = nullptr;
    int m_company = 0;
    TCompanyParameterList m_list;
};

// The loader's copy of a parameter into the record member.
template<typename T> TCompanyRecordField LoadInto(T TkvRegistroEmpresa::*member)
{
    return [member](TkvRegistroEmpresa &record, const TCompanyParameterDeclaration &declaration, const QString &text) {
        record.*member = CompanyParameterAs<T>(declaration, text);
    };
}
// The same into one element of an array member.
template<typename T, std::size_t N>
TCompanyRecordField LoadInto(std::array<T, N> TkvRegistroEmpresa::*member, std::size_t index)
{
    return [member, index](TkvRegistroEmpresa &record, const TCompanyParameterDeclaration &declaration,
               const QString &text) { (record.*member)[index] = CompanyParameterAs<T>(declaration, text); };
}

// The typed reader of a declared parameter:
//     const TCompanyParameter<int> DiasCirculante {QStringLiteral("DiasCirculante")};
//     int days = DiasCirculante(*CompanySettings(connection, context)); // logic
//     int days = DiasCirculante();                     // a window: the open company
//     int other = DiasCirculante.Of(list, company);     // any company's text
template<typename T> class TCompanyParameter final {
public:
    explicit TCompanyParameter(QString key)
        : m_key(std::move(key))
    {
    }
    const QString &Key() const { return m_key; }

    // The value of the open company, as loaded (empty record: the default).
    T operator()() const { return (*this)(kvRegistroEmpresaActiva()); }
    // The value in a company's settings (CompanySettings).
    T operator()(const TkvRegistroEmpresa &settings) const
    {
        return Of(settings.Parameters, settings.ParametersCompany);
    }
    // The value in a company's parameters text.
    T Of(const TCompanyParameterList &list, int company) const
    {
        if (const TCompanyParameterDeclaration *declaration = FindCompanyParameter(m_key))
            return CompanyParameterAs<T>(*declaration, CompanyParameterText(*declaration, {list, company}));
        // An undeclared key reads its raw text with the type's empty default.
        return CompanyParameterAs<T>(TCompanyParameterDeclaration {.key = m_key}, list.Value(m_key));
    }

private:
    QString m_key;
};

} // namespace talvo
