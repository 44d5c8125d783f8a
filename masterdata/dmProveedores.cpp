#include "masterdata/dmProveedores.h"

#include "masterdata/MasterNavigation.h"

#include <QDate>
#include <QDateTime>

#include "shell/core/AccountCodes.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/util/fwCodeChecks.h"
#include "framework/util/fwModuleOpener.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/RestrictedArea.h"
#include "shell/core/Routines.h"
#include "shell/core/dmUsuarios.h"

namespace talvo {

namespace {

const QString SupplierCrLf = QStringLiteral("\r\n");

TfwStringField *supplierText(TfwDataComponent *dc, TfwStringField *f, const QString &label, int width = 0)
{
    Q_UNUSED(dc);
    f->setDisplayLabel(label);
    if (width > 0)
        f->setDisplayWidth(width);
    return f;
}

// A code column: checked characters, trimmed, blank stored as NULL.
void supplierCode(TfwStringField *f, bool blankIsNull = true)
{
    f->GetAnnex()->SetIsCode(true);
    f->GetAnnex()->EmptyMeansNull = blankIsNull;
}

void supplierLookup(dataset::Field *f, const char *className)
{
    FieldAnnexOf(f)->LookupListClassName = QString::fromLatin1(className);
}

void supplierEnum(TfwSmallintField *f, const QString &label, const QStringList &items, int width = 0)
{
    f->setDisplayLabel(label);
    f->SetEnumText(MakeEnumText(items));
    if (width > 0)
        f->setDisplayWidth(width);
    f->setAlignment(dataset::Alignment::Left);
}

void supplierBoolean(TfwSmallintField *f, const QString &label)
{
    f->setDisplayLabel(label);
    f->GetAnnex()->SetBoolean(true);
}

void supplierContains(TfwStringField *f)
{
    f->GetAnnex()->WordFilter = true;
}

bool supplierNonBlank(const QString &text)
{
    return !text.trimmed().isEmpty();
}

// Two digits of the stored holiday text; anything but digits reads as 0.
int holidayDigits(const QString &text, int from)
{
    bool ok = false;
    const int value = text.mid(from, 2).toInt(&ok);
    return ok ? value : 0;
}

// The lines of an address block: name, a distinct fiscal name, then the
// postal text or the fiscal address lines.
QString supplierAddressBlock(const TdcProveedores &dc, bool postal)
{
    QStringList lines;
    const QString name = dc.Nombre->AsString();
    lines << name;
    const QString fiscalName = dc.NombreFiscal->AsString();
    if (supplierNonBlank(fiscalName) && fiscalName.trimmed().toUpper() != name.trimmed().toUpper())
        lines << fiscalName;
    if (postal && supplierNonBlank(dc.DireccionPostal->AsString())) {
        lines << dc.DireccionPostal->AsString();
        return lines.join(SupplierCrLf);
    }
    if (supplierNonBlank(dc.DirFiscal1->AsString()))
        lines << dc.DirFiscal1->AsString();
    if (supplierNonBlank(dc.DirFiscal2->AsString()))
        lines << dc.DirFiscal2->AsString();
    QString town = dc.CPostal->AsString().trimmed() + u' ' + dc.Poblacion->AsString();
    if (supplierNonBlank(dc.Estado->AsString()))
        town += QStringLiteral(" (") + dc.Estado->AsString() + u')';
    lines << town;
    if (supplierNonBlank(dc.Pais->AsString()))
        lines << dc.Pais->AsString();
    return lines.join(SupplierCrLf);
}

void supplierStamp(TfwDateTimeField *actualizado, TfwSmallintField *operador)
{
    actualizado->setValue(QDateTime::currentDateTime());
    operador->setAsInteger(Session().Values().CurrentUserId);
}

} // namespace

bool IsHolidayPeriodValidInYear(const QString &stored, int year)
{
    const QString text = stored.trimmed();
    if (text.isEmpty())
        return true;
    const QDate from(year, holidayDigits(text, 2), holidayDigits(text, 0));
    const QDate to(year, holidayDigits(text, 6), holidayDigits(text, 4));
    return from.isValid() && to.isValid() && to >= from;
}

// ---- TdcProveedores

void TdcProveedores::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Proveedores");
    params.TableName = QStringLiteral("Proveedores");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
    AuditEnabled = true;
    AuditFields = QStringLiteral("Nombre");
}

