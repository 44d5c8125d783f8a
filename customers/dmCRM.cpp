/*
 * Defines the CRM tables (activity types with their results, contact media, campaigns with their
 * lines, and the activities), the lookups that list their codes and a counter of campaign lines.
 * The table components name their table, key and stamp columns in GetParams and bind their field
 * members to columns in DefineFields; the other overrides use those members, so they depend on
 * that binding. Activity types, results and activities share one set of codes: a result belongs to
 * a type and names the type that follows, and an activity chooses its result among those of its
 * own type. The loaders at the end write sample rows through the same components, so defaults and
 * stamps apply to them as to typed rows.
 */
#include "customers/dmCRM.h"

#include "accounting/LedgerQueries.h"
#include "customers/CustomersServices.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFieldTable.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwRegist.h"
#include "framework/data/fwSession.h"
#include "framework/data/fwTimeOfDayField.h"
#include "framework/util/fwUtilsDates.h"
#include "masterdata/MasterNavigation.h"
#include "shell/core/CompanyParameters.h"

namespace talvo {

namespace {

// Shared by the activity types, the media and the campaign headers, which have one user column and
// so no CreatedBy. The campaign lines and the activities build their own stamp, because their
// columns differ.
const TfwUpdateStamp kAuditStamp = {.At = QStringLiteral("FechaModificado"),
    .By = QStringLiteral("Operador"),
    .CreatedAt = QStringLiteral("FechaCreado")};

// Used both for the evaluation expected of a result and for the one given to an activity, so the
// two stay comparable. The field holds a number, and a new result row starts on 0, the blank
// entry; moving or inserting a text would change the meaning of the numbers already stored.
const QStringList kEvaluaciones = {QString(), QStringLiteral("Negativa"), QStringLiteral("Indiferente"),
    QStringLiteral("Posible"), QStringLiteral("Positiva"), QStringLiteral("Muy positiva")};

// Applied to the four day fields of an activity, whose hours are kept apart in integer fields. It
// sets a flag on the annex and leaves the field's value as it is.
void dateOnly(TfwDateTimeField *field)
{
    field->GetAnnex()->DateOnly = true;
}

// The edit box's button opens the whole text.
void longText(TfwFieldAnnex *annex)
{
    annex->TextEditorButton = true;
}

} // namespace

// The answer comes through the customers services and not straight from the registry. The
// activities ask it while defining their fields, to decide whether the route and the ship-to
// address are bound at all.
bool CRMActividadesPorRuta()
{
    return CustomersServices::Get(&TCustomersServices::crmActivitiesByRoute);
}

bool ReadCRMActividadesPorRuta(const QString &installationKey)
{
    const TfwApplicationRegistry registry(installationKey);
    // A missing value reads as 0, so the option is off until it is set; a number other than 0
    // turns it on.
    return registry.ReadInteger(QStringLiteral("CRMActividadesPorRuta"), 0) != 0;
}

// Joins a day and an hour that are stored in separate fields. The time already in the date is
// dropped: 3 May 17:20 with 930 gives 3 May 09:30. A null date has no valid day, so the result is
// an invalid QDateTime.
QDateTime DateAtHHMM(const QDateTime &date, int hhmm)
{
    const QDate day = date.date();
    const THourMinute hm = HHMMToHourMinute(IntToHHMM(hhmm));
    return QDateTime(day, HourMinuteToTime(hm));
}

// ---- TdcCRMTiposActividad

void TdcCRMTiposActividad::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Tipos de Actividad");
    params.TableName = QStringLiteral("CRMTiposActividad");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
    // The stamp fills the three audit columns that DefineFields marks as required and closes to
    // editing, so the user is never asked for them.
    params.Stamp = kAuditStamp;
}

void TdcCRMTiposActividad::DefineFields()
{
    // AddFields sets the member pointers, so nothing may use Codigo or the others before it
    // returns. CALResultado is calculated: it has no column in the table and takes its text from
    // DataCalcFields.
    AddFields({
        {.field = &Codigo, .name = "Codigo", .label = "Código", .required = true, .code = true},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción", .required = true},
        {.field = &FechaCreado, .name = "FechaCreado", .label = "Fecha Creado", .required = true},
        {.field = &FechaModificado, .name = "FechaModificado", .label = "Fecha Modificado", .required = true},
        {.field = &Operador, .name = "Operador", .label = "Usuario", .required = true, .lookup = "TluUsuarios"},
        {.field = &CALResultado,
            .name = "CALResultado",
            .label = "Resutado",
            .width = 10,
            .size = 100,
            .calculated = true},
    });
    // Has to follow AddFields, which gives these pointers their value. The tables below state the
    // same restriction with .edit inside the entry.
    for (TfwDateTimeField *f : {FechaCreado, FechaModificado})
        f->GetAnnex()->EditRestriction = TfwEditRestriction::Never;
    Operador->GetAnnex()->EditRestriction = TfwEditRestriction::Never;
    CALResultado->setAlignment(dataset::Alignment::Center);
}

void TdcCRMTiposActividad::DataCalcFields()
{
    // The text is the same on every row and depends on no other field, so it needs no refresh when
    // the row changes.
    CALResultado->setAsString(QStringLiteral("Tabla Resultados"));
}

// ---- TdcCRMTiposActividadResultados

