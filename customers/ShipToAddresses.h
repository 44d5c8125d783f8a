#pragma once

#include <QList>
#include <QString>

// The rules of a customer's ship-to addresses without a screen: the EDI
// location codes, the name asked for before saving and the town, province
// and country a postal code fills in.
namespace talvo {
class TdcClientesDirEnvio;
class TfwConnection;
} // namespace talvo

namespace talvo::customers {

// The EDI codes (EDI_Pide, EDI_Recibe, EDI_Factura): blank stores empty; a
// code that is not a valid EAN-13 asks "Valor Incorrecto" (Cancel abandons
// the input); the typed code is stored.
void AttachEdiChecks(TdcClientesDirEnvio &addresses);

// Before an address is saved: a blank name asks "Esta sin rellenar" on it
// (Cancel abandons the save).
void CheckShipToName(const TdcClientesDirEnvio &addresses);

// One place of CodigosPostales.
struct TPostalPlace {
    QString code;
    QString town; // Poblacion
    QString province; // Estado
    QString country; // Pais
};
// The places of a postal code.
QList<TPostalPlace> PostalPlaces(TfwConnection *connection, const QString &code);
// Stores the place's town and province, and its country only when the
// address has none.
void ApplyPostalPlace(TdcClientesDirEnvio &addresses, const TPostalPlace &place);

} // namespace talvo::customers
