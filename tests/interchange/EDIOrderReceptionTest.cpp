// The reception of EDI orders into sales orders: the orders and lines made,
// the matching of the buyer's codes and its incidences, the cancellations
// and where the files go afterwards.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <utility>

#include <gtest/gtest.h>

#include "framework/forms/core/fwProcessUnit.h"
#include "interchange/EDIOrderReception.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/QueryRows.h"

namespace talvo::interchange {
namespace {

using FxEDIOrderFields = std::initializer_list<std::pair<int, QString>>;

// A fixed-width record: each text placed at its first column (from 1).
QString ediOrderRecord(int width, FxEDIOrderFields fields)
{
    // Starts from a row of blanks and overwrites. replace() takes out as many characters as it
    // puts in, so the record keeps its width as long as each text ends within it. An empty text
    // changes nothing and leaves the field blank.
    QString line(width, u' ');
    for (const auto &[pos, text] : fields)
        line.replace(pos - 1, text.size(), text);
    return line;
}

// cabped: key, kind, number, order date, delivery dates, EAN_Emisor,
// EDI_Pide, EAN_AQuienSeFacturaIV, department, EAN_ReceptorMercancia, total,
// EAN_DestinoMensajeMR.
struct FxEDIOrder {
    // The defaults match customer 1, central C1 and point PO1, so a test sets only the fields it
    // is about. The key ties the order to its lines and observations; the number is the buyer's
    // own reference, and two orders may share it.
    QString key = QStringLiteral("00000001");
    QString kind = QStringLiteral("220");
    QString number = QStringLiteral("PED-1");
    QString date = QStringLiteral("20240310");
    // Empty by default, which leaves the three delivery dates blank in the record.
    QString delivery1, delivery2, delivery3;
    QString emisor = QStringLiteral("8400000000055");
    QString pide = QStringLiteral("8400000000024");
    QString factura;
    QString departamento = QStringLiteral("D01");
    QString receptor = QStringLiteral("8400000000031");
    // Fifteen digits with three decimals implied: 80.000.
    QString total = QStringLiteral("000000000080000");
    QString destino = QStringLiteral("8400000000017");
};

QString ediCabped(const FxEDIOrder &o)
{
    // The width ends with the last field: 13 digits from column 968 reach column 980.
    return ediOrderRecord(980,
        {{1, o.key}, {9, o.kind}, {15, o.number}, {30, o.date}, {42, o.delivery1}, {54, o.delivery2}, {66, o.delivery3},
            {147, o.emisor}, {164, o.pide}, {181, o.factura}, {198, o.departamento}, {215, o.receptor}, {757, o.total},
            {968, o.destino}});
}

// linped: key, EAN, buyer's code, description, quantity, free quantity, amount (3 decimals implied).
QString ediLinped(const QString &key, const QString &ean, const QString &quantity, const QString &free,
    const QString &amount, const QString &description = QStringLiteral("ARTICULO"))
{
    // The buyer's code is made from the last three digits of the EAN, so 8412345678905 gives
    // REF-905, which the stored lines are later compared with. The quantities and the amount are
    // 15 digits with three decimals, so 000000000005000 is 5.
    return ediOrderRecord(391,
        {{1, key}, {14, ean}, {47, QStringLiteral("REF-") + ean.right(3)}, {152, description}, {257, quantity},
            {275, free}, {377, amount}});
}

QString ediObsped(const QString &key, const QString &text)
{
    // The text has 366 columns, from 17 to 382. A longer one would lengthen the record.
    return ediOrderRecord(382, {{1, key}, {17, text}});
}

void writeEDIOrderLines(const QString &path, const QStringList &lines)
{
    // Replaces the file if it exists. An empty list still creates it with no content, which is how
    // the flag file is made. A failed ASSERT returns from this function only, not from the calling
    // test.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One byte a character, so an accented letter in a text does not shift the columns after it.
    // UTF-8 would take two bytes for the "ñ" of "mañana".
    QStringEncoder ansi("windows-1252");
    for (const QString &line : lines)
        file.write(QByteArray(ansi.encode(line)) + "\r\n");
}

// Customer 1 buys with EDI code ...024 and receives at ...031; customer 2
// orders through its ship-to address "T2" (EDI_Pide ...099) and has a second
// address "R2" received at ...088. P001 sells at 10 by its bar code; P002
// at 10 a unit, sold by the box of 12 whose EAN is ...912. One purchasing
// central C1 and one operational point PO1.
const char *const kEDIOrderReceptionFixture
    = "INSERT INTO TiposIVA (Empresa, Nombre, IVA, RE) VALUES (1, 'GENERAL', 21, 5.2);"
      "INSERT INTO CentralesCompra (Empresa, Codigo, Descripcion, EAN) VALUES (1, 'C1', 'Central', '8400000000055');"
      "INSERT INTO PuntosOperacionales (Empresa, Codigo, Descripcion, EAN) VALUES (1, 'PO1', 'Punto', '8400000000017');"
      "INSERT INTO ProductosUnidadesMed (Empresa, Producto, UnidadMedida, Cantidad, CantPorEnvase, EAN)"
      " VALUES (1, 'P002', 'CAJA', 12, 12, '8412345678912');";

// The masters are written once for the suite, while the sales documents, the counters and the
// company are renewed for each test. A test delivers files into its own folder, calls receive()
// and then reads the incidences, the tables and the folders.
class EDIOrderReceptionTest : public test::DataConnectionTest<EDIOrderReceptionTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("interchange_orders"), QString::fromUtf8(kEDIOrderReceptionFixture));
        for (int code : {1, 2}) {
            test::FxMasterCustomer customer;
            customer.code = code;
            customer.name = QStringLiteral("Cliente %1").arg(code);
            test::writeCustomer(*s_db, customer);
        }
        // Customer 1 has its codes on the customer itself and customer 2 only on its addresses,
        // one code on each. The matching cases rest on this split. The statement has to follow
        // writeCustomer, which creates the rows it updates.
        s_db->exec(QStringLiteral(
            "UPDATE Clientes SET EDI_Pide = '8400000000024', EDI_Recibe = '8400000000031' WHERE Codigo = 1;"
            "INSERT INTO ClientesDirEnvio (Empresa, Cliente, Codigo, Nombre, EDI_Pide, EDI_Recibe) VALUES"
            " (1, 2, 'T2', 'Tienda 2', '8400000000099', NULL), (1, 2, 'R2', 'Recepción 2', NULL, '8400000000088')"));
        for (const char *code : {"P001", "P002"}) {
            test::FxProduct product;
            product.code = QString::fromLatin1(code);
            product.name = QStringLiteral("Producto ") + product.code;
            product.salesPrice = QStringLiteral("10");
            test::writeProduct(*s_db, product);
        }
        // P001 is the only product with a bar code of its own. P002 can be found just by the EAN
        // of its box, so its quantity has to be turned from boxes into units.
        s_db->exec(QStringLiteral("UPDATE Productos SET CodBarras = '8412345678905' WHERE Codigo = 'P001'"));
    }

    void SetUp() override
    {
        test::DataConnectionTest<EDIOrderReceptionTest>::SetUp();
        // Emptying the counters makes the order numbers start again at A000001, which the tests
        // expect. Points other than PO1 are removed because one matching case adds PO2, and a
        // second point would stop the only one from standing in for an unknown code.
        s_db->exec(QStringLiteral("DELETE FROM DocumentosVentasLin; DELETE FROM DocumentosVentasCab; "
                                  "DELETE FROM Contadores; DELETE FROM PuntosOperacionales WHERE Codigo <> 'PO1'"));
        // These values come back in the stored orders: CENTRAL as the warehouse, NEGO as the
        // accounting group of the header, PROD as that of a line without product, and GENERAL as
        // its VAT type. FmtMoneda shapes the amounts in the incidence about totals.
        test::writeCompany(*s_db,
            {.parameters = {"AlmacenCentral=CENTRAL", "GrupoContableNego=NEGO", "GrupoContableProd=PROD",
                 "TipoIVA=GENERAL", "FmtMoneda=#,##0.00"}});
        // Has to come after writeCompany, or the settings would not hold the parameters just
        // written.
        ReloadCompanySettings(m_conn.get());
        ASSERT_TRUE(m_folder.isValid());
    }

    // Writes the three order files and the flag into the folder.
    void deliver(const QStringList &orders, const QStringList &lines, const QStringList &observations = {})
    {
        // The observations may be left out, but their file is still written, empty. The flag comes
        // last, as the mark that the others are complete.
        writeEDIOrderLines(m_folder.filePath(QStringLiteral("cabped.txt")), orders);
        writeEDIOrderLines(m_folder.filePath(QStringLiteral("linped.txt")), lines);
        writeEDIOrderLines(m_folder.filePath(QStringLiteral("obsped.txt")), observations);
        writeEDIOrderLines(m_folder.filePath(QStringLiteral("Entrada.flg")), {});
    }

    // Lists the folder at the moment of the call, so the files must be delivered before. True
    // means the orders were kept, even if there were incidences; false means the reception was
    // cancelled.
    bool receive()
    {
        // Held in the fixture because the incidences and the result are read from it after
        // Execute. TIENDA becomes the Centro of the orders.
        m_reception = std::make_unique<TEDIOrderReception>(*m_conn, SessionContext(), QStringLiteral("TIENDA"));
        m_reception->Folder = m_folder.path();
        // A fixed clock, so that FechaCreado can be compared to the second.
        m_reception->Now = [] { return QDateTime(QDate(2024, 3, 11), QTime(9, 30)); };
        return m_reception->Execute(EDIOrderFiles(m_folder.path()));
    }

    // The texts in the order they were reported. Needs an earlier receive(), since m_reception is
    // null until then.
    QStringList incidences() const
    {
        QStringList out;
        for (int i = 0; i < m_reception->Incidences.Count(); ++i)
            out << m_reception->Incidences.Items(i)->Text;
        return out;
    }

    QStringList rows(const QString &sql) { return testsupport::QueryRows(s_db->connection(), sql); }
    // File names only, sorted, in the delivery folder or one below it. A subfolder that does not
    // exist gives an empty list, the same as an empty one.
    QStringList entries(const QString &subfolder = {})
    {
        return QDir(m_folder.filePath(subfolder)).entryList(QDir::Files, QDir::Name);
    }

    QTemporaryDir m_folder;
    std::unique_ptr<TEDIOrderReception> m_reception;
};