void TdcProveedores::DefineFields()
{
    const TkvRegistroEmpresa &company = kvRegistroEmpresaActiva();

    Codigo = AddIntegerField(QStringLiteral("Codigo"));
    Codigo->setDisplayLabel(QStringLiteral("Código Proveedor"));
    Codigo->setRequired(true);
    Codigo->setDisplayWidth(SubaccountCodeDigits() + 1);
    Codigo->GetAnnex()->EditModule = QStringLiteral("TkvPV010");
    Nombre = supplierText(this, AddStringField(QStringLiteral("Nombre")), QStringLiteral("Nombre Proveedor"), 35);
    Nombre->setRequired(true);
    supplierContains(Nombre);
    NombreFiscal = supplierText(
        this, AddStringField(QStringLiteral("NombreFiscal")), QStringLiteral("Nombre Fiscal Proveedor"), 30);
    supplierContains(NombreFiscal);
    Alias = supplierText(this, AddStringField(QStringLiteral("Alias")), QStringLiteral("Alias"), 20);
    supplierContains(Alias);
    Responsable = supplierText(this, AddStringField(QStringLiteral("Responsable")), QStringLiteral("Responsable"), 20);
    supplierContains(Responsable);
    Estatus = AddSmallintField(QStringLiteral("Estatus"));
    supplierEnum(Estatus, QStringLiteral("Estatus"), {QStringLiteral("Activo"), QStringLiteral("Baja")}, 12);
    Categoria = supplierText(this, AddStringField(QStringLiteral("Categoria")), QStringLiteral("Categoría"));
    supplierCode(Categoria);
    Categoria->GetAnnex()->LookupListClass = &TluProveedoresCategorias::staticMetaObject;
    Actividad = supplierText(this, AddStringField(QStringLiteral("Actividad")), QStringLiteral("Actividad"));
    supplierCode(Actividad);
    supplierLookup(Actividad, "TluActividades");
    CuentaContable
        = supplierText(this, AddStringField(QStringLiteral("CuentaContable")), QStringLiteral("Cta.Contable"), 10);
    supplierCode(CuentaContable);
    CuentaContable->GetAnnex()->EditModule = QStringLiteral("TkvLDG512C");
    NIF = supplierText(this, AddStringField(QStringLiteral("NIF")), QStringLiteral("NIF"));
    supplierCode(NIF, false);
    TipoNIF = AddSmallintField(QStringLiteral("TipoNIF"));
    supplierEnum(TipoNIF, QStringLiteral("Tipo NIF"),
        {QString(), QStringLiteral("NIF"), QStringLiteral("NIF-IVA (Intracomunitario)"), QStringLiteral("Pasaporte"),
            QStringLiteral("Doc. Oficial Identif. País Residencia"), QStringLiteral("Cert. Residencia Fiscal"),
            QStringLiteral("Otro"), QStringLiteral("No Censado")},
        12);
    DirFiscal1 = supplierText(this, AddStringField(QStringLiteral("DirFiscal1")), QStringLiteral("Dirección Fiscal"));
    DirFiscal2
        = supplierText(this, AddStringField(QStringLiteral("DirFiscal2")), QStringLiteral("Dirección Fiscal 2ª Línea"));
    Poblacion = supplierText(this, AddStringField(QStringLiteral("Poblacion")), QStringLiteral("Población"), 20);
    CPostal = supplierText(this, AddStringField(QStringLiteral("CPostal")), QStringLiteral("Código Postal"));
    CPostal->GetAnnex()->EditModule = QStringLiteral("TkvGN039B");
    Estado = supplierText(this, AddStringField(QStringLiteral("Estado")), QStringLiteral("Provincia"));
    supplierCode(Estado);
    Pais = supplierText(this, AddStringField(QStringLiteral("Pais")), QStringLiteral("País"));
    supplierCode(Pais);
    supplierLookup(Pais, "TluPaises");
    DireccionPostal
        = supplierText(this, AddStringField(QStringLiteral("DireccionPostal")), QStringLiteral("Dirección Postal"), 50);
    Idioma = supplierText(this, AddStringField(QStringLiteral("Idioma")), QStringLiteral("Idioma"));
    supplierCode(Idioma);
    supplierLookup(Idioma, "TluIdiomas");
    FormatoDocumentos
        = supplierText(this, AddStringField(QStringLiteral("FormatoDocumentos")), QStringLiteral("Formato Documentos"));
    supplierCode(FormatoDocumentos);
    supplierLookup(FormatoDocumentos, "TluFormatosDocumentosCab");
    CtaPago = supplierText(this, AddStringField(QStringLiteral("CtaPago")), QStringLiteral("Cód. Transferencia"));
    supplierCode(CtaPago);
    CtaPago->GetAnnex()->LookupListClass = &TluProveedoresCtaPago::staticMetaObject;
    CtaPago->GetAnnex()->KeyFields = QStringLiteral("Codigo;CtaPago");
    Telefono1 = supplierText(this, AddStringField(QStringLiteral("Telefono1")), QStringLiteral("Teléfono 1"), 12);
    Telefono2 = supplierText(this, AddStringField(QStringLiteral("Telefono2")), QStringLiteral("Teléfono 2"), 12);
    Telefono3 = supplierText(this, AddStringField(QStringLiteral("Telefono3")), QStringLiteral("Teléfono 3"), 12);
    TTelefono3 = AddSmallintField(QStringLiteral("TTelefono3"));
    TTelefono3->setDisplayLabel(QStringLiteral("Tipo Telf. 3"));
    TTelefono3->setDisplayWidth(10);
    TTelefono3->setAlignment(dataset::Alignment::Left);
    Fax = supplierText(this, AddStringField(QStringLiteral("Fax")), QStringLiteral("Fax"), 12);
    EMail1 = supplierText(this, AddStringField(QStringLiteral("EMail1")), QStringLiteral("EMail 1"));
    EMail2 = supplierText(this, AddStringField(QStringLiteral("EMail2")), QStringLiteral("EMail 2"));
    PaginaWeb = supplierText(this, AddStringField(QStringLiteral("PaginaWeb")), QStringLiteral("Internet"));
    MensajeAviso
        = supplierText(this, AddStringField(QStringLiteral("MensajeAviso")), QStringLiteral("Mensaje Aviso"), 60);
    MensajeAviso->GetAnnex()->OnButtonClick = [this](TfwFieldAnnex &) { EditWarningMessage(); };
    Comentario = supplierText(this, AddStringField(QStringLiteral("Comentario")), QStringLiteral("Comentario"), 60);
    Comentario->GetAnnex()->OnButtonClick = [this](TfwFieldAnnex &) { EditComment(); };
    FormaPago = supplierText(this, AddStringField(QStringLiteral("FormaPago")), QStringLiteral("Forma Pago"));
    FormaPago->setRequired(true);
    supplierCode(FormaPago);
    supplierLookup(FormaPago, "TluFormasPago");
    Banco = supplierText(this, AddStringField(QStringLiteral("Banco")), QStringLiteral("Banco"), 20);
    Banco->setAlignment(dataset::Alignment::Left);
    supplierCode(Banco);
    supplierLookup(Banco, "TluBancos");
    DiaPago1 = AddSmallintField(QStringLiteral("DiaPago1"));
    DiaPago1->setDisplayLabel(QStringLiteral("Dia Pago 1"));
    DiaPago2 = AddSmallintField(QStringLiteral("DiaPago2"));
    DiaPago2->setDisplayLabel(QStringLiteral("Dia Pago 2"));
    DiaPago3 = AddSmallintField(QStringLiteral("DiaPago3"));
    DiaPago3->setDisplayLabel(QStringLiteral("Dia Pago 3"));
    TipoFra = AddSmallintField(QStringLiteral("TipoFra"));
    supplierEnum(TipoFra, QStringLiteral("Tipo Facturación"),
        {QStringLiteral("Albaran-Factura"), QStringLiteral("Diaria"), QStringLiteral("Semanal"),
            QStringLiteral("Quinzenal"), QStringLiteral("Mensual"), QStringLiteral("Trimestral")});
    RegimenIVA = AddSmallintField(QStringLiteral("RegimenIVA"));
    supplierEnum(RegimenIVA, QStringLiteral("Régimen IVA"), PurchaseVATRegimeTexts());
    TipoIRPF = supplierText(this, AddStringField(QStringLiteral("TipoIRPF")), QStringLiteral("Tipo IRPF"));
    supplierCode(TipoIRPF);
    supplierLookup(TipoIRPF, "TluTiposIRPF");
    PlazoEntrega = AddSmallintField(QStringLiteral("PlazoEntrega"));
    PlazoEntrega->setDisplayLabel(QStringLiteral("Plazo Entrega"));
    Comprador = supplierText(this, AddStringField(QStringLiteral("Comprador")), QStringLiteral("Comprador"));
    supplierCode(Comprador);
    supplierLookup(Comprador, "TluVendedores");
    GrupoContable
        = supplierText(this, AddStringField(QStringLiteral("GrupoContable")), QStringLiteral("Grupo Contable"));
    supplierCode(GrupoContable);
    supplierLookup(GrupoContable, "TluGruposContablesNegocio");
    Dto = AddBCDField(QStringLiteral("Dto"));
    Dto->setDisplayLabel(QStringLiteral("% Dto. General"));
    Dto->setDisplayFormat(company.FmtDtos);
    Transportista
        = supplierText(this, AddStringField(QStringLiteral("Transportista")), QStringLiteral("Transportista"));
    supplierCode(Transportista);
    supplierLookup(Transportista, "TluTransportistas");
    Portes = supplierText(this, AddStringField(QStringLiteral("Portes")), QStringLiteral("Portes"));
    supplierCode(Portes);
    supplierLookup(Portes, "TluPortes");
    IncotermsCodigo
        = supplierText(this, AddStringField(QStringLiteral("IncotermsCodigo")), QStringLiteral("Incoterms"));
    supplierCode(IncotermsCodigo);
    supplierLookup(IncotermsCodigo, "TluIncoterms");
    IncotermsPoblacion = supplierText(
        this, AddStringField(QStringLiteral("IncotermsPoblacion")), QStringLiteral("Incoterms (Población)"));
    IncotermsPoblacion->GetAnnex()->EmptyMeansNull = true;
    IntrastatNaturaleza = supplierText(this, AddStringField(QStringLiteral("IntrastatNaturaleza")),
        QStringLiteral("Intrastat - Naturaleza Transacción"));
    supplierCode(IntrastatNaturaleza);
    supplierLookup(IntrastatNaturaleza, "TluIntrastatNaturalezaTransaccion");
    IntrastatModoTransporte = supplierText(
        this, AddStringField(QStringLiteral("IntrastatModoTransporte")), QStringLiteral("Intrastat - Modo Transporte"));
    supplierCode(IntrastatModoTransporte);
    supplierLookup(IntrastatModoTransporte, "TluIntrastatModoTransporte");
    IntrastatPuerto = supplierText(
        this, AddStringField(QStringLiteral("IntrastatPuerto")), QStringLiteral("Intrastat - Cód. Puerto"));
    supplierCode(IntrastatPuerto);
    supplierLookup(IntrastatPuerto, "TluIntrastatPuerto");
    Vacaciones = supplierText(this, AddStringField(QStringLiteral("Vacaciones")), QStringLiteral("Vacaciones"));
    Vacaciones->setEditMask(QStringLiteral("##/##\\ \\a\\l\\ ##/##;0;_"));
    Serie = AddSmallintField(QStringLiteral("Serie"));
    Serie->setDisplayLabel(QStringLiteral("Serie"));
    Serie->setDisplayWidth(3);
    Serie->setAlignment(dataset::Alignment::Left);
    Serie->SetEnumText(SeriesEnumText());
    FacturarA = AddIntegerField(QStringLiteral("FacturarA"));
    FacturarA->setDisplayLabel(QStringLiteral("Facturar a"));
    FacturarA->setDisplayFormat(company.FmtEntero);
    FacturarA->GetAnnex()->EditModule = QStringLiteral("TkvPV010");
    Operador = AddSmallintField(QStringLiteral("Operador"));
    Operador->setDisplayLabel(QStringLiteral("Actualizado por"));
    Operador->GetAnnex()->EditRestriction = TfwEditRestriction::Never;
    Operador->GetAnnex()->LookupListClass = &TluUsuarios::staticMetaObject;
    FechaAlta = AddDateTimeField(QStringLiteral("FechaAlta"));
    FechaAlta->setDisplayLabel(QStringLiteral("Fecha Alta"));
    FechaAlta->GetAnnex()->EditRestriction = TfwEditRestriction::WhileInserting;
    Aniversario = AddDateTimeField(QStringLiteral("Aniversario"));
    Aniversario->setDisplayLabel(QStringLiteral("Aniversario"));
    Actualizado = AddDateTimeField(QStringLiteral("Actualizado"));
    Actualizado->setDisplayLabel(QStringLiteral("Actualizado"));
    Actualizado->GetAnnex()->EditRestriction = TfwEditRestriction::Never;
    Moneda = supplierText(this, AddStringField(QStringLiteral("Moneda")), QStringLiteral("Moneda"), 20);
    Moneda->setAlignment(dataset::Alignment::Left);
    supplierCode(Moneda);
    supplierLookup(Moneda, "TluMonedas");
    Bloqueado = AddSmallintField(QStringLiteral("Bloqueado"));
    supplierBoolean(Bloqueado, QStringLiteral("Bloqueado"));
    AplicarIPV = AddSmallintField(QStringLiteral("AplicarIPV"));
    supplierBoolean(AplicarIPV, QStringLiteral("Aplicar Impto. Especial (RAEE/IBEE/PV, ...)"));
    NuestroCodigo
        = supplierText(this, AddStringField(QStringLiteral("NuestroCodigo")), QStringLiteral("Nuestro Codigo"));
    LibreClave1 = supplierText(this, AddStringField(QStringLiteral("LibreClave1")), company.ProvLibreClave1Titulo);
    supplierCode(LibreClave1);
    supplierLookup(LibreClave1, "TluCTC_Proveedor1");
    LibreClave2 = supplierText(this, AddStringField(QStringLiteral("LibreClave2")), company.ProvLibreClave2Titulo);
    supplierCode(LibreClave2);
    supplierLookup(LibreClave2, "TluCTC_Proveedor2");
    LibreTexto1 = supplierText(this, AddStringField(QStringLiteral("LibreTexto1")), company.ProvLibreTexto1Titulo);
    LibreTexto2 = supplierText(this, AddStringField(QStringLiteral("LibreTexto2")), company.ProvLibreTexto2Titulo);
    LibreFecha1 = AddDateTimeField(QStringLiteral("LibreFecha1"));
    LibreFecha1->setDisplayLabel(company.ProvLibreFecha1Titulo);
    LibreEntero1 = AddIntegerField(QStringLiteral("LibreEntero1"));
    LibreEntero1->setDisplayLabel(company.ProvLibreEntero1Titulo);
    LibreNumerico1 = AddBCDField(QStringLiteral("LibreNumerico1"));
    LibreNumerico1->setDisplayLabel(company.ProvLibreNumerico1Titulo);
}

