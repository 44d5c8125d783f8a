#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"

// "Productos Cargados OT": the loadings of one work-order product line (its
// master: the product lines' component), each a stock exit checked as such.
// The rules are TOTLoadedProducts'.
namespace talvo::workorders {

class TOTLoadedProducts;
class TdcOTOrdenLin;

class TkvOT002PC : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvOT002PC(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvOT002PC() override;

    TOTLoadedProducts *Rules() const { return m_rules; }

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void NavigateRecord(int direction) override;

private:
    TdcOTOrdenLin *m_line = nullptr;
    TOTLoadedProducts *m_rules = nullptr;
};

} // namespace talvo::workorders
