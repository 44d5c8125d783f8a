#pragma once

#include <QDate>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

#include "framework/data/fwContext.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwDocument.h"
#include "framework/data/fwRuleNotes.h"
#include "goodsstorage/MFSProductos.h"
#include "goodsstorage/kvMFStocksCliente.h"
#include "platform/core/Currency.h"

// The editing controller of production orders on stored goods: it owns the
// order header (a document stored alone, numbered from counter 32 of its
// series) and its input lines, their field rules and data-set events, the
// running totals "Variables", the lot stock check of the inputs, and the
// commands that move an order through its states (close, invoice, step
// back, the special change). It meets its window through IpcMFSOrderCard
// and asks through the TfwAsk the window installs, so it runs without a
// screen.
namespace talvo {
class TdcAlmacenes;
class TdcClientes;
class TdcContadores;
class TdcProductos;
class TfwMemoryDataSet;
class TkvBuscarDatosCentro;
namespace dataset {
class DataSet;
class Field;
} // namespace dataset
} // namespace talvo

namespace talvo::goodsstorage {

class TdcMFSOrdenesProduccionCab;
class TdcMFSOrdenesProduccionLin;
class TdcMFSOrdenesProduccionResultado;
class TdcMFSProcesos;
class TdcMFSProductos;
class TkvGetStockPartida;
class TpcEdicionMFSOrdenesProduccion;

enum TMFSOrderState : int { kOPEdicion = 0, kOPImpresa = 1, kOPCerrada = 2, kOPFacturada = 3 };
enum TMFSOrderResult : int { kOPSinClasificar = 0, kOPPrevisto = 1, kOPImprevisto = 2 };

// What the controller needs of the window that hosts it; a test hands a
// double. Questions and warnings go through the controller's Ask instead.
class IpcMFSOrderCard {
public:
    virtual ~IpcMFSOrderCard() = default;
    virtual void ShowMessageBar(const QString &text) = 0;
    // True when the focused control is an edit bound to `field`.
    virtual bool IsActiveField(const dataset::Field *field) const = 0;
    virtual void FocusField(dataset::Field *field) = 0;
    virtual void SavePendingEdits() = 0;
    // The creation wizard of a new order, modal, filling the controller's
    // header and input lines.
    virtual void RunCreationWizard() = 0;
    // The invoicing options: true on OK, with the series and date chosen
    // (`fecha` comes with today).
    virtual bool AskInvoiceOptions(int &serie, QDate &fecha) = 0;
    // A lot-stock picker shown modally: true on OK with the row picked.
    virtual bool PickStock(TMFSStockPicker::Kind kind, const TMFSPickerFilter &filter, TMFSPickedLot &picked) = 0;
};

// The order window's commands that follow the order shown, by caption:
// enabled or not for its state and the user's restricted-area right.
QMap<QString, bool> MFSOrderCommandStates(int estado, bool accesoAreasRestingidas);

// What the controller takes from the session: its window makes it.
struct TMFSOrderEnvironment {
    TfwContext Context = {};
    // The user's work centre: its series and warehouse are the defaults.
    QString CentroUsuario = {};
    // AccesoAreasRestingidas of the user: stepping back and the special change.
    bool AccesoAreasRestingidas = false;
    QString FmtCantidad = {};
    QString FmtMargen = {};
};

// The order header as a document: MFSOrdenesProduccionCab by Numero, stored
// alone, numbered when first written from counter 32 of its series at its
// date unless it holds a number; the input lines numbered 10000 apart, the
// header re-posted before each line change so that its rules (the closed
// and invoiced guard, the numbering, the result lot) govern them.
class TMFSOrderDocument final : public TfwDocument {
    Q_OBJECT
public:
    TMFSOrderDocument(TpcEdicionMFSOrdenesProduccion &controller, TfwConnection &connection, const TfwContext &context);

protected:
    void LineDefaults() override;
    TfwRuleNotes CheckLine() override;
    // The storage period the user billed at the input line's check, written
    // with the line in its transaction.
    std::function<void()> LineFollowUp(int set, TfwWriteKind kind) override;

private:
    TpcEdicionMFSOrdenesProduccion &m_controller;
};

// The internal-update switch on for a scope, off on every exit.
class TMFSInternalUpdate final {
public:
    explicit TMFSInternalUpdate(TpcEdicionMFSOrdenesProduccion &controller);
    ~TMFSInternalUpdate();
    TMFSInternalUpdate(const TMFSInternalUpdate &) = delete;
    TMFSInternalUpdate &operator=(const TMFSInternalUpdate &) = delete;

private:
    TpcEdicionMFSOrdenesProduccion &m_controller;
    bool m_was;
};

class TpcEdicionMFSOrdenesProduccion final : public TfwProcedureComponent {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TpcEdicionMFSOrdenesProduccion)
public:
    // The controller opens a connection of its own unless one is given.
    TpcEdicionMFSOrdenesProduccion(
        QObject *owner, const TMFSOrderEnvironment &environment, TfwConnection *connection = nullptr);
    ~TpcEdicionMFSOrdenesProduccion() override;

    // The texts the window and the tests compare.
    static const QString OPCerradaText; // "OP CERRADA"
    static const QString OPFacturadaText; // "OP FACTURADA"
    static const QString NoRightText; // "No tiene permiso para realizar esta acción"
    static const QString NoResultLinesText; // "No lineas en la tabla de Resultado"
    static const QString InvoicedNoteText; // the refused step back of an invoiced note
    static const QString DeleteLineText; // "¿Borrar Línea?"

