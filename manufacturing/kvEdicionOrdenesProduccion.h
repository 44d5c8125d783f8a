#pragma once

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <array>
#include <functional>

#include "framework/data/fwContext.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwDocument.h"
#include "framework/data/fwRuleNotes.h"
#include "manufacturing/ProductionOrderCard.h"

// The editing controller of production orders: it owns the order header as
// a document of the base (TProductionOrderDocument: the number of counter 20
// by series and date, the warehouse period lock), the header's field rules
// and data-set events, the lookups they need, and the commands that move an
// order through its states (launch, close, undo, run by TkvProcesosOP), the
// cost distribution, the batch, the kit code replacement and the popup
// menus. It meets its window through IpcProductionOrderCard and the embedded
// line windows through IpcProductionConsumption / IpcProductionOutput, and
// asks through the TfwAsk / TfwAskText the window installs, so it runs
// without a screen.
namespace talvo {

class TdcAlmacenes;
class TdcClientes;
class TdcContadores;
class TdcOrdenesProduccionCab;
class TdcOrdenesProduccionCabComponentes;
class TdcOrdenesProduccionCon;
class TdcOrdenesProduccionEnt;
class TdcProductos;
class TdcProductosConjuntos;
class TdcProductosUnidadesMed;
class TdcProyectos;
class TkvAlmacenActivo;
class TkvBuscarDatosCentro;
class TkvGetDatosConjunto;
class TkvPeriodoProtegidoAlmacen2;
class TkvProcesosOP;
struct TkvRegistroEmpresa;
namespace dataset {
class DataSet;
class Field;
} // namespace dataset
namespace sales {
class TdcDocumentosVentasCab;
} // namespace sales

// Everything the controller takes from the session, made by its window.
struct TProductionOrderEnvironment {
    int Company = 1;
    // The logged-in user's centre; its series numbers the user's new orders.
    QString CentroUsuario = {};
    // The company parameter AlmacenCentral: a new order's production warehouse.
    QString AlmacenCentral = {};
    // AccesoAreasRestingidas of the user.
    bool AccesoAreasRestingidas = false;
    // The user belongs to the administrators' group.
    bool Administrador = false;

    // The open company's, with the logged-in user's centre and rights.
    static TProductionOrderEnvironment OfSession(int company, const TkvRegistroEmpresa &settings);
};

// The re-entrancy guards of the header's rules; each is set for its rule and
// cleared on every exit.
enum class TProductionOrderGuard : int {
    CambiandoConjunto, // ApplyKitCode running
    CambiandoCantidad, // Cantidad / Unidades copying into each other
    ComprobandoConjunto, // CheckKitCode running
    CambiandoPedido, // the sales order's customer and project being copied
    SustituyendoConjunto, // ChangeKitCode: the kit rules off
    Count
};

class TpcEdicionOrdenesProduccion;

// The order header as a document: OrdenesProduccionCab by Numero, stored
// alone, numbered when first written from counter 20 of its series at its
// date (no chronology check) unless it holds a number typed or assigned
// before; the warehouse period lock protects it. Its lines are the embedded
// windows' (AddLines attaches a set so that the header is re-posted before
// each of its changes).
class TProductionOrderDocument final : public TfwDocument {
    Q_OBJECT
public:
    TProductionOrderDocument(
        TpcEdicionOrdenesProduccion &controller, TfwConnection &connection, const TfwContext &context);

    // A line set of the order joined to the header (its component linked
    // to the header's data set as master); answers its number.
    int AddLines(const TfwLineSet &set) { return AddLineSet(set); }

protected:
    TfwRuleNotes CheckPeriod(const QDate &date) override;
    void HeaderDefaults() override;
    std::function<void()> HeaderFollowUp(TfwWriteKind kind) override;

private:
    TfwNumbering numbering();

