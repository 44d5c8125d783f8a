#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

#include "framework/data/fwDataComponent.h"
#include "masterdata/CounterCodes.h"

namespace talvo {

// A number text read as a prefix of capitals "A".."Z", the digit run after
// it and the count of those digits; anything after the digits is dropped. A
// digit run that is empty or beyond 32 bits reads as 0; `outOfRange` (may be
// null) tells the second case apart.
void SplitDocumentNumber(const QString &text, QString &prefix, int &value, int &width, bool *outOfRange = nullptr);
// The prefix and the value with at least `width` digits.
QString JoinDocumentNumber(const QString &prefix, qint64 value, int width);
// The stored form of a typed number: upper-cased, split and joined again
// (a12x becomes A12, abc ABC0); the empty text stays empty.
QString NormalizeDocumentNumber(const QString &text);

// The document-number counters of every numbered document and master: a
// counter per company, document code, series and starting date. A number is
// taken in the caller's transaction (one of its own when there is none)
// after locking the counter's rows, which stay locked to the end of that
// transaction: two sessions never get one number, the later one waits for
// the first to end, and a rolled-back transaction gives its number back, so
// the committed numbers have no gaps. A wait beyond the statement time-out
// fails with a message and takes nothing.
class TdcContadores : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcContadores(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwSmallintField *Codigo = nullptr;
    TfwSmallintField *Serie = nullptr;
    TfwDateTimeField *FechaInicio = nullptr;
    TfwStringField *UltimoUsado = nullptr;
    TfwDateTimeField *FechaUltUsado = nullptr;
    TfwSmallintField *Incremento = nullptr;
    TfwSmallintField *Activo = nullptr;
    TfwDateTimeField *Actualizado = nullptr;
    TfwSmallintField *Operador = nullptr;

    // Today's date for a date left null and for new counters; tests fix it.
    std::function<QDate()> TodayProvider;

    // Issues the next number of the counter in force at `date` (null: today)
    // in `company` (0: the company the component works for) and writes it
    // back; see the implementation for when `number` is left unchanged.
    void NextNumber(int code, int series, QDate date, bool checkChronology, const QString &defaultMask, int company,
        QString &number);
    // The next `count` numbers of that counter, in order, taken with one
    // write of the counter (a run that numbers many documents at once); an
    // empty list where NextNumber would leave its number unchanged.
    QStringList NextNumbers(
        int code, int series, QDate date, bool checkChronology, const QString &defaultMask, int company, int count);
    // A counter of the code and series is active at `date` (null: today).
    bool HasActiveCounter(int code, int series, QDate date);
    // Steps the counter in force at `date` in `company` back when its last
    // number is exactly `number`; false (nothing changed) otherwise.
    bool UndoLastNumber(int code, int series, QDate date, const QString &number, int company);

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    // The counter's name in messages ("[Pedido Ventas]"); an area that keeps
    // counters of its own codes names them.
    virtual QString CounterName(int code, int series) const;

private:
    QDate today() const;
    bool selectCounters(int company, int code, int series);
    // Moves to the first active counter starting on or before `date`.
    bool findCounterInForce(int code, int series, const QDate &date);
    void createCounter(int code, int series, const QDate &date, const QString &defaultMask, int company);
    // Creates the counter unless another session has just created it.
    void createMissingCounter(int code, int series, const QDate &date, const QString &defaultMask, int company);
    // Locks the counter rows of the code and series (waiting for a session
    // that holds them) so that what is read next is current; answers how many
    // rows it locked (none while the series has no counter). Rows this
    // object locked earlier in the same transaction, with no rollback since,
    // are still locked: they are not locked again (each lock would leave one
    // more row version for every later read in the transaction to pass).
    int lockCounters(int company, int code, int series);

    struct HeldLock {
        int company = 0, code = 0, series = 0;
        quint64 scope = 0;
    };
    HeldLock m_held;
    // The rows read under that lock and since changed only by this object
    // (scope 0: none): NextNumber need not read them again.
    HeldLock m_current;
    bool rowsStillCurrent(int company, int code, int series);
};

} // namespace talvo
