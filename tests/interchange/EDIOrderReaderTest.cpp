/*
 * Reads EDI order files from disk through TEDIOrdersCab and checks each value that comes out.
 * ReadOrder takes a folder and an order's position from 0, fills the header, and gathers the lines
 * and observations that share its key. It returns false past the last order, while a file it
 * cannot read or an impossible date raises an exception. One object is used for successive orders,
 * so Clear has to come between them, or values of the previous order could remain.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "framework/util/fwTxtFil.h"
#include "interchange/dmEDI.h"
#include "tests/support/CurrencyLiteral.h"
#include "platform/core/Convert.h"

namespace talvo {
namespace {

using testsupport::C;

// CabPed.TXT, LINPED.txt and ObsPed.Txt: two orders, the second keyed "77" and six blanks, with a
// line keyed "770" that belongs to neither.
QString ordersFolder()
{
    // The sample files are found through TALVO_SOURCE_DIR. Without that variable the path starts
    // at /tests and the reads fail.
    return qEnvironmentVariable("TALVO_SOURCE_DIR") + QStringLiteral("/tests/interchange/data/orders");
}

TEST(EDIOrderReader, ReadsEachOrderWithItsLinesAndObservations)
{
    TEDIOrdersCab order;
    ASSERT_TRUE(order.ReadOrder(ordersFolder(), 0));
    EXPECT_EQ(order.Clave, QStringLiteral("00000001"));
    EXPECT_EQ(order.TipoPedido, QStringLiteral("220"));
    EXPECT_EQ(order.Reservado12, QStringLiteral("9"));
    EXPECT_EQ(order.NumPedido, QStringLiteral("PED-2024-01"));
    EXPECT_EQ(order.FechaPedido, QDate(2024, 3, 10));
    EXPECT_EQ(order.FechaEntrega1, QDate(2024, 3, 5));
    // A blank date field gives an invalid QDate and no error, unlike the zeros tried in the next
    // test.
    EXPECT_FALSE(order.FechaEntrega2.isValid());
    EXPECT_EQ(order.FechaEntrega3, QDate(2024, 3, 20));
    EXPECT_EQ(order.Reservado81, QStringLiteral("EUR"));
    EXPECT_EQ(order.EAN_Emisor, QStringLiteral("8400000000055"));
    EXPECT_EQ(order.EDI_Pide, QStringLiteral("8400000000024"));
    EXPECT_EQ(order.EAN_AQuienSeFacturaIV, QStringLiteral("8400000000048"));
    EXPECT_EQ(order.Departamento, QStringLiteral("D01"));
    EXPECT_EQ(order.EAN_ReceptorMercancia, QStringLiteral("8400000000031"));
    EXPECT_EQ(order.Reservado249, QStringLiteral("RES249"));
    EXPECT_EQ(order.Reservado359, QStringLiteral("359"));
    EXPECT_EQ(order.Reservado517, QStringLiteral("517"));
    EXPECT_EQ(order.TotalPedido, C("1234.5"));
    EXPECT_EQ(order.Reservado951, QStringLiteral("RES951"));
    EXPECT_EQ(order.EAN_DestinoMensajeMR, QStringLiteral("8400000000017"));
    // The long observation is cut at column 382.
    const QString longText = QStringLiteral("Observación larga ").repeated(30).left(366).trimmed();
    // The text of an observation starts at column 17, so 382 - 17 + 1 = 366 characters of the long
    // one remain. The two observations of the order are joined by a line break.
    EXPECT_EQ(order.Observaciones, QStringLiteral("Entregar por la mañana\r\n") + longText);

    ASSERT_EQ(order.Count(), 2);
    const TEDIOrdersLin &oil = order.Items(0);
    EXPECT_EQ(oil.Clave, QStringLiteral("00000001"));
    EXPECT_EQ(oil.EAN, QStringLiteral("8412345678905"));
    EXPECT_EQ(oil.CodigoClienteProducto, QStringLiteral("CLI-1"));
    EXPECT_EQ(oil.Reservado82, QStringLiteral("RES82"));
    EXPECT_EQ(oil.Descripcion, QStringLiteral("ACEITE DE OLIVA AÑEJO"));
    EXPECT_EQ(oil.Cantidad, C("10"));
    EXPECT_EQ(oil.CantidadGratuita, C("2"));
    EXPECT_EQ(oil.Reservado290, QStringLiteral("RES290"));
    EXPECT_EQ(oil.Importe, C("1234.5"));
    EXPECT_EQ(order.Items(1).EAN, QStringLiteral("8412345678929"));
    EXPECT_EQ(order.Items(1).Descripcion, QStringLiteral("SOLO SEGUNDA"));

    // The caller clears before each order; the key keeps its blanks.
    order.Clear();
    ASSERT_TRUE(order.ReadOrder(ordersFolder(), 1));
    EXPECT_EQ(order.Clave, QStringLiteral("77      "));
    EXPECT_EQ(order.TipoPedido, QStringLiteral("224"));
    EXPECT_EQ(order.NumPedido, QStringLiteral("PED-77"));
    EXPECT_FALSE(order.FechaEntrega1.isValid());
    EXPECT_EQ(order.EAN_Emisor, QString());
    EXPECT_EQ(order.TotalPedido, C("10"));
    EXPECT_EQ(order.Observaciones, QStringLiteral("Pedido urgente"));
    // Only the line whose whole eight-character key matches is taken. A comparison by prefix or by
    // trimmed key could let the line keyed "770" in.
    ASSERT_EQ(order.Count(), 1);
    EXPECT_EQ(order.Items(0).EAN, QStringLiteral("8412345678912"));
    EXPECT_EQ(order.Items(0).Descripcion, QStringLiteral("VINAGRE DE JEREZ"));
    EXPECT_EQ(order.Items(0).Cantidad, C("5"));
    EXPECT_EQ(order.Items(0).CantidadGratuita, C("0"));

    order.Clear();
    // Position 2 is past the last order: the result is false, not an exception, and no line is
    // gathered.
    EXPECT_FALSE(order.ReadOrder(ordersFolder(), 2));
    EXPECT_EQ(order.Count(), 0);
}

TEST(EDIOrderReader, FilesThatCannotBeReadAndImpossibleDatesRaise)
{
    // Replaces the whole file at each call. A failed ASSERT leaves only this lambda, so the test
    // itself would go on.
    const auto write = [](const QString &path, const QByteArray &bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    TEDIOrdersCab order;
    // Only the flag came: no cabped.txt.
    write(folder.filePath(QStringLiteral("Entrada.flg")), QByteArray());
    // A missing header file raises instead of returning false, so it cannot be taken for the end
    // of the orders.
    EXPECT_THROW(order.ReadOrder(folder.path(), 0), EfwTextFileError);

    write(
        folder.filePath(QStringLiteral("cabped.txt")), QByteArrayLiteral("00000001220   PED-1          20240310\r\n"));
    write(folder.filePath(QStringLiteral("obsped.txt")), QByteArray());
    // The header and observation files are now there, so the missing lines file is what raises.
    EXPECT_THROW(order.ReadOrder(folder.path(), 0), EfwTextFileError);

    write(folder.filePath(QStringLiteral("linped.txt")), QByteArray());
    // An empty lines file is enough: an order may have no lines.
    EXPECT_TRUE(order.ReadOrder(folder.path(), 0));
    write(
        folder.filePath(QStringLiteral("cabped.txt")), QByteArrayLiteral("00000001220   PED-1          00000000\r\n"));
    // The date at column 30 is now eight zeros, which is filled in but is no date, so the
    // conversion fails.
    EXPECT_THROW(order.ReadOrder(folder.path(), 0), ConvertError);
}

} // namespace
} // namespace talvo
