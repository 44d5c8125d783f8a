/*
 * Describes how production orders are stored, defaulted and checked: the header, its component
 * breakdown, consumption lines, output lines, pallets and incidents, plus the drop-downs that
 * suggest texts already used. Each data component names its table and key in GetParams, ties its
 * field members to columns in DefineFields and, in most cases, seeds a new row in DataNewRecord.
 * Consumption and output lines also reject inconsistent rows in Validate. Amounts come from
 * separate CalcImporte methods that the validating and posting hooks here do not call, so a
 * changed price or quantity does not refresh Importe through them. The suggestion lists read over
 * their own connection, apart from the session's work.
 */
#include "manufacturing/dmProduccion.h"

#include <QDateTime>
#include <memory>

#include "documents/LineAttributes.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFieldTable.h"
#include "framework/util/fwUtilsNumbers.h"
#include "manufacturing/ProductionTimes.h"
#include "masterdata/MasterNavigation.h"
#include "masterdata/dmProductosUnidades.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/Routines.h"
#include "shell/core/SessionState.h"

namespace talvo {

using documents::ProductAttributeField;

namespace {

// These messages are shown to the user through RaiseFieldError, which also receives the field at
// fault, so the texts do not name it themselves.
const QString kNoNegative = QStringLiteral("No puede ser Negativo");
const QString kNotEmpty = QStringLiteral("No puede quedarse sin rellenar.");
const QString kWrongValue = QStringLiteral("Valor Incorrecto");

// Reads a null as zero, so the checks and sums below treat an unset figure and an entered 0 alike.
// Code that must tell the two apart has to ask IsNull on the field itself.
Currency productionValue(const TfwBCDField *field)
{
    return field->IsNull() ? Currency() : field->AsCurrency();
}

// The modal text window opens from the field's button.
void productionTextWindow(dataset::Field *field)
{
    FieldAnnexOf(field)->TextEditorButton = true;
}

// An expiry date that is not after the line's date.
void checkProductionExpiry(
    const TfwDateTimeField *fecha, const TfwDateTimeField *caducidad, const dataset::Field *producto)
{
    // With either date missing there is nothing to compare and the line passes. Whether the line's
    // date is required at all is decided by the callers, not here.
    if (caducidad->IsNull() || fecha->IsNull())
        return;
    // Equal moments are refused too: a line dated 10 March with an expiry of 10 March fails, while
    // 11 March passes. The whole date and time is compared, not only the day. The error lands on
    // the expiry field and quotes the other field's label, so it follows any relabelling.
    if (fecha->AsDateTime() >= caducidad->AsDateTime())
        RaiseFieldError(caducidad,
            QStringLiteral("El valor de este campo no puede ser inferior o igual al campo %1")
                .arg(fecha->DisplayLabel()),
            producto);
}

// Shared by the Validate methods of consumption and output lines. It expects the product field of
// the same row, which goes along with the error.
void checkProductionNotNegative(const TfwBCDField *field, const dataset::Field *producto)
{
    // Zero and null both pass, since productionValue turns null into 0; only a value below zero,
    // such as -0.5, is refused.
    if (productionValue(field) < Currency())
        RaiseFieldError(field, kNoNegative, producto);
}

} // namespace

// Takes the session's rights at the moment of the call and returns them by value. A component
// built with the result keeps that copy, so a later change in the session does not reach it.
TProductionRights TProductionRights::OfSession()
{
    return {.AccesoAreasRestingidas = State().UserRights().restrictedAreaAccess};
}

// ---- TdcOrdenesProduccionCab

void TdcOrdenesProduccionCab::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Ordenes Producción");
    AuditFields = QStringLiteral("CodConjunto;DescripcionConjunto");
    params.TableName = QStringLiteral("OrdenesProduccionCab");
    params.PrimaryKeyFields = QStringLiteral("Numero");
    // Names the columns for the time and the user of the last change. FechaCreado is not part of
    // the stamp here, unlike on pallets; DataNewRecord fills it, so it holds the moment the new
    // order was started and not the moment it was posted.
    params.Stamp = {.At = QStringLiteral("FechaActualizado"), .By = QStringLiteral("Operador")};
}

