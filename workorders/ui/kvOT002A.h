#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"

// "OT Albaranes": the delivery notes a work order was closed into, with each
// note's customer and state, read-only; a row opens its note.
namespace talvo::workorders {

class TdcOTOrdenCab;
class TdcOTOrdenAlbaranes;

class TkvOT002A : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvOT002A(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvOT002A() override;

    TdcOTOrdenAlbaranes *Links() const { return m_links; }

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void NavigateRecord(int direction) override;
    void SelectRow() override;

private:
    TdcOTOrdenCab *m_header = nullptr;
    TdcOTOrdenAlbaranes *m_links = nullptr;
    bool m_shared = false;
};

} // namespace talvo::workorders
