#pragma once

#include <QString>
#include <stdexcept>

namespace talvo {

// A component or collection item refused a name ("''x y'' no es un nombre de
// Componente válido", "Ya existe un Componente de nombre X").
class EComponentError : public std::runtime_error {
public:
    explicit EComponentError(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// A letter or "_", then letters, digits or "_" (ASCII only).
bool IsValidIdent(const QString &name);
// Throws EComponentError when a non-empty name is not a valid identifier.
void CheckComponentName(const QString &name);

} // namespace talvo
