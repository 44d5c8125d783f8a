#pragma once

#include "pos/kvVE302E.h"
#include "reports/ui/fwModulOptions.h"

// "Opciones TPV": the user's point-of-sale settings in a sheet of three
// groups; Aceptar closes with OK.
namespace talvo::pos {

class TkvVE302FS : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    explicit TkvVE302FS(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    // The holder's values into the nodes and back.
    void SetValues(const TPosSettingsValues &values);
    TPosSettingsValues Values() const;
    // The printer button of a node: the setup dialog on the named printer,
    // then the printer chosen; errors are ignored.
    void ChoosePrinter(const QString &nodeName);

    void Execute() override;

protected:
    void mfOnCreate() override;
};

// The options window over the user's settings: on OK every value is stored.
// True when accepted.
bool EditOptions(TVE302E &settings);

} // namespace talvo::pos
