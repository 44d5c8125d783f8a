#pragma once

#include <QDate>
#include <QString>
#include <functional>

#include "framework/data/fwRuleNotes.h"
#include "platform/core/Currency.h"

// Ticking ("puntear") of journal lines against an outside document: the tick
// is stored on the line (Punteo 1, FechaValor the day it was ticked), so
// every later statement shows it. The rules here work on the statement's
// lines view; the windows only ask and show.
namespace talvo {

class TfwConnection;
class TfwMemoryDataSet;
class TdcLDGAsientosLin;

// The ticked and unticked totals of an account over every fiscal year
// (journal entries only), read once and then followed line by line.
struct TLDGPunteoTotales {
    int DebeCount = 0;
    int HaberCount = 0;
    Currency DebeImporte;
    Currency HaberImporte;
    int DebeCountNP = 0;
    int HaberCountNP = 0;
    Currency DebeImporteNP;
    Currency HaberImporteNP;
    Currency SaldoActual; // the statement's balance of the open years

    Currency Saldo() const { return DebeImporte - HaberImporte; }
    Currency SaldoNP() const { return DebeImporteNP - HaberImporteNP; }
    Currency Diferencia() const { return Saldo() - SaldoActual; }

    // One grouped statement on `connection` for the account of `company`.
    void Read(TfwConnection *connection, int company, const QString &cuenta, const Currency &saldoActual);
    void LineTicked(const QString &signo, const Currency &importe);
    void LineUnticked(const QString &signo, const Currency &importe);
};

// Ticks the current row of the lines view when it is not ticked, else
// unticks it: the journal line is posted through `lines` (its rules and
// audit apply) and the view row follows. False, changing nothing, on a
// prompt row or a line no longer there. `totals`, when given, follows.
bool ToggleStatementTick(
    TdcLDGAsientosLin &lines, TfwMemoryDataSet &view, const QDate &today, TLDGPunteoTotales *totals = nullptr);

// The view filter of the ticking window: 0 all, 1 ticked only, 2 unticked
// only; prompt rows (no date) always stay.
void SetStatementTickFilter(TfwMemoryDataSet &view, int mode);
// The order: 0 by date (load order), 1 by document, 2 by amount.
void SetStatementLinesOrder(TfwMemoryDataSet &view, int mode);

// The texts of the manual reconciliation.
QString ReconcileTwoLinesText();
QString ReconcileAlreadyTickedText();
QString ReconcileNotZeroText();

// What the manual reconciliation of the rows at `rows` (view record
// numbers) does: ticks them all when at least two are chosen, none is ticked
// and their amounts add up to 0. Otherwise it raises: EStop with the
// two-lines or the not-zero text, or (already ticked) calls `inform` with its
// text and aborts silently.
void ReconcileStatementRows(TdcLDGAsientosLin &lines, TfwMemoryDataSet &view, const std::vector<int> &rows,
    const QDate &today, const std::function<void(const QString &)> &inform, TLDGPunteoTotales *totals = nullptr);

enum class TReconcileAnswer { Yes, No, Cancel, YesToAll };
// The automatic reconciliation: in document order, every group of more than
// one unticked line of one non-empty document whose amounts add up to 0 is
// ticked, after `ask` (the document) unless the answer was Yes to all. Cancel
// ends the run keeping the groups ticked before. The view ends in date
// order. Returns the number of groups ticked.
int ReconcileStatementByDocument(TdcLDGAsientosLin &lines, TfwMemoryDataSet &view, const QDate &today,
    const std::function<TReconcileAnswer(const QString &)> &ask, TLDGPunteoTotales *totals = nullptr,
    const std::function<void(int, int)> &progress = {});

// Ticks (or unticks) in one statement every line of the account whose entry
// is dated on or before `upTo`: drafts and every fiscal year included.
void BulkTickStatement(
    TfwConnection *connection, int company, const QString &cuenta, const QDate &upTo, bool tick, const QDate &today);

// "Puntear Todos hasta Fecha" (or "Despuntear todos hasta Fecha"): asks for
// the date (today preset, the user's short forms read) and a confirmation
// with No as the default, then runs the bulk statement. False, changing
// nothing, when either is cancelled. Both are put through the window's
// call-backs (`askText` the date, `ask` the confirmation).
bool AskAndBulkTickStatement(TfwConnection *connection, int company, const QString &cuenta, bool tick,
    const QDate &today, const TfwAsk &ask, const TfwAskText &askText);

} // namespace talvo
