/*
 * Builds the field declarations and small helpers that the workshop tables share. The two field
 * declarations fix the edit restriction to Never, while WorkshopMaximum and WorkshopChainEvent
 * install handlers on a field or data set that run later, when a value is validated or the event
 * fires.
 */
#include "workorders/WorkshopFields.h"

#include "framework/data/fwFields.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/dmUsuarios.h"

namespace talvo::workorders {

TfwField WorkshopOperatorField(TfwSmallintField **field, bool required)
{
    return {.field = field,
        .name = "Operador",
        .label = "Operador",
        .required = required,
        .list = &TluUsuarios::staticMetaObject,
        .edit = TfwEditRestriction::Never};
}

TfwField WorkshopSystemDate(TfwDateTimeField **field, const char *name, const char *label, bool required)
{
    return {.field = field, .name = name, .label = label, .required = required, .edit = TfwEditRestriction::Never};
}

QStringList WorkshopYesNo()
{
    return {QStringLiteral("No"), QStringLiteral("Si")};
}

void WorkshopMaximum(dataset::Field *field, int maximum)
{
    field->OnValidate = [maximum](dataset::Field &f) {
        if (!f.IsNull() && (f.AsInteger() < 0 || f.AsInteger() > maximum))
            RaiseFieldError(&f, QStringLiteral("Valor Incorrecto"));
    };
}

bool WorkshopBlank(const dataset::Field *field)
{
    return field->IsNull() || field->AsString().trimmed().isEmpty();
}

QVariantList WorkshopEquals(int count)
{
    QVariantList ops;
    for (int i = 0; i < count; ++i)
        ops << QStringLiteral("=");
    return ops;
}

void WorkshopChainEvent(
    dataset::DataSet *ds, dataset::DataSetEvent event, std::function<void(dataset::DataSet &)> handler)
{
    // Read before setEvent replaces it and captured by value, so repeated calls build a chain that
    // runs from the oldest handler to the newest. An exception in an earlier handler keeps the
    // later ones from running.
    dataset::DataSet::EventHandler previous = ds->event(event);
    ds->setEvent(event, [previous, handler](dataset::DataSet &d) {
        if (previous)
            previous(d);
        handler(d);
    });
}

} // namespace talvo::workorders
