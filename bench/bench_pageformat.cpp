// 500 one-page documents of 20 lines and a barcode through the page-format
// engine to PDF, against painting the same prepared pages straight into QPdfWriter.
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "platform/pagereport/PageReport.h"
#include "platform/core/ProcessTimeZone.h"

using namespace talvo::pagereport;

namespace {

// Times turning two counting data sets, a master and its detail lines, into a PDF through a report
// laid out in code. One benchmark builds, prepares and prints the report in each pass; the other
// prepares it once, untimed, and replays the stored page pictures with a QPainter. The gap between
// the two is the cost of building, laying out and printing through the engine.
constexpr int kDocuments = 500;
constexpr int kLines = 20;

// No rows are stored: the position is the only moving state, and FieldValue works each value out
// from it. A detail set reads its master's position directly, so its text follows the master
// without being told of a move.
class Counter : public TPageDataSet {
public:
    Counter(QString name, int count, Counter *master = nullptr)
        : m_name(std::move(name))
        , m_count(count)
        , m_master(master)
    {
    }
    QString Name() const override { return m_name; }
    void First() override { m_pos = 0; }
    void Next() override { ++m_pos; }
    // Next does not stop at the end, so after the last row the position equals the count; Prior
    // from there returns to the last row, 500 to 499.
    bool Prior() override
    {
        if (m_pos == 0)
            return false;
        --m_pos;
        return true;
    }
    bool Eof() const override { return m_pos >= m_count; }
    std::optional<QVariant> FieldValue(const QString &field) const override
    {
        if (field == u"Id")
            return QVariant(m_pos + 1);
        // Padded to six digits: position 0 gives DOC000001 and position 499 gives DOC000500.
        if (field == u"Code")
            return QVariant(QStringLiteral("DOC%1").arg(m_pos + 1, 6, 10, QLatin1Char('0')));
        if (field == u"Text")
            return QVariant(
                QStringLiteral("Linea %1 del documento %2").arg(m_pos + 1).arg(m_master ? m_master->m_pos + 1 : 0));
        if (field == u"Amount")
            return QVariant(12.5 * (m_pos + 1));
        return std::nullopt;
    }

private:
    QString m_name;
    int m_count;
    Counter *m_master;
    int m_pos = 0;
};

// Member order matters: lines takes the address of docs, and report, declared last, is destroyed
// before the two sets it was given pointers to.
struct Format {
    Counter docs {QStringLiteral("Doc"), kDocuments};
    Counter lines {QStringLiteral("Lines"), kLines, &docs};
    TfwQuickReport report;

    Format()
    {
        report.SetDataSetName(QStringLiteral("Doc"));
        auto *group = new TfwQRGroup(&report);
        group->setObjectName(QStringLiteral("DocGroup"));
        group->SetExpression(QStringLiteral("Doc.Id"));
        // The break on each new Doc.Id gives one page per document; the group and its lines take
        // 30 + 20 * 8 = 190 of the height.
        group->SetForceNewPage(true);
        group->SetHeight(30);
        auto *title = new TfwQRExpr(group);
        title->SetExpression(QStringLiteral("'Documento ' + Doc.Code"));
        title->SetGeometry(0, 0, 100, 6);
        auto *code = new TfwQRDBBarcode(group);
        code->SetField(QStringLiteral("Doc"), QStringLiteral("Code"));
        code->SetGeometry(110, 0, 70, 20);
        auto *sub = new TfwQRSubDetail(&report);
        sub->setObjectName(QStringLiteral("LinesBand"));
        sub->SetDataSet(QStringLiteral("Lines"));
        sub->SetHeight(8);
        auto *text = new TfwQRDBText(sub);
        text->SetField(QStringLiteral("Lines"), QStringLiteral("Text"));
        text->SetGeometry(0, 0, 120, 6);
        auto *amount = new TfwQRDBText(sub);
        amount->SetField(QStringLiteral("Lines"), QStringLiteral("Amount"));
        amount->SetGeometry(130, 0, 40, 6);
        report.SetDataSets({&docs, &lines});
    }
};

void BM_FormatToPdf(benchmark::State &state)
{
    QTemporaryDir dir;
    for (auto _ : state) {
        Format f;
        QPdfWriter writer(dir.filePath(QStringLiteral("engine.pdf")));
        f.report.Prepare();
        f.report.PreparedPages().PrintTo(writer);
    }
}
BENCHMARK(BM_FormatToPdf)->Unit(benchmark::kMillisecond);

void BM_PreparedPagesStraightIntoPdfWriter(benchmark::State &state)
{
    QTemporaryDir dir;
    Format f;
    f.report.Prepare();
    const TPreparedPageList &pages = f.report.PreparedPages();
    for (auto _ : state) {
        QPdfWriter writer(dir.filePath(QStringLiteral("straight.pdf")));
        // Size and margins are set before the painter begins, so that they hold from the first
        // page.
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        // The resolution cancels out, leaving 96 / 254, about 0.378, on any writer. Playing a
        // QPicture already scales it by the device's dpi over the default dpi, and the last
        // division takes that back.
        const double scale = writer.logicalDpiX() / 25.4 / 10.0 / (writer.logicalDpiX() / 96.0);
        for (int i = 0; i < pages.Count(); ++i) {
            // The writer starts on its first page, so a newPage before picture 0 would leave a
            // blank sheet in front.
            if (i > 0)
                writer.newPage();
            painter.save();
            painter.scale(scale, scale);
            painter.drawPicture(0, 0, pages.At(i).picture);
            painter.restore();
        }
    }
}
BENCHMARK(BM_PreparedPagesStraightIntoPdfWriter)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    talvo::SetProcessTimeZone();
    // Must come before QGuiApplication, whose constructor loads the platform plugin; a value set
    // by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
