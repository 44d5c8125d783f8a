#pragma once

#include "reports/ui/fwModulOptions.h"

// "Reimprimir etiqueta Palet": the SSCC typed, the pallet found and its
// boxes confirmed (kvPR338 of the logic library), then its label window.
namespace talvo::manufacturing {

class TkvPR338 : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    explicit TkvPR338(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    // "Buscar".
    void Execute() override;

protected:
    void mfOnCreate() override;
};

} // namespace talvo::manufacturing
