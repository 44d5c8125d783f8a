#pragma once

#include <QString>

#include "accounting/qmLDG.h"

// Values proposed from what the company did before: the accounts a model
// entry was last applied with, and the data of an account's newest bill and
// VAT-book invoice. Each object prepares its statement once.
namespace talvo {

// The lines of the newest entry where an account was posted with a model,
// from that account's line on; the entry being edited never serves.
class TkvBuscarContrapartida final : public TLDGQueryObject {
    Q_OBJECT
public:
    explicit TkvBuscarContrapartida(QObject *owner, TfwConnection *connection = nullptr);

    // False without running anything for a blank account (the rows of the
    // previous call stay for the two look-ups).
    bool Prepare(int empresa, const QString &cuenta, int modelo, int ejercicio, int numero, int linea);
    // The account and centre of model line `modeloLinea`; false at the first
    // line of another model (its number in `otroModelo`) or when none.
    bool FindModelLine(int modeloLinea, QString &cuenta, QString &centro, QString &otroModelo);
    // The account and centre of the model's last line; false at the first
    // line of another model, holding the line before it.
    bool LastLineOfModel(QString &cuenta, QString &centro, QString &otroModelo);

private:
    QString m_cuenta;
    int m_modelo = 0;
    bool m_found = false;
};

// The bill type and bank of an account's newest portfolio bill.
class TkvBuscarDatosUltimoEfecto final : public TLDGQueryObject {
    Q_OBJECT
public:
    explicit TkvBuscarDatosUltimoEfecto(QObject *owner, TfwConnection *connection = nullptr);
    bool Execute(const QString &cuenta, QString &tipoEfecto, QString &banco);
};

// The data of an account's newest VAT-book invoice: libro 0 the received
// book, any other the issued one. Without one, false with the company's
// percentages of that book.
struct TDatosUltimaFactura {
    int Tipo = 0;
    Currency IRPFPorc;
    Currency PorcIVA;
    Currency PorcRE;
    Currency PorcDeducible;
    QString DescripcionOperacion;
};

class TkvBuscarDatosUltimaFactura final : public TLDGQueryObject {
    Q_OBJECT
public:
    explicit TkvBuscarDatosUltimaFactura(QObject *owner, TfwConnection *connection = nullptr);
    bool Execute(const QString &cuenta, int libro, TDatosUltimaFactura &datos);
};

} // namespace talvo
