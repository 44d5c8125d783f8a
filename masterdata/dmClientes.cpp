#include "masterdata/dmClientes.h"

#include "masterdata/MasterNavigation.h"
#include "masterdata/ProductECommerce.h"
#include "masterdata/dmProveedores.h"

#include <QDateTime>
#include <mutex>

#include "shell/core/AccountCodes.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwRegist.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/util/fwCodeChecks.h"
#include "framework/util/fwModuleOpener.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/ProgramStart.h"
#include "shell/core/RestrictedArea.h"
#include "shell/core/Routines.h"
#include "shell/core/dmUsuarios.h"

namespace talvo {

namespace {

const QString CustomerCrLf = QStringLiteral("\r\n");

std::mutex &customerLinkMutex()
{
    static std::mutex m;
    return m;
}

std::shared_ptr<ICustomerECommerceLink> &customerLinkSlot()
{
    static std::shared_ptr<ICustomerECommerceLink> link;
    return link;
}

std::optional<bool> &customerCountryZoneOverride()
{
    static std::optional<bool> value;
    return value;
}

QDate &customerTodayOverride()
{
    static QDate date;
    return date;
}

TfwStringField *customerText(TfwStringField *f, const QString &label, int width = 0)
{
    f->setDisplayLabel(label);
    if (width > 0)
        f->setDisplayWidth(width);
    return f;
}

// A code column: checked characters, trimmed, blank stored as NULL.
void customerCode(TfwStringField *f, bool blankIsNull = true)
{
    f->GetAnnex()->SetIsCode(true);
    f->GetAnnex()->EmptyMeansNull = blankIsNull;
}

void customerLookup(dataset::Field *f, const char *className)
{
    FieldAnnexOf(f)->LookupListClassName = QString::fromLatin1(className);
}

void customerEnum(TfwSmallintField *f, const QString &label, const QStringList &items, int width = 0, bool left = true)
{
    f->setDisplayLabel(label);
    f->SetEnumText(MakeEnumText(items));
    if (width > 0)
        f->setDisplayWidth(width);
    if (left)
        f->setAlignment(dataset::Alignment::Left);
}

void customerBoolean(TfwSmallintField *f, const QString &label, bool blankIsNull = false)
{
    f->setDisplayLabel(label);
    f->GetAnnex()->SetBoolean(true);
    f->GetAnnex()->EmptyMeansNull = blankIsNull;
}

void customerContains(TfwStringField *f)
{
    f->GetAnnex()->WordFilter = true;
}

bool customerNonBlank(const QString &text)
{
    return !text.trimmed().isEmpty();
}

TfwDateTimeField *customerDate(TfwDataComponent *dc, const QString &name, const QString &label)
{
    TfwDateTimeField *f = dc->AddDateTimeField(name);
    f->setDisplayLabel(label);
    return f;
}

void customerStamp(TfwDateTimeField *actualizado, TfwSmallintField *operador)
{
    actualizado->setValue(QDateTime::currentDateTime());
    operador->setAsInteger(Session().Values().CurrentUserId);
}

TfwSmallintField *customerOperador(TfwDataComponent *dc, const QString &label)
{
    TfwSmallintField *f = dc->AddSmallintField(QStringLiteral("Operador"));
    f->setDisplayLabel(label);
    f->GetAnnex()->EditRestriction = TfwEditRestriction::Never;
    f->GetAnnex()->LookupListClass = &TluUsuarios::staticMetaObject;
    return f;
}

TfwDateTimeField *customerActualizado(TfwDataComponent *dc)
{
    TfwDateTimeField *f = customerDate(dc, QStringLiteral("Actualizado"), QStringLiteral("Actualizado"));
    f->GetAnnex()->EditRestriction = TfwEditRestriction::Never;
    return f;
}

// The lines of an address block: name, a distinct fiscal name, then the
// postal text or the fiscal address lines.
QString customerAddressBlock(const TdcClientes &dc, bool postal)
{
    QStringList lines;
    const QString name = dc.Nombre->AsString();
    lines << name;
    const QString fiscalName = dc.NombreFiscal->AsString();
    if (customerNonBlank(fiscalName) && fiscalName.trimmed().toUpper() != name.trimmed().toUpper())
        lines << fiscalName;
    if (postal && customerNonBlank(dc.DireccionPostal->AsString())) {
        lines << dc.DireccionPostal->AsString();
        return lines.join(CustomerCrLf);
    }
    if (customerNonBlank(dc.DirFiscal1->AsString()))
        lines << dc.DirFiscal1->AsString();
    if (customerNonBlank(dc.DirFiscal2->AsString()))
        lines << dc.DirFiscal2->AsString();
    QString town = dc.CPostal->AsString().trimmed() + u' ' + dc.Poblacion->AsString();
    if (customerNonBlank(dc.Estado->AsString()))
        town += QStringLiteral(" (") + dc.Estado->AsString() + u')';
    lines << town;
    if (customerNonBlank(dc.Pais->AsString()))
        lines << dc.Pais->AsString();
    return lines.join(CustomerCrLf);
}

// One push to the platform: status text and hourglass while it runs, a
// failure shown as a warning, never undoing the local change.
void customerPush(
    const QString &status, const QString &errorPrefix, const std::function<void(ICustomerECommerceLink &)> &job)
{
    const std::shared_ptr<ICustomerECommerceLink> link = CustomerECommerceLink();
    if (!link)
        return;
    TECommercePushStatus statusText(status);
    TfwHourglass hourglass;
    try {
        job(*link);
    } catch (const std::exception &e) {
        hourglass.restore();
        const auto *message = dynamic_cast<const MessageError *>(&e);
        ShowWarning(errorPrefix + (message ? message->message() : QString::fromLocal8Bit(e.what())));
    }
}

// The delivery columns a customer and each of its ship-to addresses share:
// carrier, shipping terms, Intrastat and route.
template<class Component> void defineDeliveryFields(Component &dc)
{
    dc.Transportista
        = customerText(dc.AddStringField(QStringLiteral("Transportista")), QStringLiteral("Transportista"));
    customerCode(dc.Transportista);
    customerLookup(dc.Transportista, "TluTransportistas");
    dc.Portes = customerText(dc.AddStringField(QStringLiteral("Portes")), QStringLiteral("Portes"));
    customerCode(dc.Portes);
    customerLookup(dc.Portes, "TluPortes");
    dc.IncotermsCodigo
        = customerText(dc.AddStringField(QStringLiteral("IncotermsCodigo")), QStringLiteral("Incoterms"));
    customerCode(dc.IncotermsCodigo);
    customerLookup(dc.IncotermsCodigo, "TluIncoterms");
    dc.IncotermsPoblacion = customerText(
        dc.AddStringField(QStringLiteral("IncotermsPoblacion")), QStringLiteral("Incoterms (Población)"));
    dc.IncotermsPoblacion->GetAnnex()->EmptyMeansNull = true;
    dc.IntrastatNaturaleza = customerText(
        dc.AddStringField(QStringLiteral("IntrastatNaturaleza")), QStringLiteral("Intrastat - Naturaleza Transacción"));
    customerCode(dc.IntrastatNaturaleza);
    customerLookup(dc.IntrastatNaturaleza, "TluIntrastatNaturalezaTransaccion");
    dc.IntrastatModoTransporte = customerText(
        dc.AddStringField(QStringLiteral("IntrastatModoTransporte")), QStringLiteral("Intrastat - Modo Transporte"));
    customerCode(dc.IntrastatModoTransporte);
    customerLookup(dc.IntrastatModoTransporte, "TluIntrastatModoTransporte");
    dc.IntrastatPuerto
        = customerText(dc.AddStringField(QStringLiteral("IntrastatPuerto")), QStringLiteral("Intrastat - Cód. Puerto"));
    customerCode(dc.IntrastatPuerto);
    customerLookup(dc.IntrastatPuerto, "TluIntrastatPuerto");
    dc.Ruta = customerText(dc.AddStringField(QStringLiteral("Ruta")), QStringLiteral("Ruta"));
    customerCode(dc.Ruta);
    customerLookup(dc.Ruta, "TluRutas");
}

} // namespace

QString PhoneTypeName(int index)
{
    static const char *const names[] = {"Teléfono Principal", "Trabajo", "Particular", "Voz", "Fax", "Mensajes",
        "Móvil", "Localizador (Pager)", "BBS", "Modem", "Coche", "RDSI", "Video"};
    if (index < 0 || index >= int(std::size(names)))
        return QStringLiteral("Teléfono ?");
    return QString::fromUtf8(names[index]);
}

ICustomerECommerceLink::~ICustomerECommerceLink() = default;

std::shared_ptr<ICustomerECommerceLink> SetCustomerECommerceLink(std::shared_ptr<ICustomerECommerceLink> link)
{
    std::lock_guard lock(customerLinkMutex());
    std::swap(customerLinkSlot(), link);
    return link;
}

std::shared_ptr<ICustomerECommerceLink> CustomerECommerceLink()
{
    std::lock_guard lock(customerLinkMutex());
    return customerLinkSlot();
}

bool CustomerECommerceConfigured()
{
    const auto link = CustomerECommerceLink();
    return link && link->Configured();
}

bool CustomerECommerceOnLine()
{
    const auto link = CustomerECommerceLink();
    return link && link->OnLine();
}

bool ClientesPaisZonaPorDefecto()
{
    if (customerCountryZoneOverride())
        return *customerCountryZoneOverride();
    const TfwApplicationRegistry registry(InstallationKey());
    return registry.ReadInteger(QStringLiteral("ClientesPaisZonaPorDefecto"), 1) != 0;
}

void SetClientesPaisZonaPorDefecto(std::optional<bool> value)
{
    customerCountryZoneOverride() = value;
}

QDate CustomerToday()
{
    const QDate fixed = customerTodayOverride();
    return fixed.isValid() ? fixed : QDate::currentDate();
}

void SetCustomerToday(const QDate &date)
{
    customerTodayOverride() = date;
}

void SaveCustomerToECommerce(TfwConnection *connection, int codigo)
{
    customerPush(QStringLiteral("Guardando cambios cliente en ylos..."),
        QStringLiteral("Error Guardando cliente en ylos: "),
        [&](ICustomerECommerceLink &link) { link.SaveCustomer(connection, codigo); });
}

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
    AuditEnabled = true;
    AuditFields = QStringLiteral("Nombre");
    // The password is a secret: an audited change never carries its value.
    AuditHiddenFields = QStringLiteral("Contrasenya");
}

