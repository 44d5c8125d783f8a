#pragma once

#include "reports/ui/fwModLRep.h"

// The listings of the storage ledger: the movement journal, the movement
// statement other windows open on one lot, the inventory, the pending
// processes and the processed goods to ship.
namespace talvo::goodsstorage {

// "Diario de Movimientos MFS".
class TkvMF071 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// "Extracto Movimientos MFS": the journal under a caption (and views) of its
// own; the filters handed as the key (MFSStatementKey) are preset.
class TkvMF071S : public TkvMF071 {
    Q_OBJECT
public:
    using TkvMF071::TkvMF071;
    void mfOnCreate() override;
    void BeforeShowModule() override;
};

// "Inventario MFS".
class TkvMF072 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// "Procesos Pendientes MFS".
class TkvMF073 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// "Procesados a Expedir MFS".
class TkvMF074 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

} // namespace talvo::goodsstorage
