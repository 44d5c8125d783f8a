#pragma once

#include <memory>
#include <optional>

#include "products/LabSamples.h"
#include "sales/SalesEditor.h"

// The billing of laboratory samples through sales delivery notes: the seam
// the product catalogue calls, filled when the sales area registers.
namespace talvo::sales {

class TSampleDeliveryNotes final : public ISampleBilling {
public:
    // The request's company with its settings.
    TSampleDeliveryNotes() = default;
    // A fixed environment instead (tests).
    explicit TSampleDeliveryNotes(const TSalesDocumentEnvironment &environment);

    // Series 1, priced from the customer's tariffs, the customer checked;
    // on the caller's transaction.
    QString CreateDeliveryNote(TfwConnection &connection, const TSampleNoteRequest &request) override;

private:
    std::optional<TSalesDocumentEnvironment> m_environment;
};

} // namespace talvo::sales
