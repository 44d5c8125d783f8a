/*
 * Registers the tax windows together with recording substitutes for windows they open, so a test
 * can check which one was opened and with what key. A table of class names drives one template
 * instantiation per name. When shown, a form appends its class and key to a process-wide list,
 * which the tests' fixture has to empty between tests.
 */
#include "tests/tax/ui/TaxWindowTest.h"

#include <QTimer>

#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModules.h"
#include "tax/ui/TaxWindows.h"

#include <iterator>
#include <utility>

namespace talvo::test {

namespace {

constexpr const char *kStandIns[] = {"TkvLDG511", "TkvLDG531", "TkvLDG511R", "TkvLDG521", "TkvCA401", "TkvCA601"};

// A window of another area: it records its class and key when shown.
template<int I> class TkvStandIn final : public TfwModuleForm {
public:
    using TfwModuleForm::TfwModuleForm;

protected:
    void showEvent(QShowEvent *event) override
    {
        TfwModuleForm::showEvent(event);
        QStringList key;
        const QVariant value = Link()->KeyValue;
        if (value.typeId() == QMetaType::QVariantList)
            for (const QVariant &v : value.toList())
                key << v.toString();
        else
            key << value.toString();
        // A list key of 1 and 2 is recorded as 1;2 after the bar, a scalar key as its plain text.
        OpenedStandIns() << QLatin1String(kStandIns[I]) + u'|' + key.join(u';');
        // Shown modally, it closes as soon as the loop runs.
        if (ModalLoop())
            QTimer::singleShot(0, this, [this] { CloseWithResult(mrOk); });
    }
};

template<int... I> void registerStandIns(std::integer_sequence<int, I...>)
{
    const TfwModuleAccessRule free {TfwModuleAccess::Free, {}, {}};
    (RegisterModuleClass<TkvStandIn<I>>(QLatin1String(kStandIns[I]), free), ...);
}

} // namespace

QStringList &OpenedStandIns()
{
    static QStringList opened;
    return opened;
}

void RegisterTaxTestWindows()
{
    tax::RegisterTaxWindows();
    registerStandIns(std::make_integer_sequence<int, int(std::size(kStandIns))>());
}

} // namespace talvo::test
