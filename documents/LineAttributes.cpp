/*
 * Builds the field-table entry of one product attribute column from the company's settings.
 */
#include "documents/LineAttributes.h"

#include "shell/core/CompanyParameters.h"

namespace talvo::documents {

TfwField ProductAttributeField(TfwStringField **field, const TkvRegistroEmpresa &company, int n)
{
    static const char *const names[] = {"Atributo1", "Atributo2", "Atributo3", "Atributo4"};
    // An out-of-range n is clamped: 0 gives Atributo1, 7 gives Atributo4. The company's arrays are
    // read from index 1, the names from 0.
    const std::size_t i = std::size_t(qBound(1, n, 4));
    return {.field = field,
        .name = names[i - 1],
        .label = company.ProAtributoTitulo[i],
        .emptyIsNull = true,
        .mask = company.ProAtributoMascara[i]};
}

} // namespace talvo::documents