// Two orders that are kept in spite of three incidences. The first brings an early delivery date,
// free units and a product sold by the box; the second repeats the first one's reference, has a
// line with an unknown EAN and gives a total that does not add up.
TEST_F(EDIOrderReceptionTest, MakesOneOrderPerEDIOrderWithItsLinesAndFilesThemInOk)
{
    FxEDIOrder urgent;
    // Kind 224 leads to the urgent text in the comment of the order, and 220 to the normal one.
    urgent.kind = QStringLiteral("224");
    urgent.delivery1 = QStringLiteral("20240305");
    urgent.delivery3 = QStringLiteral("20240320");
    // 680.000 is the sum of the two lines, 80 + 600, so this order gives no incidence about its
    // total.
    urgent.total = QStringLiteral("000000000680000");
    FxEDIOrder repeated;
    // A key of its own makes it a separate order although its number is also PED-1. That earns the
    // duplicate warning, but the order is still made as A000002.
    repeated.key = QStringLiteral("00000002");
    repeated.delivery2 = QStringLiteral("20240312");
    // 10.000 against a single line of 12.500, which gives the incidence with both totals.
    repeated.total = QStringLiteral("000000000010000");
    // Traced to the stored lines: 10 units with 2 free leave 8 to invoice, and 8 x 10 = 80. 5
    // boxes of 12 are 60 units, and 60 x 10 = 600. The unknown EAN keeps the file's description
    // and its amount 12.5 for 1 unit, which gives the price 12.5.
    deliver({ediCabped(urgent), ediCabped(repeated)},
        {// 10 by the product's bar code, 2 of them free; 5 boxes of 12.
            ediLinped(QStringLiteral("00000001"), QStringLiteral("8412345678905"), QStringLiteral("000000000010000"),
                QStringLiteral("000000000002000"), QStringLiteral("000000000080000")),
            ediLinped(QStringLiteral("00000001"), QStringLiteral("8412345678912"), QStringLiteral("000000000005000"),
                QStringLiteral("000000000000000"), QStringLiteral("000000000600000")),
            ediLinped(QStringLiteral("00000002"), QStringLiteral("8400000000000"), QStringLiteral("000000000001000"),
                QStringLiteral("000000000000000"), QStringLiteral("000000000012500"), QStringLiteral("SIN CODIGO"))},
        {ediObsped(QStringLiteral("00000002"), QStringLiteral("Entregar por la mañana"))});
    // An earlier reception's archive of the same name stays.
    QDir(m_folder.path()).mkdir(QStringLiteral("Ok"));
    writeEDIOrderLines(m_folder.filePath(QStringLiteral("Ok/cabped.txt")), {QStringLiteral("anterior")});

    ASSERT_TRUE(receive()) << incidences().join(u'\n').toStdString();

    // A QDateTime made from a valid date and a null time stands at midnight, which is how the
    // delivery dates are returned. The first order takes 20 March, its third date, and the second
    // 12 March, its second.
    EXPECT_EQ(m_reception->Resultado,
        (QList<TEDIReceivedOrder> {
            {"Pedido", "A000001", "Cliente 1", QDateTime(QDate(2024, 3, 20), QTime())},
            {"Pedido", "A000002", "Cliente 1", QDateTime(QDate(2024, 3, 12), QTime())},
        }));
    // The list is compared whole and in order. The second order raises all three, so the first one
    // must pass without an incidence.
    EXPECT_EQ(incidences(),
        (QStringList {
            "Pedido Duplicado. El pedido: A000001 tiene el la misma referencia: PED-1",
            "No Existe ningun producto con el codigo EAN: 8400000000000",
            "La suma del Pedido: PED-1 no coincide con el total del fichero EDI. Total Pedido EDI = 10,00; "
            "Importe Total Pedido TALVO = 12,50",
        }));
    // Delivery 2024-03-05 comes before the order date, the empty one is none.
    EXPECT_EQ(rows(QStringLiteral(
                  "SELECT Numero || '|' || TipoDoc || '|' || VenCliente || '|' || SuReferencia || '|' || Fecha::date"
                  " || '|' || FechaEntrega::date || '|' || COALESCE(FechaTopeEntrega::date::text, '-') || '|' ||"
                  " Centro || '|' || Almacen || '|' || GrupoContable || '|' || CentralCompras || '|' ||"
                  " PuntoOperacional || '|' || Departamento || '|' || FechaCreado || '|' || Comentario"
                  " FROM DocumentosVentasCab ORDER BY Numero")),
        (QStringList {
            "A000001|2|1|PED-1|2024-03-10|2024-03-20|2024-03-20|TIENDA|CENTRAL|NEGO|C1|PO1|D01|2024-03-11 09:30:00|"
            "224 - EDI - Pedido  U R G E N T E",
            "A000002|2|1|PED-1|2024-03-10|2024-03-12|-|TIENDA|CENTRAL|NEGO|C1|PO1|D01|2024-03-11 09:30:00|"
            "Entregar por la mañana220 - EDI - Pedido  Normal",
        }));
    // The product's name, bar code and accounting group replace the file's;
    // then Unidades, Cantidad, CantAFacturar, the price and the amount.
    EXPECT_EQ(
        rows(QStringLiteral(
            "SELECT Numero || '|' || Linea || '|' || COALESCE(Producto, '-') || '|' || Descripcion || '|' ||"
            " COALESCE(CodEAN, '-') || '|' || CodigoClienteProducto || '|' || GrupoContable || '|' || Almacen || '|' ||"
            " TipoIVA || '|' || IVA || '|' || Envases || '|' || Unidades || '|' || Cantidad || '|' ||"
            " UnidadesAEnviar || '|' || CantAEnviar || '|' || CantAFacturar || '|' || CantPorEnvase || '|' ||"
            " PrecioVenta || '|' || Importe || '|' || FechaEntrega::date FROM DocumentosVentasLin"
            " ORDER BY Numero, Linea")),
        (QStringList {
            "A000001|10000|P001|Producto P001|8412345678905|REF-905|MERC|CENTRAL|GENERAL|21.0000|1|10.0000|10.0000|"
            "10.0000|10.0000|8.0000|0|10.0000|80.0000|2024-03-20",
            "A000001|20000|P002|Producto P002|-|REF-912|MERC|CENTRAL|GENERAL|21.0000|1|5.0000|60.0000|"
            "5.0000|60.0000|60.0000|0|10.0000|600.0000|2024-03-20",
            "A000002|10000|-|SIN CODIGO|8400000000000|REF-000|PROD|CENTRAL|GENERAL|21.0000|1|1.0000|1.0000|"
            "1.0000|1.0000|1.0000|0|12.5000|12.5000|2024-03-12",
        }));

    EXPECT_TRUE(entries().isEmpty());
    const QStringList archived = entries(QStringLiteral("Ok"));
    // The four files of this delivery and the earlier cabped.txt.
    ASSERT_EQ(archived.size(), 5) << archived.join(u' ').toStdString();
    EXPECT_TRUE(archived.contains(QStringLiteral("cabped.txt")));
    // An archived file gets eight digits, a dash and nine digits between its name and its
    // extension, so it cannot replace an older one. The digits depend on the moment of the move,
    // so only their shape is checked.
    for (const char *prefix : {"cabped_", "linped_", "obsped_", "Entrada_"})
        EXPECT_EQ(
            archived.filter(QRegularExpression(u'^' + QString::fromLatin1(prefix) + QStringLiteral("\\d{8}-\\d{9}\\.")))
                .size(),
            1)
            << prefix;
    EXPECT_TRUE(entries(QStringLiteral("Error")).isEmpty());
}

