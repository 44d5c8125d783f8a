#pragma once

#include "framework/forms/ui/fwModuleStoreForm.h"

// "Configuración General": the login policy and the audit switches; its
// position is kept like every stored window's.
namespace talvo {

class TfwDataSheet;

class TGN902 : public TfwModuleStoreForm {
    Q_OBJECT
public:
    TGN902(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    // Loads the session values and shows the dialog modally; true when closed with OK.
    bool Execute();
    // The sheet's values into the session values: first the sheet's pending
    // edit, then the checks and the save. A failed check is shown and keeps
    // the dialog open (false).
    bool Accept();
    void LoadValues();
    TfwDataSheet *DataSheet() const { return m_sheet; }

private:
    TfwDataSheet *m_sheet;
};

} // namespace talvo
