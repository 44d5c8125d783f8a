#pragma once

#include "framework/forms/queries/fwModuleQuery.h"

// "Buscar Inmovilizado": fixed assets found by any of their fields, all of
// them, those still to amortise or the finished ones.
namespace talvo {

class TdcLDGInmovilizado;
class TfwConnection;

class TkvLDG516B : public TfwModuleQuery {
    Q_OBJECT
public:
    explicit TkvLDG516B(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void BuildQuery() override;
    // In lookup mode: returns the row's key ("PK") and closes; otherwise the
    // asset card on that key.
    void RowChosen() override;

protected:
    void mfOnCreate() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcLDGInmovilizado *m_assets = nullptr;
};

void RegisterAssetSearch();

} // namespace talvo
