// The reception of a chain of shops' point-of-sale files on PostgreSQL: the
// delivery notes of the sales files, the stock-journal returns, the closing
// entries, a failing file undone alone, and where each file goes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "framework/data/fwContext.h"
#include "framework/forms/data/fwMemData.h"
#include "interchange/PosClosingsReception.h"
#include "interchange/PosExportFiles.h"
#include "platform/dataset/core/Field.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/LedgerBuilders.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/PosBuilders.h"
#include "tests/support/QueryRows.h"

namespace talvo::interchange {
namespace {

const QString kSalesHeader = QStringLiteral("Fecha|Caja|Producto|PorcentIVA|Cant|Peso|Importe|ImporteDto");
// Ticket, till and customer come before the date here, so the date is the fourth field and not the
// first as in the other layouts.
const QString kCreditHeader
    = QStringLiteral("Tiquet|Caja|Cliente|Fecha|Producto|Descripcion|PorcentIVA|Cant|Peso|Importe|ImporteDto");
// A returns record carries no amount. The value of the stock movement has to come from the cost of
// the product.
const QString kReturnsHeader = QStringLiteral("Fecha|Producto|Cant");
const QString kClosingHeader
    = QStringLiteral("Fecha|Caja|TotalVentas|TotalEfectivo|TotalTarjetas|TotalCobros|TotalPagos|TotalCreditos");

// Writes Latin-1 text with CRLF after each line, replacing a file of that name; an empty list
// leaves an empty file. The file is closed on return, so the reception can read it at once. The
// ASSERT leaves only this helper: after a failed open the calling test still runs on.
void posWriteFile(const QString &path, const QStringList &lines)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    for (const QString &line : lines)
        file.write(line.toLatin1() + "\r\n");
}

// Subfolders are left out, so Ok and Error never show up when the reception folder is listed. A
// folder that does not exist gives an empty list. The order is case sensitive, with capitals
// before small letters.
QStringList posFileNames(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

TEST(PosExportFileNames, SplitIntoTheirParts)
{
    // A name needs four parts and then a kind that is not empty. Blanks around a part are trimmed,
    // and the kind ends at the next '_' or '.', so "VendesA_copia.txt" gives VendesA. A shop code
    // that is no number still splits and reads as 0.
    const struct Case {
        const char *name;
        bool ok;
        QString first, second, third;
        int shop;
        QString kind;
    } cases[] = {
        {"a_b_c_7_VendesA.txt", true, "a", "b", "c", 7, "VendesA"},
        {"a_b_7_VendesA.txt", false, {}, {}, {}, 0, {}},
        {"", false, {}, {}, {}, 0, {}},
        {"a_b_c_7_", false, {}, {}, {}, 0, {}},
        {" IPV _ 5 _ 2024 _ 12 _ TancamentB.txt", true, "IPV", "5", "2024", 12, "TancamentB"},
        {"a_b_c_7_VendesA_copia.txt", true, "a", "b", "c", 7, "VendesA"},
        {"a_b_c_7_VendesCredit.2024.txt", true, "a", "b", "c", 7, "VendesCredit"},
        {"a_b_c_siete_VendesA.txt", true, "a", "b", "c", 0, "VendesA"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TPosExportFileName parts;
        // No case expects -1, so the check of the code below proves that the call writes it: 0
        // must come out even when the name does not split.
        parts.ShopCode = -1;
        EXPECT_EQ(SplitPosExportFileName(QString::fromLatin1(c.name), parts), c.ok);
        EXPECT_EQ(parts.First, c.first);
        EXPECT_EQ(parts.Second, c.second);
        EXPECT_EQ(parts.Third, c.third);
        EXPECT_EQ(parts.ShopCode, c.shop);
        EXPECT_EQ(parts.Kind, c.kind);
    }
}

// The files of the folder go to the shop of their code by kind; what does
// not split, is of no shop or of another kind stays out; the overview flags
// what each shop has.
TEST(PosExportFiles, EachFileGoesToItsShopAndKind)
{
    QTemporaryDir folder;
    // Empty files will do, as the names decide. ".TXT" counts like ".txt" while ".csv" does not,
    // "09" is shop 9, code 5 belongs to no shop of the list and "Otra" is no known kind.
    for (const char *name :
        {"a_b_c_7_VendesA.txt", "a_b_c_7_VendesB.TXT", "a_b_7_VendesA.txt", "a_b_c_7_Otra.txt", "a_b_c_5_VendesA.txt",
            "a_b_c_7_TancamentA.csv", "x_y_z_9_Traspassos.txt", "x_y_z_9_VendesCredit.txt", "x_y_z_09_Devolucions.txt"})
        posWriteFile(QDir(folder.path()).filePath(QString::fromLatin1(name)), {});
    // A folder with a name that would fit must not be taken for a closing file, so TancamentB of
    // shop 7 has to stay empty.
    QDir(folder.path()).mkdir(QStringLiteral("a_b_c_7_TancamentB.txt"));
    // Built by hand with only the warehouse and the shop code, the two values this test needs, so
    // no database is involved.
    QList<TTienda> shops(2);
    shops[0].AlmacenTPV = QStringLiteral("T07");
    shops[0].CodigoTienda = 7;
    shops[1].AlmacenTPV = QStringLiteral("T09");
    shops[1].CodigoTienda = 9;
    AssignPosExportFiles(shops, folder.path());
    EXPECT_EQ(shops[0].VendesA, QStringList {QStringLiteral("a_b_c_7_VendesA.txt")});
    EXPECT_EQ(shops[0].VendesB, QStringList {QStringLiteral("a_b_c_7_VendesB.TXT")});
    EXPECT_TRUE(shops[0].TancamentA.isEmpty());
    EXPECT_TRUE(shops[0].TancamentB.isEmpty());
    EXPECT_EQ(shops[1].Traspassos, QStringList {QStringLiteral("x_y_z_9_Traspassos.txt")});
    EXPECT_EQ(shops[1].VendesCredit, QStringList {QStringLiteral("x_y_z_9_VendesCredit.txt")});
    EXPECT_EQ(shops[1].Devolucions, QStringList {QStringLiteral("x_y_z_09_Devolucions.txt")});

    // The data set is created with this object as its owner and is not deleted by the test, so the
    // owner has to live until the last use of the pointer.
    QObject owner;
    TfwMemoryDataSet *tiendas = CreateTiendasDataSet(&owner);
    FillTiendasDataSet(*tiendas, shops);
    QStringList rows;
    for (tiendas->First(); !tiendas->Eof(); tiendas->Next()) {
        QStringList cells;
        for (const char *f : {"Tienda", "Ventas", "Cierre", "Devoluciones", "VentasCredito", "Traspasos"})
            cells << tiendas->FieldByName(QLatin1String(f))->AsString();
        rows << cells.join(u'|');
    }
    // Sales A and sales B share the one column Ventas. T07 shows "?" under Cierre because its only
    // closing candidates were a .csv file and a folder.
    EXPECT_EQ(rows, (QStringList {QStringLiteral("T07|Sí|?|?|?|?"), QStringLiteral("T09|?|?|Sí|Sí|Sí")}));
    dataset::Field *credit = tiendas->FieldByName(QStringLiteral("VentasCredito"));
    EXPECT_EQ(credit->DisplayLabel(), QStringLiteral("Ventas Credito"));
    EXPECT_EQ(credit->Alignment(), dataset::Alignment::Center);
    EXPECT_EQ(credit->DisplayWidth(), 9);
}

TEST(PosClosingEntries, SeriesBForTheExemptSeriesAndTwelve)
{
    // The first argument is the series asked about, the second the exempt series. B comes out when
    // the two are equal, as in (3, 3), and for 12 whatever the exempt series is, as in (12, 0);
    // the other pairs here give A.
    EXPECT_EQ(PosClosingEntrySerie(1, 12), QLatin1Char('A'));
    EXPECT_EQ(PosClosingEntrySerie(12, 12), QLatin1Char('B'));
    EXPECT_EQ(PosClosingEntrySerie(3, 3), QLatin1Char('B'));
    EXPECT_EQ(PosClosingEntrySerie(12, 0), QLatin1Char('B'));
    EXPECT_EQ(PosClosingEntrySerie(1, 1), QLatin1Char('B'));
    EXPECT_EQ(PosClosingEntrySerie(0, 3), QLatin1Char('A'));
}

// Each failure is one line added to Error/Error.log, whatever lines its
// message has; the lines there stay.
TEST(PosClosingsLog, OneLineAFailureAppended)
{
    QTemporaryDir folder;
    // The time is handed to the log function, so the whole text of the file can be compared byte
    // by byte. The second failure is 60 seconds later and must read 09:06:07.
    const QDateTime at(QDate(2024, 3, 4), QTime(9, 5, 7));
    // The temporary folder is new and empty, so this first call has to create the Error folder as
    // well as the log.
    AppendClosingImportErrorLog(folder.path(), QStringLiteral("a_b_c_7_VendesA.txt"), 3, QStringLiteral("Uno"), at);
    AppendClosingImportErrorLog(folder.path(), QStringLiteral("a_b_c_7_Devolucions.txt"), 0,
        QStringLiteral("No se encuentra.\nArchivo: x\r\n\r\n(Mensaje Sistema: y)"), at.addSecs(60));
    QFile file(QDir(folder.path()).filePath(QStringLiteral("Error/Error.log")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Each line break in a message becomes one blank, with CRLF counted as a single break: "\n"
    // leaves one blank before "Archivo" and "\r\n\r\n" leaves two before "(Mensaje". The fields
    // are separated by tabs.
    EXPECT_EQ(file.readAll(),
        QByteArray("2024-03-04 09:05:07\ta_b_c_7_VendesA.txt\tLin: 3\tUno\r\n"
                   "2024-03-04 09:06:07\ta_b_c_7_Devolucions.txt\tLin: 0\tNo se encuentra. Archivo: x  "
                   "(Mensaje Sistema: y)\r\n"));
}

// The tests share one database. The master data is written once for the suite, and before each
// test only the documents, the stock journal, the ledger entries and the counters are reset. A
// test that changed a product, a customer or a shop would therefore affect those that run after
// it.
class PosClosingsReceptionTest : public test::DataConnectionTest<PosClosingsReceptionTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("pos_closings"),
            QStringLiteral("INSERT INTO TiposIVA (Empresa, Nombre, IVA, RE) VALUES (1, 'GENERAL', 21, 5.2), "
                           "(1, 'REDUCIDO', 10, 1.4)"));
        // These defaults come back in the expected rows: NAC on the note headers, MERC on their
        // lines. Series 12 is the exempt one, which is why the notes of sales B keep their amounts
        // with VAT.
        test::writeCompany(*s_db,
            {.parameters = {QStringLiteral("GrupoContableNego=NAC"), QStringLiteral("GrupoContableProd=MERC"),
                 QStringLiteral("TipoIVA=GENERAL"), QStringLiteral("SerieIVAExento=12")}});
        // The shop code links the files to the shop, being the fourth part of their names. The
        // warehouse names the shop in the results, the customer receives the notes and the account
        // takes the sales of the closings.
        test::writeShop(*s_db,
            {.customer = 700,
                .name = QStringLiteral("Tienda Centro"),
                .warehouse = QStringLiteral("T07"),
                .shopCode = 7,
                .account = QStringLiteral("43000700")});
        test::writeShop(*s_db,
            {.customer = 900,
                .name = QStringLiteral("Tienda Puerto"),
                .warehouse = QStringLiteral("T09"),
                .shopCode = 9,
                .account = QStringLiteral("43000900")});
        // A warehouse without shop code and a customer of no shop.
        test::writeShop(*s_db,
            {.customer = 800, .name = QStringLiteral("Almacén"), .warehouse = QStringLiteral("ALM"), .shopCode = 0});
        // Customer 55 exists so that a credit ticket can be invoiced to it. Number 999, used by
        // another ticket, is written nowhere and so stands for an unknown customer.
        test::writeCustomer(*s_db, {.code = 55, .name = QStringLiteral("Cliente Crédito")});
        // The last cost values the returns: 1.5 PAN come back as -1.5 x 0.8 = -1.2, and 2 QUESO as
        // -2 x 4.5 = -9.
        test::writeProduct(*s_db,
            {.code = QStringLiteral("PAN"),
                .name = QStringLiteral("Pan"),
                .vatType = QStringLiteral("REDUCIDO"),
                .lastCost = QStringLiteral("0.8")});
        test::writeProduct(*s_db,
            {.code = QStringLiteral("QUESO"), .name = QStringLiteral("Queso"), .lastCost = QStringLiteral("4.5")});
        test::writeFiscalYear(*s_db, {.year = 2024});
        // Both shop accounts and the four accounts that the closings test puts in Parametros have
        // to be among these.
        std::vector<test::FxAccount> accounts;
        for (const char *code :
            {"43000700", "43000900", "57000001", "57000002", "57000010", "57200020", "57000030", "43100040"})
            accounts.push_back({.code = QLatin1String(code), .title = QStringLiteral("Cuenta ") + QLatin1String(code)});
        test::writeAccounts(*s_db, accounts);
    }
    // Also called by hand from a test that loops over cases, so it must bring everything back to
    // the start however often it runs. The lists of statuses, failures and warnings are not part
    // of that.
    void SetUp() override
    {
        test::DataConnectionTest<PosClosingsReceptionTest>::SetUp();
        // The settings are read through m_conn, which belongs to the base class, so the base SetUp
        // has to run before this line.
        ReloadCompanySettings(m_conn.get());
        // Lines are deleted before their headers. The counters are written anew with step 1, so
        // the tests can rely on fixed numbers: the first note of series 2 is B000001 and the first
        // of series 12 is L000001.
        s_db->exec(QStringLiteral(
            "DELETE FROM AlbaranesVentasLin; DELETE FROM AlbaranesVentasCab; DELETE FROM DiarioMovProductosLin; "
            "DELETE FROM DiarioMovProductosCab; DELETE FROM LDGAsientosLin; DELETE FROM LDGAsientosCab; "
            "DELETE FROM Contadores; "
            "INSERT INTO Contadores (Empresa, Codigo, Serie, FechaInicio, UltimoUsado, Incremento, Activo) VALUES "
            "(1, 9, 1, '2024-01-01', 'A000000', 1, 1), (1, 9, 2, '2024-01-01', 'B000000', 1, 1), "
            "(1, 9, 12, '2024-01-01', 'L000000', 1, 1), (1, 13, 1, '2024-01-01', 'A000000', 1, 1)"));
        // Putting a new folder here deletes the former one with its contents, so after a repeated
        // SetUp no Ok folder, Error folder or log is left over.
        m_folder = std::make_unique<QTemporaryDir>();
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the settings first, then what the base class set
        // up.
        ClearCompanySettings();
        test::DataConnectionTest<PosClosingsReceptionTest>::TearDown();
    }

    QString path(const QString &name) const { return m_folder->filePath(name); }
    void write(const QString &name, const QStringList &lines) const { posWriteFile(path(name), lines); }

    // The shops and their files as "Siguiente >" finds them, received.
    void receive(TPosClosingsReception &reception)
    {
        // Sets what the tests have in common. Parametros is not touched, so a test that needs its
        // accounts fills it in before calling this.
        reception.Folder = m_folder->path();
        reception.SerieVentas = 2;
        reception.Centro = QStringLiteral("C1");
        // The callbacks keep a pointer to the fixture, which outlives the receptions because these
        // are local to the test bodies. They only append: a second call in the same test adds to
        // what the first one left.
        reception.OnStatus = [this](const QString &text) { m_status << text; };
        reception.OnFileFailed = [this](const QString &name, const QString &message) {
            m_failed << name + QStringLiteral(": ") + message;
        };
        reception.OnWarning = [this](const QString &warning) { m_warnings << warning; };
        // The shops come from the database with their codes, then the folder listing is spread
        // over them by name. Execute works on these lists and so sees the files present at this
        // moment.
        QList<TTienda> shops = ReadTiendas(*m_conn, 1);
        AssignPosExportFiles(shops, m_folder->path());
        reception.Execute(shops);
    }
    // Gives one text per row with the cells joined by '|', which lets a test take a generated
    // number off the front with section().
    static QStringList rows(const QString &sql) { return testsupport::QueryRows(s_db->connection(), sql); }
    // Shortens each result to its kind, the shop's warehouse (held in NombreCliente) and the day,
    // as in "Albaran T07 09". Numbers are left out, so a test of the order has to give its files
    // different days.
    static QStringList types(const TPosClosingsReception &reception)
    {
        QStringList out;
        for (const TPosGeneratedDocument &row : reception.Resultado)
            out << row.TipoDoc + u' ' + row.NombreCliente + u' ' + row.Fecha.toString(QStringLiteral("dd"));
        return out;
    }

    std::unique_ptr<QTemporaryDir> m_folder;
    // Google Test builds a new fixture object for each test, so these lists start empty there;
    // within a test they grow until it clears them.
    QStringList m_status;
    QStringList m_failed;
    QStringList m_warnings;
};

// A sales file of two days: a note a day for the shop's customer, the lines
// numbered on across the notes, prices without VAT, a weighed article in
// kilos; a record of product "0" and no amount and a blank line are skipped.
TEST_F(PosClosingsReceptionTest, SalesFileMakesANotePerDayWithItsLinesNumberedOn)
{
    const QString name = QStringLiteral("IPV_1_x_7_VendesA.txt");
    write(name,
        {kSalesHeader, QStringLiteral("04/03/2024|1|PAN|10|2|0|2.20|0"), QStringLiteral("04/03/2024|1|0|0|0|0|0|0"),
            QString(), QStringLiteral("4/3/24|1|QUESO|21|1|1500|12.10|0"),
            QStringLiteral("05/03/2024|2|PAN|10|3|0|3.30|0")});
    TPosClosingsReception reception(*m_conn, TfwContext {.Company = 1});
    receive(reception);
    // A failing file does not stop Execute but is reported through the callback. Asserting here
    // shows its message instead of a row of puzzling differences below.
    ASSERT_TRUE(m_failed.isEmpty()) << m_failed.join(u'\n').toStdString();

    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Serie, Estado, to_char(Fecha, 'YYYY-MM-DD'), VenCliente, "
                                  "FraCliente, Almacen, Centro, GrupoContable, VenNombre, RegimenIVA "
                                  "FROM AlbaranesVentasCab ORDER BY Numero")),
        (QStringList {QStringLiteral("B000001|2|1|2024-03-04|700|700|T07|C1|NAC|Tienda Centro|0"),
            QStringLiteral("B000002|2|1|2024-03-05|700|700|T07|C1|NAC|Tienda Centro|0")}));
    // PAN: 2.20 with 10% VAT is 2 net, 1 for each of the 2 units. QUESO: 12.10 with 21% is 10 net;
    // 1500 grams are 1.5 Kg, so the price is 10 / 1.5 = 6.6667, or 12.10 / 1.5 = 8.0667 with VAT,
    // while Unidades stays at 1.
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Linea, Producto, TipoIVA, Unidades, Cantidad, CantAFacturar, "
                                  "coalesce(UnidadMedida, ''), IVA, Importe, PrecioVenta, PrecioVentaConIVA, "
                                  "CantPorEnvase, Almacen, GrupoContable, LibreEntero1, LibreNumerico1 "
                                  "FROM AlbaranesVentasLin ORDER BY Linea")),
        (QStringList {QStringLiteral("B000001|10000|PAN|REDUCIDO|2|2|2||10|2|1|1.1|0|T07|MERC|0|0"),
            QStringLiteral("B000001|20000|QUESO|GENERAL|1|1.5|1.5|Kg|21|10|6.6667|8.0667|0|T07|MERC|0|0"),
            QStringLiteral("B000002|30000|PAN|REDUCIDO|3|3|3||10|3|1|1.1|0|T07|MERC|0|0")}));
    // A valid date with an invalid QTime gives midnight in QDateTime, so the results have to carry
    // the bare day.
    EXPECT_EQ(reception.Resultado,
        (QList<TPosGeneratedDocument> {{QStringLiteral("Albaran"), QStringLiteral("B000001"),
                                           QDateTime(QDate(2024, 3, 4), QTime()), QStringLiteral("T07")},
            {QStringLiteral("Albaran"), QStringLiteral("B000002"), QDateTime(QDate(2024, 3, 5), QTime()),
                QStringLiteral("T07")}}));
    // The file is announced first without a line number. value(0) gives an empty text if there was
    // no status, so the check fails without reading outside the list.
    EXPECT_EQ(m_status.value(0), QStringLiteral("Importando Fichero: ") + name + QStringLiteral("..."));
    EXPECT_TRUE(m_status.contains(QStringLiteral("Importando Fichero: ") + name + QStringLiteral(". Linea: 2")));
    EXPECT_TRUE(m_status.contains(QStringLiteral("Importando Fichero: ") + name + QStringLiteral(". Linea: 6")));
    EXPECT_FALSE(QFile::exists(path(name)));
    EXPECT_EQ(posFileNames(path(QStringLiteral("Ok"))).size(), 1);
}

