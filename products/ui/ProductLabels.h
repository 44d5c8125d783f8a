#pragma once

#include "framework/forms/queries/fwModulePageLabels.h"
#include "framework/forms/queries/fwModulePageReport.h"

// The product labels and the stock label of one product; their reports live
// in products/.
namespace talvo {

class TfwConnection;
class TfwDataSheetNode;

// "Etiquetas de Productos"; the product card gives its product as the key.
class TkvPR023 : public TfwModulePageReport {
    Q_OBJECT
public:
    using TfwModulePageReport::TfwModulePageReport;
    void BeforeShowModule() override;

protected:
    void mfOnCreate() override;
};

// "Etiqueta Stock Producto": product, warehouse, batch and expiry on a sheet,
// the stock read from them and a free text (the product's name to start).
class TkvPR023E : public TfwModulePrintFreeLabel {
    Q_OBJECT
public:
    using TfwModulePrintFreeLabel::TfwModulePrintFreeLabel;

    void BuildSheet() override;
    void BeforeRunReport() override;
    // A new product: batch, expiry and stock cleared, then the refresh.
    void ProductChanged();
    // A new warehouse, batch or expiry: the stock cleared, then the refresh.
    void StockKeyChanged();
    // The stock of the product in the warehouse and the label text reset to
    // the product's name; the sheet's changes meanwhile run no rules.
    void RefreshLabel();
    // The stock-by-batch picker of the product and warehouse.
    void PickLot();

protected:
    void mfOnCreate() override;

private:
    TfwDataSheetNode *node(const QString &name) const;
    void setQuietly(const QString &name, const QVariant &value);

    bool m_quiet = false;
};

} // namespace talvo
