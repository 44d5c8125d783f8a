#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "shell/core/AccountCodes.h"

// The customer card's rules that need no screen and no database: what a
// typed value becomes, which refusal or question it raises, the checks
// before a save and the card's message bar. Refusals and questions come back
// as data; the card (or TCustomerCard) puts them to the user.
namespace talvo::customers {

// A refusal or a question about one field of the customer.
struct TCardCheck {
    enum class Kind {
        None, // nothing to say
        FieldError, // refused: "<label>: <text> (<second label>: <value>)"
        FieldConfirm, // OK goes on, anything else abandons silently
        Stop, // refused with the text alone
    };
    Kind kind = Kind::None;
    QString field; // the column the message is about
    QString text;
    QString secondField; // named in a field error (empty: none)
    int defaultButton = 1; // of a confirmation: 1 OK, 2 Cancel

    bool operator==(const TCardCheck &) const = default;

    static TCardCheck error(const QString &field, const QString &text, const QString &secondField = QString());
    static TCardCheck confirm(const QString &field, const QString &text, int defaultButton);
    static TCardCheck stop(const QString &text);
};

// A typed text: the value to store (a null QVariant stores no value) and
// what to say first. After a refused or abandoned question nothing is stored.
struct TCardTextRule {
    QVariant value;
    TCardCheck check;
};

// CuentaContable typed: blank stores nothing; the text is expanded to a
// sub-account ("43.12" → 43000012 with 8 digits); a code that is not a
// sub-account is refused; one whose last digits are not the customer code
// asks first.
TCardTextRule AccountTextRule(const QString &text, const QString &customerCode, const TAccountParameters &p);

// NIF typed: stored normalised (upper case, letters and digits); one that a
// Spanish check refuses (types 0 and 1 in Spain) asks first, Cancel
// preselected.
TCardTextRule TaxIdTextRule(const QString &text, int tipoNIF, const QString &pais);

// EMail1 / EMail2: a non-blank value that is no address is refused.
TCardCheck EMailRule(const QString &field, const QString &text);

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

// The third phone's kind: the number of kinds (radio items "T0".."T12").
inline constexpr int PhoneKindCount = 13;
// For display: nothing below 0, "Teléfono 3" for 0, the kind's name for
// 1..12 and "Teléfono ?" beyond; for editing the number. Null: nothing.
QString PhoneKindText(const QVariant &value, bool display);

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
QList<TCardCheck> CheckBeforePost(const TCustomerPostValues &v);
QString MissingTaxIdText(const QString &tipoNIFLabel);

// What a code typed or set in Codigo does.
enum class TCodeChangeStep {
    Nothing,
    JumpToExisting, // leave the row and show the customer of that code
    NotFound, // warn "Codigo Inexistente: " + code and stay
    DeriveAccount, // a new customer: account and FacturarA from the code
};
enum class TCardState { Browsing, Editing, Inserting };
TCodeChangeStep CodeChangeStep(TCardState state, bool codeExists, qint64 code);
QString UnknownCodeText(qint64 code);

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
