#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

#include "framework/data/fwRuleNotes.h"
#include "platform/core/Currency.h"

// The import of a Norma 43 bank statement file into a bank's statement
// lines (BancosMovimientos). Every data component works on the caller's
// connection, so the whole file is one part of the caller's transaction:
// the caller rolls it back on any refusal and nothing of the file stays.
namespace talvo {

class TdcBancos;
class TdcBancosEntidadesConceptosN43;
class TdcBancosMovimientos;
class TfwConnection;
struct TfwContext;
class TfwRecord;
class TfwTextFile;
class TkvBancoTieneMovimientos;
class TkvSaldoActualBanco;

// How the file's opening balance and start date meet the lines stored:
// 0 they follow on, 1 the file starts before the last line stored, 2 the
// balances differ (a regularisation line makes them meet), 3 both.
int N43ContinuityCase(const QDate &lastDate, const QDate &startDate, Currency opening, Currency current);
// The text of the "Desfase en fichero N43" dialog of a case 1 to 3.
QString N43MismatchText(int continuityCase, const QDate &startDate, const QDate &lastDate, Currency opening,
    Currency current, const QString &amountFormat);
// The sign a record's debit/credit key gives: "1" a charge ("D"), any other
// key a credit ("H"); the swap option turns both round.
QString N43Sign(const QString &key, bool swapDebitCredit);
// The IBAN in blocks of four, as the bank card shows it.
QString N43DisplayedIban(const QString &iban);
// What is wrong with one line of a statement file against its record's
// layout, empty when nothing is: no record holds more than 80 characters
// (blanks beyond them aside); a header (11), a movement (22) and the file
// end (88) hold every field up to the last one read, their dates are
// "yymmdd" dates, their amounts and the record count digits, and their
// debit/credit keys 1 or 2. Trailing blanks a bank trims are not missed,
// and the fields and records the import does not read are not checked.
QString N43RecordFault(const QString &line);

// What the import shows of its progress; every hook may be left empty.
struct TN43Progress {
    std::function<void(const QString &phase)> begin = {};
    std::function<void(int total)> total = {};
    // After each line: its number from 1 (the window processes its events).
    std::function<void(int line)> step = {};
    std::function<void()> end = {};
};

class TkvLDGN43 final : public QObject {
    Q_OBJECT
public:
    TkvLDGN43(QObject *owner, TfwConnection *connection, const TfwContext &context);
    ~TkvLDGN43() override;

    TN43Progress Progress;
    // Puts the question of a file that does not follow the statement (none:
    // the import is cancelled).
    TfwAsk Ask;

    // Appends the file's movements to the bank's statement; raises on every
    // refusal, including "Importación Cancelada" when the user stops at the
    // mismatch question.
    void Import(const QString &bankCode, const QString &fileName, bool swapDebitCredit);

private:
    void importFile(const QString &bankCode, bool swap);
    void checkRecords();
    void checkAccount(const QString &bankCode);
    int countLines();
    void appendBalanceRow(
        const QDate &date, const QString &sign, Currency amount, const QString &text, bool withValueDate);
    void appendMovement(bool swap);
    void appendConcept();
    void postPending();
    QString conceptText(const QString &entidad, const QString &code);

    TfwConnection *m_connection = nullptr;
    std::unique_ptr<TfwTextFile> m_file;
    TdcBancos *m_banks = nullptr;
    TdcBancosMovimientos *m_movements = nullptr;
    TdcBancosEntidadesConceptosN43 *m_concepts = nullptr;
    TkvSaldoActualBanco *m_balance = nullptr;
    TkvBancoTieneMovimientos *m_lastLine = nullptr;
    std::unique_ptr<TfwRecord> m_header;
    std::unique_ptr<TfwRecord> m_movement;
    std::unique_ptr<TfwRecord> m_concept;
    std::unique_ptr<TfwRecord> m_accountEnd;
    std::unique_ptr<TfwRecord> m_fileEnd;
    QDateTime m_stamp;
    QString m_entity;
};

} // namespace talvo
