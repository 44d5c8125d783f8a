/*
 * Connects the sales code with the cash desks, the payment window and the ticket printing of the
 * point of sale. The session's functions are called again in each method, so a change of user or
 * company takes effect on the next call. PaymentMethods must run before SplitFor or
 * CollectPayment, because it fills the limits and accounts that they look up by code.
 */
#include "pos/PosServices.h"

#include <QObject>

#include "pos/kvVE302E.h"
#include "treasury/dmCajas.h"

namespace talvo::pos {

TPosCashDesk::TPosCashDesk(TPosSession session, TPaymentWindow window)
    : m_session(std::move(session))
    , m_window(std::move(window))
{
}

void TPosCashDesk::CheckUser(const QString &caja)
{
    QObject owner;
    const TfwContext context = m_session.Context();
    TkvUsuarioConPermisoParaCaja check(&owner, m_session.Connection());
    // Nothing is returned here, so a refusal can stop the caller only as an exception that leaves
    // Check.
    check.Check(context.Company, caja, context.User);
}

bool TPosCashDesk::FindDesk(const QString &codigo, sales::TSalesCashDesk &desk)
{
    // Local owner of the data component, which goes away with it on either return; the values
    // needed are therefore copied into desk.
    QObject owner;
    auto *cajas = TfwDataComponent::Create<TdcCajas>(
        &owner, QStringLiteral("dcCajas"), m_session.Connection(), m_session.Context());
    // For an unknown code desk is left exactly as the caller passed it.
    if (!cajas->SelectByPK(codigo))
        return false;
    desk = {.Codigo = cajas->Codigo->AsString(),
        .CajonActivo = cajas->CajonActivo->AsInteger() == 1,
        .DispositivoCajon = cajas->DispositivoCajon->AsString(),
        .CuentaCaja = cajas->CuentaCaja->AsString(),
        .Contabilizar = cajas->Contabilizar->AsInteger() == 1};
    return true;
}

QList<sales::TSalesPaymentMethod> TPosCashDesk::PaymentMethods()
{
    QObject owner;
    auto *metodos = TfwDataComponent::Create<TdcCajasFormasPago>(
        &owner, QStringLiteral("dcCajasFormasPago"), m_session.Connection(), m_session.Context());
    const QString order = QStringLiteral("Tipo, Codigo");
    // When nothing is selected, LoadSampleData runs for the company and the selection is made once
    // more. If that gives no rows either, the list returned is empty.
    if (!metodos->SelectAll(order)) {
        metodos->LoadSampleData(metodos->Company());
        metodos->SelectAll(order);
    }
    QList<sales::TSalesPaymentMethod> methods;
    // Cleared so that a method no longer at the desk does not keep its old limit.
    m_details.clear();
    for (metodos->DataSet()->First(); !metodos->DataSet()->Eof(); metodos->DataSet()->Next()) {
        const QString codigo = metodos->Codigo->AsString();
        methods << sales::TSalesPaymentMethod {codigo, metodos->Descripcion->AsString(), metodos->Tipo->AsInteger()};
        m_details.insert(codigo, {metodos->Limite->AsCurrency(), metodos->Cuenta->AsString()});
    }
    return methods;
}

TPaymentSplit TPosCashDesk::SplitFor(const QList<sales::TSalesPaymentMethod> &methods, Currency total) const
{
    QList<TFormaPago> entries;
    for (const sales::TSalesPaymentMethod &m : methods) {
        // A code not read by PaymentMethods gets an empty detail: limit 0, which means no limit,
        // and no account.
        const MethodDetail detail = m_details.value(m.Codigo);
        entries << TFormaPago {.Codigo = m.Codigo,
            .Descripcion = m.Nombre,
            .Tipo = m.Tipo,
            .Cuenta = detail.Cuenta,
            .Limite = detail.Limite};
    }
    TPaymentSplit split;
    split.Load(entries, total);
    return split;
}

bool TPosCashDesk::CollectPayment(
    const QString &caption, const QList<sales::TSalesPaymentMethod> &methods, Currency total, QList<Currency> &amounts)
{
    TPaymentSplit split = SplitFor(methods, total);
    // Without a window, or when it is cancelled, amounts keeps what it had.
    if (!m_window || !m_window(caption, split))
        return false;
    amounts.clear();
    for (const sales::TSalesPaymentMethod &m : methods) {
        Currency amount;
        // Results are matched by code because Load may have reordered the methods. The list
        // returned follows the order of methods, and one that found no place among the six gets 0,
        // as the seventh of seven does.
        for (int i = 0; i < TPaymentSplit::MaxMethods; ++i)
            if (split.HasMethod(i) && split.Entry(i).Codigo == m.Codigo)
                amount = split.Entry(i).Importe;
        amounts << amount;
    }
    return true;
}

TPosPointOfSale::TPosPointOfSale(TPosSession session, TfwAsk ask)
    : m_session(std::move(session))
    , m_ask(std::move(ask))
{
}

sales::TPointOfSaleSettings TPosPointOfSale::LoadSettings()
{
    // Built anew on each call, so the settings are those of the user in session at that moment.
    return TVE302E(m_session.Context().User, m_session.CompanyName()).ControllerSettings();
}

void TPosPointOfSale::PrintSimplifiedInvoice(const QString &numFactura)
{
    const TfwContext context = m_session.Context();
    // The ticket report is a member, so successive prints share the same object.
    TVE302E(context.User, m_session.CompanyName())
        .PrintSimplifiedInvoice(m_session.Connection(), context, numFactura, m_ask, &m_tickets);
}

} // namespace talvo::pos