    TdcMFSOrdenesProduccionCab *Cab = nullptr;
    TdcMFSOrdenesProduccionLin *Lin = nullptr;
    TdcMFSOrdenesProduccionResultado *Resultado = nullptr;
    TdcAlmacenes *Almacenes = nullptr;
    TkvGetStockPartida *StockPartida = nullptr;
    TMFSPermanenciaProducto *Permanencia = nullptr;
    TkvBuscarDatosCentro *BuscarDatosCentro = nullptr;
    // One row: SumaUnidades, SumaCantidad, SumaUnidadesResultado,
    // SumaCantidadResultado and Merma.
    TfwMemoryDataSet *Variables = nullptr;

    IpcMFSOrderCard *Card = nullptr;
    // Every question, option dialog and warning; without one warnings pass
    // and questions are answered No.
    TfwAsk Ask;

    TMFSOrderDocument *Document() const { return m_document; }
    TfwConnection *Connection() const { return m_connection; }
    const TMFSOrderEnvironment &Environment() const { return m_env; }
    const TfwContext &Context() const { return m_env.Context; }

    // Made on first use.
    TdcClientes *Clientes();
    TdcMFSProductos *MFSProductos();
    TdcProductos *Productos();
    TdcMFSProcesos *Procesos();
    TdcContadores *Contadores();
    TdcMFSOrdenesProduccionCab *CabBusqueda();

    // The defaults of new orders and lines (the user's centre's).
    QString DefaultCentre() const { return m_defaultCentre; }
    int DefaultSeries() const { return m_defaultSeries; }
    QString DefaultWarehouse() const { return m_defaultWarehouse; }

    // The totals.
    Currency SumaUnidades() const;
    Currency SumaCantidad() const;
    Currency SumaUnidadesResultado() const;
    Currency SumaCantidadResultado() const;
    Currency Merma() const;

    // Life cycle. The key is the order number or a list whose first value
    // is; a missing one selects nothing.
    void OpenOrder(const QVariant &key);
    void ReopenLines();
    void RecountTotals();
    void RecountResultTotals();
    // 0 first, 1 prior, 2 next, 3 last; none: the warning sound.
    void NavigateOrder(int direction);
    void ReloadKeepingLine();
    // A new order in the header ("Nueva Orden"): the wizard follows.
    void NewOrder();

    // Commands.
    void AssignNumber();
    void AssignResultLot();
    void CheckResult();
    void CloseOrder();
    void InvoiceOrder();
    void StepBackOrder();
    void SetSpecialEdit(bool on);
    bool SpecialEdit() const { return m_special; }
    bool InternalUpdate() const { return m_internal; }

    // The popups' and buttons' actions.
    void ShowCounters();
    void ShowCustomerCard();
    void ShowCustomerCRM();
    void ShowLineProductCard();
    void ShowDeliveryNote();
    void EditComment(dataset::Field *field);
    // The customer's stock into the current input line (line Producto
    // button, "Stocks por Cliente"); the product's lots (line Partida).
    void PickCustomerStock();
    void PickLineLot();

private:
    friend class TMFSOrderDocument;
    friend class TMFSInternalUpdate;

    template<class T> T *lazy(T *&member, const char *name);
    void createVariables();
    // After the header moved or its lines were selected again.
    void followHeader();
    void setVariable(const char *name, Currency value);
    Currency variable(const char *name) const;
    void installHeaderEvents();
    void installHeaderRules();
    void installLineEvents();
    void installLineRules();
    void headerBeforeEdit();
    void headerBeforePost();
    void assignResultLotAtPost();
    void moveToTypedNumber();
    void postPendingLines();
    void lineBeforePost();
    TfwRuleNotes checkLineStock();
    void applyPick(const TMFSPickedLot &picked, bool withProduct);
    // Edits the header under the internal-update switch, runs `change` and
    // posts; a failed post cancels the edit.
    void changeHeader(const std::function<void()> &change);
    // Runs the step, then ReloadKeepingLine, also when the step fails.
    void thenReload(const std::function<void()> &step);
    void invoice(int serie, const QDate &fecha);
    int askOption(const QString &caption, const QString &text, const QStringList &options);
    // The Estado of a sales delivery note; -1 when it does not exist.
    int deliveryNoteState(const QString &numero);

    TMFSOrderEnvironment m_env;
    TfwConnection *m_connection = nullptr;
    TMFSOrderDocument *m_document = nullptr;
    QString m_defaultCentre;
    int m_defaultSeries = 1;
    QString m_centreWarehouse;
    QString m_defaultWarehouse;
    QString m_previousProduct;
    Currency m_previousUnits;
    Currency m_previousQuantity;
    bool m_internal = false;
    bool m_special = false;
    QString m_specialNumber;
    bool m_checkingCustomer = false;
    bool m_lookingUpProduct = false;
    // The storage period the user billed for the line being stored.
    std::optional<TMFSStoragePeriod> m_pendingPeriod;

    TdcClientes *m_clientes = nullptr;
    TdcMFSProductos *m_mfsProductos = nullptr;
    TdcProductos *m_productos = nullptr;
    TdcMFSProcesos *m_procesos = nullptr;
    TdcContadores *m_contadores = nullptr;
    TdcMFSOrdenesProduccionCab *m_cabBusqueda = nullptr;
};

} // namespace talvo::goodsstorage