// Sales on credit: a note per ticket with "Ticket #" and its number; the
// invoice customer is the record's when it is one of ours, else the shop's,
// never an earlier ticket's. Sales B go to series 12, which as the exempt
// series keeps the amounts as they come.
TEST_F(PosClosingsReceptionTest, CreditFileMakesANotePerTicketAndSalesBKeepTheirAmounts)
{
    // Ticket 101 has two records and must become one note. Tickets 102 and 103 follow a ticket
    // with a valid customer, which would show up in FraCliente if it were carried over.
    write(QStringLiteral("a_b_c_7_VendesCredit.txt"),
        {kCreditHeader, QStringLiteral("101|1|55|04/03/2024|PAN|Pan|10|1|0|1.10|0"),
            QStringLiteral("101|1|55|04/03/2024|QUESO|Queso|21|1|0|2.42|0"),
            QStringLiteral("102|1|0|04/03/2024|PAN|Pan|10|1|0|1.10|0"),
            QStringLiteral("103|1|999|04/03/2024|PAN|Pan|10|2|0|2.20|0")});
    write(QStringLiteral("a_b_c_7_VendesB.txt"), {kSalesHeader, QStringLiteral("04/03/2024|1|PAN|10|2|0|2.20|0")});
    TPosClosingsReception reception(*m_conn, TfwContext {.Company = 1});
    receive(reception);
    ASSERT_TRUE(m_failed.isEmpty()) << m_failed.join(u'\n').toStdString();

    // LibreTexto1 keeps the customer number as the record has it, even 0 and 999, while FraCliente
    // falls back to 700. VenCliente is the shop in every case; the name follows the invoice
    // customer.
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Serie, coalesce(SuReferencia, ''), VenCliente, FraCliente, "
                                  "LibreTexto1, VenNombre, RegimenIVA FROM AlbaranesVentasCab ORDER BY Numero")),
        (QStringList {QStringLiteral("B000001|2|Ticket #101|700|55|55|Cliente Crédito|0"),
            QStringLiteral("B000002|2|Ticket #102|700|700|0|Tienda Centro|0"),
            QStringLiteral("B000003|2|Ticket #103|700|700|999|Tienda Centro|0"),
            QStringLiteral("L000001|12||700|700||Tienda Centro|2")}));
    // LibreEntero1 holds the ticket and LibreNumerico1 the customer of the record. Line numbers
    // run on across the tickets of a file and begin at 10000 again in the next file. In series 12
    // the 2.20 is not reduced: 2.2 for 2 units is 1.1 each.
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Linea, LibreEntero1, LibreNumerico1, Importe, PrecioVenta "
                                  "FROM AlbaranesVentasLin ORDER BY Numero, Linea")),
        (QStringList {QStringLiteral("B000001|10000|101|55|1|1"), QStringLiteral("B000001|20000|101|55|2|2"),
            QStringLiteral("B000002|30000|102|0|1|1"), QStringLiteral("B000003|40000|103|999|2|1"),
            QStringLiteral("L000001|10000|0|0|2.2|1.1")}));
    // Sales B come before the sales on credit.
    EXPECT_EQ(types(reception),
        (QStringList {QStringLiteral("Albaran T07 04"), QStringLiteral("Albaran T07 04"),
            QStringLiteral("Albaran T07 04"), QStringLiteral("Albaran T07 04")}));
    // The four summaries above are equal, all being of the same day, so the number of the first
    // result is what shows that sales B were received first.
    EXPECT_EQ(reception.Resultado.value(0).NumPedido, QStringLiteral("L000001"));
}

