#pragma once

#include <QDateTime>
#include <QString>

#include "reports/ui/fwModulOptions.h"

// The small dialogs of the remittance cards: the folder a bank file is
// written to, and the date (and for collections the debt lines) of the
// remittance's entry.
namespace talvo {

// "Remesa Báncaria": "Carpeta Destino", remembered per user; the node's
// button browses for a folder. The folder is used as typed.
class TkvCA640C : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    explicit TkvCA640C(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    QString GetFolder() const;
    void SetFolder(const QString &folder);

    void Execute() override;
    void LoadUserData() override;

protected:
    void mfOnCreate() override;
};

// "Contabilizar Remesa": "Fecha Asiento" and "Crear Apuntes Deudas
// Entidades de Credito (520)".
class TkvCA640D : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    explicit TkvCA640D(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    QDateTime GetFecha() const;
    void SetFecha(const QDateTime &date);
    bool GetDeudas() const;
    void SetDeudas(bool on);

    void Execute() override;

protected:
    void mfOnCreate() override;
};

// "Contabilizar Pagos": "Fecha Asiento" only.
class TkvCA340D : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    explicit TkvCA340D(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    QDateTime GetFecha() const;
    void SetFecha(const QDateTime &date);

    void Execute() override;

protected:
    void mfOnCreate() override;
};

} // namespace talvo
