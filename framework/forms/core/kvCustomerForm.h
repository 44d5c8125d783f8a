#pragma once

#include <QStringList>

namespace talvo {

// The kinds of customer forms, in the order the customer-form definition
// window offers them.
const QStringList &CustomerFormKinds();

} // namespace talvo
