// The reception of a sales report on PostgreSQL: one historical delivery
// note per point of sale with its lines, the refusals that cancel the whole
// report, and where the files go afterwards.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "framework/data/fwContext.h"
#include "interchange/ReceivedFiles.h"
#include "interchange/SalesReportReception.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/QueryRows.h"

namespace talvo::interchange {
namespace {

// A record of `width` blanks with each text written from its 1-based column.
QString reportRecord(int width, const QList<std::pair<int, QString>> &fields)
{
    // Columns are 1-based and the replacement is as long as the text, so the width holds as long
    // as the text ends inside it: "00001" at column 11 fills columns 11 to 15.
    QString line(width, QLatin1Char(' '));
    for (const auto &[column, text] : fields)
        line.replace(column - 1, text.size(), text);
    return line;
}

// CABVEN record, ten columns wide: the report number and nothing else.
QString reportCabven(const QString &report)
{
    return reportRecord(10, {{1, report}});
}
// LUGVEN record, one per point of sale: report in columns 1 to 10, point in 11 to 15, EAN from 16,
// name from 33. The eight-digit date at 127 ends at the last column, 134.
QString reportLugven(const QString &report, const QString &point, const QString &ean, const QString &name,
    const QString &date = QStringLiteral("20240310"))
{
    return reportRecord(134, {{1, report}, {11, point}, {16, ean}, {33, name}, {127, date}});
}
// The quantity with its three decimals and no separator.
QString reportArtven(const QString &report, const QString &point, const QString &ean, const QString &quantity)
{
    // The quantity has to be 15 digits long to fill columns 552 to 566: "000000000012500" stands
    // for 12.5.
    return reportRecord(566, {{1, report}, {11, point}, {21, ean}, {552, quantity}});
}

// Returns void because ASSERT_TRUE leaves the function with a bare return. Latin-1 keeps one byte
// per character, so columns are also byte offsets.
void reportWriteLines(const QString &path, const QStringList &lines)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (const QString &line : lines)
        file.write(line.toLatin1() + "\r\n");
}

// Lists files but not subfolders, so Ok and Error do not count; a folder that does not exist gives
// an empty list.
QStringList reportFileNames(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// Customers, products and warehouses are written once for the suite; delivery notes and counters
// are cleared before a test. A test fills m_folder with report files, runs receive and then looks
// at the tables, the incidences and the folders.
class SalesReportReceptionTest : public test::DataConnectionTest<SalesReportReceptionTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("edi_sales_report"),
            QStringLiteral("INSERT INTO TiposIVA (Empresa, Nombre, IVA, RE) VALUES (1, 'GENERAL', 21, 5.2), "
                           "(1, 'REDUCIDO', 10, 1.4);"
                           "INSERT INTO Almacenes (Empresa, Codigo, Descripcion) VALUES (1, 'Central', 'Central'), "
                           "(1, 'Tiendas', 'Tiendas')"));
        // Company defaults the notes fall back on: the expected headers carry NAC and the lines
        // MERC, and a line with no product takes GENERAL.
        test::writeCompany(*s_db,
            {.parameters = {QStringLiteral("GrupoContableNego=NAC"), QStringLiteral("GrupoContableProd=MERC"),
                 QStringLiteral("TipoIVA=GENERAL")}});
        test::writeCustomer(*s_db, {.code = 1, .name = QStringLiteral("Cliente Genérico")});
        test::writeCustomer(*s_db, {.code = 10, .name = QStringLiteral("Hiper Norte")});
        test::writeCustomer(*s_db, {.code = 20, .name = QStringLiteral("Cadena Sur")});
        // REDUCIDO differs from the company's GENERAL, so the note line shows that the product's
        // own VAT type wins.
        test::writeProduct(*s_db,
            {.code = QStringLiteral("ACE"),
                .name = QStringLiteral("Aceite 1L"),
                .vatType = QStringLiteral("REDUCIDO")});
        test::writeProduct(*s_db, {.code = QStringLiteral("VIN"), .name = QStringLiteral("Vino tinto")});
        // Two ways to find a customer and two to find a product: 10 has the EDI code itself and 20
        // has it on ship-to address TDA2; ACE has its own bar code and VIN has an EAN on its unit
        // Caja.
        s_db->exec(
            QStringLiteral("UPDATE Clientes SET EDI_Pide = '8400000000011' WHERE Empresa = 1 AND Codigo = 10; "
                           "INSERT INTO ClientesDirEnvio (Empresa, Cliente, Codigo, Nombre, EDI_Pide) VALUES "
                           "(1, 20, 'TDA2', 'Tienda Sur 2', '8400000000028'); "
                           "UPDATE Productos SET CodBarras = '8412345678905' WHERE Empresa = 1 AND Codigo = 'ACE'; "
                           "INSERT INTO ProductosUnidadesMed (Empresa, Producto, UnidadMedida, EAN) VALUES "
                           "(1, 'VIN', 'Caja', '8412345678912')"));
    }
    void SetUp() override
    {
        test::DataConnectionTest<SalesReportReceptionTest>::SetUp();
        ReloadCompanySettings(m_conn.get());
        // Counters go with the notes, so that numbering starts afresh; lines are deleted before
        // their headers.
        s_db->exec(QStringLiteral("DELETE FROM AlbaranesVentasLin; DELETE FROM AlbaranesVentasCab; "
                                  "DELETE FROM Contadores"));
    }
    void TearDown() override
    {
        ClearCompanySettings();
        test::DataConnectionTest<SalesReportReceptionTest>::TearDown();
    }

    void writeReport(const QStringList &cab, const QStringList &lug, const QStringList &art)
    {
        reportWriteLines(m_folder.filePath(QStringLiteral("CABVEN.TXT")), cab);
        reportWriteLines(m_folder.filePath(QStringLiteral("lugven.txt")), lug);
        reportWriteLines(m_folder.filePath(QStringLiteral("ArtVen.Txt")), art);
    }
    bool receive(TEDISalesReportReception &reception)
    {
        // Series 2, warehouse Tiendas and centre C1 are the values expected back in the note
        // headers. Execute gets bare file names, with the path given apart in Folder.
        reception.Folder = m_folder.path();
        reception.Serie = 2;
        reception.Almacen = QStringLiteral("Tiendas");
        reception.Centro = QStringLiteral("C1");
        return reception.Execute(SalesReportFiles(m_folder.path()));
    }
    static QStringList incidences(const TEDISalesReportReception &reception)
    {
        QStringList out;
        for (int i = 0; i < reception.Incidences.Count(); ++i)
            out << reception.Incidences.Items(i)->Text;
        return out;
    }
    static QStringList rows(const QString &sql) { return testsupport::QueryRows(s_db->connection(), sql); }

    // One folder per test, removed with the fixture object; cases looped inside a test share it.
    QTemporaryDir m_folder;
};

