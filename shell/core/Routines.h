#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

#include "framework/data/fwRuleNotes.h"
#include "platform/core/Currency.h"

// Small routines of every business area, over a company's settings and the
// user's rights: document series named by letters and their print formats,
// the posting lock, payment days, weight barcodes, conversion factors, the
// CRM visibility of customers and the two text dialogs.
namespace talvo {

namespace dataset {
class DataSet;
}
struct TkvRegistroEmpresa;

// The texts of active/withdrawn state fields, indexed 0..1.
inline const std::array<QString, 2> ActiveStateTexts {QStringLiteral("Activo"), QStringLiteral("Baja")};

// Series 1..26 are "A".."Z"; 0 is no series.
// Adds an empty item and then "A".."Z" (item index = series number).
void FillSeriesLetters(QStringList *list);
// The enumeration text of a series field: "| |A|B|...|Z".
QString SeriesEnumText();
// "A".."Z" for 1..26, empty otherwise.
QString SeriesLetter(int series);
// 1..26 for exactly one upper-case letter "A".."Z", 0 otherwise.
int SeriesFromLetter(const QString &letter);
// The same for a text typed or read from a file: 1..26 for "A".."Z", 0 for
// anything else.
int SeriesLetterToNumber(const QString &text);
// The print format of a series in `company`'s settings: its own, else that
// of series "A", else "Estandard".
QString SeriesName(const TkvRegistroEmpresa &company, int series);
// The "Canviar la Serie" question put through `ask`: the series "A".."Z"
// under `message`, the current one marked " (Serie Actual)" and selected.
// True with `chosen` a series other than `current`.
bool ChooseSeries(const TfwAsk &ask, const QString &message, int current, int &chosen);

// Refuses a date on or before the posting-lock date of `company`'s settings
// with "<date>: Periodo Bloqueado"; without a lock date every date passes.
void CheckPeriodLock(const TkvRegistroEmpresa &company, const QDate &date);

// The day at two-character position 1, 2 or 3 of a payment-days text ("0515");
// 0 when blank, not a whole number or another index.
int PaymentDayFromText(const QString &text, int index);

// A valid EAN-13 that starts with the weight-barcode prefix of `company`'s
// settings (never when no prefix is set).
bool IsWeightBarcode(const TkvRegistroEmpresa &company, const QString &code);

// How the line entries read a product code that was typed or scanned: the
// optical reader's lead character and the weight barcodes' layout (prefix,
// lengths of the product code and of the weight, where its decimals start).
struct TBarcodeReading {
    QString ReaderPrefix;
    QString WeightPrefix;
    int CodeLength = 0;
    int WeightLength = 0;
    int WeightDecimalsAt = 0;
    static TBarcodeReading Of(const TkvRegistroEmpresa &company);
};
// What a typed text is: a plain code, what the reader sent after its lead
// character (at most 20 characters), a weight barcode or another valid EAN.
enum class TTypedCodeKind { Plain, Reader, Weight, EAN };
struct TTypedCode {
    TTypedCodeKind Kind = TTypedCodeKind::Plain;
    // The code to look up (the text itself for a plain code).
    QString Code;
    // Of a weight barcode: the product's code and the weight; WeightRead is
    // false when the weight's digits do not read as a number.
    QString Product;
    Currency Weight;
    bool WeightRead = false;
};
TTypedCode ReadTypedCode(const TBarcodeReading &reading, const QString &text);
// A valid EAN-13 that starts with the reading's weight prefix (never without
// one).
bool IsWeightBarcode(const TBarcodeReading &reading, const QString &code);
// The product and weight of a weight barcode `code` (ReadTypedCode's
// Product, Weight and WeightRead).
TTypedCode ReadWeightBarcode(const TBarcodeReading &reading, const QString &code);

// |factor x value| rounded to four decimals (ties to even) for a factor above
// 0; |value| otherwise.
Currency MultiplyByFactor(Currency factor, Currency value);

// Stops a user limited to his own CRM agent's customers from seeing one of
// another agent.
void CheckCustomerVisibility(const QString &agentCode);

// The text window of a field of `dataSet` (the framework's zoom window of the
// field, when the program installed one); nothing without such a field.
void ShowFieldTextForm(dataset::DataSet *dataSet, const QString &fieldName, bool enterInsertsLines);

// Edits a text in the free-text window. Accepted: `newText` is the edited
// text, and the result is true only when it differs from `text` other than
// in letter case. Left: `newText` is empty and the result false.
bool EditTextDialog(const QString &caption, const QString &text, QString &newText, bool enterInsertsLines);

// The window EditTextDialog runs (TEditTextRunner) the shell's windows put in
// the shell's services (editTextRunner).

} // namespace talvo
