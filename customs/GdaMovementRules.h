#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

#include "customs/dmGDA.h"

// The rules of a container movement that need no database: the checks
// before a movement is stored (in the order the user meets them), the
// choice of the RPA exit a return comes from, the refusals and
// confirmation before a change or deletion, the driver's tax identifier
// and the label's bar code and count. The movement controller
// reads the rows, hands their values here and raises what comes back.
namespace talvo::customs {

// The values of one movement the checks read; a null date is an empty one.
struct TGdaMovementValues {
    int linea = 0;
    int tipo = kGDAEntrada;
    int origenDestino = kGDAPropietario;
    QDateTime fecha;
    QDateTime fechaSolicitudAutorizacion;
    QDateTime fechaAutorizado;
    QString producto;
    QString partidaArencelaria;
    QString ubicacion;
    double bultos = 0;
    double unidades = 0;
    double cantidad = 0;
    QString almacenOrigenDestino;
    bool almacenOrigenDestinoZonaSet = false;
    QString almacenOrigenDestinoUbicacion;
    int operarioControl = 0;
    QString operarios;
    QString transportista;
    QString matricula;
    QString conductor;
    QString conductorNIF;
    QString dvdSalida;
    QString destinatarioNombre;
    QString destinatarioDireccion;
    QString destinatarioPoblacion;
    QString destinatarioCP;
    int facturado = 0;
    int traspasoVinculado = 0;
};

// An RPA return of the container (`Tipo` 0, `OrigenDestino` 1).
struct TGdaRpaReturn {
    int linea = 0;
    QString producto;
    QDateTime fechaAutorizado;
};

// What the checks know of the container besides the movement itself.
struct TGdaMovementSetting {
    int containerOrigen = 1;
    // Highest `Fecha` among the container's other movements (null: none).
    QDateTime latestOther;
    QList<TGdaRpaReturn> rpaReturns;
};

// A refusal: a field error on `field` (the movement's "Nº Movimiento" as
// second field; a "%s" in the text takes the label of `labelOf`) or, with
// `field` empty, a stop message.
struct TGdaRefusal {
    QString field;
    QString message;
    QString labelOf;
    bool operator==(const TGdaRefusal &) const = default;
};

QString GdaLatestDateMessage(const QDateTime &latest);
// The first refusal of the movement, or none when it may be stored.
std::optional<TGdaRefusal> FirstMovementRefusal(const TGdaMovementValues &m, const TGdaMovementSetting &setting);

// The refusal of a post or delete that leaves the stock inconsistent, and
// of one whose connection already holds a transaction.
extern const QString kGdaStockMismatch;
extern const QString kGdaTransactionInProgress;

// The RPA exit a return comes from: the last of the container's RPA exits
// (given in `Linea` order); a refusal when there is none or it is undated.
struct TGdaRpaExit {
    int linea = 0;
    QDateTime fecha;
};
struct TGdaRpaLink {
    int linea = 0;
    QString refusal;
};
TGdaRpaLink ChooseRpaExit(const QList<TGdaRpaExit> &rpaExitsInLineaOrder);

// Before a stored movement is changed or deleted.
enum class TGdaChangeStep {
    Free, // pending movement: no question
    Confirm, // a dated one: "¿Confirma el cambio?"
    Refuse, // `refusal` says why
};
struct TGdaChangeDecision {
    TGdaChangeStep step = TGdaChangeStep::Free;
    QString refusal;
    // The exit of a transfer: its linked entry is made again when it is stored.
    bool remakeTransferEntry = false;
};
TGdaChangeDecision DecideMovementChange(const TGdaMovementValues &stored, bool deleting);
extern const QString kGdaConfirmChange;

// The driver's tax identifier as typed: trimmed (blank clears the field),
// stored upper-cased with only letters and digits; `recognised` is false
// when it is no valid Spanish identifier, which the user must confirm.
struct TGdaTaxIdEntry {
    QString stored;
    bool recognised = true;
};
TGdaTaxIdEntry GdaDriverTaxId(const QString &typed);

// A label's bar code: the container in 5 digits, then the product cut or
// padded with blanks to 10 characters.
QString GdaLabelBarCode(int numero, const QString &producto);
// Labels of a movement: its units rounded half to even.
int GdaLabelCount(double unidades);

} // namespace talvo::customs
