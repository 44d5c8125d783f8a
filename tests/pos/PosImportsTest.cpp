// The receptions of outside files on PostgreSQL: the shops' special orders,
// the handhelds' delivery notes and the handheld system's documents and
// collections; where each file goes, what a failure leaves and that no file
// or sale is ever taken twice.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "framework/data/fwContext.h"
#include "framework/data/fwExceptions.h"
#include "framework/forms/data/fwMemData.h"
#include "platform/dataset/core/Field.h"
#include "pos/HandheldNotesImport.h"
#include "pos/HandheldReceive.h"
#include "pos/SpecialOrdersImport.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/LedgerBuilders.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/PosBuilders.h"
#include "tests/support/QueryRows.h"
#include "tests/support/TreasuryBuilders.h"

namespace talvo::pos {
namespace {

// Writes small input files to a temporary folder, runs one of the receptions over them and
// compares the stored rows, the folders and the reported incidences with literal texts. The first
// tests need only functions and files; the rest share a fixture whose database is opened once,
// while documents, counters and the record of imported files are reset before each test, so that
// numbers such as A000001 are exact. The fixture's three receive methods configure a run and copy
// its outcome into the same members, which a test must read before it runs another.
const QString kOrdersTitle = QStringLiteral("Tiquet|Producto|Cant|Peso|Comentarios|Fecha|FechaAServir");
// The literals below follow these columns by position. In "2, 30, 10/03/2026, empty, 1, 0, 0,5, 1,
// 3" the amount is 0,5, the collected mark is 1 and the device is 3. The files of the device
// folders carry no title line.
const QString kNotesTitle
    = QStringLiteral("Numero\tCliente\tFecha\tComentario\tValorado\tEstado\tImporte\tCobrado\tPDA");
const QString kLinesTitle = QStringLiteral("Numero\tLinea\tProducto\tDescripcion\tCant\tPrecio\tDto1\tDto2\tImp\tIVA");

// Creates the missing folders of the path and replaces a file of the same name. Text goes out as
// Latin-1 with CRLF line ends, and an empty list gives an empty file, which is enough where only
// names count.
void writeLines(const QString &path, const QStringList &lines)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A failed ASSERT leaves just this helper; the calling test records the failure and goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    for (const QString &line : lines)
        file.write(line.toLatin1() + "\r\n");
}

// Lists files only, sorted by name, so the Ok and Error subfolders never show up among the files
// left in a folder. A folder that does not exist gives an empty list.
QStringList fileNames(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// A CABECERAS.CSV line: 55 fields, the read ones set.
QString gesHeader(int id, const char *kind, bool quote, int numDoc, int customer, const QString &reference,
    const QString &collected = QStringLiteral("0"), const QString &shipTo = {})
{
    // Positions count from 0, and those not set below hold "0". Some are emptied on purpose,
    // because an empty field and a "0" are different input to the reader.
    QStringList f(55, QStringLiteral("0"));
    f[0] = QString::number(id);
    f[1] = QLatin1String(kind);
    f[2] = quote ? QStringLiteral("1") : QStringLiteral("0");
    f[3] = QString();
    f[4] = QString::number(numDoc);
    f[5] = QStringLiteral("10/03/2026");
    f[7] = QString::number(customer);
    f[9] = reference;
    f[16] = QStringLiteral("V1");
    f[18] = QString();
    f[50] = collected;
    // The memo holds a semicolon inside quotes. A plain split at each semicolon would cut it in
    // two and push the last field from 54 to 55; the stored comment is expected whole and without
    // the quotes.
    f[52] = QStringLiteral("\"nota; del PDA\"");
    f[54] = shipTo;
    return f.join(u';');
}

// A Lineas.csv line: 18 fields.
QString gesLine(int id, const QString &product, const QString &description, const QString &quantity,
    const QString &price, const QString &discount = QStringLiteral("0"), const QString &memo = {})
{
    QStringList f(18, QStringLiteral("0"));
    // This id ties the line to the header with the same id in CABECERAS.CSV; it is not the
    // document number, which the header has in field 4.
    f[0] = QString::number(id);
    f[2] = product;
    f[3] = description;
    f[4] = quantity;
    f[5] = price;
    f[6] = QString();
    f[9] = discount;
    f[15] = QString();
    f[16] = QString();
    f[17] = memo;
    return f.join(u';');
}

TEST(HandheldNotesRules, SplitQuantitiesPercentsAndReferences)
{
    // Index 1 is the split share in whole units and index 0 is what remains, so the two parts add
    // up to the quantity. For 2.5 at 50 % the share of 1.25 becomes 1 and the rest is 1.5; for 1
    // at 30 % the share of 0.3 becomes 0 and the whole unit stays.
    const struct {
        const char *cant;
        double percent;
        int index;
        const char *expected;
    } cases[] = {
        {"10", 30, 0, "7"},
        {"10", 30, 1, "3"},
        {"1", 30, 0, "1"},
        {"1", 30, 1, "0"},
        {"5", 100, 1, "5"},
        {"5", 100, 0, "0"},
        {"5", 0, 0, "5"},
        {"2.5", 50, 1, "1"},
        {"2.5", 50, 0, "1.5"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.cant) + " " + std::to_string(c.percent) + " " + std::to_string(c.index));
        EXPECT_EQ(HandheldSplitQuantity(Currency::parse(QLatin1String(c.cant)), c.percent, c.index),
            Currency::parse(QLatin1String(c.expected)));
    }
    // A percentage outside 0 to 100 counts as 0, that is, no split, rather than being brought to
    // the nearest limit.
    EXPECT_EQ(HandheldSplitPercent(150), 0);
    EXPECT_EQ(HandheldSplitPercent(-5), 0);
    EXPECT_EQ(HandheldSplitPercent(30), 30);
    EXPECT_EQ(HandheldSaleReference(3, 17), QStringLiteral("TPV 3.17"));
    // Only the low 16 bits of the device number count: 65539 is 65536 + 3, so the reference shows
    // 3.
    EXPECT_EQ(HandheldSaleReference(65539, 1), QStringLiteral("TPV 3.1"));
    EXPECT_EQ(HandheldLinesFileName(QStringLiteral("CA20260310.txt")), QStringLiteral("LA20260310.txt"));
}

// Device folders 001 to 099 only, and the device of a file from its folder.
TEST(HandheldReceiveFiles, DeviceFoldersOneToNinetyNine)
{
    QTemporaryDir folder;
    const QDir f(folder.path());
    // The files are created out of order and empty, so the expected list shows that it is sorted
    // and made from names alone. notas.txt is left out although its folder is a valid one.
    for (const char *name : {"002in/COBROS.CSV", "001in/Lineas.csv", "001in/CABECERAS.CSV", "001in/notas.txt",
             "100in/CABECERAS.CSV", "000in/CABECERAS.CSV"})
        writeLines(f.filePath(QLatin1String(name)), {});
    EXPECT_EQ(HandheldDeviceFiles(folder.path()),
        (QStringList {f.filePath(QStringLiteral("001in/CABECERAS.CSV")), f.filePath(QStringLiteral("001in/Lineas.csv")),
            f.filePath(QStringLiteral("002in/COBROS.CSV"))}));
    // No 007in folder exists here: the device is read from the path text without looking at the
    // disk.
    EXPECT_EQ(HandheldDeviceOf(f.filePath(QStringLiteral("007in/COBROS.CSV"))), QStringLiteral("007"));
    // The document number is padded to six digits, so 123 becomes 000123.
    EXPECT_EQ(HandheldOrigin(QStringLiteral("001"), 123), QStringLiteral("001-000123"));
}

// "Siguiente >" waits for the program (what it writes is listed) and the
// incidences file of its last run is gone first.
TEST(HandheldReceiveFiles, FetchWaitsForTheProgramThenLists)
{
    QTemporaryDir folder;
    const QDir f(folder.path());
    writeLines(f.filePath(QStringLiteral("INCIDENCIAS.TXT")), {QStringLiteral("vieja")});
    // The program is replaced by a shell script under its expected name; the first line of the
    // script lets a Unix system run it despite the extension.
    const QString script = f.filePath(QStringLiteral("vOduPC.exe"));
    {
        // The inner block closes the file before it is run. Linux refuses to execute a file that
        // is still open for writing, and buffered text might not be on disk yet.
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The pause of a second comes before the file is written, so a fetch that did not wait
        // would list nothing. Both places marked %1 take the same device folder.
        file.write(QStringLiteral("#!/bin/sh\nsleep 1\nmkdir -p '%1'\necho x > '%1/COBROS.CSV'\n")
                       .arg(f.filePath(QStringLiteral("001in")))
                       .toUtf8());
    }
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(
        FetchHandheldDeviceFiles(folder.path(), {}), QStringList {f.filePath(QStringLiteral("001in/COBROS.CSV"))});
    EXPECT_FALSE(QFile::exists(f.filePath(QStringLiteral("INCIDENCIAS.TXT"))));
}

// Fixture for the receptions that need the database. The master data is written once for the suite
// and is not restored between tests, so a test that changed a shop, customer or product would
// affect the ones after it.
class PosImportsTest : public test::DataConnectionTest<PosImportsTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("pos_imports"));
        test::writeVatTypes(
            *s_db, {{.name = QStringLiteral("GENERAL"), .iva = QStringLiteral("21"), .re = QStringLiteral("5.2")}});
        // NAC, MERC and ALM come back in the expected order rows, so a change here needs the same
        // change there.
        test::writeCompany(*s_db,
            {.parameters = {QStringLiteral("GrupoContableNego=NAC"), QStringLiteral("GrupoContableProd=MERC"),
                 QStringLiteral("TipoIVA=GENERAL"), QStringLiteral("AlmacenCentral=ALM"),
                 QStringLiteral("TPV_RepartoPedidosActivado=1")}});
        test::writeWarehouse(*s_db, {.code = QStringLiteral("ALM"), .name = QStringLiteral("Central")});
        // The shop code is what ties a file to a shop: it is the fourth part of the file name, as
        // in "a_b_c_7_EncarrecsEspe.txt". The customer 700 and the warehouse T07 then appear in
        // the order.
        test::writeShop(*s_db,
            {.customer = 700,
                .name = QStringLiteral("Tienda Centro"),
                .warehouse = QStringLiteral("T07"),
                .shopCode = 7});
        test::writeShop(*s_db,
            {.customer = 900,
                .name = QStringLiteral("Tienda Puerto"),
                .warehouse = QStringLiteral("T09"),
                .shopCode = 9});
        // LibreNumerico1 holds the percentage of each customer's sale that goes to the split note.
        // 150 is out of range and works like 0. Customer 99 is not created, and the tests use it
        // as the unknown one.
        for (const auto &[code, name, share] : {std::tuple {30, "Reparto Treinta", "30"}, {31, "Todo Ele", "100"},
                 {32, "Fuera de Rango", "150"}, {40, "Cliente Cuarenta", "0"}}) {
            test::writeCustomer(*s_db, {.code = code, .name = QLatin1String(name)});
            s_db->exec(QStringLiteral("UPDATE Clientes SET LibreNumerico1 = %1 WHERE Empresa = 1 AND Codigo = %2")
                           .arg(QLatin1String(share))
                           .arg(code));
        }
        // The price of 2 is what a sale not priced on the device gets in place of the device's own
        // price, so the tariff test depends on it.
        test::writeProduct(
            *s_db, {.code = QStringLiteral("PAN"), .name = QStringLiteral("Pan"), .salesPrice = QStringLiteral("2")});
        test::writeProduct(*s_db,
            {.code = QStringLiteral("QUESO"), .name = QStringLiteral("Queso"), .salesPrice = QStringLiteral("8")});
        test::writeSmallChart(*s_db);
        // The year has to cover the dates in the test files, because settling a collection posts a
        // ledger entry.
        test::writeFiscalYear(*s_db, {.year = 2026, .entryCounter = 0});
        test::writeBank(*s_db, {});
    }
    void SetUp() override
    {
        // The base comes first, since the settings below are read through m_conn.
        test::DataConnectionTest<PosImportsTest>::SetUp();
        ReloadCompanySettings(m_conn.get());
        // Lines go before their headers. Clearing TPVArchivosImportados matters as much as
        // clearing the documents: several tests use names such as CA1.txt again, and a remembered
        // name would be skipped as already imported. Each counter restarts at zero with a letter
        // of its own: P for quotes, E for orders, and A, B, C and L for notes in series 1, 2, 3
        // and 12. The first note in series 12 is therefore L000001.
        s_db->exec(QStringLiteral(
            "DELETE FROM AlbaranesVentasLin; DELETE FROM AlbaranesVentasCab; DELETE FROM DocumentosVentasLin; "
            "DELETE FROM DocumentosVentasCab; DELETE FROM TPVArchivosImportados; DELETE FROM LDGAsientosLin; "
            "DELETE FROM LDGAsientosCab; DELETE FROM Efectos; DELETE FROM Contadores; "
            "INSERT INTO Contadores (Empresa, Codigo, Serie, FechaInicio, UltimoUsado, Incremento, Activo) VALUES "
            "(1, 7, 1, '2026-01-01', 'P000000', 1, 1), (1, 8, 1, '2026-01-01', 'E000000', 1, 1), "
            "(1, 9, 1, '2026-01-01', 'A000000', 1, 1), (1, 9, 2, '2026-01-01', 'B000000', 1, 1), "
            "(1, 9, 3, '2026-01-01', 'C000000', 1, 1), (1, 9, 12, '2026-01-01', 'L000000', 1, 1)"));
        m_folder = std::make_unique<QTemporaryDir>();
    }
    void TearDown() override
    {
        ClearCompanySettings();
        test::DataConnectionTest<PosImportsTest>::TearDown();
    }

    QString path(const QString &name) const { return m_folder->filePath(name); }
    void write(const QString &name, const QStringList &lines) const { writeLines(path(name), lines); }
    // Gives one text per row with the columns joined by "|", the form of the expected literals.
    // Queries on columns that may be null use coalesce to compare them as empty text.
    static QStringList rows(const QString &sql) { return testsupport::QueryRows(s_db->connection(), sql); }
    static TfwContext context() { return TfwContext {.Company = 1, .User = 3, .Rights = {.Administrator = true}}; }

    // The special orders of the folder as "Siguiente >" finds them, received.
    void receiveOrders(const QString &fechaEntrega = {})
    {
        // Follows the order a run needs: read the shops, assign the folder's files to them, then
        // execute. A file that fails does not throw but arrives through OnFileFailed, so a test
        // has to look at m_failed to notice it.
        TSpecialOrdersImport run(*m_conn, context());
        run.Folder = m_folder->path();
        run.FechaEntrega = fechaEntrega;
        run.Centro = QStringLiteral("C1");
        run.OnFileFailed = [this](const QString &name, const QString &message) { m_failed << name + u':' + message; };
        run.OnWarning = [this](const QString &warning) { m_warnings << warning; };
        QList<TSpecialOrderShop> shops = ReadSpecialOrderShops(*m_conn, 1);
        AssignSpecialOrderFiles(shops, m_folder->path());
        run.Execute(shops);
        m_made = run.Resultado;
        m_incidences = run.Incidences;
    }
    void receiveNotes(int serieVentas = 1, int serieCobrados = 2)
    {
        // The result is copied only after Execute returns. When it throws, m_made and m_incidences
        // still hold what an earlier run left.
        THandheldNotesImport run(*m_conn, context());
        run.Folder = m_folder->path();
        run.SerieVentas = serieVentas;
        run.SerieVentasCobrados = serieCobrados;
        run.OnWarning = [this](const QString &warning) { m_warnings << warning; };
        run.Execute(FindHandheldNoteFiles(m_folder->path()));
        m_made = run.Resultado;
        m_incidences = run.Incidences;
    }
    void receiveDevices()
    {
        THandheldReceive run(*m_conn, context());
        run.Folder = m_folder->path();
        run.SerieVentas = 1;
        // Documents of kind "F" are numbered in this series, which gives the C numbers.
        run.SerieFacturas = 3;
        run.Banco = QStringLiteral("B1");
        // Lower case here against "MAN" in the file: the manual code is matched without regard to
        // case.
        run.ProductoManual = QStringLiteral("man");
        run.OnWarning = [this](const QString &warning) { m_warnings << warning; };
        m_incidences.clear();
        // Keeps the incidences of a failed run and then lets the same exception go on, so that the
        // test still sees it. m_made is not touched in that case.
        try {
            run.Execute(HandheldDeviceFiles(m_folder->path()));
        } catch (...) {
            m_incidences = run.Incidences;
            throw;
        }
        m_made = run.Resultado;
        m_incidences = run.Incidences;
    }

    // Held by pointer so that a test can change to a new folder halfway; replacing it deletes the
    // old folder and its contents.
    std::unique_ptr<QTemporaryDir> m_folder;
    // Failures and warnings add up over all runs in a test, while m_made and m_incidences are
    // replaced by each run that completes.
    QStringList m_failed;
    QStringList m_warnings;
    QStringList m_incidences;
    QList<TPosImportedDocument> m_made;
};