// One order a case, its codes changed as the case says.
struct FxEDIOrderMatchingCase {
    const char *name;
    // Applied to an order with the default, fully matched codes, before it is written.
    std::function<void(FxEDIOrder &)> change;
    // SQL run after the set-up and before the reception. An empty text means none.
    const char *setupSql;
    // The full list expected, in order; empty when all codes match.
    QStringList incidences;
    // Parts left empty are codes that found no match, or an order without a ship-to address.
    QString header; // VenCliente|EnvCodigo|CentralCompras|PuntoOperacional
};

// Inherits the fixture's set-up, so each case starts without sales orders and with PO1 as the only
// point.
class EDIOrderMatchingTest : public EDIOrderReceptionTest,
                             public ::testing::WithParamInterface<FxEDIOrderMatchingCase> { };

TEST_P(EDIOrderMatchingTest, MatchesTheBuyersCodesOrSaysWhatItMissed)
{
    const FxEDIOrderMatchingCase &c = GetParam();
    FxEDIOrder order;
    // The orders of these cases have no lines, so their sum is 0. Any other total would add an
    // incidence of its own to the list compared.
    order.total = QStringLiteral("000000000000000");
    c.change(order);
    if (*c.setupSql)
        s_db->exec(QString::fromUtf8(c.setupSql));
    deliver({ediCabped(order)}, {});
    // A central, a point or a receiver that is not found is reported but does not cancel. Only the
    // customer is indispensable, as the next test shows.
    ASSERT_TRUE(receive()) << incidences().join(u'\n').toStdString();
    EXPECT_EQ(incidences(), c.incidences);
    EXPECT_EQ(rows(QStringLiteral("SELECT VenCliente || '|' || COALESCE(EnvCodigo, '') || '|' ||"
                                  " COALESCE(CentralCompras, '') || '|' || COALESCE(PuntoOperacional, '')"
                                  " FROM DocumentosVentasCab")),
        QStringList {c.header});
}

