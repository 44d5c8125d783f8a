#pragma once

#include <QVariant>

#include "framework/data/fwDataComponent.h"
#include "framework/forms/core/fwCursor.h"
#include "platform/core/Currency.h"
#include "platform/dataset/core/DataSet.h"
#include "sales/SalesDocumentComponents.h"
#include "sales/SalesEditor.h"

// Small helpers the units of the sales document controller share.
namespace talvo::sales::controller {

inline bool blankText(const dataset::Field *field)
{
    return field->AsString().trimmed().isEmpty();
}

// A master row by key in the document's company (tables shared by every
// company by key alone); the framework's not-found error otherwise.
inline void selectOrRaise(TfwDataComponent &dc, int company, const QVariant &key)
{
    if (dc.PerCompany())
        dc.SelectByPKInCompanyOrRaise(company, key);
    else
        dc.SelectByPKOrRaise(key);
}

inline bool selectQuietly(TfwDataComponent &dc, int company, const QVariant &key)
{
    return dc.PerCompany() ? dc.SelectByPKInCompany(company, key) : dc.SelectByPK(key);
}

// An amount held in a variant: a Currency, a text or a number; null is 0.
inline Currency currencyOfVariant(const QVariant &value)
{
    return CurrencyOfVariant(value);
}

// Disables a data set's controls for the scope when asked.
class TControlsOff final {
public:
    TControlsOff(dataset::DataSet *dataSet, bool on)
        : m_dataSet(on ? dataSet : nullptr)
    {
        if (m_dataSet)
            m_dataSet->DisableControls();
    }
    ~TControlsOff()
    {
        if (m_dataSet)
            m_dataSet->EnableControls();
    }
    TControlsOff(const TControlsOff &) = delete;
    TControlsOff &operator=(const TControlsOff &) = delete;

private:
    dataset::DataSet *m_dataSet;
};

} // namespace talvo::sales::controller

namespace talvo::sales {

// A member made when a rule first needs it, under the hourglass.
template<class T> T *TpcSalesEditor::lazy(T *&member, const char *name)
{
    if (!member) {
        TfwHourglass hourglass;
        member = TfwDataComponent::Create<T>(
            this, QString::fromLatin1(name), m_connection, TfwContext {.Company = m_env.Company});
    }
    return member;
}

} // namespace talvo::sales
