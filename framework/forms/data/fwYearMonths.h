#pragma once

#include <array>

#include "framework/forms/data/fwMemData.h"
#include "platform/core/Currency.h"

// A year's figures month by month, as the statistics cards show them.
namespace talvo {

struct TfwYearByMonth {
    int year = 0;
    // The figure of month n at index n - 1.
    std::array<Currency, 12> months {};
    Currency total;

    // The total of the twelve months.
    void Sum();
};

// One read-only row: `Periodo` (the year), "Mes1" to "Mes12" and `Total`,
// shown as "#,###.##".
class TfwYearByMonthData : public TfwMemoryDataComponent {
    Q_OBJECT
public:
    using TfwMemoryDataComponent::TfwMemoryDataComponent;
    dataset::Field *Periodo = nullptr;
    std::array<dataset::Field *, 12> Mes {};
    dataset::Field *Total = nullptr;

    // Rewrites the row with the year's figures.
    void Fill(const TfwYearByMonth &figures);

protected:
    void CreateFields() override;
};

// Opens a one-row memory set for writing its row and posts it, read-only
// again, when it goes.
class TfwSingleRowWrite final {
public:
    explicit TfwSingleRowWrite(dataset::DataSet *ds);
    ~TfwSingleRowWrite();
    Q_DISABLE_COPY_MOVE(TfwSingleRowWrite)

private:
    dataset::DataSet *m_ds;
};

} // namespace talvo
