#include "framework/forms/ui/fwDataAware.h"

#include <QApplication>
#include <QWidget>

#include "platform/dataset/core/DataSource.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

int EditorMaxLength(const dataset::Field *field)
{
    constexpr int unlimited = 32767;
    if (!field || field->DataType() != dataset::FieldType::String || field->Size() <= 0)
        return unlimited;
    return field->Size() < unlimited ? field->Size() : unlimited;
}

IfwDataAwareControl *DataAwareControlOf(QWidget *focus)
{
    // An in-place editor is a child of its control: the nearest data-aware
    // ancestor is the control the user works in. Windows are not crossed.
    for (QWidget *w = focus; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (auto *control = dynamic_cast<IfwDataAwareControl *>(w))
            return control;
    }
    return nullptr;
}

IfwDataAwareControl *FocusedDataAwareControl()
{
    return DataAwareControlOf(QApplication::focusWidget());
}

dataset::DataSet *ControlDataSet(const IfwDataAwareControl *control)
{
    dataset::DataSource *source = control ? control->ControlDataSource() : nullptr;
    return source ? source->dataSet() : nullptr;
}

} // namespace talvo
