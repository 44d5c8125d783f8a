#pragma once

#include <QMainWindow>

class QMdiArea;

// The program's main window: an MDI area that module windows open in.
class TkvMainForm final : public QMainWindow {
    Q_OBJECT
public:
    explicit TkvMainForm(QWidget *parent = nullptr);
    QMdiArea *mdiArea() const { return m_mdi; }

private:
    QMdiArea *m_mdi;
};
