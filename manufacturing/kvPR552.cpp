/*
 * Drives the processing of an order's consumption lines at a station, one line at a time, with a
 * waiting time between lines. StartProcessing checks the order, stands on the first unprocessed
 * line and shows the timed card; ConfirmLine then records the current line and sets when the next
 * one is due, which TdsReloj counts down. A line counts as processed once FechaRealProceso is
 * filled. Dataset events guard what may be edited, and the flags m_reposting and m_rereading keep
 * the header's own refreshes and re-posts from selecting the lines again.
 */
#include "manufacturing/kvPR552.h"

#include <QScopedValueRollback>

#include <cmath>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "manufacturing/kvPR550C.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo {

namespace {

const QString kProcessingNotLaunched = QStringLiteral("O.P. NO LANZADA");
const QString kProcessingNotConfirmed = QStringLiteral("Esta O.P no esta confirmada para ser Procesada");
const QString kProcessingLineDone = QStringLiteral("Esta Línea ya esta procesada");
// The trailing blank is part of the question as the station has always put it.
const QString kProcessingEarly
    = QStringLiteral("Aun No ha Transcurrido el Tiempo Necesario para continuar con el los otros componentes. "
                     "¿Desea continuar de todos modos? ");
const QString kProcessingRestricted = QStringLiteral("Acceso Restringido a esta O.P.");

bool processingLineDone(const TdcOrdenesProduccionCon &line)
{
    return !line.FechaRealProceso->IsNull();
}

} // namespace

// A line is waiting while its due time is strictly later than now: due 10:00:30 at 10:00:00 gives
// 30 seconds. At 10:00:30 exactly, or with no valid due time, it is finished.
TProcessingCountdown ProcessingCountdownAt(const QDateTime &due, const QDateTime &now)
{
    if (due.isValid() && due > now)
        return {.RemainingSeconds = now.secsTo(due)};
    return {.Finished = QStringLiteral("00:00:00")};
}