// Each entry ties a member pointer to a column, so the name must match the table's column exactly.
// A restriction of Never closes the field to the user but not to code: Estado and Tipo carry it,
// and DataNewRecord still writes them.
void TdcOrdenesProduccionCab::DefineFields()
{
    // Kept in a local because the attribute fields and the number formats in the list below all
    // draw on the same company settings.
    const TCompanySettings company = CompanySettings(*this);
    // Tipo and Estado hold integers whose texts are given by position, so reordering or inserting
    // a text would relabel rows already stored. UnidadMedida is looked up by CodConjunto and the
    // unit together, because a unit is only meaningful for its product. Serie can be chosen only
    // until the new order is posted.
    AddFields({
        {.field = &Numero, .name = "Numero", .label = "Número OP", .width = 10, .code = true, .window = "TkvPR511"},
        {.field = &Tipo,
            .name = "Tipo",
            .label = "Tipo",
            .items = {"Normal", "Simulada"},
            .edit = TfwEditRestriction::Never},
        {.field = &Serie,
            .name = "Serie",
            .label = "Serie",
            .width = 3,
            .required = true,
            .enumText = SeriesEnumText(),
            .edit = TfwEditRestriction::WhileInserting},
        {.field = &Fecha, .name = "Fecha", .label = "Fecha OP", .required = true},
        {.field = &Hora, .name = "Hora", .label = "Hora OP"},
        {.field = &FechaFinalizacionPrevista,
            .name = "FechaFinalizacionPrevista",
            .label = "Fecha Finalización Prevista O.P.",
            .required = true},
        {.field = &CodConjunto,
            .name = "CodConjunto",
            .label = "Cod. Conjunto",
            .width = 10,
            .code = true,
            .emptyIsNull = true,
            .upper = true,
            .window = "TkvPR110"},
        {.field = &DescripcionConjunto, .name = "DescripcionConjunto", .label = "Descripción Conjunto", .width = 35},
        {.field = &AlmacenProduccion,
            .name = "AlmacenProduccion",
            .label = "Almacén",
            .required = true,
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluAlmacenes"},
        ProductAttributeField(&Atributo1, *company, 1),
        ProductAttributeField(&Atributo2, *company, 2),
        ProductAttributeField(&Atributo3, *company, 3),
        ProductAttributeField(&Atributo4, *company, 4),
        {.field = &UnidadMedida,
            .name = "UnidadMedida",
            .label = "Unidad Medida",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluProductosUnidadesMed",
            .keyFields = "CodConjunto;UnidadMedida"},
        {.field = &Lote, .name = "Lote", .label = "Lote", .code = true, .emptyIsNull = true, .upper = true},
        {.field = &FechaCaducidad, .name = "FechaCaducidad", .label = "Fecha Caducidad"},
        {.field = &Unidades,
            .name = "Unidades",
            .label = "Unidades a Producir",
            .width = 6,
            .format = company->FmtCantidad,
            .hidden = true},
        {.field = &Cantidad,
            .name = "Cantidad",
            .label = "Cant. a Producir",
            .width = 6,
            .format = company->FmtCantidad},
        {.field = &Precio, .name = "Precio", .label = "Precio Coste Previsto ", .format = company->FmtPrecioCoste},
        {.field = &Importe,
            .name = "Importe",
            .label = "Total Coste Producción Previsto",
            .edit = TfwEditRestriction::Never,
            .format = company->FmtPrecioCoste,
            .hidden = true},
        {.field = &Centro,
            .name = "Centro",
            .label = "Centro",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluCentros"},
        {.field = &Estado,
            .name = "Estado",
            .label = "Estado",
            .items = {"Planificada", "Lanzada", "Cerrada"},
            .edit = TfwEditRestriction::Never},
        {.field = &TipoDocumento,
            .name = "TipoDocumento",
            .label = "Tipo Documento Origen",
            .items = {"", "Pedido Ventas"}},
        {.field = &Documento, .name = "Documento", .label = "Documento Origen"},
        {.field = &Cliente, .name = "Cliente", .label = "Código Cliente", .window = "TkvVE010"},
        {.field = &Descripcion,
            .name = "Descripcion",
            .label = "Descripción / Cliente",
            .width = 30,
            .list = &TluDescripcionCab::staticMetaObject},
        {.field = &Proyecto,
            .name = "Proyecto",
            .label = "Proyecto",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluProyectos",
            .keyFields = "Cliente",
            .window = "TkvPY010"},
        {.field = &TipoTareaMarcaje,
            .name = "TipoTareaMarcaje",
            .label = "Tipo Tarea Marcaje",
            .required = true,
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluOTTareasTipos"},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario", .width = 30, .emptyIsNull = true},
        {.field = &AccesoRestringido, .name = "AccesoRestringido", .label = "Acceso Restringido", .boolean = true},
        {.field = &ValidadoPor,
            .name = "ValidadoPor",
            .label = "Validado Preparación Por",
            .lookup = "TluUsuarios",
            .edit = TfwEditRestriction::Never},
        {.field = &ValidadoFecha,
            .name = "ValidadoFecha",
            .label = "Validado Preparación Fecha",
            .edit = TfwEditRestriction::Never},
        {.field = &ValidadoProcesoPor,
            .name = "ValidadoProcesoPor",
            .label = "Validado Proceso Por",
            .lookup = "TluUsuarios",
            .edit = TfwEditRestriction::Never},
        {.field = &ValidadoProcesoFecha,
            .name = "ValidadoProcesoFecha",
            .label = "Validado Proceso Fecha",
            .edit = TfwEditRestriction::Never},
        {.field = &Bloqueada,
            .name = "Bloqueada",
            .label = "Bloqueada",
            .boolean = true,
            .edit = TfwEditRestriction::Never},
        {.field = &FechaBloqueada,
            .name = "FechaBloqueada",
            .label = "Fecha Bloqueada",
            .edit = TfwEditRestriction::Never},
        {.field = &MotivoBloqueada,
            .name = "MotivoBloqueada",
            .label = "Motivo Bloqueada",
            .edit = TfwEditRestriction::Never},
        {.field = &FechaCreado, .name = "FechaCreado", .label = "Fecha Creado", .edit = TfwEditRestriction::Never},
        {.field = &FechaActualizado,
            .name = "FechaActualizado",
            .label = "Fecha Actualizado",
            .edit = TfwEditRestriction::Never},
        {.field = &Operador,
            .name = "Operador",
            .label = "Operador",
            .lookup = "TluUsuarios",
            .edit = TfwEditRestriction::Never},
        {.field = &LibreClave1,
            .name = "LibreClave1",
            .label = "Libre Clave 1",
            .list = &TluLibreClave1Cab::staticMetaObject},
        {.field = &LibreClave2,
            .name = "LibreClave2",
            .label = "Libre Clave 2",
            .list = &TluLibreClave2Cab::staticMetaObject},
        {.field = &LibreTexto1,
            .name = "LibreTexto1",
            .label = "Libre Texto 1",
            .list = &TluLibreTexto1Cab::staticMetaObject},
        {.field = &LibreTexto2,
            .name = "LibreTexto2",
            .label = "Libre Texto 2",
            .list = &TluLibreTexto2Cab::staticMetaObject},
        {.field = &LibreTexto3, .name = "LibreTexto3", .label = "Libre Texto 3"},
        {.field = &LibreFecha1, .name = "LibreFecha1", .label = "Libre Fecha 1"},
        {.field = &LibreFecha2, .name = "LibreFecha2", .label = "Libre Fecha 2"},
        {.field = &LibreEntero1, .name = "LibreEntero1", .label = "Libre Entero 1"},
        {.field = &LibreNumerico1, .name = "LibreNumerico1", .label = "Libre Númerico 1"},
    });
    // Has to follow AddFields: Hora is dereferenced here, and the field members are only bound by
    // that call. The same holds for the text window set on the next line and in the other
    // DefineFields methods.
    MakeOrderTimeField(*Hora);
    productionTextWindow(Comentario);
}

// Fills the defaults of a new order after the base class has done its part, so the values set here
// are the ones that stay.
void TdcOrdenesProduccionCab::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    // The clock is read once, so Fecha and FechaCreado agree on the day even when the order is
    // started right at midnight.
    const QDateTime now = QDateTime::currentDateTime();
    // Serie is required and editable only while inserting, so this default can be changed until
    // the order is first posted and not afterwards.
    Serie->setAsInteger(1);
    // Fecha carries the day alone, with the time set to midnight; the time of day has its own
    // field, Hora. An order started on 10 March at 14:35 gets Fecha 10 March 00:00 and FechaCreado
    // 10 March 14:35.
    Fecha->setValue(QDateTime(now.date(), QTime(0, 0)));
    FechaCreado->setValue(now);
    Tipo->setAsInteger(pkNormal);
    // A new order begins as planned. The user cannot edit Estado, so later states have to be set
    // from code.
    Estado->setAsInteger(poPlanificada);
    // The field is required, so it starts with a value. DataAfterEdit uses the same "P" for
    // existing orders; change both together.
    TipoTareaMarcaje->setAsString(QStringLiteral("P"));
}

// Runs when an existing order is opened for editing, and repairs a row stored without a task type
// so that the required field does not stop the user over something they never touched.
void TdcOrdenesProduccionCab::DataAfterEdit()
{
    TfwDataComponent::DataAfterEdit();
    // Trimming makes a value of only spaces count as empty. An order that already has a type keeps
    // it, so the edit changes this column only where it was blank.
    if (TipoTareaMarcaje->AsString().trimmed().isEmpty())
        TipoTareaMarcaje->setAsString(QStringLiteral("P"));
}

// Runs before each post, for new and edited orders alike, so a finish date that the user clears
// later is filled in again.
void TdcOrdenesProduccionCab::DataBeforePost()
{
    TfwDataComponent::DataBeforePost();
    // Falls back to the order's own date: with Fecha 10 March and no planned finish, the order is
    // planned to finish on 10 March. A finish that was entered is left alone, even if it lies
    // before Fecha.
    if (FechaFinalizacionPrevista->IsNull())
        FechaFinalizacionPrevista->setValue(Fecha->Value());
}

// Sets the planned total cost in the current record without posting it. Call it after Precio or
// Cantidad changes; the user cannot type Importe, because DefineFields closes it.
void TdcOrdenesProduccionCab::CalcImporte()
{
    // The factor is Cantidad, not Unidades: a price of 1.25 and a quantity of 8 give 10, whatever
    // Unidades holds. A null price or quantity counts as zero, so the total becomes 0 and not
    // null.
    Importe->setAsCurrency(
        RoundCurrency(4, productionValue(Precio).mulRoundEven(productionValue(Cantidad).toDouble())));
}

// A guard for operations that must not touch a blocked order: it returns quietly when the order is
// free and otherwise raises, which ends the caller's work. Call it before making changes. It
// judges the record as currently loaded.
void TdcOrdenesProduccionCab::CheckNotBlocked() const
{
    // Only the value 1 blocks. The stored reason is added to the message so that the user learns
    // why the order is held; the three blocking fields are closed to editing in DefineFields.
    if (Bloqueada->AsInteger() == 1)
        RaiseStop(QStringLiteral("O.P. Bloqueda. Motivo: ") + MotivoBloqueada->AsString());
}

// Steps through the orders by their key, which GetParams sets to Numero. The direction goes to the
// helper unchanged, and its result tells the caller whether the move succeeded.
bool TdcOrdenesProduccionCab::NavigateRecord(int direction)
{
    return NavigateInKeyOrder(*this, direction);
}

// ---- TdcOrdenesProduccionCabComponentes

void TdcOrdenesProduccionCabComponentes::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Ordenes Producción - Componentes");
    AuditFields = QStringLiteral("Producto;Descripcion");
    params.TableName = QStringLiteral("OrdenesProduccionCabComponentes");
    // LineaComponente tells the components of one order apart, so it needs to be unique only
    // within its Numero. This table has no change stamp, and the field list accordingly has no
    // columns for a time or an operator.
    params.PrimaryKeyFields = QStringLiteral("Numero;LineaComponente");
}

