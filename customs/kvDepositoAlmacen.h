#pragma once

#include <QString>
#include <QVariant>
#include <functional>

#include "framework/data/fwContext.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwRuleNotes.h"
#include "platform/core/Currency.h"

// The editing of warehouse deposits without a screen: the controller owns
// the header and line components (as a document whose header is stored
// alone, numbered by the deposit counter at that first write, before its
// first line) and gives their fields the document behaviour: the work
// centre's and the customer's defaults, the sign of exits, the VAT and
// amount of each line, the stock check of exits, the lock of a closed
// deposit, closing and reopening, and line insertion. The card creates one
// controller, binds its grids and edits to the components and answers the
// controller's questions through Ask.
namespace talvo {
class TfwConnection;
class TfwDocument;
class TfwMemoryDataSet;
class TdcClientes;
class TdcContadores;
class TdcMonedas;
class TdcProductos;
class TdcProductosStocks;
class TdcProductosUnidadesMed;
class TdcTiposIVA;
class TdcVendedores;
class TkvBuscarDatosCentro;
class TspGetCotizacionMoneda;
namespace dataset {
class DataSet;
class Field;
} // namespace dataset
} // namespace talvo

namespace talvo::customs {

class TdcDepositoAlmacenCab;
class TdcDepositoAlmacenLin;
class TkvGetPrimeraEntradaPartida;
class TkvGetStockPartida;
class TkvGetStockPartidaAlmacen;
class TDepositDocument;

// The lines are numbered 10 000 apart.
constexpr int kDepositLineStep = 10000;

// The texts of the controller's refusals and questions.
QString DepositClosedText(); // "Deposito Cerrado"
QString DepositMissingNumberText(); // "Numero Inexistente: "
QString DepositStockText(); // "Stock Insuficiente para la salida de la Partida: %1"
QString DepositCloseSituationText(); // "No sera posible cerrar ... en situación " + "Revisado"
QString DepositCloseStockText(); // "No es posible cerrar ... partida: %1 no es cero."

// The header from the customer the customer component stands on (the
// invoicing customer is then read on the same component, which is left on
// it). `exemptSeries` is the company's SerieIVAExento.
void FillDepositFromCustomer(TdcDepositoAlmacenCab &header, TdcClientes &customers, int exemptSeries);
// The line's description, attributes, free columns and unit from the
// product the component stands on.
void FillDepositLineFromProduct(TdcDepositoAlmacenLin &line, const TdcProductos &product);
// The line's VAT type by the header's regime: the product's (normal, with
// surcharge), its special one (special; its usual one when blank), none
// otherwise.
void SetDepositLineTipoIVA(
    const TdcDepositoAlmacenCab &header, TdcDepositoAlmacenLin &line, const TdcProductos &product);

class TpcEdicionDepositoAlmacen : public TfwProcedureComponent {
    Q_OBJECT
public:
    // On a connection of its own for `context`; `userCentre` is the logged-in
    // user's work centre ("Central" before login), whose series and
    // warehouse become the defaults when it exists.
    TpcEdicionDepositoAlmacen(QObject *owner, const TfwContext &context, const QString &userCentre);
    ~TpcEdicionDepositoAlmacen() override;

    TdcDepositoAlmacenCab *Cab() const { return m_cab; }
    TdcDepositoAlmacenLin *Lin() const { return m_lin; }
    TfwDocument &Document() const;
    TfwConnection &Connection() const { return *m_connection; }
    const TfwContext &Context() const { return m_context; }
    // One row, never posted: SumaImportes, StockActual, ReferenciaProducto,
    // CategoriaProducto, ComentarioProducto.
    TfwMemoryDataSet *Variables() const { return m_variables; }

    // What the card answers and does for the controller. Questions and
    // warnings (without Ask: the cautious reading, so closing asks no and
    // stops).
    TfwAsk Ask;
    // The card's message bar ("Deposito Cerrado").
    std::function<void(const QString &)> ShowMessageBar;
    // True while the focused control is the edit of the header's Numero.
    std::function<bool()> EditingNumber;
    // The card's pending edits saved (before closing and reopening).
    std::function<void()> SaveChanges;
    // Opens a window by class name on a key (the delivery-note card).
    std::function<void(const QString &moduleClass, const QVariant &key)> OpenModule;
    // The focus back to the header's number (after a number not found).
    std::function<void()> FocusNumber;

    // The working defaults of the work centre (series 1 until one is read).
    int CentreSeries() const { return m_centreSeries; }
    QString CentreWarehouse() const { return m_centreWarehouse; }
    bool Closed() const;

