#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <functional>

#include "framework/data/fwContext.h"
#include "framework/data/fwRuleNotes.h"
#include "platform/core/Currency.h"
#include "shell/core/Routines.h"
#include "workorders/WorkOrderCard.h"
#include "workorders/qmOT.h"

// The product lines of a workshop document (OTOrdenLin with TipoLinea 1)
// without a screen: new-line defaults, the save checks, code entry with
// barcodes, filling and pricing from the product, the loaded and pending
// quantities read from one grouped query, the loading of stock in both
// modes, the close's pending check and the refusals with loaded products.
// Loading applies to work orders (class 2) only.
namespace talvo {
class TfwConnection;
class TdcProductos;
class TdcTiposIVA;
class TdcClientes;
class TkvExisteVariante;
class TkvBuscarPorEAN;
class TkvStock;
struct TkvRegistroEmpresa;
class TkvVentasBuscarPrecioYDtos;
} // namespace talvo

namespace talvo::workorders {

class TdcOTOrdenCab;
class TdcOTOrdenLin;
class TdcOTOrdenLinProductos;

// The loaded units, quantity and rows of every product line of one work
// order, from one grouped query; FindLine reads it by locating the line.
class TkvTotalProductosCargados : public TqpOTQuery {
    Q_OBJECT
public:
    // Without a connection it reads on one of its own in read mode.
    TkvTotalProductosCargados(QObject *owner, TfwConnection *connection, const TfwContext &context);
    // An empty number closes the query; otherwise it is run for the order.
    void Open(int empresa, const QString &numero);
    // The line's sums (zeros and false when it has no loaded rows).
    bool FindLine(int linea);
    // The order read (empty: closed).
    QString Numero() const { return m_numero; }

    Currency UnidadesCargadas;
    Currency CantidadCargada;
    int Lineas = 0;

private:
    QString m_numero;
};

// Rewrites the loaded rows of one line unchanged (Comentario = Comentario),
// so the database's movements follow the line's new values.
class TkvActualizarProductosCargados : public QObject {
    Q_OBJECT
public:
    TkvActualizarProductosCargados(QObject *owner, TfwConnection &connection);
    // Nothing for an empty number.
    void Execute(int empresa, const QString &numero, int linea);

private:
    TfwQuery *m_command = nullptr;
};

// What the product lines read of the company's settings.
struct TOTProductSettings {
    QString TipoIVA;
    TBarcodeReading Barcodes;
    static TOTProductSettings Of(const TkvRegistroEmpresa &company);
};

class TpcOT002Base;

// The product lines' rules; the card drives them through its interface.
class TOTProductLines : public QObject, public IWorkOrderProductLines {
    Q_OBJECT
public:
    // `header` and `lines` are the caller's; the rules are installed on the
    // lines' fields and events, which follow the header and are numbered
    // and checked here.
    TOTProductLines(QObject *owner, TdcOTOrdenCab *header, TdcOTOrdenLin *lines, TfwConnection &connection,
        const TfwContext &context, const TOTProductSettings &settings);
    // On the card's product lines: its document selects and numbers them,
    // re-posts the header and runs the checks, defaults and amounts given
    // to it here.
    TOTProductLines(QObject *owner, TpcOT002Base &card, const TOTProductSettings &settings);
    ~TOTProductLines() override;

    TdcOTOrdenCab *Header() const { return m_header; }
    TdcOTOrdenLin *Lines() const { return m_lines; }
    TdcOTOrdenLinProductos *Loadings() const { return m_loadings; }
    TkvTotalProductosCargados *Totals() const { return m_totals; }
    TkvStock *Stock() const { return m_stock; }

    // Puts warnings and questions to the user; false stops. Without one
    // warnings pass and a question stops (the cautious reading).
    std::function<bool(const TfwRuleNotes &)> Resolver;
    // The associated-product offer (AskAddAssociatedProduct's answer: 0 the
    // saved line's units, 1 one unit, 2 no); without one nothing is added.
    std::function<int(const QString &product)> AskAssociated;
    // Grid moves the window makes: the focus to Cantidad after a barcode,
    // the first column after a weight barcode; whether the grid has the
    // focus; its enabling while lines are gone through.
    std::function<void()> FocusQuantity;
    std::function<void()> FirstColumn;
    std::function<bool()> GridFocused;
    // Re-posts the header before every line change (the card's document
    // does it on the card; tests of the lines alone may turn it off).
    bool RepostsHeader = true;

    // Selects the product lines of the header's document (totals first).
    void SelectLines();
    // Re-reads the loaded totals (class 2 only; otherwise the query closes).
    void RefreshTotals();
    bool IsWorkOrder() const;

