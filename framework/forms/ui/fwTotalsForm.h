#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include "framework/forms/core/fwTotals.h"

class QPushButton;
class QTableWidget;

namespace talvo {

namespace dataset {
class DataSet;
}

// "Totales": the totals of some currency fields of a data set, one read-only
// row per field (its label and its total, empty when zero). The caller sets
// the data set and the field list, then calls ShowTotals.
class TfwTotalsForm final : public QDialog {
    Q_OBJECT
public:
    explicit TfwTotalsForm(QWidget *owner = nullptr);

    dataset::DataSet *DataSet = nullptr;
    QString Fields;

    // Works the totals out (the data set's row kept) and shows them
    // modally; true when closed with "Aceptar".
    bool ShowTotals();
    // Works the totals out and fills the sheet, without showing it.
    void ComputeTotals();
    const QList<TfwFieldTotal> &Totals() const { return m_totals; }
    QTableWidget *Sheet() const { return m_sheet; }
    QPushButton *AcceptButton() const { return m_accept; }

private:
    QList<TfwFieldTotal> m_totals;
    QTableWidget *m_sheet = nullptr;
    QPushButton *m_accept = nullptr;
};

} // namespace talvo
