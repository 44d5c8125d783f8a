/*
 * Builds the field declarations that rental data components share, and hooks extra behaviour onto
 * their fields and data sets. The declaration builders hand on the address of the caller's field
 * pointer, so that variable must live as long as the declaration is in use. The hook functions
 * change the object they are given: one installs a validator, two wrap the handler an event
 * already had.
 */
#include "rental/RentalFields.h"

#include "shell/core/dmUsuarios.h"

namespace talvo::rental {

TfwField RentalOperatorField(TfwSmallintField **field, bool required)
{
    return {.field = field,
        .name = "Operador",
        .label = "Operador",
        .required = required,
        .list = &TluUsuarios::staticMetaObject,
        .edit = TfwEditRestriction::Never};
}

TfwField RentalSystemDate(TfwDateTimeField **field, const char *name, const char *label, bool required)
{
    return {.field = field, .name = name, .label = label, .required = required, .edit = TfwEditRestriction::Never};
}

QStringList RentalStatusTexts()
{
    return {QStringLiteral("Activo"), QStringLiteral("Baja")};
}

void RefuseNegativeEntry(dataset::Field *field)
{
    field->OnValidate = [](dataset::Field &f) {
        if (!f.IsNull() && f.AsFloat() < 0)
            RaiseFieldError(&f, QStringLiteral("No puede ser Negativo"));
    };
}

void AddRentalFreeFields(TfwDataComponent &dc, TRentalFreeFields &f, bool accented)
{
    dc.AddFields({
        {.field = &f.LibreTexto1, .name = "LibreTexto1", .label = "Libre Texto 1"},
        {.field = &f.LibreTexto2, .name = "LibreTexto2", .label = "Libre Texto 2"},
        {.field = &f.LibreNumerico1,
            .name = "LibreNumerico1",
            .label = accented ? QStringLiteral("Libre Numérico 1") : QStringLiteral("Libre Numerico 1")},
        {.field = &f.LibreNumerico2,
            .name = "LibreNumerico2",
            .label = accented ? QStringLiteral("Libre Numérico 2") : QStringLiteral("Libre Numerico 2")},
        {.field = &f.LibreEntero1, .name = "LibreEntero1", .label = "Libre Entero 1"},
        {.field = &f.LibreEntero2, .name = "LibreEntero2", .label = "Libre Entero 2"},
        {.field = &f.LibreFecha1, .name = "LibreFecha1", .label = "Libre Fecha"},
    });
}

// The old handler is copied here and called from the new one, so calls stack: adding A and then B
// runs B, A and the first handler.
void RunBeforeHandler(dataset::DataSet *dataSet, dataset::DataSetEvent event, std::function<void()> step)
{
    const dataset::DataSet::EventHandler old = dataSet->event(event);
    dataSet->setEvent(event, [step = std::move(step), old](dataset::DataSet &d) {
        step();
        if (old)
            old(d);
    });
}

// Steps added here run in the order they were added, after the first handler; if an older one
// throws, step is skipped.
void RunAfterHandler(dataset::DataSet *dataSet, dataset::DataSetEvent event, std::function<void()> step)
{
    const dataset::DataSet::EventHandler old = dataSet->event(event);
    dataSet->setEvent(event, [step = std::move(step), old](dataset::DataSet &d) {
        if (old)
            old(d);
        step();
    });
}

} // namespace talvo::rental
