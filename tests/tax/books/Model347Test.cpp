// Model 347 on PostgreSQL: the declared parties of a year from the VAT books
// and the cash desks, the minimum amount, the row checks and totals, the
// file compared byte for byte with records laid out by hand from the
// model's positions, and the letters merged into a .docx template.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include "framework/forms/data/fwMemData.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "tax/DocxMerge.h"
#include "tax/SIIProgress.h"
#include "tax/kvLDG347.h"
#include "tests/accounting/LedgerTestSupport.h"
#include "tests/support/CashDeskBuilders.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/TaxBookBuilders.h"
#include "tests/support/TreasuryBuilders.h"

namespace talvo {
namespace {

using test::FxVatInvoice;
using test::FxVatLine;

// Builds a fixed-width text field for the records laid out by hand. leftJustified() pads but does
// not cut by default, so left() has to shorten a longer text first. With width 40, "EMPRESA DE
// PRUEBAS" (18 characters) gets 22 blanks.
QString cut347(const QString &text, int width)
{
    return text.left(width).leftJustified(width, u' ');
}

// An amount or number field without a value is filled with zeros in these records, whereas an
// empty text field is filled with blanks.
QString zeros347(int width)
{
    return QString(width, u'0');
}

// The parameter record the card hands the computation.
class TParameters347 {
public:
    // Builds the record in memory with the field names Entero1 to Entero12 and Money1 to Money6.
    // Totals are looked up by these names, so they have to match exactly.
    TParameters347()
    {
        for (int i = 1; i <= 12; ++i)
            m_set.addFieldDef(QStringLiteral("Entero") + QString::number(i), dataset::FieldType::Integer);
        for (int i = 1; i <= 6; ++i)
            m_set.addFieldDef(QStringLiteral("Money") + QString::number(i), dataset::FieldType::BCD);
        m_set.CreateTable();
        // The single record that receives the totals and that totals() reads back. Its fields
        // start as null, which is how a total that was not written can be told from a total of 0.
        m_set.Append();
    }
    // Hands out a pointer to the member, which stays owned here. The model still updates the
    // totals after Calculate(), when a row is edited or deleted, so this object is declared before
    // the model in each test and is destroyed after it.
    dataset::DataSet *set() { return &m_set; }
    // Joins, in this order, the rows with a problem, the count and amount of key A, the count and
    // amount of key B, and the modified flag. A null field becomes an empty text, so an unset flag
    // shows as a trailing bar.
    QString totals()
    {
        QStringList v;
        for (const char *f : {"Entero4", "Entero5", "Money5", "Entero6", "Money6", "Entero11"}) {
            const dataset::Field *field = m_set.FieldByName(QLatin1String(f));
            v << (field->IsNull()                                  ? QString()
                    : field->DataType() == dataset::FieldType::BCD ? field->AsCurrency().toString(2)
                                                                   : field->AsString());
        }
        return v.join(u'|');
    }

private:
    TfwMemoryDataSet m_set;
};

// Turns each row into one text so that a whole table can be compared at once. Null cells stay
// empty and amounts get two decimals: a quarter without operations reads "" while a cash amount of
// zero reads "0.00". The loop leaves the cursor at the end, so a caller has to go back to First()
// before editing.
QStringList rows347(TfwMemoryDataSet *table)
{
    QStringList rows;
    for (table->First(); !table->Eof(); table->Next()) {
        QStringList cells;
        for (const char *c : {"Tipo", "NIF", "Nombre", "ImporteT1", "ImporteT2", "ImporteT3", "ImporteT4",
                 "ImporteTotal", "ImporteMetalico", "Provincia", "Pais", "SujetoPasivo", "Incidencia"}) {
            const dataset::Field *f = table->FieldByName(QLatin1String(c));
            cells << (f->IsNull() ? QString()
                    : f->DataType() == dataset::FieldType::BCD || f->DataType() == dataset::FieldType::Currency
                    ? f->AsCurrency().toString(2)
                    : f->AsString());
        }
        rows << cells.join(u'|');
    }
    return rows;
}

// The phases a computation shows, and whether its window is left open.
class TRecordedProgress final : public ISIIProgress {
public:
    void Begin(int) override { ++open; }
    void SetPhase(const QString &text) override { phases << text; }
    void SetTask(const QString &) override { }
    void Step() override { }
    void Begin2(int) override { }
    void Step2() override { }
    void End() override { --open; }
    QStringList phases;
    // Goes up with Begin() and down with End(). It is also 0 if neither was called, so it proves a
    // closed window only together with the recorded phases.
    int open = 0;
};

class Model347Test : public test::LedgerTest<Model347Test> {
protected:
    // Runs once for the whole suite, so the tests share one database and each of them has to start
    // by emptying the tables it uses.
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("tax_model347")); }

