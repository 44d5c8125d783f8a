#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include "platform/core/GS1Elements.h"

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

// GS1 codes: the mod-10 check digit of every GS1 number, the SSCC and the
// element strings that labels print as GS1-128 barcodes (their reading
// and bracketed form: platform/core/GS1Elements).

// `digits` followed by its GS1 check digit: weights 3, 1, 3 ... from the
// rightmost digit, (10 - sum mod 10) mod 10. A character other than a digit
// raises MessageError.
QString AppendGS1CheckDigit(const QString &digits);
// True when the last character of `code` is the check digit of the rest.
bool GS1CheckDigitMatches(const QString &code);

// The 18-digit SSCC: the extension digit, the company prefix (an integer
// zero-padded to 7 digits, a longer one kept whole), the serial filling the
// 17 digits and the check digit. An extension outside 0-9 or a negative
// serial raises MessageError, and so does a serial that does not fit in
// the digits the prefix leaves.
QString ComposeSSCC(int extension, qint64 companyPrefix, qint64 serial);
// The company prefix as the companies keep it (`NumeroEANFabricante`): an
// integer; empty or any other text raises MessageError
// "'<text>' no es un valor entero válido".
qint64 SSCCCompanyPrefix(const QString &numeroEANFabricante);
// The number of serial digits the prefix leaves (9 for up to 7 digits).
int SSCCSerialWidth(qint64 companyPrefix);

// The box EAN brought to 14 characters: the first 14 of a longer one,
// zeros on the left of a shorter one.
QString GS1BoxEAN14(const QString &ean);
// (00) SSCC.
TGS1Elements GS1SSCCElements(const QString &sscc);
// (02) the box EAN brought to 14, (37) the quantity zero-padded to 4
// digits (a longer one kept whole).
TGS1Elements GS1BoxAndQuantityElements(const QString &boxEan, qint64 quantity);
// (10) the batch.
TGS1Elements GS1BatchElements(const QString &batch);
// (15) the expiry "yymmdd" and (10) the batch; without an expiry date the
// batch alone.
TGS1Elements GS1ExpiryAndBatchElements(const QDate &expiry, const QString &batch);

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
