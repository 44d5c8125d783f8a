/*
 * Decides from an invoice's state number and the user's answers whether it may be edited, deleted
 * or posted, and brings its stored VAT amount into line with its VAT rows. A refusal arrives
 * either as an EStop exception or as a false result, so callers must handle both. The edit guard
 * keeps its answer between calls and therefore has to live as long as the card.
 */
#include "purchases/PurchaseInvoiceCardRules.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "platform/dataset/core/DataSet.h"
#include "purchases/dmFacturasCompras.h"
#include "shell/core/RestrictedArea.h"

namespace talvo::purchases {

bool TPurchaseInvoiceEditGuard::Confirm(const QString &numero, int estado, const TfwAsk &ask)
{
    // m_any separates "nothing agreed yet" from an agreed invoice with an empty number. One number
    // is remembered: after agreeing to A and then to B, going back to A asks again.
    if (m_any && m_confirmed == numero)
        return true;
    if (estado == 3)
        throw EStop(QStringLiteral("No es psoible modificar facturas contabilizadas."));
    if (!AskYes(ask, QStringLiteral("¿Esta seguro que desea modificar esta Factura?"), 2))
        return false;
    m_confirmed = numero;
    m_any = true;
    return true;
}

QString PurchaseInvoiceDeleteRightText()
{
    return QStringLiteral("No tiene permisos para realizar esta opción. Solo los usuarios con el permiso \"Acceso a "
                          "areas restringidas\" podrán acceder a esta opción. (Ver Módulo: Lista de Usuarios)");
}

bool ConfirmPurchaseInvoiceDelete(int estado, const TfwAsk &ask)
{
    // The right is tested before the state, so a user without it gets the exception whatever the
    // state is.
    if (!CurrentUserHoldsRestrictedAreaRight())
        throw EStop(PurchaseInvoiceDeleteRightText());
    if (estado != 0) {
        Tell(ask, QStringLiteral("Solo es posible borrar facturas que estan retrocedidas."));
        return false;
    }
    return AskYes(ask, QStringLiteral("¿Seguro que desea borrar la factura?"), 1);
}

bool PurchaseInvoiceCanBePosted(int estado)
{
    return estado == 1 || estado == 2;
}

bool AskToPostOnClose(bool openedByInvoicing, bool afterRollBack, int estado, const TfwAsk &ask)
{
    // All conditions are tested before asking, so an invoice in state 0 or 3 closes without a
    // question.
    if (!openedByInvoicing || afterRollBack || !PurchaseInvoiceCanBePosted(estado))
        return false;
    return AskYes(ask, QStringLiteral("¿Desea Contabilizar esta Factura?"), 1);
}

bool RecalculatePurchaseInvoiceVat(TdcFacturasCompras &invoice)
{
    TfwQuery q;
    q.SetDBConnection(invoice.Connection());
    q.SetSQLText(QStringLiteral("SELECT SUM(CuotaIVA + CuotaRE) AS Cuota FROM FacturasComprasIVA "
                                "WHERE Empresa = :PARAM_EMPRESA AND Numero = :PARAM_NUMERO"));
    q.ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(invoice.GetCompanyField()->AsInteger());
    q.ParamByName(QStringLiteral("PARAM_NUMERO"))->setValue(invoice.Numero->AsString());
    q.Open();
    // A SUM without GROUP BY returns one row even when the invoice has no VAT rows; Cuota is null
    // in that case.
    const Currency sum = q.FieldByName(QStringLiteral("Cuota"))->AsCurrency();
    // Equal amounts leave the invoice unposted. With 20.00 VAT and 1.00 surcharge in the rows and
    // 20.00 stored, 21.00 is written.
    if (sum == invoice.ImporteIVA->AsCurrency())
        return false;
    dataset::DataSet *ds = invoice.DataSet();
    ds->Edit();
    invoice.ImporteIVA->setAsCurrency(sum);
    ds->Post();
    return true;
}

} // namespace talvo::purchases
