/*
 * Binds the personnel tables (employees, schedules, holidays, terminals, punches, presence and
 * their code lists) to the data framework. A component first gives its table and key in GetParams,
 * then has AddFields create its fields and fill the member pointers, which the default, check and
 * calculation methods then use. Lookup classes near the end feed the coded fields, which name them
 * through their meta objects. Schedules span three tables tied by code and start date, and
 * presence counts punches by working day. The last group of classes reads a single employee column
 * by a numeric key, outside the components.
 */
#include "hr/dmPersonal.h"

#include <QLocale>
#include <QStringList>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFieldTable.h"
#include "framework/data/fwSecretColumn.h"
#include "framework/util/fwCodeChecks.h"
#include "framework/util/fwUtilsDates.h"
#include "masterdata/BankAccountCodes.h"
#include "masterdata/MasterNavigation.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/dmUsuarios.h"

namespace talvo::hr {

namespace {

// Refusal texts that the Validate methods pass to RaiseFieldError together with the offending
// field. The second one serves date checks as well, where a closing date lies before its opening
// date.
const QString kNotFilled = QStringLiteral("No puede quedarse sin rellenar.");
const QString kBelowAllowed = QStringLiteral("Su valor es inferior al permitido");
const QString kWrongValue = QStringLiteral("Valor Incorrecto");
// The position in the list is the number stored in the Tipo columns: 0 Laboral, 1 Laboral Festivo,
// 2 No Laboral. TdcRHHorariosLinDia::Validate and the holiday defaults use these numbers directly,
// so entries must not be reordered.
const QStringList kDayKinds
    = {QStringLiteral("Laboral"), QStringLiteral("Laboral Festivo"), QStringLiteral("No Laboral")};
// Presence and the overtime rates share this list, so a Tipo of 3 means Nocturna in both.
// Schedules and holidays use kDayKinds instead, which has no entry 3.
const QStringList kPresenceKinds = {QStringLiteral("Laboral"), QStringLiteral("Festiva Laboral"),
    QStringLiteral("No Laboral"), QStringLiteral("Nocturna")};

// The audit columns every table of the area shows the same way.
TfwField hrUpdatedAt(TfwDateTimeField **field, const char *name = "Actualizado")
{
    // Tables that use this column also name it as Stamp.At in GetParams, so a rename has to be
    // made in both places.
    return {.field = field, .name = name, .label = "Actualizado", .edit = TfwEditRestriction::Never};
}
TfwField hrOperator(TfwSmallintField **field)
{
    // The stored number is shown through the user list. GetParams names the same column as
    // Stamp.By in the tables that use it.
    return {.field = field,
        .name = "Operador",
        .label = "Operador",
        .list = &TluUsuarios::staticMetaObject,
        .edit = TfwEditRestriction::Never};
}

// A time kept as HHMM, typed through the time mask.
TfwField hrTime(TfwStringField **field, const char *name, const char *label)
{
    // The colon belongs to the mask, not to the value: 08:30 on screen is the text 0830, the form
    // HHMMToHourMinute takes when the day's hours are computed.
    return {.field = field, .name = name, .label = label, .width = 8, .mask = QStringLiteral("00:00;0;")};
}

// Treats a text of nothing but spaces like NULL, so a coded column cleared either way counts as
// not filled in.
bool isBlank(const dataset::Field *field)
{
    return field->IsNull() || field->AsString().trimmed().isEmpty();
}

// The hours of a pause kept as HHMM: its minutes / 60.
Currency pauseHours(const QString &hhmm)
{
    // The text is a duration, not a time of day: 0130 gives 90 minutes and 90 / 60 = 1.5 hours. A
    // pause such as 0020 does not divide evenly and is rounded to 0.3333.
    return Currency::fromInt(HourMinuteToMinutes(HHMMToHourMinute(hhmm))).divRoundEven(60);
}

// Four-decimal hours as a plain decimal number: no thousands separator,
// no trailing zeros, the system's decimal separator.
QString plainHours(const Currency &hours)
{
    // 37.5000 becomes 37.5 and then 37,5 where the locale uses a comma; 40.0000 ends up as 40.
    QString text = hours.toString(4);
    // Zeros may go only when there is a decimal point; without this test a text such as 40 would
    // be cut down to 4.
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        // When the decimals were all zero, the loop stops at the point, leaving for instance
        // "40.", and the point has to go too.
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    // The separator is swapped last because the steps above look for a point.
    return text.replace(u'.', QLocale().decimalPoint());
}

} // namespace

// Blank parts are dropped before joining, so a missing surname leaves no double space: "A", " "
// and "C " give "A C". Three blank parts give an empty string.
QString EmployeeFullName(const QString &nombre, const QString &apellido1, const QString &apellido2)
{
    QStringList parts;
    for (const QString &part : {nombre, apellido1, apellido2}) {
        if (!part.trimmed().isEmpty())
            parts << part.trimmed();
    }
    return parts.join(u' ');
}

// Adds the two working stretches and takes off both pauses. With 0800 to 1300, 1500 to 1800, a
// first pause of 0030 and a second of 0000 the result is 5 + 3 - 0.5 - 0 = 7.5 hours.
Currency ScheduleDayHours(const QString &entrada1, const QString &salida1, const QString &entrada2,
    const QString &salida2, const QString &pausa1, const QString &pausa2)
{
    return HoursBetween(HHMMToHourMinute(entrada1), HHMMToHourMinute(salida1))
        + HoursBetween(HHMMToHourMinute(entrada2), HHMMToHourMinute(salida2)) - pauseHours(pausa1) - pauseHours(pausa2);
}

// ---- TdcRHEmpleados

void TdcRHEmpleados::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Empleados");
    // Column names joined by semicolons, the same notation as the composite keys further down;
    // they have to match names given in DefineFields.
    AuditFields = QStringLiteral("Nombre;Apellido1");
    params.TableName = QStringLiteral("RHEmpleados");
    // The code identifies an employee within one company; the employee queries at the end of the
    // code therefore filter by Empresa as well.
    params.PrimaryKeyFields = QStringLiteral("Codigo");
    // The framework is told here which columns carry the time and the user of a change;
    // DefineFields closes both to editing.
    params.Stamp = {.At = QStringLiteral("Actualizado"), .By = QStringLiteral("Operador")};
}

