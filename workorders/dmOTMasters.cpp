/*
 * Defines the workshop's master tables, the company-dependent wording for the object under repair,
 * and the lookups that offer the masters' rows. Each table class names its table and key in
 * GetParams and its columns in DefineFields, and some add defaults, password hashing or calculated
 * names in the data hooks. The wording functions feed the caption and labels of the vehicle or
 * machine files. Lookups come in two kinds: those declared over a table class, and those over a
 * statement of their own, which share one prepare-then-open sequence. AddFields fills the field
 * pointers, so hooks depend on DefineFields having run.
 */
#include "workorders/dmOT.h"

#include "workorders/WorkshopFields.h"

#include "accounting/LedgerQueries.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFieldTable.h"
#include "hr/dmPersonal.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/PasswordHash.h"
#include "shell/core/dmUsuarios.h"

namespace talvo::workorders {

namespace {

// Local time, not UTC. Callers read it once per new row and use that value twice, so the created
// and updated stamps of a fresh row are identical instead of differing by a few milliseconds.
QDateTime masterNow()
{
    return QDateTime::currentDateTime();
}

} // namespace

// ---- Wording

QString WorkshopCaption(const TkvRegistroEmpresa &company)
{
    // Just the value 1 means vehicles; 0 and any unexpected number fall to the machine wording.
    // The other functions that test OTTipo split the same way, so the texts of one company stay
    // consistent with each other.
    return company.OTTipo == 1 ? QStringLiteral("Vehículo") : QStringLiteral("Máquina");
}

// Names the ID column, which is the key of the files whichever identifier the company chose. For
// example, OTTipo 1 with OTClave 0 gives "Nº Bastidor", the same as OTClave 2, while OTTipo 0 with
// OTClave 0 gives "Cód. Máquina", the same as OTClave 1.
QString WorkshopLabelIdentifier(const TkvRegistroEmpresa &company)
{
    // OTClave alone decides, except for 0, where the type of object is needed as well.
    switch (company.OTClave) {
    case 2:
        return QStringLiteral("Nº Bastidor");
    case 1:
        return QStringLiteral("Cód. Máquina");
    case 0:
        // Not loaded through the company's parameters: as they would read it.
        return company.OTTipo == 1 ? QStringLiteral("Nº Bastidor") : QStringLiteral("Cód. Máquina");
    // Reached by 3, the registration number, and also by any value outside 0 to 3.
    default:
        return QStringLiteral("Nº Matrícula");
    }
}

// Names the Matricula column, whose meaning therefore changes with the company: a serial number
// for machines, and for vehicles the identifier that ID does not already hold.
QString WorkshopLabelSecondIdentifier(const TkvRegistroEmpresa &company)
{
    // Machines leave here whatever OTClave says, so the choice below concerns vehicles alone.
    if (company.OTTipo != 1)
        return QStringLiteral("Número Série");
    // With OTClave 3 the registration number is already the ID, so this column takes the frame
    // number. With 2, or 0 read as 2, it is the other way round. With 1 the ID is a code and this
    // column is the registration number.
    return company.OTClave == 3 ? QStringLiteral("Nº Bastidor") : QStringLiteral("Nº Matrícula");
}

// Labels the Km column. For machines the same integer counts whatever the machine measures, such
// as hours or copies, so code that reads it must not assume kilometres.
QString WorkshopLabelCounter(const TkvRegistroEmpresa &company)
{
    return company.OTTipo == 1 ? QStringLiteral("Km.") : QStringLiteral("Contador (Horas/Copias/...)");
}

// Labels FechaMatriculacion, which for a machine stands for the start of its activity and not for
// a registration.
QString WorkshopLabelFirstDate(const TkvRegistroEmpresa &company)
{
    return company.OTTipo == 1 ? QStringLiteral("Fecha 1ª Matriculación") : QStringLiteral("Fecha Incicio Actividad");
}

QString WorkshopLabelType(const TkvRegistroEmpresa &company)
{
    return company.OTTipo == 1 ? QStringLiteral("Tipo Vehículo") : QStringLiteral("Tipo Máquina");
}

QString WorkshopLabelSituation(const TkvRegistroEmpresa &company)
{
    return company.OTTipo == 1 ? QStringLiteral("Situación Vehículo") : QStringLiteral("Situación Máquina");
}

QString WorkshopLabelDescription(const TkvRegistroEmpresa &company)
{
    return company.OTTipo == 1 ? QStringLiteral("Descripción Vehículo") : QStringLiteral("Descripción Máquina");
}

// ---- TdcOTExpedientes

TdcOTExpedientes::TdcOTExpedientes(QObject *owner)
    : TfwDataComponent(owner)
{
}

// Unlike the small tables below, this one sets no Caption here, because its caption depends on the
// company and is set in DefineFields.
void TdcOTExpedientes::GetParams(TfwDCParams &params)
{
    params.TableName = QStringLiteral("OTExpedientes");
    params.PrimaryKeyFields = QStringLiteral("ID");
    // Names the columns that carry the time and the operator of the last change; both must also be
    // declared in DefineFields under these exact names.
    params.Stamp = {.At = QStringLiteral("FechaActualizado"), .By = QStringLiteral("Operador")};
    AuditFields = QStringLiteral("Matricula;Descripcion");
}

// Labels, caption and price formats are taken from the company's settings while the fields are
// being defined. A later change of those settings does not reach the labels of a component whose
// fields already exist.
void TdcOTExpedientes::DefineFields()
{
    // Kept in a named variable so that the reference taken from it on the next line stays valid
    // until the method ends.
    const TCompanySettings settings = CompanySettings(*this);
    const TkvRegistroEmpresa &company = *settings;
    // WarningNotes builds its questions from this caption, so changing the wording here also
    // changes what the user is asked about a blocked or cancelled file.
    Caption = WorkshopCaption(company);
    // The keyFields entries tie a column's lookup to another column of the same row: Modelo is
    // looked up by Marca, and Proyecto and Direccion by Cliente. TluOTModelos relies on Marca
    // being the first value it receives. For Modelo and Color, emptyIsNull matters to their lists
    // as well, since those statements leave out Null values.
    AddFields({
        {.field = &ID,
            .name = "ID",
            .label = WorkshopLabelIdentifier(company),
            .required = true,
            .code = true,
            .upper = true},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción", .width = 30},
        {.field = &Tipo,
            .name = "Tipo",
            .label = WorkshopLabelType(company),
            .required = true,
            .list = &TluOTExpedientesTipos::staticMetaObject},
        {.field = &Situacion,
            .name = "Situacion",
            .label = "Situación",
            .emptyIsNull = true,
            .list = &TluOTExpedientesSituacion::staticMetaObject},
        {.field = &Matricula, .name = "Matricula", .label = WorkshopLabelSecondIdentifier(company)},
        {.field = &Marca,
            .name = "Marca",
            .label = "Marca",
            .code = true,
            .emptyIsNull = true,
            .list = &TluOTMarcas::staticMetaObject},
        {.field = &CodigoModelo, .name = "CodigoModelo", .label = "Código Modelo"},
        {.field = &Modelo,
            .name = "Modelo",
            .label = "Modelo",
            .width = 30,
            .emptyIsNull = true,
            .list = &TluOTModelos::staticMetaObject,
            .keyFields = "Marca"},
        {.field = &Version, .name = "Version", .label = "Versión", .width = 30},
        {.field = &Color,
            .name = "Color",
            .label = "Color",
            .emptyIsNull = true,
            .list = &TluOTColores::staticMetaObject},
        {.field = &Serie, .name = "Serie", .label = "Serie"},
        {.field = &Origen, .name = "Origen", .label = "Origen", .hidden = true},
        {.field = &Km, .name = "Km", .label = WorkshopLabelCounter(company), .format = QStringLiteral("#,###")},
        {.field = &FechaCompra, .name = "FechaCompra", .label = "Fecha Compra"},
        {.field = &FechaMatriculacion, .name = "FechaMatriculacion", .label = WorkshopLabelFirstDate(company)},
        {.field = &FechaVenta, .name = "FechaVenta", .label = "Fecha Venta"},
        {.field = &FechaFinGarantia, .name = "FechaFinGarantia", .label = "Fecha Fin Garantia"},
        {.field = &FechaProxRevision, .name = "FechaProxRevision", .label = "Fecha Prox. Revisión"},
        {.field = &VentaPropia, .name = "VentaPropia", .label = "Venta Propia", .items = WorkshopYesNo()},
        {.field = &Cliente, .name = "Cliente", .label = "Código Cliente", .window = "TkvVE010"},
        {.field = &Proyecto,
            .name = "Proyecto",
            .label = "Proyecto",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluProyectos",
            .keyFields = "Cliente",
            .window = "TkvPY010"},
        {.field = &Direccion,
            .name = "Direccion",
            .label = "Dirección Ubicación",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluClientesDirEnvio",
            .keyFields = "Cliente"},
        {.field = &Estatus,
            .name = "Estatus",
            .label = "Estatus",
            .width = 12,
            .required = true,
            .items = {QStringLiteral("Activo"), QStringLiteral("Baja")}},
        {.field = &ClienteAnterior,
            .name = "ClienteAnterior",
            .label = "Código Cliente anterior",
            .window = "TkvVE002"},
        {.field = &Bloqueado, .name = "Bloqueado", .label = "Bloqueado", .items = WorkshopYesNo()},
        {.field = &MensajeAviso, .name = "MensajeAviso", .label = "Mensaje Aviso", .width = 30},
        {.field = &Almacen,
            .name = "Almacen",
            .label = "Almacen",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluAlmacenes"},
        {.field = &Vendedor, .name = "Vendedor", .label = "Vendedor"},
        {.field = &Observaciones, .name = "Observaciones", .label = "Observaciones", .width = 30},
        {.field = &CodigoMantenimiento, .name = "CodigoMantenimiento", .label = "Codigo Mantenimiento"},
        {.field = &ExpedienteOrigenTipo, .name = "ExpedienteOrigenTipo", .label = "Expediente Origen Tipo"},
        {.field = &ExpedienteOrigenNumero, .name = "ExpedienteOrigenNumero", .label = "Expediente Origen Numero"},
        {.field = &PrecioCoste, .name = "PrecioCoste", .label = "Precio Coste", .format = company.FmtPrecioCoste},
        {.field = &PrecioVenta, .name = "PrecioVenta", .label = "Precio Venta", .format = company.FmtPrecioVenta},
        {.field = &FechaCesion, .name = "FechaCesion", .label = "Fecha Cesión"},
        {.field = &ClienteCesion, .name = "ClienteCesion", .label = "Agente", .window = "TkvVE010"},
        {.field = &Estado,
            .name = "Estado",
            .label = "Estado",
            .items = {QStringLiteral("Cliente"), QStringLiteral("Nuevo"), QStringLiteral("Usado"),
                QStringLiteral("Uso Interno")}},
        {.field = &GrupoContable,
            .name = "GrupoContable",
            .label = "Grupo Contable",
            .required = true,
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluGruposContablesProductos"},
        WorkshopSystemDate(&FechaCreado, "FechaCreado", "Fecha Creado", true),
        WorkshopSystemDate(&FechaActualizado, "FechaActualizado", "Fecha Actualizado", true),
        WorkshopOperatorField(&Operador, true),
        {.field = &LibreClave1, .name = "LibreClave1", .label = "Libre Clave 1"},
        {.field = &LibreClave2, .name = "LibreClave2", .label = "Libre Clave 2"},
        {.field = &LibreTexto1, .name = "LibreTexto1", .label = "Libre Texto 1"},
        {.field = &LibreTexto2, .name = "LibreTexto2", .label = "Libre Texto 2"},
        {.field = &LibreFecha1, .name = "LibreFecha1", .label = "Libre Fecha 1"},
        {.field = &LibreEntero1, .name = "LibreEntero1", .label = "Libre Entero 1"},
        {.field = &LibreNumerico1, .name = "LibreNumerico1", .label = "Libre Numerico 1"},
    });
    // Has to follow AddFields, because Descripcion is a null pointer until then.
    FieldAnnexOf(Descripcion)->ContainsFilter = true;
    // The maxima are the positions of the last text in each items list: two texts give 0 to 1 for
    // Estatus, four give 0 to 3 for Estado. Adding a text to a list means raising its maximum too.
    WorkshopMaximum(Estatus, 1);
    WorkshopMaximum(Estado, 3);
}

// Runs the base class's defaults first and then sets its own, so the values given here are the
// ones that remain.
void TdcOTExpedientes::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    const QDateTime at = masterNow();
    FechaCreado->setValue(at);
    FechaActualizado->setValue(at);
    // Not blocked and, with Estatus 0, "Activo": a new file raises neither the blocked nor the
    // cancelled question of WarningNotes.
    Bloqueado->setAsInteger(0);
    Estatus->setAsInteger(0);
    // The group is a required column. When the company has no default group, the field is left as
    // the base class set it instead of being overwritten with an empty text.
    const QString group = CompanySettings(*this)->GrupoContableProd;
    if (!group.isEmpty())
        GrupoContable->setAsString(group);
}

// The order is that of text, not of numbers: the IDs 9, 10 and 100 are visited as 10, 100, 9.
// Being the whole key, ID needs no fixed values before it.
bool TdcOTExpedientes::NavigateRecord(int direction)
{
    return NavigateByKeyText(*this, ID, direction);
}

// Builds the questions from the current row without asking anything or changing the row. The order
// of the notes is the order in which CheckWarnings puts them, and a file that is blocked,
// cancelled and has a notice yields all three. A file with none of these yields no notes.
TfwRuleNotes TdcOTExpedientes::WarningNotes(bool restrictedAreaRight) const
{
    // Copied once because the caption serves both as part of the question and as the window title
    // of the first note.
    const QString caption = Caption;
    const QString id = ID->AsString();
    TfwRuleNotes notes;
    // Any value other than 0 counts as blocked, whereas the cancelled test below accepts exactly
    // 1. The note is built even without the right, so the user learns why the file can't be used.
    // "Cancelar" stays the default answer, so confirming by reflex does not continue.
    if (Bloqueado->AsInteger() != 0) {
        // A leading "!" shows the option disabled.
        notes
            .Ask(caption + QStringLiteral(" Bloqueada/o: ") + id,
                {QStringLiteral("Cancelar"),
                    restrictedAreaRight ? QStringLiteral("Continuar") : QStringLiteral("!Continuar")})
            .Default(0)
            .Shown(TfwRuleLook::Error, caption);
    }
    // Estatus 1 is "Baja" in the items list of DefineFields. This question does not depend on the
    // restricted-areas right: any user may go on with a cancelled file.
    if (Estatus->AsInteger() == 1)
        notes.Confirm(caption + QStringLiteral(" esta de Baja") + QStringLiteral("\r\n\r\n¿Desea Continuar?"), 2)
            .Shown(TfwRuleLook::Usual, id);
    // The trimmed text just decides whether there is a notice, so one made of blanks raises no
    // question; the text shown is the one stored, with its own spacing and line breaks.
    const QString notice = MensajeAviso->AsString();
    if (!notice.trimmed().isEmpty())
        notes.Ask(notice, {QStringLiteral("&Cancelar"), QStringLiteral("&Continuar")})
            .Default(0)
            .Shown(TfwRuleLook::Information, QStringLiteral("Aviso para ") + id);
    // The option texts are also read by CheckWarnings, which looks at the second one for the
    // leading "!". Reordering the options or changing that mark requires changing both methods.
    return notes;
}

// Returning normally means that every question was answered with going on, or that there was none
// to put. Otherwise Abort leaves the method by exception, so callers should call this before they
// take over any data of the file.
void TdcOTExpedientes::CheckWarnings(const TfwAsk &ask, bool restrictedAreaRight)
{
    // All notes are worked out before the first question, and the named object keeps them alive
    // while the loop runs over them.
    const TfwRuleNotes notes = WarningNotes(restrictedAreaRight);
    // The loop stops at the first refusal. A user who cancels on the blocked question is not asked
    // about the cancelled state or shown the notice.
    for (const TfwRuleNote &note : notes.Notes()) {
        // The answer is the position of the chosen option, so 1 is "Continuar" or "&Continuar" and
        // 0 is cancelling. For the confirmation note, too, 1 is the one answer taken as going on.
        const int answer = AskNote(ask, note);
        // Tested against 1 and not against 0, so that any other result also counts as a refusal.
        if (answer != 1)
            Abort();
        // "Continuar" is only the restricted-areas right's to choose.
        if (note.Options.size() == 2 && note.Options.at(1).startsWith(u'!'))
            Abort();
    }
}

// ---- The small tables

TdcOTCodeTable::TdcOTCodeTable(QObject *owner)
    : TfwDataComponent(owner)
{
}

// Shared by the types and the situations; these two classes differ just in the table and caption
// they give in GetParams. A column added here must therefore exist in both tables.
void TdcOTCodeTable::DefineFields()
{
    AddFields({
        {.field = &Codigo, .name = "Codigo", .label = "Código", .required = true, .code = true},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción", .width = 30},
    });
}

TdcOTExpedientesTipos::TdcOTExpedientesTipos(QObject *owner)
    : TdcOTCodeTable(owner)
{
}

// Codigo, the key named here, is declared in the base class's DefineFields, so renaming it there
// breaks this table and the situations alike.
void TdcOTExpedientesTipos::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Tipos OTExpedientes");
    params.TableName = QStringLiteral("OTExpedientesTipos");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
}

TdcOTExpedientesSituacion::TdcOTExpedientesSituacion(QObject *owner)
    : TdcOTCodeTable(owner)
{
}

// Same column layout as the file types but a table of its own, so one code may exist in both with
// different meanings.
void TdcOTExpedientesSituacion::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Situacion OTExpedientes");
    params.TableName = QStringLiteral("OTExpedientesSituacion");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
}

