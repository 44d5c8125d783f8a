/*
 * Lists the stored module designs in a grid and moves them, and the help texts, to and from files.
 * The grid window opens its own forms connection in mfOnCreate, builds the store on it and binds
 * the menu entries to its methods; single designs go through the store's current row, while the
 * XML exports and imports work on the connection directly. ShowText opens the second window,
 * TkvGN099A, on the same store, so both windows then work on one current row.
 */
#include "shell/admin/ui/TkvGN099.h"

#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QPointer>

#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/store/fwDesignFiles.h"
#include "framework/forms/store/fwFormStore.h"
#include "framework/forms/store/fwModulesXML.h"
#include "framework/forms/ui/fwDBCtrls.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/admin/fwHelpXML.h"

namespace talvo {

namespace {

const QString kImportAllQuestion
    = QStringLiteral("ATENCION: Todos los Formatos actuales seran sustituidos por estos nuevos ¿Esta Seguro?");

// Gives the path the XML file dialogs propose: the name placed in the folder of the running
// executable, whatever the current directory is.
QString programFile(const QString &name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

TfwFileRequest xmlFile(TfwFileRequest::Kind kind, const QString &name, const QString &filter)
{
    TfwFileRequest r;
    r.kind = kind;
    r.fileName = programFile(name);
    r.defaultExt = QStringLiteral("XML");
    r.filter = filter;
    // The two checks follow the direction: Open sets mustExist and leaves confirmOverwrite false,
    // Save does the reverse.
    r.mustExist = kind == TfwFileRequest::Open;
    r.confirmOverwrite = kind == TfwFileRequest::Save;
    return r;
}

TfwFileRequest modulesFile(TfwFileRequest::Kind kind)
{
    return xmlFile(kind, QStringLiteral("TalvoModules.xml"), QStringLiteral("Modulos (*.xml)|*.XML"));
}

TfwFileRequest helpFile(TfwFileRequest::Kind kind)
{
    return xmlFile(kind, QStringLiteral("TalvoHelp.xml"), QStringLiteral("Help (*.xml)|*.XML"));
}

} // namespace

TkvGN099::TkvGN099(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvGN099::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Modules"));
    // One connection serves both the grid's store and the XML exports and imports started from the
    // menus.
    m_connection = new TfwFormsConnection(this);
    m_connection->Open();
    m_store
        = TfwDataComponent::Create<TfwDCFormStore>(this, QStringLiteral("_Modules"), m_connection, SessionContext());
    DataSets()->Add(m_store->DataSet());
    SetMainDataSet(m_store->DataSet());
    SetGridDataSet(m_store->DataSet());
    SetDefaultColumns(QStringLiteral("ID;Name;Type;Description"));

    m_objectMenu = AddMenu(QStringLiteral("&Objeto"), QStringLiteral("maObjeto"));
    // Binds a menu entry to a member function. The action's lambda copies this and step, because
    // item itself is gone once mfOnCreate returns, and runs the step through guarded.
    const auto item = [this](QMenu *menu, const QString &caption, const QString &name, void (TkvGN099::*step)()) {
        AddAction(caption, menu, 0, -1, name, QString(),
            [this, step](QAction *) { guarded([this, step] { (this->*step)(); }); });
    };
    item(m_objectMenu, QStringLiteral("Texto"), QStringLiteral("TextoItem"), &TkvGN099::ShowText);
    item(m_objectMenu, QStringLiteral("Cargar de archivo..."), QStringLiteral("CargarItem"), &TkvGN099::LoadFromFile);
    item(m_objectMenu, QStringLiteral("Guardar en archivo..."), QStringLiteral("GuardarItem"), &TkvGN099::SaveToFile);
    AddMenuSeparator(m_objectMenu);
    item(m_objectMenu, QStringLiteral("Exportar Todos "), QStringLiteral("ExportarTodosItem"),
        &TkvGN099::ExportAllDesigns);
    item(m_objectMenu, QStringLiteral("Importar Todos "), QStringLiteral("ImportarTodosItem"),
        &TkvGN099::ImportAllDesigns);
    AddMenuSeparator(m_objectMenu);
    item(m_objectMenu, QStringLiteral("Importar Grupo "), QStringLiteral("ImportarGrupoItem"), &TkvGN099::ImportGroup);

    m_helpMenu = AddMenu(QStringLiteral("&Ayuda"), QStringLiteral("maAyuda"));
    AddMenuSeparator(m_helpMenu);
    item(m_helpMenu, QStringLiteral("Exportar Todos "), QStringLiteral("ExportarAyudaItem"), &TkvGN099::ExportHelp);
    item(m_helpMenu, QStringLiteral("Importar Todos "), QStringLiteral("ImportarAyudaItem"), &TkvGN099::ImportHelp);
}

void TkvGN099::LoadData()
{
    TfwModuleFormGrid::LoadData();
    m_store->SelectAll(0, QStringLiteral("ID"));
}

void TkvGN099::ShowText()
{
    // Pending edits go through SaveChanges first, since the text window opens on this same store.
    SaveChanges();
    if (!m_store->Active() || m_store->IsEmpty())
        return;
    QPointer<TkvGN099A> text;
    // The new window is given m_store as its master; TkvGN099A::mfOnCreate recognises the type and
    // shares it instead of creating a store.
    CreateModuleOfClass<TkvGN099A>(QStringLiteral("TkvGN099A"), text, m_store);
    text->Link()->KeyValue = m_store->GetPKValues();
    text->ShowModule();
}

void TkvGN099::LoadFromFile()
{
    if (!m_store->Active() || m_store->IsEmpty())
        return;
    const std::optional<QString> file = MessageService()->chooseFile(DesignFileRequest(false, m_store->ID->AsString()));
    if (!file)
        return;
    // The file is read before Edit, so a read that throws leaves the row out of edit mode. This
    // method posts nothing: the new text is left as an edit of the current row.
    const QString text = ReadDesignFile(*file);
    m_store->Edit();
    m_store->Object->setAsString(text);
}

void TkvGN099::SaveToFile()
{
    if (!m_store->Active() || m_store->IsEmpty())
        return;
    // The first argument of DesignFileRequest is the direction: true here for saving, false in
    // LoadFromFile.
    if (const std::optional<QString> file
        = MessageService()->chooseFile(DesignFileRequest(true, m_store->ID->AsString())))
        WriteDesignFile(*file, m_store->Object->AsString());
}

void TkvGN099::ExportAllDesigns()
{
    const std::optional<QString> file = MessageService()->chooseFile(modulesFile(TfwFileRequest::Save));
    if (!file)
        return;
    TfwHourglass hourglass;
    TfwModulesXML().ExportAll(*file, m_connection);
}

void TkvGN099::ImportAllDesigns()
{
    const std::optional<QString> file = MessageService()->chooseFile(modulesFile(TfwFileRequest::Open));
    // The question is put only once a file is chosen, and a refusal ends the method before
    // anything is imported.
    if (!file || !ConfirmYes(kImportAllQuestion))
        return;
    {
        TfwHourglass hourglass;
        TfwModulesXML().ImportAll(*file, m_connection);
    }
    // The import writes over the connection and not through m_store, so the rows are read again to
    // show the new designs.
    RefreshData();
}

void TkvGN099::ImportGroup()
{
    const std::optional<QString> prefix = MessageService()->inputText(
        QStringLiteral("Importar Grupo"), QStringLiteral("Los que empiezan por:"), QStringLiteral("Tkv"));
    if (!prefix || prefix->trimmed().isEmpty())
        return;
    // Stays 0 when the file dialog is cancelled; the message then reports 0 modules and no refresh
    // follows. Refusing the question returns without a message.
    int imported = 0;
    if (const std::optional<QString> file = MessageService()->chooseFile(modulesFile(TfwFileRequest::Open))) {
        if (!ConfirmYes(kImportAllQuestion))
            return;
        TfwHourglass hourglass;
        imported = TfwModulesXML().ImportDesignsByPrefix(*file, *prefix, m_connection);
    }
    ShowInformation(QString::number(imported) + QStringLiteral(" Modulos Importados"));
    if (imported > 0)
        RefreshData();
}

void TkvGN099::ExportHelp()
{
    const std::optional<QString> file = MessageService()->chooseFile(helpFile(TfwFileRequest::Save));
    if (!file)
        return;
    TfwHourglass hourglass;
    TfwHelpXML().Export(*file, m_connection);
}

void TkvGN099::ImportHelp()
{
    const std::optional<QString> file = MessageService()->chooseFile(helpFile(TfwFileRequest::Open));
    if (!file
        || !ConfirmYes(QStringLiteral("ATENCION: Toda la ayuda actual sera sustiuida por esta nueva ¿Esta Seguro?")))
        return;
    TfwHourglass hourglass;
    TfwHelpXML().Import(*file, m_connection);
}

// ---- TkvGN099A

TkvGN099A::TkvGN099A(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormNotes(owner, embedded, master)
{
}

void TkvGN099A::mfOnCreate()
{
    TfwModuleFormNotes::mfOnCreate();
    // The cast yields null both for no master and for a master of another type, so either case
    // falls through to a store and connection of the window's own.
    m_store = qobject_cast<TfwDCFormStore *>(Link()->Master);
    if (m_store) {
        SetSharedMaster(true);
    } else {
        auto *connection = new TfwFormsConnection(this);
        connection->Open();
        m_store
            = TfwDataComponent::Create<TfwDCFormStore>(this, QStringLiteral("_Modules"), connection, SessionContext());
    }
    SetDataField(QStringLiteral("Object"));
    SetDataSet(m_store->DataSet());
    // Where Fixedsys is not installed, the Monospace hint and the fixed pitch steer Qt towards
    // another fixed-width font, so the text keeps its column alignment.
    QFont fixed(QStringLiteral("Fixedsys"));
    fixed.setStyleHint(QFont::Monospace);
    fixed.setFixedPitch(true);
    DBMemo()->setFont(fixed);
    DBMemo()->setLineWrapMode(QPlainTextEdit::NoWrap);
    DBMemo()->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    DBMemo()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void TkvGN099A::LoadData()
{
    TfwModuleFormNotes::LoadData();
    // A shared store already stands on the caller's row and must not be moved from here. Selecting
    // by the link's key is only for the window's own store, and only when a key was given.
    if (!SharedMaster() && HasLinkKey())
        m_store->SelectByPK(Link()->KeyValue);
    if (m_store->Active() && !m_store->IsEmpty())
        SetModuleCaption(m_store->GetCaption() + u' ' + m_store->ID->AsString() + u' ' + m_store->Name->AsString());
}

} // namespace talvo
