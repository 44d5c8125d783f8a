#include "pos/ui/PosArea.h"

namespace talvo::pos {

void RegisterArea() {}

} // namespace talvo::pos
