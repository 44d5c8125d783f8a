#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <memory>

#include "framework/data/fwDataComponent.h"
#include "masterdata/Parties.h"
#include "framework/data/fwLookUpDeclaration.h"

// Customers (prospects of the CRM have negative codes) and their companion
// tables: ship-to addresses, bank accounts with their SEPA mandates,
// categories, notes, links and contacts. Every table is per company.
namespace talvo {

class TfwConnection;

// The text of a phone type (TTelefono3); "Teléfono ?" outside 0..12.
QString PhoneTypeName(int index);
// The texts of the phone types 0..12, in order.
QStringList PhoneTypeNames();

// The e-commerce platform's customer job. The e-commerce area registers it;
// until then the link counts as not configured and nothing is pushed.
class ICustomerECommerceLink {
public:
    virtual ~ICustomerECommerceLink();
    // The platform's database name is set.
    virtual bool Configured() const = 0;
    // OnLineClientes: customers' changes go to the platform at once.
    virtual bool OnLine() const = 0;
    virtual void SaveCustomer(TfwConnection *connection, int codigo) = 0;
    // Asks the user first when `ask`.
    virtual void DeleteCustomer(TfwConnection *connection, int codigo, bool ask) = 0;
};
// The installed link (TMasterDataServices::customerECommerceLink); null: none.
std::shared_ptr<ICustomerECommerceLink> CustomerECommerceLink();
bool CustomerECommerceConfigured();
bool CustomerECommerceOnLine();

// The installation switch ClientesPaisZonaPorDefecto (on unless the
// installation turns it off); a test may give its own value
// (TMasterDataServices::clientesPaisZonaPorDefecto).
bool ClientesPaisZonaPorDefecto();

// The date the customer rules take as today: the system's, unless a test
// gives its own (TMasterDataServices::customerToday).
QDate CustomerToday();

// Pushes the customer to the platform; a failure is told as a warning
// through the master data's ask (TMasterDataServices::ask) and the local
// change stays.
void SaveCustomerToECommerce(TfwConnection *connection, int codigo);
void DeleteCustomerFromECommerce(TfwConnection *connection, int codigo);

class TdcClientes : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcClientes(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwIntegerField *Codigo = nullptr;
    TfwStringField *Nombre = nullptr;
    TfwStringField *NombreFiscal = nullptr;
    TfwStringField *Alias = nullptr;
    TfwStringField *Responsable = nullptr;
    TfwSmallintField *Estatus = nullptr;
    TfwIntegerField *FacturarA = nullptr;
    TfwStringField *Categoria = nullptr;
    TfwStringField *Actividad = nullptr;
    TfwStringField *CuentaContable = nullptr;
    TfwStringField *NIF = nullptr;
    TfwStringField *DirFiscal1 = nullptr;
    TfwStringField *DirFiscal2 = nullptr;
    TfwStringField *Poblacion = nullptr;
    TfwStringField *CPostal = nullptr;
    TfwStringField *Estado = nullptr;
    TfwStringField *Pais = nullptr;
    TfwStringField *DireccionPostal = nullptr;
    TfwStringField *Idioma = nullptr;
    TfwStringField *DirEnvio = nullptr;
    TfwStringField *CtaPago = nullptr;
    TfwStringField *Telefono1 = nullptr;
    TfwStringField *Telefono2 = nullptr;
    TfwStringField *Telefono3 = nullptr;
    TfwSmallintField *TTelefono3 = nullptr;
    TfwStringField *Fax = nullptr;
    TfwStringField *EMail1 = nullptr;
    TfwStringField *EMail2 = nullptr;
    TfwStringField *PaginaWeb = nullptr;
    TfwStringField *MensajeAviso = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwStringField *FormaPago = nullptr;
    TfwSmallintField *RegimenIVA = nullptr;
    TfwSmallintField *DiaPago1 = nullptr;
    TfwSmallintField *DiaPago2 = nullptr;
    TfwSmallintField *DiaPago3 = nullptr;
    TfwBCDField *LimiteCredito = nullptr;
    TfwStringField *CodigoCYC = nullptr;
    TfwStringField *Vendedor = nullptr;
    TfwStringField *Tarifa = nullptr;
    TfwStringField *GrupoContable = nullptr;
    TfwBCDField *Dto = nullptr;
    TfwSmallintField *TipoFra = nullptr;
    TfwSmallintField *AgruparAlbaranes = nullptr;
    TfwSmallintField *CopiasALb = nullptr;
    TfwSmallintField *CopiasFra = nullptr;
    TfwStringField *FormatoDocumentos = nullptr;
    TfwStringField *Transportista = nullptr;
    TfwStringField *Portes = nullptr;
    TfwStringField *IncotermsCodigo = nullptr;
    TfwStringField *IncotermsPoblacion = nullptr;
    TfwStringField *IntrastatNaturaleza = nullptr;
    TfwStringField *IntrastatModoTransporte = nullptr;
    TfwStringField *IntrastatPuerto = nullptr;
    TfwStringField *Ruta = nullptr;
    TfwIntegerField *OrdenReparto = nullptr;
    TfwStringField *HorarioReparto = nullptr;
    TfwStringField *Zona = nullptr;
    TfwStringField *Vacaciones = nullptr;
    TfwSmallintField *Prorroga = nullptr;
    TfwSmallintField *Serie = nullptr;
    TfwDateTimeField *Aniversario = nullptr;
    TfwStringField *Moneda = nullptr;
    TfwSmallintField *Bloqueado = nullptr;
    TfwSmallintField *PermiteDtoCant = nullptr;
    TfwSmallintField *PermiteDtoCategoria = nullptr;
    TfwSmallintField *PermiteComision = nullptr;
    TfwStringField *AlmacenTPV = nullptr;
    TfwSmallintField *EnviarATPV = nullptr;
    TfwStringField *SuCodigo = nullptr;
    TfwSmallintField *ValorarAlbaran = nullptr;
    TfwStringField *CentralCompras = nullptr;
    TfwStringField *EDI_Pide = nullptr;
    TfwStringField *EDI_Recibe = nullptr;
    TfwStringField *EDI_Factura = nullptr;
    TfwStringField *PartidaContable = nullptr;
    TfwStringField *Contrasenya = nullptr;
    TfwStringField *TextoFijoEnDocumentos = nullptr;
    TfwStringField *TipoIRPF = nullptr;
    TfwSmallintField *TipoNIF = nullptr;
    TfwSmallintField *TipoFiscal = nullptr;
    TfwSmallintField *TipoResidenciaFiscal = nullptr;
    TfwSmallintField *eFacturaTipo = nullptr;
    TfwStringField *eFacturaCAFiscal = nullptr;
    TfwStringField *eFacturaCAReceptor = nullptr;
    TfwStringField *eFacturaCAPagador = nullptr;
    TfwStringField *eFacturaCAComprador = nullptr;
    TfwStringField *PersonaFisicaNombre = nullptr;
    TfwStringField *PersonaFisicaApellido1 = nullptr;
    TfwStringField *PersonaFisicaApellido2 = nullptr;
    TfwSmallintField *TipoCarnetManipulador = nullptr;
    TfwStringField *NoCarnetManipulador = nullptr;
    TfwFloatField *RecargoEnergetico = nullptr;
    TfwSmallintField *AplicarIPV = nullptr;
    TfwSmallintField *RGPD_RD_AutorizaTratamiento = nullptr;
    TfwDateTimeField *RGPD_RD_AutorizaTratamientoFecha = nullptr;
    TfwSmallintField *RGPD_RD_EnvioPublicidad = nullptr;
    TfwDateTimeField *RGPD_RD_EnvioPublicidadFecha = nullptr;
    TfwSmallintField *RGPD_RD_CesionDatos = nullptr;
    TfwDateTimeField *RGPD_RD_CesionDatosFecha = nullptr;
    TfwSmallintField *RGPD_RD_TransferenciasInternacionales = nullptr;
    TfwDateTimeField *RGPD_RD_TransferenciasInternacionalesFecha = nullptr;
    TfwStringField *RGPD_RD_Comentario = nullptr;
    TfwDateTimeField *RGPD_RD_FechaSolicitud = nullptr;
    TfwDateTimeField *RGPD_RD_FechaRecepcionSolicitud = nullptr;
    TfwStringField *RGPD_DS_Motivo = nullptr;
    TfwDateTimeField *RGPD_DS_FechaRecepcion = nullptr;
    TfwDateTimeField *RGPD_DS_FechaActivacion = nullptr;
    TfwIntegerField *eCommerceId = nullptr;
    TfwSmallintField *Operador = nullptr;
    TfwDateTimeField *FechaAlta = nullptr;
    TfwDateTimeField *Actualizado = nullptr;
    TfwStringField *LibreClave1 = nullptr;
    TfwStringField *LibreClave2 = nullptr;
    TfwStringField *LibreTexto1 = nullptr;
    TfwStringField *LibreTexto2 = nullptr;
    TfwDateTimeField *LibreFecha1 = nullptr;
    TfwIntegerField *LibreEntero1 = nullptr;
    TfwBCDField *LibreNumerico1 = nullptr;

    bool ProspectMode() const { return m_prospectMode; }
    void SetProspectMode(bool value);
    // The range a window checks a typed code against (0..0: none).
    qint64 CodigoMinValue = 0;
    qint64 CodigoMaxValue = 2147483647;
    // Set by the customer card: its changes reach the e-commerce platform.
    bool SyncToECommerce = false;
    // The e-commerce job sets KeepUpdateStamp: rows from the platform keep its stamp.

    // First (0), prior (1), next (2) or last (3) customer by code.
    bool NavigateRecord(int direction) override;
    // CuentaContable from Codigo: a short code goes under the first customer
    // account group; a code as long as a sub-account is the account itself.
    void DeriveAccountFromCode();
    // Vacaciones ("ddmmddmm") within the current year.
    bool IsHolidayPeriodValid() const;
    // Before the customer goes on a document: blocked, withdrawn and warning
    // checks, each of which may abandon the operation silently (EAbort).
    void CheckUseInDocument();
    void GetPostalAddressText(QString &text) const;
    void GetFiscalAddressText(QString &text) const;
    void EditMensajeAviso();
    void EditComentario();

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    void DataBeforePost() override;
    void Validate() override;
    void DataAfterPost() override;
    void DataBeforeDelete() override;
    void DataAfterDelete() override;

private:
    void checkConsent(TfwSmallintField *answer, TfwDateTimeField *date);

    bool m_prospectMode = false;
    int m_deletedCode = 0;
};

class TdcClientesDirEnvio : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcClientesDirEnvio(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwIntegerField *Cliente = nullptr;
    TfwStringField *Codigo = nullptr;
    TfwStringField *Nombre = nullptr;
    TfwStringField *Responsable = nullptr;
    TfwStringField *Direccion1 = nullptr;
    TfwStringField *Direccion2 = nullptr;
    TfwStringField *Poblacion = nullptr;
    TfwStringField *CPostal = nullptr;
    TfwStringField *Estado = nullptr;
    TfwStringField *Pais = nullptr;
    TfwStringField *Telefono1 = nullptr;
    TfwStringField *Telefono2 = nullptr;
    TfwStringField *Telefono3 = nullptr;
    TfwSmallintField *TTelefono3 = nullptr;
    TfwStringField *Fax = nullptr;
    TfwStringField *EMail1 = nullptr;
    TfwStringField *EMail2 = nullptr;
    TfwStringField *Transportista = nullptr;
    TfwStringField *Portes = nullptr;
    TfwStringField *IncotermsCodigo = nullptr;
    TfwStringField *IncotermsPoblacion = nullptr;
    TfwStringField *IntrastatNaturaleza = nullptr;
    TfwStringField *IntrastatModoTransporte = nullptr;
    TfwStringField *IntrastatPuerto = nullptr;
    TfwStringField *Ruta = nullptr;
    TfwStringField *HorarioReparto = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwStringField *EDI_Pide = nullptr;
    TfwStringField *EDI_Recibe = nullptr;
    TfwStringField *EDI_Factura = nullptr;
    TfwSmallintField *Operador = nullptr;
    TfwDateTimeField *Actualizado = nullptr;

    // Set by the windows that edit a customer's addresses.
    bool SyncToECommerce = false;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    void DataAfterPost() override;
    void DataBeforeDelete() override;
    void DataAfterDelete() override;

private:
    // The platform's address is the customer's address "1".
    void resendCustomer(const QString &code, int customer);

    QString m_deletedCode;
    int m_deletedCustomer = 0;
};

class TdcClientesCtaPago : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcClientesCtaPago(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwIntegerField *Cliente = nullptr;
    TfwStringField *Codigo = nullptr;
    TfwStringField *IBAN = nullptr;
    TfwStringField *NumeroCuenta = nullptr;
    TfwStringField *Swift = nullptr;
    TfwSmallintField *SEPA_TipoMandato = nullptr;
    TfwStringField *SEPA_ReferenciaMandato = nullptr;
    TfwDateTimeField *SEPA_FechaFirmaMandato = nullptr;
    TfwSmallintField *SEPA_TipoPago = nullptr;
    TfwDateTimeField *SEPA_FechaCaducidadMandato = nullptr;
    TfwStringField *SEPA_Sufijo = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwIntegerField *ContadorUsada = nullptr;
    TfwSmallintField *Cancelada = nullptr;
    TfwDateTimeField *Actualizado = nullptr;
    TfwSmallintField *Operador = nullptr;

    static bool CheckIBAN(const QString &text);

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    void DataBeforePost() override;
};

class TdcClientesCategorias final : public TdcPartyCategorias {
    Q_OBJECT
public:
    explicit TdcClientesCategorias(QObject *owner)
        : TdcPartyCategorias(
            owner, {.table = "ClientesCategorias", .caption = "Categorias de Clientes", .keys = "Codigo"}, 0)
    {
    }
};

class TdcClientesNotas final : public TdcPartyNotas {
    Q_OBJECT
public:
    explicit TdcClientesNotas(QObject *owner)
        : TdcPartyNotas(
            owner, {.table = "ClientesNotas", .caption = "Notas Clientes", .keys = "Cliente"}, "Cliente", &Cliente)
    {
    }

