#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <array>
#include <functional>

#include "documents/DocumentCard.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwDocument.h"
#include "framework/forms/core/fwDocumentStateChange.h"
#include "platform/core/Currency.h"
#include "purchases/PurchaseMenuItem.h"
#include "purchases/PurchaseNoteSupplierFill.h"
#include "purchases/kvOCompras.h"

// The editing controller of purchase delivery notes: it owns the note as a
// document of the base (TPurchaseNoteDocument: numbering, the header and
// line write rules, the period lock, the delete cascade), carries every
// field rule, check and command of the note, makes its state changes as
// process units (TPurchaseNoteSeriesChange, the invoicing run handed over
// by documents::InvoiceNote) and
// meets its card through documents::IdcDocumentCard, so it runs without a screen.
// The rules the document runs answer notes; the card resolves them.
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
class TfwMemoryDataSet;
class TkvBuscarDatosCentro;
class TkvBuscarPorEAN;
class TkvExisteVariante;
class TkvStock;
class TspGetCotizacionMoneda;
struct TkvRegistroEmpresa;
struct UserSessionRights;
namespace dataset {
class DataSet;
class DataSource;
class Field;
} // namespace dataset
} // namespace talvo

namespace talvo::purchases {

class TdcAlbaranesComprasCab;
class TdcAlbaranesComprasLin;
class TPurchaseStoredTotals;
class TdcFacturasCompras;
class TkvHayStockPdtRecibirProveedor;

// The company settings the controller reads.
struct TPurchaseNoteSettings {
    int SerieIVAExento = 0; // the series whose notes are VAT-exempt (0: none)
    QString AlmacenCentral = {};
    QString GrupoContableNego = {};
    QString GrupoContableProd = {};
    QString TipoIVA = {}; // the company's default VAT type
    bool IntrastatCompras = false;
    QString FmtMoneda = {};
    int Decimales = 2;
    // Line entry: the barcode reader's lead character and the weight codes.
    QString TPVCharLectorOptico = {};
    QString EANPesoDigitosPrefijo = {};
    int EANPesoCodigoLong = 0;
    int EANPesoPesoLong = 0;
    int EANPesoPesoPosDecimales = 0;
    TPurchaseSettings Purchase = {};

    static TPurchaseNoteSettings Of(const TkvRegistroEmpresa &company, const TPurchaseSettings &purchase);
};

struct TPurchaseNoteRights {
    bool PermisoCambioCentro = false;
    bool AccesoAreasRestingidas = false;
};

// Everything the controller takes from the session, made by the card.
struct TPurchaseNoteEnvironment {
    int Company = 1;
    QString CentroUsuario = {};
    TPurchaseNoteSettings Settings = {};
    TPurchaseNoteRights Rights = {};

    // The company and its settings the window gives (its purchase settings
    // read on `connection`), with the logged-in user's centre and rights.
    static TPurchaseNoteEnvironment OfSession(
        TfwConnection *connection, int company, const TkvRegistroEmpresa &settings);
};

// The re-entrancy guards: each is set for its rule and cleared on every exit.
enum class TPurchaseNoteGuard : int {
    ReaplicandoLineas, // header values copied to every line: no line checks, no tariff update
    ValidandoProveedor,
    AplicandoProveedor,
    PosteandoCabecera, // the header post after a supplier change
    EjecutandoComando, // comment, line details, series change: invoiced notes may change
    AsignandoNumero,
    AplicandoProducto,
    AplicandoTarifa,
    ConvirtiendoCantidades,
    CalculandoPortes,
    ValidandoProducto,
    CambioUnidadMedida,
    ProductoDesdeCodigoBarras,
    AplicandoDtoProveedor,
    Count
};

// The operation codes of ReapplyToLines.
enum class TPurchaseLineAction : int {
    VAT = 1,
    StandardCost = 2,
    SupplierDiscount = 3,
    Warehouse = 6,
};

class TpcEdicionAlbaranesCompras;

// The note as a document: AlbaranesComprasCab and its lines by Numero. The
// header is stored alone (at the latest when its first line is begun) and
// numbered then from counter 5 of its series, unless it holds a number
// typed or assigned before; it is re-posted before every line insert, edit
// and delete, so that its rules govern the lines (an invoiced note refuses
// them; its update date and operator move); lines go 10000 apart; the
// warehouse period lock protects the note and its lines. The line check and
// the defaults are the controller's rules.
class TPurchaseNoteDocument final : public TfwDocument {
    Q_OBJECT
public:
    TPurchaseNoteDocument(TpcEdicionAlbaranesCompras &controller, TfwConnection &connection, const TfwContext &context);

protected:
    bool HoldHeaderRepost() const override;
    TfwRuleNotes CheckPeriod(const QDate &date) override;
    TfwRuleNotes CheckLine() override;
    void HeaderDefaults() override;
    void LineDefaults() override;

private:
    TfwNumbering numbering();

