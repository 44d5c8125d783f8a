// Model 349 on PostgreSQL: the operators of a quarter grouped by key and
// identifier, the country split, the rectifications one per VAT line, the
// row checks and the file, compared byte for byte with records laid out by
// hand from the model's positions.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "framework/forms/data/fwMemData.h"
#include "platform/dataset/core/Field.h"
#include "tax/kvLDG349.h"
#include "tests/accounting/LedgerTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/TaxBookBuilders.h"
#include "tests/support/TreasuryBuilders.h"

namespace talvo {
namespace {

using test::FxVatInvoice;
using test::FxVatLine;

// Cuts before padding, because leftJustified() alone would let a longer text push the following
// fields out of their positions.
QString cut349(const QString &text, int width)
{
    return text.left(width).leftJustified(width, u' ');
}

QString blanks349(int width)
{
    return QString(width, u' ');
}

// One text per row, with null cells empty, so a row that rectifies nothing shows no rectified
// base. The account list itself begins with a bar, so the joined text has one bar more than the
// columns need. The cursor ends past the last row.
QStringList rows349(TfwMemoryDataSet *table)
{
    QStringList rows;
    for (table->First(); !table->Eof(); table->Next()) {
        QStringList cells;
        for (const char *c : {"Pais", "NIF", "Tipo", "Importe", "Rectificativa", "RectBase", "Cuentas", "Incidencia"}) {
            const dataset::Field *f = table->FieldByName(QLatin1String(c));
            cells << (f->IsNull()                              ? QString()
                    : f->DataType() == dataset::FieldType::BCD ? f->AsCurrency().toString(2)
                                                               : f->AsString());
        }
        rows << cells.join(u'|');
    }
    return rows;
}

class Model349Test : public test::LedgerTest<Model349Test> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("tax_model349")); }

    void SetUp() override
    {
        test::LedgerTest<Model349Test>::SetUp();
        // The database is opened once for the suite, so invoices of the previous test have to go
        // before new ones are written.
        s_db->exec(QStringLiteral("DELETE FROM LDGFacturasIVA; DELETE FROM LDGFacturasCab; DELETE FROM LDGCuentas"));
        test::writeCompany(*s_db, {.id = 1});
        // The German account has no tax number and its invoices carry one. The French account has
        // one and its invoices do not. Both ways of identifying an operator are thus covered.
        test::writeAccounts(*s_db,
            {{.code = QStringLiteral("43000001"), .title = QStringLiteral("Müller")},
                {.code = QStringLiteral("40000001"),
                    .title = QStringLiteral("Dupont"),
                    .nif = QStringLiteral("FR12345678901")}});
        test::writeCountry(*s_db, QStringLiteral("DE"), QStringLiteral("DE"));
    }

    // Builds the invoice without writing it, so the caller can still change it. The book chooses
    // the party: 1 is the German customer, any other the French supplier.
    static FxVatInvoice invoice(int book, int number, int kind, const char *base, const QDate &issued = {2024, 2, 10})
    {
        FxVatInvoice i;
        i.year = 2024;
        i.book = book;
        i.number = number;
        i.date = issued;
        i.issued = issued;
        i.kind = kind;
        i.account = book == 1 ? QStringLiteral("43000001") : QStringLiteral("40000001");
        i.name = book == 1 ? QStringLiteral("Müller GmbH") : QStringLiteral("Société Dupont");
        i.taxId = book == 1 ? QStringLiteral("DE123456789") : QString();
        i.country = book == 1 ? QStringLiteral("DE") : QStringLiteral("FR");
        i.lines = {
            FxVatLine {.base = QString::fromLatin1(base), .vatRate = QStringLiteral("0"), .vat = QStringLiteral("0")}};
        return i;
    }

    // The first quarter of 2024: two deliveries to one German operator (1 000
    // and 500.25), two of its services (200 and 50, key 4), a general sale
    // that is no intra-community operation, a French acquisition of -300
    // identified by its account, a rectification of a delivery (-100, which
    // declared 800 in 4T 2023) and an April delivery outside the quarter.
    void writeQuarter()
    {
        test::writeVatInvoice(*s_db, invoice(1, 1, 4, "1000"));
        // The last day of the quarter, which has to be counted: 1,000 + 500.25 = 1,500.25.
        test::writeVatInvoice(*s_db, invoice(1, 2, 4, "500.25", {2024, 3, 31}));
        FxVatInvoice services = invoice(1, 3, 4, "200");
        // The invoice has the same kind as the deliveries. This field alone moves it to key 4, in
        // a row of its own.
        services.operation349 = 4;
        test::writeVatInvoice(*s_db, services);
        // The same object is written again under a new number, so it counts as a second invoice:
        // 200 + 50 = 250 under key 4.
        services.number = 6;
        services.lines.front().base = QStringLiteral("50");
        test::writeVatInvoice(*s_db, services);
        test::writeVatInvoice(*s_db, invoice(1, 4, 0, "700"));
        test::writeVatInvoice(*s_db, invoice(0, 1, 2, "-300"));
        // Kind and party are those of the deliveries, but the -100 must not reduce their 1,500.25.
        // It gets a separate row with the base of 800 declared before.
        FxVatInvoice rectification = invoice(1, 5, 4, "-100");
        rectification.rectifying = 1;
        rectification.rectified349Kind = 2;
        rectification.rectified349Year = 2023;
        rectification.rectified349Period = QStringLiteral("4T");
        rectification.rectified349Base = QStringLiteral("800");
        test::writeVatInvoice(*s_db, rectification);
        // The first day after the quarter. If the end of the range were taken too far, key 2 would
        // grow by 999.
        test::writeVatInvoice(*s_db, invoice(1, 7, 4, "999", {2024, 4, 1}));
    }
};

