/*
 * Runs the report engine over rows in memory and checks its printing, its expressions, its
 * pictures and its stored text format. MemData supplies the rows, Fixture builds a master and
 * detail report on two such data sets, and add creates the named elements. The printing tests
 * mostly write a PDF and read it back with outside tools, so they compare the text, images and
 * fonts that a reader would get. The expression tests need no report, just a context such as Ctx.
 * The expression resolver is global, so tests that set it clear it before they end.
 */
#include <QBuffer>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/core/FormText.h"
#include "platform/pagereport/PageReport.h"
#include "tests/support/PdfTools.h"

using namespace talvo;
using namespace talvo::pagereport;

namespace {

// Rows in memory; a filter (when set) hides rows the current master does not own.
class MemData : public TPageDataSet {
public:
    MemData(QString name, QStringList fields, QList<QVariantList> rows)
        : m_name(std::move(name))
        , m_fields(std::move(fields))
        , m_rows(std::move(rows))
    {
    }
    QString Name() const override { return m_name; }
    // Starts one before the first row and lets Next() take the step, so a hidden first row is
    // skipped by the same loop as the others.
    void First() override
    {
        m_pos = -1;
        Next();
    }
    // Steps at least once and then on over hidden rows. For the lines of document 2, First()
    // passes rows 0 and 1 and stops at 2; Next() passes row 3 and stops at 4, the row count, which
    // is Eof.
    void Next() override
    {
        ++m_pos;
        while (m_pos < m_rows.size() && filter && !filter(m_rows[m_pos]))
            ++m_pos;
    }
    bool Eof() const override { return m_pos >= m_rows.size(); }
    // Looks for the nearest visible row before the current one. If there is none it returns false
    // and the position stays as it was.
    bool Prior() override
    {
        // Next() can push m_pos beyond the row count, so it is cut back first: from the end of 3
        // rows the search starts at row 2.
        qsizetype p = std::min(m_pos, m_rows.size()) - 1;
        while (p >= 0 && filter && !filter(m_rows[p]))
            --p;
        if (p < 0)
            return false;
        m_pos = p;
        return true;
    }
    // The field name must match in case. An unknown field and a position past the end both give
    // nullopt, and the Eof test also keeps the index below within the rows.
    std::optional<QVariant> FieldValue(const QString &field) const override
    {
        const qsizetype i = m_fields.indexOf(field, 0);
        if (i < 0 || Eof())
            return std::nullopt;
        return m_rows[m_pos][i];
    }
    // Asked at each move and not remembered. After the master has moved, the detail must go
    // through First() again to stand on a row of the new master.
    std::function<bool(const QVariantList &row)> filter;

private:
    QString m_name;
    QStringList m_fields;
    QList<QVariantList> m_rows;
    qsizetype m_pos = 0;
};

// A context with the two fields Doc.Total = 12.5 and Doc.Name = D1. The data set's name matches in
// any case, the field's only as written. Everything else is nullopt, which is how the tests get an
// unknown field and a name left to the global resolver.
class Ctx : public TEvContext {
public:
    std::optional<QVariant> FieldValue(const QString &ds, const QString &field) const override
    {
        if (ds.compare(u"Doc", Qt::CaseInsensitive) == 0 && field == u"Total")
            return QVariant(12.5);
        if (ds.compare(u"Doc", Qt::CaseInsensitive) == 0 && field == u"Name")
            return QVariant(QStringLiteral("D1"));
        return std::nullopt;
    }
    std::optional<TEvResult> Variable(const QString &) const override { return std::nullopt; }
};

// Creates an element under its parent, which owns it, so the pointer returned is not to be
// deleted. The name matters: bands refer to each other by it, and the stored format and findChild
// use it.
template<class T> T *add(QObject *parent, const QString &name)
{
    auto *o = new T(parent);
    o->setObjectName(name);
    return o;
}

// Three documents and their lines, with a report that uses each kind of band once or more. For a
// document the group prints its title on a new page, then come the detail, its two child bands,
// the lines and the group's footer. Page header and footer surround them, and the summary follows
// the last document. Tests change this report or add to it before they print.
struct Fixture {
    MemData docs {QStringLiteral("Doc"),
        {QStringLiteral("Id"), QStringLiteral("Name"), QStringLiteral("Note"), QStringLiteral("Amount")},
        {{1, QStringLiteral("D1"), QStringLiteral("Nota uno"), 10.0}, {2, QStringLiteral("D2"), QString(), 20.0},
            {3, QStringLiteral("D3"), QStringLiteral("Nota tres"), 30.0}}};
    MemData lines {QStringLiteral("Lines"), {QStringLiteral("DocId"), QStringLiteral("Text")},
        {{1, QStringLiteral("Linea 1.1")}, {1, QStringLiteral("Linea 1.2")}, {2, QStringLiteral("Linea 2.1")},
            {3, QStringLiteral("Linea 3.1")}}};
    // Declared after the data sets, so it is destroyed first and the addresses it was given stay
    // valid throughout its life.
    TfwQuickReport report;