// Numero is closed to the user because it links the component to its order, so the code that adds
// a component must supply it. Cantidad is the one field marked as required.
void TdcOrdenesProduccionCabComponentes::DefineFields()
{
    const TCompanySettings company = CompanySettings(*this);
    AddFields({
        {.field = &Numero, .name = "Numero", .label = "Número", .edit = TfwEditRestriction::Never},
        {.field = &LineaComponente, .name = "LineaComponente", .label = "Línea Desglose"},
        {.field = &Producto,
            .name = "Producto",
            .label = "Producto",
            .width = 10,
            .code = true,
            .emptyIsNull = true,
            .upper = true,
            .window = "TkvPR010"},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción", .width = 35},
        ProductAttributeField(&Atributo1, *company, 1),
        ProductAttributeField(&Atributo2, *company, 2),
        ProductAttributeField(&Atributo3, *company, 3),
        ProductAttributeField(&Atributo4, *company, 4),
        {.field = &UnidadMedida,
            .name = "UnidadMedida",
            .label = "Unidad Medida",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluProductosUnidadesMed",
            .keyFields = "Producto;UnidadMedida"},
        {.field = &Cantidad, .name = "Cantidad", .label = "Cantidad", .required = true},
        {.field = &AccesoRestringido, .name = "AccesoRestringido", .label = "Acceso Restringido", .boolean = true},
        {.field = &Imprimir, .name = "Imprimir", .label = "Imprimir", .boolean = true},
        {.field = &Explosionar, .name = "Explosionar", .label = "Explosionar", .boolean = true},
        {.field = &MinutosParaProceso, .name = "MinutosParaProceso", .label = "Minutos Proceso", .format = ";; "},
        {.field = &NoIncluirEnCoste,
            .name = "NoIncluirEnCoste",
            .label = "No Incluir en Coste",
            .boolean = true,
            .hidden = true},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario", .width = 30},
    });
}

