#pragma once

#include <QDate>
#include <QDateTime>

#include "framework/forms/ui/fwModuleFormGrid.h"
#include "goodsstorage/MFSStoragePeriods.h"

// "Permanencias Almacenaje": the storage periods of one lot, listed, added
// and corrected by hand. Created, given its lot (OpenHistory or AddPeriod)
// and shown modally.
namespace talvo::goodsstorage {

class TkvMF081 : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvMF081(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void OpenHistory(int cliente, const QString &producto, const QString &partida, const QString &envase,
        Currency unidades, Currency cantidad);
    void AddPeriod(int cliente, const QString &producto, const QString &partida, const QString &envase,
        Currency unidades, Currency cantidad, const QDateTime &desdeFecha);

    TMFSStoragePeriods *Periods() const { return m_periods; }

protected:
    void mfOnCreate() override;

private:
    TMFSStoragePeriods *m_periods = nullptr;
};

} // namespace talvo::goodsstorage