    Fixture()
    {
        RegisterPageReportClasses();
        // FieldValue returns an optional. With docs past its end that is nullopt, which equals no
        // row, so all lines are hidden. The lambda keeps this, so a Fixture must stay where it was
        // built and not be copied or moved.
        lines.filter = [this](const QVariantList &row) { return row[0] == docs.FieldValue(QStringLiteral("Id")); };
        report.SetDataSetName(QStringLiteral("Doc"));
        auto *header = add<TfwQRBand>(&report, QStringLiteral("PageHeader"));
        header->SetBandType(TfwQRBand::rbPageHeader);
        add<TfwQRLabel>(header, QStringLiteral("HeaderLabel"))->SetCaption(QStringLiteral("Cabecera"));
        auto *group = add<TfwQRGroup>(&report, QStringLiteral("DocGroup"));
        group->SetExpression(QStringLiteral("Doc.Id"));
        // Starts a page per document. The first one must not leave an empty page before it, as the
        // count of 3 pages shows.
        group->SetForceNewPage(true);
        // The link is a name because the footer band does not exist yet; it is created further
        // down.
        group->SetFooterBand(QStringLiteral("DocFooter"));
        auto *groupText = add<TfwQRExpr>(group, QStringLiteral("DocTitle"));
        groupText->SetExpression(QStringLiteral("'Documento ' + Doc.Name"));
        groupText->SetGeometry(0, 0, 80, 5);
        auto *detail = add<TfwQRBand>(&report, QStringLiteral("Detail"));
        auto *amount = add<TfwQRDBText>(detail, QStringLiteral("AmountText"));
        amount->SetField(QStringLiteral("Doc"), QStringLiteral("Amount"));
        auto *noteBand = add<TfwQRChildBand>(&report, QStringLiteral("NoteBand"));
        // NoteBand and AlwaysBand both hang from Detail and print after it in the order they were
        // created. NoteBand has no PrintIfEmpty, so it drops out for D2, whose note is blank.
        noteBand->SetParentBand(QStringLiteral("Detail"));
        add<TfwQRLabel>(noteBand, QStringLiteral("NoteCaption"))->SetCaption(QStringLiteral("Nota:"));
        auto *note = add<TfwQRDBText>(noteBand, QStringLiteral("NoteText"));
        note->SetField(QStringLiteral("Doc"), QStringLiteral("Note"));
        note->SetGeometry(20, 0, 60, 5);
        auto *always = add<TfwQRChildBand>(&report, QStringLiteral("AlwaysBand"));
        always->SetParentBand(QStringLiteral("Detail"));
        always->SetPrintIfEmpty(true);
        add<TfwQRLabel>(always, QStringLiteral("AlwaysLabel"))->SetCaption(QStringLiteral("Siempre"));
        auto *sub = add<TfwQRSubDetail>(&report, QStringLiteral("LinesBand"));
        // Gives the band a data set of its own: it prints once for each line the filter leaves
        // visible under the current document.
        sub->SetDataSet(QStringLiteral("Lines"));
        auto *lineText = add<TfwQRDBText>(sub, QStringLiteral("LineText"));
        lineText->SetField(QStringLiteral("Lines"), QStringLiteral("Text"));
        lineText->SetGeometry(10, 0, 60, 5);
        auto *footer = add<TfwQRBand>(&report, QStringLiteral("DocFooter"));
        footer->SetBandType(TfwQRBand::rbGroupFooter);
        auto *footText = add<TfwQRExpr>(footer, QStringLiteral("DocEnd"));
        footText->SetExpression(QStringLiteral("'Fin ' + Doc.Name"));
        auto *summary = add<TfwQRBand>(&report, QStringLiteral("Summary"));
        summary->SetBandType(TfwQRBand::rbSummary);
        auto *total = add<TfwQRExpr>(summary, QStringLiteral("TotalText"));
        // The aggregates run over the documents and not over the lines: 10 + 20 + 30 = 60, and
        // COUNT is 3 although there are 4 lines.
        total->SetExpression(QStringLiteral("'Total: ' + STR(SUM(Doc.Amount)) + ' en ' + STR(COUNT) + ' documentos'"));
        total->SetGeometry(0, 0, 120, 5);
        auto *pageFooter = add<TfwQRBand>(&report, QStringLiteral("PageFooter"));
        pageFooter->SetBandType(TfwQRBand::rbPageFooter);
        auto *pageText = add<TfwQRExpr>(pageFooter, QStringLiteral("PageText"));
        pageText->SetExpression(QStringLiteral("'Pagina ' + STR(PAGENUMBER)"));
        pageText->SetGeometry(0, 0, 60, 5);
        report.SetDataSets({&docs, &lines});
    }
};

// Reduces the text of a page to what can be compared exactly. simplified() turns each run of
// spaces into one, so the gaps that the PDF tool puts between columns do not matter.
QStringList nonBlankLines(const QString &text)
{
    QStringList out;
    for (const QString &l : text.split(QLatin1Char('\n'))) {
        if (!l.trimmed().isEmpty())
            out << l.simplified();
    }
    return out;
}

} // namespace

