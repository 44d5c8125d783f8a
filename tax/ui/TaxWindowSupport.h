#pragma once

#include <QList>
#include <QPointer>
#include <QVariant>

#include "tax/SIIProgress.h"

// What the windows of the tax books share: the invoice header a grid works
// on (the card's, or one of its own on the session connection), and the look
// and the invoice card of the SII lists.
class QAction;
class QWidget;

namespace talvo {
class TdcLDGFacturasCab;
class TfwModuleDBForm;
class TfwModuleFormGrid;
class TFrmETalvoImagenes;
namespace dataset {
class DataSet;
}
} // namespace talvo

namespace talvo::tax {

// The header the module link's master is, shared with the caller; else a new
// one owned by `window` (`own` set), of the book of the key when one is given.
TdcLDGFacturasCab *InvoiceHeaderOf(TfwModuleDBForm *window, bool &own);
// Selects the invoice of the link's key (Ejercicio, Libro, Numero) on an own header.
void SelectLinkedInvoice(TfwModuleDBForm *window, TdcLDGFacturasCab *header);

// The colours of the SII lists, `Incidencia` in maroon; with `ticks`, the
// `Conciliada` column shows no text but the tick, centred, on its rows of 1.
void PaintSIIList(TfwModuleFormGrid &list, const TFrmETalvoImagenes *ticks = nullptr);
// The invoice key (Ejercicio, Libro, Numero) of the current row of a list.
QVariantList SIIRowKey(const dataset::DataSet *set);
// The card of the key's book (issued when `Libro` is not 0), modal.
void ShowSIIInvoiceCard(const QVariantList &key);
// The invoice's SII log (TkvLDG561LS) with `invoice` as its master, modal.
void ShowSIIInvoiceLog(TdcLDGFacturasCab *invoice);

// The list's grid and actions are off while a run talks to the agency and
// on again however it ends.
class TSendGuard final {
public:
    explicit TSendGuard(TfwModuleFormGrid &list);
    ~TSendGuard();
    TSendGuard(const TSendGuard &) = delete;
    TSendGuard &operator=(const TSendGuard &) = delete;

private:
    QList<QPointer<QWidget>> m_widgets;
    QList<QPointer<QAction>> m_actions;
};

// The program's progress window for the SII engines; a run inside another
// shares the window the outer one opened.
class TSIIProcessWindow final : public ISIIProgress {
public:
    void Begin(int total) override;
    void SetPhase(const QString &text) override;
    void SetTask(const QString &text) override;
    void Step() override;
    void Begin2(int total) override;
    void Step2() override;
    void End() override;

private:
    int m_depth = 0;
};

} // namespace talvo::tax
