#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "masterdata/MasterCardRules.h"

// The customer card's rules that need no screen and no database: what a
// typed value becomes, which refusal or question it raises, the checks
// before a save and the card's message bar. Refusals and questions come back
// as data; the card (or TCustomerCard) puts them to the user.
namespace talvo::customers {

// The rules every party card shares.
using talvo::AccountTextRule;
using talvo::CodeChangeStep;
using talvo::EMailRule;
using talvo::PhoneKindCount;
using talvo::PhoneKindText;
using talvo::TaxIdTextRule;
using talvo::TCardState;
using talvo::TCardTextRule;
using talvo::TCodeChangeStep;
using talvo::UnknownCodeText;

// EDI_Pide, EDI_Recibe, EDI_Factura typed: a value that is no valid EAN-13
// asks first (OK keeps it).
TCardTextRule EANCodeTextRule(const QString &field, const QString &text);

// RecargoEnergetico typed. "0" or blank needs the user's choice among
// EnergySurchargeOptions(); any other text is stored as typed.
bool EnergySurchargeAsks(const QString &text);
const QStringList &EnergySurchargeOptions();
// The value stored for a text, after the choice when one was asked
// (`chosen`: the option index, -1 when the dialog was cancelled).
QVariant EnergySurchargeValue(const QString &text, int chosen);

// A user restricted to his salesperson's customers reaching another one.
QString SalesmanRefusalText();
// True when the user may see a customer of `vendedor`: unrestricted users
// always, restricted ones only their own (case-insensitive).
bool SalesmanMaySee(bool restricted, const QString &userSalesman, const QString &vendedor);

// The row values the save checks read.
struct TCustomerPostValues {
    QString nombre;
    QString formaPago;
    bool creditLimit = false; // LimiteCredito holds an amount other than 0
    int codigo = 0;
    QVariant facturarA;
    int tipoNIF = 0;
    QString nif;
    QString tipoNIFLabel = QStringLiteral("Tipo Identificación Fiscal");
};
// The save checks in order; the card stops at the first refusal or the
// first question not answered OK.
TfwRuleNotes CheckBeforePost(const TCustomerPostValues &v);
QString MissingTaxIdText(const QString &tipoNIFLabel);

// The message bar: "BAJA " for a withdrawn customer, "BLOQUEADO " for a
// blocked one, then the warning text when not blank.
QString CustomerMessageBarText(int estatus, int bloqueado, const QString &mensajeAviso);

// Columns a copy from a model customer leaves as they are (";" list).
QString ModelCopyExcludedFields();

// The word of the work-order objects: "Vehículo" for OTTipo 1, else "Máquina".
QString WorkOrderObjectWord(int otTipo);

// The mail address of "Enviar EMail...": EMail1, with ";" EMail2 when set.
QString CustomerMailAddress(const QString &eMail1, const QString &eMail2);

// The customer's page at the ylos platform ("eCommerce"); the PrestaShop
// page is PrestaShopPageAddress of the shop's settings.
QString YlosCustomerAddress(const QString &administration, int codigo);
QString UnlinkedPrestaShopText();

} // namespace talvo::customers
