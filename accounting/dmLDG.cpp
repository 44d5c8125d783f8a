#include "accounting/dmLDG.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "framework/data/fwTransaction.h"
#include "framework/util/fwException.h"
#include "masterdata/CommercialFields.h"
#include "masterdata/CounterLock.h"
#include "masterdata/MasterNavigation.h"
#include "platform/core/FormatDateTime.h"
#include "shell/core/AccountCodes.h"
#include "shell/core/dmUsuarios.h"

namespace talvo {

using namespace commercial;

namespace {

// Leaves the component's row as stored when a numbering step fails.
struct CancelPendingYearEdit {
    TfwDataComponent *dc;
    ~CancelPendingYearEdit()
    {
        try {
            if (dc->Active() && dc->State() != dataset::DataSetState::Browse)
                dc->Cancel();
        } catch (...) {
            // The error that brought us here is the one the caller sees.
        }
    }
};

QDateTime dayStart(const QDate &date)
{
    return QDateTime(date, QTime(0, 0));
}

void userLookup(TfwSmallintField *f)
{
    f->GetAnnex()->LookupListClass = &TluUsuarios::staticMetaObject;
}

} // namespace

const QStringList &PersonKindTexts()
{
    static const QStringList texts {QString(), QStringLiteral("Persona Física"), QStringLiteral("Jurídica")};
    return texts;
}

const QStringList &ResidenceTexts()
{
    static const QStringList texts {
        QStringLiteral("Residente"), QStringLiteral("Unión Europea"), QStringLiteral("Extranjero")};
    return texts;
}

void RaiseNoFiscalYearForDate(const QDate &fecha)
{
    RaiseStop(QStringLiteral("No existe ningun ejercicio para la fecha ") + DateToStr(fecha) + QStringLiteral(".")
        + QStringLiteral("\r\n\r\n")
        + QStringLiteral("NOTA: Si desea introducir asientos con esta fecha deberá crear un nuevo ejercicio contable "
                         "desde el módulo \"Ejercicios\""));
}

// ---- TdcLDGCuentas

void TdcLDGCuentas::GetParams(TfwDCParams &params)
{
    params.TableName = QStringLiteral("LDGCuentas");
    params.PrimaryKeyFields = QStringLiteral("Cuenta");
    Caption = QStringLiteral("Cuentas");
    AuditFields = QStringLiteral("Titulo");
}

void TdcLDGCuentas::DefineFields()
{
    Cuenta = text(*this, "Cuenta", QStringLiteral("Cuenta"), 10);
    Cuenta->setRequired(true);
    Cuenta->GetAnnex()->EditModule = QStringLiteral("TkvLDG512D");
    code(Cuenta);
    Titulo = text(*this, "Titulo", QStringLiteral("Título"), 40);
    Titulo->GetAnnex()->WordFilter = true;
    Comentario = text(*this, "Comentario", QStringLiteral("Comentario"), 30);
    Comentario->GetAnnex()->EmptyMeansNull = true;
    Comentario->GetAnnex()->TextEditorButton = true;
    FechaBloqueo = dateTime(*this, "FechaBloqueo", QStringLiteral("Fecha Bloqueo"));
    FechaBloqueo->GetAnnex()->DateOnly = true;
    Estatus = enumeration(*this, "Estatus", QStringLiteral("Estatus"), AccountStateTexts(), 12);
    Estatus->setAlignment(dataset::Alignment::Left);
    MensajeAviso = text(*this, "MensajeAviso", QStringLiteral("Mensaje Aviso"), 30);
    GestionFicha = AddSmallintField(QStringLiteral("GestionFicha"));
    GestionFicha->setDisplayLabel(QStringLiteral("Gestión Ficha"));
    GestionCodigo = AddIntegerField(QStringLiteral("GestionCodigo"));
    GestionCodigo->setDisplayLabel(QStringLiteral("Gestión Código"));
    NombreComercial = text(*this, "NombreComercial", QStringLiteral("Nombre Comercial"), 30);
    Responsable = text(*this, "Responsable", QStringLiteral("Responsable"), 20);
    NIF = text(*this, "NIF", QStringLiteral("NIF"), 12);
    NIF->GetAnnex()->EmptyMeansNull = true;
    TipoNIF = enumeration(*this, "TipoNIF", QStringLiteral("Tipo NIF"),
        {QString(), QStringLiteral("NIF"), QStringLiteral("NIF-IVA (Intracomunitario)"), QStringLiteral("Pasaporte"),
            QStringLiteral("Doc. Oficial Identif. País Residencia"), QStringLiteral("Cert. Residencia Fiscal"),
            QStringLiteral("Otro"), QStringLiteral("No Censado")});
    DirFiscal1 = text(*this, "DirFiscal1", QStringLiteral("Dirección Fiscal"), 30);
    DirFiscal2 = text(*this, "DirFiscal2", QStringLiteral("Dirección Fiscal 2ª Línea"), 30);
    Poblacion = text(*this, "Poblacion", QStringLiteral("Población"), 20);
    CPostal = text(*this, "CPostal", QStringLiteral("C. Postal"), 5);
    CPostal->GetAnnex()->EditModule = QStringLiteral("TkvGN039B");
    Estado = text(*this, "Estado", QStringLiteral("Provincia"));
    code(Estado, true);
    Pais = text(*this, "Pais", QStringLiteral("País"));
    code(Pais, true);
    lookup(Pais, "TluPaises");
    DireccionPostal = text(*this, "DireccionPostal", QStringLiteral("Dirección Postal"), 30);
    DireccionPostal->GetAnnex()->TextEditorButton = true;
    Telefono1 = text(*this, "Telefono1", QStringLiteral("Teléfono 1"), 12);
    Telefono2 = text(*this, "Telefono2", QStringLiteral("Teléfono 2"), 12);
    Telefono3 = text(*this, "Telefono3", QStringLiteral("Móvil"), 13);
    Fax = text(*this, "Fax", QStringLiteral("Fax"), 12);
    EMail1 = text(*this, "EMail1", QStringLiteral("EMail"));
    CuentaBanco = text(*this, "CuentaBanco", QStringLiteral("IBAN"));
    CuentaBanco->setEditMask(ibanEditMask());
    CuentaBanco->GetAnnex()->UpperCase = true;
    CuentaBanco->GetAnnex()->EmptyMeansNull = true;
    IBAN = text(*this, "IBAN", QStringLiteral("(Obsoleto)"));
    code(IBAN);
    IBAN->setVisible(false);
    Swift = text(*this, "Swift", QStringLiteral("BIC"), 18);
    code(Swift);
    Swift->GetAnnex()->UpperCase = true;
    lookup(Swift, "TluBancosBIC");
    SEPA_TipoMandato = enumeration(*this, "SEPA_TipoMandato", QStringLiteral("Tipo Mandato SEPA"),
        {QStringLiteral("Directo"), QStringLiteral("B2B"), QStringLiteral("Otro")});
    SEPA_ReferenciaMandato = text(*this, "SEPA_ReferenciaMandato", QStringLiteral("Referencia Mandato SEPA"), 12);
    SEPA_FechaFirmaMandato = dateTime(*this, "SEPA_FechaFirmaMandato", QStringLiteral("Fecha Firma Mandato SEPA"));
    SEPA_TipoPago = enumeration(*this, "SEPA_TipoPago", QStringLiteral("Tipo Pago SEPA"),
        {QStringLiteral("Recurrente"), QStringLiteral("Único")});
    SEPA_Sufijo = text(*this, "SEPA_Sufijo", QStringLiteral("Sufijo SEPA"));
    FormaPago = text(*this, "FormaPago", QStringLiteral("Forma Pago"));
    code(FormaPago, true);
    lookup(FormaPago, "TluFormasPago");
    DiaPago1 = AddSmallintField(QStringLiteral("DiaPago1"));
    DiaPago1->setDisplayLabel(QStringLiteral("Día Pago 1"));
    DiaPago2 = AddSmallintField(QStringLiteral("DiaPago2"));
    DiaPago2->setDisplayLabel(QStringLiteral("Día Pago 2"));
    DiaPago3 = AddSmallintField(QStringLiteral("DiaPago3"));
    DiaPago3->setDisplayLabel(QStringLiteral("Día Pago 3"));
    LibreEntero1 = enumeration(*this, "LibreEntero1", QStringLiteral("Tipo IRPF"),
        {QString(), QStringLiteral("Profesionales"), QStringLiteral("Alquileres"),
            QStringLiteral("Agricolas y Ganaderas"), QStringLiteral("Estimación Objetiva"),
            QStringLiteral("Consejeros"), QStringLiteral("Intereses de préstamos no bancarios"),
            QStringLiteral("Atribución de cargos")},
        12);
    LibreEntero1->setRequired(true);
    LibreEntero1->setAlignment(dataset::Alignment::Left);
    RegimenIVA = enumeration(*this, "RegimenIVA", QStringLiteral("Regimen IVA"), AccountVATRegimeTexts(), 12);
    RegimenIVA->setRequired(true);
    RegimenIVA->setAlignment(dataset::Alignment::Left);
    FechaCreacion = dateTime(*this, "FechaCreacion", QStringLiteral("Fecha Creación"));
    readOnly(FechaCreacion);
    Actualizada = dateTime(*this, "Actualizada", QStringLiteral("Actualizada"));
    readOnly(Actualizada);
    Operador = AddSmallintField(QStringLiteral("Operador"));
    Operador->setDisplayLabel(QStringLiteral("Usuario"));
    userLookup(Operador);
    readOnly(Operador);
    LibreTexto1 = text(*this, "LibreTexto1", QStringLiteral("LibreTexto1"));
    LibreTexto2 = text(*this, "LibreTexto2", QStringLiteral("LibreTexto2"));
    LibreFecha1 = dateTime(*this, "LibreFecha1", QStringLiteral("LibreFecha1"));
    LibreNumerico1 = AddBCDField(QStringLiteral("LibreNumerico1"));
    LibreNumerico1->setDisplayLabel(QStringLiteral("LibreNumerico1"));
    LibreNumerico1->setRequired(true);
}

void TdcLDGCuentas::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    FechaCreacion->setAsDateTime(dayStart(QDate::currentDate()));
    Estatus->setAsInteger(0);
    LibreEntero1->setAsInteger(0);
    LibreNumerico1->setAsCurrency(Currency());
    RegimenIVA->setAsInteger(0);
}