void TdcCRMTiposActividadResultados::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("CRM TiposActividad - Resultados");
    params.TableName = QStringLiteral("CRMTiposActividadResultados");
    // The next activity is part of the key, so one result of a type can lead to several
    // activities. In the sample rows ENTREGADO of SEG. ENTREGA has four rows, one each for SEG.
    // ANUAL, SEG. MENSUAL, SEG. SEMEST. and SEG. TRIMES.
    params.PrimaryKeyFields = QStringLiteral("CodigoActividad;CodigoResultado;SiguienteActividad");
}

void TdcCRMTiposActividadResultados::DefineFields()
{
    // The activity code is closed to the user, so code has to set it, as LoadCRMSampleTypes does.
    // SiguienteActividad carries no emptyIsNull, unlike the result code: its blank is a key value
    // that must be stored as an empty text.
    AddFields({
        {.field = &CodigoActividad,
            .name = "CodigoActividad",
            .label = "Código Actividad",
            .required = true,
            .edit = TfwEditRestriction::Never},
        {.field = &CodigoResultado,
            .name = "CodigoResultado",
            .label = "Resultado",
            .required = true,
            .emptyIsNull = true,
            .lookup = "TluCRMTiposActividadResultados"},
        {.field = &SiguienteActividad,
            .name = "SiguienteActividad",
            .label = "Siguiente Actividad",
            .lookup = "TluCRMTiposActividad"},
        {.field = &IntervaloDiasSiguienteActividad,
            .name = "IntervaloDiasSiguienteActividad",
            .label = "Intervalo Días Siguiente Actividad"},
        {.field = &Evaluacion, .name = "Evaluacion", .label = "Evaluación Prevista", .items = kEvaluaciones},
    });
}

void TdcCRMTiposActividadResultados::DataNewRecord()
{
    // The base goes first, so that the defaults below are set on a record it has already prepared
    // and are not overwritten by it.
    TfwDataComponent::DataNewRecord();
    Evaluacion->setAsInteger(0);
    IntervaloDiasSiguienteActividad->setAsInteger(0);
    // An empty next activity ends the chain; it is part of the key, so it
    // is never NULL.
    SiguienteActividad->setAsString(QStringLiteral(""));
}

// ---- TdcCRMMedios

void TdcCRMMedios::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("CRM - Medios Actividad");
    params.TableName = QStringLiteral("CRMMedios");
    // Codigo is the value an activity stores in Medio and MedioProxima, where TluCRMMedios lists
    // these rows. Renaming a code therefore touches what the activities refer to.
    params.PrimaryKeyFields = QStringLiteral("Codigo");
    params.Stamp = kAuditStamp;
}

void TdcCRMMedios::DefineFields()
{
    // The three audit columns are required but closed to editing; kAuditStamp supplies them when
    // the row is posted.
    AddFields({
        {.field = &Codigo, .name = "Codigo", .label = "Código", .required = true},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción", .required = true},
        {.field = &FechaCreado,
            .name = "FechaCreado",
            .label = "Fecha Creado",
            .required = true,
            .edit = TfwEditRestriction::Never},
        {.field = &FechaModificado,
            .name = "FechaModificado",
            .label = "Fecha Modificado",
            .required = true,
            .edit = TfwEditRestriction::Never},
        {.field = &Operador,
            .name = "Operador",
            .label = "Usuario",
            .required = true,
            .lookup = "TluUsuarios",
            .edit = TfwEditRestriction::Never},
    });
}

// ---- TdcCampanyasCab

void TdcCampanyasCab::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Campanñas Cab.");
    params.TableName = QStringLiteral("CampanyasCab");
    // The campaign lines repeat this code as the first part of their own key, and an activity
    // refers to it in Campanya.
    params.PrimaryKeyFields = QStringLiteral("Codigo");
    params.Stamp = kAuditStamp;
}

void TdcCampanyasCab::DefineFields()
{
    AddFields({
        {.field = &Codigo, .name = "Codigo", .label = "Código", .window = "TkvOT028B"},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción"},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario"},
        {.field = &FechaCreado,
            .name = "FechaCreado",
            .label = "Fecha Creada",
            .required = true,
            .edit = TfwEditRestriction::Never},
        {.field = &FechaModificado, .name = "FechaModificado", .label = "Fecha Actualizada"},
        {.field = &Operador,
            .name = "Operador",
            .label = "Usuario",
            .required = true,
            .lookup = "TluUsuarios",
            .edit = TfwEditRestriction::Never},
        {.field = &LibreTexto1, .name = "LibreTexto1", .label = "Libre Texto 1"},
        {.field = &LibreTexto2, .name = "LibreTexto2", .label = "Libre Texto 2"},
        {.field = &LibreFecha1, .name = "LibreFecha1", .label = "Libre Fecha 1"},
        {.field = &LibreEntero1, .name = "LibreEntero1", .label = "Libre Entero 1"},
        {.field = &LibreNumerico1, .name = "LibreNumerico1", .label = "Libre Numerico 1"},
    });
    // Marks the key as a code through its annex, which exists only once AddFields has created the
    // field. Other tables set the same property with .code in the entry.
    Codigo->GetAnnex()->SetIsCode(true);
}

bool TdcCampanyasCab::NavigateRecord(int direction)
{
    // The direction is passed on unchanged; the order is that of the primary key, here Codigo,
    // whatever order a list on screen may show.
    return NavigateInKeyOrder(*this, direction);
}

// ---- TdcCampanyasLin

