#pragma once

#include <QString>

#include "accounting/qmLDG.h"

// The accounts a model entry was last applied with, proposed when it is
// applied again (the last bill and invoice of an account: kvLDGUltimosDatos).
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

} // namespace talvo