// ---- special orders

// Taken lines dated 5, 5, 6, 5 give three orders; lines of product "0", of
// weight and blank lines are left out; line numbers run on across the file.
// The shop without files shows "?"; a file of another kind stays put.
TEST_F(PosImportsTest, SpecialOrdersOneOrderPerRunOfDates)
{
    const QString name = QStringLiteral("20260301_1000_1_7_EncarrecsEspe.txt");
    // The first column is the ticket, which ends up in LibreEntero1, so the stored rows show which
    // lines were taken: 11, 12, 15 and 16. Ticket 13 has product "0" and ticket 14 a weight of
    // 250.
    write(name,
        {kOrdersTitle, QStringLiteral("11|PAN|2|0|sin sal|01/03/2026|05/03/2026"),
            QStringLiteral("12|QUESO|1.5|0||01/03/2026|05/03/2026"), QStringLiteral("13|0|1|0||01/03/2026|05/03/2026"),
            QStringLiteral("14|PAN|1|250||01/03/2026|05/03/2026"), QString(),
            QStringLiteral("15|PAN|3|0||01/03/2026|06/03/2026"),
            QStringLiteral("16|QUESO|1|0||01/03/2026|05/03/2026")});
    write(QStringLiteral("20260301_1000_1_7_VendesA.txt"), {kOrdersTitle});

    // The shops are read and assigned here just to fill the grid; receiveOrders does both again
    // for its own run. The grid belongs to owner and goes away with it.
    QList<TSpecialOrderShop> shops = ReadSpecialOrderShops(*m_conn, 1);
    AssignSpecialOrderFiles(shops, m_folder->path());
    QObject owner;
    TfwMemoryDataSet *grid = CreateSpecialOrderShopsDataSet(&owner);
    FillSpecialOrderShopsDataSet(*grid, shops);
    QStringList gridRows;
    for (grid->First(); !grid->Eof(); grid->Next())
        gridRows << grid->FieldByName(QStringLiteral("Tienda"))->AsString() + u'|'
                + grid->FieldByName(QStringLiteral("EncargosEspe"))->AsString();
    EXPECT_EQ(gridRows, (QStringList {QStringLiteral("T07|Sí"), QStringLiteral("T09|?")}));

    receiveOrders();
    ASSERT_TRUE(m_failed.isEmpty()) << m_failed.join(u'\n').toStdString();
    // Both dates of an order are the date to serve: the lines are dated 01/03 in the file, yet the
    // orders show 05 and 06. A later 05 opens a third order instead of returning to the first.
    EXPECT_EQ(rows(QStringLiteral("SELECT TipoDoc, Numero, to_char(Fecha, 'DD'), to_char(FechaEntrega, 'DD'), "
                                  "VenCliente, SuReferencia, Periodicidad, Almacen, Centro, GrupoContable "
                                  "FROM DocumentosVentasCab ORDER BY Numero")),
        (QStringList {QStringLiteral("2|E000001|05|05|700|TPV T07|Especial|ALM|C1|NAC"),
            QStringLiteral("2|E000002|06|06|700|TPV T07|Especial|ALM|C1|NAC"),
            QStringLiteral("2|E000003|05|05|700|TPV T07|Especial|ALM|C1|NAC")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Linea, Producto, Cantidad, Unidades, CantAEnviar, CantAFacturar, "
                                  "LibreEntero1, coalesce(Memo, ''), IVA, GrupoContable FROM DocumentosVentasLin "
                                  "ORDER BY Linea")),
        (QStringList {QStringLiteral("E000001|10000|PAN|2|2|2|2|11|sin sal|21|MERC"),
            QStringLiteral("E000001|20000|QUESO|1.5|1.5|1.5|1.5|12||21|MERC"),
            QStringLiteral("E000002|30000|PAN|3|3|3|3|15||21|MERC"),
            QStringLiteral("E000003|40000|QUESO|1|1|1|1|16||21|MERC")}));
    ASSERT_EQ(m_made.size(), 3);
    EXPECT_EQ(m_made[1],
        (TPosImportedDocument {.TipoDoc = QStringLiteral("Pedido"),
            .NumPedido = QStringLiteral("E000002"),
            .NombreCliente = QStringLiteral("T07 Especial"),
            .Fecha = QDateTime(QDate(2026, 3, 6), QTime()),
            .FechaEntrega = QDateTime(QDate(2026, 3, 6), QTime())}));
    EXPECT_EQ(fileNames(path(QStringLiteral("Ok"))), QStringList {name});
    EXPECT_EQ(fileNames(m_folder->path()), QStringList {QStringLiteral("20260301_1000_1_7_VendesA.txt")});
}

