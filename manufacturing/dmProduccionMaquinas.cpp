/*
 * Defines the machine-planning tables and the hours booked on orders: which columns each has, how
 * they are shown and typed, what a new row starts with and what stops it from being saved.
 * Durations are stored as fractions of a day, so they can be added to dates and to each other;
 * helpers at the top convert them to and from clock text. A plan header covers a machine and a
 * period, its lines hold the work, and each line may have incidences that push its planned end
 * back. The Calc methods write derived fields, and Validate then compares the results, so
 * recalculate before saving.
 */
#include "manufacturing/dmProduccionMaquinas.h"

#include <QStringList>
#include <QTime>
#include <cmath>
#include <limits>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFieldTable.h"
#include "framework/data/fwFields.h"
#include "framework/util/fwUtilsDates.h"
#include "manufacturing/ProductionTimes.h"
#include "masterdata/MasterNavigation.h"
#include "platform/core/FormatDateTime.h"

namespace talvo {

namespace {

// 24 x 60 x 60 x 1000. It is 64-bit because products grow quickly: 25 days in milliseconds already
// exceed a 32-bit int.
constexpr qint64 kPlanningMsecsPerDay = 86400000;

// Column names, not values: a component that adopts this stamp must have these three columns under
// exactly these names. The machine, operation, incidence and plan header tables do; plan lines and
// booked hours do not use it.
const TfwUpdateStamp kPlanningStamp = {.At = QStringLiteral("FechaActualizado"),
    .By = QStringLiteral("Operador"),
    .CreatedAt = QStringLiteral("FechaCreado")};

// %1 receives the label of the field that sets the lower limit, not of the field in error.
const char *const kPlanningNotBelowText = "El valor de este campo no puede ser inferior al campo %1";
// Shape for typing a date and time. Line dates are typed with four year digits through this mask
// but shown in kPlanLineDateFormat, with two digits and the weekday, so the two texts differ.
const char *const kPlanDateMask = "99-99-9999 99:99";
// In these formats mm is the month and nn the minutes; swapping them would still compile and show
// plausible but wrong figures.
const char *const kPlanLineDateFormat = "dd-mm-yy  hh:nn  ddd";
const char *const kPlanQuantityFormat = "#,###.####;; ";

// A duration kept as a fraction of a day, shown and typed as a time of day
// in the field's display format ("hh:nn:ss" without one).
void makePlanningDuration(TfwFloatField &field)
{
    field.setAlignment(dataset::Alignment::Center);
    // The last argument is ignored, so the handler yields the same text whether the field is being
    // shown or edited, and OnSetText can read that text back.
    field.OnGetText = [](dataset::Field &f, QString &text, bool) {
        // An unknown duration shows as nothing, which keeps it apart from a zero one, shown as
        // 00:00:00.
        if (f.IsNull()) {
            text.clear();
            return;
        }
        // Looked up each time text is needed, so a format given to the field later still takes
        // effect.
        const QString format = f.DisplayFormat().isEmpty() ? QStringLiteral("hh:nn:ss") : f.DisplayFormat();
        // Rounded because a fraction of a day is seldom exact in binary: five minutes is
        // 0.00347222..., and cutting off 299999.9999 milliseconds would show 00:04:59.
        const qint64 msecs = std::llround(f.AsFloat() * double(kPlanningMsecsPerDay));
        // The formatter wants a moment, so the duration is added to midnight of day zero and its
        // time part is printed: 0.25 gives 21600000 milliseconds and reads 06:00:00.
        text = FormatDateTime(format, QDateTime(QDate(1899, 12, 30), QTime(0, 0)).addMSecs(msecs));
    };
    // "h:mm[:ss]" (hours beyond 23 allowed); a bare number is a fraction of a day.
    field.OnSetText = [](dataset::Field &f, const QString &text) {
        const QString t = text.trimmed();
        // Emptying the box stores null, not a zero duration. On a required field such as
        // MargenTiempo those are different outcomes.
        if (t.isEmpty()) {
            f.Clear();
            return;
        }
        // Without a colon the text goes to the field's own number conversion, so 0.5 means twelve
        // hours and 2 means two days, not two hours.
        if (!t.contains(u':')) {
            f.setAsString(t);
            return;
        }
        const QStringList parts = t.split(u':');
        if (parts.size() > 3)
            RaiseStop(QStringLiteral("Valor Incorrecto"));
        qint64 seconds = 0;
        // Runs three times whatever was typed, with missing parts as 0, so the total always ends
        // in seconds. For 1:30 it goes 1, then 1 x 60 + 30 = 90, then 90 x 60 + 0 = 5400, stored
        // as 0.0625.
        for (qsizetype i = 0; i < 3; ++i) {
            bool ok = true;
            const int value = i < parts.size() ? parts[i].trimmed().toInt(&ok) : 0;
            // An empty part fails the conversion, so 1: is refused rather than read as one
            // o'clock. Minutes and seconds stop at 59, while the first part has no upper limit:
            // 30:00 becomes 1.25 days.
            if (!ok || value < 0 || (i > 0 && value > 59))
                RaiseStop(QStringLiteral("Valor Incorrecto"));
            seconds = seconds * 60 + value;
        }
        f.setAsFloat(double(seconds) / 86400.0);
    };
}

// Asks for a value and for a valid one, so callers can do date arithmetic after a true answer
// without meeting an invalid QDateTime.
bool planningMomentSet(const dataset::Field *field)
{
    return !field->IsNull() && field->AsDateTime().isValid();
}

// Moments compare as numbers of days do: an empty one comes before any other.
qint64 planningMoment(const dataset::Field *field)
{
    // Two empty moments are equal, so a greater-than test between them is false. A set start
    // against an empty end is greater and fails the check; an empty start passes against whatever
    // end there is.
    return planningMomentSet(field) ? field->AsDateTime().toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
}

// Moves by elapsed time, a day being exactly 24 hours, and rounds to the millisecond so that
// fractions such as 1/3 do not lose one. Negative days move back.
QDateTime planningAddDays(const QDateTime &moment, double days)
{
    return moment.addMSecs(std::llround(days * double(kPlanningMsecsPerDay)));
}

// The inverse of planningAddDays. It is negative when the second moment is earlier, and 0 if
// either is invalid, since msecsTo then returns 0.
double planningDaysBetween(const QDateTime &from, const QDateTime &to)
{
    return double(from.msecsTo(to)) / double(kPlanningMsecsPerDay);
}

// Shared by the date and hour checks so that they word the error alike. It does not return, so
// code after a call can rely on the check having passed. The optional second field is handed on
// with the error.
[[noreturn]] void raisePlanningNotBelow(
    const dataset::Field *field, const dataset::Field *lower, const dataset::Field *second = nullptr)
{
    RaiseFieldError(field, QString::fromUtf8(kPlanningNotBelowText).arg(lower->DisplayLabel()), second);
}

// Closes the three stamp columns to typing, as their values come from kPlanningStamp. It
// dereferences the pointers, so it has to be called after AddFields.
void planningStampReadOnly(TfwDateTimeField *created, TfwDateTimeField *updated, TfwSmallintField *user)
{
    created->GetAnnex()->EditRestriction = TfwEditRestriction::Never;
    updated->GetAnnex()->EditRestriction = TfwEditRestriction::Never;
    user->GetAnnex()->EditRestriction = TfwEditRestriction::Never;
}

} // namespace

// ---- TdcOrdenesProduccionSecciones

void TdcOrdenesProduccionSecciones::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Ordenes Producción - Secciones");
    params.TableName = QStringLiteral("OrdenesProduccionSecciones");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
}

