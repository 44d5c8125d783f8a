#include "documents/DocumentLines.h"

#include "shell/core/CompanyParameters.h"

namespace talvo::documents {

Currency ValueOf(const TfwBCDField *field)
{
    return field->AsCurrency();
}

TfwField TdcProductLine::ProductField()
{
    return {.field = &Producto,
        .name = "Producto",
        .label = QStringLiteral("Producto"),
        .width = 8,
        .code = true,
        .emptyIsNull = true,
        .upper = true,
        .window = "TkvPR010"};
}

void TdcProductLine::AddProductLineFields(const TkvRegistroEmpresa &company)
{
    AddFields({
        {.field = &Atributo1,
            .name = "Atributo1",
            .label = company.ProAtributoTitulo[1],
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluVariante1",
            .keyFields = "Producto;Atributo1",
            .mask = company.ProAtributoMascara[1]},
        {.field = &Atributo2,
            .name = "Atributo2",
            .label = company.ProAtributoTitulo[2],
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluVariante2",
            .keyFields = "Producto;Atributo2",
            .mask = company.ProAtributoMascara[2]},
        {.field = &Atributo3,
            .name = "Atributo3",
            .label = company.ProAtributoTitulo[3],
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluVariante3",
            .keyFields = "Producto;Atributo3",
            .mask = company.ProAtributoMascara[3]},
        {.field = &Atributo4,
            .name = "Atributo4",
            .label = company.ProAtributoTitulo[4],
            .emptyIsNull = true,
            .mask = company.ProAtributoMascara[4]},
        {.field = &Almacen,
            .name = "Almacen",
            .label = QStringLiteral("Almacén"),
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluAlmacenes"},
        {.field = &UnidadMedida,
            .name = "UnidadMedida",
            .label = QStringLiteral("Und. Medida"),
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluProductosUnidadesMed",
            .keyFields = "Producto;UnidadMedida"},
        {.field = &NumeroSerie,
            .name = "NumeroSerie",
            .label = QStringLiteral("Lote"),
            .code = true,
            .emptyIsNull = true,
            .upper = true},
        {.field = &FechaCaducidad, .name = "FechaCaducidad", .label = QStringLiteral("Fecha Caducidad")},
        {.field = &TipoIVA,
            .name = "TipoIVA",
            .label = QStringLiteral("Tipo IVA"),
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluTiposIVA"},
    });
}

} // namespace talvo::documents
