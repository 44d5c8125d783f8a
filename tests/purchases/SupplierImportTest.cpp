// The supplier and payment-account imports from text files described by an
// import structure, on PostgreSQL: counts and rows as written, and nothing
// kept after a refusal.
#include <QFile>
#include <QTemporaryDir>

#include "framework/data/fwContext.h"
#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwExternalDefinition.h"
#include "platform/core/FormatSettings.h"
#include "purchases/SupplierImport.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/SupplierBuilders.h"

namespace talvo::purchases {
namespace {

// Checks that a text file is read as its import structure describes and that the result reaches
// the database whole or not at all. The fixture's helpers write a structure and a data file to a
// temporary directory, and run puts both through a TSupplierImport, collecting the boxes shown and
// the status texts. Its result is the number of lines read, or -1 when the structure is refused;
// other refusals come out as exceptions. The tests then read the stored rows back, since a count
// alone does not show what was kept.
TEST(ImportStructure, ReadsWritesAndBuildsTheDateFormat)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("s.edd"));
    {
        // Lives in its own block, so what is checked afterwards can only have come from the file.
        TfwExternalDefinitionData data;
        data.Origin = 1;
        data.SetDelimiterType(1);
        data.StartRow = 3;
        // Order, delimiter and length of year together make the format: year first, "-" and a
        // short year give "yy-mm-dd".
        data.DateOrder = TfwExternalDefinitionData::doYMD;
        data.DateDelimiter = QStringLiteral("-");
        data.LongYear = false;
        data.DecimalChar = QStringLiteral(",");
        data.RecordLayout().AddField(QStringLiteral("Codigo"), TfwRecordField::ftString, 5);
        // A column without a name is not dropped on saving. It holds its place, so Nombre is still
        // field 2 when read back.
        data.RecordLayout().AddField(QString(), TfwRecordField::ftString, 2);
        data.RecordLayout().AddField(QStringLiteral("Nombre"), TfwRecordField::ftString, 30);
        data.SaveToFile(path);
    }
    TfwExternalDefinitionData read;
    read.LoadFromFile(path);
    EXPECT_EQ(read.Origin, 1);
    EXPECT_EQ(read.DelimiterType(), 1);
    EXPECT_EQ(read.StartRow, 3);
    EXPECT_EQ(read.GetDateFormat(), QStringLiteral("yy-mm-dd"));
    EXPECT_EQ(read.DecimalChar, QStringLiteral(","));
    ASSERT_EQ(read.RecordLayout().FieldCount(), 3);
    EXPECT_EQ(read.RecordLayout().Field(2)->Name(), QStringLiteral("Nombre"));
    EXPECT_EQ(read.RecordLayout().Field(2)->Length, 30);

