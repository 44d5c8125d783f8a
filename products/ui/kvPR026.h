#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"

// "Productos Tipos": the product types picked several at a time. The link
// carries the codes joined by "|" in (the rows ticked at the start) and out
// (the rows ticked at OK).
namespace talvo {

class TfwConnection;
class TdcProductosTipos;

class TkvPR026 : public TfwModuleFormGridMultiSelect {
    Q_OBJECT
public:
    explicit TkvPR026(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcProductosTipos *Types() const { return m_types; }
    void LoadData() override;
    void SelectRow() override;

protected:
    void mfOnCreate() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcProductosTipos *m_types = nullptr;
};

} // namespace talvo
