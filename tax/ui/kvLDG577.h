#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"
#include "reports/ui/fwModulOptions.h"
#include "tax/ui/TaxWindowSupport.h"

class QTabBar;

// The reconciliation of the VAT books with the agency: the options
// "Conciliar y Cuadre Facturas con SII" (TkvLDG577) and the list of every
// result row of the months and books asked (TkvLDG577L).
namespace talvo {
class TdcFacturasConciliacionSII;
class TdcLDGFacturasCab;
class TFrmETalvoImagenes;
class TkvLDGConciliacionSII;
} // namespace talvo

namespace talvo::tax {

class TkvLDG577L : public TfwModuleFormGrid {
    Q_OBJECT
public:
    using TfwModuleFormGrid::TfwModuleFormGrid;

    TkvLDGConciliacionSII *Engine() const { return m_engine; }
    TdcFacturasConciliacionSII *Results() const { return m_results; }
    QTabBar *Tabs() const { return m_tabs; }
    // Reconciles the months first..last of `year`, both books (bookPosition
    // 0), the received (1) or the issued one (2); then the tab of the rows
    // that did not reconcile.
    void Run(int year, int first, int bookPosition, int last);
    // "Visualizar": the invoice's card.
    void ViewInvoice();
    // "Histórico Envios".
    void ShowHistory();

    void SelectRow() override { ViewInvoice(); }
    void NewRow() override { }
    void NavigateRecord(int direction) override { Q_UNUSED(direction); }

protected:
    void mfOnCreate() override;

private:
    void tabChanged(int index);
    void showPendingTab(int pending);

    TkvLDGConciliacionSII *m_engine = nullptr;
    TdcFacturasConciliacionSII *m_results = nullptr;
    TdcLDGFacturasCab *m_invoice = nullptr;
    TFrmETalvoImagenes *m_images = nullptr;
    QTabBar *m_tabs = nullptr;
    TSIIProcessWindow m_progress;
};

// "Ejercicio", "Periodo" (a month or a range of months) and "Libro", each
// the user's last value.
class TkvLDG577 : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    explicit TkvLDG577(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void Execute() override;
    void LoadUserData() override;

protected:
    void mfOnCreate() override;
};

void RegisterSIIReconciliationWindows();

} // namespace talvo::tax
