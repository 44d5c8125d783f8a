#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"

// "Análisis Compra": the analysis values of one purchase delivery-note
// line, on the line the note's card shares with it or on the line of the
// key [Numero, Linea]. A line without values gets one row per analysis
// code the first time it is shown.
namespace talvo {
class TfwConnection;
} // namespace talvo

namespace talvo::purchases {

class TdcAlbaranesComprasLin;
class TdcAlbaranesComprasLinAnalisis;

class TkvPV302A : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvPV302A(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvPV302A() override;

    TdcAlbaranesComprasLin *Lines() const { return m_lin; }
    TdcAlbaranesComprasLinAnalisis *Analysis() const { return m_analysis; }
    void LoadData() override;

protected:
    void mfOnCreate() override;
    void NavigateRecord(int direction) override;

private:
    TfwConnection *m_connection = nullptr;
    TdcAlbaranesComprasLin *m_lin = nullptr;
    TdcAlbaranesComprasLinAnalisis *m_analysis = nullptr;
    bool m_shared = false;
};

} // namespace talvo::purchases