// Codigo can be typed only while the row is new: booked hours refer to a section by this code, and
// changing it later would leave them pointing at nothing.
void TdcOrdenesProduccionSecciones::DefineFields()
{
    // The table takes the address of each member pointer, and this call is what fills them in.
    // Code that touches a field directly must come after it.
    AddFields({
        {.field = &Codigo,
            .name = "Codigo",
            .label = "Nombre Sección",
            .required = true,
            .code = true,
            .edit = TfwEditRestriction::WhileInserting},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción"},
    });
}

// Offers the sections in code order with no filter, unlike the machine and incidence lists, which
// leave out retired rows.
TluSecciones::TluSecciones(QObject *owner)
    : TfwLookUpOf(owner,
        {.name = "luSecciones", .key = "Codigo", .list = "Codigo;Descripcion", .window = "TkvPR519", .order = "Codigo"})
{
}

// ---- TdcOrdenesProduccionHoras

void TdcOrdenesProduccionHoras::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Ordenes Producción Horas");
    params.TableName = QStringLiteral("OrdenesProduccionHoras");
    // Contador tells apart the several bookings an order can have; neither key part can be typed
    // by the user.
    params.PrimaryKeyFields = QStringLiteral("Numero;Contador");
    AuditFields = QStringLiteral("Fecha;TotalHoras");
}

void TdcOrdenesProduccionHoras::DefineFields()
{
    AddFields({
        {.field = &Numero, .name = "Numero", .label = "Número OP", .required = true, .edit = TfwEditRestriction::Never},
        {.field = &Contador, .name = "Contador", .label = "Contador", .edit = TfwEditRestriction::Never},
        {.field = &Fecha, .name = "Fecha", .label = "Fecha", .required = true},
        {.field = &Seccion, .name = "Seccion", .label = "Sección", .list = &TluSecciones::staticMetaObject},
        {.field = &HoraInicio, .name = "HoraInicio", .label = "Hora Inicio", .required = true},
        {.field = &HoraFin, .name = "HoraFin", .label = "Hora Fin", .required = true},
        {.field = &TotalHoras, .name = "TotalHoras", .label = "Total Horas", .required = true},
        {.field = &NumeroOperarios, .name = "NumeroOperarios", .label = "Número Operarios", .required = true},
        {.field = &NombreOperarios, .name = "NombreOperarios", .label = "Nombre Operarios", .width = 30},
    });
    // The two times are integers in HHMM form. The same handler on both keeps the total current
    // whichever is changed, and it writes only TotalHoras, which has no handler here, so it does
    // not call itself.
    for (TfwIntegerField *f : {HoraInicio, HoraFin}) {
        MakeWorkedTimeField(*f);
        f->setEditMask(QStringLiteral("00:00;0;"));
        f->OnChange = [this](dataset::Field &) { CalcTotalHoras(); };
    }
}

