#pragma once

#include <QString>
#include <QToolButton>

class QAction;

namespace talvo {

// A speed button that, after its own click, opens the module named by Module
// with the data-editing form's DockMaster as master.
class TfwSpeedButton : public QToolButton {
    Q_OBJECT
    Q_PROPERTY(QString Module MEMBER Module)
public:
    explicit TfwSpeedButton(QWidget *parent = nullptr);
    QString Module;
    // Keeps its own caption when an action is assigned.
    void SetAction(QAction *action);

private:
    void openLinkedModule();
};

} // namespace talvo