void TdcRHEmpleados::DefineFields()
{
    // AddFields receives the address of each member pointer and sets it, so nothing may use a
    // field before this call. Mind the labels: FechaAlta is shown as the creation date, while
    // "Fecha Alta" on screen is FechaContrato, the date Validate compares with. The order of the
    // Estatus items has to agree with the es constants used there.
    AddFields({
        {.field = &Codigo, .name = "Codigo", .label = "Cód. Empleado", .required = true, .window = "TkvPE010"},
        {.field = &Nombre, .name = "Nombre", .label = "Nombre Empleado", .width = 20, .required = true},
        {.field = &Apellido1, .name = "Apellido1", .label = "Apellido 1", .width = 20},
        {.field = &Apellido2, .name = "Apellido2", .label = "Apellido 2", .width = 20},
        {.field = &Alias, .name = "Alias", .label = "Alias", .width = 30},
        {.field = &Estatus,
            .name = "Estatus",
            .label = "Estatus",
            .items = {"Activo", "Inactivo", "Baja"},
            .left = true},
        {.field = &NIF, .name = "NIF", .label = "NIF"},
        {.field = &Cargo, .name = "Cargo", .label = "Cargo"},
        {.field = &Categoria,
            .name = "Categoria",
            .label = "Categoría",
            .code = true,
            .emptyIsNull = true,
            .list = &TluRHCategorias::staticMetaObject},
        {.field = &Direccion1, .name = "Direccion1", .label = "Dirección 1"},
        {.field = &Direccion2, .name = "Direccion2", .label = "Dirección 2"},
        {.field = &Poblacion, .name = "Poblacion", .label = "Población"},
        {.field = &CPostal, .name = "CPostal", .label = "C. Postal"},
        {.field = &Estado,
            .name = "Estado",
            .label = "Provincia",
            .code = true,
            .emptyIsNull = true,
            .list = &TluEstados::staticMetaObject},
        {.field = &Pais,
            .name = "Pais",
            .label = "Pais",
            .code = true,
            .emptyIsNull = true,
            .list = &TluPaises::staticMetaObject},
        {.field = &Idioma, .name = "Idioma", .label = "Idioma", .code = true, .emptyIsNull = true},
        {.field = &Extension, .name = "Extension", .label = "Extensión"},
        {.field = &Telefono1, .name = "Telefono1", .label = "Teléfono 1", .width = 12},
        {.field = &Telefono2, .name = "Telefono2", .label = "Teléfono 2", .width = 12},
        {.field = &MovilEmpresa, .name = "MovilEmpresa", .label = "Movil Empresa", .width = 12},
        {.field = &Fax, .name = "Fax", .label = "Fax", .width = 12},
        {.field = &EMail1, .name = "EMail1", .label = "EMail 1"},
        {.field = &EMail2, .name = "EMail2", .label = "EMail 2"},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario", .width = 30},
        {.field = &MensajeAviso, .name = "MensajeAviso", .label = "Mensaje Aviso", .width = 60},
        {.field = &FechaAlta, .name = "FechaAlta", .label = "Fecha Creado", .edit = TfwEditRestriction::WhileInserting},
        {.field = &FechaNacimiento, .name = "FechaNacimiento", .label = "Fecha Nacimiento"},
        {.field = &Sexo, .name = "Sexo", .label = "Sexo", .items = {"", "Hombre", "Mujer"}},
        {.field = &FechaContrato, .name = "FechaContrato", .label = "Fecha Alta", .required = true},
        {.field = &FechaInactividad, .name = "FechaInactividad", .label = "Fecha Inactividad"},
        {.field = &CausaInactividad,
            .name = "CausaInactividad",
            .label = "Causa Inactividad/Baja",
            .code = true,
            .emptyIsNull = true,
            .list = &TluRHCausasInactividad::staticMetaObject},
        {.field = &FechaBaja, .name = "FechaBaja", .label = "Fecha Baja"},
        {.field = &Centro,
            .name = "Centro",
            .label = "Centro",
            .code = true,
            .emptyIsNull = true,
            .list = &TluRHCentros::staticMetaObject},
        {.field = &Departamento,
            .name = "Departamento",
            .label = "Departamento",
            .code = true,
            .emptyIsNull = true,
            .list = &TluRHDepartamentos::staticMetaObject},
        {.field = &NumSS, .name = "NumSS", .label = "Núm. S.S."},
        {.field = &Horario,
            .name = "Horario",
            .label = "Horario",
            .code = true,
            .emptyIsNull = true,
            .list = &TluRHHorariosCab::staticMetaObject},
        {.field = &ControlMarcajes, .name = "ControlMarcajes", .label = "Controlar Marcajes", .boolean = true},
        {.field = &TerminalID, .name = "TerminalID", .label = "ID en Terminal", .emptyIsNull = true},
        {.field = &TerminalContrasenya,
            .name = "TerminalContrasenya",
            .label = "Contraseña en Terminal",
            .emptyIsNull = true},
        {.field = &IBAN, .name = "IBAN", .label = "IBAN", .width = 28, .code = true, .upper = true},
        {.field = &BIC, .name = "BIC", .label = "BIC"},
        {.field = &FormaPago, .name = "FormaPago", .label = "Forma Pago", .code = true, .lookup = "TluRHFormasPago"},
        {.field = &CodigoGestoria, .name = "CodigoGestoria", .label = "Cód. Gestoria", .width = 12, .code = true},
        {.field = &CodigoInterno, .name = "CodigoInterno", .label = "Cód. Tarjeta"},
        hrUpdatedAt(&Actualizado),
        hrOperator(&Operador),
        {.field = &LibreClave1, .name = "LibreClave1", .label = "Libre Clave 1"},
        {.field = &LibreClave2, .name = "LibreClave2", .label = "Libre Clave 2"},
        {.field = &LibreTexto1, .name = "LibreTexto1", .label = "Libre Texto 1"},
        {.field = &LibreTexto2, .name = "LibreTexto2", .label = "Libre Texto 2"},
        {.field = &LibreFecha1, .name = "LibreFecha1", .label = "Libre Fecha 1"},
        {.field = &LibreEntero1, .name = "LibreEntero1", .label = "Libre Entero 1"},
        {.field = &LibreNumerico1, .name = "LibreNumerico1", .label = "Libre Numerico 1"},
        {.field = &CALNombreCompleto,
            .name = "CALNombreCompleto",
            .label = "Nombre Completo",
            .size = 100,
            .calculated = true},
    });
    // The terminal PIN is kept sealed and shown masked.
    MakeSecretColumn(*TerminalContrasenya, TableName());
    // The annex belongs to a field that AddFields has created, so these settings have to come
    // after it.
    Nombre->GetAnnex()->ContainsFilter = true;
    Alias->GetAnnex()->ContainsFilter = true;
    // Typed as the account or its IBAN, stored as the IBAN without blanks,
    // shown in groups of four.
    MakeIbanField(*IBAN);
}

void TdcRHEmpleados::DataNewRecord()
{
    // The base runs first, so the values set below win over whatever it fills in.
    TfwDataComponent::DataNewRecord();
    FechaAlta->setAsDateTime(QDateTime::currentDateTime());
    // Stored as midnight, without the time of day. With the current time, an employee who leaves
    // on the day of hiring would be refused by Validate, since the contract would then start later
    // than a leaving date kept at midnight.
    FechaContrato->setAsDateTime(QDate::currentDate().startOfDay());
    ControlMarcajes->setAsInteger(1);
    // An active employee must carry no reason and no absence dates, which is how a new row begins.
    Estatus->setAsInteger(esActivo);
}

