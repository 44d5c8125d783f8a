// The packing lists of an output line's pallets, read back with
// python3-openpyxl: titles, cell kinds, dates and the 0 of an empty time.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "framework/data/fwDB.h"
#include "manufacturing/kvExcelPackingList.h"
#include "manufacturing/kvPR553EX.h"
#include "platform/core/MessageError.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/ProductionBuilders.h"

namespace talvo::manufacturing {
namespace {

// The cells of the workbook's only sheet, a row a line, cells split by "|":
// texts as they are, numbers by Python's repr, date-times in ISO form,
// empty cells empty.
QStringList workbookCells(const QString &fileName)
{
    const QString python = QStringLiteral("/usr/bin/python3");
    // A missing interpreter comes back as a line of text, so that a comparison of cells prints the
    // reason as its difference.
    if (!QFile::exists(python))
        return {QStringLiteral("python3 (with python3-openpyxl) is needed")};
    QProcess process;
    // The script writes the type before each number, so that 500 stored whole (int:500) and 312.5
    // (float:312.5) can be told apart, and a number cannot pass for a text with the same digits.
    process.start(python,
        {QStringLiteral("-c"),
            QStringLiteral("import sys, datetime\nimport openpyxl\n"
                           "wb = openpyxl.load_workbook(sys.argv[1])\nws = wb.worksheets[0]\n"
                           "for row in ws.iter_rows(values_only=True):\n"
                           "    out = []\n"
                           "    for v in row:\n"
                           "        if v is None: out.append('')\n"
                           "        elif isinstance(v, datetime.datetime): out.append(v.isoformat())\n"
                           "        elif isinstance(v, str): out.append(v)\n"
                           "        else: out.append(type(v).__name__ + ':' + repr(v))\n"
                           "    print('|'.join(out))\n"),
            fileName});
    // Waits up to 60 seconds. A timeout or a failing script returns the error output in place of
    // the cells.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {QStringLiteral("openpyxl failed (python3-openpyxl is needed: scripts/setup installs it): ")
            + QString::fromUtf8(process.readAllStandardError())};
    // The output ends with a line break, which would otherwise add an empty last row.
    return QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The order, its output line and two pallets are written once for the suite, because the tests
// only read them and write their workbooks to temporary folders.
class PalletPackingListTest : public test::DataConnectionTest<PalletPackingListTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("production_packing_list"));
        test::writeCompany(*s_db, test::FxMasterCompany {});
        test::writeProductionProduct(*s_db, {.code = QStringLiteral("P1")});
        // The slash in the number is deliberate: it must not be taken as a folder in the file's
        // name, yet has to appear unchanged in the cells.
        test::writeProductionOrder(*s_db, {.number = QStringLiteral("OP/7"), .kit = QStringLiteral("P1")});
        // No WHERE is needed, as this is the only order in the table.
        s_db->exec(QStringLiteral("UPDATE OrdenesProduccionCab SET Descripcion = 'Cliente Uno', LibreClave2 = 'K2'"));
        test::writeOutputLine(*s_db, QStringLiteral("OP/7"),
            {.product = QStringLiteral("P1"), .produced = QStringLiteral("625"), .date = QStringLiteral("2026-03-02")});
        s_db->exec(QStringLiteral("UPDATE OrdenesProduccionEnt SET NumeroSerie = 'L1', FechaCaducidad = '2027-03-31'"));
        // Pallet 2 is written before pallet 1, so the lists have to sort by pallet number. It has
        // no start, which gives the 0 in the Hora column.
        test::writePallet(*s_db, QStringLiteral("OP/7"),
            {.order = 2,
                .sscc = QStringLiteral("084100000000001242"),
                .ean14 = QStringLiteral("8412345678905"),
                .boxes = 25,
                .unitsPerBox = QStringLiteral("12.5")});
        // 40 boxes of 12.5 units make 500, a whole number, while pallet 2 has 25 x 12.5 = 312.5.
        // The two rows thus cover both kinds of number in Unid.
        test::writePallet(*s_db, QStringLiteral("OP/7"),
            {.order = 1,
                .sscc = QStringLiteral("084100000000001235"),
                .ean14 = QStringLiteral("8412345678905"),
                .boxes = 40,
                .unitsPerBox = QStringLiteral("12.5"),
                .start = QStringLiteral("2026-03-02 07:30")});
    }
};