void TdcProveedores::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    TTelefono3->setAsInteger(6);
    FechaAlta->setValue(QDateTime(QDate::currentDate(), QTime(0, 0)));
    TipoNIF->setAsInteger(1);
    AplicarIPV->setAsInteger(0);
}

void TdcProveedores::DataBeforePost()
{
    supplierStamp(Actualizado, Operador);
}

void TdcProveedores::Validate()
{
    if (!IsHolidayPeriodValid())
        RaiseFieldError(Vacaciones, QStringLiteral("Valor Incorrecto"), Codigo);
}

bool TdcProveedores::NavigateRecord(int direction)
{
    return NavigateInKeyOrder(*this, direction);
}

void TdcProveedores::AssignAccountFromCode()
{
    const QString code = QString::number(Codigo->AsInteger());
    if (code.size() >= kvRegistroEmpresaActiva().ContableSubcuentasLong) {
        CuentaContable->setAsString(code);
        return;
    }
    const QString group = FirstSupplierGroup();
    if (!group.isEmpty())
        CuentaContable->setAsString(ExpandAccountCode(group + u'.' + code));
}

bool TdcProveedores::IsHolidayPeriodValid() const
{
    return IsHolidayPeriodValidInYear(Vacaciones->AsString(), QDate::currentDate().year());
}

