/*
 * Writes into the issued book a copy of an invoice of the received book, with its VAT lines, and
 * links the two through NumeroVinculado. Clone checks the book, opens the connection, binds the
 * twin's components to the company of the source and runs cloneSteps inside the caller's
 * transaction or one of its own. Running it again refreshes the same twin, because the link stored
 * in the source leads back to it.
 */
#include "tax/kvLDGClonarIntracomunitario.h"

#include <QVariantList>
#include <optional>

#include "accounting/AccountingServices.h"
#include "accounting/dmLDG.h"
#include "accounting/dmLDGFacturas.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwTransaction.h"
#include "framework/forms/data/fwDBUtils.h"
#include "platform/core/MessageError.h"

namespace talvo {

namespace {

const QVariantList &invoiceKeyFields()
{
    static const QVariantList fields {QStringLiteral("Ejercicio"), QStringLiteral("Libro"), QStringLiteral("Numero")};
    return fields;
}

const QVariantList &equalOps()
{
    static const QVariantList ops {QStringLiteral("="), QStringLiteral("="), QStringLiteral("=")};
    return ops;
}

// Fields, values and operators pair up by position, so the three lists must keep the same order
// and length.
void selectLines(TdcLDGFacturasIVA &lines, int year, int book, int number)
{
    lines.SelectWhere(invoiceKeyFields(), 0, QStringLiteral("Lin"), QVariantList {year, book, number}, equalOps());
}

int twinKind(int sourceKind)
{
    return sourceKind == 9 ? 2 : sourceKind;
}

void cancelIfEditing(TfwDataComponent &dc)
{
    if (dc.Active() && dataset::DataSet::isEditState(dc.State()))
        dc.Cancel();
}

} // namespace

TkvLDGClonarIntracomunitario::TkvLDGClonarIntracomunitario(QObject *owner, TfwConnection *connection)
    : QObject(owner)
    , m_connection(connection)
{
    if (!m_connection) {
        m_connection = new TfwConnection(this);
        m_connection->SetMode(1);
    }
}

TkvLDGClonarIntracomunitario::~TkvLDGClonarIntracomunitario() = default;

void TkvLDGClonarIntracomunitario::Clone(TdcLDGFacturasCab &header, TdcLDGFacturasIVA &lines, TdcLDGEjercicios &years)
{
    if (header.Libro->AsInteger() != 0)
        RaiseStop(QStringLiteral("Solo se permite clonar registros desde el libro de compras"));
    if (!m_connection->Connected())
        m_connection->Open();
    bindTwin(header);
    if (m_connection->InTransaction()) {
        // The caller's unit of work decides what stays.
        try {
            cloneSteps(header, lines, years);
        } catch (...) {
            // Drops half-written records before the exception goes on unchanged, so that the next
            // clone does not find the components in the middle of an edit.
            cancelIfEditing(*m_twinLines);
            cancelIfEditing(*m_twin);
            throw;
        }
        return;
    }
    QString failure;
    {
        TfwTransaction transaction(*m_connection);
        try {
            cloneSteps(header, lines, years);
            transaction.Commit();
            return;
        } catch (const MessageError &e) {
            // Only the text is kept here; the stop is raised after the block, when the transaction
            // object has gone out of scope uncommitted.
            failure = e.message();
        } catch (const std::exception &e) {
            failure = QString::fromUtf8(e.what());
        }
        cancelIfEditing(*m_twinLines);
        cancelIfEditing(*m_twin);
        cancelIfEditing(header);
    }
    RaiseStop(QStringLiteral("Error Grave al vincular Factura Intracomunitaria. Detalles Error: ") + failure);
}

void TkvLDGClonarIntracomunitario::bindTwin(const TdcLDGFacturasCab &header)
{
    if (m_twin) {
        m_twin->SetContext(header.Context());
        m_twinLines->SetContext(header.Context());
        return;
    }
    m_twin = TfwDataComponent::Create<TdcLDGFacturasCab>(this, QString(), m_connection, header.Context());
    m_twin->SetBook(true);
    m_twin->DisableControls();
    m_twinLines = TfwDataComponent::Create<TdcLDGFacturasIVA>(this, QString(), m_connection, header.Context());
    m_twinLines->DisableControls();
}

void TkvLDGClonarIntracomunitario::cloneSteps(
    TdcLDGFacturasCab &header, TdcLDGFacturasIVA &lines, TdcLDGEjercicios &years)
{
    // A header without a number or a positive fiscal year is passed over silently and nothing is
    // written.
    if (header.Numero->IsNull() || header.Ejercicio->AsInteger() <= 0)
        return;
    const int year = header.Ejercicio->AsInteger();
    const int source = header.Numero->AsInteger();
    int twin = header.NumeroVinculado->IsNull() ? 0 : header.NumeroVinculado->AsInteger();
    // With 57 as the stored link, twin 57 is reopened and emptied of its lines; if it is not
    // found, it is made again under 57. Only a source without a link takes the next sales number.
    if (twin != 0) {
        if (m_twin->SelectByPK(QVariantList {year, 1, twin})) {
            m_twin->Edit();
            selectLines(*m_twinLines, year, 1, twin);
            // Each delete shrinks the selection, so the loop tests for emptiness and never
            // advances.
            while (!m_twinLines->IsEmpty())
                m_twinLines->Delete();
        } else {
            m_twin->OpenAndAppend();
        }
    } else {
        m_twin->OpenAndAppend();
        twin = years.NextSalesInvoiceNumber();
    }
    // The fields left out are set just below; Ejercicio is not among them, which keeps both
    // invoices in the same year. The assignments must follow the copy, or it would overwrite the
    // kind, issue date and SII state given to the twin.
    CopyRecordFields(header.DataSet(), m_twin->DataSet(), QStringLiteral("Libro;Numero;NumeroVinculado"), true);
    m_twin->Libro->setAsInteger(1);
    m_twin->Numero->setAsInteger(twin);
    m_twin->Tipo->setAsInteger(twinKind(header.Tipo->AsInteger()));
    m_twin->NumeroVinculado->setAsInteger(source);
    m_twin->FechaEmision->setValue(m_twin->Fecha->Value());
    m_twin->SII_Estado->setAsInteger(4);
    m_twin->Post();

    selectLines(lines, year, 0, source);
    selectLines(*m_twinLines, year, 1, twin);
    for (lines.First(); !lines.Eof(); lines.Next()) {
        m_twinLines->Append();
        CopyRecordFields(lines.DataSet(), m_twinLines->DataSet(), QStringLiteral("Libro;Numero"), true);
        m_twinLines->Libro->setAsInteger(1);
        m_twinLines->Numero->setAsInteger(twin);
        m_twinLines->Post();
    }

    // Comes last, once the twin and its lines are stored. A refresh that finds the same number
    // leaves the source unposted.
    if (header.NumeroVinculado->IsNull() || header.NumeroVinculado->AsInteger() != twin) {
        header.Edit();
        header.NumeroVinculado->setAsInteger(twin);
        header.Post();
    }
}

void InstallIntraCommunityCloner()
{
    AccountingServices::Replace(
        &TAccountingServices::intraCommunityCloner,
        [](TfwConnection &connection) -> std::unique_ptr<TkvClonarIntracomunitario> {
            // The unique_ptr owns the cloner, hence no QObject owner. It works on the connection
            // it is given, so the twin joins a transaction already open there.
            return std::make_unique<TkvLDGClonarIntracomunitario>(nullptr, &connection);
        },
        "the intra-community cloner");
}

} // namespace talvo