// Which fields must be filled and which must be empty depends on Estatus alone. Changing the state
// therefore means changing the reason and the dates in the same edit, or the row is refused.
void TdcRHEmpleados::Validate()
{
    // An employee who is inactive or has left says why and since when, after
    // the contract's start; an active one carries neither.
    const auto checkAway = [this](TfwDateTimeField *since) {
        // The reason is text, so it goes through isBlank, which also refuses spaces; for the date
        // a NULL test is enough.
        if (isBlank(CausaInactividad))
            RaiseFieldError(CausaInactividad, kNotFilled, Codigo);
        if (since->IsNull())
            RaiseFieldError(since, kNotFilled, Codigo);
        // The same day is accepted: a contract from 10 March allows a date of 10 March and refuses
        // 9 March. The comparison is skipped while the contract date is empty.
        if (!FechaContrato->IsNull() && FechaContrato->AsDateTime() > since->AsDateTime())
            RaiseFieldError(since, kBelowAllowed, Codigo);
    };
    // Each absent state checks its own date only. Someone who was inactive before leaving can thus
    // keep FechaInactividad next to FechaBaja.
    switch (Estatus->AsInteger()) {
    case esInactivo:
        checkAway(FechaInactividad);
        break;
    case esBaja:
        checkAway(FechaBaja);
        break;
    // Takes the active state and any value that is neither of the two above. Bringing an employee
    // back to active requires clearing the reason and both dates first.
    default:
        if (!isBlank(CausaInactividad))
            RaiseFieldError(CausaInactividad, kWrongValue, Codigo);
        if (!FechaInactividad->IsNull())
            RaiseFieldError(FechaInactividad, kWrongValue, Codigo);
        if (!FechaBaja->IsNull())
            RaiseFieldError(FechaBaja, kWrongValue, Codigo);
        break;
    }
}

void TdcRHEmpleados::DataCalcFields()
{
    // Built from the row's current name parts; the field is declared as calculated, with room for
    // 100 characters.
    CALNombreCompleto->setAsString(EmployeeFullName(Nombre->AsString(), Apellido1->AsString(), Apellido2->AsString()));
}

// Gives only a verdict, judged by the country in the current row. Validate does not call it, so
// what follows from a false result is up to the caller.
bool TdcRHEmpleados::CheckNIF(const QString &text) const
{
    return ValidateTaxIdOfType(1, Pais->AsString().trimmed(), text);
}

// ---- companions

void TdcRHEmpleadosIdentificacion::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Empleados Huellas");
    params.TableName = QStringLiteral("RHEmpleadosIdentificacion");
    // The three-part key lets an employee have several rows, told apart by Tipo and Codigo. Codigo
    // is the finger here; the employee's own code is in Empleado.
    params.PrimaryKeyFields = QStringLiteral("Empleado;Tipo;Codigo");
}

void TdcRHEmpleadosIdentificacion::DefineFields()
{
    // The reception of terminal users writes these rows; the user reads them.
    constexpr TfwEditRestriction never = TfwEditRestriction::Never;
    // Imagen and Texto come with the row but are kept off the screen, while Template is shown.
    AddFields({
        {.field = &Empleado, .name = "Empleado", .label = "Empleado", .window = "TkvPE010", .edit = never},
        {.field = &Tipo, .name = "Tipo", .label = "Tipo", .edit = never},
        {.field = &Codigo, .name = "Codigo", .label = "Dedo", .edit = never},
        {.field = &Imagen, .name = "Imagen", .label = "Imagen", .edit = never, .hidden = true},
        {.field = &Texto, .name = "Texto", .label = "Texto", .edit = never, .hidden = true},
        {.field = &Template, .name = "Template", .label = "Huella", .width = 30, .edit = never},
    });
}

void TdcRHEmpleadosImagen::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Empleados Imagenes");
    params.TableName = QStringLiteral("RHEmpleadosImagen");
    // The employee alone is the key, so there is at most one picture each. Keeping it in a table
    // of its own lets employee rows be read without loading images.
    params.PrimaryKeyFields = QStringLiteral("Empleado");
}

void TdcRHEmpleadosImagen::DefineFields()
{
    AddFields({
        {.field = &Empleado, .name = "Empleado", .label = "Empleado"},
        {.field = &Imagen, .name = "Imagen", .label = "Imagen"},
    });
}

void TdcRHEmpleadosNotas::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Empleados Notas");
    params.TableName = QStringLiteral("RHEmpleadosNotas");
    // One row of notes per employee, kept apart from the main row in the same way as the picture.
    params.PrimaryKeyFields = QStringLiteral("Empleado");
}

void TdcRHEmpleadosNotas::DefineFields()
{
    AddFields({
        {.field = &Empleado, .name = "Empleado", .label = "Empleado", .window = "TkvPE010"},
        {.field = &Notas, .name = "Notas", .label = "Notas"},
    });
}

void TdcRHEmpleadosVinculos::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Empleados Vinculos");
    params.TableName = QStringLiteral("RHEmpleadosVinculos");
    // The name is part of the key, so an employee cannot have two links with the same name, and
    // DefineFields makes it mandatory.
    params.PrimaryKeyFields = QStringLiteral("Empleado;Nombre");
}

void TdcRHEmpleadosVinculos::DefineFields()
{
    // Tipo 0 shows as a blank; the named kinds start at 1.
    AddFields({
        {.field = &Empleado, .name = "Empleado", .label = "Empleado", .window = "TkvPE010"},
        {.field = &Nombre, .name = "Nombre", .label = "Nombre", .width = 30, .required = true},
        {.field = &Tipo,
            .name = "Tipo",
            .label = "Tipo",
            .items = {" ", "Documento", "EMail", "WEB Internet"},
            .left = true},
        {.field = &Vinculo, .name = "Vinculo", .label = "Vinculo", .width = 40},
    });
}

void TdcRHEmpleadosConfidenciales::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Empleados Datos Confidenciales");
    params.TableName = QStringLiteral("RHEmpleadosConfidenciales");
    // Pay data has its own table with one row per employee, so the main employee component does
    // not read it.
    params.PrimaryKeyFields = QStringLiteral("Empleado");
}

void TdcRHEmpleadosConfidenciales::DefineFields()
{
    // The money format is read once, when the fields are defined. A later change of the company
    // setting does not reach fields that already exist.
    const QString money = CompanySettings(*this)->FmtMoneda;
    // The overtime prices follow the three kinds of kDayKinds and are hidden, though they remain
    // bound to the component.
    AddFields({
        {.field = &Empleado, .name = "Empleado", .label = "Empleado", .hidden = true},
        {.field = &NominaMensual, .name = "NominaMensual", .label = "Nomina Mensual", .format = money},
        {.field = &ComplementoMensual, .name = "ComplementoMensual", .label = "Complemento Mensual", .format = money},
        {.field = &PrecioHoraExtra,
            .name = "PrecioHoraExtra",
            .label = "Precio H. Extra (Laboral)",
            .format = money,
            .hidden = true},
        {.field = &PrecioHoraExtraNoLaboral,
            .name = "PrecioHoraExtraNoLaboral",
            .label = "Precio H. Extra (No Laboral)",
            .format = money,
            .hidden = true},
        {.field = &PrecioHoraExtraLaboralFestivo,
            .name = "PrecioHoraExtraLaboralFestivo",
            .label = "Precio H. Extra (Laboral Festivo)",
            .format = money,
            .hidden = true},
    });
}

// ---- schedules

