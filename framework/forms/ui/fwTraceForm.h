#pragma once

#include <QWidget>

#include "framework/data/fwDebug.h"

class QPlainTextEdit;

namespace talvo {

// The SQL monitor's window: one memo with every line the monitor records.
// It keeps its bounds under the installation's "MonitorSQL" key; closing it
// switches the monitor off.
class TfwTraceForm final : public QWidget, public TfwTraceView {
    Q_OBJECT
public:
    TfwTraceForm(TfwTrace *trace, const QString &installationKey);

    void AddLine(const QString &line) override;
    void ShowMinimized() override;
    QString Text() const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QString positionKey() const;

    TfwTrace *m_trace;
    QString m_installationKey;
    QPlainTextEdit *m_memo;
};

// Makes the monitor show its lines in a TfwTraceForm from now on.
// `installationKey` is the registry key of the installation
// ("\Software\TALVO\TALVOSQL\DB_" followed by the database name).
void InstallTraceForm(const QString &installationKey);

} // namespace talvo
