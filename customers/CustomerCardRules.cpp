/*
 * Holds the customer card's decisions as functions of plain values, without touching a component
 * or a screen. Text rules return the value to store along with notes to put to the user, and
 * CheckBeforePost returns all its findings together; the card applies them. The surcharge
 * functions work as a set: one says whether to ask, one lists the options and one turns the chosen
 * index into a value.
 */
#include "customers/CustomerCardRules.h"

#include "framework/util/fwCodeChecks.h"
#include "masterdata/MasterNavigation.h"
#include "masterdata/dmClientes.h"

namespace talvo::customers {

namespace {

bool blank(const QString &text)
{
    return text.trimmed().isEmpty();
}

} // namespace

TCardTextRule EANCodeTextRule(const QString &field, const QString &text)
{
    TCardTextRule rule;
    if (blank(text))
        return rule;
    // Stored in the rule even when the check fails, so a code the user confirms is kept as typed.
    rule.value = text;
    if (!IsValidEAN13(text))
        rule.notes.Confirm(QStringLiteral("Valor Incorrecto"), 1).About(field).Shown(TfwRuleLook::OkCancel);
    return rule;
}

bool EnergySurchargeAsks(const QString &text)
{
    return blank(text) || text.trimmed() == QStringLiteral("0");
}

const QStringList &EnergySurchargeOptions()
{
    // The order is part of the rule: EnergySurchargeValue tests index 1 for the standard
    // surcharge.
    static const QStringList options {
        QStringLiteral("No Cargar Recargo"), QStringLiteral("Assignar Recargo Estandard")};
    return options;
}

QVariant EnergySurchargeValue(const QString &text, int chosen)
{
    if (!EnergySurchargeAsks(text))
        return text;
    // No value: the standard surcharge applies.
    if (chosen == 1)
        return QVariant();
    return QStringLiteral("0");
}

QString SalesmanRefusalText()
{
    return QStringLiteral("No Tiene Permiso para Ver este Cliente o Prospecto");
}

// A restriction without a salesperson code restricts nothing. Otherwise "a01 " matches "A01",
// while a customer with a blank salesperson is hidden from a restricted user.
bool SalesmanMaySee(bool restricted, const QString &userSalesman, const QString &vendedor)
{
    if (!restricted || userSalesman.trimmed().isEmpty())
        return true;
    return vendedor.trimmed().compare(userSalesman.trimmed(), Qt::CaseInsensitive) == 0;
}

QString MissingTaxIdText(const QString &tipoNIFLabel)
{
    return QStringLiteral(
               "Debe rellenar el campo NIF.\r\n\r\nNOTA: Para Ventas al Contado donde no es necesario un NIF "
               "debe dejar en blanco el campo \"")
        + tipoNIFLabel + u'"';
}

TfwRuleNotes CheckBeforePost(const TCustomerPostValues &v)
{
    TfwRuleNotes checks;
    if (blank(v.nombre))
        AskUnfilled(checks, QStringLiteral("Nombre"));
    if (blank(v.formaPago))
        AskUnfilled(checks, QStringLiteral("FormaPago"));
    // A row without FacturarA is billed to itself (the component fills it).
    const bool billedToOther = !v.facturarA.isNull() && v.facturarA.isValid() && v.facturarA.toInt() != v.codigo;
    // Customer 120 billed to 45 cannot have a credit limit; billed to 120, or with FacturarA null,
    // it can.
    if (v.creditLimit && billedToOther)
        checks
            .Refuse(QStringLiteral("No es posible poner Límite de Credito a este cliente porque el Código del Cliente "
                                   "a Facturar es otro"))
            .About(QStringLiteral("LimiteCredito"), QStringLiteral("Codigo"));
    // A TipoNIF of 0 needs no tax number, which is the way out the message offers for cash sales.
    if (v.tipoNIF > 0 && blank(v.nif))
        checks.Refuse(MissingTaxIdText(v.tipoNIFLabel));
    return checks;
}

QString CustomerMessageBarText(int estatus, int bloqueado, const QString &mensajeAviso)
{
    return MasterMessageBarText(estatus, bloqueado, mensajeAviso);
}

QString ModelCopyExcludedFields()
{
    return QStringLiteral("Codigo;FechaAlta;Actualizado;Operador;CuentaContable;FacturarA");
}

QString WorkOrderObjectWord(int otTipo)
{
    return otTipo == 1 ? QStringLiteral("Vehículo") : QStringLiteral("Máquina");
}

QString CustomerMailAddress(const QString &eMail1, const QString &eMail2)
{
    return MasterMailAddress(eMail1, eMail2);
}

// The parameters are appended directly, so the administration address must already end in its
// separator.
QString YlosCustomerAddress(const QString &administration, int codigo)
{
    return administration + QStringLiteral("msg=CustomerEdit&CODCLI=") + QString::number(codigo);
}

QString UnlinkedPrestaShopText()
{
    return QStringLiteral("Cliente no vinculado con PrestaShop");
}

} // namespace talvo::customers
