#pragma once

#include <memory>

#include <QPointer>
#include <QString>

#include "framework/data/fwRuleNotes.h"
#include "sales/DeliveryNoteServices.h"

// Each user's point-of-sale settings, kept in the per-user module store
// under "TVE302E", and the simplified-invoice ticket printed with them.
namespace talvo {
class TfwConnection;
struct TfwContext;
} // namespace talvo

namespace talvo::sales {
class TqrFacturasVentas;
} // namespace talvo::sales

namespace talvo::pos {

// The report a till prints its tickets with, made for its connection,
// company and user and kept from one ticket to the next, as a report window
// prints one document after another with one report; made again when any
// of those changes or the connection goes.
class TTicketReport {
public:
    TTicketReport();
    ~TTicketReport();
    TTicketReport(const TTicketReport &) = delete;
    TTicketReport &operator=(const TTicketReport &) = delete;

    sales::TqrFacturasVentas &For(TfwConnection *connection, const TfwContext &context);

private:
    std::unique_ptr<sales::TqrFacturasVentas> m_report;
    QPointer<TfwConnection> m_connection;
    int m_company = 0;
    int m_fiscalYear = 0;
    int m_user = 0;
};

struct TPosSettingsValues {
    QString Caja = {};
    bool VendedorObligatorio = false;
    bool ModoRapido = true;
    QString ImpresoraTickets = {};
    QString FormatoImpresion = QStringLiteral("Estandard");
    int CopiasTicket = 1;
    int PrevisualizarTicket = 0;
    int ConfirmarImpresion = 0;
    int VisorActivo = 0;
    QString ImpresoraVisor = {};
    QString MensajeVisor = {}; // blank until loaded: the company's name
};

// The settings holder: made whenever the settings are needed, read at once,
// freed after use; the store is its only state.
class TVE302E {
public:
    static constexpr const char *ModuleId = "TVE302E";

    // Reads the current user's values; the welcome message defaults to
    // `companyName`.
    explicit TVE302E(const QString &companyName);
    // Reads `user`'s values (tests and other sessions).
    TVE302E(int user, const QString &companyName);

    TPosSettingsValues Values;

    // Stores every value for the user.
    void Save();
    // The delivery-note controller's view of the values.
    sales::TPointOfSaleSettings ControllerSettings() const;

    // The ticket of a sales invoice: asked first when ConfirmarImpresion,
    // then printed (or previewed) in FormatoImpresion as document type 8 on
    // ImpresoraTickets with CopiasTicket copies; printed with `kept`'s
    // report when given, previewed always with one of its own.
    void PrintSimplifiedInvoice(TfwConnection *connection, const TfwContext &context, const QString &numFactura,
        const TfwAsk &ask, TTicketReport *kept = nullptr);

    static QString ConfirmPrintText();

private:
    void load();
    int m_user = 0;
};

} // namespace talvo::pos
