// The screen output of a line report: a line table and a band table in
// memory, shown by the viewer through attached views, and their replay to
// another output.
#include "reports/ReportEngine.h"

#include <QHash>

#include "framework/forms/core/fwCursor.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/DataSource.h"
#include "platform/dataset/core/Field.h"
#include "platform/dataset/core/MemTable.h"

namespace talvo::reports {

using dataset::FieldType;

namespace {
// Both the size of the #Text field and the length writeScreenBand cuts to, so a band text always
// fits its field.
constexpr int BandTextWidth = 132;

FieldType lineFieldType(const TLineReportCol &c)
{
    switch (c.ContentsType()) {
    case TLineContentsType::ctString:
        return FieldType::String;
    case TLineContentsType::ctInteger:
        return FieldType::Integer;
    case TLineContentsType::ctFloat:
        return FieldType::Float;
    case TLineContentsType::ctCurrency:
    case TLineContentsType::ctBCD:
        return FieldType::Currency;
    case TLineContentsType::ctDate:
        return FieldType::Date;
    case TLineContentsType::ctDateTime:
        return FieldType::DateTime;
    case TLineContentsType::ctBoolean:
        return FieldType::Boolean;
    case TLineContentsType::ctLargeInt:
        return FieldType::Largeint;
    }
    return FieldType::String;
}
} // namespace

// Builds the in-memory tables anew for the visible columns. The old ones are closed first, since
// their fields are about to change, and the views are attached once the tables are open.
void TCustomLineReport::PrepareLineTables()
{
    CloseLineTables();
    m_lineTable->clearFieldDefs();
    m_lineTable->addFieldDef(QStringLiteral("#LT"), FieldType::Smallint);
    m_lineTable->addFieldDef(QStringLiteral("#BT"), FieldType::Integer);
    if (m_drillDownActive) {
        if (DrillDownSettings.DataSize == 0)
            throw ELineReport(QString::fromUtf8(lrtext::DrillDownDataSize));
        m_lineTable->addFieldDef(QStringLiteral("#DD"), FieldType::String, DrillDownSettings.DataSize);
    }
    // Index of the first column field, after #LT and #BT and, in a drill-down report, #DD. A
    // further leading field would have to be counted here.
    m_firstColumnField = m_drillDownActive ? 3 : 2;
    for (std::size_t i = 0; i < m_visible.size(); ++i) {
        TLineReportCol *c = m_visible[i];
        // Names follow the position among the visible columns: #COL0, #COL1 and so on. Writing and
        // replay both find the field through this name, so it must not change while the table is
        // in use.
        c->LineFieldName = QStringLiteral("#COL") + QString::number(i);
        int size = 0;
        if (c->ContentsType() == TLineContentsType::ctString) {
            // Memo and unknown fields get a fixed 255 characters. Other strings use the column's
            // data size, raised to 1 if it is 0; non-string fields pass 0.
            const bool wide = c->Field()
                && (c->Field()->DataType() == FieldType::Memo || c->Field()->DataType() == FieldType::Unknown);
            size = wide ? 255 : qMax(1, c->DataSize());
        }
        m_lineTable->addFieldDef(c->LineFieldName, lineFieldType(*c), size);
    }
    m_lineTable->Open();
    m_lineView->setAttachedTo(m_lineTable);
    m_nextBandId = 0;
    // Without bands the band table stays closed, which is why its other users here test Active
    // first.
    if (HasBands()) {
        m_bandTable->clearFieldDefs();
        m_bandTable->addFieldDef(QStringLiteral("#ID"), FieldType::Integer);
        m_bandTable->addFieldDef(QStringLiteral("#No"), FieldType::Smallint);
        m_bandTable->addFieldDef(QStringLiteral("#Style"), FieldType::Smallint);
        m_bandTable->addFieldDef(QStringLiteral("#Text"), FieldType::String, BandTextWidth);
        m_bandTable->Open();
        m_bandView->setAttachedTo(m_bandTable);
    }
}

// Removes the rows but keeps the tables open, with their fields and attached views.
void TCustomLineReport::ClearLineTables()
{
    if (m_lineTable->Active())
        m_lineTable->EmptyTable();
    if (m_bandTable->Active())
        m_bandTable->EmptyTable();
}

void TCustomLineReport::CloseLineTables()
{
    // The views go first, as they are attached to the tables closed after them.
    m_lineView->Close();
    m_bandView->Close();
    m_lineTable->Close();
    m_bandTable->Close();
}

// Stores one band row. Its #ID is what the #BT field of a line row is matched with on replay, and
// #No is the band's index in the report, so the bands must keep their order until then.
void TCustomLineReport::writeScreenBand(TLineReportBand &band)
{
    if (!m_bandTable->Active())
        return;
    m_bandTable->Append();
    m_bandTable->FieldByName(QStringLiteral("#ID"))->setAsInteger(m_pendingBandId);
    m_bandTable->FieldByName(QStringLiteral("#No"))->setAsInteger(band.Index());
    m_bandTable->FieldByName(QStringLiteral("#Style"))->setAsInteger(int(band.Style()));
    m_bandTable->FieldByName(QStringLiteral("#Text"))->setAsString(band.Text.left(BandTextWidth));
    m_bandTable->Post();
}

// Fills and posts a line row that is already being inserted or edited; with no such row it does
// nothing. The line's kind and band id are not set here.
void TCustomLineReport::writeScreenLine()
{
    if (!m_lineTable->Active() || !dataset::DataSet::isEditState(m_lineTable->State()))
        return;
    if (TotalsOnly) {
        const bool groupBand = m_pendingKind == TLineKind::Band && m_currentBand
            && m_currentBand->Style() == TLineBandStyle::bsGroup && !TotalsOnlyHeadings;
        if (m_pendingKind == TLineKind::Detail || groupBand) {
            // The row is already open, so a line left out of a totals-only report has to be
            // cancelled. That covers detail lines, and group bands unless their headings are
            // wanted.
            m_lineTable->Cancel();
            return;
        }
    }
    if (m_drillDownActive)
        m_lineTable->FieldByName(QStringLiteral("#DD"))->setAsString(DrillDownSettings.Value);
    for (TLineReportCol *c : m_visible) {
        // A column without a value leaves its field null. loadLineValues skips null fields, so an
        // empty cell does not turn into a zero on replay.
        if (!c->Filled)
            continue;
        dataset::Field *f = m_lineTable->FieldByName(c->LineFieldName);
        switch (c->ContentsType()) {
        case TLineContentsType::ctString:
            f->setAsString(c->ValueString());
            break;
        case TLineContentsType::ctInteger:
            f->setAsInteger(c->ValueInteger());
            break;
        case TLineContentsType::ctFloat:
            f->setAsFloat(c->ValueFloat());
            break;
        case TLineContentsType::ctCurrency:
        case TLineContentsType::ctBCD:
            f->setAsCurrency(c->ValueCurrency());
            break;
        case TLineContentsType::ctDate:
        case TLineContentsType::ctDateTime:
            // An invalid date is left null, too.
            if (c->ValueDateTime().isValid())
                f->setAsDateTime(c->ValueDateTime());
            break;
        case TLineContentsType::ctBoolean:
            f->setAsBoolean(c->ValueBoolean());
            break;
        case TLineContentsType::ctLargeInt:
            f->setAsLargeInt(c->ValueBoolean() ? 1 : 0);
            break;
        }
    }
    m_lineTable->Post();
}

// The reverse of writeScreenLine: gives the columns the values of the current row. Null and empty
// fields are passed over, so those columns are not set.
void TCustomLineReport::loadLineValues()
{
    for (TLineReportCol *c : m_visible) {
        dataset::Field *f = m_lineTable->FindField(c->LineFieldName);
        if (!f || f->IsNull() || f->AsString().isEmpty())
            continue;
        switch (c->ContentsType()) {
        case TLineContentsType::ctString:
            c->SetValueAsString(f->AsString());
            break;
        case TLineContentsType::ctInteger:
            c->SetValueAsInteger(f->AsInteger());
            break;
        case TLineContentsType::ctFloat:
            c->SetValueAsFloat(f->AsFloat());
            break;
        case TLineContentsType::ctCurrency:
        case TLineContentsType::ctBCD:
            c->SetValueAsCurrency(f->AsCurrency());
            break;
        case TLineContentsType::ctDate:
        case TLineContentsType::ctDateTime:
            c->SetValueAsDateTime(f->AsDateTime());
            break;
        case TLineContentsType::ctBoolean:
        case TLineContentsType::ctLargeInt:
            // Accepts a number other than 0 as well as the text True, whichever form the field
            // gives.
            c->SetValueAsBoolean(f->AsInteger() != 0 || f->AsString() == QLatin1String("True"));
            break;
        }
    }
}

bool TCustomLineReport::Print()
{
    return replay(TLineReportOutput::roPrinter);
}

bool TCustomLineReport::Export()
{
    return replay(TLineReportOutput::roExport);
}

// Writes the lines of the viewed screen report again, to the printer or to a
// text file, without querying the data: no row events run, band texts come
// from the band table and subtotals from the stored band lines.
bool TCustomLineReport::replay(TLineReportOutput output)
{
    CheckGenerating(false);
    // Needs a report that is being viewed and its line table still open; otherwise there is
    // nothing to write again.
    if (!m_viewing || !m_lineTable->Active())
        return false;
    const TLineReportOutput previousOutput = m_output;
    // A QPointer turns null if the viewer is destroyed during the run, so restore can't put back a
    // dangling pointer.
    const QPointer<QObject> viewer = m_progressControl;
    // Band rows are read once into a hash by id, so a line finds its band without moving through
    // the band table. A row with id 7, number 2 and text Total becomes 7 -> (2, Total); for a
    // repeated id the last row counts.
    QHash<int, std::pair<int, QString>> bandRows;
    if (m_bandTable->Active()) {
        for (m_bandTable->First(); !m_bandTable->Eof(); m_bandTable->Next())
            bandRows.insert(m_bandTable->FieldByName(QStringLiteral("#ID"))->AsInteger(),
                {m_bandTable->FieldByName(QStringLiteral("#No"))->AsInteger(),
                    m_bandTable->FieldByName(QStringLiteral("#Text"))->AsString()});
    }
    TfwHourglass hourglass;
    m_output = output;
    resetColumnTotals();
    m_replaying = true;
    m_cancelled = false;
    m_viewerNotified = true;
    m_detailPending = m_bandPending = false;
    // Keeps attached controls from following the cursor through the whole table; restore switches
    // them on again.
    m_lineTable->DisableControls();
    bool completed = false;
    auto restore = [&] {
        m_lineTable->EnableControls();
        m_progressControl = viewer;
        m_cancelled = false;
        m_replaying = false;
        m_output = previousOutput;
    };
    try {
        if (prepareOutput()) {
            for (m_lineTable->First(); !m_lineTable->Eof() && !m_cancelled; m_lineTable->Next()) {
                const int kind = m_lineTable->FieldByName(QStringLiteral("#LT"))->AsInteger();
                if (kind == int(TLineKind::Detail)) {
                    // The order matters: the line is started, its columns take the stored values,
                    // and then it is sent on.
                    NewLine(TLineKind::Detail, TLineBandStyle::bsGroup);
                    loadLineValues();
                    emitPendingLines();
                } else if (kind == int(TLineKind::Band)) {
                    const int id = m_lineTable->FieldByName(QStringLiteral("#BT"))->AsInteger();
                    const auto it = bandRows.constFind(id);
                    // A line whose band row is gone, or whose number no longer names a band, is
                    // left out. The loop still moves on, as the step is in its header.
                    if (it == bandRows.constEnd() || it->first < 0 || it->first >= BandsCount())
                        continue;
                    TLineReportBand &band = Bands(it->first);
                    band.Text = it->second;
                    m_replayBandText = it->second;
                    // Link bands take their stored text but are not printed from here.
                    if (band.Style() != TLineBandStyle::bsLink)
                        PrintBand(band.Name);
                }
                if (m_writer && m_outputOpen && m_writer->Aborted())
                    break;
            }
            // Worked out before restore, which clears m_cancelled. It stays false if the output
            // could not be prepared.
            completed = !m_cancelled && !(m_writer && m_writer->Aborted());
            ProcessMessages();
        }
    } catch (...) {
        // The output is closed after a failure too. A second error from closing is swallowed, so
        // the throw below passes on the original one once the screen state is back.
        try {
            finishOutput();
        } catch (...) { // the first failure is the one to report
        }
        restore();
        throw;
    }
    // Runs while m_output still names the replay's target; restore then switches back to the
    // previous output.
    finishOutput();
    restore();
    return completed;
}

} // namespace talvo::reports
