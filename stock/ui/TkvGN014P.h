#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"

namespace talvo {

class TfwConnection;
class TfwQuery;

// The warehouse picker: the company's active warehouses, ordered by code,
// narrowed by the key (a field filter text on the code) when one is given.
// Picking a row closes it with OK and the warehouse code as its result.
class TkvGN014P : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvGN014P(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TfwQuery *Warehouses() const { return m_query; }
    void SelectRow() override;

protected:
    void mfOnCreate() override;
    void LoadData() override;

private:
    TfwConnection *m_connection = nullptr;
    TfwQuery *m_query = nullptr;
};

} // namespace talvo
