/*
 * Runs the list of user-defined statements, from which they are created, renamed, calculated,
 * restructured, imported and exported. The grid and the commands share one header component,
 * m_headers, and its current row is the statement that commands act on. Calculating and editing
 * the structure go through openWithHeader, which posts pending edits and gives the child window
 * the header component and the current code. Creating a row is split over two data set events,
 * with m_newCode and m_newName carrying the answers from one to the other. Between sessions only
 * the last code is kept, and LoadData uses it to return to that row.
 */
#include "accounting/ui/kvLDG542.h"

#include <QAction>
#include <QMenu>

#include "accounting/dmLDGModelos.h"
#include "accounting/kvLDG542.h"
#include "accounting/kvLDGInformesIE.h"
#include "accounting/ui/kvLDG542I.h"
#include "accounting/ui/kvLDG542L.h"
#include "accounting/ui/kvLDG542LI.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

namespace {

const QString kStatementLastValue = QStringLiteral("Ultimo");

// Code "A1" gives "LDGINFA1.TXT"; import and export both propose this name, so an exported file is
// the one import suggests for the same statement.
QString statementFileName(const QString &code)
{
    return QStringLiteral("LDGINF") + code + QStringLiteral(".TXT");
}

} // namespace

TkvLDG542::TkvLDG542(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvLDG542::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_headers
        = TfwDataComponent::Create<TdcLDGInformesCab>(this, QStringLiteral("Informes"), m_connection, SessionContext());
    SetModuleCaption(QStringLiteral("Generador de Informes"));
    SetDefaultColumns(QStringLiteral("Codigo;Nombre"));
    DataSets()->Add(m_headers->DataSet());
    SetMainDataSet(m_headers->DataSet());
    SetGridDataSet(m_headers->DataSet());

    // A new statement asks its code, then its name; either cancel leaves
    // no row behind.
    m_headers->DataSet()->setEvent(dataset::DataSetEvent::BeforeInsert, [this](dataset::DataSet &) {
        // Clears the answers of an earlier insert; otherwise leaving the code blank this time
        // would let AfterInsert fill the new row with the old code and name.
        m_newCode.clear();
        m_newName.clear();
        const std::optional<QString> code
            = MessageService()->inputText(QStringLiteral("Código"), QStringLiteral("Código"), QString());
        // Abort raises an exception, which leaves the event before the row is inserted.
        if (!code)
            Abort();
        // A blank code is not a cancel: the insert goes on without asking for a name, and the user
        // fills in the row in the grid.
        if (code->trimmed().isEmpty())
            return;
        const std::optional<QString> name
            = MessageService()->inputText(QStringLiteral("Nombre"), QStringLiteral("Nombre"), QString());
        if (!name)
            Abort();
        m_newCode = *code;
        m_newName = *name;
    });
    // Filled after the new row's defaults, as typed values, so saving posts them.
    m_headers->DataSet()->setEvent(dataset::DataSetEvent::AfterInsert, [this](dataset::DataSet &) {
        // Tests the same blank condition as BeforeInsert, so a row whose code was not given keeps
        // its defaults.
        if (m_newCode.trimmed().isEmpty())
            return;
        m_headers->Codigo->setAsString(m_newCode);
        m_headers->Nombre->setAsString(m_newName);
    });

    QMenu *menu = AddMenu(QStringLiteral("&Informes"), QStringLiteral("InformesItem"));
    AddAction(QStringLiteral("Calcular"), menu, 0, -1, QStringLiteral("CalcularItem"), QString(),
        [this](QAction *) { Calculate(); });
    AddMenuSeparator(menu);
    AddAction(QStringLiteral("Modificar Estructura"), menu, 0, -1, QStringLiteral("ModificarEstructuraItem"), QString(),
        [this](QAction *) { EditStructure(); });
    AddMenuSeparator(menu);
    AddAction(QStringLiteral("Nuevo Informe"), menu, 0, -1, QStringLiteral("NuevoInformeItem"), QStringLiteral("F6"),
        [this](QAction *) { NewRecord(); });
    AddAction(QStringLiteral("Cambiar Nombre"), menu, 0, -1, QStringLiteral("CambiarNombreItem"), QString(),
        [this](QAction *) { Rename(); });
    AddMenuSeparator(menu);
    AddAction(QStringLiteral("Importar"), menu, 0, -1, QStringLiteral("ImportarItem"), QString(),
        [this](QAction *) { ImportFile(); });
    AddAction(QStringLiteral("Exportar"), menu, 0, -1, QStringLiteral("ExportarItem"), QString(),
        [this](QAction *) { ExportFile(); });
    // A command of its own on the bar: a menu without items would drop an
    // empty list and calculate nothing.
    AddAction(QStringLiteral("&Calcular"), ModuleMenu(), 0, -1, QStringLiteral("CalcularTopItem"), QString(),
        [this](QAction *) { Calculate(); });
}

void TkvLDG542::LoadUserData()
{
    TfwModuleFormGrid::LoadUserData();
    // Must be read before LoadData runs, as that is where the saved code is looked up.
    m_last = ReadString(kStatementLastValue, QString());
}

void TkvLDG542::SaveUserData()
{
    // With no current row nothing is written, so an empty list does not overwrite the code saved
    // earlier. The headers pointer is tested too, for a window whose creation did not get that
    // far.
    if (m_headers && m_headers->Active() && !m_headers->IsEmpty())
        WriteString(kStatementLastValue, m_headers->Codigo->AsString());
    TfwModuleFormGrid::SaveUserData();
}

