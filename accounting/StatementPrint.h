#pragma once

#include <QColor>
#include <QDate>
#include <QFont>
#include <QObject>
#include <QString>
#include <vector>

#include "platform/core/Currency.h"

// The account statement printed or exported as its grid shows it: the
// lines of a period framed by the balance before it and the period's totals.
namespace talvo {

namespace dataset {
class DataSet;
}
namespace reports {
class TCustomLineReport;
enum class TAlignment : quint8;
} // namespace reports

// One grid column bound to a field, as the report copies it.
struct TLDGExtractoColumna {
    QString FieldName = {};
    QFont Font = {};
    QColor Color = {}; // invalid: white
    int Width = 0;
    int Alignment = 0; // 0 left, 1 right, 2 centre
    QString Caption = {};
    QFont TitleFont = {};
    int TitleAlignment = 0;
    QColor TitleColor = {}; // invalid: the report's
};

struct TLDGExtractoImpresion {
    QString Title = {}; // the statement's caption
    QString CompanyLine = {}; // company number " - " name
    QString UserName = {};
    QFont Font = {};
    QFont TitleFont = {};
    std::vector<TLDGExtractoColumna> Columns = {};
};

// The texts of the framing lines.
QString StatementPreviousBalanceText(); // "SALDO ANTERIOR ......."
QString StatementTotalText(); // "TOTAL ......."

// The default period of the view: from the date of the row after the
// current one (the first row when the current one is the last) to the last
// row's; a side without a date stays empty.
QString StatementDefaultPeriod(dataset::DataSet *view);

// Runs one report of the statement's lines view.
class TLDGExtractoReport final : public QObject {
    Q_OBJECT
public:
    explicit TLDGExtractoReport(QObject *owner = nullptr);

    // Sets up `report` (titles, columns and row events) for the period (a
    // relative period name or a date range) and runs it. The report's output
    // is the caller's.
    void Run(reports::TCustomLineReport &report, dataset::DataSet *view, const TLDGExtractoImpresion &setup,
        const QString &period);

    Currency PreviousBalance() const { return m_previous; }
    Currency TotalDebe() const { return m_debe; }
    Currency TotalHaber() const { return m_haber; }
    QDate FirstDate() const { return m_first; }
    QDate LastDate() const { return m_last; }

private:
    void fillColumns(reports::TCustomLineReport &report);
    void goNext();
    bool inPeriod() const;

    dataset::DataSet *m_view = nullptr;
    int m_phase = 0; // 0 previous balance, 1 lines, 2 blank, 3 totals, 4 done
    Currency m_debe;
    Currency m_haber;
    Currency m_previous;
    QDate m_first;
    QDate m_last;
};

} // namespace talvo
