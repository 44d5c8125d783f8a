#include "framework/forms/ui/fwModuleForm.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/data/fwAudit.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwPanels.h"
#include "framework/util/fwServices.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo {

namespace {

const QColor kBarColour(0xDD, 0xDD, 0xDD); // $DDDDDD
const QColor kMessageBack(0xDE, 0xBC, 0xBC); // $BCBCDE
const QColor kMaroon(128, 0, 0);

QString withoutFirstAmpersand(const QString &caption)
{
    QString hint = caption;
    const qsizetype i = hint.indexOf(u'&');
    if (i >= 0)
        hint.remove(i, 1);
    return hint;
}

void setFlatColour(QWidget *w, const QColor &c)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, c);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

// A copy on the tool bar takes over the name of the menu item it copies.
void takeOverName(QObject *original, QObject *copy)
{
    if (original->objectName().isEmpty())
        return;
    copy->setObjectName(original->objectName());
    original->setObjectName(original->objectName() + QStringLiteral("_OLD"));
}

// A menu item's copy on the tool bar.
QAction *copyItem(const QAction *item, QObject *owner)
{
    auto *copy = new QAction(item->icon(), item->text(), owner);
    copy->setCheckable(item->isCheckable());
    copy->setChecked(item->isChecked());
    copy->setEnabled(item->isEnabled());
    copy->setShortcuts(item->shortcuts());
    copy->setToolTip(item->toolTip());
    copy->setStatusTip(item->statusTip());
    copy->setData(item->data());
    copy->setVisible(item->isVisible());
    copy->setActionGroup(item->actionGroup());
    QObject::connect(copy, &QAction::triggered, item, [item = QPointer<const QAction>(item)] {
        if (item)
            const_cast<QAction *>(item.data())->trigger();
    });
    return copy;
}

void copyChildren(const QMenu *from, QMenu *into, QObject *owner, const QList<QAction *> &boundActions)
{
    for (QAction *child : from->actions()) {
        if (child->isSeparator() || child->text() == QLatin1String("-")) {
            into->addSeparator();
            continue;
        }
        if (QMenu *sub = child->menu()) {
            QMenu *copySub = into->addMenu(child->text());
            copySub->menuAction()->setVisible(child->isVisible());
            copySub->menuAction()->setData(child->data());
            takeOverName(sub, copySub);
            copyChildren(sub, copySub, owner, boundActions);
            continue;
        }
        // An action of the window's list appears as itself so that its state keeps following it.
        if (boundActions.contains(child)) {
            into->addAction(child);
            continue;
        }
        QAction *copy = copyItem(child, owner);
        takeOverName(child, copy);
        into->addAction(copy);
    }
}

bool isButton(QWidget *w)
{
    return qobject_cast<QAbstractButton *>(w) != nullptr;
}

} // namespace

void SetMainMdiArea(QMdiArea *area)
{
    ReplaceService(&TfwServices::mainMdiArea, QPointer<QObject>(area), "MainMdiArea");
}

QMdiArea *MainMdiArea()
{
    return qobject_cast<QMdiArea *>(Service(&TfwServices::mainMdiArea).data());
}

void SetModuleOpenAuditor(TfwModuleOpenAuditor auditor)
{
    ReplaceService(&TfwServices::moduleOpenAuditor, std::move(auditor), "ModuleOpenAuditor");
}

