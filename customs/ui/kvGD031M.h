#pragma once

#include <QMap>
#include <QString>
#include <functional>

#include "customs/GdaMovementEditor.h"
#include "framework/forms/ui/fwMFData.h"

class QAction;
class QMenu;

// The movement windows of a container, one per kind: the movement's edits
// over the movement editor, which holds every rule, and the print commands
// of the kind. The movements grid hands over its container component as
// the master and opens a new movement in mode "NUEVO" or a stored one by
// the key [Numero, Linea]; without a master the key's Numero names the
// container (Linea 0: a new movement).
namespace talvo::customs {

class TkvGD031MBase : public TfwMFData {
    Q_OBJECT
public:
    TkvGD031MBase(TGdaMovementKind kind, QWidget *owner, bool embedded, QObject *master);

    TpcGdaMovementEditor *Editor() const { return m_editor; }
    // A command by its menu and caption ("Imprimir/Movimiento"); null for none.
    QAction *Command(const QString &path) const { return m_commands.value(path); }
    // Opens a print window of the movement modally ("Movimiento", ...).
    void Print(const QString &className);
    // The product pick: the container's stock per product, modally; the row
    // chosen goes into the movement.
    void PickProduct();
    // "Facturar" and "Retroceder Facturación" of the movement.
    void InvoiceMovement();
    void UndoInvoicing();

    QString BuildDefaultLayout() const override;

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void NavigateRecord(int direction) override;
    void DataChanged() override;

private:
    void updateCommands();
    QAction *command(QMenu *menu, const QString &caption, const QString &shortcut, std::function<void()> run);
    void buildMenus();

    TGdaMovementKind m_kind;
    TpcGdaMovementEditor *m_editor = nullptr;
    QMap<QString, QAction *> m_commands;
};

// "Movimento Entrada".
class TkvGD031ME final : public TkvGD031MBase {
    Q_OBJECT
public:
    explicit TkvGD031ME(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr)
        : TkvGD031MBase(TGdaMovementKind::Entrada, owner, embedded, master)
    {
    }
};

// "Movimento Salida".
class TkvGD031MS final : public TkvGD031MBase {
    Q_OBJECT
public:
    explicit TkvGD031MS(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr)
        : TkvGD031MBase(TGdaMovementKind::Salida, owner, embedded, master)
    {
    }
};

// "Movimento Salida RPA".
class TkvGD031MSR final : public TkvGD031MBase {
    Q_OBJECT
public:
    explicit TkvGD031MSR(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr)
        : TkvGD031MBase(TGdaMovementKind::SalidaRPA, owner, embedded, master)
    {
    }
};

// "Movimento Entrada RPA".
class TkvGD031MER final : public TkvGD031MBase {
    Q_OBJECT
public:
    explicit TkvGD031MER(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr)
        : TkvGD031MBase(TGdaMovementKind::EntradaRPA, owner, embedded, master)
    {
    }
};

// "Movimento de Traspaso".
class TkvGD031MT final : public TkvGD031MBase {
    Q_OBJECT
public:
    explicit TkvGD031MT(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr)
        : TkvGD031MBase(TGdaMovementKind::Traspaso, owner, embedded, master)
    {
    }
};

} // namespace talvo::customs