void TdcClientes::DefineFields()
{
    const TkvRegistroEmpresa &company = kvRegistroEmpresaActiva();

    Codigo = AddIntegerField(QStringLiteral("Codigo"));
    Codigo->setDisplayLabel(QStringLiteral("Código Cliente"));
    Codigo->setRequired(true);
    Codigo->setDisplayWidth(SubaccountCodeDigits() + 1);
    Codigo->GetAnnex()->EditModule = QStringLiteral("TkvVE010");
    Nombre = customerText(AddStringField(QStringLiteral("Nombre")), QStringLiteral("Nombre Comercial"), 35);
    Nombre->setRequired(true);
    customerContains(Nombre);
    NombreFiscal = customerText(AddStringField(QStringLiteral("NombreFiscal")), QStringLiteral("Nombre Fiscal"), 30);
    customerContains(NombreFiscal);
    Alias = customerText(AddStringField(QStringLiteral("Alias")), QStringLiteral("Alias"), 20);
    customerContains(Alias);
    Responsable = customerText(AddStringField(QStringLiteral("Responsable")), QStringLiteral("Responsable"), 20);
    customerContains(Responsable);
    Estatus = AddSmallintField(QStringLiteral("Estatus"));
    customerEnum(Estatus, QStringLiteral("Estatus"), {QStringLiteral("Activo"), QStringLiteral("Baja")}, 12);
    FacturarA = AddIntegerField(QStringLiteral("FacturarA"));
    FacturarA->setDisplayLabel(QStringLiteral("Facturar a"));
    FacturarA->setRequired(true);
    FacturarA->GetAnnex()->EditModule = QStringLiteral("TkvVE010");
    Categoria = customerText(AddStringField(QStringLiteral("Categoria")), QStringLiteral("Categoría"));
    customerCode(Categoria);
    Categoria->GetAnnex()->LookupListClass = &TluClientesCategorias::staticMetaObject;
    Actividad = customerText(AddStringField(QStringLiteral("Actividad")), QStringLiteral("Actividad"));
    customerCode(Actividad);
    customerLookup(Actividad, "TluActividades");
    CuentaContable = customerText(AddStringField(QStringLiteral("CuentaContable")), QStringLiteral("Cta.Contable"), 10);
    customerCode(CuentaContable);
    CuentaContable->GetAnnex()->EditModule = QStringLiteral("TkvLDG512C");
    NIF = AddStringField(QStringLiteral("NIF"));
    customerCode(NIF, false);
    DirFiscal1 = customerText(AddStringField(QStringLiteral("DirFiscal1")), QStringLiteral("Dirección Fiscal"));
    DirFiscal2
        = customerText(AddStringField(QStringLiteral("DirFiscal2")), QStringLiteral("Dirección Fiscal 2ª Línea"));
    Poblacion = customerText(AddStringField(QStringLiteral("Poblacion")), QStringLiteral("Población"), 20);
    CPostal = customerText(AddStringField(QStringLiteral("CPostal")), QStringLiteral("Código Postal"));
    CPostal->GetAnnex()->EditModule = QStringLiteral("TkvGN039B");
    Estado = customerText(AddStringField(QStringLiteral("Estado")), QStringLiteral("Provincia"));
    customerCode(Estado);
    Pais = customerText(AddStringField(QStringLiteral("Pais")), QStringLiteral("País"));
    customerCode(Pais);
    customerLookup(Pais, "TluPaises");
    DireccionPostal
        = customerText(AddStringField(QStringLiteral("DireccionPostal")), QStringLiteral("Dirección Postal"), 50);
    Idioma = customerText(AddStringField(QStringLiteral("Idioma")), QStringLiteral("Idioma"));
    customerCode(Idioma);
    customerLookup(Idioma, "TluIdiomas");
    DirEnvio = customerText(AddStringField(QStringLiteral("DirEnvio")), QStringLiteral("Dirección Envio"));
    customerCode(DirEnvio);
    DirEnvio->GetAnnex()->LookupListClass = &TluClientesDirEnvio::staticMetaObject;
    DirEnvio->GetAnnex()->KeyFields = QStringLiteral("Codigo");
    CtaPago = customerText(AddStringField(QStringLiteral("CtaPago")), QStringLiteral("Cód. Domiciliación"));
    customerCode(CtaPago);
    CtaPago->GetAnnex()->LookupListClass = &TluClientesCtaPago::staticMetaObject;
    CtaPago->GetAnnex()->KeyFields = QStringLiteral("Codigo;CtaPago");
    Telefono1 = customerText(AddStringField(QStringLiteral("Telefono1")), QStringLiteral("Teléfono 1"), 12);
    Telefono2 = customerText(AddStringField(QStringLiteral("Telefono2")), QStringLiteral("Teléfono 2"), 12);
    Telefono3 = customerText(AddStringField(QStringLiteral("Telefono3")), QStringLiteral("Teléfono 3"), 12);
    TTelefono3 = AddSmallintField(QStringLiteral("TTelefono3"));
    {
        QStringList phoneTypes;
        for (int i = 0; i <= 12; ++i)
            phoneTypes << PhoneTypeName(i);
        customerEnum(TTelefono3, QStringLiteral("Tipo Telf. 3"), phoneTypes, 10);
    }
    Fax = customerText(AddStringField(QStringLiteral("Fax")), QStringLiteral("Fax"), 12);
    EMail1 = customerText(AddStringField(QStringLiteral("EMail1")), QStringLiteral("EMail"));
    EMail2 = customerText(AddStringField(QStringLiteral("EMail2")), QStringLiteral("EMail Facturación"));
    PaginaWeb = customerText(AddStringField(QStringLiteral("PaginaWeb")), QStringLiteral("Internet"));
    MensajeAviso = customerText(AddStringField(QStringLiteral("MensajeAviso")), QStringLiteral("Mensaje Aviso"), 60);
    MensajeAviso->GetAnnex()->OnButtonClick = [this](TfwFieldAnnex &) { EditMensajeAviso(); };
    Comentario = AddStringField(QStringLiteral("Comentario"));
    Comentario->setDisplayWidth(60);
    Comentario->GetAnnex()->OnButtonClick = [this](TfwFieldAnnex &) { EditComentario(); };
    FormaPago = customerText(AddStringField(QStringLiteral("FormaPago")), QStringLiteral("Forma Pago"));
    FormaPago->setRequired(true);
    customerCode(FormaPago);
    customerLookup(FormaPago, "TluFormasPago");
    RegimenIVA = AddSmallintField(QStringLiteral("RegimenIVA"));
    customerEnum(RegimenIVA, QStringLiteral("Régimen IVA"), SalesVATRegimeTexts(), 0, false);
    DiaPago1 = AddSmallintField(QStringLiteral("DiaPago1"));
    DiaPago1->setDisplayLabel(QStringLiteral("Día Pago 1"));
    DiaPago2 = AddSmallintField(QStringLiteral("DiaPago2"));
    DiaPago2->setDisplayLabel(QStringLiteral("Día Pago 2"));
    DiaPago3 = AddSmallintField(QStringLiteral("DiaPago3"));
    DiaPago3->setDisplayLabel(QStringLiteral("Día Pago 3"));
    LimiteCredito = AddBCDField(QStringLiteral("LimiteCredito"));
    LimiteCredito->setDisplayLabel(QStringLiteral("Límite Crédito"));
    LimiteCredito->setDisplayFormat(company.FmtMoneda);
    CodigoCYC = customerText(AddStringField(QStringLiteral("CodigoCYC")), QStringLiteral("Código CyC"));
    customerCode(CodigoCYC, false);
    Vendedor = customerText(AddStringField(QStringLiteral("Vendedor")), QStringLiteral("Vendedor"));
    customerCode(Vendedor);
    customerLookup(Vendedor, "TluVendedores");
    Tarifa = customerText(AddStringField(QStringLiteral("Tarifa")), QStringLiteral("Tarifa"));
    customerCode(Tarifa);
    customerLookup(Tarifa, "TluTarifas");
    GrupoContable = customerText(AddStringField(QStringLiteral("GrupoContable")), QStringLiteral("Grupo Contable"));
    customerCode(GrupoContable);
    customerLookup(GrupoContable, "TluGruposContablesNegocio");
    Dto = AddBCDField(QStringLiteral("Dto"));
    Dto->setDisplayLabel(QStringLiteral("% Dto. General"));
    Dto->setDisplayFormat(company.FmtDtos);
    TipoFra = AddSmallintField(QStringLiteral("TipoFra"));
    customerEnum(TipoFra, QStringLiteral("Tipo Facturación"),
        {QStringLiteral("Albaran-Factura"), QStringLiteral("Diaria"), QStringLiteral("Semanal"),
            QStringLiteral("Quinzenal"), QStringLiteral("Mensual"), QStringLiteral("Trimestral")},
        0, false);
    AgruparAlbaranes = AddSmallintField(QStringLiteral("AgruparAlbaranes"));
    customerEnum(AgruparAlbaranes, QStringLiteral("Agrupa Albaranes"),
        {QStringLiteral("Si"), QStringLiteral("No"), QStringLiteral("por Dirección Envio")}, 0, false);
    CopiasALb = AddSmallintField(QStringLiteral("CopiasALb"));
    CopiasALb->setDisplayLabel(QStringLiteral("Copias Albarán"));
    CopiasALb->setDisplayFormat(company.FmtEntero);
    CopiasFra = AddSmallintField(QStringLiteral("CopiasFra"));
    CopiasFra->setDisplayLabel(QStringLiteral("Copias Factura"));
    CopiasFra->setDisplayFormat(company.FmtEntero);
    FormatoDocumentos
        = customerText(AddStringField(QStringLiteral("FormatoDocumentos")), QStringLiteral("Formato Documentos"));
    customerCode(FormatoDocumentos);
    customerLookup(FormatoDocumentos, "TluFormatosDocumentosCab");
    defineDeliveryFields(*this);
    OrdenReparto = AddIntegerField(QStringLiteral("OrdenReparto"));
    OrdenReparto->setDisplayLabel(QStringLiteral("Orden Reparto"));
    HorarioReparto = customerText(AddStringField(QStringLiteral("HorarioReparto")), QStringLiteral("Horario Reparto"));
    HorarioReparto->GetAnnex()->EmptyMeansNull = true;
    Zona = customerText(AddStringField(QStringLiteral("Zona")), QStringLiteral("Zona"));
    customerCode(Zona);
    customerLookup(Zona, "TluZonas");
    Vacaciones = customerText(AddStringField(QStringLiteral("Vacaciones")), QStringLiteral("Vacaciones"));
    Vacaciones->setEditMask(QStringLiteral("##/##\\ \\a\\l\\ ##/##;0;_"));
    Prorroga = AddSmallintField(QStringLiteral("Prorroga"));
    Prorroga->setDisplayLabel(QStringLiteral("Dias Prorroga Recibos"));
    Prorroga->setDisplayFormat(company.FmtEntero);
    Serie = AddSmallintField(QStringLiteral("Serie"));
    Serie->setDisplayLabel(QStringLiteral("Serie"));
    Serie->setDisplayWidth(3);
    Serie->setAlignment(dataset::Alignment::Left);
    Serie->SetEnumText(SeriesEnumText());
    Aniversario = AddDateTimeField(QStringLiteral("Aniversario"));
    Moneda = customerText(AddStringField(QStringLiteral("Moneda")), QStringLiteral("Moneda"), 20);
    Moneda->setAlignment(dataset::Alignment::Left);
    customerCode(Moneda);
    customerLookup(Moneda, "TluMonedas");
    Bloqueado = AddSmallintField(QStringLiteral("Bloqueado"));
    customerBoolean(Bloqueado, QStringLiteral("Bloqueado"));
    PermiteDtoCant = AddSmallintField(QStringLiteral("PermiteDtoCant"));
    customerBoolean(PermiteDtoCant, QStringLiteral("Permite Dto. por Cant."));
    PermiteDtoCategoria = AddSmallintField(QStringLiteral("PermiteDtoCategoria"));
    customerBoolean(PermiteDtoCategoria, QStringLiteral("Permite Dto. Categoria"));
    PermiteComision = AddSmallintField(QStringLiteral("PermiteComision"));
    customerBoolean(PermiteComision, QStringLiteral("Permite Comisión"));
    AlmacenTPV = customerText(AddStringField(QStringLiteral("AlmacenTPV")), QStringLiteral("Almacen TPV"));
    customerCode(AlmacenTPV);
    customerLookup(AlmacenTPV, "TluAlmacenes");
    EnviarATPV = AddSmallintField(QStringLiteral("EnviarATPV"));
    customerBoolean(EnviarATPV, QStringLiteral("Enviar a TPV"));
    SuCodigo = customerText(AddStringField(QStringLiteral("SuCodigo")), QStringLiteral("Su Codigo"));
    ValorarAlbaran = AddSmallintField(QStringLiteral("ValorarAlbaran"));
    customerBoolean(ValorarAlbaran, QStringLiteral("Valorar Albarán"));
    CentralCompras = customerText(AddStringField(QStringLiteral("CentralCompras")), QStringLiteral("Central Compra"));
    customerCode(CentralCompras);
    customerLookup(CentralCompras, "TluCentralesCompra");
    EDI_Pide = customerText(AddStringField(QStringLiteral("EDI_Pide")), QStringLiteral("EDI - Quien Pide"));
    EDI_Recibe = customerText(AddStringField(QStringLiteral("EDI_Recibe")), QStringLiteral("EDI - Quien Recibe"));
    EDI_Factura = customerText(AddStringField(QStringLiteral("EDI_Factura")), QStringLiteral("EDI - Quien Factura"));
    PartidaContable
        = customerText(AddStringField(QStringLiteral("PartidaContable")), QStringLiteral("Centro Contable"), 10);
    customerCode(PartidaContable);
    PartidaContable->GetAnnex()->EditModule = QStringLiteral("TkvLDG582");
    Contrasenya = customerText(AddStringField(QStringLiteral("Contrasenya")), QStringLiteral("Contraseña"), 10);
    Contrasenya->GetAnnex()->EmptyMeansNull = true;
    Contrasenya->setVisible(false);
    TextoFijoEnDocumentos = customerText(
        AddStringField(QStringLiteral("TextoFijoEnDocumentos")), QStringLiteral("Texto Fijo en Documentos"));
    TipoIRPF = customerText(AddStringField(QStringLiteral("TipoIRPF")), QStringLiteral("Tipo IRPF"));
    customerCode(TipoIRPF);
    customerLookup(TipoIRPF, "TluTiposIRPF");
    TipoNIF = AddSmallintField(QStringLiteral("TipoNIF"));
    customerEnum(TipoNIF, QStringLiteral("Tipo Identificación Fiscal"),
        {QString(), QStringLiteral("NIF"), QStringLiteral("NIF-IVA (Intracomunitario)"), QStringLiteral("Pasaporte"),
            QStringLiteral("Doc. Oficial Identif. País Residencia"), QStringLiteral("Cert. Residencia Fiscal"),
            QStringLiteral("Otro"), QStringLiteral("No Censado")},
        12);
    TipoFiscal = AddSmallintField(QStringLiteral("TipoFiscal"));
    customerEnum(TipoFiscal, QStringLiteral("Tipo Fiscal"),
        {QString(), QStringLiteral("Persona Física"), QStringLiteral("Jurídica")}, 12);
    TipoResidenciaFiscal = AddSmallintField(QStringLiteral("TipoResidenciaFiscal"));
    customerEnum(TipoResidenciaFiscal, QStringLiteral("Tipo Residencia Fiscal"),
        {QStringLiteral("Residente"), QStringLiteral("Unión Europea"), QStringLiteral("Extranjero")}, 12);
    eFacturaTipo = AddSmallintField(QStringLiteral("eFacturaTipo"));
    customerEnum(eFacturaTipo, QStringLiteral("Tipo eFactura"),
        {QString(), QStringLiteral("PDF"), QStringLiteral("Factura-e 3.2")}, 12);
    const auto centre = [this](const QString &name, const QString &label) {
        TfwStringField *f = customerText(AddStringField(name), label);
        customerCode(f);
        customerLookup(f, "TluCentrosAdministrativos");
        return f;
    };
    eFacturaCAFiscal = centre(QStringLiteral("eFacturaCAFiscal"), QStringLiteral("eFactura Centro Adm. Fiscal"));
    eFacturaCAReceptor = centre(QStringLiteral("eFacturaCAReceptor"), QStringLiteral("eFactura Centro Adm. Receptor"));
    eFacturaCAPagador = centre(QStringLiteral("eFacturaCAPagador"), QStringLiteral("eFactura Centro Adm. Pagador"));
    eFacturaCAComprador
        = centre(QStringLiteral("eFacturaCAComprador"), QStringLiteral("eFactura Centro Adm. Comprador"));
    PersonaFisicaNombre
        = customerText(AddStringField(QStringLiteral("PersonaFisicaNombre")), QStringLiteral("Persona Física Nombre"));
    PersonaFisicaApellido1 = customerText(
        AddStringField(QStringLiteral("PersonaFisicaApellido1")), QStringLiteral("Persona Física Apellido 1"));
    PersonaFisicaApellido2 = customerText(
        AddStringField(QStringLiteral("PersonaFisicaApellido2")), QStringLiteral("Persona Física Apellido 2"));
    TipoCarnetManipulador = AddSmallintField(QStringLiteral("TipoCarnetManipulador"));
    customerEnum(TipoCarnetManipulador, QStringLiteral("Tipo Carnet Manipulador"),
        {QString(), QStringLiteral("Básico"), QStringLiteral("Cualificado"), QStringLiteral("Fumigador"),
            QStringLiteral("Piloto Agroforestal")},
        0, false);
    NoCarnetManipulador
        = customerText(AddStringField(QStringLiteral("NoCarnetManipulador")), QStringLiteral("Nº Carnet Manipulador"));
    customerCode(NoCarnetManipulador);
    RecargoEnergetico = AddFloatField(QStringLiteral("RecargoEnergetico"));
    RecargoEnergetico->setDisplayLabel(QStringLiteral("Recargo Energético"));
    AplicarIPV = AddSmallintField(QStringLiteral("AplicarIPV"));
    customerBoolean(AplicarIPV, QStringLiteral("Aplicar Impto. Especial (RAEE/IBEE/PV, ...)"));
    RGPD_RD_AutorizaTratamiento = AddSmallintField(QStringLiteral("RGPD_RD_AutorizaTratamiento"));
    customerBoolean(RGPD_RD_AutorizaTratamiento, QStringLiteral("Autoriza Tratamiento (RGPD - RD)"), true);
    RGPD_RD_AutorizaTratamientoFecha = customerDate(this, QStringLiteral("RGPD_RD_AutorizaTratamientoFecha"),
        QStringLiteral("Fecha Autoriza Tratamiento (RGPD - RD)"));
    RGPD_RD_EnvioPublicidad = AddSmallintField(QStringLiteral("RGPD_RD_EnvioPublicidad"));
    customerBoolean(RGPD_RD_EnvioPublicidad, QStringLiteral("Autoriza Envío Publicidad (RGPD - RD)"), true);
    RGPD_RD_EnvioPublicidadFecha = customerDate(this, QStringLiteral("RGPD_RD_EnvioPublicidadFecha"),
        QStringLiteral("Fecha Autoriza Envío Publicidad (RGPD - RD)"));
    RGPD_RD_CesionDatos = AddSmallintField(QStringLiteral("RGPD_RD_CesionDatos"));
    customerBoolean(RGPD_RD_CesionDatos, QStringLiteral("Autoriza Cesión Datos (RGPD - RD)"), true);
    RGPD_RD_CesionDatosFecha = customerDate(
        this, QStringLiteral("RGPD_RD_CesionDatosFecha"), QStringLiteral("Fecha Autoriza Cesión Datos (RGPD - RD)"));
    RGPD_RD_TransferenciasInternacionales = AddSmallintField(QStringLiteral("RGPD_RD_TransferenciasInternacionales"));
    customerBoolean(RGPD_RD_TransferenciasInternacionales, QStringLiteral("Acepta Transfer. Internal. (RGPD - RD)"));
    RGPD_RD_TransferenciasInternacionalesFecha
        = customerDate(this, QStringLiteral("RGPD_RD_TransferenciasInternacionalesFecha"),
            QStringLiteral("Fecha Acepta Transfer. Internal. (RGPD - RD)"));
    RGPD_RD_Comentario = customerText(
        AddStringField(QStringLiteral("RGPD_RD_Comentario")), QStringLiteral("Comentario Consentimiento (RGPD - RD)"));
    RGPD_RD_FechaSolicitud = customerDate(
        this, QStringLiteral("RGPD_RD_FechaSolicitud"), QStringLiteral("Fecha Solicitud Consentimiento (RGPD - RD)"));
    RGPD_RD_FechaRecepcionSolicitud = customerDate(this, QStringLiteral("RGPD_RD_FechaRecepcionSolicitud"),
        QStringLiteral("Fecha Recepción Consentimiento (RGPD - RD)"));
    RGPD_DS_Motivo = customerText(
        AddStringField(QStringLiteral("RGPD_DS_Motivo")), QStringLiteral("Motivo Petición Supresión (RGPD - DS)"));
    RGPD_DS_FechaRecepcion = customerDate(this, QStringLiteral("RGPD_DS_FechaRecepcion"),
        QStringLiteral("Fecha Recepción Petición Supresión (RGPD - DS)"));
    RGPD_DS_FechaActivacion = customerDate(
        this, QStringLiteral("RGPD_DS_FechaActivacion"), QStringLiteral("Fecha Activacion Supresión (RGPD - DS)"));
    eCommerceId = AddIntegerField(QStringLiteral("eCommerceId"));
    eCommerceId->setDisplayLabel(QStringLiteral("eCommerce Id"));
    Operador = customerOperador(this, QStringLiteral("Actualizado por"));
    FechaAlta = customerDate(this, QStringLiteral("FechaAlta"), QStringLiteral("Fecha Alta"));
    FechaAlta->GetAnnex()->EditRestriction = TfwEditRestriction::WhileInserting;
    Actualizado = customerActualizado(this);
    LibreClave1 = customerText(AddStringField(QStringLiteral("LibreClave1")), company.ClieLibreClave1Titulo);
    customerCode(LibreClave1);
    customerLookup(LibreClave1, "TluCTC_Cliente1");
    LibreClave2 = customerText(AddStringField(QStringLiteral("LibreClave2")), company.ClieLibreClave2Titulo);
    customerCode(LibreClave2);
    customerLookup(LibreClave2, "TluCTC_Cliente2");
    LibreTexto1 = customerText(AddStringField(QStringLiteral("LibreTexto1")), company.ClieLibreTexto1Titulo);
    LibreTexto2 = customerText(AddStringField(QStringLiteral("LibreTexto2")), company.ClieLibreTexto2Titulo);
    LibreFecha1 = AddDateTimeField(QStringLiteral("LibreFecha1"));
    LibreFecha1->setDisplayLabel(company.ClieLibreFecha1Titulo);
    LibreEntero1 = AddIntegerField(QStringLiteral("LibreEntero1"));
    LibreEntero1->setDisplayLabel(company.ClieLibreEntero1Titulo);
    LibreNumerico1 = AddBCDField(QStringLiteral("LibreNumerico1"));
    LibreNumerico1->setDisplayLabel(company.ClieLibreNumerico1Titulo);
    SetProspectMode(m_prospectMode);
}

