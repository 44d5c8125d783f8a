/*
 * Defines the workshop's data components (document headers, lines, product loadings, delivery note
 * links and time punches), with their table keys, fields, defaults and calculations, and the
 * lookup list of an order's tasks. Appointments, quotes and orders share the same tables and are
 * told apart by Clase, so SetClass on the header decides the labels, state texts, customer range
 * and navigation that follow. The members that stand for fields are filled by DefineFields, and
 * the calculations work on the loaded record through them. Amounts are Currency values with four
 * decimals, rounded to the document's decimals at the end. The last function rebuilds the
 * per-customer summary view over headers and lines.
 */
#include "workorders/dmOT.h"

#include "workorders/WorkshopFields.h"

#include <QTime>

#include "accounting/LedgerQueries.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFieldTable.h"
#include "framework/data/fwTimeOfDayField.h"
#include "framework/data/fwTransaction.h"
#include "framework/util/fwPriceCalc.h"
#include "framework/util/fwUtilsNumbers.h"
#include "hr/dmPersonal.h"
#include "masterdata/dmAuxiliares.h"
#include "platform/sql/SqlLiteral.h"
#include "sales/dmAlbaranesVentas.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/ViewRegeneration.h"
#include "shell/core/dmUsuarios.h"

namespace talvo::workorders {

namespace {

QDateTime now()
{
    return QDateTime::currentDateTime();
}

// A field typed into a window that opens the text window (long text).
void longText(dataset::Field *field)
{
    FieldAnnexOf(field)->TextEditorButton = true;
}

void dateOnly(dataset::Field *field)
{
    FieldAnnexOf(field)->DateOnly = true;
}

} // namespace

// Moves to the first (0), prior (1), next (2) or last (3) record by asking the navigator for a key
// and then loading that key. The columns in `fixed` are held with "=", and the column `key` is the
// one that moves. With fixed {2} and key "A10", direction 2 asks for values {2, "A10"} with
// operators {"=", ">"}. So `fixed` must follow the order of the primary key, with `key` as its
// last column. Any other direction returns false.
bool NavigateByKeyText(TfwDataComponent &dc, dataset::Field *key, int direction, const QVariantList &fixed)
{
    TfwSQLNavigator *nav = dc.GetNavigator();
    const QList<dataset::Field *> keys = dc.GetKeyFieldList();
    // A closed or empty component has no position, which the null value records; the switch below
    // reads it to choose a starting end.
    const QVariant current = dc.Active() && !dc.IsEmpty() ? key->Value() : QVariant();
    QVariantList values = fixed;
    QVariantList equal;
    for (qsizetype i = 0; i < fixed.size(); ++i)
        equal << QStringLiteral("=");
    QVariantList none = values;
    QVariantList noneOps = equal;
    // First and Last have no value to compare the moving column with. A null value with an empty
    // operator keeps its place, so the lists stay as long as the key.
    none << QVariant();
    noneOps << QString();
    QVariantList around = values;
    around << current;
    QVariantList below = equal;
    below << QStringLiteral("<");
    QVariantList above = equal;
    above << QStringLiteral(">");
    // A key of one column is passed as a plain value and a longer one as a list: with nothing
    // fixed, {"A10"} becomes "A10" and {"<"} becomes "<".
    const auto one = [](const QVariantList &list) { return list.size() == 1 ? list.first() : QVariant(list); };
    bool found = false;
    switch (direction) {
    case 0:
        found = nav->First(keys, one(none), one(noneOps));
        break;
    case 1:
        // With no current record, prior starts from the last one and next, below, from the first,
        // so both buttons work on an empty window.
        found = current.isNull() ? nav->Last(keys, one(none), one(noneOps)) : nav->Prior(keys, one(around), one(below));
        break;
    case 2:
        found = current.isNull() ? nav->First(keys, one(none), one(noneOps)) : nav->Next(keys, one(around), one(above));
        break;
    case 3:
        found = nav->Last(keys, one(none), one(noneOps));
        break;
    default:
        return false;
    }
    // The key is loaded only after a successful search. At either end of the records this returns
    // false and this function does not replace the loaded record.
    return found && dc.SelectByPK(nav->KeyValues());
}

// Gives the employee's alias, or an empty string for code 0, which does not touch the query. The
// query object is made for the first nonzero code and kept in the caller's pointer, so a grid that
// calls this for each row creates it once. The pointer must be null before the first call, and the
// object takes the connection and company that `dc` has at that moment.
QString WorkshopEmployeeAlias(hr::TqpGetEmpleaoAlias *&alias, TfwDataComponent &dc, int employee)
{
    if (employee == 0)
        return QString();
    if (!alias)
        alias = new hr::TqpGetEmpleaoAlias(&dc, dc.Connection(), dc.Company());
    return alias->GetAlias(employee);
}

// The texts stand in the order of the class numbers, since fields of this kind show the text at
// the position of the stored value. Reordering them would relabel the existing records; a new
// class needs its text in the matching place.
QStringList OTClaseTexts()
{
    return {QStringLiteral("OT Cita"), QStringLiteral("OT Presupuesto"), QStringLiteral("OT")};
}

// The same state number reads differently in each class: 1 is "Procesada" for an appointment,
// "Histórico" for a quote and "Cerrada" for an order. Code that compares Estado therefore has to
// know Clase as well. An unknown class gets an empty list, not an error.
QStringList OTEstadoTexts(int clase)
{
    switch (clase) {
    case otcCita:
        return {QStringLiteral("Pendiente"), QStringLiteral("Procesada"), QStringLiteral("Anulada")};
    case otcPresupuesto:
        return {QStringLiteral("Edición"), QStringLiteral("Histórico")};
    case otcOrden:
        return {QStringLiteral("Abierta"), QStringLiteral("Cerrada"), QStringLiteral("Histórico")};
    default:
        return {};
    }
}

QStringList OTEntregadoTexts()
{
    return {QStringLiteral("Pendiente"), QStringLiteral("En Depósito"), QStringLiteral("En Curso"),
        QStringLiteral("Listo"), QStringLiteral("Entregado")};
}

// Packs a time of day as HHMM: 14:35 gives 1435 and 09:05 gives 905, with the seconds dropped. The
// values sort correctly, but subtracting them gives no duration: 1000 less 955 is 45, though only
// five minutes lie between.
int HourValueOf(const QTime &at)
{
    return at.hour() * 100 + at.minute();
}

// ---- TdcOTOrdenCab

TdcOTOrdenCab::TdcOTOrdenCab(QObject *owner)
    : TfwDataComponent(owner)
{
}

void TdcOTOrdenCab::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("O.T. Cabeceras");
    params.TableName = QStringLiteral("OTOrdenCab");
    // Numero is unique within a class only, so an appointment and an order may carry the same
    // number. A lookup by number alone is ambiguous; it needs both columns.
    params.PrimaryKeyFields = QStringLiteral("Clase;Numero");
    params.Stamp = {.At = QStringLiteral("FechaActualizado"), .By = QStringLiteral("Operador")};
    AuditFields = QStringLiteral("Matricula;VenCliente");
}