// The cases go through the central (by the sender, then by the invoicee), the operational point,
// and the customer with its ship-to address. In each of them one step departs from the full match,
// so the other parts of the header must stay as they were.
INSTANTIATE_TEST_SUITE_P(Cases, EDIOrderMatchingTest,
    ::testing::Values(FxEDIOrderMatchingCase {"MatchedOnBothCodes", [](FxEDIOrder &) {}, "", {}, "1||C1|PO1"},
        FxEDIOrderMatchingCase {"CentralByTheInvoicee",
            [](FxEDIOrder &o) {
                // With no sender, the central is looked up by the invoicee's code.
                o.emisor.clear();
                o.factura = QStringLiteral("8400000000055");
            },
            "", {}, "1||C1|PO1"},
        FxEDIOrderMatchingCase {"UnknownSender", [](FxEDIOrder &o) { o.emisor = QStringLiteral("8400000000666"); }, "",
            {"No han ninguna Central de Compra con la clave EAN_Emisor: 8400000000666"}, "1|||PO1"},
        FxEDIOrderMatchingCase {"UnknownInvoicee",
            [](FxEDIOrder &o) {
                // The lookup goes by the invoicee again, and the incidence names that field
                // instead of the sender's.
                o.emisor.clear();
                o.factura = QStringLiteral("8400000000666");
            },
            "", {"No han ninguna Central de Compra con la clave EAN_AQuienSeFacturaIV: 8400000000666"}, "1|||PO1"},
        FxEDIOrderMatchingCase {"NoCentralAtAll", [](FxEDIOrder &o) { o.emisor.clear(); }, "",
            {"Error no hay central de Compra"}, "1|||PO1"},
        FxEDIOrderMatchingCase {"TheOnlyPointStandsIn",
            [](FxEDIOrder &o) { o.destino = QStringLiteral("8400000000666"); }, "",
            {"No existe ningun Punto Operacional con la clave EAN_DestinoMensajeMR: \"8400000000666\". Se le asigna "
             "el Punto Operacional de PO1"},
            "1||C1|PO1"},
        FxEDIOrderMatchingCase {"NoPointAmongTwo", [](FxEDIOrder &o) { o.destino = QStringLiteral("8400000000666"); },
            "INSERT INTO PuntosOperacionales (Empresa, Codigo, EAN) VALUES (1, 'PO2', '8400000000770')",
            {"No existe ningun Punto Operacional con la clave EAN_DestinoMensajeMR: \"8400000000666\""}, "1||C1|"},
        // Matched on its buyer code alone, with no address for that receiver.
        FxEDIOrderMatchingCase {"CustomerWithoutThatReceiver",
            [](FxEDIOrder &o) { o.receptor = QStringLiteral("8400000000666"); }, "",
            {"ERROR: El Cliente: 1 no tiene ninguna dirección de envio con la clave EAN_ReceptorMercancia: "
             "8400000000666"},
            "1||C1|PO1"},
        FxEDIOrderMatchingCase {"CustomerByItsShipToAddress",
            [](FxEDIOrder &o) {
                // No customer has this buyer code itself; the address T2 does, and leads to
                // customer 2. T2 has no EDI_Recibe, yet it is the address chosen when the receiver
                // equals its buyer code.
                o.pide = QStringLiteral("8400000000099");
                o.receptor = QStringLiteral("8400000000099");
            },
            "", {}, "2|T2|C1|PO1"},
        FxEDIOrderMatchingCase {"ReceiverChoosesTheAddress",
            [](FxEDIOrder &o) {
                // The buyer code still finds customer 2 through T2, but the receiver belongs to
                // R2, so the goods go to R2.
                o.pide = QStringLiteral("8400000000099");
                o.receptor = QStringLiteral("8400000000088");
            },
            "", {}, "2|R2|C1|PO1"}),
    [](const ::testing::TestParamInfo<FxEDIOrderMatchingCase> &info) { return std::string(info.param.name); });

