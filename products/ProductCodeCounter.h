#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <functional>

// The automatic product code: the next number of the products counter
// (document code 2, no series, mask "00000"), pending until the product is
// saved under it or the insert ends another way.
namespace talvo {

class TfwConnection;
class TdcContadores;
class TdcProductos;

// The products counter's next number in `company` (mask "00000", today).
QString NextAutomaticProductCode(TdcContadores &counters, int company);

class TProductCodeCounter : public QObject {
    Q_OBJECT
public:
    TProductCodeCounter(QObject *owner, TfwConnection *connection, int company);

    // Takes the next number. When a product of that code already exists
    // the number is given back at once and the answer is empty; otherwise the
    // number is pending and is the answer.
    QString Take();
    // After a post: the pending number stays taken when `savedCode` is it,
    // and is given back otherwise; nothing is pending afterwards.
    void Settle(const QString &savedCode);
    // The insert ended without a post: the pending number goes back.
    void GiveBack();

    bool Pending() const { return m_pending; }
    QString PendingCode() const { return m_code; }
    // Today's date for the counter; tests fix it.
    std::function<QDate()> TodayProvider;

private:
    QDate today() const;
    void undo();

    int m_company = 0;
    TdcContadores *m_counters = nullptr;
    TdcProductos *m_check = nullptr;
    QString m_code;
    bool m_pending = false;
};

} // namespace talvo