// Builds the field list from the company's settings, because several labels (the file's
// identifier, its type, situation and counter) and the discount format are chosen per company.
// AddFields fills the member pointers, so everything that touches a field, from the calculated
// notice to the date, hour and maximum settings, has to come after it.
void TdcOTOrdenCab::DefineFields()
{
    const TCompanySettings settings = CompanySettings(*this);
    // The reference points into `settings`, which must therefore stay in scope while the fields
    // are being defined.
    const TkvRegistroEmpresa &company = *settings;
    const QString situation = WorkshopLabelSituation(company);
    const QStringList regimenIVA = {QStringLiteral("Normal"), QStringLiteral("Con Recargo"), QStringLiteral("Exento"),
        QStringLiteral("Especial"), QStringLiteral("Intracomunitario"), QStringLiteral("Exportación"),
        QStringLiteral("Inv. Sujeto Pasivo"), QStringLiteral("Criterio de Caja"), QStringLiteral("Agencias de Viaje")};
    const QStringList tipoFra = {QStringLiteral("Albaran-Factura"), QStringLiteral("Diaria"), QStringLiteral("Semanal"),
        QStringLiteral("Quinzenal"), QStringLiteral("Mensual"), QStringLiteral("Trimestral")};
    const QStringList tipoNIF = {QString(), QStringLiteral("NIF"), QStringLiteral("NIF-IVA (Intracomunitario)"),
        QStringLiteral("Pasaporte"), QStringLiteral("Doc. Oficial Identif. País Residencia"),
        QStringLiteral("Cert. Residencia Fiscal"), QStringLiteral("Otro"), QStringLiteral("No Censado")};
    // The list begins with an empty text, so the letters start at position 1: A is 1 and Z is 26,
    // 27 entries in all.
    QStringList series = {QString()};
    for (char c = 'A'; c <= 'Z'; ++c)
        series << QString(QLatin1Char(c));
    const auto never = TfwEditRestriction::Never;
    AddFields({
        {.field = &Clase,
            .name = "Clase",
            .label = "Clase",
            .width = 3,
            .required = true,
            .items = OTClaseTexts(),
            .left = true,
            .edit = never},
        {.field = &Numero, .name = "Numero", .label = "Número OT", .width = 10, .required = true, .code = true},
        {.field = &Serie, .name = "Serie", .label = "Serie", .width = 3, .required = true, .items = series},
        {.field = &Fecha, .name = "Fecha", .label = "Fecha OT", .required = true},
        {.field = &Hora, .name = "Hora", .label = "Hora", .required = true},
        {.field = &Estado, .name = "Estado", .label = "Estado", .required = true, .edit = never},
        {.field = &Entregado,
            .name = "Entregado",
            .label = "Fase",
            .required = true,
            .items = OTEntregadoTexts(),
            .edit = never},
        {.field = &Conforme, .name = "Conforme", .label = "Conforme", .items = WorkshopYesNo()},
        {.field = &Centro,
            .name = "Centro",
            .label = "Centro",
            .required = true,
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluCentros"},
        {.field = &TipoOT,
            .name = "TipoOT",
            .label = "Tipo OT",
            .required = true,
            .list = &TluOTOrdenTipos::staticMetaObject},
        {.field = &Expediente,
            .name = "Expediente",
            .label = WorkshopLabelIdentifier(company),
            .code = true,
            .emptyIsNull = true,
            .window = "TkvOT020"},
        {.field = &TipoExpediente,
            .name = "TipoExpediente",
            .label = WorkshopLabelType(company),
            .code = true,
            .emptyIsNull = true,
            .list = &TluOTExpedientesTipos::staticMetaObject},
        {.field = &SituacionExpedienteInicio,
            .name = "SituacionExpedienteInicio",
            .label = situation + QStringLiteral(" Inicio O.T."),
            .emptyIsNull = true,
            .list = &TluOTExpedientesSituacion::staticMetaObject},
        {.field = &SituacionExpedienteFinal,
            .name = "SituacionExpedienteFinal",
            .label = situation + QStringLiteral(" Final O.T."),
            .emptyIsNull = true,
            .list = &TluOTExpedientesSituacion::staticMetaObject},
        {.field = &Matricula,
            .name = "Matricula",
            .label = WorkshopLabelSecondIdentifier(company),
            .code = true,
            .emptyIsNull = true},
        {.field = &Marca,
            .name = "Marca",
            .label = "Marca",
            .code = true,
            .emptyIsNull = true,
            .list = &TluOTMarcas::staticMetaObject},
        {.field = &CodigoModelo,
            .name = "CodigoModelo",
            .label = "Código Modelo",
            .code = true,
            .emptyIsNull = true,
            .hidden = true},
        {.field = &Modelo,
            .name = "Modelo",
            .label = "Modelo",
            .code = true,
            .emptyIsNull = true,
            .list = &TluOTModelos::staticMetaObject,
            .keyFields = "Marca"},
        {.field = &Version, .name = "Version", .label = "Versión"},
        {.field = &Color,
            .name = "Color",
            .label = "Color",
            .code = true,
            .emptyIsNull = true,
            .list = &TluOTColores::staticMetaObject},
        {.field = &Descripcion, .name = "Descripcion", .label = WorkshopLabelDescription(company), .width = 30},
        {.field = &FechaFinGarantia, .name = "FechaFinGarantia", .label = "Fecha Fin Garantia"},
        {.field = &EnGarantia, .name = "EnGarantia", .label = "En Garantia", .items = WorkshopYesNo()},
        {.field = &NivelUrgencia, .name = "NivelUrgencia", .label = "Nivel Úrgencia"},
        {.field = &FechaPrevista, .name = "FechaPrevista", .label = "Fecha Prevista"},
        {.field = &HoraPrevista, .name = "HoraPrevista", .label = "Hora Prevista"},
        {.field = &FechaEntrega, .name = "FechaEntrega", .label = "Fecha Entrega"},
        {.field = &HoraEntrega, .name = "HoraEntrega", .label = "Hora Entrega"},
        {.field = &OTDestino, .name = "OTDestino", .label = "Nº OT Destino"},
        {.field = &OTPrevista, .name = "OTPrevista", .label = "Nº Cita"},
        {.field = &OTPresupuesto, .name = "OTPresupuesto", .label = "Nº Presupuesto"},
        WorkshopSystemDate(&FechaImpresion, "FechaImpresion", "Fecha 1ª Impresión"),
        {.field = &SiniestroCia, .name = "SiniestroCia", .label = "Compañia Siniestro"},
        {.field = &SiniestroExpediente, .name = "SiniestroExpediente", .label = "Expediente Siniestro"},
        {.field = &SiniestroComentario, .name = "SiniestroComentario", .label = "Comentario Siniestro"},
        {.field = &OperarioAsignado, .name = "OperarioAsignado", .label = "Operario Asignado"},
        {.field = &RequerimientosCliente,
            .name = "RequerimientosCliente",
            .label = "Requerimientos Cliente",
            .width = 30},
        {.field = &TrabajosRealizados, .name = "TrabajosRealizados", .label = "Trabajos Realizados", .width = 30},
        {.field = &TrabajosPendientes, .name = "TrabajosPendientes", .label = "Trabajos Pendientes", .width = 30},
        {.field = &KM, .name = "KM", .label = WorkshopLabelCounter(company), .format = QStringLiteral("#,###")},
        {.field = &NivelDeposito,
            .name = "NivelDeposito",
            .label = "Nivel Deposito",
            .format = QStringLiteral("##0%;;")},
        {.field = &ClienteGarantia, .name = "ClienteGarantia", .label = "Cód. Cliente Garantía", .window = "TkvVE010"},
        {.field = &ProveedorGarantia,
            .name = "ProveedorGarantia",
            .label = "Cód. Proveedor Garantía",
            .window = "TkvPV010"},
        {.field = &CodigoClienteInterno,
            .name = "CodigoClienteInterno",
            .label = "Cód. Cliente Interno",
            .window = "TkvVE010"},
        {.field = &PrecioManodeObraGarantia,
            .name = "PrecioManodeObraGarantia",
            .label = "Precio Mano de Obra Garantía"},
        {.field = &VenCliente, .name = "VenCliente", .label = "Código Cliente", .window = "TkvVE010"},
        {.field = &VenNombre, .name = "VenNombre", .label = "Nombre Cliente", .width = 30},
        {.field = &VenDirec1, .name = "VenDirec1", .label = "Dirección Fiscal", .width = 30},
        {.field = &VenDirec2, .name = "VenDirec2", .label = "Dirección Fiscal (cont.)", .width = 30},
        {.field = &VenPoblacion, .name = "VenPoblacion", .label = "Población", .width = 20},
        {.field = &VenCPostal, .name = "VenCPostal", .label = "C. Postal", .width = 5, .window = "TkvGN039B"},
        {.field = &VenEstado, .name = "VenEstado", .label = "Provincia", .code = true, .emptyIsNull = true},
        {.field = &VenPais,
            .name = "VenPais",
            .label = "País",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluPaises"},
        {.field = &VenResponsable, .name = "VenResponsable", .label = "Responsable", .width = 30},
        {.field = &VenTelefono, .name = "VenTelefono", .label = "Teléfono"},
        {.field = &TipoNIF, .name = "TipoNIF", .label = "Tipo Identificación Fiscal", .width = 12, .items = tipoNIF},
        {.field = &NIF, .name = "NIF", .label = "NIF"},
        {.field = &EMail, .name = "EMail", .label = "EMail"},
        {.field = &SuReferencia, .name = "SuReferencia", .label = "Su Referencia"},
        {.field = &Proyecto,
            .name = "Proyecto",
            .label = "Proyecto",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluProyectos",
            .keyFields = "VenCliente",
            .window = "TkvPY010"},
        {.field = &FraCliente, .name = "FraCliente", .label = "Facturar al Cliente", .window = "TkvVE010"},
        {.field = &TraCodigo,
            .name = "TraCodigo",
            .label = "Cód. Dirección Trabajo",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluClientesDirEnvio",
            .keyFields = "VenCliente"},
        {.field = &TraNombre, .name = "TraNombre", .label = "Nombre Dirección Trabajo", .width = 30},
        {.field = &TraDirec1, .name = "TraDirec1", .label = "Dirección Trabajo", .width = 30},
        {.field = &TraDirec2, .name = "TraDirec2", .label = "Dirección Trabajo (cont.)", .width = 30},
        {.field = &TraPoblacion, .name = "TraPoblacion", .label = "Poblacion Dirección Trabajo", .width = 20},
        {.field = &TraCPostal,
            .name = "TraCPostal",
            .label = "C. Postal Dirección Trabajo",
            .width = 5,
            .window = "TkvGN039B"},
        {.field = &TraEstado,
            .name = "TraEstado",
            .label = "Provincia Dirección Trabajo",
            .code = true,
            .emptyIsNull = true},
        {.field = &TraPais,
            .name = "TraPais",
            .label = "País Dirección Trabajo",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluPaises"},
        {.field = &TraResponsable, .name = "TraResponsable", .label = "Responsable Dirección Trabajo", .width = 30},
        {.field = &TraTelefono, .name = "TraTelefono", .label = "Teléfono Dirección Trabajo"},
        {.field = &FormaPago,
            .name = "FormaPago",
            .label = "Forma Pago",
            .required = true,
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluFormasPago"},
        {.field = &CtaPago,
            .name = "CtaPago",
            .label = "Cód. Domiciliación",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluClientesCtaPago",
            .keyFields = "VenCliente"},
        {.field = &RegimenIVA, .name = "RegimenIVA", .label = "Régimen IVA", .items = regimenIVA},
        {.field = &Tarifa,
            .name = "Tarifa",
            .label = "Tarifa",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluTarifas"},
        {.field = &DtoCliente,
            .name = "DtoCliente",
            .label = "% Dto. Cliente",
            .format = company.FmtDtos,
            .hidden = true},
        {.field = &GrupoContable,
            .name = "GrupoContable",
            .label = "Grupo Contable",
            .required = true,
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluGruposContablesNegocio"},
        {.field = &GrupoContableExpediente,
            .name = "GrupoContableExpediente",
            .label = "Grupo Contable Expediente",
            .required = true,
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluGruposContablesProductos"},
        {.field = &TipoFra, .name = "TipoFra", .label = "Tipo Fra.", .items = tipoFra},
        {.field = &AgrupaAlbaranes,
            .name = "AgrupaAlbaranes",
            .label = "Agrupa Albaranes",
            .items = {QStringLiteral("Si"), QStringLiteral("No"), QStringLiteral("por Dirección Envio")}},
        {.field = &Asesor, .name = "Asesor", .label = "Asesor", .list = &TluOTAsesores::staticMetaObject},
        {.field = &Zona, .name = "Zona", .label = "Zona", .code = true, .emptyIsNull = true, .lookup = "TluZonas"},
        {.field = &Almacen,
            .name = "Almacen",
            .label = "Almacen",
            .required = true,
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluAlmacenes"},
        {.field = &Moneda,
            .name = "Moneda",
            .label = "Moneda",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluMonedas"},
        {.field = &Cotizacion, .name = "Cotizacion", .label = "Cotización", .required = true, .edit = never},
        {.field = &MonedaDecimales, .name = "MonedaDecimales", .label = "Moneda Decimales", .edit = never},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario", .width = 30},
        WorkshopSystemDate(&FechaCreado, "FechaCreado", "Fecha Creado"),
        WorkshopSystemDate(&FechaActualizado, "FechaActualizado", "Fecha Actualizado"),
        WorkshopOperatorField(&Operador),
        {.field = &LibreClave1,
            .name = "LibreClave1",
            .label = "Libre Clave 1",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluCTC_Cliente1"},
        {.field = &LibreClave2,
            .name = "LibreClave2",
            .label = "Libre Clave 2",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluCTC_Cliente2"},
        {.field = &LibreTexto1, .name = "LibreTexto1", .label = "Libre Texto 1"},
        {.field = &LibreTexto2, .name = "LibreTexto2", .label = "Libre Texto 2"},
        {.field = &LibreFecha1, .name = "LibreFecha1", .label = "Libre Fecha 1"},
        {.field = &LibreEntero1, .name = "LibreEntero1", .label = "Libre Entero 1"},
        {.field = &LibreNumerico1, .name = "LibreNumerico1", .label = "Libre Numérico 1"},
    });
    // A calculated field has no column in OTOrdenCab. DataCalcFields fills it from EnGarantia for
    // each record.
    CALMensajeAviso = AddCalcField(QStringLiteral("CALMensajeAviso"), dataset::FieldType::String, 100);
    CALMensajeAviso->setDisplayLabel(QStringLiteral("Mensaje En Garantia"));
    // These three small integers hold HHMM values such as 1435, the form that HourValueOf
    // produces, and would otherwise be shown and typed as bare numbers.
    for (TfwSmallintField *hour : {Hora, HoraPrevista, HoraEntrega})
        MakeHHMMField(*hour);
    // The hour has a field of its own, so these dates are treated without a time part. The casts
    // give the braced list a single element type, which the loop needs.
    for (dataset::Field *f : {static_cast<dataset::Field *>(Fecha), static_cast<dataset::Field *>(FechaPrevista),
             static_cast<dataset::Field *>(FechaEntrega)})
        dateOnly(f);
    for (dataset::Field *f :
        {SiniestroComentario, RequerimientosCliente, TrabajosRealizados, TrabajosPendientes, Comentario})
        longText(f);
    // The deposit level is a percentage, shown with its sign by the field's format, so 100 is the
    // highest value accepted.
    WorkshopMaximum(NivelDeposito, 100);
    // Until SetClass the component works as class 0 without state texts.
}

// Switches the component to one class of document: the window opened from the number and the
// customer, the number's label, the customer codes accepted and the state texts. Call it once the
// fields exist and before adding or navigating records, because DataNewRecord writes ActiveClass
// into Clase and NavigateRecord stays within it. Called before DefineFields it records the class
// and nothing else, so the labels and texts need a second call.
void TdcOTOrdenCab::SetClass(int clase)
{
    ActiveClass = quint8(clase);
    if (!Numero)
        return;
    TfwFieldAnnex *numero = FieldAnnexOf(Numero);
    TfwFieldAnnex *cliente = FieldAnnexOf(VenCliente);
    switch (clase) {
    case otcCita:
    case otcPresupuesto:
        numero->EditModule = clase == otcCita ? QStringLiteral("TkvOT005") : QStringLiteral("TkvOT015");
        Numero->setDisplayLabel(
            clase == otcCita ? QStringLiteral("Número Cita (OT)") : QStringLiteral("Número Presupuesto (OT)"));
        // Prospects carry negative codes, and the second section of the format puts those in
        // parentheses: -15 is shown as (15), while customer 15 stays 15.
        VenCliente->setDisplayFormat(QStringLiteral("#;(#);"));
        // Both limits at zero are the signal by which Validate skips the range test. It does not
        // mean that 0 is the only code accepted.
        VenClienteMinValue = 0;
        VenClienteMaxValue = 0;
        cliente->EditModule = QStringLiteral("TkvCRM010");
        break;
    case otcOrden:
        numero->EditModule = QStringLiteral("TkvOT001");
        Numero->setDisplayLabel(QStringLiteral("Número OT"));
        FieldAnnexOf(OTPresupuesto)->EditModule = QStringLiteral("TkvOT016");
        // Every setting made for appointments and quotes is set again here, since one component
        // may be switched from class to class and would otherwise keep the parentheses and the
        // open range.
        VenCliente->setDisplayFormat(QString());
        VenClienteMinValue = 0;
        // The upper limit is the largest 32-bit signed integer, so in effect the range rejects
        // negative codes: an order needs a customer and not a prospect.
        VenClienteMaxValue = 2147483647;
        cliente->EditModule = QStringLiteral("TkvVE010");
        break;
    default:
        break;
    }
    // The state's texts, cleared and made again: shown in grids and read by
    // the filters typed for the column.
    const QStringList states = OTEstadoTexts(clase);
    // The field's own enum text and the item list in its annex are two copies of the same texts
    // and have to change together. For an unknown class both become empty.
    Estado->SetEnumText(MakeEnumText(states));
    FieldAnnexOf(Estado)->GetEnumItems() = states;
}

// Checks the customer code against the range that SetClass chose. In an order, -15 raises an error
// on VenCliente; in a quote the same code is accepted. A null customer passes in each class, so
// this is no test that a customer was entered.
void TdcOTOrdenCab::Validate()
{
    // A range of 0..0 accepts every code (prospects are negative).
    if (VenClienteMinValue == 0 && VenClienteMaxValue == 0)
        return;
    if (!VenCliente->IsNull()) {
        const qint64 v = VenCliente->AsInteger();
        if (v < VenClienteMinValue || v > VenClienteMaxValue)
            RaiseFieldError(VenCliente, QStringLiteral("Valor Incorrecto"));
    }
}

void TdcOTOrdenCab::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    // The clock is read once for all the fields below. Separate readings around midnight could
    // pair one day's date with the next day's hour.
    const QDateTime at = now();
    // The class is part of the primary key and cannot be edited by the user, so a wrong
    // ActiveClass here would file the document among another class's.
    Clase->setAsInteger(ActiveClass);
    // Date and hour are stored apart: a document made at 14:35 gets the date at midnight in Fecha
    // and 1435 in Hora.
    Fecha->setValue(QDateTime(at.date(), QTime(0, 0)));
    Hora->setAsInteger(HourValueOf(at.time()));
    FechaCreado->setValue(at);
    FechaActualizado->setValue(at);
    Conforme->setAsInteger(1);
    // The summary view multiplies amounts by Cotizacion, so 1 leaves them unchanged for a document
    // in the company's own currency, while 0 would wipe them out.
    Cotizacion->setAsFloat(1.0);
    // State 0 is the first text of each class: "Pendiente", "Edición" or "Abierta".
    Estado->setAsInteger(0);
    // CalculateAmounts on the lines rounds to this number of decimals. It is copied into the
    // document, so a later change of the company's setting does not alter how existing documents
    // round.
    MonedaDecimales->setAsInteger(CompanySettings(*this)->Decimales);
    Entregado->setAsInteger(0);
}

// Collects the notices for the record and joins them with " - ", so a further notice needs just
// another entry in the list. A record without warranty gets an empty text, which also replaces
// what the previous record showed.
void TdcOTOrdenCab::DataCalcFields()
{
    QStringList notices;
    if (EnGarantia->AsInteger() == 1)
        notices << QStringLiteral("EN GARANTIA");
    CALMensajeAviso->setValue(notices.join(QStringLiteral(" - ")));
}

// Passes the active class as the fixed first key column, so moving past the last order ends there
// and does not run on into another class.
bool TdcOTOrdenCab::NavigateRecord(int direction)
{
    return NavigateByKeyText(*this, Numero, direction, {int(ActiveClass)});
}

// ---- TdcOTOrdenLin

TdcOTOrdenLin::TdcOTOrdenLin(QObject *owner)
    : TfwDataComponent(owner)
{
}

TdcOTOrdenLin::~TdcOTOrdenLin() = default;

void TdcOTOrdenLin::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("O.T. Líneas");
    params.TableName = QStringLiteral("OTOrdenLin");
    // Linea counts within TipoLinea, so operation 1 and product 1 of the same document are two
    // different records. Finding a line takes all four columns.
    params.PrimaryKeyFields = QStringLiteral("Clase;Numero;TipoLinea;Linea");
    AuditFields = QStringLiteral("TipoLinea;Codigo;Descripcion");
}

// Takes the number formats and the titles and masks of the four attributes from the company's
// settings; those arrays are read at positions 1 to 4, not from 0. The identifying columns and the
// calculated amounts are closed to the user and are written by code. The four loaded and pending
// quantities are built by hand after AddFields because they need the framework's own field class.
void TdcOTOrdenLin::DefineFields()
{
    const TCompanySettings settings = CompanySettings(*this);
    const TkvRegistroEmpresa &company = *settings;
    const auto never = TfwEditRestriction::Never;
    AddFields({
        {.field = &Clase,
            .name = "Clase",
            .label = "Clase",
            .width = 3,
            .required = true,
            .items = OTClaseTexts(),
            .edit = never},
        {.field = &Numero,
            .name = "Numero",
            .label = "Número OT",
            .width = 10,
            .required = true,
            .code = true,
            .edit = never},
        {.field = &TipoLinea,
            .name = "TipoLinea",
            .label = "Tipo Línea",
            .required = true,
            .items = {QStringLiteral("Operación"), QStringLiteral("Producto")}},
        {.field = &Linea, .name = "Linea", .label = "Línea", .required = true, .edit = never},
        {.field = &Tarea, .name = "Tarea", .label = "Nº Tarea"},
        {.field = &Codigo, .name = "Codigo", .label = "Código", .width = 10, .code = true, .emptyIsNull = true},
        {.field = &TipoOperacion,
            .name = "TipoOperacion",
            .label = "Tipo Operación",
            .width = 10,
            .code = true,
            .emptyIsNull = true,
            .list = &TluOTOperacionesTipos::staticMetaObject},
        {.field = &TipoTarea,
            .name = "TipoTarea",
            .label = "Tipo Tarea",
            .width = 10,
            .code = true,
            .emptyIsNull = true,
            .list = &TluOTTareasTipos::staticMetaObject},
        {.field = &Facturacion,
            .name = "Facturacion",
            .label = "Facturación a",
            .width = 12,
            .required = true,
            .items = {QStringLiteral("Cliente"), QStringLiteral("Garantia"), QStringLiteral("Interna")}},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción", .width = 30},
        {.field = &Atributo1,
            .name = "Atributo1",
            .label = company.ProAtributoTitulo[1],
            .code = true,
            .emptyIsNull = true,
            .mask = company.ProAtributoMascara[1]},
        {.field = &Atributo2,
            .name = "Atributo2",
            .label = company.ProAtributoTitulo[2],
            .code = true,
            .emptyIsNull = true,
            .mask = company.ProAtributoMascara[2]},
        {.field = &Atributo3,
            .name = "Atributo3",
            .label = company.ProAtributoTitulo[3],
            .code = true,
            .emptyIsNull = true,
            .mask = company.ProAtributoMascara[3]},
        {.field = &Atributo4,
            .name = "Atributo4",
            .label = company.ProAtributoTitulo[4],
            .code = true,
            .emptyIsNull = true,
            .mask = company.ProAtributoMascara[4]},
        {.field = &UnidadMedida,
            .name = "UnidadMedida",
            .label = "Unidad Medida",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluProductosUnidadesMed",
            .keyFields = "Codigo"},
        {.field = &Almacen,
            .name = "Almacen",
            .label = "Almacén",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluAlmacenes"},
        {.field = &TipoIVA,
            .name = "TipoIVA",
            .label = "Tipo IVA",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluTiposIVA"},
        {.field = &GrupoContable,
            .name = "GrupoContable",
            .label = "Grupo Contable",
            .required = true,
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluGruposContablesProductos"},
        {.field = &Unidades, .name = "Unidades", .label = "Unidades", .width = 6, .format = company.FmtCantidad},
        {.field = &Cantidad, .name = "Cantidad", .label = "Cantidad", .width = 6, .format = company.FmtCantidad},
        {.field = &UnidadesACargar,
            .name = "UnidadesACargar",
            .label = "Unidades a Cargar",
            .width = 6,
            .format = company.FmtCantidad},
        {.field = &CantidadACargar,
            .name = "CantidadACargar",
            .label = "Cantidad a Cargar",
            .width = 6,
            .format = company.FmtCantidad},
        {.field = &CantAFacturar,
            .name = "CantAFacturar",
            .label = "Cant. a Facturar",
            .width = 6,
            .format = company.FmtCantidad},
        {.field = &ClienteAFacturar,
            .name = "ClienteAFacturar",
            .label = "Cliente a Facturar",
            .emptyIsNull = true,
            .window = "TkvVE010",
            .format = QStringLiteral("#,###")},
        {.field = &PrecioVenta, .name = "PrecioVenta", .label = "Precio Venta", .format = company.FmtPrecioVenta},
        {.field = &DtoLinea1, .name = "DtoLinea1", .label = "% Dto. Lin. 1", .width = 4, .format = company.FmtDtos},
        {.field = &DtoLinea2, .name = "DtoLinea2", .label = "% Dto. Lin. 2", .width = 4, .format = company.FmtDtos},
        {.field = &DtoCantidad,
            .name = "DtoCantidad",
            .label = "% Dto Cantidad",
            .width = 4,
            .format = company.FmtDtos},
        {.field = &DtoCliente, .name = "DtoCliente", .label = "% Dto Cliente", .width = 4, .format = company.FmtDtos},
        {.field = &PrecioCosteDL,
            .name = "PrecioCosteDL",
            .label = "Precio Coste",
            .edit = never,
            .format = company.FmtPrecioCoste},
        {.field = &PrecioCosteManualDL,
            .name = "PrecioCosteManualDL",
            .label = "Precio Coste (Manual)",
            .format = company.FmtPrecioCoste},
        {.field = &Importe, .name = "Importe", .label = "Importe", .edit = never, .format = company.FmtMoneda},
        {.field = &ImporteCoste,
            .name = "ImporteCoste",
            .label = "Importe Coste",
            .edit = never,
            .format = company.FmtMoneda},
        {.field = &IVA, .name = "IVA", .label = "IVA", .edit = never, .format = company.FmtPorcImptos},
        {.field = &RE, .name = "RE", .label = "RE", .edit = never, .format = company.FmtPorcImptos},
        {.field = &IPV, .name = "IPV", .label = "IPV", .edit = never, .format = company.FmtPorcImptos},
        {.field = &CantPorUnidadMedida,
            .name = "CantPorUnidadMedida",
            .label = "Cant. por Und. Medida",
            .edit = never,
            .format = company.FmtCantidad,
            .hidden = true},
        {.field = &CantPorEnvase, .name = "CantPorEnvase", .label = "Cant. por Envase"},
        {.field = &FechaInicioOperacion, .name = "FechaInicioOperacion", .label = "Fecha Inicio Operación"},
        {.field = &FechaFinOperacion, .name = "FechaFinOperacion", .label = "Fecha Fin Operación"},
        {.field = &Operario, .name = "Operario", .label = "Cód. Operario", .list = &TluOTOperarios::staticMetaObject},
        {.field = &PresupuestoCompra, .name = "PresupuestoCompra", .label = "Presupuesto Compra"},
        {.field = &PedidoCompra, .name = "PedidoCompra", .label = "Pedido de Compra"},
        {.field = &AlbaranVenta, .name = "AlbaranVenta", .label = "Albarán Venta", .edit = never},
        {.field = &AlbaranVentaLin, .name = "AlbaranVentaLin", .label = "Albarán Venta Lin.", .edit = never},
        {.field = &DimVariantes, .name = "DimVariantes", .label = "Dimensiones Variantes", .edit = never},
        {.field = &LibreClave1, .name = "LibreClave1", .label = "Libre Clave 1"},
        {.field = &LibreClave2, .name = "LibreClave2", .label = "Libre Clave 2"},
        {.field = &LibreTexto1, .name = "LibreTexto1", .label = "Libre Texto 1"},
        {.field = &LibreNumerico1, .name = "LibreNumerico1", .label = "Libre Numérico 1"},
        {.field = &LibreEntero1, .name = "LibreEntero1", .label = "Libre Entero 1"},
        {.field = &LibreFecha1, .name = "LibreFecha1", .label = "Libre Fecha 1"},
        {.field = &FechaCreado, .name = "FechaCreado", .label = "Fecha Creado"},
        {.field = &FechaActualizado, .name = "FechaActualizado", .label = "Fecha Actualizado"},
        {.field = &Operador, .name = "Operador", .label = "Operador"},
    });
    // Framework fields: the loaded columns carry the button of the line's
    // loadings.
    const auto calculatedQuantity = [&](const char *name, const char *label) {
        auto *f = new TfwBCDField(FieldOwner());
        f->setFieldName(QLatin1String(name));
        // Marks the field as calculated, so that it is not looked for as a column of OTOrdenLin
        // when the lines are read or saved.
        f->setKind(dataset::FieldKind::Calculated);
        f->setDataSet(DataSet());
        f->setDisplayLabel(QString::fromUtf8(label));
        f->setDisplayFormat(company.FmtCantidad);
        f->setDisplayWidth(8);
        return f;
    };
    CALUnidadesCargadas = calculatedQuantity("CALUnidadesCargadas", "Unidades Cargadas");
    CALUnidadesPendientes = calculatedQuantity("CALUnidadesPendientes", "Unidades Pendientes");
    CALCantCargada = calculatedQuantity("CALCantCargada", "Cant. Cargada");
    CALCantPendiente = calculatedQuantity("CALCantPendiente", "Cant. Pendiente");
    CALNombreOperario = AddCalcField(QStringLiteral("CALNombreOperario"), dataset::FieldType::String, 50);
    CALNombreOperario->setDisplayLabel(QStringLiteral("Nombre Operario"));
    CALNombreOperario->setDisplayWidth(30);
    longText(Descripcion);
    // Facturacion is the position in its list of three texts: 0 customer, 1 warranty, 2 internal.
    // A fourth text would need this limit raised with it.
    WorkshopMaximum(Facturacion, 2);
    WorkshopMaximum(DimVariantes, 3);
}

void TdcOTOrdenLin::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    // One unit per package is the neutral value: a factor of 0 would turn any product or division
    // by it into nonsense.
    CantPorEnvase->setAsFloat(1.0);
    DimVariantes->setAsInteger(0);
}

// Runs for each line shown. m_alias keeps the employee query between rows, and a line without a
// worker (code 0) gets an empty name without a query.
void TdcOTOrdenLin::DataCalcFields()
{
    CALNombreOperario->setValue(WorkshopEmployeeAlias(m_alias, *this, Operario->AsInteger()));
}

// Works out Importe and ImporteCoste from the line's prices and quantities. At 12.50 with 3 to
// invoice the gross is 37.50, and a first discount of 10% leaves 33.75. With costs of 4.20 and
// 0.30 and a Cantidad of 4, the cost is 18.00. It has to be called again after a change to any of
// these fields. Without a header the decimals are unknown, and both amounts keep their old values.
void TdcOTOrdenLin::CalculateAmounts(const TdcOTOrdenCab *header)
{
    if (!header)
        return;
    const int decimals = header->MonedaDecimales->AsInteger();
    // The sale uses the quantity to invoice, while the cost below uses the whole quantity. A line
    // with 4 units used and 3 charged thus bears the cost of all 4.
    const Currency gross = PrecioVenta->AsCurrency().mulRoundEven(CantAFacturar->AsCurrency().toDouble());
    Importe->setAsCurrency(ApplyDiscountChainRounded(decimals,
        {DtoLinea1->AsCurrency(), DtoLinea2->AsCurrency(), DtoCantidad->AsCurrency(), DtoCliente->AsCurrency()}, gross,
        Currency()));
    // The automatic and the manual cost add up; the manual one does not replace the other.
    const Currency cost = PrecioCosteDL->AsCurrency() + PrecioCosteManualDL->AsCurrency();
    // The product is rounded half to even at four decimals first and to the document's decimals
    // afterwards, as the last step, so the unit cost itself is not rounded early.
    ImporteCoste->setAsCurrency(RoundCurrency(decimals, cost.mulRoundEven(Cantidad->AsCurrency().toDouble())));
}

// Copies the rates of the line's VAT type into the line. The surcharge RE is added only when the
// header's regime is 1, "Con Recargo"; without a header the line gets IVA and no RE. `types` is
// used as a lookup cursor, so the caller finds it on another record afterwards.
void TdcOTOrdenLin::SetVatRates(const TdcOTOrdenCab *header, TdcTiposIVA *types)
{
    // Both rates are cleared before the lookup, so a blank or unknown type leaves zeros and not
    // the rates of the type the line had before.
    IVA->setAsCurrency(Currency());
    RE->setAsCurrency(Currency());
    const QString type = TipoIVA->AsString().trimmed();
    if (type.isEmpty() || !types->SelectByPK(type))
        return;
    IVA->setAsCurrency(types->DataSet()->FieldByName(QStringLiteral("IVA"))->AsCurrency());
    if (header && header->RegimenIVA->AsInteger() == 1)
        RE->setAsCurrency(types->DataSet()->FieldByName(QStringLiteral("RE"))->AsCurrency());
}

// Converts the line's quantity into stock units. Without a unit of measure the quantity already is
// one. With a unit, 3 boxes at a factor of 12 give 36. With a unit but no factor, the units typed
// in the line are used. A quantity of zero gives zero, even when Unidades holds something.
Currency TdcOTOrdenLin::StockQuantity() const
{
    const Currency cantidad = Cantidad->AsCurrency();
    if (cantidad.raw() == 0)
        return Currency();
    // This test comes before the factor, so a factor left over in a line whose unit was blanked
    // has no effect.
    if (WorkshopBlank(UnidadMedida))
        return cantidad;
    const Currency factor = CantPorUnidadMedida->AsCurrency();
    // A factor of zero means that none is known; multiplying by it would report no stock movement
    // for a line that has a quantity.
    if (factor.raw() != 0)
        return cantidad.mulRoundEven(factor.toDouble());
    return Unidades->AsCurrency();
}

// ---- TdcOTOrdenLinProductos

TdcOTOrdenLinProductos::TdcOTOrdenLinProductos(QObject *owner)
    : TfwDataComponent(owner)
{
}

void TdcOTOrdenLinProductos::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("OT Lín. Productos");
    params.TableName = QStringLiteral("OTOrdenLinProductos");
    // The first four columns are those of the line, and Fecha tells its loadings apart. One line
    // can therefore have several loadings, as long as their moments differ.
    params.PrimaryKeyFields = QStringLiteral("Clase;Numero;TipoLinea;Linea;Fecha");
    params.Stamp = {.At = QStringLiteral("FechaActualizado"), .By = QStringLiteral("Operador")};
    AuditFields = QStringLiteral("TipoLinea;Codigo;Descripcion");
}

// The key columns, the cost amount and the stamps are closed to the user: the key ties a loading
// to its line, and DataBeforePost and the stamp write the rest.
void TdcOTOrdenLinProductos::DefineFields()
{
    const TCompanySettings settings = CompanySettings(*this);
    const auto never = TfwEditRestriction::Never;
    AddFields({
        {.field = &Clase,
            .name = "Clase",
            .label = "Clase",
            .width = 3,
            .required = true,
            .items = OTClaseTexts(),
            .edit = never},
        {.field = &Numero, .name = "Numero", .label = "Número", .required = true, .edit = never},
        {.field = &TipoLinea, .name = "TipoLinea", .label = "Tipo Línea", .required = true, .edit = never},
        {.field = &Linea, .name = "Linea", .label = "Línea", .required = true, .edit = never},
        {.field = &Fecha, .name = "Fecha", .label = "Fecha", .required = true, .edit = never},
        {.field = &Almacen,
            .name = "Almacen",
            .label = "Almacen",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluAlmacenes"},
        {.field = &NumeroSerie, .name = "NumeroSerie", .label = "Lote"},
        {.field = &FechaCaducidad, .name = "FechaCaducidad", .label = "Fecha Caducidad"},
        {.field = &Unidades, .name = "Unidades", .label = "Unidades"},
        {.field = &Cantidad, .name = "Cantidad", .label = "Cantidad"},
        {.field = &CantPorEnvase, .name = "CantPorEnvase", .label = "Cant. por Envase"},
        {.field = &Envases, .name = "Envases", .label = "Envases", .width = 6},
        {.field = &PrecioCosteDL, .name = "PrecioCosteDL", .label = "Precio Coste"},
        {.field = &PrecioCosteManualDL, .name = "PrecioCosteManualDL", .label = "Precio Coste (Manual)"},
        {.field = &ImporteCoste,
            .name = "ImporteCoste",
            .label = "Importe Coste",
            .edit = never,
            .format = settings->FmtMoneda},
        {.field = &AlbaranCompra, .name = "AlbaranCompra", .label = "Albarán Compra"},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario"},
        {.field = &FechaCreado, .name = "FechaCreado", .label = "Fecha Creado", .required = true, .edit = never},
        {.field = &FechaActualizado,
            .name = "FechaActualizado",
            .label = "Fecha Actualizado",
            .required = true,
            .edit = never},
        {.field = &Operador,
            .name = "Operador",
            .label = "Operador",
            .required = true,
            .list = &TluUsuarios::staticMetaObject,
            .edit = never},
    });
}

void TdcOTOrdenLinProductos::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    // Keeps the full time and not just the day, because Fecha completes the primary key: with the
    // day alone, a second loading of the same line on that day would clash with the first.
    Fecha->setValue(now());
}

// Completes the record just before it is saved. ImporteCoste is worked out anew at each save, so a
// change of cost or quantity needs no separate call: costs of 2.15 and 0.10 with a quantity of 3
// give 6.75. FechaCreado is set only while it is null, so it equals FechaActualizado on the first
// save and stays put on later ones.
void TdcOTOrdenLinProductos::DataBeforePost()
{
    // The stamp has set FechaActualizado and Operador.
    if (FechaCreado->IsNull())
        FechaCreado->setValue(FechaActualizado->Value());
    const Currency cost = PrecioCosteDL->AsCurrency() + PrecioCosteManualDL->AsCurrency();
    // The loading has no header at hand to give its decimals, so the amount is rounded to a fixed
    // two.
    ImporteCoste->setAsCurrency(RoundCurrency(2, cost.mulRoundEven(Cantidad->AsFloat())));
}

// ---- TdcOTOrdenAlbaranes

TdcOTOrdenAlbaranes::TdcOTOrdenAlbaranes(QObject *owner)
    : TfwDataComponent(owner)
{
}

void TdcOTOrdenAlbaranes::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("O.T. Albaranes");
    params.TableName = QStringLiteral("OTOrdenAlbaranes");
    // The link consists of nothing but its key: a document may have several delivery notes, and
    // each can be linked to it once.
    params.PrimaryKeyFields = QStringLiteral("Clase;Numero;Albaran");
}

// Besides the three stored columns, sets up two calculated ones, customer and state, that are read
// from the delivery note itself. The companion for the notes is made here because the state's
// texts are taken from it a few lines below and DataCalcFields relies on it later.
void TdcOTOrdenAlbaranes::DefineFields()
{
    AddFields({
        {.field = &Clase,
            .name = "Clase",
            .label = "Clase",
            .width = 3,
            .required = true,
            .items = OTClaseTexts(),
            .edit = TfwEditRestriction::Never},
        {.field = &Numero, .name = "Numero", .label = "Número"},
        {.field = &Albaran, .name = "Albaran", .label = "Albarán"},
    });
    m_notes = CreateCompanion<sales::TdcAlbaranesVentasCab>(this, QStringLiteral("OTAlbaranesVentasCab"));
    CALCliente = AddCalcField(QStringLiteral("CALCliente"), dataset::FieldType::String, 50);
    CALCliente->setDisplayLabel(QStringLiteral("Cliente"));
    CALEstado = AddCalcField(QStringLiteral("CALEstado"), dataset::FieldType::Smallint);
    CALEstado->setDisplayLabel(QStringLiteral("Estado"));
    if (TfwFieldAnnex *annex = FieldAnnexOf(CALEstado)) {
        // CALEstado holds the note's state number, so it needs the sales area's texts to show the
        // same words. They are copied at this point and don't follow later changes. The const_cast
        // is there because the accessor is not const; the companion's list is only read.
        if (const TfwFieldAnnex *noteState = FieldAnnexOf(m_notes->Estado))
            annex->GetEnumItems() = const_cast<TfwFieldAnnex *>(noteState)->GetEnumItems();
    }
}

// Looks up the delivery note of each row to show its customer and state. That costs one read per
// row, and LookupNotes turns it off for uses that don't show these columns, in which case the two
// fields are not touched.
void TdcOTOrdenAlbaranes::DataCalcFields()
{
    if (!LookupNotes)
        return;
    if (m_notes->SelectByPK(Albaran->Value())) {
        CALCliente->setValue(m_notes->VenNombre->Value());
        CALEstado->setValue(m_notes->Estado->Value());
    } else {
        // A note that can't be found must clear both fields; otherwise the row could show the
        // customer and state of another one.
        CALCliente->Clear();
        CALEstado->Clear();
    }
}

// ---- TdcOTMarcajes

TdcOTMarcajes::TdcOTMarcajes(QObject *owner)
    : TfwDataComponent(owner)
{
}

void TdcOTMarcajes::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Marcajes Taller");
    params.TableName = QStringLiteral("OTMarcajes");
    // A worker's punch is identified by its starting moment, so one worker can't have two punches
    // that begin at the same time. Changing FechaInicio changes the key of the record.
    params.PrimaryKeyFields = QStringLiteral("Operario;FechaInicio");
    params.Stamp = {.At = QStringLiteral("Actualizado"), .By = QStringLiteral("Operador")};
}

// A punch may name a work order, a production order or a project, and none of the three is
// required; the worker, the start and the task type are. An end is optional too, which leaves room
// for a punch that is still running.
void TdcOTMarcajes::DefineFields()
{
    const auto never = TfwEditRestriction::Never;
    AddFields({
        {.field = &Operario,
            .name = "Operario",
            .label = "Operario",
            .required = true,
            .list = &TluOTOperarios::staticMetaObject},
        {.field = &NombreOperario, .name = "NombreOperario", .label = "Nombre Operario", .width = 30},
        {.field = &FechaInicio,
            .name = "FechaInicio",
            .label = "Fecha Inicio Marcaje",
            .required = true,
            .format = QStringLiteral("dd-mm-yyyy HH:MM")},
        {.field = &FechaFin,
            .name = "FechaFin",
            .label = "Fecha Fin Marcaje",
            .format = QStringLiteral("dd-mm-yyyy HH:MM")},
        {.field = &OT, .name = "OT", .label = "Nº O.T.", .code = true, .window = "TkvOT001"},
        {.field = &OP, .name = "OP", .label = "Nº O.P.", .code = true, .window = "TkvPR511"},
        {.field = &Proyecto,
            .name = "Proyecto",
            .label = "Proyecto",
            .code = true,
            .emptyIsNull = true,
            .window = "TkvPY010"},
        {.field = &Tarea, .name = "Tarea", .label = "Tarea OT"},
        {.field = &TipoTarea,
            .name = "TipoTarea",
            .label = "Tipo Tarea",
            .required = true,
            .code = true,
            .emptyIsNull = true,
            .list = &TluOTTareasTipos::staticMetaObject},
        {.field = &DescripcionTarea, .name = "DescripcionTarea", .label = "Descripción Tarea", .width = 30},
        {.field = &Operacion, .name = "Operacion", .label = "Cód. Operacion", .code = true, .window = "TkvOT030"},
        {.field = &TipoOperacion,
            .name = "TipoOperacion",
            .label = "Tipo Operación",
            .code = true,
            .emptyIsNull = true,
            .list = &TluOTOperacionesTipos::staticMetaObject},
        {.field = &Horas, .name = "Horas", .label = "Horas", .format = QStringLiteral("#,##0.00;; ")},
        {.field = &Modo,
            .name = "Modo",
            .label = "Modo",
            .items = {QStringLiteral("Manual"), QStringLiteral("Fichador")},
            .edit = never},
        WorkshopSystemDate(&Creado, "Creado", "Fecha Creado"),
        WorkshopSystemDate(&Actualizado, "Actualizado", "Fecha Actualizado"),
        WorkshopOperatorField(&Operador),
    });
}

void TdcOTMarcajes::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    // One reading serves both stamps, so a new punch starts with Creado and Actualizado equal.
    const QDateTime at = now();
    Creado->setValue(at);
    Actualizado->setValue(at);
    // Mode 0 is "Manual", the first of the two texts. The user can't edit this field, so code that
    // records clocked punches has to set 1 itself after this default.
    Modo->setAsInteger(0);
}

// Gives the length of a period in hours with four decimals. From 08:00 to 09:30 there are 5400000
// ms, which over 360 is raw 15000, or 1.5000 hours. A missing end, a missing start, or an end that
// does not lie after the start gives zero, so the result is never negative.
Currency PunchHours(const QDateTime &start, const QDateTime &end)
{
    if (!start.isValid() || !end.isValid() || start >= end)
        return Currency();
    // Milliseconds to hours: raw four-decimal units are ms x 10000 / 3600000.
    const qint64 ms = start.msecsTo(end);
    // The factor 10000 / 3600000 reduces to 1 / 360, so one integer division does it without
    // floating point. One minute is 60000 / 360 = 166.67, rounded to raw 167, or 0.0167 hours.
    return Currency::fromRaw(ms).divRoundEven(360);
}

// The inverse of PunchHours: 1.5 hours from 08:00 are raw 15000 x 360 = 5400000 ms, so the end is
// 09:30. Zero hours or an invalid start give an invalid date, which callers must test before
// storing it. Hours that were rounded don't lead back to the exact end: 0.0167 gives 60120 ms,
// which is 120 ms more than the minute it came from.
QDateTime PunchEnd(const QDateTime &start, const Currency &hours)
{
    if (hours.raw() == 0 || !start.isValid())
        return QDateTime();
    // Four-decimal hours to milliseconds: raw x 360.
    return start.addMSecs(hours.raw() * 360);
}

// Overwrites Horas from the two dates of the punch; EndFromHours goes the other way. Call the one
// that matches the field that was edited, since each replaces what the other would read. A null
// date is turned into an invalid one here, so a punch without an end gets zero hours.
void TdcOTMarcajes::HoursFromPeriod()
{
    const QDateTime start = FechaInicio->IsNull() ? QDateTime() : FechaInicio->AsDateTime();
    const QDateTime end = FechaFin->IsNull() ? QDateTime() : FechaFin->AsDateTime();
    // A missing end reads as the earliest moment: no hours.
    Horas->setAsCurrency(end.isValid() ? PunchHours(start, end) : Currency());
}

// Sets the end of the punch from its start and hours. Zero hours clear the end, which puts the
// punch back to open, rather than storing an end equal to the start.
void TdcOTMarcajes::EndFromHours()
{
    const QDateTime end = PunchEnd(FechaInicio->AsDateTime(), Horas->AsCurrency());
    if (end.isValid())
        FechaFin->setValue(end);
    else
        FechaFin->Clear();
}

// ---- TluOTOrdenLinTareas

TluOTOrdenLinTareas::TluOTOrdenLinTareas(QObject *owner)
    : TfwLookUpList(owner)
{
}

// Connects the list to a lines component of its own, made on the first call and kept for later
// ones. It has to run before OpenList, which uses m_lines without testing it. The task number is
// the value picked; the description is shown beside it.
void TluOTOrdenLinTareas::PrepareList()
{
    TfwLookUpList::PrepareList();
    if (!m_lines)
        m_lines = TfwDataComponent::Create<TdcOTOrdenLin>(
            this, QStringLiteral("luOTOrdenLinTareas"), ReadConnection(), ListContext());
    SetListDataSet(m_lines->DataSet());
    SetKeyField(QStringLiteral("Tarea"));
    SetListField(QStringLiteral("Tarea;Descripcion"));
}

// Shows the operation lines of one document in task order. The filter may be a single number,
// taken as that of a work order, or a list of three or more values that begins with class and
// number. "A10" looks in the orders, while {otcCita, "A10", x} looks in the appointments and
// ignores the x.
bool TluOTOrdenLinTareas::OpenList()
{
    // The component outlives a single opening, so it is given the list's context each time;
    // otherwise it would go on reading for the context it was created with.
    m_lines->SetContext(ListContext());
    const QVariant filter = GetFilterValue();
    // A plain value is wrapped in a list of one, so that the cases below need to look only at the
    // length.
    const QVariantList key = filter.typeId() == QMetaType::QVariantList ? filter.toList() : QVariantList {filter};
    QVariant clase = int(otcOrden);
    QVariant numero;
    // A shorter list doesn't carry the class: its first value is taken as the number, and the
    // class stays at the order's default.
    if (key.size() >= 3) {
        clase = key.at(0);
        numero = key.at(1);
    } else if (!key.isEmpty()) {
        numero = key.at(0);
    }
    // TipoLinea is fixed to operations, so product lines don't appear as tasks even when they
    // carry a task number.
    return m_lines->SelectWhere(
        QVariantList {QStringLiteral("Clase"), QStringLiteral("Numero"), QStringLiteral("TipoLinea")}, 0,
        QStringLiteral("Tarea"), QVariantList {clase, numero, int(otlOperacion)},
        QVariantList {QStringLiteral("="), QStringLiteral("="), QStringLiteral("=")});
}

// ---- VistaOT_Clientes

void RegenerateVistaOTClientes(TfwConnection *connection)
{
    // Rebuilds the totals per customer, class and state in two steps: the view and its index are
    // made again from the text below, and then the stored summary is filled from that definition.
    // The name is used for both steps and is also written inside the SQL texts, so renaming the
    // view means changing it in each of them.
    const QString name = QStringLiteral("VistaOT_Clientes");
    const QString crlf = QStringLiteral("\r\n");
    // SQL Server puts conditions on a view that is to be indexed: schemabinding, two-part table
    // names such as dbo.OTOrdenLin, and count_big(*) beside a GROUP BY. NumMovi is there for that
    // reason, even if nobody reads it. The names in the first line match the selected columns by
    // position, so a new column has to be added at the same place in both.
    const QStringList view = {
        QStringLiteral("CREATE VIEW VistaOT_Clientes(Empresa, VenCliente, Clase, Estado, Importe, ImporteSuplidos,"
                       " ImporteConIVA, Coste, NumMovi)"),
        QStringLiteral("WITH schemabinding"),
        QStringLiteral("AS"),
        QStringLiteral("SELECT C.Empresa, VenCliente, C.Clase, Estado, Sum(Importe*Cotizacion),"
                       " Sum(ImporteSuplidos*Cotizacion), Sum(ImporteConIVA*Cotizacion),"
                       " Coste = Sum((PrecioCosteDL + PrecioCosteManualDL) * Cantidad), count_big(*)"),
        QStringLiteral("FROM dbo.OTOrdenLin L JOIN dbo.OTOrdenCab C ON (C.Empresa = L.Empresa AND C.Clase = L.Clase"
                       " AND C.Numero = L.Numero)"),
        QStringLiteral("GROUP BY C.Empresa, VenCliente, C.Clase, Estado"),
    };
    // The index columns are exactly those of the GROUP BY. Each combination therefore occurs once,
    // which the unique index requires; grouping by a further column without adding it here would
    // make the index fail.
    RegenerateIndexedView(*connection, name, view.join(crlf),
        QStringLiteral("CREATE UNIQUE CLUSTERED INDEX VistaOT_Clientes_INX ON") + crlf
            + QStringLiteral("VistaOT_Clientes(Empresa, VenCliente, Clase, Estado)") + crlf);
    // The summary standing in for the view is refilled from its definition
    // in one transaction: readers see the old rows until it commits.
    TfwTransaction transaction(*connection);
    TfwDBCommand command;
    command.SetDBConnection(connection);
    command.SetCommandTimeout(0);
    // The name is passed as a quoted SQL literal, because the procedure takes it as a text
    // argument and not as an identifier.
    command.SetCommandText(QStringLiteral("EXEC talvo_summary_rebuild ") + sql::quotedString(name));
    command.Execute();
    // An error in the command leaves before this line, so a partly filled summary is not
    // committed.
    transaction.Commit();
}

} // namespace talvo::workorders
