#pragma once

#include <QString>

#include "framework/forms/queries/fwModulePageReport.h"

// The page-report windows of the portfolio's printed documents: receipts
// (from the menu or the bill card, and those of one collection remittance)
// and cheques or promissory notes.
namespace talvo {

// "Impimir Recibos".
class TkvCA621 : public TfwModulePageReport {
    Q_OBJECT
public:
    using TfwModulePageReport::TfwModulePageReport;

protected:
    void mfOnCreate() override;
};

// "Remesas Impimir Recibos": the receipts of every bill of NumeroRemesa.
class TkvCA630C : public TfwModulePageReport {
    Q_OBJECT
public:
    using TfwModulePageReport::TfwModulePageReport;

    QString NumeroRemesa;

protected:
    void mfOnCreate() override;
    void BeforeShowModule() override;
};

// "Impresión Cheques/Pagares".
class TkvCA340E : public TfwModulePageReport {
    Q_OBJECT
public:
    using TfwModulePageReport::TfwModulePageReport;

protected:
    void mfOnCreate() override;
};

} // namespace talvo
