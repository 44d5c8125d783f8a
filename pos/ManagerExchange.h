#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

#include "framework/data/fwRuleNotes.h"

// The files the shops' point-of-sale manager imports from its folder
// (Articles.txt, Tarifes.txt, Clients.txt and one transfer file per shop)
// and the TCP block that tells it they are waiting; or, for the handheld
// devices, Clientes.txt, CliePre.txt and Producto.txt. The send times are
// kept in the company's parameters.
namespace talvo {
class TfwConnection;
} // namespace talvo

namespace talvo::pos {

// The company parameters of the last sends.
inline const QString kUltimoEnvioProductos = QStringLiteral("TP0010_UltimoEnvioProductos");
inline const QString kUltimoEnvioClientes = QStringLiteral("TP0010_UltimoEnvioClientes");

// "No", "Todos", "Solo Modificados".
enum TPosSendChoice { scNo = 0, scAll = 1, scChanged = 2 };

// The sheet of the send window, as stored per user.
struct TPosExchangeOptions {
    int EnviarClientes = scNo;
    int EnviarProductos = scNo;
    bool EnviarSalidas = false;
    int TipoConexion = 0; // 0 the point-of-sale manager, 1 handheld devices
    QString ServidorCarpeta;
    QString ServidorServidor;
    QString ServidorPuerto;
};

// The trigger block: "4" and 1023 zero bytes.
QByteArray PosManagerTriggerBlock();

class TPosManagerExchange final {
public:
    TPosManagerExchange(TfwConnection &connection, int company);

    // The clock of the send times and the transfer file names.
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };
    // The task being written ("Exportando Productos..."); empty when done.
    std::function<void(const QString &text)> Status;
    // The trigger's failure messages.
    TfwAsk Ask;
    // Milliseconds the trigger waits to connect and to send.
    int SocketTimeout = 60000;

    // Checks the folder and runs the send the options ask for. An empty
    // folder is refused (EStop) before anything is written: the files
    // would go to the root of the file system.
    void Run(const TPosExchangeOptions &options);

    void ExportProducts(bool changesOnly);
    void ExportTariffs(bool changesOnly, const QDateTime &lastSend, const QDateTime &sendTime);
    void ExportCustomers(bool changesOnly);
    // The transfers not yet sent that go into a shop's warehouse, one file
    // per shop; exactly the headers read (and locked) here are marked sent,
    // in one transaction with the reading.
    void ExportStockTransfers();
    void TriggerPosManager(const QString &host, const QString &port);
    void ExportHandheldCustomers();
    void ExportHandheldCustomerPrices();
    void ExportHandheldProducts();

    // The last send stored under `parameter`; null when never sent.
    QDateTime LastSend(const QString &parameter) const;
    // The files written by this object, in order.
    const QStringList &WrittenFiles() const { return m_written; }

private:
    QString path(const QString &name) const;
    void status(const QString &text) const;
    void storeSendTime(const QString &parameter, const QDateTime &value) const;

    TfwConnection &m_connection;
    int m_company;
    QString m_folder;
    QStringList m_written;
};

} // namespace talvo::pos
