#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace talvo {

// A window shown as a "task": it disables the program's other windows but
// runs no event loop of its own, so the operation keeps control and only
// lets events through when it reports progress.
class TfwTaskForm : public QWidget {
    Q_OBJECT
public:
    explicit TfwTaskForm(QWidget *parent = nullptr);
    // Shows the form as a task and returns 0 at once.
    int ShowModal();
    void EndTask();
    void CloseTask();
    bool InTask() const { return m_inTask; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QPointer<QWidget> m_previousActive;
    QList<QPointer<QWidget>> m_disabled;
    bool m_inTask = false;
};

// The progress window of long operations: a phase line, a task line and two bars (0..1000).
class TfwProcessDialog final : public TfwTaskForm {
    Q_OBJECT
public:
    explicit TfwProcessDialog(QWidget *parent = nullptr);

    void BeginProgress(int total);
    void BeginProgress2(int total);
    void StepProgress();
    void StepProgress2();
    void SetTask(const QString &text);
    void SetPhase(const QString &text);
    QString GetPhase() const;
    QString GetTask() const;
    int GetTotal() const { return m_total; }
    // "Cancelar" asks for confirmation; a process that wants to stop on it
    // polls Cancelled() between items.
    bool Cancelled() const { return m_cancelled; }
    void btnCancelarClick();
    QPushButton *CancelButton() const { return m_cancel; }

    QProgressBar *progressBar() const { return m_bar; }
    QProgressBar *progressBar2() const { return m_bar2; }
    // How many times a bar was set to a new position.
    int barUpdates() const { return m_barUpdates; }

private:
    void step(QProgressBar *bar, int &count, int total);
    QLabel *m_phase;
    QLabel *m_task;
    QProgressBar *m_bar;
    QProgressBar *m_bar2;
    QPushButton *m_cancel;
    int m_total = 0;
    int m_count = 0;
    int m_total2 = 0;
    int m_count2 = 0;
    int m_barUpdates = 0;
    bool m_cancelled = false;
};

} // namespace talvo
