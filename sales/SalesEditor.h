#pragma once

#include <QString>
#include <QVariant>
#include <QList>
#include <array>
#include <functional>
#include <memory>

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwDocument.h"
#include "documents/DocumentCard.h"
#include "framework/forms/core/fwDocumentStateChange.h"
#include "sales/SalesFillers.h"
#include "shell/core/CompanyParameters.h"
#include "sales/cCreditoDisponibleCliente.h"
#include "sales/kvVentasBuscar.h"

// The one rule set of the sales document editors: quotes and orders
// (TpcEdicionDocumentosVentas) and delivery notes (TpcEdicionAlbaranesVentas)
// run the same field rules on the columns their headers and lines share;
// each editor says what its kind of document does differently through the
// hooks below. Each editor owns its document as a document of the base
// (TSalesDocument: the lines following the header, numbering, the header
// re-posted before its lines change, the delete cascade). The editors meet
// their card through documents::IdcDocumentCard, so they run without a screen.
namespace talvo {
class TdcClientes;
class TdcClientesDirEnvio;
class TdcContadores;
class TdcMonedas;
class TdcProductos;
class TdcProductosStocks;
class TdcProductosUnidadesMed;
class TdcTiposIRPF;
class TdcTiposIVA;
class TdcVendedores;
class TfwMemoryDataSet;
class TTotalesFra;
class TfwCalculoMultiplesCristal;
class TkvBuscarDatosCentro;
class TkvBuscarPorEAN;
class TkvExisteVariante;
class TkvGetFechaUltimaVentaProductoCliente;
class TkvStock;
class TspGetCotizacionMoneda;
struct TkvRegistroEmpresa;
struct UserSessionRights;
namespace dataset {
class DataSource;
class Field;
} // namespace dataset
} // namespace talvo

namespace talvo::sales {

class TdcSalesHeader;
class TdcSalesLine;
class TdcSalesKitComponent;
class TdcProyectosVentas;

// The company settings the controller reads.
struct TSalesDocumentSettings {
    TSalesFillSettings Fill;
    TSalesLookupSettings Lookup;
    TCreditCheckSettings Credit;
    QString AlmacenCentral;
    QString GrupoContableNego;
    QString TipoIVA;
    bool IntrastatVentas = DefaultCompanyRecord().IntrastatVentas;
    int Decimales = 2; // the company's currency decimals
    QString FmtMoneda, FmtPrecioCoste, FmtMargen;
    bool PedidosVentasAutoRellenarCantEnviar
        = DefaultCompanyRecord().PedidosVentasAutoRellenarCantEnviar; // quantities to deliver follow the ordered ones
    int TipoCalculoMArgen = DefaultCompanyRecord().TipoCalculoMArgen; // 1 margin on cost, 2 on the sale price
    // Line posting and numbering.
    QString GrupoContableProd;
    bool AvisaMargenMinimo = DefaultCompanyRecord().AvisaMargenMinimo;
    bool PermiteVentaACosteZero = DefaultCompanyRecord().PermiteVentaACosteZero;
    bool PermiteMargenMinimo = DefaultCompanyRecord().PermiteMargenMinimo;
    Currency MargenMinimo;
    // The installation's switch: offer a product's alternative after its line.
    bool VentasOfrecerProductoAlternativo = false;
    // Line entry: the barcode reader's lead character and the weight codes.
    QString TPVCharLectorOptico;
    QString EANPesoDigitosPrefijo;
    int EANPesoCodigoLong = DefaultCompanyRecord().EANPesoCodigoLong;
    int EANPesoPesoLong = DefaultCompanyRecord().EANPesoPesoLong;
    int EANPesoPesoPosDecimales = DefaultCompanyRecord().EANPesoPesoPosDecimales;
    // Totals and credit.
    bool AvisaLimiteCredito = DefaultCompanyRecord().AvisaLimiteCredito; // the credit check runs