TEST(PageReport, ThreeDocumentsToPdfWithGroupsChildrenSubDetailSummaryAndPageNumbers)
{
    Fixture f;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("docs.pdf"));
    {
        // QPdfWriter completes the file when it is destroyed, so the block has to end before the
        // PDF is read.
        QPdfWriter writer(file);
        f.report.PrintTo(writer);
    }
    ASSERT_EQ(f.report.PreparedPages().Count(), 3);
    const QStringList pages = testsupport::pdfText(file).split(QLatin1Char('\f'));
    // Pages are parted by form feeds. One after the last page gives an extra empty piece, so the
    // number of pieces may exceed 3.
    ASSERT_GE(pages.size(), 3);
    EXPECT_EQ(nonBlankLines(pages[0]),
        QStringList({"Cabecera", "Documento D1", "10", "Nota: Nota uno", "Siempre", "Linea 1.1", "Linea 1.2", "Fin D1",
            "Pagina 1"}));
    // The note band is left out when its only data text is blank.
    EXPECT_EQ(nonBlankLines(pages[1]),
        QStringList({"Cabecera", "Documento D2", "20", "Siempre", "Linea 2.1", "Fin D2", "Pagina 2"}));
    EXPECT_EQ(nonBlankLines(pages[2]),
        QStringList({"Cabecera", "Documento D3", "30", "Nota: Nota tres", "Siempre", "Linea 3.1", "Fin D3",
            "Total: 60 en 3 documentos", "Pagina 3"}));
}

TEST(PageReport, ChildBandCountsDataTextsAndExpressionsOnly)
{
    Fixture f;
    TfwQuickReport &r = f.report;
    auto *child = qobject_cast<TfwQRChildBand *>(r.BandByName(QStringLiteral("NoteBand")));
    ASSERT_TRUE(child);
    f.docs.First();
    f.docs.Next(); // D2: blank note
    EXPECT_FALSE(child->ShouldPrint());
    auto *second = add<TfwQRDBText>(child, QStringLiteral("Second"));
    second->SetField(QStringLiteral("Doc"), QStringLiteral("Name"));
    // The caption label in the band did not make it print while the note was blank. A data text
    // with a value, here D2, does.
    EXPECT_TRUE(child->ShouldPrint());
    // A disabled element is not counted, so the band is back to its blank note.
    second->SetEnabled(false);
    EXPECT_FALSE(child->ShouldPrint());
    // Overrides the count of texts: the band now prints with nothing to show.
    child->SetPrintIfEmpty(true);
    EXPECT_TRUE(child->ShouldPrint());
}

TEST(PageReport, NeedDataAndLabelColumns)
{
    RegisterPageReportClasses();
    TfwQuickReport report;
    report.SetPage(100, 60);
    report.SetMargins(0, 0, 0, 0);
    // Three columns with no gap on a page 60 high. With a band height of 20 that gives 3 x 3 = 9
    // labels, so the tenth opens a second page.
    report.SetColumns(3, 0);
    auto *detail = add<TfwQRBand>(&report, QStringLiteral("Detail"));
    detail->SetHeight(20);
    auto *text = add<TfwQRExpr>(detail, QStringLiteral("LabelText"));
    text->SetExpression(QStringLiteral("'L' + STR(N)"));
    int n = 0;
    MemData none(QStringLiteral("x"), {}, {});
    class Counter : public TEvContext {
    public:
        explicit Counter(int &n)
            : m_n(n)
        {
        }
        std::optional<QVariant> FieldValue(const QString &, const QString &) const override { return std::nullopt; }
        std::optional<TEvResult> Variable(const QString &) const override { return TEvResult::FromInt(m_n); }
        int &m_n;
    };
    // N is not a field, so the expression gets it from this global resolver each time a label is
    // printed. The lambda refers to the local n, so it must be cleared before the test returns.
    SetEvGlobalResolver([&n](const QString &name) -> std::optional<QString> {
        if (name == u"N")
            return QString::number(n);
        return std::nullopt;
    });
    // There is no data set, so this callback drives the run. It counts n up before each label:
    // calls 1 to 10 ask for a label with n as its number, and call 11 ends the run.
    report.OnNeedData = [&n](TfwQuickReport *, bool &more) { more = ++n <= 10; };
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("labels.pdf"));
    {
        QPdfWriter writer(file);
        report.PrintTo(writer);
    }
    SetEvGlobalResolver(nullptr);
    // Nine labels to a sheet: three rows of three.
    ASSERT_EQ(report.PreparedPages().Count(), 2);
    const QStringList pages = testsupport::pdfText(file).split(QLatin1Char('\f'));
    // Labels fill a row from left to right before the next row starts.
    EXPECT_EQ(nonBlankLines(pages[0]), QStringList({"L1 L2 L3", "L4 L5 L6", "L7 L8 L9"}));
    EXPECT_EQ(nonBlankLines(pages[1]), QStringList({"L10"}));
}

