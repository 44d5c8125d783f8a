#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

#include "framework/data/fwRuleNotes.h"
#include "manufacturing/ProductionOrderCard.h"
#include "manufacturing/dmProduccion.h"
#include "platform/core/Currency.h"

// What the line tables of a production order's stock (its consumption and
// its output) do alike: they follow the order's header on its connection and
// company, check the product and warehouse typed, re-post the header before
// a line changes and remember a line's stock before its edit.
namespace talvo {

class TdcProductos;
class TkvStock;
class TkvPeriodoProtegidoAlmacen2;
class TkvBuscarPorEAN;

// The lines `TLines` (TdcOrdenesProduccionCon or TdcOrdenesProduccionEnt) of
// the header's order. The data-set events and the product's and
// warehouse's field rules are wired to the hooks a kind of line fills in.
template<class TLines> class TProductionLines : public QObject {
    Q_DISABLE_COPY_MOVE(TProductionLines)
public:
    ~TProductionLines() override;

    TdcOrdenesProduccionCab *Header() const { return m_header; }
    TLines *Lines() const { return m_lines; }
    const TProductionRights &Rights() const { return m_rights; }
    bool PreparationMode() const { return m_preparation; }

    // Puts the questions and warnings to the user; without one warnings pass
    // and questions stop.
    TfwAsk Ask;

    // Selects the lines of the header's order and filters them.
    virtual void SelectLines() = 0;
    // A product code, a barcode or a reader's scan typed into Producto.
    virtual void EnterProductText(const QString &text) = 0;

protected:
    // `makeLines` creates the line component, owned by the object it is
    // handed; `productsName` names the product component the rules read.
    TProductionLines(QObject *owner, TdcOrdenesProduccionCab *header, const TProductionRights &rights,
        const std::function<TLines *(QObject *)> &makeLines, const QString &productsName);

    virtual void beforeInsert() = 0;
    virtual void newRecord() = 0;
    virtual void beforeEdit() = 0;
    virtual void afterEdit() = 0;
    virtual void beforeDelete() = 0;
    virtual void beforePost() = 0;
    // The product's values written to the line once a product is chosen.
    virtual void productChanged() = 0;

    // Selects the header's order's lines, none for an order of restricted
    // access the user may not see (told so); false when the header is not
    // open.
    bool selectOrderLines();
    // Re-posts the header for a line change without selecting the lines again.
    void repostHeader();
    // The current line's stock before its edit, `quantity` its movement.
    void rememberStock(Currency quantity);
    // Walks the lines from the first with the controls off.
    void walkLines(const std::function<void()> &step);
    // Sets preparation mode; switched on, `locked` no longer take edits and
    // `windowLocks` (when there is one) locks what the window adds.
    void setPreparation(bool value, const QStringList &locked, const std::function<void()> &windowLocks);
    TkvBuscarPorEAN *barcodes();

    TdcOrdenesProduccionCab *m_header = nullptr;
    TLines *m_lines = nullptr;
    TdcProductos *m_products = nullptr;
    TkvStock *m_stock = nullptr;
    TkvPeriodoProtegidoAlmacen2 *m_period = nullptr;
    TkvBuscarPorEAN *m_barcodes = nullptr;
    TProductionRights m_rights;
    int m_nextLine = 0;
    bool m_preparation = false;
    bool m_bulk = false;
    bool m_reposting = false;
    bool m_quantityRule = false;
    bool m_writingBarcode = false;

private:
    void installEvents();
};

extern template class TProductionLines<TdcOrdenesProduccionCon>;
extern template class TProductionLines<TdcOrdenesProduccionEnt>;

} // namespace talvo
