/*
 * Defines the rental master tables, meters, accessories and movements: their keys, fields,
 * defaults and the rules checked before a record is used or saved. Each component names its table
 * in GetParams, binds its field members in DefineFields and fills in defaults in DataNewRecord.
 * Products and services share one usability check, which may stop the operation, ask the user or
 * open the card. Meter figures come from a plain function that the calculated fields call for each
 * row. Purchases, sales, repairs, revisions and write-offs are all movements that differ in
 * origin, kind, labels and checks.
 */
#include "rental/dmALquiler.h"

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFieldTable.h"
#include "framework/forms/core/fwMessageTexts.h"
#include "framework/util/fwModuleOpener.h"
#include "framework/util/fwUtilsDates.h"
#include "framework/util/fwUtilsNumbers.h"
#include "masterdata/MasterNavigation.h"
#include "masterdata/dmAlmacenes.h"
#include "masterdata/dmAuxiliares.h"
#include "platform/core/FormatFloat.h"
#include "rental/RentalFields.h"
#include "rental/RentalQueries.h"
#include "rental/RentalRules.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::rental {

namespace {

// The third section of the format is for zero and holds only a space, so a figure of 0 shows as
// blank.
const QString kMeterFormat = QStringLiteral("#,###.##;; ");
const QString kMustBeZero = QStringLiteral("El valor debe ser 0");

// Keeps a null apart from a 0, because RentalMeterFigures treats a missing interval as "no
// revision" instead of calculating with it.
std::optional<double> optionalOf(const dataset::Field *field)
{
    return field->IsNull() ? std::nullopt : std::optional<double>(field->AsFloat());
}

// An absent figure clears the field, so the user sees an empty cell and not a 0 that would look
// like a revision due right now.
void setOptional(dataset::Field *field, std::optional<double> value)
{
    if (value)
        field->setValue(*value);
    else
        field->Clear();
}

// Shared by products and services, whose tables use the same column names. Movements name their
// update date differently and so carry a stamp of their own.
const TfwUpdateStamp kMasterStamp = {.At = QStringLiteral("Actualizado"),
    .By = QStringLiteral("Operador"),
    .CreatedAt = QStringLiteral("FechaAlta"),
    .CreatedWhenStarted = true};

} // namespace

// The position of each text is the number stored in Origen, so the order must not change and new
// origins go at the end. The statistics, for instance, filter on 2 for "Alquiler".
QStringList RentalOriginTexts()
{
    return {QStringLiteral("Compra"), QStringLiteral("Venta"), QStringLiteral("Alquiler"), QStringLiteral("Reparación"),
        QStringLiteral("Traspaso"), QStringLiteral("Baja"), QStringLiteral("Revision")};
}

QStringList RentalMeterKindTexts()
{
    return {QStringLiteral("Incremental"), QStringLiteral("Diferencia"), QStringLiteral("Dias Revisión")};
}

// Returning normally means the operation may go on; each refusal leaves by an exception or by
// Abort. The block comes first, so nobody is asked about a product that cannot be used anyway.
void CheckRentalUsable(const TRentalUseCheck &check, const TfwAsk &ask)
{
    if (check.Bloqueado != 0)
        RaiseStopFmt(QStringLiteral("Producto Bloqueado: %s\r\n\r\nSi desea realizar operaciones con este Producto "
                                    "debera cambiar el estado en su ficha."),
            {check.Descripcion});
    // The question is put only for status 1, since the && stops before AskYes otherwise. Any
    // answer but yes ends the operation.
    if (check.Estatus == 1
        && !AskYes(ask, QStringLiteral("Este producto esta de Baja.\r\n\r\n¿Desea Continuar?"), 2, TfwRuleLook::Usual,
            check.Descripcion))
        Abort();
    // A notice made only of spaces counts as none.
    if (check.MensajeAviso.trimmed().isEmpty())
        return;
    TfwRuleNotes notes;
    notes
        .Ask(check.MensajeAviso,
            {QStringLiteral("&Cancelar"), QStringLiteral("&Continuar"), QStringLiteral("&Ver Ficha")})
        .Default(0)
        .Shown(TfwRuleLook::Usual, QStringLiteral("Aviso para ") + check.Descripcion);
    // The answers are the positions of the buttons above: 0 cancels, 1 continues, 2 opens the
    // card. Reordering the buttons means reordering these cases.
    switch (AskNote(ask, notes.Notes().first())) {
    case 1:
        return;
    case 2:
        // Opening the card also lets the operation continue, just as "Continuar" does; it does not
        // wait for changes made in the card or check them again.
        OpenModuleWindow(check.CardClass, check.Codigo, false);
        return;
    // Takes answer 0, which is also the default button, and any value other than 1 or 2, so that
    // an unexpected answer cancels.
    default:
        Abort();
    }
}

