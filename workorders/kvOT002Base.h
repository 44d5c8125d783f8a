#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

#include "framework/data/fwContext.h"
#include "framework/data/fwDocument.h"
#include "framework/data/fwRuleNotes.h"
#include "workorders/WorkOrderCard.h"

// The controller of the workshop documents' card (appointments, quotes and
// work orders share it, told apart by their class): it owns the document
// (the header saved alone, numbered by the counter of its class at its first
// save, and its two line sets: operations and products), the header's field
// rules and data-set events, the fills from the customer and from the
// vehicle or machine file, the warranty check, the refusals of documents in
// a closed state and the phase change. It meets its window through
// IWorkOrderCardHost and asks through the TfwAsk the window installs, so it
// runs without a screen.
namespace talvo {
class TcCreditoDisponibleCliente;
class TdcClientes;
class TdcClientesDirEnvio;
class TdcContadores;
class TfwConnection;
class TkvBuscarDatosCentro;
class TkvBuscarNIFDuplicado;
struct TkvRegistroEmpresa;
} // namespace talvo

namespace talvo::workorders {

class TdcOTExpedientes;
class TdcOTMarcas;
class TdcOTOrdenCab;
class TdcOTOrdenLin;
class TpcOT002Base;

// Everything the controller takes from the session, made by its window.
struct TWorkOrderCardEnvironment {
    int Company = 1;
    int User = 0;
    // The logged-in user's centre.
    QString CentroUsuario = {};
    // Company parameters.
    int OTSerie = 11;
    QString AlmacenCentral = {};
    QString GrupoContableNegoTaller = {};
    QString GrupoContableProd = {};
    int SerieIVAExento = 0;
    int TPVClienteContado = 0;
    // "Vehículo" or "Máquina".
    QString FileWord = QStringLiteral("Máquina");
    bool AccesoAreasRestingidas = false;

    static TWorkOrderCardEnvironment OfSession(int company, const TkvRegistroEmpresa &settings);
};

// The counter of a class's documents: 44 appointments, 45 quotes, 43 work
// orders; 0 for any other class.
int WorkOrderCounterCode(int clase);

// The document: OTOrdenCab by (Clase, Numero), stored alone; set 0 the
// operation lines (TipoLinea 0), set 1 the product lines (TipoLinea 1), each
// numbered by 10 000 after its last line; every line change re-posts the
// header first, so its refusals guard the lines.
class TWorkOrderDocument final : public TfwDocument {
    Q_OBJECT
public:
    TWorkOrderDocument(TpcOT002Base &controller, TfwConnection &connection, const TfwContext &context);