TEST_F(PosImportsTest, SpecialOrdersTakeTheDatesToServeInTheRange)
{
    // The lines are to be served on 5, 6 and 7 March. Both ends of a range count, so
    // "06-03-2026.." takes the 6th and 7th and "..06-03-2026" the 5th and 6th; one date alone
    // takes that day, and an empty text takes all three.
    const struct {
        const char *range;
        int lines;
    } cases[] = {{"", 3}, {"06-03-2026..", 2}, {"05-03-2026", 1}, {"..06-03-2026", 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.range);
        // The same file name comes back in each round, so its import record has to go along with
        // the orders, or the second round would skip the file.
        s_db->exec(QStringLiteral("DELETE FROM DocumentosVentasLin; DELETE FROM DocumentosVentasCab; "
                                  "DELETE FROM TPVArchivosImportados"));
        write(QStringLiteral("a_b_c_7_EncarrecsEspe.txt"),
            {kOrdersTitle, QStringLiteral("1|PAN|1|0||01/03/2026|05/03/2026"),
                QStringLiteral("2|PAN|1|0||01/03/2026|06/03/2026"),
                QStringLiteral("3|PAN|1|0||01/03/2026|07/03/2026")});
        receiveOrders(QLatin1String(c.range));
        EXPECT_TRUE(m_failed.isEmpty()) << m_failed.join(u'\n').toStdString();
        EXPECT_EQ(rows(QStringLiteral("SELECT Linea FROM DocumentosVentasLin")).size(), c.lines);
    }
}

