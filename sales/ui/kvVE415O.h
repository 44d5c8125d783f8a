#pragma once

#include "reports/ui/fwModulOptions.h"

// "Generar Factura e": where the Factura-e files go and whether they are
// signed. Both values are remembered per user; OK answers them as the
// window's result key [folder, sign] (TFacturaeExportOptions of kvVE415).
namespace talvo::sales {

class TkvVE415O : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    explicit TkvVE415O(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    QString Folder() const;
    bool Sign() const;

    // A cancelled picker leaves the folder as it was.
    void PickFolder();
    void LoadUserData() override;
    // Stores both values for the user and closes with OK.
    void Execute() override;

protected:
    void mfOnCreate() override;
};

} // namespace talvo::sales