TfwModuleForm::TfwModuleForm(QWidget *owner, bool embedded, QObject *master)
    : QWidget(embedded ? owner : nullptr)
    , m_link(new TfwModuleLink)
    , m_createdEmbedded(embedded)
{
    m_link->Master = master;
    // The active module window when this one is created is its caller.
    m_caller = ActiveModuleForm();
    if (master && !embedded)
        SetCloseWithCaller(true);

    m_moduleMenu = new QMenu(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_messageBar = new QFrame(this);
    m_messageBar->setObjectName(QStringLiteral("MessageBar"));
    m_messageBar->setFrameShape(QFrame::NoFrame);
    m_messageBar->setVisible(false);
    auto *mbLayout = new QHBoxLayout(m_messageBar);
    mbLayout->setContentsMargins(1, 1, 1, 1);
    m_messageLabel = new QLabel(m_messageBar);
    m_messageLabel->setObjectName(QStringLiteral("MessageLabel"));
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSize(9);
    m_messageLabel->setFont(arial);
    QPalette lp = m_messageLabel->palette();
    lp.setColor(QPalette::WindowText, kMaroon);
    lp.setColor(QPalette::Window, kMessageBack);
    m_messageLabel->setPalette(lp);
    m_messageLabel->setAutoFillBackground(true);
    m_messageLabel->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    m_messageLabel->installEventFilter(this);
    m_messageBar->installEventFilter(this);
    mbLayout->addWidget(m_messageLabel);
    layout->addWidget(m_messageBar);

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("ClientArea"));
    layout->addWidget(m_client, 1);

    m_bottomBar = new QFrame(this);
    m_bottomBar->setObjectName(QStringLiteral("BottomBar"));
    m_bottomBar->setFixedHeight(22);
    setFlatColour(m_bottomBar, kBarColour);
    m_bottomBar->setVisible(false);
    auto *bb = new QHBoxLayout(m_bottomBar);
    bb->setContentsMargins(0, 0, 0, 0);
    bb->setSpacing(0);
    m_statusImage = new QLabel(m_bottomBar);
    m_statusImage->setObjectName(QStringLiteral("StatusImage"));
    bb->addWidget(m_statusImage);
    m_toolBarPanel = new QWidget(m_bottomBar);
    m_toolBarPanel->setObjectName(QStringLiteral("ToolBarPanel"));
    setFlatColour(m_toolBarPanel, kBarColour);
    auto *tp = new QHBoxLayout(m_toolBarPanel);
    tp->setContentsMargins(0, 0, 0, 0);
    tp->addStretch(1);
    m_toolBar = new TfwToolBar(m_toolBarPanel);
    m_toolBar->setObjectName(QStringLiteral("ToolBar"));
    m_toolBar->setFont(arial);
    setFlatColour(m_toolBar, kBarColour);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_toolBar->setVisible(false);
    tp->addWidget(m_toolBar);
    bb->addWidget(m_toolBarPanel, 1);
    if (!embedded) {
        m_sizeGrip = TSizeGripPanel::AddToBar(m_bottomBar, bb);
        m_sizeGrip->setObjectName(QStringLiteral("SizeGrip"));
    }
    layout->addWidget(m_bottomBar);
}

QMdiSubWindow *TfwModuleForm::subWindow() const
{
    return qobject_cast<QMdiSubWindow *>(m_subWindow.data());
}

TfwModuleForm::~TfwModuleForm()
{
    m_destroying = true;
    // Settings were saved by Free() or the deferred delete, while the
    // subclasses still existed.
    if (QMdiSubWindow *sub = subWindow()) {
        sub->setWidget(nullptr);
        sub->deleteLater();
    }
    delete m_link;
}

void TfwModuleForm::AfterConstruction()
{
    mfOnCreate();
    try {
        LoadUserData();
    } catch (...) {
        const TfwErrorReport r = ClassifyException(std::current_exception());
        ShowError(QStringLiteral("Error Leyendo datos en la Tabla \"Datos Usuario\": \"%1\".").arg(r.boxText));
    }
    BuildToolBar();
    m_constructing = false;
}

void TfwModuleForm::teardown()
{
    if (m_tornDown)
        return;
    m_tornDown = true;
    TfwHourglass hourglass;
    if (!m_constructing) {
        try {
            SaveUserData();
        } catch (...) {
            const TfwErrorReport r = ClassifyException(std::current_exception());
            ShowError(QStringLiteral("Error Grabando datos en la Tabla \"Datos Usuario\": \"%1\".").arg(r.boxText));
        }
    }
    try {
        BeforeDestroy();
    } catch (...) {
        HandleApplicationException(std::current_exception());
    }
}

