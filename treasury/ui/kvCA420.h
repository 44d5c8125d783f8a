#pragma once

#include "reports/ui/fwModLRep.h"

// The portfolio listings: "Listado de Pagos", "Listado de Cartera Cobros"
// and the two listings the risk statistic and the payment forecast open
// with their filters.
namespace talvo::treasury {

namespace kvCA420 {
class TqrEfectos;
}

// Payables; settled bills only with "Incluir Cancelados".
class TkvCA420 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    kvCA420::TqrEfectos *Listing() const;
    void mfOnCreate() override;
};

// Receivables; settled bills only with "Incluir Cancelados".
class TkvCA620 : public TkvCA420 {
    Q_OBJECT
public:
    using TkvCA420::TkvCA420;
    void mfOnCreate() override;
};

// Receivables, settled ones too: the filters handed as the key (a list of
// [table, field, expression] lists) decide.
class TkvCA625D : public TkvCA420 {
    Q_OBJECT
public:
    using TkvCA420::TkvCA420;
    void mfOnCreate() override;
    void BeforeShowModule() override;

protected:
    void createListing(int cartera, const QString &caption);
};

// Payables, settled ones too, as TkvCA625D.
class TkvCA425D : public TkvCA625D {
    Q_OBJECT
public:
    using TkvCA625D::TkvCA625D;
    void mfOnCreate() override;
};

} // namespace talvo::treasury