void TdcClientes::SetProspectMode(bool value)
{
    m_prospectMode = value;
    Caption = value ? QStringLiteral("Prospectos / Clientes") : QStringLiteral("Clientes");
    if (!Codigo)
        return;
    Codigo->setDisplayLabel(value ? QStringLiteral("Código Prospecto") : QStringLiteral("Código Cliente"));
    Codigo->setDisplayFormat(value ? QStringLiteral("#;(#);") : QString());
    CodigoMinValue = 0;
    CodigoMaxValue = value ? 0 : 2147483647;
    Codigo->GetAnnex()->EditModule = value ? QStringLiteral("TkvCRM010") : QStringLiteral("TkvVE010");
}

void TdcClientes::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    TTelefono3->setAsInteger(6);
    for (TfwSmallintField *f : {PermiteDtoCant, PermiteDtoCategoria, PermiteComision, ValorarAlbaran, EnviarATPV})
        f->setAsInteger(1);
    FechaAlta->setValue(QDateTime(CustomerToday(), QTime(0, 0)));
    TipoNIF->setAsInteger(1);
    TipoResidenciaFiscal->setAsInteger(0);
    AplicarIPV->setAsInteger(0);
    if (CustomerECommerceConfigured() && ClientesPaisZonaPorDefecto()) {
        Pais->setAsString(QStringLiteral("724"));
        Zona->setAsString(QStringLiteral("ESP"));
    }
}

