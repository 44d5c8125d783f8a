#pragma once

#include <memory>

#include "framework/forms/ui/fwModuleFormGrid.h"

// "Componentes Conjunto": the kit components of one quote or order line.
// Key [TipoDoc, Numero, Linea, editable]; closing hands back the visible
// components' figures (TKitSummary) for the controller to take into the
// line.
namespace talvo {
class TfwConnection;
} // namespace talvo

namespace talvo::sales {

class TSalesKitComponents;

class TkvVE202D final : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvVE202D(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvVE202D() override;

    TSalesKitComponents *Kit() const { return m_kit; }
    void LoadData() override;
    void ShowTotals();
    bool CanClose() override;

protected:
    void mfOnCreate() override;
    void NavigateRecord(int direction) override;

private:
    TfwConnection *m_connection = nullptr;
    TSalesKitComponents *m_kit = nullptr;
};

} // namespace talvo::sales