    static TSalesDocumentSettings Of(const TkvRegistroEmpresa &company, const UserSessionRights &rights);
};

// The user's rights that close fields to typing.
struct TSalesDocumentRights {
    bool PermisoCambioCentro = false;
    bool AccesoAreasRestingidas = false;
    bool PermisoCambiarPrecios = false;
    // A delivery note's roll-back and change of series: the restricted-area
    // right.
    bool PermisoRetroceder = false;
    bool PermisoCambiarSerie = false;

    static TSalesDocumentRights Of(const UserSessionRights &rights);
};

// Everything the controller takes from the session, made by the card.
struct TSalesDocumentEnvironment {
    int Company = 1;
    QString CentroUsuario;
    TSalesDocumentSettings Settings;
    TSalesDocumentRights Rights;

    // The logged-in user's centre and rights working for `company`, whose
    // settings are `settings`.
    static TSalesDocumentEnvironment OfSession(int company, const TkvRegistroEmpresa &settings);
};

// The guard states: each is set while its work runs and silences the
// handlers that would otherwise run again inside it.
enum class TSalesGuard : int {
    PermitirCambioHistorico,
    ComprobandoCliente,
    RellenandoCliente,
    PosteandoCliente,
    AnadiendoLineaEscaneada,
    RecalculandoPrecio,
    AplicandoProducto,
    ValidandoProducto,
    CambiandoCantidad,
    CambiandoUnidades,
    CambiandoCantAEnviar,
    CambiandoUnidadesAEnviar,
    AplicandoDimensiones,
    AnulandoDtoCantidad,
    CopiandoDtoCliente,
    CalculandoImportes,
    AplicandoMargen,
    AplicandoALineas,
    PropagandoFechaEntrega,
    AsignandoNumero, // the number is being written by AssignNumber: no navigation
    Count
};

// The bulk update codes of ReapplyToLines.
enum class TSalesLineAction : int {
    VAT = 1, // VAT type again from the header's regime
    Price = 2, // price and discounts from the price search
    CustomerDiscount = 3, // the header's DtoCliente
    Commission = 4,
    Cost = 5,
    Warehouse = 6, // the header's Almacen
};

// An item of a field's popup menu; the card builds the menu from the list.
struct TSalesMenuItem {
    QString Caption; // "-": a separator
    bool Default = false;
    bool Enabled = true;
    QString Shortcut = {}; // e.g. "F3", "Ctrl+T"; empty: none
    std::function<void()> Action;
};

class TpcSalesEditor;

// What the sales rules put to the user through the document's Resolver,
// asked through `ask` as they always were: a question whose options are
// SalesFieldQuestionOptions is the field confirmation (OK the default), any
// other a Yes and No warning box with No the default; warnings pass. The
// editor installs it on its document with its own ask; a card may put
// another in its place.
bool AskSalesDocumentNotes(const TfwRuleNotes &notes, const TfwAsk &ask);
const QStringList &SalesFieldQuestionOptions();

// A sales document as a document of the base: the kind's header and lines by
// its key (TipoDoc and Numero, or Numero), lines 10000 apart. The header is
// stored alone (at the latest when its first line is begun) and numbered
// then from the kind's counter and series, unless it holds a number typed or
// assigned before; it is re-posted before every line insert, edit and
// delete, so that its rules govern the lines (a history document refuses
// them). The line rules are the editor's; the protected period is the
// kind's (a delivery note's warehouse lock).
class TSalesDocument final : public TfwDocument {
    Q_OBJECT
public:
    TSalesDocument(TpcSalesEditor &editor, TfwConnection &connection, const TfwContext &context);

protected:
    bool HoldHeaderRepost() const override;
    TfwRuleNotes CheckPeriod(const QDate &date) override;
    TfwRuleNotes CheckLine() override;
    void HeaderDefaults() override;
    void LineDefaults() override;

private:
    TfwNumbering numbering();

