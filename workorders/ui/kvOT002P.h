#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"

// "Productos": the grid of a workshop document's product lines, embedded in
// the card (its master: the card's header). The rules are TOTProductLines';
// the grid lays out the lines and opens the loaded-products window and the
// purchase-order dialog of a line.
namespace talvo::workorders {

class TOTProductLines;
class TdcOTOrdenLin;

class TkvOT002P : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvOT002P(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvOT002P() override;

    TOTProductLines *Rules() const { return m_rules; }

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void NavigateRecord(int direction) override;

private:
    void openLoadedProducts();
    // The grid's current column moved by `move`, after the present event.
    void moveToColumn(void (*move)(TfwDBGrid *, TdcOTOrdenLin *));
    QString createPurchaseOrder();

    TOTProductLines *m_rules = nullptr;
};

} // namespace talvo::workorders
