#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"

// "Lista": the operation lines (tasks) of a workshop document, the grid the
// work-order card embeds. Given the card's header as master it edits the
// card's operation lines; opened alone it shows the document of its key
// (Clase, Numero). The rules are TOTOperationLines', which the card drives
// through its interface.
namespace talvo {
class TfwConnection;
} // namespace talvo

namespace talvo::workorders {

class TdcOTOrdenCab;
class TdcOTOrdenLin;
class TOTOperationLines;
class TpcOT002Base;

class TkvOT002O : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvOT002O(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TOTOperationLines *Rules() const { return m_rules; }
    TdcOTOrdenLin *Lines() const { return m_lines; }

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void NavigateRecord(int direction) override;

private:
    void prepareFields();

    TpcOT002Base *m_card = nullptr;
    TfwConnection *m_connection = nullptr;
    TdcOTOrdenCab *m_header = nullptr;
    TdcOTOrdenLin *m_lines = nullptr;
    TOTOperationLines *m_rules = nullptr;
};

} // namespace talvo::workorders
