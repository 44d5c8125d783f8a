#pragma once

#include <QString>
#include <QToolButton>
#include <QWidget>

#include "tests/endtoend/FreshProgram.h"

namespace talvo::endtoend {

// What the walks of the work-order card share: the order type and the
// customer a new order needs, and the card's menu of orders.
class WorkOrderCardWalk : public FreshProgramTest {
protected:
    void writeOrderMasters()
    {
        exec(QStringLiteral("INSERT INTO OTOrdenTipos (Empresa, Codigo, Nombre) VALUES (1, 'GEN', 'General')"));
        exec(QStringLiteral("INSERT INTO Clientes (Empresa, Codigo, Nombre, FormaPago, Estatus, Bloqueado, FacturarA,"
                            " TipoNIF, TTelefono3, AplicarIPV, Actualizado) SELECT 1, 430, 'Talleres Norte',"
                            " MIN(Codigo), 0, 0, 430, 1, 6, 0, LOCALTIMESTAMP(3) FROM FormasPago WHERE Empresa = 1"));
    }
    // The card's menu of work orders, however its title is spelled.
    static QString orderMenu(QWidget *w)
    {
        for (QToolButton *b : w->findChildren<QToolButton *>())
            if (b->menu() && b->isVisible() && QString(b->text()).remove(QLatin1Char('&')).trimmed() == u"OT")
                return b->text().trimmed();
        return QStringLiteral("OT");
    }
};

} // namespace talvo::endtoend