// Returns: an exit of the returned quantity (so an entry) per date in
// journal 0, at the product's cost.
TEST_F(PosClosingsReceptionTest, ReturnsBecomeStockJournalEntriesPerDate)
{
    write(QStringLiteral("a_b_c_7_Devolucions.txt"),
        {kReturnsHeader, QStringLiteral("04/03/2024|QUESO|2"), QStringLiteral("04/03/2024|PAN|1.5"),
            QStringLiteral("05/03/2024|QUESO|1")});
    TPosClosingsReception reception(*m_conn, TfwContext {.Company = 1});
    receive(reception);
    ASSERT_TRUE(m_failed.isEmpty()) << m_failed.join(u'\n').toStdString();

    // The numbers of these entries are not fixed by the test; they are read first and then used to
    // build the expected lines and results.
    const QStringList entries = rows(QStringLiteral("SELECT Numero, CodDiario, to_char(Fecha, 'YYYY-MM-DD'), "
                                                    "Motivo, Centro FROM DiarioMovProductosCab ORDER BY Numero"));
    ASSERT_EQ(entries.size(), 2);
    const QString first = entries.at(0).section(u'|', 0, 0);
    const QString second = entries.at(1).section(u'|', 0, 0);
    EXPECT_EQ(entries.at(0).section(u'|', 1), QStringLiteral("0|2024-03-04|Devol. T07|C1"));
    EXPECT_EQ(entries.at(1).section(u'|', 1), QStringLiteral("0|2024-03-05|Devol. T07|C1"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Linea, Tipo, Producto, Descripcion, Almacen, Cantidad, Unidades, "
                                  "Precio, Importe FROM DiarioMovProductosLin ORDER BY Linea")),
        (QStringList {first + QStringLiteral("|10000|1|QUESO|Queso|T07|-2|-2|4.5|-9"),
            first + QStringLiteral("|20000|1|PAN|Pan|T07|-1.5|-1.5|0.8|-1.2"),
            second + QStringLiteral("|30000|1|QUESO|Queso|T07|-1|-1|4.5|-4.5")}));
    EXPECT_EQ(reception.Resultado,
        (QList<TPosGeneratedDocument> {
            {QStringLiteral("Devol."), first, QDateTime(QDate(2024, 3, 4), QTime()), QStringLiteral("T07")},
            {QStringLiteral("Devol."), second, QDateTime(QDate(2024, 3, 5), QTime()), QStringLiteral("T07")}}));
}