    static constexpr int OperationsSet = 0;
    static constexpr int ProductsSet = 1;

protected:
    void HeaderDefaults() override;

private:
    TpcOT002Base &m_controller;
};

// What a line grid adds to its set's rules (installed by the embedded
// window's rules): the line about to be written, a new line's defaults and
// its amounts.
struct TWorkOrderLineRules {
    std::function<TfwRuleNotes()> Check = {};
    std::function<void()> Defaults = {};
    std::function<void()> Calculate = {};
};

// The phases of a document (Entregado).
enum TOTFase : qint16 { otfPendiente = 0, otfEnDeposito = 1, otfEnCurso = 2, otfListo = 3, otfEntregado = 4 };

class TpcOT002Base final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TpcOT002Base)
public:
    TpcOT002Base(QObject *owner, TfwConnection *connection, const TWorkOrderCardEnvironment &environment);
    ~TpcOT002Base() override;

    // The controller of the card whose header (or line component) is
    // `master`: what an embedded grid is given as its master.
    static TpcOT002Base *Of(const QObject *master);

    // The texts the card and the tests compare.
    static const QString ClaseIncorrectaText;
    static const QString NumeroInexistenteText;
    static const QString SerieNumeradaText;

    TdcOTOrdenCab *Header() const { return m_header; }
    TdcOTOrdenLin *Operations() const { return m_operations; }
    TdcOTOrdenLin *Products() const { return m_products; }
    TWorkOrderDocument *Document() const { return m_document; }
    TdcOTExpedientes *File() const { return m_file; }
    TdcClientes *Customer() const { return m_customer; }
    TdcClientesDirEnvio *ShipTo() const { return m_shipTo; }
    TdcOTMarcas *Brand() const { return m_brand; }
    TdcContadores *Counters() const { return m_counters; }
    TfwConnection *Connection() const { return m_connection; }
    const TWorkOrderCardEnvironment &Environment() const { return m_env; }
    TfwContext Context() const;

    // The rules the grids add to each line set.
    TWorkOrderLineRules OperationRules;
    TWorkOrderLineRules ProductRules;

    // The window that owns the controller; without one the steps on the card
    // and its grids are skipped.
    IWorkOrderCardHost *Card = nullptr;
    // Every question and box; without one warnings pass and questions stop.
    TfwAsk Ask;

    // The class of the card's documents (0, 1 or 2).
    void SetDocumentClass(int clase);
    int DocumentClass() const { return m_class; }

    // The default series and warehouse of a new document.
    int DefaultSeries() const { return m_defaultSeries; }
    QString DefaultWarehouse() const { return m_defaultWarehouse; }

    // Selects the document of the key (Clase, Numero), or a list holding
    // it; a document of another class is told "Clase OT Incorrecta" and
    // none is shown.
    void SelectDocument(const QVariant &key);
    // The document shown again.
    void ReloadDocument();
    // 0 first, 1 prior, 2 next, 3 last within the class; false when none.
    bool NavigateDocument(int direction);
    // A new header (after every grid saved its pending edits).
    void NewDocument();
    // The number of the document shown; empty for none.
    QString Numero() const;
    bool HasDocument() const;

    // The refusal of a change to a document in a closed state, for its class
    // and state; empty when it passes.
    static QString ClosedChangeText(int clase, int estado);
    // Shows the refusal in the message bar and stops silently.
    void RefuseClosedChange();
    // The card's delete confirmation: the header's, or a line's.
    static QString DeleteConfirmation(bool header);

    // The phase change: the options dialog, a step backwards asked first.
    void ChangePhase();
    // A phase's name.
    static QString PhaseText(int phase);

    // The customer's credit check for FraCliente (document amount 0).
    void CheckCustomerCredit();
    // The NIF's button: the tax agency's verification.
    void VerifyTaxId();
    // Before a work order is printed: an open order's KM below its file's
    // Km stops the printout on KM.
    void CheckPrintable();
    // The ship-to address chosen for the header's customer.
    void SetShipTo(const QString &code);
    // Whether the header's FechaFinGarantia covers its Fecha.
    bool InWarranty() const;

    // Set while the card itself edits the header or the file (phase change,
    // situation update, comment window): the refusals let it pass.
    bool Bypass() const { return m_bypass; }
    void SetBypass(bool on) { m_bypass = on; }
    // Set by a customer column edited by hand.
    bool CustomerDataChanged() const { return m_customerData; }

private:
    friend class TWorkOrderDocument;

    void installHeaderEvents();
    void installFieldRules();
    void headerNewRecord();
    void headerBeforeEdit();
    void headerBeforeDelete();
    void headerBeforePost();
    void numberChanged();
    void centreValidate();
    void centreChanged();
    void seriesValidate();
    void seriesChanged();
    void headerRecordChanged();
    void customerValidate();
    void customerChanged();
    void fillFromCustomer();
    void spreadCustomerChange();
    void offerCustomerUpdate();
    void nifSetText(dataset::Field &field, const QString &text);
    void nifValidate();
    void shipToValidate();
    void shipToChanged();
    void fileValidate();
    void fileChanged();
    void plateValidate();
    void checkWarranty();
    void situationChanged();
    void brandChanged();
    void saveGrids();
    void forProducts(const std::function<void(IWorkOrderProductLines &)> &step);
    void forOperations(const std::function<void(IWorkOrderOperationLines &)> &step);
    void tell(const QString &text);

    TfwConnection *m_connection = nullptr;
    TWorkOrderCardEnvironment m_env;
    int m_class = 2;
    TdcOTOrdenCab *m_header = nullptr;
    TdcOTOrdenCab *m_second = nullptr;
    TdcOTOrdenLin *m_operations = nullptr;
    TdcOTOrdenLin *m_products = nullptr;
    TWorkOrderDocument *m_document = nullptr;
    TdcContadores *m_counters = nullptr;
    TdcOTExpedientes *m_file = nullptr;
    TdcClientes *m_customer = nullptr;
    TdcClientesDirEnvio *m_shipTo = nullptr;
    TdcOTMarcas *m_brand = nullptr;
    TcCreditoDisponibleCliente *m_credit = nullptr;
    TkvBuscarDatosCentro *m_centre = nullptr;
    TkvBuscarNIFDuplicado *m_nif = nullptr;

    int m_defaultSeries = 1;
    bool m_centreKnown = false;
    QString m_defaultWarehouse;
    bool m_customerData = false;
    bool m_fillingFromCustomer = false;
    bool m_fillingFromFile = false;
    bool m_bypass = false;
    bool m_customerChange = false;
};

} // namespace talvo::workorders
