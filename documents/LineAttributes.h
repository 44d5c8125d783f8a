#pragma once

#include "framework/data/fwFieldTable.h"

namespace talvo {
struct TkvRegistroEmpresa;
} // namespace talvo

namespace talvo::documents {

// The column `Atributo<n>` (n 1..4) of a table of lines: the company's title
// and edit mask of product attribute n, a blank stored as null. A table adds
// what else its attribute needs (code, values of the line's product).
TfwField ProductAttributeField(TfwStringField **field, const TkvRegistroEmpresa &company, int n);

} // namespace talvo::documents
