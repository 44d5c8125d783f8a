/*
 * Keeps the customer cards of the point of sale: their types, the operations they can be used for,
 * the cards and their movements. The components check a row against the other tables through
 * short-lived companions, so the rows the user is on do not move, and a broken rule raises and
 * stops the operation. A stored movement is cancelled by an opposite one, and CardBalances nets
 * the two sides. A card is found from the reader by ReadLoyaltyCard or from a customer by
 * CardForCustomer, which can also start a new card.
 */
#include "pos/dmTarjetas.h"

#include <QDateTime>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFieldTable.h"
#include "framework/data/fwSecretColumn.h"
#include "platform/smartcard/fwSCard.h"
#include "shell/core/RestrictedArea.h"

namespace talvo::pos {

namespace {

// Cards and movements share this stamp. Its four names must match the columns that addAuditFields
// declares.
const TfwUpdateStamp kCardStamp = {.At = QStringLiteral("FechaModificado"),
    .By = QStringLiteral("ModificadoPorUsuario"),
    .CreatedAt = QStringLiteral("FechaCreado"),
    .CreatedBy = QStringLiteral("CreadoPorUsuario")};

// The columns using these lists hold integers, set in the code through constants such as
// kTarjetaActiva or kUnidadPuntos, so the texts and their order have to agree with those
// constants.
const QStringList kEstatus = {QStringLiteral("Activo"), QStringLiteral("Baja")};
const QStringList kUnidades = {QStringLiteral("Movimiento"), QStringLiteral("Puntos"), QStringLiteral("Importe")};
const QStringList kTiposMovimiento = {QStringLiteral("Cargo"), QStringLiteral("Abono")};
const QStringList kOrigenes = {QStringLiteral("Lector"), QStringLiteral("Manual")};

// The four audit columns of cards and movements, read-only.
void addAuditFields(TfwDataComponent &dc, TfwDateTimeField **creado, TfwDateTimeField **modificado,
    TfwSmallintField **creadoPor, TfwSmallintField **modificadoPor)
{
    // The parameters are addresses of the caller's field pointers, so each class gets its own
    // members filled in. Called after the class's own AddFields, it puts the audit columns behind
    // the others.
    const TfwEditRestriction never = TfwEditRestriction::Never;
    dc.AddFields({
        {.field = creado, .name = "FechaCreado", .label = "Fecha Creado", .edit = never},
        {.field = modificado, .name = "FechaModificado", .label = "Fecha Modificado", .edit = never},
        {.field = creadoPor, .name = "CreadoPorUsuario", .label = "Creado por Usuario", .edit = never},
        {.field = modificadoPor, .name = "ModificadoPorUsuario", .label = "Modificado por Usuario", .edit = never},
    });
}

// The card's type and number as cards, operations and movements declare
// them.
TfwField cardTypeField(TfwStringField **field, TfwEditRestriction edit)
{
    return {.field = field,
        .name = "TipoTarjeta",
        .label = QStringLiteral("Tipo Tarjeta"),
        .required = true,
        .code = true,
        .list = &TluTarjetasTipos::staticMetaObject,
        .edit = edit};
}

// The label is a parameter because cards and movements name the column differently. It arrives as
// plain bytes, and fromUtf8 is needed to keep accented letters, as in "Cód. Tarjeta".
TfwField cardNumberField(TfwStringField **field, const char *label, TfwEditRestriction edit)
{
    return {.field = field,
        .name = "Numero",
        .label = QString::fromUtf8(label),
        .required = true,
        .code = true,
        .window = "TkvTAR001",
        .edit = edit};
}

// Counts null, empty and a text of spaces alike as blank.
bool isBlank(const dataset::Field *field)
{
    return field->IsNull() || field->AsString().trimmed().isEmpty();
}

} // namespace

QString CardBlockedText()
{
    return QStringLiteral("Operación no permitida porque la tarjeta esta bloqueada");
}

QString CardNotActiveText()
{
    return QStringLiteral("Operación no permitida porque la tarjeta no esta activa");
}

// The text points to the way out: the balance is charges less credits, so after a Cargo of 5 an
// Abono of 5 for the same operation and unit brings it back to 0.
QString MovementWriteOnceText()
{
    return QStringLiteral(
        "No es posible borrar/modificar un movimiento guardado. Puede anularlo haciendo un contra-movimiento de tipo "
        "Abono");
}

QString CardHasMovementsText()
{
    return QStringLiteral("No es posible borrar esta tarjeta porque tiene movimientos.");
}

QString CardNoRightText()
{
    return QStringLiteral("No tiene permiso para realizar esta acción");
}

QString UnknownCardText()
{
    return QStringLiteral("Tarjeta no reconocida o colocada incorrectamente");
}

QString ActivateCardQuestion()
{
    return QStringLiteral("Tarjeta sin Activar. ¿Desea registrarla para poderla Activar");
}

QString SeveralCardsText()
{
    return QStringLiteral("Este cliente tiene varias tarjetas, use el lector para leer la correcta");
}

QString NoCardQuestion()
{
    return QStringLiteral("El cliente no tiene ninguna tarjeta asociada ¿Desea asignarle una tarjeta?");
}

// An empty result means the quantity is accepted; otherwise the caller raises the text. The unit
// Movimiento takes exactly 1, so 2 is refused. The other units refuse an amount below 1, so 0 and
// negative amounts fail and 25 passes. Operations and movements share this rule, so a quantity
// valid in an operation stays valid when copied to a movement.
QString QuantityRuleText(const dataset::Field &cantidad, int unidad)
{
    const Currency amount = cantidad.AsCurrency();
    const Currency one = Currency::fromInt(1);
    if (unidad == kUnidadMovimiento && amount != one)
        return cantidad.DisplayLabel() + QStringLiteral(": Debe ser 1 para la unidad tipo Movimiento");
    if (unidad != kUnidadMovimiento && amount < one)
        return cantidad.DisplayLabel()
            + QStringLiteral(": debe ser superior a 0 para las unidades tipo Puntos o Importe");
    return QString();
}

// ---- TdcTarjetasTipos

void TdcTarjetasTipos::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Tipos Tarjetas");
    params.TableName = QStringLiteral("TarjetasTipos");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
}

