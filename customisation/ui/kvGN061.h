#pragma once

#include "customisation/ui/kvGN060Base.h"

// "Procesos Personalizados": runs a process in its run window, designs it in
// the process editor.
namespace talvo {

class TkvGN061 final : public TkvGN060Base {
    Q_OBJECT
public:
    explicit TkvGN061(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    void OpenModule(bool design) override;

protected:
    void mfOnCreate() override;
};

} // namespace talvo
