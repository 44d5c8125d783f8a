#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"

namespace talvo {

class TdcFormatosDocumentosCab;
class TfwConnection;

// "Fomatos": the picker of document print formats that the format code's
// button opens. A read-only list of every format by code; picking a row
// closes it with OK and the format's code as its result.
class TkvGN097C : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvGN097C(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcFormatosDocumentosCab *Formats() const { return m_formats; }
    void SelectRow() override;

protected:
    void mfOnCreate() override;
    void LoadData() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcFormatosDocumentosCab *m_formats = nullptr;
};

} // namespace talvo