void TdcTarjetasTipos::DefineFields()
{
    // Codigo is fixed once the type is stored, because operations, cards and movements refer to
    // it. ATR, CodCliente and CodAplicacion are what ReadLoyaltyCard compares with the card's
    // answers, so a type is recognised only when all three match.
    AddFields({
        {.field = &Codigo,
            .name = "Codigo",
            .label = "Código",
            .required = true,
            .code = true,
            .edit = TfwEditRestriction::WhileInserting},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción", .width = 30, .required = true},
        {.field = &Tipo, .name = "Tipo", .label = "Tipo", .hidden = true},
        {.field = &PIN_Nueva, .name = "PIN_Nueva", .label = "PIN Nueva Tarjeta (Hex)", .emptyIsNull = true},
        {.field = &PIN, .name = "PIN", .label = "PIN (Hex)", .emptyIsNull = true},
        {.field = &ATR, .name = "ATR", .label = "ATR (Hex)", .width = 20},
        {.field = &CodCliente, .name = "CodCliente", .label = "Cód. Cliente (Hex)"},
        {.field = &CodAplicacion, .name = "CodAplicacion", .label = "Cód Aplicación (Hex)"},
        {.field = &NumeroSerie, .name = "NumeroSerie", .label = "Tiene Nº de Serie", .boolean = true},
    });
    // The PINs are kept sealed, shown masked and never audited.
    MakeSecretColumn(*PIN_Nueva, TableName());
    MakeSecretColumn(*PIN, TableName());
}

void TdcTarjetasTipos::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    Tipo->setAsInteger(0);
    // With 0 a card of this type may be saved without a serial number; TdcTarjetas::DataBeforePost
    // demands one when this is 1.
    NumeroSerie->setAsInteger(0);
}

// ---- TdcTarjetasOperaciones

void TdcTarjetasOperaciones::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Operaciones Tarjetas");
    params.TableName = QStringLiteral("TarjetasOperaciones");
    params.PrimaryKeyFields = QStringLiteral("TipoTarjeta;Codigo");
}