    TpcEdicionAlbaranesCompras &m_controller;
};

class TPurchaseNoteGuardScope final {
public:
    TPurchaseNoteGuardScope(TpcEdicionAlbaranesCompras &controller, TPurchaseNoteGuard guard);
    ~TPurchaseNoteGuardScope();
    TPurchaseNoteGuardScope(const TPurchaseNoteGuardScope &) = delete;
    TPurchaseNoteGuardScope &operator=(const TPurchaseNoteGuardScope &) = delete;

private:
    TpcEdicionAlbaranesCompras &m_controller;
    TPurchaseNoteGuard m_guard;
};

class TpcEdicionAlbaranesCompras final : public TfwProcedureComponent {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TpcEdicionAlbaranesCompras)
public:
    TpcEdicionAlbaranesCompras(QObject *owner, TfwConnection *connection, const TPurchaseNoteEnvironment &environment);
    ~TpcEdicionAlbaranesCompras() override;

    static const QString FacturadoText;
    static const QString NoBarcodeText;
    static const QString FacturadoYaText;
    static const QString SerieNoCambiadaText;

    TdcAlbaranesComprasCab *Cab = nullptr;
    TdcAlbaranesComprasLin *Lin = nullptr;
    TComunDocumentosCompras *Comun = nullptr;
    TkvStock *Stock = nullptr;
    TkvHayStockPdtRecibirProveedor *HayStockPdtRecibir = nullptr;
    TdcFacturasCompras *FacturasCompras = nullptr;
    TkvBuscarDatosCentro *BuscarDatosCentro = nullptr;
    TdcProductosStocks *ProductosStocks = nullptr;
    TfwMemoryDataSet *Variables = nullptr;
    documents::IdcDocumentCard *Card = nullptr;
    // The window's: what the note asks in the middle of a command.
    TfwAsk Ask;

    // The note as a document: the card installs its Resolver.
    TPurchaseNoteDocument *Document() const { return m_document; }

    // Made when a rule first needs them.
    TdcProveedores *Proveedores();
    TdcVendedores *Vendedores();
    TdcMonedas *Monedas();
    TdcTiposIVA *TiposIVA();
    TdcTiposIRPF *TiposIRPF();
    TdcProductos *Productos();
    TdcProductosUnidadesMed *ProductosUnidadesMed();
    TdcContadores *Contadores();
    TdcProyectos *Proyectos();
    TdcAlbaranesComprasCab *CabBusqueda();
    TspGetCotizacionMoneda *CotizacionMoneda();
    TkvExisteVariante *ExisteVariante();
    TkvBuscarPorEAN *BuscarPorEAN();

    const TPurchaseNoteEnvironment &Environment() const { return m_env; }
    // Who the controller works for: the environment's company.
    TfwContext Context() const { return {.Company = m_env.Company}; }
    bool Guarded(TPurchaseNoteGuard guard) const { return m_guards[int(guard)]; }
    void SetGuard(TPurchaseNoteGuard guard, bool on) { m_guards[int(guard)] = on; }

    // Values kept while the controller lives.
    int SerieCentro = 1;
    QString AlmacenCentro;
    int ProveedorAnterior = 0;
    QString ProductoAnterior;
    QString ProductoEnlazado; // offered on the next new line
    Currency UnidadesEnlazado;

    // Life cycle. The key is Numero, or [Numero, Linea] to stand on a line;
    // the lines follow the header (the document selects them).
    void OpenDocument(const QVariant &key);
    void Refresh();
    void ReopenLines();
    // Refuses (beep, silent abort) any delete of a note not in "Edición";
    // otherwise the text the card asks with.
    void DeleteConfirmText(dataset::DataSet *dataSet, QString &text);
    void AllowEditInvoiced();
    // "Facturar...": the note invoiced alone by the invoicing run, handed
    // over as the note's state change (documents::InvoiceNote), with the
    // supplier's number and date the card asks for; a note already invoiced
    // is refused (FacturadoYaText).
    void InvoiceDeliveryNote();
    // "Cambiar la Serie..." (TPurchaseNoteSeriesChange): false when the user
    // keeps the series or the note is no longer there to move (the card
    // informs); a change the run refuses raises.
    bool ChangeSeries();
    void InsertLine();
    void AssignNumber();
    void EditComment();

    // Header rules.
    void ConfirmSupplierChange();
    void ApplySupplier();
    void UpdateExchangeRate();
    void ReapplyToLines(const QList<TPurchaseLineAction> &actions);
    // The stored lines' amounts, VAT and total into Variables.
    void SumLineAmounts();
    Currency SumaImportes() const;

