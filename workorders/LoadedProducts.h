#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "framework/data/fwContext.h"
#include "framework/data/fwRuleNotes.h"
#include "platform/core/Currency.h"
#include "workorders/WorkshopMargin.h"

// The loadings of one product line of a work order without a screen: each
// loading is a stock exit checked as such (an edited one with its old units
// counted back), carries its cost (refreshed on a warehouse change; the
// line's manual cost for a line without code) and passes the sale-margin
// check of the workshop.
namespace talvo {
class TfwConnection;
class TkvStock;
} // namespace talvo

namespace talvo::workorders {

class TdcOTOrdenLin;
class TdcOTOrdenLinProductos;

class TOTLoadedProducts : public QObject {
    Q_OBJECT
public:
    // `line` is the opener's product line (the loadings follow it).
    TOTLoadedProducts(QObject *owner, TdcOTOrdenLin *line, TfwConnection &connection, const TfwContext &context,
        const TWorkshopMarginSettings &margin);
    ~TOTLoadedProducts() override;

    TdcOTOrdenLin *Line() const { return m_line; }
    TdcOTOrdenLinProductos *Loadings() const { return m_loadings; }
    TkvStock *Stock() const { return m_stock; }

    // Puts warnings and questions to the user; false stops. Without one
    // warnings pass and a question stops.
    std::function<bool(const TfwRuleNotes &)> Resolver;

    // The loadings of the line, by Fecha (nothing while the line is being
    // re-posted).
    void SelectLoadings();
    // The cost of the current loading from the line's product in its
    // warehouse, lot and expiry date.
    void RefreshCost();
    // The line's net price: its sale price through its four discounts.
    Currency NetPrice() const;
    // The checks before a loading is written, in order: the line posted, the
    // cost and the stock exit of a coded line, the margin.
    void LoadingBeforePost();

private:
    void install();
    void repostLine();
    bool resolve(const TfwRuleNotes &notes) const;

    TdcOTOrdenLin *m_line;
    TfwConnection &m_connection;
    TfwContext m_context;
    TWorkshopMarginSettings m_margin;
    TdcOTOrdenLinProductos *m_loadings = nullptr;
    TkvStock *m_stock = nullptr;
    bool m_busy = false;
};

} // namespace talvo::workorders
