#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Currency.h"

// The bank file of a payment remittance: SEPA credit transfers as the norm 34
// text (version 34145, 600-character records) or the ISO 20022 message
// pain.001.001.03. The payment remittances and the payrolls fill it.
namespace talvo {

// One transfer.
struct TCSBNorma34SEPALin {
    QString IBAN; // written in its electronic form, whatever blanks it has
    Currency Importe;
    QString Nombre;
    QString Domicilio;
    QString Poblacion;
    QString Concepto;
    QString Referencia; // the end-to-end identification
    QString Pais = QStringLiteral("ES");
    QString BIC; // optional
    QString CPostal;
    QString Provincia; // text format only
    QString Proposito; // category purpose; optional
};

class TCSBNorma34SEPA final {
public:
    TCSBNorma34SEPA();
    ~TCSBNorma34SEPA();
    TCSBNorma34SEPA(const TCSBNorma34SEPA &) = delete;
    TCSBNorma34SEPA &operator=(const TCSBNorma34SEPA &) = delete;

    QDate FechaPresentacion;
    QString IBAN; // written in its electronic form, whatever blanks it has
    QString Sufijo;
    QDate FechaPago;
    QString Nombre;
    QString Domicilio;
    QString Poblacion;
    QString Numero;
    QString Pais = QStringLiteral("ES");
    QString CPostal;
    QString Provincia;
    bool ValidarDomicilios = true; // every beneficiary needs country, address and town
    bool FormatoXML = true;
    QString BIC; // optional

    // The clock; tests fix it.
    std::function<QDateTime()> Now;

    const QString &NIF() const { return m_nif; }
    void SetNIF(const QString &text);

    void Clear();
    TCSBNorma34SEPALin &Add();
    int Count() const { return int(m_lines.size()); }
    TCSBNorma34SEPALin &Items(int index) { return *m_lines.at(size_t(index)); }

    QString Check() const;
    // Writes folder/REMESA_PAGOS_<Numero>.XML (or .TXT), asking before
    // replacing it, and returns that name. Raises EStop without lines or
    // folder.
    QString Export(const QString &folder);

    QStringList TextRecords() const;
    QStringList XmlFileLines() const;

private:
    QString m_nif;
    std::vector<std::unique_ptr<TCSBNorma34SEPALin>> m_lines;
};

} // namespace talvo
