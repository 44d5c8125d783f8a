#pragma once

#include <functional>
#include <memory>

#include <QDate>
#include <QString>
#include <QStringList>

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwRuleNotes.h"
#include "framework/forms/core/fwProcessUnit.h"
#include "platform/core/Currency.h"

// The invoicing run both areas share: delivery notes of one party become one
// invoice with its VAT, link and bill rows, in one transaction on a
// connection of its own (or one its caller keeps for its runs), and the
// roll-back run that undoes invoices. The sales and purchase processes
// derive from these and add what only their side does (credit bills,
// mandates, projects and posting for sales; the supplier's own invoice for
// purchases).
namespace talvo {
class TfwDocument;
class TTotalesFra;
class TdcContadores;
struct TfwContext;
struct TfwSessionValues;
class TdcEfectos;
class TdcFormasPago;
class TdcTiposIRPF;
class TfwConnection;
class TfwDataComponent;
class TfwQuery;
struct TkvRegistroEmpresa;
} // namespace talvo

namespace talvo::documents {

// The text of the refusal for a date on or before the last declared VAT
// period.
QString PeriodClosedText(const QDate &settlement);

// A withholding type's "CalculoIRPF": 0 or 1; any other value counts as 0.
int RetentionOnTaxes(int calculo);

// Who an invoice's bills are for, in this order: the bill's document, the
// party and its account, the agent (seller or buyer), and the bank account
// and SWIFT code of a bill that is not a credit.
struct TInvoiceBillParty {
    QString Documento;
    int Party = 0;
    QString Account;
    QString Agent;
    QString BankAccount;
    QString Swift;
};

// The components of an invoicing run's side, typed as the side has them: the
// notes' headers and lines, the invoices, their note links and VAT rows.
template<class Notes, class NoteLines, class Invoices, class Links, class VatRows> struct TInvoicingParts {
    Notes *cab = nullptr;
    NoteLines *lin = nullptr;
    Invoices *facturas = nullptr;
    Links *alba = nullptr;
    VatRows *iva = nullptr;
};

class TInvoicingRun : public TfwProcessUnit {
    Q_OBJECT
public:
    ~TInvoicingRun() override;

    // Inputs: one note a line; blank lines are ignored.
    QStringList Albaranes;
    // Results of the last invoice made.
    QString NumFactura;
    QString Nombre;
    int Serie = 0;

    TfwConnection *Connection() const { return m_connection; }

    // The method a payment method `code` turns into for `amount`: its
    // replacement while its minimum is above the amount; a chain of
    // replacements stops at the first method met twice.
    QString ResolvePaymentMethod(const QString &code, Currency amount);

protected:
    // What each side names in its own way.
    struct Side {
        // The note's field of the party the invoice is for.
        const char *PartyField = "";
        // The refusals of notes that may not share an invoice.
        QString OtherPartyText;
        QString OtherGroupText;
        // A chain of minimum replacements that comes back to a method ends
        // on that method (true) or on the one that led to it.
        bool ChainEndsOnRepeat = true;
    };

    // Ends the invoice in hand after an error incidence was listed: the run
    // rolls back with "Proceso Abortado!".
    struct InvoiceStopped { };

    // Where the run's connection comes from. `Kept`: a connection its caller
    // keeps between runs (a till's), which the run neither closes nor frees;
    // its transaction is the run's own all the same. Otherwise the run makes
    // one of its own, from `Session` (a copy of the session values, for a
    // run on another thread), else for this thread, and closes it at its end.
    struct RunConnection {
        const TfwSessionValues *Session = nullptr;
        TfwConnection *Kept = nullptr;
    };
    TInvoicingRun(QObject *owner, Side side, RunConnection connection);
    TInvoicingRun(QObject *owner, Side side);

