// Group headings, footers with their subtotals, the grand total and link
// lines of a line report.
#include "reports/ReportEngine.h"

#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/DataSource.h"
#include "platform/dataset/core/Field.h"
#include "platform/dataset/core/MemTable.h"

namespace talvo::reports {

namespace {
// Compares code unit by code unit after raising a-z by hand, so "Madrid" and "MADRID" are one
// group. The length check must come first, since b is indexed by a's length.
bool sameGroupText(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a.at(i).unicode(), y = b.at(i).unicode();
        // Only A to Z: "Á" and "á" stay different groups.
        if (x >= u'a' && x <= u'z')
            x = char16_t(x - 32);
        if (y >= u'a' && y <= u'z')
            y = char16_t(y - 32);
        if (x != y)
            return false;
    }
    return true;
}

// A null field contributes an empty text and still takes its place, so with " - " the values "A",
// null, "B" give "A -  - B".
QString joinTexts(const QList<dataset::Field *> &fields, const QString &separator)
{
    QStringList parts;
    for (dataset::Field *f : fields)
        parts << (f->IsNull() ? QString() : f->Text());
    return parts.join(separator);
}
} // namespace

// Resets the run state of the bands and resolves their field names against the open data set.
// Names that are not found are skipped; a band left with no group field can still be grouped
// through OnGetGroupByExpression.
void TCustomLineReport::prepareBands()
{
    const QString none = QString(QChar(0xFF));
    dataset::DataSet *ds = DataSet();
    const bool linkActive = ds && ds->Active();
    for (const auto &b : m_bands) {
        b->m_headerBand = nullptr;
        b->LineCount = 0;
        b->RecordCount = 0;
        b->m_groupFields.clear();
        b->m_groupShowFields.clear();
        b->m_groupActive = false;
        b->PrintedOnce = false;
        b->Text.clear();
        // Marks "no group yet": checkGroups treats this value as different from whatever the first
        // row gives, so the first row opens the group even when its value is empty.
        b->m_prevGroupValue = none;
        b->m_prevGroupText.clear();
        // Comes before the Enabled test, so a disabled band also raises the highest level, which
        // CloseBand uses for spacing.
        if (int(b->SummaryLevel) > m_highestLevel)
            m_highestLevel = int(b->SummaryLevel);
        if (!b->Enabled)
            continue;
        if (b->GroupBy.isEmpty() || !linkActive) {
            b->m_groupActive = bool(b->OnGetGroupByExpression);
            continue;
        }
        for (const QString &name : b->GroupBy.split(u';', Qt::SkipEmptyParts))
            if (dataset::Field *f = ds->FindField(name.trimmed()))
                b->m_groupFields.append(f);
        if (b->m_groupFields.isEmpty()) {
            b->m_groupActive = bool(b->OnGetGroupByExpression);
            continue;
        }
        b->m_groupActive = true;
        for (const QString &name : b->GroupByShow.split(u';', Qt::SkipEmptyParts))
            if (dataset::Field *f = ds->FindField(name.trimmed()))
                b->m_groupShowFields.append(f);
        for (TLineBandGroupByField &g : b->GroupByFields)
            g.Field = ds->FindField(g.FieldName);
    }
    // Needs its own pass: the loop above clears m_headerBand band by band and would wipe the link
    // of a footer standing after its heading. If two headings name the same footer, the later one
    // wins.
    for (const auto &b : m_bands)
        if (b->Enabled && !b->FooterBand.isEmpty())
            if (TLineReportBand *footer = FindBand(b->FooterBand))
                footer->m_headerBand = b.get();
}

