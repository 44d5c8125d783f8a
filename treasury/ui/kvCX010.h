#pragma once

#include <functional>

#include "framework/forms/ui/fwModuleFormGrid.h"
#include "treasury/ui/CashDeskCard.h"
#include "treasury/ui/kvCX013.h"

class QAction;

// The collection and payment movements of a desk: the card "Movimientos
// Caja" settles bills (its layout embeds the document grid TkvCX010D and the
// payment grid TkvCX010E) and registers them through TkvLiquidacionCaja on
// the card's own connection. TkvCX011 collects, TkvCX012 pays.
namespace talvo {

class TdcCajasFormasPago;
class TdcCajasMovimientos;
class TdcCajasMovimientosDocumentos;
class TdcEfectos;
class TdcLDGCuentas;
class TfwMemoryDataSet;
class TkvHayArqueosRegistrados;
class TkvLiquidacionCaja;
class TkvProcesoCaja;
class TLDGSaldoActualSubCuenta;
class TkvCX010D;
class TkvCX010E;

class TkvCX010 : public TCashDeskCard {
    Q_OBJECT
public:
    TkvCX010(QWidget *owner, bool embedded, QObject *master, int kind, const QString &caption);
    ~TkvCX010() override;

    TdcCajasMovimientos *Movimiento() const { return m_mov; }
    TfwMemoryDataSet *Variables() const { return m_variables; }
    TkvCX010D *DocumentsWindow() const;
    TkvCX010E *PaymentsWindow() const;
    int Kind() const { return m_kind; }

    // "Registrar": the checks in order, then the registration in one
    // transaction; the next movement is appended.
    void Register() override;
    void Find() override;
    // "Extracto": the statement of the current document line's account.
    void ShowStatement();
    // ImporteTotal, ImporteEntregado and Cambio worked out again.
    void RecalcTotals();
    QString BuildDefaultLayout() const override;

protected:
    void mfOnCreate() override;
    void AfterShowModule() override;
    void LoadData() override;
    void DataChanged() override;
    void GetDeleteConfirmation(dataset::DataSet *ds, QString &text) override;
    bool CanClose() override;

private:
    void hookFields();
    // The desk's counts must let a movement through: asks and aborts.
    void checkCashCounts(const QString &caja);

    int m_kind = 0;
    QString m_caption;
    bool m_totalling = false;
    TdcCajasMovimientos *m_mov = nullptr;
    TfwMemoryDataSet *m_variables = nullptr;
    TkvHayArqueosRegistrados *m_registrados = nullptr;
    TkvLiquidacionCaja *m_liquidacion = nullptr;
    TkvProcesoCaja *m_proceso = nullptr;
};

// "Cobro por Caja".
class TkvCX011 : public TkvCX010 {
    Q_OBJECT
public:
    explicit TkvCX011(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
};

// "Pago por Caja".
class TkvCX012 : public TkvCX010 {
    Q_OBJECT
public:
    explicit TkvCX012(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
};

// "Liquidar": the documents a movement settles; shares the card's movement
// as its master (its own when opened alone).
class TkvCX010D : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvCX010D(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcCajasMovimientosDocumentos *Lines() const { return m_lines; }
    TdcCajasMovimientos *Master() const { return m_mov; }
    // Raised after a line is posted or deleted.
    std::function<void()> OnChange;

    // The bill finder of the movement's side; the bills chosen become lines.
    void PickBills();
    // A line for bill `efecto`: the current one when it has none.
    void AddBillLine(int efecto);

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void NavigateRecord(int direction) override;

private:
    void hookFields();
    void selectLines();
    void changed();
    void setAccountText(dataset::Field &f, const QString &text);

    bool m_shared = false;
    bool m_reposting = false;
    int m_nextLine = 10000;
    TdcCajasMovimientos *m_mov = nullptr;
    TdcCajasMovimientosDocumentos *m_lines = nullptr;
    TdcEfectos *m_efectos = nullptr;
    TdcLDGCuentas *m_cuentas = nullptr;
    TLDGSaldoActualSubCuenta *m_saldo = nullptr;
};

// "Entregado": the payment lines of a movement: the manual movement's grid
// with the card's totals, the methods' limits and the desk's account.
class TkvCX010E : public TkvCX013E {
    Q_OBJECT
public:
    explicit TkvCX010E(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    // Raised after a line is posted or deleted.
    std::function<void()> OnChange;
    // What the movement's documents settle, for a new line's proposal.
    std::function<Currency()> TotalToSettle;

    // Every line whose method has no account takes the desk's account.
    void FillAccounts();

protected:
    void mfOnCreate() override;

private:
    void changed();
    bool m_filling = false;
};

} // namespace talvo
