#include "workorders/WorkshopFields.h"

#include "framework/data/fwFields.h"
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

} // namespace talvo::workorders