// Writes the three flags explicitly so that a new component starts with definite values for them
// and not with nulls.
void TdcOrdenesProduccionCabComponentes::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    Imprimir->setAsInteger(1);
    // Off for a component, while a new consumption line starts with the same flag on. The two
    // defaults differ on purpose of use, so do not fold them into one shared routine.
    Explosionar->setAsInteger(0);
    AccesoRestringido->setAsInteger(0);
}

// ---- TdcOrdenesProduccionCon

TdcOrdenesProduccionCon *TdcOrdenesProduccionCon::CreateWithRights(QObject *owner, const QString &dataSetName,
    TfwConnection *connection, const TfwContext &context, const TProductionRights &rights)
{
    // The guard deletes the half-built component if setting the context or constructing it throws;
    // a raw pointer would stay behind until its owner went.
    std::unique_ptr<TdcOrdenesProduccionCon> dc(new TdcOrdenesProduccionCon(owner));
    dc->SetContext(context);
    // The rights must be in place before Construct, because DefineFields reads m_rights to decide
    // which fields are open. Setting them on a finished component would leave its fields as they
    // were already defined. The context goes in first for a similar reason, since the company
    // settings are looked up through the component.
    dc->m_rights = rights;
    dc->Construct(dataSetName, connection);
    // Nothing can throw any more, so the guard gives up the pointer and the caller receives a
    // component that is ready for use.
    return dc.release();
}

void TdcOrdenesProduccionCon::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Ordenes Producción Consumo");
    AuditFields = QStringLiteral("Producto;Descripcion;CantConsumida");
    params.TableName = QStringLiteral("OrdenesProduccionCon");
    // Both key fields are required and closed to the user, and DataNewRecord does not fill them,
    // so the code that adds a line has to give it its order and line number.
    params.PrimaryKeyFields = QStringLiteral("Numero;Linea");
    params.Stamp = {.At = QStringLiteral("FechaActualizado"), .By = QStringLiteral("Operador")};
}

