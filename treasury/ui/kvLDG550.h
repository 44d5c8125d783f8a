#pragma once

#include <QDate>
#include <QPointer>
#include <memory>

#include "framework/forms/ui/fwMFData.h"
#include "framework/forms/ui/fwModuleStoreForm.h"
#include "treasury/ui/kvLDG552.h"

// "Conciliación Bancaria": one bank at a time, its statement lines on the
// left and the journal lines of its ledger account on the right, matched by
// hand (F10) or automatically, with undo (F11) and the deletion of a period
// of statement lines. The two option dialogs belong to it.
namespace talvo {
class TdcBancos;
class TdcLDGTemporal;
class TfwConnection;
class TfwDataSheet;
} // namespace talvo

namespace talvo::treasury {

class TBankReconciliation;
struct TReconcileOutcome;

class TkvLDG550 : public TfwMFDataRO {
    Q_OBJECT
public:
    explicit TkvLDG550(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvLDG550() override;

    TBankReconciliation *Reconciliation() const { return m_rec.get(); }
    TdcBancos *Banks() const { return m_banks; }
    TkvLDG552 *BankView() const { return m_bankView; }
    TkvLDG553 *LedgerView() const { return m_ledgerView; }
    // Filter (0 every line, 1 reconciled, 2 unreconciled) and start date,
    // through the card's two unbound fields.
    void SetFilter(int filter);
    void SetStartDate(const QDate &from);

    void LoadBank(const QString &code);
    // A code typed into the card: a known one loads its bank, an unknown
    // one is refused ("Banco Inexistente: ") and the bank stays.
    void TypedCode(const QString &code);
    void ReconcileManual();
    void ReconcileAutomatic();
    void Undo();
    void DeletePeriod();
    void CreateEntry();
    // "Importar C43": the file and swap of TkvLDG551I read into the bank's
    // statement, with the progress window up while it runs.
    void ImportStatement();
    void RefreshAll();

protected:
    void mfOnCreate() override;
    void PrepareShow() override;
    void LoadData() override;
    void ReloadCardData() override;
    void LoadUserData() override;
    void SaveUserData() override;
    void NavigateRecord(int direction) override;
    void Find() override;
    bool BringsOwnLayout() const override;
    QString OwnLayoutText() const override { return BuildDefaultLayout(); }
    QString BuildDefaultLayout() const override;

private:
    void buildMenus();
    void wireViews();
    void showViews();
    void showOutcome(const TReconcileOutcome &outcome);
    void bankClicked(bool afterEntry);
    void ledgerClicked();
    void fieldsChanged();

    TfwConnection *m_connection = nullptr;
    TdcBancos *m_banks = nullptr;
    TdcBancos *m_check = nullptr;
    TdcLDGTemporal *m_fields = nullptr;
    std::unique_ptr<TBankReconciliation> m_rec;
    QPointer<TkvLDG552> m_bankView;
    QPointer<TkvLDG553> m_ledgerView;
    QDate m_storedFrom;
    int m_leftPanelWidth = 615;
    bool m_busy = false;
};

// "Conciliación Automática C43": the start date and the day window.
class TkvLDG550A : public TfwModuleStoreForm {
    Q_OBJECT
public:
    explicit TkvLDG550A(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    TfwDataSheet *Sheet() const { return m_sheet; }
    QDate Periodo() const;
    void SetPeriodo(const QDate &fecha);
    int Dias() const;
    // Aceptar: a date is needed; the days are remembered.
    void Accept();

private:
    TfwDataSheet *m_sheet = nullptr;
};

// "Borrar Periodo de C43": the period, asked once more before it is used.
class TkvLDG550B : public TfwModuleStoreForm {
    Q_OBJECT
public:
    explicit TkvLDG550B(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    TfwDataSheet *Sheet() const { return m_sheet; }
    QString Periodo() const;
    void SetPeriodo(const QString &period);
    void Accept();

private:
    TfwDataSheet *m_sheet = nullptr;
};

void RegisterBankReconciliationWindows();

} // namespace talvo::treasury