TEST_F(PalletPackingListTest, BothLayoutsCellByCell)
{
    QTemporaryDir dir;
    // A trailing separator is ignored; "/" of the number stays in the folder.
    const QString first = WritePackingList(m_conn.get(), 1, QStringLiteral("OP/7"), 100000, dir.path() + u'/', false);
    EXPECT_EQ(first, dir.filePath(QStringLiteral("Palets_OP_OP_7.xlsx")));
    // Dates come back as real date-times and not as texts. The codes stay texts, which keeps the
    // leading 0 of the SSCC.
    EXPECT_EQ(workbookCells(first),
        (QStringList {
            QStringLiteral("Cliente|Fecha|Matricula|Almacén|Artículo|Palets|Cajas|Unid|Hora|SSCC|Lote|FechaCad|"
                           "DescParte|NumParte|DescArt|CodPalProv|CodBarras|CodPalet"),
            QStringLiteral("Cliente Uno|2026-03-02T00:00:00||Central|P1|int:0|int:40|int:500|2026-03-02T07:30:00|"
                           "084100000000001235|L1|2027-03-31T00:00:00||OP/7|Nombre P1||8412345678905|"),
            QStringLiteral("Cliente Uno|2026-03-02T00:00:00||Central|P1|int:0|int:25|float:312.5|int:0|"
                           "084100000000001242|L1|2027-03-31T00:00:00||OP/7|Nombre P1||8412345678905|"),
        }));

    const QString second = WritePackingList(m_conn.get(), 1, QStringLiteral("OP/7"), 100000, dir.path(), true);
    // Both layouts use the same file name, so the second list replaces the first in the folder.
    // The cells read next have 12 columns in place of 18, and LibreClave2 appears only here.
    EXPECT_EQ(second, first);
    EXPECT_EQ(workbookCells(second),
        (QStringList {
            QStringLiteral("Cliente|Fecha|Artículo|Cajas|Unid|SSCC|Lote|FechaCad|NumParte|DescArt|CodBarras|"
                           "LibreClave2"),
            QStringLiteral("Cliente Uno|2026-03-02T00:00:00|P1|int:40|int:500|084100000000001235|L1|"
                           "2027-03-31T00:00:00|OP/7|Nombre P1|8412345678905|K2"),
            QStringLiteral("Cliente Uno|2026-03-02T00:00:00|P1|int:25|float:312.5|084100000000001242|L1|"
                           "2027-03-31T00:00:00|OP/7|Nombre P1|8412345678905|K2"),
        }));
}

TEST_F(PalletPackingListTest, RefusalsWriteNoFile)
{
    QTemporaryDir dir;
    try {
        // A folder made only of blanks counts as not filled in, and the message names the field.
        WritePackingList(m_conn.get(), 1, QStringLiteral("OP/7"), 100000, QStringLiteral("  "), false);
        ADD_FAILURE();
    } catch (const MessageError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Carpeta Destino Archivo: No puede quedarse sin rellenar."));
    }
    EXPECT_ANY_THROW(WritePackingList(m_conn.get(), 1, QStringLiteral("OP9"), 100000, dir.path(), false));
    // Has to be checked before the last call of this test, which does write a file.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    // A folder that is not there: the writer's error.
    EXPECT_THROW(WritePackingList(m_conn.get(), 1, QStringLiteral("OP/7"), 100000,
                     dir.filePath(QStringLiteral("falta/aqui")), false),
        MessageError);
    // A line without pallets: the titles alone.
    const QString empty = WritePackingList(m_conn.get(), 1, QStringLiteral("OP/7"), 1, dir.path(), true);
    EXPECT_EQ(workbookCells(empty).size(), 1);
}

TEST(PalletPackingListNames, FileAndMailSubject)
{
    // These names are built from text alone and need no database, so the test stands outside the
    // fixture.
    EXPECT_EQ(PackingListFileName(QStringLiteral("/srv/listas"), QStringLiteral("000123")),
        QStringLiteral("/srv/listas/Palets_OP_000123.xlsx"));
    // Only the backslash at the end of the folder goes; the one inside stays. In the number each
    // backslash becomes "_" and the dots remain, so A\..\B turns into A_.._B and cannot lead out
    // of the folder.
    EXPECT_EQ(PackingListFileName(QStringLiteral("C:\\listas\\"), QStringLiteral("A\\..\\B")),
        QStringLiteral("C:\\listas/Palets_OP_A_.._B.xlsx"));
    // The subject begins like the file's name, without folder or extension, and adds the company's
    // name.
    EXPECT_EQ(PackingListMailSubject(QStringLiteral("000123"), QStringLiteral("Empresa de Pruebas")),
        QStringLiteral("Palets_OP_000123 - Empresa de Pruebas"));
}

} // namespace
} // namespace talvo::manufacturing