void TdcProveedores::CheckUseInDocument()
{
    TfwConnection *session = SessionConnection;
    if (session && session->InTransaction())
        return;
    const QString name = Nombre->AsString();
    const QString goOn = QStringLiteral("\r\n\r\n¿Desea Continuar?");
    if (Bloqueado->AsInteger() == 1) {
        if (!CurrentUserHoldsRestrictedAreaRight())
            RaiseStop(QStringLiteral("Proveedor Bloqueado"));
        if (!ConfirmYes(QStringLiteral("Proveedor Bloqueado") + goOn, name, 2))
            Abort();
    }
    if (Estatus->AsInteger() == 1) {
        if (!ConfirmYes(QStringLiteral("Este Proveedor esta de Baja.") + goOn, name, 2))
            Abort();
    }
    const QString warning = MensajeAviso->AsString();
    if (supplierNonBlank(warning)) {
        TfwOptionsDialog dialog;
        dialog.Caption = QStringLiteral("Aviso para ") + name;
        dialog.SetMessage(warning);
        dialog.DlgType = mtConfirmation;
        dialog.Options = {QStringLiteral("&Cancelar"), QStringLiteral("&Continuar"), QStringLiteral("&Ver Notas")};
        dialog.OptionIndex = 0;
        if (!dialog.Execute() || dialog.OptionIndex == 0)
            Abort();
        if (dialog.OptionIndex == 2)
            OpenModuleWindow(QStringLiteral("TkvPV003"), Codigo->AsInteger(), false);
    }
}