// A file whose ticket is no number is undone alone: it goes to Error with
// its log line; the shop's other file stays committed.
TEST_F(PosImportsTest, SpecialOrdersBadTicketSendsOnlyItsFileToError)
{
    write(QStringLiteral("a_b_1_7_EncarrecsEspe.txt"),
        {kOrdersTitle, QStringLiteral("1|PAN|1|0||01/03/2026|05/03/2026")});
    write(QStringLiteral("a_b_2_7_EncarrecsEspe.txt"),
        {kOrdersTitle, QStringLiteral("2|PAN|1|0||01/03/2026|05/03/2026"),
            QStringLiteral("x2|PAN|1|0||01/03/2026|05/03/2026")});
    receiveOrders();
    ASSERT_EQ(m_failed.size(), 1);
    // The message opens with the text that could not be read, after the file name and colon that
    // the fixture puts in front.
    EXPECT_TRUE(m_failed[0].startsWith(QStringLiteral("a_b_2_7_EncarrecsEspe.txt:'x2'")));
    // Ticket 2 was valid but shares its file with x2, so it is undone too. Only ticket 1, from the
    // other file, remains.
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, LibreEntero1 FROM DocumentosVentasLin")),
        QStringList {QStringLiteral("E000001|1")});
    EXPECT_EQ(fileNames(path(QStringLiteral("Ok"))), QStringList {QStringLiteral("a_b_1_7_EncarrecsEspe.txt")});
    EXPECT_EQ(fileNames(path(QStringLiteral("Error"))),
        (QStringList {QStringLiteral("Error.log"), QStringLiteral("a_b_2_7_EncarrecsEspe.txt")}));
    QFile log(path(QStringLiteral("Error/Error.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QList<QByteArray> parts = log.readAll().trimmed().split('\t');
    ASSERT_EQ(parts.size(), 4);
    EXPECT_EQ(parts[1], "a_b_2_7_EncarrecsEspe.txt");
    EXPECT_EQ(parts[2], "Lin: 3");
}

// A file whose move fails after its commit stays in the folder; the next run
// does not make its orders again and moves it.
TEST_F(PosImportsTest, SpecialOrdersFileLeftInPlaceIsNotImportedTwice)
{
    const QString name = QStringLiteral("a_b_c_7_EncarrecsEspe.txt");
    write(name, {kOrdersTitle, QStringLiteral("1|PAN|1|0||01/03/2026|05/03/2026")});
    // A folder of the file's name in Ok makes the copy fail.
    QDir().mkpath(path(QStringLiteral("Ok/") + name + QStringLiteral("/dentro")));
    receiveOrders();
    // The failed move is a warning, not a failed file, because the order was already committed and
    // must stay.
    EXPECT_EQ(m_warnings.size(), 1);
    EXPECT_TRUE(QFile::exists(path(name)));
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero FROM DocumentosVentasCab")).size(), 1);

    // With the way clear, the second run recognises the file by its import record, reports it as
    // an incidence and only makes up for the missing move.
    QDir(path(QStringLiteral("Ok/") + name)).removeRecursively();
    receiveOrders();
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero FROM DocumentosVentasCab")).size(), 1);
    EXPECT_EQ(m_incidences, QStringList {AlreadyImportedText(name)});
    EXPECT_TRUE(m_made.isEmpty());
    EXPECT_FALSE(QFile::exists(path(name)));
    EXPECT_EQ(fileNames(path(QStringLiteral("Ok"))), QStringList {name});
}

// ---- handheld delivery notes

// The split customer's sale gives 7 and 3 of 10 units and 1 and none of 1
// unit; its collected sale one note in the collected series with the lines'
// total as collected amount; 100 % one note in series 12; 150 % none split;
// an unknown customer and a sale without lines are incidences.
TEST_F(PosImportsTest, HandheldNotesSplitCollectAndIncidences)
{
    // Sales 2 and 4 are marked as collected and go to series 2 undivided, even though customer 30
    // normally splits. Sale 2 stores its line total of 4 x 2.5 = 10 instead of the 0,5 in the
    // file, while sale 4 keeps 25.5 although its line comes to 2 x 2 = 4.
    write(QStringLiteral("CA0310.txt"),
        {kNotesTitle, QStringLiteral("1\t30\t10/03/2026\truta\t1\t0\t0\t0\t3"),
            QStringLiteral("2\t30\t10/03/2026\t\t1\t0\t0,5\t1\t3"),
            QStringLiteral("3\t31\t10/03/2026\t\t1\t0\t0\t0\t3"),
            QStringLiteral("4\t32\t10/03/2026\t\t1\t0\t25,50\t1\t3"),
            QStringLiteral("5\t99\t10/03/2026\t\t1\t0\t0\t0\t3"),
            QStringLiteral("6\t30\t10/03/2026\t\t1\t0\t0\t0\t3")});
    // The first column ties each line to its sale. The only line of sale 6 has quantity 0 and is
    // not stored, which leaves a note without lines. The PDA column of the header becomes the
    // Vendedor.
    write(QStringLiteral("LA0310.txt"),
        {kLinesTitle, QStringLiteral("1\t1\tPAN\tPan\t10\t2\t0\t0\t0\t0"),
            QStringLiteral("1\t2\tQUESO\tQueso\t1\t8\t10\t0\t0\t0"),
            QStringLiteral("2\t1\tPAN\tPan\t4\t2,5\t0\t0\t0\t0"), QStringLiteral("3\t1\tPAN\tPan\t5\t2\t0\t0\t0\t0"),
            QStringLiteral("4\t1\tPAN\tPan\t2\t2\t0\t0\t0\t0"), QStringLiteral("6\t1\tPAN\tPan\t0\t2\t0\t0\t0\t0")});
    receiveNotes();
    // The two parts of a split sale share one reference: A000001 and L000001 both carry TPV 3.1.
    // Sale 3, at 100 %, has a note in series 12 alone, and sale 6 gets no split note because it
    // has no quantity to share.
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Serie, VenCliente, SuReferencia, ImporteCobrado, Vendedor, "
                                  "coalesce(Comentario, '') FROM AlbaranesVentasCab ORDER BY Numero")),
        (QStringList {QStringLiteral("A000001|1|30|TPV 3.1|0|3|ruta"), QStringLiteral("A000002|1|30|TPV 3.6|0|3|"),
            QStringLiteral("B000001|2|30|TPV 3.2|10|3|"), QStringLiteral("B000002|2|32|TPV 3.4|25.5|3|"),
            QStringLiteral("L000001|12|30|TPV 3.1|0|3|ruta"), QStringLiteral("L000002|12|31|TPV 3.3|0|3|")}));
    // QUESO is missing from L000001 because the split share of a single unit is 0, and a zero
    // quantity makes no line.
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Linea, Producto, Cantidad, CantAFacturar, PrecioVenta, DtoLinea1 "
                                  "FROM AlbaranesVentasLin ORDER BY Numero, Linea")),
        (QStringList {QStringLiteral("A000001|10000|PAN|7|7|2|0"), QStringLiteral("A000001|20000|QUESO|1|1|8|10"),
            QStringLiteral("B000001|10000|PAN|4|4|2.5|0"), QStringLiteral("B000002|10000|PAN|2|2|2|0"),
            QStringLiteral("L000001|10000|PAN|3|3|2|0"), QStringLiteral("L000002|10000|PAN|5|5|2|0")}));
    EXPECT_EQ(m_incidences,
        (QStringList {QStringLiteral("Cliente: 99 No Existe. En la operación de Venta: TPV 3.5"),
            QStringLiteral("Albarán: A000002 Sin lineas.")}));
    // The empty note A000002 counts as made; it is reported as an incidence but not taken back.
    EXPECT_EQ(m_made.size(), 6);
    EXPECT_EQ(fileNames(path(QStringLiteral("Ok"))),
        (QStringList {QStringLiteral("CA0310.txt"), QStringLiteral("LA0310.txt")}));
}

