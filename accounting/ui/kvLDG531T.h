#pragma once

#include <QString>
#include <functional>

#include "framework/forms/ui/fwModuleStoreForm.h"

class QLabel;
class QMenu;
class QRadioButton;
class QToolButton;

// "Puntear Extracto": the floating window beside a statement in ticking
// mode, with the ticked and unticked totals of the account, the view filter
// and order of the statement's lines and the reconciliations.
namespace talvo {

struct TLDGPunteoTotales;

class TkvLDG531Punteo : public TfwModuleStoreForm {
    Q_OBJECT
public:
    using TfwModuleStoreForm::TfwModuleStoreForm;

    // The totals the statement follows.
    void SetTotals(const TLDGPunteoTotales *totals) { m_totals = totals; }
    // What the statement does for the options and the pop-up items.
    std::function<void(int)> OnFilter;
    std::function<void(int)> OnOrder;
    std::function<void()> OnReconcileByDocument;
    std::function<void(bool)> OnBulkTick;
    // The account shown: its totals are shown again and the view options go
    // back to "Todos" and "por Fecha" without running their handlers.
    void ShowAccount(const QString &cuenta);
    void ShowTotals();
    QString Account() const { return m_account; }

    // "Todos", "Solo Punteados", "No Punteados" (0, 1, 2).
    void ChooseFilter(int mode);
    // "por Fecha", "por Documento", "por Importe" (0, 1, 2).
    void ChooseOrder(int mode);
    // The pop-up of "Conciliar", opened just below the button.
    QMenu *ReconcileMenu() const { return m_popup; }
    QToolButton *ReconcileButton() const { return m_reconcile; }
    QToolButton *FinishButton() const { return m_finish; }
    // The label texts by control name ("lblDebeCount", "lblSaldoDiferencia"...).
    QString LabelText(const QString &name) const;

protected:
    void mfOnCreate() override;

private:
    QRadioButton *radio(const QString &name) const;

    const TLDGPunteoTotales *m_totals = nullptr;
    QString m_account;
    QMenu *m_popup = nullptr;
    QToolButton *m_reconcile = nullptr;
    QToolButton *m_finish = nullptr;
    bool m_settingOptions = false;
};

} // namespace talvo
