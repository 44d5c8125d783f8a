#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"

namespace talvo {

class TfwMemoryDataComponent;

// A read-only grid over the list a run made (the delivery notes a billing
// wrote), handed by its opener or, when the window is opened by class name,
// as its key. The derived window gives the caption and what a row opens.
class TfwResultListGrid : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TfwResultListGrid(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    // Shown as it is, shared: the window never closes it.
    void SetResultList(TfwMemoryDataComponent *list);
    TfwMemoryDataComponent *ResultList() const { return m_list; }

protected:
    void mfOnCreate() override;
    void LoadData() override;

private:
    TfwMemoryDataComponent *m_list = nullptr;
};

} // namespace talvo