    void SetUp() override
    {
        test::LedgerTest<Model347Test>::SetUp();
        // Invoices or cash movements left by an earlier test would be added to the sums of the
        // same parties, so they are removed before any fixture is written.
        s_db->exec(
            QStringLiteral("DELETE FROM LDGFacturasIVA; DELETE FROM LDGFacturasCab; DELETE FROM LDGCuentas; "
                           "DELETE FROM CajasMovimientosFormasPago; DELETE FROM CajasMovimientosDocumentos; "
                           "DELETE FROM CajasMovimientos; DELETE FROM CajasFormasPago; DELETE FROM FacturasVentas"));
        test::writeCompany(*s_db, {.id = 1});
        test::writeCountry(*s_db, QStringLiteral("FR"), QStringLiteral("FR"));
        test::writeCountry(*s_db, QStringLiteral("ES"), QStringLiteral("ES"));
        // The invoices carry no tax number, so the NIF of each declared row comes from these
        // accounts. The titles differ on purpose from the "Nombre ..." written on the invoices,
        // which lets the tests tell which of the two names was used.
        test::writeAccounts(*s_db,
            {{.code = QStringLiteral("43000001"),
                 .title = QStringLiteral("Cliente Uno"),
                 .nif = QStringLiteral("12345678Z")},
                {.code = QStringLiteral("40000001"),
                    .title = QStringLiteral("Intra GmbH"),
                    .nif = QStringLiteral("DE1")},
                {.code = QStringLiteral("40000002"),
                    .title = QStringLiteral("Obras ISP"),
                    .nif = QStringLiteral("11111111H")},
                {.code = QStringLiteral("43000002"),
                    .title = QStringLiteral("Metálico Justo"),
                    .nif = QStringLiteral("22222222J")},
                {.code = QStringLiteral("43000003"),
                    .title = QStringLiteral("Metálico Corto"),
                    .nif = QStringLiteral("33333333P")},
                {.code = QStringLiteral("43000004"),
                    .title = QStringLiteral("Client Paris"),
                    .nif = QStringLiteral("FR123")},
                {.code = QStringLiteral("43000005"),
                    .title = QStringLiteral("Abonos SL"),
                    .nif = QStringLiteral("44444444A")},
                {.code = QStringLiteral("43000006"),
                    .title = QStringLiteral("Poca Cosa"),
                    .nif = QStringLiteral("55555555K")},
                {.code = QStringLiteral("43000007"),
                    .title = QStringLiteral("Caja Cliente"),
                    .nif = QStringLiteral("66666666Q"),
                    .tradeName = QStringLiteral("Bar Pepe")}});
        // The expected province is the start of the postal code: 28001 gives 28. For a party in
        // Spain the country column of the row stays empty. Account 40000001 gets no address
        // because its only invoice is not declared.
        for (const char *account : {"43000001", "40000002", "43000002", "43000003", "43000005", "43000006"})
            test::setAccountAddress(*s_db, 1, QLatin1String(account),
                {.postalCode = QStringLiteral("28001"), .country = QStringLiteral("ES")});
        // A party abroad is declared with province 99 and its country code, not with the 75 that
        // its postal code begins with.
        test::setAccountAddress(*s_db, 1, QStringLiteral("43000004"),
            {.postalCode = QStringLiteral("75001"), .country = QStringLiteral("FR")});
        // The only account with a trade name and a responsible person, both of which the letters
        // print. The quotes in the name check that such characters survive the trip through the
        // XML of the .docx.
        test::setAccountAddress(*s_db, 1, QStringLiteral("43000007"),
            {.postalCode = QStringLiteral("46001"),
                .country = QStringLiteral("ES"),
                .street1 = QStringLiteral("Calle Mayor 1"),
                .street2 = QStringLiteral("Bajo"),
                .town = QStringLiteral("Valencia"),
                .state = QStringLiteral("Valencia"),
                .email = QStringLiteral("pepe@example.com"),
                .responsible = QStringLiteral("José \"Pepe\" Gil")});
    }

