/*
 * Exports the grouped sample listing as text and compares the file byte for byte with the expected
 * text encoded in windows-1252. Raw bytes are read, not decoded lines, so line ends, the delimiter
 * after the last value and the encoding of each letter all count.
 */
#include <QFile>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include "ExportTestSupport.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/util/fwTxtFil.h"
#include "reports/ReportEngineExport.h"

using namespace talvo;
using namespace talvo::reports;
using namespace talvo::reports::exporttest;

namespace {

// A file that cannot be opened gives no bytes, which fails the comparison.
QByteArray fileBytes(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray ansi(const QString &text)
{
    return QStringEncoder("windows-1252").encode(text);
}

TEST(ExportTextTest, GroupedListingByteForByte)
{
    SalesListing sales(sampleSales());
    TLineReport report;
    sales.bind(report, true);
    const QString file = sales.run(report, TLineReportOutput::roExport, QStringLiteral("ventas.txt"));

    // Every value followed by the tab, CR LF, windows-1252; amounts raw with
    // a comma, integers with their display format, dates without time.
    const QString expected = QStringLiteral(
        "Compañía Española de Prueba, S.L.\r\n"
        "Listado de ventas en €\r\n"
        "\r\n"
        "Zona\tCliente\tUnidades\tImporte\\Total\tFecha\tPrecio\tPagado\t\r\n"
        "Norte\t\t\t\t\t\t\t\r\n"
        "Norte\tMuñoz e Hijos\t1.234\t1234,5\t05-03-2026\t2,5\tX\t\r\n"
        "Norte\tPeña\t2\t-10\t06-03-2026\t0,125\t \t\r\n"
        "        Norte (2)  ..................................................\t\t1.236\t1224,5\t\t\t\t\r\n"
        "Sur\t\t\t\t\t\t\t\r\n"
        "Sur\tIbáñez; S.A.\t0\t0,0001\t31-12-2026\t1E20\tX\t\r\n"
        "        Sur (1)  ..................................................\t\t0\t0,0001\t\t\t\t\r\n"
        "TOTALES (3)\t\t1.236\t1224,5001\t\t\t\t\r\n");
    const QByteArray actual = fileBytes(file);
    EXPECT_EQ(actual, ansi(expected)) << actual.toStdString();
    // The two characters outside ASCII that matter most, as single bytes.
    EXPECT_TRUE(actual.contains("Compa\xF1\xED"));
    // In windows-1252 the euro sign is the byte 80 hex, a place where Latin-1 has a control
    // character, and the CR LF straight after it shows that one byte was written.
    EXPECT_TRUE(actual.contains("en \x80\r\n"));
}

} // namespace