// The first order is valid and comes before the faulty one, so the test shows that a cancellation
// undoes work already done and does not just skip the order that failed.
TEST_F(EDIOrderReceptionTest, AnUnknownCustomerCancelsTheWholeReceptionAndFilesGoToError)
{
    FxEDIOrder known;
    FxEDIOrder unknown;
    unknown.key = QStringLiteral("00000002");
    unknown.number = QStringLiteral("PED-2");
    unknown.pide = QStringLiteral("8400000000666");
    deliver({ediCabped(known), ediCabped(unknown)},
        {ediLinped(QStringLiteral("00000001"), QStringLiteral("8412345678905"), QStringLiteral("000000000008000"),
            QStringLiteral("000000000000000"), QStringLiteral("000000000080000"))});

    EXPECT_FALSE(receive());
    const QStringList texts = incidences();
    // The first and last texts are compared. The one between them is only counted.
    ASSERT_EQ(texts.size(), 3) << texts.join(u'\n').toStdString();
    EXPECT_EQ(texts.first(), QStringLiteral("No han ningun cliente con la clave EDI_Pide: 8400000000666"));
    EXPECT_EQ(texts.last(), QStringLiteral("Importación Cancelada"));
    EXPECT_TRUE(m_reception->Resultado.isEmpty()) << "the first order was undone with the rest";
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM DocumentosVentasCab")), QStringList {"0"});
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM DocumentosVentasLin")), QStringList {"0"});
    // The set-up emptied the counters, so a row here could only come from this reception.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Contadores")), QStringList {"0"})
        << "the order number went back with the rollback";
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_EQ(entries(QStringLiteral("Ok")), QStringList());
    // The three order files and the flag. They leave the delivery folder even when the reception
    // fails, so the same files are not found there again.
    EXPECT_EQ(entries(QStringLiteral("Error")).size(), 4);
}