void TdcRHHorariosCab::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Horarios Cab.");
    params.TableName = QStringLiteral("RHHorariosCab");
    // First of three levels: the header is found by Codigo, its date ranges in RHHorariosLin by
    // Codigo and DesdeFecha, and the weekdays of a range in RHHorariosLinDia by those two plus
    // Dia.
    params.PrimaryKeyFields = QStringLiteral("Codigo");
    params.Stamp = {.At = QStringLiteral("Actualizado"), .By = QStringLiteral("Operador")};
}

void TdcRHHorariosCab::DefineFields()
{
    // Codigo can be typed only on a new row, because ranges and days repeat it as part of their
    // key and a renamed header would lose them. The margins are whole minutes, not HHMM texts like
    // the times of a day.
    AddFields({
        {.field = &Codigo,
            .name = "Codigo",
            .label = "Nombre Horario",
            .code = true,
            .window = "TkvPE210",
            .edit = TfwEditRestriction::WhileInserting},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción Horario", .width = 30},
        {.field = &MargenEntrada, .name = "MargenEntrada", .label = "Minutos Permitidos sin Justificar"},
        {.field = &MargenPuntualidad, .name = "MargenPuntualidad", .label = "Minutos Margen Puntualidad"},
        {.field = &CalcularHorasExtras,
            .name = "CalcularHorasExtras",
            .label = "¿Calcular Horas Extras?",
            .boolean = true},
        {.field = &MargenExtraCalculo,
            .name = "MargenExtraCalculo",
            .label = "Horas Extras - Calcular a partir de Minutos"},
        {.field = &MargenExtraCortesia, .name = "MargenExtraCortesia", .label = "Horas Extras - Minutos de Cortesia"},
        {.field = &MargenExtraTramos,
            .name = "MargenExtraTramos",
            .label = "Horas Extras - Calcular en Tramos de Minutos"},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario"},
        {.field = &Creado, .name = "Creado", .label = "Creado", .edit = TfwEditRestriction::WhileInserting},
        hrUpdatedAt(&Actualizado),
        hrOperator(&Operador),
        {.field = &VerHorarios, .name = "VerHorarios", .label = "Ver Horarios"},
    });
}

void TdcRHHorariosCab::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    // Creado is a timestamp with the time of day, and after insertion the field is closed to
    // editing.
    Creado->setAsDateTime(QDateTime::currentDateTime());
    // New schedules calculate overtime with five courtesy minutes; the other margins get no
    // default here.
    CalcularHorasExtras->setAsInteger(1);
    MargenExtraCortesia->setAsInteger(5);
}

TdcRHHorariosLin::TdcRHHorariosLin(QObject *owner)
    : TfwDataComponent(owner)
{
}

// The two queries made by schedulesText are created with this object as their owner, so they are
// not deleted by hand.
TdcRHHorariosLin::~TdcRHHorariosLin() = default;

void TdcRHHorariosLin::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Horarios Línias");
    params.TableName = QStringLiteral("RHHorariosLin");
    // Two ranges of one schedule cannot start on the same day.
    params.PrimaryKeyFields = QStringLiteral("Codigo;DesdeFecha");
}

void TdcRHHorariosLin::DefineFields()
{
    // Codigo is never typed here since it ties the range to its header. CALHorarios is the text
    // that schedulesText composes.
    AddFields({
        {.field = &Codigo, .name = "Codigo", .label = "Nombre", .edit = TfwEditRestriction::Never},
        {.field = &DesdeFecha, .name = "DesdeFecha", .label = "Desde Fecha"},
        {.field = &HastaFecha, .name = "HastaFecha", .label = "Hasta Fecha"},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario", .width = 25},
        {.field = &CALHorarios,
            .name = "CALHorarios",
            .label = "Horarios",
            .width = 30,
            .size = 100,
            .calculated = true},
    });
}

// Looks only at the two dates of this row. A range of a single day passes, as does one with no
// closing date.
void TdcRHHorariosLin::Validate()
{
    if (!HastaFecha->IsNull() && DesdeFecha->AsDateTime() > HastaFecha->AsDateTime())
        RaiseFieldError(HastaFecha, kBelowAllowed, Codigo);
}

void TdcRHHorariosLin::DataCalcFields()
{
    // Filling the column costs one or two queries per row, so a caller that does not show it can
    // switch it off; the column is then left unset.
    if (CalculateSchedules)
        CALHorarios->setAsString(schedulesText());
}

// Sums up a date range in a few words. It reads the days from the database, so day rows being
// edited count only once they are stored.
QString TdcRHHorariosLin::schedulesText()
{
    const QString undefined = QStringLiteral("<NO DEFINIDO>");
    // A new row has no complete key yet, so there are no days to look up and no query is run.
    if (Codigo->AsString().isEmpty() || DesdeFecha->IsNull())
        return undefined;
    // Both statements are prepared once and run again for every row.
    const auto prepare = [this](TfwQuery *&query, const QString &select) {
        // The pointer is taken by reference so that the new query lands in m_total or m_days
        // itself; with a plain copy the member would stay null and each row would create another
        // query.
        if (query)
            return;
        query = new TfwQuery(this);
        query->SetDBConnection(Connection());
        // Company, code and start date are parameters, which keeps the text the same for every row
        // and allows the statement to be reused.
        query->SetSQLText(select
            + QStringLiteral(" FROM RHHorariosLinDia WHERE Empresa = :PARAM_EMPRESA AND Codigo = :PARAM_CODIGO"
                             " AND DesdeFecha = :PARAM_DESDEFECHA"));
    };
    // The form name = expression in the select list is Transact-SQL for a column alias. Only the
    // first column is read, so the alias itself is not used.
    prepare(m_total, QStringLiteral("SELECT THoras = Sum(TotalHoras)"));
    prepare(m_days, QStringLiteral("SELECT Dias = Count(*)"));
    const auto run = [this](TfwQuery *query) {
        // The query may still be open from the previous row; closing it first makes Open run again
        // with the new values.
        query->Close();
        query->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(Company());
        query->ParamByName(QStringLiteral("PARAM_CODIGO"))->setValue(Codigo->AsString());
        query->ParamByName(QStringLiteral("PARAM_DESDEFECHA"))->setValue(DesdeFecha->AsDateTime());
        query->Open();
        // The field belongs to the query and changes with its next run, so the value has to be
        // read straight away, as both calls below do.
        return query->Fields().at(0);
    };
    // Five days of 8 hours give "40 Horas semanales". A zero total does not tell whether days
    // exist at all, which is why the count is asked for next, and only in that case.
    const Currency total = run(m_total)->AsCurrency();
    if (total != Currency())
        return plainHours(total) + QStringLiteral(" Horas semanales");
    if (run(m_days)->AsInteger() == 0)
        return undefined;
    // Days exist here but add up to no hours. That is a valid non-working period if the range has
    // an end, for example a closed fortnight; without an end date it is shown as an error.
    return HastaFecha->IsNull() ? QStringLiteral("<ERROR>") : QStringLiteral("No Laboral");
}

void TdcRHHorariosLinDia::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Horarios Lín. Dia");
    params.TableName = QStringLiteral("RHHorariosLinDia");
    // One row per weekday within a date range.
    params.PrimaryKeyFields = QStringLiteral("Codigo;DesdeFecha;Dia");
}

