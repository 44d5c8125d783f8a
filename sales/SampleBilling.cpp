/*
 * Turns a sample request into one posted sales delivery note: it creates the header, posts it,
 * appends the text lines and then one posted line per product, all on the caller's connection, and
 * returns the note's number.
 */
#include "sales/SampleBilling.h"

#include <QObject>

#include "framework/data/fwFields.h"
#include "platform/core/Currency.h"
#include "sales/dmAlbaranesVentas.h"
#include "sales/kvAlbaranVenta.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::sales {

TSampleDeliveryNotes::TSampleDeliveryNotes(const TSalesDocumentEnvironment &environment)
    : m_environment(environment)
{
}

QString TSampleDeliveryNotes::CreateDeliveryNote(TfwConnection &connection, const TSampleNoteRequest &request)
{
    // Owns the note object, which is made with new and not deleted here, for the length of this
    // call.
    QObject owner;
    auto *note = new TpuAlbaranVenta(&owner, &connection,
        m_environment
            ? *m_environment
            : TSalesDocumentEnvironment::OfSession(request.company, *CompanySettings(connection, request.company)));
    note->PricedMode = true;
    TdcAlbaranesVentasCab *header = note->CreateHeader(1, request.customer, request.date, true);
    header->Comentario->setAsString(request.comment);
    header->Post();
    for (const QString &text : request.textLines)
        note->AddTextLine(text);
    const Currency one = Currency::fromInt(1);
    // Without products the note has just its header and text lines.
    for (const QString &product : request.products)
        note->AddLine(product, {}, {}, {}, {}, {}, one, one, one, Currency(), Currency(), Currency(), Currency(), {})
            ->Post();
    return header->Numero->AsString();
}

} // namespace talvo::sales
