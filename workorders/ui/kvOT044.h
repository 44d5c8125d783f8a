#pragma once

#include "framework/forms/ui/fwMFData.h"

// "Marcaje": the card of one punch, opened on a punch's key, on a new punch
// of a work order (from the order's punch list) or on the punch shown last.
// The rules are TpcOT044's.
namespace talvo::workorders {

class TpcOT044;

class TkvOT044 : public TfwMFData {
    Q_OBJECT
public:
    explicit TkvOT044(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    TpcOT044 *Card() const { return m_card; }

    // Set by the opener before the window is shown.
    QString PresetOT;
    bool NewPunch = false;

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void ReloadData() override;
    void NavigateRecord(int direction) override;

private:
    TpcOT044 *m_card = nullptr;
};

// The same card under the factory menu's own name.
class TkvPR564 : public TkvOT044 {
    Q_OBJECT
public:
    using TkvOT044::TkvOT044;
};

} // namespace talvo::workorders