// The flag alone is enough for Execute to start. The missing header file then cancels the
// reception, with one incidence naming it and one for the cancellation.
TEST_F(EDIOrderReceptionTest, OnlyTheFlagCancelsForWantOfTheOrderFile)
{
    writeEDIOrderLines(m_folder.filePath(QStringLiteral("Entrada.flg")), {});
    EXPECT_FALSE(receive());
    ASSERT_EQ(incidences().size(), 2);
    EXPECT_TRUE(incidences().first().contains(QStringLiteral("cabped.txt")));
    EXPECT_EQ(incidences().last(), QStringLiteral("Importación Cancelada"));
    const QStringList archived = entries(QStringLiteral("Error"));
    // Only files that were there are moved: the flag, under a stamped name.
    ASSERT_EQ(archived.size(), 1);
    EXPECT_TRUE(archived.first().startsWith(QStringLiteral("Entrada_")));
}

TEST_F(EDIOrderReceptionTest, AnImpossibleDateCancels)
{
    FxEDIOrder order;
    // Eight zeros are not a blank field. They fail to convert and cancel everything, whereas a
    // blank delivery date is simply taken as none.
    order.date = QStringLiteral("00000000");
    deliver({ediCabped(order)}, {});
    EXPECT_FALSE(receive());
    EXPECT_EQ(incidences().last(), QStringLiteral("Importación Cancelada"));
    EXPECT_EQ(entries(QStringLiteral("Error")).size(), 4);
}