    // The components of the run, on its connection: the side's own (the
    // notes' headers and lines, the invoices and their note links and VAT
    // rows) and those both sides use.
    struct Parts {
        TfwDataComponent *Notes = nullptr;
        TfwDataComponent *NoteLines = nullptr;
        TfwDataComponent *Invoices = nullptr;
        TfwDataComponent *Links = nullptr;
        TfwDataComponent *VatRows = nullptr;
        TdcContadores *Counters = nullptr;
        TdcEfectos *Bills = nullptr;
        TdcFormasPago *PaymentMethods = nullptr;
        TdcTiposIRPF *WithholdingTypes = nullptr;
    };
    // Opens the run's connection (when closed) and makes, for the context's
    // company, the components both sides use (the bills those of portfolio
    // `cartera`) and the totals of the invoice in hand.
    void CreateSharedParts(const TfwContext &context, int cartera);
    void SetSideParts(TfwDataComponent *notes, TfwDataComponent *noteLines, TfwDataComponent *invoices,
        TfwDataComponent *links, TfwDataComponent *vatRows);
    // Makes the side's components on the run's connection for the context's
    // company, each named after its table ("Albaranes" and "Facturas" with
    // the `area`, "Ventas" or "Compras"), and sets them as the side's parts.
    template<class Notes, class NoteLines, class Invoices, class Links, class VatRows>
    void CreateSideParts(const TfwContext &context, const QString &area,
        TInvoicingParts<Notes, NoteLines, Invoices, Links, VatRows> &parts)
    {
        const QString notes = QStringLiteral("Albaranes") + area;
        const QString invoices = QStringLiteral("Facturas") + area;
        parts.cab = TfwDataComponent::Create<Notes>(this, notes + QStringLiteral("Cab"), m_connection, context);
        parts.lin = TfwDataComponent::Create<NoteLines>(this, notes + QStringLiteral("Lin"), m_connection, context);
        parts.facturas = TfwDataComponent::Create<Invoices>(this, invoices, m_connection, context);
        parts.alba = TfwDataComponent::Create<Links>(this, invoices + QStringLiteral("Alba"), m_connection, context);
        parts.iva = TfwDataComponent::Create<VatRows>(this, invoices + QStringLiteral("IVA"), m_connection, context);
        SetSideParts(parts.cab, parts.lin, parts.facturas, parts.alba, parts.iva);
    }

    // The run, one invoice per item: the notes' checks (period, VAT
    // settlement, one party, series, withholding type and ledger group,
    // Intrastat), then the header, each note and the finish, then the
    // results.
    void ProcessItem() override;

    // The side's part.
    virtual const TkvRegistroEmpresa &RunSettings() const = 0;
    virtual int RunCompany() const = 0;
    virtual QDate RunDate() const = 0;
    virtual void clearSideResults() { }
    virtual void takeSideResults() { }
    // The first note is in hand; `proposed` is the invoice number it names.
    virtual void createHeader(const QString &proposed) = 0;
    // Each note, in hand, before its lines are added.
    virtual void checkNote(const QString &numero) { Q_UNUSED(numero); }
    // Each note not invoiced yet: its lines into the totals, then
    // linkAndMarkNote.
    virtual void addDeliveryNote(const QString &numero) = 0;
    virtual void finishInvoice() = 0;

    // Shared steps.
    void error(const QString &text);
    // The payment method's row, read only when the component does not hold
    // it already.
    bool selectPaymentMethod(const QString &code, bool orRaise);
    // The note in hand must be accepted ("Conforme"): an error otherwise.
    void checkNoteAccepted(const QString &albaran);
    // The note's payment method: an error when it is missing or unknown.
    bool checkPaymentMethod(const QString &code, const QString &albaran);
    // The invoice's party name and address: the note's own (its fields of
    // `prefix`) when the note's `addressParty` is the invoice's party, else
    // the party record's fiscal ones.
    // First the invoice's party code (its field `partyField`) and the
    // party's fiscal name.
    void copyParty(const char *partyField, int code, const TfwDataComponent *party, const char *prefix,
        const char *addressParty, const char *stateField);
    // The note's withholding type on the invoice and its totals.
    void applyWithholdingType(const QString &albaran);
    // Links left by an earlier invoice under this number go.
    void dropOldLinks();
    // A note another run has invoiced meanwhile is never invoiced twice.
    void refuseInvoicedNote(const QString &numero);
    // The line's description for the invoice's operation text.
    void addDescription(const TfwDataComponent *line);
    // A note line's discount: its chain of discounts (the party's in
    // `partyDiscount`) off its price in `price` times its quantity to invoice.
    Currency lineDiscount(
        const TfwDataComponent *line, int decimals, const char *partyDiscount, const char *price) const;
    // Links the note to the invoice and marks it invoiced; `holdStamp`
    // turns the notes' update stamp off (true) and on again around it. A
    // run that invoiced the note first makes the original-value check of
    // that update fail: an error, and the invoice stops.
    void linkAndMarkNote(const QString &numero, const std::function<void(bool hold)> &holdStamp);
    void writeVatRows();
    // The invoice's totals and operation text.
    void writeTotals(Currency net, Currency taxes, Currency retention, Currency financing);
    // The invoice's tax identifier; `blankText` follows "Factura: N" when
    // it is blank.
    void checkTaxId(const QString &blankText);
    // Appends bill `n` (its due-date number, from 1) with what both sides
    // write, the resolved payment method on one that is not a credit
    // (situation 2); the side adds its own fields and calls postBill.
    void beginBill(int n, const QString &billType, int situation, Currency amount, const QDate &invoiceDate,
        const QDate &due, const TInvoiceBillParty &party);
    void postBill();

