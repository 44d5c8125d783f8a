#pragma once

#include <QDate>
#include <QString>

#include <functional>

// The rules of the supplier's companion windows that need no screen: the
// payment accounts typed as Spanish account codes and their BIC, the date
// stamps of the product prices, the quick label's text and the label copies.
namespace talvo {
class TdcProductosProveedores;
class TdcProveedoresCtaPago;
class TfwConnection;
} // namespace talvo

namespace talvo::purchases {

// NumeroCuenta of the payment accounts (stored as an IBAN by the field): a
// value that is no IBAN asks "Valor Incorrecto" (Cancel abandons it); a
// Spanish IBAN whose bank is in BancosBIC takes its BIC; an unknown bank and
// other countries keep the BIC typed.
void AttachSupplierAccountRules(TdcProveedoresCtaPago &accounts, TfwConnection *bicConnection);

// A new product price takes today, no product and the supplier's code; a row
// put into edit takes today again.
void AttachSupplierPriceStamps(
    TdcProductosProveedores &prices, std::function<int()> supplierCode, std::function<QDate()> today);

// The values of the quick label of one supplier.
struct TSupplierLabelValues {
    QString nombre;
    QString nombreFiscal;
    QString dirFiscal1;
    QString dirFiscal2;
    QString cPostal;
    QString poblacion;
    QString estado;
    QString pais;
    QString paisDescripcion; // from Paises; empty when none
    QString telefono1;
    QString responsable;
};
// Its lines joined by CR LF: name, a different fiscal name, the address
// lines, postal code and town (province), the country, the phone and the
// person in charge, each after an empty line.
QString SupplierQuickLabelText(const TSupplierLabelValues &v);

// The copies of each label: 1 to 100, anything else 1.
int SupplierLabelCopies(int copies);

} // namespace talvo::purchases
