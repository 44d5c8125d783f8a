#pragma once

#include <QString>

namespace talvo {

// Check digits of the 20-digit Spanish bank account code: one digit, or a
// blank when the text is not exactly 10 digits.
QString CCCCheckDigit(const QString &text);

class TfwCCC final {
public:
    QString Bank; // 4 characters
    QString Office; // 4
    QString CheckDigits; // 2; "**" asks for them to be calculated
    QString Account; // 10
    QString CalculatedCheckDigits; // set by Validate

    void SetCode(const QString &code);
    QString GetCode() const;
    bool Validate();
};

bool IsValidCCC(const QString &code);

// ISO 7064 MOD 97-10 over "0".."9" and "A".."Z"; any other character throws
// EfwException.
int Mod97(const QString &text);
// "ES" + the two IBAN check digits of a national account.
QString IBANCheckDigits(const QString &country, const QString &account);
QString IBANCheckDigitsOnly(const QString &country, const QString &account);
// SEPA creditor identifier: country, check digits, business code, national id.
QString BuildSepaCreditorId(const QString &country, const QString &suffix, const QString &nationalId);
int IBANRemainder(const QString &text);
// Blanks and the word "IBAN" are ignored, lower case accepted.
bool IsValidIBAN(const QString &text);
// An IBAN in its electronic form, as it is stored and as bank files carry
// it: upper case, without blanks or the word "IBAN" of the printed form.
QString ElectronicIBAN(const QString &text);
// The electronic form in groups of four characters, as an IBAN is shown.
QString PrintedIBAN(const QString &text);
// The electronic form of the text is an IBAN a bank file may carry: two
// letters, two check digits, 1 to 30 letters or digits, and IsValidIBAN.
bool IsValidElectronicIBAN(const QString &text);

// Tax identifiers: NIF (DNI), NIE and CIF.
QString NormalizeTaxId(const QString &text);
QChar NIFLetter(qint64 number);
bool IsValidNIFNumber(const QString &text);
bool ValidateTaxId(const QString &text);
bool IsSpainCountry(const QString &country);
// Identifier types above 1 and foreign countries are not checked.
bool ValidateTaxIdOfType(int idType, const QString &country, const QString &taxId);

// EAN (weights 3 and 1 from the right). The digits followed by their check
// digit; a text that is not all digits comes back unchanged.
QString EAN13CheckDigit(const QString &digits);
QString EAN13CheckDigitOf(const QString &code);
bool IsValidEAN13(const QString &code);
// EAN-8, UPC, EAN-13 and EAN-14: eight digits or more.
bool IsValidEANCode(const QString &code);

// True when the text holds an e-mail address somewhere.
bool IsValidEMail(const QString &text);
// True when the text, blanks around it aside, is one plain e-mail address
// and nothing else: letters, digits and "._+-" before the "@", dotted
// labels after it. A mail program handed it cannot read more recipients,
// headers or attachments out of it: no quotes, commas, semicolons, angle
// brackets, blanks, percent signs or control characters. Cards check e-mail
// fields with it and the mail composer checks every recipient again.
bool IsPlainEMailAddress(const QString &text);

} // namespace talvo