// One report with two points of sale: a note each, numbered from counter 9
// of the chosen series, historical, for the customer found by its own EDI
// code or by its ship-to address; lines from 10000 with the product found by
// bar code or by a unit's EAN. Records of another report or point stay out.
TEST_F(SalesReportReceptionTest, OneHistoricalNotePerPointOfSale)
{
    // The second LUGVEN record belongs to report 2, and the last two ARTVEN records to report 2
    // and to point 00003, which has no LUGVEN record. Their quantity of 99 would show up in the
    // lines if they were taken.
    writeReport({reportCabven(QStringLiteral("0000000001"))},
        {reportLugven(QStringLiteral("0000000001"), QStringLiteral("00001"), QStringLiteral("8400000000011"),
             QStringLiteral("HIPER NORTE CENTRO")),
            reportLugven(QStringLiteral("0000000002"), QStringLiteral("00001"), QStringLiteral("8400000000011"),
                QStringLiteral("OTRO INFORME")),
            reportLugven(QStringLiteral("0000000001"), QStringLiteral("00002"), QStringLiteral("8400000000028"),
                QStringLiteral("TIENDA SUR 2"), QStringLiteral("20240311"))},
        {reportArtven(QStringLiteral("0000000001"), QStringLiteral("00001"), QStringLiteral("8412345678905"),
             QStringLiteral("000000000012500")),
            reportArtven(QStringLiteral("0000000001"), QStringLiteral("00001"), QStringLiteral("8412345678912"),
                QStringLiteral("000000000003000")),
            reportArtven(QStringLiteral("0000000001"), QStringLiteral("00002"), QStringLiteral("0000000000999"),
                QStringLiteral("000000000001000")),
            reportArtven(QStringLiteral("0000000002"), QStringLiteral("00001"), QStringLiteral("8412345678905"),
                QStringLiteral("000000000099000")),
            reportArtven(QStringLiteral("0000000001"), QStringLiteral("00003"), QStringLiteral("8412345678905"),
                QStringLiteral("000000000099000"))});
    TEDISalesReportReception reception(*m_conn, TfwContext {.Company = 1});
    ASSERT_TRUE(receive(reception)) << incidences(reception).join(QLatin1Char('\n')).toStdString();

    const QStringList notes = rows(QStringLiteral(
        "SELECT Numero, Serie, Estado, VenCliente, to_char(Fecha, 'YYYY-MM-DD'), Almacen, Centro, GrupoContable, "
        "Comentario, coalesce(EnvCodigo, ''), EnvNombre FROM AlbaranesVentasCab ORDER BY Numero"));
    // ASSERT, because the lines below index both rows.
    ASSERT_EQ(notes.size(), 2);
    // The note number is taken from the row and reused, so the test does not depend on how it is
    // formatted; the rest of the row is compared literally.
    const QString first = notes.at(0).section(QLatin1Char('|'), 0, 0);
    const QString second = notes.at(1).section(QLatin1Char('|'), 0, 0);
    EXPECT_EQ(notes.at(0).section(QLatin1Char('|'), 1),
        QStringLiteral("2|3|10|2024-03-10|Tiendas|C1|NAC|8400000000011 - HIPER NORTE CENTRO||Hiper Norte"));
    EXPECT_EQ(notes.at(1).section(QLatin1Char('|'), 1),
        QStringLiteral("2|3|20|2024-03-11|Tiendas|C1|NAC|8400000000028 - TIENDA SUR 2|TDA2|Tienda Sur 2"));
    // The result names the customer, Cadena Sur, while the note's delivery name is that of the
    // address, Tienda Sur 2.
    EXPECT_EQ(reception.Resultado,
        (QList<TEDIGeneratedDocument> {{QStringLiteral("Albaran"), first, QStringLiteral("Hiper Norte")},
            {QStringLiteral("Albaran"), second, QStringLiteral("Cadena Sur")}}));

    // Lines go up by 10000 within a note. "000000000012500" is read as 12.5 and fills Cantidad,
    // CantAFacturar and Unidades alike.
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Linea, coalesce(Producto, ''), Descripcion, CodEAN, TipoIVA, "
                                  "Cantidad, CantAFacturar, Unidades, coalesce(UnidadMedida, ''), Almacen, "
                                  "GrupoContable FROM AlbaranesVentasLin ORDER BY Numero, Linea")),
        // A product found fills the line, its own bar code included.
        (QStringList {
            first + QStringLiteral("|10000|ACE|Aceite 1L|8412345678905|REDUCIDO|12.5|12.5|12.5||Tiendas|MERC"),
            first + QStringLiteral("|20000|VIN|Vino tinto||GENERAL|3|3|3||Tiendas|MERC"),
            second + QStringLiteral("|10000|||0000000000999    |GENERAL|1|1|1||Tiendas|MERC")}));
    // An unknown product does not cancel the report: the line is kept without one and an incidence
    // is left. The EAN shows the 17 columns of its field, 13 digits and four blanks.
    EXPECT_EQ(incidences(reception),
        QStringList {QStringLiteral("Albarán: ") + second
            + QStringLiteral(" No Existe ningun producto con el codigo EAN: 0000000000999    ")});
    EXPECT_TRUE(reportFileNames(m_folder.path()).isEmpty());
    EXPECT_EQ(reportFileNames(m_folder.filePath(QStringLiteral("Ok"))).size(), 3);
}

