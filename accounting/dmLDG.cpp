/*
 * Defines the chart of accounts and the fiscal years, with their columns, defaults, checks,
 * address texts and document numbers. The account component walks its rows in key order and builds
 * addresses from the current row. The year component hands out entry and invoice numbers from
 * counters stored in the year's row, which it locks first so that two sessions cannot take the
 * same number. It remembers the row it has locked in m_held and the state an edit began with in
 * m_stateWhenEditing. Numbering and the date checks select the year they work on, so callers must
 * expect the current record to move. The lookup at the end lists the years, latest first.
 */
#include "accounting/dmLDG.h"

#include "accounting/LedgerFieldHelpers.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFieldTable.h"
#include "framework/data/fwSession.h"
#include "framework/data/fwTransaction.h"
#include "framework/util/fwException.h"
#include "masterdata/BankAccountCodes.h"
#include "masterdata/CommercialFields.h"
#include "masterdata/CounterLock.h"
#include "masterdata/MasterNavigation.h"
#include "platform/core/FormatDateTime.h"
#include "platform/sql/SqlSession.h"
#include "shell/core/AccountCodes.h"
#include "shell/core/dmUsuarios.h"

namespace talvo {

using namespace commercial;

namespace {

// Leaves the component's row as stored when a numbering step fails.
struct CancelPendingYearEdit {
    // Not owned: the component must outlive the guard, as it does in the methods below, which pass
    // themselves.
    TfwDataComponent *dc;
    ~CancelPendingYearEdit()
    {
        // Cancel may throw while another exception is already unwinding, and an exception leaving
        // a destructor at that point would end the program.
        try {
            // After a successful Post the component is back in browse state and nothing happens;
            // only an insert or edit that broke off is cancelled.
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

} // namespace

// Built at the first call and then shared by reference. The empty first text puts "Persona Física"
// at index 1 and "Jurídica" at 2, so the order matters to whoever looks a text up by index.
const QStringList &PersonKindTexts()
{
    static const QStringList texts {QString(), QStringLiteral("Persona Física"), QStringLiteral("Jurídica")};
    return texts;
}

// Unlike the list above, this one has no empty entry: index 0 is already "Residente".
const QStringList &ResidenceTexts()
{
    static const QStringList texts {
        QStringLiteral("Residente"), QStringLiteral("Unión Europea"), QStringLiteral("Extranjero")};
    return texts;
}

// CheckDate relies on this not returning, as it goes on to read the year's fields right after the
// call.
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
    // No creation column is named here, which is why DataNewRecord fills in FechaCreacion itself.
    params.Stamp = {.At = QStringLiteral("Actualizada"), .By = QStringLiteral("Operador")};
    Caption = QStringLiteral("Cuentas");
    AuditFields = QStringLiteral("Titulo");
}

void TdcLDGCuentas::DefineFields()
{
    // Some names do not tell what the column holds: CuentaBanco is the IBAN the user edits, while
    // the field called IBAN is hidden and labelled obsolete, Estado is the province, and
    // LibreEntero1 is the IRPF type.
    AddFields({
        {.field = &Cuenta,
            .name = "Cuenta",
            .label = "Cuenta",
            .width = 10,
            .required = true,
            .code = true,
            .window = "TkvLDG512D"},
        {.field = &Titulo, .name = "Titulo", .label = "Título", .width = 40, .words = true},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario", .width = 30, .emptyIsNull = true},
        {.field = &FechaBloqueo, .name = "FechaBloqueo", .label = "Fecha Bloqueo"},
        {.field = &Estatus,
            .name = "Estatus",
            .label = "Estatus",
            .width = 12,
            .items = AccountStateTexts(),
            .left = true},
        {.field = &MensajeAviso, .name = "MensajeAviso", .label = "Mensaje Aviso", .width = 30},
        {.field = &GestionFicha, .name = "GestionFicha", .label = "Gestión Ficha"},
        {.field = &GestionCodigo, .name = "GestionCodigo", .label = "Gestión Código"},
        {.field = &NombreComercial, .name = "NombreComercial", .label = "Nombre Comercial", .width = 30},
        {.field = &Responsable, .name = "Responsable", .label = "Responsable", .width = 20},
        {.field = &NIF, .name = "NIF", .label = "NIF", .width = 12, .emptyIsNull = true},
        {.field = &TipoNIF, .name = "TipoNIF", .label = "Tipo NIF", .items = ledger::TaxIdKinds()},
        {.field = &DirFiscal1, .name = "DirFiscal1", .label = "Dirección Fiscal", .width = 30},
        {.field = &DirFiscal2, .name = "DirFiscal2", .label = "Dirección Fiscal 2ª Línea", .width = 30},
        {.field = &Poblacion, .name = "Poblacion", .label = "Población", .width = 20},
        {.field = &CPostal, .name = "CPostal", .label = "C. Postal", .width = 5, .window = "TkvGN039B"},
        {.field = &Estado, .name = "Estado", .label = "Provincia", .code = true, .emptyIsNull = true},
        {.field = &Pais, .name = "Pais", .label = "País", .code = true, .emptyIsNull = true, .lookup = "TluPaises"},
        {.field = &DireccionPostal, .name = "DireccionPostal", .label = "Dirección Postal", .width = 30},
        {.field = &Telefono1, .name = "Telefono1", .label = "Teléfono 1", .width = 12},
        {.field = &Telefono2, .name = "Telefono2", .label = "Teléfono 2", .width = 12},
        {.field = &Telefono3, .name = "Telefono3", .label = "Móvil", .width = 13},
        {.field = &Fax, .name = "Fax", .label = "Fax", .width = 12},
        {.field = &EMail1, .name = "EMail1", .label = "EMail"},
        {.field = &CuentaBanco,
            .name = "CuentaBanco",
            .label = "IBAN",
            .emptyIsNull = true,
            .upper = true,
            .mask = ibanEditMask()},
        {.field = &IBAN, .name = "IBAN", .label = "(Obsoleto)", .code = true, .hidden = true},
        {.field = &Swift,
            .name = "Swift",
            .label = "BIC",
            .width = 18,
            .code = true,
            .upper = true,
            .lookup = "TluBancosBIC"},
        {.field = &SEPA_TipoMandato,
            .name = "SEPA_TipoMandato",
            .label = "Tipo Mandato SEPA",
            .items = {"Directo", "B2B", "Otro"}},
        {.field = &SEPA_ReferenciaMandato,
            .name = "SEPA_ReferenciaMandato",
            .label = "Referencia Mandato SEPA",
            .width = 12},
        {.field = &SEPA_FechaFirmaMandato, .name = "SEPA_FechaFirmaMandato", .label = "Fecha Firma Mandato SEPA"},
        {.field = &SEPA_TipoPago, .name = "SEPA_TipoPago", .label = "Tipo Pago SEPA", .items = {"Recurrente", "Único"}},
        {.field = &SEPA_Sufijo, .name = "SEPA_Sufijo", .label = "Sufijo SEPA"},
        {.field = &FormaPago,
            .name = "FormaPago",
            .label = "Forma Pago",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluFormasPago"},
        {.field = &DiaPago1, .name = "DiaPago1", .label = "Día Pago 1"},
        {.field = &DiaPago2, .name = "DiaPago2", .label = "Día Pago 2"},
        {.field = &DiaPago3, .name = "DiaPago3", .label = "Día Pago 3"},
        {.field = &LibreEntero1,
            .name = "LibreEntero1",
            .label = "Tipo IRPF",
            .width = 12,
            .required = true,
            .items = {"", "Profesionales", "Alquileres", "Agricolas y Ganaderas", "Estimación Objetiva", "Consejeros",
                "Intereses de préstamos no bancarios", "Atribución de cargos"},
            .left = true},
        {.field = &RegimenIVA,
            .name = "RegimenIVA",
            .label = "Regimen IVA",
            .width = 12,
            .required = true,
            .items = AccountVATRegimeTexts(),
            .left = true},
        {.field = &FechaCreacion,
            .name = "FechaCreacion",
            .label = "Fecha Creación",
            .edit = TfwEditRestriction::Never},
        {.field = &Actualizada, .name = "Actualizada", .label = "Actualizada", .edit = TfwEditRestriction::Never},
        {.field = &Operador,
            .name = "Operador",
            .label = "Usuario",
            .list = &TluUsuarios::staticMetaObject,
            .edit = TfwEditRestriction::Never},
        {.field = &LibreTexto1, .name = "LibreTexto1", .label = "LibreTexto1"},
        {.field = &LibreTexto2, .name = "LibreTexto2", .label = "LibreTexto2"},
        {.field = &LibreFecha1, .name = "LibreFecha1", .label = "LibreFecha1"},
        {.field = &LibreNumerico1, .name = "LibreNumerico1", .label = "LibreNumerico1", .required = true},
    });
    // The calls from here on use the field pointers, so they must stay below AddFields, which
    // fills them. The IBAN handling goes to CuentaBanco, not to the field named IBAN.
    MakeIbanField(*CuentaBanco);
    FechaBloqueo->GetAnnex()->DateOnly = true;
    ledger::SetFieldRange(Estatus, 0, 1);
    // Days of the month, with 0 accepted too; 31 passes whatever the length of the month.
    for (TfwSmallintField *f : {DiaPago1, DiaPago2, DiaPago3})
        ledger::SetFieldRange(f, 0, 31);
    // The limits follow the eight texts of the "Tipo IRPF" list above, from 0 for the blank one to
    // 7 for "Atribución de cargos". A text added to the list needs a higher limit here.
    ledger::SetFieldRange(LibreEntero1, 0, 7);
    for (TfwStringField *f : {Comentario, DireccionPostal})
        f->GetAnnex()->TextEditorButton = true;
}

void TdcLDGCuentas::DataNewRecord()
{
    // The base class goes first, so that the defaults below are set on a record it has already
    // prepared.
    TfwDataComponent::DataNewRecord();
    FechaCreacion->setAsDateTime(dayStart(QDate::currentDate()));
    Estatus->setAsInteger(0);
    // This field and the two after it are required, so each new account starts with a zero in them
    // rather than with a missing value.
    LibreEntero1->setAsInteger(0);
    LibreNumerico1->setAsCurrency(Currency());
    RegimenIVA->setAsInteger(0);
}

bool TdcLDGCuentas::NavigateRecord(int direction)
{
    return NavigateInKeyOrder(*this, direction);
}

// Makes one move in the given direction, then keeps moving until it meets a code that is a valid
// subaccount, skipping the others. Running out of rows gives false, and by then the current record
// may have left the row it started on.
bool TdcLDGCuentas::NavigateSubaccount(int direction)
{
    if (!NavigateRecord(direction))
        return false;
    // Repeating 0 or 3 would not get past the row they reach, so the search goes on with 2 after a
    // 0 and with 1 after a 3. Directions 1 and 2 simply repeat.
    const int onward = direction == 0 ? 2 : direction == 3 ? 1 : direction;
    while (!IsValidSubaccountCode(Cuenta->AsString())) {
        if (!NavigateRecord(onward))
            return false;
    }
    return true;
}

// The label and the code flag change together. Passing false restores both to what DefineFields
// set: the label "Cuenta" and the code handling switched on.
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
    // Goes through the data set's fields rather than this class's members, so every field it holds
    // is hidden except the code and the title. With false only the flag changes and visibility
    // stays as it is.
    for (dataset::Field *f : DataSet()->Fields())
        if (f != Cuenta && f != Titulo)
            f->setVisible(false);
}

namespace {

// Text made only of spaces counts as blank, so it adds no line to an address.
bool blank(const QString &text)
{
    return text.trimmed().isEmpty();
}

} // namespace

QString TdcLDGCuentas::GetFiscalAddressText() const
{
    QStringList lines {Titulo->AsString()};
    const QString trade = NombreComercial->AsString();
    // The trade name gets a line only if it differs from the title, ignoring case and outer
    // spaces: title "Taller Norte" with trade name "TALLER NORTE " prints one line, not two.
    if (!blank(trade) && trade.trimmed().compare(Titulo->AsString().trimmed(), Qt::CaseInsensitive) != 0)
        lines << trade;
    if (!blank(DirFiscal1->AsString()))
        lines << DirFiscal1->AsString();
    if (!blank(DirFiscal2->AsString()))
        lines << DirFiscal2->AsString();
    // Postcode 28001, town Madrid and province M give "28001 Madrid (M)"; without a province the
    // brackets are left out. Unlike the optional lines around it, this one is added whatever its
    // parts hold.
    QString town = CPostal->AsString().trimmed() + u' ' + Poblacion->AsString();
    if (!blank(Estado->AsString()))
        town += QStringLiteral(" (") + Estado->AsString() + u')';
    lines << town;
    if (!blank(Pais->AsString()))
        lines << Pais->AsString();
    return lines.join(QStringLiteral("\r\n"));
}

// Falls back to the fiscal address when no postal one is stored. Otherwise DireccionPostal goes in
// as typed, below the names, and nothing of the fiscal street, town or country is added, so the
// stored text has to be complete in itself.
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
    // Created when started; the first post copies the creation into the
    // change pair, so a row never changed shows its creation as its last update.
    params.Stamp = {.At = QStringLiteral("Actualizado"),
        .By = QStringLiteral("ActualizadoPor"),
        .CreatedAt = QStringLiteral("FechaCreado"),
        .CreatedBy = QStringLiteral("CreadoPor"),
        .CreatedWhenStarted = true};
    Caption = QStringLiteral("Ejercicios Contables");
    AuditEnabled = false;
    Customizable = false;
}

void TdcLDGEjercicios::DefineFields()
{
    // The year is the key and can be typed only while inserting. Estado cannot be typed at all;
    // its stored number is the position in the list, 0 "Abierto" and 1 "Cerrado", and CheckDate
    // tests for that 1.
    AddFields({
        {.field = &Ejercicio,
            .name = "Ejercicio",
            .label = "Ejercicio",
            .required = true,
            .left = true,
            .edit = TfwEditRestriction::WhileInserting},
        {.field = &Estado,
            .name = "Estado",
            .label = "Estado",
            .required = true,
            .items = {"Abierto", "Cerrado"},
            .left = true,
            .edit = TfwEditRestriction::Never},
        {.field = &FechaApertura, .name = "FechaApertura", .label = "Fecha Apertura", .required = true},
        {.field = &FechaCierre, .name = "FechaCierre", .label = "Fecha Cierre", .required = true},
        {.field = &ContadorAsientos, .name = "ContadorAsientos", .label = "Contador Asientos"},
        {.field = &ContadorFrasCompra, .name = "ContadorFrasCompra", .label = "Contador Fras. Compra"},
        {.field = &ContadorFrasVenta, .name = "ContadorFrasVenta", .label = "Contador Fras. Venta"},
        {.field = &FechaProtegido, .name = "FechaProtegido", .label = "Fecha Protegido"},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario"},
        {.field = &ContadorCambiosEstado,
            .name = "ContadorCambiosEstado",
            .label = "Contador Cambios Estado",
            .edit = TfwEditRestriction::Never},
        {.field = &UltimaFechaCierre,
            .name = "UltimaFechaCierre",
            .label = "Última Fecha Cierre",
            .edit = TfwEditRestriction::Never},
        {.field = &UltimaFechaAbierto,
            .name = "UltimaFechaAbierto",
            .label = "Última Fecha Reabierto",
            .edit = TfwEditRestriction::Never},
        {.field = &UltimaFechaCierreForzoso,
            .name = "UltimaFechaCierreForzoso",
            .label = "Última Fecha Cierre/Apertura Forzosa",
            .edit = TfwEditRestriction::Never},
        {.field = &CreadoPor,
            .name = "CreadoPor",
            .label = "Creado Por",
            .list = &TluUsuarios::staticMetaObject,
            .edit = TfwEditRestriction::Never},
        {.field = &FechaCreado, .name = "FechaCreado", .label = "Fecha Creado", .edit = TfwEditRestriction::Never},
        {.field = &Actualizado, .name = "Actualizado", .label = "Actualizado", .edit = TfwEditRestriction::Never},
        {.field = &ActualizadoPor,
            .name = "ActualizadoPor",
            .label = "Actualizado Por",
            .list = &TluUsuarios::staticMetaObject,
            .edit = TfwEditRestriction::Never},
    });
    // Only these three are plain days; the closing, reopening and stamp moments are not marked as
    // date only.
    for (TfwDateTimeField *f : {FechaApertura, FechaCierre, FechaProtegido})
        f->GetAnnex()->DateOnly = true;
}

void TdcLDGEjercicios::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    Estado->setAsInteger(0);
    // nextCounter adds one before it returns, so the first entry number a new year hands out is 2;
    // number 1 never comes from the counter.
    ContadorAsientos->setAsInteger(1);
    ContadorCambiosEstado->setAsInteger(0);
    // Matches the open state set above, so posting a new year does not count as a change of state.
    m_stateWhenEditing = 0;
}

void TdcLDGEjercicios::DataBeforeEdit()
{
    // Kept for DataBeforePost, which can then tell whether this edit changed the state.
    m_stateWhenEditing = Estado->AsInteger();
}

// Counts changes between what the edit began with and what is being posted: a year going from 0 to
// 1 with the counter at 3 is posted with 4. A state changed and put back within the same edit
// counts nothing.
void TdcLDGEjercicios::DataBeforePost()
{
    if (Estado->AsInteger() != m_stateWhenEditing) {
        ContadorCambiosEstado->setAsInteger(ContadorCambiosEstado->AsInteger() + 1);
        // Moving the remembered state along keeps a second post attempt of the same edit from
        // counting the change twice.
        m_stateWhenEditing = Estado->AsInteger();
    }
}

void TdcLDGEjercicios::Validate()
{
    // The order is checked only when both dates are present, and equal dates pass, so a year of a
    // single day is accepted.
    if (!FechaApertura->IsNull() && !FechaCierre->IsNull() && FechaApertura->AsDateTime() > FechaCierre->AsDateTime())
        RaiseFieldError(FechaCierre,
            QStringLiteral("El valor de este campo no puede ser inferior al campo %1")
                .arg(FechaApertura->DisplayLabel()),
            Ejercicio);
}

// Gives the next number of one series for the current year: it locks the row, reads it again, adds
// one, posts and commits. A stored 41 becomes 42, and 42 is returned. The counter is written in
// the same transaction as the caller's work, if the caller has one open, so a rollback there takes
// the number back too.
int TdcLDGEjercicios::nextCounter(TfwIntegerField *counter, const QString &name)
{
    if (!Active() || IsEmpty())
        throw EfwException(QStringLiteral("No hay ningún ejercicio seleccionado para numerar ") + name + u'.');
    // Company and year are copied out now because the lock and the fresh read below both need
    // them, and that read replaces the current record.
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
    sql::SqlSession &session = Connection()->ADOConnection();
    // A run of many numbers in one transaction locks the row just once. If the company, the year
    // or the session's lock scope differs from the remembered one, that lock cannot be counted on
    // and is taken again.
    if (!(m_held.company == company && m_held.year == year && m_held.scope == session.lockScope())) {
        int locked = 0;
        try {
            // Setting Estado to itself changes no data. The statement is there for the write lock
            // it takes on the row, waiting for any other session that holds it, and for its row
            // count, which shows whether the year exists.
            locked = session.execute(
                QStringLiteral(
                    "UPDATE LDGEjercicios SET Estado = Estado WHERE Empresa = :EMPRESA AND Ejercicio = :EJERCICIO"),
                {{QStringLiteral("EMPRESA"), company}, {QStringLiteral("EJERCICIO"), year}});
        } catch (const sql::SqlError &e) {
            // Only a wait that ran out of time becomes the "in use by another user" message; any
            // other SQL error goes on to the caller unchanged.
            if (CounterWaitTimedOut(e))
                throw busy();
            throw;
        }
        if (locked == 0)
            throw EfwException(QStringLiteral("El ejercicio ") + QString::number(year) + QStringLiteral(" no existe."));
        // Noted only after the lock has been obtained, so a failed attempt is never remembered as
        // held.
        m_held = {company, year, session.lockScope()};
    }
    // The values in memory may date from before the wait. If another session went from 41 to 42
    // meanwhile, adding one to the old 41 would hand out 42 twice; reading under the lock gives
    // 43.
    if (!SelectByPKInCompany(company, year))
        throw EfwException(QStringLiteral("El ejercicio ") + QString::number(year) + QStringLiteral(" no existe."));
    int value = 0;
    {
        // The inner block ends the guard, and the unguarded mode below, before the commit. If Edit
        // or Post throws, the half-made change is cancelled on the way out.
        CancelPendingYearEdit cancel {this};
        Edit();
        counter->setAsInteger(counter->AsInteger() + 1);
        // The row is locked by this transaction: the write goes without
        // savepoints, so that the versions a run of many entries leaves on
        // it carry the transaction's own id and later reads pass them cheaply.
        sql::SqlSession::Unguarded unguarded(session);
        // The posting hook runs here too, but the state has not changed since Edit, so
        // ContadorCambiosEstado stays as it was.
        Post();
        value = counter->AsInteger();
    }
    transaction.Commit();
    return value;
}

// The field picks the series and the text serves only for error messages. Entries, purchase
// invoices and sales invoices count separately, yet all three lock the same year row, so sessions
// numbering different series still wait for one another.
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

// Adds a year covering the whole calendar year, 1 January to 31 December, both at midnight. The
// remaining values are the defaults of DataNewRecord. Both FirstYear and LastYear are accepted.
void TdcLDGEjercicios::appendYear(int company, int year)
{
    if (year < FirstYear || year > LastYear)
        RaiseStop(QStringLiteral("No es psoible añadir un ejercicio con el año: ") + QString::number(year));
    // In place before the append, so that a new row which cannot be completed or posted does not
    // stay pending in the component.
    CancelPendingYearEdit cancel {this};
    OpenAndAppend();
    // Company 0 stands for "none given": the company field then keeps the value the append left in
    // it.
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

// Passing 0 as the company does the same as AddFiscalYear.
void TdcLDGEjercicios::AddFiscalYearForCompany(int company, int year)
{
    appendYear(company, year);
}

// Checks in a fixed order that the year exists, is open and contains the date, and stops at the
// first failure. On success the component is left on that year, which CheckEntryDate depends on.
void TdcLDGEjercicios::CheckDate(int ejercicio, const QDate &fecha)
{
    if (!SelectByPK(ejercicio))
        RaiseNoFiscalYearForDate(fecha);
    const QString year = QString::number(ejercicio);
    if (Estado->AsInteger() == 1)
        RaiseStop(QStringLiteral("El Ejercicio ") + year + QStringLiteral(" esta cerrado. "));
    // Both limits belong to the year, and times are dropped before comparing. For a year from 1
    // January to 31 December 2024, 31 December 2024 passes and 1 January 2025 is stopped.
    if (fecha < FechaApertura->AsDateTime().date() || fecha > FechaCierre->AsDateTime().date())
        RaiseStop(QStringLiteral("La Fecha no esta entre los limites establecidos para el ejercicio ") + year);
}

void TdcLDGEjercicios::CheckEntryDate(int ejercicio, int tipo, const QDate &fecha)
{
    // Has to come first: it selects the year whose opening and closing dates are read below.
    CheckDate(ejercicio, fecha);
    const QString year = QString::number(ejercicio);
    const QDate opening = FechaApertura->AsDateTime().date();
    const QDate closing = FechaCierre->AsDateTime().date();
    // Type 0 is the opening entry and type 2 the closing one, and each is tied to a single day. In
    // a year opening on 1 January, an opening entry dated 2 January is stopped although that day
    // lies inside the year. Other types need only the check above.
    if (tipo == 0 && fecha != opening)
        RaiseStop(QStringLiteral("Ejercicio: ") + year
            + QStringLiteral(" La Fecha para el asiento de Apertura debe ser ") + DateToStr(opening));
    if (tipo == 2 && fecha != closing)
        RaiseStop(QStringLiteral("Ejercicio: ") + year + QStringLiteral(" La Fecha para el asiento de Cierre debe ser ")
            + DateToStr(closing));
}

// ---- TluLDGEjercicios

TluLDGEjercicios::TluLDGEjercicios(QObject *owner)
    : TfwLookUpOf(owner,
        {.name = "luLDGEjercicios",
            .key = "Ejercicio",
            .list = "Ejercicio",
            .window = "TkvLDG591",
            .order = "Ejercicio DESC"})
{
}

} // namespace talvo