    // Writes one invoice of 2024. Book 1 ends up under key B and book 0 under key A. The year is
    // fixed, which is why a computation for 2023 finds nothing.
    static void invoice(int book, int number, const char *account, int kind, const QDate &issued,
        std::vector<FxVatLine> lines, const QString &cash = {})
    {
        FxVatInvoice i;
        i.year = 2024;
        i.book = book;
        i.number = number;
        i.date = i.issued = issued;
        i.kind = kind;
        i.account = QLatin1String(account);
        i.name = QStringLiteral("Nombre ") + QLatin1String(account);
        i.taxId = QString(); // identified by the account
        // Also written for 43000004, whose expected row nevertheless says FR, so the country of
        // the row is not taken from this field.
        i.country = QStringLiteral("ES");
        i.cash = cash;
        i.lines = std::move(lines);
        test::writeVatInvoice(*s_db, i);
    }
    // One VAT line at 21 %, with the VAT amount given apart and 0 by default. Two lines of the
    // same invoice need different line numbers, as 10000 and 10001 in invoice 3 of book 1.
    static FxVatLine base(const char *amount, const char *vat = "0", int line = 10000)
    {
        return {
            .line = line, .base = QLatin1String(amount), .vatRate = QStringLiteral("21"), .vat = QLatin1String(vat)};
    }

    // 2,000 in Q1 and 1,500 in Q3 to one customer; a supplier of
    // intra-community acquisitions only; a reverse-charge purchase (1,000 +
    // 210) and an ordinary one of 2,500 from one supplier; cash of 6,000 and
    // of 5,999.99 on invoices; a customer abroad; a credit note of -4,000;
    // 2,999.99 under the minimum; and 5,000 to a customer who paid 7,000 at
    // a cash desk.
    void writeYear()
    {
        // Neither this invoice nor the next one reaches 3,000 alone. Their sum of 3,500 does, so
        // the minimum has to be applied after grouping by NIF. February fills the first quarter
        // and August the third.
        invoice(1, 1, "43000001", 0, {2024, 2, 1}, {base("2000")});
        invoice(1, 2, "43000001", 0, {2024, 8, 1}, {base("1500")});
        // Kind 2 keeps this party out of the result, although its amount is well above the
        // minimum.
        invoice(0, 1, "40000001", 2, {2024, 3, 1}, {base("9000", "1890")});
        // The 210 of VAT stays out of the declared amount: the expected row is 1,000 + 2,500 =
        // 3,500, in one row marked X for both purchases.
        invoice(0, 2, "40000002", 6, {2024, 4, 1}, {base("1000", "210")});
        invoice(0, 3, "40000002", 0, {2024, 4, 2}, {base("2500")});
        // Two lines make the 10,000 of the row. Cash of exactly 6,000 is kept in the row but
        // reported as a problem, because the check asks for more than 6,000.
        invoice(1, 3, "43000002", 0, {2024, 5, 1}, {base("6000"), base("4000", "0", 10001)}, QStringLiteral("6000"));
        // One cent below the cash limit: the row is declared with cash of 0.00 and without a
        // problem.
        invoice(1, 4, "43000003", 0, {2024, 5, 2}, {base("8000")}, QStringLiteral("5999.99"));
        invoice(1, 5, "43000004", 0, {2024, 6, 1}, {base("5000")});
        // The minimum is compared without the sign, so -4,000 is declared and lowers the total of
        // key B.
        invoice(1, 6, "43000005", 0, {2024, 11, 1}, {base("-4000")});
        invoice(1, 7, "43000006", 0, {2024, 11, 2}, {base("2999.99")});
        invoice(1, 8, "43000007", 0, {2024, 12, 1}, {base("5000")});
        test::writeCashMethod(*s_db, QStringLiteral("EFECTIVO"), 0);
        // This cash is not tied to an invoice. The declared row shows 7,000 in cash next to
        // operations of 5,000, so the one does not limit the other.
        test::FxCashMovement m {
            .numero = QStringLiteral("M1"), .kind = 0, .state = 1, .at = QDateTime(QDate(2024, 12, 2), QTime(10, 0))};
        m.lines.push_back({.method = QStringLiteral("EFECTIVO"), .sign = 0, .amount = QStringLiteral("7000")});
        test::writeCashMovement(*s_db, m);
        // Sets the date of the movement inside the year and links it to account 43000007. The
        // document is NULL, so the account is the only link between the money and the declared
        // party.
        s_db->exec(QStringLiteral("UPDATE CajasMovimientos SET Fecha = '2024-12-02 10:00:00' WHERE Numero = 'M1'; "
                                  "INSERT INTO CajasMovimientosDocumentos (Empresa, Numero, Linea, Documento, Cuenta) "
                                  "VALUES (1, 'M1', 1, NULL, '43000007')"));
    }
};

