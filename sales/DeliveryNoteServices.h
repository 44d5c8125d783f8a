#pragma once

#include <QDate>
#include <functional>
#include <memory>
#include <QList>
#include <QString>

#include "platform/core/Currency.h"
#include "treasury/kvCaja.h"

// What the delivery-note editor reaches of owners not in this area: the
// point of sale (customer display and the user's settings), the cash desk
// with its payment window and drawer, and the invoicing dialogs. Their owners
// install them at start-up; tests install recording doubles. Without one
// installed the display shows nothing and a step that needs the others says
// it is not available.
namespace talvo {
struct TfwContext;
class TfwConnection;
class TfwProcessUnit;
} // namespace talvo

namespace talvo::sales {

// The user's point-of-sale settings.
struct TPointOfSaleSettings {
    bool VendedorObligatorio = false; // a note may not be saved without salesman
    QString Caja; // the user's cash desk (blank: "CENTRAL")
    bool ModoRapido = false;
    int VisorActivo = 0; // not 0: the customer display is on
    QString Vendedor = {}; // the default salesman (blank: none)
};

// The pole display facing the customer.
class ISalesCustomerDisplay {
public:
    virtual ~ISalesCustomerDisplay() = default;
    virtual void Activate(bool on) = 0;
    virtual void ShowWelcome() = 0;
    // The line just posted: its description and the text of its amount.
    virtual void ShowLines(const QString &descripcion, const QString &importe) = 0;
    virtual void ShowTotal(Currency total) = 0;
    virtual void Close() = 0;
};

// The point of sale: the user's settings and the simplified invoice.
class ISalesPointOfSale {
public:
    virtual ~ISalesPointOfSale() = default;
    virtual TPointOfSaleSettings LoadSettings() = 0;
    virtual void PrintSimplifiedInvoice(const QString &numFactura) = 0;
};

// A cash desk as the counter sale reads it.
struct TSalesCashDesk {
    QString Codigo;
    bool CajonActivo = false;
    QString DispositivoCajon; // the ticket printer that opens the drawer
    QString CuentaCaja = {};
    bool Contabilizar = false;
};

struct TSalesPaymentMethod {
    QString Codigo;
    QString Nombre;
    int Tipo = 0;
};

class ISalesCashDeskOwner {
public:
    virtual ~ISalesCashDeskOwner() = default;
    // Refuses (raising) a user who may not work on the desk.
    virtual void CheckUser(const QString &caja) = 0;
    // The desk of the code; false when it does not exist.
    virtual bool FindDesk(const QString &codigo, TSalesCashDesk &desk) = 0;
    // The company's payment methods ordered by Tipo (the sample ones are
    // made when it has none).
    virtual QList<TSalesPaymentMethod> PaymentMethods() = 0;
    // The payment window: true on OK, with the amount of each method in
    // `amounts` (same order as `methods`).
    virtual bool CollectPayment(
        const QString &caption, const QList<TSalesPaymentMethod> &methods, Currency total, QList<Currency> &amounts)
        = 0;
};

// An invoicing of one note as the note's state change carries it out
// (TfwDocumentProcessChange): the process, which works in a transaction of
// its own and reports its incidences itself, and the invoice it made once
// it committed.
struct TSalesNoteInvoicingRun {
    std::unique_ptr<TfwProcessUnit> Process;
    std::function<QString()> NumFactura;
};

// An invoicing of one note as it is asked for: the note, the invoice's date,
// the cash record of the sale and whether the automatic posting is allowed.
struct TSalesNoteInvoicing {
    QString NumAlbaran;
    QDate Fecha;
    TcxRegistroCaja Registro;
    bool Contabilizar = true;
    // A connection the caller keeps open for its invoicings (a till's, for
    // the sales of its life); null: the run makes one of its own.
    TfwConnection *Connection = nullptr;
};

// The invoicing of one note and its dialogs.
class ISalesDeliveryInvoicing {
public:
    virtual ~ISalesDeliveryInvoicing() = default;
    // Invoices company `company`'s note on `fecha` with the cash record,
    // posting allowed; true with the invoice's number when it was made.
    virtual bool Invoice(int company, const QString &numAlbaran, const QDate &fecha, TcxRegistroCaja &registro,
        bool contabilizar, QString &numFactura)
        = 0;
    // The invoicing dialog of company `company`'s note in point-of-sale mode
    // or not; true when it invoiced. `collect` takes the payment at the desk when the user
    // asks for it (false: not accepted).
    virtual bool InvoiceDialog(int company, const QString &numAlbaran, bool posMode,
        const std::function<bool(TcxRegistroCaja &registro)> &collect)
        = 0;
    // The same invoicing as a run for the note's state change, for the
    // context's company. By default a run whose one item makes the call
    // Invoice (an error without text when it answers false), which has no
    // use for the request's connection.
    virtual TSalesNoteInvoicingRun InvoicingRun(const TfwContext &context, const TSalesNoteInvoicing &request);
    // The invoicing dialog whose invoice `invoice` makes, given the date
    // and cash record the user chose (true when it invoiced), so that the
    // note's controller runs it as the note's state change. By default the
    // dialog above, which invoices through Invoice.
    virtual bool AskAndInvoice(int company, const QString &numAlbaran, bool posMode,
        const std::function<bool(TcxRegistroCaja &registro)> &collect,
        const std::function<bool(const QDate &fecha, TcxRegistroCaja &registro)> &invoice);
    // The "Canviar la Serie" dialog of the note: true with the chosen series.
    virtual bool ChooseSeries(const QString &numAlbaran, int current, int &chosen) = 0;
};

struct TDeliveryNoteServices {
    std::shared_ptr<ISalesCustomerDisplay> Display;
    std::shared_ptr<ISalesPointOfSale> PointOfSale;
    std::shared_ptr<ISalesCashDeskOwner> CashDesk;
    std::shared_ptr<ISalesDeliveryInvoicing> Invoicing;
    // Opens the cash drawer of a ticket printer (the program's raw printing).
    std::function<void(const QString &device)> OpenDrawer;
};

// A copy of the ones in the area's services (SalesServices.h).
TDeliveryNoteServices DeliveryNoteServices();

} // namespace talvo::sales