    // Values out of range come back into it; the defaults give "dd/mm/yyyy".
    QFile raw(path);
    ASSERT_TRUE(raw.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Origin 7 and StartRow 0 are out of range and come back as 0 and 1, while DelimiterType 2 is
    // accepted. The date settings are left out on purpose.
    raw.write("[Structure]\nOrigin=7\nStartRow=0\nDelimiterType=2\n[Fields]\n0=Codigo,0\n");
    raw.close();
    // Loads into the object that already holds the first file. The short year and the "-" must not
    // survive, so a setting missing from the file goes back to its default.
    read.LoadFromFile(path);
    EXPECT_EQ(read.Origin, 0);
    EXPECT_EQ(read.StartRow, 1);
    EXPECT_EQ(read.RecordLayout().RecordType, TfwRecord::rtDelimitedFixed);
    EXPECT_EQ(read.GetDateFormat(), QStringLiteral("dd/mm/yyyy"));

    try {
        read.LoadFromFile(dir.filePath(QStringLiteral("none.edd")));
        ADD_FAILURE() << "no error";
    } catch (const EfwException &e) {
        // The message starts with the full path, so the user can tell which file was looked for.
        EXPECT_EQ(QString::fromUtf8(e.what()),
            dir.filePath(QStringLiteral("none.edd")) + QStringLiteral(": Fichero Fichero no encontrado."));
    }
}

// A column of a structure: the target field it feeds and its width.
struct F {
    // Left empty for a column that is read but feeds no field.
    QString name;
    // Needed for fixed-width files; a delimited column can leave it at 0.
    int size = 0;
};

// All the tests share one database, so SetUp clears the suppliers each time and the counts start
// from zero.
class SupplierImportTest : public test::DataConnectionTest<SupplierImportTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("purchases_supplier_import")); }
    void SetUp() override
    {
        test::DataConnectionTest<SupplierImportTest>::SetUp();
        test::writeCompany(*s_db, test::FxMasterCompany());
        test::deleteSuppliers(*s_db);
        // The helpers below write into this directory. A fatal failure in SetUp keeps the test
        // body from running.
        ASSERT_TRUE(m_dir.isValid());
    }
    // The structure: delimited by tabs (or fixed width), the fields in order.
    QString structure(const QList<F> &fields, int startRow = 1, int kind = 0, int origin = 0,
        const QString &decimal = QStringLiteral("."))
    {
        TfwExternalDefinitionData data;
        for (const F &f : fields)
            data.RecordLayout().AddField(f.name, TfwRecordField::ftString, quint16(f.size));
        data.StartRow = startRow;
        data.SetDelimiterType(kind);
        data.Origin = origin;
        data.DecimalChar = decimal;
        // The name is fixed, so a second call within a test overwrites the first structure. A path
        // obtained earlier then leads to the new contents, and the import that needs the old ones
        // must have run by then.
        const QString path = m_dir.filePath(QStringLiteral("estructura.edd"));
        data.SaveToFile(path);
        return path;
    }
    QString file(const QByteArray &bytes)
    {
        // One fixed name here too: the last call decides what the file holds.
        const QString path = m_dir.filePath(QStringLiteral("datos.txt"));
        QFile f(path);
        // Opened without text mode, so line ends and code page bytes reach the file as given. The
        // file is closed when the function returns, before the import opens it.
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        return path;
    }
    // Runs the import; the information boxes shown land in `said`.
    int run(TSupplierImportTarget target, const QString &data, const QString &edd)
    {
        TfwScriptedMessages boxes;
        // Closes the information boxes as if Enter had been pressed, so that no run waits for a
        // user.
        boxes.answer(TfwScriptedMessages::enter());
        TSupplierImport import(*m_conn, SessionContext(), target);
        import.Ask = WindowAsk();
        import.OnStatus = [this](const QString &text) { statuses << text;
    };
    // Emptied for each run, whereas statuses keeps growing over all the runs of a test.
    said.clear();
    // A value that is neither a count nor the -1 of a refused structure.
    int count = -2;
    try {
        count = import.Run(data, edd);
    } catch (...) {
        // The boxes are collected on this path too, and the exception is passed on so that the
        // test can check its type and text.
        for (const auto &m : boxes.messages)
            said << m.text;
        throw;
    }
    for (const auto &m : boxes.messages)
        said << m.text;
    return count;
} QString name(int code)
{
    return test::readSupplierRow(*s_db, code).value(QStringLiteral("nombre")).toString();
}
int suppliers()
{
    return test::countCompanyRows(*s_db, QStringLiteral("Proveedores"));
}

// GoogleTest builds a new fixture object for each test, so the directory and both lists start out
// empty.
QTemporaryDir m_dir;
QStringList said;
QStringList statuses;
}; // namespace

