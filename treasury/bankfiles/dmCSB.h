#pragma once

#include <QDate>
#include <QString>
#include <memory>
#include <vector>

#include "platform/core/Currency.h"

// The bank file of a collection remittance in the old national formats,
// norm 19 (direct debits) and norm 58 (advance of commercial credits): 162
// character records in the program's single-byte code page.
namespace talvo {

class TfwCCC;

// One debit.
struct TCSBRemesaLin {
    QString Referencia; // the debtor at the presenter
    QString CCC;
    QString Nombre;
    Currency Importe;
    QString Documento; // the invoice collected
    QString Concepto;
    QDate FechaVto;
    QString Domicilio;
    QString CPostal;
    QString Poblacion;
    qint16 NumeroVto = 0;
    QDate FechaFra;
};

class TCSBRemesa final {
public:
    TCSBRemesa();
    ~TCSBRemesa();
    TCSBRemesa(const TCSBRemesa &) = delete;
    TCSBRemesa &operator=(const TCSBRemesa &) = delete;

    QString Numero;
    QDate FechaPresentacion;
    QDate FechaCobro;
    QString Sufijo = QStringLiteral("001");
    QString Nombre;
    QString CCC;
    QString CuentaRiesgoCedente;
    QString IdentificadorCedente;
    QString Poblacion; // norm 58 only
    QString CodProvincia; // norm 58 only
    bool Norma58 = false;
    bool Domicilios = false; // an address record after every debit

    const QString &NIF() const { return m_nif; }
    void SetNIF(const QString &text);

    void Clear();
    TCSBRemesaLin &Add();
    int Count() const { return int(m_lines.size()); }
    TCSBRemesaLin &Items(int index) { return *m_lines.at(size_t(index)); }

    // The incidences, CR LF between them; empty when there are none.
    QString Check();
    // Writes folder/REMESA_<Numero>.TXT, asking before replacing it, and
    // returns that name. Raises EStop without lines or folder.
    QString Export(const QString &folder);
    // The records the file holds, in order.
    QStringList Records() const;

private:
    bool validCCC(const QString &code);

    QString m_nif;
    std::vector<std::unique_ptr<TCSBRemesaLin>> m_lines;
    std::unique_ptr<TfwCCC> m_ccc;
};

} // namespace talvo