TEST(PageReport, FormatTextRoundTripIsIdentical)
{
    Fixture f;
    // Adds a barcode with a type, a field and an expression, and below a column gap with a
    // fraction, so that these kinds of value go through the text as well.
    auto *barcode = add<TfwQRDBBarcode>(f.report.BandByName(QStringLiteral("Detail")), QStringLiteral("Code"));
    barcode->SetField(QStringLiteral("Doc"), QStringLiteral("Name"));
    barcode->SetExpression(QStringLiteral("Doc.Name + 'X'"));
    barcode->SetType(TfwQRDBBarcode::bcCodeEAN13);
    f.report.SetColumns(2, 3.5);
    const QString text = writeFormText(&f.report);
    EXPECT_TRUE(text.contains(QStringLiteral("object Report: TfwQuickReport")));
    EXPECT_TRUE(text.contains(QStringLiteral("PrintIfEmpty = True")));
    TfwQuickReport copy;
    readFormText(text, &copy);
    // Comparing the second text with the first covers every property written, without naming them
    // one by one.
    EXPECT_EQ(writeFormText(&copy), text);
}

TEST(PageReport, OlderBarcodeDataSourceIsReadButNeverWritten)
{
    RegisterPageReportClasses();
    TfwQuickReport report;
    ReadPageFormat(QStringLiteral("object Report: TfwQuickReport\r\n"
                                  "  object Detail: TfwQRBand\r\n"
                                  "    object Code: TfwQRDBBarcode\r\n"
                                  "      DataSource = dsArticulos\r\n"
                                  "      DataField = 'Codigo'\r\n"
                                  "    end\r\n"
                                  "  end\r\n"
                                  "end\r\n"),
        report);
    auto *code = report.findChild<TfwQRDBBarcode *>(QStringLiteral("Code"));
    ASSERT_TRUE(code);
    // Reading keeps the old source name to one side. The element has no data set until
    // BindOldDataSources translates that name.
    EXPECT_EQ(code->OldDataSource(), QStringLiteral("dsArticulos"));
    // The callback maps a source name to a data set name, with an empty string for a source it
    // does not know.
    BindOldDataSources(report,
        [](const QString &source) { return source == u"dsArticulos" ? QStringLiteral("Articulos") : QString(); });
    EXPECT_EQ(code->DataSetName(), QStringLiteral("Articulos"));
    EXPECT_EQ(code->DataField(), QStringLiteral("Codigo"));
    EXPECT_FALSE(WritePageFormat(report).contains(QStringLiteral("DataSource")));
}

TEST(PageExpression, Evaluates)
{
    Ctx ctx;
    // Its value holds a quote and a plus sign. Pasted into the expression's source, they would be
    // parsed as syntax.
    SetEvGlobalResolver([](const QString &name) -> std::optional<QString> {
        if (name.compare(u"Empresa_Nombre", Qt::CaseInsensitive) == 0)
            return QStringLiteral("O'Brien + 1");
        return std::nullopt;
    });
    // The kind is tested along with the text, because a string and a number can read the same. 7 /
    // 2 gives a Float though both sides are integers, and texts use the decimal comma. COPY counts
    // from 1, so COPY('abcdef', 2, 3) is bcd. For an Error the text is its message.
    struct Case {
        const char *source;
        TEvResult::Kind kind;
        const char *text;
    } cases[] = {
        {"1 + 2 * 3", TEvResult::Integer, "7"},
        {"(1 + 2) * 3", TEvResult::Integer, "9"},
        {"7 / 2", TEvResult::Float, "3,5"},
        {"-Doc.Total + 1", TEvResult::Float, "-11,5"},
        {"'A' + 'B' + Doc.Name", TEvResult::String, "ABD1"},
        {"'It''s'", TEvResult::String, "It's"},
        {"Doc.Total > 10", TEvResult::Boolean, "True"},
        {"Doc.Name = 'D2'", TEvResult::Boolean, "False"},
        {"(1 <> 2) AND NOT (3 >= 4)", TEvResult::Boolean, "True"},
        {"IF(Doc.Total <= 12.5, 'bajo', 'alto')", TEvResult::String, "bajo"},
        {"UPPER(COPY('abcdef', 2, 3))", TEvResult::String, "BCD"},
        // A global value stays a value: its quote and operator do nothing.
        {"Empresa_Nombre", TEvResult::String, "O'Brien + 1"},
        {"1 / 0", TEvResult::Error, "Division by zero"},
        {"'a' + 1", TEvResult::Error, "Incompatible types"},
        {"Doc.Missing", TEvResult::Error, "Unknown field Doc.Missing"},
        {"NOPE(1)", TEvResult::Error, "Unknown function NOPE"},
    };
    for (const Case &c : cases) {
        const TEvResult r = Evaluate(QString::fromUtf8(c.source), ctx);
        EXPECT_EQ(r.kind, c.kind) << c.source;
        EXPECT_EQ(r.AsText(), QString::fromUtf8(c.text)) << c.source;
    }
    // An expression cut short must come back as an Error value like the others, with no exception.
    // Its wording is left open.
    EXPECT_EQ(Evaluate(QStringLiteral("1 +"), ctx).kind, TEvResult::Error);
    SetEvGlobalResolver(nullptr);
}