    TpcSalesEditor &m_editor;
};

// The stored document set to a state (a quote or order to history and back,
// a printed note back to editing) through the editor's header, whose post
// checks what any post checks, in one transaction on the document's own
// connection; the state locks let the editor's own change through.
class TSalesDocumentStateSet final : public TfwDocumentStateChange {
public:
    TSalesDocumentStateSet(TpcSalesEditor &editor, int estado);

protected:
    void Change() override;

private:
    TpcSalesEditor &m_editor;
    int m_estado = 0;
};

// Sets a guard for its scope and puts back what was there on every exit.
class TSalesGuardScope final {
public:
    TSalesGuardScope(TpcSalesEditor &controller, TSalesGuard guard);
    ~TSalesGuardScope();
    TSalesGuardScope(const TSalesGuardScope &) = delete;
    TSalesGuardScope &operator=(const TSalesGuardScope &) = delete;

private:
    TpcSalesEditor &m_controller;
    TSalesGuard m_guard;
    bool m_previous;
};

// The quantities a quote or order line keeps to deliver; a delivery note
// line has none (all null).
struct TSalesQuantitiesToDeliver {
    TfwBCDField *Cantidad = nullptr; // CantAEnviar
    TfwBCDField *Unidades = nullptr; // UnidadesAEnviar
    TfwFloatField *Envases = nullptr; // EnvasesAEnviar
    explicit operator bool() const { return Cantidad != nullptr; }
};

class TpcSalesEditor : public TfwProcedureComponent {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TpcSalesEditor)
public:
    ~TpcSalesEditor() override;

    // Members made with the editor (the header and lines by the kind's own
    // editor, which also keeps them under their own types).
    TdcSalesHeader *Cab = nullptr;
    TdcSalesLine *Lin = nullptr;
    TdcClientes *Clientes = nullptr;
    TdcProductosStocks *ProductosStocks = nullptr;
    dataset::DataSource *LinSource = nullptr;
    TTotalesFra *TotalesFra = nullptr;
    TcCreditoDisponibleCliente *CreditoDisponible = nullptr;
    TkvStock *Stock = nullptr;
    TkvBuscarDatosCentro *BuscarDatosCentro = nullptr;
    TfwMemoryDataSet *Variables = nullptr;
    documents::IdcDocumentCard *Card = nullptr;

    // Members made when a rule first needs them.
    TdcClientesDirEnvio *ClientesDirEnvio();
    TdcVendedores *Vendedores();
    TdcMonedas *Monedas();
    TdcTiposIVA *TiposIVA();
    TdcTiposIRPF *TiposIRPF();
    TdcProyectosVentas *Proyectos();
    TdcProductos *Productos();
    TdcProductosUnidadesMed *ProductosUnidadesMed();
    TdcContadores *Contadores();
    TspGetCotizacionMoneda *CotizacionMoneda();
    TkvVentasBuscarPrecioYDtos *BuscarPrecioYDtos();
    TkvVentasBuscarComision *BuscarComision();
    TkvBuscarNIFDuplicado *BuscarNIFDuplicado();
    TkvBuscarPorEAN *BuscarPorEAN();
    TkvExisteVariante *ExisteVariante();
    TkvGetFechaUltimaVentaProductoCliente *FechaUltimaVenta();
    TfwCalculoMultiplesCristal *CalculoCristal();
    // Whether a member made on first use exists yet (by its name).
    bool HasMember(const QString &name) const;

    // Values kept while the editor lives.
    QString CentroUsuario;
    int SerieCentro = 1;
    QString AlmacenCentro;
    QString UltimoNumero;
    int UltimaSerie = 0;
    int ClienteAnterior = 0;
    QVariant FechaAnterior;
    QString ProductoAnterior;

    bool Guarded(TSalesGuard guard) const { return m_guards[int(guard)]; }
    void SetGuard(TSalesGuard guard, bool on) { m_guards[int(guard)] = on; }
    // Set once the kit components failed to open; never cleared.
    bool ComponentesNoDisponibles = false;

    const TSalesDocumentEnvironment &Environment() const { return m_env; }