TdcOTMarcas::TdcOTMarcas(QObject *owner)
    : TfwDataComponent(owner)
{
}

void TdcOTMarcas::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("O.T. Marcas");
    params.TableName = QStringLiteral("OTMarcas");
    params.PrimaryKeyFields = QStringLiteral("Marca");
}

// The supplier and the two customer codes are plain numbers tied to the window of their own
// master; they have no lookup list here. Parametros is shown but can't be edited through this
// field.
void TdcOTMarcas::DefineFields()
{
    AddFields({
        {.field = &Marca, .name = "Marca", .label = "Marca", .required = true},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción", .width = 30},
        {.field = &CodigoProveedor, .name = "CodigoProveedor", .label = "Código Proveedor", .window = "TkvPV002"},
        {.field = &CodigoGarantia, .name = "CodigoGarantia", .label = "Código Cliente Garantía", .window = "TkvVE002"},
        {.field = &CodigoClienteInterno,
            .name = "CodigoClienteInterno",
            .label = "Código Cliente Interno",
            .window = "TkvVE002"},
        {.field = &MarcaOperaciones, .name = "MarcaOperaciones", .label = "Marca Operaciones"},
        {.field = &MarcaRecambios, .name = "MarcaRecambios", .label = "Marca Recambios"},
        {.field = &PrecioManodeObraGarantia,
            .name = "PrecioManodeObraGarantia",
            .label = "Precio Mano de Obra Garantía"},
        {.field = &Parametros, .name = "Parametros", .label = "Parametros", .edit = TfwEditRestriction::Never},
        WorkshopSystemDate(&FechaCreado, "FechaCreado", "Fecha Creado"),
        WorkshopSystemDate(&FechaActualizado, "FechaActualizado", "Fecha Actualizado"),
        WorkshopOperatorField(&Operador),
        {.field = &LibreClave1, .name = "LibreClave1", .label = "Libre Clave 1"},
        {.field = &LibreClave2, .name = "LibreClave2", .label = "Libre Clave 2"},
        {.field = &LibreTexto1, .name = "LibreTexto1", .label = "Libre Texto 1"},
        {.field = &LibreTexto2, .name = "LibreTexto2", .label = "Libre Texto 2"},
        {.field = &LibreFecha1, .name = "LibreFecha1", .label = "Libre Fecha 1"},
        {.field = &LibreEntero1, .name = "LibreEntero1", .label = "Libre Entero 1"},
        {.field = &LibreNumerico1, .name = "LibreNumerico1", .label = "Libre Numérico 1"},
    });
}

