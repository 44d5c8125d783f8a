#pragma once

#include "framework/forms/queries/fwModuleQuery.h"
#include "framework/forms/ui/fwModuleFormGrid.h"
#include "platform/core/Currency.h"
#include "treasury/ui/CashDeskCard.h"

class QAction;

// The cash count ("Arqueo Caja"): the coins and notes of a desk's till
// counted against what the books expect, the difference posted and the
// desk's period closed. The layout embeds the denomination grid TkvCX030D;
// the totals, the registration and the deletion are TkvArqueoCaja's, on the
// card's own connection. TkvCX031 finds counts.
namespace talvo {

class TdcCajasFormasPago;
class TdcCajasMovimientosCierre;
class TdcCajasMovimientosCierreLineas;
class TfwConnection;
class TfwMemoryDataSet;
class TkvArqueoCaja;
class TkvHayMovimientosSinRegistrar;
class TkvCX030D;

class TkvCX030 : public TCashDeskCard {
    Q_OBJECT
public:
    explicit TkvCX030(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvCX030() override;

    TdcCajasMovimientosCierre *Arqueo() const { return m_arqueo; }
    TfwMemoryDataSet *Variables() const { return m_variables; }
    TkvCX030D *LinesWindow() const;
    QAction *PrintMovementsAction() const { return m_actMovements; }

    // "Nuevo": a count numbered, proposed, posted and filled with one line
    // per denomination.
    Q_INVOKABLE void NewCount();
    void AppendMainRecord() override { NewCount(); }
    void Register() override;
    void PrintMovements();
    // The three totals of "Variables" worked out again.
    void RecalculateTotals();
    void Find() override;
    QString BuildDefaultLayout() const override;

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void DataChanged() override;
    void GetDeleteConfirmation(dataset::DataSet *ds, QString &text) override;
    void AfterShowModule() override;

private:
    void hookFields();
    void updateActions();
    bool open() const;

    bool m_totalling = false;
    TdcCajasMovimientosCierre *m_arqueo = nullptr;
    TdcCajasFormasPago *m_formasPago = nullptr;
    TkvHayMovimientosSinRegistrar *m_movimientos = nullptr;
    TkvArqueoCaja *m_logic = nullptr;
    TfwMemoryDataSet *m_variables = nullptr;
    QAction *m_actMovements = nullptr;
    QAction *m_actPrint = nullptr;
};

// The denomination lines of a count ("Líneas"): only the quantities are
// typed; lines are neither added nor removed by hand.
class TkvCX030D : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvCX030D(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcCajasMovimientosCierreLineas *Lines() const { return m_lines; }
    // One line per euro denomination when the count has none yet.
    void FillDenominations();
    // Called after every change of a line (the card's totals).
    std::function<void()> OnLinesChanged;

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void NavigateRecord(int direction) override;

private:
    void selectLines();
    void changed();
    void lockColumns();

    bool m_shared = false;
    bool m_filling = false;
    TfwConnection *m_connection = nullptr;
    TdcCajasMovimientosCierre *m_arqueo = nullptr;
    TdcCajasMovimientosCierreLineas *m_lines = nullptr;
    TkvArqueoCaja *m_logic = nullptr;
};

// "Buscar Arqueos": on its own it opens the count card on the chosen row; as
// the card's finder (link mode "LOOKUP") it hands the key back.
class TkvCX031 : public TfwModuleQuery {
    Q_OBJECT
public:
    explicit TkvCX031(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void BuildQuery() override;
    void RowChosen() override;

protected:
    void mfOnCreate() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcCajasMovimientosCierre *m_counts = nullptr;
};

} // namespace talvo
