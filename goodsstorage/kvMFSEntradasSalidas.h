#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>

#include "framework/data/fwContext.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwDocument.h"
#include "framework/data/fwRuleNotes.h"
#include "goodsstorage/MFSProductos.h"
#include "goodsstorage/MFSStockCheck.h"
#include "masterdata/CounterCodes.h"
#include "platform/core/Currency.h"

// The editing controller of the entry and exit documents of stored goods:
// it owns the document (the header saved alone and numbered from counter 30
// or 31 in its series before its first line; every line change re-posts the
// header first), the header's and lines' field rules and data-set events,
// the stock check of exit lines, the running sums "Variables" and the
// lookups the rules need. It meets its window through IMFSDocumentHost and
// asks through the TfwAsk the window installs, so it runs without a screen.
namespace talvo {
class TdcAlmacenes;
class TdcClientes;
class TdcClientesDirEnvio;
class TdcContadores;
class TdcProductos;
class TdcTransportistas;
class TfwConnection;
class TfwMemoryDataSet;
class TkvBuscarDatosCentro;
struct TkvRegistroEmpresa;
namespace dataset {
class DataSet;
class Field;
} // namespace dataset
} // namespace talvo

namespace talvo::goodsstorage {

class TdcMFSEntradasSalidasCab;
class TdcMFSEntradasSalidasLin;
class TdcMFSProductos;
class TkvGetStockPartida;
class TMFSPermanenciaProducto;
class TpcEdicionMFSEntradasSalidas;

// The line numbers' step.
constexpr int MFSLineStep = 10000;

// Everything the controller takes from the session, made by its window.
struct TMFSDocumentEnvironment {
    int Company = 1;
    int User = 0;
    // The logged-in user's centre.
    QString CentroUsuario = {};
    // The display format of units and quantities (FmtCantidad).
    QString FmtCantidad = {};

    static TMFSDocumentEnvironment OfSession(int company, const TkvRegistroEmpresa &settings);
};

// The window that hosts a controller: what the rules need of the screen.
class IMFSDocumentHost {
public:
    virtual ~IMFSDocumentHost() = default;
    // The focused control is the edit of `field`.
    virtual bool IsActiveField(const dataset::Field *field) const = 0;
    virtual void FocusField(dataset::Field *field) = 0;
    // The exit wizard on a new exit, modally, with the controller as target.
    virtual void RunExitWizard() = 0;
    // The lot pickers, modally; false when not closed with OK.
    virtual bool PickLot(const TMFSPickerFilter &filter, TMFSPickedLot &picked) = 0;
    virtual bool PickCustomerStock(const TMFSPickerFilter &filter, TMFSPickedLot &picked) = 0;
    // Another window by its class name on `key` (invalid: no key).
    virtual void OpenWindow(const QString &className, const QVariant &key, bool modal) = 0;
    // The long-text window on a header field.
    virtual void EditText(dataset::Field *field) = 0;
};

// A stock item chosen for a new exit: its customer, key and whole stock.
struct TMFSExitRow {
    int Cliente = 0;
    QString Producto;
    QString Almacen;
    QString Partida;
    QString Envase;
    Currency Unidades;
    Currency Cantidad;
};

// The document: MFSEntradasSalidasCab by Tipo and Numero, stored alone.
class TMFSEntradasSalidasDocument final : public TfwDocument {
    Q_OBJECT
public:
    TMFSEntradasSalidasDocument(
        TpcEdicionMFSEntradasSalidas &controller, TfwConnection &connection, const TfwContext &context);

protected:
    void HeaderDefaults() override;
    std::function<void()> LineFollowUp(int set, TfwWriteKind kind) override;

private:
    TpcEdicionMFSEntradasSalidas &m_controller;
};

class TpcEdicionMFSEntradasSalidas final : public TfwProcedureComponent {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TpcEdicionMFSEntradasSalidas)
public:
    TpcEdicionMFSEntradasSalidas(QObject *owner, TfwConnection *connection, const TMFSDocumentEnvironment &environment);
    ~TpcEdicionMFSEntradasSalidas() override;

    static const QString NumeroInexistenteText;
    static const QString SerieNumeradaText;
    static const QString ImpresoText;
    static const QString ImpresoCaption;
    static const QString NegativosText;
    static const QString CambioPartidaText;
    static const QString BorrarLineaText;
    static const QString CeroText;
    static const QString MismoClienteText;

    // The controller whose header (or one of its components) is `master`.
    static TpcEdicionMFSEntradasSalidas *Of(const QObject *master);

