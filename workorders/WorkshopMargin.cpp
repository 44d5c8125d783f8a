/*
 * Checks the sale margin of a workshop line and returns the outcome as notes, leaving it to the
 * caller to act on them. The settings are taken from the company record, and the checks then run
 * in a fixed order, the first that decides ending the method.
 */
#include "workorders/WorkshopMargin.h"

#include "framework/data/fwFields.h"
#include "framework/util/fwPriceCalc.h"
#include "platform/dataset/core/Field.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::workorders {

TWorkshopMarginSettings TWorkshopMarginSettings::Of(const TkvRegistroEmpresa &company)
{
    return TWorkshopMarginSettings {.TipoCalculoMArgen = company.TipoCalculoMArgen,
        .MargenMinimo = company.MargenMinimo,
        .AvisaMargenMinimo = company.AvisaMargenMinimo,
        .PermiteMargenMinimo = company.PermiteMargenMinimo,
        .PermiteVentaACosteZero = company.PermiteVentaACosteZero};
}

QString WorkshopMarginText()
{
    return QStringLiteral("El Margen de Venta es inferior al Permitido");
}

TfwRuleNotes WorkshopMarginNotes(const TWorkshopMarginSettings &settings, Currency price, Currency netPrice,
    Currency cost, const dataset::Field *costField, const dataset::Field *lineField)
{
    TfwRuleNotes notes;
    if (!settings.AvisaMargenMinimo || price.raw() == 0)
        return notes;
    // A negative cost is refused like a zero one. When such sales are allowed, the line goes on to
    // the margin check.
    if (!settings.PermiteVentaACosteZero && cost.raw() <= 0) {
        notes.Refuse(FieldErrorText(costField, QStringLiteral("No puede ser 0"), lineField))
            .About(costField ? costField->FieldName() : QString(), lineField ? lineField->FieldName() : QString());
        return notes;
    }
    // A margin equal to the minimum passes: with a minimum of 20, 20 is accepted and 19.5 is
    // refused or asked about.
    if (MarginPercent(settings.TipoCalculoMArgen, cost, netPrice) >= settings.MargenMinimo)
        return notes;
    if (!settings.PermiteMargenMinimo)
        notes.Refuse(WorkshopMarginText());
    else
        notes.Confirm(WorkshopMarginText() + QStringLiteral("\r\n¿Confirma?")).Shown(TfwRuleLook::Caution);
    return notes;
}

} // namespace talvo::workorders