void TdcTarjetasOperaciones::DefineFields()
{
    // Type and code form the key and are what movements store, so they can be entered only while
    // inserting.
    const TfwEditRestriction inserting = TfwEditRestriction::WhileInserting;
    AddFields({
        cardTypeField(&TipoTarjeta, inserting),
        {.field = &Codigo, .name = "Codigo", .label = "Código", .required = true, .code = true, .edit = inserting},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción", .width = 100, .required = true},
        {.field = &Estatus, .name = "Estatus", .label = "Estatus", .items = kEstatus},
        {.field = &Unidad, .name = "Unidad", .label = "Unidad", .items = kUnidades},
        {.field = &Cantidad, .name = "Cantidad", .label = "Cantidad", .format = QStringLiteral("#,##0.##;; ")},
    });
}

// The defaults agree with QuantityRuleText: the unit Movimiento goes with a quantity of 1.
// Changing one of the two alone can make a new operation fail Validate.
void TdcTarjetasOperaciones::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    Estatus->setAsInteger(kTarjetaActiva);
    Unidad->setAsInteger(kUnidadMovimiento);
    Cantidad->setAsCurrency(Currency::fromInt(1));
}

// The unit decides the allowed quantity, so both are checked together here and not field by field.
void TdcTarjetasOperaciones::Validate()
{
    const QString refusal = QuantityRuleText(*Cantidad, Unidad->AsInteger());
    if (!refusal.isEmpty())
        RaiseStop(refusal);
}

// ---- TdcTarjetas

void TdcTarjetas::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Tarjetas");
    params.TableName = QStringLiteral("Tarjetas");
    params.PrimaryKeyFields = QStringLiteral("TipoTarjeta;Numero");
    params.Stamp = kCardStamp;
}

void TdcTarjetas::DefineFields()
{
    const TfwEditRestriction inserting = TfwEditRestriction::WhileInserting;
    AddFields({
        cardTypeField(&TipoTarjeta, inserting),
        cardNumberField(&Numero, "Cód. Tarjeta", inserting),
        {.field = &Estatus, .name = "Estatus", .label = "Estatus", .items = kEstatus},
        {.field = &Bloqueada, .name = "Bloqueada", .label = "Bloqueada", .boolean = true},
        {.field = &NumeroSerie, .name = "NumeroSerie", .label = "Nº Serie"},
        {.field = &CodigoCliente,
            .name = "CodigoCliente",
            .label = "Cód. Cliente",
            .required = true,
            .window = "TkvVE010"},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario"},
        {.field = &SustituidaPor, .name = "SustituidaPor", .label = "Sustituida Por"},
        {.field = &SustituyeA, .name = "SustituyeA", .label = "Sustituye A"},
    });
    addAuditFields(*this, &FechaCreado, &FechaModificado, &CreadoPorUsuario, &ModificadoPorUsuario);
}

void TdcTarjetas::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    Estatus->setAsInteger(kTarjetaActiva);
    Bloqueada->setAsInteger(0);
    // With Reading set, no type is proposed here and TipoTarjeta is left to the code that set the
    // flag.
    if (Reading)
        return;
    // A company of one card type gives it to every card typed by hand.
    QObject owner;
    // The companion belongs to the local owner and is destroyed with it on return. With no type or
    // with several, TipoTarjeta stays open for the user to choose.
    auto *tipos = CreateCompanion<TdcTarjetasTipos>(&owner, QStringLiteral("dcTarjetasTiposNueva"));
    if (tipos->SelectAll(QStringLiteral("Codigo")) && tipos->DataSet()->RecordCount() == 1)
        TipoTarjeta->setAsString(tipos->Codigo->AsString());
}