void TdcClientes::DataBeforePost()
{
    if (!KeepUpdateStamp)
        Actualizado->setValue(QDateTime::currentDateTime());
    Operador->setAsInteger(Session().Values().CurrentUserId);
    if (FacturarA->IsNull())
        FacturarA->setAsInteger(Codigo->AsInteger());
}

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

void TdcClientes::Validate()
{
    if (!IsHolidayPeriodValid())
        RaiseFieldError(Vacaciones, QStringLiteral("Valor Incorrecto"), Codigo);
    if (m_prospectMode && State() == dataset::DataSetState::Insert && Codigo->AsInteger() >= 0)
        RaiseFieldError(Codigo, QStringLiteral("El código de un prospecto ha de ser ún número negativo "), Codigo);
    if (TipoFiscal->AsInteger() == 1
        && (PersonaFisicaNombre->AsString().isEmpty() || PersonaFisicaApellido1->AsString().isEmpty()))
        RaiseStop(
            QStringLiteral("Debe rellenar el Nombre y el primer Apellido para los clientes para clientes con tipo "
                           "Fiscal \"Fisico\""));
    checkConsent(RGPD_RD_AutorizaTratamiento, RGPD_RD_AutorizaTratamientoFecha);
    checkConsent(RGPD_RD_EnvioPublicidad, RGPD_RD_EnvioPublicidadFecha);
    checkConsent(RGPD_RD_CesionDatos, RGPD_RD_CesionDatosFecha);
    checkConsent(RGPD_RD_TransferenciasInternacionales, RGPD_RD_TransferenciasInternacionalesFecha);
}

