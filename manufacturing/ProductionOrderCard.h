#pragma once

#include <QList>
#include <QString>
#include <functional>

// What the production order controller needs of the window that hosts it
// (the order card, the shop-floor windows) and of the consumption and
// output line windows that window embeds, so that the controller runs
// without a screen: the windows implement these, a test hands doubles.
//
// Questions, option dialogs, warning boxes and typed texts do not go through
// the card: the controller puts them through the TfwAsk and TfwAskText the
// window installs on it.
namespace talvo {

namespace dataset {
class Field;
} // namespace dataset

class IpcProductionConsumption;
class IpcProductionOutput;

// An item of one of the controller's popup menus; the card builds the menu
// (and its "Conjunto" menu) from the list, in its order.
struct TProductionMenuItem {
    QString Caption = {}; // "-": a separator
    bool Default = false;
    bool Enabled = true;
    QString Shortcut = {}; // "F3"; empty: none
    std::function<void()> Action = {};
};

// One embedded line window of the host, as the controller reaches it: the
// controller runs an operation on the first window of each kind in the
// host's list, and the close checks on every one in list order.
class IpcProductionLines {
public:
    virtual ~IpcProductionLines() = default;

    // The window's kind; null when it is not of that kind.
    virtual IpcProductionConsumption *AsConsumption() { return nullptr; }
    virtual IpcProductionOutput *AsOutput() { return nullptr; }

    // The checks of the order's close on the window's lines; a "No" to one
    // of their questions raises EAbort, which stops the close silently.
    virtual void CheckBeforeClose() = 0;
    // Preparation mode on or off; each kind says what it locks meanwhile.
    virtual void SetPreparationMode(bool value) = 0;
    // The lines of the header's current order selected again (after the
    // controller wrote some of them on its own connection).
    virtual void RefreshLines() = 0;
};

// The consumption lines of an order (OrdenesProduccionCon) as the order
// controller and its hosts drive them. Every operation that changes lines
// first runs the editability check (preparation mode without confirmation
// for preparation: "O.P No confirmada para la Preparación"; a planned order:
// "O.P. NO LANZADA") and posts line by line: an error stops the walk and the
// lines already posted stay posted.
class IpcProductionConsumption : public IpcProductionLines {
public:
    IpcProductionConsumption *AsConsumption() override { return this; }

    // "Asignar Línea": the current line with CantNecesaria <> 0 and
    // CantConsumida 0 gets CantConsumida = CantNecesaria, is posted and the
    // cursor moves to the next line; any other line stays as it is.
    virtual void AssignLine() = 0;
    // Every line with CantNecesaria <> 0 and CantConsumida 0 gets
    // CantConsumida = CantNecesaria, posted one by one, without shortage
    // warnings; ends on the first line. The launch's second option runs it.
    virtual void AssignAll() = 0;
    // Before a launch is undone: every line in order gets CantConsumida and
    // Precio 0, Fecha, NumeroSerie, FechaCaducidad and Comentario emptied,
    // posted; a line with a NumeroTraspaso stops the walk with "No es posible
    // continuar porque en Consumo el producto \"<code> <description>\" esta
    // vinculado a un traspaso. Si desea continuar debera desvincular-los"
    // (the lines cleared before it stay cleared).
    virtual void ClearConsumption() = 0;
    // "Insertar Línea": a new line before the current one, numbered between
    // it and the previous line.
    virtual void InsertLine() = 0;
    // "Duplicar Línea": a copy of the current line's product, warehouse and
    // flags inserted after it (on the last line, before it), CantNecesaria 0.
    virtual void DuplicateLine() = 0;
    // Close checks: a line without a date asks "En la tabla de consumo hay
    // líneas que no han sido asignadas. ¿Confirma el Cierre?" (No: EAbort);
    // a line dated other than the order offers "¿Desea que la fecha de
    // Consumo sea igual a la fecha de la OP?" (default No), Yes giving those
    // lines the order's Fecha.
    void CheckBeforeClose() override = 0;
    // "Importar de Lector": the lines read by the barcode reader (TkvPR900).
    virtual void ImportFromReader() = 0;
    // "Crear Pedido Compra" for the order and the current line's product,
    // proposing the shortfall of stock (TkvPR516PC).
    virtual void CreatePurchaseOrder() = 0;
    // The labels of the current line (TkvPR551ET, TkvPR551ES).
    virtual void PrintPreparationLabels() = 0;
    virtual void PrintStockLabels() = 0;
    // On: the order must be confirmed for preparation before anything
    // changes, kit lines are never deleted, warehouses are offered from
    // WarehouseFilter.
    void SetPreparationMode(bool value) override = 0;
    // The windows of the current line's product: stocks (TkvPR032), its
    // movement extract (TkvPR030), the product explorer (TkvPR011) and the
    // product card (TkvPR002).
    virtual void ShowStocks() = 0;
    virtual void ShowExtract() = 0;
    virtual void ShowExplorer() = 0;
    virtual void ShowProductCard() = 0;

