#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"

// "Reparto Centro Indirecto": the distribution of one indirect centre (the
// link's key) over the active direct centres, written when it closes.
namespace talvo {

class TfwConnection;
class TLDGRepartoCentroIndirecto;

class TkvLDG581R : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvLDG581R(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    TLDGRepartoCentroIndirecto *Reparto() const { return m_reparto; }

    bool CanClose() override;

protected:
    void mfOnCreate() override;
    void LoadData() override;

private:
    TfwConnection *m_connection = nullptr;
    TLDGRepartoCentroIndirecto *m_reparto = nullptr;
};

} // namespace talvo