    TfwConnection *m_connection = nullptr;
    Parts m_parts;
    std::unique_ptr<TTotalesFra> m_totales;
    QString m_numero; // the invoice in hand
    // Its payment method once the minimum replacements are resolved.
    QString m_formaPagoResuelta;
    QStringList m_descripciones;

private:
    bool checkNotes();
    bool checkNoteIntrastat();
    void buildInvoice();

    Side m_side;
    int m_cartera = 0;
    // Read once per run (its date and company do not change).
    bool m_settlementRead = false;
    QDate m_settlement;
};

// A delivery note invoiced alone, as the note's state change
// (TfwDocumentProcessChange): the note's pending edits are saved and
// `checks` answered (warnings and questions through the document's
// Resolver) before `run`, the side's invoicing run (or a process standing
// for it), does the whole work in its own transaction and shows its own
// incidences. Invoicing leaves the note's stock movements alone: no period
// check. True when the run committed; a refusal before it ran raises
// (EStop) with its text. Whoever calls it shows the note afterwards.
bool InvoiceNote(QObject *owner, TfwDocument &document, TfwProcessUnit &run, std::function<TfwRuleNotes()> checks = {});

// Reading a query's current row by field name (a null number reads 0).
QString QueryText(const TfwQuery &q, const char *name);
int QueryInt(const TfwQuery &q, const char *name);

// The roll-back run: one invoice per item, all items in one transaction on
// a connection of its own, for the invoices of one company. A refusal is an
// error incidence, so the whole run changes nothing.
class TInvoiceRollBack : public TfwProcessUnit {
    Q_OBJECT
public:
    ~TInvoiceRollBack() override;

    // The item: set by the next-item handler.
    QString NumFactura;
    // The status text of each item; empty: not shown.
    std::function<void(const QString &text)> OnStatus;

    TfwConnection *Connection() const { return m_connection; }

protected:
    TInvoiceRollBack(int company, QObject *owner);

    // A statement on the run's connection with the company bound, and the
    // invoice when given.
    std::unique_ptr<TfwQuery> statement(const QString &sql, const QString &numero = QString()) const;
    void execute(const QString &sql, const QString &numero) const;
    void showStatus(const QString &numero) const;
    // The company's period lock and the VAT settlement for the invoice's
    // date: false, with an error, when it may not change.
    bool checkPeriod(const QDate &date);
    // The bills of the invoice in the portfolio: printed ones are a
    // warning; remitted ones, and cancelled ones (only credit ones unless
    // `refuseCancelled`), an error and false.
    bool checkBills(const QString &numero, int cartera, bool refuseCancelled);
    // Deletes the invoice's journal entry in the ledger of its series;
    // true when deleted.
    bool deleteEntry(int serie, int ejercicio, int asiento, const QString &numero) const;

    int m_empresa = 0;
    TfwConnection *m_connection = nullptr;
};

// Rolls back one invoice per call through its own roll-back process.
class TInvoiceRollBackCall : public QObject {
    Q_OBJECT
protected:
    explicit TInvoiceRollBackCall(QObject *owner);
    ~TInvoiceRollBackCall() override;

    // Hands the invoice to the process as its one item; true when the
    // roll-back was committed.
    bool rollBack(TInvoiceRollBack *process, const QString &numFactura);

private:
    TInvoiceRollBack *m_wired = nullptr;
    QString m_numFactura;
    bool m_handedOver = false;
};

} // namespace talvo::documents