// The same pair again is not taken twice; another pair with a sale received
// before gives the duplicate incidence and no second note.
TEST_F(PosImportsTest, HandheldNotesNeverTwice)
{
    // Customer 40 has a share of 0, so each sale can give one note at most and a second row would
    // mean a repeated import.
    const QStringList header = {kNotesTitle, QStringLiteral("1\t40\t10/03/2026\t\t1\t0\t0\t0\t3")};
    const QStringList lines = {kLinesTitle, QStringLiteral("1\t1\tPAN\tPan\t2\t2\t0\t0\t0\t0")};
    write(QStringLiteral("CA1.txt"), header);
    write(QStringLiteral("LA1.txt"), lines);
    receiveNotes();
    // The pair has to be written again because the first run moved it to Ok.
    write(QStringLiteral("CA1.txt"), header);
    write(QStringLiteral("LA1.txt"), lines);
    receiveNotes();
    EXPECT_EQ(m_incidences, QStringList {AlreadyImportedText(QStringLiteral("CA1.txt"))});
    // A new name gets past the check on files, so here the sale reference TPV 3.1, already present
    // on A000001, is what stops the second note.
    write(QStringLiteral("CA2.txt"), header);
    write(QStringLiteral("LA2.txt"), lines);
    receiveNotes();
    EXPECT_EQ(
        m_incidences, QStringList {QStringLiteral("Albarán: A000001 Número Duplicado Operación de Venta: TPV 3.1")});
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero FROM AlbaranesVentasCab")), QStringList {QStringLiteral("A000001")});
    // The lines are checked as well as the header: a repeat that added lines to the existing note
    // would not show in the headers.
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero FROM AlbaranesVentasLin")), QStringList {QStringLiteral("A000001")});
}

