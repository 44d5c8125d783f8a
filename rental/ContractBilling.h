#pragma once

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "framework/data/fwContext.h"
#include "framework/data/fwRuleNotes.h"
#include "framework/forms/data/fwMemData.h"
#include "platform/core/Currency.h"
#include "sales/SalesEditor.h"

// Billing of rental contracts: elapsed rental time becomes rows of the
// accumulated rentals (ALContratosAlquileres), and whatever of a contract is
// not billed yet (rentals, services, meters, deposit, indemnities) becomes a
// sales delivery note written through the sales delivery-note creator. Used
// by the contract's confirmation, the periodic invoicing run and the finish
// of a contract.
namespace talvo {
class TfwConnection;
class TfwModuleUserStore;
namespace sales {
class TdcAlbaranesVentasCab;
class TpuAlbaranVenta;
} // namespace sales
} // namespace talvo

namespace talvo::rental {

class TdcALContratosCab;
class TdcALContratosLin;
class TdcALContratoServicios;
class TdcALContratosAlquileres;
class TdcALContratosLinContadores;
class TdcRHCalendarioFiestas;

// The six texts written on every rental delivery note. They are the
// installation-wide values (user -1) of the invoicing window's module.
struct TParametrosAlbaran {
    QString TextoContratoAlquiler;
    QString TextoServicios;
    QString TextoCargoFianza;
    QString TextoAbonoFianza;
    QString TextoImdenizacion;
    QString TextoSeguro;
};

// The module whose installation-wide values hold the texts.
inline const QString RentalBillingModuleId = QStringLiteral("TkvAL310");

// One of the six texts: its stored name, its default, the caption of its
// row in the texts dialog and where it lives in TParametrosAlbaran.
struct TDeliveryNoteTextDef {
    QString VarName;
    QString Default;
    QString Caption;
    QString TParametrosAlbaran::*Member;
};
// The six, in the dialog's (and the writing's) order.
const QList<TDeliveryNoteTextDef> &DeliveryNoteTextDefs();

// Each text from the store's value of its name (case ignored), its default
// when the store has none.
void LoadDeliveryNoteTexts(TParametrosAlbaran &texts, const TfwModuleUserStore &store);
// The texts read from the installation-wide values of the module on
// `connection`.
TParametrosAlbaran ReadDeliveryNoteTexts(TfwConnection *connection);

// Contract types and the days a daily tariff counts.
enum TRentalContractType : int { tcFinalPeriodo = 0, tcInicioPeriodo = 1 };
enum TRentalBillingDays : int { daTodos = 0, daLunesViernes = 1, daLunesSabado = 2 };

// What a period counter reached: the quantity of period units (4 decimals)
// and the end date of the counted time.
struct TRentalCount {
    Currency Cantidad;
    QDate Fin;
};

// Days D with from < D <= to allowed by `mode`, less the holidays among
// them (only those on counted days), never below 0; when some day is left
// and both hours (hhmm; an invalid one counts as 00:00) are given, a return
// 2 hours or more after the contract's time of day adds one day. The end is
// `to`.
TRentalCount CountRentalDays(
    const QDate &from, const QDate &to, int mode, int contractHour, int returnHour, const QList<QDate> &holidays);
// Whole weeks (7 days) or periods of `months` months stepped from `from`
// (days of the month cut to the target month). At the end of the period
// (and when closing) the boundaries reached without passing `to`, closing
// adding the fraction of the current period; at the start of the period,
// every period that starts on or before the day after `to`.
TRentalCount CountRentalWeeks(const QDate &from, const QDate &to, bool closing, int tipoContrato);
TRentalCount CountRentalMonthPeriods(const QDate &from, const QDate &to, int months, bool closing, int tipoContrato);
// Months per period of a tariff period code (2..7); 0 for days and weeks.
int RentalPeriodMonths(int tarifaPeriodo);
// The text of a billed period: `from` alone when it equals `end`, else the
// day after `from` (or `from` itself when it is the first billing date or
// there is none) ".." `end`, in short dates.
QString RentalPeriodText(const QDate &first, const QDate &from, const QDate &end);

// The delivery notes a billing wrote, for the results window.
class TDSAlbaranesAlquiler : public TfwMemoryDataComponent {
    Q_OBJECT
public:
    using TfwMemoryDataComponent::TfwMemoryDataComponent;

    dataset::Field *Serie = nullptr;
    dataset::Field *Numero = nullptr;
    dataset::Field *NombreCliente = nullptr;
    dataset::Field *MensajeAviso = nullptr;