void TfwModuleForm::Free()
{
    teardown();
    delete this;
}

bool TfwModuleForm::event(QEvent *e)
{
    // The settings are saved while the whole window still exists.
    if (e->type() == QEvent::DeferredDelete)
        teardown();
    return QWidget::event(e);
}

QString TfwModuleForm::ClassName() const
{
    if (!m_className.isEmpty())
        return m_className;
    const QString name = QString::fromLatin1(metaObject()->className());
    const qsizetype i = name.lastIndexOf(QLatin1String("::"));
    return i < 0 ? name : name.mid(i + 2);
}

void TfwModuleForm::SetModuleCaption(const QString &caption)
{
    m_moduleCaption = caption;
    UpdateCaption();
}

void TfwModuleForm::UpdateCaption()
{
    setWindowTitle(m_moduleCaption);
}

QString TfwModuleForm::windowName() const
{
    return m_moduleCaption.isEmpty() ? windowTitle() : m_moduleCaption;
}

void TfwModuleForm::ExecuteCommand(int code)
{
    if (code == 3)
        Find();
    else if (code == 6)
        GoToKey();
}

void TfwModuleForm::guarded(const std::function<void()> &step)
{
    try {
        step();
    } catch (...) {
        HandleApplicationException(std::current_exception());
    }
}

void TfwModuleForm::release()
{
    m_shown = false;
    hide();
    if (m_subWindow)
        subWindow()->hide();
    deleteLater();
}

void TfwModuleForm::attachToArea(bool modal)
{
    QMdiArea *area = MainMdiArea();
    if (!area) {
        // No main window (tools, tests): a window of its own.
        setWindowFlags(Qt::Window);
        show();
        PlaceWindow();
        return;
    }
    const QSize designed = size();
    const bool firstTime = !m_subWindow;
    if (!m_subWindow) {
        m_subWindow = new QMdiSubWindow(area);
        subWindow()->setAttribute(Qt::WA_DeleteOnClose, false);
        subWindow()->setWidget(this);
        subWindow()->installEventFilter(this);
        connect(subWindow(), &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates oldState, Qt::WindowStates newState) {
                if (!(oldState & Qt::WindowActive) && (newState & Qt::WindowActive))
                    activated();
            });
        area->addSubWindow(subWindow());
    }
    Qt::WindowFlags flags = Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (!modal)
        flags |= Qt::WindowMinimizeButtonHint;
    subWindow()->setWindowFlags(flags);
    subWindow()->show();
    show();
    if (firstTime) {
        // The child window takes the size the module gave itself, plus its frame.
        const QSize frame = subWindow()->size() - size();
        subWindow()->resize(designed + QSize(std::max(0, frame.width()), std::max(0, frame.height())));
    }
    PlaceWindow();
    area->setActiveSubWindow(subWindow());
}

void TfwModuleForm::ShowModule()
{
    if (m_shown)
        return;
    try {
        TfwHourglass hourglass(true);
        BeforeShowModule();
        PrepareShow();
        m_shown = true;
        attachToArea(false);
        AfterShowModule();
    } catch (...) {
        release();
        throw;
    }
}

int TfwModuleForm::ShowModuleModal()
{
    QPointer<TfwModuleForm> self(this);
    // Whatever happens below, the caller gets its controls back.
    struct CallerRelease {
        QPointer<TfwModuleForm> form;
        QPointer<QWidget> caller;
        ~CallerRelease()
        {
            if (form) {
                form->m_modalLoop = false;
                form->UnblockCaller();
            } else if (auto *c = qobject_cast<TfwModuleForm *>(caller.data())) {
                SetBlockingWindow(c, nullptr);
            }
        }
    } callerRelease {self, m_caller};
    QEventLoop loop;
    connect(this, &TfwModuleForm::closed, &loop, &QEventLoop::quit);
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    try {
        TfwHourglass hourglass(true);
        BeforeShowModule();
        PrepareShow();
        m_shown = true;
        BlockCaller();
        m_modalLoop = true;
        attachToArea(true);
        AfterShowModule();
    } catch (...) {
        release();
        throw;
    }
    if (self && m_shown)
        loop.exec();
    if (!self)
        return mrCancel;
    return m_modalResult;
}