void TdcRHHorariosLinDia::DefineFields()
{
    // Day 0 shows blank, 1 to 7 the long names of Monday to Sunday.
    QStringList days {QString()};
    // QLocale also counts from Monday as 1, so each name lands at the index that Dia stores. The
    // language is that of the default locale at the moment the fields are defined.
    for (int day = 1; day <= 7; ++day)
        days << QLocale().dayName(day, QLocale::LongFormat);
    // HoraEntrada3 and HoraSalida3 are not a third shift: their labels and ComputeTotalHoras treat
    // them as the lengths of the two pauses, so 0030 means thirty minutes, not half past midnight.
    AddFields({
        {.field = &Codigo, .name = "Codigo", .label = "Código", .edit = TfwEditRestriction::Never},
        {.field = &DesdeFecha, .name = "DesdeFecha", .label = "Desde Fecha", .edit = TfwEditRestriction::Never},
        {.field = &Dia, .name = "Dia", .label = "Dia", .items = days},
        {.field = &Tipo, .name = "Tipo", .label = "Tipo", .items = kDayKinds},
        hrTime(&HoraEntrada1, "HoraEntrada1", "Hora Entrada 1"),
        hrTime(&HoraSalida1, "HoraSalida1", "Hora Salida 1"),
        hrTime(&HoraEntrada2, "HoraEntrada2", "Hora Entrada 2"),
        hrTime(&HoraSalida2, "HoraSalida2", "Hora Salida 2"),
        {.field = &HoraEntrada3, .name = "HoraEntrada3", .label = "Min. Pausa 1", .mask = QStringLiteral("00:00;0;")},
        {.field = &HoraSalida3, .name = "HoraSalida3", .label = "Min. Pausa 2", .mask = QStringLiteral("00:00;0;")},
        {.field = &TotalHoras, .name = "TotalHoras", .label = "Horas Jornada", .width = 8},
    });
}

void TdcRHHorariosLinDia::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    // 0 is the blank entry, so the weekday still has to be chosen. The kind starts as Laboral,
    // which Validate accepts only with hours.
    Dia->setAsInteger(0);
    Tipo->setAsInteger(0);
}

// Validate and the weekly sum read the stored TotalHoras, not the times, so this has to run after
// a time changes for them to see it. For 0900 to 1400, 1600 to 1900 and pauses of 0015 and 0000 it
// stores 5 + 3 - 0.25 = 7.75.
void TdcRHHorariosLinDia::ComputeTotalHoras()
{
    TotalHoras->setAsCurrency(ScheduleDayHours(HoraEntrada1->AsString(), HoraSalida1->AsString(),
        HoraEntrada2->AsString(), HoraSalida2->AsString(), HoraEntrada3->AsString(), HoraSalida3->AsString()));
}

void TdcRHHorariosLinDia::Validate()
{
    // Only an exact zero counts as having no hours.
    const bool noHours = TotalHoras->AsCurrency() == Currency();
    const int tipo = Tipo->AsInteger();
    // The label is taken from the field, so the message always names the column as the user sees
    // it.
    if (tipo == 2 && !noHours)
        RaiseStop(TotalHoras->DisplayLabel() + QStringLiteral(" debe ser cero, sí el tipo de Dia es \"No Laboral\""));
    // Both working kinds, ordinary and holiday, need hours; the message speaks of "Laboral" for
    // either. A kind outside 0 to 2 is not checked.
    if ((tipo == 0 || tipo == 1) && noHours)
        RaiseStop(TotalHoras->DisplayLabel() + QStringLiteral(" no puede ser cero, sí el tipo de Dia es \"Laboral\""));
}

// ---- holidays, terminals, punches

void TdcRHCalendarioFiestas::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Calendario Fiestas");
    params.TableName = QStringLiteral("RHCalendarioFiestas");
    // The key is a counter rather than the date, so the same date can be entered more than once,
    // for instance for different centres.
    params.PrimaryKeyFields = QStringLiteral("Contador");
}

void TdcRHCalendarioFiestas::DefineFields()
{
    AddFields({
        {.field = &Contador, .name = "Contador", .label = "Contador", .edit = TfwEditRestriction::Never},
        {.field = &Fecha, .name = "Fecha", .label = "Fecha"},
        {.field = &Centro,
            .name = "Centro",
            .label = "Centro",
            .code = true,
            .emptyIsNull = true,
            .list = &TluRHCentros::staticMetaObject},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción", .width = 30, .required = true},
        {.field = &Tipo, .name = "Tipo", .label = "Tipo", .items = kDayKinds},
    });
}

void TdcRHCalendarioFiestas::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    // Entry 2 of kDayKinds, No Laboral: a new holiday is a day off until changed.
    Tipo->setAsInteger(2);
}

void TdcRHTerminales::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Terminales");
    params.TableName = QStringLiteral("RHTerminales");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
    params.Stamp = {.At = QStringLiteral("Actualizado"), .By = QStringLiteral("Operador")};
}

void TdcRHTerminales::DefineFields()
{
    // Creado and the two audit columns cannot be typed; DataNewRecord fills the first, and the
    // Stamp set in GetParams names the other two.
    AddFields({
        {.field = &Codigo, .name = "Codigo", .label = "Código Terminal"},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción Terminal", .width = 25},
        {.field = &Centro,
            .name = "Centro",
            .label = "Centro",
            .code = true,
            .emptyIsNull = true,
            .list = &TluRHCentros::staticMetaObject},
        {.field = &IP, .name = "IP", .label = "IP", .required = true},
        {.field = &Contrasenya, .name = "Contrasenya", .label = "Contraseña"},
        {.field = &Activa, .name = "Activa", .label = "Activo", .boolean = true},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario", .width = 25},
        {.field = &Creado, .name = "Creado", .label = "Creado", .edit = TfwEditRestriction::Never},
        hrUpdatedAt(&Actualizado),
        hrOperator(&Operador),
    });
    // Gets the same treatment as the employees' terminal PIN. It dereferences the field, so it has
    // to follow AddFields.
    MakeSecretColumn(*Contrasenya, TableName());
}

void TdcRHTerminales::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    // A new terminal starts as active.
    Activa->setAsInteger(1);
    Creado->setAsDateTime(QDateTime::currentDateTime());
}

void TdcRHMarcajes::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Marcajes");
    params.TableName = QStringLiteral("RHMarcajes");
    // Hora is entered in hours and minutes, so an employee cannot have two punches typed for the
    // same minute of one day.
    params.PrimaryKeyFields = QStringLiteral("Empleado;Fecha;Hora");
    params.Stamp = {.At = QStringLiteral("Actualizado"), .By = QStringLiteral("Operador")};
}

