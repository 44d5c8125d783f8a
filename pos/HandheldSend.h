#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

#include "framework/data/fwRuleNotes.h"

// The send to the handheld sales devices: twelve phases that write the CSV
// files of device 1 (customers, contacts, special prices, payment methods,
// VAT types, categories, ship-to addresses, products and their linked
// products, the delivery-note history, the invoices and the pending
// receivables) into F/001out, copy them to the other devices' folders and
// start the handheld program without waiting for it. It only reads.
namespace talvo {
class TfwConnection;
} // namespace talvo

namespace talvo::pos {

inline constexpr int kHandheldPhases = 12;

struct THandheldSendOptions {
    QString Folder; // "Carpeta Destino"
    int Devices = 1; // "Número de Dispositivos"
    QString Period; // "Periodo Histórico a Enviar"; empty: the whole history
    QStringList Tariffs; // "Tarifa 2" ... "Tarifa 5"
};

// The handheld system's number of a tariff code: empty is 1 (the standard
// tariff), the codes of "Tarifa 2" ... "Tarifa 5" are 2 ... 5 (trimmed,
// case ignored), anything else 0 (not sent).
int HandheldTariffNumber(const QString &code, const QStringList &tariffs2to5);
// "NNNout" of device n.
QString HandheldDeviceFolder(int device);

class THandheldSend final {
public:
    THandheldSend(TfwConnection &connection, int company);

    // "Fase n de 12" and the task of each phase; the task alone within one.
    std::function<void(int phase)> OnPhase;
    std::function<void(const QString &task)> OnTask;
    // Once per record written.
    std::function<void()> OnStep;
    // The warnings of the copies and of the program's start.
    TfwAsk Ask;
    // The last phase starts the handheld program; a test may leave it out.
    bool StartProgram = true;

    // Refuses an empty folder (EStop 'Debe rellenar la "Carpeta Destino"'),
    // else runs the twelve phases. A history period that cannot be read
    // stops in phase 8 with the parser's text.
    void Run(const THandheldSendOptions &options);

private:
    QString out(const QString &file) const;
    int tariffNumber(const QString &code) const;
    void phase(int n);
    void task(const QString &text);
    void step();
    QString periodCondition() const;

    void writeCustomers();
    void writeContacts();
    void writeOffers();
    void writePaymentMethods();
    void writeVatTypes();
    void writeCategories();
    void writeShipTo();
    void writeProducts();
    void writeLinkedProducts();
    void writeHistory();
    void writeInvoices();
    void writeReceivables();
    void copyToDevices();

    TfwConnection &m_connection;
    int m_company;
    THandheldSendOptions m_options;
    QString m_period; // the parsed condition; empty: none
    QHash<QString, int> m_shipTo; // "customer|code" (upper case) -> number
    QStringList m_linked; // "product|linked product"
};

} // namespace talvo::pos