// Builds the field list to suit the rights handed to CreateWithRights. The choice is made once,
// while the fields are being defined.
void TdcOrdenesProduccionCon::DefineFields()
{
    const TCompanySettings company = CompanySettings(*this);
    // What a user without the restricted areas may not change.
    const TfwEditRestriction restricted
        = m_rights.AccesoAreasRestingidas ? TfwEditRestriction::Always : TfwEditRestriction::Never;
    // Four fields depend on the restricted-area right: CantNecesaria, EnvasesNecesarios,
    // AccesoRestringido and Imprimir. The consumed figures stay open, so a user without the right
    // can still record what was used but cannot alter what was planned or lift the restriction.
    // NumeroSerie is shown to the user as "Lote", so messages and columns bear different names for
    // it.
    AddFields({
        {.field = &Numero,
            .name = "Numero",
            .label = "Número OP",
            .width = 10,
            .required = true,
            .code = true,
            .edit = TfwEditRestriction::Never},
        {.field = &Linea, .name = "Linea", .label = "Línea", .required = true, .edit = TfwEditRestriction::Never},
        {.field = &Fecha, .name = "Fecha", .label = "Fecha Consumo"},
        {.field = &Producto,
            .name = "Producto",
            .label = "Cod. Producto",
            .width = 10,
            .code = true,
            .emptyIsNull = true,
            .upper = true,
            .window = "TkvPR010"},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción", .width = 35},
        ProductAttributeField(&Atributo1, *company, 1),
        ProductAttributeField(&Atributo2, *company, 2),
        ProductAttributeField(&Atributo3, *company, 3),
        ProductAttributeField(&Atributo4, *company, 4),
        {.field = &UnidadMedida,
            .name = "UnidadMedida",
            .label = "Unidad Medida",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluProductosUnidadesMed",
            .keyFields = "Producto;UnidadMedida"},
        {.field = &TipoProducto,
            .name = "TipoProducto",
            .label = "Tipo Producto",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluProductosTipos"},
        {.field = &NumeroSerie,
            .name = "NumeroSerie",
            .label = "Lote",
            .code = true,
            .emptyIsNull = true,
            .upper = true},
        {.field = &FechaCaducidad, .name = "FechaCaducidad", .label = "Fecha Caducidad"},
        {.field = &CantNecesaria,
            .name = "CantNecesaria",
            .label = "Cant. Necesaria",
            .width = 6,
            .edit = restricted,
            .format = company->FmtCantidad},
        {.field = &CantConsumida,
            .name = "CantConsumida",
            .label = "Cant. Consumida",
            .width = 6,
            .format = company->FmtCantidad},
        {.field = &EnvasesNecesarios,
            .name = "EnvasesNecesarios",
            .label = "Envases Necesarios",
            .width = 6,
            .edit = restricted},
        {.field = &EnvasesConsumidos, .name = "EnvasesConsumidos", .label = "Envases Consumidos", .width = 6},
        {.field = &CantPorEnvase, .name = "CantPorEnvase", .label = "Cant. por Envase"},
        {.field = &Precio, .name = "Precio", .label = "Precio", .format = company->FmtPrecioCoste},
        {.field = &Importe,
            .name = "Importe",
            .label = "Importe",
            .edit = TfwEditRestriction::Never,
            .format = company->FmtMoneda},
        {.field = &Almacen,
            .name = "Almacen",
            .label = "Almacén",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluAlmacenes"},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario", .width = 30},
        {.field = &Nivel, .name = "Nivel", .label = "Nivel"},
        {.field = &EsConjunto,
            .name = "EsConjunto",
            .label = "Subconjunto",
            .width = 10,
            .edit = TfwEditRestriction::Never},
        {.field = &AccesoRestringido,
            .name = "AccesoRestringido",
            .label = "Acceso Restringido",
            .boolean = true,
            .edit = restricted},
        {.field = &Imprimir, .name = "Imprimir", .label = "Imprimir", .boolean = true, .edit = restricted},
        {.field = &Explosionar, .name = "Explosionar", .label = "Explosionar", .boolean = true},
        {.field = &NoIncluirEnCoste,
            .name = "NoIncluirEnCoste",
            .label = "No Incluir en Coste",
            .boolean = true,
            .edit = TfwEditRestriction::Never,
            .hidden = true},
        {.field = &MinutosParaProceso, .name = "MinutosParaProceso", .label = "Minutos Proceso", .format = ";; "},
        {.field = &FechaInicioProceso,
            .name = "FechaInicioProceso",
            .label = "Hora a Procesar",
            .edit = TfwEditRestriction::Never},
        {.field = &FechaRealProceso,
            .name = "FechaRealProceso",
            .label = "Hora Procesada",
            .edit = TfwEditRestriction::Never},
        {.field = &CantProceso,
            .name = "CantProceso",
            .label = "Cant. Proceso",
            .format = company->FmtCantidad,
            .hidden = true},
        {.field = &CantProcesada, .name = "CantProcesada", .label = "Cant. Procesada", .format = company->FmtCantidad},
        {.field = &NumeroTraspaso, .name = "NumeroTraspaso", .label = "Núm. Traspaso", .emptyIsNull = true},
        {.field = &FechaActualizado,
            .name = "FechaActualizado",
            .label = "Fecha Actualizado",
            .edit = TfwEditRestriction::Never},
        {.field = &Operador,
            .name = "Operador",
            .label = "Operador",
            .lookup = "TluUsuarios",
            .edit = TfwEditRestriction::Never},
        {.field = &DimVariantes,
            .name = "DimVariantes",
            .label = "Dimensiones Variantes",
            .edit = TfwEditRestriction::Never},
    });
    productionTextWindow(Comentario);
}

// Sets the starting values of a consumption line. Fecha is left alone, because Validate asks for
// it only once something has been consumed.
void TdcOrdenesProduccionCon::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    // One per package is the neutral factor until a real package size is entered.
    CantPorEnvase->setAsFloat(1);
    Imprimir->setAsInteger(1);
    // On by default here, the opposite of a component in the order's breakdown.
    Explosionar->setAsInteger(1);
    AccesoRestringido->setAsInteger(0);
    DimVariantes->setAsInteger(0);
}

// Checks a line before it is accepted, stopping at the first failure. The sign checks come first,
// so by the time the date is examined a consumed quantity other than zero is known to be positive.
void TdcOrdenesProduccionCon::Validate()
{
    TfwDataComponent::Validate();
    checkProductionNotNegative(Precio, Producto);
    checkProductionNotNegative(CantConsumida, Producto);
    // A date is required only when something was consumed. A planned line with CantConsumida 0 or
    // null may stay undated, whereas a line with 5 consumed and no Fecha is refused, with the
    // error placed on Fecha.
    if (productionValue(CantConsumida) != Currency() && Fecha->IsNull())
        RaiseFieldError(Fecha, kNotEmpty, Producto);
    // Has an effect only when both dates are present, so an undated planned line may already carry
    // the expiry of its lot.
    checkProductionExpiry(Fecha, FechaCaducidad, Producto);
}

// Sets the line's cost in the current record without posting it; call it after the price or the
// consumed quantity changes.
void TdcOrdenesProduccionCon::CalcImporte()
{
    // Charges what was consumed, not what was needed: with 10 needed, 4 consumed and a price of 2,
    // the amount is 8. A line with nothing consumed yet amounts to 0.
    Importe->setAsCurrency(
        RoundCurrency(4, productionValue(Precio).mulRoundEven(productionValue(CantConsumida).toDouble())));
}

// ---- TdcOrdenesProduccionEnt

void TdcOrdenesProduccionEnt::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Ordenes Producción Entrada");
    AuditFields = QStringLiteral("Producto;Descripcion");
    params.TableName = QStringLiteral("OrdenesProduccionEnt");
    // As with consumption, the line is identified within its order, and the user cannot edit
    // either key field.
    params.PrimaryKeyFields = QStringLiteral("Numero;Linea");
    params.Stamp = {.At = QStringLiteral("FechaActualizado"), .By = QStringLiteral("Operador")};
}

