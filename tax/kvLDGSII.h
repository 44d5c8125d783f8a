#pragma once

#include <QObject>

#include "framework/data/fwRuleNotes.h"

// The cancellation in SII of an invoice whose journal-entry line is being
// deleted: after its checks and the user's confirmation the invoice becomes
// "Pendiente Anular en SII" (amounts zeroed, VAT lines deleted, the line
// unlinked), and the next invoice send tells the agency.
namespace talvo {

class TfwConnection;
struct TfwContext;
class TdcLDGAsientosCab;
class TdcLDGAsientosLin;
class TdcLDGFacturasCab;
class TdcLDGFacturasIVA;
class TdcLDGEjercicios;

class TkvLDG_SII_AnularRegistro : public QObject {
    Q_OBJECT
public:
    TkvLDG_SII_AnularRegistro(QObject *owner, TfwConnection *connection, const TfwContext &context);

    // True when the invoice of the line became a pending cancellation; false
    // when the user did not confirm (nothing changed). A failed check raises
    // and changes nothing; so does any error while writing (one transaction
    // on the connection given).
    bool Execute(int ejercicio, int asiento, int linea);

    // Puts the confirmation (none: not confirmed).
    TfwAsk Ask;

private:
    bool confirm() const;

    TfwConnection *m_connection = nullptr;
    TdcLDGAsientosCab *m_entry = nullptr;
    TdcLDGAsientosLin *m_line = nullptr;
    TdcLDGFacturasCab *m_invoice = nullptr;
    TdcLDGFacturasIVA *m_vatLines = nullptr;
    TdcLDGEjercicios *m_years = nullptr;
};

// Gives the ledger's services (siiRecordCanceller) this object, asking
// through `ask`.
void InstallSIIRecordCanceller(const TfwAsk &ask);

} // namespace talvo
