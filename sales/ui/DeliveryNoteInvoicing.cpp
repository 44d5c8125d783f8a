/*
 * Carries the invoicing of a delivery note from the windows to kvFacturarVentas, always with the
 * session's context switched to the wanted company. InvoiceDialog hands AskAndInvoice a callback
 * that ends in Invoice, so the dialog, cash collection and status text are separate from the
 * invoicing itself and can serve another callback.
 */
#include "sales/ui/DeliveryNoteInvoicing.h"

#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModuleForm.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "sales/DeliveryNoteServices.h"
#include "sales/kvFacturarVentas.h"
#include "sales/ui/kvVE302C.h"
#include "shell/core/Routines.h"

namespace talvo::sales {

namespace {

// The session's user working for `company`.
TfwContext userContext(int company)
{
    // Works on a copy, so the session's own company doesn't change.
    TfwContext context = SessionContext();
    context.Company = company;
    return context;
}

class TDeliveryNoteInvoicing final : public ISalesDeliveryInvoicing {
public:
    bool Invoice(int company, const QString &numAlbaran, const QDate &fecha, TcxRegistroCaja &registro,
        bool contabilizar, QString &numFactura) override
    {
        return kvFacturarVentas::FacturarAlbaran(
            userContext(company), numAlbaran, fecha, registro, contabilizar, numFactura);
    }

    TSalesNoteInvoicingRun InvoicingRun(const TfwContext &context, const TSalesNoteInvoicing &request) override
    {
        // Only the company is taken from the caller's context; the rest comes from the session.
        return kvFacturarVentas::NoteInvoicingRun(userContext(context.Company), request);
    }

    bool InvoiceDialog(int company, const QString &numAlbaran, bool posMode,
        const std::function<bool(TcxRegistroCaja &registro)> &collect) override
    {
        // The callback posts the invoice to the accounts (contabilizar is true) and drops the new
        // invoice number, so the caller learns only success or failure.
        return AskAndInvoice(company, numAlbaran, posMode, collect,
            [this, company, numAlbaran](const QDate &fecha, TcxRegistroCaja &registro) {
                QString numFactura;
                return Invoice(company, numAlbaran, fecha, registro, true, numFactura);
            });
    }

    bool AskAndInvoice(int, const QString &numAlbaran, bool posMode,
        const std::function<bool(TcxRegistroCaja &registro)> &collect,
        const std::function<bool(const QDate &fecha, TcxRegistroCaja &registro)> &invoice) override
    {
        // The cast has no run-time check: the module created under this name must be a TkvVE302C.
        auto *dialog = static_cast<TkvVE302C *>(CreateModule(QStringLiteral("TkvVE302C")));
        // Frees the window on every way out, early returns and exceptions included.
        struct FreeDialog {
            TkvVE302C *window;
            ~FreeDialog() { window->Free(); }
        } freeDialog {dialog};
        if (posMode)
            dialog->SetPOSMode();
        dialog->SetFechaFactura(QDate::currentDate());
        if (dialog->ShowModuleModal() != mrOk)
            return false;
        const QDate fecha = dialog->FechaFactura();
        const bool pasarPorCaja = dialog->PasarPorCaja();
        // Stays as constructed when the user doesn't go through the cash desk. Otherwise collect
        // fills it, and a false from collect ends the call before anything is invoiced.
        TcxRegistroCaja registro;
        if (pasarPorCaja && !collect(registro))
            return false;
        TfwModuleStatusBar &status = TfwModuleStatusBar::Instance();
        // Declared after freeDialog and so destroyed first: the status text is cleared, even if
        // invoice throws, before the window is freed.
        struct ClearStatus {
            TfwModuleStatusBar &status;
            ~ClearStatus() { status.ShowStatus(QString()); }
        } clearStatus {status};
        status.ShowStatus(QStringLiteral("Facturando Albarán: ") + numAlbaran);
        return invoice(fecha, registro);
    }

    bool ChooseSeries(const QString &numAlbaran, int current, int &chosen) override
    {
        // The qualification is needed: inside the class the plain name finds this method, which
        // hides the free function.
        return talvo::ChooseSeries(WindowAsk(),
            QStringLiteral("Seleccione la nueva serie\r\npara el albarán ") + numAlbaran + QStringLiteral(":"), current,
            chosen);
    }
};

} // namespace

std::shared_ptr<ISalesDeliveryInvoicing> DeliveryNoteInvoicingDialog()
{
    return std::make_shared<TDeliveryNoteInvoicing>();
}

} // namespace talvo::sales