void TdcProveedores::GetPostalAddressText(QString &text) const
{
    text = supplierAddressBlock(*this, true);
}

void TdcProveedores::GetFiscalAddressText(QString &text) const
{
    text = supplierAddressBlock(*this, false);
}

void TdcProveedores::EditWarningMessage()
{
    ShowFieldTextForm(DataSet(), QStringLiteral("MensajeAviso"), true);
}

void TdcProveedores::EditComment()
{
    ShowFieldTextForm(DataSet(), QStringLiteral("Comentario"), true);
}

// ---- TdcProveedoresCtaPago

void TdcProveedoresCtaPago::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Proveedores Ctas. de Pagos");
    params.TableName = QStringLiteral("ProveedoresCtaPago");
    params.PrimaryKeyFields = QStringLiteral("Proveedor;Codigo");
}

void TdcProveedoresCtaPago::DefineFields()
{
    Proveedor = AddIntegerField(QStringLiteral("Proveedor"));
    Proveedor->setDisplayLabel(QStringLiteral("Proveedor"));
    Proveedor->setRequired(true);
    Codigo = supplierText(this, AddStringField(QStringLiteral("Codigo")), QStringLiteral("Codigo"));
    Codigo->setRequired(true);
    supplierCode(Codigo, false);
    IBAN = supplierText(this, AddStringField(QStringLiteral("IBAN")), QStringLiteral("Obsoleto"));
    supplierCode(IBAN, false);
    IBAN->setVisible(false);
    NumeroCuenta = supplierText(this, AddStringField(QStringLiteral("NumeroCuenta")), QStringLiteral("IBAN"));
    NumeroCuenta->setEditMask(QStringLiteral("cc99 cccc cccc cccc cccc cccc cccc cccc cc;0; "));
    supplierCode(NumeroCuenta, false);
    NumeroCuenta->GetAnnex()->UpperCase = true;
    Swift = supplierText(this, AddStringField(QStringLiteral("Swift")), QStringLiteral("BIC"), 18);
    supplierCode(Swift, false);
    Swift->GetAnnex()->UpperCase = true;
    supplierLookup(Swift, "TluBancosBIC");
    Comentario = supplierText(this, AddStringField(QStringLiteral("Comentario")), QStringLiteral("Comentario"));
    Actualizado = AddDateTimeField(QStringLiteral("Actualizado"));
    Actualizado->setDisplayLabel(QStringLiteral("Actualizado"));
    Actualizado->GetAnnex()->EditRestriction = TfwEditRestriction::Never;
    Operador = AddSmallintField(QStringLiteral("Operador"));
    Operador->setDisplayLabel(QStringLiteral("Operador"));
    Operador->GetAnnex()->EditRestriction = TfwEditRestriction::Never;
    Operador->GetAnnex()->LookupListClass = &TluUsuarios::staticMetaObject;
}