TdcOTOperarios::TdcOTOperarios(QObject *owner)
    : TfwDataComponent(owner)
{
}

// The key is the employee's number itself, so one employee can be an operator once per company at
// most, and the name is not stored but looked up.
void TdcOTOperarios::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("O.T. Operarios");
    params.TableName = QStringLiteral("OTOperarios");
    params.PrimaryKeyFields = QStringLiteral("Empleado");
    AuditFields = QStringLiteral("Empleado");
    // The punch-clock password never goes into an audit comment.
    AuditHiddenFields = QStringLiteral("ContrasenyaFichador");
}

// The password column is declared hidden, yet it must remain a field of the row because
// DataBeforePost reads and rewrites it.
void TdcOTOperarios::DefineFields()
{
    AddFields({
        {.field = &Empleado, .name = "Empleado", .label = "Cod. Operario", .required = true, .window = "TkvPE010"},
        {.field = &ContrasenyaFichador, .name = "ContrasenyaFichador", .label = "Contraseña Fichador", .hidden = true},
        {.field = &Planificar, .name = "Planificar", .label = "Planificar en Citas", .items = WorkshopYesNo()},
    });
    // A calculated column of up to 50 characters that doesn't exist in the table; DataCalcFields
    // fills it. It is created outside AddFields, so its label has to be set separately.
    CALAlias = AddCalcField(QStringLiteral("CALAlias"), dataset::FieldType::String, 50);
    CALAlias->setDisplayLabel(QStringLiteral("Nombre Operario"));
}

