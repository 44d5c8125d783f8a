#pragma once

#include "products/ui/kvPR003.h"

// The laboratories (shared by every company) and the company's analysis
// types, the maintenance modules of their lookups.
namespace talvo {

class TkvPR548 : public TkvProductTableWindow {
    Q_OBJECT
public:
    using TkvProductTableWindow::TkvProductTableWindow;

protected:
    void mfOnCreate() override;
};

class TkvPR549 : public TkvProductTableWindow {
    Q_OBJECT
public:
    using TkvProductTableWindow::TkvProductTableWindow;

protected:
    void mfOnCreate() override;
};

} // namespace talvo