void TdcLDGCuentas::DataBeforePost()
{
    stamp(Actualizada, Operador);
}

bool TdcLDGCuentas::NavigateRecord(int direction)
{
    return NavigateInKeyOrder(*this, direction);
}

bool TdcLDGCuentas::NavigateSubaccount(int direction)
{
    if (!NavigateRecord(direction))
        return false;
    const int onward = direction == 0 ? 2 : direction == 3 ? 1 : direction;
    while (!IsValidSubaccountCode(Cuenta->AsString())) {
        if (!NavigateRecord(onward))
            return false;
    }
    return true;
}

void TdcLDGCuentas::SetGroupMode(bool on)
{
    Cuenta->setDisplayLabel(on ? QStringLiteral("Grupo / Subcuenta") : QStringLiteral("Cuenta"));
    Cuenta->GetAnnex()->SetIsCode(!on);
}

void TdcLDGCuentas::SetCodeAndTitleOnly(bool on)
{
    m_codeAndTitleOnly = on;
    if (!on)
        return;
    for (dataset::Field *f : DataSet()->Fields())
        if (f != Cuenta && f != Titulo)
            f->setVisible(false);
}

namespace {

bool blank(const QString &text)
{
    return text.trimmed().isEmpty();
}

} // namespace

QString TdcLDGCuentas::GetFiscalAddressText() const
{
    QStringList lines {Titulo->AsString()};
    const QString trade = NombreComercial->AsString();
    if (!blank(trade) && trade.trimmed().compare(Titulo->AsString().trimmed(), Qt::CaseInsensitive) != 0)
        lines << trade;
    if (!blank(DirFiscal1->AsString()))
        lines << DirFiscal1->AsString();
    if (!blank(DirFiscal2->AsString()))
        lines << DirFiscal2->AsString();
    QString town = CPostal->AsString().trimmed() + u' ' + Poblacion->AsString();
    if (!blank(Estado->AsString()))
        town += QStringLiteral(" (") + Estado->AsString() + u')';
    lines << town;
    if (!blank(Pais->AsString()))
        lines << Pais->AsString();
    return lines.join(QStringLiteral("\r\n"));
}

