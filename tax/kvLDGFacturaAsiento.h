#pragma once

#include <QObject>
#include <functional>

#include "accounting/LedgerInvoiceCard.h"
#include "framework/data/fwRuleNotes.h"

// The VAT-book invoice of a journal-entry line: found, or made from the line
// and the account's last invoice (header, one VAT line, the issued twin of
// intra-community acquisitions, the bills of the account's payment method),
// shown in the invoice card, and its totals read back.
namespace talvo {

class TdcEfectos;
class TdcLDGCuentas;
class TdcLDGEjercicios;
class TdcLDGFacturasCab;
class TdcLDGFacturasIVA;
class TfwConnection;
struct TfwContext;

// Tipo of a new invoice from the model line's VAT type (0 when it says
// nothing), in the issued or the received book.
int InvoiceKindOfModelVatType(int modelVatType, bool issued, bool cashBasisRegime);
// Tipo from the account's VAT regime, for an invoice the model left at 0.
int InvoiceKindOfRegime(int regime);
// Received kinds with an issued twin: intra-community and reverse charge.
bool HasIssuedTwin(int book, int kind);

class TkvLDGFacturaDesdeAsiento final : public QObject {
    Q_OBJECT
public:
    TkvLDGFacturaDesdeAsiento(QObject *owner, TfwConnection &connection, const TfwContext &context);
    ~TkvLDGFacturaDesdeAsiento() override;

    // Finds the line's invoice or makes it. False when the linked invoice is
    // gone and the user declines a new one (line.Numero then 0).
    bool Prepare(TLDGEntryLineInvoice &line);
    // The bills of the payment method `paymentMethod` for `amount` on the
    // invoice the header stands on; none when the method has no receipts.
    void GenerateBills(const QString &paymentMethod, Currency amount);
    // The invoice's totals as stored.
    TLDGInvoiceTotals ReadTotals(int year, int book, int number);

    TdcLDGFacturasCab &Header() const { return *m_header; }

    // Asks before a new invoice replaces a missing one and shows why the
    // bills could not be made (none: no new invoice, nothing shown).
    TfwAsk Ask;

private:
    void createInvoice(const TLDGEntryLineInvoice &line);
    void cloneTwin();
    void copyAccount(const QString &account);

    TfwConnection &m_connection;
    TdcLDGFacturasCab *m_header = nullptr;
    TdcLDGFacturasIVA *m_lines = nullptr;
    TdcLDGEjercicios *m_years = nullptr;
    TdcLDGCuentas *m_accounts = nullptr;
    QString m_paymentMethod;
};

// The whole registration of an entry line: prepare, show the card
// (`showCard`, modal, on the invoice key), clone the twin again after it and
// read the totals. What journal-entry editing calls; `ask` as Ask above.
using TInvoiceCardShower = std::function<void(TfwConnection &connection, int year, int book, int number)>;
bool EditFromEntryLine(TfwConnection &connection, const TfwContext &context, TLDGEntryLineInvoice &line,
    TLDGInvoiceTotals &totals, const TInvoiceCardShower &showCard, const TfwAsk &ask);

} // namespace talvo