void TdcRHMarcajes::DefineFields()
{
    constexpr TfwEditRestriction never = TfwEditRestriction::Never;
    // The terminal, mode and position columns are read-only for the user. FechaJornada is
    // mandatory yet cannot be typed either, which is why DataBeforePost has to supply it for
    // punches entered by hand.
    AddFields({
        {.field = &Empleado, .name = "Empleado", .label = "Empleado", .window = "TkvPE010"},
        {.field = &Fecha, .name = "Fecha", .label = "Fecha Marcaje"},
        {.field = &Hora, .name = "Hora", .label = "Hora", .mask = QStringLiteral("00:00;0;")},
        {.field = &Operacion, .name = "Operacion", .label = "Operación", .items = {"Entrada", "Salida"}},
        {.field = &Incidencia, .name = "Incidencia", .label = "Incidencia"},
        {.field = &IDTerminal, .name = "IDTerminal", .label = "ID. Terminal", .edit = never},
        {.field = &IDUsuario, .name = "IDUsuario", .label = "ID. Usuario", .edit = never},
        {.field = &FechaJornada, .name = "FechaJornada", .label = "Fecha Jornada", .required = true, .edit = never},
        {.field = &FechaTerminal, .name = "FechaTerminal", .label = "Fecha Terminal", .edit = never},
        {.field = &Modo,
            .name = "Modo",
            .label = "Modo",
            .items = {"Manual", "Digital", "PIN", "Remoto"},
            .edit = never},
        {.field = &Puntual, .name = "Puntual", .label = "Puntual", .boolean = true},
        {.field = &Creado, .name = "Creado", .label = "Creado", .edit = never},
        hrUpdatedAt(&Actualizado),
        hrOperator(&Operador),
        {.field = &Longitud, .name = "Longitud", .label = "Longitud", .edit = never},
        {.field = &Latitud, .name = "Latitud", .label = "Latitud", .edit = never},
        {.field = &IP, .name = "IP", .label = "IP", .edit = never},
        {.field = &Direccion, .name = "Direccion", .label = "Dirección", .edit = never},
    });
}

void TdcRHMarcajes::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    Incidencia->setAsInteger(0);
    // Entry 0 of Modo is Manual, which fits a row typed by a user. Operacion gets no default here,
    // so entry or exit is left to be chosen.
    Modo->setAsInteger(0);
    Puntual->setAsInteger(1);
    Creado->setAsDateTime(QDateTime::currentDateTime());
}

// Fecha is the calendar day and FechaJornada the working day, and presence counts by the latter. A
// punch at 0200 on the 5th that was registered for the shift of the 4th keeps the 4th; only an
// empty value is filled.
void TdcRHMarcajes::DataBeforePost()
{
    // A punch counts for its own day unless registration says otherwise.
    if (FechaJornada->IsNull() && !Fecha->IsNull())
        FechaJornada->setAsDateTime(Fecha->AsDateTime());
}

// ---- presence

TdcRHPresencia::TdcRHPresencia(QObject *owner)
    : TfwDataComponent(owner)
{
}

// The punch counter query is created with this object as owner, so there is nothing to delete
// here.
TdcRHPresencia::~TdcRHPresencia() = default;

void TdcRHPresencia::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Presencia");
    params.TableName = QStringLiteral("RHPresencia");
    // One presence row per employee and day.
    params.PrimaryKeyFields = QStringLiteral("Empleado;Fecha");
    params.Stamp = {.At = QStringLiteral("Actualizado"), .By = QStringLiteral("Operador")};
}

void TdcRHPresencia::DefineFields()
{
    // The sections apply to positive, negative and zero values; the last is a blank, so days
    // without overtime or absence show an empty cell instead of 0.00.
    const QString hours = QStringLiteral("#,##0.00;; ");
    // Employee and date form the key and are fixed once the row is inserted. CALMarcajes is not
    // stored; DataCalcFields works it out.
    AddFields({
        {.field = &Empleado,
            .name = "Empleado",
            .label = "Empleado",
            .required = true,
            .window = "TkvPE010",
            .edit = TfwEditRestriction::WhileInserting},
        {.field = &Fecha,
            .name = "Fecha",
            .label = "Fecha",
            .required = true,
            .edit = TfwEditRestriction::WhileInserting},
        {.field = &HorarioAplicado,
            .name = "HorarioAplicado",
            .label = "Horario Aplicado",
            .code = true,
            .emptyIsNull = true,
            .list = &TluRHHorariosCab::staticMetaObject},
        {.field = &Tipo, .name = "Tipo", .label = "Tipo Jornada", .required = true, .items = kPresenceKinds},
        {.field = &HorasJornada, .name = "HorasJornada", .label = "Horas Jornada", .format = hours},
        {.field = &HorasReales, .name = "HorasReales", .label = "Horas Presencia", .format = hours},
        {.field = &HorasExtras, .name = "HorasExtras", .label = "Horas Extras", .format = hours},
        {.field = &HorasAusencia, .name = "HorasAusencia", .label = "Horas Ausencia", .format = hours},
        {.field = &MotivoAusencia,
            .name = "MotivoAusencia",
            .label = "Motivo Ausencia",
            .code = true,
            .emptyIsNull = true,
            .list = &TluRHMotivosAusencia::staticMetaObject},
        {.field = &FaltasPuntualidad, .name = "FaltasPuntualidad", .label = "Faltas Puntual."},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario"},
        hrOperator(&Operador),
        {.field = &Creado, .name = "Creado", .label = "Creado", .edit = TfwEditRestriction::Never},
        hrUpdatedAt(&Actualizado),
        {.field = &CALMarcajes, .name = "CALMarcajes", .label = "Nº de Marcajes", .width = 8, .calculated = true},
    });
}

void TdcRHPresencia::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    // 0 means that no employee is selected. With one selected, the new day goes to that employee,
    // the same one NavigateRecord stays with.
    if (CurrentEmployee != 0)
        Empleado->setAsInteger(CurrentEmployee);
    // Midnight matters: DataCalcFields compares this value with FechaJornada for equality, and a
    // time of day would make it find no punches.
    Fecha->setAsDateTime(QDate::currentDate().startOfDay());
    Tipo->setAsInteger(0);
    FaltasPuntualidad->setAsInteger(0);
    Creado->setAsDateTime(QDateTime::currentDateTime());
}

// Counts the punches of the row's employee and day, at the cost of one query per row, so it is
// done only when CountPunches is set; otherwise CALMarcajes is left alone.
void TdcRHPresencia::DataCalcFields()
{
    if (!CountPunches)
        return;
    // A row still being entered may lack its employee or date; it shows 0 without asking the
    // database.
    if (Empleado->AsInteger() == 0 || Fecha->IsNull()) {
        CALMarcajes->setAsInteger(0);
        return;
    }
    // Created at the first row that needs it and then reused with new parameter values. Filtering
    // by FechaJornada puts a punch made after midnight with the shift it belongs to.
    if (!m_punches) {
        m_punches = new TfwQuery(this);
        m_punches->SetDBConnection(Connection());
        m_punches->SetSQLText(QStringLiteral("SELECT Marcajes = Count(*) FROM RHMarcajes WHERE Empresa = :PARAM_EMPRESA"
                                             " AND Empleado = :PARAM_EMPLEADO AND FechaJornada = :PARAM_FECHA"));
    }
    // Still open from the previous row; without closing it the count could remain that of another
    // day.
    m_punches->Close();
    m_punches->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(Company());
    m_punches->ParamByName(QStringLiteral("PARAM_EMPLEADO"))->setValue(Empleado->AsInteger());
    m_punches->ParamByName(QStringLiteral("PARAM_FECHA"))->setValue(Fecha->AsDateTime());
    m_punches->Open();
    CALMarcajes->setAsInteger(m_punches->Fields().at(0)->AsInteger());
}

