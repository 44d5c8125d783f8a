#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"

// "Sesiones Activas": the database server's sessions, the
// statement one runs, and ending a session of the program.
namespace talvo {

class TdcSesionesSQLServer;

class TkvGN907 : public TfwModuleFormGrid {
    Q_OBJECT
public:
    TkvGN907(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcSesionesSQLServer *Sessions() const { return m_sessions; }
    // "Mostrar Comando SQL..".
    void ShowSessionCommand();
    // "Cerrar Sesión (Kill)...".
    void KillSession();

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void ReloadData() override;

private:
    TdcSesionesSQLServer *m_sessions = nullptr;
};

} // namespace talvo