// The reverse of the order used by the other classes here, which call the base class first.
void TdcOTOperarios::DataNewRecord()
{
    // Set before the framework's defaults, which may give it another value.
    Planificar->setAsInteger(1);
    TfwDataComponent::DataNewRecord();
}

// Runs before the row is written, so the table receives the hash for new and edited rows alike. An
// empty password is left empty and not hashed, which keeps "no password" recognisable.
void TdcOTOperarios::DataBeforePost()
{
    // The punch-clock password is kept only as a salted hash, never as typed.
    const QString password = ContrasenyaFichador->AsString();
    // The second test is what lets a row be saved again. Posting an operator after changing just
    // Planificar finds the stored hash in the field; hashing it once more would make the
    // operator's real password stop matching.
    if (!password.isEmpty() && !IsPasswordHash(password))
        ContrasenyaFichador->setAsString(HashPassword(password));
}

// m_alias starts as null and is filled by the first call, so one query object serves all rows of
// this component. A row without an employee yet reads as 0 and gets an empty name.
void TdcOTOperarios::DataCalcFields()
{
    CALAlias->setValue(WorkshopEmployeeAlias(m_alias, *this, Empleado->AsInteger()));
}

TdcOTAsesores::TdcOTAsesores(QObject *owner)
    : TfwDataComponent(owner)
{
}