void TdcClientes::DataAfterPost()
{
    if (SyncToECommerce && CustomerECommerceOnLine())
        SaveCustomerToECommerce(Connection(), Codigo->AsInteger());
}

void TdcClientes::DataBeforeDelete()
{
    TfwDataComponent::DataBeforeDelete();
    m_deletedCode = Codigo->AsInteger();
}

void TdcClientes::DataAfterDelete()
{
    if (SyncToECommerce && CustomerECommerceOnLine())
        DeleteCustomerFromECommerce(Connection(), m_deletedCode);
}

bool TdcClientes::NavigateRecord(int direction)
{
    return NavigateInKeyOrder(*this, direction);
}

void TdcClientes::DeriveAccountFromCode()
{
    const QString code = Codigo->AsString();
    const TkvRegistroEmpresa &company = kvRegistroEmpresaActiva();
    if (code.size() >= company.ContableSubcuentasLong) {
        CuentaContable->setAsString(code);
        return;
    }
    const QString group = company.ContableGruposClientes.section(u';', 0, 0).trimmed();
    if (!group.isEmpty())
        CuentaContable->setAsString(ExpandAccountCode(group + u'.' + code));
}

bool TdcClientes::IsHolidayPeriodValid() const
{
    return IsHolidayPeriodValidInYear(Vacaciones->AsString(), CustomerToday().year());
}