// Overwrites TotalHoras, which stays open to typing: a total entered by hand lasts until either
// time is changed.
void TdcOrdenesProduccionHoras::CalcTotalHoras()
{
    // An empty time counts as 00:00, as it shows.
    const auto hourMinute = [](const dataset::Field *f) { return HHMMToHourMinute(IntToHHMM(f->AsInteger())); };
    // The conversion is needed because HHMM integers cannot be subtracted: from 830 to 1215 the
    // difference is 385, while the time worked is 3 hours 45 minutes.
    TotalHoras->setAsFloat(HoursBetween(hourMinute(HoraInicio), hourMinute(HoraFin)).toDouble());
}

// HHMM integers sort in clock order, so they are compared as they are. Equal times pass. An end
// after midnight, such as 600 against a start of 2200, is refused, so a row stays within one day.
void TdcOrdenesProduccionHoras::Validate()
{
    if (HoraFin->AsInteger() < HoraInicio->AsInteger())
        raisePlanningNotBelow(HoraFin, HoraInicio);
}

// ---- TdcProduccionMaquinas

void TdcProduccionMaquinas::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Producción Máquinas");
    params.TableName = QStringLiteral("ProduccionMaquinas");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
    params.Stamp = kPlanningStamp;
}

void TdcProduccionMaquinas::DefineFields()
{
    // Estatus stores the position of its text, 0 for Activo and 1 for Baja, and
    // TluProduccionMaquinas filters on that 0, so the items must keep their order. Lookups given
    // as text are class names, where a typing mistake is not caught by the compiler.
    AddFields({
        {.field = &Codigo, .name = "Codigo", .label = "Código", .required = true},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción", .width = 50, .required = true},
        {.field = &Centro,
            .name = "Centro",
            .label = "Centro",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluCentros"},
        {.field = &Estatus, .name = "Estatus", .label = "Estatus", .width = 12, .items = {"Activo", "Baja"}},
        {.field = &UnidadesHora,
            .name = "UnidadesHora",
            .label = "Unidades Hora",
            .required = true,
            .format = kPlanQuantityFormat},
        {.field = &MargenTiempo, .name = "MargenTiempo", .label = "Tiempo Preparación OP", .required = true},
        {.field = &CosteHora, .name = "CosteHora", .label = "Coste Hora", .hidden = true},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario", .hidden = true},
        {.field = &FechaCreado, .name = "FechaCreado", .label = "Fecha Creada", .required = true},
        {.field = &FechaActualizado, .name = "FechaActualizado", .label = "Fecha Actualizada", .required = true},
        {.field = &Operador, .name = "Operador", .label = "Operador", .required = true, .lookup = "TluUsuarios"},
        {.field = &LibreTexto1, .name = "LibreTexto1", .label = "Libre Texto 1"},
        {.field = &LibreTexto2, .name = "LibreTexto2", .label = "Libre Texto 2"},
        {.field = &LibreFecha1, .name = "LibreFecha1", .label = "Libre Fecha 1"},
        {.field = &LibreEntero1, .name = "LibreEntero1", .label = "Libre Entero 1"},
        {.field = &LibreNumerico1, .name = "LibreNumerico1", .label = "Libre Numérico 1"},
    });
    // Comes after AddFields, which creates the field, and replaces its plain number text with a
    // clock time.
    makePlanningDuration(*MargenTiempo);
    // These columns are required and yet closed to typing, so a row can be saved only once the
    // stamp has supplied them.
    planningStampReadOnly(FechaCreado, FechaActualizado, Operador);
}

// The base class goes first, so the values set here win over its own.
void TdcProduccionMaquinas::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    // Activo, so a new machine can be picked in plans without a further step.
    Estatus->setAsInteger(0);
    // Zeros rather than nulls: UnidadesHora and MargenTiempo are required, and a null would hold
    // up saving even when the user has nothing to enter.
    for (TfwFloatField *f : {UnidadesHora, MargenTiempo, CosteHora})
        f->setAsFloat(0);
    LibreEntero1->setAsInteger(0);
    LibreNumerico1->setAsCurrency(Currency());
}

// Limits the choice to active machines. Setting a machine to Baja takes it out of the list without
// touching plans that already carry its code.
TluProduccionMaquinas::TluProduccionMaquinas(QObject *owner)
    : TfwLookUpOf(owner,
        {.name = "luProduccionMaquinas",
            .key = "Codigo",
            .list = "Codigo;Descripcion",
            .window = "TkvPR570",
            .order = "Codigo",
            .filter = {.field = "Estatus", .value = 0}})
{
}

// ---- TdcProduccionOperaciones

void TdcProduccionOperaciones::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Producción Operaciones");
    params.TableName = QStringLiteral("ProduccionOperaciones");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
    params.Stamp = kPlanningStamp;
}

