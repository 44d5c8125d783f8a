#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>

#include "framework/data/fwContext.h"
#include "framework/data/fwRuleNotes.h"
#include "interchange/kvLDG6IE.h"
#include "platform/core/Currency.h"

// Accounts and draft journal entries brought in from files of other
// programs or typed in a spreadsheet: the A3 ledger listing and the three
// tab-separated layouts (final balances, chart of accounts, journal). Every
// reader writes on the connection it is given inside one transaction of its
// own (a savepoint of the caller's), so a file that fails leaves nothing:
// no account, entry or fiscal year. Entries are written as drafts for the
// draft diagnosis to check and post.
namespace talvo {

class TdcLDGAsientosCab;
class TdcLDGAsientosLin;
class TdcLDGCuentas;
class TdcLDGEjercicios;
class TfwConnection;
class TfwDataComponent;
class TfwStringField;

// Moves an imported file into the sub-folder "Ok" beside it (made with its
// parents when missing; a file of that name there is replaced). Empty when
// moved, else the warning to show: the import stays as it is.
QString MoveImportedFileToOk(const QString &fileName);

// The lines of a text file in the Windows code page; a final end-of-file
// character (0x1A) is dropped.
QStringList ReadImportLines(const QString &fileName);

// An amount of A3's listings: "-" at either end makes it negative, only the
// digits and the first "," count (thousands points dropped); empty or
// unreadable gives 0.
Currency A3Amount(const QString &text);

// A code of A3's listing in a company of `subaccountLength` digits: 7
// characters widen to a sub-account, 12 drop their 5th and 6th characters
// when sub-accounts have 10 digits. Those two characters must be "00": any
// other pair would merge two accounts into one, so it raises EStop.
QString ConvertA3Account(const QString &code, int subaccountLength);

// The 7-character rule of the tab-separated chart and journal: the first 4,
// zeros up to a sub-account's length, the last 3.
QString WidenSevenDigitAccount(const QString &code, int subaccountLength);

// What the readers share: the data components on the given connection, the
// fiscal year, new entries and accounts made on the fly.
class TLedgerImportReader : public QObject {
    Q_OBJECT
public:
    TLedgerImportReader(QObject *owner, TfwConnection *connection, const TfwContext &context);
    ~TLedgerImportReader() override;

    // Phase text and line count, the line being read, the end (every hook
    // may be left empty).
    TLDG6Progress Progress;
    // The question after a failed line of the readers that guard lines.
    TfwAsk Ask;

protected:
    // The progress window of a phase, ended when the scope ends.
    struct TProgressScope {
        const TLDG6Progress &progress;
        ~TProgressScope()
        {
            if (progress.end)
                progress.end();
        }
    };
    [[nodiscard]] TProgressScope beginProgress(const QString &phase, int count);
    void stepProgress(int position);
    // Selects the year, created when missing.
    void selectYear(int year);
    // Appends and posts a draft header in the selected year; its number.
    int appendEntry(const QDate &date, int tipo);
    // Appends an entry line (not posted) of the current entry.
    void appendLine(int linea);
    // Creates the account with the title when missing; true when created.
    bool ensureAccount(const QString &code, const QString &title);
    void runLines(const QString &fileName, const QString &phase, const std::function<void(const QString &, int)> &each);
    int subaccountLength() const;
    int chartLevels() const;
    // Appends a row, opening the component when needed.
    static void appendRow(TfwDataComponent *component);
    // The text, or NULL for an empty one.
    static void setText(TfwStringField *field, const QString &text);
    // Cancels the unposted edits of the components after a failed line.
    static void cancelEdits(std::initializer_list<TfwDataComponent *> components);

    TfwConnection *m_connection = nullptr;
    TfwContext m_context;
    TdcLDGEjercicios *m_years = nullptr;
    TdcLDGAsientosCab *m_entries = nullptr;
    TdcLDGAsientosLin *m_lines = nullptr;
    TdcLDGCuentas *m_accounts = nullptr;
    int m_year = 0;
    int m_entryNumber = 0;
};

// Final balances: Cuenta, Titulo, Debe, Haber. Valid codes only (no
// conversion); one entry at the year's closing date, lines 1, 2, 3 and both
// sides when both amounts are set. A file of groups alone writes nothing.
class TkvLDGImportarSaldosFinales final : public TLedgerImportReader {
    Q_OBJECT
public:
    using TLedgerImportReader::TLedgerImportReader;
    void Import(const QString &fileName, int ejercicio);
};

// The chart of accounts with its contact data: every field set as read, so
// an empty column empties the account's field.
class TkvLDGImportarPlanContable final : public TLedgerImportReader {
    Q_OBJECT
public:
    using TLedgerImportReader::TLedgerImportReader;
    void Import(const QString &fileName);
    // The names of the columns, in order.
    static QStringList ColumnNames();
};

// A journal: Nº Asiento, Fecha, Cuenta, Centro, Concepto, Documento, Debe,
// Haber. A new entry number (compared as read) starts an entry, a blank one
// continues it. A line with amounts but no entry above it, or with amounts
// and no account, stops the import naming the line.
class TkvLDGImportarDiario final : public TLedgerImportReader {
    Q_OBJECT
public:
    using TLedgerImportReader::TLedgerImportReader;
    void Import(const QString &fileName, int ejercicio);
};

// A3's general ledger listing (TAB-separated): movements and balances read
// into a table, then one entry per date (the undated balances make the
// opening entry at the year's opening date), the lines of a date ordered by
// account and, within one account, as in the file. Accounts get the
// listing's titles; new ones get their missing parents. A failing row is put
// to Ask: yes goes on with the next, no stops the import (EAbort) and
// nothing is written.
class TkvLDGA3 final : public TLedgerImportReader {
    Q_OBJECT
public:
    using TLedgerImportReader::TLedgerImportReader;
    void Import(const QString &fileName, int ejercicio);
};

} // namespace talvo
