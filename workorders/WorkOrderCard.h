#pragma once

#include <QList>
#include <QString>

// What the work-order card's controller needs of the window that hosts it
// and of the two line grids that window embeds (the product lines and the
// operations), so that the controller runs without a screen: the windows
// implement these, a test hands doubles. Questions and boxes do not go
// through the card: the controller puts them through the TfwAsk the window
// installs on it.
namespace talvo {
namespace dataset {
class Field;
} // namespace dataset
} // namespace talvo

namespace talvo::workorders {

// How the product lines load what is pending from stock.
enum class TWorkOrderLoadMode {
    QuantityToLoad, // each line's CantidadACargar
    Pending, // each line's quantity still pending, when positive
};

// The product lines of a document (OTOrdenLin TipoLinea 1) as the card
// drives them. Each call runs on the embedded grid's current lines.
class IWorkOrderProductLines {
public:
    virtual ~IWorkOrderProductLines() = default;

    virtual void SavePendingEdits() = 0;
    // Whether the grid holds the keyboard focus ("Insertar" goes to it).
    virtual bool HasGridFocus() const = 0;
    // Before the header is deleted: a line with loaded products stops it.
    virtual void CheckNoLoadedProducts() = 0;
    // After the customer of a saved document changed: every line invoiced
    // to the header's FraCliente.
    virtual void SyncCustomerToInvoice() = 0;
    virtual void InsertLine() = 0;
    virtual void LoadPending(TWorkOrderLoadMode mode) = 0;
    // Before the close: over-loading stops it, pending products are offered
    // for loading (a "No" stops it silently).
    virtual void CheckPendingToLoad() = 0;
    // The windows of the current line's product.
    virtual void OpenProductCard() = 0;
    virtual void OpenProductExplorer() = 0;
    virtual void OpenProductExtract() = 0;
    virtual void MultiReferenceSearch() = 0;
    virtual void OpenProductStocks() = 0;
    virtual void OpenProductHistory() = 0;
};

// The operation lines of a document (OTOrdenLin TipoLinea 0) as the card
// drives them.
class IWorkOrderOperationLines {
public:
    virtual ~IWorkOrderOperationLines() = default;

    virtual void SavePendingEdits() = 0;
    virtual bool HasGridFocus() const = 0;
    // After the customer of a saved document changed: every line invoiced
    // (and priced) to the header's FraCliente.
    virtual void PropagateInvoiceCustomer() = 0;
    virtual void InsertLineBefore() = 0;
};

// The window that owns a work-order card controller.
class IWorkOrderCardHost {
public:
    virtual ~IWorkOrderCardHost() = default;

    // The card's message bar: the refusals of closed documents go there.
    virtual void ShowMessageBar(const QString &text) = 0;
    // The card's focused control is a data edit bound to `field`.
    virtual bool IsActiveField(const dataset::Field *field) const = 0;
    virtual void FocusField(dataset::Field *field) = 0;
    // Every data set of the card and its embedded windows posted.
    virtual void SavePendingEdits() = 0;
    // The embedded grids, in the card's list order (none: the steps on them
    // are skipped).
    virtual QList<IWorkOrderProductLines *> ProductLines() = 0;
    virtual QList<IWorkOrderOperationLines *> OperationLines() = 0;
};

} // namespace talvo::workorders