// The output is kept in two parallel measures, Unidades and Cantidad, each with a planned, a
// produced and a rejected figure. The planned ones are closed to the user, and Validate holds the
// two produced ones together through the unit of measure and the factors CantPorUnidadMedida and
// CantPorEnvase.
void TdcOrdenesProduccionEnt::DefineFields()
{
    const TCompanySettings company = CompanySettings(*this);
    const QString quantity = company->FmtCantidad;
    // Unlike on a consumption line, Precio is closed to the user here, as are Importe, the
    // rejection percentage, its tolerances and its result, so code has to set them. Producto and
    // UnidadMedida are hidden but still needed: the checks and ExpectedUnidades read them.
    AddFields({
        {.field = &Numero,
            .name = "Numero",
            .label = "Número OP",
            .width = 10,
            .required = true,
            .code = true,
            .edit = TfwEditRestriction::Never},
        {.field = &Linea, .name = "Linea", .label = "Línea", .required = true, .edit = TfwEditRestriction::Never},
        {.field = &Fecha, .name = "Fecha", .label = "Fecha Entrada"},
        {.field = &Almacen,
            .name = "Almacen",
            .label = "Almacén",
            .required = true,
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluAlmacenes"},
        {.field = &Producto,
            .name = "Producto",
            .label = "Producto",
            .width = 10,
            .code = true,
            .emptyIsNull = true,
            .upper = true,
            .window = "TkvPR110",
            .edit = TfwEditRestriction::Never,
            .hidden = true},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción", .width = 35},
        ProductAttributeField(&Atributo1, *company, 1),
        ProductAttributeField(&Atributo2, *company, 2),
        ProductAttributeField(&Atributo3, *company, 3),
        ProductAttributeField(&Atributo4, *company, 4),
        {.field = &Comentario, .name = "Comentario", .label = "Comentario", .width = 30},
        {.field = &UnidadMedida,
            .name = "UnidadMedida",
            .label = "Unidad Medida",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluProductosUnidadesMed",
            .keyFields = "Producto;UnidadMedida",
            .hidden = true},
        {.field = &CantPorUnidadMedida, .name = "CantPorUnidadMedida", .label = "Cant. por Und. Medida"},
        {.field = &NumeroSerie,
            .name = "NumeroSerie",
            .label = "Lote",
            .code = true,
            .emptyIsNull = true,
            .upper = true},
        {.field = &FechaCaducidad, .name = "FechaCaducidad", .label = "Fecha Caducidad"},
        {.field = &UnidadesNecesarias,
            .name = "UnidadesNecesarias",
            .label = "Unidades a Producir",
            .width = 6,
            .edit = TfwEditRestriction::Never,
            .format = quantity},
        {.field = &Unidades, .name = "Unidades", .label = "Unidades Producidas", .width = 6, .format = quantity},
        {.field = &UnidadesRechazo,
            .name = "UnidadesRechazo",
            .label = "Unidades Rechazo",
            .width = 6,
            .format = quantity},
        {.field = &CantidadNecesaria,
            .name = "CantidadNecesaria",
            .label = "Cantidad a Producir",
            .width = 6,
            .edit = TfwEditRestriction::Never,
            .format = quantity},
        {.field = &Cantidad, .name = "Cantidad", .label = "Cantidad Producida", .width = 6, .format = quantity},
        {.field = &CantidadRechazo,
            .name = "CantidadRechazo",
            .label = "Cantidad Rechazo",
            .width = 6,
            .format = quantity},
        {.field = &Envases, .name = "Envases", .label = "Envases Producidos"},
        {.field = &EnvasesNecesarios, .name = "EnvasesNecesarios", .label = "Envases Necesarios"},
        {.field = &EnvasesRechazados, .name = "EnvasesRechazados", .label = "Envases Rechazados"},
        {.field = &CantPorEnvase,
            .name = "CantPorEnvase",
            .label = "Cant. por Envase",
            .edit = TfwEditRestriction::Never},
        {.field = &Precio,
            .name = "Precio",
            .label = "Precio",
            .edit = TfwEditRestriction::Never,
            .format = company->FmtPrecioCoste},
        {.field = &Importe,
            .name = "Importe",
            .label = "Importe",
            .edit = TfwEditRestriction::Never,
            .format = company->FmtMoneda},
        {.field = &FechaActualizado,
            .name = "FechaActualizado",
            .label = "Fecha Actualizado",
            .edit = TfwEditRestriction::Never},
        {.field = &PdteVerificar, .name = "PdteVerificar", .label = "Acceso Restringido", .boolean = true},
        {.field = &Operador,
            .name = "Operador",
            .label = "Operador",
            .lookup = "TluUsuarios",
            .edit = TfwEditRestriction::Never},
        {.field = &FechaInicio, .name = "FechaInicio", .label = "Fecha Inicio"},
        {.field = &FechaFin, .name = "FechaFin", .label = "Fecha Fin"},
        {.field = &Horas, .name = "Horas", .label = "Horas/Persona"},
        {.field = &PorcRechazo,
            .name = "PorcRechazo",
            .label = "% Rechazo",
            .edit = TfwEditRestriction::Never,
            .format = company->FmtMargen},
        {.field = &PorcToleranciaMin,
            .name = "PorcToleranciaMin",
            .label = "% Tolerancia Rechazo Mín.",
            .edit = TfwEditRestriction::Never,
            .format = company->FmtMargen},
        {.field = &PorcToleranciaMax,
            .name = "PorcToleranciaMax",
            .label = "% Tolerancia Rechazo Max.",
            .edit = TfwEditRestriction::Never,
            .format = company->FmtMargen},
        {.field = &ResultadoRechazo,
            .name = "ResultadoRechazo",
            .label = "Resultado Rechazo",
            .items = {"Previsto", "Imprevisto"},
            .edit = TfwEditRestriction::Never},
        {.field = &NumeroTraspaso, .name = "NumeroTraspaso", .label = "Núm. Traspaso", .emptyIsNull = true},
    });
    productionTextWindow(Comentario);
}

void TdcOrdenesProduccionEnt::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    // Validate refuses a zero or null factor, even on a line with nothing produced, so a new line
    // without this default could not be accepted until someone entered one.
    CantPorUnidadMedida->setAsCurrency(Currency::fromInt(1));
    // The user cannot edit this field, so it stays at 1 unless code sets another package size.
    // ExpectedUnidades passes it to the conversion.
    CantPorEnvase->setAsFloat(1);
}

