#pragma once

#include <QString>
#include <functional>

#include "platform/core/Currency.h"
#include "reports/fwQueryReport.h"

// What the storage-product windows do without a screen: the card's
// automatic code, its copy of the previous product and the typed code; the
// two lot-stock pickers' statements and their pick; the product listing.
namespace talvo {
class TdcContadores;
class TfwConnection;
class TfwQuery;
struct TfwContext;
} // namespace talvo

namespace talvo::goodsstorage {

class TdcMFSProductos;

// The document counter of storage products.
inline constexpr int kMFSProductCounter = 29;

// The card's rules over its product component `main`.
class TMFSProductCard : public QObject {
    Q_OBJECT
public:
    explicit TMFSProductCard(TdcMFSProductos &main, QObject *owner = nullptr);

    // Hooked before a new row is started: the current product's code.
    void RememberPrevious();
    QString PreviousCode() const { return m_previousCode; }
    QString LastAutomaticCode() const { return m_lastAutomatic; }
    bool Inserting() const;
    bool CanCopyPrevious() const { return Inserting() && !m_previousCode.isEmpty(); }

    // The next number of counter 29 (no series, today, no chronology check)
    // into Codigo of the new row; nothing while no row is being inserted.
    void AssignAutomaticCode();
    // Every field of the previous product into the new row, nulls too, but
    // Codigo, FechaAlta, Actualizado and Operador.
    void CopyPrevious();
    // A code typed in Codigo: an edited product is left for the typed one
    // when it exists, else `warn` gets "Codigo Inexistente: " + code; a new
    // row whose code exists is dropped for that product. True when the card
    // moved.
    bool FollowTypedCode(const QString &code, const std::function<void(const QString &)> &warn);
    // "BAJA " for a discontinued product, empty otherwise.
    QString MessageBarText() const;

private:
    TdcMFSProductos &m_main;
    TdcMFSProductos *m_other = nullptr;
    TdcContadores *m_counter = nullptr;
    QString m_previousCode;
    QString m_lastAutomatic;
    bool m_following = false;
};

// The two lot-stock pickers: the lots of one product (by customer and
// warehouse when given) or every lot of one customer, units not netting to 0.
struct TMFSPickerFilter {
    QString ProductFilter = {}; // required for the product picker
    QString ProductName = {};
    int CustomerFilter = 0; // 0: any
    QString CustomerName = {};
    QString WarehouseFilter = {}; // empty: any
};
struct TMFSPickedLot {
    QString SelectedProduct, SelectedLot, SelectedPackage, SelectedWarehouse;
    Currency SelectedUnits, SelectedQuantity;
};

class TMFSStockPicker : public QObject {
    Q_OBJECT
public:
    enum class Kind : quint8 { ByProduct, ByCustomer };
    TMFSStockPicker(Kind kind, TfwConnection *connection, QObject *owner = nullptr);

    // The statement for `filter` (its parameters named PARAM_...).
    static QString Sql(Kind kind, const TMFSPickerFilter &filter);
    static QString Caption(Kind kind, const TMFSPickerFilter &filter);
    static QString DefaultColumns(Kind kind);

    // Opens the rows for the company.
    void Open(int company, const TMFSPickerFilter &filter);
    TfwQuery *Rows() const { return m_query; }
    // The current row into `picked`; false when the query is closed or empty.
    bool Pick(TMFSPickedLot &picked) const;

private:
    Kind m_kind;
    TfwQuery *m_query = nullptr;
};

// "Listado Productos MFS": MFSProductos alone; a row opens its card.
class TqrMFSProductos : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    explicit TqrMFSProductos(const TfwContext &context, QObject *owner = nullptr);
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;
};

} // namespace talvo::goodsstorage
