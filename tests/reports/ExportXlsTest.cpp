/*
 * Exports listings to .xlsx files and reads them back with readWorkbook as JSON, so the checks are
 * on cells, types and layout and not on bytes. Rows are counted from 1 and the cells of a row from
 * 0. The listing tests bind a SalesListing, run it with roXLS and look at the file; the last test
 * checks instead the folder remembered from an export, which goes through the application
 * registry.
 */
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "ExportTestSupport.h"
#include "tests/support/FileMode.h"
#include "tests/support/Workbook.h"
#include "framework/data/fwRegist.h"
#include "framework/forms/core/fwMessages.h"
#include "reports/ReportEngineXLS.h"

using namespace talvo;
using namespace talvo::reports;
using namespace talvo::reports::exporttest;
using namespace talvo::testsupport;

namespace {

TEST(ExportXlsTest, GroupedListingReadsBackWithTypesAndBands)
{
    SalesListing sales(sampleSales());
    TLineReport report;
    sales.bind(report, true);
    const QString file = sales.run(report, TLineReportOutput::roXLS, QStringLiteral("ventas.xlsx"));
    // A listing of business data is its owner's only.
    EXPECT_EQ(fileMode(file), 0600);
    const QJsonObject book = readWorkbook(file);
    const QJsonArray sheets = book.value(QStringLiteral("sheets")).toArray();
    ASSERT_EQ(sheets.size(), 1);
    const QJsonObject sheet = sheets.at(0).toObject();

    // Titles, an empty row, the column titles (double height, bottom border).
    EXPECT_EQ(cellValue(rowCells(sheet, 1), 0).toString(), QStringLiteral("Compañía Española de Prueba, S.L."));
    EXPECT_EQ(cellValue(rowCells(sheet, 2), 0).toString(), QStringLiteral("Listado de ventas en €"));
    EXPECT_TRUE(rowEmpty(sheet, 3));
    const QJsonArray titles = rowCells(sheet, 4);
    // The backslash in the title "Importe\Total", which the text export writes as it is, comes out
    // as a blank here.
    EXPECT_EQ(cellValue(titles, 3).toString(), QStringLiteral("Importe Total"));
    EXPECT_TRUE(titles.at(0).toArray().at(2).toBool()); // bold
    EXPECT_EQ(titles.at(0).toArray().at(3).toString(), QStringLiteral("thin"));
    EXPECT_EQ(sheet.value(QStringLiteral("heights")).toObject().value(QStringLiteral("4")).toDouble(), 30.0);

    // Every band line follows an empty row.
    const struct {
        // Row positions follow from the layout: rows 1 to 4 are headings, 6 opens Norte, 7 and 8
        // are its details, 10 its subtotal, 12 opens Sur, 13 is its detail, 15 its subtotal and 17
        // the total, with an empty row before each band.
        int row;
        QString first;
    } bands[] = {
        {6, QStringLiteral("Norte")},
        {10, QStringLiteral("        Norte (2)  ..................................................")},
        {12, QStringLiteral("Sur")},
        {15, QStringLiteral("        Sur (1)  ..................................................")},
        {17, QStringLiteral("TOTALES (3)")},
    };
    for (const auto &b : bands) {
        EXPECT_TRUE(rowEmpty(sheet, b.row - 1)) << b.row;
        EXPECT_EQ(cellValue(rowCells(sheet, b.row), 0).toString(), b.first) << b.row;
    }

    // Detail values keep their types: numbers numeric, dates dates.
    const QJsonArray detail = rowCells(sheet, 7);
    EXPECT_EQ(cellValue(detail, 1).toString(), QStringLiteral("Muñoz e Hijos"));
    EXPECT_EQ(cellKind(detail, 2), QStringLiteral("number"));
    EXPECT_EQ(cellValue(detail, 2).toDouble(), 1234.0);
    EXPECT_EQ(cellKind(detail, 3), QStringLiteral("number"));
    EXPECT_EQ(cellValue(detail, 3).toDouble(), 1234.5);
    EXPECT_EQ(cellKind(detail, 4), QStringLiteral("date"));
    EXPECT_EQ(cellValue(detail, 4).toString(), QStringLiteral("2026-03-05 00:00"));
    // In a date cell item 2 is the number format, while in the title cells above the same item is
    // the bold flag.
    EXPECT_EQ(detail.at(4).toArray().at(2).toString(), QStringLiteral("dd-mm-yyyy"));
    EXPECT_EQ(cellKind(detail, 5), QStringLiteral("number"));
    EXPECT_EQ(cellValue(detail, 5).toDouble(), 2.5);
    EXPECT_EQ(cellValue(detail, 6).toString(), QStringLiteral("X"));

    // Subtotals are numbers under a thin top border (usTotal).
    const QJsonArray subtotal = rowCells(sheet, 10);
    EXPECT_EQ(cellKind(subtotal, 3), QStringLiteral("number"));
    EXPECT_EQ(cellValue(subtotal, 3).toDouble(), 1224.5);
    EXPECT_EQ(cellValue(subtotal, 2).toDouble(), 1236.0);
    const QJsonArray total = rowCells(sheet, 17);
    // 1224.5001 has no exact binary form, hence the comparison with a tolerance of a few last
    // places; 1224.5 and 1236 above are exact.
    EXPECT_DOUBLE_EQ(cellValue(total, 3).toDouble(), 1224.5001);
    EXPECT_EQ(sheet.value(QStringLiteral("maxRow")).toInt(), 17);
}

TEST(ExportXlsTest, LongListingContinuesOnASecondSheetWithTheTitles)
{
    SalesListing sales({});
    // The running number is both in the name and in the units, so a cell tells which record its
    // row holds. 70000 records are more than one sheet takes.
    for (int i = 0; i < 70000; ++i)
        sales.append({QStringLiteral("Zona"), QStringLiteral("Cliente %1").arg(i + 1), i + 1, QStringLiteral("1.5"),
            QDate(2026, 1, 1), 1.0, false});
    TLineReport report;
    // Without groups there are no band rows: each record takes one row, and its position can be
    // worked out.
    sales.bind(report, false);
    report.Columns(6).SetWidth(0); // not set: the sheet's default, not hidden
    const QString file = sales.run(report, TLineReportOutput::roXLS, QStringLiteral("largo.xlsx"));
    const QJsonObject book = readWorkbook(file, 8);
    const QJsonArray sheets = book.value(QStringLiteral("sheets")).toArray();
    ASSERT_EQ(sheets.size(), 2);
    const QJsonObject first = sheets.at(0).toObject();
    const QJsonObject second = sheets.at(1).toObject();
    EXPECT_TRUE(first.value(QStringLiteral("hiddenColumns")).toArray().isEmpty());
    // The first sheet: two titles, an empty row, the column titles, then
    // rows up to the sheet's limit.
    EXPECT_EQ(first.value(QStringLiteral("maxRow")).toInt(), TLineReportXlsWriter::XlsRowsPerSheet - 1);
    EXPECT_EQ(cellValue(rowCells(first, 5), 1).toString(), QStringLiteral("Cliente 1"));
    // The sheet is filled up to row XlsRowsPerSheet - 1 and four rows are headings, so row r holds
    // record r - 4: record 1 in row 5, record onFirst in the last row.
    const int onFirst = TLineReportXlsWriter::XlsRowsPerSheet - 1 - 4;
    EXPECT_EQ(cellValue(rowCells(first, TLineReportXlsWriter::XlsRowsPerSheet - 1), 2).toDouble(), double(onFirst));
    // The second sheet starts with the column titles, then the titles.
    EXPECT_EQ(cellValue(rowCells(second, 1), 1).toString(), QStringLiteral("Cliente"));
    EXPECT_EQ(cellValue(rowCells(second, 2), 0).toString(), QStringLiteral("Compañía Española de Prueba, S.L."));
    EXPECT_EQ(cellValue(rowCells(second, 3), 0).toString(), QStringLiteral("Listado de ventas en €"));
    EXPECT_TRUE(rowEmpty(second, 4));
    EXPECT_EQ(cellValue(rowCells(second, 5), 2).toDouble(), double(onFirst + 1));
    // No row is lost: the last one is the 70 000th.
    const int lastRow = second.value(QStringLiteral("maxRow")).toInt();
    // Four heading rows, then the records the first sheet left.
    EXPECT_EQ(lastRow, 4 + 70000 - onFirst);
    EXPECT_EQ(cellValue(rowCells(second, lastRow), 1).toString(), QStringLiteral("Cliente 70000"));
}

TEST(ExportXlsTest, ExistingFileIsReplacedOnlyWhenTheUserSaysYes)
{
    SalesListing sales(sampleSales());
    const QString file = sales.dir.filePath(QStringLiteral("existe.xlsx"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("anterior");
    }
    TfwScriptedMessages messages;
    messages.answer(TfwScriptedMessages::result(mrNo));
    TLineReport report;
    sales.bind(report, false);
    report.ExportFileSettings().WarmRewrite = true;
    sales.run(report, TLineReportOutput::roXLS, QStringLiteral("existe.xlsx"));
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages.at(0).text, file + QStringLiteral(" ya existe. ¿Desea reemplazarlo?"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // After a No the old bytes are still there, so the file must not be emptied before the answer
    // is known.
    EXPECT_EQ(f.readAll(), QByteArray("anterior"));
}

TEST(ExportXlsTest, LastExportFolderIsKeptInTheRegistry)
{
    QTemporaryDir dir;
    // The registry is kept in a file of the test's own, so no setting of the user is read or
    // changed.
    TfwApplicationRegistry::SetStorageFile(dir.filePath(QStringLiteral("TALVOSQL.ini")));
    StoreLastExportFolder(QStringLiteral("/datos/exportes/ventas.xlsx"));
    EXPECT_EQ(LastExportFolder(), QStringLiteral("/datos/exportes"));
    EXPECT_EQ(TfwApplicationRegistry(QStringLiteral("\\Software\\TALVO\\TALVOSQL\\Exportar"))
                  .ReadString(QStringLiteral("Carpeta"), QString()),
        QStringLiteral("/datos/exportes"));
    // The storage file is set for the whole class, not for one object; it is put back before dir
    // deletes its folder, or later tests would use a path that is gone.
    TfwApplicationRegistry::SetStorageFile(QString());
}

} // namespace