TEST_F(Model349Test, OperatorsByKeyAndIdentifierWithRectificationsApart)
{
    writeQuarter();
    TLDG349 model(nullptr, m_conn.get(), 1);
    // The period is a text with both dates joined by two dots, and both days belong to it.
    model.Calculate(QStringLiteral("01/01/2024..31/03/2024"));
    // Rows come by key, with the rectification after the ordinary row of its key. Ordinary rows
    // split the country from the number, while the rectification keeps DE in its number as well. A
    // negative amount is reported as a problem in both kinds of row.
    EXPECT_EQ(rows349(model.Table()),
        QStringList({QStringLiteral("FR|12345678901|1|-300.00|0|||40000001|La Base no puede ser negativa"),
            QStringLiteral("DE|123456789|2|1500.25|0|||43000001|"),
            QStringLiteral("DE|DE123456789|2|-100.00|1|800.00||43000001|La Base no puede ser negativa"),
            QStringLiteral("DE|123456789|4|250.00|0|||43000001|")}));
    EXPECT_TRUE(model.HasIncidences());
    model.Table()->First();
    // The number found on the account and the one found on the invoice are kept in different
    // columns, each with a leading bar as in the account list.
    EXPECT_EQ(model.Table()->FieldByName(QStringLiteral("NIFCuenta"))->AsString(), QStringLiteral("|FR12345678901"));
    model.Table()->Next();
    EXPECT_EQ(model.Table()->FieldByName(QStringLiteral("NIFFactura"))->AsString(), QStringLiteral("|DE123456789"));

    // A user's fix clears the row's incidences; an unknown key is one.
    model.Table()->First();
    model.Table()->Edit();
    // A positive amount removes the first problem and key 8 brings another. The text is compared
    // whole, so the old message must be gone after Post().
    model.Table()->FieldByName(QStringLiteral("Importe"))->setAsCurrency(Currency::parse(QStringLiteral("300")));
    model.Table()->FieldByName(QStringLiteral("Tipo"))->setAsInteger(8);
    model.Table()->Post();
    EXPECT_EQ(model.Table()->FieldByName(QStringLiteral("Incidencia"))->AsString(), QStringLiteral("Clave Incorrecta"));

    // An empty period computes nothing.
    TLDG349 empty(nullptr, m_conn.get(), 1);
    empty.Calculate(QStringLiteral("  "));
    EXPECT_EQ(empty.Table()->RecordCount(), 0);
    EXPECT_FALSE(empty.HasIncidences());
}