// Works out the units that should go with the produced quantity, for the unit of measure and
// factors of the current row. It only reads the row; Validate compares the result with what was
// entered.
Currency TdcOrdenesProduccionEnt::ExpectedUnidades() const
{
    // Nulls reach the conversion as zero. The entered Unidades is passed along as well, so it is
    // an input to the result and not only the value compared with it.
    return CalcUnidadesFromCantidad(UnidadMedida->AsString(), productionValue(Unidades), productionValue(Cantidad),
        productionValue(CantPorUnidadMedida), CantPorEnvase->AsFloat());
}

// Runs from simple to combined checks: signs, date, factor, expiry and finally the agreement
// between units and quantity. The first failure ends it, so each later step can rely on the
// earlier ones.
void TdcOrdenesProduccionEnt::Validate()
{
    TfwDataComponent::Validate();
    checkProductionNotNegative(Precio, Producto);
    checkProductionNotNegative(Cantidad, Producto);
    checkProductionNotNegative(Unidades, Producto);
    const Currency cantidad = productionValue(Cantidad);
    const Currency unidades = productionValue(Unidades);
    // Either produced figure is enough to demand a date. A line that is only planned, with both at
    // 0 or null, may stay undated.
    if ((cantidad != Currency() || unidades != Currency()) && Fecha->IsNull())
        RaiseFieldError(Fecha, kNotEmpty, Producto);
    checkProductionNotNegative(UnidadesRechazo, Producto);
    checkProductionNotNegative(CantidadRechazo, Producto);
    // Null counts as zero and is refused as well. The check stands before the call to
    // ExpectedUnidades, so that the conversion is not reached here with a zero factor.
    if (productionValue(CantPorUnidadMedida) == Currency())
        RaiseFieldError(CantPorUnidadMedida, QStringLiteral("es 0"), Producto);
    checkProductionExpiry(Fecha, FechaCaducidad, Producto);
    // Nothing has been produced yet, so there are no figures to reconcile and the line is accepted
    // as planned.
    if (cantidad == Currency() && unidades == Currency())
        return;
    // Produced units and quantity go together: a quantity of 10 with 0 units, or the reverse, is
    // refused. The error is placed on Unidades in both cases.
    if (cantidad == Currency() || unidades == Currency())
        RaiseFieldError(Unidades, kWrongValue, Producto);
    // The match must be exact, with no tolerance: if the conversion yields 5, an entered 5.01 is
    // refused. Code that changes Cantidad, the unit of measure or a factor therefore has to bring
    // Unidades into line before the row is validated.
    if (unidades != ExpectedUnidades())
        RaiseFieldError(Unidades, kWrongValue, Producto);
}

void TdcOrdenesProduccionEnt::CalcImporte()
{
    // Rejected output is part of the cost: 90 good and 10 rejected at a price of 2 give an amount
    // of 200, not 180. Both terms are quantities, never units, and a null one adds nothing.
    const Currency produced = productionValue(Cantidad) + productionValue(CantidadRechazo);
    Importe->setAsCurrency(RoundCurrency(4, productionValue(Precio).mulRoundEven(produced.toDouble())));
}

// ---- TdcOrdenesProduccionPalets

void TdcOrdenesProduccionPalets::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Ordenes Producción Palets");
    AuditFields = QStringLiteral("SSCC");
    params.TableName = QStringLiteral("OrdenesProduccionPalets");
    // One output line can have many pallets, told apart by NumeroOrden. That number is editable
    // only while inserting, since changing it later would change the pallet's identity.
    params.PrimaryKeyFields = QStringLiteral("Numero;Linea;NumeroOrden");
    // The creation time is the first post's.
    params.Stamp = {.At = QStringLiteral("FechaModificado"),
        .By = QStringLiteral("Operador"),
        .CreatedAt = QStringLiteral("FechaCreado")};
}

