/*
 * Helpers for editing a customer's delivery addresses: checks on the EDI codes and the name, and a
 * postal code lookup in two steps. PostalPlaces returns the candidates, and ApplyPostalPlace
 * writes the one the caller picks into the address.
 */
#include "customers/ShipToAddresses.h"

#include <memory>

#include "framework/data/fwFields.h"
#include "framework/util/fwCodeChecks.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmClientes.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo::customers {

void AttachEdiChecks(TdcClientesDirEnvio &addresses)
{
    for (TfwStringField *field : {addresses.EDI_Pide, addresses.EDI_Recibe, addresses.EDI_Factura}) {
        // The handler has to store the text itself. Blank input clears the field without a check.
        field->OnSetText = [](dataset::Field &f, const QString &text) {
            if (text.trimmed().isEmpty()) {
                f.setAsString(QString());
                return;
            }
            // A wrong code is put to the user; if this call returns, the text is stored all the
            // same.
            if (!IsValidEAN13(text))
                ConfirmFieldOrAbort(&f, QStringLiteral("Valor Incorrecto"), 1);
            f.setAsString(text);
        };
    }
}

// A name made only of spaces counts as missing.
void CheckShipToName(const TdcClientesDirEnvio &addresses)
{
    if (addresses.Nombre->AsString().trimmed().isEmpty())
        ConfirmFieldOrAbort(addresses.Nombre, QStringLiteral("Esta sin rellenar"), 1);
}

// One code can cover several towns, so a list comes back, ordered by country and town. It is empty
// for a blank or unknown code.
QList<TPostalPlace> PostalPlaces(TfwConnection *connection, const QString &code)
{
    QList<TPostalPlace> places;
    if (code.trimmed().isEmpty())
        return places;
    // The postal codes are one table for every company.
    std::unique_ptr<TdcCodigosPostales> codes(TfwDataComponent::Create<TdcCodigosPostales>(
        nullptr, QStringLiteral("CodigosPostales"), connection, TfwContext {}));
    if (!codes->SelectWhere(
            -1, QStringLiteral("Codigo"), 0, QStringLiteral("Pais, Poblacion"), code, QStringLiteral("=")))
        return places;
    dataset::DataSet *ds = codes->DataSet();
    // Reads from the row the loop stands on; the texts are copied into the list before the table
    // is released on return.
    const auto text = [ds](const char *name) { return ds->FieldByName(QString::fromLatin1(name))->AsString(); };
    for (ds->First(); !ds->Eof(); ds->Next())
        places.append(
            {.code = text("Codigo"), .town = text("Poblacion"), .province = text("Estado"), .country = text("Pais")});
    return places;
}

// Town and province are overwritten, but a country already entered stays. The postal code is not
// touched.
void ApplyPostalPlace(TdcClientesDirEnvio &addresses, const TPostalPlace &place)
{
    addresses.Poblacion->setAsString(place.town);
    addresses.Estado->setAsString(place.province);
    if (addresses.Pais->AsString().trimmed().isEmpty())
        addresses.Pais->setAsString(place.country);
}

} // namespace talvo::customers
