#pragma once

#include <QList>
#include <QPointer>

#include "reports/ui/fwModulOptions.h"
#include "warehouse/dmMecalux.h"

namespace talvo {
class TfwDataSheetNode;
}

namespace talvo::warehouse {

class TkvPR910L;

// "Enlace Mecalux": which exchanges run, the fixed codes, the schedule and
// the mail of the error report, per user. "Iniciar..." checks the
// configuration and opens a run window with a copy of the parameters.
class TkvPR910 final : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    explicit TkvPR910(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvPR910() override;

    TfwDataSheetNode *Node(const QString &name) const;
    // The sheet into the record, and the record onto the sheet.
    const TmxParametros &ReadSheet();
    void ShowParams(const TmxParametros &p);
    const TmxParametros &Params() const { return m_params; }
    const QString &Report() const { return m_report; }
    // The run windows this window started (still open).
    QList<TkvPR910L *> RunWindows() const;

    void LoadUserData() override;
    void SaveUserData() override;
    void Execute() override;

protected:
    void mfOnCreate() override;
    void DoUserButtonClick(QObject *sender) override;
    void BeforeDestroy() override;

private:
    TmxParametros m_params;
    QString m_report;
    QList<QPointer<TkvPR910L>> m_runs;
};

} // namespace talvo::warehouse