    // The checks of a line about to be saved, as refusals.
    TfwRuleNotes CheckLine();
    // A typed or scanned code (the set-text rule of Codigo).
    void EnterCode(const QString &text);
    // Fills the line from its product, sets its VAT type and prices it.
    void ApplyProduct();
    void PriceLine();
    // Loads what each line is to load, one line at a time: the loading and
    // the line's update in one transaction; a refusal leaves that line as it
    // was and stops the load.
    void LoadPending(TWorkOrderLoadMode mode) override;
    // Before a close: stops on an over-loaded line; asks to load what is
    // pending (No by default: the close stops silently).
    void CheckPendingToLoad() override;
    // Before the header is deleted: stops on a line with loaded rows.
    void CheckNoLoadedProducts() override;
    // Every line's customer to invoice becomes the header's FraCliente.
    void SyncCustomerToInvoice() override;
    void SavePendingEdits() override;
    bool HasGridFocus() const override;
    // A line numbered between the current one and the one before it.
    void InsertLine() override;
    // The windows of the current line's product (by class name).
    void OpenProductCard() override;
    void OpenProductExplorer() override;
    void OpenProductExtract() override;
    void MultiReferenceSearch() override;
    void OpenProductStocks() override;
    void OpenProductHistory() override;
    // The product find (the button of Codigo): a product code, or an
    // article of the supplier base tariffs (code, description, price, VAT
    // type, cost, discounts 1 and 2) for a line without code.
    void FindProduct();
    void ApplyFoundProduct(const QString &keyKind, const QVariant &key);
    // The loaded-products window of the current line (work orders only),
    // shown by `show`; the totals and lines read again afterwards.
    void ShowLoadedProducts();
    std::function<void()> LoadedProductsWindow;
    // The purchase-order dialog for the current line (its answer: the
    // order's number, empty when none was made).
    std::function<QString()> PurchaseOrderDialog;
    // The grid moves to the next column (after a product was found).
    std::function<void()> NextColumn;
    // The purchase order of the current line: opened when it has one, else
    // created for its pending units by PurchaseOrderDialog.
    void OpenPurchaseOrder();
    static const QString NoPurchaseText;
    static const QString LoadClassText;

    static const QString LoadedDeleteText;
    static const QString LoadedCodeText;
    static const QString LoadedHeaderDeleteText;
    static const QString OverLoadedText;
    static const QString PendingQuestionText;
    static const QString NoBarcodeText;
    static const QString VariantMissingText;
    static const QString VariantUnknownText;
    static const QString TaskMissingText;

private:
    class TLinesReadAgain;
    void build();
    void install();
    void beforeInsert();
    void newLine();
    void beforePost();
    void afterPost();
    void afterInsert();
    void beforeDelete();
    void calcFields();
    void quantityChanged();
    void vatTypeChanged();
    void validateCode();
    void validateTask();
    void taskChanged();
    void applyBarcode(
        const QString &product, const QString &unit, const QString &a1, const QString &a2, const QString &a3);
    void applyWeight(const TTypedCode &typed);
    void repostHeader();
    bool loadLine(TWorkOrderLoadMode mode);
    Currency toLoad(TWorkOrderLoadMode mode) const;
    void ensureTotals();
    bool hasLoadedRows();
    bool resolve(const TfwRuleNotes &notes) const;
    TkvExisteVariante *variants();
    TkvBuscarPorEAN *barcodes();

    TdcOTOrdenCab *m_header;
    TdcOTOrdenLin *m_lines;
    TfwConnection &m_connection;
    TfwContext m_context;
    TOTProductSettings m_settings;
    bool m_inDocument = false;
    TdcOTOrdenLin *m_taskLines = nullptr;
    TdcProductos *m_products = nullptr;
    TdcTiposIVA *m_vatTypes = nullptr;
    TdcClientes *m_customers = nullptr;
    TkvVentasBuscarPrecioYDtos *m_prices = nullptr;
    TdcOTOrdenLinProductos *m_loadings = nullptr;
    TkvStock *m_stock = nullptr;
    TkvTotalProductosCargados *m_totals = nullptr;
    TkvActualizarProductosCargados *m_touch = nullptr;
    TkvExisteVariante *m_variants = nullptr;
    TkvBuscarPorEAN *m_barcodes = nullptr;

    int m_nextLine = 0;
    QString m_associated;
    Currency m_associatedUnits;
    int m_associatedTask = 0;
    bool m_inLineEvent = false;
    bool m_applyingProduct = false;
    bool m_enteringCode = false;
};

} // namespace talvo::workorders
