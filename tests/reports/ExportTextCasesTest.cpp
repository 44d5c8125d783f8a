/*
 * Checks how the text export turns column values into text and how a whole listing reaches a file.
 * Two tests fill single columns by hand and ask TLineReportTextWriter::ValueText for the text;
 * there the order is contents type, PrepareFormats, then value. The others bind a SalesListing to
 * a report, change the export settings, run it and compare the decoded text, so settings must be
 * in place before the run. Files are read back as windows-1252 with CR LF line ends.
 */
#include <QFile>
#include <QStringDecoder>

#include <gtest/gtest.h>

#include "ExportTestSupport.h"
#include "framework/forms/core/fwMessages.h"
#include "reports/ReportEngineExport.h"

using namespace talvo;
using namespace talvo::reports;
using namespace talvo::reports::exporttest;

namespace {

QString fileText(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? QStringDecoder("windows-1252").decode(f.readAll()) : QString();
}

// The CR LF that ends the last line leaves one empty piece after the split, and just that piece is
// dropped. A file ending in two CR LF still gives one empty line at the end, so blank lines there
// are compared too.
QStringList fileLines(const QString &name)
{
    QStringList lines = fileText(name).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

TEST(ExportTextCases, RawAndFormattedValueTexts)
{
    TLineReport report;
    // Each case is checked twice: raw is the text with the second argument of ValueText false,
    // formatted the text with it true. An integer has its thousands dot in both, while a zero
    // amount is "0" raw but one blank formatted.
    const struct {
        TLineContentsType type;
        std::function<void(TLineReportCol &)> set;
        QString raw;
        QString formatted;
    } cases[] = {
        {TLineContentsType::ctCurrency, [](auto &c) { c.SetValueAsCurrency(Currency::parse("1234.5")); },
            QStringLiteral("1234,5"), QStringLiteral("1.234,50")},
        {TLineContentsType::ctCurrency, [](auto &c) { c.SetValueAsCurrency(Currency()); }, QStringLiteral("0"),
            QStringLiteral(" ")},
        {TLineContentsType::ctBCD, [](auto &c) { c.SetValueAsCurrency(Currency::parse("-0.0001")); },
            QStringLiteral("-0,0001"), QStringLiteral("-0,0001")},
        {TLineContentsType::ctInteger, [](auto &c) { c.SetValueAsInteger(1234); }, QStringLiteral("1.234"),
            QStringLiteral("1.234")},
        {TLineContentsType::ctFloat, [](auto &c) { c.SetValueAsFloat(0.1); }, QStringLiteral("0,1"),
            QStringLiteral("0,1")},
        {TLineContentsType::ctDateTime,
            [](auto &c) { c.SetValueAsDateTime(QDateTime(QDate(2026, 2, 28), QTime(23, 59, 59))); },
            QStringLiteral("28-02-2026"), QStringLiteral("28-02-2026 23:59:59")},
        {TLineContentsType::ctBoolean, [](auto &c) { c.SetValueAsBoolean(false); }, QStringLiteral(" "),
            QStringLiteral(" ")},
        {TLineContentsType::ctString, [](auto &c) { c.SetValueAsString(QStringLiteral("a\tb")); },
            QStringLiteral("a\tb"), QStringLiteral("a\tb")},
    };
    for (const auto &c : cases) {
        TLineReportCol &column = report.AddColumn();
        column.SetContentsType(c.type);
        // PrepareFormats works out the formats from the type, so it comes before LineFormat is set
        // by hand. The date then prints its time when formatted, while raw stays the date alone.
        column.PrepareFormats();
        if (c.type == TLineContentsType::ctDateTime)
            column.LineFormat = QStringLiteral("dd-mm-yyyy hh:nn:ss");
        EXPECT_EQ(TLineReportTextWriter::ValueText(column, false, false), QString()) << "unfilled";
        c.set(column);
        EXPECT_EQ(TLineReportTextWriter::ValueText(column, false, false), c.raw) << c.raw.toStdString();
        EXPECT_EQ(TLineReportTextWriter::ValueText(column, true, false), c.formatted) << c.raw.toStdString();
    }
}

// A decimal character of the export replaces the one of numbers only.
TEST(ExportTextCases, DecimalCharacterOfNumbers)
{
    TLineReport report;
    const struct {
        TLineContentsType type;
        std::function<void(TLineReportCol &)> set;
        bool formatted;
        QChar decimalChar;
        QString text;
    } cases[] = {
        {TLineContentsType::ctCurrency, [](auto &c) { c.SetValueAsCurrency(Currency::parse("1234.5")); }, false, u'.',
            QStringLiteral("1234.5")},
        {TLineContentsType::ctBCD, [](auto &c) { c.SetValueAsCurrency(Currency::parse("-0.25")); }, false, u',',
            QStringLiteral("-0,25")},
        {TLineContentsType::ctFloat, [](auto &c) { c.SetValueAsFloat(0.1); }, true, u'.', QStringLiteral("0.1")},
        {TLineContentsType::ctFloat, [](auto &c) { c.SetValueAsFloat(0.1); }, false, QChar(), QStringLiteral("0,1")},
        {TLineContentsType::ctInteger, [](auto &c) { c.SetValueAsInteger(1234); }, false, u',',
            QStringLiteral("1.234")},
        {TLineContentsType::ctString, [](auto &c) { c.SetValueAsString(QStringLiteral("1,5")); }, false, u'.',
            QStringLiteral("1,5")},
    };
    for (const auto &c : cases) {
        TLineReportCol &column = report.AddColumn();
        column.SetContentsType(c.type);
        column.PrepareFormats();
        c.set(column);
        // The dot in the integer "1.234" separates thousands, so a decimal character of ',' must
        // leave it alone, and the comma of the string "1,5" is plain text. A null QChar replaces
        // nothing: 0.1 stays "0,1".
        EXPECT_EQ(TLineReportTextWriter::ValueText(column, c.formatted, false, c.decimalChar), c.text)
            << c.text.toStdString();
    }
}

TEST(ExportTextCases, FormattedTotalsOnlyAndAnotherDelimiter)
{
    SalesListing sales(sampleSales());
    TLineReport report;
    sales.bind(report, true);
    // With totals only and display formats, 1234 + 2 units print as 1.236 and 1234.5 - 10 as
    // 1.224,50. The grand total adds 0.0001, so it shows four decimals, 1.224,5001, where two
    // would lose the amount.
    report.TotalsOnly = true;
    report.ExportFileSettings().Formated = true;
    // Replaces the tab. It follows every value, empty ones and the last included, so a line of
    // seven columns has seven of them.
    report.ExportFileSettings().Delimiter = u';';
    const QString file = sales.run(report, TLineReportOutput::roExport, QStringLiteral("totales.txt"));
    // Subtotals with their display formats; no detail or heading lines; a
    // delimiter inside a value is written as it is.
    const QStringList expected {
        QStringLiteral("Compañía Española de Prueba, S.L."),
        QStringLiteral("Listado de ventas en €"),
        QString(),
        QStringLiteral("Zona;Cliente;Unidades;Importe\\Total;Fecha;Precio;Pagado;"),
        QStringLiteral("        Norte (2)  ..................................................;;1.236;1.224,50;;;;"),
        QStringLiteral("        Sur (1)  ..................................................;;0;0,0001;;;;"),
        // The blank line after a level below the highest one.
        QStringLiteral("TOTALES (3);;1.236;1.224,5001;;;;"),
        QString(),
    };
    EXPECT_EQ(fileLines(file), expected);
}

TEST(ExportTextCases, ExistingFileIsKeptWhenTheUserSaysNo)
{
    SalesListing sales(sampleSales());
    const QString file = sales.dir.filePath(QStringLiteral("existe.txt"));
    // Each answer starts from the old content, with its own report and message script, so the
    // second pass does not depend on the first.
    for (const auto &[answer, replaced] : {std::pair {mrNo, false}, {mrYes, true}}) {
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("anterior");
        }
        TfwScriptedMessages messages;
        messages.answer(TfwScriptedMessages::result(answer));
        TLineReport report;
        sales.bind(report, false);
        report.ExportFileSettings().WarmRewrite = true;
        bool ended = false;
        report.AfterGenerateEvent = [&](TCustomLineReport &) { ended = true; };
        sales.run(report, TLineReportOutput::roExport, QStringLiteral("existe.txt"));
        ASSERT_EQ(messages.messages.size(), 1);
        EXPECT_EQ(messages.messages.at(0).text, file + QStringLiteral(" ya existe. ¿Desea reemplazarlo?"));
        EXPECT_EQ(fileText(file) != QStringLiteral("anterior"), replaced) << answer;
        EXPECT_TRUE(ended);
    }
}

TEST(ExportTextCases, ScreenReplayMatchesTheDirectExport)
{
    SalesListing sales(sampleSales());
    TLineReport direct;
    sales.bind(direct, true);
    const QString directFile = sales.run(direct, TLineReportOutput::roExport, QStringLiteral("directo.txt"));

    TLineReport screen;
    sales.bind(screen, true);
    // Stands in for the viewer window: it marks the report as being viewed and returns, and Export
    // is then called in that state.
    screen.OnShowViewer = [](TCustomLineReport &r) { r.SetViewing(true); };
    sales.run(screen, TLineReportOutput::roScreen, QStringLiteral("pantalla.txt"));
    const QString replayFile = sales.dir.filePath(QStringLiteral("repeticion.txt"));
    // A name of its own keeps the two files apart, so that the comparison is not of one file with
    // itself.
    screen.ExportFileSettings().SetFileName(replayFile);
    ASSERT_TRUE(screen.Export());
    screen.SetViewing(false);
    // Headings, subtotals and the total in screen order with the same values.
    EXPECT_EQ(fileLines(replayFile), fileLines(directFile));
}

} // namespace
