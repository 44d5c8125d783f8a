#pragma once

#include <QDate>
#include <QList>
#include <QMultiMap>
#include <QString>
#include <vector>

#include "platform/core/Currency.h"

// The two statements of one bank that the reconciliation shows side by side:
// the bank's statement lines and the journal lines of its ledger account,
// each with its running balance, its "SALDO ANTERIOR" row, the selection the
// user builds with Ctrl + click and the search of a matching row. No screen:
// the windows draw these rows.
namespace talvo {
class TfwConnection;
class TfwQuery;
} // namespace talvo

namespace talvo::treasury {

enum class TStatementSide { Bank, Ledger };

// 0 every row, 1 reconciled rows, 2 unreconciled rows.
enum class TStatementFilter { All = 0, Reconciled = 1, Unreconciled = 2 };

// A journal line's key.
struct TJournalLineKey {
    int Ejercicio = 0;
    int Numero = 0;
    int Linea = 0;
    bool operator==(const TJournalLineKey &) const = default;
};

struct TStatementRow {
    int NumOperacion = 0; // bank rows
    TJournalLineKey Line = {}; // ledger rows
    QDate Fecha = {}; // null on the "SALDO ANTERIOR" row
    QString Concepto = {};
    QString Signo = {};
    QString Documento = {};
    QString CodConceptoComun = {};
    QString CodConceptoPropio = {};
    Currency Debe = {};
    Currency Haber = {};
    Currency Saldo = {};
    int ContadorInterno = 0; // load order: 1 is the newest row
    bool Reconciled = false;
    bool Opening() const { return Fecha.isNull(); }
};

// The journal-line keys of an open query whose first three columns are
// year, entry number and line.
QList<TJournalLineKey> ReadJournalLineKeys(TfwQuery &query);

QString OpeningRowText(); // "SALDO ANTERIOR"

// What a click on a row led to.
struct TStatementClick {
    enum Kind { Cleared, Refused, Counterpart, Selected };
    Kind What = Cleared;
    QString Message = {}; // Refused
    Currency Amount = {}; // Selected
    QDate Fecha = {}; // Selected
};

class TStatementView final {
public:
    explicit TStatementView(TStatementSide side);

    TStatementSide Side() const { return m_side; }
    // Reads the rows of the bank (bank side: its code; ledger side: its
    // ledger account) from `from` on (null: every row), newest first, with
    // their running balances; shown oldest first. An empty code loads none.
    void Load(TfwConnection &connection, int empresa, const QString &code, TStatementFilter filter, const QDate &from);
    // Reads again which of the loaded rows are reconciled.
    void RefreshReconciled(TfwConnection &connection, int empresa);
    void Clear();

    // In shown order: the oldest row first, the "SALDO ANTERIOR" row on top.
    const std::vector<TStatementRow> &Rows() const { return m_rows; }
    // Bank: Haber - Debe; ledger: Debe - Haber.
    Currency Amount(int row) const;

    int Current() const { return m_current; } // Rows().size(): after the last row
    void SetCurrent(int row);

    const QList<int> &Selection() const { return m_selection; }
    bool IsSelected(int row) const { return m_selection.contains(row); }
    void Select(int row);
    void Deselect(int row);
    void Toggle(int row);
    void ClearSelection() { m_selection.clear(); }
    void SetSelection(const QList<int> &rows);

    // A row is drawn bold while unreconciled, and a reconciled one only
    // while it is selected; the "SALDO ANTERIOR" row never.
    bool DrawnBold(int row) const;

    // The days around a date the matching search looks at (5 at first; a
    // negative count is 0).
    int DayWindow() const { return m_dayWindow; }
    void SetDayWindow(int days);

    // The first unreconciled row of `fecha` whose amount is `amount`, else of
    // the next and previous days out to the day window; made current and
    // selected. False when the view already has a selection or none matches.
    bool SelectMatchingRow(const QDate &fecha, Currency amount);
    // The first row from the top dated on or after `fecha`; after the last
    // row when none is.
    void GoToDate(const QDate &fecha);
    // The row of a statement line or journal line; -1 when not loaded.
    int FindStatementLine(int numOperacion) const;
    int FindJournalLine(const TJournalLineKey &key) const;

    // After the user toggled the current row in the selection: what the
    // selection now means. A refused "SALDO ANTERIOR" row leaves the
    // selection; a reconciled row becomes the only one selected.
    TStatementClick CellClicked();

private:
    void indexDates();

    TStatementSide m_side;
    std::vector<TStatementRow> m_rows;
    // Rows by date in shown order; the matching search's index.
    QMultiMap<QDate, int> m_byDate;
    QList<int> m_selection;
    int m_current = 0;
    int m_dayWindow = 5;
};

} // namespace talvo::treasury
