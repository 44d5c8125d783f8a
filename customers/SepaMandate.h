#pragma once

#include <QString>

#include "reports/fwQueryPageReport.h"

// The direct-debit mandate letter a customer signs, one per bank account.
namespace talvo {
class TdcClientes;
class TdcClientesCtaPago;
struct TfwContext;
namespace dataset {
class MemTable;
}
} // namespace talvo

namespace talvo::customers {

// "Cartas a Clientes": the accounts chosen by the filters; the format finds
// the account, its customer and "Direcciones" (the customer's postal and
// fiscal address blocks and the creditor identifier of the company).
class TqrClientesMandatoSEPA : public reports::TfwQueryPageReport {
    Q_OBJECT
public:
    // companyTaxId: the tax identifier of the company that collects.
    TqrClientesMandatoSEPA(TfwConnection *connection, const TfwContext &context, QString companyTaxId);

    TdcClientesCtaPago *Accounts() const { return m_accounts; }
    TdcClientes *Customers() const { return m_customers; }
    dataset::MemTable *Addresses() const { return m_addresses; }

protected:
    void PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &copies, bool &skip) override;
    void DoReadOptions() override;

private:
    TdcClientesCtaPago *m_source = nullptr;
    TdcClientesCtaPago *m_accounts = nullptr;
    TdcClientes *m_customers = nullptr;
    dataset::MemTable *m_addresses = nullptr;
    QString m_companyTaxId;
};

} // namespace talvo::customers
