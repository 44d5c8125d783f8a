#pragma once

#include "reports/fwQueryReport.h"

// The customers' special terms: "Listado Dtos. Clientes/Productos" (special
// prices and discounts per product) and "Listado Dtos. Categorias Productos"
// (discounts per product category). Only customers that have such rows are
// listed, never prospects; a line opens the customer's window of those terms.
namespace talvo {
class TfwConnection;
struct TfwContext;
class TfwDataComponent;
class TdcClientes;
class TdcClientesDtos;
class TdcClientesPrecios;
class TdcProductos;
class TdcProductosCategorias;
} // namespace talvo

namespace talvo::customers {

// What both listings share: the terms table first (it decides the company
// condition and starts the FROM clause), the customers and the table the
// terms refer to, each joined to the terms on the equal company.
class TqrCustomerTerms : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    TdcClientes *Clientes = nullptr;

    void DoSetupQuery(TfwQueryMaker *maker) override;
    // Opens the terms window on the line's customer.
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

protected:
    struct Terms {
        TfwDataComponent *terms = nullptr;
        TfwDataComponent *target = nullptr;
        const char *termsField = nullptr; // the terms' column naming the target's Codigo
        const char *window = nullptr;
    };
    TqrCustomerTerms(TfwConnection *connection, const TfwContext &context, QObject *owner);
    // Called by the subclass once its components exist.
    void setTerms(const Terms &terms);

private:
    Terms m_terms;
};

namespace kvVE022 {

class TqrLineReport : public TqrCustomerTerms {
    Q_OBJECT
public:
    explicit TqrLineReport(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);

    TdcClientesPrecios *ClientesPrecios = nullptr;
    TdcProductos *Productos = nullptr;
};

} // namespace kvVE022

namespace kvVE023 {

class TqrLineReport : public TqrCustomerTerms {
    Q_OBJECT
public:
    explicit TqrLineReport(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);

    TdcClientesDtos *ClientesDtos = nullptr;
    TdcProductosCategorias *ProductosCategorias = nullptr;
};

} // namespace kvVE023

} // namespace talvo::customers
