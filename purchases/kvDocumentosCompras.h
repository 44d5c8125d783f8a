#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>

#include "documents/DocumentCard.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwDocument.h"
#include "framework/forms/core/fwDocumentStateChange.h"
#include "masterdata/CounterCodes.h"
#include "platform/core/Currency.h"
#include "purchases/PurchaseMenuItem.h"

// The editing controller of purchase quotes and orders: every rule that runs
// while a user edits one, on its header and lines. It owns the document as
// one of the base (TPurchaseQuoteOrderDocument: numbering, the header stored
// alone and re-posted before its line changes, line numbers, the delete
// cascade), whose line rules answer notes, and makes its state changes
// (TPurchaseDocumentStateChange) as process units. The quote and order
// cards own it and meet it through documents::IdcDocumentCard, so it runs
// without a screen.
namespace talvo {
class TdcContadores;
class TdcMonedas;
class TdcProductos;
class TdcProductosStocks;
class TdcProductosUnidadesMed;
class TdcProveedores;
class TdcProyectos;
class TdcTiposIRPF;
class TdcTiposIVA;
class TdcVendedores;
class TfwConnection;
class TfwMemoryDataSet;
class TkvBuscarDatosCentro;
class TkvBuscarPorEAN;
class TkvExisteVariante;
class TkvTienePedidosPendientes;
class TspGetCotizacionMoneda;
struct TkvRegistroEmpresa;
namespace dataset {
class DataSet;
class DataSource;
class Field;
} // namespace dataset
} // namespace talvo

namespace talvo::purchases {

class TComunDocumentosCompras;
class TPurchaseStoredTotals;
class TdcDocumentosComprasCab;
class TdcDocumentosComprasLin;
struct TTarifaCompra;

// The company settings and user values the controller reads.
struct TPurchaseDocumentEnvironment {
    int Company = 1;
    QString CentroUsuario = {};
    bool PermisoCambioCentro = false;
    QString AlmacenCentral = {};
    QString GrupoContableNego = {};
    QString GrupoContableProd = {};
    QString TipoIVA = {};
    int SerieIVAExento = 0;
    bool IntrastatCompras = false;
    QString FmtMoneda = {};
    int Decimales = 2;
    bool ComprasAvisarPedidosDuplicados = true;
    QString TPVCharLectorOptico = {};
    QString EANPesoDigitosPrefijo = {};
    int EANPesoCodigoLong = 0;
    int EANPesoPesoLong = 0;
    int EANPesoPesoPosDecimales = 0;

    // The company and its settings the window gives, with the logged-in
    // user's centre and right.
    static TPurchaseDocumentEnvironment OfSession(int company, const TkvRegistroEmpresa &settings);
};

// The guards: each is set while its rule runs and silences the rules that
// would otherwise run again inside it. Plain flags, cleared on every exit.
enum class TPurchaseGuard : int {
    CambioProveedor, // ApplySupplier
    ConfirmandoProveedor,
    PosteandoCabecera, // the header posted after a supplier change
    RecorriendoLineas, // ReapplyHeaderToLines
    CambioPropio, // the controller changes the header (state, comment)
    FechaEntrega, // CopyDeliveryDateToLines
    AsignandoNumero,
    AplicandoProducto,
    ComprobandoUnidad,
    RellenandoCodigoBarras,
    Cantidad,
    Recibida,
    Unidades,
    AplicandoTarifa,
    CopiandoDtoProveedor,
    CambioUnidad,
    Count
};

// The items ReapplyHeaderToLines re-applies, in this order.
enum class TPurchaseLineItem : int { VatType, SupplierTariff, SupplierDiscount, Warehouse };

class TpcEdicionDocumentosCompras;

// A quote or order as a document: DocumentosComprasCab and its lines by
// TipoDoc and Numero. The header is stored alone (at the latest when its
// first line is begun) and numbered then from the counter of its kind
// (CounterCode), unless it holds a number typed or assigned before; it is
// re-posted before every line insert, edit and delete, so that its rules
// govern the lines (a document in history refuses them); lines go 10000
// apart. Quotes and orders move no stock: no protected period. The line
// check, the defaults and the line amounts are the controller's rules.
class TPurchaseQuoteOrderDocument final : public TfwDocument {
    Q_OBJECT
public:
    TPurchaseQuoteOrderDocument(
        TpcEdicionDocumentosCompras &controller, TfwConnection &connection, const TfwContext &context);

protected:
    bool HoldHeaderRepost() const override;
    TfwRuleNotes CheckLine() override;
    void HeaderDefaults() override;
    void LineDefaults() override;
    void CalculateLine() override;

private:
    TfwNumbering numbering();