// Works on the current row, in band order from outermost to innermost group. It first finds which
// groups changed, then prints footers and headings, so the data set already stands on the new
// group's first row when the old group's footers print.
void TCustomLineReport::checkGroups()
{
    bool anyChanged = false;
    bool earlierChanged = false;
    for (const auto &b : m_bands) {
        b->m_groupChanged = false;
        b->m_groupValue.clear();
        if (!b->m_groupActive || !b->Enabled)
            continue;
        QString value = joinTexts(b->m_groupFields, QString());
        if (b->OnGetGroupByExpression)
            b->OnGetGroupByExpression(*b, value);
        const QString none = QString(QChar(0xFF));
        // A change in an outer band forces the inner ones to change too: going from customer 1,
        // month 5 to customer 2, month 5 starts a new month group although the month is equal.
        const bool unchanged
            = sameGroupText(value, b->m_prevGroupValue) && b->m_prevGroupValue != none && !earlierChanged;
        b->m_groupValue = value;
        if (unchanged)
            continue;
        b->m_groupChanged = true;
        earlierChanged = anyChanged = true;
        QStringList parts;
        if (!b->GroupByFields.empty()) {
            for (const TLineBandGroupByField &g : b->GroupByFields)
                parts << g.Text();
            b->m_groupText = parts.join(QStringLiteral(" - "));
        } else {
            b->m_groupText = joinTexts(b->m_groupShowFields, QStringLiteral(" - "));
        }
        ++m_groupChanges;
    }
    if (!anyChanged)
        return;
    // Close the groups that end, innermost first, then open the new ones.
    for (int i = BandsCount() - 1; i >= 0; --i) {
        TLineReportBand &b = Bands(i);
        // LineCount is zero for a group that has printed nothing yet, so the first row opens
        // headings without closing footers.
        if (b.m_groupChanged && !b.FooterBand.isEmpty() && b.LineCount > 0)
            closeBandByName(b.FooterBand);
    }
    for (int i = 0; i < BandsCount(); ++i) {
        TLineReportBand &b = Bands(i);
        if (!b.m_groupChanged)
            continue;
        // Closing the heading zeroes its LineCount and RecordCount, so its footer, which prints
        // that count, has to come out earlier. The previous value and text are replaced just after
        // this, because the footers above still needed the old text. Text is set last, as
        // CloseBand overwrites it with the caption.
        closeBandByName(b.Name);
        b.m_prevGroupValue = b.m_groupValue;
        b.m_prevGroupText = b.m_groupText;
        b.Text = b.m_groupText;
    }
}

// An unknown name throws, while a disabled band is skipped silently.
void TCustomLineReport::closeBandByName(const QString &name)
{
    TLineReportBand *band = FindBand(name);
    if (!band)
        throw ELineReport(QStringLiteral("'") + name + QStringLiteral("' Band not found"));
    if (band->Enabled)
        CloseBand(band->Index());
}

void TCustomLineReport::PrintBand(const QString &name)
{
    TLineReportBand *band = FindBand(name);
    if (!band)
        throw ELineReport(QStringLiteral("'") + name + QStringLiteral("' Band not found"));
    // While replaying, the named band is printed alone, without closing its footer first.
    if (!m_replaying && !band->FooterBand.isEmpty() && band->LineCount > 0)
        closeBandByName(band->FooterBand);
    closeBandByName(name);
}

