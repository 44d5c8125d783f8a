#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

#include "framework/data/fwContext.h"
#include "framework/data/fwRuleNotes.h"
#include "treasury/BankStatementViews.h"

// The reconciliation of one bank: its two statement views, the pairs that
// match statement lines with journal lines of its ledger account, the
// manual and automatic matching, the undoing of a group and the deletion of
// a period of statement lines. Every change of pairs is one transaction on
// the given connection; the windows only show and ask.
namespace talvo {
class TfwConnection;
struct TN43Progress;
} // namespace talvo

namespace talvo::treasury {

// Writes every pair of the statement lines with the journal lines that is
// not there yet, in one transaction: on any failure nothing of it stays and
// the error goes on to the caller. TTreasuryServices::beforePairPost runs
// before each pair.
void WriteReconciliationPairs(TfwConnection &connection, const TfwContext &context, const QList<int> &statementLines,
    const QList<TJournalLineKey> &journalLines);
// The journal lines paired with a statement line, in key order.
QList<TJournalLineKey> PairsOfStatementLine(TfwConnection &connection, int numOperacion);
// The statement lines paired with a journal line, in number order.
QList<int> PairsOfJournalLine(TfwConnection &connection, int empresa, const TJournalLineKey &line);

// The answers of "¿Confirma Conciliación?".
enum class TAutoAnswer { Yes, No, Cancel, YesToAll };

// What a command ended with: an information text, or the error of a write
// that was rolled back.
struct TReconcileOutcome {
    QString Message = {};
    bool Failed = false;
    bool Written = false;
};

class TBankReconciliation final {
public:
    TBankReconciliation(TfwConnection &connection, const TfwContext &context);

    TStatementView &BankView() { return m_bank; }
    TStatementView &LedgerView() { return m_ledger; }
    QString Bank() const { return m_banco; }
    QString Account() const { return m_cuenta; }

    // The bank's code and ledger account; Reload reads both views.
    void SetBank(const QString &banco, const QString &cuenta);
    void SetFilter(TStatementFilter filter) { m_filter = filter; }
    void SetStartDate(const QDate &from) { m_from = from; }
    TStatementFilter Filter() const { return m_filter; }
    QDate StartDate() const { return m_from; }
    void Reload();
    void ReloadLedger();
    void ClearSelections();

    // A click on a row as the grids take it: the row becomes current and a
    // Ctrl + click toggles it in the selection (a plain click empties it);
    // then the view's selection is read and the other view reacts. A
    // non-empty outcome message is shown.
    TReconcileOutcome ClickBankRow(int row, bool ctrl, bool afterEntry = false);
    TReconcileOutcome ClickLedgerRow(int row, bool ctrl);
    // The same once a grid has changed its view's current row and selection.
    TReconcileOutcome BankSelectionChanged(bool afterEntry = false);
    TReconcileOutcome LedgerSelectionChanged();

    // F10: pairs for the selected lines of both views.
    TReconcileOutcome ReconcileSelected();
    // "Automática": from the first statement line on or after `from`, each
    // unreconciled line with a matching journal line is offered to `ask`;
    // `days` stays both views' day window.
    TReconcileOutcome ReconcileAutomatically(const QDate &from, int days, const std::function<TAutoAnswer()> &ask);

    // F11: a refusal to show, or empty when `Undo` may ask its question.
    enum class Grid { None, Bank, Ledger };
    QString CheckUndo(Grid focused) const;
    static QString UndoQuestion();
    // Deletes, in one transaction, every pair of every journal line of the
    // current row's group.
    TReconcileOutcome Undo(Grid focused);

    // "Borrar Periodo": the statement lines of the bank dated in the period
    // (the filter syntax: dates, "a..b", named periods) and their pairs, in
    // one transaction. A period the filter syntax refuses gives its text.
    QString DeletePeriod(const QString &period);
    static QString DeletePeriodQuestion(const QString &period);

    // "Importar C43": the refusal of a card that shows no bank, or empty.
    QString ImportRefusal() const;
    // Reads a Norma 43 file into the bank's statement in one transaction:
    // committed on success ("Importación Finalizada"); a refused file or any
    // error rolls it back whole and comes back Failed with its text. Both
    // views are read again either way. `ask` puts the importer's question.
    TReconcileOutcome ImportStatement(
        const QString &fileName, bool swapDebitCredit, const TN43Progress &progress, const TfwAsk &ask);

    // "Crear Asiento" on the bank view's current row: the refusal of a row
    // without date or concept codes, or empty.
    QString EntryRefusal() const;
    // The ledger view's row of the first journal line paired with the bank
    // view's current line; -1 when that line is not in the view.
    int ReconciledEntryRow();

private:
    TReconcileOutcome writeSelection();
    void refreshReconciled();
    void undoGroup(int numOperacion);

    TfwConnection &m_connection;
    TfwContext m_context;
    int m_empresa;
    QString m_banco;
    QString m_cuenta;
    TStatementFilter m_filter = TStatementFilter::All;
    QDate m_from;
    TStatementView m_bank {TStatementSide::Bank};
    TStatementView m_ledger {TStatementSide::Ledger};
};

} // namespace talvo::treasury
