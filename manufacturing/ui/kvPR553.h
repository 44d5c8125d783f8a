#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"

// "Palets": the pallets of the output line the opener hands over (its output
// lines' data component, shared): the grid over the pallet rows, the label
// printed after a new pallet is saved, the label and list commands and the
// SSCC button. The rules are the logic library's TOrderPallets.
namespace talvo {
class TdcOrdenesProduccionEnt;
class TdcProductos;
} // namespace talvo

namespace talvo::manufacturing {

class TOrderPallets;

class TkvPR553 final : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvPR553(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvPR553() override;

    TOrderPallets *Rules() const { return m_rules; }
    TdcOrdenesProduccionEnt *Lines() const { return m_lines; }
    void LoadData() override;
    void GridDblClick() override { PrintLabel(); }
    // "Imprimir Etiqueta...": the reprint question, the batch check, then the
    // label window on the pallet.
    void PrintLabel();
    // "Imprimir Lista...": the label check, then the list window on the line.
    void PrintList();
    // The SSCC cell's button: a right holder corrects the code, others get
    // one when it is empty.
    void SSCCButton();
    // "Generar Excel..." (the second layout when `second`): the label check,
    // then the spreadsheet dialog on the line.
    void WritePackingList(bool second);
    // "Generar Traspaso...": the label check, a line transferred before
    // refused, then the transfer dialog on the line.
    void TransferOutput();

protected:
    void mfOnCreate() override;
    void NavigateRecord(int direction) override;

private:
    // False when a label is missing and the user does not go on.
    bool labelsChecked();
    void openLabelWindow(const QString &className, const QString &table, const QVariantList &keys);
    void openLineDialog(const QString &className);

    TdcOrdenesProduccionEnt *m_lines = nullptr;
    TdcProductos *m_products = nullptr;
    TOrderPallets *m_rules = nullptr;
    bool m_restrictedRight = false;
};

} // namespace talvo::manufacturing
