#pragma once

#include "framework/forms/ui/fwLocateForm.h"

// "Seleccionar Centro": a locate window over the centres; a text starting
// with a digit finds the codes from it on, any other text the descriptions
// holding it. OK returns the chosen centre's code.
namespace talvo {

class TfwConnection;
class TdcCentros;
class TfwQueryMaker;

class TkvGN041 : public TfwLocateForm {
    Q_OBJECT
public:
    explicit TkvGN041(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void Search(const QString &text) override;
    void AcceptRow() override;
    void ModuleShown() override;
    TfwQueryMaker *Maker() const { return m_maker; }

protected:
    void mfOnCreate() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcCentros *m_centres = nullptr;
    TfwQueryMaker *m_maker = nullptr;
    bool m_firstShow = true;
};

} // namespace talvo
