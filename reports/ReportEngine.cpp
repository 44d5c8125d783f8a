// The generation pipeline of a line report: rows, groups, bands, lines and
// their hand-over to the output.
#include "reports/ReportEngine.h"

#include <QCoreApplication>
#include <QHash>
#include <QTimer>
#include <algorithm>

#include "platform/core/FormatSettings.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/DataSource.h"
#include "platform/dataset/core/Field.h"
#include "platform/dataset/core/MemTable.h"
#include "reports/ReportsServices.h"

namespace talvo::reports {

using dataset::FieldType;

// --- hooks and events -----------------------------------------------------

namespace {

// Joins the parts of a drill-down key in GetDrillDownKey and splits them again in DrillDown, so
// both must use this same character.
const QChar KeySeparator = QChar(8);

// Digits and the first decimal separator of a display text, negative when
// it begins or ends with "-".
Currency currencyFromDisplayText(const QString &display)
{
    // Thousands separators and currency signs are dropped because only digits and one decimal
    // separator are kept. With a comma as decimal separator, "1.234,56-" gives the digits
    // "1234.56" and the value -1234.56. A text without digits, or one that does not parse, gives
    // zero.
    const QString t = display.trimmed();
    const bool negative = t.startsWith(u'-') || t.endsWith(u'-');
    const QChar dec = formatSettings().decimalSeparator;
    QString digits;
    bool seenDec = false;
    for (QChar c : t) {
        if (c.isDigit())
            digits += c;
        else if (c == dec && !seenDec) {
            digits += u'.';
            seenDec = true;
        }
    }
    if (digits.isEmpty())
        return Currency();
    Currency value;
    if (!Currency::tryParse((negative ? QStringLiteral("-") : QString()) + digits, &value))
        return Currency();
    return value;
}
} // namespace

TLineReportWriterFactory SetLineReportWriterFactory(TLineReportOutput output, TLineReportWriterFactory factory)
{
    // The table of writers is copied, changed and put back whole. The factory that was registered
    // before is returned, empty if there was none, so a caller can restore it.
    QHash<int, TLineReportWriterFactory> writers = ReportsServices::Get(&TReportsServices::lineReportWriters);
    TLineReportWriterFactory previous = writers.value(int(output));
    writers.insert(int(output), std::move(factory));
    ReportsServices::Replace(&TReportsServices::lineReportWriters, std::move(writers), "a line-report writer");
    return previous;
}

TLineReportWriterFactory LineReportWriterFactory(TLineReportOutput output)
{
    // An output nobody registered gives an empty factory, which prepareOutput turns into an error.
    return ReportsServices::Get(&TReportsServices::lineReportWriters).value(int(output));
}

QEvent::Type TLineReportEvent::eventType()
{
    // The number is registered once, on the first call, and shared by every later event, so
    // receivers can compare against it.
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

TLineReportPrinterSetup LineReportPrinterSetup()
{
    return ReportsServices::Get(&TReportsServices::lineReportPrinterSetup);
}

bool ConfirmReplaceFile(const QString &fileName)
{
    // The look of the engine's own boxes: the type's caption.
    return AskYes(ReportsServices::Get(&TReportsServices::ask),
        fileName + QStringLiteral(" ya existe. ¿Desea reemplazarlo?"), 1, TfwRuleLook::Usual,
        QStringLiteral("Confirmación"));
}

// --- report ---------------------------------------------------------------

TCustomLineReport::TCustomLineReport(QObject *owner)
    : QObject(owner)
    , m_exportSettings(*this)
    , m_font(QStringLiteral("Verdana"), 8)
    , m_fontTitleCols(QStringLiteral("Verdana"), 8)
{
    m_fontTitleCols.setBold(true);
    m_lineTable = new dataset::MemTable(this);
    m_bandTable = new dataset::MemTable(this);
    m_lineView = new dataset::MemTable(this);
    m_bandView = new dataset::MemTable(this);
    m_lineView->setAttachedAutoRefresh(false);
    m_bandView->setAttachedAutoRefresh(false);
    m_progressTimer = new QTimer(this);
    m_progressTimer->setInterval(1000);
    // The timer fires only while events are processed, so during a run its ticks depend on the
    // calls to ProcessMessages.
    connect(m_progressTimer, &QTimer::timeout, this, [this] { PostProgress(m_linesStarted); });
}

TCustomLineReport::~TCustomLineReport()
{
    m_loading = true; // no renumbering while the columns go
}

TLineReportCol &TLineReportColumns::Add()
{
    return m_report.AddColumn();
}

int TLineReportColumns::Count() const
{
    return m_report.ColumnsCount();
}

TLineReportCol &TLineReportColumns::GetItem(int index) const
{
    return m_report.Columns(index);
}

void TLineReportColumns::Clear()
{
    m_report.ClearColumns();
}

TLineReportBand &TLineReportBands::Add()
{
    return m_report.AddBand();
}

int TLineReportBands::Count() const
{
    return m_report.BandsCount();
}

TLineReportBand &TLineReportBands::GetItem(int index) const
{
    return m_report.Bands(index);
}

void TLineReportBands::Clear()
{
    m_report.ClearBands();
}

TLineReportTitle &TLineReportTitles::Add()
{
    return m_report.AddTitle();
}

int TLineReportTitles::Count() const
{
    return m_report.TitlesCount();
}

TLineReportTitle &TLineReportTitles::GetItem(int index) const
{
    return m_report.Titles(index);
}

TLineReportCol &TCustomLineReport::AddColumn()
{
    auto col = std::make_unique<TLineReportCol>(*this);
    // The new column goes to the end: with orders 0, 1 and 2 taken it gets 3. Columns are held by
    // pointer, so a returned reference stays valid when the list grows.
    col->m_order = int(m_columns.size());
    m_columns.push_back(std::move(col));
    return *m_columns.back();
}

void TCustomLineReport::RemoveColumn(int i)
{
    if (i < 0 || i >= ColumnsCount())
        return;
    // Order -1 marks a column as not listed; it is set while the column still exists, before the
    // erase destroys it.
    m_columns[std::size_t(i)]->SetOrder(-1);
    m_columns.erase(m_columns.begin() + i);
}

void TCustomLineReport::ClearColumns()
{
    m_columns.clear();
}

TLineReportBand &TCustomLineReport::AddBand()
{
    // The default name follows the current count, so the first band is "Band1" and numbering
    // starts again after ClearBands.
    m_bands.push_back(
        std::make_unique<TLineReportBand>(*this, QStringLiteral("Band") + QString::number(m_bands.size() + 1)));
    return *m_bands.back();
}

void TCustomLineReport::ClearBands()
{
    m_bands.clear();
}

TLineReportBand *TCustomLineReport::FindBand(const QString &name) const
{
    // Names are compared with case, and the first band that matches wins; no match gives null.
    for (const auto &b : m_bands)
        if (b->Name == name)
            return b.get();
    return nullptr;
}

TLineReportTitle &TCustomLineReport::AddTitle()
{
    m_titles.push_back(
        std::make_unique<TLineReportTitle>(*this, QStringLiteral("Title") + QString::number(m_titles.size() + 1)));
    return *m_titles.back();
}

void TCustomLineReport::SetDataSource(dataset::DataSource *source)
{
    m_dataSource = source;
}

dataset::DataSource *TCustomLineReport::DataSource() const
{
    return m_dataSource;
}

dataset::DataSet *TCustomLineReport::DataSet() const
{
    return m_dataSource ? m_dataSource->dataSet() : nullptr;
}

void TCustomLineReport::SetOutput(TLineReportOutput output)
{
    // The output decides at the start of a run whether a writer or the line tables are used, and
    // each later line tests it again, so it must not change in between.
    if (m_generating)
        throw ELineReport(QString::fromUtf8(lrtext::AlreadyGenerating));
    m_output = output;
}

void TCustomLineReport::CheckGenerating(bool expected) const
{
    // Works both ways: with false it rejects a run in progress, with true it rejects the lack of
    // one.
    if (m_generating && !expected)
        throw ELineReport(QString::fromUtf8(lrtext::AlreadyGenerating));
    if (!m_generating && expected)
        throw ELineReport(QString::fromUtf8(lrtext::NotGenerating));
}

// Orders: the listed columns (Order other than -1) sorted by Order; the moved
// one is inserted at its new place and every listed column renumbered.
void TCustomLineReport::renumberOrders(TLineReportCol *moved, int position)
{
    // The moved column is left out of the list first, so its target position counts among the
    // others. With A, B, C at 0, 1, 2 and C moved to 0, the list is A, B, then C, A, B, numbered
    // 0, 1, 2 again.
    std::vector<TLineReportCol *> listed;
    for (const auto &c : m_columns)
        if (c->m_order != -1 && c.get() != moved)
            listed.push_back(c.get());
    std::stable_sort(listed.begin(), listed.end(), [](auto *a, auto *b) { return a->m_order < b->m_order; });
    if (moved) {
        // Position -1 unlists the column. A column whose own order is still -1 is not inserted
        // here, whatever the position.
        if (position == -1)
            moved->m_order = -1;
        else if (moved->m_order != -1) {
            // Bounded twice: by the number of columns, then by the listed ones, since unlisted
            // columns leave fewer places and an insert beyond the end is invalid.
            int at = qBound(0, position, qMax(0, ColumnsCount() - 1));
            at = qMin(at, int(listed.size()));
            listed.insert(listed.begin() + at, moved);
        }
    }
    for (std::size_t i = 0; i < listed.size(); ++i)
        listed[i]->m_order = int(i);
}

void TCustomLineReport::ProcessMessages()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

void TCustomLineReport::PostProgress(int value)
{
    // Posted rather than sent, so generation does not wait for the receiver; Qt takes ownership of
    // the event and deletes it.
    if (m_progressControl)
        QCoreApplication::postEvent(m_progressControl, new TLineReportEvent(TLineReportEvent::Progress, value));
}

void TCustomLineReport::ShowProgressWindow()
{
    const TLineReportProgressWindows hooks = ReportsServices::Get(&TReportsServices::lineReportProgress);
    if (!hooks.show)
        return;
    QObject *window = hooks.show(*this);
    if (window) {
        // The window becomes the receiver of the progress events; the flag records that it was
        // opened here and has to be closed here.
        m_progressControl = window;
        m_progressIsWindow = true;
    }
}

void TCustomLineReport::CloseProgressWindow()
{
    // A progress control that did not come from ShowProgressWindow is left alone.
    if (!m_progressIsWindow)
        return;
    // Flag and control are cleared before the hook runs, so a second call arriving meanwhile
    // returns at once. The guarded pointer turns null if the window has already been destroyed.
    m_progressIsWindow = false;
    QPointer<QObject> window = m_progressControl;
    m_progressControl = nullptr;
    const TLineReportProgressWindows hooks = ReportsServices::Get(&TReportsServices::lineReportProgress);
    if (window && hooks.close)
        hooks.close(window);
    ProcessMessages();
}

// --- Execute and the row loops ----------------------------------------------

void TCustomLineReport::Execute()
{
    CheckGenerating(false);
    // Without a data source both events are required: one ends the loop, the other moves to the
    // next row.
    if (!m_dataSource && !(OnDataQueryEnd && OnDataGoNext))
        throw ELineReport(QString::fromUtf8(lrtext::NoDataSource));
    if (m_output == TLineReportOutput::roPrinter && AskPrinter) {
        // Without a registered setup the report goes straight to printing; a setup that returns
        // false ends Execute quietly, before any run has started.
        if (const TLineReportPrinterSetup setup = LineReportPrinterSetup(); setup && !setup(*this))
            return;
    }
    if (m_output == TLineReportOutput::roExport || m_output == TLineReportOutput::roPDF
        || m_output == TLineReportOutput::roXLS) {
        // The user is asked when the settings demand it or when no name is stored; dismissing the
        // question leaves without generating.
        if (m_exportSettings.AskFileName || m_exportSettings.StoredFileName().isEmpty()) {
            TfwFileRequest request;
            request.kind = TfwFileRequest::Save;
            request.defaultExt = QStringLiteral(".TXT");
            request.filter = QStringLiteral("Archivos de Texto (*.txt)|*.TXT");
            request.title = ReportTitle;
            request.fileName = m_exportSettings.FileName();
            const std::optional<QString> chosen = AskFile(ReportsServices::Get(&TReportsServices::askFile), request);
            if (!chosen)
                return;
            m_exportSettings.SetFileName(*chosen);
        }
    }
    if (m_dataSource)
        GenerateFromDataSource();
    else
        GenerateFromEvents();
}

void TCustomLineReport::GenerateFromDataSource()
{
    // Open before the run starts: group and column fields are resolved from it.
    if (dataset::DataSet *ds = DataSet(); ds && !ds->Active() && !m_generating && !m_viewing)
        ds->Open();
    try {
        BeginGenerate();
        if (dataset::DataSet *ds = DataSet()) {
            // Linked controls stay disabled while the rows are walked, and both ways out of the
            // loop enable them again.
            ds->DisableControls();
            try {
                ds->First();
                while (!ds->Eof() && !m_cancelled) {
                    runRow();
                    ds->Next();
                }
            } catch (...) {
                ds->EnableControls();
                throw;
            }
            ds->EnableControls();
        }
    } catch (...) {
        // Also reached when BeginGenerate refuses to start; m_refusedStart then makes EndGenerate
        // return without touching the run or the viewer that caused the refusal.
        EndGenerate();
        throw;
    }
    // The last groups' lines are written as the run ends and read the
    // columns' fields: the data set closes after them.
    EndGenerate();
    if (dataset::DataSet *ds = DataSet(); ds && CloseDataSetAtEnd)
        ds->Close();
}

void TCustomLineReport::GenerateFromEvents()
{
    try {
        BeginGenerate();
        // The end is asked for before each row, so a source without rows yields no detail line.
        while (!m_cancelled) {
            bool endData = false;
            if (OnDataQueryEnd)
                OnDataQueryEnd(*this, endData);
            if (endData)
                break;
            runRow();
            // A cancellation during the row stops here, before the source is asked to advance.
            if (m_cancelled)
                break;
            if (OnDataGoNext)
                OnDataGoNext(*this);
        }
    } catch (...) {
        EndGenerate();
        throw;
    }
    EndGenerate();
}

void TCustomLineReport::runRow()
{
    // A row is accepted unless the filter says otherwise. Groups are checked before the detail
    // line starts, so that the bands of a group change come ahead of the row that caused it.
    bool accept = true;
    if (OnDataFilter)
        OnDataFilter(*this, accept);
    if (accept) {
        if (HasBands())
            checkGroups();
        NewLine(TLineKind::Detail, TLineBandStyle::bsGroup);
        emitPendingLines();
    } else {
        // A rejected row starts no line and so misses the yield in emitPendingLines; without this
        // call a long stretch of filtered rows would leave the user interface, and with it
        // cancelling, without response.
        ProcessMessages();
    }
}

void TCustomLineReport::resolveColumnFields()
{
    dataset::DataSet *ds = DataSet();
    for (const auto &c : m_columns) {
        // The old field is dropped first, so a column that is hidden, unnamed or not found in the
        // data set ends with none, and fillColumnsFromFields passes over it unless it calculates
        // its own value.
        c->SetField(nullptr);
        if (ds && c->Visible && !c->FieldName().isEmpty())
            c->SetField(ds->FindField(c->FieldName()));
    }
}

void TCustomLineReport::buildVisibleColumns()
{
    m_visible.clear();
    for (const auto &c : m_columns)
        if (c->Order() != -1)
            m_visible.push_back(c.get());
    // The sort is stable: columns with equal orders stay in the order they were added. Hidden
    // columns are removed afterwards, so m_visible holds just what is printed, from left to right.
    std::stable_sort(m_visible.begin(), m_visible.end(), [](auto *a, auto *b) { return a->Order() < b->Order(); });
    m_visible.erase(
        std::remove_if(m_visible.begin(), m_visible.end(), [](auto *c) { return !c->Visible; }), m_visible.end());
    // Thrown with the run already marked as started; the caller's EndGenerate clears that state
    // again.
    if (m_visible.empty())
        throw ELineReport(QString::fromUtf8(lrtext::NoColumns));
}

void TCustomLineReport::BeginGenerate()
{
    if (m_generating || m_viewing) {
        // Tells the EndGenerate of the caller's error path that this start changed nothing and has
        // nothing to end.
        m_refusedStart = true;
        throw ELineReport(QString::fromUtf8(m_generating ? lrtext::AlreadyGenerating : lrtext::Viewing));
    }
    // Runs before the report counts as generating, so the handler can still change settings that
    // are locked during a run, such as the output.
    if (BeforeGenerate)
        BeforeGenerate(*this);
    m_progressTimer->stop();
    // Set ahead of the preparation steps, so that a failure in one of them is cleaned up by
    // EndGenerate like any other failed run.
    m_generating = true;
    m_cancelled = false;
    m_refusedStart = false;
    m_highestLevel = 0;
    m_drillDownActive = false;
    m_detailPending = false;
    m_bandPending = false;
    m_viewerNotified = false;
    m_currentBand = nullptr;
    m_replaying = false;
    m_groupChanges = 0;
    m_detailRows = 0;
    m_linesStarted = 0;
    m_linesSinceYield = 0;
    m_outputOpen = false;

    prepareBands();
    resolveColumnFields();
    buildVisibleColumns();
    // Widths are summed from left to right. With widths 100, 200 and 80 and a summary on the third
    // column, the first summary index is 2, the width before it 300 and the total 380. Without a
    // summary the index stays -1 and both widths are equal.
    m_firstSummaryColumn = -1;
    m_totalWidth = 0;
    m_widthBeforeSummaries = 0;
    for (std::size_t i = 0; i < m_visible.size(); ++i) {
        TLineReportCol *c = m_visible[i];
        c->PrepareFormats();
        if (c->Summary != TLineSummaryOperation::soNone) {
            if (m_firstSummaryColumn < 0)
                m_firstSummaryColumn = int(i);
        }
        c->AccumulatingLevels = c->Summary != TLineSummaryOperation::soNone ? m_highestLevel : 0;
        m_totalWidth += c->Width();
        if (m_firstSummaryColumn < 0)
            m_widthBeforeSummaries += c->Width();
    }
    // An output that was not opened is no error: the run goes on as cancelled, so the row loops
    // take no rows and EndGenerate finishes in the usual way.
    if (!prepareOutput())
        m_cancelled = true;
    resetColumnTotals();
    if (OnResetTotals)
        for (int level = 0; level <= 5; ++level)
            OnResetTotals(*this, TLineSummaryLevel(level));
}

void TCustomLineReport::resetColumnTotals()
{
    m_linesStarted = 0;
    m_linesSinceYield = 0;
    // Every level, the grand total too: a cancelled run must not leave its
    // sums in the next one.
    for (const auto &c : m_columns)
        c->ClearTotals(1);
}

bool TCustomLineReport::prepareOutput()
{
    // Screen output fills the line tables and needs no writer; the other outputs go through a
    // writer from the registered factory. False means that the run should not go on, while an
    // output without a factory throws.
    if (m_output == TLineReportOutput::roScreen) {
        m_progressTimer->start();
        // The viewer is shown before the first row, and the messages processed next may already
        // bring a cancellation from it, hence the test that follows.
        if (OnShowViewer)
            OnShowViewer(*this);
        ProcessMessages();
        if (m_cancelled)
            return false;
        m_drillDownActive = DrillDownSettings.Enabled;
        // The key width has to be known before the tables are prepared, since the key is stored in
        // a column of limited width.
        prepareDrillDownFields();
        ClearLineTables();
        PrepareLineTables();
        return true;
    }
    const TLineReportWriterFactory factory = LineReportWriterFactory(m_output);
    if (!factory)
        throw ELineReport(QStringLiteral("Output not available"));
    m_writer = factory(*this);
    if (!m_writer || !m_writer->Open()) {
        // A writer that did not open is dropped at once, so no later step can write to it or
        // finish it.
        m_writer.reset();
        return false;
    }
    m_outputOpen = true;
    return true;
}

void TCustomLineReport::finishOutput()
{
    // Writer and open flag are taken out of the object first, so nothing reached from Finish or
    // from the message loop can write to this output or finish it twice. Finish is also called for
    // a cancelled run whose output was open.
    std::unique_ptr<TLineReportWriter> writer = std::move(m_writer);
    const bool open = m_outputOpen;
    m_outputOpen = false;
    try {
        if (writer && open)
            writer->Finish();
    } catch (...) {
        CloseProgressWindow();
        throw;
    }
    // The writer is destroyed before the progress window closes, because closing it processes
    // pending messages.
    writer.reset();
    CloseProgressWindow();
}

void TCustomLineReport::prepareDrillDownFields()
{
    m_drillDownFields.clear();
    // A report that gives its key itself (OnGetValue, no fields) keeps the
    // key width it set.
    const int givenSize = DrillDownSettings.DataSize;
    DrillDownSettings.DataSize = 0;
    if (m_drillDownActive && DrillDownSettings.Fields.trimmed().isEmpty() && DrillDownSettings.OnGetValue) {
        DrillDownSettings.DataSize = qBound(0, givenSize, 255);
        return;
    }
    dataset::DataSet *ds = DataSet();
    if (!m_drillDownActive || !ds)
        return;
    // Each part counts its longest text plus one for the separator. A string field of size 10 and
    // an Integer field give 10 + 1 + 11 + 1 = 23.
    int size = 0;
    for (const QString &name : DrillDownSettings.Fields.split(u';', Qt::SkipEmptyParts)) {
        dataset::Field *f = ds->FindField(name.trimmed());
        // Names the data set does not know are skipped, and the key is made of the remaining
        // fields.
        if (!f)
            continue;
        m_drillDownFields.append(f);
        switch (f->DataType()) {
        case FieldType::String:
            size += f->Size() + 1;
            break;
        case FieldType::Smallint:
            size += 5 + 1;
            break;
        case FieldType::Integer:
        case FieldType::AutoInc:
            size += 11 + 1;
            break;
        case FieldType::DateTime:
        case FieldType::Date:
            size += 10 + 1;
            break;
        case FieldType::Largeint:
            size += 22 + 1;
            break;
        default:
            // A type without a known width does not stop the run: the user is warned, and the
            // field stays in the key with a width of 1.
            Tell(ReportsServices::Get(&TReportsServices::ask), QString::fromUtf8(lrtext::DrillDownFieldType),
                TfwRuleLook::Usual, QStringLiteral("Advertencia"));
            size += 1;
            break;
        }
    }
    // The key column holds at most 255 characters; a wider key is cut there
    // rather than wrapping round to a tiny width.
    DrillDownSettings.DataSize = qMin(size, 255);
}

QString TCustomLineReport::GetDrillDownKey() const
{
    // Parts follow the order of DrillDownSettings.Fields, which a handler of OnDrillDown can rely
    // on when it takes the list apart.
    QStringList parts;
    for (dataset::Field *f : m_drillDownFields)
        parts << f->Text();
    return parts.join(KeySeparator);
}

bool TCustomLineReport::lineSuppressed(TLineKind kind, TLineBandStyle style) const
{
    // With totals only, detail lines go and blank lines stay. Of the bands, the group and report
    // summaries remain, and group headings too when TotalsOnlyHeadings is set.
    if (!TotalsOnly)
        return false;
    if (kind == TLineKind::Detail)
        return true;
    if (kind != TLineKind::Band)
        return false;
    if (style == TLineBandStyle::bsGroup && TotalsOnlyHeadings)
        return false;
    return style != TLineBandStyle::bsSummary && style != TLineBandStyle::bsSummaryEndReport;
}

void TCustomLineReport::NewLine(TLineKind kind, TLineBandStyle style)
{
    // Starts a line and leaves it pending; a blank line is completed here, while bands and details
    // are written by the following emitPendingLines. Clearing the Filled marks and the drill-down
    // value keeps the previous line's data out of this one.
    for (TLineReportCol *c : m_visible)
        c->Filled = false;
    DrillDownSettings.Value.clear();
    ++m_linesStarted;
    m_pendingKind = kind;
    // A suppressed line is not written, but the steps below still run for it, so totals and record
    // counts include the details that are not shown.
    m_lineStarted = !lineSuppressed(kind, style);
    if (m_lineStarted) {
        if (m_output == TLineReportOutput::roScreen) {
            if (m_lineTable->Active()) {
                m_lineTable->Append();
                m_lineTable->FieldByName(QStringLiteral("#LT"))->setAsInteger(int(kind));
            } else {
                // Without an open line table there is no record to fill, so the line is treated
                // like a suppressed one.
                m_lineStarted = false;
            }
        } else if (m_writer && m_outputOpen) {
            m_writer->StartLine(kind, style);
        }
    }
    // These outputs report progress line by line; for the screen the one-second timer does it.
    if (m_output == TLineReportOutput::roExport || m_output == TLineReportOutput::roXLS)
        PostProgress(m_linesStarted);
    switch (kind) {
    case TLineKind::Blank:
        if (m_lineStarted) {
            if (m_output == TLineReportOutput::roScreen)
                m_lineTable->Post();
            else if (m_writer && m_outputOpen)
                m_writer->WriteBlank();
        }
        break;
    case TLineKind::Band:
        m_bandPending = true;
        // On screen a band is also a record of the line table, so the detail step must run after
        // the band step to complete it.
        if (m_output == TLineReportOutput::roScreen)
            m_detailPending = true;
        break;
    case TLineKind::Detail:
        m_detailPending = true;
        // When lines are replayed, their values are neither read from the current row nor
        // accumulated a second time.
        if (!m_replaying) {
            if (OnAccumulateTotals)
                OnAccumulateTotals(*this);
            fillColumnsFromFields();
            if (OnFillColumns)
                OnFillColumns(*this);
        }
        ++m_detailRows;
        // A detail belongs to every open group at once, so each band counts it.
        for (const auto &b : m_bands)
            ++b->RecordCount;
        break;
    }
}

void TCustomLineReport::NewPage()
{
    // Does nothing for screen output, which has no writer.
    if (m_writer && m_outputOpen)
        m_writer->NewPage();
}

void TCustomLineReport::fillColumnsFromFields()
{
    for (TLineReportCol *c : m_visible) {
        // A calculated column takes its value from its handler alone; its field, if it has one, is
        // not read.
        if (c->OnCalcValue) {
            c->OnCalcValue(*c, TLineSummaryLevel::slNone);
            continue;
        }
        dataset::Field *f = c->Field();
        if (!f)
            continue;
        switch (f->DataType()) {
        case FieldType::String:
        case FieldType::Memo:
            c->SetValueAsString(f->Text());
            break;
        case FieldType::Smallint:
        case FieldType::Integer:
        case FieldType::AutoInc:
        case FieldType::Largeint:
            c->SetValueAsInteger(f->AsInteger());
            break;
        case FieldType::Boolean:
            c->SetValueAsBoolean(f->AsBoolean());
            break;
        case FieldType::Float:
            c->SetValueAsFloat(f->AsFloat());
            break;
        case FieldType::Currency:
            c->SetValueAsCurrency(f->AsCurrency());
            break;
        case FieldType::BCD:
            // A calculated BCD field is read back from its display text, so the column gets the
            // amount as shown, with the decimals of the field's format.
            c->SetValueAsCurrency(f->IsCalculated() ? currencyFromDisplayText(f->DisplayText()) : f->AsCurrency());
            break;
        case FieldType::Date:
        case FieldType::DateTime:
            // A null date is passed on as a null QDateTime, so the column does not receive a date
            // made from an empty field.
            c->SetValueAsDateTime(f->IsNull() ? QDateTime() : f->AsDateTime());
            break;
        default:
            break;
        }
    }
    // Key fields take precedence; the handler is asked only when no key field was resolved.
    if (!m_drillDownFields.isEmpty())
        DrillDownSettings.Value = GetDrillDownKey();
    else if (DrillDownSettings.Enabled && DrillDownSettings.OnGetValue)
        DrillDownSettings.OnGetValue(*this, DrillDownSettings.Value);
}

void TCustomLineReport::yieldEverySecondLine()
{
    if (++m_linesSinceYield >= 2) {
        m_linesSinceYield = 0;
        ProcessMessages();
    }
}

void TCustomLineReport::emitPendingLines()
{
    // The band step precedes the detail step, because on screen the band fills the record that the
    // detail step then completes. Each pending flag is cleared before its work, so the same line
    // is not written again by a later call.
    if (m_bandPending) {
        m_bandPending = false;
        if (m_currentBand) {
            TLineReportBand &band = *m_currentBand;
            // The text is built and the band marked as printed even if the line is suppressed. A
            // replayed band keeps its built text without passing through OnFillBand again.
            QString text = bandText(band);
            if (!m_replaying && band.OnFillBand)
                band.OnFillBand(band, text);
            band.Text = text;
            band.PrintedOnce = true;
            if (m_lineStarted) {
                if (m_output == TLineReportOutput::roScreen)
                    writeScreenBand(band);
                else if (m_writer && m_outputOpen)
                    m_writer->WriteBand(band);
            }
        }
    }
    // Counts each line emitted while the band is current, suppressed ones included.
    if (m_currentBand)
        ++m_currentBand->LineCount;
    if (m_detailPending) {
        m_detailPending = false;
        if (m_lineStarted) {
            // The screen completes its record for bands and details alike; a writer gets
            // WriteDetail only for a real detail, since its band has already been written above.
            if (m_output == TLineReportOutput::roScreen)
                writeScreenLine();
            else if (m_writer && m_outputOpen && m_pendingKind == TLineKind::Detail)
                m_writer->WriteDetail();
        }
        // Cancel throws outside a run, hence the test of m_generating.
        if (m_writer && m_outputOpen && m_writer->Aborted() && m_generating)
            Cancel();
    }
    if (!m_viewerNotified && m_linesStarted > 30 && m_lineTable->Active() && !m_lineTable->IsEmpty()) {
        m_viewerNotified = true;
        if (m_progressControl)
            QCoreApplication::postEvent(m_progressControl, new TLineReportEvent(TLineReportEvent::Ready));
        ProcessMessages();
    }
    yieldEverySecondLine();
}

// --- end of a run -------------------------------------------------------------

void TCustomLineReport::EndGenerate()
{
    // Start was refused by BeginGenerate: the state belongs to another run or an open viewer and
    // must stay as it is.
    if (m_refusedStart) {
        m_refusedStart = false;
        return;
    }
    // Its destructor runs on the normal and the failing path, so the report does not stay marked
    // as generating. It acts after finishOutput, which means that the last groups and the closing
    // of the output still count as part of the run.
    struct Always {
        TCustomLineReport *r;
        ~Always()
        {
            r->m_generating = false;
            r->m_progressTimer->stop();
            r->PostProgress(-1);
        }
    };
    if (m_generating) {
        {
            Always always {this};
            try {
                // A cancelled run writes no closing groups, but its output is still finished
                // below.
                if (!m_cancelled) {
                    if (m_output == TLineReportOutput::roScreen) {
                        if (m_lineTable->Active()) {
                            // The closing bands need the line table or the writer, so they come
                            // before finishOutput.
                            closeGroupsAtEnd();
                            NewLine(TLineKind::Blank, TLineBandStyle::bsGroup);
                            // Reports too short for the notice in emitPendingLines announce
                            // themselves here.
                            if (!m_viewerNotified && m_progressControl) {
                                m_viewerNotified = true;
                                QCoreApplication::postEvent(
                                    m_progressControl, new TLineReportEvent(TLineReportEvent::Ready));
                            }
                        }
                    } else if (m_outputOpen) {
                        closeGroupsAtEnd();
                    }
                }
            } catch (...) {
                finishOutput();
                throw;
            }
            finishOutput();
        }
    }
    // While a viewer is open it still reads the line tables; the cleanup then waits for
    // SetViewing(false).
    if (!m_viewing)
        AfterGenerate();
}

void TCustomLineReport::AfterGenerate()
{
    if (m_output == TLineReportOutput::roScreen) {
        try {
            CloseLineTables();
            PostProgress(-1);
            if (m_progressControl) {
                TLineReportEvent closed(TLineReportEvent::Closed);
                // Sent, not posted: the receiver has dealt with the closing before the tables are
                // emptied in the next step. The event can live on the stack because sendEvent does
                // not delete it.
                QCoreApplication::sendEvent(m_progressControl, &closed);
            }
            ClearLineTables();
        } catch (...) { // the tables are only being let go: nothing to keep from a failure
        }
    }
    m_writer.reset();
    m_outputOpen = false;
    // The pointers to columns and fields are dropped before the final event, so its handler finds
    // no visible columns, and MoveColumn and FindLineField have nothing to work on until the next
    // run.
    m_visible.clear();
    m_drillDownFields.clear();
    if (AfterGenerateEvent)
        AfterGenerateEvent(*this);
}

void TCustomLineReport::Cancel()
{
    if (!m_generating)
        throw ELineReport(QString::fromUtf8(lrtext::NotGenerating));
    // Cancelling only sets a flag. The row loops test it between rows, so the current row is
    // completed and the run then ends through EndGenerate.
    ProcessMessages();
    m_cancelled = true;
}

void TCustomLineReport::MoveColumn(int from, int to)
{
    if (m_visible.empty())
        return;
    const int n = int(m_visible.size());
    // Positions outside the list are moved to its nearest end. From 0 to 2 in A, B, C: A is taken
    // out, then inserted at 2 of B, C, giving B, C, A. Only the visible list changes; the columns
    // keep their Order.
    from = qBound(0, from, n - 1);
    to = qBound(0, to, n - 1);
    TLineReportCol *c = m_visible[std::size_t(from)];
    m_visible.erase(m_visible.begin() + from);
    m_visible.insert(m_visible.begin() + to, c);
    // The move may have shifted the first summary column, so its index is looked up again; -1
    // means there is none.
    m_firstSummaryColumn = -1;
    for (int i = 0; i < n; ++i)
        if (m_visible[std::size_t(i)]->Summary != TLineSummaryOperation::soNone) {
            m_firstSummaryColumn = i;
            break;
        }
}

QString TCustomLineReport::OutputTargetName() const
{
    switch (m_output) {
    case TLineReportOutput::roScreen:
        return QStringLiteral("Pantalla");
    case TLineReportOutput::roExport:
    case TLineReportOutput::roXLS:
        return m_exportSettings.FileName();
    case TLineReportOutput::roPrinter:
    case TLineReportOutput::roPDF:
        // The writer knows its target only while it exists, that is during the run; otherwise a
        // general name is given.
        return m_writer ? m_writer->TargetName() : QStringLiteral("Impresora");
    }
    return QString();
}

void TCustomLineReport::DrillDown(TLineReportCol *column, TLineReportBand *band, const QString &key)
{
    if (!OnDrillDown)
        return;
    // An empty key leaves the value invalid, a single part gives a plain string and several give a
    // list. A key of "A12", the separator and "2024 " becomes the list "A12", "2024"; blanks
    // around the parts are trimmed.
    QVariant value;
    if (!key.isEmpty()) {
        const QStringList parts = key.split(KeySeparator);
        if (parts.size() == 1)
            value = parts.first().trimmed();
        else {
            QVariantList list;
            for (const QString &p : parts)
                list << QVariant(p.trimmed());
            value = list;
        }
    }
    OnDrillDown(*this, column, band, value);
}

void TCustomLineReport::SetViewing(bool on)
{
    if (m_viewing && !on) {
        // The control is forgotten first, so the cleanup sends nothing more to a viewer that is
        // closing.
        m_progressControl = nullptr;
        // Must be false before the run ends: EndGenerate calls AfterGenerate only without a
        // viewer. If a run is still going, cancelling it is enough and the cleanup follows at its
        // end; otherwise it happens right here.
        m_viewing = false;
        if (m_generating)
            Cancel();
        else
            AfterGenerate();
    }
    m_viewing = on;
}

void TCustomLineReport::RequestRefresh(int recNo, int rowOffset)
{
    if (m_generating || !m_viewing || !OnRefreshRequest)
        return;
    // The viewer's position is stored before the event, so its handler can already read the record
    // and row offset to return to.
    ViewerRecNo = recNo;
    ViewerRowOffset = rowOffset;
    OnRefreshRequest(*this);
}

void TCustomLineReport::NotifyColumnWidthsChanged()
{
    if (OnColumnWidthsChanged)
        OnColumnWidthsChanged(*this);
}

dataset::Field *TCustomLineReport::FindLineField(const QString &name) const
{
    // Finds a visible column by name, ignoring case, and returns its field in the line view, which
    // is stored under LineFieldName rather than the column's name. Null if no visible column
    // matches or the view is not open.
    for (TLineReportCol *c : m_visible)
        if (c->Name.compare(name, Qt::CaseInsensitive) == 0)
            return m_lineView->Active() ? m_lineView->FindField(c->LineFieldName) : nullptr;
    return nullptr;
}

} // namespace talvo::reports