    TfwIntegerField *Cliente = nullptr;
};

class TdcClientesVinculos final : public TdcPartyVinculos {
    Q_OBJECT
public:
    explicit TdcClientesVinculos(QObject *owner)
        : TdcPartyVinculos(owner,
            {.table = "ClientesVinculos", .caption = "Vínculos Clientes", .keys = "Cliente;Nombre"}, "Cliente",
            &Cliente)
    {
    }

    TfwIntegerField *Cliente = nullptr;
};

class TdcClientesContactos final : public TdcPartyContactos {
    Q_OBJECT
public:
    explicit TdcClientesContactos(QObject *owner)
        : TdcPartyContactos(owner,
            {.table = "ClientesContactos", .caption = "Clientes Contactos", .keys = "Cliente;Contador"}, "Cliente",
            &Cliente)
    {
    }

    TfwIntegerField *Cliente = nullptr;
};

// A customer's ship-to addresses (filter value: the customer code).
class TluClientesDirEnvio : public TfwLookUpOf<TdcClientesDirEnvio> {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluClientesDirEnvio(QObject *owner = nullptr);
};

// A customer's bank accounts that are not cancelled (filter value: the
// customer code, or a list whose first value it is).
class TluClientesCtaPago : public TfwLookUpOf<TdcClientesCtaPago> {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluClientesCtaPago(QObject *owner = nullptr);
    bool OpenList() override;
};

class TluClientesCategorias : public TfwLookUpOf<TdcClientesCategorias> {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluClientesCategorias(QObject *owner = nullptr);
};

// The mail addresses of a customer's contacts (filter value: the customer code).
class TluEmailClientesContactos : public TfwLookUpOf<TdcClientesContactos> {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluEmailClientesContactos(QObject *owner = nullptr);
};

} // namespace talvo