// ---- ALProductos

void TdcALProductos::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Productos Alquiler");
    params.TableName = QStringLiteral("ALProductos");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
    params.Stamp = kMasterStamp;
}

void TdcALProductos::DefineFields()
{
    AddFields({
        {.field = &Codigo, .name = "Codigo", .label = "Cód. Prod. Alquiler", .required = true},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción Prod. Alquiler", .required = true},
        {.field = &NumSerie, .name = "NumSerie", .label = "Nº Série"},
        {.field = &Inmovilizado, .name = "Inmovilizado", .label = "Cód. Inmovilizado", .hidden = true},
        {.field = &Estatus,
            .name = "Estatus",
            .label = "Estatus",
            .width = 12,
            .items = RentalStatusTexts(),
            .left = true},
        {.field = &Bloqueado, .name = "Bloqueado", .label = "Bloqueado", .boolean = true},
        {.field = &Tipo,
            .name = "Tipo",
            .label = "Tipo",
            .width = 12,
            .items = {"Normal", "Subalquiler", "Servicio"},
            .left = true},
        {.field = &Tarifa, .name = "Tarifa", .label = "Tarifa", .required = true, .window = "TkvAL002"},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario"},
        {.field = &MensajeAviso, .name = "MensajeAviso", .label = "Mensaje Aviso"},
        RentalSystemDate(&FechaAlta, "FechaAlta", "Fecha Alta", true),
        RentalSystemDate(&Actualizado, "Actualizado", "Actualizado", true),
        RentalOperatorField(&Operador, true),
    });
    AddRentalFreeFields(*this, Free);
    // The annexes can be reached only after AddFields has run, because it is what sets the field
    // members.
    Descripcion->GetAnnex()->ContainsFilter = true;
    Comentario->GetAnnex()->TextEditorButton = true;
    MensajeAviso->GetAnnex()->TextEditorButton = true;
}

void TdcALProductos::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    // The zeros matter to CheckUsable: a new product is neither written off (status 1) nor blocked
    // (anything but 0). Type 0 is "Normal".
    Estatus->setAsInteger(0);
    Bloqueado->setAsInteger(0);
    Tipo->setAsInteger(0);
}

bool TdcALProductos::NavigateRecord(int direction)
{
    return NavigateInKeyOrder(*this, direction);
}

void TdcALProductos::CheckUsable()
{
    // The code and card class go along only so that the notice can offer to open this product's
    // card.
    CheckRentalUsable({.Estatus = Estatus->AsInteger(),
                          .Bloqueado = Bloqueado->AsInteger(),
                          .Descripcion = Descripcion->AsString(),
                          .MensajeAviso = MensajeAviso->AsString(),
                          .Codigo = Codigo->AsString(),
                          .CardClass = QStringLiteral("TkvAL011")},
        Ask);
}

QString TdcALProductos::MessageBarText() const
{
    return MasterMessageBarText(Estatus->AsInteger(), Bloqueado->AsInteger(), MensajeAviso->AsString());
}

// ---- ALProductosContadores

TRentalMeterFigures RentalMeterFigures(int kind, std::optional<double> cantidad, std::optional<double> revisarCada,
    std::optional<double> ultimaRevision, const QDate &today)
{
    // Worked example for a counter: last revision at 1200, every 500, now at 1650. The next one is
    // at 1700 and 50 remain; at 1750 the result is -50, which RevisionDue reports as due. For the
    // days kind the current reading is ignored and today's day number takes its place: last on day
    // 45000, every 90, gives 45090, and on day 45100 the result is -10.
    TRentalMeterFigures figures;
    // Without a positive interval there is nothing to plan, so both figures stay empty and the
    // meter never becomes due.
    if (!revisarCada || *revisarCada <= 0)
        return figures;
    // A meter with no last revision counts from 0, so a counter checked every 500 has its first
    // revision at 500.
    figures.ProximaRevision = ultimaRevision.value_or(0) + *revisarCada;
    figures.FaltaParaRevision = kind == rkDiasRevision ? *figures.ProximaRevision - RentalDayNumber(today)
                                                       : *figures.ProximaRevision - cantidad.value_or(0);
    return figures;
}