// The checks go from hard to soft: the type must exist, its serial number must be present if the
// type demands one and be unique, and only then is the user asked about a second card of the same
// customer. So the question is not put for a card that would be refused anyway.
void TdcTarjetas::DataBeforePost()
{
    QObject owner;
    auto *tipos = CreateCompanion<TdcTarjetasTipos>(&owner, QStringLiteral("dcTarjetasTiposGuardar"));
    tipos->SelectByPKOrRaise(TipoTarjeta->AsString());
    const QString tipo = TipoTarjeta->AsString();
    const QString numero = Numero->AsString();
    if (tipos->NumeroSerie->AsInteger() == 1 && NumeroSerie->IsNull())
        RaiseStop(QStringLiteral("Debe rellenar el campo: ") + NumeroSerie->DisplayLabel());

    // Serial numbers are unique within a type, not across types. The card's own number is excluded
    // with "<>", so saving card 100 again with serial 7 passes, while card 101 of the same type
    // with serial 7 is refused. A null serial skips the search, so many cards can go without one.
    auto *otras = CreateCompanion<TdcTarjetas>(&owner, QStringLiteral("dcTarjetasOtras"));
    if (!NumeroSerie->IsNull()
        && otras->SelectWhere(
            QStringList {QStringLiteral("TipoTarjeta"), QStringLiteral("Numero"), QStringLiteral("NumeroSerie")}, 1,
            QStringLiteral("Numero"), QVariantList {tipo, numero, NumeroSerie->AsInteger()},
            QStringList {QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("=")}))
        RaiseStop(QStringLiteral("Número de Serie Duplicado. Ya existe otra tarjeta con el mismo ")
            + NumeroSerie->DisplayLabel() + QStringLiteral(": ") + NumeroSerie->AsString());

    // Several active cards for one customer and type are allowed, but only after a yes. A card
    // being saved as Baja, or one without a customer, raises no question.
    if (Estatus->AsInteger() == kTarjetaActiva && !CodigoCliente->IsNull()
        && otras->SelectWhere(QStringList {QStringLiteral("TipoTarjeta"), QStringLiteral("Numero"),
                                  QStringLiteral("CodigoCliente"), QStringLiteral("Estatus")},
            1, QStringLiteral("Numero"), QVariantList {tipo, numero, CodigoCliente->AsInteger(), int(kTarjetaActiva)},
            QStringList {QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("="), QStringLiteral("=")})) {
        // Read from the companion's row, which now holds the result of this second search and no
        // longer that of the serial number.
        const QString other = otras->Numero->AsString();
        if (!AskYes(Ask,
                QStringLiteral("Ya existe otra tarjeta activa con el mismo número de cliente (")
                    + Numero->DisplayLabel() + QStringLiteral(": ") + other
                    + QStringLiteral("). ¿Confirma que quiere guardar la tarjeta con el mismo número de cliente?")))
            throw EAbort();
        // The note on the other card goes in only when the user has written no comment, so an
        // existing text is kept.
        if (isBlank(Comentario))
            Comentario->setAsString(QStringLiteral("Tarjeta con el mismo número de cliente Nº: ") + other);
    }
}

// The user's right is tested before the movements, so without it nothing is searched. The base
// method comes last and is reached only when the deletion is allowed.
void TdcTarjetas::DataBeforeDelete()
{
    if (!CurrentUserHoldsRestrictedAreaRight())
        RaiseStop(CardNoRightText());
    QObject owner;
    // One movement is enough to refuse: movements hold the card's type and number and would
    // otherwise be left pointing to no card.
    auto *movimientos = CreateCompanion<TdcTarjetasMovimientos>(&owner, QStringLiteral("dcTarjetasMovBorrar"));
    if (movimientos->SelectWhere(QStringList {QStringLiteral("TipoTarjeta"), QStringLiteral("Numero")}, 1, QString(),
            QVariantList {TipoTarjeta->AsString(), Numero->AsString()},
            QStringList {QStringLiteral("="), QStringLiteral("=")}))
        RaiseStop(CardHasMovementsText());
    TfwDataComponent::DataBeforeDelete();
}

bool TdcTarjetas::NavigateRecord(int direction)
{
    // First, prior, next and last stay inside the card's type.
    const QString tipo = TipoTarjeta->AsString();
    const QString numero = Numero->AsString();
    QObject owner;
    // The search runs on a companion, so the current card stays in place until a target is known.
    auto *nav = CreateCompanion<TdcTarjetas>(&owner, QStringLiteral("dcTarjetasNavegar"));
    bool found = false;
    const QString up = QStringLiteral("Numero");
    const QString down = QStringLiteral("Numero DESC");
    // 0 is first, 1 prior, 2 next and 3 last. Any other value moves nothing and returns false.
    switch (direction) {
    case 0:
    case 3:
        found
            = nav->SelectWhere(QStringLiteral("TipoTarjeta"), 1, direction == 0 ? up : down, tipo, QStringLiteral("="));
        break;
    case 1:
    case 2:
        // The sort runs away from the current number, so that the first row found is the nearest
        // one. On card 200 of 100, 200, 300 and 400, next takes the numbers above 200 in rising
        // order and gets 300, and prior takes those below in falling order and gets 100. Numero is
        // text, so "10" comes before "9".
        found = nav->SelectWhere(QStringList {QStringLiteral("TipoTarjeta"), QStringLiteral("Numero")}, 1,
            direction == 1 ? down : up, QVariantList {tipo, numero},
            QStringList {QStringLiteral("="), direction == 1 ? QStringLiteral("<") : QStringLiteral(">")});
        break;
    default:
        return false;
    }
    // On the last card, next finds no row; the second half is then not evaluated, so this
    // component keeps its card and the result is false.
    return found && SelectByPK(QVariantList {nav->TipoTarjeta->AsString(), nav->Numero->AsString()});
}