QString TdcLDGCuentas::GetPostalAddressText() const
{
    if (blank(DireccionPostal->AsString()))
        return GetFiscalAddressText();
    QStringList lines {Titulo->AsString()};
    const QString trade = NombreComercial->AsString();
    if (!blank(trade) && trade.trimmed().compare(Titulo->AsString().trimmed(), Qt::CaseInsensitive) != 0)
        lines << trade;
    lines << DireccionPostal->AsString();
    return lines.join(QStringLiteral("\r\n"));
}

// ---- TdcLDGEjercicios

void TdcLDGEjercicios::GetParams(TfwDCParams &params)
{
    params.TableName = QStringLiteral("LDGEjercicios");
    params.PrimaryKeyFields = QStringLiteral("Ejercicio");
    Caption = QStringLiteral("Ejercicios Contables");
    AuditEnabled = false;
    Customizable = false;
}

void TdcLDGEjercicios::DefineFields()
{
    Ejercicio = AddSmallintField(QStringLiteral("Ejercicio"));
    Ejercicio->setDisplayLabel(QStringLiteral("Ejercicio"));
    Ejercicio->setRequired(true);
    Ejercicio->setAlignment(dataset::Alignment::Left);
    newRowOnly(Ejercicio);
    Estado = enumeration(
        *this, "Estado", QStringLiteral("Estado"), {QStringLiteral("Abierto"), QStringLiteral("Cerrado")});
    Estado->setRequired(true);
    Estado->setAlignment(dataset::Alignment::Left);
    readOnly(Estado);
    FechaApertura = dateTime(*this, "FechaApertura", QStringLiteral("Fecha Apertura"));
    FechaApertura->setRequired(true);
    FechaApertura->GetAnnex()->DateOnly = true;
    FechaCierre = dateTime(*this, "FechaCierre", QStringLiteral("Fecha Cierre"));
    FechaCierre->setRequired(true);
    FechaCierre->GetAnnex()->DateOnly = true;
    ContadorAsientos = AddIntegerField(QStringLiteral("ContadorAsientos"));
    ContadorAsientos->setDisplayLabel(QStringLiteral("Contador Asientos"));
    ContadorFrasCompra = AddIntegerField(QStringLiteral("ContadorFrasCompra"));
    ContadorFrasCompra->setDisplayLabel(QStringLiteral("Contador Fras. Compra"));
    ContadorFrasVenta = AddIntegerField(QStringLiteral("ContadorFrasVenta"));
    ContadorFrasVenta->setDisplayLabel(QStringLiteral("Contador Fras. Venta"));
    FechaProtegido = dateTime(*this, "FechaProtegido", QStringLiteral("Fecha Protegido"));
    FechaProtegido->GetAnnex()->DateOnly = true;
    Comentario = text(*this, "Comentario", QStringLiteral("Comentario"));
    ContadorCambiosEstado = AddSmallintField(QStringLiteral("ContadorCambiosEstado"));
    ContadorCambiosEstado->setDisplayLabel(QStringLiteral("Contador Cambios Estado"));
    readOnly(ContadorCambiosEstado);
    UltimaFechaCierre = dateTime(*this, "UltimaFechaCierre", QStringLiteral("Última Fecha Cierre"));
    readOnly(UltimaFechaCierre);
    UltimaFechaAbierto = dateTime(*this, "UltimaFechaAbierto", QStringLiteral("Última Fecha Reabierto"));
    readOnly(UltimaFechaAbierto);
    UltimaFechaCierreForzoso
        = dateTime(*this, "UltimaFechaCierreForzoso", QStringLiteral("Última Fecha Cierre/Apertura Forzosa"));
    readOnly(UltimaFechaCierreForzoso);
    CreadoPor = AddSmallintField(QStringLiteral("CreadoPor"));
    CreadoPor->setDisplayLabel(QStringLiteral("Creado Por"));
    userLookup(CreadoPor);
    readOnly(CreadoPor);
    FechaCreado = dateTime(*this, "FechaCreado", QStringLiteral("Fecha Creado"));
    readOnly(FechaCreado);
    Actualizado = dateTime(*this, "Actualizado", QStringLiteral("Actualizado"));
    readOnly(Actualizado);
    ActualizadoPor = AddSmallintField(QStringLiteral("ActualizadoPor"));
    ActualizadoPor->setDisplayLabel(QStringLiteral("Actualizado Por"));
    userLookup(ActualizadoPor);
    readOnly(ActualizadoPor);
}

