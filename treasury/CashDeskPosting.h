#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "platform/core/Currency.h"

// The registrations of the cash windows without their windows: a manual
// cash movement (its lines checked, its entry posted) and a cash count (its
// totals, the difference entry, the movements that close the period and
// open the next one). Each registration runs in one transaction on the
// caller's connection and locks the desk's row first, so a movement and a
// count of one desk never register at once.
namespace talvo {

class TAsiento;
class TdcCajas;
class TdcCajasMovimientos;
class TdcCajasMovimientosCierre;
class TdcCajasMovimientosCierreLineas;
class TdcCajasMovimientosDocumentos;
class TdcCajasMovimientosFormasPago;
class TdcContadores;
class TfwConnection;
struct TfwContext;
class TkvGetSaldoActualCaja;
class TkvHayArqueosRegistrados;
class TkvRegistrarArqueoEnMovimientos;
class TLDGAsiento;
class TLDGSaldoActualSubCuenta;
class TkvUsuarioConPermisoParaCaja;
struct TfwContext;

// The catalogue entry whose right registering a manual movement needs: the
// movement card.
inline constexpr const char *kCashMovementCardCode = "CX013";

QString CashNoLinesText();
// The refusal of a movement without counterpart whose lines do not balance.
QString CashUnbalancedText(const QString &descripcionOperacion);
QString CashDeskOpenCountText(const QString &caja, const QString &arqueo);
QString CashDeskNoFirstCountText(const QString &caja);
QString CashCountOpenMovementText(const QString &caja, const QString &movimiento);
QString CashCountOtherOpenCountText(const QString &caja, const QString &arqueo);
QString CashCountMethodText(const QString &formaPago);
QString CashMovementCloseText();
QString CashMovementRegisteredText();
QString CashCountRegisteredText();

// The manual movement of a desk (kind 2).
class TkvProcesoCaja final : public QObject {
    Q_OBJECT
public:
    TkvProcesoCaja(QObject *owner, TfwConnection &connection, const TfwContext &context);
    ~TkvProcesoCaja() override;

    // Raises EStop when the movement has no line, or has no counterpart
    // account and its money in differs from its money out.
    void CheckLines(TdcCajasMovimientos &movimiento);
    // Registers the movement `movimiento` stands on in one transaction:
    // dated now, posted when its desk posts (origin 8), Estado 1. Refused,
    // before anything is written, for a user without the right of
    // kCashMovementCardCode (NoRightText) or not allowed on the desk, and
    // for a movement registered meanwhile (CashMovementRegisteredText: its
    // row is locked and its state read again). An error leaves it as it
    // was, unposted.
    void Register(const TfwContext &context, TdcCajasMovimientos &movimiento);
    // Deletes the open movement `movimiento` stands on, of any kind, with its
    // payment and document lines (a number given back must not bring them to
    // the next movement)
    // and gives its number back when it was the last one issued; false,
    // with nothing deleted, for a registered movement.
    bool Delete(TdcCajasMovimientos &movimiento, TdcContadores &contadores);

private:
    TfwConnection &m_connection;
    TdcCajasMovimientosFormasPago *m_lines = nullptr;
    TdcCajasMovimientosDocumentos *m_documents = nullptr;
    TdcCajas *m_cajas = nullptr;
    TkvUsuarioConPermisoParaCaja *m_permiso = nullptr;
    std::unique_ptr<TAsiento> m_asiento;
    TLDGAsiento *m_writer = nullptr;
};

// What a count compares.
struct TCashCountTotals {
    Currency SaldoCuenta = {}; // what the books expect
    Currency TotalCaja = {}; // what was counted
    Currency Diferencia = {}; // TotalCaja - SaldoCuenta
};

// The count of a desk and cash method.
class TkvArqueoCaja final : public QObject {
    Q_OBJECT
public:
    TkvArqueoCaja(QObject *owner, TfwConnection &connection, const TfwContext &context);
    ~TkvArqueoCaja() override;

    // The totals of the count `arqueo` stands on.
    TCashCountTotals Totals(TdcCajasMovimientosCierre &arqueo);
    // Appends one line per euro denomination to the count's lines (the
    // euro and its denominations are made when missing).
    void FillDenominations(const QString &numero, TdcCajasMovimientosCierreLineas &lineas);
    // Registers the count in one transaction: totals worked out again under
    // the desk's lock, the count fixed, the difference posted to the desk's
    // difference account (origin 9) when the desk posts, the "ARQUEO"
    // movement, the period tied, the "ARQUEO ANTERIOR" movement. An error
    // leaves nothing of it.
    void Register(TdcCajasMovimientosCierre &arqueo);
    // Deletes the open count `arqueo` stands on with its lines and gives its
    // number back when it was the last one issued; false, with nothing
    // deleted, for a registered count.
    bool Delete(TdcCajasMovimientosCierre &arqueo);

private:
    QString nextMovementNumber(const QDate &fecha);
    void writeMovement(TdcCajasMovimientosCierre &arqueo, int tipo, const QString &descripcion, Currency saldoArqueo,
        int tipoOperacion, Currency importe);

    TfwConnection &m_connection;
    TdcCajasMovimientos *m_movimientos = nullptr;
    TdcCajasMovimientosFormasPago *m_formasPago = nullptr;
    TdcCajasMovimientosCierreLineas *m_lineas = nullptr;
    TdcCajas *m_cajas = nullptr;
    TdcContadores *m_contadores = nullptr;
    TkvGetSaldoActualCaja *m_saldo = nullptr;
    TkvHayArqueosRegistrados *m_registrados = nullptr;
    TkvRegistrarArqueoEnMovimientos *m_atar = nullptr;
    TLDGSaldoActualSubCuenta *m_saldoCuenta = nullptr;
    std::unique_ptr<TAsiento> m_asiento;
    TLDGAsiento *m_writer = nullptr;
};

// The running balance of the cash movement report, fed one payment line
// at a time in report order: money that did not go to the till (a line on
// another account than the movement's cash account) resets it to 0; the
// "ARQUEO ANTERIOR" line of a count (SaldoArqueo not 0) restarts it from the
// counted balance; other lines add their money in and take their money out.
class TCashRunningBalance final {
public:
    void Reset() { m_saldo = Currency(); }
    Currency Add(const QString &cuentaLinea, const QString &cuentaCaja, Currency saldoArqueo, int tipoOperacion,
        Currency importe);
    Currency Saldo() const { return m_saldo; }

private:
    Currency m_saldo;
};

} // namespace talvo