void TdcALProductosContadores::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Contador Productos Alquiler");
    params.TableName = QStringLiteral("ALProductosContadores");
    // A product can have several meters, but each meter code only once.
    params.PrimaryKeyFields = QStringLiteral("Codigo;CodContador");
}

void TdcALProductosContadores::DefineFields()
{
    AddFields({
        {.field = &Codigo,
            .name = "Codigo",
            .label = "Cód. Producto Alquiler",
            .code = true,
            .edit = TfwEditRestriction::Never,
            .hidden = true},
        {.field = &CodContador,
            .name = "CodContador",
            .label = "Contador",
            .width = 12,
            .code = true,
            .list = &TluALContadores::staticMetaObject},
        {.field = &Tipo, .name = "Tipo", .label = "Tipo", .items = RentalMeterKindTexts()},
        {.field = &Cantidad,
            .name = "Cantidad",
            .label = "Valor Actual",
            .width = 10,
            .emptyIsNull = true,
            .format = kMeterFormat},
        {.field = &RevisarCadaCantidad,
            .name = "RevisarCadaCantidad",
            .label = "Revisar Cada",
            .width = 10,
            .emptyIsNull = true,
            .format = kMeterFormat},
        {.field = &UltimaRevision,
            .name = "UltimaRevision",
            .label = "Valor Última Revisión",
            .width = 10,
            .emptyIsNull = true},
        {.field = &CALProximaRevision,
            .name = "CALProximaRevision",
            .label = "Próxima Revisión",
            .width = 10,
            .calculated = true},
        {.field = &CALFaltaParaRevision,
            .name = "CALFaltaParaRevision",
            .label = "Falta para Revisión",
            .width = 10,
            .format = kMeterFormat,
            .calculated = true},
    });
    // Both fields hold a point on the meter's scale, which is a date for the days kind and a
    // quantity for the others, so their text depends on the row's Tipo. What remains until the
    // revision is left out because it is a plain number in either case, even when it counts days.
    for (TfwFloatField *reading : {UltimaRevision, CALProximaRevision}) {
        reading->OnGetText = [this](dataset::Field &f, QString &text, bool) { text = GetReadingText(&f); };
        reading->OnSetText = [this](dataset::Field &f, const QString &text) { SetReadingText(&f, text); };
    }
}

void TdcALProductosContadores::DataCalcFields()
{
    // The day is read at each calculation, so the figures of the days kind move on by themselves
    // while nothing in the record changes.
    const TRentalMeterFigures figures = RentalMeterFigures(
        Tipo->AsInteger(), optionalOf(Cantidad), optionalOf(RevisarCadaCantidad), optionalOf(UltimaRevision), Today());
    setOptional(CALProximaRevision, figures.ProximaRevision);
    setOptional(CALFaltaParaRevision, figures.FaltaParaRevision);
}

bool TdcALProductosContadores::RevisionDue() const
{
    // Due means strictly past the point: with exactly 0 left it is not due yet. An empty figure
    // counts as 0, so a meter without an interval is never due.
    return (CALFaltaParaRevision->IsNull() ? 0.0 : CALFaltaParaRevision->AsFloat()) < 0;
}

QString TdcALProductosContadores::GetReadingText(const dataset::Field *field) const
{
    if (field->IsNull())
        return QString();
    // The stored number does not say what it is; only Tipo does. 45000 shows as "15-03-2023" for
    // the days kind and as a quantity otherwise, so changing the kind of a meter changes how its
    // old readings appear.
    if (Tipo->AsInteger() == rkDiasRevision)
        return RentalDateOfDayNumber(field->AsFloat()).toString(QStringLiteral("dd-MM-yyyy"));
    return FormatFloat(kMeterFormat, field->AsFloat());
}

