#pragma once

#include "sales/SalesEditor.h"
#include "treasury/kvCaja.h"

// The editing controller of sales delivery notes: the shared rule set of
// TpcSalesEditor on AlbaranesVentasCab and AlbaranesVentasLin, with what a
// note does of its own (numbering from counter 9, its four states, the stock
// check of every line, the point-of-sale mode and the counter sale through
// the cash desk).
namespace talvo::kvFacturarVentas {
class TkvDesglosarBasesAlbaran;
} // namespace talvo::kvFacturarVentas

namespace talvo::sales {

class TdcAlbaranesVentasCab;
class TdcAlbaranesVentasLin;
struct TPointOfSaleSettings;

// The company settings a note reads beyond the shared ones.
struct TDeliveryNoteSettings {
    int SerieTPV = 0; // the series of counter sales (0: none)
    int SerieAbonos = 0; // the series of credit notes (0: none)
    int TPVClienteContado = 0; // the counter-sale customer
    Currency TPVImporteMaxSinNIF = {}; // above 0: the most a note may reach without tax data
    QString FormaPagoContado = {};
    bool ControlarProductosFitosanitarios = false;

    static TDeliveryNoteSettings Of(const TkvRegistroEmpresa &company);
};

class TpcEdicionAlbaranesVentas final : public TpcSalesEditor {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TpcEdicionAlbaranesVentas)
public:
    TpcEdicionAlbaranesVentas(QObject *owner, TfwConnection *connection, const TSalesDocumentEnvironment &environment,
        const TDeliveryNoteSettings &settings);
    ~TpcEdicionAlbaranesVentas() override;

    static const QString FacturadoText;
    static const QString HistoricoText;
    static const QString ImpresoText;
    static const QString NoRightText;

    // The shared header and lines under their own types.
    TdcAlbaranesVentasCab *AlbaranesVentasCab = nullptr;
    TdcAlbaranesVentasLin *AlbaranesVentasLin = nullptr;
    // The products component (made on first use).
    TdcProductos *Products() { return Productos(); }
    // The product field's menu (the customer's is MenuCliente).
    QList<TSalesMenuItem> MenuProducto();

    // While set, the field rules do nothing (values written by a caller that
    // fills the note itself).
    void SetRulesSuspended(bool on) { m_rulesSuspended = on; }
    bool RulesSuspended() const { return m_rulesSuspended; }

    const TDeliveryNoteSettings &NoteSettings() const { return m_note; }

    // Point of sale.
    void SetPOSMode(bool on) { m_posMode = on; }
    bool POSMode() const { return m_posMode; }
    // The user's settings from the point of sale, when it is installed.
    void LoadPOSSettings();
    void ApplyPOSSettings(const TPointOfSaleSettings &settings);
    bool SalesmanRequired() const { return m_salesmanRequired; }
    QString CashDeskCode() const { return m_cashDesk; }
    bool QuickMode() const { return m_quickMode; }
    // The connection the till's sales are invoiced on, once the first one
    // was (see tillInvoicingConnection).
    TfwConnection *TillInvoicingConnection() const { return m_invoicingConnection; }
    bool DisplayOn() const { return m_displayOn; }
    void ShowDisplayWelcome();
    void CloseCustomerDisplay();

    // Life cycle.
    void NewHeaderDefaults() override;
    // The before-edit refusals of a note's state (also before a deletion).
    void CheckBeforeEdit() { checkBeforeEdit(false); }
    // The header's checks before a post: the salesman in point-of-sale mode
    // and the counter-sale customer of a new note without one.
    void CheckHeaderBeforePost() { checkHeaderBeforePost(); }
    // After every post of a line: the credit-note series warning and the
    // customer display.
    void LinesAfterPost();
    // Header and lines read again, back on the same Linea.
    void Refresh() override;
    // The text the card shows before deleting a row of `dataSet`: the lines
    // are posted and the note's state checked first.
    void GetDeleteConfirmation(dataset::DataSet *dataSet, QString &text);
    using TpcSalesEditor::ReapplyToLines;
    // Walks the lines again: VAT by regime and, with `reprice`, price and
    // discounts.
    void ReapplyToLines(bool reprice) { ReapplyAll(reprice); }
    void InsertLine() { InsertLineHere(); }
    // Adds `units` of a product: to the last line when it is of that product,
    // else on a new line.
    void AddProduct(const QString &producto, Currency units);
    // Closes the note and starts a new one.
    void NewSale();