// A sale not priced on the device takes the customer's tariff price; a
// line without product keeps the device's price, and a zero price to
// invoice is an incidence.
TEST_F(PosImportsTest, HandheldNotesPriceFromTariffsUnlessPriced)
{
    // The fifth column is 0, so the sale counts as not priced: PAN is stored at 2 instead of the
    // device's 9, and its amount is 2 x 2 = 4.
    write(QStringLiteral("CA1.txt"), {kNotesTitle, QStringLiteral("1\t40\t10/03/2026\t\t0\t0\t0\t0\t3")});
    write(QStringLiteral("LA1.txt"),
        {kLinesTitle, QStringLiteral("1\t1\tPAN\tPan\t2\t9\t0\t0\t0\t0"),
            QStringLiteral("1\t2\t\tPortes\t1\t0\t0\t0\t0\t0")});
    receiveNotes();
    EXPECT_EQ(rows(QStringLiteral("SELECT Linea, coalesce(Producto, ''), PrecioVenta, Importe FROM AlbaranesVentasLin "
                                  "ORDER BY Linea")),
        (QStringList {QStringLiteral("10000|PAN|2|4"), QStringLiteral("20000||0|0")}));
    // The line has no product code, which is why two spaces follow "Producto:" in the text.
    EXPECT_EQ(m_incidences, QStringList {QStringLiteral("Albarán: A000001 Producto:  El Precio es cero.")});
}

