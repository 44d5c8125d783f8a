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

QString withoutLeadingZeros(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() - 1 && text.at(i) == u'0')
        ++i;
    return text.mid(i);
}

} // namespace

TCardCheck TCardCheck::error(const QString &field, const QString &text, const QString &secondField)
{
    TCardCheck check;
    check.kind = Kind::FieldError;
    check.field = field;
    check.text = text;
    check.secondField = secondField;
    return check;
}

TCardCheck TCardCheck::confirm(const QString &field, const QString &text, int defaultButton)
{
    TCardCheck check;
    check.kind = Kind::FieldConfirm;
    check.field = field;
    check.text = text;
    check.defaultButton = defaultButton;
    return check;
}

TCardCheck TCardCheck::stop(const QString &text)
{
    TCardCheck check;
    check.kind = Kind::Stop;
    check.text = text;
    return check;
}

TCardTextRule AccountTextRule(const QString &text, const QString &customerCode, const TAccountParameters &p)
{
    TCardTextRule rule;
    if (blank(text))
        return rule;
    const QString account = ExpandAccountCode(text.trimmed(), p.subaccountLength);
    if (!IsSubaccountCode(account, p)) {
        rule.check = TCardCheck::error(
            QStringLiteral("CuentaContable"), QStringLiteral("Valor Incorrecto"), QStringLiteral("Codigo"));
        return rule;
    }
    rule.value = account;
    const QString code = customerCode.trimmed();
    const QString tail = withoutLeadingZeros(account.right(code.size()));
    if (tail != withoutLeadingZeros(code))
        rule.check = TCardCheck::confirm(QStringLiteral("CuentaContable"),
            QStringLiteral("La Cuenta contable no coincide con el Codigo de la Ficha."), 1);
    return rule;
}

TCardTextRule TaxIdTextRule(const QString &text, int tipoNIF, const QString &pais)
{
    TCardTextRule rule;
    if (blank(text))
        return rule;
    rule.value = NormalizeTaxId(text);
    if (!ValidateTaxIdOfType(tipoNIF, pais, text))
        rule.check = TCardCheck::confirm(QStringLiteral("NIF"), QStringLiteral("no reconocido"), 2);
    return rule;
}

TCardCheck EMailRule(const QString &field, const QString &text)
{
    if (blank(text) || IsValidEMail(text))
        return {};
    return TCardCheck::error(field, QStringLiteral("eMail incorrecto"));
}

TCardTextRule EANCodeTextRule(const QString &field, const QString &text)
{
    TCardTextRule rule;
    if (blank(text))
        return rule;
    rule.value = text;
    if (!IsValidEAN13(text))
        rule.check = TCardCheck::confirm(field, QStringLiteral("Valor Incorrecto"), 1);
    return rule;
}

bool EnergySurchargeAsks(const QString &text)
{
    return blank(text) || text.trimmed() == QStringLiteral("0");
}

const QStringList &EnergySurchargeOptions()
{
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

bool SalesmanMaySee(bool restricted, const QString &userSalesman, const QString &vendedor)
{
    if (!restricted || userSalesman.trimmed().isEmpty())
        return true;
    return vendedor.trimmed().compare(userSalesman.trimmed(), Qt::CaseInsensitive) == 0;
}

QString PhoneKindText(const QVariant &value, bool display)
{
    if (!value.isValid() || value.isNull())
        return QString();
    const int kind = value.toInt();
    if (!display)
        return QString::number(kind);
    if (kind < 0)
        return QString();
    if (kind == 0)
        return QStringLiteral("Teléfono 3");
    return PhoneTypeName(kind);
}

QString MissingTaxIdText(const QString &tipoNIFLabel)
{
    return QStringLiteral(
               "Debe rellenar el campo NIF.\r\n\r\nNOTA: Para Ventas al Contado donde no es necesario un NIF "
               "debe dejar en blanco el campo \"")
        + tipoNIFLabel + u'"';
}

QList<TCardCheck> CheckBeforePost(const TCustomerPostValues &v)
{
    QList<TCardCheck> checks;
    const auto unfilled = [](const char *field) {
        return TCardCheck::confirm(QString::fromLatin1(field), QStringLiteral("Esta sin rellenar"), 1);
    };
    if (blank(v.nombre))
        checks << unfilled("Nombre");
    if (blank(v.formaPago))
        checks << unfilled("FormaPago");
    // A row without FacturarA is billed to itself (the component fills it).
    const bool billedToOther = !v.facturarA.isNull() && v.facturarA.isValid() && v.facturarA.toInt() != v.codigo;
    if (v.creditLimit && billedToOther)
        checks << TCardCheck::error(QStringLiteral("LimiteCredito"),
            QStringLiteral("No es posible poner Límite de Credito a este cliente porque el Código del Cliente a "
                           "Facturar es otro"),
            QStringLiteral("Codigo"));
    if (v.tipoNIF > 0 && blank(v.nif))
        checks << TCardCheck::stop(MissingTaxIdText(v.tipoNIFLabel));
    return checks;
}

TCodeChangeStep CodeChangeStep(TCardState state, bool codeExists, qint64 code)
{
    switch (state) {
    case TCardState::Editing:
        return codeExists ? TCodeChangeStep::JumpToExisting : TCodeChangeStep::NotFound;
    case TCardState::Inserting:
        if (codeExists)
            return TCodeChangeStep::JumpToExisting;
        return code >= 0 ? TCodeChangeStep::DeriveAccount : TCodeChangeStep::Nothing;
    case TCardState::Browsing:
        break;
    }
    return TCodeChangeStep::Nothing;
}

QString UnknownCodeText(qint64 code)
{
    return QStringLiteral("Codigo Inexistente: ") + QString::number(code);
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
    if (eMail2.trimmed().isEmpty())
        return eMail1;
    return eMail1 + u';' + eMail2;
}

QString YlosCustomerAddress(const QString &administration, int codigo)
{
    return administration + QStringLiteral("msg=CustomerEdit&CODCLI=") + QString::number(codigo);
}

QString UnlinkedPrestaShopText()
{
    return QStringLiteral("Cliente no vinculado con PrestaShop");
}

} // namespace talvo::customers