// Advisers are kept apart from operators: the same employee may be in either table or in both.
void TdcOTAsesores::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("O.T. Asesores");
    params.TableName = QStringLiteral("OTAsesores");
    params.PrimaryKeyFields = QStringLiteral("Empleado");
}

void TdcOTAsesores::DefineFields()
{
    AddFields({
        {.field = &Empleado, .name = "Empleado", .label = "Cód. Asesor", .required = true, .window = "TkvPE010"},
    });
    CALAlias = AddCalcField(QStringLiteral("CALAlias"), dataset::FieldType::String, 50);
    CALAlias->setDisplayLabel(QStringLiteral("Nombre Asesor"));
}

// Works like the operators' name, but with a query object of its own, since each component keeps
// its own m_alias.
void TdcOTAsesores::DataCalcFields()
{
    CALAlias->setValue(WorkshopEmployeeAlias(m_alias, *this, Empleado->AsInteger()));
}

TdcOTOrdenTipos::TdcOTOrdenTipos(QObject *owner)
    : TfwDataComponent(owner)
{
}

void TdcOTOrdenTipos::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Tipos O.T.");
    params.TableName = QStringLiteral("OTOrdenTipos");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
}

void TdcOTOrdenTipos::DefineFields()
{
    AddFields({
        {.field = &Codigo, .name = "Codigo", .label = "Código", .code = true},
        {.field = &Nombre, .name = "Nombre", .label = "Descripción", .width = 30},
    });
}

