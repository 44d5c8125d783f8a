#include "shell/app/TkvMainForm.h"

#include <QApplication>
#include <QMdiArea>
#include <QStatusBar>

TkvMainForm::TkvMainForm(QWidget *parent)
    : QMainWindow(parent)
    , m_mdi(new QMdiArea(this))
{
    setWindowTitle(QApplication::applicationDisplayName());
    setCentralWidget(m_mdi);
    statusBar();
    resize(1024, 700);
}
