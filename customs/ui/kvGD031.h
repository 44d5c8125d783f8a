#pragma once

#include <QMap>
#include <QString>
#include <functional>

#include "framework/forms/queries/fwModuleQuery.h"
#include "framework/forms/ui/fwMFData.h"
#include "framework/forms/ui/fwModuleFormGrid.h"

class QAction;
class QMenu;

// The container file "Contenedor" (TkvGD031) over the container controller,
// with its movements (TkvGD031M) docked in a page; its search "Buscar
// Contenedores" (TkvGD030) and its stock per product "Stock por Producto"
// (TkvGD031S), also the movement windows' product picker.
namespace talvo {
class TdcClientes;
}

namespace talvo::customs {

class TdcGDAContenedores;
class TdcGDAMovimientos;
class TpcGDAContenedor;
class TqpStockContenedorPorProducto;
class TkvGD031M;

class TkvGD031 final : public TfwMFData {
    Q_OBJECT
public:
    explicit TkvGD031(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TpcGDAContenedor *Controller() const { return m_controller; }
    // A command by its menu path and caption ("Contenedor/Finalizar Deposito").
    QAction *Command(const QString &path) const { return m_commands.value(path); }
    TkvGD031M *Movements() const;

    void NewContainer();
    // A new movement of window `className` after the completeness checks.
    void NewMovement(const QString &className);

    void Find() override;
    QString BuildDefaultLayout() const override;

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void ReloadCardData() override;
    void NavigateRecord(int direction) override;
    void DataChanged() override;

private:
    QAction *command(QMenu *menu, const QString &caption, const QString &shortcut, std::function<void()> run);
    void buildMenus();
    void openOn(const QString &className, const QVariant &key);
    TfwModuleForm *dockModule(const QString &className) const;

    TpcGDAContenedor *m_controller = nullptr;
    QMap<QString, QAction *> m_commands;
};

// The container's movements, read-only; a row opens the window of its kind.
class TkvGD031M final : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvGD031M(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcGDAMovimientos *Lines() const { return m_lines; }
    // The movements of the current container again, on `linea` (0: the last).
    void Reselect(int linea);
    // Reselected when the card stands on another container.
    void FollowContainer();
    // Opens `className` on the container for a new movement (`linea` 0) or
    // on movement `linea`; afterwards the grid and the container's state.
    void OpenMovement(const QString &className, int linea);
    void SelectRow() override;

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void MainDataChange(dataset::Field *field) override;

private:
    TdcGDAContenedores *m_containers = nullptr;
    TdcGDAMovimientos *m_lines = nullptr;
    int m_numero = -1;
};

// The stock per product of the container handed over; Enter or a double
// click closes it with OK on the chosen row.
class TkvGD031S final : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvGD031S(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    TqpStockContenedorPorProducto *Stock() const { return m_stock; }
    void SelectRow() override;

protected:
    void mfOnCreate() override;
    void LoadData() override;

private:
    TdcGDAContenedores *m_containers = nullptr;
    TqpStockContenedorPorProducto *m_stock = nullptr;
};

// "Buscar Contenedores": the user's filters and columns over the containers
// and their customers; a chosen row is handed back when picking, otherwise
// its card opens.
class TkvGD030 final : public TfwModuleQuery {
    Q_OBJECT
public:
    explicit TkvGD030(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void BuildQuery() override;
    void RowChosen() override;

protected:
    void mfOnCreate() override;

private:
    TdcGDAContenedores *m_containers = nullptr;
    TdcClientes *m_customers = nullptr;
};

} // namespace talvo::customs
