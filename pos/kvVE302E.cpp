/*
 * Keeps one user's till settings and prints the simplified invoice by them. Constructing a TVE302E
 * fills Values from the user's module store; a caller may change Values, and the store sees
 * nothing of it until Save. PrintSimplifiedInvoice works from Values as they stand, saved or not,
 * and sets up a sales report, either its own or the one a TTicketReport carries from ticket to
 * ticket.
 */
#include "pos/kvVE302E.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwUserStore.h"
#include "reports/fwQueryPageReport.h"
#include "sales/kvVE410.h"

namespace talvo::pos {

namespace {

constexpr int kSimplifiedInvoice = 8;

TfwModuleUserStore storeOf(int user)
{
    return TfwModuleUserStore(FormsStoreSession(), QString::fromLatin1(TVE302E::ModuleId), user);
}

} // namespace

TVE302E::TVE302E(const QString &companyName)
    : TVE302E(CurrentUserId, companyName)
{
}

TVE302E::TVE302E(int user, const QString &companyName)
    : m_user(user)
{
    // Must come before load(), which uses the MensajeVisor already in Values as the default for a
    // message the store does not have.
    Values.MensajeVisor = companyName;
    load();
}

void TVE302E::load()
{
    TfwModuleUserStore store = storeOf(m_user);
    store.Load();
    TPosSettingsValues &v = Values;
    // A fresh struct supplies the defaults, so they are written once, in TPosSettingsValues. The
    // keys below must match those in Save, or a saved value would come back as its default.
    const TPosSettingsValues d;
    v.Caja = store.ReadString(QStringLiteral("Caja"), d.Caja);
    v.VendedorObligatorio = store.ReadBool(QStringLiteral("VendedorObligatorio"), d.VendedorObligatorio);
    v.ModoRapido = store.ReadBool(QStringLiteral("ModoRapido"), d.ModoRapido);
    v.ImpresoraTickets = store.ReadString(QStringLiteral("ImpresoraTickets"), d.ImpresoraTickets);
    v.FormatoImpresion = store.ReadString(QStringLiteral("FormatoImpresion"), d.FormatoImpresion);
    v.CopiasTicket = store.ReadInteger(QStringLiteral("CopiasTicket"), d.CopiasTicket);
    v.PrevisualizarTicket = store.ReadInteger(QStringLiteral("PrevisualizarTicket"), d.PrevisualizarTicket);
    v.ConfirmarImpresion = store.ReadInteger(QStringLiteral("ConfirmarImpresion"), d.ConfirmarImpresion);
    v.VisorActivo = store.ReadInteger(QStringLiteral("VisorActivo"), d.VisorActivo);
    v.ImpresoraVisor = store.ReadString(QStringLiteral("ImpresoraVisor"), d.ImpresoraVisor);
    v.MensajeVisor = store.ReadString(QStringLiteral("MensajeVisor"), v.MensajeVisor);
}

void TVE302E::Save()
{
    TfwModuleUserStore store = storeOf(m_user);
    store.Load();
    const TPosSettingsValues &v = Values;
    store.WriteString(QStringLiteral("ImpresoraTickets"), v.ImpresoraTickets);
    store.WriteString(QStringLiteral("ImpresoraVisor"), v.ImpresoraVisor);
    // Written even when it is still the company's name; from then on the stored text is used, not
    // the name given to the constructor.
    store.WriteString(QStringLiteral("MensajeVisor"), v.MensajeVisor);
    store.WriteString(QStringLiteral("FormatoImpresion"), v.FormatoImpresion);
    store.WriteString(QStringLiteral("Caja"), v.Caja);
    store.WriteInteger(QStringLiteral("CopiasTicket"), v.CopiasTicket);
    store.WriteInteger(QStringLiteral("PrevisualizarTicket"), v.PrevisualizarTicket);
    store.WriteInteger(QStringLiteral("VisorActivo"), v.VisorActivo);
    store.WriteInteger(QStringLiteral("ConfirmarImpresion"), v.ConfirmarImpresion);
    store.WriteBool(QStringLiteral("VendedorObligatorio"), v.VendedorObligatorio);
    store.WriteBool(QStringLiteral("ModoRapido"), v.ModoRapido);
}

sales::TPointOfSaleSettings TVE302E::ControllerSettings() const
{
    // Designated initializers must follow the order in which TPointOfSaleSettings declares its
    // members.
    return {.VendedorObligatorio = Values.VendedorObligatorio,
        .Caja = Values.Caja,
        .ModoRapido = Values.ModoRapido,
        .VisorActivo = Values.VisorActivo};
}

QString TVE302E::ConfirmPrintText()
{
    return QStringLiteral("¿Imprimir Factura Simplificada?");
}

void TVE302E::PrintSimplifiedInvoice(TfwConnection *connection, const TfwContext &context, const QString &numFactura,
    const TfwAsk &ask, TTicketReport *kept)
{
    // Answering no returns before a report is made or `kept` is touched.
    if (Values.ConfirmarImpresion != 0 && !AskYes(ask, ConfirmPrintText()))
        return;
    const bool preview = Values.PrevisualizarTicket != 0;
    std::unique_ptr<sales::TqrFacturasVentas> own;
    // Creation is skipped only when `kept` is given and nothing is previewed, so kept->For below
    // serves just that case and a preview leaves the kept report alone.
    if (!kept || preview)
        own = reports::TfwQueryPageReport::Create<sales::TqrFacturasVentas>(nullptr, connection, context);
    sales::TqrFacturasVentas &report = own ? *own : kept->For(connection, context);
    // Everything is set again for each ticket, because a kept report still carries the values of
    // the one before.
    report.Ask = ask;
    report.SetPrinterName(Values.ImpresoraTickets);
    report.SetCopiesOverride(Values.CopiasTicket);
    report.SetFormat(Values.FormatoImpresion);
    report.DocumentNumber = numFactura;
    report.SetOutput(preview ? proScreen : proPrinter);
    report.SetDocType(kSimplifiedInvoice);
    report.PrintDocument();
}

// Defined here, with the destructor, because the header only forward-declares TqrFacturasVentas
// and unique_ptr needs the complete type to delete it.
TTicketReport::TTicketReport() = default;
TTicketReport::~TTicketReport() = default;

sales::TqrFacturasVentas &TTicketReport::For(TfwConnection *connection, const TfwContext &context)
{
    // The QPointer turns null when the connection object is destroyed, so a new connection at the
    // same address is not taken for the old one. The returned reference lasts until a call with
    // other values replaces the report.
    if (!m_report || !m_connection || m_connection.data() != connection || m_company != context.Company
        || m_fiscalYear != context.FiscalYear || m_user != context.User) {
        // The old report goes first; should Create throw, m_report stays empty and the next call
        // builds again.
        m_report.reset();
        m_report = reports::TfwQueryPageReport::Create<sales::TqrFacturasVentas>(nullptr, connection, context);
        m_connection = connection;
        m_company = context.Company;
        m_fiscalYear = context.FiscalYear;
        m_user = context.User;
    }
    return *m_report;
}

} // namespace talvo::pos