    // Actions.
    // Back to "Impreso" with its invoice rolled back (state 2) or to
    // "Edición" (state 1); needs the roll-back right.
    void RollBack();
    // The series dialog, then ChangeSeries(serie); needs the right.
    void ChangeSeries();
    // Renumbers the note from counter 9 in `serie`; needs the right.
    void ChangeSeries(int serie);
    void ShowSourceOrder();
    void ShowSourceQuote();
    void ShowInvoice();
    void ShowDestinationInvoice() { ShowInvoice(); }
    void PrintDeliveryNote();
    void PrintInvoice();
    // Invoices the note at the counter, collecting it at the desk.
    void PassThroughCash();
    // The counter payment of the note; true with the record filled when the
    // user accepted it.
    bool CollectAtCashDesk(TcxRegistroCaja &registro);
    void PrintSimplifiedInvoice(const QString &numFactura);
    // One line per code read, of quantity 1, in the header's warehouse.
    void ImportFromReader(const QStringList &codes);
    void ShowKitComponents() { EditKitComponents(); }

protected:
    QStringList headerKeyFields() const override;
    int counterCode() const override;
    // The warehouse period lock: a note moves stock.
    TfwRuleNotes periodNotes(const QDate &date) override;
    void checkBeforeEdit(bool editing) override;
    void checkHeaderBeforePost() override;
    void fillFromCustomer() override;
    void fillShipTo() override;
    TfwSmallintField *intrastatDeclarar() const override;
    TdcSalesHeader *searchHeader() override;
    TdcSalesKitComponent *lineComponents() override;
    void newLineDefaults() override;
    TfwBCDField *saleLimitQuantity() const override;
    QString kitComponentsWindow() const override { return QStringLiteral("TkvVE302D"); }
    void afterLinePostingChecks(bool inserting) override;
    void afterLinePost() override { LinesAfterPost(); }
    void afterLineEdit() override;
    void storedTotals(TTotalesFra &totals) override;

private:
    friend class TSalesNoteSeriesChange;

    void requireRight(bool right) const;
    // A new line begun and not typed in (no product, no text): the one left
    // waiting at the end for the next product.
    bool untypedNewLine() const;
    // The customer-credit and plant-protection checks before a sale.
    void checkBeforeSale();
    Currency total() const;
    void reprintInvoice();
    // The note invoiced on `fecha` with the cash record, posting allowed, as
    // the note's state change (TfwDocumentProcessChange): its pending edits
    // saved first, the invoicing run's own transaction; true with the new
    // invoice's number. A refusal before the run raises.
    bool invoiceNote(const QDate &fecha, const TcxRegistroCaja &registro, QString &factura);
    // The note's invoice rolled back as the note's state change; true when
    // the roll-back committed (otherwise the run showed its incidences).
    bool rollBackInvoice(const QString &factura);
    // In point-of-sale mode the till's invoicing connection, made with its
    // first sale and kept for the controller's life (each sale's run then
    // pays no connection of its own, and finds what the connection kept of
    // the earlier runs: its prepared statements and what it read of the
    // tables), opened again when the server ended it meanwhile and made
    // again when the note's connection goes to another server, database or
    // login; null in any other mode.
    TfwConnection *tillInvoicingConnection();

    TDeliveryNoteSettings m_note;
    TfwConnection *m_invoicingConnection = nullptr;
    kvFacturarVentas::TkvDesglosarBasesAlbaran *m_desglosarBases = nullptr;
    bool m_posMode = false;
    bool m_salesmanRequired = false;
    QString m_cashDesk = QStringLiteral("CENTRAL");
    bool m_quickMode = false;
    bool m_displayOn = false;
    QString m_defaultSalesman;
};

// "Cambiar Serie": the stored note under the next number of counter 9 in
// another series, with everything keyed by its number (lines, kit
// components, packages and their contents), in one transaction on the
// note's own connection; the warehouse period of its date is checked first.
class TSalesNoteSeriesChange final : public TfwDocumentStateChange {
public:
    TSalesNoteSeriesChange(TpcEdicionAlbaranesVentas &controller, int serie);

    // The note's number in the new series, once changed.
    const QString &NewNumber() const { return m_numero; }

protected:
    void Change() override;
    void ShowChanged() override;

private:
    TpcEdicionAlbaranesVentas &m_controller;
    int m_serie = 0;
    QString m_numero;
};

} // namespace talvo::sales
