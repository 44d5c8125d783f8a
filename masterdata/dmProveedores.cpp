/*
 * Maintains suppliers and their payment accounts, and decides whether a supplier may be used in a
 * document. Defining the fields connects the company's own titles and formats, the lookup lists
 * and the two text editor buttons; defaults and validation then work on those fields. Before a
 * document uses a supplier, the blocked mark, the inactive status and the warning text are checked
 * in that order, and the user can be asked at each step. The lookup lists at the end serve payment
 * accounts, categories and contact e-mails.
 */
#include "masterdata/dmProveedores.h"

#include "masterdata/BankAccountCodes.h"
#include "masterdata/CommercialFields.h"
#include "masterdata/MasterDataServices.h"
#include "masterdata/MasterNavigation.h"
#include "masterdata/MasterUseWarning.h"

#include <QDate>
#include <QDateTime>

#include "shell/core/AccountCodes.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFieldTable.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwLookUpDeclaration.h"
#include "framework/data/fwSession.h"
#include "framework/util/fwCodeChecks.h"
#include "framework/util/fwModuleOpener.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/RestrictedArea.h"
#include "shell/core/Routines.h"
#include "shell/core/dmUsuarios.h"

namespace talvo {

namespace {

// Two digits of the stored holiday text; anything but digits reads as 0.
int holidayDigits(const QString &text, int from)
{
    // mid() gives a short or empty text when the stored value ends early, and an empty text fails
    // the conversion. The 0 returned then is no valid day or month, so the caller's date becomes
    // invalid.
    bool ok = false;
    const int value = text.mid(from, 2).toInt(&ok);
    return ok ? value : 0;
}

} // namespace

bool IsHolidayPeriodValidInYear(const QString &stored, int year)
{
    // The text holds eight digits, day and month of the start and then of the end, without the
    // separators of the edit mask. "01081508" reads as 1 August to 15 August.
    const QString text = stored.trimmed();
    // Holidays are optional, so an empty text is valid.
    if (text.isEmpty())
        return true;
    // QDate takes year, month and day, whereas the text has the day first; that is why position 2
    // is read before position 0.
    const QDate from(year, holidayDigits(text, 2), holidayDigits(text, 0));
    const QDate to(year, holidayDigits(text, 6), holidayDigits(text, 4));
    // Both dates are placed in the same year, so a period that runs past New Year is refused:
    // "20120501" would end on 5 January, before its start on 20 December. One single day is
    // accepted.
    return from.isValid() && to.isValid() && to >= from;
}

// ---- TdcProveedores

void TdcProveedores::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Proveedores");
    params.TableName = QStringLiteral("Proveedores");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
    params.Stamp = {.At = QStringLiteral("Actualizado"), .By = QStringLiteral("Operador")};
    // Auditing is on for this table, with the supplier's name given as the audit field.
    AuditEnabled = true;
    AuditFields = QStringLiteral("Nombre");
}

