#pragma once

#include <QString>

#include "framework/data/fwDataComponent.h"
#include "masterdata/CounterCodes.h"
#include "platform/core/Currency.h"

// The money events of the cash desks: movements (header, the documents they
// settle, their payment lines) and the counts that close a desk's period
// (header and one line per denomination); and the query objects that give
// totals and balances and answer the questions the cash windows ask before
// they register anything.
namespace talvo {

class TfwConnection;
class TfwQuery;

// Movement and count states.
enum EstadoCaja : int {
    kCajaEdicion = 0,
    kCajaRegistrado = 1,
};

// Movement kinds.
enum TipoMovimientoCaja : int {
    kMovimientoCobro = 0,
    kMovimientoPago = 1,
    kMovimientoProceso = 2,
    kMovimientoArqueo = 3,
    kMovimientoDiferenciasArqueo = 4,
};

// Operation signs of movements and payment lines.
enum TipoOperacionCaja : int {
    kOperacionIngreso = 0,
    kOperacionReintegro = 1,
};

// The counters of cash movements and of cash counts.
inline constexpr int kContadorCaja = ccCaja;
inline constexpr int kContadorCierreCaja = ccCierreCaja;
// What a counter created on first use starts from.
inline constexpr const char *kContadorCajaInicial = "000000000";
// The account text of a payment line that moves no money (a sale on credit).
inline constexpr const char *kCuentaCredito = "CREDITO";

// The movements of one kind at a time (0 until SetTipoMovimiento).
class TdcCajasMovimientos : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcCajasMovimientos(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Numero = nullptr;
    TfwSmallintField *TipoMovimiento = nullptr;
    TfwStringField *Caja = nullptr;
    TfwStringField *NumeroCierre = nullptr;
    TfwSmallintField *Estado = nullptr;
    TfwDateTimeField *Fecha = nullptr;
    TfwDateTimeField *Hora = nullptr;
    TfwStringField *CuentaCaja = nullptr;
    TfwStringField *CodOperacion = nullptr;
    TfwStringField *DescripcionOperacion = nullptr;
    TfwStringField *CuentaContrapartida = nullptr;
    TfwSmallintField *TipoOperacion = nullptr;
    TfwStringField *Documento = nullptr;
    TfwBCDField *ImporteMaximo = nullptr;
    TfwBCDField *SaldoArqueo = nullptr;
    TfwStringField *Centro = nullptr;
    TfwStringField *CentroContable = nullptr;
    TfwStringField *Vendedor = nullptr;
    TfwSmallintField *AsientoEjercicio = nullptr;
    TfwIntegerField *AsientoNumero = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwDateTimeField *FechaCreacion = nullptr;
    TfwDateTimeField *FechaModificacion = nullptr;
    TfwSmallintField *Operador = nullptr;

    void SetTipoMovimiento(int kind) { m_tipoMovimiento = kind; }
    int GetTipoMovimiento() const { return m_tipoMovimiento; }

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    bool NavigateRecord(int direction) override;

private:
    int m_tipoMovimiento = 0;
};

class TdcCajasMovimientosDocumentos : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcCajasMovimientosDocumentos(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Numero = nullptr;
    TfwIntegerField *Linea = nullptr;
    TfwSmallintField *TipoMovimiento = nullptr;
    TfwSmallintField *TipoDocumento = nullptr;
    TfwIntegerField *Efecto = nullptr;
    TfwStringField *Documento = nullptr;
    TfwStringField *Cuenta = nullptr;
    TfwStringField *Nombre = nullptr;
    TfwBCDField *ImportePdte = nullptr;
    TfwBCDField *ImporteALiquidar = nullptr;
    TfwBCDField *SaldoCuenta = nullptr;
    TfwSmallintField *Serie = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
};

class TdcCajasMovimientosFormasPago : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcCajasMovimientosFormasPago(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Numero = nullptr;
    TfwStringField *FormaPago = nullptr;
    TfwStringField *Moneda = nullptr;
    TfwBCDField *Importe = nullptr;
    TfwStringField *Cuenta = nullptr;
    TfwSmallintField *TipoOperacion = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
};

class TdcCajasMovimientosCierre : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcCajasMovimientosCierre(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Numero = nullptr;
    TfwStringField *Caja = nullptr;
    TfwDateTimeField *Fecha = nullptr;
    TfwDateTimeField *Hora = nullptr;
    TfwSmallintField *Estado = nullptr;
    TfwStringField *FormaPago = nullptr;
    TfwStringField *Cuenta = nullptr;
    TfwBCDField *SaldoInicial = nullptr;
    TfwBCDField *SaldoFinal = nullptr;
    TfwBCDField *SaldoDiferencia = nullptr;
    TfwStringField *Vendedor = nullptr;
    TfwSmallintField *AsientoEjercicio = nullptr;
    TfwIntegerField *AsientoNumero = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwDateTimeField *FechaCreacion = nullptr;
    TfwDateTimeField *FechaModificacion = nullptr;
    TfwSmallintField *Operador = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    bool NavigateRecord(int direction) override;
};

class TdcCajasMovimientosCierreLineas : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcCajasMovimientosCierreLineas(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Numero = nullptr;
    TfwStringField *Moneda = nullptr;
    TfwStringField *Codigo = nullptr;
    TfwBCDField *Cant = nullptr;
    TfwBCDField *Valor = nullptr;
    TfwBCDField *Importe = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

// The one statement of a cash query object on its connection (a null
// connection: a read connection of its own).
class TkvCajaQueryObject : public QObject {
    Q_OBJECT
public:
    TfwConnection *Connection() const { return m_connection; }

protected:
    TkvCajaQueryObject(QObject *owner, TfwConnection *connection, const QString &sql = QString());
    // Sets the parameters in order and runs the prepared statement again.
    void Run(const QVariantList &values);
    // Rebuilds the statement and opens it.
    void OpenText(const QString &sql);
    // The first column of the first row as money; 0 when none or NULL.
    Currency FirstAmount() const;

    TfwConnection *m_connection = nullptr;
    TfwQuery *m_query = nullptr;
};

class TkvGetTotalesDocumentosALiquidar final : public TkvCajaQueryObject {
    Q_OBJECT
public:
    TkvGetTotalesDocumentosALiquidar(QObject *owner, TfwConnection *connection);
    Currency Execute(int empresa, const QString &numero);
};

// The movement's payment lines, those on the credit account left out.
class TkvGetTotalesFormasPago final : public TkvCajaQueryObject {
    Q_OBJECT
public:
    TkvGetTotalesFormasPago(QObject *owner, TfwConnection *connection);
    Currency Execute(int empresa, const QString &numero);
};

class TkvHayMovimientosSinRegistrar final : public TkvCajaQueryObject {
    Q_OBJECT
public:
    TkvHayMovimientosSinRegistrar(QObject *owner, TfwConnection *connection);
    // Whether the desk has an open movement: the number and kind of the
    // first (empty and -1 when none).
    bool Execute(int empresa, const QString &caja, QString &numero, int &tipoMovimiento);
};

class TkvHayArqueosSinRegistrar final : public TkvCajaQueryObject {
    Q_OBJECT
public:
    TkvHayArqueosSinRegistrar(QObject *owner, TfwConnection *connection);
    // Whether the desk has an open count other than `numero`, which then
    // becomes that count's number.
    bool Execute(int empresa, const QString &caja, QString &numero);
};

class TkvHayArqueosRegistrados final : public TkvCajaQueryObject {
    Q_OBJECT
public:
    TkvHayArqueosRegistrados(QObject *owner, TfwConnection *connection);
    bool Execute(int empresa, const QString &caja);
};

// The desk's balance of one method: the latest registered count's
// SaldoFinal plus the signed lines of the registered movements not yet tied
// to a count.
class TkvGetSaldoActualCaja final : public TkvCajaQueryObject {
    Q_OBJECT
public:
    TkvGetSaldoActualCaja(QObject *owner, TfwConnection *connection);
    Currency Execute(int empresa, const QString &caja, const QString &formaPago);
};

// Ties the desk's registered, untied movements to a count (inside the
// caller's transaction when the caller gave its connection).
class TkvRegistrarArqueoEnMovimientos final : public TkvCajaQueryObject {
    Q_OBJECT
public:
    TkvRegistrarArqueoEnMovimientos(QObject *owner, TfwConnection *connection);
    void Execute(int empresa, const QString &caja, const QString &numeroArqueo);
};

// Locks the desk's row until the end of the caller's transaction, so that
// the registrations of one desk (movements and counts) run one after the
// other; a desk that does not exist locks nothing.
void LockCashDesk(TfwConnection &connection, int empresa, const QString &caja);

// Locks the movement's row until the end of the caller's transaction and
// returns its Estado as stored, so that of two registrations of one movement
// the second sees the first one's; -1 when the movement does not exist.
int LockCashMovement(TfwConnection &connection, int empresa, const QString &numero);

} // namespace talvo