    // Taking effect at the next selection of the lines: the product types
    // shown ("MP|EMB"; the list ends at its first empty entry; empty: all),
    // the warehouses offered in preparation mode, and a product code the
    // grid stands on once (its first line, compared without case).
    virtual void SetProductTypeFilter(const QString &types) = 0;
    virtual void SetWarehouseFilter(const QString &filter) = 0;
    virtual void SetLocateProduct(const QString &code) = 0;
};

// The output lines of an order (OrdenesProduccionEnt) as the order
// controller and its hosts drive them. Every operation that changes lines
// first refuses a planned order ("O.P. NO LANZADA") and runs as a bulk
// operation (the line checks skipped), posting line by line.
class IpcProductionOutput : public IpcProductionLines {
public:
    IpcProductionOutput *AsOutput() override { return this; }

    // Every line with CantidadNecesaria <> 0 and Cantidad 0 gets Cantidad =
    // CantidadNecesaria (with its change rule), posted; ends on the first
    // line. The launch's second option runs it after the consumption's.
    virtual void AssignAll() = 0;
    // Before a launch is undone: every line gets Unidades, Cantidad,
    // UnidadesRechazo, CantidadRechazo and Precio 0 and Fecha, NumeroSerie,
    // FechaCaducidad, Comentario, FechaInicio and FechaFin emptied, posted.
    virtual void ClearOutput() = 0;
    // After the order got a new batch: every line gets NumeroSerie = the
    // header's Lote and FechaCaducidad = the header's, posted.
    virtual void ApplyOrderLot() = 0;
    // After the date of an order with a batch changed: every line with a
    // date of another day asks "La Fecha Entrada es diferente a la fecha de
    // la OP ¿Desea que sean iguales?" (default Yes); Yes gives it the order's
    // Fecha, posted.
    virtual void AlignDatesToOrder() = 0;
    // Close check: any line with Unidades 0 asks "En la tabla del Resultado
    // hay líneas con Unidades = 0 ¿Confirma el Cierre?" (No: EAbort).
    void CheckBeforeClose() override = 0;
    // "Palets...": pending edits saved, the current line's pallets (TkvPR553).
    virtual void ShowPallets() = 0;
    // On: the needs, date, unit, price, amount, rejection and batch columns
    // can no longer be edited.
    void SetPreparationMode(bool value) override = 0;
    // The rejection percentage and result of the current line.
    virtual void UpdateRejection() = 0;
};

// The window that owns a production order controller: the order card
// TkvPR550 and the shop-floor windows.
class IpcProductionOrderCard {
public:
    virtual ~IpcProductionOrderCard() = default;

    // The card's message bar: the silent refusals ("OP LANZADA", "OP
    // CERRADA", "Acceso Restringido a esta O.P.") are shown there.
    virtual void ShowMessageBar(const QString &text) = 0;
    // An information box.
    virtual void ShowInformation(const QString &text) = 0;
    // The card's active control is a data edit bound to `field` (the user is
    // typing an order number to move to).
    virtual bool IsActiveField(const dataset::Field *field) const = 0;
    // Focus to the edit control of a header field.
    virtual void FocusField(dataset::Field *field) = 0;
    // The card saves its pending edits (every data set of the card posted).
    virtual void SavePendingEdits() = 0;
    // The embedded line windows, in the card's list order (none: the steps
    // on them are skipped).
    virtual QList<IpcProductionLines *> EmbeddedLines() = 0;
};

} // namespace talvo