QString ProcessingTimeText(const QDateTime &value, const QDate &today)
{
    if (!value.isValid())
        return QString();
    if (value.date() == today)
        return value.toString(QStringLiteral("hh:mm"));
    return value.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

// For different products, 2.5 minutes give 150 seconds, and 0.01 minutes (0.6 seconds) round to 1.
qint64 ProcessingWaitSeconds(const QString &product, double minutes, const QString &nextProduct)
{
    if (product.compare(nextProduct, Qt::CaseInsensitive) == 0)
        return 0;
    return std::llround(minutes * 60.0);
}

void TdsReloj::CreateFields()
{
    Fecha = AddDateTimeField(QStringLiteral("Fecha"));
    Fecha->setDisplayLabel(QStringLiteral("Fecha"));
    Fecha->setRequired(true);
    TiempoRestante = AddDateTimeField(QStringLiteral("TiempoRestante"));
    TiempoRestante->setDisplayLabel(QStringLiteral("Tiempo Restante"));
    TiempoRestante->setDisplayFormat(QStringLiteral("HH:NN:SS"));
    TiempoFinalizado = AddStringField(QStringLiteral("TiempoFinalizado"), 30);
    TiempoFinalizado->setDisplayLabel(QStringLiteral("Tipo Finalizado"));
}

void TdsReloj::Start()
{
    TfwMemoryDataSet *ds = DataSet();
    if (!ds->Active())
        ds->Open();
    ds->Append();
}

// Does nothing unless the row is in edit or insert state, so Start must have run first; a timer
// may call it before or after that without harm to the row.
void TdsReloj::Update(const QDateTime &due, const QDateTime &now)
{
    TfwMemoryDataSet *ds = DataSet();
    if (!ds || !ds->Active() || !dataset::DataSet::isEditState(ds->State()))
        return;
    Fecha->setValue(now);
    const TProcessingCountdown countdown = ProcessingCountdownAt(due, now);
    // This tests whether a value is present, not whether it is above zero, so a wait of less than
    // a second still counts as waiting.
    if (countdown.RemainingSeconds) {
        // The seconds are added to midnight of the zero date, so that the HH:NN:SS format shows
        // them as a duration: 90 seconds appear as 00:01:30.
        TiempoRestante->setValue(QDateTime(QDate(1899, 12, 30), QTime(0, 0)).addSecs(*countdown.RemainingSeconds));
        TiempoFinalizado->setValue(QString());
    } else {
        TiempoRestante->Clear();
        TiempoFinalizado->setValue(countdown.Finished);
    }
}

// The checks run in this order and the first that fails decides the message the user sees.
void CheckOrderProcessable(const TdcOrdenesProduccionCab &header)
{
    if (header.Estado->AsInteger() != poLanzada)
        RaiseStop(kProcessingNotLaunched);
    if (header.ValidadoProcesoFecha->IsNull())
        RaiseStop(kProcessingNotConfirmed);
    header.CheckNotBlocked();
}

TProductionProcessing::TProductionProcessing(
    QObject *owner, TdcOrdenesProduccionCab *header, const TProductionRights &rights)
    : QObject(owner)
    , m_header(header)
    , m_rights(rights)
{
    m_lines = TdcOrdenesProduccionCon::CreateWithRights(
        this, QStringLiteral("Procesar"), header->Connection(), header->Context(), rights);
    m_lines->SetMasterDataSet(header->DataSet());
    // A change of the header selects the lines again, except while this class is itself re-posting
    // or re-reading it, or while the header dataset's Tag is 1. Without the two flags, the current
    // line would be lost in the middle of a confirmation.
    m_lines->OnMasterChange = [this](TfwDataComponent &) {
        if (!m_reposting && !m_rereading && m_header->DataSet()->Tag() != 1)
            SelectLines();
    };
    installEvents();
}

TProductionProcessing::~TProductionProcessing() = default;

QDateTime TProductionProcessing::CurrentTime() const
{
    return Now ? Now() : QDateTime::currentDateTime();
}

void TProductionProcessing::installEvents()
{
    using dataset::DataSetEvent;
    dataset::DataSet *header = m_header->DataSet();
    header->setEvent(DataSetEvent::BeforeInsert, [](dataset::DataSet &) { Abort(); });
    header->setEvent(DataSetEvent::BeforeDelete, [](dataset::DataSet &) { Abort(); });
    // The header must accept edits while the timed card is open because beforeLineEdit re-posts it
    // then; at other times an edit is aborted.
    header->setEvent(DataSetEvent::BeforeEdit, [this](dataset::DataSet &) {
        if (!m_timedCardOpen)
            Abort();
    });
    dataset::DataSet *lines = m_lines->DataSet();
    lines->setEvent(DataSetEvent::BeforeInsert, [](dataset::DataSet &) { Abort(); });
    lines->setEvent(DataSetEvent::BeforeDelete, [](dataset::DataSet &) { Abort(); });
    lines->setEvent(DataSetEvent::BeforeEdit, [this](dataset::DataSet &) { beforeLineEdit(); });
}

// Runs before each line edit, including both edits in ConfirmLine, so an order that no longer
// qualifies stops the edit. The rollback clears the flag even when the re-post throws.
void TProductionProcessing::beforeLineEdit()
{
    CheckOrderProcessable(*m_header);
    if (!m_timedCardOpen)
        return;
    const QScopedValueRollback<bool> reposting(m_reposting, true);
    m_lines->RepostMaster();
}

void TProductionProcessing::SelectLines()
{
    if (!m_header->Active())
        return;
    const bool hidden = m_header->AccesoRestringido->AsInteger() == 1 && !m_rights.AccesoAreasRestingidas;
    // A restricted order is selected with a blank number instead of being skipped, so the previous
    // order's lines do not stay on show.
    const QString numero = hidden ? QStringLiteral("  ") : m_header->Numero->AsString();
    m_lines->SelectWhere(
        m_lines->Company(), QStringLiteral("Numero"), 0, QStringLiteral("Linea"), numero, QStringLiteral("="));
    if (hidden)
        Tell(Ask, kProcessingRestricted, TfwRuleLook::Information);
    FilterConsumptionLines(*m_lines->DataSet(), m_rights.AccesoAreasRestingidas, ProductTypeFilter);
    // The filter is applied before this test, so lines hidden by it do not keep the card open.
    if (m_timedCardOpen && !HasUnprocessedLine() && CloseTimedCard) {
        try {
            CloseTimedCard();
        } catch (...) {
            // A card that cannot close now is closed by the next refresh.
        }
    }
}

bool TProductionProcessing::HasUnprocessedLine() const
{
    if (!m_lines->Active())
        return false;
    dataset::DataSet *ds = m_lines->DataSet();
    // The search moves the cursor, so the line number is kept and located again afterwards.
    // Controls are disabled meanwhile so that the grid does not follow the search.
    const QVariant current = m_lines->Linea->Value();
    bool found = false;
    m_lines->DisableControls();
    for (ds->First(); !ds->Eof() && !found; ds->Next())
        found = !processingLineDone(*m_lines);
    if (current.isValid())
        ds->Locate(QStringLiteral("Linea"), current);
    m_lines->EnableControls();
    return found;
}

// Unlike HasUnprocessedLine, this leaves the cursor on the line it finds, or at the end when there
// is none.
bool TProductionProcessing::LocateFirstUnprocessed()
{
    if (!m_lines->Active())
        return false;
    dataset::DataSet *ds = m_lines->DataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
        if (!processingLineDone(*m_lines))
            return true;
    return false;
}

bool TProductionProcessing::StartProcessing(const std::function<void()> &showTimedCard)
{
    CheckOrderProcessable(*m_header);
    m_header->Refresh();
    if (!m_lines->Active())
        SelectLines();
    if (!LocateFirstUnprocessed())
        return false;
    // The flag holds just while showTimedCard runs, so that function must not return until the
    // card is closed. It is reset if the card throws.
    const QScopedValueRollback<bool> open(m_timedCardOpen, true);
    if (showTimedCard)
        showTimedCard();
    return true;
}

TLineConfirmation TProductionProcessing::ConfirmLine(const std::function<bool()> &quantityCard)
{
    TdcOrdenesProduccionCon &line = *m_lines;
    dataset::DataSet *ds = m_lines->DataSet();
    m_lines->DisableControls();
    m_header->DisableControls();
    // The header's re-posts reach the lines when the controls come back: they
    // are the lines' own changes, which keep the lines where they stand.
    struct Enable {
        TdcOrdenesProduccionCab *header;
        TdcOrdenesProduccionCon *lines;
        bool &rereading;
        // Runs on every way out, exceptions included. The guard is needed because enabling the
        // controls can signal a header change, which would otherwise select the lines again.
        ~Enable()
        {
            const QScopedValueRollback<bool> guard(rereading, true);
            lines->EnableControls();
            header->EnableControls();
        }
    } enable {m_header, m_lines, m_rereading};

    // Read again, so that a line another station recorded meanwhile is seen.
    const QVariant linea = line.Linea->Value();
    {
        const QScopedValueRollback<bool> rereading(m_rereading, true);
        m_header->Refresh();
        m_lines->Refresh();
    }
    // The refresh may have moved the cursor, so the line is found again by number. One that is
    // gone is reported like one already processed.
    if (!ds->Locate(QStringLiteral("Linea"), linea))
        RaiseStop(kProcessingLineDone);
    if (processingLineDone(line))
        RaiseStop(kProcessingLineDone);

    const QDateTime due = line.FechaInicioProceso->AsDateTime();
    // The question is put only when a valid due time is still ahead; a line due exactly now goes
    // straight on.
    if (due.isValid() && CurrentTime() < due && !AskYes(Ask, kProcessingEarly, 0, TfwRuleLook::Caution))
        return TLineConfirmation::Left;

    m_lines->Edit();
    // The consumed quantity is proposed as the processed one, and the card may change it before
    // accepting.
    line.CantProcesada->setValue(line.CantConsumida->Value());
    bool accepted = false;
    try {
        // A missing card function counts as a refusal.
        accepted = quantityCard && quantityCard();
    } catch (...) {
        if (m_lines->IsEditing())
            m_lines->Cancel();
        throw;
    }
    // Cancelling drops the proposed quantity, so a refusal leaves the line as it was.
    if (!accepted) {
        if (m_lines->IsEditing())
            m_lines->Cancel();
        return TLineConfirmation::Left;
    }

    try {
        // The time is taken once, after the card is accepted, so the line's times and the next
        // line's due time start from the same instant.
        const QDateTime t = CurrentTime();
        // The card may have ended the edit itself, so it is opened again if needed.
        if (!m_lines->IsEditing())
            m_lines->Edit();
        // A due time set earlier by the previous line is kept; a line without one starts now.
        if (line.FechaInicioProceso->IsNull())
            line.FechaInicioProceso->setAsDateTime(t);
        line.FechaRealProceso->setAsDateTime(t);
        m_lines->Post();
        // These are read before moving on, because the same fields show the next line's values
        // after Next.
        const QString product = line.Producto->AsString();
        const double minutes = line.MinutosParaProceso->AsFloat();
        ds->Next();
        if (!ds->Eof()) {
            // line.Producto is now the next line's product. Recorded at 10:00 with 5 minutes, a
            // different product is due at 10:05 and the same product at 10:00.
            const qint64 wait = ProcessingWaitSeconds(product, minutes, line.Producto->AsString());
            m_lines->Edit();
            line.FechaInicioProceso->setAsDateTime(t.addSecs(wait));
            m_lines->Post();
        }
    } catch (...) {
        // The open edit is dropped before the refresh, which brings back what was really stored
        // before the error passes on.
        if (m_lines->IsEditing())
            m_lines->Cancel();
        m_lines->Refresh();
        throw;
    }
    // The check puts the cursor back, so the station stays on the line after the recorded one, or
    // on the last line.
    return HasUnprocessedLine() ? TLineConfirmation::Recorded : TLineConfirmation::Finished;
}

} // namespace talvo