// Operations have no Estatus, so they are not retired the way machines and incidences are. Most
// time and cost columns start hidden, but they exist and DataNewRecord fills them.
void TdcProduccionOperaciones::DefineFields()
{
    AddFields({
        {.field = &Codigo, .name = "Codigo", .label = "Código", .required = true},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción", .required = true},
        {.field = &OperacionExterna,
            .name = "OperacionExterna",
            .label = "Operación Externa",
            .boolean = true,
            .hidden = true},
        {.field = &TiempoPreparacion, .name = "TiempoPreparacion", .label = "Tiempo", .format = "hh:nn:ss"},
        {.field = &TiempoFabricacion, .name = "TiempoFabricacion", .label = "Tiempo Fabricación", .hidden = true},
        {.field = &ResetTiempoAcumulado,
            .name = "ResetTiempoAcumulado",
            .label = "Reset Tiempo Acumulado",
            .boolean = true},
        {.field = &TiempoOpExterna, .name = "TiempoOpExterna", .label = "Tiempo Op. Externa", .hidden = true},
        {.field = &UnidadesHora, .name = "UnidadesHora", .label = "Unidades Hora", .hidden = true},
        {.field = &UnidadesPorOperacion,
            .name = "UnidadesPorOperacion",
            .label = "Unidades por Operación",
            .hidden = true},
        {.field = &CosteHoraManoObra, .name = "CosteHoraManoObra", .label = "Coste Hora Mano Obra", .hidden = true},
        {.field = &CosteHoraMaquina, .name = "CosteHoraMaquina", .label = "Coste Hora Máquina", .hidden = true},
        {.field = &CosteManoObra, .name = "CosteManoObra", .label = "Coste Mano Obra", .hidden = true},
        {.field = &CosteMaquina, .name = "CosteMaquina", .label = "Coste Máquina", .hidden = true},
        {.field = &CosteOpExterna, .name = "CosteOpExterna", .label = "Coste Op. Externa", .hidden = true},
        {.field = &PorcDedicacionOperario,
            .name = "PorcDedicacionOperario",
            .label = "% Dedicación Operario",
            .hidden = true},
        {.field = &CodProveedor, .name = "CodProveedor", .label = "Cód. Proveedor", .hidden = true},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario"},
        {.field = &FechaCreado, .name = "FechaCreado", .label = "Fecha Creada", .required = true},
        {.field = &FechaActualizado, .name = "FechaActualizado", .label = "Fecha Actualizada", .required = true},
        {.field = &Operador, .name = "Operador", .label = "Operador", .required = true, .lookup = "TluUsuarios"},
        {.field = &LibreTexto1, .name = "LibreTexto1", .label = "Libre Texto 1"},
        {.field = &LibreTexto2, .name = "LibreTexto2", .label = "Libre Texto 2"},
        {.field = &LibreFecha1, .name = "LibreFecha1", .label = "Libre Fecha 1"},
        {.field = &LibreEntero1, .name = "LibreEntero1", .label = "Libre Entero 1"},
        {.field = &LibreNumerico1, .name = "LibreNumerico1", .label = "Libre Numérico 1"},
        {.field = &LibreNumerico2, .name = "LibreNumerico2", .label = "Libre Numérico 2"},
    });
    // All three are fractions of a day and must be treated alike, or one would show as a bare
    // decimal beside clock times.
    for (TfwFloatField *f : {TiempoPreparacion, TiempoFabricacion, TiempoOpExterna})
        makePlanningDuration(*f);
    planningStampReadOnly(FechaCreado, FechaActualizado, Operador);
}

void TdcProduccionOperaciones::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    // The two yes/no columns get an explicit 0, so a new operation is internal and does not reset
    // accumulated time.
    for (TfwSmallintField *f : {OperacionExterna, ResetTiempoAcumulado})
        f->setAsInteger(0);
    // LibreNumerico1 and LibreNumerico2 are floating point in this table, whereas the
    // LibreNumerico1 of machines is set as currency; take care when sharing code between them.
    for (TfwFloatField *f :
        {TiempoPreparacion, TiempoFabricacion, TiempoOpExterna, UnidadesHora, UnidadesPorOperacion, CosteHoraManoObra,
            CosteHoraMaquina, CosteManoObra, CosteMaquina, CosteOpExterna, LibreNumerico1, LibreNumerico2})
        f->setAsFloat(0);
    LibreEntero1->setAsInteger(0);
    // A percentage: the operator counts as fully occupied by the operation until someone lowers
    // it.
    PorcDedicacionOperario->setAsInteger(100);
}

// ---- TdcProduccionIncidencias

void TdcProduccionIncidencias::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Producción Incidencias");
    params.TableName = QStringLiteral("ProduccionIncidencias");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
    params.Stamp = kPlanningStamp;
}

// The catalogue of incidence codes. Rows in TdcProduccionPlanificacionMaquinasLinIncidencias
// choose from it through TluProduccionIncidencias.
void TdcProduccionIncidencias::DefineFields()
{
    AddFields({
        {.field = &Codigo, .name = "Codigo", .label = "Código", .required = true},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripcion", .width = 50, .required = true},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario"},
        {.field = &Estatus, .name = "Estatus", .label = "Estatus", .width = 12, .items = {"Activo", "Baja"}},
        {.field = &FechaCreado, .name = "FechaCreado", .label = "Fecha Creada", .required = true},
        {.field = &FechaActualizado, .name = "FechaActualizado", .label = "Fecha Actualizada", .required = true},
        {.field = &Operador, .name = "Operador", .label = "Operador", .required = true, .lookup = "TluUsuarios"},
        {.field = &LibreTexto1, .name = "LibreTexto1", .label = "Libre Texto 1"},
        {.field = &LibreTexto2, .name = "LibreTexto2", .label = "Libre Texto 2"},
        {.field = &LibreFecha1, .name = "LibreFecha1", .label = "Libre Fecha 1"},
        {.field = &LibreEntero1, .name = "LibreEntero1", .label = "Libre Entero 1"},
        {.field = &LibreNumerico1, .name = "LibreNumerico1", .label = "Libre Numérico 1"},
    });
    planningStampReadOnly(FechaCreado, FechaActualizado, Operador);
}