void TdcCampanyasLin::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Campañas Lín.");
    params.TableName = QStringLiteral("CampanyasLin");
    // The pair is the key, so a customer can be in the same campaign only once, though in as many
    // campaigns as needed.
    params.PrimaryKeyFields = QStringLiteral("Codigo;Cliente");
    // No CreatedAt here, because the lines bind no creation date; a stamp that named one would
    // point to a field this component does not define.
    params.Stamp = {.At = QStringLiteral("FechaModificado"), .By = QStringLiteral("Operador")};
    // Switches the audit off for the lines. The stamp above is separate from it, so the date and
    // the user of the last change are still recorded.
    AuditEnabled = false;
}

void TdcCampanyasLin::DefineFields()
{
    // Name, address, phones and seller are columns of the line itself, none of them calculated
    // from the customer, so a line can hold data that differs from the customer's record. The
    // campaign code is closed to the user, since it ties the line to its header.
    AddFields({
        {.field = &Codigo, .name = "Codigo", .label = "Código Campaña", .edit = TfwEditRestriction::Never},
        {.field = &Cliente, .name = "Cliente", .label = "Cliente", .window = "TkvCRM010"},
        {.field = &Nombre, .name = "Nombre", .label = "Nombre"},
        {.field = &Direccion1, .name = "Direccion1", .label = "Dirección 1"},
        {.field = &Direccion2, .name = "Direccion2", .label = "Dirección 2"},
        {.field = &Poblacion, .name = "Poblacion", .label = "Población"},
        {.field = &CPostal, .name = "CPostal", .label = "C. Postal"},
        {.field = &Estado, .name = "Estado", .label = "Provincia"},
        {.field = &Pais, .name = "Pais", .label = "País"},
        {.field = &Idioma, .name = "Idioma", .label = "Idioma"},
        {.field = &Responsable, .name = "Responsable", .label = "Responsable"},
        {.field = &Telefono1, .name = "Telefono1", .label = "Teléfono 1"},
        {.field = &Telefono2, .name = "Telefono2", .label = "Teléfono 2"},
        {.field = &Telefono3, .name = "Telefono3", .label = "Teléfono 3"},
        {.field = &EMail1, .name = "EMail1", .label = "EMail"},
        {.field = &EMail2, .name = "EMail2", .label = "EMail 2"},
        {.field = &Vendedor, .name = "Vendedor", .label = "Vendedor"},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario"},
        {.field = &FechaModificado,
            .name = "FechaModificado",
            .label = "Fecha Modificado",
            .required = true,
            .edit = TfwEditRestriction::Never},
        {.field = &Operador,
            .name = "Operador",
            .label = "Operador",
            .required = true,
            .lookup = "TluUsuarios",
            .edit = TfwEditRestriction::Never},
    });
}

// ---- TdcCRMActividades

QString CRMActivityEndBeforeStartText()
{
    // DataBeforePost of the activities stops the save with this text when the end falls before the
    // start.
    return QStringLiteral(
        "La Hora y/o Fecha del fin de actividad no pueden ser superior a la Fecha y/o Hora del Inicio. ");
}

void TdcCRMActividades::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("CRM Actividades");
    params.TableName = QStringLiteral("CRMActividades");
    params.PrimaryKeyFields = QStringLiteral("Numero");
    // FechaModificado, ModificadoPorUsuario on every post; the creation pair
    // takes them on the first.
    params.Stamp = {.At = QStringLiteral("FechaModificado"),
        .By = QStringLiteral("ModificadoPorUsuario"),
        .CreatedAt = QStringLiteral("FechaCreado"),
        .CreatedBy = QStringLiteral("CreadoPorUsuario")};
    AuditFields = QStringLiteral("Cliente;Vendedor");
}