void TdcClientes::CheckUseInDocument()
{
    if (Connection() && Connection()->InTransaction())
        return;
    const QString name = Nombre->AsString();
    if (Bloqueado->AsInteger() == 1) {
        TfwOptionsDialog dialog;
        dialog.Caption = QStringLiteral("Cliente Bloqueado");
        dialog.SetMessage(QStringLiteral("Cliente Bloqueado: ") + name);
        dialog.DlgType = mtError;
        dialog.Kind = fwKdExpert;
        // A leading "!" shows the option disabled.
        dialog.Options = {QStringLiteral("Cancelar"),
            CurrentUserHoldsRestrictedAreaRight() ? QStringLiteral("Continuar") : QStringLiteral("!Continuar")};
        dialog.OptionIndex = 0;
        if (!dialog.Execute() || dialog.OptionIndex != 1 || !CurrentUserHoldsRestrictedAreaRight())
            Abort();
    }
    if (Estatus->AsInteger() == 1) {
        if (!ConfirmYesWarning(QStringLiteral("Este Cliente esta de Baja.\r\n\r\n¿Desea Continuar?"), name, 2))
            Abort();
    }
    const QString warning = MensajeAviso->AsString();
    if (customerNonBlank(warning)) {
        TfwOptionsDialog dialog;
        dialog.Caption = QStringLiteral("Aviso para ") + name;
        dialog.SetMessage(warning);
        dialog.DlgType = mtWarning;
        dialog.Kind = fwKdExpert;
        dialog.Options = {QStringLiteral("&Cancelar"), QStringLiteral("&Continuar"), QStringLiteral("&Ver Notas")};
        dialog.OptionIndex = 0;
        if (!dialog.Execute() || dialog.OptionIndex == 0)
            Abort();
        if (dialog.OptionIndex == 2)
            OpenModuleWindow(QStringLiteral("TkvVE003"), Codigo->AsInteger(), false);
    }
}

void TdcClientes::GetPostalAddressText(QString &text) const
{
    text = customerAddressBlock(*this, true);
}

void TdcClientes::GetFiscalAddressText(QString &text) const
{
    text = customerAddressBlock(*this, false);
}

void TdcClientes::EditMensajeAviso()
{
    ShowFieldTextForm(DataSet(), QStringLiteral("MensajeAviso"), true);
}

void TdcClientes::EditComentario()
{
    ShowFieldTextForm(DataSet(), QStringLiteral("Comentario"), true);
}

// ---- TdcClientesDirEnvio

void TdcClientesDirEnvio::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Direcciones Envio");
    params.TableName = QStringLiteral("ClientesDirEnvio");
    params.PrimaryKeyFields = QStringLiteral("Cliente;Codigo");
    AuditFields = QStringLiteral("Nombre;Direccion1");
}

void TdcClientesDirEnvio::DefineFields()
{
    Cliente = AddIntegerField(QStringLiteral("Cliente"));
    Cliente->setDisplayLabel(QStringLiteral("Cliente"));
    Cliente->setRequired(true);
    Cliente->setDisplayWidth(SubaccountCodeDigits() + 1);
    Codigo = customerText(AddStringField(QStringLiteral("Codigo")), QStringLiteral("Código"));
    Codigo->setRequired(true);
    customerCode(Codigo, false);
    Nombre = customerText(AddStringField(QStringLiteral("Nombre")), QStringLiteral("Nombre"), 30);
    Responsable = customerText(AddStringField(QStringLiteral("Responsable")), QStringLiteral("Responsable"), 20);
    Direccion1 = customerText(AddStringField(QStringLiteral("Direccion1")), QStringLiteral("Dirección"), 30);
    Direccion2 = customerText(AddStringField(QStringLiteral("Direccion2")), QStringLiteral("Dirección 2ª Línea"), 30);
    Poblacion = customerText(AddStringField(QStringLiteral("Poblacion")), QStringLiteral("Población"), 20);
    CPostal = customerText(AddStringField(QStringLiteral("CPostal")), QStringLiteral("Código Postal"));
    CPostal->GetAnnex()->EditModule = QStringLiteral("TkvGN039B");
    Estado = customerText(AddStringField(QStringLiteral("Estado")), QStringLiteral("Provincia"));
    customerCode(Estado);
    Pais = customerText(AddStringField(QStringLiteral("Pais")), QStringLiteral("País"));
    customerCode(Pais);
    customerLookup(Pais, "TluPaises");
    Telefono1 = customerText(AddStringField(QStringLiteral("Telefono1")), QStringLiteral("Teléfono 1"), 12);
    Telefono2 = customerText(AddStringField(QStringLiteral("Telefono2")), QStringLiteral("Teléfono 2"), 12);
    Telefono3 = customerText(AddStringField(QStringLiteral("Telefono3")), QStringLiteral("Teléfono 3"), 12);
    TTelefono3 = AddSmallintField(QStringLiteral("TTelefono3"));
    {
        QStringList phoneTypes;
        for (int i = 0; i <= 12; ++i)
            phoneTypes << PhoneTypeName(i);
        customerEnum(TTelefono3, QStringLiteral("Tipo Telf. 3"), phoneTypes, 10);
    }
    Fax = customerText(AddStringField(QStringLiteral("Fax")), QStringLiteral("Fax"), 12);
    EMail1 = customerText(AddStringField(QStringLiteral("EMail1")), QStringLiteral("EMail 1"));
    EMail2 = customerText(AddStringField(QStringLiteral("EMail2")), QStringLiteral("EMail 2"));
    defineDeliveryFields(*this);
    HorarioReparto = customerText(AddStringField(QStringLiteral("HorarioReparto")), QStringLiteral("Horario Reparto"));
    HorarioReparto->GetAnnex()->EmptyMeansNull = true;
    Comentario = AddStringField(QStringLiteral("Comentario"));
    Comentario->setDisplayWidth(60);
    EDI_Pide = customerText(AddStringField(QStringLiteral("EDI_Pide")), QStringLiteral("EDI - Quien Pide"));
    EDI_Recibe = customerText(AddStringField(QStringLiteral("EDI_Recibe")), QStringLiteral("EDI - Quien Recibe"));
    EDI_Factura = customerText(AddStringField(QStringLiteral("EDI_Factura")), QStringLiteral("EDI - Quien Factura"));
    Operador = customerOperador(this, QStringLiteral("Actualizado por"));
    Actualizado = customerActualizado(this);
}

