/*
 * Turns the invoice behind a draft journal-entry line into a cancellation waiting to be sent to
 * SII. Execute selects in a chain: the line gives the book and number of the invoice, and the
 * invoice's key gives its VAT lines. The checks and the question come before the first write, and
 * the writes share one transaction. The installer at the end hands this to the accounting services
 * as a callback.
 */
#include "tax/kvLDGSII.h"

#include <QVariantList>

#include "accounting/AccountingServices.h"
#include "accounting/LedgerInvoiceCard.h"
#include "accounting/dmLDG.h"
#include "accounting/dmLDGAsientos.h"
#include "accounting/dmLDGFacturas.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/data/fwTransaction.h"
#include "framework/data/fwRuleNotes.h"
#include "platform/core/FormatDateTime.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo {

namespace {

// The state is tested because an error can strike before Edit or after Post, when there is no
// pending edit to cancel.
void cancelEdit(TfwDataComponent &dc)
{
    if (dc.Active() && dataset::DataSet::isEditState(dc.State()))
        dc.Cancel();
}

} // namespace

TkvLDG_SII_AnularRegistro::TkvLDG_SII_AnularRegistro(
    QObject *owner, TfwConnection *connection, const TfwContext &context)
    : QObject(owner)
    , m_connection(connection)
{
    m_entry = TfwDataComponent::Create<TdcLDGAsientosCab>(this, QString(), m_connection, context);
    m_line = TfwDataComponent::Create<TdcLDGAsientosLin>(this, QString(), m_connection, context);
    m_invoice = TfwDataComponent::Create<TdcLDGFacturasCab>(this, QString(), m_connection, context);
    m_vatLines = TfwDataComponent::Create<TdcLDGFacturasIVA>(this, QString(), m_connection, context);
    m_years = TfwDataComponent::Create<TdcLDGEjercicios>(this, QString(), m_connection, context);
}

bool TkvLDG_SII_AnularRegistro::confirm() const
{
    const QString caption = QStringLiteral("FACTURA REGISTRADA EN EL SISTEMA SII");
    TfwRuleNotes notes;
    TfwRuleNote &question
        = notes
              .Ask(caption + QStringLiteral("\r\n")
                      + QStringLiteral("¿Confirma que desea \"Anular\" esta factura en "
                                       "el registro del Sistema SII?"),
                  {QStringLiteral("Marcar como ANULADA en el Sistema SII"), QStringLiteral("Cancelar")})
              .Default(1)
              .Cancelled(-1)
              .Shown(TfwRuleLook::Caution, caption);
    // One description per option, in the same order; the second is empty because cancelling needs
    // no warning.
    question.Descriptions = {QStringLiteral("ATENCIÓN: Una vez anulada, el sistema SII no permitira volver a presentar "
                                            "otra factura    \r\ncon el Nº: \"")
            + m_invoice->Documento->AsString() + QStringLiteral("\" y con fecha: \"")
            + DateTimeToStr(m_invoice->Fecha->AsDateTime()) + QStringLiteral("\""),
        QString()};
    // Option 0 is the sole yes. The default (1) and a closed dialog (-1) both count as no.
    return AskNote(Ask, question) == 0;
}

bool TkvLDG_SII_AnularRegistro::Execute(int ejercicio, int asiento, int linea)
{
    m_entry->SelectByPKInCompanyOrRaise(m_entry->Company(), QVariantList {ejercicio, asiento});
    if (m_entry->Estado->AsInteger() > 0)
        RaiseStop(QStringLiteral("El Asiento no esta en el borrador"));
    m_line->SelectByPKInCompanyOrRaise(m_line->Company(), QVariantList {ejercicio, asiento, linea});
    if (m_line->FacturaNumero->IsNull() || m_line->FacturaNumero->AsInteger() == 0)
        RaiseStop(QStringLiteral("La línea no esta vinculada a ningúna factura"));
    // "Emitida" and "Recibida (IVA Pago)" both point into the issued book.
    const int book = m_line->FacturaLibro->AsInteger() == 1 ? 0 : 1;
    // The invoice is looked up in the line's own year. A FacturaLibro of 1 selects book 0, other
    // values select book 1.
    m_invoice->SelectByPKInCompanyOrRaise(
        m_invoice->Company(), QVariantList {m_line->Ejercicio->AsInteger(), book, m_line->FacturaNumero->AsInteger()});
    if (!m_invoice->IsKnownToSII())
        RaiseStop(QStringLiteral("La Factura no esta registrada en el sistema SII"));
    // An invoice with year 0 skips both the date check and the settled-period check.
    if (m_invoice->Ejercicio->AsInteger() != 0) {
        m_years->CheckDate(m_invoice->Ejercicio->AsInteger(), m_invoice->Fecha->AsDateTime().date());
        m_invoice->CheckSettledPeriod();
    }
    const QVariantList key = m_invoice->GetPKValues().toList();
    // The key values are matched by position with Ejercicio, Libro and Numero, so the two lists
    // must keep the same order.
    m_vatLines->SelectWhere(
        QVariantList {QStringLiteral("Ejercicio"), QStringLiteral("Libro"), QStringLiteral("Numero")}, 0,
        QStringLiteral("Lin"), key, QVariantList {QStringLiteral("="), QStringLiteral("="), QStringLiteral("=")});
    // Asked before the transaction starts, so no transaction stays open while the user decides.
    if (!confirm())
        return false;

    TfwTransaction transaction(*m_connection);
    try {
        TdcLDGFacturasCab &h = *m_invoice;
        const QString comment = h.Comentario->AsString();
        // The invoice row is kept and emptied rather than deleted, because it must still carry the
        // cancellation to the next send.
        h.Edit();
        h.SII_Estado->setAsInteger(2);
        h.SII_Anulado->setAsInteger(1);
        h.Asiento->Clear();
        for (TfwBCDField *amount : {h.IRPFPorc, h.IRPFBase, h.IRPFImporte, h.Suplidos, h.ImporteMetalico,
                 h.FinanciacionImporte, h.PPagoImporte, h.OtrosImpuestos, h.ImporteFactura})
            amount->setAsCurrency(Currency());
        h.Comentario->setAsString(QStringLiteral("ANULADA EN EL SISTEMA SII") + comment);
        h.Post();
        dataset::DataSet *lines = m_vatLines->DataSet();
        lines->First();
        // Delete takes the current row out of the set, so the loop needs no Next and ends when the
        // set is empty.
        while (!lines->IsEmpty())
            m_vatLines->Delete();
        // Clearing book and number together unlinks the line, so a second call on it stops at the
        // check for a linked invoice.
        m_line->Edit();
        m_line->FacturaLibro->Clear();
        m_line->FacturaNumero->Clear();
        m_line->Post();
        transaction.Commit();
    } catch (...) {
        // Pending edits are dropped in the reverse order of writing, so the components are not
        // left in edit state when the error reaches the caller.
        cancelEdit(*m_line);
        cancelEdit(*m_invoice);
        throw;
    }
    return true;
}

void InstallSIIRecordCanceller(const TfwAsk &ask)
{
    AccountingServices::Replace(
        &TAccountingServices::siiRecordCanceller,
        [ask](TfwConnection &connection, const TfwContext &context, int ejercicio, int asiento, int linea) {
            // A new object for each call, so no selected rows carry over from one cancellation to
            // the next.
            TkvLDG_SII_AnularRegistro canceller(nullptr, &connection, context);
            canceller.Ask = ask;
            return canceller.Execute(ejercicio, asiento, linea);
        },
        "the SII record canceller");
}

} // namespace talvo
