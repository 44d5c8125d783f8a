/*
 * Lets a test run a line report and read the outcome from plain string lists. CaptureOutput swaps
 * the writer factory of one output for its own, run() executes the report, and the Writer that the
 * factory makes turns the engine's calls into entries in its owner's lists. The rows come from
 * EventRows through the report's callbacks, or from SalesTable through a data source. These
 * helpers hand out pointers to themselves or their members, so they must stay alive for as long as
 * the report may use them.
 */
#pragma once

#include <QEvent>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>

#include "platform/dataset/core/DataSource.h"
#include "platform/dataset/core/Field.h"
#include "platform/dataset/core/MemTable.h"
#include "reports/ReportEngine.h"
#include "tests/reports/GroupedBands.h"

// Test doubles of the line-report engine's surroundings: an output that
// records its lines, rows fed by events, a small grouped data set and a
// viewer that attaches in OnShowViewer.
namespace talvo::reports::test {

// Records every line as text: "D|v1|v2" for a detail line (unfilled values
// empty), "B|text|v..." for a band line (the filled summary values), "" for
// a blank line. Installed as the writer of roExport while it lives.
class CaptureOutput {
public:
    class Writer : public TLineReportWriter {
    public:
        // Results go to the owner because the factory gives the writer away as a unique_ptr, which
        // leaves the test no hold on it after the run.
        Writer(TCustomLineReport &report, CaptureOutput &owner)
            : TLineReportWriter(report)
            , m_owner(owner)
        {
        }
        // The heading is recorded before the answer is given, so a run with declineOpen set still
        // leaves opened true and the heading filled.
        bool Open() override
        {
            m_owner.opened = true;
            for (int i = 0; i < Report().TitlesCount(); ++i)
                if (Report().Titles(i).Visible)
                    m_owner.heading << Report().Titles(i).Caption;
            QStringList titles;
            for (int i = 0; i < Report().ColumnCount(); ++i)
                titles << Report().GetColumn(i)->Title().Caption();
            // The column captions form one last entry: with captions Zona and Importe it is
            // "Zona|Importe". A report without columns still adds an empty entry.
            m_owner.heading << titles.join(u'|');
            return !m_owner.declineOpen;
        }
        void StartLine(TLineKind, TLineBandStyle) override { }
        void WriteBlank() override { m_owner.lines << QString(); }
        void WriteDetail() override
        {
            QStringList parts {QStringLiteral("D")};
            for (int i = 0; i < Report().ColumnCount(); ++i) {
                TLineReportCol *c = Report().GetColumn(i);
                // An unfilled column keeps its place, so positions match the column indexes: a,
                // unfilled, 5 gives "D|a||5".
                parts << (c->Filled ? c->LineText() : QString());
            }
            m_owner.lines << parts.join(u'|');
        }
        // Unlike a detail line, a band skips its unfilled columns. With the text TOTAL and only
        // the third column filled with 30, the line is "B|TOTAL|30" and bandValues gets "30". A
        // band with no filled column adds nothing to bandValues, so the indexes of the two lists
        // don't correspond.
        void WriteBand(TLineReportBand &band) override
        {
            QStringList parts {QStringLiteral("B"), band.Text};
            QStringList values;
            for (int i = 0; i < Report().ColumnCount(); ++i) {
                TLineReportCol *c = Report().GetColumn(i);
                if (c->Filled)
                    values << c->SummaryText();
            }
            if (!values.isEmpty())
                m_owner.bandValues << values.join(u'|');
            m_owner.lines << (parts + values).join(u'|');
        }
        void Finish() override { m_owner.finished = true; }
        QString TargetName() const override { return Report().ExportFileSettings().FileName(); }

    private:
        CaptureOutput &m_owner;
    };

    explicit CaptureOutput(TLineReportOutput output = TLineReportOutput::roExport)
        : m_output(output)
    {
        // The installed factory captures this, which is why the class can't be copied. Two
        // captures of the same output must end in reverse order, as each puts back the factory it
        // found.
        m_previous = SetLineReportWriterFactory(
            output, [this](TCustomLineReport &r) { return std::make_unique<Writer>(r, *this); });
    }
    ~CaptureOutput() { SetLineReportWriterFactory(m_output, m_previous); }
    CaptureOutput(const CaptureOutput &) = delete;
    CaptureOutput &operator=(const CaptureOutput &) = delete;