// A closing a record: an entry whose lines are the totals that are not 0,
// the sales on the shop's account, named after the weekday; a closing of
// nothing writes no entry and lists nothing.
TEST_F(PosClosingsReceptionTest, ClosingsBecomeEntriesOfTheirTotals)
{
    // The second record has amounts that differ beyond the cents: 200.004 and 199.996 both round
    // to 200.00, so the two sides of its entry agree.
    write(QStringLiteral("a_b_c_7_TancamentA.txt"),
        {kClosingHeader, QStringLiteral("04/03/2024|1|1000|600|300|50|100|50"),
            QStringLiteral("05/03/2024|1|200.004|199.996|0|0|0|0"), QStringLiteral("06/03/2024|1|0|0|0|0|0|0")});
    TPosClosingsReception reception(*m_conn, TfwContext {.Company = 1});
    reception.Parametros = {.CuentaCaja = QStringLiteral("57000010"),
        .CuentaTarjetaCredito = QStringLiteral("57200020"),
        .CuentaPagos = QStringLiteral("57000030"),
        .CuentaCredito = QStringLiteral("43100040")};
    receive(reception);
    ASSERT_TRUE(m_failed.isEmpty()) << m_failed.join(u'\n').toStdString();

    const QStringList numbers = test::journalEntryNumbers(*s_db);
    ASSERT_EQ(numbers.size(), 2);
    // The sales are on the H side and cash, cards and payments on the D side, while the account of
    // the credits gets 50 on each. Both sides add up to the same: 600 + 300 + 100 + 50 = 1050
    // against 1000 + 50 = 1050.
    EXPECT_EQ(test::journalEntryLines(*s_db, 2024, numbers.at(0).toInt()),
        (QStringList {QStringLiteral("10000|43000700|H|1000.00"), QStringLiteral("20000|57000010|D|600.00"),
            QStringLiteral("30000|57200020|D|300.00"), QStringLiteral("40000|57000030|D|100.00"),
            QStringLiteral("50000|43100040|D|50.00"), QStringLiteral("60000|43100040|H|50.00")}));
    EXPECT_EQ(test::journalEntryLines(*s_db, 2024, numbers.at(1).toInt()),
        (QStringList {QStringLiteral("10000|43000700|H|200.00"), QStringLiteral("20000|57000010|D|200.00")}));
    // DISTINCT leaves one row per entry only if all its lines share the same text and document. 4
    // March 2024 was a Monday, hence "lunes".
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT Numero, Concepto, Documento FROM LDGAsientosLin ORDER BY Numero")),
        (QStringList {numbers.at(0) + QStringLiteral("|lunes|T07"), numbers.at(1) + QStringLiteral("|martes|T07")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Estado, to_char(Fecha, 'YYYY-MM-DD') FROM LDGAsientosCab "
                                  "ORDER BY Numero")),
        (QStringList {
            numbers.at(0) + QStringLiteral("|0|2024-03-04"), numbers.at(1) + QStringLiteral("|0|2024-03-05")}));
    EXPECT_EQ(reception.Resultado,
        (QList<TPosGeneratedDocument> {
            {QStringLiteral("Asiento"), numbers.at(0), QDateTime(QDate(2024, 3, 4), QTime()), QStringLiteral("T07")},
            {QStringLiteral("Asiento"), numbers.at(1), QDateTime(QDate(2024, 3, 5), QTime()), QStringLiteral("T07")}}));
}