    TdcMFSEntradasSalidasCab *Header() const { return m_header; }
    TdcMFSEntradasSalidasLin *Lines() const { return m_lines; }
    TMFSEntradasSalidasDocument *Document() const { return m_document; }
    TfwMemoryDataSet *Variables() const { return m_variables; }
    TkvGetStockPartida *StockPartida() const { return m_stock; }
    // The storage-time check of exit lines.
    TMFSPermanenciaProducto *StorageTime() const { return m_storageTime; }
    TfwConnection *Connection() const { return m_connection; }
    const TMFSDocumentEnvironment &Environment() const { return m_env; }
    TfwContext Context() const;
    TdcContadores *Counters();

    IMFSDocumentHost *Host = nullptr;
    // Every question and box; without one warnings pass and questions stop.
    TfwAsk Ask;

    void SetDocumentKind(int kind);
    int DocumentKind() const { return m_kind; }
    int DefaultSeries() const { return m_defaultSeries; }
    QString DefaultWarehouse() const { return m_defaultWarehouse; }
    QString DefaultLot() const { return m_defaultLot; }

    // A list key is [Tipo, Numero]; any other value an entry number.
    void OpenDocument(const QVariant &key);
    void ReopenLines();
    void RecountTotals();
    // 0 first, 1 prior, 2 next, 3 last; false at either end.
    bool NavigateDocument(int direction);
    // The header key of the document shown ([Tipo, Numero]); empty: none.
    QVariant DocumentKey() const;
    int LineCount() const;

    void AssignNumber();
    void AssignLot();
    void CheckPrintedDocument();
    // The popups' commands.
    void OpenCustomerCard();
    void OpenCustomerActivities();
    void OpenProductCard();
    void OpenProcessCard();
    void OpenCounters();
    // "Stocks Cliente" and the lot picker of the line's Partida.
    void PickCustomerStock();
    void PickLot();
    // The long-text window on Comentario or ProcesoDescripcion.
    void EditText(dataset::Field *field);

    // Fills the exit shown (a new one) from stock items of one customer:
    // today's date, the customer, and a line per item in their order
    // (10000 apart) taking its whole stock, each through the line rules.
    // Items of several customers are refused and nothing is written.
    void CreateExit(const QList<TMFSExitRow> &rows);

    Currency SumaUnidades() const;
    Currency SumaCantidad() const;

private:
    friend class TMFSEntradasSalidasDocument;

    template<class T> T *lazy(T *&member, const char *table);
    void installHeaderEvents();
    void installHeaderRules();
    void installLineEvents();
    void installLineRules();
    void headerDefaults();
    void numberChanged();
    void customerValidate();
    void customerChanged();
    void shipToChanged();
    void processLookUp(bool copyName);
    void productLookUp(bool copyName);
    void lineBeforePost();
    void addToSums(Currency unidades, Currency cantidad);
    void applyPick(const TMFSPickedLot &picked, bool withProduct);
    std::function<void()> takePendingPeriod();

    TfwConnection *m_connection = nullptr;
    TMFSDocumentEnvironment m_env;
    int m_kind = 0;
    TdcMFSEntradasSalidasCab *m_header = nullptr;
    TdcMFSEntradasSalidasLin *m_lines = nullptr;
    TMFSEntradasSalidasDocument *m_document = nullptr;
    TfwMemoryDataSet *m_variables = nullptr;
    TdcAlmacenes *m_warehouses = nullptr;
    TdcTransportistas *m_carriers = nullptr;
    TkvGetStockPartida *m_stock = nullptr;
    TMFSPermanenciaProducto *m_storageTime = nullptr;
    TkvBuscarDatosCentro *m_centre = nullptr;
    TdcClientes *m_customers = nullptr;
    TdcClientesDirEnvio *m_shipTo = nullptr;
    TdcMFSProductos *m_products = nullptr;
    TdcProductos *m_processes = nullptr;
    TdcContadores *m_counters = nullptr;
    TdcMFSEntradasSalidasCab *m_second = nullptr;

    int m_defaultSeries = 1;
    QString m_centreWarehouse;
    QString m_defaultWarehouse;
    QString m_defaultLot;
    bool m_centreKnown = false;
    // The line being edited as it was stored.
    Currency m_prevUnidades;
    Currency m_prevCantidad;
    QString m_prevProducto;
    // A deleted line's amounts.
    Currency m_delUnidades;
    Currency m_delCantidad;
    // The storage period the last check decided on, written with the line.
    std::function<void()> m_pendingPeriod;
    bool m_checkingCustomer = false;
    bool m_lookingUpProduct = false;
    bool m_askingPrinted = false;
};

} // namespace talvo::goodsstorage