void TdcProduccionIncidencias::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    // Position 0 of the items, Activo, which is also what the lookup filters on, so a new code can
    // be chosen at once.
    Estatus->setAsInteger(0);
    LibreEntero1->setAsInteger(0);
    LibreNumerico1->setAsCurrency(Currency());
}

// Only active codes are offered; one set to Baja stays on the incidences that already use it.
TluProduccionIncidencias::TluProduccionIncidencias(QObject *owner)
    : TfwLookUpOf(owner,
        {.name = "luProduccionIncidencias",
            .key = "Codigo",
            .list = "Codigo;Descripcion",
            .window = "TkvPR571",
            .order = "Codigo",
            .filter = {.field = "Estatus", .value = 0}})
{
}

// ---- TdcProduccionPlanificacionMaquinasCab

void TdcProduccionPlanificacionMaquinasCab::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Producción Planificación Máquinas Cab.");
    params.TableName = QStringLiteral("ProduccionPlanificacionMaquinasCab");
    params.PrimaryKeyFields = QStringLiteral("Numero");
    params.Stamp = kPlanningStamp;
    // Names the columns used for auditing, separated by semicolons; a renamed column has to be
    // changed in this string too.
    AuditFields = QStringLiteral("Titulo;CodMaquina");
}

// The plan has its own description, hourly output and preparation time for the machine, so they
// can differ from the machine's row. Estado is closed to typing and is changed by code.
void TdcProduccionPlanificacionMaquinasCab::DefineFields()
{
    AddFields({
        {.field = &Numero, .name = "Numero", .label = "Número"},
        {.field = &Centro,
            .name = "Centro",
            .label = "Centro",
            .required = true,
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluCentros"},
        {.field = &Almacen,
            .name = "Almacen",
            .label = "Almacén",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluAlmacenes"},
        {.field = &Titulo, .name = "Titulo", .label = "Titulo"},
        {.field = &Estado, .name = "Estado", .label = "Estado", .required = true, .edit = TfwEditRestriction::Never},
        {.field = &CodMaquina,
            .name = "CodMaquina",
            .label = "Cód. Máquina",
            .required = true,
            .list = &TluProduccionMaquinas::staticMetaObject},
        {.field = &DescripcionMaquina, .name = "DescripcionMaquina", .label = "Descripción Máquina", .required = true},
        {.field = &UnidadesHora,
            .name = "UnidadesHora",
            .label = "Unidades Hora",
            .required = true,
            .format = kPlanQuantityFormat},
        {.field = &MargenTiempo, .name = "MargenTiempo", .label = "Tiempo Preparación OP", .required = true},
        {.field = &DiasAPlanificar, .name = "DiasAPlanificar", .label = "Dias a Planificar", .required = true},
        {.field = &FechaInicio,
            .name = "FechaInicio",
            .label = "Fecha Inicio",
            .required = true,
            .mask = kPlanDateMask,
            .format = "dd-mm-yyyy  hh:nn"},
        {.field = &FechaFin,
            .name = "FechaFin",
            .label = "Fecha Fin",
            .required = true,
            .mask = kPlanDateMask,
            .format = "dd-mm-yyyy  hh:nn"},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario"},
        {.field = &FechaCreado, .name = "FechaCreado", .label = "Fecha Creado", .required = true},
        {.field = &FechaActualizado, .name = "FechaActualizado", .label = "Fecha Actualizado", .required = true},
        {.field = &Operador, .name = "Operador", .label = "Operador", .required = true, .lookup = "TluUsuarios"},
        {.field = &LibreTexto1, .name = "LibreTexto1", .label = "Libre Texto 1"},
        {.field = &LibreTexto2, .name = "LibreTexto2", .label = "Libre Texto 2"},
        {.field = &LibreTexto3, .name = "LibreTexto3", .label = "Libre Texto 3"},
        {.field = &LibreFecha1, .name = "LibreFecha1", .label = "Libre Fecha 1"},
        {.field = &LibreFecha2, .name = "LibreFecha2", .label = "Libre Fecha 2"},
        {.field = &LibreEntero1, .name = "LibreEntero1", .label = "Libre Entero 1"},
        {.field = &LibreNumerico1, .name = "LibreNumerico1", .label = "Libre Numérico 1"},
    });
    makePlanningDuration(*MargenTiempo);
    planningStampReadOnly(FechaCreado, FechaActualizado, Operador);
}

void TdcProduccionPlanificacionMaquinasCab::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    // Estado is required and the user cannot type it, so without this start value a new plan could
    // not be saved.
    Estado->setAsInteger(0);
}

// A period of no length is allowed, as equal moments pass. A start with no end is refused here,
// because an empty moment counts as the earliest of all.
void TdcProduccionPlanificacionMaquinasCab::Validate()
{
    if (planningMoment(FechaInicio) > planningMoment(FechaFin))
        raisePlanningNotBelow(FechaFin, FechaInicio);
}

// The key is Numero alone, so moving in key order means moving by plan number.
bool TdcProduccionPlanificacionMaquinasCab::NavigateRecord(int direction)
{
    return NavigateInKeyOrder(*this, direction);
}

// ---- TdcProduccionPlanificacionMaquinasLin

void TdcProduccionPlanificacionMaquinasLin::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Producción Planificación Máquinas Lín.");
    params.TableName = QStringLiteral("ProduccionPlanificacionMaquinasLin");
    // Linea numbers the rows within a plan; both parts are closed to typing, so code has to assign
    // them.
    params.PrimaryKeyFields = QStringLiteral("Numero;Linea");
    AuditFields = QStringLiteral("TipoLinea;Codigo;CodProducto");
}

