#pragma once

#include "reports/fwQueryPageReport.h"
#include "reports/fwQueryReport.h"

// The customer listings without a screen: the customer list, the customer
// labels and the data-protection consent letter. Their windows live in
// customers/ui.
namespace talvo {

class TfwConnection;
struct TfwContext;
class TdcActividades;
class TdcClientes;
class TdcClientesCategorias;
class TdcClientesCtaPago;
class TdcClientesDirEnvio;
class TdcFormasPago;
class TdcVendedores;
class TdcZonas;
namespace dataset {
class MemTable;
}

// "Listado de Clientes": customers (never prospects) with the data of their
// category, zone, salesperson, activity, payment method, default ship-to
// address and default bank account; a user limited to his salesperson's
// customers lists only those. A line opens the customer card.
class TqrClientes : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    explicit TqrClientes(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);

    TdcClientes *Clientes = nullptr;
    TdcClientesCategorias *ClientesCategorias = nullptr;
    TdcZonas *Zonas = nullptr;
    TdcVendedores *Vendedores = nullptr;
    TdcActividades *Actividades = nullptr;
    TdcFormasPago *FormasPago = nullptr;
    TdcClientesDirEnvio *ClientesDirEnvio = nullptr;
    TdcClientesCtaPago *ClientesCtaPago = nullptr;

protected:
    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

    // The CRM's listing lists prospects too and opens their card.
    bool IncludeProspects = false;
    QString CardClass = QStringLiteral("TkvVE002");
};

// What the label sheet and the consent letter share: one customer per
// record with its address blocks in the memory table "Direcciones"
// (DireccionPostal, DireccionFiscal) and the option "Copias" (1 to 100,
// anything else prints once).
class TqrClientesAddressReport : public reports::TfwQueryPageReport {
    Q_OBJECT
public:
    TdcClientes *Clientes = nullptr;
    dataset::MemTable *Direcciones = nullptr;

    // The copies the option gives: 1 outside 1..100.
    static int CopiesOf(int option);

protected:
    explicit TqrClientesAddressReport(TfwConnection *connection, const TfwContext &context, QObject *owner);
    void PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &copies, bool &skip) override;
    void DoReadOptions() override;
};

// "Etiquetas Clientes": one label per customer (never a prospect), as many
// times as "Copias" says.
class TqrClientesEtiquetas : public TqrClientesAddressReport {
    Q_OBJECT
public:
    explicit TqrClientesEtiquetas(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);

protected:
    // The condition joins the statement for one query only: the report's
    // filters are the user's and get stored with the view.
    void DoSetupQuery(TfwQueryMaker &maker) override;
    void DoAfterOpenQuery(TfwQueryMaker &maker) override;
    void DoAfterCollectRecords() override;
    void AfterPrint() override;
};

// "Impresión Consentimiento RGPD": the letter a customer (or prospect) signs,
// with the customer's data-protection answers and dates.
class TqrClientesRGPD : public TqrClientesAddressReport {
    Q_OBJECT
public:
    explicit TqrClientesRGPD(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);
};

} // namespace talvo
