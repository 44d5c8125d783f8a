#pragma once

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwFieldTable.h"
#include "platform/core/Currency.h"

// What the lines of the documents of both areas declare alike: the columns
// that name the goods a line moves, and how an amount column reads.
namespace talvo {
struct TkvRegistroEmpresa;
} // namespace talvo

namespace talvo::documents {

// The value of a money or quantity field, 0 when null.
Currency ValueOf(const TfwBCDField *field);

// A line of a sales or purchase document: its product, the product's
// attributes 1 to 4, the warehouse, the unit of measure, the lot, the expiry
// date and the VAT type, declared once for every line table.
class TdcProductLine : public TfwDataComponent {
    Q_OBJECT
public:
    TfwStringField *Producto = nullptr;
    TfwStringField *Atributo1 = nullptr;
    TfwStringField *Atributo2 = nullptr;
    TfwStringField *Atributo3 = nullptr;
    TfwStringField *Atributo4 = nullptr;
    TfwStringField *Almacen = nullptr;
    TfwStringField *UnidadMedida = nullptr;
    TfwStringField *NumeroSerie = nullptr;
    TfwDateTimeField *FechaCaducidad = nullptr;
    TfwStringField *TipoIVA = nullptr;

protected:
    explicit TdcProductLine(QObject *owner)
        : TfwDataComponent(owner)
    {
    }
    // The product's row, in the line's own table of columns.
    TfwField ProductField();
    // The columns that follow, in this order: the attributes (the company's
    // titles and masks; 1 to 3 offer the values of the line's product), the
    // warehouse, the unit of measure (the product's units), the lot, the
    // expiry date and the VAT type.
    void AddProductLineFields(const TkvRegistroEmpresa &company);
};

} // namespace talvo::documents
