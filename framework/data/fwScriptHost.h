#pragma once

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

namespace talvo {

namespace dataset {
class DataSet;
class Field;
} // namespace dataset

// What a data component needs of the customer-script interpreter: a script
// text, the data references of one run, a run that compiles on request and
// reports failure through message lines.
class TfwScriptHost {
public:
    virtual ~TfwScriptHost() = default;
    virtual void SetScriptText(const QString &text) = 0;
    virtual void SetDataSet(dataset::DataSet *dataSet) = 0;
    virtual void SetMasterDataSet(dataset::DataSet *dataSet) = 0;
    // None except for the data-change event.
    virtual void SetChangedField(dataset::Field *field) = 0;
    // Compiles first when asked or when nothing is compiled yet; false on a
    // compile or run error, with the reasons in MessageLines.
    virtual bool Run(bool compileFirst) = 0;
    virtual QStringList MessageLines() const = 0;
};

// Creates the hosts of customer scripts; the interpreter installs its own at
// start-up. Without one, tables carry no customer scripts.
using ScriptHostFactory = std::function<std::unique_ptr<TfwScriptHost>(QObject *owner)>;
void SetScriptHostFactory(ScriptHostFactory factory);
ScriptHostFactory GetScriptHostFactory();

} // namespace talvo