// Returns one pair per card, type first and number second, in the order of the primary key, so a
// pair can serve as a key for SelectByPK. The status is tested but not Bloqueada, so a blocked
// card is listed too. A customer without active cards gives an empty list.
QList<QStringList> TdcTarjetas::ActiveCardsOf(int cliente)
{
    QObject owner;
    auto *cards = CreateCompanion<TdcTarjetas>(&owner, QStringLiteral("dcTarjetasCliente"));
    QList<QStringList> keys;
    if (!cards->SelectWhere(QStringList {QStringLiteral("CodigoCliente"), QStringLiteral("Estatus")}, 0,
            QStringLiteral("TipoTarjeta, Numero"), QVariantList {cliente, int(kTarjetaActiva)},
            QStringList {QStringLiteral("="), QStringLiteral("=")}))
        return keys;
    for (cards->First(); !cards->Eof(); cards->Next())
        keys << QStringList {cards->TipoTarjeta->AsString(), cards->Numero->AsString()};
    return keys;
}

// ---- TdcTarjetasMovimientos

void TdcTarjetasMovimientos::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Movimientos Tarjetas");
    params.TableName = QStringLiteral("TarjetasMovimientos");
    // Fecha is part of the key, so one card can't have two movements with the same date and time.
    // DataNewRecord proposes the current moment.
    params.PrimaryKeyFields = QStringLiteral("TipoTarjeta;Numero;Fecha");
    params.Stamp = kCardStamp;
}

void TdcTarjetasMovimientos::DefineFields()
{
    // The columns marked so are not typed by the user: the card gives type, number and customer,
    // and the operation gives description and unit.
    const TfwEditRestriction never = TfwEditRestriction::Never;
    const TfwEditRestriction inserting = TfwEditRestriction::WhileInserting;
    AddFields({
        cardTypeField(&TipoTarjeta, never),
        cardNumberField(&Numero, "Número", never),
        {.field = &Fecha, .name = "Fecha", .label = "Fecha", .required = true, .edit = inserting},
        {.field = &CodigoCliente,
            .name = "CodigoCliente",
            .label = "Cód. Cliente",
            .width = 10,
            .required = true,
            .window = "TkvVE010",
            .edit = never},
        {.field = &NombreCliente, .name = "NombreCliente", .label = "Nombre Cliente", .width = 30, .edit = never},
        {.field = &CodOperacion,
            .name = "CodOperacion",
            .label = "Cód. Operación",
            .required = true,
            .code = true,
            .emptyIsNull = true,
            .list = &TluTarjetasOperaciones::staticMetaObject,
            .keyFields = "TipoTarjeta",
            .edit = inserting},
        {.field = &DescOperacion, .name = "DescOperacion", .label = "Desc. Operación", .width = 50, .edit = never},
        {.field = &TipoMovimiento,
            .name = "TipoMovimiento",
            .label = "Tipo Movimiento",
            .required = true,
            .items = kTiposMovimiento},
        {.field = &Unidad, .name = "Unidad", .label = "Unidad", .required = true, .items = kUnidades, .edit = never},
        {.field = &Cantidad, .name = "Cantidad", .label = "Cantidad", .required = true},
        {.field = &Origen, .name = "Origen", .label = "Origen", .items = kOrigenes, .edit = never},
        {.field = &Documento, .name = "Documento", .label = "Documento", .required = true},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario"},
    });
    addAuditFields(*this, &FechaCreado, &FechaModificado, &CreadoPorUsuario, &ModificadoPorUsuario);
    // The handler can be set only after AddFields, which makes the field that CodOperacion points
    // to.
    CodOperacion->OnChange = [this](dataset::Field &) { operationChanged(); };
}

