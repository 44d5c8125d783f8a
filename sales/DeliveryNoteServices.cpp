/*
 * Gives the invoicing interface its two default bodies, which both end in the implementer's own
 * Invoice or InvoiceDialog.
 */
#include "sales/DeliveryNoteServices.h"

#include "framework/data/fwContext.h"
#include "framework/forms/core/fwProcessUnit.h"
#include "sales/SalesDocumentServices.h"

namespace talvo::sales {

TSalesNoteInvoicingRun ISalesDeliveryInvoicing::InvoicingRun(
    const TfwContext &context, const TSalesNoteInvoicing &request)
{
    // The number sits in shared storage because the process fills it only when it runs, after this
    // function has returned. NumFactura reads it later and gives an empty string until then.
    auto made = std::make_shared<QString>();
    const int company = context.Company;
    return {CallRun([this, company, request, made] {
                TcxRegistroCaja record = request.Registro;
                return Invoice(company, request.NumAlbaran, request.Fecha, record, request.Contabilizar, *made);
            }),
        [made] { return *made; }};
}

bool ISalesDeliveryInvoicing::AskAndInvoice(int company, const QString &numAlbaran, bool posMode,
    const std::function<bool(TcxRegistroCaja &registro)> &collect,
    const std::function<bool(const QDate &fecha, TcxRegistroCaja &registro)> &)
{
    return InvoiceDialog(company, numAlbaran, posMode, collect);
}

} // namespace talvo::sales
