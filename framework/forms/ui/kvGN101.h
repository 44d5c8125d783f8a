#pragma once

#include "framework/forms/ui/fwModuleStoreForm.h"

class QAction;

namespace talvo {

class TResetearModulos;

// The administrators' utility window that brings a module back to its
// standard designs and forgets every value stored for it.
class TkvGN101 : public TfwModuleStoreForm {
    Q_OBJECT
public:
    explicit TkvGN101(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TResetearModulos *Reset() const { return m_reset; }
    QAction *ResetAction() const { return m_resetAction; }

    // Asks for the window class (preset "TkvLDG568L") and resets it.
    void ResetModuleAsked();

protected:
    void mfOnCreate() override;

private:
    TResetearModulos *m_reset = nullptr;
    QAction *m_resetAction = nullptr;
};

} // namespace talvo