void TdcALProductosContadores::SetReadingText(dataset::Field *field, const QString &text)
{
    const QString typed = text.trimmed();
    // Blank and "0" both store null, meaning no reading. For the days kind a stored 0 would
    // otherwise show as the day-zero date, 30-12-1899.
    if (typed.isEmpty() || typed == QLatin1String("0")) {
        field->Clear();
        return;
    }
    // The reverse of GetReadingText: both must branch on the same kind, or a value would not come
    // back as it was typed.
    if (Tipo->AsInteger() == rkDiasRevision)
        field->setValue(RentalDayNumber(ParseUserDateOnly(typed)));
    else
        field->setValue(CleanStrToCurr(typed).toDouble());
}

// ---- ALContadores

void TdcALContadores::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Contadores Alquileres");
    params.TableName = QStringLiteral("ALContadores");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
}

void TdcALContadores::DefineFields()
{
    AddFields({
        {.field = &Codigo, .name = "Codigo", .label = "Codigo", .code = true},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción", .width = 50},
        {.field = &Tipo, .name = "Tipo", .label = "Tipo", .items = RentalMeterKindTexts()},
        {.field = &CantIncluida, .name = "CantIncluida", .label = "Cant. Incluida", .emptyIsNull = true},
        {.field = &FrarPorTramosDe, .name = "FrarPorTramosDe", .label = "Frar. por Tramos de", .emptyIsNull = true},
        {.field = &CodProducto,
            .name = "CodProducto",
            .label = "Cod. Producto para Facturar",
            .code = true,
            .window = "TkvPR010"},
    });
    // Neither figure goes below 0.
    for (TfwFloatField *figure : {CantIncluida, FrarPorTramosDe})
        RefuseNegativeEntry(figure);
}

void TdcALContadores::DataBeforePost()
{
    // The code is the table's key; a space anywhere in it is refused, not only at the ends.
    if (Codigo->AsString().contains(u' '))
        RaiseFieldError(Codigo, QStringLiteral("No puede contener espacios"), Codigo);
    // The difference kind accepts no included quantity and no billing step: null and 0 pass,
    // anything else is refused. Checking on save catches a kind changed after the figures were
    // typed, which a check on entry would miss.
    if (Tipo->AsInteger() == rkDiferencia)
        for (TfwFloatField *figure : {CantIncluida, FrarPorTramosDe})
            if (!figure->IsNull() && figure->AsFloat() != 0)
                RaiseFieldError(figure, kMustBeZero, Codigo);
}

// ---- ALProductosAlmacenes

void TdcALProductosAlmacenes::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Productos Alquiler - Almacenes");
    params.TableName = QStringLiteral("ALProductosAlmacenes");
    // One row per product and warehouse, so a product has a single location in each warehouse.
    params.PrimaryKeyFields = QStringLiteral("Producto;Almacen");
}

void TdcALProductosAlmacenes::DefineFields()
{
    AddFields({
        {.field = &Producto,
            .name = "Producto",
            .label = "Producto",
            .required = true,
            .edit = TfwEditRestriction::Never},
        {.field = &Almacen,
            .name = "Almacen",
            .label = "Almacen",
            .required = true,
            .code = true,
            .emptyIsNull = true,
            .list = &TluAlmacenes::staticMetaObject},
        {.field = &Ubicacion, .name = "Ubicacion", .label = "Ubicación", .width = 10},
    });
}

// ---- ALProductosAccesorios

void TdcALProductosAccesorios::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Productos Alquiler - Accesorios");
    params.TableName = QStringLiteral("ALProductosAccesorios");
    // An accessory can be listed once per product; more units of it go into Cantidad.
    params.PrimaryKeyFields = QStringLiteral("Codigo;Accesorio");
}

void TdcALProductosAccesorios::DefineFields()
{
    AddFields({
        {.field = &Codigo,
            .name = "Codigo",
            .label = "Codigo",
            .required = true,
            .edit = TfwEditRestriction::Never,
            .hidden = true},
        {.field = &Tipo, .name = "Tipo", .label = "Tipo"},
        {.field = &Accesorio,
            .name = "Accesorio",
            .label = "Código Producto",
            .width = 10,
            .code = true,
            .window = "TkvAL012"},
        {.field = &Cantidad, .name = "Cantidad", .label = "Cantidad"},
        {.field = &CALNombreProducto,
            .name = "CALNombreProducto",
            .label = "Nombre Producto",
            .width = 30,
            .size = 250,
            .calculated = true},
    });
}

