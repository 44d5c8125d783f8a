/*
 * Installs field and record handlers on two supplier datasets and prepares values for the printed
 * label. The Attach functions only register lambdas, which run later when a record is validated,
 * added or edited. Those lambdas hold plain pointers to the component and the connection, so both
 * have to live as long as the handlers. The two label functions keep no state.
 */
#include "purchases/SupplierCompanions.h"

#include <QStringList>

#include <optional>

#include "framework/data/fwFields.h"
#include "framework/util/fwCodeChecks.h"
#include "masterdata/BankAccountCodes.h"
#include "masterdata/PartyQuickLabel.h"
#include "masterdata/dmProductosProveedores.h"
#include "masterdata/dmProveedores.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo::purchases {

void AttachSupplierAccountRules(TdcProveedoresCtaPago &accounts, TfwConnection *bicConnection)
{
    TdcProveedoresCtaPago *a = &accounts;
    // The field stores typed text as an IBAN (MakeIbanField); a bank missing
    // from the BIC table keeps the BIC typed.
    a->NumeroCuenta->OnValidate = [a, bicConnection](dataset::Field &f) {
        const QString account = f.AsString();
        if (!IsValidIBAN(account))
            ConfirmFieldOrAbort(&f, QStringLiteral("Valor Incorrecto"), 1);
        // If the confirmation above returns, this lookup still runs with the same text.
        if (const std::optional<QString> bic = BicForAccount(bicConnection, account))
            a->Swift->setAsString(*bic);
    };
}

void AttachSupplierPriceStamps(
    TdcProductosProveedores &prices, std::function<int()> supplierCode, std::function<QDate()> today)
{
    TdcProductosProveedores *p = &prices;
    // After the component's own defaults.
    p->OnNewRecord = [p, supplierCode, today](TfwDataComponent &) {
        p->FechaActualizacion->setAsDateTime(today().startOfDay());
        p->Producto->Clear();
        // The code is asked for at each new record, not once when attaching, so it follows the
        // supplier of that moment.
        p->Proveedor->setAsInteger(supplierCode());
    };
    dataset::DataSet *ds = p->DataSet();
    // setEvent puts a new handler in this slot, so the earlier one is kept and called first;
    // otherwise its work would be lost.
    const dataset::DataSet::EventHandler previous = ds->event(dataset::DataSetEvent::AfterEdit);
    ds->setEvent(dataset::DataSetEvent::AfterEdit, [p, today, previous](dataset::DataSet &d) {
        if (previous)
            previous(d);
        p->FechaActualizacion->setAsDateTime(today().startOfDay());
    });
}

QString SupplierQuickLabelText(const TSupplierLabelValues &v)
{
    return PartyQuickLabelLines({.nombre = v.nombre,
                                    .nombreFiscal = v.nombreFiscal,
                                    .direccion1 = v.dirFiscal1,
                                    .direccion2 = v.dirFiscal2,
                                    .cPostal = v.cPostal,
                                    .poblacion = v.poblacion,
                                    .estado = v.estado,
                                    .pais = v.pais,
                                    .paisDescripcion = v.paisDescripcion,
                                    .telefono = v.telefono1,
                                    .responsable = v.responsable})
        .join(QStringLiteral("\r\n"));
}

int SupplierLabelCopies(int copies)
{
    // Out of range goes to 1, not to the nearest limit: 100 stays 100, but 101 and 0 both give 1.
    return copies < 1 || copies > 100 ? 1 : copies;
}

} // namespace talvo::purchases