    TpcEdicionOrdenesProduccion &m_controller;
};

class TProductionOrderGuardScope final {
public:
    TProductionOrderGuardScope(TpcEdicionOrdenesProduccion &controller, TProductionOrderGuard guard);
    ~TProductionOrderGuardScope();
    TProductionOrderGuardScope(const TProductionOrderGuardScope &) = delete;
    TProductionOrderGuardScope &operator=(const TProductionOrderGuardScope &) = delete;

private:
    TpcEdicionOrdenesProduccion &m_controller;
    TProductionOrderGuard m_guard;
};

// The periods of a product's shelf life (VidaUtilPeriodo).
enum TShelfLifePeriod : int { slMeses = 0, slAnyos = 1, slSemanas = 2, slDias = 3 };

// `date` plus `value` periods of `period` (months, years, weeks of 7 days,
// days); another period gives no date.
QDate AddShelfLife(const QDate &date, int value, int period);
// The batch "Dia Juliano Anual" of a date: the year's last two digits and
// the day of the year, at least three digits ("24036" for 5-2-2024).
QString JulianLot(const QDate &date);

class TpcEdicionOrdenesProduccion final : public TfwProcedureComponent {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TpcEdicionOrdenesProduccion)
public:
    TpcEdicionOrdenesProduccion(
        QObject *owner, TfwConnection *connection, const TProductionOrderEnvironment &environment);
    ~TpcEdicionOrdenesProduccion() override;

    // The texts the card and the tests compare.
    static const QString AccesoRestringidoText;
    static const QString OPLanzadaText;
    static const QString OPCerradaText;
    static const QString SinPermisoText;

    // The order header: the card's main data set.
    TdcOrdenesProduccionCab *Cab = nullptr;
    // The order's copy of its kit definition.
    TdcOrdenesProduccionCabComponentes *Componentes = nullptr;
    // Followed for the card's layout (read-only there): the kit product of
    // CodConjunto, its kit definition, the origin sales order header, the
    // customer and the project.
    TdcProductos *Productos = nullptr;
    TdcProductosConjuntos *ProductosConjuntos = nullptr;
    sales::TdcDocumentosVentasCab *DocumentosVentasCab = nullptr;
    TdcClientes *Clientes = nullptr;
    TdcProyectos *Proyectos = nullptr;
    TdcAlmacenes *Almacenes = nullptr;
    TkvAlmacenActivo *AlmacenActivo = nullptr;
    TkvPeriodoProtegidoAlmacen2 *PeriodoProtegido = nullptr;
    TkvGetDatosConjunto *DatosConjunto = nullptr;
    TkvBuscarDatosCentro *BuscarDatosCentro = nullptr;

    // The window that owns the controller; without one the steps on the
    // card and its embedded windows are skipped.
    IpcProductionOrderCard *Card = nullptr;
    // Every question, option dialog and warning box; without one warnings
    // pass and questions are answered No.
    TfwAsk Ask;
    // The input box of "Modificar Código"; without one nothing is changed.
    TfwAskText AskText;

    TProductionOrderDocument *Document() const { return m_document; }

    // Made on first use.
    TdcOrdenesProduccionCab *CabBusqueda();
    TdcOrdenesProduccionEnt *Ent();
    TdcOrdenesProduccionCon *Con();
    TdcProductosUnidadesMed *ProductosUnidadesMed();
    TdcContadores *Contadores();
    TkvProcesosOP *Procesos();

    const TProductionOrderEnvironment &Environment() const { return m_env; }
    // Who the controller works for: the environment's company.
    TfwContext Context() const { return {.Company = m_env.Company}; }
    TfwConnection *Connection() const { return m_connection; }
    bool Guarded(TProductionOrderGuard guard) const { return m_guards[int(guard)]; }
    void SetGuard(TProductionOrderGuard guard, bool on) { m_guards[int(guard)] = on; }

    // The series of the user's centre (1 without a centre).
    int SerieCentro = 1;

    // Life cycle. The key is the order number or a list whose first value
    // is; an unknown number leaves the header empty.
    void LoadOrder(const QVariant &key);
    void ReloadOrder();
    // 0 first, 1 prior, 2 next, 3 last by number; none: the warning sound.
    void NavigateOrder(int direction);
    // The card's confirmation of deleting the header: an order not planned
    // is refused (message bar and sound, silent stop); otherwise `text`
    // becomes "¿Borrar la Cabecera?".
    void GetDeleteConfirmation(dataset::DataSet *dataSet, QString &text);