    void AddResult(int serie, const QString &numero, const QString &mensajeAviso, const QString &nombreCliente);
    // Rows kept (0 when closed).
    int Count() const;
    void Clear();

protected:
    void CreateFields() override;
};

class TpuFacturacionContratos final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TpuFacturacionContratos)
public:
    // Works on the caller's connection (the session's in practice); the
    // environment is the sales notes' company and settings.
    TpuFacturacionContratos(QObject *owner, TfwConnection *connection, const TfwContext &context,
        const sales::TSalesDocumentEnvironment &environment);
    ~TpuFacturacionContratos() override;

    // The accumulated rows due up to `fecha` for every line of a current
    // contract (closing: up to the return, with the late-return day, the
    // fraction of the running period and the minimum units; the rows are
    // marked Cierre = 1). The contract's closing rows are deleted first.
    // True when a row was written. Runs inside the caller's transaction.
    bool ComputeRentals(const QString &numero, int horaDevolucion, bool closing, const QDate &fecha);
    // Deletes the contract's rows with Cierre = 1.
    void DeleteClosingRentals(const QString &numero);
    // One delivery note with everything of a current contract not yet
    // billed (closing: also the meters, the deposit refund and the
    // indemnities); none when nothing is due. Inside the caller's
    // transaction.
    void CreateDeliveryNote(const QString &numero, bool closing, const QDate &fecha);
    // Makes a contract in edition current: the deposit charged on a note of
    // the contract's date, then (billed at the start of the period) the
    // first period and the services on a note of their own, or (otherwise,
    // when asked) the services on the confirmation note. In a transaction
    // of its own (a savepoint inside a caller's); an error undoes it all and
    // reaches the caller.
    void ConfirmContract(const QString &numero, bool invoiceServices);
    // The periodic run: every contract rented up to `fecha` and billed, in
    // one transaction on the process's connection (a savepoint inside a
    // caller's), so a failure leaves nothing of any contract; the result
    // list is emptied first. `onContract` is told each number before it is
    // billed. An empty date is refused (EStop) before anything runs.
    void RunBilling(const QStringList &numeros, const QDate &fecha,
        const std::function<void(const QString &numero)> &onContract = {});
    // Refuses (EStop) an empty billing date.
    static void CheckBillingDate(const QDate &fecha);
    static const QString EmptyDateText;

    // The outcome for the user: "No hay nada pendiente para facturar", the
    // one note's card (after its customer's warning), or the list window
    // TkvAL310A (opened modally, its key the result list as a QObject).
    void ShowResults();

    // The texts read again from the installation-wide values.
    void LoadTexts();
    const TParametrosAlbaran &Texts() const { return m_texts; }

    // The notes written since the list was last emptied.
    TDSAlbaranesAlquiler *Results() const { return m_results; }
    void ClearResults();
    // The delivery-note numbers of the results, in the order written.
    QStringList ResultNumbers() const;

    // The holidays of the company from `from` to `to`.
    QList<QDate> Holidays(const QDate &from, const QDate &to);

    // Messages for the user (warnings, the information when nothing was
    // due). Without one, warnings pass unseen.
    TfwAsk Ask;
    // When set, the warnings met while billing (an expired contract) are
    // kept in Notices() instead of shown at once; ShowNotices shows and
    // empties them (a caller that commits several things together shows
    // them after its commit).
    bool DeferNotices = false;
    QStringList Notices() const { return m_notices; }
    void ShowNotices();

    // The warning of a contract whose expiry date is before the period due.
    static QString ExpiredText(const QString &numero);
    static const QString NothingPendingText;

private:
    struct NoteState;
    void selectContract(const QString &numero);
    void selectLines(const QString &numero);
    void computeLinePeriod(Currency billed, const QDate &start, int horaDevolucion, bool closing, const QDate &to);
    void billLine(NoteState &state);
    void addRentalLines(NoteState &state);
    Currency addMeterLine(NoteState &state, const QString &producto, Currency cantidad);
    void billServices(NoteState &state, bool confirmation);
    void addServiceLines(NoteState &state, bool confirmation);
    void addDepositCharge(NoteState &state);
    void addDepositRefund(NoteState &state);
    void addIndemnityLines(NoteState &state);
    void ensureDeliveryNote(NoteState &state);
    void ensureConfirmationNote(NoteState &state);
    void createNoteHeader(NoteState &state, const QDate &fecha, bool checkCustomer);
    void copyContractToDeliveryNote();
    void addDescriptionLine(const QString &text, const QString &grupoContable = QString());
    void addAmountLine(const QString &descripcion, Currency cantidad, Currency precio, const QString &tipoIVA,
        Currency iva, Currency re, const QString &grupoContable);
    Currency depositTotal();
    void lastLineVAT(QString &tipoIVA, Currency &iva, Currency &re, QString &grupoContable);
    void notice(const QString &text);

    TfwConnection *m_connection;
    TfwContext m_context;
    TdcALContratosCab *m_cab = nullptr;
    TdcALContratosLin *m_lin = nullptr;
    TdcALContratoServicios *m_servicios = nullptr;
    TdcALContratosAlquileres *m_alquileres = nullptr;
    TdcALContratosLinContadores *m_contadores = nullptr;
    TdcRHCalendarioFiestas *m_fiestas = nullptr;
    sales::TpuAlbaranVenta *m_creator = nullptr;
    TDSAlbaranesAlquiler *m_results = nullptr;
    TParametrosAlbaran m_texts;
    QStringList m_notices;
};

} // namespace talvo::rental
