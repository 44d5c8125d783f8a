#pragma once

#include "reports/ui/fwModLRep.h"

// The cash movement reports: "Informe Movimientos Caja" (TkvCX020, and
// TkvCX020D, the one the count card shows its movements with) and
// "Movimientos Caja Pdtes. Arqueo" (TkvCX021, the movements not yet tied to
// a count).
namespace talvo {

namespace treasury::kvCX020 {
class TqrInforme;
}

class TkvCX020 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    treasury::kvCX020::TqrInforme *Listing() const;
    // Only the movements of that count.
    void SetCountFilter(const QString &numeroCierre) { m_cierre = numeroCierre; }
    void mfOnCreate() override;
    void BeforeShowModule() override;

protected:
    void createListing(bool pendingOnly, const QString &caption);

private:
    QString m_cierre;
};

class TkvCX020D : public TkvCX020 {
    Q_OBJECT
public:
    using TkvCX020::TkvCX020;
};

class TkvCX021 : public TkvCX020 {
    Q_OBJECT
public:
    using TkvCX020::TkvCX020;
    void mfOnCreate() override;
};

} // namespace talvo