    // Line entry and pricing.
    void EnterProductText(const QString &text);
    void ValidateProduct(const QString &code, bool checkPendingOrders);
    void ApplyProduct();
    void SelectProductAndStock(const QString &code, const QString &warehouse);
    void ApplySupplierTariff(bool repricing);
    void ApplyStandardCost();
    void SetLineTipoIVA();
    void ReapplyLineTipoIVA();
    void RecalculateLine();
    bool LineHasNoProduct() const;
    void SearchProduct();
    void SelectVariants();
    void ChooseCarrierRate();
    void ChoosePriceFromHistory();
    void AssignLotNumber();

    // Popup menus of the fields.
    QList<TPurchaseMenuItem> NumeroMenu();
    QList<TPurchaseMenuItem> ProveedorMenu();
    QList<TPurchaseMenuItem> ProductoMenu();
    QList<TPurchaseMenuItem> NumeroSerieMenu();

private:
    friend class TPurchaseNoteDocument;
    friend class TPurchaseNoteSeriesChange;

    template<class T> T *lazy(T *&member, const char *name);
    void createVariables();
    // The VAT and total of the stored note into Variables.
    void refreshTaxTotals();
    void applyRights();
    void installHeaderEvents();
    void installHeaderFieldRules();
    void installLineEntryRules();
    void installLineEvents();
    void installLineCommands();
    void moveToTypedNumber();
    void checkBeforeEdit();
    // The header's series rules after its series changed from `before`.
    void applySeriesChange(int before);
    // The refusal of invoicing a note already invoiced.
    TfwRuleNotes invoicingChecks() const;
    void checkProvAlbaran();
    void applyToLine(TPurchaseLineAction action);
    void forgetLineProduct();
    bool weightBarcode(const QString &code) const;
    void addWeightLine(const QString &code);
    void offerPendingOrders(const QString &code);
    void changeUnitOfMeasure();
    void quantityChanged();
    void unitsChanged();
    void packagesChanged();
    void setIntrastatQuantities();
    // The document's line check: the line's refusals in their order, then
    // the stock entry's notes.
    TfwRuleNotes lineNotes();
    void headerDefaults();
    void lineDefaults();
    void updateFromLine();
    void offerLinkedProduct();
    void qualityHumidity();
    void qualityAcidity();
    void qualityToInvoice();
    void setSupplierDiscount();

    TfwConnection *m_connection = nullptr;
    TPurchaseNoteEnvironment m_env;
    TPurchaseNoteDocument *m_document = nullptr;
    TPurchaseStoredTotals *m_storedTotals = nullptr;
    std::array<bool, int(TPurchaseNoteGuard::Count)> m_guards {};
    QString m_releasedNumero; // the invoiced note released for editing
    Currency m_ultimoCoste; // the product's last cost before the post
    // The product a new line just checked links to, offered once it is stored.
    QString m_linkedProduct;
    Currency m_linkedUnits;
    bool m_offerPendingOrders = false; // set by the product check, run once the code is stored
    dataset::DataSource *m_linSource = nullptr;

    TdcProveedores *m_proveedores = nullptr;
    TdcVendedores *m_vendedores = nullptr;
    TdcMonedas *m_monedas = nullptr;
    TdcTiposIVA *m_tiposIVA = nullptr;
    TdcTiposIRPF *m_tiposIRPF = nullptr;
    TdcProductos *m_productos = nullptr;
    TdcProductosUnidadesMed *m_productosUnidadesMed = nullptr;
    TdcContadores *m_contadores = nullptr;
    TdcProyectos *m_proyectos = nullptr;
    TdcAlbaranesComprasCab *m_cabBusqueda = nullptr;
    TspGetCotizacionMoneda *m_cotizacionMoneda = nullptr;
    TkvExisteVariante *m_existeVariante = nullptr;
    TkvBuscarPorEAN *m_buscarPorEAN = nullptr;
};

// "Cambiar la Serie...": the note under the next number of counter 5 in
// another series, with its lines and stock movements, the old one deleted,
// in one transaction on the note's own connection; the series' rules (the
// exempt series' regime, the invoice number cleared) run through the
// controller's header, whose post checks the warehouse period (the change
// adds no check of its own). A note no longer stored is no change: undone,
// with SerieNoCambiadaText as a warning.
class TPurchaseNoteSeriesChange final : public TfwDocumentStateChange {
public:
    TPurchaseNoteSeriesChange(TpcEdicionAlbaranesCompras &controller, int serie);

    // The note's number in the new series, once changed.
    const QString &NewNumber() const { return m_numero; }

protected:
    void Change() override;
    void ShowChanged() override;

private:
    TpcEdicionAlbaranesCompras &m_controller;
    int m_serie = 0;
    QString m_numero;
};

// Copies the note `numero` with its lines as `nuevoNumero` in `serie`, on
// the caller's connection (and transaction); false when there is no such
// note. With `borrarAnterior` the old note goes, its lines with it.
bool CopyPurchaseDeliveryNote(TfwConnection *connection, int company, const QString &numero, int serie,
    bool borrarAnterior, const QString &nuevoNumero);

} // namespace talvo::purchases