void TdcClientesDirEnvio::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    TTelefono3->setAsInteger(6);
    if (CustomerECommerceConfigured())
        Pais->setAsString(QStringLiteral("724"));
}

void TdcClientesDirEnvio::DataBeforePost()
{
    customerStamp(Actualizado, Operador);
}

void TdcClientesDirEnvio::resendCustomer(const QString &code, int customer)
{
    if (CustomerECommerceOnLine() && SyncToECommerce && code.trimmed().toUpper() == QLatin1String("1"))
        SaveCustomerToECommerce(Connection(), customer);
}

void TdcClientesDirEnvio::DataAfterPost()
{
    resendCustomer(Codigo->AsString(), Cliente->AsInteger());
}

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
    params.PrimaryKeyFields = QStringLiteral("Cliente;Codigo");
    AuditFields = QStringLiteral("NumeroCuenta");
}

void TdcClientesCtaPago::DefineFields()
{
    Cliente = AddIntegerField(QStringLiteral("Cliente"));
    Cliente->setDisplayLabel(QStringLiteral("Cliente"));
    Cliente->setRequired(true);
    Codigo = customerText(AddStringField(QStringLiteral("Codigo")), QStringLiteral("Cód. Domiciliación"));
    Codigo->setRequired(true);
    customerCode(Codigo, false);
    IBAN = customerText(AddStringField(QStringLiteral("IBAN")), QStringLiteral("(Obsoleto)"));
    customerCode(IBAN, false);
    IBAN->setVisible(false);
    NumeroCuenta = customerText(AddStringField(QStringLiteral("NumeroCuenta")), QStringLiteral("IBAN"), 34);
    // Typed in groups of four; the mask's blanks are not stored.
    NumeroCuenta->setEditMask(QStringLiteral("cc99 cccc cccc cccc cccc cccc cccc cccc cc;0; "));
    customerCode(NumeroCuenta, false);
    NumeroCuenta->GetAnnex()->UpperCase = true;
    Swift = customerText(AddStringField(QStringLiteral("Swift")), QStringLiteral("BIC"), 18);
    customerCode(Swift, false);
    Swift->GetAnnex()->UpperCase = true;
    customerLookup(Swift, "TluBancosBIC");
    SEPA_TipoMandato = AddSmallintField(QStringLiteral("SEPA_TipoMandato"));
    customerEnum(SEPA_TipoMandato, QStringLiteral("Tipo Adeudo"),
        {QStringLiteral("Directo"), QStringLiteral("B2B"), QStringLiteral("Otro")}, 0, false);
    SEPA_ReferenciaMandato = customerText(
        AddStringField(QStringLiteral("SEPA_ReferenciaMandato")), QStringLiteral("Referencia Mandato"), 12);
    SEPA_FechaFirmaMandato
        = customerDate(this, QStringLiteral("SEPA_FechaFirmaMandato"), QStringLiteral("Fecha Firma Mandato"));
    SEPA_TipoPago = AddSmallintField(QStringLiteral("SEPA_TipoPago"));
    customerEnum(
        SEPA_TipoPago, QStringLiteral("Tipo Pago"), {QStringLiteral("Recurrente"), QStringLiteral("Único")}, 0, false);
    SEPA_FechaCaducidadMandato
        = customerDate(this, QStringLiteral("SEPA_FechaCaducidadMandato"), QStringLiteral("Fecha Caducidad Mandato"));
    SEPA_Sufijo = customerText(AddStringField(QStringLiteral("SEPA_Sufijo")), QStringLiteral("Sufijo"));
    Comentario = customerText(AddStringField(QStringLiteral("Comentario")), QStringLiteral("Comentario"));
    ContadorUsada = AddIntegerField(QStringLiteral("ContadorUsada"));
    ContadorUsada->setDisplayLabel(QStringLiteral("Contador Usada"));
    Cancelada = AddSmallintField(QStringLiteral("Cancelada"));
    customerBoolean(Cancelada, QStringLiteral("Cancelada"));
    Actualizado = customerActualizado(this);
    Operador = customerOperador(this, QStringLiteral("Operador"));
}

void TdcClientesCtaPago::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    SEPA_TipoMandato->setAsInteger(0);
    SEPA_TipoPago->setAsInteger(0);
    const QString suffix = kvRegistroEmpresaActiva().SEPA_Sufijo;
    SEPA_Sufijo->setAsString(suffix.isEmpty() ? QStringLiteral("000") : suffix);
    ContadorUsada->setAsInteger(0);
    Cancelada->setAsInteger(0);
}

void TdcClientesCtaPago::DataBeforePost()
{
    // The mask's group blanks never reach the stored account.
    const QString account = NumeroCuenta->AsString();
    if (account.contains(u' '))
        NumeroCuenta->setAsString(QString(account).remove(u' '));
    customerStamp(Actualizado, Operador);
}

bool TdcClientesCtaPago::CheckIBAN(const QString &text)
{
    return IsValidIBAN(text);
}

// ---- The other companions

void TdcClientesCategorias::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Categorias de Clientes");
    params.TableName = QStringLiteral("ClientesCategorias");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
}

void TdcClientesCategorias::DefineFields()
{
    Codigo = customerText(AddStringField(QStringLiteral("Codigo")), QStringLiteral("Nombre"));
    customerCode(Codigo, false);
    Descripcion = customerText(AddStringField(QStringLiteral("Descripcion")), QStringLiteral("Descripción"));
}

void TdcClientesNotas::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Notas Clientes");
    params.TableName = QStringLiteral("ClientesNotas");
    params.PrimaryKeyFields = QStringLiteral("Cliente");
}

void TdcClientesNotas::DefineFields()
{
    Cliente = AddIntegerField(QStringLiteral("Cliente"));
    Cliente->setDisplayLabel(QStringLiteral("Cliente"));
    Cliente->setRequired(true);
    Notas = AddMemoField(QStringLiteral("Notas"));
    Notas->setDisplayLabel(QStringLiteral("Notas"));
}