void TdcTarjetasMovimientos::DataNewRecord()
{
    // A movement can also be started without a card, or with one that is closed or empty. The
    // tests are then skipped and the card's columns stay unfilled.
    TdcTarjetas *card = Card;
    if (card && card->Active() && !card->IsEmpty()) {
        // A blocked or inactive card is refused before the base method and the defaults run, so no
        // value is filled in for a movement that can't be made.
        if (card->Bloqueada->AsInteger() == 1)
            RaiseStop(CardBlockedText());
        if (card->Estatus->AsInteger() == kTarjetaBaja)
            RaiseStop(CardNotActiveText());
    }
    TfwDataComponent::DataNewRecord();
    Fecha->setAsDateTime(QDateTime::currentDateTime());
    Origen->setAsInteger(kOrigenManual);
    TipoMovimiento->setAsInteger(kMovimientoCargo);
    Unidad->setAsInteger(kUnidadMovimiento);
    // The quantity starts at 0, which QuantityRuleText refuses for each unit, so the movement
    // can't be saved until an operation or the user supplies one.
    Cantidad->setAsCurrency(Currency());
    if (card && card->Active() && !card->IsEmpty()) {
        // Type and number are copied from the card and closed to editing, which ties the movement
        // to the card it was started from. The type must be there before an operation is chosen,
        // since operationChanged looks operations up by type and code.
        TipoTarjeta->setAsString(card->TipoTarjeta->AsString());
        Numero->setAsString(card->Numero->AsString());
        CodigoCliente->setValue(card->CodigoCliente->Value());
        NombreCliente->setAsString(NombreClienteTarjeta);
    }
}

// Raising before the edit starts keeps a stored movement as it was written; DataBeforeDelete does
// the same for deletion.
void TdcTarjetasMovimientos::DataBeforeEdit()
{
    RaiseStop(MovementWriteOnceText());
}

void TdcTarjetasMovimientos::DataBeforeDelete()
{
    RaiseStop(MovementWriteOnceText());
}

void TdcTarjetasMovimientos::operationChanged()
{
    // Copies happen only while a row is being entered; a change reported in another state must not
    // write to the fields.
    if (State() != dataset::DataSetState::Insert && State() != dataset::DataSetState::Edit)
        return;
    // Without an operation, the values taken from the previous one would no longer belong to
    // anything, so they are emptied with it.
    if (isBlank(CodOperacion)) {
        DescOperacion->Clear();
        TipoMovimiento->Clear();
        Unidad->Clear();
        Cantidad->Clear();
        return;
    }
    QObject owner;
    auto *operaciones = CreateCompanion<TdcTarjetasOperaciones>(&owner, QStringLiteral("dcTarjetasOpCopia"));
    // An unknown code leaves the fields as they are and raises nothing here; Validate refuses it
    // when the movement is saved.
    if (!operaciones->SelectByPK(QVariantList {TipoTarjeta->AsString(), CodOperacion->AsString()}))
        return;
    // The values are copied into the movement, so a later change to the operation does not alter
    // movements already stored. The quantity stays open to editing, the unit does not.
    DescOperacion->setAsString(operaciones->Descripcion->AsString());
    Unidad->setAsInteger(operaciones->Unidad->AsInteger());
    Cantidad->setValue(operaciones->Cantidad->Value());
}

// The operation is looked up again because its code may have been typed and not picked from the
// list. A blank code skips that search. The quantity is then tested against the movement's own
// unit, since the user may have changed it after the copy.
void TdcTarjetasMovimientos::Validate()
{
    if (!isBlank(CodOperacion)) {
        QObject owner;
        auto *operaciones = CreateCompanion<TdcTarjetasOperaciones>(&owner, QStringLiteral("dcTarjetasOpValida"));
        operaciones->SelectByPKOrRaise(QVariantList {TipoTarjeta->AsString(), CodOperacion->AsString()});
    }
    const QString refusal = QuantityRuleText(*Cantidad, Unidad->AsInteger());
    if (!refusal.isEmpty())
        RaiseStop(refusal);
}

// ---- lookups

TluTarjetasTipos::TluTarjetasTipos(QObject *owner)
    : TfwLookUpOf(
        owner, {.name = "luTarjetasTipos", .key = "Codigo", .list = "Codigo", .window = "TkvTAR001", .order = "Codigo"})
{
}

