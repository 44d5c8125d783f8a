/*
 * Supports the SII windows with shared steps: finding the invoice header, painting lists, locking
 * a list during a send, opening cards and logs, and driving the progress bar. Invoice keys travel
 * as year, book and number, in that order, and the functions that read a key rely on those
 * positions.
 */
#include "tax/ui/TaxWindowSupport.h"

#include <QAction>

#include <QPainter>
#include <QVariantList>

#include "accounting/dmLDGFacturas.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"
#include "framework/forms/ui/ETalvoImagenes.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModuleDBForm.h"
#include "framework/forms/ui/fwModuleFormGrid.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo::tax {

// Uses the header passed as the link's master when there is one, and otherwise creates one with
// the window as owner. `own` tells the caller which case applied. A key without a second element
// reads as book 0, so SetBook gets false.
TdcLDGFacturasCab *InvoiceHeaderOf(TfwModuleDBForm *window, bool &own)
{
    if (auto *given = qobject_cast<TdcLDGFacturasCab *>(window->Link()->Master.data())) {
        own = false;
        window->SetSharedMaster(true);
        return given;
    }
    own = true;
    auto *header = TfwDataComponent::Create<TdcLDGFacturasCab>(
        window, QStringLiteral("LDGFacturasCab"), SessionConnection, SessionContext());
    const QVariantList key = window->Link()->KeyValue.toList();
    header->SetBook(key.value(1).toInt() == 1);
    return header;
}

// A key such as {2024, 1, 15} sets the book first and then selects the record. With fewer than
// three elements the header stays untouched.
void SelectLinkedInvoice(TfwModuleDBForm *window, TdcLDGFacturasCab *header)
{
    const QVariantList key = window->Link()->KeyValue.toList();
    if (key.size() >= 3) {
        header->SetBook(key.at(1).toInt() == 1);
        header->SelectByPK(key);
    }
}

void PaintSIIList(TfwModuleFormGrid &list, const TFrmETalvoImagenes *ticks)
{
    TfwDBGrid *grid = list.Grid();
    grid->SetFixedColor(TColor(14540253));
    grid->SetColor(TColor(15329769));
    // With default drawing off, the handler below has to paint the cell contents itself, hence the
    // DrawCellText at its end.
    grid->DefaultDrawing = false;
    // The handler keeps the `ticks` pointer, so the images must outlive its use by the grid. When
    // it is null, Conciliada is drawn as ordinary text.
    grid->OnDrawColumnCell
        = [ticks](TfwCustomDBGrid &g, QPainter &p, const QRect &r, int, TColumn *column, TGridDrawState state) {
              const dataset::Field *f = g.ColumnField(column);
              if (ticks && f && f->FieldName() == QLatin1String("Conciliada")) {
                  // This branch returns before DrawCellText, so it fills the background itself.
                  // The 12-pixel tick is then centred: a 40-pixel column leaves (40 - 12) / 2 = 14
                  // on its left.
                  p.fillRect(r, p.brush());
                  if (f->AsInteger() == 1)
                      p.drawPixmap(r.left() + (r.width() - 12) / 2, r.top() + (r.height() - 12) / 2, ticks->ImgChek());
                  return;
              }
              if (f && f->FieldName() == QLatin1String("Incidencia") && !(state & gdSelected))
                  p.setPen(GridQColor(colors::clMaroon));
              g.DrawCellText(p, r, column);
          };
}

TSendGuard::TSendGuard(TfwModuleFormGrid &list)
{
    m_widgets << list.Grid();
    for (QAction *action : list.findChildren<QAction *>()) {
        // Actions that were already disabled are not recorded, so the destructor does not switch
        // them on.
        if (action->isEnabled()) {
            m_actions << action;
            action->setEnabled(false);
        }
    }
    for (QWidget *w : m_widgets)
        w->setEnabled(false);
}

TSendGuard::~TSendGuard()
{
    for (QWidget *w : m_widgets) {
        if (w)
            w->setEnabled(true);
    }
    for (QAction *action : m_actions) {
        if (action)
            action->setEnabled(true);
    }
}

QVariantList SIIRowKey(const dataset::DataSet *set)
{
    return {set->FieldByName(QStringLiteral("Ejercicio"))->AsInteger(),
        set->FieldByName(QStringLiteral("Libro"))->AsInteger(),
        set->FieldByName(QStringLiteral("Numero"))->AsInteger()};
}

void ShowSIIInvoiceCard(const QVariantList &key)
{
    // Any nonzero book opens TkvLDG565, while book 0 or a key without a book opens TkvLDG561.
    TfwModuleForm *card
        = CreateModule(key.value(1).toInt() != 0 ? QStringLiteral("TkvLDG565") : QStringLiteral("TkvLDG561"));
    card->Link()->KeyValue = key;
    ShowModuleModalOwned(card);
}

void ShowSIIInvoiceLog(TdcLDGFacturasCab *invoice)
{
    ShowModuleModalOwned(CreateModule(QStringLiteral("TkvLDG561LS"), invoice));
}

// Calls may nest, and the outermost one sets the total: after Begin(10), Begin(5), the bar runs to
// 10 and closes on the second End.
void TSIIProcessWindow::Begin(int total)
{
    TfwModuleStatusBar &bar = TfwModuleStatusBar::Instance();
    if (m_depth++ > 0)
        return;
    bar.BeginProcess();
    bar.BeginProgress(total);
}

void TSIIProcessWindow::SetPhase(const QString &text)
{
    TfwModuleStatusBar::Instance().SetProcessPhase(text);
}

void TSIIProcessWindow::SetTask(const QString &text)
{
    TfwModuleStatusBar::Instance().SetProcessTask(text);
}

void TSIIProcessWindow::Step()
{
    TfwModuleStatusBar::Instance().StepProgress();
}

void TSIIProcessWindow::Begin2(int total)
{
    TfwModuleStatusBar::Instance().BeginProgress2(total);
}

void TSIIProcessWindow::Step2()
{
    TfwModuleStatusBar::Instance().StepProgress2();
}

void TSIIProcessWindow::End()
{
    // An End without a matching Begin is ignored, so the depth cannot go below zero.
    if (m_depth > 0 && --m_depth == 0)
        TfwModuleStatusBar::Instance().EndProcess();
}

} // namespace talvo::tax