TdcOTOperaciones::TdcOTOperaciones(QObject *owner)
    : TfwDataComponent(owner)
{
}

// Codigo alone is the key, so a code can't be repeated for another brand; Marca is an ordinary
// column of the operation.
void TdcOTOperaciones::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("O.T. Operaciones");
    params.TableName = QStringLiteral("OTOperaciones");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
    params.Stamp = {.At = QStringLiteral("FechaActualizado"), .By = QStringLiteral("Operador")};
}

// Tipo and Marca use the lookups defined further down, named through their meta-objects so that
// the list can be created from the class. UT holds hours as a floating-point number, as its label
// says.
void TdcOTOperaciones::DefineFields()
{
    AddFields({
        {.field = &Codigo, .name = "Codigo", .label = "Cód. Operacion", .required = true},
        {.field = &Tipo,
            .name = "Tipo",
            .label = "Tipo",
            .required = true,
            .list = &TluOTOperacionesTipos::staticMetaObject},
        {.field = &Descripcion, .name = "Descripcion", .label = "Desc. Operación", .width = 35, .required = true},
        {.field = &UT, .name = "UT", .label = "Horas", .required = true},
        {.field = &Marca, .name = "Marca", .label = "Marca", .code = true, .list = &TluOTMarcas::staticMetaObject},
        {.field = &GrupoContable,
            .name = "GrupoContable",
            .label = "Grupo Contable",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluGruposContablesProductos"},
        WorkshopSystemDate(&FechaCreado, "FechaCreado", "Fecha Creado"),
        WorkshopSystemDate(&FechaActualizado, "FechaActualizado", "Fecha Actualizado"),
        WorkshopOperatorField(&Operador),
        {.field = &LibreTexto1, .name = "LibreTexto1", .label = "Libre Texto 1"},
        {.field = &LibreTexto2, .name = "LibreTexto2", .label = "Libre Texto 2"},
        {.field = &LibreFecha1, .name = "LibreFecha1", .label = "Libre Fecha 1"},
        {.field = &LibreEntero1, .name = "LibreEntero1", .label = "Libre Entero 1"},
        {.field = &LibreNumerico1, .name = "LibreNumerico1", .label = "Libre Numérico 1"},
    });
}

void TdcOTOperaciones::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    const QDateTime at = masterNow();
    FechaCreado->setValue(at);
    FechaActualizado->setValue(at);
    // Set after the base class's defaults, so a new operation starts at zero hours and the
    // required column is not left Null.
    UT->setAsFloat(0);
}

// Here too codes are ordered as text, so purely numeric codes of different lengths don't follow
// their numeric order: 20 comes after 100.
bool TdcOTOperaciones::NavigateRecord(int direction)
{
    return NavigateByKeyText(*this, Codigo, direction);
}

TdcOTOperacionesTipos::TdcOTOperacionesTipos(QObject *owner)
    : TfwDataComponent(owner)
{
}

void TdcOTOperacionesTipos::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Tipos Operaciones");
    params.TableName = QStringLiteral("OTOperacionesTipos");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
    params.Stamp = {.At = QStringLiteral("FechaActualizado"), .By = QStringLiteral("Operador")};
}

void TdcOTOperacionesTipos::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    const QDateTime at = masterNow();
    FechaCreado->setValue(at);
    FechaActualizado->setValue(at);
}

// These codes are the ones that both the operation catalogue and the tariffs refer to in their
// Tipo column, through TluOTOperacionesTipos.
void TdcOTOperacionesTipos::DefineFields()
{
    AddFields({
        {.field = &Codigo, .name = "Codigo", .label = "Código", .required = true},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción", .width = 35, .required = true},
        WorkshopSystemDate(&FechaCreado, "FechaCreado", "Fecha Creado"),
        WorkshopSystemDate(&FechaActualizado, "FechaActualizado", "Fecha Actualizado"),
        WorkshopOperatorField(&Operador),
    });
}

TdcOTOperacionesTarifas::TdcOTOperacionesTarifas(QObject *owner)
    : TfwDataComponent(owner)
{
}

// The key is the pair of centre and operation type, so each centre has at most one price and one
// cost for a type. The order of the two names is also the order in which key values have to be
// given.
void TdcOTOperacionesTarifas::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Tarifas Operaciones");
    params.TableName = QStringLiteral("OTOperacionesTarifas");
    params.PrimaryKeyFields = QStringLiteral("Centro;Tipo");
    params.Stamp = {.At = QStringLiteral("FechaActualizado"), .By = QStringLiteral("Operador")};
}

// Fills just the stamps. Centro and Tipo, both required, are left for the user to choose.
void TdcOTOperacionesTarifas::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    const QDateTime at = masterNow();
    FechaCreado->setValue(at);
    FechaActualizado->setValue(at);
}

