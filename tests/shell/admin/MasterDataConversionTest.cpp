// "Limpiar NIF" and "Conversión a SEPA" on the open company's master data:
// every IBAN produced passes an independent check, every account reported
// wrong fails one, and a second run changes nothing.
#include "shell/admin/MasterDataConversion.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include "tests/framework/data/DataTestSupport.h"

namespace {

using namespace talvo;

// Written here from the standards, apart from the program's own checks.
bool IndependentIbanCheck(const QString &iban)
{
    // Two country letters and two check digits need at least one character of account after them.
    if (iban.size() < 5)
        return false;
    // The check is made on the account followed by the country and check digits, so the first four
    // characters move to the end.
    const QString moved = iban.mid(4) + iban.left(4);
    int remainder = 0;
    for (QChar c : moved) {
        const int value = c.isDigit() ? c.digitValue() : c.unicode() - 'A' + 10;
        // Letters count as two digits, A = 10 to Z = 35, so they shift the remainder by 100 and
        // digits by 10: E gives 14, S gives 28. Reducing at each step keeps the value at 96 * 100
        // + 35 at most, where the whole number would overflow an int. Lower-case letters are not
        // mapped to these values.
        remainder = (value > 9 ? remainder * 100 + value : remainder * 10 + value) % 97;
    }
    return remainder == 1;
}

// Expects exactly ten digits, one for each weight. For the account 0031025757 the weighted sum is
// 12 + 8 + 20 + 45 + 49 + 15 + 42 = 191; 191 % 11 is 4, and 11 - 4 gives the check digit 7.
int CccDigit(const QString &ten)
{
    static const int weights[] = {1, 2, 4, 8, 5, 10, 9, 7, 3, 6};
    int sum = 0;
    for (int i = 0; i < 10; ++i)
        sum += ten.at(i).digitValue() * weights[i];
    const int digit = 11 - sum % 11;
    // The subtraction can give 11 or 10, which are not single digits: a remainder of 0 becomes 0
    // and a remainder of 1 becomes 1.
    return digit == 11 ? 0 : digit == 10 ? 1 : digit;
}

bool IndependentCccCheck(const QString &ccc)
{
    if (ccc.size() != 20)
        return false;
    // digitValue() is -1 for a character that is no digit, which would spoil the sums without an
    // error, so such input is turned away first.
    for (QChar c : ccc) {
        if (!c.isDigit())
            return false;
    }
    // The digit at index 8 covers bank and office, padded with two zeros to the ten digits
    // CccDigit needs; the one at index 9 covers the account.
    return ccc.at(8).digitValue() == CccDigit(QStringLiteral("00") + ccc.left(8))
        && ccc.at(9).digitValue() == CccDigit(ccc.mid(10));
}

// A CCC of the bank, office and account with its right check digits.
QString Ccc(const QString &bankOffice, const QString &account)
{
    // Bank and office 20770024 give a sum of 143, a multiple of 11, so the first digit is 0; the
    // account 0031025757 gives 7. The result is 20770024070031025757.
    return bankOffice + QString::number(CccDigit(QStringLiteral("00") + bankOffice))
        + QString::number(CccDigit(account)) + account;
}

// Rebuilds a small set of customers, suppliers, bank accounts and bills before each test, with one
// row for each outcome of the conversion. The accounts are computed, not typed in, so that the
// checks above decide what is right or wrong.
class MasterDataConversionTest : public test::DataConnectionTest<MasterDataConversionTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("sepa_conversion")); }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        good = Ccc(QStringLiteral("20770024"), QStringLiteral("0031025757"));
        unknownBank = Ccc(QStringLiteral("99990001"), QStringLiteral("1234567890"));
        // Changes only the first check digit, with 9 wrapping to 0, so the result keeps its length
        // and is certain to fail: 20770024070031025757 becomes 20770024170031025757.
        wrong = good.left(8) + (good.at(8) == u'9' ? QStringLiteral("0") : QString::number(good.at(8).digitValue() + 1))
            + good.mid(9);
        // Account rows are deleted before their customers and suppliers. With counter 50 removed,
        // the first mandate reference expected is 00000001. In the inserts %1 is the good account,
        // %2 the wrong one and %3 the one whose bank has no row in BancosBIC, where only 2077 is
        // listed.
        s_db->exec(QStringLiteral(
            "DELETE FROM ClientesCtaPago; DELETE FROM Clientes; DELETE FROM ProveedoresCtaPago; DELETE FROM "
            "Proveedores; DELETE FROM Efectos; DELETE FROM BancosBIC; DELETE FROM Contadores WHERE Codigo = 50;"
            "INSERT INTO BancosBIC (CodigoBIC, CodigoEntidadEs, Nombre) VALUES ('CVALESVVXXX', '2077', 'Caixa');"
            "INSERT INTO Clientes (Empresa, Codigo, Nombre, Estatus, NIF, FormaPago) VALUES (1, 10, 'Activo', 0, "
            "' b-12.345.678 ', 'Contado'), (1, 11, 'Bloqueado', 1, '   ', 'Contado'), (2, 10, 'Otra', 0, 'c-1', "
            "'Contado');"
            "INSERT INTO ClientesCtaPago (Empresa, Cliente, Codigo, NumeroCuenta) VALUES (1, 10, 'A', '%1'),"
            " (1, 10, 'B', '%2'), (1, 10, 'C', '%3'), (1, 10, 'D', '2077 0024 00 0031025757'), (1, 11, 'E', '%1'),"
            " (2, 10, 'F', '%1');"
            "INSERT INTO Proveedores (Empresa, Codigo, Nombre, Estatus) VALUES (1, 5, 'Prov', 0);"
            "INSERT INTO ProveedoresCtaPago (Empresa, Proveedor, Codigo, NumeroCuenta) VALUES (1, 5, 'P', '%3'),"
            " (1, 5, 'Q', '%1');"
            "INSERT INTO Efectos (Empresa, Numero, Cartera, NumeroVto, Documento, CCC, Cancelado, Cuenta, FechaFra, "
            "FechaVto, ImportePdte) VALUES (1, 1, 0, 1, 'F1', '%1', 0, '43000010', '2026-01-01', '2026-02-01', 10),"
            " (1, 2, 0, 1, 'F2', '%3', 0, '43000010', '2026-01-01', '2026-02-01', 10),"
            " (1, 3, 0, 1, 'F3', '%1', 1, '43000010', '2026-01-01', '2026-02-01', 10);")
                       .arg(good, wrong, unknownBank));
    }
    QString scalar(const QString &sql)
    {
        QSqlQuery q(s_db->connection());
        return q.exec(sql) && q.next() ? q.value(0).toString() : QStringLiteral("<none>");
    }
    QString dump()
    {
        // In SQL, joining text with a null gives null, and string_agg skips nulls; without
        // coalesce a row lacking a BIC or mandate would vanish from the dump. The ORDER BY keeps
        // the text the same from one run to the next.
        return scalar(QStringLiteral(
                   "SELECT string_agg(Empresa || Cliente || Codigo || NumeroCuenta || coalesce(Swift, '-') || "
                   "coalesce(SEPA_ReferenciaMandato, '-'), ',' ORDER BY Empresa, Cliente, Codigo) FROM "
                   "ClientesCtaPago"))
            + scalar(QStringLiteral("SELECT string_agg(Codigo || NumeroCuenta || coalesce(Swift, '-'), ',' ORDER BY "
                                    "Codigo) FROM ProveedoresCtaPago"))
            + scalar(QStringLiteral("SELECT string_agg(Numero || CCC || coalesce(SEPA_ReferenciaMandato, '-') || "
                                    "coalesce(SEPA_TipoAdeudo, '-'), ',' ORDER BY Numero) FROM Efectos"))
            + scalar(QStringLiteral("SELECT string_agg(UltimoUsado, ',') FROM Contadores WHERE Codigo = 50"));
    }
    QString account(const char *code)
    {
        // Looks up by account code alone within company 1, which works because the codes A to E
        // are used once there.
        return scalar(QStringLiteral("SELECT NumeroCuenta FROM ClientesCtaPago WHERE Empresa = 1 AND Codigo = '%1'")
                          .arg(QLatin1String(code)));
    }

    QString good;
    QString unknownBank;
    QString wrong;
};

