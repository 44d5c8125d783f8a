#pragma once

#include "framework/data/fwDataComponent.h"
#include <QDateTime>

#include "platform/dataset/core/DataSet.h"

// Small helpers the units of the purchase delivery-note controller and the
// pending-order receipt share.
namespace talvo::purchases::noteeditor {

constexpr int kLineStep = 10000;

inline bool blankText(const dataset::Field *field)
{
    return field->AsString().trimmed().isEmpty();
}

// Regimes whose lines carry no VAT type: exempt, intra-community, imports.
inline bool regimeWithoutVAT(const dataset::Field *regime)
{
    const int value = regime->IsNull() ? 0 : regime->AsInteger();
    return value == 2 || value == 4 || value == 5;
}

inline double floatOf(const dataset::Field *field)
{
    return field->IsNull() ? 0.0 : field->AsFloat();
}

// A date left out: null, or the zero date of the old data (30/12/1899).
inline bool blankDate(const dataset::Field *field)
{
    if (field->IsNull())
        return true;
    const QDateTime value = field->AsDateTime();
    return !value.isValid() || value.date() <= QDate(1899, 12, 30);
}

inline void selectOrRaise(TfwDataComponent &dc, int company, const QVariant &key)
{
    if (dc.PerCompany())
        dc.SelectByPKInCompanyOrRaise(company, key);
    else
        dc.SelectByPKOrRaise(key);
}

// Disables a data set's controls for the scope.
class TControlsOff final {
public:
    explicit TControlsOff(dataset::DataSet *dataSet)
        : m_dataSet(dataSet)
    {
        m_dataSet->DisableControls();
    }
    ~TControlsOff() { m_dataSet->EnableControls(); }
    TControlsOff(const TControlsOff &) = delete;
    TControlsOff &operator=(const TControlsOff &) = delete;

private:
    dataset::DataSet *m_dataSet;
};

} // namespace talvo::purchases::noteeditor
