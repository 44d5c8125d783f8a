#pragma once

#include "platform/core/Currency.h"
#include "reports/fwQueryReport.h"

// "Listado Crédito Disponible Clientes": every customer's risk figures, read
// row by row (pending to invoice, pending to serve, the portfolio of bills),
// and the credit left, with the rows "Mostrar" asks for. A line opens the
// customer card.
namespace talvo {
class TfwConnection;
struct TfwContext;
class TdcActividades;
class TdcClientes;
class TdcClientesCategorias;
class TdcVendedores;
class TdcZonas;
class TkvEstadoCarteraCliente;
class TkvVentasPdteFacturarConIVA;
class TkvVentasPdteServirConIVA;
} // namespace talvo

namespace talvo::customers {

// The choices of "Mostrar".
enum class TCreditShow { All = 0, Exceeded = 1, Consumed = 2, Limited = 3 };

// One customer's figures as the listing shows them.
struct TCustomerCredit {
    Currency limit = {}; // LimiteCredito
    Currency toInvoice = {}; // delivered, not invoiced, with VAT and outlays
    Currency toServe = {}; // ordered, not served, with VAT and outlays
    Currency toCollect = {}; // open receivables in situation normal
    Currency unpaid = {};
    Currency circulating = {};
    Currency creditNotes = {};
    Currency onAccount = {};
    Currency available = {}; // CalcAvailableCredit
    Currency consumed() const { return limit - available; }
};

// Whether a customer with that limit is left out before its figures are
// read: "Solo con Crédito Excedido" and "Solo con Límite de Crédito" list
// only customers with a limit.
bool RejectedBeforeReading(TCreditShow show, Currency limit);
// Whether the customer's line is left out once its figures are known.
bool RejectedByFigures(TCreditShow show, const TCustomerCredit &credit);

namespace kvVE024 {

class TqrClientes : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    explicit TqrClientes(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);
    ~TqrClientes() override;

    TdcClientes *Clientes = nullptr;
    TdcClientesCategorias *ClientesCategorias = nullptr;
    TdcZonas *Zonas = nullptr;
    TdcVendedores *Vendedores = nullptr;
    TdcActividades *Actividades = nullptr;

    TCreditShow Show() const;
    void SetShow(TCreditShow show);
    // The figures of the line being printed.
    const TCustomerCredit &Current() const { return m_current; }
    // How many customers had their figures read in the last run.
    int CustomersRead() const { return m_read; }

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *engine) override;
    void FilterRecord(const QVariant &keyValues, bool &reject) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

private:
    TkvVentasPdteFacturarConIVA *m_toInvoice = nullptr;
    TkvVentasPdteServirConIVA *m_toServe = nullptr;
    TkvEstadoCarteraCliente *m_portfolio = nullptr;
    TCustomerCredit m_current;
    int m_company = 0; // the company open when the listing was made
    int m_read = 0;
};

} // namespace kvVE024

} // namespace talvo::customers
