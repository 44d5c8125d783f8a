#pragma once

#include "framework/data/fwDataComponent.h"
#include "platform/core/Currency.h"

// The suppliers that deliver a product and on which terms.
namespace talvo {

class TkvGetNombreProveedor;
class TfwQuery;

// The supplier's cost after its two discounts, each step rounded to four
// decimals; no surcharges, unlike the product's own net cost.
Currency SupplierNetCost(Currency costeEstandard, Currency dto1, Currency dto2);

class TdcProductosProveedores : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcProductosProveedores(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Producto = nullptr;
    TfwIntegerField *Proveedor = nullptr;
    TfwFloatField *CantMinima = nullptr;
    TfwStringField *Referencia = nullptr;
    TfwBCDField *TCCosteEstandard = nullptr;
    TfwBCDField *TCDto1 = nullptr;
    TfwBCDField *TCDto2 = nullptr;
    TfwSmallintField *PlazoEntrega = nullptr;
    TfwStringField *UnidadMedida = nullptr;
    TfwStringField *IntrastatPaisOrigen = nullptr;
    TfwDateTimeField *FechaActualizacion = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwSmallintField *Operador = nullptr;
    TfwStringField *CALNombreProveedor = nullptr;
    TfwStringField *CALNombreProducto = nullptr;
    TfwBCDField *CALCosteNeto = nullptr;

    // The name columns are filled only when switched on (the product card
    // shows supplier names, the supplier card product names).
    bool ShowSupplierName = false;
    bool ShowProductName = false;

    // The name queries, for tests that count what ran.
    TkvGetNombreProveedor *SupplierNameQuery() const { return m_supplierName; }
    TfwQuery *ProductNameQuery() const { return m_productName; }

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataCalcFields() override;

private:
    TkvGetNombreProveedor *m_supplierName = nullptr;
    TfwQuery *m_productName = nullptr;
};

} // namespace talvo
