/*
 * Fills a two-column table with one caption and one total per field. ShowTotals computes before it
 * opens the dialog, so the figures are a snapshot that does not follow later changes in the data
 * set. The totals are also kept as a list, whose order matches the table rows.
 */
#include "framework/forms/ui/fwTotalsForm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace talvo {

TfwTotalsForm::TfwTotalsForm(QWidget *owner)
    : QDialog(owner)
{
    setWindowTitle(QStringLiteral("Totales"));
    setObjectName(QStringLiteral("fwTotalsForm"));
    m_sheet = new QTableWidget(0, 2, this);
    m_sheet->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_sheet->horizontalHeader()->hide();
    m_sheet->verticalHeader()->hide();
    m_sheet->horizontalHeader()->setStretchLastSection(true);
    m_sheet->setSelectionMode(QAbstractItemView::NoSelection);
    m_accept = new QPushButton(QStringLiteral("Aceptar"), this);
    m_accept->setDefault(true);
    connect(m_accept, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_sheet);
    layout->addLayout(buttons);
    resize(360, 380);
}

void TfwTotalsForm::ComputeTotals()
{
    // Painting is held back until the rows are filled and the first column is sized.
    m_sheet->setUpdatesEnabled(false);
    // Without a data set the list is empty, which leaves the sheet with no rows.
    m_totals = DataSet ? ComputeFieldTotals(*DataSet, Fields) : QList<TfwFieldTotal> {};
    m_sheet->setRowCount(int(m_totals.size()));
    for (int row = 0; row < m_totals.size(); ++row) {
        const TfwFieldTotal &total = m_totals.at(row);
        // The table owns its items and deletes the ones replaced by a second computation.
        m_sheet->setItem(row, 0, new QTableWidgetItem(total.Caption));
        auto *value = new QTableWidgetItem(total.Text());
        value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_sheet->setItem(row, 1, value);
    }
    m_sheet->resizeColumnToContents(0);
    m_sheet->setUpdatesEnabled(true);
}

bool TfwTotalsForm::ShowTotals()
{
    ComputeTotals();
    return exec() == QDialog::Accepted;
}

} // namespace talvo
