#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "framework/data/fwContext.h"
#include "framework/data/fwDocument.h"
#include "framework/data/fwRuleNotes.h"

// The controller of the rental contract card: it owns the contract as a
// document (the header saved alone, numbered by counter 40 in its series at
// its first save; the lines and the services its two line sets), the
// header's field rules and data-set events, the copies from the customer,
// the ship-to address, the project and a postal code, the refusals of
// current and finished contracts, and the print-and-confirm and finish
// commands. It meets its window through IRentalContractCardHost and asks
// through the TfwAsk the window installs, so it runs without a screen.
namespace talvo {
class TcCreditoDisponibleCliente;
class TdcClientes;
class TdcClientesDirEnvio;
class TdcCodigosPostales;
class TdcContadores;
class TdcFormasPago;
class TfwConnection;
class TkvBuscarDatosCentro;
class TkvBuscarNIFDuplicado;
struct TkvRegistroEmpresa;
namespace dataset {
class Field;
} // namespace dataset
namespace sales {
class TdcProyectosVentas;
} // namespace sales
} // namespace talvo

namespace talvo::rental {

class TdcALContratoServicios;
class TdcALContratosCab;
class TdcALContratosLin;
class TpcContratoAlquiler;

// The document counter of rental contracts.
constexpr int RentalContractCounter = 40;

// Everything the controller takes from the session, made by its window.
struct TRentalContractEnvironment {
    int Company = 1;
    int User = 0;
    // The logged-in user's work centre.
    QString CentroUsuario = {};
    QString AlmacenCentral = {};
    // GrupoContableNegoAlquiler, or GrupoContableNego when that is empty.
    QString GrupoContableAlquiler = {};
    int SerieIVAExento = 0;
    bool AvisaLimiteCredito = true;
    int TPVClienteContado = 0;
    // 0: a new contract's customer discount from the customer's last
    // contract; 1: from the customer's card.
    int AlquilerDtoCliente = 0;
    bool AccesoAreasRestingidas = false;

    static TRentalContractEnvironment OfSession(int company, const TkvRegistroEmpresa &settings);
};

// The contract billing process as the card and the finish call it; the
// window wires it to the billing unit, a test hands its own steps. An empty
// step does nothing.
struct TRentalContractBilling {
    // Bills the confirmation of a contract in edition (its first period,
    // the deposit, the services when asked) and makes it current, in a
    // transaction of its own.
    std::function<void(const QString &numero, bool invoiceServices)> ConfirmContract = {};
    // The closing rentals of every line, up to the return (`hhmm` on `date`),
    // as rows with Cierre = 1 (earlier closing rows replaced).
    std::function<void(const QString &numero, int hhmm, const QDate &date)> ComputeClosingRentals = {};
    // The Cierre = 1 rows of the contract removed.
    std::function<void(const QString &numero)> DeleteClosingRentals = {};
    // The closing delivery note, inside the caller's transaction: unbilled
    // rentals with the closing rows, meters, services, deposit refund and
    // indemnities.
    std::function<void(const QString &numero, const QDate &date)> CreateClosingNote = {};
    // The results of the last run shown to the user.
    std::function<void()> ShowResults = {};
};

class TpuFacturacionContratos;

// The steps as the contract billing process runs them: the confirmation and
// the closing note start a fresh list of results; the results show the
// notices the process kept back (a caller that commits first shows them
// after its commit).
TRentalContractBilling RentalContractBillingOf(TpuFacturacionContratos &process);

// A postal code chosen among several with the same code.
struct TRentalPostalChoice {
    QString Codigo;
    QString Poblacion;
    QString Provincia;
    QString Pais;
};

// The window that owns a contract card controller.
class IRentalContractCardHost {
public:
    virtual ~IRentalContractCardHost() = default;

    // The card's message bar: the refusals of current and finished
    // contracts go there.
    virtual void ShowMessageBar(const QString &text) = 0;
    // The card's focused control is a data edit bound to `field`.
    virtual bool IsActiveField(const dataset::Field *field) const = 0;
    virtual void FocusField(dataset::Field *field) = 0;
    // Every data set of the card and its embedded grids posted.
    virtual void SavePendingEdits() = 0;
    // The postal-code finder on `code`; false when nothing was chosen.
    virtual bool ChoosePostalCode(const QString &code, TRentalPostalChoice &choice) = 0;
    // The exit meter readings of a line (the meters window in exit mode);
    // false when it was not closed with OK.
    virtual bool CaptureExitMeters(const QString &numero, int linea) = 0;
    // The contract print window; true when the report prepared the
    // contract.
    virtual bool PrintContract(const QString &numero) = 0;
    // The finish dialog; the card selects the contract again afterwards.
    virtual void RunFinish(const QString &numero, const QString &devueltoPor, bool allServices) = 0;
    // The return report of a finished contract.
    virtual void PrintReturnReport(const QString &numero) = 0;
    // Another card on the rent-again contract.
    virtual void OpenContract(const QString &numero) = 0;
};

// The document: ALContratosCab by Numero, stored alone; set 0 the lines,
// set 1 the services; every line change re-posts the header first, so its
// refusals guard the lines.
class TRentalContractDocument final : public TfwDocument {
    Q_OBJECT
public:
    TRentalContractDocument(TpcContratoAlquiler &controller, TfwConnection &connection, const TfwContext &context);