// TipoLinea stores 0 for blank, 1 for OP and 2 for Operación, and Validate tests those numbers, so
// the items must keep their order. The start and planned end are closed to typing because they are
// worked out, while the real end is left to the user.
void TdcProduccionPlanificacionMaquinasLin::DefineFields()
{
    AddFields({
        {.field = &Numero, .name = "Numero", .label = "Número", .required = true, .edit = TfwEditRestriction::Never},
        {.field = &Linea, .name = "Linea", .label = "Línea", .edit = TfwEditRestriction::Never},
        {.field = &TipoLinea,
            .name = "TipoLinea",
            .label = "Tipo Línea",
            .required = true,
            .items = {"", "OP", "Operación"}},
        {.field = &Codigo, .name = "Codigo", .label = "Código", .code = true},
        {.field = &CodProducto, .name = "CodProducto", .label = "Cod. Producto", .code = true},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción"},
        {.field = &Cant, .name = "Cant", .label = "Cant.", .required = true, .format = kPlanQuantityFormat},
        {.field = &TiempoPrevisto, .name = "TiempoPrevisto", .label = "Tiempo Previsto", .required = true},
        {.field = &FechaOP, .name = "FechaOP", .label = "Fecha O.P."},
        {.field = &FechaInicio,
            .name = "FechaInicio",
            .label = "Fecha Inicio",
            .width = 20,
            .required = true,
            .edit = TfwEditRestriction::Never,
            .format = kPlanLineDateFormat},
        {.field = &FechaFinPrevista,
            .name = "FechaFinPrevista",
            .label = "Fecha Fin Prevista",
            .width = 20,
            .required = true,
            .edit = TfwEditRestriction::Never,
            .format = kPlanLineDateFormat},
        {.field = &FechaFinReal,
            .name = "FechaFinReal",
            .label = "Fecha Fin Real",
            .width = 20,
            .mask = kPlanDateMask,
            .format = kPlanLineDateFormat},
        {.field = &NumeroIncidencias,
            .name = "NumeroIncidencias",
            .label = "Nº de Incidencias",
            .edit = TfwEditRestriction::Never,
            .format = "#,###;;"},
        {.field = &TiempoIncidencias,
            .name = "TiempoIncidencias",
            .label = "Tiempo en Incidencias",
            .edit = TfwEditRestriction::Never},
        {.field = &MargenTiempo, .name = "MargenTiempo", .label = "Tiempo Preparación Previsto", .required = true},
        {.field = &TiempoReal, .name = "TiempoReal", .label = "Tiempo Real", .edit = TfwEditRestriction::Never},
        {.field = &TiempoAcumulado,
            .name = "TiempoAcumulado",
            .label = "Tiempo Acumulado",
            .edit = TfwEditRestriction::Never},
        {.field = &ResetTiempoAcumulado,
            .name = "ResetTiempoAcumulado",
            .label = "Reset Tiempo Acumulado",
            .boolean = true},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario"},
        {.field = &LibreTexto1, .name = "LibreTexto1", .label = "Libre Texto 1"},
        {.field = &LibreTexto2, .name = "LibreTexto2", .label = "Libre Texto 2"},
        {.field = &LibreTexto3, .name = "LibreTexto3", .label = "Libre Texto 3"},
        {.field = &LibreFecha1, .name = "LibreFecha1", .label = "Libre Fecha 1"},
        {.field = &LibreFecha2, .name = "LibreFecha2", .label = "Libre Fecha 2"},
        {.field = &LibreEntero1, .name = "LibreEntero1", .label = "Libre Entero 1"},
        {.field = &LibreNumerico1, .name = "LibreNumerico1", .label = "Libre Numérico 1"},
    });
    // A duration added to the table above has to be listed here too, or it will show and accept a
    // bare fraction of a day.
    for (TfwFloatField *f : {TiempoPrevisto, TiempoIncidencias, MargenTiempo, TiempoReal, TiempoAcumulado})
        makePlanningDuration(*f);
}

