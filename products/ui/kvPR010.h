#pragma once

#include <array>

#include "framework/forms/queries/fwFindForm.h"
#include "platform/core/Currency.h"
#include "reports/ui/fwModulOptions.h"

// "Buscar Productos": the product find window, the lookup of every product
// code field, and the measures dialog that builds a name text.
namespace talvo {

namespace dataset {
class Field;
}
class TfwDataSheet;
class TdcProductos;
class TdcProductosCategorias;
class TdcTiposIVA;

class TkvPR010Base : public TfwModuleFind {
    Q_OBJECT
public:
    explicit TkvPR010Base(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void DefineStandardView() override;
    void BuildQuery() override;
    void AcceptRow() override;

    // The warehouse of the stock columns; empty: all.
    QString StockWarehouse();
    // Menu "Producto".
    void ShowCard();
    void Explore();
    void ShowStocks();
    void ShowCatalogue();

protected:
    void mfOnCreate() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showPriceWithVAT();
    void openMeasuresDialog();

    TdcProductos *m_products = nullptr;
    TdcProductosCategorias *m_categories = nullptr;
    TdcTiposIVA *m_vatTypes = nullptr;
};

// The registered find window: the base with the select menu.
class TkvPR010 : public TkvPR010Base {
    Q_OBJECT
public:
    using TkvPR010Base::TkvPR010Base;

protected:
    void mfOnCreate() override;
};

// The measures dialog: four measures that make a product name text.
class TkvPR010E : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    explicit TkvPR010E(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    std::array<Currency, 4> Measures() const;
    void SetMeasures(const std::array<Currency, 4> &measures);
    QString GetText(bool withPrefix) const;
    void Execute() override;

protected:
    void mfOnCreate() override;
};

// F3 on the filter node of the product name (the node captioned as `name`):
// the measures dialog, modal; on OK the node holds its text with ">=".
void MeasuresIntoNameNode(TfwDataSheet *sheet, dataset::Field *name);

} // namespace talvo