TEST_F(Model349Test, FileMatchesTheRecordsLaidOutByHand)
{
    writeQuarter();
    TLDG349 model(nullptr, m_conn.get(), 1);
    model.Calculate(QStringLiteral("01/01/2024..31/03/2024"));
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/B12345674_20241T.349");
    model.WriteFile(path,
        {.year = QStringLiteral("2024"),
            .period = QStringLiteral("1T"),
            .taxId = QStringLiteral("B12345674"),
            .name = QStringLiteral("Talleres Núñez & Hijos, S.L."),
            .telephone = QStringLiteral("912345678"),
            .contact = QStringLiteral("Pérez López, Ana")});

    // Common start of the records after the declarant: 17 characters of type, model, year and tax
    // number, then 58 blanks, so the country code begins at position 76.
    const QString head = QStringLiteral("2349") + QStringLiteral("2024") + QStringLiteral("B12345674") + blanks349(58);
    // Keys 1, 2 and 4 are written as A, E and S, and the rectification goes last, though the table
    // has it before key 4. The declarant counts three operators with 1,500.25 + 250 - 300 =
    // 1,450.25, and one rectification with 800. Amounts of the operators are in cents without a
    // sign, so -300 is 30000. Accents are dropped but Ñ stays.
    const QStringList expected {
        QStringLiteral("1349") + QStringLiteral("2024") + QStringLiteral("B12345674")
            + cut349(QStringLiteral("TALLERES NUÑEZ HIJOS, S.L."), 40) + QStringLiteral("T")
            + QStringLiteral("912345678") + cut349(QStringLiteral("PEREZ LOPEZ, ANA"), 40) + QStringLiteral("349")
            + QStringLiteral("0000000000") + blanks349(2) + QStringLiteral("0000000000000") + QStringLiteral("1T")
            + QStringLiteral("000000003") + QStringLiteral("000000000145025") + QStringLiteral("000000001")
            + QStringLiteral("000000000080000") + blanks349(315),
        head + QStringLiteral("FR") + cut349(QStringLiteral("12345678901"), 15)
            + cut349(QStringLiteral("SOCIETE DUPONT"), 40) + QStringLiteral("A") + QStringLiteral("0000000030000")
            + blanks349(354),
        head + QStringLiteral("DE") + cut349(QStringLiteral("123456789"), 15)
            + cut349(QStringLiteral("MULLER GMBH"), 40) + QStringLiteral("E") + QStringLiteral("0000000150025")
            + blanks349(354),
        head + QStringLiteral("DE") + cut349(QStringLiteral("123456789"), 15)
            + cut349(QStringLiteral("MULLER GMBH"), 40) + QStringLiteral("S") + QStringLiteral("0000000025000")
            + blanks349(354),
        head + QStringLiteral("DE") + cut349(QStringLiteral("DE123456789"), 15)
            + cut349(QStringLiteral("MULLER GMBH"), 40) + QStringLiteral("E") + blanks349(13) + QStringLiteral("2023")
            + QStringLiteral("4T") + QStringLiteral("0000000010000") + QStringLiteral("0000000080000") + blanks349(322),
    };
    // Proves that the fields laid out by hand add up to a full record before the file is compared
    // with them.
    for (const QString &line : expected)
        ASSERT_EQ(line.size(), 500) << line.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The encoding matters for the Ñ of the declarant's name: it is one byte in Latin-1 but two in
    // UTF-8, which would shift the fields after it.
    EXPECT_EQ(file.readAll(), (expected.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
}

} // namespace
} // namespace talvo