void TdcALProductosAccesorios::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    // Set after the inherited defaults, so these values are the ones that remain.
    Tipo->setAsInteger(1);
    Cantidad->setAsCurrency(Currency::fromInt(1));
}

void TdcALProductosAccesorios::DataCalcFields()
{
    // The name costs a lookup for each row calculated, so it is filled only where the flag asks
    // for it; elsewhere the column stays empty.
    if (!CalcNombreProducto)
        return;
    // Created on first use and kept for the following rows. It has this component as its owner and
    // must not be deleted separately.
    if (!m_names)
        m_names = new TkvGetNombreALProducto(this, Connection(), Company());
    // Nombre holds the result of the latest Execute, so it has to be read before the next row runs
    // the lookup again.
    m_names->Execute(Accesorio->AsString());
    CALNombreProducto->setAsString(m_names->Nombre);
}

// ---- characteristics and the two code tables

void TdcALProductosCaracteristicas::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Productos Alquiler - Caracteristicas");
    params.TableName = QStringLiteral("ALProductosCaracteristicas");
    params.PrimaryKeyFields = QStringLiteral("Codigo;Caracteristica");
}

void TdcALProductosCaracteristicas::DefineFields()
{
    AddFields({
        {.field = &Codigo, .name = "Codigo", .label = "Codigo", .required = true, .edit = TfwEditRestriction::Never},
        {.field = &Caracteristica,
            .name = "Caracteristica",
            .label = "Característica",
            .list = &TluALProductosTablaCaracteristicas::staticMetaObject},
    });
}

void TdcALProductosTablaAccesorios::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Tabla Accesorios Alquiler");
    params.TableName = QStringLiteral("ALProductosTablaAccesorios");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
}

void TdcALProductosTablaAccesorios::DefineFields()
{
    AddFields({{.field = &Codigo, .name = "Codigo", .label = "Accesorio"}});
}

void TdcALProductosTablaCaracteristicas::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Tabla Caracteristicas Alquiler");
    params.TableName = QStringLiteral("ALProductosTablaCaracteristicas");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
}

void TdcALProductosTablaCaracteristicas::DefineFields()
{
    // The code is the only field, so it serves as both key and visible name, and renaming an entry
    // means changing its key.
    AddFields({{.field = &Codigo, .name = "Codigo", .label = "Característica"}});
}

// ---- ALServicios

void TdcALServicios::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Servicios Alquiler");
    params.TableName = QStringLiteral("ALServicios");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
    params.Stamp = kMasterStamp;
}

void TdcALServicios::DefineFields()
{
    AddFields({
        {.field = &Codigo, .name = "Codigo", .label = "Código", .required = true},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción", .required = true},
        {.field = &TipoIVA,
            .name = "TipoIVA",
            .label = "Tipo IVA",
            .required = true,
            .code = true,
            .list = &TluTiposIVA::staticMetaObject},
        {.field = &Estatus,
            .name = "Estatus",
            .label = "Estatus",
            .width = 12,
            .items = RentalStatusTexts(),
            .left = true},
        {.field = &Bloqueado, .name = "Bloqueado", .label = "Bloqueado", .boolean = true},
        {.field = &Precio, .name = "Precio", .label = "Precio"},
        {.field = &Coste, .name = "Coste", .label = "Coste"},
        {.field = &GrupoContable,
            .name = "GrupoContable",
            .label = "Grupo Contable",
            .required = true,
            .code = true,
            .emptyIsNull = true,
            .list = &TluGruposContablesProductos::staticMetaObject},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario"},
        {.field = &MensajeAviso, .name = "MensajeAviso", .label = "Mensaje Aviso"},
        RentalSystemDate(&FechaAlta, "FechaAlta", "Fecha Alta", true),
        RentalSystemDate(&Actualizado, "Actualizado", "Actualizado", true),
        RentalOperatorField(&Operador, true),
    });
    AddRentalFreeFields(*this, Free);
    Descripcion->GetAnnex()->ContainsFilter = true;
    Comentario->GetAnnex()->TextEditorButton = true;
    MensajeAviso->GetAnnex()->TextEditorButton = true;
}