void TkvLDG542::LoadData()
{
    TfwModuleFormGrid::LoadData();
    m_headers->SelectAll(QStringLiteral("Codigo"));
    // With no saved code, as on first use, the search is left out.
    if (!m_last.isEmpty())
        m_headers->DataSet()->Locate(QStringLiteral("Codigo"), m_last, dataset::LocateCaseInsensitive);
}

// Gives an empty string when the set is closed or has no rows; callers take that as "no statement
// selected" and stop.
QString TkvLDG542::currentCode() const
{
    return m_headers->Active() && !m_headers->IsEmpty() ? m_headers->Codigo->AsString() : QString();
}

// Opens a child window on the current statement, by registered class name. Does nothing when there
// is no code.
void TkvLDG542::openWithHeader(const QString &className, bool modal)
{
    // Posts a row still being edited first, so the child window works on the stored statement and
    // the code read next is the final one.
    if (m_headers->IsEditing())
        m_headers->Post();
    if (currentCode().isEmpty())
        return;
    TfwModuleForm *form = CreateModule(className, m_headers);
    // The key has to be in place before the window is shown by either route.
    form->Link()->KeyValue = currentCode();
    if (modal)
        ShowModuleModalOwned(form);
    else
        form->ShowModule();
}

void TkvLDG542::Calculate()
{
    openWithHeader(QStringLiteral("TkvLDG542I"), false);
}

void TkvLDG542::EditStructure()
{
    openWithHeader(QStringLiteral("TkvLDG542L"), true);
}

// Choosing a row in the grid does the same as the "Calcular" command.
void TkvLDG542::SelectRow()
{
    Calculate();
}

void TkvLDG542::Rename()
{
    if (currentCode().isEmpty())
        return;
    const std::optional<QString> name = MessageService()->inputText(
        QStringLiteral("Nombre"), QStringLiteral("Nombre"), m_headers->Nombre->AsString());
    // Only a cancelled dialog stops here; the row is not put into edit state until a name has been
    // returned.
    if (!name)
        return;
    m_headers->Edit();
    m_headers->Nombre->setAsString(*name);
    m_headers->Post();
}

void TkvLDG542::ImportFile()
{
    SaveChanges();
    TfwFileRequest request;
    request.kind = TfwFileRequest::Open;
    // The proposed name comes from the current statement, but the user may pick any file, and the
    // code that counts is the one the import returns. With an empty list the proposal is just
    // "LDGINF.TXT".
    request.fileName = TkvLDGInformesIE::GetDefaultFolder() + u'/' + statementFileName(currentCode());
    request.defaultExt = QStringLiteral("txt");
    request.filter = QStringLiteral("(*.txt)|*.txt");
    const std::optional<QString> file = MessageService()->chooseFile(request);
    if (!file)
        return;
    std::optional<QString> code;
    {
        // The inner block ends the hourglass and destroys the import object before the list is
        // refreshed.
        TfwHourglass hourglass;
        TLDGStatementFileImport import(nullptr, m_connection, SessionContext());
        code = import.ImportFile(*file, WindowAsk(), WindowAskText());
    }
    // No code means there is no imported statement to go to, so the list and its position are left
    // alone.
    if (!code)
        return;
    // Refreshing comes first because an imported statement may not be among the rows already
    // loaded, and Locate searches those.
    RefreshData();
    m_headers->DataSet()->Locate(QStringLiteral("Codigo"), *code, dataset::LocateCaseInsensitive);
}

void TkvLDG542::ExportFile()
{
    SaveChanges();
    // Read after SaveChanges, so a code just typed is the one exported, and kept in a variable so
    // that the proposed file name and the export use the same value.
    const QString code = currentCode();
    if (code.isEmpty())
        return;
    TfwFileRequest request;
    request.kind = TfwFileRequest::Save;
    request.fileName = statementFileName(code);
    request.defaultExt = QStringLiteral("txt");
    request.filter = QStringLiteral("(*.txt)|*.txt");
    // Has the file dialog ask before replacing an existing file; nothing here checks again before
    // writing.
    request.confirmOverwrite = true;
    const std::optional<QString> file = MessageService()->chooseFile(request);
    if (!file)
        return;
    // Created after the dialog closes, so the wait cursor covers only the export itself.
    TfwHourglass hourglass;
    TkvLDGInformesIE engine(nullptr, m_connection, SessionContext());
    engine.Export(code, *file);
}

void RegisterStatementGeneratorWindows()
{
    // One rule covers the list and its child windows, so access to all four depends on the same
    // catalogue entry. The names must match those passed to openWithHeader, which creates windows
    // by string.
    const TfwModuleAccessRule rule {TfwModuleAccess::Catalogue, QStringLiteral("LDG542"), QString()};
    RegisterModuleClass<TkvLDG542>(QStringLiteral("TkvLDG542"), rule);
    RegisterModuleClass<TkvLDG542L>(QStringLiteral("TkvLDG542L"), rule);
    RegisterModuleClass<TkvLDG542LI>(QStringLiteral("TkvLDG542LI"), rule);
    RegisterModuleClass<TkvLDG542I>(QStringLiteral("TkvLDG542I"), rule);
}

} // namespace talvo
