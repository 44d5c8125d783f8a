/*
 * Declares the columns that document lines share, so that a line class need not repeat them.
 * ProductField returns its row for the derived class to place in its own table, while
 * AddProductLineFields adds the remaining columns itself. Both bind rows to this object's member
 * pointers by address.
 */
#include "documents/DocumentLines.h"

#include "documents/LineAttributes.h"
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
    // The attributes 1 to 3 offer the values of the line's product.
    const auto variant = [&company](TfwStringField **field, int n, const char *list, const char *keys) {
        // The company supplies the attribute's definition; the code flag, list and keys are added
        // on top. The keys pair the product with the attribute: for n = 2 they are
        // "Producto;Atributo2", which ties the list to the line's product.
        TfwField def = ProductAttributeField(field, company, n);
        def.code = true;
        def.lookup = list;
        def.keyFields = keys;
        return def;
    };
    // Attribute 4 goes in as ProductAttributeField returns it, without a list of its own. The unit
    // of measure is keyed by product too, like attributes 1 to 3.
    AddFields({
        variant(&Atributo1, 1, "TluVariante1", "Producto;Atributo1"),
        variant(&Atributo2, 2, "TluVariante2", "Producto;Atributo2"),
        variant(&Atributo3, 3, "TluVariante3", "Producto;Atributo3"),
        ProductAttributeField(&Atributo4, company, 4),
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
