#pragma once

#include <QDate>
#include <QObject>
#include <QStringList>
#include <functional>
#include <optional>

#include "accounting/LedgerInvoiceCard.h"
#include "framework/data/fwRuleNotes.h"
#include "platform/core/Currency.h"

// The rules of the VAT-book invoice card (kvLDG561 received, kvLDG565
// issued): numbering, going to a typed number, the account, kind, date and
// identifier hooks of the header, the refusals before an edit, a post and a
// delete, the fields locked while the invoice is known to SII, the resend to
// SII and the checks before the card closes. The window lays them out.
namespace talvo {

class TdcLDGAsientosCab;
class TdcLDGCuentas;
class TdcLDGEjercicios;
class TdcLDGFacturasCab;
class TfwConnection;
struct TfwContext;

// What the card sums of its invoice as stored.
struct TInvoiceCardSums {
    Currency Base = {}; // Σ Base of the VAT lines
    Currency Quota = {}; // Σ CuotaIVA + CuotaRE
    Currency Deductible = {}; // Σ CuotaDeducible
    Currency CashBase = {}; // Σ Base of the cash-basis lines
    Currency CashVAT = {}; // Σ IVA of the cash-basis lines
    Currency Bills = {}; // Σ ImportePdte of the bills of the book's side
    bool BillDocumentsMatch = true; // every bill's Documento equals the invoice's
};

// The invoice total the card compares ImporteFactura with: bases, quotas,
// outlays, financing and other taxes, less withholding and prompt payment.
Currency InvoiceCardTotal(const TInvoiceCardSums &sums, Currency suplidos, Currency financiacion,
    Currency otrosImpuestos, Currency irpf, Currency prontoPago);

class TkvLDGInvoiceCardRules final : public QObject {
    Q_OBJECT
public:
    // The header of the book (issued or received) on `connection`.
    TkvLDGInvoiceCardRules(QObject *owner, TfwConnection &connection, const TfwContext &context, bool issued);
    ~TkvLDGInvoiceCardRules() override;

    TdcLDGFacturasCab &Header() const { return *m_header; }
    TfwConnection &Connection() const { return m_connection; }
    bool Issued() const { return m_issued; }
    int Book() const { return m_issued ? 1 : 0; }
    QString BookName() const;

    // Entry mode: the card was opened for this journal-entry line (no new
    // invoice, no navigation, no find, no twin, entry-state rule).
    // `created`: the invoice was made from the line in this opening.
    void SetEntryLine(const TLDGEntryLineInvoice &line, bool created);
    bool FromEntryLine() const { return m_entry.has_value(); }
    const TLDGEntryLineInvoice *EntryLine() const { return m_entry ? &*m_entry : nullptr; }
    // The amount the bills of a new invoice are proposed for (0 outside
    // entry mode).
    Currency EntryAmount() const;

    // Field checks are muted while the card fills a new invoice; the
    // before-edit rule while the twin is cloned.
    bool Filling = false;
    bool Cloning = false;
    // The window tells whether the number's edit has the focus (an edit
    // begun by typing a number to go to is not refused) and puts it back
    // after a number not found.
    std::function<bool()> NumberFieldFocused;
    std::function<void()> FocusNumberField;
    // Today for the closing checks; tests fix it.
    std::function<QDate()> Today;
    // Puts the card's questions and warnings (the window passes its own;
    // none: every question is answered no).
    TfwAsk Ask;

    // Opens on the invoice of the key (Ejercicio, Libro, Numero); false when missing.
    bool SelectInvoice(int year, int number);
    // Ejercicio from Fecha when 0, then the next number of the book's counter.
    void AssignNumber();
    // The Numero typed: moves to that invoice (see the card).
    void GoToNumber(int number);
    // "Reenviar al Sistema SII": back to pending modification after asking.
    void ResendToSII();
    // The fields the user may not change while the invoice is known to SII.
    QStringList LockedFields() const;
    void ApplyLockedFields();
    // The sums of the invoice as stored.
    TInvoiceCardSums ReadSums();
    // The lines of the checks before closing (empty: nothing to ask); the
    // entry checks included in entry mode.
    QString ClosingChecks();
    // The closing question: true when the card may close.
    bool ConfirmClosing(const QString &caption);
    // The checks of the invoice against the entry line it came from.
    QString CheckAgainstEntry();

private:
    void hookFields();
    void hookEvents();
    void validateAccount(const QString &account);
    void fillFromAccount(const QString &account);
    void validateKind(int kind);
    void kindChanged();
    void validateDate();
    void dateChanged();
    void enterTaxId(const QString &text);
    void validateTaxId();
    void taxIdChanged();
    void beforeEdit();
    void beforePost();
    void beforeDelete();
    void checkYearDate();
    void goToNumberNow(int number, bool inserting);
    QDate today() const;

    TfwConnection &m_connection;
    bool m_issued = false;
    TdcLDGFacturasCab *m_header = nullptr;
    TdcLDGFacturasCab *m_lookup = nullptr;
    TdcLDGEjercicios *m_years = nullptr;
    TdcLDGCuentas *m_accounts = nullptr;
    TdcLDGAsientosCab *m_entries = nullptr;
    std::optional<TLDGEntryLineInvoice> m_entry;
    bool m_createdFromEntry = false;
    QDate m_previousDate;
    QString m_paymentMethod;
};

} // namespace talvo