void TdcOrdenesProduccionPalets::DefineFields()
{
    // Several fields are required and yet closed to the user, so their values must come from code.
    // FechaCreado, FechaModificado and Operador are the columns named in the stamp, while Numero,
    // Linea and SSCC have to be given by whatever creates the pallet.
    AddFields({
        {.field = &Numero, .name = "Numero", .label = "Nº O.P.", .required = true, .edit = TfwEditRestriction::Never},
        {.field = &Linea, .name = "Linea", .label = "Línea", .required = true, .edit = TfwEditRestriction::Never},
        {.field = &NumeroOrden,
            .name = "NumeroOrden",
            .label = "Nº Orden Palet",
            .edit = TfwEditRestriction::WhileInserting},
        {.field = &SSCC, .name = "SSCC", .label = "SSCC", .required = true, .edit = TfwEditRestriction::Never},
        {.field = &TipoPalet, .name = "TipoPalet", .label = "Tipo Palet", .lookup = "TluPalets"},
        {.field = &Estado, .name = "Estado", .label = "Estado", .edit = TfwEditRestriction::Never, .hidden = true},
        {.field = &UnidadMedidaVenta,
            .name = "UnidadMedidaVenta",
            .label = "Und. Medida Venta",
            .code = true,
            .emptyIsNull = true},
        {.field = &EAN14, .name = "EAN14", .label = "EAN 14"},
        {.field = &CantPorPalet, .name = "CantPorPalet", .label = "Cant. Por Palet", .required = true},
        {.field = &UnidadesPorUnidadMedida, .name = "UnidadesPorUnidadMedida", .label = "Cant. por Und. Medida"},
        {.field = &Ubicacion, .name = "Ubicacion", .label = "Ubicación"},
        {.field = &FechaInicioFabricacion,
            .name = "FechaInicioFabricacion",
            .label = "Hora Inicio Fabricación",
            .format = "dd-mm-yy hh:nn"},
        {.field = &FechaFinFabricacion,
            .name = "FechaFinFabricacion",
            .label = "Hora Fin Fabricación",
            .format = "dd-mm-yy hh:nn"},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario", .width = 30},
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
            .label = "Operador",
            .required = true,
            .lookup = "TluUsuarios",
            .edit = TfwEditRestriction::Never},
    });
    // The pallet's code is the program's (its window lifts this to correct it).
    SSCC->setReadOnly(true);
}

void TdcOrdenesProduccionPalets::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    // Estado is hidden and closed to editing, so a user could not supply a starting value.
    Estado->setAsInteger(0);
}

// ---- TdcOrdenesProduccionIncidencias

void TdcOrdenesProduccionIncidencias::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Ordenes Producción Incidencias");
    params.TableName = QStringLiteral("OrdenesProduccionIncidencias");
    // Within an order an incident is identified by its date and time alone, so two incidents of
    // the same order need different Fecha values. The user cannot edit Fecha; the code that adds
    // the incident must set it.
    params.PrimaryKeyFields = QStringLiteral("Numero;Fecha");
}

void TdcOrdenesProduccionIncidencias::DefineFields()
{
    // An incident's text can be written only while it is being inserted; afterwards the user can
    // change neither the text nor the moment. The attached list offers incident texts that were
    // used before.
    AddFields({
        {.field = &Numero, .name = "Numero", .label = "Número OP", .required = true},
        {.field = &Fecha,
            .name = "Fecha",
            .label = "Fecha",
            .width = 20,
            .required = true,
            .edit = TfwEditRestriction::Never},
        {.field = &Incidencia,
            .name = "Incidencia",
            .label = "Incidencia",
            .width = 100,
            .required = true,
            .list = &TluIncidencias::staticMetaObject,
            .edit = TfwEditRestriction::WhileInserting},
    });
    productionTextWindow(Incidencia);
}

// ---- suggestion lists

void TluProductionDistinct::PrepareList()
{
    // The base prepares the query first, so the session assigned below is the last one set and the
    // one the query runs on.
    TfwLookUpListFieldDistinct::PrepareList();
    // Apart from the session's work: what it has not written yet is no
    // suggestion, and its transaction is not held up by a drop-down.
    Query()->SetSession(&ReadConnection()->ADOConnection());
}

bool TluProductionDistinct::OpenList()
{
    // Opened again when it was closed for being idle.
    ReadConnection();
    // PrepareList tied the query to the separate read connection, so that connection has to be
    // open before the base class runs the query. This is why the call above is made for its effect
    // and its result is dropped.
    return TfwLookUpListFieldDistinct::OpenList();
}

// Writes the constructor and GetDistinctSource for one suggestion list, whose class must already
// be declared with both. Table and Column have to be string literals, because QStringLiteral
// accepts nothing else.
#define TALVO_PRODUCTION_DISTINCT(Class, Table, Column)                                                                \
    Class::Class(QObject *owner)                                                                                       \
        : TluProductionDistinct(owner)                                                                                 \
    {                                                                                                                  \
    }                                                                                                                  \
    void Class::GetDistinctSource(QString &tableName, QString &fieldName) const                                        \
    {                                                                                                                  \
        tableName = QStringLiteral(Table);                                                                             \
        fieldName = QStringLiteral(Column);                                                                            \
    }

// Each line makes a list of the different values found in one column; this one offers the
// Descripcion texts of existing orders. A further list needs its class declared, a line here and a
// .list entry on its field. The lines take no semicolon, since each expands to complete function
// definitions.
TALVO_PRODUCTION_DISTINCT(TluDescripcionCab, "OrdenesProduccionCab", "Descripcion")
TALVO_PRODUCTION_DISTINCT(TluLibreTexto1Cab, "OrdenesProduccionCab", "LibreTexto1")
TALVO_PRODUCTION_DISTINCT(TluLibreTexto2Cab, "OrdenesProduccionCab", "LibreTexto2")
TALVO_PRODUCTION_DISTINCT(TluLibreClave1Cab, "OrdenesProduccionCab", "LibreClave1")
TALVO_PRODUCTION_DISTINCT(TluLibreClave2Cab, "OrdenesProduccionCab", "LibreClave2")
TALVO_PRODUCTION_DISTINCT(TluIncidencias, "OrdenesProduccionIncidencias", "Incidencia")

#undef TALVO_PRODUCTION_DISTINCT

bool TluIncidencias::OpenList()
{
    // The list is opened first, because the field looked up below belongs to the query's result.
    const bool found = TluProductionDistinct::OpenList();
    // The field may be absent, for instance when the list did not open, hence the test before the
    // width is set. The drop-down shows 50 characters, half the width given to the same column in
    // the incidents' own field list.
    if (dataset::Field *field = Query()->FindField(QStringLiteral("Incidencia")))
        field->setDisplayWidth(50);
    // Passes on the base class's answer; setting the width has no influence on it.
    return found;
}

} // namespace talvo
