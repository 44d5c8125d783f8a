/*
 * Holds the rules for customers, their ship-to addresses and their direct debit accounts, and
 * passes saved changes on to an e-commerce platform. The components declare table and columns,
 * then fill defaults for new rows; the customer also checks its data and warns before it is used
 * in a document. Keys are copied to members before a delete, because the step after it can no
 * longer read the removed row. Pushes go through customerPush, which reports failures without
 * failing the local save. Services come from MasterDataServices and may be absent, so callers test
 * them first.
 */
#include "masterdata/dmClientes.h"

#include "masterdata/BankAccountCodes.h"
#include "masterdata/CommercialFields.h"
#include "masterdata/MasterDataServices.h"
#include "masterdata/MasterNavigation.h"
#include "masterdata/MasterUseWarning.h"
#include "masterdata/ProductECommerce.h"
#include "masterdata/dmProveedores.h"

#include <QDateTime>

#include "shell/core/AccountCodes.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFieldTable.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwRegist.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/util/fwCodeChecks.h"
#include "framework/util/fwModuleOpener.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/ProgramStart.h"
#include "shell/core/RestrictedArea.h"
#include "shell/core/Routines.h"
#include "shell/core/dmUsuarios.h"

namespace talvo {

namespace {

// The phone kinds of the third phone, by their stored number.
QStringList phoneTypeNames()
{
    // The bound 12 is tied to the 13 entries of kPhoneTypeNames. A kind added to that table needs
    // a higher bound here to appear in the field's choices, and a bound past the table would add
    // "Teléfono ?" entries.
    QStringList names;
    for (int i = 0; i <= 12; ++i)
        names << PhoneTypeName(i);
    return names;
}

// One push to the platform: status text and hourglass while it runs, a
// failure shown as a warning, never undoing the local change.
void customerPush(
    const QString &status, const QString &errorPrefix, const std::function<void(ICustomerECommerceLink &)> &job)
{
    // The local shared pointer keeps the link alive until the job has finished. Without a link the
    // function returns before any status text or hourglass appears.
    const std::shared_ptr<ICustomerECommerceLink> link = CustomerECommerceLink();
    if (!link)
        return;
    // Both objects live until the function ends, also when the job throws, so the status text
    // needs no separate clean-up on the error path.
    TECommercePushStatus statusText(status);
    TfwHourglass hourglass;
    try {
        job(*link);
    } catch (const std::exception &e) {
        // The cursor is restored before the message, otherwise the hourglass would still be
        // showing while the user has to answer.
        hourglass.restore();
        // A MessageError carries its text as a QString, which keeps accents intact; other
        // exceptions offer only the bytes of what(), read in the local encoding. Exceptions not
        // derived from std::exception are not caught here and reach the caller.
        const auto *message = dynamic_cast<const MessageError *>(&e);
        Tell(MasterDataAsk(), errorPrefix + (message ? message->message() : QString::fromLocal8Bit(e.what())));
    }
}

// The delivery columns a customer and each of its ship-to addresses share:
// carrier, shipping terms, Intrastat and route.
template<class Component> void defineDeliveryFields(Component &dc)
{
    // A template because the two components share no base that has these members; each must
    // declare pointers with exactly these names. Empty input is stored as null in all of these
    // columns, so an unset carrier or route is null and not an empty code.
    dc.AddFields({
        {.field = &dc.Transportista,
            .name = "Transportista",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluTransportistas"},
        {.field = &dc.Portes, .name = "Portes", .code = true, .emptyIsNull = true, .lookup = "TluPortes"},
        {.field = &dc.IncotermsCodigo,
            .name = "IncotermsCodigo",
            .label = "Incoterms",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluIncoterms"},
        {.field = &dc.IncotermsPoblacion,
            .name = "IncotermsPoblacion",
            .label = "Incoterms (Población)",
            .emptyIsNull = true},
        {.field = &dc.IntrastatNaturaleza,
            .name = "IntrastatNaturaleza",
            .label = "Intrastat - Naturaleza Transacción",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluIntrastatNaturalezaTransaccion"},
        {.field = &dc.IntrastatModoTransporte,
            .name = "IntrastatModoTransporte",
            .label = "Intrastat - Modo Transporte",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluIntrastatModoTransporte"},
        {.field = &dc.IntrastatPuerto,
            .name = "IntrastatPuerto",
            .label = "Intrastat - Cód. Puerto",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluIntrastatPuerto"},
        {.field = &dc.Ruta, .name = "Ruta", .code = true, .emptyIsNull = true, .lookup = "TluRutas"},
    });
}

} // namespace

namespace {

// The position in this array is the number stored in TTelefono3. New kinds may only be added at
// the end: inserting one at the front would turn every stored 6 from "Móvil" into "Mensajes".
const char *const kPhoneTypeNames[] = {"Teléfono Principal", "Trabajo", "Particular", "Voz", "Fax", "Mensajes", "Móvil",
    "Localizador (Pager)", "BBS", "Modem", "Coche", "RDSI", "Video"};

} // namespace

// Turns a stored number into its text without ever reading outside the table: 6 gives "Móvil",
// while -1 or 13 gives "Teléfono ?".
QString PhoneTypeName(int index)
{
    if (index < 0 || index >= int(std::size(kPhoneTypeNames)))
        return QStringLiteral("Teléfono ?");
    // The literals contain accented letters, so they are decoded as UTF-8.
    return QString::fromUtf8(kPhoneTypeNames[index]);
}

// Walks the table itself, so the result follows its length without a separate bound to maintain.
QStringList PhoneTypeNames()
{
    QStringList names;
    for (const char *name : kPhoneTypeNames)
        names << QString::fromUtf8(name);
    return names;
}

ICustomerECommerceLink::~ICustomerECommerceLink() = default;

// May return an empty pointer when no link is registered; the functions below and customerPush all
// test for that.
std::shared_ptr<ICustomerECommerceLink> CustomerECommerceLink()
{
    return MasterDataServices::Get(&TMasterDataServices::customerECommerceLink);
}

// Answers whether the platform is set up, not whether it can be reached. Defaults for new rows
// depend on this, while the pushes after saving or deleting ask CustomerECommerceOnLine.
bool CustomerECommerceConfigured()
{
    const auto link = CustomerECommerceLink();
    return link && link->Configured();
}

// Without a link the answer is false, so the callers that test this first send nothing.
bool CustomerECommerceOnLine()
{
    const auto link = CustomerECommerceLink();
    return link && link->OnLine();
}

bool ClientesPaisZonaPorDefecto()
{
    // A registered function takes precedence over the registry, and its answer is final even when
    // it is false.
    if (const auto given = MasterDataServices::Get(&TMasterDataServices::clientesPaisZonaPorDefecto))
        return given();
    const TfwApplicationRegistry registry(InstallationKey());
    // The fallback is 1, so an installation without this entry gets the defaults; a stored 0 turns
    // them off and any other number leaves them on.
    return registry.ReadInteger(QStringLiteral("ClientesPaisZonaPorDefecto"), 1) != 0;
}

// The date can be supplied by a registered function, so code that needs the day should ask here
// and not the system clock. It dates new customers and gives the year for checking holidays.
QDate CustomerToday()
{
    const auto today = MasterDataServices::Get(&TMasterDataServices::customerToday);
    return today ? today() : QDate::currentDate();
}

// The lambda captures its arguments by reference, which holds because customerPush runs the job
// before it returns. It must not be kept for later or handed to another thread in this form.
void SaveCustomerToECommerce(TfwConnection *connection, int codigo)
{
    customerPush(QStringLiteral("Guardando cambios cliente en ylos..."),
        QStringLiteral("Error Guardando cliente en ylos: "),
        [&](ICustomerECommerceLink &link) { link.SaveCustomer(connection, codigo); });
}

// Needs the code as a plain number, since by the time it is called the customer's row has already
// been deleted.
void DeleteCustomerFromECommerce(TfwConnection *connection, int codigo)
{
    customerPush(QStringLiteral("Borrando cliente en ylos..."), QStringLiteral("Error Borrando cliente en ylos: "),
        [&](ICustomerECommerceLink &link) { link.DeleteCustomer(connection, codigo, true); });
}

// ---- TdcClientes

void TdcClientes::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Clientes");
    params.TableName = QStringLiteral("Clientes");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
    // Switches on auditing for this table, with Nombre as the audit's descriptive column.
    AuditEnabled = true;
    AuditFields = QStringLiteral("Nombre");
    // The password is a secret: an audited change never carries its value.
    AuditHiddenFields = QStringLiteral("Contrasenya");
    // These two columns are closed to editing in DefineFields, so the stamp cannot be changed by
    // typing.
    params.Stamp = {.At = QStringLiteral("Actualizado"), .By = QStringLiteral("Operador")};
}

void TdcClientes::DefineFields()
{
    // Keep this named object: company below is a reference obtained through it, and it is used up
    // to the last field declared in this method.
    const TCompanySettings companySettings = CompanySettings(*this);
    const TkvRegistroEmpresa &company = *companySettings;
    // For fields with items, the stored number is the text's position, so an empty first text
    // makes 0 mean "not stated". DirEnvio passes Codigo as the key of its lookup, which limits the
    // addresses to this customer. CtaPago passes Codigo and CtaPago, so its lookup receives a list
    // whose first value is the customer. Number formats for credit limit, discount and copies come
    // from the company settings and can differ between companies.
    AddFields({
        {.field = &Codigo,
            .name = "Codigo",
            .label = "Código Cliente",
            .width = SubaccountCodeDigits() + 1,
            .required = true,
            .window = "TkvVE010"},
        {.field = &Nombre, .name = "Nombre", .label = "Nombre Comercial", .width = 35, .required = true, .words = true},
        {.field = &NombreFiscal, .name = "NombreFiscal", .label = "Nombre Fiscal", .width = 30, .words = true},
        {.field = &Alias, .name = "Alias", .label = "Alias", .width = 20, .words = true},
        {.field = &Responsable, .name = "Responsable", .label = "Responsable", .width = 20, .words = true},
        {.field = &Estatus, .name = "Estatus", .label = "Estatus", .width = 12, .items = {"Activo", "Baja"}},
        {.field = &FacturarA, .name = "FacturarA", .label = "Facturar a", .required = true, .window = "TkvVE010"},
        {.field = &Categoria,
            .name = "Categoria",
            .label = "Categoría",
            .code = true,
            .emptyIsNull = true,
            .list = &TluClientesCategorias::staticMetaObject},
        {.field = &Actividad,
            .name = "Actividad",
            .label = "Actividad",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluActividades"},
        {.field = &CuentaContable,
            .name = "CuentaContable",
            .label = "Cta.Contable",
            .width = 10,
            .code = true,
            .emptyIsNull = true,
            .window = "TkvLDG512C"},
        {.field = &NIF, .name = "NIF", .code = true},
        {.field = &DirFiscal1, .name = "DirFiscal1", .label = "Dirección Fiscal"},
        {.field = &DirFiscal2, .name = "DirFiscal2", .label = "Dirección Fiscal 2ª Línea"},
        {.field = &Poblacion, .name = "Poblacion", .label = "Población", .width = 20},
        {.field = &CPostal, .name = "CPostal", .label = "Código Postal", .window = "TkvGN039B"},
        {.field = &Estado, .name = "Estado", .label = "Provincia", .code = true, .emptyIsNull = true},
        {.field = &Pais, .name = "Pais", .label = "País", .code = true, .emptyIsNull = true, .lookup = "TluPaises"},
        {.field = &DireccionPostal, .name = "DireccionPostal", .label = "Dirección Postal", .width = 50},
        {.field = &Idioma,
            .name = "Idioma",
            .label = "Idioma",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluIdiomas"},
        {.field = &DirEnvio,
            .name = "DirEnvio",
            .label = "Dirección Envio",
            .code = true,
            .emptyIsNull = true,
            .list = &TluClientesDirEnvio::staticMetaObject,
            .keyFields = "Codigo"},
        {.field = &CtaPago,
            .name = "CtaPago",
            .label = "Cód. Domiciliación",
            .code = true,
            .emptyIsNull = true,
            .list = &TluClientesCtaPago::staticMetaObject,
            .keyFields = "Codigo;CtaPago"},
        {.field = &Telefono1, .name = "Telefono1", .label = "Teléfono 1", .width = 12},
        {.field = &Telefono2, .name = "Telefono2", .label = "Teléfono 2", .width = 12},
        {.field = &Telefono3, .name = "Telefono3", .label = "Teléfono 3", .width = 12},
        {.field = &TTelefono3, .name = "TTelefono3", .label = "Tipo Telf. 3", .width = 10, .items = phoneTypeNames()},
        {.field = &Fax, .name = "Fax", .label = "Fax", .width = 12},
        {.field = &EMail1, .name = "EMail1", .label = "EMail"},
        {.field = &EMail2, .name = "EMail2", .label = "EMail Facturación"},
        {.field = &PaginaWeb, .name = "PaginaWeb", .label = "Internet"},
        {.field = &MensajeAviso, .name = "MensajeAviso", .label = "Mensaje Aviso", .width = 60},
        {.field = &Comentario, .name = "Comentario", .width = 60},
        {.field = &FormaPago,
            .name = "FormaPago",
            .label = "Forma Pago",
            .required = true,
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluFormasPago"},
        {.field = &RegimenIVA, .name = "RegimenIVA", .label = "Régimen IVA", .items = SalesVATRegimeTexts()},
        {.field = &DiaPago1, .name = "DiaPago1", .label = "Día Pago 1"},
        {.field = &DiaPago2, .name = "DiaPago2", .label = "Día Pago 2"},
        {.field = &DiaPago3, .name = "DiaPago3", .label = "Día Pago 3"},
        {.field = &LimiteCredito, .name = "LimiteCredito", .label = "Límite Crédito", .format = company.FmtMoneda},
        {.field = &CodigoCYC, .name = "CodigoCYC", .label = "Código CyC", .code = true},
        {.field = &Vendedor,
            .name = "Vendedor",
            .label = "Vendedor",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluVendedores"},
        {.field = &Tarifa,
            .name = "Tarifa",
            .label = "Tarifa",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluTarifas"},
        {.field = &GrupoContable,
            .name = "GrupoContable",
            .label = "Grupo Contable",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluGruposContablesNegocio"},
        {.field = &Dto, .name = "Dto", .label = "% Dto. General", .format = company.FmtDtos},
        {.field = &TipoFra,
            .name = "TipoFra",
            .label = "Tipo Facturación",
            .items = {"Albaran-Factura", "Diaria", "Semanal", "Quinzenal", "Mensual", "Trimestral"}},
        {.field = &AgruparAlbaranes,
            .name = "AgruparAlbaranes",
            .label = "Agrupa Albaranes",
            .items = {"Si", "No", "por Dirección Envio"}},
        {.field = &CopiasALb, .name = "CopiasALb", .label = "Copias Albarán", .format = company.FmtEntero},
        {.field = &CopiasFra, .name = "CopiasFra", .label = "Copias Factura", .format = company.FmtEntero},
        {.field = &FormatoDocumentos,
            .name = "FormatoDocumentos",
            .label = "Formato Documentos",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluFormatosDocumentosCab"},
    });
    // Called between the two AddFields calls, so the delivery columns are added after
    // FormatoDocumentos and before OrdenReparto.
    defineDeliveryFields(*this);
    // The labels of the Libre columns are titles taken from the company settings, so their wording
    // can differ by company while the column names stay fixed. Contrasenya is hidden here as well
    // as kept out of the audit. The consent answers that store empty input as null can tell "no
    // answer" from 0, which means No; checkConsent depends on that difference.
    AddFields({
        {.field = &OrdenReparto, .name = "OrdenReparto", .label = "Orden Reparto"},
        {.field = &HorarioReparto, .name = "HorarioReparto", .label = "Horario Reparto", .emptyIsNull = true},
        {.field = &Zona, .name = "Zona", .label = "Zona", .code = true, .emptyIsNull = true, .lookup = "TluZonas"},
        {.field = &Vacaciones, .name = "Vacaciones", .label = "Vacaciones", .mask = "##/##\\ \\a\\l\\ ##/##;0;_"},
        {.field = &Prorroga, .name = "Prorroga", .label = "Dias Prorroga Recibos", .format = company.FmtEntero},
        {.field = &Serie, .name = "Serie", .label = "Serie", .width = 3, .enumText = SeriesEnumText(), .left = true},
        {.field = &Aniversario, .name = "Aniversario"},
        {.field = &Moneda,
            .name = "Moneda",
            .label = "Moneda",
            .width = 20,
            .code = true,
            .emptyIsNull = true,
            .left = true,
            .lookup = "TluMonedas"},
        {.field = &Bloqueado, .name = "Bloqueado", .label = "Bloqueado", .boolean = true},
        {.field = &PermiteDtoCant, .name = "PermiteDtoCant", .label = "Permite Dto. por Cant.", .boolean = true},
        {.field = &PermiteDtoCategoria,
            .name = "PermiteDtoCategoria",
            .label = "Permite Dto. Categoria",
            .boolean = true},
        {.field = &PermiteComision, .name = "PermiteComision", .label = "Permite Comisión", .boolean = true},
        {.field = &AlmacenTPV,
            .name = "AlmacenTPV",
            .label = "Almacen TPV",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluAlmacenes"},
        {.field = &EnviarATPV, .name = "EnviarATPV", .label = "Enviar a TPV", .boolean = true},
        {.field = &SuCodigo, .name = "SuCodigo", .label = "Su Codigo"},
        {.field = &ValorarAlbaran, .name = "ValorarAlbaran", .label = "Valorar Albarán", .boolean = true},
        {.field = &CentralCompras,
            .name = "CentralCompras",
            .label = "Central Compra",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluCentralesCompra"},
        {.field = &EDI_Pide, .name = "EDI_Pide", .label = "EDI - Quien Pide"},
        {.field = &EDI_Recibe, .name = "EDI_Recibe", .label = "EDI - Quien Recibe"},
        {.field = &EDI_Factura, .name = "EDI_Factura", .label = "EDI - Quien Factura"},
        {.field = &PartidaContable,
            .name = "PartidaContable",
            .label = "Centro Contable",
            .width = 10,
            .code = true,
            .emptyIsNull = true,
            .window = "TkvLDG582"},
        {.field = &Contrasenya,
            .name = "Contrasenya",
            .label = "Contraseña",
            .width = 10,
            .emptyIsNull = true,
            .hidden = true},
        {.field = &TextoFijoEnDocumentos, .name = "TextoFijoEnDocumentos", .label = "Texto Fijo en Documentos"},
        {.field = &TipoIRPF,
            .name = "TipoIRPF",
            .label = "Tipo IRPF",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluTiposIRPF"},
        {.field = &TipoNIF,
            .name = "TipoNIF",
            .label = "Tipo Identificación Fiscal",
            .width = 12,
            .items = {"", "NIF", "NIF-IVA (Intracomunitario)", "Pasaporte", "Doc. Oficial Identif. País Residencia",
                "Cert. Residencia Fiscal", "Otro", "No Censado"}},
        {.field = &TipoFiscal,
            .name = "TipoFiscal",
            .label = "Tipo Fiscal",
            .width = 12,
            .items = {"", "Persona Física", "Jurídica"}},
        {.field = &TipoResidenciaFiscal,
            .name = "TipoResidenciaFiscal",
            .label = "Tipo Residencia Fiscal",
            .width = 12,
            .items = {"Residente", "Unión Europea", "Extranjero"}},
        {.field = &eFacturaTipo,
            .name = "eFacturaTipo",
            .label = "Tipo eFactura",
            .width = 12,
            .items = {"", "PDF", "Factura-e 3.2"}},
        {.field = &eFacturaCAFiscal,
            .name = "eFacturaCAFiscal",
            .label = "eFactura Centro Adm. Fiscal",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluCentrosAdministrativos"},
        {.field = &eFacturaCAReceptor,
            .name = "eFacturaCAReceptor",
            .label = "eFactura Centro Adm. Receptor",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluCentrosAdministrativos"},
        {.field = &eFacturaCAPagador,
            .name = "eFacturaCAPagador",
            .label = "eFactura Centro Adm. Pagador",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluCentrosAdministrativos"},
        {.field = &eFacturaCAComprador,
            .name = "eFacturaCAComprador",
            .label = "eFactura Centro Adm. Comprador",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluCentrosAdministrativos"},
        {.field = &PersonaFisicaNombre, .name = "PersonaFisicaNombre", .label = "Persona Física Nombre"},
        {.field = &PersonaFisicaApellido1, .name = "PersonaFisicaApellido1", .label = "Persona Física Apellido 1"},
        {.field = &PersonaFisicaApellido2, .name = "PersonaFisicaApellido2", .label = "Persona Física Apellido 2"},
        {.field = &TipoCarnetManipulador,
            .name = "TipoCarnetManipulador",
            .label = "Tipo Carnet Manipulador",
            .items = {"", "Básico", "Cualificado", "Fumigador", "Piloto Agroforestal"}},
        {.field = &NoCarnetManipulador,
            .name = "NoCarnetManipulador",
            .label = "Nº Carnet Manipulador",
            .code = true,
            .emptyIsNull = true},
        {.field = &RecargoEnergetico, .name = "RecargoEnergetico", .label = "Recargo Energético"},
        {.field = &AplicarIPV,
            .name = "AplicarIPV",
            .label = "Aplicar Impto. Especial (RAEE/IBEE/PV, ...)",
            .boolean = true},
        {.field = &RGPD_RD_AutorizaTratamiento,
            .name = "RGPD_RD_AutorizaTratamiento",
            .label = "Autoriza Tratamiento (RGPD - RD)",
            .emptyIsNull = true,
            .boolean = true},
        {.field = &RGPD_RD_AutorizaTratamientoFecha,
            .name = "RGPD_RD_AutorizaTratamientoFecha",
            .label = "Fecha Autoriza Tratamiento (RGPD - RD)"},
        {.field = &RGPD_RD_EnvioPublicidad,
            .name = "RGPD_RD_EnvioPublicidad",
            .label = "Autoriza Envío Publicidad (RGPD - RD)",
            .emptyIsNull = true,
            .boolean = true},
        {.field = &RGPD_RD_EnvioPublicidadFecha,
            .name = "RGPD_RD_EnvioPublicidadFecha",
            .label = "Fecha Autoriza Envío Publicidad (RGPD - RD)"},
        {.field = &RGPD_RD_CesionDatos,
            .name = "RGPD_RD_CesionDatos",
            .label = "Autoriza Cesión Datos (RGPD - RD)",
            .emptyIsNull = true,
            .boolean = true},
        {.field = &RGPD_RD_CesionDatosFecha,
            .name = "RGPD_RD_CesionDatosFecha",
            .label = "Fecha Autoriza Cesión Datos (RGPD - RD)"},
        {.field = &RGPD_RD_TransferenciasInternacionales,
            .name = "RGPD_RD_TransferenciasInternacionales",
            .label = "Acepta Transfer. Internal. (RGPD - RD)",
            .boolean = true},
        {.field = &RGPD_RD_TransferenciasInternacionalesFecha,
            .name = "RGPD_RD_TransferenciasInternacionalesFecha",
            .label = "Fecha Acepta Transfer. Internal. (RGPD - RD)"},
        {.field = &RGPD_RD_Comentario, .name = "RGPD_RD_Comentario", .label = "Comentario Consentimiento (RGPD - RD)"},
        {.field = &RGPD_RD_FechaSolicitud,
            .name = "RGPD_RD_FechaSolicitud",
            .label = "Fecha Solicitud Consentimiento (RGPD - RD)"},
        {.field = &RGPD_RD_FechaRecepcionSolicitud,
            .name = "RGPD_RD_FechaRecepcionSolicitud",
            .label = "Fecha Recepción Consentimiento (RGPD - RD)"},
        {.field = &RGPD_DS_Motivo, .name = "RGPD_DS_Motivo", .label = "Motivo Petición Supresión (RGPD - DS)"},
        {.field = &RGPD_DS_FechaRecepcion,
            .name = "RGPD_DS_FechaRecepcion",
            .label = "Fecha Recepción Petición Supresión (RGPD - DS)"},
        {.field = &RGPD_DS_FechaActivacion,
            .name = "RGPD_DS_FechaActivacion",
            .label = "Fecha Activacion Supresión (RGPD - DS)"},
        {.field = &eCommerceId, .name = "eCommerceId", .label = "eCommerce Id"},
        {.field = &Operador,
            .name = "Operador",
            .label = "Actualizado por",
            .list = &TluUsuarios::staticMetaObject,
            .edit = TfwEditRestriction::Never},
        {.field = &FechaAlta, .name = "FechaAlta", .label = "Fecha Alta", .edit = TfwEditRestriction::WhileInserting},
        {.field = &Actualizado, .name = "Actualizado", .label = "Actualizado", .edit = TfwEditRestriction::Never},
        {.field = &LibreClave1,
            .name = "LibreClave1",
            .label = company.ClieLibreClave1Titulo,
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluCTC_Cliente1"},
        {.field = &LibreClave2,
            .name = "LibreClave2",
            .label = company.ClieLibreClave2Titulo,
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluCTC_Cliente2"},
        {.field = &LibreTexto1, .name = "LibreTexto1", .label = company.ClieLibreTexto1Titulo},
        {.field = &LibreTexto2, .name = "LibreTexto2", .label = company.ClieLibreTexto2Titulo},
        {.field = &LibreFecha1, .name = "LibreFecha1", .label = company.ClieLibreFecha1Titulo},
        {.field = &LibreEntero1, .name = "LibreEntero1", .label = company.ClieLibreEntero1Titulo},
        {.field = &LibreNumerico1, .name = "LibreNumerico1", .label = company.ClieLibreNumerico1Titulo},
    });
    // Applies the mode again now that Codigo exists. A call made before the fields were defined
    // could only store the flag and set the caption.
    SetProspectMode(m_prospectMode);
    // The buttons can only be wired once AddFields has filled the pointers. The handlers capture
    // this, so they must not be invoked after the component is gone.
    MensajeAviso->GetAnnex()->OnButtonClick = [this](TfwFieldAnnex &) { EditMensajeAviso(); };
    Comentario->GetAnnex()->OnButtonClick = [this](TfwFieldAnnex &) { EditComentario(); };
}

// May be called before or after the fields are defined. It switches caption, label, display
// format, code limits and the edit window together, so that one component serves both customers
// and prospects.
void TdcClientes::SetProspectMode(bool value)
{
    m_prospectMode = value;
    Caption = value ? QStringLiteral("Prospectos / Clientes") : QStringLiteral("Clientes");
    // Before DefineFields there is no Codigo to adjust; the stored flag is enough, because
    // DefineFields calls this method again at its end.
    if (!Codigo)
        return;
    Codigo->setDisplayLabel(value ? QStringLiteral("Código Prospecto") : QStringLiteral("Código Cliente"));
    // The second section of the format puts negative numbers in brackets, so prospect -15 reads as
    // (15). Customers go back to an empty format, which also undoes an earlier switch to
    // prospects.
    Codigo->setDisplayFormat(value ? QStringLiteral("#;(#);") : QString());
    CodigoMinValue = 0;
    // 2147483647 is the largest 32-bit signed integer, so customers may use any code from 0 up.
    // For prospects both limits are 0, and Validate is what demands a negative number.
    CodigoMaxValue = value ? 0 : 2147483647;
    Codigo->GetAnnex()->EditModule = value ? QStringLiteral("TkvCRM010") : QStringLiteral("TkvVE010");
}

// Sets the starting values after the base class has prepared the row. They are ordinary field
// values, and those open to editing can be changed before saving.
void TdcClientes::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    // 6 is "Móvil" in the table of phone kinds; without this line the kind would not start as a
    // mobile phone.
    TTelefono3->setAsInteger(6);
    // 1 means yes in these flags, so a new customer starts with quantity and category discounts,
    // commission, valued delivery notes and sending to the TPV allowed.
    for (TfwSmallintField *f : {PermiteDtoCant, PermiteDtoCategoria, PermiteComision, ValorarAlbaran, EnviarATPV})
        f->setAsInteger(1);
    // The time part is midnight, so customers created on one day share the same FechaAlta whatever
    // the hour.
    FechaAlta->setValue(QDateTime(CustomerToday(), QTime(0, 0)));
    // 1 is "NIF", because item 0 of this field is the empty text. The next field has no empty
    // item, so there 0 already means "Residente".
    TipoNIF->setAsInteger(1);
    TipoResidenciaFiscal->setAsInteger(0);
    AplicarIPV->setAsInteger(0);
    // Country and zone are filled in only when the platform is configured and the setting allows
    // it. The test asks for Configured and not OnLine, so a lost connection does not change what
    // new customers start with. The setting is not read at all when no platform is configured.
    if (CustomerECommerceConfigured() && ClientesPaisZonaPorDefecto()) {
        Pais->setAsString(QStringLiteral("724"));
        Zona->setAsString(QStringLiteral("ESP"));
    }
}

void TdcClientes::DataBeforePost()
{
    // A customer without a separate payer is billed to itself: code 430 with FacturarA empty is
    // stored with FacturarA 430. A payer already entered is left alone. Waiting until the post
    // means that the final code is copied, even if it was changed while the row was being entered.
    if (FacturarA->IsNull())
        FacturarA->setAsInteger(Codigo->AsInteger());
}

// Requires an answer and its date to be given together or both left empty. A null answer with a
// date fails the first test, and Yes or No without a date fails the second. An answer of 0 counts
// as given: it is a refusal, and a refusal needs its date too.
void TdcClientes::checkConsent(TfwSmallintField *answer, TfwDateTimeField *date)
{
    if (answer->IsNull() && !date->IsNull())
        RaiseFieldError(answer,
            QStringLiteral("Debe indicar Si o No en este campo si ha escrito una fecha o dejarlos en blanco en el "
                           "caso de no disponer del consentimiento"),
            Codigo);
    if (!answer->IsNull() && date->IsNull())
        RaiseFieldError(answer,
            QStringLiteral("Debe escribir una fecha si ha indicado Si o No en ") + answer->DisplayLabel()
                + QStringLiteral(" o dejarlos en blanco en el caso de no disponer del consentimiento"),
            Codigo);
}

// Checks what a single field cannot decide alone. The holiday period comes first, then the
// prospect code, the name of a natural person and the four consent pairs, so the user meets the
// errors in that order.
void TdcClientes::Validate()
{
    if (!IsHolidayPeriodValid())
        RaiseFieldError(Vacaciones, QStringLiteral("Valor Incorrecto"), Codigo);
    // Applies only to new rows, because prospect mode also shows existing customers, whose codes
    // are positive and must stay editable. Zero is refused as well: -12 passes, 0 and 12 do not.
    if (m_prospectMode && State() == dataset::DataSetState::Insert && Codigo->AsInteger() >= 0)
        RaiseFieldError(Codigo, QStringLiteral("El código de un prospecto ha de ser ún número negativo "), Codigo);
    // 1 is "Persona Física". Name and first surname are required for it, while the second surname
    // may stay empty because not everyone has one.
    if (TipoFiscal->AsInteger() == 1
        && (PersonaFisicaNombre->AsString().isEmpty() || PersonaFisicaApellido1->AsString().isEmpty()))
        RaiseStop(
            QStringLiteral("Debe rellenar el Nombre y el primer Apellido para los clientes para clientes con tipo "
                           "Fiscal \"Fisico\""));
    // The same rule is run for each consent pair, and the message takes the label of the answer
    // field, so the user can tell which of the four is incomplete.
    checkConsent(RGPD_RD_AutorizaTratamiento, RGPD_RD_AutorizaTratamientoFecha);
    checkConsent(RGPD_RD_EnvioPublicidad, RGPD_RD_EnvioPublicidadFecha);
    checkConsent(RGPD_RD_CesionDatos, RGPD_RD_CesionDatosFecha);
    checkConsent(RGPD_RD_TransferenciasInternacionales, RGPD_RD_TransferenciasInternacionalesFecha);
}

// Runs after the local save, so the push deals with a stored customer and a failed push leaves the
// row as saved. Callers can clear SyncToECommerce to save without sending, for instance while
// changing many rows.
void TdcClientes::DataAfterPost()
{
    if (SyncToECommerce && CustomerECommerceOnLine())
        SaveCustomerToECommerce(Connection(), Codigo->AsInteger());
}

// Reads the code while the row is still current; DataAfterDelete needs it to tell the platform
// which customer to remove.
void TdcClientes::DataBeforeDelete()
{
    TfwDataComponent::DataBeforeDelete();
    m_deletedCode = Codigo->AsInteger();
}

// Uses the remembered code, because Codigo no longer belongs to the deleted row here. It sends
// nothing when the link is offline, and the local deletion stands either way.
void TdcClientes::DataAfterDelete()
{
    if (SyncToECommerce && CustomerECommerceOnLine())
        DeleteCustomerFromECommerce(Connection(), m_deletedCode);
}

// Leaves the search to the helper shared with the other master tables, so the direction numbers
// keep one meaning in all of them.
bool TdcClientes::NavigateRecord(int direction)
{
    return NavigateInKeyOrder(*this, direction);
}

// Proposes the accounting account from the customer code. It overwrites CuentaContable when it
// finds an answer and leaves it unchanged when the code is short and no customer group is set.
void TdcClientes::DeriveAccountFromCode()
{
    const QString code = Codigo->AsString();
    const TCompanySettings companySettings = CompanySettings(*this);
    const TkvRegistroEmpresa &company = *companySettings;
    // A code at least as long as a subaccount is taken to be the full account. With a length of 9,
    // code 430000025 is used unchanged, while code 25 goes on to be joined to a group.
    if (code.size() >= company.ContableSubcuentasLong) {
        CuentaContable->setAsString(code);
        return;
    }
    // Only the first group of the semicolon-separated list counts. With "430; 431" and code 25,
    // the group is 430 and ExpandAccountCode receives 430.25; the dot marks where group and code
    // meet.
    const QString group = company.ContableGruposClientes.section(u';', 0, 0).trimmed();
    if (!group.isEmpty())
        CuentaContable->setAsString(ExpandAccountCode(group + u'.' + code));
}

// The stored text has days and months but no year, so the check needs one from outside. It takes
// the year of CustomerToday, which means that the same text is judged against a different calendar
// each year.
bool TdcClientes::IsHolidayPeriodValid() const
{
    return IsHolidayPeriodValidInYear(Vacaciones->AsString(), CustomerToday().year());
}

// Asks the user about a blocked, inactive or annotated customer before a document uses it. It
// returns nothing, so a refusal reaches the caller only through Abort; returning normally means
// that the document may go on. One customer can raise all three questions, from the most serious
// to the mildest.
void TdcClientes::CheckUseInDocument()
{
    // Inside a transaction the method returns without asking, because a dialog would keep the
    // transaction open until someone answered. Call it before starting one if the questions have
    // to be put.
    if (Connection() && Connection()->InTransaction())
        return;
    const TfwAsk ask = MasterDataAsk();
    const QString name = Nombre->AsString();
    if (Bloqueado->AsInteger() == 1) {
        // A leading "!" shows the option disabled.
        const bool mayGoOn = CurrentUserHoldsRestrictedAreaRight();
        // The answers are numbered by their place in the list: 0 is "Cancelar" and 1 is
        // "Continuar". The default is 0, so accepting the dialog without choosing does not let a
        // blocked customer through.
        TfwRuleNotes blocked;
        blocked
            .Ask(QStringLiteral("Cliente Bloqueado: ") + name,
                {QStringLiteral("Cancelar"), mayGoOn ? QStringLiteral("Continuar") : QStringLiteral("!Continuar")})
            .Default(0)
            .Shown(TfwRuleLook::Error, QStringLiteral("Cliente Bloqueado"));
        // The right is tested again after the answer, so going on does not depend solely on the
        // dialog having disabled the option. An answer other than 1 stops the operation too.
        if (AskNote(ask, blocked.Notes().first()) != 1 || !mayGoOn)
            Abort();
    }
    // 1 is "Baja". Any user may go on with an inactive customer after confirming, whereas a
    // blocked one needs the restricted-area right.
    if (Estatus->AsInteger() == 1) {
        if (!AskYes(ask, QStringLiteral("Este Cliente esta de Baja.\r\n\r\n¿Desea Continuar?"), 2, TfwRuleLook::Caution,
                name))
            Abort();
    }
    // A warning made up only of blanks counts as none, but the text shown is the original one,
    // with its own spacing and line breaks.
    const QString warning = MensajeAviso->AsString();
    if (!warning.trimmed().isEmpty()) {
        // Answer 0 stops the operation. Answer 2 opens a further window for this customer and then
        // lets the caller continue, and other answers simply continue.
        const int answer = AskUseWarning(ask, name, warning, TfwRuleLook::Caution);
        if (answer == 0)
            Abort();
        if (answer == 2)
            OpenModuleWindow(QStringLiteral("TkvVE003"), Codigo->AsInteger(), false);
    }
}

// The same helper builds both address texts, and only the flag tells the postal from the fiscal
// one. The argument is an output: its previous content is replaced.
void TdcClientes::GetPostalAddressText(QString &text) const
{
    text = PartyAddressBlock(*this, true);
}

// Passes false to get the fiscal block from the same helper.
void TdcClientes::GetFiscalAddressText(QString &text) const
{
    text = PartyAddressBlock(*this, false);
}

// Names the column by text, so renaming it in DefineFields would break this call without a compile
// error. The button wired in DefineFields leads here.
void TdcClientes::EditMensajeAviso()
{
    ShowFieldTextForm(DataSet(), QStringLiteral("MensajeAviso"), true);
}

// Opens the same kind of text form for Comentario, again by column name and on the current row of
// this dataset.
void TdcClientes::EditComentario()
{
    ShowFieldTextForm(DataSet(), QStringLiteral("Comentario"), true);
}

// ---- TdcClientesDirEnvio

void TdcClientesDirEnvio::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Direcciones Envio");
    params.TableName = QStringLiteral("ClientesDirEnvio");
    // The code is unique only within its customer, so customers 10 and 11 can both have an address
    // "1". Code that looks up an address needs both values.
    params.PrimaryKeyFields = QStringLiteral("Cliente;Codigo");
    AuditFields = QStringLiteral("Nombre;Direccion1");
    params.Stamp = {.At = QStringLiteral("Actualizado"), .By = QStringLiteral("Operador")};
}

void TdcClientesDirEnvio::DefineFields()
{
    AddFields({
        {.field = &Cliente,
            .name = "Cliente",
            .label = "Cliente",
            .width = SubaccountCodeDigits() + 1,
            .required = true},
        {.field = &Codigo, .name = "Codigo", .label = "Código", .required = true, .code = true},
        {.field = &Nombre, .name = "Nombre", .label = "Nombre", .width = 30},
        {.field = &Responsable, .name = "Responsable", .label = "Responsable", .width = 20},
        {.field = &Direccion1, .name = "Direccion1", .label = "Dirección", .width = 30},
        {.field = &Direccion2, .name = "Direccion2", .label = "Dirección 2ª Línea", .width = 30},
        {.field = &Poblacion, .name = "Poblacion", .label = "Población", .width = 20},
        {.field = &CPostal, .name = "CPostal", .label = "Código Postal", .window = "TkvGN039B"},
        {.field = &Estado, .name = "Estado", .label = "Provincia", .code = true, .emptyIsNull = true},
        {.field = &Pais, .name = "Pais", .label = "País", .code = true, .emptyIsNull = true, .lookup = "TluPaises"},
        {.field = &Telefono1, .name = "Telefono1", .label = "Teléfono 1", .width = 12},
        {.field = &Telefono2, .name = "Telefono2", .label = "Teléfono 2", .width = 12},
        {.field = &Telefono3, .name = "Telefono3", .label = "Teléfono 3", .width = 12},
        {.field = &TTelefono3, .name = "TTelefono3", .label = "Tipo Telf. 3", .width = 10, .items = phoneTypeNames()},
        {.field = &Fax, .name = "Fax", .label = "Fax", .width = 12},
        {.field = &EMail1, .name = "EMail1", .label = "EMail 1"},
        {.field = &EMail2, .name = "EMail2", .label = "EMail 2"},
    });
    // Adds the same delivery columns as the customer has, which lets a ship-to address hold its
    // own carrier, terms and route.
    defineDeliveryFields(*this);
    AddFields({
        {.field = &HorarioReparto, .name = "HorarioReparto", .label = "Horario Reparto", .emptyIsNull = true},
        {.field = &Comentario, .name = "Comentario", .width = 60},
        {.field = &EDI_Pide, .name = "EDI_Pide", .label = "EDI - Quien Pide"},
        {.field = &EDI_Recibe, .name = "EDI_Recibe", .label = "EDI - Quien Recibe"},
        {.field = &EDI_Factura, .name = "EDI_Factura", .label = "EDI - Quien Factura"},
        {.field = &Operador,
            .name = "Operador",
            .label = "Actualizado por",
            .list = &TluUsuarios::staticMetaObject,
            .edit = TfwEditRestriction::Never},
        {.field = &Actualizado, .name = "Actualizado", .label = "Actualizado", .edit = TfwEditRestriction::Never},
    });
}

// Phone kind 6 is "Móvil", as for customers. The country default needs only a configured platform
// here; the setting that customers also check is not consulted.
void TdcClientesDirEnvio::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    TTelefono3->setAsInteger(6);
    if (CustomerECommerceConfigured())
        Pais->setAsString(QStringLiteral("724"));
}

// Sends the whole customer again when its address "1" has changed, and does nothing for other
// addresses. Blanks around the code are ignored, so " 1 " matches, but "01" does not. It takes
// plain values instead of reading the fields, so that it also works after a delete.
void TdcClientesDirEnvio::resendCustomer(const QString &code, int customer)
{
    if (CustomerECommerceOnLine() && SyncToECommerce && code.trimmed().toUpper() == QLatin1String("1"))
        SaveCustomerToECommerce(Connection(), customer);
}

void TdcClientesDirEnvio::DataAfterPost()
{
    // After a save the row is still current, so its fields can be read directly.
    resendCustomer(Codigo->AsString(), Cliente->AsInteger());
}

// Keeps both parts of the key, since the code decides whether anything is sent and the customer
// number says for whom.
void TdcClientesDirEnvio::DataBeforeDelete()
{
    TfwDataComponent::DataBeforeDelete();
    m_deletedCode = Codigo->AsString();
    m_deletedCustomer = Cliente->AsInteger();
}

void TdcClientesDirEnvio::DataAfterDelete()
{
    // The platform keeps the customer: it only gets the address block again.
    resendCustomer(m_deletedCode, m_deletedCustomer);
}

// ---- TdcClientesCtaPago

void TdcClientesCtaPago::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Clientes Domiciliaciones");
    params.TableName = QStringLiteral("ClientesCtaPago");
    // The code counts within one customer, so a debit account is identified only by both values
    // together.
    params.PrimaryKeyFields = QStringLiteral("Cliente;Codigo");
    AuditFields = QStringLiteral("NumeroCuenta");
    params.Stamp = {.At = QStringLiteral("Actualizado"), .By = QStringLiteral("Operador")};
}

void TdcClientesCtaPago::DefineFields()
{
    // The account number is kept in NumeroCuenta, although its label is IBAN; the column named
    // IBAN is hidden and marked obsolete. The first text of SEPA_TipoMandato and of SEPA_TipoPago
    // is number 0, which is what a new row starts with.
    AddFields({
        {.field = &Cliente, .name = "Cliente", .label = "Cliente", .required = true},
        {.field = &Codigo, .name = "Codigo", .label = "Cód. Domiciliación", .required = true, .code = true},
        {.field = &IBAN, .name = "IBAN", .label = "(Obsoleto)", .code = true, .hidden = true},
        // Typed in groups of four; the mask's blanks are not stored.
        {.field = &NumeroCuenta,
            .name = "NumeroCuenta",
            .label = "IBAN",
            .width = 34,
            .code = true,
            .upper = true,
            .mask = commercial::ibanEditMask()},
        {.field = &Swift,
            .name = "Swift",
            .label = "BIC",
            .width = 18,
            .code = true,
            .upper = true,
            .lookup = "TluBancosBIC"},
        {.field = &SEPA_TipoMandato,
            .name = "SEPA_TipoMandato",
            .label = "Tipo Adeudo",
            .items = {"Directo", "B2B", "Otro"}},
        {.field = &SEPA_ReferenciaMandato,
            .name = "SEPA_ReferenciaMandato",
            .label = "Referencia Mandato",
            .width = 12},
        {.field = &SEPA_FechaFirmaMandato, .name = "SEPA_FechaFirmaMandato", .label = "Fecha Firma Mandato"},
        {.field = &SEPA_TipoPago, .name = "SEPA_TipoPago", .label = "Tipo Pago", .items = {"Recurrente", "Único"}},
        {.field = &SEPA_FechaCaducidadMandato,
            .name = "SEPA_FechaCaducidadMandato",
            .label = "Fecha Caducidad Mandato"},
        {.field = &SEPA_Sufijo, .name = "SEPA_Sufijo", .label = "Sufijo"},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario"},
        {.field = &ContadorUsada, .name = "ContadorUsada", .label = "Contador Usada"},
        {.field = &Cancelada, .name = "Cancelada", .label = "Cancelada", .boolean = true},
        {.field = &Actualizado, .name = "Actualizado", .label = "Actualizado", .edit = TfwEditRestriction::Never},
        {.field = &Operador,
            .name = "Operador",
            .label = "Operador",
            .list = &TluUsuarios::staticMetaObject,
            .edit = TfwEditRestriction::Never},
    });
    // Must come after AddFields, because NumeroCuenta is null until then.
    MakeIbanField(*NumeroCuenta);
}

void TdcClientesCtaPago::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    // 0 is "Directo" here and "Recurrente" in the next line, so a new account starts as a
    // recurring direct debit.
    SEPA_TipoMandato->setAsInteger(0);
    SEPA_TipoPago->setAsInteger(0);
    // The company's suffix is used when there is one; a company without it gets "000", so the
    // field never starts out empty.
    const QString suffix = CompanySettings(*this)->SEPA_Sufijo;
    SEPA_Sufijo->setAsString(suffix.isEmpty() ? QStringLiteral("000") : suffix);
    // Use counter and cancelled flag start at an explicit 0. The account lookup selects rows where
    // Cancelada equals 0, and a null would not match that in SQL.
    ContadorUsada->setAsInteger(0);
    Cancelada->setAsInteger(0);
}

void TdcClientesCtaPago::DataBeforePost()
{
    // The mask's group blanks never reach the stored account.
    const QString account = NumeroCuenta->AsString();
    // "ES12 3456 7890" is stored as "ES1234567890". The field is written only when there is a
    // blank to remove, so an account without blanks is left untouched. The copy is needed because
    // remove changes the string in place and account is const.
    if (account.contains(u' '))
        NumeroCuenta->setAsString(QString(account).remove(u' '));
}

bool TdcClientesCtaPago::CheckIBAN(const QString &text)
{
    return IsValidIBAN(text);
}

// ---- Lookups

TluClientesDirEnvio::TluClientesDirEnvio(QObject *owner)
    : TfwLookUpOf(owner,
        {.name = "luClientesDirEnvio",
            .key = "Codigo",
            .list = "Codigo;Nombre;Poblacion",
            .window = "TkvVE004",
            .order = "Codigo",
            .filter = {.field = "Cliente"}})
{
}

// Declares no filter of its own, because one fixed column would not be enough: OpenList selects by
// customer and leaves out cancelled accounts.
TluClientesCtaPago::TluClientesCtaPago(QObject *owner)
    : TfwLookUpOf(owner,
        {.name = "luClientesCtaPago",
            .key = "Codigo",
            .list = "Codigo;NumeroCuenta",
            .window = "TkvVE005",
            .order = "Codigo"})
{
}

// Loads the accounts of one customer that can still be chosen, ordered by code. Accounts with
// Cancelada set to 1 stay in the table but are not listed.
bool TluClientesCtaPago::OpenList()
{
    const QVariant filter = GetFilterValue();
    // The filter can be a single value or a list. The CtaPago field of a customer passes Codigo
    // and CtaPago, so a list such as 430 and "1" yields customer 430. An empty list or an unset
    // value converts to 0 and selects the rows of customer 0.
    const QVariant customer
        = filter.typeId() == QMetaType::QVariantList && !filter.toList().isEmpty() ? filter.toList().first() : filter;
    // Columns, values and operators are matched by position, so a further condition needs an entry
    // in each of the three lists.
    return Component()->SelectWhere(QVariantList {QStringLiteral("Cliente"), QStringLiteral("Cancelada")}, 0,
        QStringLiteral("Codigo"), QVariantList {customer.toInt(), 0},
        QVariantList {QStringLiteral("="), QStringLiteral("=")});
}

// Categories are not tied to a single customer, so no filter is declared and the list is ordered
// by code.
TluClientesCategorias::TluClientesCategorias(QObject *owner)
    : TfwLookUpOf(owner,
        {.name = "luClientesCategorias",
            .key = "Codigo",
            .list = "Codigo;Descripcion",
            .window = "TkvVE006",
            .order = "Codigo"})
{
}

// The key is the email address itself, so choosing a contact yields the address and not a contact
// code. The filter column Cliente limits the list to one customer's contacts, which are ordered by
// name because people look for a person.
TluEmailClientesContactos::TluEmailClientesContactos(QObject *owner)
    : TfwLookUpOf(owner,
        {.name = "luEmailClientesContactos",
            .key = "email",
            .list = "email;Departamento;Nombre;",
            .window = "TkvVE002",
            .order = "Nombre",
            .filter = {.field = "Cliente"}})
{
}

} // namespace talvo
