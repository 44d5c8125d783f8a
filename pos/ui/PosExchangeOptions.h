#pragma once

#include <QString>

namespace talvo::pos {

// The exchange folder of the point-of-sale sends and receptions, stored
// under the one option name every exchange window shares.
inline const QString kExchangeFolderOption = QStringLiteral("ServidorCarpeta");

} // namespace talvo::pos