int TfwModuleForm::ShowModalWindow()
{
    QPointer<TfwModuleForm> self(this);
    QEventLoop loop;
    connect(this, &TfwModuleForm::closed, &loop, &QEventLoop::quit);
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    try {
        BeforeShowModule();
        PrepareShow();
        m_shown = true;
        m_modalLoop = true;
        QWidget *parent = MainMdiArea() ? MainMdiArea()->window() : nullptr;
        setParent(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        setWindowModality(Qt::ApplicationModal);
        show();
        activateWindow();
        loop.exec();
        if (!self)
            return mrCancel;
        m_modalLoop = false;
        AfterShowModule();
    } catch (...) {
        if (self)
            release();
        throw;
    }
    return m_modalResult;
}

void TfwModuleForm::ShowEmbedded(QWidget *parent)
{
    if (m_shown)
        return;
    try {
        BeforeShowModule();
        PrepareShow();
        m_embedded = true;
        m_shown = true;
        setParent(parent);
        if (!parent->layout()) {
            auto *l = new QVBoxLayout(parent);
            l->setContentsMargins(0, 0, 0, 0);
        }
        parent->layout()->addWidget(this);
        move(0, 0);
        show();
        AfterShowModule();
    } catch (...) {
        release();
        throw;
    }
}

void TfwModuleForm::BringToFrontIfOpen()
{
    if (!m_shown)
        return;
    if (m_subWindow && MainMdiArea()) {
        subWindow()->showNormal();
        MainMdiArea()->setActiveSubWindow(subWindow());
    } else {
        show();
        raise();
        activateWindow();
    }
}

bool TfwModuleForm::CloseModule()
{
    if (m_subWindow && subWindow()->widget() == this && !m_embedded)
        return subWindow()->close();
    return close();
}

void TfwModuleForm::CloseWithResult(int result)
{
    m_modalResult = result;
    CloseModule();
}

void TfwModuleForm::closeEvent(QCloseEvent *event)
{
    if (m_blockingWindow) {
        m_blockingWindow->BringToFrontIfOpen();
        ShowInformation(QStringLiteral("No se puede cerrar la ventana \"%1\" porque está bloqueada por la ventana "
                                       "\"%2\".\r\n\r\nPor favor, cierre primero \"%2\" para poder cerrar.")
                            .arg(windowName(), m_blockingWindow->windowName()));
        event->ignore();
        return;
    }
    bool allowed = false;
    try {
        allowed = CanClose();
    } catch (...) {
        HandleApplicationException(std::current_exception());
    }
    if (!allowed) {
        event->ignore();
        return;
    }
    event->accept();
    m_shown = false;
    if (!m_modalLoop)
        deleteLater();
    emit closed();
}

void TfwModuleForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    try {
        ModuleShown();
    } catch (...) {
        HandleApplicationException(std::current_exception());
    }
    if (AuditOnOpen && !m_modalLoop && !m_createdEmbedded && !m_link->Master) {
        try {
            if (const TfwModuleOpenAuditor auditor = Service(&TfwServices::moduleOpenAuditor))
                auditor(CurrentCompany, CurrentUserId, m_moduleCaption, ClassName());
            else if (AuditComponent)
                AuditComponent->WriteAccessEntry(qint16(CurrentCompany), qint16(CurrentUserId), false, m_moduleCaption,
                    ClassName(), TAuditComponent::ModuleOpened);
        } catch (...) {
            HandleApplicationException(std::current_exception());
        }
    }
    if (!m_subWindow && isWindow() && isActiveWindow())
        activated();
}

void TfwModuleForm::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && isWindow() && isActiveWindow())
        activated();
    QWidget::changeEvent(event);
}