void TdcCRMActividades::DefineFields()
{
    // The formats are read once, when the fields are defined. A later change of the company
    // settings does not reach the fields already bound in this component.
    const QString prices = CompanySettings(*this)->FmtPrecioVenta;
    const QString discounts = CompanySettings(*this)->FmtDtos;
    constexpr TfwEditRestriction never = TfwEditRestriction::Never;
    // The auto-increment key is made by its own call, which takes no label, so the label is set
    // separately. No default or sample code here gives it a value.
    Numero = AddAutoIncField(QStringLiteral("Numero"));
    Numero->setDisplayLabel(QStringLiteral("Número"));
    // The order of the Estado texts has to agree with kActividadPendiente and
    // kActividadFinalizada, which DataNewRecord and DataBeforePost use. The start day and hour are
    // required because the check before saving builds on them, while the end may stay blank. Of
    // the customer's data only the name is required, so an activity can be kept for someone
    // without a code. The format of Cliente has parts for positive, negative and zero: 12 shows as
    // 12, -12 as (12) and 0 as blank.
    AddFields({
        {.field = &Estado,
            .name = "Estado",
            .label = "Estado",
            .items = {QStringLiteral("Pendiente"), QStringLiteral("Finalizada")}},
        {.field = &FechaInicio, .name = "FechaInicio", .label = "Fecha Inicio", .required = true},
        {.field = &FechaFin, .name = "FechaFin", .label = "Fecha Fin"},
        {.field = &HoraInicio, .name = "HoraInicio", .label = "Hora Inicio", .required = true},
        {.field = &HoraFin, .name = "HoraFin", .label = "Hora Fin"},
        {.field = &Vendedor,
            .name = "Vendedor",
            .label = "Vendedor",
            .required = true,
            .code = true,
            .lookup = "TluVendedores"},
        {.field = &Campanya,
            .name = "Campanya",
            .label = "Campanña",
            .code = true,
            .emptyIsNull = true,
            .window = "TkvOT028B"},
        {.field = &Tipo,
            .name = "Tipo",
            .label = "Tipo",
            .required = true,
            .code = true,
            .list = &TluCRMTiposActividad::staticMetaObject},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción", .width = 20, .required = true},
        {.field = &Medio, .name = "Medio", .label = "Medio", .code = true, .list = &TluCRMMedios::staticMetaObject},
        {.field = &Cliente,
            .name = "Cliente",
            .label = "Código Cliente / Prospecto",
            .window = "TkvCRM010",
            .format = QStringLiteral("#;(#);")},
        {.field = &ClienteNIF, .name = "ClienteNIF", .label = "NIF Cliente / Prospecto", .width = 16},
        {.field = &ClienteNombre,
            .name = "ClienteNombre",
            .label = "Nombre Cliente / Prospecto",
            .width = 20,
            .required = true},
        {.field = &ClienteNombreFiscal,
            .name = "ClienteNombreFiscal",
            .label = "Nombre Fiscal Cliente / Prospecto",
            .width = 20},
        {.field = &ClienteDirec1, .name = "ClienteDirec1", .label = "Dirección 1", .width = 20},
        {.field = &ClienteDirec2, .name = "ClienteDirec2", .label = "Dirección 2", .width = 20},
        {.field = &ClientePoblacion, .name = "ClientePoblacion", .label = "Población", .width = 20},
        {.field = &ClienteCPostal, .name = "ClienteCPostal", .label = "C. Postal", .window = "TkvGN039B"},
        {.field = &ClienteEstado, .name = "ClienteEstado", .label = "Provincia", .code = true, .emptyIsNull = true},
        {.field = &ClientePais,
            .name = "ClientePais",
            .label = "Pais",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluPaises"},
        {.field = &ClienteContacto, .name = "ClienteContacto", .label = "Código Contacto"},
    });
    // With the option off these two fields are not bound, so code that uses ClienteRuta or
    // ClienteDirEnvio must ask CRMActividadesPorRuta first. The option counts at the moment the
    // fields are defined; switching it later adds nothing to an open component. The ship-to lookup
    // takes Cliente as its key field, which limits it to the addresses of the row's customer. The
    // separate call also places both fields between the customer's and the contact's.
    if (CRMActividadesPorRuta()) {
        AddFields({
            {.field = &ClienteRuta,
                .name = "ClienteRuta",
                .label = "Código Ruta",
                .code = true,
                .emptyIsNull = true,
                .lookup = "TluRutas"},
            {.field = &ClienteDirEnvio,
                .name = "ClienteDirEnvio",
                .label = "Código Dir. Envio",
                .code = true,
                .emptyIsNull = true,
                .lookup = "TluClientesDirEnvio",
                .keyFields = "Cliente"},
        });
    }
    // Some lookups depend on another field of the row: Resultado on Tipo, Proyecto on Cliente and
    // ExpedienteModelo on ExpedienteMarca. The value of Tipo arrives in
    // TluCRMTiposActividadResultados::OpenList as the filter. NumProximaActividad and
    // NumActividadAnterior link an activity forward and back and are closed to the user, so that a
    // typed number cannot break the chain. VinculoTipo says what kind of document VinculoDocumento
    // refers to, with a blank first entry for none.
    AddFields({
        {.field = &ContactoNombre, .name = "ContactoNombre", .label = "Nombre Contacto", .width = 20},
        {.field = &ContactoDepartamento, .name = "ContactoDepartamento", .label = "Departamento", .width = 10},
        {.field = &ContactoTelefono1,
            .name = "ContactoTelefono1",
            .label = "Teléfono 1",
            .width = 11,
            .required = true},
        {.field = &ContactoTelefono2, .name = "ContactoTelefono2", .label = "Teléfono 2", .width = 11},
        {.field = &ContactoTelefono3, .name = "ContactoTelefono3", .label = "Teléfono 3", .width = 11},
        {.field = &ContactoFax, .name = "ContactoFax", .label = "Fax", .width = 11},
        {.field = &ContactoEMail, .name = "ContactoEMail", .label = "EMail", .width = 15},
        {.field = &Evaluacion, .name = "Evaluacion", .label = "Evaluación", .items = kEvaluaciones},
        {.field = &Prioridad,
            .name = "Prioridad",
            .label = "Prioridad",
            .items = {QStringLiteral("Baja"), QStringLiteral("Normal"), QStringLiteral("Alta")}},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario", .width = 20},
        {.field = &FechaFinalizada, .name = "FechaFinalizada", .label = "Fecha Finalizada"},
        {.field = &TiempoEmpleado, .name = "TiempoEmpleado", .label = "Tiempo Empleado", .hidden = true},
        {.field = &Resultado,
            .name = "Resultado",
            .label = "Resultado",
            .code = true,
            .emptyIsNull = true,
            .list = &TluCRMTiposActividadResultadosMaster::staticMetaObject,
            .keyFields = "Tipo"},
        {.field = &FechaProximoContacto, .name = "FechaProximoContacto", .label = "Fecha Próximo Contacto"},
        {.field = &HoraInicioProximoContacto,
            .name = "HoraInicioProximoContacto",
            .label = "Hora Inicio Próximo Contacto",
            .emptyIsNull = true},
        {.field = &FechaFinProximoContacto, .name = "FechaFinProximoContacto", .label = "Fecha Fin Próximo Contacto"},
        {.field = &HoraFinProximoContacto,
            .name = "HoraFinProximoContacto",
            .label = "Hora Fin Próximo Contacto",
            .emptyIsNull = true},
        {.field = &TipoProxima,
            .name = "TipoProxima",
            .label = "Tipo Proxima Actividad",
            .code = true,
            .emptyIsNull = true,
            .list = &TluCRMTiposActividad::staticMetaObject},
        {.field = &MedioProxima,
            .name = "MedioProxima",
            .label = "Medio Proxima Actividad",
            .code = true,
            .emptyIsNull = true,
            .list = &TluCRMMedios::staticMetaObject},
        {.field = &NumProximaActividad,
            .name = "NumProximaActividad",
            .label = "Núm. Proxima Actividad",
            .edit = never},
        {.field = &NumActividadAnterior,
            .name = "NumActividadAnterior",
            .label = "Núm. Actividad Anterior",
            .edit = never},
        {.field = &Producto,
            .name = "Producto",
            .label = "Producto",
            .code = true,
            .emptyIsNull = true,
            .window = "TkvPR010"},
        {.field = &DescripcionProducto, .name = "DescripcionProducto", .label = "Nombre Producto"},
        {.field = &Proyecto,
            .name = "Proyecto",
            .label = "Proyecto",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluProyectos",
            .keyFields = "Cliente",
            .window = "TkvPY010"},
        {.field = &Expediente,
            .name = "Expediente",
            .label = "Nº Matrícula",
            .code = true,
            .emptyIsNull = true,
            .window = "TkvOT020"},
        {.field = &TipoExpediente,
            .name = "TipoExpediente",
            .label = "Tipo",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluOTExpedientesTipos"},
        {.field = &ExpedienteDescripcion, .name = "ExpedienteDescripcion", .label = "Descripción", .emptyIsNull = true},
        {.field = &ExpedienteMatricula,
            .name = "ExpedienteMatricula",
            .label = "Nº Matrícula",
            .code = true,
            .emptyIsNull = true},
        {.field = &ExpedienteMarca,
            .name = "ExpedienteMarca",
            .label = "Marca",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluOTMarcas"},
        {.field = &ExpedienteCodigoModelo,
            .name = "ExpedienteCodigoModelo",
            .label = "Código Modelo",
            .code = true,
            .emptyIsNull = true,
            .hidden = true},
        {.field = &ExpedienteModelo,
            .name = "ExpedienteModelo",
            .label = "Modelo",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluOTModelos",
            .keyFields = "ExpedienteMarca"},
        {.field = &ExpedienteVersion, .name = "ExpedienteVersion", .label = "Versión"},
        {.field = &ExpedienteColor,
            .name = "ExpedienteColor",
            .label = "Color",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluOTColores"},
        {.field = &Precio, .name = "Precio", .label = "Precio", .format = prices},
        {.field = &Dto, .name = "Dto", .label = "Dto", .format = discounts},
        {.field = &VinculoTipo,
            .name = "VinculoTipo",
            .label = "Tipo Doc. Vinculado",
            .items = {QString(), QStringLiteral("Presupuesto"), QStringLiteral("Pedido"), QStringLiteral("Albarán"),
                QStringLiteral("Efecto"), QStringLiteral("O.T."), QStringLiteral("C. Alquiler"), QStringLiteral("GDA"),
                QStringLiteral("O.P.")}},
        {.field = &VinculoDocumento, .name = "VinculoDocumento", .label = "Documento Vinculado"},
        {.field = &Centro, .name = "Centro", .label = "Centro", .code = true},
        {.field = &FechaCreado, .name = "FechaCreado", .label = "Fecha Creado", .required = true, .edit = never},
        {.field = &FechaModificado,
            .name = "FechaModificado",
            .label = "Fecha Modificado",
            .required = true,
            .edit = never},
        {.field = &CreadoPorUsuario,
            .name = "CreadoPorUsuario",
            .label = "Creado por Usuario",
            .required = true,
            .lookup = "TluUsuarios",
            .edit = never},
        {.field = &ModificadoPorUsuario,
            .name = "ModificadoPorUsuario",
            .label = "Modificado por Usuario",
            .required = true,
            .lookup = "TluUsuarios",
            .edit = never},
        {.field = &LibreTexto1, .name = "LibreTexto1", .label = "Libre Texto 1"},
        {.field = &LibreTexto2, .name = "LibreTexto2", .label = "Libre Texto 2"},
        {.field = &LibreFecha1, .name = "LibreFecha1", .label = "Libre Fecha 1"},
        {.field = &LibreEntero1, .name = "LibreEntero1", .label = "Libre Entero 1"},
        {.field = &LibreNumerico1, .name = "LibreNumerico1", .label = "Libre Numerico 1"},
    });
    // These fields carry only a day; the hour stands in the matching Hora field, and DateAtHHMM
    // joins the two where a full moment is needed.
    for (TfwDateTimeField *f : {FechaInicio, FechaFin, FechaProximoContacto, FechaFinProximoContacto})
        dateOnly(f);
    // The hours are integers in the form HHMM, 930 for 09:30. The list's type is spelled out
    // because a bare braced list must deduce a single element type and does not compile when the
    // pointers differ in type.
    for (dataset::Field *f : std::initializer_list<dataset::Field *> {
             HoraInicio, HoraFin, HoraInicioProximoContacto, HoraFinProximoContacto})
        MakeHHMMField(*f);
    // Both columns are set 20 wide above, so the button gives room for a text that does not fit
    // there.
    longText(Descripcion->GetAnnex());
    longText(Comentario->GetAnnex());
}

void TdcCRMActividades::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    Estado->setAsInteger(kActividadPendiente);
    // 1 is the second of the Prioridad texts, "Normal"; 0 would be "Baja" and 2 "Alta". Estado is
    // set in the same way, through the constant for a pending activity.
    Prioridad->setAsInteger(1);
}

// Runs for new and changed activities alike, just before the row is written. The check comes
// first, so a save that is stopped leaves FechaFinalizada as it was; only a row with a valid
// period has its finishing date set or cleared.
void TdcCRMActividades::DataBeforePost()
{
    // The end is the end day (the start day without one) at the end hour,
    // or at the start hour when there is none.
    const QDateTime start = DateAtHHMM(FechaInicio->AsDateTime(), HoraInicio->AsInteger());
    // Only a null end day falls back to the start day. FechaFin itself is not filled in, so an
    // activity saved without an end day stays without one.
    const QDateTime endDay = FechaFin->IsNull() ? FechaInicio->AsDateTime() : FechaFin->AsDateTime();
    // An hour of 0 counts as none, so 00:00 as the end hour is replaced by the start hour. With a
    // start of 930 and HoraFin 0 on the same day, the end is 09:30, equal to the start, and
    // passes.
    const int endHour = HoraFin->AsInteger() != 0 ? HoraFin->AsInteger() : HoraInicio->AsInteger();
    const QDateTime end = DateAtHHMM(endDay, endHour);
    // Whole moments are compared, not hours alone: 3 May 16:00 to 4 May 09:00 passes, while 16:00
    // to 09:00 on one day is stopped. An end equal to the start is allowed.
    if (end < start)
        RaiseStop(CRMActivityEndBeforeStartText());
    // The framework's stamp has set FechaModificado: a finished activity
    // keeps its first finishing date, a reopened one loses it.
    if (Estado->AsInteger() == kActividadFinalizada && FechaFinalizada->IsNull())
        FechaFinalizada->setValue(FechaModificado->Value());
    else if (Estado->AsInteger() == kActividadPendiente && !FechaFinalizada->IsNull())
        FechaFinalizada->Clear();
}

bool TdcCRMActividades::NavigateRecord(int direction)
{
    // The key is Numero, so the records follow one another by number and not by start date.
    return NavigateInKeyOrder(*this, direction);
}

// ---- lookups

TluCRMTiposActividad::TluCRMTiposActividad(QObject *owner)
    : TfwLookUpOf(owner,
        {.name = "luCRMTiposActividad",
            .key = "Codigo",
            .list = "Codigo;Descripcion",
            .window = "TkvCRM070",
            .order = "Codigo"})
{
}

// The code is what the field stores; the list shows it with its description, in code order.
// TkvCRM072 is the window tied to this lookup, as TkvCRM070 is to the activity types.
TluCRMMedios::TluCRMMedios(QObject *owner)
    : TfwLookUpOf(owner,
        {.name = "luCRMMedios",
            .key = "Codigo",
            .list = "Codigo;Descripcion",
            .window = "TkvCRM072",
            .order = "Codigo"})
{
}

// Makes no query yet: m_query is created by the first PrepareList, which therefore has to run
// before OpenList.
TluCRMTiposActividadResultados::TluCRMTiposActividadResultados(QObject *owner)
    : TfwLookUpList(owner)
{
}

// Builds the statement once and keeps it for later calls. OfOneType decides its text, with or
// without the activity code, and OpenList asks it again to know which parameters exist; its answer
// must therefore stay the same for the life of the lookup.
void TluCRMTiposActividadResultados::PrepareList()
{
    TfwLookUpList::PrepareList();
    if (!m_query) {
        // The lookup is passed as the owner, so the query goes away with it and is not deleted by
        // hand.
        m_query = new TfwQuery(this);
        m_query->SetDBConnection(ReadConnection());
        // DISTINCT is needed because the next activity is part of the table's key: ENTREGADO has
        // four rows under SEG. ENTREGA in the sample data but should be offered once. Without a
        // single type, the same result under several types also collapses into one entry.
        m_query->SQL() << QStringLiteral("SELECT DISTINCT CodigoResultado") << QStringLiteral("FROM")
                       << QStringLiteral("    CRMTiposActividadResultados") << QStringLiteral("WHERE")
                       << QStringLiteral("    (")
                       << (OfOneType() ? QStringLiteral(
                               "\t    Empresa = :PARAM_EMPRESA AND CodigoActividad = :PARAM_CODIGO_ACTIVIDAD")
                                       : QStringLiteral("\t    Empresa = :PARAM_EMPRESA"))
                       << QStringLiteral("    )") << QStringLiteral("ORDER BY CodigoResultado");
        m_query->Prepare();
    }
    SetListDataSet(m_query);
    // The statement returns a single column, so the stored value and the text shown are the same.
    SetKeyField(QStringLiteral("CodigoResultado"));
    SetListField(QStringLiteral("CodigoResultado"));
    // A list of one type can be edited in the window of the activity types. The list over all
    // types belongs to no single type and gets no window here.
    if (OfOneType())
        SetEditModule(QStringLiteral("TkvCRM070"));
}

// Fills the parameters, reads the rows and returns whether there are any. PrepareList must have
// run before, since m_query is used without a check.
bool TluCRMTiposActividadResultados::OpenList()
{
    // Set at each opening, so the list follows the company in force at that moment and not the one
    // at preparation.
    m_query->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(Company());
    if (OfOneType()) {
        // The type is the first filter value (the row's Tipo).
        const QVariant filter = GetFilterValue();
        // The filter may arrive as a list or as a single value; both end up as a list. OFERTAR
        // alone becomes a list of one item, and a list that starts with OFERTAR is kept as it is.
        const QVariantList items = filter.typeId() == QMetaType::QVariantList ? filter.toList() : QVariantList {filter};
        // The test for an empty list comes before first(), which must not be called on an empty Qt
        // list. The type is then an empty text.
        const QString tipo = items.isEmpty() ? QString() : items.first().toString();
        m_query->ParamByName(QStringLiteral("PARAM_CODIGO_ACTIVIDAD"))->setValue(tipo);
    }
    // The lookup may be opened again after the row's type has changed; the open query is then run
    // again with the new parameters instead of keeping the old rows.
    ledger::OpenOrRequery(*m_query);
    return !m_query->IsEmpty();
}

// The list an activity uses for Resultado, with Tipo as its key field. Construction adds nothing
// to the base; the query is still made in PrepareList.
TluCRMTiposActividadResultadosMaster::TluCRMTiposActividadResultadosMaster(QObject *owner)
    : TluCRMTiposActividadResultados(owner)
{
}

// ---- TqpContadorLineasCampanya

TqpContadorLineasCampanya::TqpContadorLineasCampanya(QObject *owner, TfwConnection *connection, int company)
    : QObject(owner)
    , m_company(company)
{
    // Owned by this object as its child, so it needs no delete. Query and statement are made once
    // here, and Open only changes the parameters.
    m_query = new TfwQuery(this);
    m_query->setObjectName(QStringLiteral("ContadorLineasCampanya"));
    m_query->SetDBConnection(ledger::QueryConnection(this, connection));
    // A COUNT without GROUP BY returns one row even when no line matches, so a campaign without
    // lines gives 0 and not an empty result. Both conditions are needed, because campaign codes
    // are counted within one company.
    m_query->SQL() << QStringLiteral("SELECT COUNT(*)") << QStringLiteral("FROM CampanyasLin")
                   << QStringLiteral("WHERE")
                   << QStringLiteral("  Empresa = :PARAM_EMPRESA AND Codigo = :PARAM_NUMERO");
    m_query->Prepare();
}

// Counts the lines of one campaign and has to be called before Count. The company is the one given
// at construction; the campaign can change from call to call.
void TqpContadorLineasCampanya::Open(int numero)
{
    m_query->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(m_company);
    m_query->ParamByName(QStringLiteral("PARAM_NUMERO"))->setValue(numero);
    ledger::OpenOrRequery(*m_query);
}

// Reads the result of the last Open and runs nothing itself, so lines added or deleted since then
// show only after another Open. Before the first Open it returns 0.
int TqpContadorLineasCampanya::Count() const
{
    if (!m_query->Active() || m_query->IsEmpty())
        return 0;
    // The count is the only column of the statement, so it is read by position and needs no alias.
    return m_query->Fields().at(0)->AsInteger();
}

// ---- sample rows

const TCRMSampleType kCRMSampleTypes[11] = {
    {"ENTREGAR", "ENTREGA PRODUCTO"},
    {"OFERTAR", "NUEVA OFERTA"},
    {"SEG. ANUAL", "SEGUIMIENTO ANUAL"},
    {"SEG. ENTREGA", "SEGUIMIENTO ENTREGA"},
    {"SEG. MENSUAL", "SEGUIMIENTO MENSUAL"},
    {"SEG. OFERTA", "SEGUIMIENTO OFERTA"},
    {"SEG. SEMEST.", "SEGUIMIENTO ANUAL"},
    {"SEG. TRIMES.", "SEGUIMIENTO ANUAL"},
    {"SEG. VTA.PER", "SEGUIMIENTO VENTA PERDIDA"},
    {"SEGUIMIENTO", "SEGUIMIENTO ACTIVIDAD"},
    {"VENDER", "NUEVO PEDIDO"},
};

// Each row gives a type, one of its results, the type that follows and the days until then:
// OFERTAR with "PEDIDO." leads to SEG. ENTREGA after 7 days. A null next type ends the chain and
// goes with 0 days. Both type codes have to match kCRMSampleTypes letter by letter, dots and
// spaces included. With fewer rows than the 42 declared, the rest would be zeroed entries that the
// loader would still post.
const TCRMSampleResult kCRMSampleResults[42] = {
    {"ENTREGAR", "ENTREGA", "SEG. ENTREGA", 3},
    {"ENTREGAR", "VTA. ANULADA", nullptr, 0},
    {"ENTREGAR", "VTA. PERDIDA", "SEG. VTA.PER", 1},
    {"OFERTAR", "FINALIZADA", nullptr, 0},
    {"OFERTAR", "OFERTA SEG.", "SEG. OFERTA", 3},
    {"OFERTAR", "PEDIDO.", "SEG. ENTREGA", 7},
    {"OFERTAR", "VTA. PERDIDA", "SEG. VTA.PER", 1},
    {"SEG. ANUAL", "FIN SEGUIM.", nullptr, 0},
    {"SEG. ANUAL", "ILOCALIZABLE", nullptr, 0},
    {"SEG. ANUAL", "NO CONTACTAR", nullptr, 0},
    {"SEG. ANUAL", "SEGUIMIENTO", "SEGUIMIENTO", 1},
    {"SEG. ENTREGA", "SEG. ENTREGA", "SEG. ENTREGA", 1},
    {"SEG. ENTREGA", "ENTREGADO", "SEG. ANUAL", 1},
    {"SEG. ENTREGA", "ENTREGADO", "SEG. MENSUAL", 30},
    {"SEG. ENTREGA", "ENTREGADO", "SEG. SEMEST.", 182},
    {"SEG. ENTREGA", "ENTREGADO", "SEG. TRIMES.", 90},
    {"SEG. MENSUAL", "FIN SEGUIM.", nullptr, 0},
    {"SEG. MENSUAL", "ILOCALIZABLE", nullptr, 0},
    {"SEG. MENSUAL", "NO CONTACTAR", nullptr, 0},
    {"SEG. MENSUAL", "SEGUIMIENTO", "SEGUIMIENTO", 1},
    {"SEG. OFERTA", "FINALIZADA", nullptr, 0},
    {"SEG. OFERTA", "NO CONTACTAR", nullptr, 0},
    {"SEG. OFERTA", "SEGUIMIENTO", "SEGUIMIENTO", 1},
    {"SEG. OFERTA", "VTA. PERDIDA", "SEG. VTA.PER", 1},
    {"SEG. SEMEST.", "FIN SEGUIM.", nullptr, 0},
    {"SEG. SEMEST.", "ILOCALIZABLE", nullptr, 0},
    {"SEG. SEMEST.", "NO CONTACTAR", nullptr, 0},
    {"SEG. SEMEST.", "SEGUIMIENTO", "SEGUIMIENTO", 1},
    {"SEG. TRIMES.", "FIN SEGUIM.", nullptr, 0},
    {"SEG. TRIMES.", "ILOCALIZABLE", nullptr, 0},
    {"SEG. TRIMES.", "NO CONTACTAR", nullptr, 0},
    {"SEG. TRIMES.", "SEGUIMIENTO", "SEGUIMIENTO", 1},
    {"SEG. VTA.PER", "FIN SEGUIM.", nullptr, 0},
    {"SEG. VTA.PER", "ILOCALIZABLE", nullptr, 0},
    {"SEG. VTA.PER", "NO CONTACTAR", nullptr, 0},
    {"SEG. VTA.PER", "SEGUIMIENTO", "SEGUIMIENTO", 1},
    {"SEGUIMIENTO", "FIN SEGUIM.", nullptr, 0},
    {"SEGUIMIENTO", "NO CONTACTAR", nullptr, 0},
    {"SEGUIMIENTO", "SEGUIMIENTO", "SEGUIMIENTO", 1},
    {"SEGUIMIENTO", "VTA. PERDIDA", "SEG. VTA.PER", 1},
    {"VENDER", "CANCELADO", "SEGUIMIENTO", 1},
    {"VENDER", "PEDIDO", "SEG. ENTREGA", 7},
};

// A medium is only a code and a description, so the struct of the activity types serves here too.
const TCRMSampleType kCRMSampleMedia[3] = {
    {"EMAIL", "ENVIO EMAIL"},
    {"TELEFONO", "LLAMADA TELEFONICA"},
    {"VISITA", "VISITA CLIENTE"},
};

// Writes the types first and then their results, so the codes that the results name already exist.
// Rows are appended without looking for existing ones, so the table must not yet hold these codes:
// a repeated code would collide with the primary key.
void LoadCRMSampleTypes(TdcCRMTiposActividad &types)
{
    for (const TCRMSampleType &row : kCRMSampleTypes) {
        types.OpenAndAppend();
        types.Codigo->setAsString(QString::fromUtf8(row.codigo));
        types.Descripcion->setAsString(QString::fromUtf8(row.descripcion));
        types.Post();
    }
    // The companion is a second component, created from the types component for the results table.
    auto *results
        = types.CreateCompanion<TdcCRMTiposActividadResultados>(nullptr, QStringLiteral("CRMTiposActividadResultados"));
    // Deletes the companion when the method ends, also when a Post throws halfway. The plain
    // pointer stays usable until then.
    const std::unique_ptr<TdcCRMTiposActividadResultados> owned(results);
    for (const TCRMSampleResult &row : kCRMSampleResults) {
        results->OpenAndAppend();
        results->CodigoActividad->setAsString(QString::fromUtf8(row.actividad));
        results->CodigoResultado->setAsString(QString::fromUtf8(row.resultado));
        // When there is no next type the field is left alone and keeps the empty text from
        // DataNewRecord. Setting it from a null pointer would pass a null QString into a key
        // column that must not be NULL.
        if (row.siguiente)
            results->SiguienteActividad->setAsString(QString::fromUtf8(row.siguiente));
        // Written in each row, so the 0 of a row that ends the chain is stored explicitly too.
        results->IntervaloDiasSiguienteActividad->setAsInteger(row.dias);
        results->Post();
    }
}

// Works like the first half of LoadCRMSampleTypes, with the same condition: the codes must not be
// in the table yet. The audit columns are not set here, since the stamp fills them at Post.
void LoadCRMSampleMedia(TdcCRMMedios &media)
{
    for (const TCRMSampleType &row : kCRMSampleMedia) {
        media.OpenAndAppend();
        media.Codigo->setAsString(QString::fromUtf8(row.codigo));
        media.Descripcion->setAsString(QString::fromUtf8(row.descripcion));
        media.Post();
    }
}

} // namespace talvo