// A file that fails is undone whole, numbers included, logged with its line
// in Error/Error.log and moved to Error; the other files go on.
TEST_F(PosClosingsReceptionTest, AFailingFileIsUndoneLoggedAndMovedAlone)
{
    const struct Case {
        const char *name;
        QString record;
        int line;
        QString message; // empty: any
    } cases[] = {
        {"a product we do not have", QStringLiteral("04/03/2024|1|NOEXISTE|10|1|0|1.10|0"), 4, QString()},
        {"a date that does not read", QStringLiteral("31/02/2024|1|PAN|10|1|0|1.10|0"), 4,
            QStringLiteral("'31/02/2024' no es una fecha válida")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The framework calls SetUp once per test, not per case. Without this call the second case
        // would find the documents, counters, archive and log of the first.
        SetUp();
        m_failed.clear();
        const QString sales = QStringLiteral("a_b_c_7_VendesA.txt");
        write(sales, {kSalesHeader, QStringLiteral("04/03/2024|1|PAN|10|1|0|1.10|0"), QString(), c.record});
        // A correct file of a later kind: its single stock line and its single result show that
        // the reception went on after the failure.
        write(QStringLiteral("a_b_c_7_Devolucions.txt"), {kReturnsHeader, QStringLiteral("04/03/2024|PAN|1")});
        TPosClosingsReception reception(*m_conn, TfwContext {.Company = 1});
        receive(reception);

        ASSERT_EQ(m_failed.size(), 1);
        EXPECT_TRUE(m_failed.at(0).startsWith(sales + QStringLiteral(": ")));
        // The 2 skips the ": " that the callback in receive() puts between the file name and the
        // message.
        const QString message = m_failed.at(0).mid(sales.size() + 2);
        EXPECT_FALSE(message.isEmpty());
        if (!c.message.isEmpty()) {
            EXPECT_EQ(message, c.message);
        }
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM AlbaranesVentasCab")), QStringList {QStringLiteral("0")});
        EXPECT_EQ(
            rows(QStringLiteral("SELECT COUNT(*) FROM DiarioMovProductosLin")), QStringList {QStringLiteral("1")});
        EXPECT_EQ(types(reception), QStringList {QStringLiteral("Devol. T07 04")});

        QFile file(path(QStringLiteral("Error/Error.log")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromLatin1(file.readAll());
        EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
        const QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 1);
        // The log takes the time from the clock, so only its form is checked, and the rest of the
        // line is compared exactly. That comparison needs a message without line breaks, as the
        // log turns them into blanks.
        const QRegularExpression shape(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\t"));
        EXPECT_TRUE(shape.match(lines.at(0)).hasMatch()) << lines.at(0).toStdString();
        EXPECT_EQ(lines.at(0).section(u'\t', 1),
            sales + QStringLiteral("\tLin: ") + QString::number(c.line) + u'\t' + message);

        const QStringList errors = posFileNames(path(QStringLiteral("Error")));
        // The log and the moved file. "Error.log" sorts first because of its capital, which leaves
        // the sales file at index 1; only the start of its name is checked, since archived files
        // get names of their own.
        ASSERT_EQ(errors.size(), 2);
        EXPECT_TRUE(errors.at(1).startsWith(QStringLiteral("a_b_c_7_VendesA")));
        EXPECT_EQ(posFileNames(path(QStringLiteral("Ok"))).size(), 1);
        EXPECT_TRUE(posFileNames(m_folder->path()).isEmpty());

        // The number the failed note took is given again.
        write(sales, {kSalesHeader, QStringLiteral("04/03/2024|1|PAN|10|1|0|1.10|0")});
        TPosClosingsReception again(*m_conn, TfwContext {.Company = 1});
        receive(again);
        // Had the counter kept the step taken by the undone note, this one would be B000002.
        EXPECT_EQ(
            rows(QStringLiteral("SELECT Numero FROM AlbaranesVentasCab")), QStringList {QStringLiteral("B000001")});
    }
}

// Every shop in warehouse order, each its kinds in order: sales A, sales B,
// on credit, returns, closings A and B. Transfers and names of no shop stay
// in the folder; the rest is archived under names of their own, so an
// earlier archive of the same name is kept and a second run finds nothing.
TEST_F(PosClosingsReceptionTest, ShopsAndKindsInOrderThenNothingLeftToReceive)
{
    // The days run against the order expected, from the 9th for sales A of T07 down to the 4th for
    // T09, and the files are not written in that order either. A reception sorted by date or by
    // creation would give another list.
    const QString sale = QStringLiteral("04/03/2024|1|PAN|10|1|0|1.10|0");
    const QString closing = QStringLiteral("05/03/2024|1|10|10|0|0|0|0");
    write(QStringLiteral("a_b_c_9_VendesA.txt"), {kSalesHeader, sale});
    write(QStringLiteral("a_b_c_7_TancamentB.txt"), {kClosingHeader, closing});
    write(QStringLiteral("a_b_c_7_TancamentA.txt"), {kClosingHeader, closing});
    write(QStringLiteral("a_b_c_7_Devolucions.txt"), {kReturnsHeader, QStringLiteral("06/03/2024|PAN|1")});
    write(QStringLiteral("a_b_c_7_VendesCredit.txt"),
        {kCreditHeader, QStringLiteral("101|1|55|07/03/2024|PAN|Pan|10|1|0|1.10|0")});
    write(QStringLiteral("a_b_c_7_VendesB.txt"), {kSalesHeader, QStringLiteral("08/03/2024|1|PAN|10|1|0|1.10|0")});
    write(QStringLiteral("a_b_c_7_VendesA.txt"), {kSalesHeader, QStringLiteral("09/03/2024|1|PAN|10|1|0|1.10|0")});
    write(QStringLiteral("a_b_c_7_Traspassos.txt"), {QStringLiteral("Producto|Fecha|Cant|TiendaDestino")});
    write(QStringLiteral("a_b_7_VendesA.txt"), {kSalesHeader, sale});
    write(QStringLiteral("a_b_c_8_VendesA.txt"), {kSalesHeader, sale});
    // Opening a file for writing does not create its folder, so Ok has to exist before the earlier
    // archive is put there.
    QDir(m_folder->path()).mkdir(QStringLiteral("Ok"));
    write(QStringLiteral("Ok/a_b_c_7_VendesA.txt"), {QStringLiteral("anterior")});

    TPosClosingsReception reception(*m_conn, TfwContext {.Company = 1});
    receive(reception);
    ASSERT_TRUE(m_failed.isEmpty()) << m_failed.join(u'\n').toStdString();
    // The three files that stay behind count neither as failures nor as warnings.
    EXPECT_TRUE(m_warnings.isEmpty());
    EXPECT_EQ(types(reception),
        (QStringList {QStringLiteral("Albaran T07 09"), QStringLiteral("Albaran T07 08"),
            QStringLiteral("Albaran T07 07"), QStringLiteral("Devol. T07 06"), QStringLiteral("Asiento T07 05"),
            QStringLiteral("Asiento T07 05"), QStringLiteral("Albaran T09 04")}));
    // The file of shop 8 and the one whose name does not split hold this same sale of the 4th, so
    // a single row proves that neither was received.
    EXPECT_EQ(rows(QStringLiteral("SELECT VenCliente, Almacen FROM AlbaranesVentasCab WHERE Fecha = '2024-03-04'")),
        QStringList {QStringLiteral("900|T09")});

    EXPECT_EQ(posFileNames(m_folder->path()),
        (QStringList {QStringLiteral("a_b_7_VendesA.txt"), QStringLiteral("a_b_c_7_Traspassos.txt"),
            QStringLiteral("a_b_c_8_VendesA.txt")}));
    const QStringList archived = posFileNames(path(QStringLiteral("Ok")));
    // Seven files were received and the earlier archive makes eight; one overwritten file would
    // leave seven.
    EXPECT_EQ(archived.size(), 8);
    QFile earlier(path(QStringLiteral("Ok/a_b_c_7_VendesA.txt")));
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), QByteArray("anterior\r\n"));

    // Does again what receive() does before Execute, so empty lists here mean that a second run
    // would have nothing to receive.
    QList<TTienda> shops = ReadTiendas(*m_conn, 1);
    AssignPosExportFiles(shops, m_folder->path());
    // The warehouse ALM has shop code 0 and is not among the shops. The ASSERT also guards the
    // at() calls below, which need two entries.
    ASSERT_EQ(shops.size(), 2);
    for (const TTienda &shop : shops) {
        SCOPED_TRACE(shop.AlmacenTPV.toStdString());
        // Transfers are missing from this list on purpose: the reception does not take them, so
        // their file is still assigned to the shop and is checked after the loop.
        for (const QStringList *files :
            {&shop.VendesA, &shop.VendesB, &shop.VendesCredit, &shop.TancamentA, &shop.TancamentB, &shop.Devolucions})
            EXPECT_TRUE(files->isEmpty());
    }
    EXPECT_EQ(shops.at(0).Traspassos, QStringList {QStringLiteral("a_b_c_7_Traspassos.txt")});
    EXPECT_EQ(shops.at(0).CuentaContable, QStringLiteral("43000700"));
    // Codigo is the customer of the shop, not its shop code 9; T09 comes second by warehouse
    // order.
    EXPECT_EQ(shops.at(1).Codigo, 900);
}

} // namespace
} // namespace talvo::interchange