// A missing lines file fails the whole run: nothing stored, no file moved.
TEST_F(PosImportsTest, HandheldNotesMissingLinesFileUndoesTheRun)
{
    write(QStringLiteral("CA1.txt"), {kNotesTitle, QStringLiteral("1\t40\t10/03/2026\t\t1\t0\t0\t0\t3")});
    write(QStringLiteral("LA1.txt"), {kLinesTitle, QStringLiteral("1\t1\tPAN\tPan\t2\t2\t0\t0\t0\t0")});
    // CA2.txt has no LA2.txt beside it. The pair of CA1 is complete but belongs to the same run,
    // so it is undone as well.
    write(QStringLiteral("CA2.txt"), {kNotesTitle, QStringLiteral("1\t40\t11/03/2026\t\t1\t0\t0\t0\t4")});
    EXPECT_THROW(receiveNotes(), MessageError);
    EXPECT_TRUE(rows(QStringLiteral("SELECT Numero FROM AlbaranesVentasCab")).isEmpty());
    // The import record is undone with the notes, so a later run with the missing file added still
    // takes CA1.txt as new.
    EXPECT_TRUE(rows(QStringLiteral("SELECT Archivo FROM TPVArchivosImportados")).isEmpty());
    EXPECT_EQ(fileNames(m_folder->path()),
        (QStringList {QStringLiteral("CA1.txt"), QStringLiteral("CA2.txt"), QStringLiteral("LA1.txt")}));
    // An empty list of files is not a run with nothing to do: it stops with an exception of a
    // different type.
    EXPECT_THROW(
        {
            THandheldNotesImport run(*m_conn, context());
            run.Execute({});
        },
        EStop);
}

// ---- handheld receive

// Kinds "A", "F" and "P" (quote and order) become a note in the delivery
// series, one in the invoice series with its collected amount, a quote and
// an order; "a" is ignored. Equal lines merge (prices 0 and 5 too), the
// manual code gives a line without product, an unknown product is emptied.
TEST_F(PosImportsTest, HandheldReceiveDocumentsOfEachKind)
{
    // The arguments after the id are the kind, the quote mark, the document number and the
    // customer. The quote mark decides what a "P" becomes: set, a quote with TipoDoc 1; not set,
    // an order with TipoDoc 2. Document 3 has no lines and is still stored, while the ignored "a"
    // leaves no incidence either.
    write(QStringLiteral("001in/CABECERAS.CSV"),
        {gesHeader(1, "A", false, 123, 40, QStringLiteral("ref A")),
            gesHeader(2, "F", false, 124, 40, QStringLiteral("ref F"), QStringLiteral("12.50")),
            gesHeader(3, "P", true, 125, 40, {}), gesHeader(4, "P", false, 126, 40, {}),
            gesHeader(5, "a", false, 127, 40, {}), gesHeader(6, "A", false, 128, 99, {})});
    // The three PAN lines of document 1 become one with quantity 2 + 3 + 1 = 6 and price 5. The 3
    // units at price 0 count as delivered but not as billable, so CantAFacturar is 3.
    write(QStringLiteral("001in/Lineas.csv"),
        {gesLine(1, QStringLiteral("PAN"), QStringLiteral("Pan"), QStringLiteral("2"), QStringLiteral("5")),
            gesLine(1, QStringLiteral("PAN"), QStringLiteral("Pan"), QStringLiteral("3"), QStringLiteral("0")),
            gesLine(1, QStringLiteral("PAN"), QStringLiteral("Pan"), QStringLiteral("1"), QStringLiteral("5")),
            gesLine(1, QStringLiteral("MAN"), QStringLiteral("Portes"), QStringLiteral("1"), QStringLiteral("3")),
            gesLine(1, QStringLiteral("NOHAY"), QStringLiteral("Otro"), QStringLiteral("1"), QStringLiteral("4")),
            gesLine(2, QStringLiteral("QUESO"), QStringLiteral("Queso"), QStringLiteral("1.5"), QStringLiteral("8"),
                QStringLiteral("10"), QStringLiteral("curado")),
            gesLine(4, QStringLiteral("PAN"), QStringLiteral("Pan"), QStringLiteral("4"), QStringLiteral("2")),
            gesLine(4, QStringLiteral("PAN"), QStringLiteral("Pan"), QStringLiteral("1"), QStringLiteral("2"))});
    // Folder 100in is out of range, so its valid line must give no document and its file must stay
    // where it is.
    write(QStringLiteral("100in/CABECERAS.CSV"), {gesHeader(1, "A", false, 1, 40, {})});
    receiveDevices();

    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Serie, Estado, OrigenNumDoc, coalesce(SuReferencia, ''), "
                                  "ImporteCobrado, Vendedor, Comentario FROM AlbaranesVentasCab ORDER BY Numero")),
        (QStringList {QStringLiteral("A000001|1|1|001-000123|ref A|0|V1|nota; del PDA"),
            QStringLiteral("C000001|3|1|001-000124|ref F|12.5|V1|nota; del PDA")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Linea, coalesce(Producto, ''), Descripcion, Cantidad, "
                                  "CantAFacturar, PrecioVenta, DtoLinea1, coalesce(Memo, '') "
                                  "FROM AlbaranesVentasLin ORDER BY Numero, Linea")),
        (QStringList {QStringLiteral("A000001|10000|PAN|Pan|6|3|5|0|"),
            QStringLiteral("A000001|20000||Portes|1|1|3|0|"), QStringLiteral("A000001|30000||Otro|1|1|4|0|"),
            QStringLiteral("C000001|10000|QUESO|Queso|1.5|1.5|8|10|curado")}));
    // OrigenNumDoc joins the device folder and the device's own number, which ties a stored
    // document to its sale; the quote and the order have state 0, the notes state 1.
    EXPECT_EQ(rows(QStringLiteral("SELECT TipoDoc, Numero, Estado, OrigenNumDoc FROM DocumentosVentasCab "
                                  "ORDER BY TipoDoc")),
        (QStringList {QStringLiteral("1|P000001|0|001-000125"), QStringLiteral("2|E000001|0|001-000126")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT TipoDoc, Numero, Linea, Cantidad, CantAEnviar, UnidadesAEnviar "
                                  "FROM DocumentosVentasLin")),
        QStringList {QStringLiteral("2|E000001|10000|5|5|5")});
    EXPECT_EQ(m_incidences,
        (QStringList {QStringLiteral("Documento: A000001 - Producto: NOHAY No Existe."),
            QStringLiteral("Cliente: 99 No Existe.")}));
    ASSERT_EQ(m_made.size(), 4);
    // The result list shows the origin number in SuReferencia, not the "ref A" that the stored
    // note has in the column of that name.
    EXPECT_EQ(m_made[0].SuReferencia, QStringLiteral("001-000123"));
    // The Ok folder sits inside each device's own folder, so files with the same name from two
    // devices do not meet.
    EXPECT_EQ(fileNames(path(QStringLiteral("001in/Ok"))),
        (QStringList {QStringLiteral("CABECERAS.CSV"), QStringLiteral("Lineas.csv")}));
    EXPECT_EQ(fileNames(path(QStringLiteral("100in"))), QStringList {QStringLiteral("CABECERAS.CSV")});
}