// The start and planned end are required but get no value here, so the code that adds a line has
// to supply them. TiempoReal stays null until the line has a real end.
void TdcProduccionPlanificacionMaquinasLin::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    TipoLinea->setAsInteger(0);
    NumeroIncidencias->setAsInteger(0);
    ResetTiempoAcumulado->setAsInteger(0);
    for (TfwFloatField *f : {Cant, TiempoPrevisto, TiempoIncidencias, MargenTiempo})
        f->setAsFloat(0);
}

// Finds the latest planned end among the line's incidences that are still open. An invalid
// QDateTime means there is none, so callers test isValid before using it. Both the planned end and
// the closing check rest on this answer.
QDateTime TdcProduccionPlanificacionMaquinasLin::LatestOpenIncidenceEnd()
{
    // Created on first use and kept, since recalculating a plan may ask this for many lines.
    // Controls are disabled because the loop moves through the rows and nothing on screen should
    // follow it.
    if (!m_incidences) {
        m_incidences = CreateCompanion<TdcProduccionPlanificacionMaquinasLinIncidencias>(
            this, QStringLiteral("LatestOpenIncidences"));
        m_incidences->DisableControls();
    }
    QDateTime latest;
    // The three lists run in parallel: Numero and Linea, their values, and an equals sign for
    // each. They must keep the same length and order. A false result gives the same answer as
    // having no open incidences.
    if (!m_incidences->SelectWhere(QStringList {QStringLiteral("Numero"), QStringLiteral("Linea")}, 0,
            QStringLiteral("FechaInicio"), QVariantList {Numero->AsInteger(), Linea->AsInteger()},
            QStringList {QStringLiteral("="), QStringLiteral("=")}))
        return latest;
    // Every row is looked at, because the order is by start and the one that began last need not
    // end last: one from 08:00 to 18:00 outlasts one from 10:00 to 11:00.
    for (m_incidences->First(); !m_incidences->Eof(); m_incidences->Next()) {
        // A real end means the incidence is closed and no longer holds the line back; one without
        // a planned end gives no moment to compare.
        if (planningMomentSet(m_incidences->FechaFinReal) || !planningMomentSet(m_incidences->FechaFinPrevista))
            continue;
        const QDateTime end = m_incidences->FechaFinPrevista->AsDateTime();
        // The first open row is taken whatever its date, since latest is still invalid then.
        if (!latest.isValid() || end > latest)
            latest = end;
    }
    return latest;
}

// With a start at 08:00, six hours of work, 30 minutes of preparation and one hour of incidences,
// the end is 15:30; an incidence open until 17:00 moves it to 17:00. No field handler in this
// class calls it, so run it again after changing the start, a duration or the incidences.
void TdcProduccionPlanificacionMaquinasLin::CalcFechaFinPrevista()
{
    // Without a start there is nothing to count from.
    if (!planningMomentSet(FechaInicio))
        return;
    // The three durations are all fractions of a day, so they add up directly: 0.25 + 0.0208 +
    // 0.0417 is about 0.3125 days, or 7.5 hours.
    QDateTime end = planningAddDays(
        FechaInicio->AsDateTime(), TiempoPrevisto->AsFloat() + MargenTiempo->AsFloat() + TiempoIncidencias->AsFloat());
    // Open incidences matter only while the line is unfinished. The counter is tested before the
    // rows are read, which spares a query for lines without any, so NumeroIncidencias has to be
    // current before this runs.
    if (!planningMomentSet(FechaFinReal) && NumeroIncidencias->AsInteger() >= 1) {
        const QDateTime open = LatestOpenIncidenceEnd();
        if (open.isValid() && open > end)
            end = open;
    }
    FechaFinPrevista->setAsDateTime(end);
}

// Elapsed time from start to real end as a fraction of a day: 08:00 to 14:00 gives 0.25. If the
// real end is removed, the old figure has to go as well, or the line would look finished.
void TdcProduccionPlanificacionMaquinasLin::CalcTiempoReal()
{
    // The second branch clears only a positive value, so a line that never had a real time is not
    // written to for nothing.
    if (planningMomentSet(FechaFinReal))
        TiempoReal->setAsFloat(planningDaysBetween(FechaInicio->AsDateTime(), FechaFinReal->AsDateTime()));
    else if (TiempoReal->AsFloat() > 0)
        TiempoReal->Clear();
}

// The checks run in order and the first to fail ends the save, so the user sees one message at a
// time. Numero goes along with each error as the second field.
void TdcProduccionPlanificacionMaquinasLin::Validate()
{
    if (planningMoment(FechaInicio) > planningMoment(FechaFinPrevista))
        raisePlanningNotBelow(FechaFinPrevista, FechaInicio, Numero);
    // The real end is tested only when present: an empty moment counts as the earliest, so without
    // the first condition each unfinished line with a start would be refused.
    if (planningMomentSet(FechaFinReal) && planningMoment(FechaInicio) > planningMoment(FechaFinReal))
        raisePlanningNotBelow(FechaFinReal, FechaInicio, Numero);
    const int tipo = TipoLinea->AsInteger();
    // An operation carries time but no quantity; a production order, type 1, must have more than
    // zero. A line left at type 0 meets neither rule.
    if (tipo == 2 && Cant->AsFloat() != 0)
        RaiseFieldError(Cant, QStringLiteral("El valor debe ser 0"), Numero);
    if (tipo == 1 && Cant->AsFloat() <= 0)
        RaiseFieldError(Cant, QStringLiteral("Su valor es inferior al permitido"), Numero);
    // Resetting the accumulated time is reserved for lines that are not orders.
    if (tipo == 1 && ResetTiempoAcumulado->AsInteger() == 1)
        RaiseFieldError(ResetTiempoAcumulado, QStringLiteral("No es posible realizar el Reset en una OP"), Numero);
    // A line cannot be given a real end while an incidence is open. The cheap tests come first, so
    // the incidences are read only for a line that has some and is being closed.
    if (NumeroIncidencias->AsInteger() > 0 && planningMomentSet(FechaFinReal) && LatestOpenIncidenceEnd().isValid())
        RaiseFieldError(FechaFinReal,
            QStringLiteral("No es posible finalizar esta línia porque tiene incidencias abiertas"), Numero);
}