    // Prompts are off and the file name is set before Execute, so that nobody has to answer. The
    // lists aren't cleared here: a second run appends to the first one's lines.
    void run(TCustomLineReport &report)
    {
        report.SetOutput(m_output);
        report.ExportFileSettings().AskFileName = false;
        report.ExportFileSettings().SetFileName(QStringLiteral("/tmp/capture.txt"));
        report.AskPrinter = false;
        report.Execute();
    }

    QStringList heading; // visible titles, then the column titles
    QStringList lines;
    QStringList bandValues;
    bool opened = false;
    bool finished = false;
    bool declineOpen = false;

private:
    TLineReportOutput m_output;
    TLineReportWriterFactory m_previous;
};

// Rows handed over by OnDataQueryEnd / OnDataGoNext.
class EventRows {
public:
    explicit EventRows(QList<QStringList> rows)
        : m_rows(std::move(rows))
    {
    }
    // Going back to row 0 lets the same rows serve another run. With two rows the end is reported
    // at position 2; with none, at the first query.
    void attach(TCustomLineReport &report)
    {
        m_pos = 0;
        report.OnDataQueryEnd = [this](TCustomLineReport &, bool &end) { end = m_pos >= m_rows.size(); };
        report.OnDataGoNext = [this](TCustomLineReport &) { ++m_pos; };
    }
    // Valid only while index() is below the number of rows.
    const QStringList &current() const { return m_rows.at(m_pos); }
    int index() const { return int(m_pos); }

private:
    QList<QStringList> m_rows;
    qsizetype m_pos = 0;
};

// Zona, Cliente (texts of 10) and Importe (amount).
class SalesTable {
public:
    explicit SalesTable(const QList<QStringList> &rows)
    {
        using dataset::FieldType;
        table.addFieldDef(QStringLiteral("Zona"), FieldType::String, 10);
        table.addFieldDef(QStringLiteral("Cliente"), FieldType::String, 10);
        table.addFieldDef(QStringLiteral("Importe"), FieldType::Currency);
        table.CreateTable();
        // Each row needs at least three strings, with the amount last in a form Currency::parse
        // accepts.
        for (const QStringList &r : rows) {
            table.Append();
            table.FieldByName(QStringLiteral("Zona"))->setAsString(r.at(0));
            table.FieldByName(QStringLiteral("Cliente"))->setAsString(r.at(1));
            table.FieldByName(QStringLiteral("Importe"))->setAsCurrency(Currency::parse(r.at(2)));
            table.Post();
        }
        source.setDataSet(&table);
    }

    // Columns Zona, Cliente, Importe (sum); a group on Zona with its footer
    // (sl1), with twoLevels one on Cliente (sl2), and "TOTALES".
    void bindGrouped(TCustomLineReport &report, bool withTotal, bool twoLevels = true)
    {
        report.SetDataSource(&source);
        // The table stays open after a run, so the test can go on using it.
        report.CloseDataSetAtEnd = false;
        report.AddColumn().SetFieldName(QStringLiteral("Zona"));
        report.AddColumn().SetFieldName(QStringLiteral("Cliente"));
        TLineReportCol &amount = report.AddColumn();
        amount.SetFieldName(QStringLiteral("Importe"));
        amount.Summary = TLineSummaryOperation::soSum;
        AddZoneBands(report, withTotal, twoLevels);
    }

    // Declared before source, which points to it, and therefore destroyed after it.
    dataset::MemTable table;
    dataset::DataSource source;
};

// Attaches in OnShowViewer like the viewer window and records the engine's
// messages.
class ViewerDouble final : public QObject {
public:
    explicit ViewerDouble(TCustomLineReport &report)
        : m_report(&report)
    {
        report.OnShowViewer = [this](TCustomLineReport &r) {
            r.SetViewing(true);
            r.SetProgressControl(this);
        };
    }
    // The QPointer turns null if the report is destroyed first, so the viewer may outlive it.
    ~ViewerDouble() override
    {
        if (m_report && m_report->Viewing())
            m_report->SetViewing(false);
    }
    bool event(QEvent *e) override
    {
        if (e->type() == TLineReportEvent::eventType()) {
            auto *m = static_cast<TLineReportEvent *>(e);
            // A progress value of 40 is recorded as "P40"; a message that is neither Progress nor
            // Ready is recorded as "Closed".
            messages << (m->message() == TLineReportEvent::Progress
                    ? QStringLiteral("P") + QString::number(m->Value())
                    : QString(m->message() == TLineReportEvent::Ready ? "Ready" : "Closed"));
            return true;
        }
        return QObject::event(e);
    }
    QStringList messages;

private:
    QPointer<TCustomLineReport> m_report;
};

} // namespace talvo::reports::test