// What cancels the whole report: the error and "Recepción Cancelada" as
// incidences, no note left, the files in Error.
TEST_F(SalesReportReceptionTest, RefusalsCancelTheReport)
{
    const QString good = reportArtven(QStringLiteral("0000000001"), QStringLiteral("00001"),
        QStringLiteral("8412345678905"), QStringLiteral("000000000001000"));
    // One fault per case: report goes in the second CABVEN record and point is a whole LUGVEN
    // record. The error is the exact text expected as first incidence.
    const struct Case {
        const char *name;
        QString report;
        QString point;
        QString error;
    } cases[] = {
        {"point of sale of no customer", QStringLiteral("0000000001"),
            reportLugven(QStringLiteral("0000000001"), QStringLiteral("00001"), QStringLiteral("8400000000099"),
                QStringLiteral("DESCONOCIDO")),
            QStringLiteral("No han ningun cliente con la clave EDI: 8400000000099")},
        {"report number not a number", QStringLiteral("00000000X1"),
            reportLugven(QStringLiteral("0000000001"), QStringLiteral("00001"), QStringLiteral("8400000000011"),
                QStringLiteral("HIPER")),
            QStringLiteral("'00000000X1' no es un valor entero válido")},
        {"impossible date", QStringLiteral("0000000001"),
            reportLugven(QStringLiteral("0000000001"), QStringLiteral("00001"), QStringLiteral("8400000000011"),
                QStringLiteral("HIPER"), QStringLiteral("20240231")),
            QStringLiteral("'20240231' no es una fecha válida")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // gtest runs SetUp once per test, so the loop calls it to clear notes and counters before
        // each case.
        SetUp();
        // A point that is received before the refusal is undone with it.
        writeReport({reportCabven(QStringLiteral("0000000003")), reportCabven(c.report)},
            {reportLugven(QStringLiteral("0000000003"), QStringLiteral("00001"), QStringLiteral("8400000000011"),
                 QStringLiteral("HIPER")),
                c.point},
            {good});
        // Report 3 comes first and has a valid point, so work has begun when the second report
        // fails; the count of 0 notes below shows that it is undone.
        TEDISalesReportReception reception(*m_conn, TfwContext {.Company = 1});
        EXPECT_FALSE(receive(reception));
        // Exactly two, in this order: the cause, then the cancellation.
        EXPECT_EQ(incidences(reception), (QStringList {c.error, QStringLiteral("Recepción Cancelada")}));
        EXPECT_TRUE(reception.Resultado.isEmpty());
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM AlbaranesVentasCab")), QStringList {QStringLiteral("0")});
        EXPECT_TRUE(reportFileNames(m_folder.path()).isEmpty());
        // The names are read before the files are deleted and counted after. Deleting them keeps
        // the count at 3 for the next case, since archiving would keep earlier copies beside the
        // new ones.
        const QStringList archived = reportFileNames(m_folder.filePath(QStringLiteral("Error")));
        for (const QString &name : archived)
            QFile::remove(m_folder.filePath(QStringLiteral("Error/") + name));
        EXPECT_EQ(archived.size(), 3);
    }
}

// A missing file cancels too, and the files there are go to Error.
TEST_F(SalesReportReceptionTest, MissingFileCancels)
{
    reportWriteLines(m_folder.filePath(QStringLiteral("CABVEN.TXT")), {reportCabven(QStringLiteral("0000000001"))});
    TEDISalesReportReception reception(*m_conn, TfwContext {.Company = 1});
    EXPECT_FALSE(receive(reception));
    // The first incidence is counted but its text is not compared; the ASSERT guards the access to
    // the second.
    ASSERT_EQ(reception.Incidences.Count(), 2);
    EXPECT_EQ(reception.Incidences.Items(1)->Text, QStringLiteral("Recepción Cancelada"));
    EXPECT_EQ(reportFileNames(m_folder.filePath(QStringLiteral("Error"))).size(), 1);
}

// The files listed whatever their case; archiving keeps an earlier copy of
// the same name.
TEST(SalesReportFiles, ListedIgnoringCaseAndArchivedUnderNamesOfTheirOwn)
{
    QTemporaryDir folder;
    // Three of these are listed; cabped.txt has another name and CABVEN has no extension, so both
    // stay out.
    for (const char *name : {"cabven.txt", "LUGVEN.TXT", "ArtVen.001", "cabped.txt", "CABVEN"})
        reportWriteLines(QDir(folder.path()).filePath(QString::fromLatin1(name)), {QStringLiteral("x")});
    QDir(folder.path()).mkdir(QStringLiteral("LUGVEN.DIR"));
    // The order is case-sensitive, capitals before small letters, which is why cabven.txt comes
    // last.
    const QStringList files = SalesReportFiles(folder.path());
    EXPECT_EQ(files,
        (QStringList {QStringLiteral("ArtVen.001"), QStringLiteral("LUGVEN.TXT"), QStringLiteral("cabven.txt")}));

    QDir(folder.path()).mkdir(QStringLiteral("Ok"));
    reportWriteLines(QDir(folder.path()).filePath(QStringLiteral("Ok/cabven.txt")), {QStringLiteral("anterior")});
    EXPECT_TRUE(ArchiveReceivedFiles(folder.path(), files, QStringLiteral("Ok")).isEmpty());
    EXPECT_EQ(reportFileNames(folder.path()), (QStringList {QStringLiteral("CABVEN"), QStringLiteral("cabped.txt")}));
    // One earlier copy plus the three moved files make 4: both copies of cabven.txt are there, one
    // of them under another name.
    const QStringList archived = reportFileNames(QDir(folder.path()).filePath(QStringLiteral("Ok")));
    ASSERT_EQ(archived.size(), 4);
    EXPECT_TRUE(archived.contains(QStringLiteral("cabven.txt")));

    // A file that is gone cannot be moved: its warning names it.
    const QStringList warnings = ArchiveReceivedFiles(folder.path(), {QStringLiteral("LUGVEN.TXT")}, "Ok");
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.at(0).startsWith(QStringLiteral("No se ha podido mover el archivo: ")));
    EXPECT_TRUE(warnings.at(0).endsWith(QStringLiteral(" a la carpeta: ") + QDir(folder.path()).filePath("Ok")));
}

TEST(SalesReportOptions, SeriesAndWarehouseChecks)
{
    // An empty error means that the options are accepted. A series is refused when empty, in lower
    // case or two characters long; a warehouse of one blank counts as none, with Z as a valid
    // series so that this check is reached.
    const struct Case {
        QString serie;
        QString almacen;
        QString error;
    } cases[] = {
        {QStringLiteral("B"), QStringLiteral("Central"), QString()},
        {QString(), QStringLiteral("Central"), QStringLiteral("Debe Indicar una Serie de Destino")},
        {QStringLiteral("b"), QStringLiteral("Central"), QStringLiteral("Debe Indicar una Serie de Destino")},
        {QStringLiteral("AB"), QStringLiteral("Central"), QStringLiteral("Debe Indicar una Serie de Destino")},
        {QStringLiteral("Z"), QStringLiteral(" "), QStringLiteral("Debe Indicar un Almacén de Destino")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SalesReportOptionsError(c.serie, c.almacen), c.error) << c.serie.toStdString();
}

} // namespace
} // namespace talvo::interchange