TEST_F(Model347Test, DeclaredPartiesOfTheYear)
{
    writeYear();
    TParameters347 parameters;
    TLDG347 model(nullptr, m_conn.get(), 1);
    TRecordedProgress progress;
    // Has to be set before Calculate(), which reports its phases while it runs.
    model.Progress = &progress;
    model.Calculate(parameters.set(), 2024, Currency::fromInt(3000));
    EXPECT_EQ(progress.phases,
        QStringList({QStringLiteral("Fase 1 de 4: Calculando Registros"),
            QStringLiteral("Fase 2 de 4: Agrupando Registros por NIF"),
            QStringLiteral("Fase 3 de 4: Buscando Importes en metalico de Caja"),
            QStringLiteral("Fase 3 de 4: Buscando Registros para Declarar")}));
    EXPECT_EQ(progress.open, 0);
    // Rows come by key and then by NIF as text, so the only A row is first and FR123 is last. The
    // parties with 9,000 of kind 2 and with 2,999.99 are absent.
    EXPECT_EQ(rows347(model.Table()),
        QStringList({
            QStringLiteral("A|11111111H|Nombre 40000002||3500.00|||3500.00|0.00|28||X|"),
            QStringLiteral("B|12345678Z|Nombre 43000001|2000.00||1500.00||3500.00|0.00|28|||"),
            QStringLiteral("B|22222222J|Nombre 43000002||10000.00|||10000.00|6000.00|28|||"
                           "Importe en Metálico debe ser superior a 6000"),
            QStringLiteral("B|33333333P|Nombre 43000003||8000.00|||8000.00|0.00|28|||"),
            QStringLiteral("B|44444444A|Nombre 43000005||||-4000.00|-4000.00|0.00|28|||"),
            QStringLiteral("B|66666666Q|Nombre 43000007||||5000.00|5000.00|7000.00|46|||"),
            QStringLiteral("B|FR123|Nombre 43000004||5000.00|||5000.00|0.00|99|FR||"),
        }));
    // One row has a problem. Key A has one row of 3,500, and key B has six: 3,500 + 10,000 + 8,000
    // - 4,000 + 5,000 + 5,000 = 27,500. The last value is empty because no user edit has been made
    // yet.
    EXPECT_EQ(parameters.totals(), QStringLiteral("1|1|3500.00|6|27500.00|"));

    // A key outside A..G is a problem of the row; the user's edit flags the
    // record as modified and recounts.
    TfwMemoryDataSet *t = model.Table();
    // rows347() left the cursor at the end. The first row is the A party, the one whose key is
    // changed below.
    t->First();
    t->Edit();
    t->FieldByName(QStringLiteral("Tipo"))->setAsString(QStringLiteral("Z"));
    t->Post();
    EXPECT_EQ(t->FieldByName(QStringLiteral("Incidencia"))->AsString(), QStringLiteral("Clave Incorrecta"));
    // The changed row now belongs to neither key, so A drops to zero, while the rows with a
    // problem go from one to two.
    EXPECT_EQ(parameters.totals(), QStringLiteral("2|0|0.00|6|27500.00|1"));
    // Removes the row with key Z and the one with 6,000 in cash. Of seven rows five remain, key B
    // falls by 10,000 to 17,500, and the modified flag stays set.
    model.DeleteRowsWithIncidences();
    EXPECT_EQ(t->RecordCount(), 5);
    EXPECT_EQ(parameters.totals(), QStringLiteral("0|0|0.00|5|17500.00|1"));

    // A year or a minimum of 0 computes nothing.
    TLDG347 none(nullptr, m_conn.get(), 1);
    none.Calculate(parameters.set(), 0, Currency::fromInt(3000));
    EXPECT_EQ(none.Table()->RecordCount(), 0);
}