    // State commands.
    void Launch();
    void Close();
    void UndoLaunchOrClose();
    // The production cost of the consumption spread over the output lines.
    void DistributeCost();

    // "Componentes": the order's copy of the kit (copied from the kit first
    // on a planned order without one), TkvPR550DC.
    void ShowComponents();
    void CopyKitComponents();
    // True when the order has component rows (then selected in order).
    bool HasComponents();

    // "Asignar Automático": the next number of counter 20 for the new
    // order's series and date.
    void AssignNumber();
    // The Lote field's button, and the batch assignment itself.
    void LoteButton();
    void AssignLot();
    // "Modificar Código": the kit code of the order and its output lines
    // replaced in one transaction.
    void ChangeKitCode();
    // The Fecha field's button: the production planning calendar.
    void PickDateFromCalendar();
    // The Documento field's button and "Ver Documento": the sales order card.
    void ShowSalesOrder();

    // Preparation mode (the shop-floor windows): no new orders, no edits of
    // closed ones; handed to every embedded consumption window.
    void SetPreparationMode(bool value);
    bool PreparationMode() const { return m_preparationMode; }
    // "Stocks" of the first embedded consumption window.
    void ShowConsumptionStocks();

    // Header rules, also called by the card and the component editing.
    void LockHeaderFields(bool lock);
    void CheckKitCode(const QString &code);
    void ApplyKitCode();
    void RecalcImporte();
    // Refuses a change (or, `deleting`, a delete) of an order linked to a
    // sales order.
    void CheckNotLinkedToOrder(bool deleting);
    // Refuses (message bar, silent stop) a launched resp. closed order.
    void CheckNotLaunched();
    void CheckNotClosed();
    // True when no output or consumption line of the order is dated before
    // `date`.
    bool NoLinesDatedBefore(const QDate &date);

    // The popup menus of Numero, CodConjunto (also the card's "Conjunto"
    // menu) and Documento, in their order.
    QList<TProductionMenuItem> NumeroMenu();
    QList<TProductionMenuItem> CodConjuntoMenu();
    QList<TProductionMenuItem> DocumentoMenu();

private:
    friend class TProductionOrderDocument;

    template<class T> T *lazy(T *&member, const char *name);
    void installHeaderEvents();
    void installHeaderFieldRules();
    void headerDefaults();
    void beforeEdit();
    void beforePost();
    void afterPost();
    void followKitProduct();
    void followSalesOrder();
    void moveToTypedNumber();
    void validateDate();
    void dateChanged();
    void quantityChanged();
    void unitsChanged();
    // After a launched order's Unidades changed and its header was written:
    // line 100000 and the consumption follow, in the header write's
    // transaction.
    void applyLaunchedUnits();
    void checkPeriod(const QDate &date);
    // The undo of a close or of a launch, without the question and the reload.
    void undoState(bool closed);
    IpcProductionConsumption *consumptionWindow() const;
    IpcProductionOutput *outputWindow() const;
    void refreshEmbeddedLines();
    int askOption(const QString &caption, const QString &text, const QStringList &options, int preselected);

    TfwConnection *m_connection = nullptr;
    TProductionOrderEnvironment m_env;
    TProductionOrderDocument *m_document = nullptr;
    std::array<bool, int(TProductionOrderGuard::Count)> m_guards {};
    int m_serieCentroValidada = 1; // the series of the centre last validated
    bool m_centroUsuarioConocido = false; // the user's centre is a row of Centros
    QString m_cerradaConfirmada; // the last closed order whose edit was confirmed
    QDate m_fechaAnterior; // Fecha when the edit began, and after each change
    bool m_preparationMode = false;
    bool m_unidadesPendientes = false; // a launched order's Unidades changed

    TdcOrdenesProduccionCab *m_cabBusqueda = nullptr;
    TdcOrdenesProduccionEnt *m_ent = nullptr;
    TdcOrdenesProduccionCon *m_con = nullptr;
    TdcProductosUnidadesMed *m_productosUnidadesMed = nullptr;
    TdcContadores *m_contadores = nullptr;
    TkvProcesosOP *m_procesos = nullptr;
};

} // namespace talvo
