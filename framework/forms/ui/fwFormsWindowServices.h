#pragma once

#include <QHash>
#include <QMap>
#include <QStringList>
#include <QString>
#include <functional>

#include "framework/util/fwAreaServices.h"

class QObject;
class QWidget;
struct QMetaObject;

// The hooks of the framework's windows whose types are window types: what
// the areas register into them (module classes, lookup lists, the designer's palette) and what tests replace.
// The framework's other hooks are in TfwServices (fwServices.h).
namespace talvo {

class TfwDesignDBForm;
class TfwModuleForm;

// Runs the designer on a card's editing copy (TfwMFData::Redesign).
using TfwDesignRunner = std::function<void(TfwDesignDBForm *form)>;

struct TfwFormsWindowServices {
    // Every area's RegisterArea (RegisterModuleClass): the module window
    // classes' factories (TfwModuleFactory, fwModules.h), by class name in
    // upper case.
    QHash<QString, std::function<TfwModuleForm *(QWidget *owner, bool embedded, QObject *master)>> moduleFactories;
    // The areas' lookup lists a grid column names (RegisterLookUpListClass,
    // fwGridEditor.h), by class name in upper case.
    QHash<QString, const QMetaObject *> lookUpListClasses;
    // The designer's palette (RegisterPaletteClass, fwDesignClasses.h): its
    // pages in the order first registered and each page's class names.
    QStringList palettePages;
    QMap<QString, QStringList> paletteClasses;
    // Tests: the designer of a card's layout. Empty: the form's own designer.
    TfwDesignRunner designRunner;
};

using FormsWindowServices = TfwAreaServices<TfwFormsWindowServices>;

} // namespace talvo