TEST(PageExpression, AggregatesAccumulateAndReset)
{
    Ctx ctx;
    TEvExpression e;
    e.Prepare(QStringLiteral("SUM(Doc.Total) + MAX(Doc.Total) + COUNT"));
    EXPECT_TRUE(e.IsAggregate());
    // Takes in the current row. Two calls on the same context stand for two rows: the sum is 25,
    // the maximum 12.5 and the count 2, together 39.5.
    e.Aggregate(ctx);
    e.Aggregate(ctx);
    EXPECT_EQ(e.Value(ctx).AsText(), QStringLiteral("39,5"));
    e.Reset();
    // Reset empties all three aggregates, the maximum too, so that the next group does not start
    // with values of the last one.
    EXPECT_EQ(e.Value(ctx).AsText(), QStringLiteral("0"));
}

TEST(PageReport, AfterPrintRunsAlsoWhenTheRunFails)
{
    RegisterPageReportClasses();
    // A function that throws a C++ exception, unlike an expression that yields an Error value. The
    // library is global and this test does not take the function out again, so its name should
    // stay unique to it.
    TEvFunctionLibrary::Global().Register({QStringLiteral("FAILS"), QStringLiteral("FAILS|Throws"), QStringLiteral("1"),
        QStringLiteral("Test"), [](const TEvArgs &) -> TEvResult { throw std::runtime_error("stopped"); }});
    TfwQuickReport report;
    auto *detail = add<TfwQRBand>(&report, QStringLiteral("Detail"));
    add<TfwQRExpr>(detail, QStringLiteral("Broken"))->SetExpression(QStringLiteral("FAILS()"));
    int rows = 0;
    // Asks for one row, just enough for the detail band to evaluate FAILS().
    report.OnNeedData = [&rows](TfwQuickReport *, bool &more) { more = ++rows == 1; };
    QStringList events;
    report.BeforePrint = [&events](TfwQuickReport *) { events << QStringLiteral("before"); };
    report.AfterPrint = [&events](TfwQuickReport *) { events << QStringLiteral("after"); };
    // The exception has to reach the caller with its type, and AfterPrint must have run by then,
    // once, so that whatever BeforePrint set up can be undone.
    EXPECT_THROW(report.Prepare(), std::runtime_error);
    EXPECT_EQ(events, QStringList({QStringLiteral("before"), QStringLiteral("after")}));
}

TEST(PageReport, LabelsStartAtAPositionThroughAnEmptyGroupAndChainedChildren)
{
    RegisterPageReportClasses();
    TfwQuickReport report;
    report.SetPage(90, 60);
    report.SetMargins(0, 0, 0, 0);
    report.SetColumns(3, 0);
    auto *detail = add<TfwQRBand>(&report, QStringLiteral("Detail"));
    detail->SetHeight(20);
    auto *text = add<TfwQRLabel>(detail, QStringLiteral("LabelText"));
    text->SetCaption(QStringLiteral("ET"));
    // Start at position 4: the group and two chained children fill positions 1 to 3.
    auto *skip = add<TfwQRGroup>(&report, QStringLiteral("StartGroup"));
    // As high as a label, so the empty group uses up exactly one position. The children below do
    // the same.
    skip->SetHeight(20);
    // Each child names the band made before it as its parent: StartGroup, then StartChild0, then
    // StartChild1. They print in that chain, once, ahead of the first label.
    QString parent = skip->objectName();
    for (int i = 0; i < 2; ++i) {
        auto *child = add<TfwQRChildBand>(&report, QStringLiteral("StartChild%1").arg(i));
        child->SetParentBand(parent);
        // The children have no elements, so without this they would be left out and the labels
        // would start too early.
        child->SetPrintIfEmpty(true);
        child->SetHeight(20);
        parent = child->objectName();
    }
    int n = 0;
    // OnPrint gets the text by reference and may change it before it is drawn: the caption ET
    // becomes ET1 for the first label.
    text->OnPrint = [&n](TfwQRElement *, QString &t) { t += QString::number(n); };
    report.OnNeedData = [&n](TfwQuickReport *, bool &more) { more = ++n <= 4; };
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("start.pdf"));
    {
        QPdfWriter writer(file);
        report.PrintTo(writer);
    }
    ASSERT_EQ(report.PreparedPages().Count(), 1);
    const QStringList lines = nonBlankLines(testsupport::pdfText(file).split(QLatin1Char('\f')).value(0));
    // Positions 1 to 3 are blank, so the first row of the sheet gives no text. Labels 1 to 3 fill
    // the second row and label 4 begins the third.
    EXPECT_EQ(lines, QStringList({"ET1 ET2 ET3", "ET4"}));
}

