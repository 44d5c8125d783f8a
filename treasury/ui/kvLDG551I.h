#pragma once

#include <QString>

#include "reports/ui/fwModulOptions.h"

// "Importar Fichero Norma C43": the statement file and the debit/credit
// swap of an import, both remembered per user.
namespace talvo {

class TkvLDG551I : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    explicit TkvLDG551I(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    QString GetFichero() const;
    void SetFichero(const QString &fileName);
    bool GetIntercambiar() const;
    void SetIntercambiar(bool on);

    void Execute() override;
    void LoadUserData() override;

protected:
    void mfOnCreate() override;
};

} // namespace talvo