TluTarjetasOperaciones::TluTarjetasOperaciones(QObject *owner)
    : TfwLookUpOf(owner,
        {.name = "luTarjetasOperaciones",
            .key = "Codigo",
            .list = "Codigo;Descripcion",
            .window = "TkvTAR001",
            .order = "Codigo"})
{
}

bool TluTarjetasOperaciones::OpenList()
{
    // The filter is the editing row's (type, operation): the type comes first.
    const QVariant filter = GetFilterValue();
    QString tipo;
    // The filter may come as a list or as a single value, and both give the type: a list of "A"
    // and "05" gives "A", and the single value "A" gives the same. An empty list leaves the type
    // empty.
    if (filter.typeId() == QMetaType::QVariantList || filter.typeId() == QMetaType::QStringList) {
        const QVariantList items = filter.toList();
        if (!items.isEmpty())
            tipo = items.first().toString();
    } else {
        tipo = filter.toString();
    }
    // Only operations with status Activo are offered, in code order.
    return Component()->SelectWhere(QStringList {QStringLiteral("TipoTarjeta"), QStringLiteral("Estatus")}, 0,
        QStringLiteral("Codigo"), QVariantList {tipo, int(kTarjetaActiva)},
        QStringList {QStringLiteral("="), QStringLiteral("=")});
}

// Has three outcomes: one active card gives its Key, several give a message and no Key, and none
// leads to a question. NewCard is set only when the user accepts a new card, and Key is empty then
// too, so the caller has to test both.
TCardForCustomer CardForCustomer(TdcTarjetas &tarjetas, int cliente, const TfwAsk &ask)
{
    TCardForCustomer result;
    const QList<QStringList> cards = tarjetas.ActiveCardsOf(cliente);
    if (cards.size() == 1) {
        result.Key = cards.first();
        return result;
    }
    // No card is picked among several, since a movement on the wrong one could not be edited or
    // deleted afterwards.
    if (cards.size() > 1) {
        Tell(ask, SeveralCardsText());
        return result;
    }
    if (!AskYes(ask, NoCardQuestion()))
        return result;
    // The values are set after appending because DataNewRecord fills in its defaults at that
    // point, and may also supply the type. The customer's code becomes the proposed number:
    // customer 1234 gets card "1234". The card is left unposted, so the checks in DataBeforePost
    // are still to come when it is saved.
    tarjetas.OpenAndAppend();
    tarjetas.CodigoCliente->setAsInteger(cliente);
    tarjetas.Numero->setAsString(QString::number(cliente));
    result.NewCard = true;
    return result;
}

// ---- balances