    // The window's call-back for what the editor puts to the user in the
    // middle of its rules (the stock check's shortage question included);
    // without one, the cautious reading: warnings pass, questions stop.
    void SetAsk(const TfwAsk &ask);
    const TfwAsk &Ask() const { return m_ask; }

    // The document as the base keeps it: the card installs its Resolver.
    TSalesDocument *Document() const { return m_document; }

    // Life cycle. The key is the header's key, optionally followed by a
    // Linea to stand the lines on.
    void OpenDocument(const QVariant &key);
    // The lines of the current header selected again.
    void ReopenLines();
    virtual void Refresh();
    // The header's key values of the current header.
    QVariantList HeaderKey() const;
    // Deletes the current header with its lines (the document's cascade, in
    // one transaction), so a header that cannot go keeps its lines; the card
    // deletes through it.
    void DeleteDocument();
    // The next number of the header's counter and series ("Asignar Automático").
    void AssignNumber();
    // "Asignar Automático" works only on a header being inserted.
    bool CanAssignNumber() const;
    // The popup menus of the header's Numero and Proyecto.
    QList<TSalesMenuItem> NumeroMenu();
    QList<TSalesMenuItem> ProyectoMenu();
    // The stored document set to `estado` (TSalesDocumentStateSet): false
    // when the user stopped it; a refusal raises, the document as stored.
    bool SetState(int estado);
    // The defaults of a new header: the central warehouse, the user's centre
    // and the business accounting group.
    virtual void NewHeaderDefaults();

    // Header rules.
    void CheckCustomerChange();
    void ApplyCustomer();
    void UpdateExchangeRate();
    void ReapplyToLines(const QList<TSalesLineAction> &actions, bool disableControls);
    void ReapplyAll(bool reprice);

    // Line product and price rules.
    // Productos on the product (the key-not-found error when it does not
    // exist) and ProductosStocks on [product, warehouse] (none when missing).
    void LoadProduct(const QString &code, const QString &warehouse);
    // The product may go on the line: it exists, it is not blocked, and the
    // unit of measure it would get exists for it.
    void ValidateProductChoice(const QString &code);
    // The line follows its product: a new product copies its data, VAT type
    // and cost; the same product re-applied keeps them and is only priced,
    // weighed and given its factors again.
    void ProductChanged();
    // Price, discounts, customer reference and promotion from the price
    // search; a price of 0 keeps the line's.
    void ApplyPriceAndDiscounts();
    void LoadLineCost();
    void CalcCommission();
    void CopyCustomerDiscount();
    // The line's amounts, unless a typed margin is being applied.
    void RecalculateLine();
    // The price of the typed Margen over the line's cost.
    void ApplyMargin();
    void SaveCustomerReference(int customer, const QString &product, const QString &reference);
    // A line linked to a production order can be neither deleted nor changed
    // in its product and quantities: EStop. Lines of other kinds have none.
    virtual void CheckProductionOrderLink(bool deleting);
    // The line has kit components (false, and ComponentesNoDisponibles set,
    // when they cannot be read).
    bool LineHasComponents();

    // Line quantity rules.
    // The line's quantity from its dimensions; `trigger` the field whose
    // change asked for it (nullptr: none).
    void ApplyDimensions(const dataset::Field *trigger);
    // The quantity whose amount equals units x the rounded price of one
    // piece of `measure` (square or linear metres).
    Currency BillingQuantity(Currency units, double measure) const;

    // Line posting and numbering.
    // The product offered after a new line was posted, with its quantities.
    QString ProductoAsociado;
    Currency CantidadAsociada;
    Currency CantAEnviarAsociada;
    // The number the next appended line takes.
    int LineaNueva = 0;
    // Appends an empty line numbered between the current line and the one
    // before it, then shows the document again on that line.
    void InsertLineHere();
    // Swaps the current line's number with its neighbour's, in one
    // transaction; the lines are shown again in their stored order.
    void MoveLineUp();
    void MoveLineDown();

