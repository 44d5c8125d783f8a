/*
 * Keeps a year's twelve months and total in a one-row memory table that is writable only while
 * Fill runs. Fill copies the total it is given, so Sum has to run first if the months have
 * changed.
 */
#include "framework/forms/data/fwYearMonths.h"

#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

namespace {

const QString kYearMonthFormat = QStringLiteral("#,###.##");

} // namespace

// Starts again from zero, so repeated calls do not add up.
void TfwYearByMonth::Sum()
{
    total = Currency();
    for (const Currency &m : months)
        total += m;
}

TfwSingleRowWrite::TfwSingleRowWrite(dataset::DataSet *ds)
    : m_ds(ds)
{
    m_ds->setReadOnly(false);
    if (!m_ds->Active())
        m_ds->Open();
    if (m_ds->IsEmpty())
        m_ds->Append();
    else
        m_ds->Edit();
}

// Post comes before the read-only flag goes back on, while the row may still be written.
TfwSingleRowWrite::~TfwSingleRowWrite()
{
    if (m_ds->State() != dataset::DataSetState::Browse)
        m_ds->Post();
    m_ds->setReadOnly(true);
}

void TfwYearByMonthData::Fill(const TfwYearByMonth &figures)
{
    // Must stay in scope until the last field is set, since its destructor posts the row.
    const TfwSingleRowWrite row(DataSet());
    Periodo->setAsInteger(figures.year);
    for (int i = 0; i < 12; ++i)
        Mes[i]->setAsCurrency(figures.months[i]);
    Total->setAsCurrency(figures.total);
}

void TfwYearByMonthData::CreateFields()
{
    Periodo = AddIntegerField(QStringLiteral("Periodo"));
    for (int i = 0; i < 12; ++i) {
        Mes[i] = AddBCDField(QStringLiteral("Mes") + QString::number(i + 1));
        Mes[i]->setDisplayFormat(kYearMonthFormat);
    }
    Total = AddBCDField(QStringLiteral("Total"));
    Total->setDisplayFormat(kYearMonthFormat);
}

} // namespace talvo
