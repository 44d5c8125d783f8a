#pragma once

#include <QString>

#include "framework/data/fwRuleNotes.h"
#include "platform/core/Currency.h"

// The sale-margin check of workshop lines (operations and loadings): a
// priced line's cost may have to be above 0, and its margin below the
// company's minimum is refused or asked about.
namespace talvo {
struct TkvRegistroEmpresa;
namespace dataset {
class Field;
}
} // namespace talvo

namespace talvo::workorders {

struct TWorkshopMarginSettings {
    int TipoCalculoMArgen = 0;
    Currency MargenMinimo;
    bool AvisaMargenMinimo = true;
    bool PermiteMargenMinimo = true;
    bool PermiteVentaACosteZero = true;
    static TWorkshopMarginSettings Of(const TkvRegistroEmpresa &company);
};

// "El Margen de Venta es inferior al Permitido".
QString WorkshopMarginText();

// What the check finds for a line of sale price `price` (0: nothing to
// check), net price `netPrice` and cost `cost`: a zero cost refused with "No
// puede ser 0" on `costField` (with `lineField` as second field) when a sale
// at zero cost is not allowed; a margin below the minimum refused, or asked about
// (Yes and No, the text + CR LF + "¿Confirma?") when it is allowed.
TfwRuleNotes WorkshopMarginNotes(const TWorkshopMarginSettings &settings, Currency price, Currency netPrice,
    Currency cost, const dataset::Field *costField, const dataset::Field *lineField);

} // namespace talvo::workorders