// Directions are 0 for the first day, 1 for the previous, 2 for the next and 3 for the last. With
// an employee selected, the moves stay within that employee's days; the result is false when no
// move can be made.
bool TdcRHPresencia::NavigateRecord(int direction)
{
    // Without an employee the days are walked in key order.
    if (CurrentEmployee == 0)
        return NavigateInKeyOrder(*this, direction);
    const QVariant employee = CurrentEmployee;
    const QString fields[] = {QStringLiteral("Empleado"), QStringLiteral("Fecha")};
    switch (direction) {
    case 0:
        return SelectWhere(fields[0], 1, QStringLiteral("Fecha"), employee, QStringLiteral("="));
    case 3:
        return SelectWhere(fields[0], 1, QStringLiteral("Fecha DESC"), employee, QStringLiteral("="));
    case 1:
    case 2: {
        // Previous and next start from the date of the current row, so they need one; first and
        // last do not.
        if (!Active() || IsEmpty())
            return false;
        const bool next = direction == 2;
        const QVariant date = Fecha->AsDateTime();
        // The strict comparison leaves out the current day and the sort order brings the nearest
        // one to the front. From the 10th, with no row for the 11th, next reaches the 12th;
        // previous sorts downwards, as otherwise it would reach the oldest day.
        return SelectWhere(QStringList {fields[0], fields[1]}, 1,
            next ? QStringLiteral("Fecha") : QStringLiteral("Fecha DESC"), QVariantList {employee, date},
            QStringList {QStringLiteral("="), next ? QStringLiteral(">") : QStringLiteral("<")});
    }
    default:
        return false;
    }
}

// Compares scheduled with present hours, so at most one of the two results is not zero. With 8
// scheduled, 9.5 present gives 1.5 overtime, 6 present gives 2 of absence, and 8 present gives
// neither.
void TdcRHPresencia::SplitHours()
{
    const Currency scheduled = HorasJornada->AsCurrency();
    const Currency present = HorasReales->AsCurrency();
    // Both are cleared first, so a day that turns from overtime into absence does not keep its old
    // figure.
    HorasExtras->setAsCurrency(Currency());
    HorasAusencia->setAsCurrency(Currency());
    if (scheduled < present)
        HorasExtras->setAsCurrency(present - scheduled);
    if (scheduled > present)
        HorasAusencia->setAsCurrency(scheduled - present);
}

// ---- small tables

void TdcRHCodeTable::AddCodeFields(const char *codeLabel, const char *descriptionLabel, bool required)
{
    // Common start of the code tables below, which differ in labels and in whether the code is
    // mandatory. AddFields adds to what is already defined, so a table can call it again for
    // columns of its own.
    AddFields({
        {.field = &Codigo, .name = "Codigo", .label = codeLabel, .required = required, .code = true},
        {.field = &Descripcion, .name = "Descripcion", .label = descriptionLabel, .width = 30},
    });
}

void TdcRHCentros::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Centros");
    params.TableName = QStringLiteral("RHCentros");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
}

void TdcRHCentros::DefineFields()
{
    // The shared columns come first; the second call appends the centre's workshop schedule after
    // them.
    AddCodeFields("Nombre Centro", "Descripción Centro", false);
    AddFields({
        {.field = &HorarioTaller,
            .name = "HorarioTaller",
            .label = "Horario Taller",
            .code = true,
            .emptyIsNull = true,
            .list = &TluRHHorariosCab::staticMetaObject},
    });
}

void TdcRHDepartamentos::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Departamentos");
    params.TableName = QStringLiteral("RHDepartamentos");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
}

void TdcRHDepartamentos::DefineFields()
{
    AddCodeFields("Nombre Departamento", "Descripción Departamento", false);
}

void TdcRHCausasInactividad::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Causas Inactividad");
    params.TableName = QStringLiteral("RHCausasInactividad");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
}

void TdcRHCausasInactividad::DefineFields()
{
    // The code is mandatory here. Employees who are inactive or have left must carry one of these
    // reasons to pass TdcRHEmpleados::Validate.
    AddCodeFields("Nombre Inactividad", "Descripción Inactividad", true);
}

void TdcRHMotivosAusencia::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Motivos Ausencia");
    params.TableName = QStringLiteral("RHMotivosAusencia");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
}

void TdcRHMotivosAusencia::DefineFields()
{
    // Besides the shared columns a reason records whether the absence could be foreseen: 0 for
    // Imprevisible, 1 for Previsible.
    AddCodeFields("Código Ausencia", "Descripción Ausencia", true);
    AddFields({
        {.field = &Tipo,
            .name = "Tipo",
            .label = "Tipo Ausencia",
            .items = {"Imprevisible", "Previsible"},
            .left = true},
    });
}

void TdcRHCategorias::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Categorías");
    params.TableName = QStringLiteral("RHCategorias");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
}

void TdcRHCategorias::DefineFields()
{
    AddCodeFields("Nombre Categoría", "Descripción Categoría", false);
}

void TdcRHCategoriasTarifas::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Tarifas Categorías");
    params.TableName = QStringLiteral("RHCategoriasTarifas");
    // Each category has one overtime price for each kind of working day.
    params.PrimaryKeyFields = QStringLiteral("Categoria;TipoJornada");
}

void TdcRHCategoriasTarifas::DefineFields()
{
    // TipoJornada uses the same list as Tipo in TdcRHPresencia, so the number stored for a day is
    // also the number of its rate, night work included.
    AddFields({
        {.field = &Categoria,
            .name = "Categoria",
            .label = "Categoría",
            .required = true,
            .code = true,
            .emptyIsNull = true,
            .list = &TluRHCategorias::staticMetaObject},
        {.field = &TipoJornada,
            .name = "TipoJornada",
            .label = "Tipo Jornada",
            .required = true,
            .items = kPresenceKinds},
        {.field = &PrecioHoraExtra,
            .name = "PrecioHoraExtra",
            .label = "Precio Hora Extra",
            .format = CompanySettings(*this)->FmtMoneda},
    });
}

void TdcPaises::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Paises");
    // Countries are set up without auditing, and PerCompany is turned off so that the companies
    // share one list.
    AuditEnabled = false;
    params.TableName = QStringLiteral("Paises");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
    params.PerCompany = false;
}

void TdcPaises::DefineFields()
{
    AddFields({
        {.field = &Codigo, .name = "Codigo", .label = "Código", .required = true, .code = true},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción", .width = 30},
    });
}

void TdcEstados::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Estados");
    params.TableName = QStringLiteral("Estados");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
}

void TdcEstados::DefineFields()
{
    // Employees store this code in Estado, which their form labels "Provincia". It is fixed after
    // insertion, since a changed code would no longer match those rows.
    AddFields({
        {.field = &Codigo,
            .name = "Codigo",
            .label = "Código",
            .required = true,
            .code = true,
            .edit = TfwEditRestriction::WhileInserting},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción", .width = 30},
    });
}

// ---- lookup lists

TluRHEmpleados::TluRHEmpleados(QObject *owner)
    : TfwLookUpOf(owner,
        {.name = "luRHEmpleados",
            .key = "Codigo",
            .list = "Codigo;Alias",
            .order = "Codigo",
            .filter = {.field = "Estatus", .value = int(esActivo)}})
{
}

