/*
 * Checks the routines that validate and build bank account codes, IBANs, creditor identifiers, tax
 * identifiers, EANs, e-mail addresses and GS1 label data. Table-driven tests compare them with
 * outside verdicts, and handwritten cases fix the accepted spellings, the limits and the points
 * where the rules differ on purpose. Validators answer true or false, whereas most builders of
 * codes throw when the input cannot give a code. For labels, values become a list of elements, the
 * list becomes text in plain or bracketed form, and the parser must bring the same list back.
 */
#include "framework/util/fwCodeChecks.h"

#include <gtest/gtest.h>

#include "framework/util/fwException.h"
#include "fwCodeChecksTable.h"
#include "fwGS1Table.h"
#include "platform/core/MessageError.h"

using namespace talvo;

namespace {

// The tables hold python3-stdnum's verdicts on generated codes.
TEST(CodeChecksAgainstStdnum, BankAccountCodes)
{
    // EXPECT lets the loop go on after a mismatch, so one run reports each disagreeing code by its
    // text.
    for (const auto &c : kCccCases)
        EXPECT_EQ(IsValidCCC(QString::fromLatin1(c.code)), c.valid) << c.code;
}

TEST(CodeChecksAgainstStdnum, Ibans)
{
    for (const auto &c : kIbanCases)
        EXPECT_EQ(IsValidIBAN(QString::fromLatin1(c.code)), c.valid) << c.code;
    // The result is compared with the country letters included, as in "ES91", not as two digits
    // alone.
    for (const auto &c : kIbanCheckDigitCases)
        EXPECT_EQ(IBANCheckDigits(QStringLiteral("ES"), QString::fromLatin1(c.input)), QString::fromLatin1(c.expected))
            << c.input;
}

TEST(CodeChecksAgainstStdnum, SepaCreditorIds)
{
    // Country and the three-character suffix are fixed; only the tax identifier varies between
    // rows.
    for (const auto &c : kSepaCreditorCases)
        EXPECT_EQ(BuildSepaCreditorId(QStringLiteral("ES"), QStringLiteral("000"), QString::fromLatin1(c.input)),
            QString::fromLatin1(c.expected))
            << c.input;
}

TEST(CodeChecksAgainstStdnum, TaxIdentifiers)
{
    for (const auto &c : kTaxIdCases)
        EXPECT_EQ(ValidateTaxId(QString::fromLatin1(c.code)), c.valid) << c.code;
}

TEST(CodeChecksAgainstStdnum, EanCodes)
{
    for (const auto &c : kEanCases) {
        const QString code = QString::fromLatin1(c.code);
        EXPECT_EQ(IsValidEANCode(code), c.valid) << c.code;
        // Both functions must agree on thirteen characters. Other lengths are left out because
        // IsValidEAN13 refuses them even when the EAN itself is good.
        if (code.size() == 13) {
            EXPECT_EQ(IsValidEAN13(code), c.valid) << c.code;
        }
    }
}

// Where our rules and stdnum part ways, ours hold; each case says why.
TEST(CodeChecks, RulesThatDifferFromStdnum)
{
    // stdnum drops hyphens; a hyphen makes our IBAN text unreadable.
    EXPECT_FALSE(IsValidIBAN(QStringLiteral("ES91-2100-0418-4502-0005-1332")));
    // No per-country length or account rule, only the MOD 97 remainder
    // (stdnum refuses both: wrong bank account check digits, too short).
    EXPECT_TRUE(IsValidIBAN(QStringLiteral("ES9421000418991234567891")));
    // With the first four characters moved to the end and E = 14, S = 28, the number is
    // 123456142878, which leaves remainder 1 on division by 97. That alone makes it valid here.
    EXPECT_TRUE(IsValidIBAN(QStringLiteral("ES78123456")));
    // CIFs of P, Q, S and W take a letter control only, the other letters a
    // digit only; stdnum accepts either form for all of them.
    const QString body = QStringLiteral("2248555");
    // Tries ten letters and ten digits as the control of each first letter and counts those
    // accepted. Counting shows both that the right kind of control passes and that no second one
    // does. For 2248555 the control sum is 29, so the control is 1, or A as a letter.
    for (QChar first : QStringLiteral("PQSWABNR")) {
        int letters = 0;
        int digits = 0;
        for (QChar c : QStringLiteral("ABCDEFGHIJ"))
            letters += ValidateTaxId(first + body + c) ? 1 : 0;
        for (QChar c : QStringLiteral("0123456789"))
            digits += ValidateTaxId(first + body + c) ? 1 : 0;
        const bool letterControl = QStringLiteral("PQSW").contains(first);
        EXPECT_EQ(letters, letterControl ? 1 : 0) << QString(first).toStdString();
        EXPECT_EQ(digits, letterControl ? 0 : 1) << QString(first).toStdString();
    }
    // K, L and M are CIF letters with a digit control here; stdnum reads them
    // with the DNI letter.
    int kDigits = 0;
    // The count alone is checked: one digit in ten passes, whichever it is.
    for (QChar c : QStringLiteral("0123456789"))
        kDigits += ValidateTaxId(QStringLiteral("K1234567") + c) ? 1 : 0;
    EXPECT_EQ(kDigits, 1);
    EXPECT_FALSE(ValidateTaxId(QStringLiteral("K1234567L"))); // DNI letter of 1234567
    // Any EAN of eight digits or more (stdnum: only 8, 12, 13 and 14).
    const QString nine = EAN13CheckDigit(QStringLiteral("12345678"));
    // EAN13CheckDigit appends the digit to a code of another length too: 12345678 has the weighted
    // sum 76, so 4 is added and nine digits result.
    EXPECT_EQ(nine.size(), 9);
    EXPECT_TRUE(IsValidEANCode(nine));
}

TEST(CodeChecks, BankAccountCode)
{
    TfwCCC ccc;
    // The asterisks leave the check digits open, and Validate still succeeds because they can be
    // worked out. Bank and office give the weighted sum 95, remainder 7 by 11, digit 11 - 7 = 4;
    // the account gives 105, remainder 6, digit 5.
    ccc.SetCode(QStringLiteral("21000418**0200051332"));
    EXPECT_TRUE(ccc.Validate());
    EXPECT_EQ(ccc.CalculatedCheckDigits, QStringLiteral("45"));
    EXPECT_EQ(ccc.Bank, QStringLiteral("2100"));
    EXPECT_EQ(ccc.Office, QStringLiteral("0418"));
    EXPECT_EQ(ccc.Account, QStringLiteral("0200051332"));
    EXPECT_TRUE(IsValidCCC(QStringLiteral("21000418450200051332")));
    EXPECT_FALSE(IsValidCCC(QStringLiteral("2100041845020005133"))); // 19 characters
    EXPECT_FALSE(IsValidCCC(QStringLiteral("21000418540200051332"))); // digits swapped
    // "**" asks for the digits; a code that has none to give is not valid.
    EXPECT_FALSE(IsValidCCC(QStringLiteral("2100041A**0200051332")));
    // Too short a text yields one blank, which can never equal a digit. Ten zeros have the sum 0,
    // where 11 - 0 = 11 is written as "0".
    EXPECT_EQ(CCCCheckDigit(QStringLiteral("123")), QStringLiteral(" "));
    EXPECT_EQ(CCCCheckDigit(QStringLiteral("0000000000")), QStringLiteral("0"));
}

// The stored (electronic) and shown (printed) forms of an IBAN, and the
// check of what a bank file may carry.
TEST(CodeChecks, IbanElectronicAndPrintedForms)
{
    // One input with its two forms and the verdict for a bank file. The forms are produced without
    // validation: a wrong IBAN, or one without a country, is still grouped in fours. Blanks, tabs,
    // lower case and a leading "IBAN" are tidied away, but hyphens stay and count as characters in
    // the groups.
    const struct {
        const char *text;
        const char *electronic;
        const char *printed;
        bool fileValid;
    } cases[] = {
        {"ES91 2100 0418 4502 0005 1332", "ES9121000418450200051332", "ES91 2100 0418 4502 0005 1332", true},
        {" es9121000418450200051332\t", "ES9121000418450200051332", "ES91 2100 0418 4502 0005 1332", true},
        {"IBAN ES91 2100 0418 4502 0005 1332", "ES9121000418450200051332", "ES91 2100 0418 4502 0005 1332", true},
        {"GB82 WEST 1234 5698 7654 32", "GB82WEST12345698765432", "GB82 WEST 1234 5698 7654 32", true},
        {"ES91-2100-0418-4502-0005-1332", "ES91-2100-0418-4502-0005-1332", "ES91 -210 0-04 18-4 502- 0005 -133 2",
            false},
        {"ES9221000418450200051332", "ES9221000418450200051332", "ES92 2100 0418 4502 0005 1332", false},
        {"2100 0418 4502 0005 1332", "21000418450200051332", "2100 0418 4502 0005 1332", false},
        {"", "", "", false},
    };
    for (const auto &c : cases) {
        // Adds the input text to a failure message, as three checks share each row.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ElectronicIBAN(QString::fromLatin1(c.text)), QString::fromLatin1(c.electronic));
        EXPECT_EQ(PrintedIBAN(QString::fromLatin1(c.text)), QString::fromLatin1(c.printed));
        EXPECT_EQ(IsValidElectronicIBAN(QString::fromLatin1(c.text)), c.fileValid);
    }
}

TEST(CodeChecks, IbanAndMod97)
{
    EXPECT_TRUE(IsValidIBAN(QStringLiteral("ES91 2100 0418 4502 0005 1332")));
    EXPECT_TRUE(IsValidIBAN(QStringLiteral("IBAN ES91 2100 0418 4502 0005 1332")));
    EXPECT_TRUE(IsValidIBAN(QStringLiteral("es9121000418450200051332")));
    EXPECT_FALSE(IsValidIBAN(QStringLiteral("ES9221000418450200051332")));
    EXPECT_FALSE(IsValidIBAN(QString()));
    // Returns the remainder itself; a valid IBAN gives 1, letters in the account part included.
    EXPECT_EQ(IBANRemainder(QStringLiteral("GB82WEST12345698765432")), 1);
    // Blanks in the account are ignored. With 00 in place of the check digits the remainder is 7,
    // and 98 - 7 = 91.
    EXPECT_EQ(
        IBANCheckDigits(QStringLiteral("ES"), QStringLiteral("2100 0418 4502 0005 1332")), QStringLiteral("ES91"));
    EXPECT_EQ(IBANCheckDigitsOnly(QStringLiteral("ES"), QStringLiteral("21000418450200051332")), QStringLiteral("91"));
    // Ten digits still fit in an int, so the language's own remainder can serve as the reference.
    // A letter counts as a two-digit number, starting with A = 10.
    EXPECT_EQ(Mod97(QStringLiteral("1234567890")), 1234567890 % 97);
    EXPECT_EQ(Mod97(QStringLiteral("A")), 10);
    // Mod97 does not raise lower case itself, while IsValidIBAN accepts "es91...", so the text has
    // to be raised before it gets here. FAIL catches the case in which nothing is thrown.
    try {
        Mod97(QStringLiteral("es12"));
        FAIL();
    } catch (const EfwException &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Modulo97PruefZiffer(es12): invalid data"));
    }
    // The suffix ZZZ takes no part in the calculation: 47690558N followed by ES00 leaves remainder
    // 75, and 98 - 75 = 23. The suffix is placed after the check digits.
    EXPECT_EQ(BuildSepaCreditorId(QStringLiteral("ES"), QStringLiteral("ZZZ"), QStringLiteral("47690558N")),
        QStringLiteral("ES23ZZZ47690558N"));
}

TEST(CodeChecks, TaxIdentifiers)
{
    // Blanks, hyphens, points and slashes are dropped and letters raised; the validators rely on
    // this to accept typed forms such as "12.345.678-z".
    EXPECT_EQ(NormalizeTaxId(QStringLiteral(" b-12.345/678 ")), QStringLiteral("B12345678"));
    EXPECT_EQ(NormalizeTaxId(QStringLiteral("   ")), QString());
    // 12345678 leaves remainder 14 on division by 23, which selects Z.
    EXPECT_EQ(NIFLetter(12345678), u'Z');
    EXPECT_TRUE(ValidateTaxId(QStringLiteral(" 12345678z ")));
    // A leading X counts as 0, so the letter is that of 1234567: remainder 19, letter L.
    EXPECT_TRUE(ValidateTaxId(QStringLiteral("X1234567L")));
    // The digits 5881850 give the control sum 29, and 1 brings it up to the next multiple of ten.
    EXPECT_TRUE(ValidateTaxId(QStringLiteral("A58818501")));
    EXPECT_FALSE(ValidateTaxId(QStringLiteral("1234567Z"))); // eight characters
    EXPECT_FALSE(ValidateTaxId(QStringLiteral("T58818501"))); // no such first letter
    // Blanks and case do not matter and the numeric code counts as well. An empty country is taken
    // as Spain, so a record without one falls under the Spanish rules.
    EXPECT_TRUE(IsSpainCountry(QStringLiteral(" es ")));
    EXPECT_TRUE(IsSpainCountry(QStringLiteral("724")));
    EXPECT_TRUE(IsSpainCountry(QString()));
    EXPECT_FALSE(IsSpainCountry(QStringLiteral("FR")));
    // The text is no tax identifier at all, so a true result means that it was not checked: that
    // happens for type 0 in FR and type 2 in ES, while type 1 in ES is checked.
    EXPECT_TRUE(ValidateTaxIdOfType(0, QStringLiteral("FR"), QStringLiteral("nonsense")));
    EXPECT_TRUE(ValidateTaxIdOfType(2, QStringLiteral("ES"), QStringLiteral("nonsense")));
    EXPECT_FALSE(ValidateTaxIdOfType(1, QStringLiteral("ES"), QStringLiteral("nonsense")));
    EXPECT_TRUE(ValidateTaxIdOfType(1, QStringLiteral("ES"), QStringLiteral("12.345.678-z")));
}

TEST(CodeChecks, EanAndEmail)
{
    const QString full = EAN13CheckDigit(QStringLiteral("400638133393"));
    EXPECT_EQ(full, QStringLiteral("4006381333931"));
    // With the check digit at weight 1 the weighted sum is a multiple of 10.
    int sum = 0;
    // Walks from the right, where the check digit has weight 1 and its neighbour weight 3. The
    // first twelve digits add up to 89, and the check digit 1 makes 90.
    for (int i = 0; i < 13; ++i)
        sum += (full[12 - i].unicode() - '0') * (i % 2 == 0 ? 1 : 3);
    EXPECT_EQ(sum % 10, 0);
    // Takes the complete code and ignores its last digit: the wrong 0 at the end does not change
    // the answer 1. A code of the wrong length gives an empty text.
    EXPECT_EQ(EAN13CheckDigitOf(QStringLiteral("4006381333930")), QStringLiteral("1"));
    EXPECT_EQ(EAN13CheckDigitOf(QStringLiteral("40063813339")), QString());
    EXPECT_TRUE(IsValidEAN13(QStringLiteral("4006381333931")));
    EXPECT_FALSE(IsValidEAN13(QStringLiteral("400638133393")));
    // Blanks around the code are tolerated. Seven digits are too few, and one letter among eight
    // characters is enough to refuse it.
    EXPECT_TRUE(IsValidEANCode(QStringLiteral(" 96385074 ")));
    EXPECT_FALSE(IsValidEANCode(QStringLiteral("9638507")));
    EXPECT_FALSE(IsValidEANCode(QStringLiteral("9638507A")));
    // The check searches for an address inside the text, so a sentence containing one passes. It
    // therefore does not prove that the whole text can be used as an address.
    const struct {
        const char *text;
        bool valid;
    } mails[] = {
        {"ana.gomez@empresa.es", true},
        {"Escribir a: soporte-1@talvo.co.uk, gracias", true},
        {"nombre_apellido@dominio.com", true},
        {"sin arroba.es", false},
        {"ana@dominio", false},
        {"@dominio.es", false},
        {"ana@.es", false},
        {"", false},
    };
    for (const auto &m : mails)
        EXPECT_EQ(IsValidEMail(QString::fromUtf8(m.text)), m.valid) << m.text;
}

// A card's address is one plain address: what a mail program could read as
// more recipients, headers or attachments is no address.
TEST(CodeChecks, PlainEmailAddresses)
{
    // Only outer blanks are forgiven; a blank, tab or line break inside refuses the text. Accented
    // letters are allowed in both halves. Quotes, commas, semicolons, angle brackets, percent
    // signs and question marks are not, and neither is the sentence that IsValidEMail accepts.
    const struct {
        const char *text;
        bool plain;
    } mails[] = {
        {"ana.gomez@empresa.es", true},
        {"  ventas+pedidos@talvo.co.uk ", true},
        {"josé.núñez@compañía.es", true},
        {"nombre_apellido@dominio-uno.com", true},
        {"cliente@example.es',bcc='spy@evil.example',attachment='/ruta/cert.p12',cc='x@example.es", false},
        {"\"ana\"@empresa.es", false},
        {"ana@empresa.es, luis@empresa.es", false},
        {"ana@empresa.es;luis@empresa.es", false},
        {"Ana <ana@empresa.es>", false},
        {"Escribir a: soporte-1@talvo.co.uk", false},
        {"ana @empresa.es", false},
        {"ana\n@empresa.es", false},
        {"ana@empresa.es\tx", false},
        {"ana%27@empresa.es", false},
        {"ana@empresa.es?bcc=x@y.es", false},
        {"ana@dominio", false},
        {"", false},
    };
    for (const auto &m : mails)
        EXPECT_EQ(IsPlainEMailAddress(QString::fromUtf8(m.text)), m.plain) << m.text;
}

// The SSCC table and the element texts hold codes python3-stdnum accepts.
TEST(GS1AgainstStdnum, SSCCCodes)
{
    for (const auto &c : kSSCCCases) {
        // One extension digit, the prefix, the serial filled with zeros and the check digit must
        // come to eighteen whatever the length of the prefix.
        const QString sscc = ComposeSSCC(c.extension, c.prefix, c.serial);
        EXPECT_EQ(sscc, QString::fromLatin1(c.sscc)) << c.prefix << " " << c.serial;
        EXPECT_EQ(sscc.size(), 18);
        EXPECT_TRUE(GS1CheckDigitMatches(sscc)) << c.sscc;
    }
}

TEST(GS1AgainstStdnum, BoxQuantityExpiryAndBatchTexts)
{
    for (const auto &c : kElementCases) {
        SCOPED_TRACE(c.ean);
        const TGS1Elements box = GS1BoxAndQuantityElements(QString::fromLatin1(c.ean), c.quantity);
        EXPECT_EQ(GS1ElementText(box), QString::fromLatin1(c.boxText));
        const QDate expiry = QDate::fromString(QString::fromLatin1(c.expiry), Qt::ISODate);
        const TGS1Elements lot = GS1ExpiryAndBatchElements(expiry, QString::fromLatin1(c.batch));
        EXPECT_EQ(GS1ElementText(lot), QString::fromLatin1(c.expiryText));
        // The plain string reads back into the same elements.
        TGS1Elements read;
        ASSERT_TRUE(ParseGS1ElementString(GS1ElementString(box), read));
        EXPECT_EQ(read, box);
        ASSERT_TRUE(ParseGS1ElementString(GS1ElementString(lot), read));
        EXPECT_EQ(read, lot);
    }
}

TEST(GS1, SSCCRefusesWhatDoesNotMakeEighteenDigits)
{
    // The serial fills what the prefix leaves; one digit more is refused.
    EXPECT_EQ(SSCCSerialWidth(8410000), 9);
    // A shorter prefix is filled to seven digits, so 1 leaves as much room as 8410000: 1 + 7 + 9 +
    // 1 = 18. With eight digits, 84100000 leaves one fewer.
    EXPECT_EQ(SSCCSerialWidth(1), 9);
    EXPECT_EQ(SSCCSerialWidth(84100000), 8);
    // Each call breaks one limit: a serial of ten digits where nine fit, one of nine where eight
    // fit, a sixteen-digit prefix that leaves no room for a serial, a negative serial, and an
    // extension of two digits.
    EXPECT_THROW(ComposeSSCC(0, 8410000, 1000000000), MessageError);
    EXPECT_THROW(ComposeSSCC(0, 84100000, 100000000), MessageError);
    EXPECT_THROW(ComposeSSCC(0, 8410000000000000LL, 1), MessageError);
    EXPECT_THROW(ComposeSSCC(0, 8410000, -1), MessageError);
    EXPECT_THROW(ComposeSSCC(10, 8410000, 1), MessageError);
    try {
        ComposeSSCC(1, 84123456, 123456789);
        // Records the failure and goes on, so the checks further down still run; FAIL would leave
        // the test here.
        ADD_FAILURE();
    } catch (const MessageError &e) {
        EXPECT_EQ(e.message(),
            QStringLiteral("El número 123456789 no cabe en el código SSCC del fabricante 84123456: el SSCC tiene 18 "
                           "dígitos y el fabricante deja 8 para el número"));
    }

    // A prefix has to be digits only; a sign or a point is refused just like empty text. Since the
    // result is a number, the leading zero of " 0841000 " is lost.
    for (const char *bad : {"", "  ", "84A", "-5", "8.4"})
        EXPECT_THROW(SSCCCompanyPrefix(QString::fromLatin1(bad)), MessageError) << bad;
    EXPECT_EQ(SSCCCompanyPrefix(QStringLiteral(" 0841000 ")), 841000);

    // A sum of 0 needs the check digit 0, not 10.
    EXPECT_EQ(AppendGS1CheckDigit(QStringLiteral("00")), QStringLiteral("000"));
    EXPECT_THROW(AppendGS1CheckDigit(QStringLiteral("12a")), MessageError);
    // The right check digit for these seventeen digits is 5: their weighted sum is 35, and 5 more
    // makes 40.
    EXPECT_FALSE(GS1CheckDigitMatches(QStringLiteral("084100000000001234")));
    EXPECT_FALSE(GS1CheckDigitMatches(QStringLiteral("08410000000000123X")));
    EXPECT_FALSE(GS1CheckDigitMatches(QStringLiteral("5")));
}

TEST(GS1, ElementStringsOfLabels)
{
    // The same element in three notations: plain, as printed under the bars, and with square
    // brackets. Only the marks around the identifier change.
    const QString sscc = QStringLiteral("084100000000001235");
    EXPECT_EQ(GS1ElementString(GS1SSCCElements(sscc)), QStringLiteral("00084100000000001235"));
    EXPECT_EQ(GS1ElementText(GS1SSCCElements(sscc)), QStringLiteral("(00)084100000000001235"));
    EXPECT_EQ(GS1BracketedElementString(GS1SSCCElements(sscc)), QStringLiteral("[00]084100000000001235"));
    // No check digit is added: the EAN is only brought to 14 characters.
    EXPECT_EQ(GS1ElementString(GS1BoxAndQuantityElements(QStringLiteral("8412345678905"), 40)),
        QStringLiteral("0208412345678905370040"));
    // Sixteen digits are cut to the first fourteen. The thirteen-digit code above gets a leading
    // zero instead, and its quantity 40 is written with four digits.
    EXPECT_EQ(GS1BoxEAN14(QStringLiteral("8412345678905123")), QStringLiteral("84123456789051"));
    EXPECT_EQ(GS1ElementString(GS1BatchElements(QStringLiteral("L1"))), QStringLiteral("10L1"));
    // No expiry date: the batch alone, never the zero date's "991230".
    EXPECT_EQ(GS1ElementString(GS1ExpiryAndBatchElements(QDate(), QStringLiteral("L1"))), QStringLiteral("10L1"));
    // The date is written as year, month and day with two digits each, 270331. The batch comes
    // last because its length varies and nothing in the plain string marks its end.
    EXPECT_EQ(GS1ElementString(GS1ExpiryAndBatchElements(QDate(2027, 3, 31), QStringLiteral("L1"))),
        QStringLiteral("1527033110L1"));
}

TEST(GS1, ReadingBarcodeData)
{
    using E = TGS1Element;
    // Rows that must be refused carry an empty list, which is compared as well.
    struct Case {
        const char *text;
        bool ok;
        TGS1Elements elements;
    };
    // Identifiers 00, 02 and 15 have a fixed length, so a plain string can be split after them;
    // 0018410000 is refused for being too short. Brackets mark the identifiers directly. An
    // unknown identifier, an empty value, an unclosed bracket or text before the first bracket
    // makes the whole reading fail.
    const QList<Case> cases {
        {"00184100000000001232", true, {E {"00", "184100000000001232"}}},
        {"(00)184100000000001232", true, {E {"00", "184100000000001232"}}},
        {"[00]184100000000001232", true, {E {"00", "184100000000001232"}}},
        {"0208412345678905370040", true, {E {"02", "08412345678905"}, E {"37", "0040"}}},
        {"(02)08412345678905(37)0040", true, {E {"02", "08412345678905"}, E {"37", "0040"}}},
        {"1527033110L1", true, {E {"15", "270331"}, E {"10", "L1"}}},
        {"(15)270331(10)L1", true, {E {"15", "270331"}, E {"10", "L1"}}},
        {"10L1", true, {E {"10", "L1"}}},
        // A variable-length field takes the rest of a plain string.
        {"10L115270331", true, {E {"10", "L115270331"}}},
        {"", false, {}},
        {"0018410000", false, {}},
        {"99ABC", false, {}},
        {"10", false, {}},
        {"(10)", false, {}},
        {"(1A)X", false, {}},
        {"(10X", false, {}},
        {"X(10)A", false, {}},
    };
    for (const Case &c : cases) {
        // Starts with an element that is in none of the expected lists, so a parser that leaves
        // old contents behind fails here, on refused texts too.
        TGS1Elements read {E {"xx", "stale"}};
        EXPECT_EQ(ParseGS1ElementString(QString::fromLatin1(c.text), read), c.ok) << c.text;
        EXPECT_EQ(read, c.elements) << c.text;
    }
}

} // namespace