    // Totals and credit.
    // The Variables row from the stored document: a line being edited counts
    // with its stored values until it is posted.
    void UpdateTotals();
    // The credit check of the header's FraCliente for a sale of `amount`
    // more, when the company asks for it; cancelling aborts silently.
    void CheckCredit(Currency amount);
    // Refreshes the card's data and comes back to the line it was on.
    void RefreshKeepLine();
    // The kit components of the current line in their window; the line
    // takes the kit's price, cost and weights when the user agrees.
    void EditKitComponents();
    // "Pegar desde Excel...": lines from a spreadsheet's cells.
    void PasteFromSpreadsheet();
    static const QString DefaultPasteColumns;
    // The customer field's menu.
    QList<TSalesMenuItem> MenuCliente();
    // "Consumo" of the customer menu, installed by the line entry rules.
    std::function<void()> CustomerConsumption;

protected:
    // `totalField` names the Variables amount of the total with VAT.
    TpcSalesEditor(QObject *owner, TfwConnection *connection, const TSalesDocumentEnvironment &environment,
        const char *totalField);
    // Run by the kind's constructor once Cab and Lin exist: the members made
    // with the editor and every shared rule.
    void build();

    // What the kinds do differently.
    // The header's key columns (the lines' key without Linea).
    virtual QStringList headerKeyFields() const = 0;
    // The document counter of the header (0: none).
    virtual int counterCode() const = 0;
    // The protected period of the kind for a document dated `date`.
    virtual TfwRuleNotes periodNotes(const QDate & /*date*/) { return {}; }
    // Refuses, with its text and a silent abort, a header that may not change.
    virtual void checkBeforeEdit(bool editing) = 0;
    // The header's own checks before a post, after its number.
    virtual void checkHeaderBeforePost() { }
    virtual void beforeHeaderDelete() { }
    // The customer's and the ship-to address's data into the header.
    virtual void fillFromCustomer() = 0;
    virtual void fillShipTo() = 0;
    // A header date changed (before FechaAnterior follows it).
    virtual void headerDateChanged(const dataset::Field & /*fecha*/) { }
    virtual TfwSmallintField *intrastatDeclarar() const = 0;
    // A second header of the kind to look a typed number up in.
    virtual TdcSalesHeader *searchHeader() = 0;
    virtual TdcSalesKitComponent *lineComponents() = 0;
    // The defaults of a new line beyond the shared ones.
    virtual void newLineDefaults() { }
    // The kit components window of the kind's lines.
    virtual QString kitComponentsWindow() const = 0;
    // The quantity whose sale limits a product sets, and the field name the
    // message gives.
    virtual TfwBCDField *saleLimitQuantity() const = 0;
    // The amount the credit check counts for the posted line.
    virtual Currency lineCreditAmount(bool inserting) const;
    // The line's own checks after the shared posting checks.
    virtual void afterLinePostingChecks(bool /*inserting*/) { }
    virtual void afterLinePost() { }
    // A line went into edit (its stored values are still the old ones).
    virtual void afterLineEdit() { }
    // Wraps every field rule installed on the header and the lines so that
    // it does nothing while SuspenderReglas is set (the typed text is then
    // stored as it is).
    void makeRulesSuspendable();
    bool m_rulesSuspended = false;
    // Quantities are stored negative (a credit quote or order).
    virtual bool creditDocument() const { return false; }
    // The VAT groups of the stored document into `totals`.
    virtual void storedTotals(TTotalesFra &totals) = 0;
    // The quote and order lines' quantities to deliver (none elsewhere).
    TSalesQuantitiesToDeliver m_toDeliver;
    bool autofill() const;

    void forgetProduct();
    void showStatus(const QString &text);
    // The line fields only a user with PermisoCambiarPrecios may type.
    QList<dataset::Field *> priceRightFields() const;
    void checkCreditOf(int cliente, Currency amount);

    TfwConnection *m_connection = nullptr;
    TSalesDocumentEnvironment m_env;
    TfwAsk m_ask;
    TdcSalesHeader *m_cabBusqueda = nullptr;
    TdcSalesKitComponent *m_linComponentes = nullptr;
    template<class T> T *lazy(T *&member, const char *name);

private:
    friend class TSalesDocument;

