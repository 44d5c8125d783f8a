#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "framework/data/fwDataComponent.h"

// The commercial conditions the sales price search applies on top of the
// tariffs: discounts of a customer per product category, discounts of a
// customer category per product category, and special prices per customer
// and product. Each may hold a validity period.
namespace talvo {

class TfwConnection;
class TkvGetDescripcionCategoriaCliente;

namespace dmClientes {
class TkvGetNombreCliente;
}

// The product queries these components show names with. The product area
// gives a maker (its category-description and product-name queries,
// TMasterDataServices::customerPriceProductQueries); without one the product
// columns stay empty.
class ICustomerPriceProductQueries {
public:
    virtual ~ICustomerPriceProductQueries();
    // Empty for a blank or unknown category.
    virtual QString CategoryDescription(const QString &categoria) = 0;
    // False for an unknown product; else its name and attributes 1 to 4.
    virtual bool ProductName(const QString &producto, QString &nombre, QStringList &atributos) = 0;
};

class TdcClientesDtos : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcClientesDtos(QObject *owner);
    ~TdcClientesDtos() override;

    TfwIntegerField *Cliente = nullptr;
    TfwStringField *CategoriaProducto = nullptr;
    dataset::Field *CALDescripcionCategoriaProducto = nullptr;
    TfwStringField *Tarifa = nullptr;
    TfwBCDField *Dto1 = nullptr;
    TfwBCDField *Dto2 = nullptr;
    TfwBCDField *Dto3 = nullptr;
    TfwDateTimeField *FechaInicio = nullptr;
    TfwDateTimeField *FechaFin = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void Validate() override;
    void DataCalcFields() override;

private:
    std::unique_ptr<ICustomerPriceProductQueries> m_products;
};

class TdcCategoriasDtos : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcCategoriasDtos(QObject *owner);
    ~TdcCategoriasDtos() override;

    TfwStringField *CategoriaCliente = nullptr;
    dataset::Field *CALDescripcionCategoriaCliente = nullptr;
    TfwStringField *CategoriaProducto = nullptr;
    dataset::Field *CALDescripcionCategoriaProducto = nullptr;
    TfwStringField *Tarifa = nullptr;
    TfwBCDField *Dto1 = nullptr;
    TfwBCDField *Dto2 = nullptr;
    TfwBCDField *Dto3 = nullptr;
    TfwDateTimeField *FechaInicio = nullptr;
    TfwDateTimeField *FechaFin = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void Validate() override;
    void DataCalcFields() override;

private:
    std::unique_ptr<ICustomerPriceProductQueries> m_products;
    TkvGetDescripcionCategoriaCliente *m_customerCategory = nullptr;
};

class TdcClientesPrecios : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcClientesPrecios(QObject *owner);
    ~TdcClientesPrecios() override;

    TfwIntegerField *Cliente = nullptr;
    TfwStringField *Producto = nullptr;
    dataset::Field *CALNombreProducto = nullptr;
    dataset::Field *CALAtributo1 = nullptr;
    dataset::Field *CALAtributo2 = nullptr;
    dataset::Field *CALAtributo3 = nullptr;
    dataset::Field *CALAtributo4 = nullptr;
    dataset::Field *CALNombreCliente = nullptr;
    TfwStringField *Tarifa = nullptr;
    TfwBCDField *Precio = nullptr;
    TfwBCDField *Dto1 = nullptr;
    TfwBCDField *Dto2 = nullptr;
    TfwBCDField *Dto3 = nullptr;
    TfwDateTimeField *FechaInicio = nullptr;
    TfwDateTimeField *FechaFin = nullptr;
    TfwStringField *ReferenciaCliente = nullptr;

    // The name columns cost a query per row: only the windows that show them
    // switch them on.
    bool ShowProductName = false;
    bool ShowCustomerName = false;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void Validate() override;
    void DataCalcFields() override;

private:
    std::unique_ptr<ICustomerPriceProductQueries> m_products;
    dmClientes::TkvGetNombreCliente *m_customerName = nullptr;
};

// The same table keyed by product first, to follow a product as master.
class TdcClientesPrecios2 : public TdcClientesPrecios {
    Q_OBJECT
public:
    explicit TdcClientesPrecios2(QObject *owner)
        : TdcClientesPrecios(owner)
    {
    }

protected:
    void GetParams(TfwDCParams &params) override;
};

// A customer's price per workshop operation type (Tipo); the work-order area
// owns the operation types and uses these prices.
class TdcOTOperacionesTarifasClientes : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcOTOperacionesTarifasClientes(QObject *owner);
    ~TdcOTOperacionesTarifasClientes() override;

    TfwIntegerField *Cliente = nullptr;
    TfwStringField *Tipo = nullptr;
    TfwBCDField *Precio = nullptr;
    TfwBCDField *Dto1 = nullptr;
    TfwBCDField *Dto2 = nullptr;
    TfwBCDField *Coste = nullptr;
    TfwDateTimeField *FechaCreado = nullptr;
    TfwDateTimeField *FechaActualizado = nullptr;
    TfwSmallintField *Operador = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

} // namespace talvo
