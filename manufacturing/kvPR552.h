#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

#include "framework/data/fwRuleNotes.h"
#include "framework/forms/data/fwMemData.h"
#include "manufacturing/dmProduccion.h"

// The processing station: the consumption lines of an order confirmed for
// processing are worked through one after the other; each line records what
// was processed and when, and the next line is given the time at which it
// may be processed.
namespace talvo {

// Where the station reads the time of day; empty: the system clock.
using TProcessingClock = std::function<QDateTime()>;

// The countdown row of the timed card at `now` for a line due at `due`.
struct TProcessingCountdown {
    // The time left while the line is waiting; none once it is due.
    std::optional<qint64> RemainingSeconds = {};
    // "00:00:00" once due, else empty.
    QString Finished = {};
};
TProcessingCountdown ProcessingCountdownAt(const QDateTime &due, const QDateTime &now);

// A line's times as the station's grid shows them: "hh:nn" on `today`, else
// the full date and time; empty for none.
QString ProcessingTimeText(const QDateTime &value, const QDate &today);

// The seconds the next line waits after a line of `product` that takes
// `minutes`: none for the same product (whatever its case), else the minutes
// in whole seconds, rounded.
qint64 ProcessingWaitSeconds(const QString &product, double minutes, const QString &nextProduct);

// The countdown row of the timed card ("dsReloj"): the time now, the time
// left as a time of day, and "00:00:00" once the line is due.
class TdsReloj : public TfwMemoryDataComponent {
    Q_OBJECT
public:
    using TfwMemoryDataComponent::TfwMemoryDataComponent;

    dataset::Field *Fecha = nullptr;
    dataset::Field *TiempoRestante = nullptr;
    dataset::Field *TiempoFinalizado = nullptr;

    // The row opened and inserted; it stays in insert state.
    void Start();
    // The row at `now` for a line due at `due`, while it is in edit or insert.
    void Update(const QDateTime &due, const QDateTime &now);

protected:
    void CreateFields() override;
};

// Stops unless the order may be processed: launched, confirmed for process
// and not blocked.
void CheckOrderProcessable(const TdcOrdenesProduccionCab &header);

// How a confirmation ended.
enum class TLineConfirmation {
    Left, // nothing recorded: the early question or the quantity card said no
    Recorded, // recorded; lines are left to process
    Finished, // recorded, and no line is left to process
};

// The consumption lines of the header's order on the header's connection, as
// the station works through them. The header refuses insertion and deletion,
// and editing unless the timed card is open; the lines refuse insertion and
// deletion, and check the order before an edit.
class TProductionProcessing : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TProductionProcessing)
public:
    TProductionProcessing(QObject *owner, TdcOrdenesProduccionCab *header, const TProductionRights &rights);
    ~TProductionProcessing() override;

    TdcOrdenesProduccionCab *Header() const { return m_header; }
    TdcOrdenesProduccionCon *Lines() const { return m_lines; }

    // Puts the questions to the user; without one they are answered "No".
    TfwAsk Ask;
    TProcessingClock Now;
    // Product types shown, "|"-separated (empty: all), taken at the next
    // selection.
    QString ProductTypeFilter;
    // The warehouses the station offers (kept for the station's settings).
    QString WarehouseFilter;
    // Closes the timed card; called when a selection or a confirmation
    // leaves no line to process while the card is open.
    std::function<void()> CloseTimedCard;

    bool TimedCardOpen() const { return m_timedCardOpen; }
    QDateTime CurrentTime() const;

    // Selects the lines of the header's order, the restricted ones hidden
    // from a user without the right.
    void SelectLines();
    // Whether some line shown has not been processed.
    bool HasUnprocessedLine() const;
    // Stands on the first line shown not yet processed; false for none.
    bool LocateFirstUnprocessed();

    // The order checked and read again; when a line is left to process, the
    // lines stand on the first one and `showTimedCard` runs with the timed
    // card marked open. False when nothing was left.
    bool StartProcessing(const std::function<void()> &showTimedCard);
    // Records the current line: read again (one processed meanwhile stops),
    // the early question when it is not yet due, then `quantityCard` with the
    // line in edit and its processed quantity proposed (false: cancelled);
    // the line's times, then the next line's due time.
    TLineConfirmation ConfirmLine(const std::function<bool()> &quantityCard);

private:
    void installEvents();
    void beforeLineEdit();

    TdcOrdenesProduccionCab *m_header = nullptr;
    TdcOrdenesProduccionCon *m_lines = nullptr;
    TProductionRights m_rights;
    bool m_timedCardOpen = false;
    bool m_reposting = false;
    bool m_rereading = false;
};

} // namespace talvo
