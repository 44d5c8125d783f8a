#pragma once

#include <QString>
#include <functional>

// The modal windows the sales windows ask through: made by class name,
// prepared, shown, read while they still exist and freed on every way out.
namespace talvo {
class TfwModuleForm;
}

namespace talvo::sales {

// The window's modal result (Cancel when it went away unanswered). `read`
// runs only when the window is still there after showing.
int RunModalWindow(const QString &className, const std::function<void(TfwModuleForm *)> &prepare,
    const std::function<void(TfwModuleForm *, int result)> &read = {});

} // namespace talvo::sales