void TdcProveedoresCtaPago::DataBeforePost()
{
    supplierStamp(Actualizado, Operador);
}

bool TdcProveedoresCtaPago::CheckIban(const QString &text)
{
    return IsValidIBAN(text);
}

// ---- Companions

void TdcProveedoresCategorias::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Categorias de Proveedores");
    params.TableName = QStringLiteral("ProveedoresCategorias");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
}

void TdcProveedoresCategorias::DefineFields()
{
    Codigo = supplierText(this, AddStringField(QStringLiteral("Codigo")), QStringLiteral("Nombre"));
    supplierCode(Codigo, false);
    Descripcion = supplierText(this, AddStringField(QStringLiteral("Descripcion")), QStringLiteral("Descripción"), 30);
}

void TdcProveedoresNotas::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Notas Proveedores");
    params.TableName = QStringLiteral("ProveedoresNotas");
    params.PrimaryKeyFields = QStringLiteral("Proveedor");
}

void TdcProveedoresNotas::DefineFields()
{
    Proveedor = AddIntegerField(QStringLiteral("Proveedor"));
    Proveedor->setDisplayLabel(QStringLiteral("Proveedor"));
    Proveedor->setRequired(true);
    Notas = AddMemoField(QStringLiteral("Notas"));
    Notas->setDisplayLabel(QStringLiteral("Notas"));
}

