#pragma once

#include <QString>
#include <QStringList>

// What the general-table family's own members add to the family's window:
// refusals and the EDI list of payment methods, account-code fields,
// classification keys, EAN checks, the counters' audit, and the units window
// outliving its caller.
namespace talvo {

namespace dataset {
class Field;
}
class TkvGeneralTable;

// The payment-method refusals, with the fields' display labels.
QString PaymentInstalmentsWithAccountText(const QString &accountLabel, const QString &instalmentsLabel);
QString PaymentNoInstalmentsText(const QString &accountLabel, const QString &instalmentsLabel);
// The payment-means codes of EDI documents, as the list offers them.
const QStringList &PaymentEDIEquivalences();
// The Tabla value of a classification window ("GN017" -> "CL01"); empty for others.
QString ClassificationTableOf(const QString &window);

// An account typed in short form ("7.1") stored expanded; a code that is not
// a sub-account is kept and warned about; a blank text empties the field.
void SetAccountCodeText(dataset::Field &field, const QString &text);
// A blank EAN is stored empty; an invalid one only once the user confirms it.
void SetEANText(dataset::Field &field, const QString &text);
// The document code the mail texts window was opened for.
QString MailTextsDocumentCode(const TkvGeneralTable &window);
// The account configuration window on the groups window's current group.
void OpenAccountConfiguration(TkvGeneralTable &groups);

} // namespace talvo