void TdcOTOperacionesTarifas::DefineFields()
{
    AddFields({
        {.field = &Centro,
            .name = "Centro",
            .label = "Centro",
            .required = true,
            .emptyIsNull = true,
            .lookup = "TluCentros"},
        {.field = &Tipo,
            .name = "Tipo",
            .label = "Tipo",
            .required = true,
            .code = true,
            .list = &TluOTOperacionesTipos::staticMetaObject},
        {.field = &Precio, .name = "Precio", .label = "Precio"},
        {.field = &Coste, .name = "Coste", .label = "Coste"},
        WorkshopSystemDate(&FechaCreado, "FechaCreado", "Fecha Creado"),
        WorkshopSystemDate(&FechaActualizado, "FechaActualizado", "Fecha Actualizado"),
        WorkshopOperatorField(&Operador),
    });
}

TdcOTTareasTipos::TdcOTTareasTipos(QObject *owner)
    : TfwDataComponent(owner)
{
}

void TdcOTTareasTipos::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("O.T. Tipos de Tarea");
    params.TableName = QStringLiteral("OTTareasTipos");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
}

// Three enumerations stored by position: Grupo 0 is "Productiva" and 1 "Inproductiva"; Facturacion
// 0 bills the customer, 1 the warranty and 2 the workshop itself. Existing rows hold these
// numbers, so new texts belong at the end of a list, not in between.
void TdcOTTareasTipos::DefineFields()
{
    AddFields({
        {.field = &Codigo, .name = "Codigo", .label = "Código"},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción", .width = 35},
        {.field = &Grupo,
            .name = "Grupo",
            .label = "Grupo",
            .width = 12,
            .required = true,
            .items = {QStringLiteral("Productiva"), QStringLiteral("Inproductiva")}},
        {.field = &PedirOT,
            .name = "PedirOT",
            .label = "Pedir Nº OT/OP",
            .width = 12,
            .required = true,
            .items = WorkshopYesNo()},
        {.field = &Facturacion,
            .name = "Facturacion",
            .label = "Facturación a",
            .width = 12,
            .required = true,
            .items = {QStringLiteral("Cliente"), QStringLiteral("Garantia"), QStringLiteral("Interna")}},
    });
    // Last valid positions of the two lists above, 1 for two texts and 2 for three; they have to
    // grow along with the lists.
    WorkshopMaximum(Grupo, 1);
    WorkshopMaximum(Facturacion, 2);
}

void TdcOTTareasTipos::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    // A new task type starts as "Productiva". PedirOT and Facturacion are required too, but get no
    // value here beyond what the base class gives them.
    Grupo->setAsInteger(0);
}

// ---- Lookups

TluOTMarcas::TluOTMarcas(QObject *owner)
    : TfwLookUpOf(
        owner, {.name = "luOTMarcas", .key = "Marca", .list = "Marca", .window = "TkvOT080", .order = "Marca"})
{
}

// Here the key column and the shown columns differ: the row stores Codigo, while the list displays
// the code with its description. The names must match the fields declared in TdcOTCodeTable.
TluOTExpedientesTipos::TluOTExpedientesTipos(QObject *owner)
    : TfwLookUpOf(owner,
        {.name = "luOTExpedientesTipos",
            .key = "Codigo",
            .list = "Codigo;Descripcion",
            .window = "TkvOT087",
            .order = "Codigo"})
{
}

TluOTExpedientesSituacion::TluOTExpedientesSituacion(QObject *owner)
    : TfwLookUpOf(owner,
        {.name = "luOTExpedientesSituacion",
            .key = "Codigo",
            .list = "Codigo;Descripcion",
            .window = "TkvOT089",
            .order = "Codigo"})
{
}

// The description column of this table is called Nombre, not Descripcion as in the other code
// tables, so the shown columns differ accordingly.
TluOTOrdenTipos::TluOTOrdenTipos(QObject *owner)
    : TfwLookUpOf(owner,
        {.name = "luOTOrdenTipos", .key = "Codigo", .list = "Codigo;Nombre", .window = "TkvOT086", .order = "Codigo"})
{
}

TluOTOperacionesTipos::TluOTOperacionesTipos(QObject *owner)
    : TfwLookUpOf(owner,
        {.name = "luOTOperacionesTipos",
            .key = "Codigo",
            .list = "Codigo;Descripcion",
            .window = "TkvOT088",
            .order = "Codigo"})
{
}

TluOTTareasTipos::TluOTTareasTipos(QObject *owner)
    : TfwLookUpOf(owner,
        {.name = "luOTTareasTipos",
            .key = "Codigo",
            .list = "Codigo;Descripcion",
            .window = "TkvOT043",
            .order = "Codigo"})
{
}

// Doesn't build the query: Statement is virtual, and during this constructor a call would not yet
// reach the derived class. PrepareList does it later.
TluOTQueryList::TluOTQueryList(QObject *owner)
    : TfwLookUpList(owner)
{
}