QList<TCardBalance> CardBalances(TfwConnection &connection, int empresa, const QString &tipo, const QString &numero)
{
    TfwQuery query(nullptr);
    query.SetDBConnection(&connection);
    // The sums come per operation, movement type and unit, so charges and credits of one operation
    // arrive as separate rows and are joined in the loop. The left join keeps movements whose
    // operation has no row in TarjetasOperaciones, so their amounts still count.
    query.SetSQLText(
        QStringLiteral("SELECT TarjetasMovimientos.CodOperacion, TarjetasOperaciones.Descripcion, "
                       "TarjetasMovimientos.TipoMovimiento,\r\n"
                       "  TarjetasMovimientos.Unidad, SUM(TarjetasMovimientos.Cantidad) AS Cantidad\r\n"
                       "FROM TarjetasMovimientos\r\n"
                       "LEFT JOIN TarjetasOperaciones ON\r\n"
                       "  (TarjetasOperaciones.Empresa = TarjetasMovimientos.Empresa AND\r\n"
                       "   TarjetasOperaciones.TipoTarjeta = TarjetasMovimientos.TipoTarjeta AND\r\n"
                       "   TarjetasOperaciones.Codigo = TarjetasMovimientos.CodOperacion)\r\n"
                       "WHERE TarjetasMovimientos.Empresa = :EMPRESA AND TarjetasMovimientos.TipoTarjeta = :TIPO\r\n"
                       "  AND TarjetasMovimientos.Numero = :NUMERO\r\n"
                       "GROUP BY TarjetasMovimientos.CodOperacion, TarjetasOperaciones.Descripcion, "
                       "TarjetasMovimientos.TipoMovimiento,\r\n"
                       "  TarjetasMovimientos.Unidad\r\n"
                       "ORDER BY TarjetasOperaciones.Descripcion, TarjetasMovimientos.CodOperacion, "
                       "TarjetasMovimientos.TipoMovimiento"));
    query.ParamByName(QStringLiteral("EMPRESA"))->setValue(empresa);
    query.ParamByName(QStringLiteral("TIPO"))->setValue(tipo);
    query.ParamByName(QStringLiteral("NUMERO"))->setValue(numero);
    query.Open();
    QList<TCardBalance> rows;
    QString previous;
    // Makes the first row open a balance whatever its key is, so rows.last() below has an element
    // to return.
    bool first = true;
    for (query.First(); !query.Eof(); query.Next()) {
        const QString codigo = query.FieldByName(QStringLiteral("CodOperacion"))->AsString();
        const int unidad = query.FieldByName(QStringLiteral("Unidad"))->AsInteger();
        // The unit is part of the key, so points and amounts of one operation are not added
        // together.
        const QString key = codigo + QString::number(unidad);
        if (first || key != previous) {
            const QString unidadText = unidad == kUnidadMovimiento ? QStringLiteral("Movimientos")
                : unidad == kUnidadPuntos                          ? QStringLiteral("Puntos")
                                                                   : QStringLiteral("Importe");
            rows << TCardBalance {.CodOperacion = codigo,
                .Descripcion = query.FieldByName(QStringLiteral("Descripcion"))->AsString(),
                .Unidad = unidadText};
            previous = key;
            first = false;
        }
        // The reference is taken after the append, because growing the list can move its elements.
        TCardBalance &row = rows.last();
        const Currency cantidad = query.FieldByName(QStringLiteral("Cantidad"))->AsCurrency();
        if (query.FieldByName(QStringLiteral("TipoMovimiento"))->AsInteger() == kMovimientoCargo)
            row.Cargo += cantidad;
        else
            row.Abono += cantidad;
        // Worked out again at each row, so it is also right for an operation with only one side. A
        // Cargo of 30 gives 30, and the Abono of 10 in the next row brings it to 20.
        row.Saldo = row.Cargo - row.Abono;
    }
    query.Close();
    return rows;
}

// ---- reading

TCardReading ReadLoyaltyCard(TfwSCard &reader, TdcTarjetasTipos &tipos, TdcTarjetas &tarjetas)
{
    TCardReading reading;
    // Sends one command and returns the answer as hex digits without spaces, so that the callers
    // can cut it by position, two digits per byte.
    const auto read = [&reader](const char *apdu) {
        QString response;
        reader.SendAPDU(QLatin1String(apdu), response);
        return CompactSpacedHex(response);
    };
    // Customer code at 0x1D, application code at 0x1E-0x1F.
    const QString codes = read("00B0001D03");
    // An answer of "123456" splits into customer code "12", one byte, and application code "3456",
    // two bytes.
    const QString codCliente = codes.mid(0, 2);
    const QString codAplicacion = codes.mid(2, 4);
    // Put into lower case so that its form does not depend on the case the reader reports; the
    // search compares it for equality with the ATR kept in the card type.
    const QString atr = reader.ATR().toLower();
    if (!tipos.SelectWhere(
            QStringList {QStringLiteral("ATR"), QStringLiteral("CodCliente"), QStringLiteral("CodAplicacion")}, 1,
            QStringLiteral("Codigo"), QVariantList {atr, codCliente, codAplicacion},
            QStringList {QStringLiteral("="), QStringLiteral("="), QStringLiteral("=")}))
        return reading;
    // From here on `tipos` stands on the card's type, which the caller can go on using. For an
    // unknown card the function has already returned, with Recognised unset and no number read.
    reading.Recognised = true;
    reading.TipoTarjeta = tipos.Codigo->AsString();
    // The number is three bytes, so its first six hex digits are kept and anything after them is
    // dropped.
    reading.Numero = read("00B0000E03").left(6);
    QObject owner;
    // The card is looked up on a companion, so `tarjetas` keeps its current row. Exists tells a
    // registered card from one that is recognised by type but not yet stored.
    auto *existing = tarjetas.CreateCompanion<TdcTarjetas>(&owner, QStringLiteral("dcTarjetasLeida"));
    reading.Exists = existing->SelectByPK(QVariantList {reading.TipoTarjeta, reading.Numero});
    return reading;
}

} // namespace talvo::pos
