#pragma once

#include <memory>

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "documents/InvoicingRun.h"
#include "framework/data/fwContext.h"
#include "framework/forms/core/fwProcessUnit.h"
#include "platform/core/Currency.h"
#include "sales/DeliveryNoteServices.h"
#include "shell/core/CompanyParameters.h"
#include "treasury/kvCaja.h"

// Sales invoicing: the process that turns delivery notes into invoices, its
// roll-back, and the small readers of a stored document's VAT groups that the
// editing controllers show as totals. Purchases have classes of the same
// names, hence the unit's namespace.
namespace talvo {
struct TfwSessionValues;
class TfwConnection;
class TfwQuery;
class TTotalesFra;
class TfwCalculoVtos;
class TCalculadoraIVALotes;
class TdcClientes;
class TdcClientesCtaPago;
class TdcContadores;
class TdcEfectos;
class TdcFormasPago;
class TdcProyectos;
class TdcTiposIRPF;
} // namespace talvo

namespace talvo::sales {
class TdcFacturasVentas;
class TdcAlbaranesVentasCab;
class TdcAlbaranesVentasLin;
class TdcFacturasVentasAlba;
class TdcFacturasVentasComi;
class TdcFacturasVentasIVA;
} // namespace talvo::sales

namespace talvo::kvFacturarVentas {

// The VAT groups of a stored delivery note of the current company, read from
// its totals summary into a TTotalesFra.
class TkvDesglosarBasesAlbaran : public QObject {
    Q_OBJECT
public:
    // Without a connection it uses the thread's shared read connection.
    TkvDesglosarBasesAlbaran(QObject *owner, TfwConnection *connection);
    ~TkvDesglosarBasesAlbaran() override;

    // Adds each group's base, amount with VAT, outlays and cost to the
    // totals' sums and makes it a VAT group ("1", "2", ... in the order
    // read), then calculates the taxes. The note of company `empresa`.
    void Calculate(int empresa, const QString &numAlbaran, TTotalesFra &totalesFra);

    TfwQuery *Query() const { return m_query; }

private:
    TfwQuery *m_query = nullptr;
};

// The same for a stored quote (TipoDoc 1) or order (2).
class TkvDesglosarBasesDocumentosVentas : public QObject {
    Q_OBJECT
public:
    TkvDesglosarBasesDocumentosVentas(QObject *owner, TfwConnection *connection);
    ~TkvDesglosarBasesDocumentosVentas() override;

    void Calculate(int empresa, const QString &numero, int tipoDoc, TTotalesFra &totalesFra);

    TfwQuery *Query() const { return m_query; }

private:
    TfwQuery *m_query = nullptr;
};

// Invoice roll-back.

// Undoes the invoicing of one invoice per item, all items in one
// transaction on a connection of its own: its bills, VAT and commission
// rows go, what the invoicing used is given back, its delivery notes are
// reopened and the invoice is deleted (its number given back to the
// counter) or kept as "Retrocedida" for the next invoicing of its notes.
// A refusal is an error incidence, so the whole run changes nothing. Works
// on the invoices of company `company`, with its period lock and the
// ledger's posting company of its series.
class TpuRetrocesoFacturacion final : public documents::TInvoiceRollBack {
    Q_OBJECT
public:
    explicit TpuRetrocesoFacturacion(int company, QObject *owner = nullptr);
    ~TpuRetrocesoFacturacion() override;

    // The item (NumFactura) is set by the next-item handler. Results of the
    // last item, for the item-processed handler.
    QString NumFacturaProcesada;
    QString Nombre;

protected:
    void ProcessItem() override;

private:
    struct Invoice;
    bool checkInvoice(const Invoice &invoice);
    void giveBackMandate(const Invoice &invoice);
    bool undoNumber(const Invoice &invoice);
    void reopenDeliveryNotes(const Invoice &invoice, bool numberGivenBack);
    void releaseCreditBill(const Invoice &invoice);
    void undoCertification(const Invoice &invoice);
    void deleteJournalEntry(const Invoice &invoice);
    void fixCounterDate(int serie);
    void keepRolledBack(const Invoice &invoice);
    void warn(const QString &text, quint8 kind);

    sales::TdcFacturasVentas *m_facturas = nullptr;
    TdcContadores *m_contadores = nullptr;
};

// Rolls back one invoice of company `company` per call through its own
// roll-back process.
class TpuRetrocederFactura final : public documents::TInvoiceRollBackCall {
    Q_OBJECT
public:
    explicit TpuRetrocederFactura(int company, QObject *owner = nullptr);
    ~TpuRetrocederFactura() override;

