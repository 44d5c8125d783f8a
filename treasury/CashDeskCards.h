#pragma once

#include <QDate>
#include <QString>

// The field rules of the cash movement card and of the count card without
// their windows: what a desk's open movements and counts say before one more
// is started, what a chosen desk, operation or payment method copies into
// the row, and the numbers the two cards take from their counters.
namespace talvo {

namespace dataset {
class Field;
}

class TdcCajas;
class TdcCajasFormasPago;
class TdcCajasMovimientos;
class TdcCajasMovimientosCierre;
class TdcCajasMovimientosCierreLineas;
class TdcCajasMovimientosFormasPago;
class TdcCajasOperaciones;
class TdcContadores;
class TdcLDGCuentas;
class TkvHayArqueosRegistrados;
class TkvHayArqueosSinRegistrar;
class TkvHayMovimientosSinRegistrar;

// Why a desk cannot take a movement or a count now; `question` is what the
// window asks (Yes opens what blocks it), empty when nothing blocks.
struct TCashDeskBlock {
    enum class Kind { None, OpenCount, NoFirstCount, OpenMovement };
    Kind kind = Kind::None;
    QString numero = {}; // the open count or movement
    int tipoMovimiento = -1; // of the open movement
    QString question = {};
    bool Blocks() const { return kind != Kind::None; }
};

// A movement needs the desk's first count registered and none open.
TCashDeskBlock CheckDeskForMovement(
    TkvHayArqueosSinRegistrar &abiertos, TkvHayArqueosRegistrados &registrados, int empresa, const QString &caja);
// A count needs no open movement on its desk and no other open count
// (`arqueo` is the count being worked on).
TCashDeskBlock CheckDeskForCount(TkvHayMovimientosSinRegistrar &movimientos, TkvHayArqueosSinRegistrar &abiertos,
    int empresa, const QString &caja, const QString &arqueo);
// The card of a movement kind: collection, payment or manual movement; empty
// for the kinds a count writes.
QString CashMovementCardClass(int tipoMovimiento);

// An account typed into a cash card: blank clears it, otherwise it is
// expanded and, when the result is no sub-account, the user confirms
// "Valor Incorrecto" or the input is abandoned.
void SetCashAccountText(dataset::Field &field, const QString &text);
// The framework's missing-key error for an account the chart lacks, raised
// on `field` (second field `second`).
void RequireLedgerAccount(TdcLDGCuentas &cuentas, dataset::Field &field, dataset::Field *second);

// The printer of the desk's drawer when one is attached; empty otherwise
// (or when the desk is empty or unknown).
QString CashDrawerPrinter(TdcCajas &cajas, const QString &caja);
// A chosen desk copies its cash account and centre into the movement; an
// empty desk clears them. `cajas` must stand on the desk.
void FillMovementFromDesk(TdcCajasMovimientos &movimiento, TdcCajas &cajas);
// A chosen operation copies its account, description, sign and highest
// amount; an empty one clears them.
void FillMovementFromOperation(TdcCajasMovimientos &movimiento, TdcCajasOperaciones &operaciones);
// A payment line takes its method's account, or the desk's cash account for
// a method without one (cash). Raises the missing-key error for a method
// that does not exist.
void FillLineFromMethod(
    TdcCajasMovimientosFormasPago &linea, TdcCajasFormasPago &formasPago, const QString &cuentaCaja);

// A count line's amount follows its quantity: Valor x Cant.
void FollowCountQuantity(TdcCajasMovimientosCierreLineas &linea);

// The next number of a cash counter (movements 48, counts 49) at `fecha`.
QString NextCashNumber(TdcContadores &contadores, int codigo, const QDate &fecha);
// The first cash method (kind "Efectivo") of the company; empty when none.
QString FirstCashMethod(TdcCajasFormasPago &formasPago);
// The refusal of a count method that is not cash (or does not exist); empty
// when it is right or blank.
QString CashCountMethodRefusal(TdcCajasFormasPago &formasPago, const QString &formaPago);

} // namespace talvo