TEST(EDIOrderFiles, ListsTheOrderFilesByKindAndStopsWithoutThemOrTheFlag)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The names mix upper and lower case and use another extension: both are accepted as long as
    // the name before the dot fits. otro.txt fits no kind and is left out.
    for (const char *name : {"ENTRADA.FLG", "obsped.txt", "LINPED.TXT", "cabped.bak", "CabPed.txt", "otro.txt"})
        writeEDIOrderLines(folder.filePath(QString::fromLatin1(name)), {});
    // A folder whose name fits must not be listed as a file.
    QDir(folder.path()).mkdir(QStringLiteral("cabped.dir"));
    // The order is by kind: headers, lines, observations and then the flag, whatever order the
    // files were created in.
    EXPECT_EQ(EDIOrderFiles(folder.path()),
        (QStringList {"CabPed.txt", "cabped.bak", "LINPED.TXT", "obsped.txt", "ENTRADA.FLG"}));
    // An empty text means that the reception may start.
    EXPECT_EQ(EDIOrderReceptionStop(EDIOrderFiles(folder.path())), QString());
    // With no files at all the message is that no orders are pending. The missing flag is named
    // only when there are files without it.
    EXPECT_EQ(EDIOrderReceptionStop({}), QStringLiteral("No hay Pedidos Pendientes de Recibir"));
    EXPECT_EQ(EDIOrderReceptionStop({"cabped.txt", "linped.txt"}),
        QStringLiteral("Falta el fichero \"Entrada.flg\". Este archivo sirve para confirmar que el envio desde EDI "
                       "ha finalizado. "));
}