void TdcALServicios::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    Estatus->setAsInteger(0);
    Bloqueado->setAsInteger(0);
    Precio->setAsCurrency(Currency());
    Coste->setAsCurrency(Currency());
    // The company's VAT type is only a proposal. When none is configured the field stays empty
    // and, being required, has to be filled in by the user.
    const QString vat = CompanySettings(*this)->TipoIVA;
    if (!vat.isEmpty())
        TipoIVA->setAsString(vat);
}

bool TdcALServicios::NavigateRecord(int direction)
{
    return NavigateInKeyOrder(*this, direction);
}

void TdcALServicios::CheckUsable()
{
    // The same rules as for products; what changes is the card that the notice can open.
    CheckRentalUsable({.Estatus = Estatus->AsInteger(),
                          .Bloqueado = Bloqueado->AsInteger(),
                          .Descripcion = Descripcion->AsString(),
                          .MensajeAviso = MensajeAviso->AsString(),
                          .Codigo = Codigo->AsString(),
                          .CardClass = QStringLiteral("TkvAL021")},
        Ask);
}

QString TdcALServicios::MessageBarText() const
{
    return MasterMessageBarText(Estatus->AsInteger(), Bloqueado->AsInteger(), MensajeAviso->AsString());
}

// ---- ALMovimientos and its record kinds

void TdcALMovimientos::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Movimientos Alquiler");
    params.TableName = QStringLiteral("ALMovimientos");
    // The number identifies a movement only together with its product, so looking one up by Numero
    // alone is not enough.
    params.PrimaryKeyFields = QStringLiteral("Producto;Numero");
    params.Stamp = {.At = QStringLiteral("FechaActualizado"),
        .By = QStringLiteral("Operador"),
        .CreatedAt = QStringLiteral("FechaAlta"),
        .CreatedWhenStarted = true};
}

void TdcALMovimientos::DefineFields()
{
    // Quantities, cost prices and amounts follow the company's own formats, which is why the
    // settings are read before the fields are defined.
    const TCompanySettings settings = CompanySettings(*this);
    AddFields({
        {.field = &Numero, .name = "Numero", .label = "Numero", .edit = TfwEditRestriction::Never},
        {.field = &Producto,
            .name = "Producto",
            .label = "Producto",
            .required = true,
            .edit = TfwEditRestriction::Never},
        {.field = &Almacen,
            .name = "Almacen",
            .label = "Almacen",
            .required = true,
            .code = true,
            .emptyIsNull = true,
            .list = &TluAlmacenes::staticMetaObject},
        {.field = &Fecha, .name = "Fecha", .label = "Fecha", .required = true},
        {.field = &Origen,
            .name = "Origen",
            .label = "Origen",
            .required = true,
            .items = RentalOriginTexts(),
            .left = true,
            .edit = TfwEditRestriction::Never},
        {.field = &CodigoOrigen, .name = "CodigoOrigen", .label = "Código Origen"},
        {.field = &NombreOrigen, .name = "NombreOrigen", .label = "Nombre Origen", .width = 30},
        {.field = &Tipo,
            .name = "Tipo",
            .label = "Tipo",
            .width = 10,
            .required = true,
            .items = {"Entrada", "Salida", "Revision"},
            .left = true},
        {.field = &Cantidad, .name = "Cantidad", .label = "Cantidad", .format = settings->FmtCantidad},
        {.field = &PrecioNeto, .name = "PrecioNeto", .label = "Precio Neto", .format = settings->FmtPrecioCoste},
        {.field = &Importe, .name = "Importe", .label = "Importe", .format = settings->FmtMoneda},
        {.field = &Documento, .name = "Documento", .label = "Documento"},
        {.field = &DocumentoLin, .name = "DocumentoLin", .label = "Documento Línea"},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario"},
        {.field = &FechaFinGarantia, .name = "FechaFinGarantia", .label = "Fecha Fin Garantia"},
    });
    AddRentalFreeFields(*this, Free, false);
    // A second call, so that the free fields are added after the comment and warranty fields and
    // before the operator and system dates.
    AddFields({
        RentalOperatorField(&Operador, false),
        RentalSystemDate(&FechaAlta, "FechaAlta", "Fecha Allta", true),
        RentalSystemDate(&FechaActualizado, "FechaActualizado", "Fecha Actualizado", false),
    });
    Comentario->GetAnnex()->TextEditorButton = true;
}

void TdcALMovimientos::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    PrecioNeto->setAsCurrency(Currency());
}