TEST(PageExpression, ValuesThroughAMask)
{
    // The mask applies to numbers. Blank strings, booleans and errors come out as they are, and an
    // empty mask gives the plain number. Thousands are separated only if the mask asks for it:
    // 1234.5 is 1234,5 with 0.0 but 1.234,50 € with %m, which also keeps the words around it.
    struct Case {
        TEvResult value;
        const char *mask;
        const char *text;
    } cases[] = {
        {TEvResult::FromInt(1234), "#,##0.00", "1.234,00"},
        {TEvResult::FromFloat(1234.5), "0.0", "1234,5"},
        {TEvResult::FromFloat(1234.5), "Total %m", "Total 1.234,50 €"},
        {TEvResult::FromFloat(1234.5), "", "1234,5"},
        {TEvResult::FromString(QStringLiteral("  ")), "0.00", "  "},
        {TEvResult::FromBool(false), "0", "False"},
        {TEvResult::MakeError(QStringLiteral("Mal")), "0", "Mal"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatWithMask(c.value, QString::fromUtf8(c.mask)), QString::fromUtf8(c.text)) << c.mask;
}

namespace {

// An image file of the format, filled with one colour.
QByteArray imageFile(const char *format, QSize size, QColor colour = Qt::red)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A short string, as the stored picture data starts.
QByteArray shortString(const char *s)
{
    // One length byte and then the characters, with no terminator: TPngImage is the byte 9 and
    // nine letters. A single byte limits the text to 255 characters.
    return char(qstrlen(s)) + QByteArray(s);
}

// Writes the lowest byte first whatever the machine's own order: 1000, or 0x3E8, becomes E8 03 00
// 00.
QByteArray littleEndian(quint32 v)
{
    QByteArray b;
    for (int i = 0; i < 4; ++i)
        b += char((v >> (8 * i)) & 0xFF);
    return b;
}

} // namespace

TEST(PagePicture, ImageFilesAreStoredUnderTheirGraphicClass)
{
    struct Case {
        const char *format;
        const char *graphicClass;
        bool sized; // the class's data starts with the file's size
    } cases[] = {
        {"PNG", "TPngImage", false},
        {"JPEG", "TJPEGImage", true},
        {"BMP", "TBitmap", true},
        {"GIF", "TGIFImage", false},
    };
    for (const Case &c : cases) {
        // Qt does not write GIF: a 1 x 1 one.
        const QByteArray file = qstrcmp(c.format, "GIF") == 0
            ? QByteArray::fromBase64("R0lGODlhAQABAIAAAP///wAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw==")
            : imageFile(c.format, QSize(8, 5));
        ASSERT_FALSE(file.isEmpty()) << c.format;
        TPicture picture;
        ASSERT_TRUE(picture.SetImage(file)) << c.format;
        EXPECT_EQ(picture.GraphicClass(), QLatin1String(c.graphicClass));
        // The whole layout is spelled out: class name as a short string, then the file's size for
        // the classes that have one, then the file's bytes unchanged.
        EXPECT_EQ(picture.Data(),
            shortString(c.graphicClass) + (c.sized ? littleEndian(quint32(file.size())) : QByteArray()) + file)
            << c.format;
        EXPECT_EQ(picture.Image(), file) << c.format;
        // What is read is what comes back.
        TPicture read;
        // Here the class is found from the stored name and not from the image's bytes, as it was
        // in SetImage.
        read.SetData(picture.Data());
        EXPECT_EQ(read.Image(), file) << c.format;
    }
    // Another image Qt reads is kept as PNG.
    TPicture picture;
    // PPM has no class of its own, so the picture is converted. The bytes differ from the input,
    // which is why the size in pixels is compared.
    ASSERT_TRUE(picture.SetImage(imageFile("PPM", QSize(3, 2))));
    EXPECT_EQ(picture.GraphicClass(), QStringLiteral("TPngImage"));
    EXPECT_EQ(QImage::fromData(picture.Image()).size(), QSize(3, 2));
}

TEST(PagePicture, DataThatIsNotAnImageIsRefusedOrKeptAsRead)
{
    const QByteArray png = imageFile("PNG", QSize(4, 4));
    TPicture picture;
    ASSERT_TRUE(picture.SetImage(png));
    const QByteArray before = picture.Data();
    // Not images: refused, the picture unchanged.
    for (const QByteArray &bad : {QByteArray("hello"), QByteArray("\x89PNG\r\n", 6), QByteArray("BM")}) {
        // The last two samples begin like a PNG and a BMP but stop there, so matching the first
        // bytes is not enough to be accepted.
        EXPECT_FALSE(picture.SetImage(bad)) << bad.toHex().toStdString();
        EXPECT_EQ(picture.Data(), before);
    }
    // Empty input is not a refusal: it returns true and clears the picture.
    EXPECT_TRUE(picture.SetImage(QByteArray()));
    EXPECT_TRUE(picture.IsEmpty());

    // Stored data this side does not draw (another class, a length past the
    // end) gives no image and no crash, and is written back as it was read.
    const QByteArray foreign[] = {
        shortString("TMetafile") + QByteArray("\x01\x02\x03", 3),
        QByteArray("\x7FTPng", 5),
        QByteArray("\x00", 1),
        shortString("TBitmap") + littleEndian(1000) + QByteArray("BM"),
    };
    // The samples are a class with no image for it here, a name length of 127 with 4 bytes after
    // it, a name of length 0, and a size of 1000 with 2 bytes behind it. Each goes through the
    // text format and must return byte for byte.
    for (const QByteArray &data : foreign) {
        TfwQRImage image;
        image.Picture()->SetData(data);
        const QString text = writeFormText(&image);
        TfwQRImage back;
        readFormText(text, &back);
        EXPECT_EQ(back.Picture()->Data(), data) << data.toHex().toStdString();
        // Image() may return any bytes for such data, as long as Qt cannot decode them into a
        // picture.
        EXPECT_TRUE(QImage::fromData(back.Picture()->Image()).isNull());
    }
}

TEST(PagePicture, AFormatKeepsItsPicturesAndPrintsThem)
{
    Fixture f;
    QTemporaryDir dir;
    TfwQRBand *header = f.report.BandByName(QStringLiteral("PageHeader"));
    header->SetHeight(30);
    // The two pictures differ in their pixel sizes, 40 x 20 and 30 x 15, which is how they are
    // told apart in the PDF below.
    const QByteArray png = imageFile("PNG", QSize(40, 20), Qt::blue);
    const QByteArray jpeg = imageFile("JPEG", QSize(30, 15), Qt::green);
    auto *logo = add<TfwQRImage>(header, QStringLiteral("Logo"));
    logo->SetGeometry(100, 0, 40, 20);
    ASSERT_TRUE(logo->SetPicture(png));
    auto *stamp = add<TfwQRImage>(header, QStringLiteral("Stamp"));
    stamp->SetGeometry(150, 0, 30, 15);
    ASSERT_TRUE(stamp->SetPicture(jpeg));

    // format -> text -> format: the same text, the same pictures.
    const QString text = WritePageFormat(f.report);
    // The text holds the stored data in hexadecimal. It opens with the length of the class name:
    // 09 for TPngImage and, in the next check, 0A for the ten letters of TJPEGImage.
    EXPECT_TRUE(text.contains(QStringLiteral("Picture.Data = {\r\n        0954506E67496D616765")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Picture.Data = {\r\n        0A544A504547496D616765")));
    TfwQuickReport copy;
    ReadPageFormat(text, copy);
    EXPECT_EQ(WritePageFormat(copy), text);
    auto *logoBack = copy.findChild<TfwQRImage *>(QStringLiteral("Logo"));
    auto *stampBack = copy.findChild<TfwQRImage *>(QStringLiteral("Stamp"));
    // Both pointers are used right after, so the test has to stop here if either element was not
    // read.
    ASSERT_TRUE(logoBack && stampBack);
    EXPECT_EQ(logoBack->Picture()->Image(), png);
    EXPECT_EQ(stampBack->Picture()->Image(), jpeg);

    // The read format prints both pictures on every page.
    copy.SetDataSets({&f.docs, &f.lines});
    const QString file = dir.filePath(QStringLiteral("pictures.pdf"));
    {
        QPdfWriter writer(file);
        copy.PrintTo(writer);
    }
    ASSERT_EQ(copy.PreparedPages().Count(), 3);
    int exitCode = -1;
    const QString list = testsupport::runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), file}, &exitCode);
    EXPECT_EQ(exitCode, 0);
    QMap<QString, int> sizes; // "width x height" -> images
    // The list opens with two heading lines, which mid(2) drops.
    for (const QString &line : list.split(QLatin1Char('\n')).mid(2)) {
        const QStringList cols = line.simplified().split(QLatin1Char(' '));
        // The columns begin with page, number, type, width and height. Asking for the type image
        // leaves out the masks, which have rows of their own.
        if (cols.size() > 4 && cols[2] == QLatin1String("image"))
            ++sizes[cols[3] + QLatin1Char('x') + cols[4]];
    }
    // The page header is printed on each of the 3 pages, and the list has a row for every use of a
    // picture.
    EXPECT_EQ(sizes.value(QStringLiteral("40x20")), 3) << list.toStdString();
    EXPECT_EQ(sizes.value(QStringLiteral("30x15")), 3) << list.toStdString();
}

namespace {

// One label under the other, each in the style given; the report's text and the PDF.
struct StyledLabels {
    // The defaults are a plain, untagged label, so a test names just the members it is about.
    struct Style {
        const char *name;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        int tag = 0;
    };
    TfwQuickReport report;
    explicit StyledLabels(const QList<Style> &styles)
    {
        RegisterPageReportClasses();
        report.setObjectName(QStringLiteral("Report"));
        report.SetPage(100, 60);
        auto *band = add<TfwQRBand>(&report, QStringLiteral("Titulo"));
        band->SetBandType(TfwQRBand::rbTitle);
        // A label takes 8 mm, 6 of height and 2 of gap, so three need a band of 24. The page of 60
        // has room for seven.
        band->SetHeight(8.0 * double(styles.size()));
        double top = 0;
        for (const Style &s : styles) {
            auto *label = add<TfwQRLabel>(band, QLatin1String(s.name));
            label->SetCaption(QLatin1String(s.name));
            label->SetGeometry(0, top, 60, 6);
            top += 8;
            label->SetFontStyle(s.bold, s.italic, s.underline);
            label->SetTag(s.tag);
        }
    }
    // Pixels darker than mid grey on the first page drawn at 4 pixels a millimetre.
    int inkOfFirstPage()
    {
        report.Prepare();
        // The page of 100 x 60 mm at 4 pixels a millimetre.
        QImage image(400, 240, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The block ends the painter before the pixels are read, since QImage must not be
            // changed or copied under an active painter.
            QPainter painter(&image);
            report.PreparedPages().PaintPage(0, painter, QRectF(0, 0, 400, 240));
        }
        int ink = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ink += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        return ink;
    }
};

} // namespace

TEST(PageReport, ElementsPrintItalicAndBoldItalicFonts)
{
    StyledLabels f(
        {{.name = "Recta"}, {.name = "Cursiva", .italic = true}, {.name = "Ambas", .bold = true, .italic = true}});
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("styles.pdf"));
    {
        QPdfWriter writer(file);
        f.report.PrintTo(writer);
    }
    EXPECT_EQ(nonBlankLines(testsupport::pdfText(file)), QStringList({"Recta", "Cursiva", "Ambas"}));
    // pdffonts lists the fonts by name, where a subset has a prefix, hence contains(). Neither
    // name looked for is part of the other, so the bold italic font cannot satisfy the check for
    // the italic one. The test relies on DejaVu Sans being the font used.
    const QString fonts = testsupport::runTool(QStringLiteral("pdffonts"), {file});
    EXPECT_TRUE(fonts.contains(QStringLiteral("DejaVuSans-Oblique"))) << fonts.toStdString();
    EXPECT_TRUE(fonts.contains(QStringLiteral("DejaVuSans-BoldOblique"))) << fonts.toStdString();
}