// A header line skipped by StartRow 2; an unnamed column read and ignored;
// a line for an existing supplier with an empty name keeps the stored one.
TEST_F(SupplierImportTest, DelimitedFileFromItsStartRow)
{
    // Gives the second data line a supplier to update, with a name that the empty column must not
    // wipe out.
    test::FxSupplier existing;
    existing.code = 5;
    existing.name = QStringLiteral("Guardado");
    test::writeSupplier(*s_db, existing);
    // The field names are matched without regard to case: "codigo" and "FORMAPAGO" find their
    // fields.
    const QString edd
        = structure({{QStringLiteral("codigo")}, {}, {QStringLiteral("Nombre")}, {QStringLiteral("FORMAPAGO")}}, 2);
    const QString data = file("Codigo\tNada\tNombre\tPago\r\n"
                              "3\tx\tHarinas Sur\tCONTADO\r\n"
                              "5\ty\t\tTRANSF\r\n");
    // A new supplier and an updated one both count, the header line does not.
    EXPECT_EQ(run(TSupplierImportTarget::Suppliers, data, edd), 2);
    EXPECT_EQ(said, QStringList {ImportCountText(2)});
    // One text for each line read and an empty one at the end, which clears the status.
    EXPECT_EQ(statuses, (QStringList {QStringLiteral("Codigo: 3"), QStringLiteral("Codigo: 5"), QString()}));
    EXPECT_EQ(name(3), QStringLiteral("Harinas Sur"));
    EXPECT_EQ(name(5), QStringLiteral("Guardado"));
    EXPECT_EQ(test::readSupplierRow(*s_db, 5).value(QStringLiteral("formapago")).toString(), QStringLiteral("TRANSF"));
    // Supplier 5 was updated in place, not added a second time.
    EXPECT_EQ(suppliers(), 2);

    // StartRow 1 reads the header too: its key is no number, so nothing stays.
    const QString everyLine
        = structure({{QStringLiteral("Codigo")}, {}, {QStringLiteral("Nombre")}, {QStringLiteral("FormaPago")}});
    // Clears what the first run stored; otherwise the zero below could not show that the refused
    // run left nothing.
    test::deleteSuppliers(*s_db);
    EXPECT_THROW(run(TSupplierImportTarget::Suppliers, data, everyLine), EStop);
    EXPECT_EQ(suppliers(), 0);
}

TEST_F(SupplierImportTest, FixedWidthAndMsDosLines)
{
    // The widths 4, 12 and 7 cover the line exactly, and the key "  12" is read as 12 in spite of
    // its leading spaces. The name literal below is split after \xA5 because the A that follows
    // would be taken as another digit of the escape.
    const QString fixed = structure(
        {{QStringLiteral("Codigo"), 4}, {QStringLiteral("Nombre"), 12}, {QStringLiteral("FormaPago"), 7}}, 1, 1, 1);
    // "PEÑA ÁVILA" in the MS-DOS code page: Ñ 0xA5, Á 0xB5.
    QByteArray line = QByteArray("  12")
        + QByteArray("PE\xA5"
                     "A \xB5VILA  ",
            12)
        + QByteArray("CONTADO");
    EXPECT_EQ(run(TSupplierImportTarget::Suppliers, file(line + "\r\n"), fixed), 1);
    // The column's text as it stands, its padding included.
    EXPECT_EQ(name(12), QStringLiteral("PEÑA ÁVILA  "));
}

// BCD columns use the user's decimal separator: 12,5 is twelve and a half,
// 12.5 is refused and the whole file rolled back.
TEST_F(SupplierImportTest, DecimalColumnsAndRollBack)
{
    // The whole test rests on the comma being the user's separator, so it stops here if the
    // settings differ.
    ASSERT_EQ(formatSettings().decimalSeparator, u',');
    // The structure keeps the helper's "." as its own decimal character, so accepting "12,5" shows
    // that this column does not follow the structure.
    const QString edd = structure({{QStringLiteral("Codigo")}, {QStringLiteral("Nombre")},
        {QStringLiteral("FormaPago")}, {QStringLiteral("Dto")}});
    EXPECT_EQ(run(TSupplierImportTarget::Suppliers, file("1\tUno\tCONTADO\t12,5\r\n"), edd), 1);
    EXPECT_EQ(test::readSupplierRow(*s_db, 1).value(QStringLiteral("dto")).toDouble(), 12.5);

    test::deleteSuppliers(*s_db);
    // The first line is correct by itself and is refused along with the second: one bad line
    // undoes those before it.
    EXPECT_ANY_THROW(
        run(TSupplierImportTarget::Suppliers, file("1\tUno\tCONTADO\t1\r\n2\tDos\tCONTADO\t12.5\r\n"), edd));
    EXPECT_EQ(suppliers(), 0);
}

