#pragma once

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <array>
#include <functional>

#include "framework/data/fwContext.h"
#include "framework/data/fwRuleNotes.h"
#include "platform/core/Currency.h"

// The year-end closing of a fiscal year N and its reopening.
//
// The closing writes three entries, each checked and moved to the journal
// when it passes: the regularisation (type 2, the chosen groups' balances
// against the profit and loss account), the closing (type 2, the other
// groups' balances) and the opening of N + 1 (type 0, the closing reversed),
// then marks N closed. Each entry is written whole or not at all (one
// transaction); the generated entries can be taken back until an existing
// opening of N + 1 has been replaced. The reopening removes those entries,
// when asked, and opens N again, in one transaction.
//
// Both work on the connection given, for the context's company, and put
// their questions through `Ask` (a test answers them).
namespace talvo {

class TdcLDGAsientosCab;
class TdcLDGAsientosLin;
class TdcLDGCuentas;
class TdcLDGEjercicios;
class TfwConnection;
class TkvDiagnosisAsiento;
class TLDGBuscarUltimoNumeroAsiento;
class TLDGContarAsientosEnElBorradorEjercicio;
class TLDGListaAsientosDeApertura;
class TLDGListaAsientosDeCierre;

// The dates of the year after one running from `opening` to `closing`: it
// opens the day after and closes a year after `closing`, so a year across
// two calendar years (July to June) is followed by another July to June.
struct TFiscalYearDates {
    QDate opening;
    QDate closing;
};
TFiscalYearDates NextFiscalYearDates(const QDate &opening, const QDate &closing);

// Deletes an entry of the company: its lines, then its header, in one unit
// of work on `connection`. False when the header does not exist.
bool DeleteLedgerEntry(TfwConnection &connection, int company, int ejercicio, int numero);

class TLDGCierreEjercicio final : public QObject {
    Q_OBJECT
public:
    TLDGCierreEjercicio(QObject *owner, TfwConnection *connection, const TfwContext &context);
    ~TLDGCierreEjercicio() override;

    // The questions and the box of an entry that failed its check.
    TfwAsk Ask;
    // The draft diagnosis of the year, opened when the user wants to post
    // the drafts now.
    std::function<void(int ejercicio)> OpenDrafts;
    // The journal-entry card of each generated entry, once it is written.
    std::function<void(int ejercicio, int numero)> ShowEntry;

    // Starts the closing of `ejercicio`: refuses (EStop) a closed year;
    // false (nothing changed) when drafts remain or earlier closing-type
    // entries of the year exist and the user does not want them deleted.
    bool Prepare(int ejercicio);
    // False when the year still has entries outside the journal (the user
    // was asked and, on Yes, shown the drafts).
    bool CheckDrafts();

    // The groups (first digit of the code) the regularisation cancels.
    void SetGroup(int group, bool on);
    bool Group(int group) const;
    bool AnyGroupSelected() const;

    // Each returns the key (Ejercicio, Numero) of the entry written.
    QVariantList GenerateRegularisation(const QString &cuentaPYG, const QString &concepto);
    QVariantList GenerateClosing(const QString &concepto);
    // Empty when N + 1 already has an opening and the user keeps it.
    QVariantList GenerateOpening(const QString &concepto);
    void SetClosed();
    // Deletes what was generated and sets the counters of N and N + 1 to
    // their highest entry numbers; refused (EStop) once an opening of N + 1
    // was replaced.
    void Cancel();

    int Year() const { return m_year; }
    bool CancelAllowed() const { return m_cancelAllowed; }
    // The key of the entry of step 0 (regularisation), 1 (closing) or 2
    // (opening); empty when not generated.
    QVariantList GeneratedKey(int step) const { return m_generated.at(std::size_t(step)); }

private:
    void requireYear() const;
    int appendHeader(int ejercicio, int numero, const QDate &fecha, int tipo, const QString &concepto);
    void appendLine(int ejercicio, int numero, const QString &cuenta, const QString &centro, const QString &concepto,
        const QString &documento, const QString &signo, Currency importe);
    void addBalanceLines(int group, int numero, const QString &concepto);
    // The regularisation (the chosen groups and the result line) or the
    // closing (the other groups), as step `step`.
    QVariantList balanceEntry(int step, const QString &concepto, bool regularised, const QString &cuentaPYG);
    void checkAndPost();
    void showEntry(const QVariantList &key);
    int highestEntry(int ejercicio);

    TfwConnection *m_connection = nullptr;
    TfwContext m_context;
    TdcLDGEjercicios *m_years = nullptr;
    TdcLDGEjercicios *m_nextYears = nullptr;
    TdcLDGCuentas *m_accounts = nullptr;
    TdcLDGAsientosCab *m_header = nullptr;
    TdcLDGAsientosLin *m_lines = nullptr;
    TdcLDGAsientosLin *m_closingLines = nullptr;
    TkvDiagnosisAsiento *m_diagnosis = nullptr;
    TLDGBuscarUltimoNumeroAsiento *m_lastNumber = nullptr;
    TLDGContarAsientosEnElBorradorEjercicio *m_drafts = nullptr;
    TLDGListaAsientosDeCierre *m_closingList = nullptr;
    TLDGListaAsientosDeApertura *m_openingList = nullptr;

    int m_year = 0;
    int m_nextYear = 0;
    std::array<bool, 10> m_groups {};
    std::array<QVariantList, 3> m_generated {};
    QVariantList m_closingKey;
    int m_lineCounter = 0;
    Currency m_totalDebit;
    Currency m_totalCredit;
    bool m_cancelAllowed = true;
    bool m_analytics = false;
    int m_levels = 5;
};

// A reopened year's entries: the closing-type entries of N, then the
// opening entries of N + 1, each shown as its date and comment.
struct TReopenEntry {
    int Ejercicio = 0;
    int Numero = 0;
    QString Text; // date + " - " + comment
};

class TLDGReabrirEjercicio final : public QObject {
    Q_OBJECT
public:
    TLDGReabrirEjercicio(QObject *owner, TfwConnection *connection, const TfwContext &context);
    ~TLDGReabrirEjercicio() override;

    // The most recent closed year (0 when none).
    int LastClosedYear();
    // Refuses (EStop) an open year; lists the entries that may go.
    void Prepare(int ejercicio);
    const QList<TReopenEntry> &Entries() const { return m_entries; }
    // Deletes the listed entries when asked, then opens the year with its
    // counter at its highest entry number; all in one transaction.
    void Reopen(bool deleteEntries);

private:
    TfwConnection *m_connection = nullptr;
    TfwContext m_context;
    TdcLDGEjercicios *m_years = nullptr;
    TLDGBuscarUltimoNumeroAsiento *m_lastNumber = nullptr;
    int m_year = 0;
    QList<TReopenEntry> m_entries;
};

// The texts the closing and reopening windows share with their engines.
QString LedgerNoPermissionText(); // "No tiene permiso para realizar esta acción"

} // namespace talvo
