#include "framework/forms/core/kvCustomerForm.h"

namespace talvo {

const QStringList &CustomerFormKinds()
{
    static const QStringList kinds {QStringLiteral("Grid"), QStringLiteral("Card"), QStringLiteral("LookUp")};
    return kinds;
}

} // namespace talvo
