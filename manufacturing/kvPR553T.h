#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The transfer of an output line's production to another warehouse: a stock
// transfer document (origin 3, the order) with the line's product on line
// 10000 at its outgoing cost and the pallets' summary on line 20000, its
// number written into the line's `NumeroTraspaso`; all of it in one
// transaction, none of it when the stock check has anything to say.
namespace talvo {
class TfwConnection;
}

namespace talvo::manufacturing {

// The origin of transfers made from production orders.
constexpr int kTransferFromProductionOrder = 3;

struct TPalletTransferRequest {
    int Company = 0;
    QString Numero; // the order
    int Linea = 0; // the output line
    QDate Fecha;
    QString AlmacenOrigen;
    QString AlmacenDestino;
};

struct TPalletTransferResult {
    // The transfer written; 0 when the run was abandoned.
    int NumeroTraspaso = 0;
    // The stock check's message that abandoned the run (the incidences to
    // list as errors).
    QStringList Incidences;
};

// "No hay nada a traspasar"
QString NothingToTransferMessage();

// Makes the transfer. A line with nothing produced, a line transferred
// before ("Ya se ha Generado el Traspaso Nº: ...") and a missing order or
// line raise MessageError and write nothing; a stock check with any message
// (a refusal or a warning) rolls everything back and answers the message. A
// database error rolls everything back and goes on.
TPalletTransferResult TransferPalletOutput(TfwConnection *connection, const TPalletTransferRequest &request);

} // namespace talvo::manufacturing
