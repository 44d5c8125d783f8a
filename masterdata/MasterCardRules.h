#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

#include "framework/data/fwRuleNotes.h"
#include "shell/core/AccountCodes.h"

// The rules the master cards of parties (customers, suppliers) share that
// need no screen: what a typed account or tax identifier becomes, the
// refusals and questions they raise, the third phone's kind, what a typed
// code does and the automatic code from a counter. Refusals and questions
// come back as notes; ApplyCardNotes puts them to the user.
namespace talvo {

class TdcContadores;
class TfwConnection;
namespace dataset {
class DataSet;
class Field;
} // namespace dataset

// Puts a card's notes to the user: a refusal raises (a field error, with
// the labels of its fields, when it names one, else a stop), a question not
// answered yes aborts silently, a warning is shown and the step goes on.
// A note about a field is put with the field's label first.
void ApplyCardNotes(dataset::DataSet &row, const TfwRuleNotes &notes, const TfwAsk &ask);

// A typed text: the value to store (a null QVariant stores no value) and
// what to say first. After a refused or abandoned question nothing is stored.
struct TCardTextRule {
    QVariant value;
    TfwRuleNotes notes;
};

// CuentaContable typed: blank stores nothing; the text is expanded to a
// sub-account ("43.12" → 43000012 with 8 digits); a code that is not a
// sub-account is refused; one whose last digits are not the card's code
// asks first.
TCardTextRule AccountTextRule(const QString &text, const QString &code, const TAccountParameters &p);

// NIF typed: stored normalised (upper case, letters and digits); one that a
// Spanish check refuses (types 0 and 1 in Spain) asks first, Cancel
// preselected.
TCardTextRule TaxIdTextRule(const QString &text, int tipoNIF, const QString &pais);

// A required field left empty on a party card: "Esta sin rellenar", put as
// an OK/Cancel question about the field (OK saves the card as it is).
void AskUnfilled(TfwRuleNotes &notes, const QString &field);

// EMail1 / EMail2: a non-blank value that is not one plain address
// (IsPlainEMailAddress) is refused.
TfwRuleNotes EMailRule(const QString &field, const QString &text);

// The third phone's kind: the number of kinds (radio items "T0".."T12").
inline constexpr int PhoneKindCount = 13;
// For display: nothing below 0, "Teléfono 3" for 0, the kind's name for
// 1..12 and "Teléfono ?" beyond; for editing the number. Null: nothing.
QString PhoneKindText(const QVariant &value, bool display);

// What a code typed or set in Codigo does.
enum class TCodeChangeStep {
    Nothing,
    JumpToExisting, // leave the row and show the record of that code
    NotFound, // warn "Codigo Inexistente: " + code and stay
    DeriveAccount, // a new record: the account from the code
};
enum class TCardState { Browsing, Editing, Inserting };
TCodeChangeStep CodeChangeStep(TCardState state, bool codeExists, qint64 code);
QString UnknownCodeText(qint64 code);

// Browsing, editing or inserting: the state of the card's row.
TCardState CardStateOf(const dataset::DataSet &row);

// Puts the rule's notes to the user, then stores its value (a null value
// clears the field).
void StoreCardText(dataset::DataSet &row, dataset::Field &field, const TCardTextRule &rule, const TfwAsk &ask);

// The fields of a party's row the shared typed-value rules work on.
struct TPartyFields {
    dataset::Field *codigo = nullptr;
    dataset::Field *cuentaContable = nullptr;
    dataset::Field *nif = nullptr;
    dataset::Field *tipoNIF = nullptr;
    dataset::Field *pais = nullptr;
    dataset::Field *eMail1 = nullptr;
    dataset::Field *eMail2 = nullptr;
    dataset::Field *tTelefono3 = nullptr;
};
// Hooks AccountTextRule on the account, TaxIdTextRule on the NIF, EMailRule
// on both mail fields and PhoneKindText on the third phone's kind.
// Their questions and warnings go to `ask`.
void HookPartyTextRules(
    dataset::DataSet &row, const TPartyFields &fields, const TAccountParameters &accounts, const TfwAsk &ask);

// The postal-code columns of a party's row.
struct TPostalFields {
    dataset::Field *cPostal = nullptr;
    dataset::Field *poblacion = nullptr;
    dataset::Field *estado = nullptr;
    dataset::Field *pais = nullptr;
};
// A postal code set: one town of CodigosPostales fills town and province,
// and the country when the row has none; false then or when no town has it.
// True when two or more towns have it (the caller opens the search).
bool FillFromPostalCode(TfwConnection &connection, const TPostalFields &fields);
// A town chosen in the search: the four values, the country only when the
// row has none.
void WritePostalCode(const TPostalFields &fields, const QString &code, const QString &town, const QString &province,
    const QString &country);

// The mail address of "Enviar EMail...": EMail1, with ";" EMail2 when set.
QString MasterMailAddress(const QString &eMail1, const QString &eMail2);

// The towns of a postal code in any country (at most `limit` rows), as
// [country, town, province].
QList<QStringList> PostalCodeTowns(TfwConnection &connection, const QString &code, int limit = 2);

// The automatic code of a master table from its counter (no series). A
// number is taken in one transaction that keeps the counter's rows locked,
// so two sessions never get the same number; a number some record already
// has moves the counter's last-used number to the table's highest code and
// the next one is taken. The number stays pending until the record is saved
// with it (kept) or with another code, or cancelled (given back while it is
// still the counter's last-used number). A table whose codes are text
// (`textCodes`) compares them as numbers: its highest code is the highest
// that reads as one, and a number still in use is passed over until a free
// one comes.
class TMasterCodeCounter : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TMasterCodeCounter)
public:
    // `table` is a program constant ("Clientes", "Proveedores").
    TMasterCodeCounter(QObject *owner, TfwConnection *connection, int company, const QString &table, int counterCode,
        std::function<QDate()> today, bool textCodes = false);

    int Take();
    // After a save with `savedCode`: a different code gives the number back.
    void Settle(int savedCode);
    // The same for a text code: any text but the number's own gives it back.
    void Settle(const QString &savedCode);
    // The new record was cancelled.
    void GiveBack();

    bool Pending() const { return m_pending; }
    int PendingNumber() const { return m_number; }
    TdcContadores *Counters() const { return m_counters; }
    bool CodeExists(int code);

protected:
    TfwConnection *connection() const { return m_connection; }
    int company() const { return m_company; }
    // Forgets a pending number without giving it back (a code that needs no counter).
    void discardPending() { m_pending = false; }

private:
    int nextNumber();
    int highestCode();

    TfwConnection *m_connection = nullptr;
    int m_company = 0;
    QString m_table;
    int m_counterCode = 0;
    std::function<QDate()> m_today;
    bool m_textCodes = false;
    TdcContadores *m_counters = nullptr;
    int m_number = 0;
    bool m_pending = false;
};

} // namespace talvo