// One pair of columns holds a customer or a supplier depending on the kind of movement, so the
// labels and the card opened from the code must switch together. Call it after DefineFields, which
// sets the members used here.
void TdcALMovimientos::LabelOrigin(bool customer)
{
    CodigoOrigen->setDisplayLabel(customer ? QStringLiteral("Código Cliente") : QStringLiteral("Código Proveedor"));
    NombreOrigen->setDisplayLabel(customer ? QStringLiteral("Nombre Cliente") : QStringLiteral("Nombre Proveedor"));
    CodigoOrigen->GetAnnex()->EditModule = customer ? QStringLiteral("TkvVE010") : QStringLiteral("TkvPV010");
}

void TdcALProductosCompra::DefineFields()
{
    TdcALMovimientos::DefineFields();
    LabelOrigin(false);
}

void TdcALProductosCompra::DataNewRecord()
{
    TdcALMovimientos::DataNewRecord();
    // Origen is closed to editing, so the value each record kind sets here is what ties the
    // movement to it. A purchase brings units in, hence the fixed entry kind.
    Origen->setAsInteger(roCompra);
    Tipo->setAsInteger(rmEntrada);
}

void TdcALProductosVenta::DefineFields()
{
    TdcALMovimientos::DefineFields();
    LabelOrigin(true);
}

void TdcALProductosVenta::DataNewRecord()
{
    TdcALMovimientos::DataNewRecord();
    // A sale takes the unit out of stock, the mirror image of a purchase, and its other party is
    // the customer.
    Origen->setAsInteger(roVenta);
    Tipo->setAsInteger(rmSalida);
}

void TdcALProductosReparacion::DefineFields()
{
    TdcALMovimientos::DefineFields();
    LabelOrigin(false);
}

void TdcALProductosReparacion::DataNewRecord()
{
    TdcALMovimientos::DataNewRecord();
    // Tipo is left open on purpose of the two steps a repair has: an exit when the unit leaves and
    // an entry when it returns. Validate depends on that choice.
    Origen->setAsInteger(roReparacion);
}

void TdcALProductosReparacion::Validate()
{
    // A unit sent to repair costs nothing yet: the cost is booked on its
    // return.
    if (Tipo->AsInteger() != rmSalida)
        return;
    // Null and 0 are both accepted. Price and amount are checked one by one, so the error points
    // to the field that has to be emptied.
    for (TfwBCDField *amount : {PrecioNeto, Importe})
        if (!amount->IsNull() && amount->AsCurrency() != Currency())
            RaiseFieldError(amount, kMustBeZero, Producto);
}

void TdcALProductosRevision::DefineFields()
{
    TdcALMovimientos::DefineFields();
    LabelOrigin(false);
}

void TdcALProductosRevision::DataNewRecord()
{
    TdcALMovimientos::DataNewRecord();
    Origen->setAsInteger(roRevision);
    // Proposes the central warehouse. Without one configured, Almacen stays empty and the user
    // must choose, as the field is required. Tipo gets no default here either.
    const QString central = CompanySettings(*this)->AlmacenCentral;
    if (!central.isEmpty())
        Almacen->setAsString(central);
}

void TdcALProductosBaja::DataNewRecord()
{
    TdcALMovimientos::DataNewRecord();
    // A write-off is an exit with no customer or supplier behind it, so a fixed text fills the
    // name column that the other kinds use for their party.
    Origen->setAsInteger(roBaja);
    Tipo->setAsInteger(rmSalida);
    NombreOrigen->setAsString(QStringLiteral("BAJA"));
}

// ---- lookups

TluALContadores::TluALContadores(QObject *owner)
    : TfwLookUpOf(owner,
        {.name = "luALContadores",
            .key = "Codigo",
            .list = "Codigo;Descripcion",
            .window = "TkvAL020",
            .order = "Codigo"})
{
}

// Codigo is both the key and the only column listed, because the table has no description to show
// beside it.
TluALProductosTablaCaracteristicas::TluALProductosTablaCaracteristicas(QObject *owner)
    : TfwLookUpOf(owner,
        {.name = "luALProductosTablaCaracteristicas",
            .key = "Codigo",
            .list = "Codigo",
            .window = "TkvAL016",
            .order = "Codigo"})
{
}

} // namespace talvo::rental