void TfwModuleForm::activated()
{
    if (m_blockingWindow && !m_destroying && !m_blockingWindow->m_destroying) {
        // Asynchronously: activation is still being handed out.
        QTimer::singleShot(0, this, [this] { refuseActivation(); });
        return;
    }
    if (!m_firstActivated) {
        m_firstActivated = true;
        try {
            FirstActivate();
        } catch (...) {
            HandleApplicationException(std::current_exception());
        }
    }
}

void TfwModuleForm::refuseActivation()
{
    TfwModuleForm *blocker = m_blockingWindow;
    if (!blocker)
        return;
    if (blocker->subWindow() && blocker->subWindow()->isMinimized())
        blocker->subWindow()->showNormal();
    blocker->BringToFrontIfOpen();
    blocker->setFocus();
    WarningBeep();
}

bool TfwModuleForm::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_messageLabel || watched == m_messageBar) && event->type() == QEvent::MouseButtonRelease) {
        MessageBarClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TfwModuleForm::keyPressEvent(QKeyEvent *event)
{
    // Keys reach the window only when the focused control did not take them.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (event->key() == Qt::Key_Escape && CloseOnEscape && plain) {
        bool close = false;
        try {
            close = !m_embedded && CanCloseOnEscape();
        } catch (...) {
            HandleApplicationException(std::current_exception());
        }
        if (close) {
            QMetaObject::invokeMethod(
                this,
                [self = QPointer<TfwModuleForm>(this)] {
                    if (self)
                        self->CloseModule();
                },
                Qt::QueuedConnection);
            event->accept();
            return;
        }
    } else if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && EnterAsTab && plain) {
        QWidget *focused = QApplication::focusWidget();
        if (!focused || !isAncestorOf(focused))
            focused = focusWidget();
        if (focused && !isButton(focused) && isAncestorOf(focused)) {
            focusNextChild();
            event->accept();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

QMenu *TfwModuleForm::AddMenu(const QString &caption, const QString &name)
{
    QMenu *menu = m_moduleMenu->addMenu(u' ' + caption);
    if (!name.isEmpty())
        menu->setObjectName(name);
    return menu;
}

QMenu *TfwModuleForm::AddSubMenu(const QString &caption, QMenu *parent, const QString &name)
{
    QMenu *menu = (parent ? parent : m_moduleMenu)->addMenu(caption);
    if (!name.isEmpty())
        menu->setObjectName(name);
    return menu;
}

QAction *TfwModuleForm::AddMenuItem(
    const QString &caption, QMenu *parent, int tag, int imageIndex, const QString &name, const QString &shortcut)
{
    auto *item = new QAction(caption, this);
    item->setToolTip(withoutFirstAmpersand(caption));
    item->setStatusTip(item->toolTip());
    item->setData(tag);
    item->setProperty("ImageIndex", imageIndex);
    if (!name.isEmpty())
        item->setObjectName(name);
    if (!shortcut.isEmpty())
        item->setShortcut(QKeySequence(shortcut));
    if (parent)
        parent->addAction(item);
    return item;
}

QAction *TfwModuleForm::AddPopupMenuItem(
    const QString &caption, QMenu *popup, int tag, int imageIndex, const QString &name, const QString &shortcut)
{
    return AddMenuItem(caption, popup, tag, imageIndex, name, shortcut);
}

void TfwModuleForm::AddMenuSeparator(QMenu *item)
{
    if (item)
        item->addSeparator();
}

void TfwModuleForm::AddPopupSeparator(QMenu *popup)
{
    if (popup)
        popup->addSeparator();
}

QAction *TfwModuleForm::AddAction(const QString &caption, QMenu *parent, int tag, int imageIndex, const QString &name,
    const QString &shortcut, std::function<void(QAction *)> onExecute)
{
    QAction *action = AddMenuItem(caption, nullptr, tag, imageIndex, name, shortcut);
    // Shortcuts work while the window (or a control in it) has the focus.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(action);
    if (onExecute)
        connect(action, &QAction::triggered, this, [this, action, onExecute] {
            try {
                onExecute(action);
            } catch (...) {
                HandleApplicationException(std::current_exception());
            }
        });
    m_actions << action;
    if (parent)
        parent->addAction(action);
    return action;
}

void TfwModuleForm::BuildToolBar()
{
    const QList<QAction *> items = m_moduleMenu->actions();
    if (items.isEmpty())
        return;
    m_toolBar->setVisible(true);
    m_toolBar->clear();
    for (QAction *item : items) {
        if (!item->isVisible())
            continue;
        if (item->isSeparator() || item->text() == QLatin1String("-")) {
            m_toolBar->addSeparator();
            continue;
        }
        if (QMenu *sub = item->menu()) {
            auto *button = new QToolButton(m_toolBar);
            button->setText(item->text() + u' ');
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
            if (sub->actions().isEmpty()) {
                // A menu without items is a command of its own: its button
                // runs it instead of dropping an empty list.
                button->setEnabled(item->isEnabled());
                connect(button, &QToolButton::clicked, item, [item = QPointer<QAction>(item)] {
                    if (item)
                        item->trigger();
                });
                m_toolBar->addWidget(button);
                m_toolBar->addSeparator();
                continue;
            }
            button->setPopupMode(QToolButton::InstantPopup);
            auto *copy = new QMenu(button);
            copy->setTitle(item->text() + u' ');
            takeOverName(sub, copy);
            copyChildren(sub, copy, this, m_actions);
            button->setMenu(copy);
            m_toolBar->addWidget(button);
        } else {
            QAction *copy = m_actions.contains(item) ? item : copyItem(item, this);
            if (copy != item) {
                copy->setText(item->text() + u' ');
                takeOverName(item, copy);
            }
            m_toolBar->addAction(copy);
        }
        m_toolBar->addSeparator();
    }
    m_bottomBar->setVisible(true);
    const int h = std::max(22, m_toolBar->sizeHint().height());
    m_bottomBar->setFixedHeight(h);
}

void TfwModuleForm::ShowMessageBar(const QString &text)
{
    if (text.isEmpty() && m_messageBar->isHidden())
        return;
    const QString shown = text.isEmpty() ? QString() : QStringLiteral("  ") + text + QStringLiteral("  ");
    m_messageLabel->setText(shown);
    m_messageLabel->setToolTip(shown);
    if (text.isEmpty()) {
        m_messageBar->setVisible(false);
    } else {
        m_messageBar->setFixedHeight(24);
        m_messageBar->setVisible(true);
    }
}

QString TfwModuleForm::GetMessageBarText() const
{
    return m_messageLabel->text();
}

void TfwModuleForm::ShowProperties()
{
    ShowInformation(QStringLiteral("Módulo: \t") + ClassName());
}

void TfwModuleForm::CopyWindowToClipboard()
{
    QApplication::clipboard()->setPixmap(grab());
}

namespace {

std::unique_ptr<QPrinter> askForPrinter(QWidget *parent)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer.get(), parent);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    return printer;
}

} // namespace