// A collection settles its bill once: a bill already cancelled and one that
// does not exist are incidences; the same file again is not taken.
TEST_F(PosImportsTest, HandheldReceiveCollectionsSettleOnce)
{
    // Bill 1 is open and bill 2 already cancelled; F-9 is not created at all. The three lines
    // below meet one of these cases each.
    test::writeBill(*s_db, {.number = 1, .document = QStringLiteral("F-1"), .partner = 40});
    test::writeBill(*s_db, {.number = 2, .document = QStringLiteral("F-2"), .cancelled = 1, .state = 3});
    const QStringList cobros = {QStringLiteral("40;F-1;1;01/03/2026;01/04/2026;12/03/2026;100"),
        QStringLiteral("40;F-2;1;01/03/2026;01/04/2026;12/03/2026;100"),
        QStringLiteral("40;F-9;1;01/03/2026;01/04/2026;12/03/2026;100")};
    write(QStringLiteral("002in/COBROS.CSV"), cobros);
    receiveDevices();
    // The collection date comes from the sixth field, 12/03/2026, and the bank from the run's
    // settings. The comment keeps the device, the document and the bill number: 002, F-1 and 1.
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Cancelado, Estado, Comentario, Banco, "
                                  "to_char(FechaCobroPago, 'YYYY-MM-DD') FROM Efectos WHERE Numero = 1")),
        QStringList {QStringLiteral("1|1|3|PDA: 002-F-1.1|B1|2026-03-12")});
    // One entry for three lines: the two that end as incidences post nothing, and they do not stop
    // the good one.
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero FROM LDGAsientosCab")).size(), 1);
    EXPECT_EQ(m_incidences,
        (QStringList {QStringLiteral("Efecto de Cobro: F-2-1 ya está Cancelado."),
            QStringLiteral("Efecto de Cobro: F-9-1 No Existe.")}));
    ASSERT_EQ(m_made.size(), 1);
    EXPECT_EQ(m_made[0].TipoDoc, QStringLiteral("Cobro"));

    write(QStringLiteral("002in/COBROS.CSV"), cobros);
    receiveDevices();
    // The file is remembered together with its device folder. The name alone would not do, as
    // every device delivers a COBROS.CSV.
    EXPECT_EQ(m_incidences, QStringList {AlreadyImportedText(QStringLiteral("002in/COBROS.CSV"))});
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero FROM LDGAsientosCab")).size(), 1);
}

// A short CABECERAS line or a ticket that is no number stops the run:
// nothing written, every pending file in Error.
TEST_F(PosImportsTest, HandheldReceiveBadLineSendsEveryFileToError)
{
    // The first case has 6 fields where a full line has 55. The second changes the first character
    // of a full line, so the id "1" becomes "x" and the rest stays valid.
    const struct {
        const char *name;
        QString line;
    } cases[] = {
        {"short line", QStringLiteral("1;A;0;;123;10/03/2026")},
        {"id not a number", gesHeader(1, "A", false, 123, 40, {}).replace(0, 1, QStringLiteral("x"))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each round starts in a new folder, since the one before leaves its files in the Error
        // folders.
        m_folder = std::make_unique<QTemporaryDir>();
        // The good document 2 comes before the bad line, so an import that stored line by line
        // would leave a note behind.
        write(QStringLiteral("001in/CABECERAS.CSV"), {gesHeader(2, "A", false, 1, 40, {}), c.line});
        write(QStringLiteral("001in/Lineas.csv"),
            {gesLine(2, QStringLiteral("PAN"), QStringLiteral("Pan"), QStringLiteral("1"), QStringLiteral("2"))});
        // This file belongs to another device and its line is well formed, yet it goes to Error
        // with the rest because the run is taken or refused as a whole.
        write(QStringLiteral("003in/COBROS.CSV"), {QStringLiteral("40;F-9;1;01/03/2026;01/04/2026;12/03/2026;1")});
        EXPECT_THROW(receiveDevices(), EStop);
        EXPECT_TRUE(rows(QStringLiteral("SELECT Numero FROM AlbaranesVentasCab")).isEmpty());
        // No file is recorded either, so a corrected file with the same name is not mistaken for
        // one already imported.
        EXPECT_TRUE(rows(QStringLiteral("SELECT Archivo FROM TPVArchivosImportados")).isEmpty());
        EXPECT_EQ(fileNames(path(QStringLiteral("001in/Error"))),
            (QStringList {QStringLiteral("CABECERAS.CSV"), QStringLiteral("Lineas.csv")}));
        EXPECT_EQ(fileNames(path(QStringLiteral("003in/Error"))), QStringList {QStringLiteral("COBROS.CSV")});
    }
}

} // namespace
} // namespace talvo::pos
