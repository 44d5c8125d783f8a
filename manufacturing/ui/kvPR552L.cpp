/*
 * Shows a production order's consumption lines in a grid and starts their processing from it. One
 * TProductionProcessing, built on the window's header, holds the lines, and both cards receive
 * that same object as master, so what a card records lands in the dataset the grid displays.
 * Control goes back and forth: the window asks the processing object to start, and that object
 * calls back to open the timed card and later to close it.
 */
#include "manufacturing/ui/kvPR552L.h"

#include "framework/data/fwFields.h"
#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "manufacturing/kvPR552.h"
#include "manufacturing/ui/kvPR552LD.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo::manufacturing {

TkvPR552L::TkvPR552L(QWidget *owner, bool embedded, QObject *master)
    : TkvProductionLinesWindow(owner, embedded, master)
{
}

void TkvPR552L::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    openHeader();
    m_processing = new TProductionProcessing(this, m_header, TProductionRights::OfSession());
    m_processing->Ask = WindowAsk();
    // The QPointer turns null once the card is destroyed, so a close request that arrives late
    // does nothing.
    m_processing->CloseTimedCard = [this] {
        if (m_timedCard)
            CloseDialogWithOk(m_timedCard);
    };
    TdcOrdenesProduccionCon *lines = m_processing->Lines();
    for (dataset::Field *time : {static_cast<dataset::Field *>(lines->FechaInicioProceso),
             static_cast<dataset::Field *>(lines->FechaRealProceso)})
        time->OnGetText = [](dataset::Field &field, QString &text, bool) {
            // The current date is read at each call, so in a window left open past midnight
            // yesterday's times stop counting as today's.
            text = ProcessingTimeText(field.AsDateTime(), QDate::currentDate());
        };
    showLines(QStringLiteral("Procesar"),
        QStringLiteral("Producto;Descripcion;NumeroSerie;FechaCaducidad;CantProceso;MinutosParaProceso;"
                       "FechaInicioProceso;FechaRealProceso"),
        lines->DataSet());
    SetEditMode(1);
    SetGridMode(1);
    Grid()->SetColor(TColor(0xE9E9E9));
    Grid()->CurrentRowColor = TColor(0xC4FFFF);
    if (GridPanel() && GridPanel()->ViewBar())
        GridPanel()->ViewBar()->hide();
}

void TkvPR552L::selectLines()
{
    m_processing->SelectLines();
}

bool TkvPR552L::TimedCardOpen() const
{
    return m_processing->TimedCardOpen();
}

void TkvPR552L::StartProcessing()
{
    // The pointer is stored before the modal call, which returns only after the card has closed;
    // stored later, CloseTimedCard would find no card to close.
    m_processing->StartProcessing([this] {
        auto *card = qobject_cast<TkvPR552LD *>(CreateModule(QStringLiteral("TkvPR552LD"), m_processing));
        m_timedCard = card;
        ShowModuleModalOwned(card);
    });
}

void TkvPR552L::GridDblClick()
{
    TdcOrdenesProduccionCon *lines = m_processing->Lines();
    if (!lines->Active() || lines->IsEmpty())
        return;
    if (lines->FechaRealProceso->IsNull()) {
        StartProcessing();
        return;
    }
    ShowModuleModalOwned(CreateModule(QStringLiteral("TkvPR552LDC"), m_processing));
}

} // namespace talvo::manufacturing