    TpcEdicionDocumentosCompras &m_controller;
};

// What the quote and order rules put to the user, asked through `ask` as
// they always were: the field confirmation (OK and Cancel) of a question
// whose options are FieldQuestionOptions, a Yes and No box otherwise, No the
// default.
bool AskPurchaseDocumentNotes(const TfwRuleNotes &notes, const TfwAsk &ask);
const QStringList &FieldQuestionOptions();

class TPurchaseGuardScope final {
public:
    TPurchaseGuardScope(TpcEdicionDocumentosCompras &controller, TPurchaseGuard guard);
    ~TPurchaseGuardScope();
    TPurchaseGuardScope(const TPurchaseGuardScope &) = delete;
    TPurchaseGuardScope &operator=(const TPurchaseGuardScope &) = delete;

private:
    TpcEdicionDocumentosCompras &m_controller;
    TPurchaseGuard m_guard;
};

class TpcEdicionDocumentosCompras final : public TfwProcedureComponent {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TpcEdicionDocumentosCompras)
public:
    // Without a connection the controller opens one of its own.
    TpcEdicionDocumentosCompras(
        QObject *owner, const TPurchaseDocumentEnvironment &environment, TfwConnection *connection = nullptr);
    ~TpcEdicionDocumentosCompras() override;

    TdcDocumentosComprasCab *Header = nullptr;
    TdcDocumentosComprasLin *Lines = nullptr;
    dataset::DataSource *LinesSource = nullptr;
    TdcProductosStocks *ProductStocks = nullptr;
    // SumaImportes (the running sum of the lines), ImporteIVA and TotalConIVA.
    TfwMemoryDataSet *Variables = nullptr;
    TComunDocumentosCompras *Comun = nullptr;
    documents::IdcDocumentCard *Card = nullptr;
    // The card's: every question and warning of the rules and commands
    // (Comun's too); without one the rules read cautiously.
    TfwAsk Ask;
    TfwConnection *Connection() const { return m_connection; }
    // The quote or order as a document: the card may install its Resolver
    // (the controller's asks as AskPurchaseDocumentNotes through Ask).
    TPurchaseQuoteOrderDocument *Document() const { return m_document; }

    // Made on first use.
    TdcProductos *GetProductos();
    TdcProveedores *Proveedores();
    TdcContadores *Contadores();
    TdcProductosUnidadesMed *UnidadesMedida();
    TdcTiposIVA *TiposIVA();

    // Card operations.
    void OpenDocument(const QVariant &key);
    void OpenLines(const QVariant &key);
    void ReopenLines();
    void Refresh();
    void GetDeleteConfirmation(dataset::DataSet *dataSet, QString &text);
    void ReapplyToLines(bool withTariff);
    void InsertLine();
    void PrintOrder();
    void PrintQuote();
    void CreateOrderFromQuote();
    void CreateDeliveryNote();
    void MoveToHistory();
    void RollBack();
    // The comment, changed in any state (the card asks the text).
    void ChangeComment(const QString &text);
    // "Asignar Automático" of Numero.
    void AssignNumber();
    TCounterCode CounterCode() const;
    // "Asignar Automático" of the line's lot.
    void AssignLot();
    // The product finder's codes ("|"-separated), one line each.
    void AddSelectedProducts(const QString &codes);
    // The line windows: the product finder (button of Producto), the
    // variant selector (buttons of Cantidad and Unidades) and the price
    // history ("Históricos" of PrecioCompra).
    void SelectProducts();
    void ChooseVariants();
    void ChoosePriceFromHistory();

    QList<TPurchaseMenuItem> NumeroMenu();
    QList<TPurchaseMenuItem> SupplierMenu();
    QList<TPurchaseMenuItem> ProductMenu();
    QList<TPurchaseMenuItem> PrecioCompraMenu();

    // Rules other rules and the tests call.
    void RefreshExchangeRate();
    void RecalcTotal();
    Currency SumaImportes() const;
    void LoadProduct(const QString &product, const QString &warehouse);
    void CheckProductUnit(const QString &product);
    void ApplyProductToLine();
    void ApplySupplierTariff(bool quantityOnly);
    void LineVatTypeFromProduct();
    void RecalcLineAmount();
    void ReapplyHeaderToLines(const QList<TPurchaseLineItem> &items);

