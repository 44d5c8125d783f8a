#pragma once

#include <QDate>
#include <QString>
#include <functional>

#include "framework/forms/core/fwProcessUnit.h"
#include "sales/SalesDocumentServices.h"
#include "sales/SalesEditor.h"
#include "shell/core/CompanyParameters.h"

// Serving sales documents one step along the cycle: an accepted quote into
// an order, accepted orders into delivery notes (or into a stock transfer
// for an order bound to a point-of-sale warehouse). Each process works on a
// connection of its own and runs all its items in one transaction. Purchases
// have processes of the same names, hence the unit's namespace.
namespace talvo {
class TfwConnection;
class TfwMemoryDataSet;
struct TkvRegistroEmpresa;
} // namespace talvo

namespace talvo::kvServirVentas {

// The company parameters the serving reads.
struct TServeSettings {
    bool PedidosGuardarHistorico = DefaultCompanyRecord().PedidosGuardarHistorico;
    bool PedidosVentasAutoRellenarCantEnviar = DefaultCompanyRecord().PedidosVentasAutoRellenarCantEnviar;
    bool TPV_RepartoPedidosActivado = DefaultCompanyRecord().TPV_RepartoPedidosActivado;
    int SerieIVAExento = DefaultCompanyRecord().SerieIVAExento;

    static TServeSettings Of(const TkvRegistroEmpresa &company);
};

// "Crear Pedido": one accepted quote into a new order.
class TpuServirPresupuesto final : public TfwProcessUnit {
    Q_OBJECT
public:
    TpuServirPresupuesto(QObject *owner, const sales::TSalesDocumentEnvironment &environment);
    ~TpuServirPresupuesto() override;

    QString QuoteNumber;
    QDate OrderDate; // today when created
    bool KeepQuote = false; // the quote stays as "Histórico"; off: deleted
    QString OrderNumber; // the order made by the last item; empty: none
    // The status text of the run ("Creando Pedido: " and the number).
    std::function<void(const QString &text)> OnStatus;

    TfwConnection *Connection() const { return m_connection; }

protected:
    void BeforeProcess() override;
    void AfterProcess() override;
    void ProcessItem() override;

private:
    struct Parts;
    TfwConnection *m_connection = nullptr;
    sales::TSalesDocumentEnvironment m_env;
    Parts *m_parts = nullptr;
};

// "Crear Albaranes": the quantities to send of accepted orders into delivery
// notes, or into stock transfers for point-of-sale warehouses.
class TpuServirPedido final : public TfwProcessUnit {
    Q_OBJECT
public:
    // The environment's company with its own settings, read when it runs.
    TpuServirPedido(QObject *owner, const sales::TSalesDocumentEnvironment &environment);
    TpuServirPedido(
        QObject *owner, const sales::TSalesDocumentEnvironment &environment, const TServeSettings &settings);
    ~TpuServirPedido() override;

    QString OrderNumber; // set for each item
    QDate DeliveryDate; // today when created
    QString Carrier; // empty: each order's own
    // The documents made by the run: Tipo ("A" delivery note, "T" stock
    // transfer), NumAlbaran, NombreCliente (the warehouse for a transfer).
    TfwMemoryDataSet *Resultado() const { return m_resultado; }
    // The status text of the run ("Creando Albaran: " and the number).
    std::function<void(const QString &text)> OnStatus;
    // Called once an order and its lines are read, before anything of it is
    // written.
    std::function<void(const QString &orderNumber)> OnOrderRead;

    TfwConnection *Connection() const { return m_connection; }

protected:
    void BeforeProcess() override;
    void AfterProcess() override;
    void ProcessItem() override;

private:
    struct Parts;
    bool serveIntoDeliveryNotes(QString &made);
    bool servePass(int pass, int share, bool lastPass, bool &handledGoods, QString &made);
    void createNoteHeader(int serie);
    void serveNoteLine(int linea, int share, int pass, bool lastPass);
    void copyKitComponents();
    void serveIntoTransfer(QString &made);
    void updateOrderLineServed();
    void cleanUpOrder(const QString &made);
    void addResult(const QString &tipo, const QString &numero, const QString &nombre);
    void status(const QString &text);

    TfwConnection *m_connection = nullptr;
    sales::TSalesDocumentEnvironment m_env;
    TServeSettings m_settings;
    bool m_companySettings = false; // m_settings are read from the company when it runs
    TfwMemoryDataSet *m_resultado = nullptr;
    Parts *m_parts = nullptr;
};

// The quote and order cards' serving through the processes above (each run
// shows its incidences at the end), for the area's registration to install:
// the controller's state changes carry the runs out themselves.
class TSalesServeProcesses final : public sales::ISalesServeProcesses {
public:
    // Mode 1 keeps the quote as "Histórico"; any other deletes it.
    bool ServeQuote(int company, const QString &numero, int mode, QString &orderNumber) override;
    bool ServeOrder(
        int company, const QString &numero, const QDate &fecha, QList<sales::TServedDocument> &documents) override;
    sales::TSalesServingRun QuoteServing(
        const sales::TSalesDocumentEnvironment &environment, const QString &numero, int mode) override;
    sales::TSalesServingRun OrderServing(
        const sales::TSalesDocumentEnvironment &environment, const QString &numero, const QDate &fecha) override;
};

} // namespace talvo::kvServirVentas