    void createVariables();
    void applyRights();
    void installHeaderEvents();
    void installHeaderFieldRules();
    void moveToTypedNumber();
    // A new header without a number takes one of its series: refused
    // without a series.
    void checkSeriesToNumber();
    // After the document selected the lines of the header's row.
    void linesSelected();
    void applyToLine(TSalesLineAction action);
    // The credit check of the customer chosen for the header (its FacturarA).
    void checkChosenCustomerCredit();
    void enterTaxId(const QString &text);
    void editComment();
    void lookupShipTo();

    // Line product and price rules.
    void installLineProductRules();
    void validateProductField(dataset::Field &field);
    void validateCustomerReference(const QString &reference);
    void onTaxChange();

    // Line quantity rules.
    void installLineQuantityRules();
    void installToDeliverRules();
    bool creditSign(dataset::Field &field);
    void intrastatQuantities();
    void setEnvasesQuietly(bool toDeliver, double packages = 0);
    void packagesChanged();
    void checkDimensions();
    void changeUnitOfMeasure();
    void energySurcharge();
    void chooseVariants();

    // Line posting and numbering.
    void installLineEvents();
    // After the document's own: a line linked to a production order or
    // carrying kit components, once its header may change.
    void installLineDeleteChecks();
    // The defaults of a new line the kinds share (the document numbered it).
    void newLineDefaultsShared();
    // The document's line check: the refusals as notes; the margin and
    // quantity questions put through the document's Resolver where they
    // arise (so they keep their order among the checks, a "no" stopping
    // silently); field errors and the credit question are raised and asked
    // as the fields' own rules do.
    TfwRuleNotes linePostingChecks();
    // Puts one question to the document's Resolver: EAbort unless answered yes.
    void askOrAbort(const QString &text, const QStringList &options);
    void offerAssociatedProduct();
    void offerAlternativeProduct();
    void moveLine(bool up);
    void locateLineFrom(int linea);

    const char *m_totalField;
    TSalesDocument *m_document = nullptr;
    std::array<bool, int(TSalesGuard::Count)> m_guards {};
    // What the product field's validation has just loaded ([product,
    // warehouse]), for the change of that same field to go on with instead
    // of reading it again; anything else that follows forgets it.
    QStringList m_validatedProduct;
    bool m_changingProduct = false;
    // The VAT types the document's lines have read; forgotten with the
    // document (a new one, another one opened or the same read again).
    TSalesVatTypes m_vatTypes {[this]() -> TdcTiposIVA & { return *TiposIVA(); }};
    std::unique_ptr<TTotalesFra> m_totalesFra;

    TdcClientesDirEnvio *m_clientesDirEnvio = nullptr;
    TdcVendedores *m_vendedores = nullptr;
    TdcMonedas *m_monedas = nullptr;
    TdcTiposIVA *m_tiposIVA = nullptr;
    TdcTiposIRPF *m_tiposIRPF = nullptr;
    TdcProyectosVentas *m_proyectos = nullptr;
    TdcProductos *m_productos = nullptr;
    TdcProductosUnidadesMed *m_productosUnidadesMed = nullptr;
    TdcContadores *m_contadores = nullptr;
    TspGetCotizacionMoneda *m_cotizacionMoneda = nullptr;
    TkvVentasBuscarPrecioYDtos *m_buscarPrecioYDtos = nullptr;
    TkvVentasBuscarComision *m_buscarComision = nullptr;
    TkvBuscarNIFDuplicado *m_buscarNIFDuplicado = nullptr;
    TkvBuscarPorEAN *m_buscarPorEAN = nullptr;
    TkvExisteVariante *m_existeVariante = nullptr;
    std::unique_ptr<TkvGetFechaUltimaVentaProductoCliente> m_fechaUltimaVenta;
    std::unique_ptr<TfwCalculoMultiplesCristal> m_calculoCristal;
};

} // namespace talvo::sales
