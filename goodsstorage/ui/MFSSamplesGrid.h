#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"

namespace talvo {
class TdcAnalisisMuestrasCab;
class TfwDataComponent;
} // namespace talvo

namespace talvo::goodsstorage {

// The sample analyses whose origin is a storage document (an entry, a
// production order), read-only under the document's header, which the
// hosting window shares; a row opens its sample card.
class TMFSSamplesGrid : public TfwModuleFormGrid {
    Q_OBJECT
public:
    TMFSSamplesGrid(int origin, QWidget *owner, bool embedded, QObject *master);
    TdcAnalisisMuestrasCab *Samples() const { return m_samples; }
    void SelectRow() override;
    void ReselectSamples();

protected:
    void mfOnCreate() override;
    void LoadData() override;
    // The document's header in the window's master, none when it has none.
    virtual TfwDataComponent *HeaderOf(QObject *master) const = 0;
    TfwDataComponent *Header() const { return m_header; }

private:
    int m_origin;
    TfwDataComponent *m_header = nullptr;
    TdcAnalisisMuestrasCab *m_samples = nullptr;
};

} // namespace talvo::goodsstorage
