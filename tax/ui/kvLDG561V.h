#pragma once

#include "framework/forms/ui/fwModulOnePDF.h"

// "Factura PDF": the PDF linked to the card's invoice.
namespace talvo {
class TdcLDGFacturasCab;
}

namespace talvo::tax {

class TkvLDG561V final : public TfwFormOnePDF {
    Q_OBJECT
public:
    using TfwFormOnePDF::TfwFormOnePDF;

    TdcLDGFacturasCab *Header() const { return m_header; }
    // Points at the PDF of the header's invoice.
    void FollowInvoice();

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void RecordChanged() override;

private:
    TdcLDGFacturasCab *m_header = nullptr;
    bool m_ownHeader = false;
    QString m_document;
};

} // namespace talvo::tax