TEST_F(Model347Test, FileMatchesTheRecordsLaidOutByHand)
{
    writeYear();
    TParameters347 parameters;
    TLDG347 model(nullptr, m_conn.get(), 1);
    // With a minimum of 9,000 only 22222222J, with 10,000, is left, which keeps the file short
    // enough to lay out by hand.
    model.Calculate(parameters.set(), 2024, Currency::fromInt(9000));
    // A party abroad with an intra-community number, added by hand.
    TfwMemoryDataSet *t = model.Table();
    t->Append();
    // In the expected record this number stands in the 18 positions of the intra-community number,
    // and the 9 positions of the NIF stay blank.
    t->FieldByName(QStringLiteral("NIF"))->setAsString(QStringLiteral("FR99999999999"));
    t->FieldByName(QStringLiteral("Nombre"))->setAsString(QStringLiteral("Société & fils ÍNDIGO"));
    t->FieldByName(QStringLiteral("Tipo"))->setAsString(QStringLiteral("B"));
    t->FieldByName(QStringLiteral("Provincia"))->setAsString(QStringLiteral("99"));
    t->FieldByName(QStringLiteral("Pais"))->setAsString(QStringLiteral("FR"));
    t->FieldByName(QStringLiteral("NIF-IVA"))->setAsString(QStringLiteral("X"));
    // Only the first quarter is given. The annual total of the record, also 150.25 and negative,
    // has to follow from it.
    t->FieldByName(QStringLiteral("ImporteT1"))->setAsCurrency(Currency::parse(QStringLiteral("-150.25")));
    t->Post();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("B00000000.347"));
    model.WriteFile(path,
        {.year = 2024,
            .taxId = QStringLiteral("B00000000"),
            .name = QStringLiteral("Empresa de Pruebas"),
            .contact = QStringLiteral("Ana Pérez"),
            .telephone = QStringLiteral("912345678")});
    const QString head = QStringLiteral("2347") + QStringLiteral("2024") + QStringLiteral("B00000000");
    // A quarter without operations: two amounts, each with a blank sign position and 15 zeros, 32
    // positions in all.
    const QString noQuarter = QStringLiteral(" ") + zeros347(15) + QStringLiteral(" ") + zeros347(15);
    // Amounts are in cents without a separator, and N in front marks a negative one. The declarant
    // carries two parties and 10,000 - 150.25 = 9,849.75, written 984975 after zeros. Names are in
    // upper case, without accents or the ampersand, and with single spaces. The cash amount is
    // followed by its year, or by 0000 when there is none.
    const QStringList expected {
        QStringLiteral("1347") + QStringLiteral("2024") + QStringLiteral("B00000000")
            + cut347(QStringLiteral("EMPRESA DE PRUEBAS"), 40) + QStringLiteral("T") + QStringLiteral("912345678")
            + cut347(QStringLiteral("ANA PEREZ"), 40) + zeros347(13) + QStringLiteral("  ") + zeros347(13)
            + QStringLiteral("000000002") + QStringLiteral(" ") + QStringLiteral("000000000984975") + zeros347(9)
            + QStringLiteral(" ") + zeros347(15) + QString(315, u' '),
        head + QStringLiteral("22222222J") + QString(9, u' ') + cut347(QStringLiteral("NOMBRE 43000002"), 40)
            + QStringLiteral("D") + QStringLiteral("28") + QStringLiteral("   ") + QStringLiteral("B")
            + QStringLiteral(" ") + QStringLiteral("000000001000000") + QStringLiteral("  ")
            + QStringLiteral("000000000600000") + QStringLiteral(" ") + zeros347(15) + QStringLiteral("2024")
            + noQuarter + QStringLiteral(" ") + QStringLiteral("000000001000000") + QStringLiteral(" ") + zeros347(15)
            + noQuarter + noQuarter + QString(18, u' ') + QStringLiteral(" ") + QStringLiteral("  ") + zeros347(15)
            + QString(201, u' '),
        head + QString(9, u' ') + QString(9, u' ') + cut347(QStringLiteral("SOCIETE FILS INDIGO"), 40)
            + QStringLiteral("D") + QStringLiteral("99") + QStringLiteral("FR ") + QStringLiteral("B")
            + QStringLiteral("N") + QStringLiteral("000000000015025") + QStringLiteral("  ") + zeros347(15)
            + QStringLiteral(" ") + zeros347(15) + QStringLiteral("0000") + QStringLiteral("N")
            + QStringLiteral("000000000015025") + QStringLiteral(" ") + zeros347(15) + noQuarter + noQuarter + noQuarter
            + cut347(QStringLiteral("FR99999999999"), 18) + QStringLiteral(" ") + QStringLiteral("  ") + zeros347(15)
            + QString(201, u' '),
    };
    // Checks the hand-made records themselves first, so that a miscounted field shows up as a
    // wrong length and not as a long difference between files.
    for (const QString &line : expected)
        ASSERT_EQ(line.size(), 500) << line.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The last record also ends in CR LF, so a file of three records has 3 * 502 bytes.
    EXPECT_EQ(file.readAll(), (expected.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());

    // A year without parties still writes the declarant, with no rows.
    TLDG347 empty(nullptr, m_conn.get(), 1);
    empty.Calculate(parameters.set(), 2023, Currency::fromInt(3000));
    const QString emptyPath = dir.filePath(QStringLiteral("vacio.347"));
    empty.WriteFile(emptyPath, {.year = 2023, .taxId = QStringLiteral("B00000000")});
    QFile emptyFile(emptyPath);
    ASSERT_TRUE(emptyFile.open(QIODevice::ReadOnly));
    const QByteArray only = emptyFile.readAll();
    // One record of 500 characters plus CR LF.
    EXPECT_EQ(only.size(), 502);
    // The 135 characters before this point are the record start, names, telephone and declaration
    // numbers. Then come 9 digits for the number of parties, a blank sign and 15 digits for the
    // total.
    EXPECT_EQ(only.mid(135, 25), QByteArray("000000000 000000000000000"));
}

