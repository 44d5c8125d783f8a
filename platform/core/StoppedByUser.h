#pragma once

namespace talvo {

// What the user reads of a run or a statement they stopped ("Detener").
inline constexpr char StoppedByUserMessage[] = "Ejecución detenida por el usuario";

} // namespace talvo
