/*
 * Decides, from an order's Estado and the user's right to restricted areas, which commands of the
 * order card are enabled, and words and applies the order's two confirmations. One table ties each
 * command caption to a state rule, and both the list of captions and the map of enabled states are
 * built from it, so they cannot differ. The confirmations rest on a pair of header fields for each
 * kind, a date and a user, and the date alone tells whether the order is confirmed. Nothing is
 * kept between calls, and saving the header is left to the caller.
 */
#include "manufacturing/ProductionOrderCardRules.h"

#include "framework/data/fwFields.h"
#include "manufacturing/dmProduccion.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo {

namespace {

// Closed covers every state past poLanzada, not one single value. Started and NotPlanned part only
// for an Estado below poPlanificada, which NotPlanned lets through and Started does not.
enum class TCommandRule { Planned, Launched, Started, NotPlanned, Closed };

// The caption doubles as the key of the map the card reads, so changing it here without changing
// the lookups leaves a command without its state.
struct TCommandRow {
    const char *caption;
    TCommandRule rule;
    bool withheld; // disabled on a restricted order without the right
};

// The state rule of each command, in the order of the card's menus.
const TCommandRow kOrderCommandRows[] = {
    {"Lanzar ...", TCommandRule::Planned, true},
    {"Cerrar ...", TCommandRule::Launched, true},
    {"Confirmar para Preparación", TCommandRule::Launched, false},
    {"Confirmar para Proceso", TCommandRule::Launched, false},
    {"Marcajes ...", TCommandRule::NotPlanned, true},
    {"Recalcular Coste ...", TCommandRule::Started, true},
    {"Palets...", TCommandRule::NotPlanned, false},
    {"Retroceder ...", TCommandRule::Started, true},
    {"Duplicar ...", TCommandRule::Started, true},
    {"Asignar Línea", TCommandRule::Launched, true},
    {"Duplicar Línea", TCommandRule::Started, true},
    {"Insertar Línea", TCommandRule::Started, true},
    {"Stocks", TCommandRule::Started, false},
    {"Crear Pedido Compra", TCommandRule::Launched, false},
    {"Crear Traspaso", TCommandRule::Launched, false},
    {"Importar de Lector", TCommandRule::Launched, false},
    {"Orden Producción", TCommandRule::Launched, true},
    {"Necesidades Componentes...", TCommandRule::Launched, true},
    {"Resultado", TCommandRule::Closed, true},
    {"Etiquetas del Resultado...", TCommandRule::NotPlanned, true},
};

bool allowedIn(TCommandRule rule, int estado)
{
    switch (rule) {
    case TCommandRule::Planned:
        return estado == poPlanificada;
    case TCommandRule::Launched:
        return estado == poLanzada;
    case TCommandRule::Started:
        return estado > poPlanificada;
    case TCommandRule::NotPlanned:
        return estado != poPlanificada;
    case TCommandRule::Closed:
        break;
    }
    // Closed leaves the switch by its break and is answered here, which also gives the function a
    // result on every path.
    return estado > poLanzada;
}

} // namespace

QStringList ProductionOrderStateCommands()
{
    QStringList captions;
    for (const TCommandRow &row : kOrderCommandRows)
        captions << QString::fromUtf8(row.caption);
    return captions;
}

// The map is sorted by caption; the menu order comes only from ProductionOrderStateCommands. The
// confirmations keep their "Confirmar para ..." key even while ConfirmationCaption shows
// "Desconfirmar para ...".
QMap<QString, bool> ProductionOrderCommandStates(int estado, bool restrictedOrder, bool restrictedAreaRight)
{
    // Restriction only takes commands away. For a planned restricted order without the right,
    // "Lanzar ..." is off although its rule allows it; once launched, "Palets..." is still on
    // because its row is not withheld.
    const bool withhold = restrictedOrder && !restrictedAreaRight;
    QMap<QString, bool> states;
    for (const TCommandRow &row : kOrderCommandRows)
        states.insert(QString::fromUtf8(row.caption), !(withhold && row.withheld) && allowedIn(row.rule, estado));
    return states;
}

QString ProductionOrderNoRightText()
{
    return QStringLiteral("No tiene permiso para realizar esta acción");
}

QString ConfirmationCaption(TOrderConfirmation kind, bool confirmed)
{
    const QString what
        = kind == TOrderConfirmation::Preparation ? QStringLiteral("Preparación") : QStringLiteral("Proceso");
    return (confirmed ? QStringLiteral("Desconfirmar para ") : QStringLiteral("Confirmar para ")) + what;
}

QString ConfirmationQuestion(TOrderConfirmation kind, bool confirmed)
{
    if (kind == TOrderConfirmation::Preparation)
        return confirmed ? QStringLiteral("¿Desea anular la Preparación de esta O.P.?")
                         : QStringLiteral("¿Confirma para que se puede iniciar la Preparación de esta O.P.?");
    return confirmed ? QStringLiteral("¿Desea anular el Proceso de esta O.P.?")
                     : QStringLiteral("¿Confirma para que se puede iniciar el Proceso de esta O.P.?");
}

bool OrderConfirmed(const TdcOrdenesProduccionCab &header, TOrderConfirmation kind)
{
    const TfwDateTimeField *date
        = kind == TOrderConfirmation::Preparation ? header.ValidadoFecha : header.ValidadoProcesoFecha;
    // The header is tested for being open and having a row before the date is read, so a closed or
    // empty header counts as not confirmed.
    return header.Active() && !header.IsEmpty() && !date->IsNull();
}

void ToggleOrderConfirmation(TdcOrdenesProduccionCab &header, TOrderConfirmation kind, int user, const QDateTime &now)
{
    const bool preparation = kind == TOrderConfirmation::Preparation;
    TfwDateTimeField *date = preparation ? header.ValidadoFecha : header.ValidadoProcesoFecha;
    TfwSmallintField *by = preparation ? header.ValidadoPor : header.ValidadoProcesoPor;
    // Read before Edit, so the direction of the toggle follows the stored confirmation and not
    // what the edit rules may do to the fields.
    const bool confirmed = OrderConfirmed(header, kind);
    if (!header.IsEditing())
        header.Edit();
    // Date and user change together: withdrawing clears both, so no user stays behind on an order
    // that is no longer confirmed.
    if (confirmed) {
        date->Clear();
        by->Clear();
    } else {
        date->setAsDateTime(now);
        by->setAsInteger(user);
    }
}

} // namespace talvo