// ---- TdcProduccionPlanificacionMaquinasLinIncidencias

void TdcProduccionPlanificacionMaquinasLinIncidencias::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Incidencias Planificacion Máquinas Lin. ");
    params.TableName = QStringLiteral("ProduccionPlanificacionMaquinasLinIncidencias");
    // NumIncidencia separates the incidences of one line. Numero and Linea must equal those of the
    // plan line, as LatestOpenIncidenceEnd selects by them.
    params.PrimaryKeyFields = QStringLiteral("Numero;Linea;NumIncidencia");
}

// Unlike on a plan line, both the planned duration and the planned end can be typed here. Each can
// be derived from the other, which is why there is a Calc method for either direction.
void TdcProduccionPlanificacionMaquinasLinIncidencias::DefineFields()
{
    AddFields({
        {.field = &Numero, .name = "Numero", .label = "Número", .edit = TfwEditRestriction::Never},
        {.field = &Linea, .name = "Linea", .label = "Línea", .edit = TfwEditRestriction::Never},
        {.field = &NumIncidencia,
            .name = "NumIncidencia",
            .label = "Nº Interno Incidencia",
            .edit = TfwEditRestriction::Never},
        {.field = &CodIncidencia,
            .name = "CodIncidencia",
            .label = "Cód. Incidencia",
            .required = true,
            .code = true,
            .list = &TluProduccionIncidencias::staticMetaObject},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción", .width = 25, .required = true},
        {.field = &FechaInicio,
            .name = "FechaInicio",
            .label = "Fecha Inicio",
            .width = 20,
            .required = true,
            .mask = kPlanDateMask,
            .format = kPlanLineDateFormat},
        {.field = &TiempoPrevisto, .name = "TiempoPrevisto", .label = "Tiempo Previsto", .required = true},
        {.field = &FechaFinPrevista,
            .name = "FechaFinPrevista",
            .label = "Fecha Fin Prevista",
            .width = 20,
            .required = true,
            .mask = kPlanDateMask,
            .format = kPlanLineDateFormat},
        {.field = &FechaFinReal,
            .name = "FechaFinReal",
            .label = "Fecha Fin Real",
            .width = 20,
            .mask = kPlanDateMask,
            .format = kPlanLineDateFormat},
        {.field = &TiempoReal, .name = "TiempoReal", .label = "Tiempo Real", .edit = TfwEditRestriction::Never},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario", .width = 25},
    });
    // Both columns hold fractions of a day, in the same unit as the durations of the plan line.
    for (TfwFloatField *f : {TiempoPrevisto, TiempoReal})
        makePlanningDuration(*f);
}

// Follows the plan line's rule: a real end gives the elapsed fraction of a day, and taking that
// end away clears a positive figure back to null.
void TdcProduccionPlanificacionMaquinasLinIncidencias::CalcTiempoReal()
{
    if (planningMomentSet(FechaFinReal))
        TiempoReal->setAsFloat(planningDaysBetween(FechaInicio->AsDateTime(), FechaFinReal->AsDateTime()));
    else if (TiempoReal->AsFloat() > 0)
        TiempoReal->Clear();
}

// For use after the planned end has changed: 09:00 to 10:30 is 5400000 milliseconds, stored as
// 0.0625. An end before the start gives a negative duration, which Validate refuses through the
// dates.
void TdcProduccionPlanificacionMaquinasLinIncidencias::CalcTiempoPrevisto()
{
    TiempoPrevisto->setAsFloat(planningDaysBetween(FechaInicio->AsDateTime(), FechaFinPrevista->AsDateTime()));
}

void TdcProduccionPlanificacionMaquinasLinIncidencias::CalcFechaFinPrevista()
{
    FechaFinPrevista->setAsDateTime(planningAddDays(FechaInicio->AsDateTime(), TiempoPrevisto->AsFloat()));
}

// The planned end checked here is the date LatestOpenIncidenceEnd compares, so it can move the end
// of the whole plan line. An end equal to the start is accepted.
void TdcProduccionPlanificacionMaquinasLinIncidencias::Validate()
{
    if (planningMoment(FechaInicio) > planningMoment(FechaFinPrevista))
        raisePlanningNotBelow(FechaFinPrevista, FechaInicio);
}

} // namespace talvo