// A new supplier without its required name on line 3 keeps nothing; a line
// whose key is blank names its line.
TEST_F(SupplierImportTest, RefusedLinesKeepNothing)
{
    const QString edd
        = structure({{QStringLiteral("Codigo")}, {QStringLiteral("Nombre")}, {QStringLiteral("FormaPago")}});
    EXPECT_ANY_THROW(
        run(TSupplierImportTarget::Suppliers, file("1\tUno\tCONTADO\r\n2\tDos\tCONTADO\r\n3\t\tCONTADO\r\n"), edd));
    EXPECT_EQ(suppliers(), 0);
    try {
        // The key of the second line is a single space. The refusal gives the number of the line,
        // 2, and the field's label "Código", not its name "Codigo".
        run(TSupplierImportTarget::Suppliers, file("1\tUno\tCONTADO\r\n \tDos\tCONTADO\r\n"), edd);
        ADD_FAILURE() << "no refusal";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), ImportBadKeyText(2, QStringLiteral("Código")));
    }
    EXPECT_EQ(suppliers(), 0);
    // An empty file commits nothing and counts 0.
    EXPECT_EQ(run(TSupplierImportTarget::Suppliers, file(""), edd), 0);
    // The count is announced even when it is zero.
    EXPECT_EQ(said, QStringList {ImportCountText(0)});
}

TEST_F(SupplierImportTest, StructureWithoutFieldsOrKeys)
{
    const QString data = file("1\tUno\r\n");
    // Suppliers need their code, and payment accounts need both the supplier and the code; lacking
    // either one is enough to refuse the structure.
    const struct {
        TSupplierImportTarget target;
        QList<F> fields;
        QString text;
    } cases[] = {
        {TSupplierImportTarget::Suppliers, {}, ImportNoFieldsText()},
        {TSupplierImportTarget::Suppliers, {{QStringLiteral("Nombre")}},
            QStringLiteral("Campo \"Código\" no definido en estructura")},
        {TSupplierImportTarget::PaymentAccounts, {{QStringLiteral("Proveedor")}},
            QStringLiteral("Campo \"Código\" no definido en estructura")},
        {TSupplierImportTarget::PaymentAccounts, {{QStringLiteral("Codigo")}},
            QStringLiteral("Campo \"Proveedor\" no definido en estructura")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // A faulty structure does not throw: the import shows one box with the reason and returns
        // -1.
        EXPECT_EQ(run(c.target, data, structure(c.fields)), -1);
        EXPECT_EQ(said, QStringList {c.text});
    }
    EXPECT_EQ(suppliers(), 0);
}

// Two lines of one supplier and account code write one row; the second wins.
TEST_F(SupplierImportTest, PaymentAccountsByTheirPairKey)
{
    test::FxSupplier supplier;
    supplier.code = 4;
    test::writeSupplier(*s_db, supplier);
    const QString edd = structure({{QStringLiteral("Proveedor")}, {QStringLiteral("Codigo")},
        {QStringLiteral("NumeroCuenta")}, {QStringLiteral("Swift")}});
    // The second line ends in a tab, which leaves an empty Swift, and the third repeats the key 4
    // and A with another account and BIC.
    const QString data = file("4\tA\tES9121000418450200051332\tCAIXESBBXXX\r\n"
                              "4\tB\tES6000491500051234567892\t\r\n"
                              "4\tA\tES7921000813610123456789\tCAIXESBB\r\n");
    // Counts lines read, not rows stored: three lines leave two rows.
    EXPECT_EQ(run(TSupplierImportTarget::PaymentAccounts, data, edd), 3);
    // The two parts of the key are joined by a dot.
    EXPECT_EQ(statuses.value(0), QStringLiteral("Codigo: 4.A"));
    const QList<QStringList> rows = test::readSupplierPaymentAccounts(*s_db, 4);
    // The rows are indexed below, so a shorter list must end the test here.
    ASSERT_EQ(rows.size(), 2);
    // Row A carries the account and the BIC of the third line, with nothing left from the first.
    EXPECT_EQ(rows[0],
        (QStringList {QStringLiteral("A"), QStringLiteral("ES7921000813610123456789"), QStringLiteral("CAIXESBB")}));
    EXPECT_EQ(rows[1][1], QStringLiteral("ES6000491500051234567892"));
}

} // namespace talvo::purchases
} // namespace talvo::purchases
