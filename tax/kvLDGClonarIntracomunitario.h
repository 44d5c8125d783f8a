#pragma once

#include <QObject>

#include "accounting/kvLDGAsiento.h"

// The issued-book twin of a received intra-community or reverse-charge
// invoice: self-assessed output VAT, linked to its source both ways through
// NumeroVinculado.
namespace talvo {

class TdcLDGEjercicios;
class TdcLDGFacturasCab;
class TdcLDGFacturasIVA;
class TfwConnection;

class TkvLDGClonarIntracomunitario final : public QObject, public TkvClonarIntracomunitario {
    Q_OBJECT
public:
    // Works on `connection`; without one, on a connection of its own.
    TkvLDGClonarIntracomunitario(QObject *owner, TfwConnection *connection);
    ~TkvLDGClonarIntracomunitario() override;

    // Makes or refreshes the twin of the received invoice `header` stands on
    // (its VAT lines are re-selected into `lines`; `years` stands on its
    // fiscal year when a new twin number is needed). In a transaction of its
    // own unless the caller holds one.
    void Clone(TdcLDGFacturasCab &header, TdcLDGFacturasIVA &lines, TdcLDGEjercicios &years);
    void Execute(TdcLDGFacturasCab &header, TdcLDGFacturasIVA &lines, TdcLDGEjercicios &years) override
    {
        Clone(header, lines, years);
    }

private:
    // The twin belongs to the company of the invoice it copies: its
    // components are made on the first clone and follow each header's.
    void bindTwin(const TdcLDGFacturasCab &header);
    void cloneSteps(TdcLDGFacturasCab &header, TdcLDGFacturasIVA &lines, TdcLDGEjercicios &years);

    TfwConnection *m_connection = nullptr;
    TdcLDGFacturasCab *m_twin = nullptr;
    TdcLDGFacturasIVA *m_twinLines = nullptr;
};

// Installs the cloner above as the ledger writer's.
void InstallIntraCommunityCloner();

} // namespace talvo