TEST_F(Model347Test, LettersOfOneKeyReadTheFirstAccount)
{
    writeYear();
    TParameters347 parameters;
    TLDG347 model(nullptr, m_conn.get(), 1);
    model.Calculate(parameters.set(), 2024, Currency::fromInt(3000));
    QTemporaryDir dir;
    const QString templateFile = dir.filePath(QStringLiteral("CARTA347.docx"));
    // The smallest package the merge needs here: three paragraphs with one merge field each. The x
    // is the text that each field has to replace.
    TZipEntries entries;
    entries.files.emplace_back(QStringLiteral("word/document.xml"),
        QByteArray(
            R"(<?xml version="1.0"?><w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>)"
            R"(<w:p><w:fldSimple w:instr=" MERGEFIELD Nombre "><w:r><w:t>x</w:t></w:r></w:fldSimple></w:p>)"
            R"(<w:p><w:fldSimple w:instr=" MERGEFIELD Responsable "><w:r><w:t>x</w:t></w:r></w:fldSimple></w:p>)"
            R"(<w:p><w:fldSimple w:instr=" MERGEFIELD Importe "><w:r><w:t>x</w:t></w:r></w:fldSimple></w:p>)"
            R"(<w:sectPr/></w:body></w:document>)"));
    WriteZipPackage(templateFile, entries);
    QStringList statuses;
    model.OnStatus = [&statuses](const QString &text) { statuses << text; };
    QString merged;
    // Asked in lower case: the rows of key "B" only, with the first account's data.
    model.CreateLetters(QStringLiteral("b"), templateFile,
        std::make_unique<TDocxMailMerge>([&merged](const QString &path) { merged = path; }));
    ASSERT_FALSE(merged.isEmpty());
    const QStringList texts = DocxParagraphTexts(merged);
    // Six B rows give six letters of three paragraphs, with one more paragraph between letters: 6
    // * 3 + 5 = 23. Letter n, counted from 0, therefore starts at paragraph 4 * n.
    ASSERT_EQ(texts.size(), 6 * 3 + 5);
    // The name is the title of the account, not the one on the invoice. A missing responsible
    // person leaves an empty paragraph, and the amount is written the Spanish way.
    EXPECT_EQ(texts.mid(0, 3), QStringList({QStringLiteral("Cliente Uno"), QString(), QStringLiteral("3.500,00")}));
    // The fifth letter, for 66666666Q. Where the account has a trade name, it goes before the
    // title.
    EXPECT_EQ(texts.mid(4 * 4, 3),
        QStringList({QStringLiteral("Bar Pepe Caja Cliente"), QStringLiteral("José \"Pepe\" Gil"),
            QStringLiteral("5.000,00")}));
    // The status line is cleared at the end, so the final message is looked for among the earlier
    // ones.
    EXPECT_EQ(statuses.last(), QString());
    EXPECT_TRUE(statuses.contains(QStringLiteral("Done!")));
}

} // namespace
} // namespace talvo