// Key is the value kept in the referring field and list holds the columns shown to the user.
// Unlike the employee list above, which offers active employees only, this one and those that
// follow have no filter.
TluRHHorariosCab::TluRHHorariosCab(QObject *owner)
    : TfwLookUpOf(owner,
        {.name = "luRHHorariosCab",
            .key = "Codigo",
            .list = "Codigo;Descripcion",
            .window = "TkvPE201",
            .order = "Codigo"})
{
}

TluRHCategorias::TluRHCategorias(QObject *owner)
    : TfwLookUpOf(owner,
        {.name = "luRHCategorias",
            .key = "Codigo",
            .list = "Codigo;Descripcion",
            .window = "TkvPE050",
            .order = "Codigo"})
{
}

TluRHTerminales::TluRHTerminales(QObject *owner)
    : TfwLookUpOf(owner,
        {.name = "luRHTerminales",
            .key = "Codigo",
            .list = "Codigo;Descripcion",
            .window = "TkvPE401",
            .order = "Codigo"})
{
}

// Shared by the Centro field of employees, holidays and terminals, so a change here shows in all
// three.
TluRHCentros::TluRHCentros(QObject *owner)
    : TfwLookUpOf(owner,
        {.name = "luRHCentros", .key = "Codigo", .list = "Codigo;Descripcion", .window = "TkvPE014", .order = "Codigo"})
{
}

TluRHDepartamentos::TluRHDepartamentos(QObject *owner)
    : TfwLookUpOf(owner,
        {.name = "luRHDepartamentos",
            .key = "Codigo",
            .list = "Codigo;Descripcion",
            .window = "TkvPE015",
            .order = "Codigo"})
{
}

// Feeds the employees' CausaInactividad, the reason their Validate requires or forbids according
// to the state.
TluRHCausasInactividad::TluRHCausasInactividad(QObject *owner)
    : TfwLookUpOf(owner,
        {.name = "luRHCausasInactividad",
            .key = "Codigo",
            .list = "Codigo;Descripcion",
            .window = "TkvPE016",
            .order = "Codigo"})
{
}

TluRHMotivosAusencia::TluRHMotivosAusencia(QObject *owner)
    : TfwLookUpOf(owner,
        {.name = "luRHMotivosAusencia",
            .key = "Codigo",
            .list = "Codigo;Descripcion",
            .window = "TkvPE017",
            .order = "Codigo"})
{
}

// Shows only the code, without a description, and its name differs from the class: luRHPaises.
TluPaises::TluPaises(QObject *owner)
    : TfwLookUpOf(
        owner, {.name = "luRHPaises", .key = "Codigo", .list = "Codigo", .window = "TkvGN001", .order = "Codigo"})
{
}

// Also shows the code alone, and has no window assigned, unlike the code lists before it.
TluEstados::TluEstados(QObject *owner)
    : TfwLookUpOf(owner, {.name = "luEstados", .key = "Codigo", .list = "Codigo", .order = "Codigo"})
{
}

// ---- query objects

TqpEmpleadoQuery::TqpEmpleadoQuery(
    QObject *owner, TfwConnection *connection, int company, const char *column, const char *keyColumn)
    : QObject(owner)
    , m_company(company)
{
    // A connection given by the caller is used as it comes and is not opened here. Without one,
    // the object makes a private connection that it owns, and lookUp opens it when needed.
    if (!connection) {
        m_ownConnection = new TfwConnection(this);
        m_ownConnection->SetMode(1);
        connection = m_ownConnection;
    }
    m_query = new TfwQuery(this);
    m_query->SetDBConnection(connection);
    // Column names cannot be SQL parameters, so they are joined into the text; the constructors
    // below pass them as fixed literals. The values looked for do go in as parameters.
    m_query->SetSQLText(QStringLiteral("SELECT ") + QLatin1String(column)
        + QStringLiteral(" FROM RHEmpleados WHERE RHEmpleados.Empresa = :PARAM_EMPRESA AND RHEmpleados.")
        + QLatin1String(keyColumn) + QStringLiteral(" = :PARAM_CODIGO"));
    // The statement is fixed for the life of the object; each lookUp only changes the parameter
    // values.
    m_query->Prepare();
}

TqpEmpleadoQuery::~TqpEmpleadoQuery() = default;

// An empty optional means that no employee matched. A match whose column is NULL still returns a
// value, so callers can tell the two cases apart.
std::optional<QVariant> TqpEmpleadoQuery::lookUp(int value)
{
    // Tested at each call, so a private connection that has been closed in the meantime is opened
    // again.
    if (m_ownConnection && !m_ownConnection->Connected())
        m_ownConnection->Open();
    // The result of the previous search is dropped so that Open runs with the new key.
    m_query->Close();
    m_query->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(m_company);
    m_query->ParamByName(QStringLiteral("PARAM_CODIGO"))->setValue(value);
    m_query->Open();
    if (m_query->IsEmpty())
        return std::nullopt;
    // If several rows match, the first one returned is taken; the statement asks for no particular
    // order.
    return m_query->Fields().at(0)->Value();
}

// Searches in the opposite direction to the other two: from the ID in the terminal to the employee
// code.
TqpGetEmpleadoCodigo::TqpGetEmpleadoCodigo(QObject *owner, TfwConnection *connection, int company)
    : TqpEmpleadoQuery(owner, connection, company, "Codigo", "TerminalID")
{
}

// The code found is left in Codigo, which is meaningful only when the result is true.
bool TqpGetEmpleadoCodigo::FindByTerminalID(int terminalId)
{
    // Reset before anything else, so a failed search does not leave the employee of the previous
    // one.
    Codigo = 0;
    // 0 stands for no ID and is turned away without a query.
    if (terminalId == 0)
        return false;
    const std::optional<QVariant> code = lookUp(terminalId);
    if (!code)
        return false;
    Codigo = code->toInt();
    return true;
}

TqpGetEmpleadoNombre::TqpGetEmpleadoNombre(QObject *owner, TfwConnection *connection, int company)
    : TqpEmpleadoQuery(owner, connection, company, "Nombre", "Codigo")
{
}

// Works like FindByTerminalID, with the result in Nombre. It holds the first name only; the
// surnames are not read.
bool TqpGetEmpleadoNombre::FindByCode(int code)
{
    Nombre.clear();
    if (code == 0)
        return false;
    // True says that the employee exists, even if the name stored there is empty.
    const std::optional<QVariant> name = lookUp(code);
    if (!name)
        return false;
    Nombre = name->toString();
    return true;
}

TqpGetEmpleaoAlias::TqpGetEmpleaoAlias(QObject *owner, TfwConnection *connection, int company)
    : TqpEmpleadoQuery(owner, connection, company, "Alias", "Codigo")
{
}

// Returns the alias directly and keeps nothing in the object. Code 0, an unknown employee and an
// empty alias all give an empty string, so it cannot serve to test whether an employee exists.
QString TqpGetEmpleaoAlias::GetAlias(int code)
{
    if (code == 0)
        return QString();
    const std::optional<QVariant> alias = lookUp(code);
    return alias ? alias->toString() : QString();
}

} // namespace talvo::hr