void TdcClientesVinculos::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Vínculos Clientes");
    params.TableName = QStringLiteral("ClientesVinculos");
    params.PrimaryKeyFields = QStringLiteral("Cliente;Nombre");
}

void TdcClientesVinculos::DefineFields()
{
    Cliente = AddIntegerField(QStringLiteral("Cliente"));
    Cliente->setDisplayLabel(QStringLiteral("Cliente"));
    Cliente->setRequired(true);
    Cliente->GetAnnex()->EditRestriction = TfwEditRestriction::Never;
    Nombre = customerText(AddStringField(QStringLiteral("Nombre")), QStringLiteral("Nombre"), 30);
    Nombre->setRequired(true);
    Tipo = AddSmallintField(QStringLiteral("Tipo"));
    customerEnum(Tipo, QStringLiteral("Tipo"),
        {QStringLiteral(" "), QStringLiteral("Documento"), QStringLiteral("EMail"), QStringLiteral("WEB Internet")});
    Vinculo = customerText(AddStringField(QStringLiteral("Vinculo")), QStringLiteral("Vínculo"), 40);
}

void TdcClientesContactos::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Clientes Contactos");
    params.TableName = QStringLiteral("ClientesContactos");
    params.PrimaryKeyFields = QStringLiteral("Cliente;Contador");
}

void TdcClientesContactos::DefineFields()
{
    Cliente = AddIntegerField(QStringLiteral("Cliente"));
    Cliente->setDisplayLabel(QStringLiteral("Cliente"));
    Cliente->GetAnnex()->EditRestriction = TfwEditRestriction::Never;
    Contador = AddIntegerField(QStringLiteral("Contador"));
    Contador->setDisplayLabel(QStringLiteral("Contador"));
    Contador->GetAnnex()->EditRestriction = TfwEditRestriction::Never;
    Nombre = customerText(AddStringField(QStringLiteral("Nombre")), QStringLiteral("Nombre"), 20);
    Departamento = customerText(AddStringField(QStringLiteral("Departamento")), QStringLiteral("Departamento"), 20);
    Direccion1 = customerText(AddStringField(QStringLiteral("Direccion1")), QStringLiteral("Dirección"), 30);
    Direccion2 = customerText(AddStringField(QStringLiteral("Direccion2")), QStringLiteral("Dirección 2"), 30);
    Poblacion = customerText(AddStringField(QStringLiteral("Poblacion")), QStringLiteral("Población"), 20);
    CPostal = customerText(AddStringField(QStringLiteral("CPostal")), QStringLiteral("C. Postal"));
    CPostal->GetAnnex()->EditModule = QStringLiteral("TkvGN039B");
    Estado = customerText(AddStringField(QStringLiteral("Estado")), QStringLiteral("Provincia"));
    customerCode(Estado);
    Pais = customerText(AddStringField(QStringLiteral("Pais")), QStringLiteral("Pais"));
    customerCode(Pais);
    customerLookup(Pais, "TluPaises");
    Telefono1 = customerText(AddStringField(QStringLiteral("Telefono1")), QStringLiteral("Teléfono 1"), 12);
    Telefono2 = customerText(AddStringField(QStringLiteral("Telefono2")), QStringLiteral("Teléfono 2"), 12);
    Fax = customerText(AddStringField(QStringLiteral("Fax")), QStringLiteral("Fax"), 12);
    EMail = customerText(AddStringField(QStringLiteral("EMail")), QStringLiteral("EMail"), 20);
    Comentario = customerText(AddStringField(QStringLiteral("Comentario")), QStringLiteral("Comentario"), 30);
}

// ---- Lookups

TluClientesDirEnvio::TluClientesDirEnvio(QObject *owner)
    : TfwLookUpList(owner)
{
}

void TluClientesDirEnvio::PrepareList()
{
    TfwLookUpList::PrepareList();
    if (!m_dc)
        m_dc = TfwDataComponent::Create<TdcClientesDirEnvio>(
            this, QStringLiteral("luClientesDirEnvio"), ReadConnection());
    SetListDataSet(m_dc->DataSet());
    SetKeyField(QStringLiteral("Codigo"));
    SetListField(QStringLiteral("Codigo;Nombre;Poblacion"));
    SetEditModule(QStringLiteral("TkvVE004"));
}

bool TluClientesDirEnvio::OpenList()
{
    return m_dc->SelectWhereCurrentCompany(
        QStringLiteral("Cliente"), 0, QStringLiteral("Codigo"), GetFilterValue().toInt(), QStringLiteral("="));
}

TluClientesCtaPago::TluClientesCtaPago(QObject *owner)
    : TfwLookUpList(owner)
{
}

void TluClientesCtaPago::PrepareList()
{
    TfwLookUpList::PrepareList();
    if (!m_dc)
        m_dc
            = TfwDataComponent::Create<TdcClientesCtaPago>(this, QStringLiteral("luClientesCtaPago"), ReadConnection());
    SetListDataSet(m_dc->DataSet());
    SetKeyField(QStringLiteral("Codigo"));
    SetListField(QStringLiteral("Codigo;NumeroCuenta"));
    SetEditModule(QStringLiteral("TkvVE005"));
}

bool TluClientesCtaPago::OpenList()
{
    const QVariant filter = GetFilterValue();
    const QVariant customer
        = filter.typeId() == QMetaType::QVariantList && !filter.toList().isEmpty() ? filter.toList().first() : filter;
    return m_dc->SelectWhereCurrentCompany(QVariantList {QStringLiteral("Cliente"), QStringLiteral("Cancelada")}, 0,
        QStringLiteral("Codigo"), QVariantList {customer.toInt(), 0},
        QVariantList {QStringLiteral("="), QStringLiteral("=")});
}

TluClientesCategorias::TluClientesCategorias(QObject *owner)
    : TfwLookUpList(owner)
{
}

void TluClientesCategorias::PrepareList()
{
    TfwLookUpList::PrepareList();
    if (!m_dc)
        m_dc = TfwDataComponent::Create<TdcClientesCategorias>(
            this, QStringLiteral("luClientesCategorias"), ReadConnection());
    SetListDataSet(m_dc->DataSet());
    SetKeyField(QStringLiteral("Codigo"));
    SetListField(QStringLiteral("Codigo;Descripcion"));
    SetEditModule(QStringLiteral("TkvVE006"));
}

bool TluClientesCategorias::OpenList()
{
    return m_dc->SelectAllCurrentCompany(QStringLiteral("Codigo"));
}

TluEmailClientesContactos::TluEmailClientesContactos(QObject *owner)
    : TfwLookUpList(owner)
{
}

void TluEmailClientesContactos::PrepareList()
{
    TfwLookUpList::PrepareList();
    if (!m_dc)
        m_dc = TfwDataComponent::Create<TdcClientesContactos>(
            this, QStringLiteral("luEmailClientesContactos"), ReadConnection());
    SetListDataSet(m_dc->DataSet());
    SetKeyField(QStringLiteral("email"));
    SetListField(QStringLiteral("email;Departamento;Nombre;"));
    SetEditModule(QStringLiteral("TkvVE002"));
}

bool TluEmailClientesContactos::OpenList()
{
    return m_dc->SelectWhereCurrentCompany(
        QStringLiteral("Cliente"), 0, QStringLiteral("Nombre"), GetFilterValue().toInt(), QStringLiteral("="));
}

} // namespace talvo
