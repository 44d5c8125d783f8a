#pragma once

#include <QPointer>

#include "manufacturing/ui/ProductionLinesWindow.h"

// "Procesar": the consumption lines of the order the processing station
// shows, read only; the times to process and processed show as "hh:nn"
// today.
namespace talvo {
class TProductionProcessing;
} // namespace talvo

namespace talvo::manufacturing {

class TkvPR552LD;

class TkvPR552L : public TkvProductionLinesWindow {
    Q_OBJECT
public:
    explicit TkvPR552L(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TProductionProcessing *Processing() const { return m_processing; }
    // The lines show no batch button.
    void PickBatch() override { }
    // The timed card on the first unprocessed line, modally.
    void StartProcessing();
    bool TimedCardOpen() const;
    // An unprocessed line starts processing; a processed one opens its
    // quantity card.
    void GridDblClick() override;
    void SelectRow() override { GridDblClick(); }

protected:
    void mfOnCreate() override;
    void selectLines() override;

private:
    TProductionProcessing *m_processing = nullptr;
    QPointer<TkvPR552LD> m_timedCard;
};

} // namespace talvo::manufacturing