    static constexpr int LinesSet = 0;
    static constexpr int ServicesSet = 1;

protected:
    void HeaderDefaults() override;

private:
    TpcContratoAlquiler &m_controller;
};

class TpcContratoAlquiler final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TpcContratoAlquiler)
public:
    TpcContratoAlquiler(QObject *owner, TfwConnection *connection, const TRentalContractEnvironment &environment);
    ~TpcContratoAlquiler() override;

    // The controller of the card whose header (or one of its components) is
    // `master`: what an embedded grid is given as its master.
    static TpcContratoAlquiler *Of(const QObject *master);

    static const QString NumeroInexistenteText;
    static const QString SerieNumeradaText;
    static const QString BorrarText;
    static const QString ModificarFinalizadoText;
    static const QString ModificarVigenteText;
    static const QString SinPermisoText;
    static const QString ConfirmarText;
    static const QString FacturarServiciosText;
    static const QString RealquilerText;

    TdcALContratosCab *Header() const { return m_header; }
    TdcALContratosLin *Lines() const { return m_lines; }
    TdcALContratoServicios *Services() const { return m_services; }
    TRentalContractDocument *Document() const { return m_document; }
    TdcClientes *Customer() const { return m_customer; }
    TdcContadores *Counters() const { return m_counters; }
    TfwConnection *Connection() const { return m_connection; }
    const TRentalContractEnvironment &Environment() const { return m_env; }
    TfwContext Context() const;

    IRentalContractCardHost *Card = nullptr;
    // Every question and box; without one warnings pass and questions stop.
    TfwAsk Ask;
    TRentalContractBilling Billing;

    int DefaultSeries() const { return m_defaultSeries; }
    QString DefaultWarehouse() const { return m_defaultWarehouse; }

    // Selects the contract of the number (none for an empty one).
    void SelectContract(const QString &numero);
    void ReloadContract();
    QString Numero() const;
    int Estado() const;
    bool HasContract() const;
    // A new header (after the grids saved their pending edits).
    void NewContract();

    // The refusal of a change to a contract that is not in edition
    // (deleting or modifying), as the card's message bar shows it; a
    // current contract modified by a user with the right asks instead.
    // Empty when the change passes.
    void CheckChangeAllowed(bool deleting);
    static QString DeleteConfirmation(bool header);

    // Every stored line is a service product (no line: true).
    bool AllLinesAreServices();
    bool HasLines();
    // The missing delivery data of a contract in edition, one entry each.
    QStringList MissingDeliveryData() const;

    // "Imprimir Contrato..." / "Confirmar...": delivery data and exit
    // meters of a contract in edition, the print window, then the
    // confirmation when the report prepared it.
    void PrintContract();
    // The confirmation: asked, the credit check, billing.
    void ConfirmContract();
    // "Finalizar...": the finish dialog, then the return report and the
    // rent-again contract.
    void FinishContract();

    // The postal-code finder on VenCPostal or EnvCPostal (its button, or a
    // code several towns share): the chosen code, town, province and, when
    // the header has none, country.
    void ChoosePostalCode(bool shipTo);
    // The NIF's button: the tax agency's verification.
    void VerifyTaxId();
    // The ship-to address chosen for the header's customer.
    void SetShipTo(const QString &code);

    bool Confirming() const { return m_confirming; }

private:
    friend class TRentalContractDocument;

    void installHeaderEvents();
    void installFieldRules();
    void headerNewRecord();
    void headerBeforeEdit();
    void numberChanged();
    void centreValidate();
    void centreChanged();
    void seriesValidate();
    void seriesChanged();
    void dateChanged();
    void customerValidate();
    void customerChanged();
    void fillFromCustomer();
    void shipToValidate();
    void shipToChanged();
    void projectValidate();
    void projectChanged();
    void postalCodeValidate(dataset::Field &field, bool shipTo);
    void taxIdSetText(dataset::Field &field, const QString &text);
    void taxIdValidate();
    void paymentValidate();
    void paymentChanged();
    void depositChanged();
    void copyToDelivery(dataset::Field *from, dataset::Field *to);
    bool askInvoiceServices();
    int countServices();
    void saveGrids();
    void tell(const QString &text);

    TfwConnection *m_connection = nullptr;
    TRentalContractEnvironment m_env;
    TdcALContratosCab *m_header = nullptr;
    TdcALContratosCab *m_second = nullptr;
    TdcALContratosLin *m_lines = nullptr;
    TdcALContratoServicios *m_services = nullptr;
    TRentalContractDocument *m_document = nullptr;
    TdcContadores *m_counters = nullptr;
    TdcClientes *m_customer = nullptr;
    TdcClientesDirEnvio *m_shipTo = nullptr;
    sales::TdcProyectosVentas *m_project = nullptr;
    TdcFormasPago *m_payment = nullptr;
    TdcCodigosPostales *m_postal = nullptr;
    TcCreditoDisponibleCliente *m_credit = nullptr;
    TkvBuscarDatosCentro *m_centre = nullptr;
    TkvBuscarNIFDuplicado *m_nif = nullptr;

    int m_defaultSeries = 1;
    bool m_centreKnown = false;
    QString m_defaultWarehouse;
    bool m_confirming = false;
    bool m_fillingFromCustomer = false;
    bool m_fillingFromProject = false;
    bool m_fillingPostal = false;
    bool m_fillingShipTo = false;
};

} // namespace talvo::rental
