/*
 * Validates and builds control digits for bank accounts, IBANs, tax identifiers and EAN or GS1
 * numbers, and tests e-mail addresses by pattern. The IBAN functions rest on Mod97, while the EAN
 * and GS1 ones share eanCheckDigit, whose input must first pass allDigits. The yes/no tests answer
 * false for malformed input, whereas Mod97 and the functions that build an SSCC throw. Apart from
 * TfwCCC, which holds the parts of one account code, nothing keeps state between calls.
 */
#include "framework/util/fwCodeChecks.h"

#include <QRegularExpression>

#include "framework/util/fwException.h"
#include "framework/util/fwUtilsNumbers.h"
#include "platform/core/MessageError.h"

namespace talvo {
namespace {

// Accepts ASCII digits only, so that subtracting '0' afterwards gives 0 to 9. An empty text
// passes, so the length needs its own test where it matters.
bool allDigits(const QString &text)
{
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// Digit sum with weights 3, 1, 3, 1 ... from the rightmost digit.
int eanCheckDigit(const QString &digits)
{
    int sum = 0;
    int weight = 3;
    // Counting from the right ties the weights to the check digit, so one loop serves codes of
    // every length. "400638133393" sums to 89.
    for (int i = int(digits.size()) - 1; i >= 0; --i) {
        sum += (digits[i].unicode() - '0') * weight;
        weight = weight == 3 ? 1 : 3;
    }
    const int r = sum % 10;
    // 89 leaves 9 and gives 1. A remainder of 0 stays 0, because 10 - 0 would be two digits.
    return r == 0 ? 0 : 10 - r;
}

} // namespace

QString CCCCheckDigit(const QString &text)
{
    if (text.size() != 10 || !allDigits(text))
        return QStringLiteral(" ");
    static const int weights[] = {1, 2, 4, 8, 5, 10, 9, 7, 3, 6};
    int sum = 0;
    for (int i = 0; i < 10; ++i)
        sum += (text[i].unicode() - '0') * weights[i];
    const int r = sum % 11;
    // 11 - 1 would be two digits, so a remainder of 1 yields 1. "0021000418" sums to 95, which
    // leaves 7 and gives 4.
    const int digit = r == 0 ? 0 : (r == 1 ? 1 : 11 - r);
    return QString::number(digit);
}

// Cuts by position and ignores whatever follows character 20. A short code leaves the last parts
// short or empty, which the length test in Validate catches.
void TfwCCC::SetCode(const QString &code)
{
    Bank = code.mid(0, 4);
    Office = code.mid(4, 4);
    CheckDigits = code.mid(8, 2);
    Account = code.mid(10, 10);
}

QString TfwCCC::GetCode() const
{
    return QString(Bank + Office + CheckDigits + Account).trimmed();
}

bool TfwCCC::Validate()
{
    // Returning here leaves CalculatedCheckDigits as it was before the call.
    if (GetCode().size() != 20)
        return false;
    // Bank and office make eight digits; the leading "00" brings them to the ten that
    // CCCCheckDigit requires.
    CalculatedCheckDigits = CCCCheckDigit(QStringLiteral("00") + Bank + Office) + CCCCheckDigit(Account);
    if (CheckDigits == QLatin1String("**")) {
        // The caller takes the calculated digits: only real digits will do.
        return allDigits(CalculatedCheckDigits);
    }
    return CalculatedCheckDigits == CheckDigits;
}

bool IsValidCCC(const QString &code)
{
    TfwCCC ccc;
    ccc.SetCode(code);
    return ccc.Validate();
}

int Mod97(const QString &text)
{
    static const QString alphabet = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    int r = 0;
    for (QChar c : text) {
        const int v = int(alphabet.indexOf(c));
        if (v < 0)
            throw EfwException(QStringLiteral("Modulo97PruefZiffer(%1): invalid data").arg(text));
        // A letter counts as a two-digit number (A is 10, Z is 35), hence the shift by 100.
        // Reducing at each step keeps the intermediate value at 9635 or less, whatever the length
        // of the text.
        r = (v < 10 ? r * 10 + v : r * 100 + v) % 97;
    }
    return r;
}

QString IBANCheckDigitsOnly(const QString &country, const QString &account)
{
    QString acc = account;
    acc.remove(u' ');
    // The country and "00" follow the account, as in IBANRemainder's rearranged text, so the
    // digits that replace "00" bring the whole to remainder 1. Account 21000418450200051332 with
    // "ES" leaves 7 and gives 91. The result lies between 2 and 98, so two places suffice.
    // Lower-case letters or punctuation make Mod97 throw.
    const int digits = 98 - Mod97(acc + country + QStringLiteral("00"));
    return QStringLiteral("%1").arg(digits, 2, 10, QLatin1Char('0'));
}

QString IBANCheckDigits(const QString &country, const QString &account)
{
    return country + IBANCheckDigitsOnly(country, account);
}

QString BuildSepaCreditorId(const QString &country, const QString &suffix, const QString &nationalId)
{
    // The suffix takes no part in the check digits; they depend on the country and national id
    // alone.
    return country + IBANCheckDigitsOnly(country, nationalId) + suffix + nationalId;
}

int IBANRemainder(const QString &text)
{
    QString t = text.toUpper();
    const int word = int(t.indexOf(QLatin1String("IBAN")));
    if (word >= 0)
        t.remove(word, 4);
    // The check is defined with the country and check digits at the end, so the first four
    // characters move there.
    t = t.mid(4) + t.left(4);
    QString digits;
    for (QChar c : t) {
        if (c >= u'A' && c <= u'Z')
            digits += QString::number(c.unicode() - 'A' + 10);
        else
            digits += c;
    }
    // 0 serves as the failure answer because a valid IBAN leaves 1. Testing here also keeps Mod97
    // from throwing on punctuation.
    if (digits.isEmpty() || !allDigits(digits))
        return 0;
    return Mod97(digits);
}

bool IsValidIBAN(const QString &text)
{
    QString t = text;
    t.remove(u' ');
    return IBANRemainder(t) == 1;
}

QString ElectronicIBAN(const QString &text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s"));
    QString t = text.toUpper();
    // Blanks go before the prefix test, since a leading blank would hide the word "IBAN" from
    // startsWith.
    t.remove(blanks);
    if (t.startsWith(QLatin1String("IBAN")))
        t.remove(0, 4);
    return t;
}

QString PrintedIBAN(const QString &text)
{
    const QString t = ElectronicIBAN(text);
    QString out;
    for (qsizetype i = 0; i < t.size(); i += 4) {
        if (i > 0)
            out += u' ';
        out += t.mid(i, 4);
    }
    return out;
}

bool IsValidElectronicIBAN(const QString &text)
{
    static const QRegularExpression shape(QStringLiteral("^[A-Z]{2}[0-9]{2}[A-Z0-9]{1,30}$"));
    const QString t = ElectronicIBAN(text);
    // The remainder alone says nothing about structure, so the shape is tested as well.
    return shape.match(t).hasMatch() && IsValidIBAN(t);
}

QString NormalizeTaxId(const QString &text)
{
    QString out;
    for (QChar c : text.toUpper()) {
        if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z'))
            out += c;
    }
    return out;
}

QChar NIFLetter(qint64 number)
{
    static const QString letters = QStringLiteral("TRWAGMYFPDXBNJZSQVHLCKE");
    // The second modulo keeps the index within 0 to 22 for a negative number too. 12345678 leaves
    // 14, which is "Z".
    return letters[int(((number % 23) + 23) % 23)];
}

bool IsValidNIFNumber(const QString &text)
{
    if (text.size() < 9)
        return false;
    const QString number = text.left(8);
    const qint64 n = allDigits(number) ? number.toLongLong() : 0;
    return NIFLetter(n) == text[8];
}

bool ValidateTaxId(const QString &text)
{
    const QString t = text.trimmed().toUpper();
    if (t.size() != 9)
        return false;
    const QChar first = t[0];
    if (first >= u'0' && first <= u'9')
        return IsValidNIFNumber(t);
    if (first == u'X' || first == u'Y' || first == u'Z') {
        // X, Y and Z stand for a leading 0, 1 and 2: X1234567L is checked as 01234567L, whose
        // remainder 19 is "L".
        const QChar digit = QChar(u'0' + (first.unicode() - u'X'));
        return IsValidNIFNumber(digit + t.mid(1));
    }
    if (!QStringLiteral("ABCDEFGHJNPQRSUVWKLMX").contains(first))
        return false;
    const bool letterControl = QStringLiteral("PQSW").contains(first);
    if (!allDigits(t.mid(1, 7)))
        return false;
    if (!letterControl && !allDigits(t.mid(8, 1)))
        return false;
    int sum = 0;
    // pos counts from 1, as the positions of the identifier do. Digits at even positions are
    // doubled and the digits of the product added, so 8 gives 16 and adds 7. For A58818501 the sum
    // is 29, and the control digit is 1.
    for (int pos = 2; pos <= 8; ++pos) {
        const int d = t[pos - 1].unicode() - '0';
        if (pos % 2 == 1) {
            sum += d;
        } else {
            sum += (2 * d) % 10 + (2 * d) / 10;
        }
    }
    const int r = sum % 10;
    if (letterControl)
        return t[8] == QChar(u'A' + (r == 0 ? 9 : 9 - r));
    return t[8] == QChar(u'0' + (r == 0 ? 0 : 10 - r));
}

bool IsSpainCountry(const QString &country)
{
    const QString c = country.trimmed().toUpper();
    // A blank country counts as Spain, so ValidateTaxIdOfType does check an identifier that comes
    // without one.
    return c.isEmpty() || c == QLatin1String("ES") || c == QLatin1String("724");
}

// True can also mean that no check applied. Normalizing first lets "12345678-Z" pass with its
// dash.
bool ValidateTaxIdOfType(int idType, const QString &country, const QString &taxId)
{
    if (idType > 1)
        return true;
    if (!IsSpainCountry(country))
        return true;
    return ValidateTaxId(NormalizeTaxId(taxId));
}

QString EAN13CheckDigit(const QString &digits)
{
    if (digits.isEmpty() || !allDigits(digits))
        return digits;
    return digits + QString::number(eanCheckDigit(digits));
}

QString EAN13CheckDigitOf(const QString &code)
{
    if (code.size() < 12 || !allDigits(code.left(12)))
        return QString();
    // Only the first 12 characters count, so a complete 13-digit code can be passed to obtain the
    // digit it should end in.
    return QString::number(eanCheckDigit(code.left(12)));
}

bool IsValidEAN13(const QString &code)
{
    if (code.size() != 13 || !allDigits(code))
        return false;
    return code[12].unicode() - '0' == eanCheckDigit(code.left(12));
}

bool IsValidEANCode(const QString &code)
{
    const QString t = code.trimmed();
    if (t.size() < 8 || !allDigits(t))
        return false;
    return t.back().unicode() - '0' == eanCheckDigit(t.left(t.size() - 1));
}

QString AppendGS1CheckDigit(const QString &digits)
{
    if (!allDigits(digits))
        throw MessageError(QStringLiteral("'%1' no es un código numérico válido").arg(digits));
    return digits + QString::number(eanCheckDigit(digits));
}

bool GS1CheckDigitMatches(const QString &code)
{
    if (code.size() < 2 || !allDigits(code))
        return false;
    return code.back().unicode() - '0' == eanCheckDigit(code.left(code.size() - 1));
}

qint64 SSCCCompanyPrefix(const QString &numeroEANFabricante)
{
    bool ok = false;
    const QString text = numeroEANFabricante.trimmed();
    const qint64 prefix = text.toLongLong(&ok);
    if (!ok || prefix < 0)
        throw MessageError(QStringLiteral("'%1' no es un valor entero válido").arg(text));
    return prefix;
}

int SSCCSerialWidth(qint64 companyPrefix)
{
    const int prefixDigits = int(ZeroPadInt(7, companyPrefix).size());
    // Of the 17 digits before the check digit, the extension takes one, leaving 16 for prefix and
    // serial: a 10-digit prefix leaves 6. The result can be zero or negative for a very long
    // prefix, which ComposeSSCC refuses.
    return 16 - prefixDigits;
}

QString ComposeSSCC(int extension, qint64 companyPrefix, qint64 serial)
{
    if (extension < 0 || extension > 9)
        throw MessageError(QStringLiteral("'%1' no es un dígito de extensión válido").arg(extension));
    if (companyPrefix < 0)
        throw MessageError(QStringLiteral("'%1' no es un valor entero válido").arg(companyPrefix));
    const int width = SSCCSerialWidth(companyPrefix);
    const QString serialText = QString::number(serial);
    if (serial < 0 || width < 1 || serialText.size() > width)
        throw MessageError(QStringLiteral("El número %1 no cabe en el código SSCC del fabricante %2: el SSCC "
                                          "tiene 18 dígitos y el fabricante deja %3 para el número")
                               .arg(serialText, QString::number(companyPrefix))
                               .arg(std::max(width, 0)));
    // Extension 3, prefix 1234567 and serial 42 give "31234567000000042"; its weighted sum is 71,
    // so 9 is appended.
    return AppendGS1CheckDigit(QString::number(extension) + ZeroPadInt(7, companyPrefix) + ZeroPadInt(width, serial));
}

QString GS1BoxEAN14(const QString &ean)
{
    if (ean.size() > 13)
        return ean.left(14);
    // Zeros on the left leave a check digit valid, because the weights run from the right and a
    // zero adds nothing.
    return QString(14 - ean.size(), QLatin1Char('0')) + ean;
}

TGS1Elements GS1SSCCElements(const QString &sscc)
{
    return {{QStringLiteral("00"), sscc}};
}

TGS1Elements GS1BoxAndQuantityElements(const QString &boxEan, qint64 quantity)
{
    return {{QStringLiteral("02"), GS1BoxEAN14(boxEan)}, {QStringLiteral("37"), ZeroPadInt(4, quantity)}};
}

TGS1Elements GS1BatchElements(const QString &batch)
{
    return {{QStringLiteral("10"), batch}};
}

TGS1Elements GS1ExpiryAndBatchElements(const QDate &expiry, const QString &batch)
{
    TGS1Elements elements;
    if (expiry.isValid())
        elements << TGS1Element {QStringLiteral("15"), expiry.toString(QStringLiteral("yyMMdd"))};
    // The batch varies in length, so it goes after the fixed-length date.
    elements << TGS1Element {QStringLiteral("10"), batch};
    return elements;
}

bool IsValidEMail(const QString &text)
{
    // \w of the original library: ASCII letters, digits and "_".
    static const QRegularExpression re(QStringLiteral("[A-Za-z0-9_\\-.]+@[A-Za-z0-9_\\-]+(\\.[A-Za-z0-9_\\-]+)+"));
    return re.match(text).hasMatch();
}

bool IsPlainEMailAddress(const QString &text)
{
    // \w with Unicode properties: accented letters are letters too.
    static const QRegularExpression re(
        QStringLiteral("\\A[\\w.+\\-]+@[\\w\\-]+(\\.[\\w\\-]+)+\\z"), QRegularExpression::UseUnicodePropertiesOption);
    // Outer blanks are dropped for the test only; the caller's text still has them.
    return re.match(text.trimmed()).hasMatch();
}

} // namespace talvo
