#pragma once

#include <QString>

namespace talvo {

class TfwDataComponent;

// Selects the first (0), prior (1), next (2) or last (3) row of the
// component's table in key order within its company scope, relative to the
// current row; whether one was found. Tables of a one-column key.
bool NavigateInKeyOrder(TfwDataComponent &dc, int direction);

// The message bar of a master card (products, customers): "BAJA " for a
// withdrawn record, "BLOQUEADO " for a blocked one, then the warning text
// when it is not blank.
QString MasterMessageBarText(int estatus, int bloqueado, const QString &mensajeAviso);

} // namespace talvo