TEST_F(MasterDataConversionTest, TaxIdsAreCleanedOnceAndOnlyInTheCompany)
{
    // Both customers of company 1 count: one loses blanks, hyphen and dots and gets a capital B,
    // the other had only blanks and ends up empty. Being blocked doesn't exempt the second.
    EXPECT_EQ(CleanTaxIds(*m_conn, 1), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT NIF FROM Clientes WHERE Empresa = 1 AND Codigo = 10")),
        QStringLiteral("B12345678"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT NIF FROM Clientes WHERE Empresa = 1 AND Codigo = 11")), QString());
    EXPECT_EQ(scalar(QStringLiteral("SELECT NIF FROM Clientes WHERE Empresa = 2")), QStringLiteral("c-1"));
    // The result counts changed rows, so cleaning clean values gives 0.
    EXPECT_EQ(CleanTaxIds(*m_conn, 1), 0);
}

TEST_F(MasterDataConversionTest, AccountsBecomeIbansWithTheirBicAndMandates)
{
    // Checks the test's own accounts first; otherwise a mistake in building them would look like a
    // mistake in the conversion.
    ASSERT_TRUE(IndependentCccCheck(good));
    ASSERT_TRUE(IndependentCccCheck(unknownBank));
    ASSERT_FALSE(IndependentCccCheck(wrong));
    QStringList incidences;
    ConvertToSepa(*m_conn, 1, {}, incidences);
    const QString iban = account("A");
    EXPECT_TRUE(iban.startsWith(QLatin1String("ES")));
    // After the country letters and check digits the old account follows unchanged.
    EXPECT_EQ(iban.mid(4), good);
    EXPECT_TRUE(IndependentIbanCheck(iban)) << iban.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Swift || ' ' || SEPA_ReferenciaMandato || ' ' || "
                                    "to_char(SEPA_FechaFirmaMandato, 'YYYY-MM-DD') FROM ClientesCtaPago WHERE "
                                    "Empresa = 1 AND Codigo = 'A'")),
        QStringLiteral("CVALESVVXXX 00000001 2009-10-31"));
    // A customer's account converts without a BIC; blanks, blocked customers
    // and other companies are left alone.
    const QString unknownIban = account("C");
    EXPECT_TRUE(IndependentIbanCheck(unknownIban)) << unknownIban.toStdString();
    // The wrong account is reported and kept as it was, not given new check digits.
    EXPECT_EQ(account("B"), wrong);
    EXPECT_EQ(account("D"), QStringLiteral("2077 0024 00 0031025757"));
    EXPECT_EQ(account("E"), good);
    EXPECT_EQ(scalar(QStringLiteral("SELECT NumeroCuenta FROM ClientesCtaPago WHERE Empresa = 2")), good);
    // A supplier's account with an unknown bank stays a CCC.
    EXPECT_EQ(scalar(QStringLiteral("SELECT NumeroCuenta FROM ProveedoresCtaPago WHERE Codigo = 'P'")), unknownBank);
    // Supplier account Q starts from the same CCC as customer account A, so both must reach the
    // same IBAN.
    EXPECT_EQ(scalar(QStringLiteral("SELECT NumeroCuenta || ' ' || Swift FROM ProveedoresCtaPago WHERE Codigo = 'Q'")),
        iban + QStringLiteral(" CVALESVVXXX"));
    // The open bill gets the mandate reference of the customer account with the same number, not a
    // new one.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CCC || ' ' || SEPA_ReferenciaMandato || ' ' || SEPA_TipoAdeudo FROM "
                                    "Efectos WHERE Numero = 1")),
        iban + QStringLiteral(" 00000001 RCUR"));
    // Bill 3 has the same account as bill 1 but is cancelled, so it keeps its CCC.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CCC FROM Efectos WHERE Numero = 3")), good);

    const QString bank = unknownBank.left(4);
    // The order is part of the expectation: customers, then suppliers, then bills. Bills are named
    // by document and due number, as in F2/1. Account D, written with blanks, is neither converted
    // nor reported.
    EXPECT_EQ(incidences,
        (QStringList {QStringLiteral("Cliente - 10 - Cuenta Bancaria Incorrecta: ") + wrong
                + QStringLiteral(". No se ha convertido"),
            QStringLiteral("Cliente - 10 - No se ha podido calcular el BIC para el Código de Banco: ") + bank,
            QStringLiteral("Proveedor - 5 - Código Banco No Reconocido: ") + bank
                + QStringLiteral(". No se ha convertido"),
            QStringLiteral("Efecto - F2/1 - Código Banco No Reconocido: ") + bank
                + QStringLiteral(". No se ha convertido")}));
    for (const QString &text : incidences) {
        if (text.contains(QLatin1String("Incorrecta: "))) {
            // Cuts the 20 digits out of the message, so the number actually shown to the user is
            // what must fail the check.
            EXPECT_FALSE(IndependentCccCheck(text.section(QStringLiteral("Incorrecta: "), 1).left(20)));
        }
    }

    // A second run changes nothing and takes no counter number.
    const QString before = dump();
    QStringList again;
    ConvertToSepa(*m_conn, 1, {}, again);
    // The dump includes the last number used by counter 50, so a mandate number drawn needlessly
    // would show here.
    EXPECT_EQ(dump(), before);
    // The accounts left unconverted are reported again; the customer's
    // account converted without a BIC is an IBAN now and is not.
    EXPECT_EQ(again, incidences.mid(0, 1) + incidences.mid(2));
}

} // namespace
