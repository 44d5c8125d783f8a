#include "framework/forms/ui/fwModuleStoreForm.h"

#include <memory>

#include <QCoreApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMetaProperty>

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "framework/util/fwUtils.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/core/fwPlacement.h"
#include "framework/forms/core/fwUserStore.h"
#include "framework/forms/store/fwFormStore.h"
#include "framework/forms/store/fwModulesXML.h"
#include "platform/core/FormText.h"

namespace talvo {

TfwModuleStoreForm::TfwModuleStoreForm(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleForm(owner, embedded, master)
{
}

TfwModuleStoreForm::~TfwModuleStoreForm() = default;

void TfwModuleStoreForm::AfterConstruction()
{
    // The class name is known once the opener has named the window.
    m_moduleId = ClassName();
    m_userStore = std::make_unique<TfwModuleUserStore>(FormsStoreSession(), m_moduleId, CurrentUserId);
    LoadUserStore();
    TfwModuleForm::AfterConstruction();
}

void TfwModuleStoreForm::SetModuleId(const QString &id)
{
    m_moduleId = id;
    m_userStore = std::make_unique<TfwModuleUserStore>(FormsStoreSession(), m_moduleId, CurrentUserId);
}

void TfwModuleStoreForm::LoadUserStore()
{
    try {
        m_userStore->LoadOrCopyModel(CurrentCompany);
    } catch (...) {
        const TfwErrorReport r = ClassifyException(std::current_exception());
        ShowError(QStringLiteral("Error Leyendo datos en la Tabla \"Datos Usuario\": \"%1\".").arg(r.boxText));
    }
}

QString TfwModuleStoreForm::ReadString(const QString &name, const QString &defaultValue) const
{
    return m_userStore ? m_userStore->ReadString(name, defaultValue) : defaultValue;
}

int TfwModuleStoreForm::ReadInteger(const QString &name, int defaultValue) const
{
    return m_userStore ? m_userStore->ReadInteger(name, defaultValue) : defaultValue;
}

bool TfwModuleStoreForm::ReadBool(const QString &name, bool defaultValue) const
{
    return m_userStore ? m_userStore->ReadBool(name, defaultValue) : defaultValue;
}

QString TfwModuleStoreForm::ReadObjectText(const QString &name, const QString &defaultValue) const
{
    return m_userStore ? m_userStore->ReadObjectText(name, defaultValue) : defaultValue;
}

void TfwModuleStoreForm::WriteString(const QString &name, const QString &value)
{
    if (m_userStore)
        m_userStore->WriteString(name, value);
}

void TfwModuleStoreForm::WriteObjectText(const QString &name, const QString &value)
{
    if (m_userStore)
        m_userStore->WriteObjectText(name, value);
}

void TfwModuleStoreForm::WriteInteger(const QString &name, int value)
{
    if (m_userStore)
        m_userStore->WriteInteger(name, value);
}

void TfwModuleStoreForm::WriteBool(const QString &name, bool value)
{
    if (m_userStore)
        m_userStore->WriteBool(name, value);
}

namespace {

// Back to the state written as `before`: the form text holds only the values
// that differ from a new object of the class, so the others go back to that
// object's values first.
void restoreStoredComponent(QObject *component, const QString &before)
{
    try {
        const std::unique_ptr<QObject> fresh(FormClassRegistry::create(formClassName(component->metaObject())));
        if (fresh && fresh->metaObject() == component->metaObject()) {
            const QMetaObject *meta = component->metaObject();
            for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
                const QMetaProperty p = meta->property(i);
                if (!p.isWritable() || !p.isStored())
                    continue;
                const QVariant value = p.read(fresh.get());
                if (p.read(component) != value)
                    p.write(component, value);
            }
        }
        readFormText(before, component);
    } catch (...) {
        // The state was written by the same component a moment ago.
    }
}

} // namespace

void TfwModuleStoreForm::ReadComponent(const QString &name, QObject *component) const
{
    if (!component)
        return;
    const QString text = ReadObjectText(name, QString());
    if (text.isEmpty())
        return;
    // A text that fails half-way is undone from the state the component had.
    const QString before = writeFormText(component);
    try {
        readFormText(text, component);
    } catch (...) {
        restoreStoredComponent(component, before);
    }
}

void TfwModuleStoreForm::WriteComponent(const QString &name, const QObject *component)
{
    if (component)
        WriteObjectText(name, writeFormText(component));
}

TfwModuleUserStore *TfwModuleStoreForm::CommonStore()
{
    if (!m_commonStore) {
        m_commonStore
            = std::make_unique<TfwModuleUserStore>(FormsStoreSession(), ClassName(), TfwModuleUserStore::CommonUser);
        try {
            m_commonStore->Load();
        } catch (...) {
            // Missing values read as their defaults.
        }
    }
    return m_commonStore.get();
}

QString TfwModuleStoreForm::ReadCommonString(const QString &name, const QString &defaultValue)
{
    return CommonStore()->ReadString(name, defaultValue);
}

int TfwModuleStoreForm::ReadCommonInteger(const QString &name, int defaultValue)
{
    return CommonStore()->ReadInteger(name, defaultValue);
}

bool TfwModuleStoreForm::ReadCommonBool(const QString &name, bool defaultValue)
{
    return CommonStore()->ReadBool(name, defaultValue);
}

void TfwModuleStoreForm::WriteCommonString(const QString &name, const QString &value)
{
    CommonStore()->WriteString(name, value);
}

void TfwModuleStoreForm::WriteCommonInteger(const QString &name, int value)
{
    CommonStore()->WriteInteger(name, value);
}

void TfwModuleStoreForm::WriteCommonBool(const QString &name, bool value)
{
    CommonStore()->WriteBool(name, value);
}

bool TfwModuleStoreForm::HasDesignRight() const
{
    return CurrentUserRights().mayDesign;
}

void TfwModuleStoreForm::CheckDesignRight() const
{
    if (!HasDesignRight())
        throw EfwException(NoRightText());
}

void TfwModuleStoreForm::CloseForDesignChange()
{
    ShowInformation(QStringLiteral("Para ver los cambios es necesario cerrar el formulario y volverlo a abrir."));
    CloseModule();
}

TfwConnection *TfwModuleStoreForm::StoreConnection()
{
    if (SessionConnection)
        return SessionConnection;
    if (!m_ownConnection)
        m_ownConnection = std::make_unique<TfwFormsConnection>();
    if (!m_ownConnection->Connected())
        m_ownConnection->Open();
    return m_ownConnection.get();
}

namespace {

TfwFileRequest designFileRequest(TfwFileRequest::Kind kind, const QString &title, const QString &moduleId)
{
    TfwFileRequest r;
    r.kind = kind;
    r.title = title;
    r.fileName = QDir(QCoreApplication::applicationDirPath()).filePath(moduleId + QStringLiteral(".xml"));
    r.defaultExt = QStringLiteral("XML");
    r.filter = QStringLiteral("Modulos (*.xml)|*.XML");
    return r;
}

} // namespace

void TfwModuleStoreForm::ImportDesign(const QString &designName, int kind)
{
    CheckDesignRight();
    TfwFileRequest request
        = designFileRequest(TfwFileRequest::Open, QStringLiteral("Importar Diseño Módulo"), m_moduleId);
    request.mustExist = true;
    const std::optional<QString> file = MessageService()->chooseFile(request);
    if (!file)
        return;
    bool stored = false;
    QStringList errors;
    {
        TfwHourglass hourglass;
        TfwModulesXML xml;
        stored = xml.ImportModuleDesign(*file, kind, StoreConnection(), designName, m_moduleId);
        errors = xml.Errors();
    }
    if (stored)
        CloseForDesignChange();
    else if (!errors.isEmpty())
        ShowError(errors.join(QLatin1Char('\n')));
    else
        ShowError(QStringLiteral("No se han encontrado ningun diseño valido para este módulo."));
}

void TfwModuleStoreForm::ExportDesign(const QString &designName, int kind)
{
    CheckDesignRight();
    TfwFileRequest request
        = designFileRequest(TfwFileRequest::Save, QStringLiteral("Exportar Diseño Módulo"), m_moduleId);
    request.confirmOverwrite = true;
    const std::optional<QString> file = MessageService()->chooseFile(request);
    if (!file)
        return;
    TfwHourglass hourglass;
    TfwModulesXML xml;
    xml.ExportModuleDesign(*file, kind, StoreConnection(), ModuleCaption(), designName, m_moduleId);
}

QWidget *TfwModuleStoreForm::PlacedWidget()
{
    if (SubWindow())
        return SubWindow();
    return isWindow() ? this : nullptr;
}

void TfwModuleStoreForm::PlaceWindow()
{
    if (Embedded())
        return;
    QWidget *w = PlacedWidget();
    if (!w)
        return;
    try {
        QRect bounds = w->geometry();
        const QString position = ReadString(QStringLiteral("Position"), QString());
        if (!position.isEmpty()) {
            bounds = ApplyFormBoundsText(position, bounds);
        } else {
            SetDefaultBounds();
            bounds = w->geometry();
            const QSize client = MainMdiArea() ? MainMdiArea()->viewport()->size() : QSize(0, 0);
            if (MainMdiArea())
                bounds.moveTopLeft(QuarterPlacement(client, bounds.size()));
        }
        if (QMdiArea *area = MainMdiArea()) {
            QList<TfwSibling> siblings;
            // Most recently active first, as the main window lists its children.
            const QList<QMdiSubWindow *> order = area->subWindowList(QMdiArea::ActivationHistoryOrder);
            for (qsizetype i = order.size() - 1; i >= 0; --i) {
                QMdiSubWindow *sub = order[i];
                auto *form = qobject_cast<TfwModuleForm *>(sub->widget());
                if (!form || form == this || !sub->isVisible())
                    continue;
                siblings << TfwSibling {form->ClassName(), sub->pos(), !sub->isMinimized() && !sub->isMaximized()};
            }
            if (const auto cascade = CascadePlacement(m_moduleId, siblings)) {
                bounds.moveTopLeft(*cascade);
                m_cascaded = true;
            }
        }
        w->setGeometry(bounds);
        m_shown = bounds;
    } catch (...) {
        // The window keeps the bounds it had.
    }
}

void TfwModuleStoreForm::SaveUserData()
{
    TfwModuleForm::SaveUserData();
    QWidget *w = PlacedWidget();
    if (!w)
        return;
    TfwSaveDecision d;
    d.embedded = Embedded();
    d.normalState = !w->isMaximized() && !w->isMinimized();
    d.cascaded = m_cascaded;
    d.shown = m_shown;
    d.current = w->geometry();
    if (ShouldSavePosition(d))
        WriteString(QStringLiteral("Position"), FormBoundsText(d.current));
}

} // namespace talvo