void TdcProveedoresVinculos::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Vínculos Proveedores");
    params.TableName = QStringLiteral("ProveedoresVinculos");
    params.PrimaryKeyFields = QStringLiteral("Proveedor;Nombre");
}

void TdcProveedoresVinculos::DefineFields()
{
    Proveedor = AddIntegerField(QStringLiteral("Proveedor"));
    Proveedor->setRequired(true);
    Proveedor->GetAnnex()->EditRestriction = TfwEditRestriction::Never;
    Nombre = AddStringField(QStringLiteral("Nombre"));
    Nombre->setRequired(true);
    Nombre->setDisplayWidth(30);
    Tipo = AddSmallintField(QStringLiteral("Tipo"));
    supplierEnum(Tipo, QStringLiteral("Tipo"),
        {QStringLiteral(" "), QStringLiteral("Documento"), QStringLiteral("EMail"), QStringLiteral("WEB Internet")});
    Vinculo = supplierText(this, AddStringField(QStringLiteral("Vinculo")), QStringLiteral("Vínculo"), 40);
}

void TdcProveedoresContactos::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Proveedores Contactos");
    params.TableName = QStringLiteral("ProveedoresContactos");
    params.PrimaryKeyFields = QStringLiteral("Proveedor;Contador");
}

void TdcProveedoresContactos::DefineFields()
{
    Proveedor = AddIntegerField(QStringLiteral("Proveedor"));
    Proveedor->GetAnnex()->EditRestriction = TfwEditRestriction::Never;
    Contador = AddIntegerField(QStringLiteral("Contador"));
    Contador->GetAnnex()->EditRestriction = TfwEditRestriction::Never;
    Nombre = supplierText(this, AddStringField(QStringLiteral("Nombre")), QStringLiteral("Nombre"), 20);
    Departamento
        = supplierText(this, AddStringField(QStringLiteral("Departamento")), QStringLiteral("Departamento"), 20);
    Direccion1 = supplierText(this, AddStringField(QStringLiteral("Direccion1")), QStringLiteral("Dirección"), 30);
    Direccion2 = supplierText(this, AddStringField(QStringLiteral("Direccion2")), QStringLiteral("Dirección 2"), 30);
    Poblacion = supplierText(this, AddStringField(QStringLiteral("Poblacion")), QStringLiteral("Población"), 20);
    CPostal = supplierText(this, AddStringField(QStringLiteral("CPostal")), QStringLiteral("C. Postal"));
    CPostal->GetAnnex()->EditModule = QStringLiteral("TkvGN039B");
    Estado = supplierText(this, AddStringField(QStringLiteral("Estado")), QStringLiteral("Provincia"));
    supplierCode(Estado);
    Pais = supplierText(this, AddStringField(QStringLiteral("Pais")), QStringLiteral("Pais"));
    supplierCode(Pais);
    supplierLookup(Pais, "TluPaises");
    Telefono1 = supplierText(this, AddStringField(QStringLiteral("Telefono1")), QStringLiteral("Teléfono 1"), 12);
    Telefono2 = supplierText(this, AddStringField(QStringLiteral("Telefono2")), QStringLiteral("Teléfono 2"), 12);
    Fax = supplierText(this, AddStringField(QStringLiteral("Fax")), QStringLiteral("Fax"), 12);
    EMail = supplierText(this, AddStringField(QStringLiteral("EMail")), QStringLiteral("EMail"), 20);
    Comentario = supplierText(this, AddStringField(QStringLiteral("Comentario")), QStringLiteral("Comentario"), 30);
}

