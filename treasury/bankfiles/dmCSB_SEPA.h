#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Currency.h"

// The bank file of a collection remittance under the SEPA direct-debit
// scheme: the Spanish text records of 600 characters (versions 19143, 19154
// and 19445) or the ISO 20022 message pain.008.001.02.
namespace talvo {

// One debit.
struct TCSBRemesaSEPALin {
    QString Nombre;
    Currency Importe;
    QString Documento; // the invoice collected
    QString Concepto;
    QString Domicilio;
    QString CPostal;
    QString Poblacion;
    qint16 NumeroVto = 0;
    QString IBAN; // written in its electronic form, whatever blanks it has
    QString BIC; // optional
    QString Pais;
    QDate FechaFirmaMandato;
    QString ReferenciaMandato;
    QString TipoAdeudo; // FRST, RCUR, FNAL or OOFF
    QDate FechaCobro; // the XML groups the debits by it
};

// A payment-information block of the XML: a run of the XML order with one
// sequence type and one collection date.
struct TSEPABlock {
    QString TipoAdeudo;
    QDate FechaCobro;
    int First = 0; // into Order()
    int Count = 0;
    Currency CtrlSum;
};

class TCSBRemesaSEPA final {
public:
    enum TEsquema : unsigned char { esCore = 0, esB2B = 1, esCor1 = 2 };

    TCSBRemesaSEPA();
    ~TCSBRemesaSEPA();
    TCSBRemesaSEPA(const TCSBRemesaSEPA &) = delete;
    TCSBRemesaSEPA &operator=(const TCSBRemesaSEPA &) = delete;

    QDate FechaPresentacion;
    QDate FechaCobro; // of the text format's creditor block
    QString Sufijo = QStringLiteral("001");
    QString Nombre;
    QString Poblacion;
    unsigned char Esquema = esCore;
    QString CPostal;
    QString Domicilio;
    QString Provincia;
    QString Pais;
    QString IBAN; // written in its electronic form, whatever blanks it has
    bool FormatoXML = false;
    QString BIC; // optional
    bool PrefijoFSDD = false; // the XML message identifier begins FSDD, not PRE

    // The clock and the identifiers of the payment blocks; tests fix them.
    std::function<QDateTime()> Now;
    std::function<QString()> NewPaymentId;

    const QString &NIF() const { return m_nif; }
    void SetNIF(const QString &text);
    // The SEPA creditor identifier of Pais, Sufijo and NIF.
    QString CreditorId() const;

    void Clear();
    TCSBRemesaSEPALin &Add();
    int Count() const { return int(m_lines.size()); }
    TCSBRemesaSEPALin &Items(int index) { return *m_lines.at(size_t(index)); }

    QString Check() const;
    // Writes fileName in the chosen format; askOverwrite asks before
    // replacing an existing file. Raises EStop without lines or file name.
    void Export(const QString &fileName, bool askOverwrite);

    // Sorts the lines for the XML by sequence type, collection date and
    // position (all compared as text, without case) and groups them.
    void BuildOrder();
    const std::vector<TCSBRemesaSEPALin *> &Order() const { return m_order; }
    const std::vector<TSEPABlock> &Blocks() const { return m_blocks; }

    QStringList TextRecords() const;
    QStringList XmlFileLines();

private:
    QString m_nif;
    std::vector<std::unique_ptr<TCSBRemesaSEPALin>> m_lines;
    std::vector<TCSBRemesaSEPALin *> m_order;
    std::vector<TSEPABlock> m_blocks;
};

} // namespace talvo