// Must run before OpenList, which uses the query without testing it. It can be called repeatedly:
// the query is built the first time and reused afterwards, while the data set, key and shown
// columns are set again on each call.
void TluOTQueryList::PrepareList()
{
    TfwLookUpList::PrepareList();
    if (!m_query) {
        // Owned by the list through Qt's parent relation, so it is destroyed along with it.
        m_query = new TfwQuery(this);
        // The connection has to be in place before the statement is prepared at the end of this
        // block.
        m_query->SetDBConnection(ReadConnection());
        for (const QString &line : Statement())
            m_query->SQL() << line;
        m_query->Prepare();
    }
    SetListDataSet(m_query);
    SetKeyField(Key());
    SetListField(Shown());
}

// Gives the parameters their current values at each opening, so a changed company or brand takes
// effect without preparing again. The result tells whether there is anything to choose: false for
// an empty list, such as the models of a row without a brand.
bool TluOTQueryList::OpenList()
{
    // Set unconditionally, so each derived Statement has to contain :PARAM_EMPRESA.
    m_query->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(Company());
    // Has to come before the query is opened, or the rows would be those of the previous brand.
    SetParameters();
    ledger::OpenOrRequery(*m_query);
    return !m_query->IsEmpty();
}

TluOTModelos::TluOTModelos(QObject *owner)
    : TluOTQueryList(owner)
{
}

// DISTINCT reduces the files to one entry per model. Because the Modelo field stores an emptied
// text as Null, files without a model fall out through the last condition.
QStringList TluOTModelos::Statement() const
{
    return {QStringLiteral("SELECT DISTINCT Modelo"), QStringLiteral("FROM OTExpedientes"),
        QStringLiteral("WHERE Empresa = :PARAM_EMPRESA AND MARCA = :PARAM_MARCA AND Modelo IS NOT NULL"),
        QStringLiteral("ORDER BY Modelo")};
}

// For the key values ("ABC", "X") the brand is "ABC"; a single value "ABC" gives the same. An
// empty list, or an empty first value, leads to Null, and in SQL a comparison with Null is not
// true for any row.
void TluOTModelos::SetParameters()
{
    // The brand is the first value of the lookup key (the row's Marca).
    const QVariant filter = GetFilterValue();
    // A single value is wrapped into a list of one, so the next line can treat both forms alike.
    const QVariantList items = filter.typeId() == QMetaType::QVariantList ? filter.toList() : QVariantList {filter};
    const QString marca = items.isEmpty() ? QString() : items.first().toString();
    // No brand: a value no file holds, so the list is empty.
    Query()->ParamByName(QStringLiteral("PARAM_MARCA"))->setValue(marca.isEmpty() ? QVariant() : QVariant(marca));
}

TluOTColores::TluOTColores(QObject *owner)
    : TluOTQueryList(owner)
{
}

// Not restricted by brand, so it offers the colours of all the company's files and needs no
// SetParameters of its own. Files whose colour is Null are left out.
QStringList TluOTColores::Statement() const
{
    return {QStringLiteral("SELECT DISTINCT Color"), QStringLiteral("FROM OTExpedientes"),
        QStringLiteral("WHERE Empresa = :PARAM_EMPRESA  AND Color IS NOT NULL"), QStringLiteral("ORDER BY Color")};
}

namespace {

// Builds the one statement that both employee roles use; arg replaces each %1 of a line with the
// table name. "OTAsesores", for example, gives "SELECT OTAsesores.Empleado, RHEmpleados.Alias".
// The table name goes into the text directly because it can't be a parameter; callers here pass
// fixed names. The selected columns must keep matching the Key and Shown of the two lists.
QStringList employeeRoleStatement(const QString &table)
{
    // The condition on RHEmpleados.Estatus also drops rows for which the join finds no employee,
    // since their Estatus is Null. An operator whose employee record is gone is thus not offered,
    // despite the LEFT JOIN.
    return {QStringLiteral("SELECT %1.Empleado, RHEmpleados.Alias").arg(table), QStringLiteral("FROM %1 ").arg(table),
        QStringLiteral("LEFT JOIN RHEmpleados ON (RHEmpleados.Empresa = %1.Empresa AND RHEmpleados.Codigo = "
                       "%1.Empleado)")
            .arg(table),
        QStringLiteral("WHERE %1.Empresa = :PARAM_EMPRESA AND RHEmpleados.Estatus = 0").arg(table),
        QStringLiteral("ORDER BY %1.Empleado").arg(table)};
}

} // namespace

TluOTOperarios::TluOTOperarios(QObject *owner)
    : TluOTQueryList(owner)
{
}

// Leaves Planificar out of the statement, so operators who are not planned in appointments are
// listed as well.
QStringList TluOTOperarios::Statement() const
{
    return employeeRoleStatement(QStringLiteral("OTOperarios"));
}

TluOTAsesores::TluOTAsesores(QObject *owner)
    : TluOTQueryList(owner)
{
}

QStringList TluOTAsesores::Statement() const
{
    return employeeRoleStatement(QStringLiteral("OTAsesores"));
}

} // namespace talvo::workorders