// Prints one band: page break and top margin, the band line with its summaries, then the bottom
// margin. An index out of range leaves no current band and prints nothing.
void TCustomLineReport::CloseBand(int index)
{
    m_currentBand = nullptr;
    if (!HasBands() || index < 0 || index >= BandsCount())
        return;
    TLineReportBand &band = Bands(index);
    m_currentBand = &band;
    band.LineCount = 0;
    const bool paged = m_writer && m_outputOpen && m_writer->Paged();
    if (!TotalsOnly) {
        // PrintedOnce keeps the band's first printing from forcing a page; an end-of-report band
        // breaks even then.
        if (paged && band.ForceNewPage && (band.Style() == TLineBandStyle::bsSummaryEndReport || band.PrintedOnce))
            NewPage();
        int top = band.MarginLinesTop;
        // On a page that has no detail yet, one top margin line is dropped: 2 becomes 1.
        if (paged && top > 0 && m_writer->PageWithoutDetail())
            --top;
        for (int i = 0; i < top; ++i)
            NewLine(TLineKind::Blank, TLineBandStyle::bsGroup);
        m_currentBand = &band;
    }
    NewLine(TLineKind::Band, band.Style());
    if (band.SummaryLevel != TLineSummaryLevel::slNone) {
        if (m_replaying) {
            loadLineValues();
        } else {
            // Sums and averages of all visible columns are ready before the first OnCalcValue
            // runs, so a handler can read other columns' results or replace its own.
            // ComputeSummary also zeroes the level, so it must run once per printed band.
            for (TLineReportCol *c : m_visible)
                if (c->Summary == TLineSummaryOperation::soSum || c->Summary == TLineSummaryOperation::soAverage)
                    c->ComputeSummary(band.SummaryLevel, band.RecordCount);
            for (TLineReportCol *c : m_visible)
                if (c->Summary != TLineSummaryOperation::soNone && c->OnCalcValue)
                    c->OnCalcValue(*c, band.SummaryLevel);
        }
    }
    if (!m_replaying && OnResetTotals)
        OnResetTotals(*this, band.SummaryLevel);
    band.Text = band.Caption;
    if (m_output == TLineReportOutput::roScreen && m_lineStarted) {
        if (band.AllowDrillDown) {
            // A summary line takes the key stored by its group band, because the current row may
            // already belong to the next group. A heading takes the current row's key and keeps it
            // for that later use.
            if (band.SummaryLevel != TLineSummaryLevel::slNone) {
                if (TLineReportBand *group = FindBand(band.GroupBand))
                    DrillDownSettings.Value = group->DrillDownKey;
            } else if (!band.m_groupFields.isEmpty()) {
                band.DrillDownKey = GetDrillDownKey();
                DrillDownSettings.Value = band.DrillDownKey;
            }
        }
        m_pendingBandId = ++m_nextBandId;
        m_lineTable->FieldByName(QStringLiteral("#BT"))->setAsInteger(m_pendingBandId);
    }
    emitPendingLines();
    // Cleared late because ComputeSummary above takes this count as its number of rows.
    band.RecordCount = 0;
    if (TotalsOnly) {
        // With bands at slEndReport (1), sl1 (2) and sl2 (3) the highest is 3: sl1 and end totals
        // are followed by a blank line, while sl2 subtotals run on without one.
        if (band.SummaryLevel != TLineSummaryLevel::slNone && int(band.SummaryLevel) != m_highestLevel)
            NewLine(TLineKind::Blank, TLineBandStyle::bsGroup);
    } else {
        for (int i = 0; i < band.MarginLinesBottom; ++i)
            NewLine(TLineKind::Blank, TLineBandStyle::bsGroup);
    }
}

// The caption wins over the group text, and that over the text built from the heading a footer
// closes.
QString TCustomLineReport::bandText(TLineReportBand &band) const
{
    if (m_replaying)
        return m_replayBandText;
    if (!band.Caption.isEmpty()) {
        if (band.Style() == TLineBandStyle::bsSummaryEndReport && band.ShowCount)
            return band.Caption + QStringLiteral(" (") + QString::number(m_detailRows) + QStringLiteral(")");
        return band.Caption;
    }
    if (!band.GroupBy.isEmpty())
        return band.m_groupText;
    if (TLineReportBand *heading = band.m_headerBand) {
        const bool first = band.SummaryLevel == TLineSummaryLevel::sl1;
        // Uses the previous text because m_groupText already holds the new group's when a footer
        // prints. An sl1 footer for "North" with 12 records gives 8 spaces, "North (12)", 2 spaces
        // and 50 dots.
        QString text = QString(first ? 8 : 14, u' ') + heading->m_prevGroupText;
        if (band.ShowCount)
            text += QStringLiteral(" (") + QString::number(heading->RecordCount) + QStringLiteral(")");
        return text + QStringLiteral("  ") + QString(first ? 50 : 20, u'.');
    }
    return QString();
}

// Closes the groups still open after the last row, innermost first, then prints grand totals and,
// on screen, link lines. CloseBand does not test Enabled itself, so these loops do.
void TCustomLineReport::closeGroupsAtEnd()
{
    for (int i = BandsCount() - 1; i >= 0; --i) {
        TLineReportBand &b = Bands(i);
        if (b.LineCount > 0 && b.Enabled && !b.FooterBand.isEmpty())
            closeBandByName(b.FooterBand);
    }
    // A report that was one single group does not repeat its subtotal.
    if (m_groupChanges != 1)
        for (int i = 0; i < BandsCount(); ++i)
            if (Bands(i).Enabled && Bands(i).Style() == TLineBandStyle::bsSummaryEndReport)
                CloseBand(i);
    if (m_output == TLineReportOutput::roScreen)
        for (int i = 0; i < BandsCount(); ++i)
            if (Bands(i).Enabled && Bands(i).Style() == TLineBandStyle::bsLink)
                CloseBand(i);
}

} // namespace talvo::reports