TEST(PageReport, AnUnderlinedElementDrawsItsLine)
{
    StyledLabels plain({{.name = "Subrayado"}});
    StyledLabels underlined({{.name = "Subrayado", .underline = true}});
    // Caption, place and font are the same in both reports, so more dark pixels can come only from
    // the line under the text.
    EXPECT_GT(underlined.inkOfFirstPage(), plain.inkOfFirstPage());
}

TEST(PageReport, FontStylesAndTagAreStoredOnlyWhenSetAndOlderFormatsLoadPlain)
{
    StyledLabels f({{.name = "Recta"}, {.name = "Marcada", .italic = true, .underline = true, .tag = 2}});
    const QString text = WritePageFormat(f.report);
    // The count is 1 although there are two labels: Marcada writes the property, and Recta, which
    // has the default, writes nothing.
    EXPECT_EQ(text.count(QStringLiteral("FontItalic = True")), 1) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("FontUnderline = True")), 1) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("Tag = 2")), 1) << text.toStdString();
    TfwQuickReport copy;
    ReadPageFormat(text, copy);
    auto *marked = copy.findChild<TfwQRLabel *>(QStringLiteral("Marcada"));
    ASSERT_TRUE(marked);
    EXPECT_TRUE(marked->FontItalic());
    EXPECT_TRUE(marked->FontUnderline());
    // Bold was not set, so it must stay off and not come in along with the other two styles.
    EXPECT_FALSE(marked->FontBold());
    EXPECT_EQ(marked->Tag(), 2);
    EXPECT_EQ(WritePageFormat(copy), text);

    // A format stored before the styles existed: plain, untagged, written back as it was.
    const QString older = QStringLiteral("object Report: TfwQuickReport\r\n"
                                         "  object Titulo: TfwQRBand\r\n"
                                         "    object Texto: TfwQRLabel\r\n"
                                         "      FontBold = True\r\n"
                                         "      Caption = 'Ficha'\r\n"
                                         "    end\r\n"
                                         "  end\r\n"
                                         "end\r\n");
    TfwQuickReport old;
    ReadPageFormat(older, old);
    auto *label = old.findChild<TfwQRLabel *>(QStringLiteral("Texto"));
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->FontBold());
    EXPECT_FALSE(label->FontItalic());
    EXPECT_FALSE(label->FontUnderline());
    EXPECT_EQ(label->Tag(), 0);
    const QString rewritten = WritePageFormat(old);
    // Loading must not add the newer properties. If it did, an old format would change merely by
    // being opened and stored.
    EXPECT_FALSE(rewritten.contains(QStringLiteral("FontItalic"))) << rewritten.toStdString();
    EXPECT_FALSE(rewritten.contains(QStringLiteral("FontUnderline"))) << rewritten.toStdString();
    EXPECT_FALSE(rewritten.contains(QStringLiteral("Tag"))) << rewritten.toStdString();
}
