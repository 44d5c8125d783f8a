#include "framework/forms/ui/fwModules.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QVariantMap>

#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/ui/fwDlgs.h"
#include "framework/forms/ui/fwFormsWindowServices.h"
#include "framework/forms/ui/fwModuleForm.h"
#include "framework/forms/ui/fwTaskForm.h"
#include "framework/util/fwModuleOpener.h"

namespace talvo {

namespace {

// Panels 0 (status text), 1 (server) and 3 (user) of the main window's status bar.
QLabel *panel(QStatusBar *bar, int index)
{
    if (!bar)
        return nullptr;
    QList<QLabel *> labels = bar->findChildren<QLabel *>(QStringLiteral("fwStatusPanel%1").arg(index));
    if (!labels.isEmpty())
        return labels.first();
    for (int i = 0; i <= 3; ++i) {
        if (!bar->findChildren<QLabel *>(QStringLiteral("fwStatusPanel%1").arg(i)).isEmpty())
            continue;
        auto *label = new QLabel(bar);
        label->setObjectName(QStringLiteral("fwStatusPanel%1").arg(i));
        if (i == 0)
            bar->addWidget(label, 1);
        else
            bar->addPermanentWidget(label);
    }
    return bar->findChild<QLabel *>(QStringLiteral("fwStatusPanel%1").arg(index));
}

// The progress window only reports on a process: a failure to show or update
// it must never stop the process it reports on, so its errors end here.
template<class Step> void progressQuietly(Step step)
{
    try {
        step();
    } catch (...) {
    }
}

} // namespace

void RegisterModuleClass(const QString &className, TfwModuleFactory factory, const TfwModuleAccessRule &access)
{
    QHash<QString, TfwModuleFactory> table = FormsWindowServices::Get(&TfwFormsWindowServices::moduleFactories);
    table.insert(className.toUpper(), std::move(factory));
    FormsWindowServices::Replace(&TfwFormsWindowServices::moduleFactories, std::move(table), "ModuleFactories");
    DeclareModuleAccess(className, access);
}

bool IsModuleClassRegistered(const QString &className)
{
    return FormsWindowServices::Get(&TfwFormsWindowServices::moduleFactories).contains(className.toUpper());
}

EClassNotFound::EClassNotFound(const QString &className)
    : MessageError(QStringLiteral("No se encuentra la clase %1").arg(className))
{
}

namespace detail {
void finishCreate(TfwModuleForm *form, const QString &className)
{
    form->SetClassName(className);
    try {
        form->AfterConstruction();
    } catch (...) {
        // Nothing is left behind; the window never existed for the user.
        delete form;
        throw;
    }
}
} // namespace detail

TfwModuleForm *CreateModule(
    const QString &className, QObject *master, bool embedded, TfwOpenOrigin origin, QWidget *owner)
{
    TfwStatusText status(QStringLiteral("Cargando Módulo..."));
    TfwHourglass hourglass(true);
    CheckModulePermission(className, origin);
    const TfwModuleFactory factory
        = FormsWindowServices::Get(&TfwFormsWindowServices::moduleFactories).value(className.toUpper());
    if (!factory)
        throw EClassNotFound(className);
    TfwModuleForm *form = factory(owner, embedded, master);
    detail::finishCreate(form, className);
    return form;
}

void InstallModuleFormServices()
{
    InstallDialogMessageService();
    SetModuleTextProvider([]() -> QString {
        TfwModuleForm *form = nullptr;
        if (QMdiArea *area = MainMdiArea())
            if (QMdiSubWindow *sub = area->activeSubWindow())
                form = qobject_cast<TfwModuleForm *>(sub->widget());
        if (!form)
            return QString();
        return form->ClassName() + QStringLiteral(" (") + form->windowTitle() + u')';
    });
}

void InstallModuleWindowOpener()
{
    SetModuleWindowOpener([](const QString &className, const QVariant &key, bool modal) -> QVariant {
        QPointer<TfwModuleForm> form = CreateModule(className);
        if (!key.isNull())
            form->Link()->KeyValue = key;
        if (!modal) {
            form->ShowModule();
            return QVariant();
        }
        form->ShowModuleModal();
        if (!form)
            return QVariant();
        QVariant result = form->Link()->ResultValue;
        // Several chosen rows come back with their kind, so that the caller
        // does not take the "|"-joined keys for one key.
        if (form->Link()->ResultKind().compare(QLatin1String("MS"), Qt::CaseInsensitive) == 0)
            result
                = QVariantMap {{QStringLiteral("ResultKind"), QStringLiteral("MS")}, {QStringLiteral("Value"), result}};
        form->Free();
        return result;
    });
}

int ShowModuleModalOwned(
    TfwModuleForm *form, const std::function<void()> &prepare, const std::function<void(int modalResult)> &closed)
{
    QPointer<TfwModuleForm> owned(form);
    int result = mrCancel;
    try {
        if (prepare)
            prepare();
        result = form->ShowModuleModal();
        if (owned && closed)
            closed(result);
    } catch (...) {
        if (owned)
            owned->Free();
        throw;
    }
    if (owned)
        owned->Free();
    return result;
}

void CloseDialogWithOk(TfwModuleForm *form)
{
    form->SetModalResult(mrOk);
    if (form->ModalLoop())
        form->CloseWithResult(mrOk);
    else
        form->CloseModule();
}

TfwModuleForm *OpenModule(const QString &className, TfwOpenOrigin origin)
{
    TfwModuleForm *form = CreateModule(className, nullptr, false, origin);
    form->ShowModule();
    return form;
}

TfwModuleStatusBar &TfwModuleStatusBar::Instance()
{
    static TfwModuleStatusBar instance;
    return instance;
}

void TfwModuleStatusBar::SetStatusBar(QStatusBar *bar)
{
    m_bar = bar;
}

void TfwModuleStatusBar::ShowStatus(const QString &text)
{
    QLabel *p = panel(m_bar, 0);
    if (!p)
        return;
    p->setText(text);
    p->repaint();
    if (++m_calls > 1000) {
        // A loop that reports every row keeps the program responsive.
        m_calls = 0;
        if (auto *dispatcher = QAbstractEventDispatcher::instance())
            dispatcher->processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

QString TfwModuleStatusBar::GetStatusText() const
{
    QLabel *p = panel(m_bar, 0);
    return p ? p->text() : QString();
}

void TfwModuleStatusBar::ShowServerName(const QString &server)
{
    if (QLabel *p = panel(m_bar, 1))
        p->setText(server);
}

void TfwModuleStatusBar::ShowUserName(const QString &user)
{
    if (QLabel *p = panel(m_bar, 3))
        p->setText(user);
}

void TfwModuleStatusBar::BeginProcess()
{
    progressQuietly([&] {
        if (!m_dialog)
            m_dialog = new TfwProcessDialog();
        m_dialog->ShowModal();
        m_dialog->repaint();
        QCoreApplication::processEvents();
    });
}

void TfwModuleStatusBar::SetProcessTask(const QString &text)
{
    progressQuietly([&] {
        if (m_dialog)
            m_dialog->SetTask(text);
    });
}

void TfwModuleStatusBar::SetProcessPhase(const QString &text)
{
    progressQuietly([&] {
        if (m_dialog)
            m_dialog->SetPhase(text);
    });
}

QString TfwModuleStatusBar::GetProcessPhase() const
{
    return m_dialog ? m_dialog->GetPhase() : QString();
}

void TfwModuleStatusBar::BeginProgress(int total)
{
    progressQuietly([&] {
        if (m_dialog)
            m_dialog->BeginProgress(total);
    });
}

void TfwModuleStatusBar::StepProgress()
{
    progressQuietly([&] {
        if (m_dialog)
            m_dialog->StepProgress();
    });
}

int TfwModuleStatusBar::GetProgressTotal() const
{
    return m_dialog ? m_dialog->GetTotal() : 0;
}

void TfwModuleStatusBar::BeginProgress2(int total)
{
    progressQuietly([&] {
        if (m_dialog)
            m_dialog->BeginProgress2(total);
    });
}

void TfwModuleStatusBar::StepProgress2()
{
    progressQuietly([&] {
        if (m_dialog)
            m_dialog->StepProgress2();
    });
}

void TfwModuleStatusBar::HideProcess()
{
    progressQuietly([&] {
        if (m_dialog)
            m_dialog->EndTask();
    });
}

void TfwModuleStatusBar::ShowProcess()
{
    progressQuietly([&] {
        if (m_dialog)
            m_dialog->ShowModal();
    });
}

void TfwModuleStatusBar::EndProcess()
{
    ShowStatus(QString());
    progressQuietly([&] {
        if (m_dialog) {
            TfwProcessDialog *dialog = m_dialog;
            m_dialog = nullptr;
            dialog->CloseTask();
        }
    });
}

TfwStatusText::TfwStatusText(const QString &text)
{
    TfwModuleStatusBar::Instance().ShowStatus(text);
}

TfwStatusText::~TfwStatusText()
{
    TfwModuleStatusBar::Instance().ShowStatus(QString());
}

} // namespace talvo