TEST(EDIGeneratedDocuments, EachKindOpensItsCardWithItsKey)
{
    struct Case {
        const char *tipoDoc;
        const char *className;
        // A list when the card is opened by two values, such as 2 and the number for an order, and
        // a plain number for the others. 2 is also the TipoDoc that received orders are stored
        // with.
        QVariant key;
    };
    // The last two kinds have no card: they give an empty class name and a null key, not an error.
    for (const Case &c : {Case {"Pedido", "TkvVE202", QVariantList {2, "A-7"}}, Case {"Albaran", "TkvVE302", "A-7"},
             Case {"Devol.", "TkvPR310", QVariantList {0, "A-7"}}, Case {"Traspaso", "TkvPR335", "A-7"},
             Case {"Cobro", "", QVariant()}, Case {"Presupuesto", "", QVariant()}}) {
        const TEDIDocumentCard card = EDIGeneratedDocumentCard(QString::fromLatin1(c.tipoDoc), QStringLiteral("A-7"));
        EXPECT_EQ(card.ClassName, QString::fromLatin1(c.className)) << c.tipoDoc;
        EXPECT_EQ(card.Key, c.key) << c.tipoDoc;
    }
}

// A failed move is reported as a text and raises nothing, and the file stays where it was.
TEST(EDIOrderFiles, AFileThatCannotBeMovedStaysWithItsWarning)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    writeEDIOrderLines(folder.filePath(QStringLiteral("cabped.txt")), {QStringLiteral("x")});
    // "Ok" taken by a file: there is no folder to move into.
    writeEDIOrderLines(folder.filePath(QStringLiteral("Ok")), {});
    // The warning gives both full paths with the separators of the platform, so the expected text
    // is built through toNativeSeparators too.
    EXPECT_EQ(ArchiveReceivedFiles(folder.path(), {"cabped.txt"}, QStringLiteral("Ok")),
        QStringList {QStringLiteral("No se ha podido mover el archivo: ")
            + QDir::toNativeSeparators(folder.filePath(QStringLiteral("cabped.txt")))
            + QStringLiteral(" a la carpeta: ") + QDir::toNativeSeparators(folder.filePath(QStringLiteral("Ok")))});
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("cabped.txt"))));
}

} // namespace
} // namespace talvo::interchange