void TdcLDGEjercicios::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    Estado->setAsInteger(0);
    ContadorAsientos->setAsInteger(1);
    ContadorCambiosEstado->setAsInteger(0);
    stamp(FechaCreado, CreadoPor);
    m_stateWhenEditing = 0;
}

void TdcLDGEjercicios::DataBeforeEdit()
{
    m_stateWhenEditing = Estado->AsInteger();
}

void TdcLDGEjercicios::DataBeforePost()
{
    if (!Actualizado->IsNull()) {
        stamp(Actualizado, ActualizadoPor);
    } else {
        Actualizado->setValue(FechaCreado->Value());
        ActualizadoPor->setValue(CreadoPor->Value());
    }
    if (Estado->AsInteger() != m_stateWhenEditing) {
        ContadorCambiosEstado->setAsInteger(ContadorCambiosEstado->AsInteger() + 1);
        m_stateWhenEditing = Estado->AsInteger();
    }
}

void TdcLDGEjercicios::Validate()
{
    if (!FechaApertura->IsNull() && !FechaCierre->IsNull() && FechaApertura->AsDateTime() > FechaCierre->AsDateTime())
        RaiseFieldError(FechaCierre,
            QStringLiteral("El valor de este campo no puede ser inferior al campo %1")
                .arg(FechaApertura->DisplayLabel()),
            Ejercicio);
}

