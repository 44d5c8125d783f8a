#pragma once

#include "sales/SalesEditor.h"

// The editing controller of sales quotes and orders: the shared rule set of
// TpcSalesEditor on DocumentosVentasCab and DocumentosVentasLin, with what
// quotes and orders add (the history lock, delivery dates, quantities to
// deliver, line entry and the document actions of their cards).
namespace talvo::kvFacturarVentas {
class TkvDesglosarBasesDocumentosVentas;
} // namespace talvo::kvFacturarVentas

namespace talvo::sales {

class TdcDocumentosVentasCab;
class TdcDocumentosVentasLin;
class TdcDocumentosVentasLinComponentes;
struct TServedDocument;

class TpcEdicionDocumentosVentas final : public TpcSalesEditor {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TpcEdicionDocumentosVentas)
public:
    TpcEdicionDocumentosVentas(QObject *owner, TfwConnection *connection, const TSalesDocumentEnvironment &environment);
    ~TpcEdicionDocumentosVentas() override;

    static const QString HistoryLockText;

    // The shared header and lines under their own types.
    TdcDocumentosVentasCab *Cab = nullptr;
    TdcDocumentosVentasLin *Lin = nullptr;

    TdcDocumentosVentasCab *CabBusqueda();
    TdcDocumentosVentasLinComponentes *LinComponentes();

    // The text the card shows before deleting a row of `dataSet`.
    void GetDeleteConfirmation(dataset::DataSet *dataSet, QString &text);

    // Line entry: barcodes, finders and catalogues.
    // The finders are opened through the module opener with a key made of
    // "KeyKind", "Key" and (for catalogues) "Mode"; they answer either a bare
    // key (a "PK" result) or a map of "ResultKind" and "Value".
    static const QString NoBarcodeText;
    void EnterProductText(const QString &text);
    void AddScannedLine(const QString &product, const QString &code, const QString &unit, const QString &attribute1,
        const QString &attribute2, const QString &attribute3);
    void AddWeightLine(const QString &code);
    // Adds one line of quantity 1 per product code of a "|"-separated text.
    void AddProductsFromList(const QString &text);
    void FindProduct();
    void ChooseFromBaseTariff();
    void ChoosePriceFromHistory();
    void AddFromConsumption();
    void ChooseLot();
    void EditLineMemo();
    QList<TSalesMenuItem> MenuProducto();
    // The menu of Cantidad, CantAEnviar, Unidades and UnidadesAEnviar, and
    // the menu of PrecioVenta.
    QList<TSalesMenuItem> QuantityMenu();
    QList<TSalesMenuItem> PrecioVentaMenu();

    // Totals and actions.
    // The VAT groups of the stored document; made with the controller.
    kvFacturarVentas::TkvDesglosarBasesDocumentosVentas *DesglosarBases = nullptr;
    // "Convertir a Pedido...": asks, then makes an order of the quote and
    // opens it. The credit question of the quote's total is asked (and
    // cancelling it aborts) before the serving runs.
    void ConvertToOrder();
    // The quote made an order (process mode `mode`); true with its number.
    bool CreateOrderFromQuote(QString &orderNumber, int mode);
    // Serves the order into delivery notes and opens what it made; false
    // when nothing was served.
    bool ServeOrder();
    // ServeOrder, then the e-commerce state of a web order.
    void ServeOrderAndSync();
    void ECommerceOrderState(int serie, const QString &numero, int mode);
    void PrintQuote();
    void PrintOrder();
    void PassToHistory();
    void RollBack();
    // The destination order of a quote or the source quote of an order.
    void ShowLinkedDocument();
    void ShowOrderDeliveryNotes();
    // The receipt on account of an order (look-up of ReciboACuenta).
    void EditReceiptOnAccount();
    // Orders only: the line's production order, or one made for it.
    void ProductionOrderAction();
    // Orders only: a purchase order for the line.
    void CreatePurchaseOrder();
    // Orders only: the line's purchase order, or one made for it.
    void PurchaseOrderLink();

    void CheckProductionOrderLink(bool deleting) override;

protected:
    QStringList headerKeyFields() const override;
    // 7 quotes, 8 orders, 0 none.
    int counterCode() const override;
    // The history lock: a message bar text and a silent abort.
    void checkBeforeEdit(bool editing) override;
    void checkHeaderBeforePost() override;
    void beforeHeaderDelete() override;
    void fillFromCustomer() override;
    void fillShipTo() override;
    void headerDateChanged(const dataset::Field &fecha) override;
    TfwSmallintField *intrastatDeclarar() const override;
    TdcSalesHeader *searchHeader() override;
    TdcSalesKitComponent *lineComponents() override;
    void newLineDefaults() override;
    TfwBCDField *saleLimitQuantity() const override;
    QString kitComponentsWindow() const override { return QStringLiteral("TkvVE202D"); }
    Currency lineCreditAmount(bool inserting) const override;
    bool creditDocument() const override;
    void storedTotals(TTotalesFra &totals) override;

private:
    void propagateDeliveryDate();
    void installOwnRules();
    // Line entry.
    void installLineEntryRules();
    void editLine();
    void postAndAppendLine();
    void installDocumentActions();
    void setEstado(int estado);
    bool isOrder() const;
    void printDocument(const QString &className);
    void openServedDocuments(const QList<TServedDocument> &documents);
    // A serving run carried out as the document's state change
    // (TfwDocumentProcessChange): false when it did not commit, a refusal
    // before the run raised.
    bool serve(TfwProcessUnit &run);
};

} // namespace talvo::sales