    // Shows the incidences of every run that was not committed; off: only
    // of those with an error.
    bool ShowIncidences = true;

    // True when the roll-back was committed.
    bool Retroceder(const QString &numFactura);
    // Created by the first call.
    TpuRetrocesoFacturacion *Process() const { return m_process; }

private:
    int m_company = 0;
    TpuRetrocesoFacturacion *m_process = nullptr;
};

// "Facturación": turns the delivery notes of one invoice customer into one
// sales invoice with its VAT, commission, link and bill rows, on a connection
// of its own and in one transaction (documents' TInvoicingRun). Single mode
// makes one invoice from Albaranes; loop mode one per OnNextItem answer.
class TpuFacturar : public documents::TInvoicingRun {
    Q_OBJECT
public:
    // For a run on another thread: its connection is made from `session`, a
    // copy taken on the user-interface thread; it works for the context's
    // company and user.
    TpuFacturar(const TfwSessionValues &session, const TfwContext &context, QObject *owner = nullptr);
    // A run for the context's company and user on a connection of its own.
    explicit TpuFacturar(const TfwContext &context, QObject *owner = nullptr);
    // The same on `connection`, which its caller keeps open between runs
    // (a till's, for its sales): the run leaves it open and frees nothing of
    // it, its transaction ended either way.
    TpuFacturar(const TfwContext &context, TfwConnection &connection, QObject *owner = nullptr);
    ~TpuFacturar() override;

    // Inputs (and Albaranes).
    QDate FechaFactura; // today when created
    QString Observaciones;
    TcxRegistroCaja RegistroCaja;
    bool Contabilizar = false; // the caller allows the automatic posting
    // Whether the run posts each invoice it makes (the company posts sales
    // invoices automatically and the caller allows it).
    bool PostsInvoices() const { return Registro.AutoContabilizarFacturasVentas && Contabilizar; }
    // The settings of the company the run works for (read when created) and
    // its context: that company and the user.
    TkvRegistroEmpresa Registro;
    TfwContext Context;

    // Results of the last invoice made (and NumFactura, Nombre, Serie).
    QString TipoEFactura;
    QString EMail;
    QString Idioma;
    QString Formato;

    // Numbers the run's invoices, entries and VAT records only just before
    // it commits (see BeforeCommit): while it runs they carry provisional
    // numbers, and runs in one series do not wait for each other; a run
    // through the cash desk writes the desk's movements then too. Not while
    // data changes are audited (the log would keep the provisional keys).
    bool NumbersAtCommit = false;
    // The number an invoice of the last run was given at its commit; any
    // other number as it is.
    QString FinalNumber(const QString &numero) const;

protected:
    void BeforeProcess() override;
    void BeforeCommit() override;
    const TkvRegistroEmpresa &RunSettings() const override { return Registro; }
    int RunCompany() const override { return Context.Company; }
    QDate RunDate() const override { return FechaFactura; }
    void clearSideResults() override;
    void takeSideResults() override;
    void createHeader(const QString &proposed) override;
    void checkNote(const QString &numero) override;
    void addDeliveryNote(const QString &numero) override;
    void finishInvoice() override;

private:
    struct Private;
    TpuFacturar(QObject *owner, RunConnection connection, const TfwContext &context);
    void dueDateBills(Currency amount, const QString &billType, int situation);
    bool findCreditBill();
    void loadMandate();
    void addBill(
        int n, const QString &billType, int situation, Currency amount, const QDate &due, const QDate &invoiceDate);
    void lockCashDesk();
    // The run's invoices take their final numbers in the tables that name
    // nothing else numbered late; answers the table of the numbers, as the
    // later writes join it (Provisional, Final).
    QString renumberInvoices();
    void renumberInvoicesAndBills(const QString &documents);

    std::unique_ptr<Private> d;
};

// Invoices one delivery note on `fecha` (single mode) with the cash record
// of the sale, the automatic posting allowed as `contabilizar` says; true
// with the new invoice's number. The record comes back as the run left it.
// For the context's company and user.
bool FacturarAlbaran(const TfwContext &context, const QString &numAlbaran, const QDate &fecha,
    TcxRegistroCaja &registro, bool contabilizar, QString &numFactura);
// The same invoicing as a run not yet made, for the note's state change, on
// the request's kept connection when it names one.
sales::TSalesNoteInvoicingRun NoteInvoicingRun(const TfwContext &context, const sales::TSalesNoteInvoicing &request);

} // namespace talvo::kvFacturarVentas