    bool Guarded(TPurchaseGuard guard) const { return m_guards[int(guard)]; }
    void SetGuard(TPurchaseGuard guard, bool on) { m_guards[int(guard)] = on; }
    const TPurchaseDocumentEnvironment &Environment() const { return m_env; }
    // Who the controller works for: the environment's company.
    TfwContext Context() const { return {.Company = m_env.Company}; }

    // The centre's defaults.
    int SerieCentro = 1;
    QString AlmacenCentro;

private:
    friend class TPurchaseQuoteOrderDocument;
    friend class TPurchaseDocumentStateChange;

    void createVariables();
    // The VAT and total of the stored document into Variables.
    void refreshTaxTotals();
    void installHeaderEvents();
    void installHeaderFieldRules();
    void installLineEvents();
    void installLineEntryRules();
    void installLineQuantityRules();
    void refuseHistoryChange();
    void checkBeforeEdit(bool editing);
    void moveToTypedNumber();
    void confirmSupplierChange(int newSupplier);
    void applySupplier();
    void copyDeliveryDateToLines();
    void setEstado(int estado);
    // Runs a serving process as the document's state change; false when it
    // did not commit (a refusal before the run raises).
    bool serve(TfwProcessUnit &run);
    void barcodeText(const QString &text);
    void addWeightBarcodeLine(const QString &code);
    void fillFromBarcode();
    void pendingOrdersNotice();
    void offerAssociatedProduct();
    // The document's line check: the line's refusals and questions in
    // their order.
    TfwRuleNotes lineNotes();
    void headerDefaults();
    void lineDefaults();
    void afterLinePost();
    void lineVatTypeByRegime();
    void syncIntrastat();
    void quantityChanged();
    void unitsChanged();
    void receivedChanged();
    void packagesReceivedChanged();
    void packagesChanged();
    void unitOfMeasureChanged();
    void forgetLineState();
    template<class T> T *lazy(T *&member, const char *name);

    TPurchaseDocumentEnvironment m_env;
    TPurchaseStoredTotals *m_storedTotals = nullptr;
    TfwConnection *m_connection = nullptr;
    TPurchaseQuoteOrderDocument *m_document = nullptr;
    std::array<bool, int(TPurchaseGuard::Count)> m_guards {};
    TkvBuscarDatosCentro *m_centro = nullptr;
    TkvTienePedidosPendientes *m_pendientes = nullptr;

    // Working state.
    int m_proveedorAnterior = 0;
    QString m_productoAnterior;
    Currency m_unidadesAnterior;
    Currency m_importeAnterior;
    bool m_avisoImpreso = false;
    Currency m_minimoTarifa;
    QString m_productoAsociado;
    Currency m_unidadesAsociado;
    bool m_precioTecleado = false;
    Currency m_ultimoCoste;

    TdcProductos *m_productos = nullptr;
    TdcProveedores *m_proveedores = nullptr;
    TdcVendedores *m_vendedores = nullptr;
    TdcMonedas *m_monedas = nullptr;
    TdcTiposIVA *m_tiposIVA = nullptr;
    TdcTiposIRPF *m_tiposIRPF = nullptr;
    TdcProductosUnidadesMed *m_unidadesMed = nullptr;
    TdcContadores *m_contadores = nullptr;
    TdcProyectos *m_proyectos = nullptr;
    TdcDocumentosComprasCab *m_cabBusqueda = nullptr;
    TspGetCotizacionMoneda *m_cotizacion = nullptr;
    TkvBuscarPorEAN *m_buscarPorEAN = nullptr;
    TkvExisteVariante *m_existeVariante = nullptr;
};

// "¿Confirma el paso a Histórico?" and "¿Confirma Retroceso?": the stored
// document's state (Estado) set through the controller's header and its
// rules, in one transaction on the document's connection; the document then
// shows as stored. A failed write leaves the header as it was and raises.
class TPurchaseDocumentStateChange final : public TfwDocumentStateChange {
public:
    TPurchaseDocumentStateChange(TpcEdicionDocumentosCompras &controller, int estado);

protected:
    void Change() override;
    void ShowChanged() override;

private:
    TpcEdicionDocumentosCompras &m_controller;
    int m_estado = 0;
};

} // namespace talvo::purchases