void TfwModuleForm::SetPrinterSetup(PrinterSetup setup)
{
    ReplaceService(&TfwServices::printerSetup, std::move(setup), "PrinterSetup");
}

void TfwModuleForm::PrintWindowImage()
{
    const QPixmap image = grab();
    const PrinterSetup setup = Service(&TfwServices::printerSetup);
    std::unique_ptr<QPrinter> printer = setup ? setup(this) : askForPrinter(this);
    if (!printer)
        return;
    QPainter painter;
    if (!painter.begin(printer.get()))
        RaiseStop(QStringLiteral("No se ha podido imprimir la ventana."));
    // The window's image keeps its proportions and fits the printable area.
    const QRect page = painter.viewport();
    const QSize scaled = image.size().scaled(page.size(), Qt::KeepAspectRatio);
    painter.drawPixmap(QRect(page.topLeft(), scaled), image);
    painter.end();
}

void TfwModuleForm::SetCloseWithCaller(bool on)
{
    if (on == m_closeWithCaller || m_createdEmbedded)
        return;
    m_closeWithCaller = on;
    if (on && m_caller)
        connect(m_caller, &QObject::destroyed, this, [this] {
            if (!m_closeWithCaller || QCoreApplication::closingDown())
                return;
            m_modalLoop = false;
            CloseModule();
        });
}

