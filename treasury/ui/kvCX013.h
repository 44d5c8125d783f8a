#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"
#include "treasury/ui/CashDeskCard.h"

class QAction;

// The manual cash movement ("Proceso de Caja"): money put into or taken out
// of a desk for an operation, or moved between payment methods. The header
// is the designable card, whose layout embeds the payment-line grid
// TkvCX013E; the registration and the deletion are TkvProcesoCaja's, on the
// card's own connection.
namespace talvo {

class TdcCajasFormasPago;
class TdcCajasMovimientos;
class TdcCajasMovimientosFormasPago;
class TdcCajasOperaciones;
class TkvHayArqueosRegistrados;
class TkvProcesoCaja;
class TkvCX013E;

class TkvCX013 : public TCashDeskCard {
    Q_OBJECT
public:
    explicit TkvCX013(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvCX013() override;

    TdcCajasMovimientos *Movimiento() const { return m_mov; }
    TkvCX013E *LinesWindow() const;

    // "Registar": checks the desk and the lines, posts, and starts the next
    // movement.
    void Register() override;
    void Find() override;
    QString BuildDefaultLayout() const override;

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void DataChanged() override;
    void GetDeleteConfirmation(dataset::DataSet *ds, QString &text) override;
    bool CanClose() override;

private:
    void hookFields();
    void updateActions();
    bool hasLines();

    TdcCajasMovimientos *m_mov = nullptr;
    TdcCajasOperaciones *m_operaciones = nullptr;
    TdcCajasMovimientosFormasPago *m_lineas = nullptr;
    TkvHayArqueosRegistrados *m_registrados = nullptr;
    TkvProcesoCaja *m_proceso = nullptr;
};

// The payment lines of a movement, one per method; shares the card's
// movement as its master (its own when opened alone).
class TkvCX013E : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvCX013E(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcCajasMovimientosFormasPago *Lines() const { return m_lines; }
    TdcCajasMovimientos *Master() const { return m_mov; }

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void NavigateRecord(int direction) override;
    TdcCajasFormasPago *FormasPago() const { return m_formasPago; }

private:
    void selectLines();

    bool m_shared = false;
    TdcCajasMovimientos *m_mov = nullptr;
    TdcCajasMovimientosFormasPago *m_lines = nullptr;
    TdcCajasFormasPago *m_formasPago = nullptr;
};

} // namespace talvo
