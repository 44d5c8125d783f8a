#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <functional>

// The automatic text code of a master table from a document counter (no
// series, mask "00000"): a proposal pending until the record is saved under
// it or the new record ends another way.
namespace talvo {

class TfwConnection;
class TdcContadores;

class TTextCodeCounter : public QObject {
    Q_OBJECT
public:
    // `exists` tells whether a record of the table already has a code.
    TTextCodeCounter(QObject *owner, TfwConnection *connection, int company, int counterCode,
        std::function<bool(const QString &)> exists);

    // Takes the next number. When a record of that code already exists the
    // number is given back at once and the answer is empty; otherwise the
    // number is pending and is the answer.
    QString Take();
    // After a post: the pending number stays taken when `savedCode` is it,
    // and is given back otherwise; nothing is pending afterwards.
    void Settle(const QString &savedCode);
    // The new record ended without a post: the pending number goes back.
    void GiveBack();

    bool Pending() const { return m_pending; }
    QString PendingCode() const { return m_code; }
    int CounterCode() const { return m_counterCode; }
    TdcContadores *Counters() const { return m_counters; }
    // Today's date for the counter; tests fix it.
    std::function<QDate()> TodayProvider;

private:
    QDate today() const;
    void undo();

    int m_company = 0;
    int m_counterCode = 0;
    TdcContadores *m_counters = nullptr;
    std::function<bool(const QString &)> m_exists;
    QString m_code;
    bool m_pending = false;
};

} // namespace talvo
