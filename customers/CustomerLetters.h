#pragma once

#include <QString>

#include "customers/CustomerListings.h"

// The letters to customers: the label sheet's customers and address blocks
// with the company's SEPA creditor identifier and each customer's default
// bank account, on a page format the users design.
namespace talvo {
class TdcClientesCtaPago;
}

namespace talvo::customers {

// The company's creditor identifier as the letters print it: Spain, the
// company's business suffix ("000" when blank) and its tax identifier.
QString CustomerLetterPresenterId(const QString &companySuffix, const QString &companyTaxId);

namespace kvVE025 {

// "Cartas a Clientes": one letter per customer (never a prospect), printed
// "Copias" times (1 outside 1..100). "Direcciones" holds the postal and
// fiscal address blocks and IDPresentador; "ClientesCtaPago" the customer's
// default account.
class TqrClientesEtiquetas : public talvo::TqrClientesEtiquetas {
    Q_OBJECT
public:
    TqrClientesEtiquetas(TfwConnection *connection, const TfwContext &context, const QString &companySuffix,
        const QString &companyTaxId, QObject *owner = nullptr);

    TdcClientesCtaPago *ClientesCtaPago = nullptr;
    QString PresenterId() const { return m_presenterId; }

protected:
    void PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &copies, bool &skip) override;

private:
    QString m_presenterId;
};

} // namespace kvVE025

} // namespace talvo::customers
