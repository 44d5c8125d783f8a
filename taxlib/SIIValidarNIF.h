#pragma once

#include <QString>
#include <memory>

namespace talvo {

class TSoapClient;

// The agency's NIF check (VNifV2): does the NIF belong to the name, and which
// name does the agency hold. Presents the company's client certificate.
class TSIIValidarNIF final {
public:
    TSIIValidarNIF();
    ~TSIIValidarNIF();

    QString FicheroCertificado;
    QString ContrasenyaCertificado;
    QString TitularNIF;

    bool ValidarNIF(const QString &nif, const QString &nombre, QString &nombreSII);
    TSoapClient &Client() { return *m_client; }

private:
    std::unique_ptr<TSoapClient> m_client;
};

// The EU VAT-number check (VIES checkVat), over verified HTTPS, with no
// client certificate. Its errors go back unwrapped.
class TSIIValidarNIF_IVA final {
public:
    TSIIValidarNIF_IVA();
    ~TSIIValidarNIF_IVA();

    QString FicheroCertificado;
    QString ContrasenyaCertificado;
    QString TitularNIF;

    bool ValidarNIF_IVA(const QString &nif, const QString &nombre, QString &nombreOficial);
    TSoapClient &Client() { return *m_client; }

private:
    std::unique_ptr<TSoapClient> m_client;
};

QString VNifV2EntNamespace();
QString VNifV2SalNamespace();
QString CheckVatTypesNamespace();

} // namespace talvo
