/*
 * Moves a master component between rows by asking its navigator for a key and then selecting that
 * key, and builds the text of a card's message bar.
 */
#include "masterdata/MasterNavigation.h"

#include "framework/data/fwDBQuery.h"
#include "framework/data/fwDataComponent.h"

namespace talvo {

bool NavigateInKeyOrder(TfwDataComponent &dc, int direction)
{
    TfwSQLNavigator *nav = dc.GetNavigator();
    const QList<dataset::Field *> keys = dc.GetKeyFieldList();
    // Without a current row the values stay an invalid QVariant, so prior and next give the
    // navigator no starting key.
    const QVariant values = dc.Active() && !dc.IsEmpty() ? dc.GetPKValues() : QVariant();
    bool found = false;
    switch (direction) {
    case 0:
        found = nav->First(keys, QVariant(), QVariant());
        break;
    case 1:
        found = nav->Prior(keys, values, QStringLiteral("<"));
        break;
    case 2:
        found = nav->Next(keys, values, QStringLiteral(">"));
        break;
    case 3:
        found = nav->Last(keys, QVariant(), QVariant());
        break;
    default:
        return false;
    }
    // The navigator yields only the key; SelectByPK brings the row, and is skipped when nothing
    // was found.
    return found && dc.SelectByPK(nav->KeyValues());
}

QString MasterMessageBarText(int estatus, int bloqueado, const QString &mensajeAviso)
{
    QString text;
    if (estatus == 1)
        text += QStringLiteral("BAJA ");
    // With estatus 1, bloqueado 1 and the warning "X" the result is "BAJA BLOQUEADO X".
    if (bloqueado == 1)
        text += QStringLiteral("BLOQUEADO ");
    if (!mensajeAviso.trimmed().isEmpty())
        text += mensajeAviso;
    return text;
}

} // namespace talvo