void TfwModuleForm::BlockCaller()
{
    if (auto *caller = qobject_cast<TfwModuleForm *>(m_caller.data()))
        SetBlockingWindow(caller, this);
}

void TfwModuleForm::UnblockCaller()
{
    if (auto *caller = qobject_cast<TfwModuleForm *>(m_caller.data()))
        if (caller->m_blockingWindow == this)
            SetBlockingWindow(caller, nullptr);
}

void SetBlockingWindow(TfwModuleForm *form, TfwModuleForm *blocker)
{
    if (!form || (blocker && form->m_blockingWindow == blocker) || (!blocker && !form->m_blocked))
        return;
    const bool wasBlocked = form->m_blocked;
    form->m_blockingWindow = blocker;
    form->m_blocked = blocker != nullptr;
    if (blocker) {
        if (!wasBlocked) {
            QWidget *focus = QApplication::focusWidget();
            form->m_savedActiveControl = (focus && form->isAncestorOf(focus)) ? focus : form->focusWidget();
            form->m_disabledByBlock.clear();
            for (QObject *child : form->children()) {
                auto *w = qobject_cast<QWidget *>(child);
                if (w && w->isEnabled()) {
                    w->setEnabled(false);
                    form->m_disabledByBlock << w;
                }
            }
        }
        // Freed blockers must not leave the window blocked.
        QObject::connect(blocker, &QObject::destroyed, form, [form, blocker] {
            if (form->m_blockingWindow.isNull() || form->m_blockingWindow == blocker)
                SetBlockingWindow(form, nullptr);
        });
        return;
    }
    for (const QPointer<QWidget> &w : std::as_const(form->m_disabledByBlock))
        if (w)
            w->setEnabled(true);
    form->m_disabledByBlock.clear();
    if (form->m_destroying)
        return;
    form->BringToFrontIfOpen();
    if (form->m_savedActiveControl)
        form->m_savedActiveControl->setFocus();
}

TfwModuleForm *ActiveModuleForm()
{
    if (QMdiArea *area = MainMdiArea())
        if (QMdiSubWindow *sub = area->currentSubWindow())
            if (auto *form = qobject_cast<TfwModuleForm *>(sub->widget()))
                return form;
    return qobject_cast<TfwModuleForm *>(QApplication::activeWindow());
}

void RunModuleCommand(TfwModuleForm *form, int code)
{
    if (!form)
        return;
    try {
        form->ExecuteCommand(code);
    } catch (...) {
        HandleApplicationException(std::current_exception());
        return;
    }
    FocusActiveEditor(form);
}

void FocusActiveEditor(TfwModuleForm *form)
{
    if (!form)
        return;
    try {
        QWidget *active = QApplication::focusWidget();
        if (!active || !form->isAncestorOf(active))
            return;
        // A grid's in-place editor is a child of the grid: the grid is the active control then.
        for (QWidget *w = active; w && w != form; w = w->parentWidget()) {
            if (auto *grid = qobject_cast<TTalvoCustomDBGrid *>(w)) {
                if (grid->HasOption(dgAlwaysShowEditor)) {
                    grid->ShowEditor();
                    grid->viewport()->update();
                }
                return;
            }
        }
        if (auto *edit = qobject_cast<QLineEdit *>(active))
            edit->selectAll();
    } catch (...) {
        // Focusing the editor is a courtesy; nothing depends on it.
    }
}

void MoveByCommand(dataset::DataSet *ds, int code)
{
    if (!ds || !ds->Active())
        return;
    switch (code) {
    case 7:
        ds->First();
        return;
    case 8:
        ds->Prior();
        return;
    case 9:
        ds->Next();
        return;
    case 10:
        ds->Last();
        return;
    default:
        return;
    }
}

} // namespace talvo
