#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"
#include "framework/forms/ui/fwModuleFormNotes.h"

// Two small windows of the delivery-note lines: the tariffs of a product,
// whose chosen sale price is the window's result (key: the product code),
// and the "Memo" of the lines of a note (master: the lines component).
namespace talvo {
class TdcProductosTarifas;
} // namespace talvo

namespace talvo::sales {

class TdcAlbaranesVentasLin;

class TkvVE302I final : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvVE302I(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvVE302I() override;

    TdcProductosTarifas *Tariffs() const { return m_tariffs; }
    void LoadData() override;
    // The current row's price becomes the result (OK); closes in any case.
    void SelectRow() override;

protected:
    void mfOnCreate() override;

private:
    TdcProductosTarifas *m_tariffs = nullptr;
};

class TkvVE302M final : public TfwModuleFormNotes {
    Q_OBJECT
public:
    explicit TkvVE302M(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvVE302M() override;

    TdcAlbaranesVentasLin *Lines() const { return m_lines; }

protected:
    void mfOnCreate() override;
    void NavigateRecord(int direction) override;

private:
    TdcAlbaranesVentasLin *m_lines = nullptr;
};

} // namespace talvo::sales