int TdcLDGEjercicios::nextCounter(TfwIntegerField *counter, const QString &name)
{
    if (!Active() || IsEmpty())
        throw EfwException(QStringLiteral("No hay ningún ejercicio seleccionado para numerar ") + name + u'.');
    const int company = GetCompanyField()->AsInteger();
    const int year = Ejercicio->AsInteger();
    const auto busy = [&] {
        return EfwException(QStringLiteral("El contador de ") + name + QStringLiteral(" del ejercicio ")
            + QString::number(year)
            + QStringLiteral(" está siendo usado por otro usuario y no se ha podido obtener un número a tiempo. "
                             "No se ha guardado nada; inténtelo de nuevo."));
    };
    // The caller's transaction, or one of its own: the year's row stays
    // locked to its end, so what is read next is current and no other
    // session numbers from it meanwhile.
    TfwTransaction transaction(*Connection());
    int locked = 0;
    try {
        locked = Connection()->ADOConnection().execute(
            QStringLiteral(
                "UPDATE LDGEjercicios SET Estado = Estado WHERE Empresa = :EMPRESA AND Ejercicio = :EJERCICIO"),
            {{QStringLiteral("EMPRESA"), company}, {QStringLiteral("EJERCICIO"), year}});
    } catch (const sql::SqlError &e) {
        if (CounterWaitTimedOut(e))
            throw busy();
        throw;
    }
    if (locked == 0 || !SelectByPKInCompany(company, year))
        throw EfwException(QStringLiteral("El ejercicio ") + QString::number(year) + QStringLiteral(" no existe."));
    int value = 0;
    {
        CancelPendingYearEdit cancel {this};
        Edit();
        counter->setAsInteger(counter->AsInteger() + 1);
        Post();
        value = counter->AsInteger();
    }
    transaction.Commit();
    return value;
}