    // The header of `key` (nothing when absent) and its lines.
    void SelectDeposit(const QVariant &key);
    // The lines of deposit `numero` in line order; forgets the edit-start
    // values and recomputes SumaImportes.
    void SelectDepositLines(const QString &numero);
    // The current header and lines again, back on the line of the same Linea.
    void ReloadKeepingLine();
    // The sum of the lines' Importe (also into SumaImportes).
    Currency SumLineAmounts();
    // A number from counter 26 for the header being inserted; series 0 is
    // refused.
    void AssignNumber();
    // A line numbered between the current one and the previous one, posted
    // at once; nothing without lines.
    void InsertDepositLine();
    // Closing after the user confirms: every entry "Revisado" and its lot
    // (its first warehouse row) empty.
    void CloseDeposit();
    // Reopening after the user confirms.
    void ReopenDeposit();
    // The deletion question for the header (counting its lines) or a line;
    // a closed deposit beeps and aborts.
    void GetDeleteConfirmation(dataset::DataSet *dataSet, QString &text);
    // Every line re-posted with its amount (and with `vat` its VAT type)
    // recomputed.
    void RecalculateLines(bool vat);
    // The product `code` of the current line: it exists, may be used and
    // its unit of measure exists.
    void CheckLineProduct(const QString &code);
    // The product just set on the current line applied to it.
    void ApplyLineProduct();
    // The product's texts and its stock in `warehouse` into Variables.
    void LoadProductInfo(const QString &code, const QString &warehouse);
    // The delivery-note card on the current line's Albaran.
    void OpenDeliveryNote();

    // The components the invoicing shares, created on first use.
    TdcClientes *Customers();
    TdcProductos *Products() const { return m_products; }
    TdcContadores *Counters();
    TkvGetStockPartida *LotStock();
    TkvGetStockPartidaAlmacen *LotStockInWarehouse();
    TkvGetPrimeraEntradaPartida *FirstEntry();
    // A second line component on the controller's connection.
    TdcDepositoAlmacenLin *InvoiceLines();

private:
    friend class TDepositDocument;

    void installHeaderRules();
    void installLineRules();
    void headerDefaults();
    void headerBeforeEdit();
    void centreChanged();
    void customerChanged();
    void currencyRate();
    void goToTypedNumber();
    void lineBeforeInsert();
    void lineNewRecord();
    void lineBeforePost();
    void signOfExit(dataset::Field &field);
    void recalculateLineAmount();
    void clearProductInfo();
    TdcMonedas *currencies();
    TdcVendedores *agents();
    TdcTiposIVA *vatTypes();
    TdcProductosStocks *stocks();
    TdcProductosUnidadesMed *units();
    TspGetCotizacionMoneda *rates();
    TdcDepositoAlmacenCab *numberProbe();
    int exemptSeries() const;

    TfwContext m_context;
    TfwConnection *m_connection = nullptr;
    TDepositDocument *m_document = nullptr;
    TdcDepositoAlmacenCab *m_cab = nullptr;
    TdcDepositoAlmacenLin *m_lin = nullptr;
    TfwMemoryDataSet *m_variables = nullptr;
    TdcProductos *m_products = nullptr;
    TdcClientes *m_customers = nullptr;
    TdcVendedores *m_agents = nullptr;
    TdcMonedas *m_currencies = nullptr;
    TdcTiposIVA *m_vatTypes = nullptr;
    TdcProductosStocks *m_stocks = nullptr;
    TdcProductosUnidadesMed *m_units = nullptr;
    TdcContadores *m_counters = nullptr;
    TspGetCotizacionMoneda *m_rates = nullptr;
    TkvGetStockPartida *m_lotStock = nullptr;
    TkvGetStockPartidaAlmacen *m_lotStockInWarehouse = nullptr;
    TkvGetPrimeraEntradaPartida *m_firstEntry = nullptr;
    TdcDepositoAlmacenCab *m_numberProbe = nullptr;
    TdcDepositoAlmacenLin *m_invoiceLines = nullptr;
    TkvBuscarDatosCentro *m_centres = nullptr;

    int m_centreSeries = 1;
    QString m_centreWarehouse;
    QString m_userCentre;
    bool m_centreFound = false;
    int m_nextLine = 0;
    // The product and lot a new line repeats.
    QString m_copyProduct, m_copyLot;
    // The current line when its editing began.
    QString m_editProduct;
    Currency m_editUnits, m_editAmount;
    int m_customerBefore = 0;
    bool m_reopening = false;
    bool m_recalculating = false;
    bool m_changingCustomer = false;
    bool m_applyingProduct = false;
    bool m_checkingProduct = false;
    bool m_computingAmount = false;
    bool m_derivingPrice = false;
    bool m_goingToNumber = false;
};

} // namespace talvo::customs