// ---- Lookups

TluProveedoresCtaPago::TluProveedoresCtaPago(QObject *owner)
    : TfwLookUpList(owner)
{
}

void TluProveedoresCtaPago::PrepareList()
{
    TfwLookUpList::PrepareList();
    if (!m_dc)
        m_dc = TfwDataComponent::Create<TdcProveedoresCtaPago>(
            this, QStringLiteral("luProveedoresCtaPago"), ReadConnection());
    SetListDataSet(m_dc->DataSet());
    SetKeyField(QStringLiteral("Codigo"));
    SetListField(QStringLiteral("Codigo;NumeroCuenta"));
    SetEditModule(QStringLiteral("TkvPV005"));
}

bool TluProveedoresCtaPago::OpenList()
{
    return m_dc->SelectWhereCurrentCompany(
        QStringLiteral("Proveedor"), 0, QStringLiteral("Codigo"), GetFilterValue().toInt(), QStringLiteral("="));
}

TluProveedoresCategorias::TluProveedoresCategorias(QObject *owner)
    : TfwLookUpList(owner)
{
}

void TluProveedoresCategorias::PrepareList()
{
    TfwLookUpList::PrepareList();
    if (!m_dc)
        m_dc = TfwDataComponent::Create<TdcProveedoresCategorias>(
            this, QStringLiteral("luProveedoresCategorias"), ReadConnection());
    SetListDataSet(m_dc->DataSet());
    SetKeyField(QStringLiteral("Codigo"));
    SetListField(QStringLiteral("Codigo;Descripcion"));
    SetEditModule(QStringLiteral("TkvPV006"));
}

bool TluProveedoresCategorias::OpenList()
{
    return m_dc->SelectAllCurrentCompany(QStringLiteral("Codigo"));
}

TluEmailProveedoresContactos::TluEmailProveedoresContactos(QObject *owner)
    : TfwLookUpList(owner)
{
}

void TluEmailProveedoresContactos::PrepareList()
{
    TfwLookUpList::PrepareList();
    if (!m_dc)
        m_dc = TfwDataComponent::Create<TdcProveedoresContactos>(
            this, QStringLiteral("luEmailProveedoresContactos"), ReadConnection());
    SetListDataSet(m_dc->DataSet());
    SetKeyField(QStringLiteral("email"));
    SetListField(QStringLiteral("email;Departamento;Nombre;"));
    SetEditModule(QStringLiteral("TkvPV002"));
}

bool TluEmailProveedoresContactos::OpenList()
{
    return m_dc->SelectWhereCurrentCompany(
        QStringLiteral("Proveedor"), 0, QStringLiteral("Nombre"), GetFilterValue().toInt(), QStringLiteral("="));
}

} // namespace talvo