void TdcProveedores::DefineFields()
{
    // Keep this local object for the whole method: the reference below is taken from it and
    // supplies formats and titles to the table.
    const TCompanySettings companySettings = CompanySettings(*this);
    const TkvRegistroEmpresa &company = *companySettings;
    // The positions in the item lists are the stored values, and other methods rely on them:
    // Estatus 1 is "Baja", which CheckUseInDocument tests, and TipoNIF has an empty first text so
    // that 1 is "NIF", the default for new records. Insert new texts only at the end. The
    // Vacaciones mask has to agree with the digit positions read by IsHolidayPeriodValidInYear.
    // The LibreXxx labels come from the company settings, and CtaPago is looked up together with
    // the supplier's Codigo.
    AddFields({
        {.field = &Codigo,
            .name = "Codigo",
            .label = "Código Proveedor",
            .width = SubaccountCodeDigits() + 1,
            .required = true,
            .window = "TkvPV010"},
        {.field = &Nombre, .name = "Nombre", .label = "Nombre Proveedor", .width = 35, .required = true, .words = true},
        {.field = &NombreFiscal,
            .name = "NombreFiscal",
            .label = "Nombre Fiscal Proveedor",
            .width = 30,
            .words = true},
        {.field = &Alias, .name = "Alias", .label = "Alias", .width = 20, .words = true},
        {.field = &Responsable, .name = "Responsable", .label = "Responsable", .width = 20, .words = true},
        {.field = &Estatus, .name = "Estatus", .label = "Estatus", .width = 12, .items = {"Activo", "Baja"}},
        {.field = &Categoria,
            .name = "Categoria",
            .label = "Categoría",
            .code = true,
            .emptyIsNull = true,
            .list = &TluProveedoresCategorias::staticMetaObject},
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
        {.field = &NIF, .name = "NIF", .label = "NIF", .code = true},
        {.field = &TipoNIF,
            .name = "TipoNIF",
            .label = "Tipo NIF",
            .width = 12,
            .items = {"", "NIF", "NIF-IVA (Intracomunitario)", "Pasaporte", "Doc. Oficial Identif. País Residencia",
                "Cert. Residencia Fiscal", "Otro", "No Censado"}},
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
        {.field = &FormatoDocumentos,
            .name = "FormatoDocumentos",
            .label = "Formato Documentos",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluFormatosDocumentosCab"},
        {.field = &CtaPago,
            .name = "CtaPago",
            .label = "Cód. Transferencia",
            .code = true,
            .emptyIsNull = true,
            .list = &TluProveedoresCtaPago::staticMetaObject,
            .keyFields = "Codigo;CtaPago"},
        {.field = &Telefono1, .name = "Telefono1", .label = "Teléfono 1", .width = 12},
        {.field = &Telefono2, .name = "Telefono2", .label = "Teléfono 2", .width = 12},
        {.field = &Telefono3, .name = "Telefono3", .label = "Teléfono 3", .width = 12},
        {.field = &TTelefono3, .name = "TTelefono3", .label = "Tipo Telf. 3", .width = 10, .left = true},
        {.field = &Fax, .name = "Fax", .label = "Fax", .width = 12},
        {.field = &EMail1, .name = "EMail1", .label = "EMail 1"},
        {.field = &EMail2, .name = "EMail2", .label = "EMail 2"},
        {.field = &PaginaWeb, .name = "PaginaWeb", .label = "Internet"},
        {.field = &MensajeAviso, .name = "MensajeAviso", .label = "Mensaje Aviso", .width = 60},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario", .width = 60},
        {.field = &FormaPago,
            .name = "FormaPago",
            .label = "Forma Pago",
            .required = true,
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluFormasPago"},
        {.field = &Banco,
            .name = "Banco",
            .label = "Banco",
            .width = 20,
            .code = true,
            .emptyIsNull = true,
            .left = true,
            .lookup = "TluBancos"},
        {.field = &DiaPago1, .name = "DiaPago1", .label = "Dia Pago 1"},
        {.field = &DiaPago2, .name = "DiaPago2", .label = "Dia Pago 2"},
        {.field = &DiaPago3, .name = "DiaPago3", .label = "Dia Pago 3"},
        {.field = &TipoFra,
            .name = "TipoFra",
            .label = "Tipo Facturación",
            .items = {"Albaran-Factura", "Diaria", "Semanal", "Quinzenal", "Mensual", "Trimestral"}},
        {.field = &RegimenIVA, .name = "RegimenIVA", .label = "Régimen IVA", .items = PurchaseVATRegimeTexts()},
        {.field = &TipoIRPF,
            .name = "TipoIRPF",
            .label = "Tipo IRPF",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluTiposIRPF"},
        {.field = &PlazoEntrega, .name = "PlazoEntrega", .label = "Plazo Entrega"},
        {.field = &Comprador,
            .name = "Comprador",
            .label = "Comprador",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluVendedores"},
        {.field = &GrupoContable,
            .name = "GrupoContable",
            .label = "Grupo Contable",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluGruposContablesNegocio"},
        {.field = &Dto, .name = "Dto", .label = "% Dto. General", .format = company.FmtDtos},
        {.field = &Transportista,
            .name = "Transportista",
            .label = "Transportista",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluTransportistas"},
        {.field = &Portes,
            .name = "Portes",
            .label = "Portes",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluPortes"},
        {.field = &IncotermsCodigo,
            .name = "IncotermsCodigo",
            .label = "Incoterms",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluIncoterms"},
        {.field = &IncotermsPoblacion,
            .name = "IncotermsPoblacion",
            .label = "Incoterms (Población)",
            .emptyIsNull = true},
        {.field = &IntrastatNaturaleza,
            .name = "IntrastatNaturaleza",
            .label = "Intrastat - Naturaleza Transacción",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluIntrastatNaturalezaTransaccion"},
        {.field = &IntrastatModoTransporte,
            .name = "IntrastatModoTransporte",
            .label = "Intrastat - Modo Transporte",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluIntrastatModoTransporte"},
        {.field = &IntrastatPuerto,
            .name = "IntrastatPuerto",
            .label = "Intrastat - Cód. Puerto",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluIntrastatPuerto"},
        {.field = &Vacaciones, .name = "Vacaciones", .label = "Vacaciones", .mask = "##/##\\ \\a\\l\\ ##/##;0;_"},
        {.field = &Serie, .name = "Serie", .label = "Serie", .width = 3, .enumText = SeriesEnumText(), .left = true},
        {.field = &FacturarA,
            .name = "FacturarA",
            .label = "Facturar a",
            .window = "TkvPV010",
            .format = company.FmtEntero},
        {.field = &Operador,
            .name = "Operador",
            .label = "Actualizado por",
            .list = &TluUsuarios::staticMetaObject,
            .edit = TfwEditRestriction::Never},
        {.field = &FechaAlta, .name = "FechaAlta", .label = "Fecha Alta", .edit = TfwEditRestriction::WhileInserting},
        {.field = &Aniversario, .name = "Aniversario", .label = "Aniversario"},
        {.field = &Actualizado, .name = "Actualizado", .label = "Actualizado", .edit = TfwEditRestriction::Never},
        {.field = &Moneda,
            .name = "Moneda",
            .label = "Moneda",
            .width = 20,
            .code = true,
            .emptyIsNull = true,
            .left = true,
            .lookup = "TluMonedas"},
        {.field = &Bloqueado, .name = "Bloqueado", .label = "Bloqueado", .boolean = true},
        {.field = &AplicarIPV,
            .name = "AplicarIPV",
            .label = "Aplicar Impto. Especial (RAEE/IBEE/PV, ...)",
            .boolean = true},
        {.field = &NuestroCodigo, .name = "NuestroCodigo", .label = "Nuestro Codigo"},
        {.field = &LibreClave1,
            .name = "LibreClave1",
            .label = company.ProvLibreClave1Titulo,
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluCTC_Proveedor1"},
        {.field = &LibreClave2,
            .name = "LibreClave2",
            .label = company.ProvLibreClave2Titulo,
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluCTC_Proveedor2"},
        {.field = &LibreTexto1, .name = "LibreTexto1", .label = company.ProvLibreTexto1Titulo},
        {.field = &LibreTexto2, .name = "LibreTexto2", .label = company.ProvLibreTexto2Titulo},
        {.field = &LibreFecha1, .name = "LibreFecha1", .label = company.ProvLibreFecha1Titulo},
        {.field = &LibreEntero1, .name = "LibreEntero1", .label = company.ProvLibreEntero1Titulo},
        {.field = &LibreNumerico1, .name = "LibreNumerico1", .label = company.ProvLibreNumerico1Titulo},
    });
    // The buttons can be connected only now that AddFields has set both pointers. The handlers
    // capture this, so they must not be called after the component is gone.
    MensajeAviso->GetAnnex()->OnButtonClick = [this](TfwFieldAnnex &) { EditWarningMessage(); };
    Comentario->GetAnnex()->OnButtonClick = [this](TfwFieldAnnex &) { EditComment(); };
}

void TdcProveedores::DataNewRecord()
{
    // The base class prepares the record first, so the values below are the ones that remain.
    TfwDataComponent::DataNewRecord();
    TTelefono3->setAsInteger(6);
    // The date is stored with the time at midnight. The user can still change it while inserting,
    // but not afterwards.
    FechaAlta->setValue(QDateTime(QDate::currentDate(), QTime(0, 0)));
    // 1 is the text "NIF" in the item list; 0 would be the empty one.
    TipoNIF->setAsInteger(1);
    AplicarIPV->setAsInteger(0);
}

void TdcProveedores::Validate()
{
    // An empty holiday period passes. Otherwise the error is raised on the Vacaciones field.
    if (!IsHolidayPeriodValid())
        RaiseFieldError(Vacaciones, QStringLiteral("Valor Incorrecto"), Codigo);
}

bool TdcProveedores::NavigateRecord(int direction)
{
    return NavigateInKeyOrder(*this, direction);
}

void TdcProveedores::AssignAccountFromCode()
{
    // The account is built from the code as plain decimal text, without the display format or
    // padding.
    const QString code = QString::number(Codigo->AsInteger());
    // A code that is already as long as a subaccount is the account itself: with a length of 8,
    // code 40000012 is stored unchanged.
    if (code.size() >= CompanySettings(*this)->ContableSubcuentasLong) {
        CuentaContable->setAsString(code);
        return;
    }
    // A shorter code needs a supplier group in front of it. If there is no group, the account
    // field is left as it was.
    const QString group = FirstSupplierGroup();
    // Group and code are joined by a point, which ExpandAccountCode receives: group 400 and code
    // 12 go in as "400.12", and its result is stored.
    if (!group.isEmpty())
        CuentaContable->setAsString(ExpandAccountCode(group + u'.' + code));
}

bool TdcProveedores::IsHolidayPeriodValid() const
{
    // The check uses the current year, because the stored text has no year. "2902" is therefore a
    // valid day only in a leap year.
    return IsHolidayPeriodValidInYear(Vacaciones->AsString(), QDate::currentDate().year());
}

void TdcProveedores::CheckUseInDocument()
{
    // With a transaction open, the method returns before any check, so no dialog keeps that
    // transaction waiting for the user's answer. Callers that want the questions asked must call
    // it before starting one.
    TfwConnection *session = SessionConnection;
    if (session && session->InTransaction())
        return;
    // The same ask object and supplier name serve all the questions below.
    const TfwAsk ask = MasterDataAsk();
    const QString name = Nombre->AsString();
    const QString goOn = QStringLiteral("\r\n\r\n¿Desea Continuar?");
    // A blocked supplier stops users without the restricted area right outright; those who hold it
    // are asked and may go on.
    if (Bloqueado->AsInteger() == 1) {
        if (!CurrentUserHoldsRestrictedAreaRight())
            RaiseStop(QStringLiteral("Proveedor Bloqueado"));
        if (!AskYes(ask, QStringLiteral("Proveedor Bloqueado") + goOn, 2, TfwRuleLook::Usual, name))
            Abort();
    }
    // Estatus 1 is "Baja". This is asked of any user, and a supplier that is both blocked and
    // inactive leads to two questions in turn.
    if (Estatus->AsInteger() == 1) {
        if (!AskYes(ask, QStringLiteral("Este Proveedor esta de Baja.") + goOn, 2, TfwRuleLook::Usual, name))
            Abort();
    }
    const QString warning = MensajeAviso->AsString();
    // A text of blanks alone counts as no warning. Otherwise the text is shown as stored, not
    // trimmed.
    if (!warning.trimmed().isEmpty()) {
        const int answer = AskUseWarning(ask, name, warning, TfwRuleLook::Usual);
        // Answer 0 gives up the use of the supplier. Answer 2 opens a window for its code and the
        // method then ends normally, as it does for other answers.
        if (answer == 0)
            Abort();
        if (answer == 2)
            OpenModuleWindow(QStringLiteral("TkvPV003"), Codigo->AsInteger(), false);
    }
}

void TdcProveedores::GetPostalAddressText(QString &text) const
{
    // The flag is the one difference between the two address methods: true asks for the postal
    // block, false for the fiscal one. The previous content of text is replaced.
    text = PartyAddressBlock(*this, true);
}

void TdcProveedores::GetFiscalAddressText(QString &text) const
{
    text = PartyAddressBlock(*this, false);
}

void TdcProveedores::EditWarningMessage()
{
    // The form works on the data set and finds the field by name, so the name must match the one
    // in DefineFields. The button of MensajeAviso leads here.
    ShowFieldTextForm(DataSet(), QStringLiteral("MensajeAviso"), true);
}

void TdcProveedores::EditComment()
{
    // Reached from the button of Comentario, in the same way as the warning text.
    ShowFieldTextForm(DataSet(), QStringLiteral("Comentario"), true);
}

// ---- TdcProveedoresCtaPago

void TdcProveedoresCtaPago::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Proveedores Ctas. de Pagos");
    params.TableName = QStringLiteral("ProveedoresCtaPago");
    // A payment code is unique within its supplier, so two suppliers may use the same code.
    params.PrimaryKeyFields = QStringLiteral("Proveedor;Codigo");
    params.Stamp = {.At = QStringLiteral("Actualizado"), .By = QStringLiteral("Operador")};
}

void TdcProveedoresCtaPago::DefineFields()
{
    // Take care with the names: the account that users see under the label "IBAN" is stored in
    // NumeroCuenta, while the field called IBAN is hidden and labelled as obsolete. The payment
    // account list also shows NumeroCuenta.
    AddFields({
        {.field = &Proveedor, .name = "Proveedor", .label = "Proveedor", .required = true},
        {.field = &Codigo, .name = "Codigo", .label = "Codigo", .required = true, .code = true},
        {.field = &IBAN, .name = "IBAN", .label = "Obsoleto", .code = true, .hidden = true},
        {.field = &NumeroCuenta,
            .name = "NumeroCuenta",
            .label = "IBAN",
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
        {.field = &Comentario, .name = "Comentario", .label = "Comentario"},
        {.field = &Actualizado, .name = "Actualizado", .label = "Actualizado", .edit = TfwEditRestriction::Never},
        {.field = &Operador,
            .name = "Operador",
            .label = "Operador",
            .list = &TluUsuarios::staticMetaObject,
            .edit = TfwEditRestriction::Never},
    });
    // Adds the shared IBAN behaviour to the field that holds the account; it dereferences the
    // pointer, so AddFields must have run.
    MakeIbanField(*NumeroCuenta);
}

bool TdcProveedoresCtaPago::CheckIban(const QString &text)
{
    // Passes the text on as given; the shared check decides what is valid.
    return IsValidIBAN(text);
}

// ---- Lookups

TluProveedoresCtaPago::TluProveedoresCtaPago(QObject *owner)
    : TfwLookUpOf(owner,
        {.name = "luProveedoresCtaPago",
            .key = "Codigo",
            .list = "Codigo;NumeroCuenta",
            .window = "TkvPV005",
            .order = "Codigo",
            .filter = {.field = "Proveedor"}})
{
}

// No filter is declared here, unlike in the account and contact lists, so the categories do not
// depend on a supplier.
TluProveedoresCategorias::TluProveedoresCategorias(QObject *owner)
    : TfwLookUpOf(owner,
        {.name = "luProveedoresCategorias",
            .key = "Codigo",
            .list = "Codigo;Descripcion",
            .window = "TkvPV006",
            .order = "Codigo"})
{
}

// The e-mail address itself is the key, so choosing a contact yields the address and not a contact
// code. The list is limited to one supplier through the Proveedor filter and ordered by contact
// name.
TluEmailProveedoresContactos::TluEmailProveedoresContactos(QObject *owner)
    : TfwLookUpOf(owner,
        {.name = "luEmailProveedoresContactos",
            .key = "email",
            .list = "email;Departamento;Nombre;",
            .window = "TkvPV002",
            .order = "Nombre",
            .filter = {.field = "Proveedor"}})
{
}

} // namespace talvo
