#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

#include "framework/forms/core/fwProcessUnit.h"
#include "platform/core/Currency.h"

// The processes and dialogs of other areas that the quote and order
// controller starts: their owners put them in the area's services
// (SalesServices.h) at start-up, tests replace them with recording doubles.
// Without one the action says it is not available.
namespace talvo::sales {

// A document made by serving an order.
struct TServedDocument {
    QString Tipo; // "A": a delivery note; otherwise a stock transfer
    QString NumAlbaran;
};

struct TSalesDocumentEnvironment;

// A serving as a document's state change carries it out
// (TfwDocumentProcessChange): the process, which works in a transaction of
// its own and reports its incidences itself, and what it made once it
// committed.
struct TSalesServingRun {
    std::unique_ptr<TfwProcessUnit> Process;
    // The order a quote was made into (empty: none).
    std::function<QString()> OrderNumber;
    // What an order was served into.
    std::function<QList<TServedDocument>()> Documents;
};

// A call of an installed process (which reports its incidences itself) as a
// run of one item on a connection of its own, for a document's state change:
// an error without text when the call answers false.
std::unique_ptr<TfwProcessUnit> CallRun(std::function<bool()> call);

// Quotes into orders and orders into delivery notes. A process that fails
// reports its incidences itself and returns false.
class ISalesServeProcesses {
public:
    virtual ~ISalesServeProcesses() = default;
    // Makes an order of the quote; its number in `orderNumber`.
    virtual bool ServeQuote(int company, const QString &numero, int mode, QString &orderNumber) = 0;
    // Serves the order into delivery notes of `fecha`; what it made in `documents`.
    virtual bool ServeOrder(int company, const QString &numero, const QDate &fecha, QList<TServedDocument> &documents)
        = 0;
    // The same servings as runs for the controller's state change, working
    // for the controller's environment. By default a run whose one item
    // makes the call above (an error without text when it answers false).
    virtual TSalesServingRun QuoteServing(
        const TSalesDocumentEnvironment &environment, const QString &numero, int mode);
    virtual TSalesServingRun OrderServing(
        const TSalesDocumentEnvironment &environment, const QString &numero, const QDate &fecha);
};

// What the receipt-on-account dialog is given.
struct TReceiptOnAccountRequest {
    QString Origen; // "Pedido"
    qint64 Recibo = 0; // the receipt the document has (0: none)
    QString CuentaContable; // the customer's account
    int Cliente = 0;
    QDate Fecha;
    QString Numero;
};

class IReceiptOnAccount {
public:
    virtual ~IReceiptOnAccount() = default;
    // Runs the dialog; the document's receipt afterwards (0: none).
    virtual qint64 Run(int company, const TReceiptOnAccountRequest &request) = 0;
};

// The e-commerce link of the company.
struct TECommerceLinkSettings {
    QString ConnectDatabase; // the platform's database; empty: no link
    int PedidosSerieTalvo = 0; // the series web orders take here
    QString PedidosSerieYlos = {}; // the platform's channel (CAN) of web orders
    QString URLBackoffice = {}; // the platform's back office; the order's page hangs from it
    QString URLWebService = {}; // the order-state service; empty: the platform's table is written
};

class IECommerceLink {
public:
    virtual ~IECommerceLink() = default;
    virtual TECommerceLinkSettings Settings(int company) = 0;
};

struct TSalesDocumentServices {
    std::shared_ptr<ISalesServeProcesses> Serve;
    std::shared_ptr<IReceiptOnAccount> ReceiptOnAccount;
    std::shared_ptr<IECommerceLink> ECommerce;
};

// A copy of the ones in the area's services.
TSalesDocumentServices SalesDocumentServices();

// The figures of a line's kit components the kit window hands back when it
// closes (its result key), computed only when asked.
struct TKitSummary {
    int Componentes = 0;
    Currency Importe; // the kit's price: the components' amounts
    Currency Coste; // the components' cost
    double PesoBruto = 0;
    double PesoNeto = 0;
    double Volumen = 0;

    QVariant ToVariant() const;
    // False when `value` holds no summary (the window computed none).
    static bool FromVariant(const QVariant &value, TKitSummary &summary);
};

} // namespace talvo::sales