int TdcLDGEjercicios::NextEntryNumber()
{
    return nextCounter(ContadorAsientos, QStringLiteral("asientos"));
}

int TdcLDGEjercicios::NextPurchaseInvoiceNumber()
{
    return nextCounter(ContadorFrasCompra, QStringLiteral("facturas recibidas"));
}

int TdcLDGEjercicios::NextSalesInvoiceNumber()
{
    return nextCounter(ContadorFrasVenta, QStringLiteral("facturas emitidas"));
}

void TdcLDGEjercicios::appendYear(int company, int year)
{
    if (year < FirstYear || year > LastYear)
        RaiseStop(QStringLiteral("No es psoible añadir un ejercicio con el año: ") + QString::number(year));
    CancelPendingYearEdit cancel {this};
    OpenAndAppend();
    if (company != 0)
        GetCompanyField()->setAsInteger(company);
    Ejercicio->setAsInteger(year);
    FechaApertura->setAsDateTime(dayStart(QDate(year, 1, 1)));
    FechaCierre->setAsDateTime(dayStart(QDate(year, 12, 31)));
    Post();
}

void TdcLDGEjercicios::AddFiscalYear(int year)
{
    appendYear(0, year);
}

void TdcLDGEjercicios::AddFiscalYearForCompany(int company, int year)
{
    appendYear(company, year);
}

void TdcLDGEjercicios::CheckDate(int ejercicio, const QDate &fecha)
{
    if (!SelectByPK(ejercicio))
        RaiseNoFiscalYearForDate(fecha);
    const QString year = QString::number(ejercicio);
    if (Estado->AsInteger() == 1)
        RaiseStop(QStringLiteral("El Ejercicio ") + year + QStringLiteral(" esta cerrado. "));
    if (fecha < FechaApertura->AsDateTime().date() || fecha > FechaCierre->AsDateTime().date())
        RaiseStop(QStringLiteral("La Fecha no esta entre los limites establecidos para el ejercicio ") + year);
}

void TdcLDGEjercicios::CheckEntryDate(int ejercicio, int tipo, const QDate &fecha)
{
    CheckDate(ejercicio, fecha);
    const QString year = QString::number(ejercicio);
    const QDate opening = FechaApertura->AsDateTime().date();
    const QDate closing = FechaCierre->AsDateTime().date();
    if (tipo == 0 && fecha != opening)
        RaiseStop(QStringLiteral("Ejercicio: ") + year
            + QStringLiteral(" La Fecha para el asiento de Apertura debe ser ") + DateToStr(opening));
    if (tipo == 2 && fecha != closing)
        RaiseStop(QStringLiteral("Ejercicio: ") + year + QStringLiteral(" La Fecha para el asiento de Cierre debe ser ")
            + DateToStr(closing));
}

// ---- TluLDGEjercicios

TluLDGEjercicios::TluLDGEjercicios(QObject *owner)
    : TfwLookUpList(owner)
{
}

void TluLDGEjercicios::PrepareList()
{
    TfwLookUpList::PrepareList();
    if (!m_dc)
        m_dc = TfwDataComponent::Create<TdcLDGEjercicios>(this, QStringLiteral("luLDGEjercicios"), ReadConnection());
    SetListDataSet(m_dc->DataSet());
    SetKeyField(QStringLiteral("Ejercicio"));
    SetListField(QStringLiteral("Ejercicio"));
    SetEditModule(QStringLiteral("TkvLDG591"));
}

bool TluLDGEjercicios::OpenList()
{
    return m_dc->SelectAllCurrentCompany(QStringLiteral("Ejercicio DESC"));
}

} // namespace talvo
