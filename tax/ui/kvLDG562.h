#pragma once

#include "framework/forms/queries/fwModuleQuery.h"

// "Buscar Facturas Recibida" / "Buscar Facturas Emitidas": the invoices of
// one book filtered on their header and VAT lines. Shown modally (the card's
// find) a chosen row closes with its key; otherwise it opens the card.
namespace talvo {
class TdcLDGFacturasCab;
class TdcLDGFacturasIVA;
class TfwConnection;
} // namespace talvo

namespace talvo::tax {

class TkvLDGInvoiceFind : public TfwModuleQuery {
    Q_OBJECT
public:
    using TfwModuleQuery::TfwModuleQuery;

    void BuildQuery() override;
    void RowChosen() override;
    bool Issued() const { return m_issued; }

protected:
    void SetupFind(bool issued);

private:
    TfwConnection *m_connection = nullptr;
    TdcLDGFacturasCab *m_headers = nullptr;
    TdcLDGFacturasIVA *m_lines = nullptr;
    bool m_issued = false;
};

class TkvLDG562 final : public TkvLDGInvoiceFind {
    Q_OBJECT
public:
    using TkvLDGInvoiceFind::TkvLDGInvoiceFind;

protected:
    void mfOnCreate() override { SetupFind(false); }
};

class TkvLDG566 final : public TkvLDGInvoiceFind {
    Q_OBJECT
public:
    using TkvLDGInvoiceFind::TkvLDGInvoiceFind;

protected:
    void mfOnCreate() override { SetupFind(true); }
};

} // namespace talvo::tax
