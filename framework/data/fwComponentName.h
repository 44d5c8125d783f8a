#pragma once

#include <QString>
#include <stdexcept>

#include "framework/util/fwUtils.h"
#include "platform/core/MessageError.h"

namespace talvo {

// A component or collection item refused a name ("''x y'' no es un nombre de
// Componente válido", "Ya existe un Componente de nombre X").
class EComponentError : public MessageError {
public:
    using MessageError::MessageError;
};

// Throws EComponentError when the name is not a valid identifier (IsValidIdent);
// an empty name is refused too.
void CheckIdentName(const QString &name);
// Throws EComponentError when a non-empty name is not a valid identifier.
void CheckComponentName(const QString &name);

} // namespace talvo
