/*
 * Runs the creation of the program's database from a script file, with a choice of where its files
 * go. ExecuteCreateDatabaseDialog copies a request into the dialog and shows it; Button1Click then
 * checks the input and hands it to the script object, whose progress goes through
 * TfwProcessWindowProgress to the shared status bar. The m_created flag, and not the dialog's
 * result code, tells the caller whether a database was made.
 */
#include "shell/ui/fwCreateBD.h"

#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "shell/core/DatabaseCreation.h"
#include "shell/ui/ScriptBoxes.h"

namespace talvo {

// This class keeps no state of its own: each call goes straight to the one status bar instance.
// Begin and End enclose the whole process, while BeginProgress sets the total that StepProgress
// counts towards.
void TfwProcessWindowProgress::Begin()
{
    TfwModuleStatusBar::Instance().BeginProcess();
}

void TfwProcessWindowProgress::SetTask(const QString &text)
{
    TfwModuleStatusBar::Instance().SetProcessTask(text);
}

void TfwProcessWindowProgress::SetPhase(const QString &text)
{
    TfwModuleStatusBar::Instance().SetProcessPhase(text);
}

void TfwProcessWindowProgress::BeginProgress(int total)
{
    TfwModuleStatusBar::Instance().BeginProgress(total);
}

void TfwProcessWindowProgress::StepProgress()
{
    TfwModuleStatusBar::Instance().StepProgress();
}

void TfwProcessWindowProgress::End()
{
    TfwModuleStatusBar::Instance().EndProcess();
}

TfrmCreateBD::TfrmCreateBD(QWidget *parent)
    : QDialog(parent)
{
    const QString displayName = ApplicationTitleText();
    setWindowTitle(displayName);
    // The script is given the address of a member, so the progress object exists as long as the
    // dialog that owns both.
    m_script.SetProgress(&m_progress);
    ShowScriptBoxes(m_script);

    auto *layout = new QVBoxLayout(this);
    m_header = new QLabel(QStringLiteral("Crear Base Datos ") + displayName, this);
    QFont headerFont = m_header->font();
    headerFont.setBold(true);
    m_header->setFont(headerFont);
    layout->addWidget(m_header);

    auto *scriptGroup = new QGroupBox(QStringLiteral(" Script Base Datos "), this);
    auto *scriptRow = new QHBoxLayout(scriptGroup);
    m_scriptBox = new QLineEdit(scriptGroup);
    m_scriptButton = new QToolButton(scriptGroup);
    m_scriptButton->setText(QStringLiteral("···"));
    scriptRow->addWidget(m_scriptBox);
    scriptRow->addWidget(m_scriptButton);
    layout->addWidget(scriptGroup);

    auto *nameGroup = new QGroupBox(QStringLiteral(" Nombre Base Datos "), this);
    auto *nameRow = new QHBoxLayout(nameGroup);
    m_nameBox = new QLineEdit(nameGroup);
    m_nameBox->setReadOnly(true);
    // Starts with the session's database name; ExecuteCreateDatabaseDialog replaces it with the
    // one requested. The box is read-only, so the user can't change it.
    m_nameBox->setText(Session().Values().DBName);
    nameRow->addWidget(m_nameBox);
    layout->addWidget(nameGroup);

    auto *placeGroup = new QGroupBox(QStringLiteral(" Ubicación Archivos Base Datos "), this);
    auto *placeColumn = new QVBoxLayout(placeGroup);
    m_standard = new QRadioButton(QStringLiteral("Estandard SQL Server"), placeGroup);
    m_custom = new QRadioButton(QStringLiteral("Personalizada:"), placeGroup);
    auto *folderRow = new QHBoxLayout;
    m_folderBox = new QLineEdit(placeGroup);
    m_folderButton = new QToolButton(placeGroup);
    m_folderButton->setText(QStringLiteral("···"));
    folderRow->addWidget(m_folderBox);
    folderRow->addWidget(m_folderButton);
    // The option keeps its name; what it means here is said beside it.
    m_standardNote = new QLabel(StandardLocationNote(), placeGroup);
    m_standardNote->setWordWrap(true);
    m_standardNote->setIndent(20);
    m_standardNote->setStyleSheet(QStringLiteral("color: grey"));
    placeColumn->addWidget(m_standard);
    placeColumn->addWidget(m_standardNote);
    placeColumn->addWidget(m_custom);
    placeColumn->addLayout(folderRow);
    layout->addWidget(placeGroup);

    m_createButton = new QPushButton(QStringLiteral("Crear BD"), this);
    layout->addWidget(m_createButton, 0, Qt::AlignRight);

    m_standard->setChecked(true);
    // The signals are connected further down, so checking the button above does not reach
    // SetCustomLocation. This call gives the folder box its read-only look.
    SetCustomLocation(false);
    SetScriptFile(QStringLiteral("TalvoSQLBDScript.xml"));

    // One connection is enough: the two radio buttons share a parent and exclude each other, so
    // this one also toggles when the standard option is picked.
    connect(m_custom, &QRadioButton::toggled, this, [this](bool on) { SetCustomLocation(on); });
    connect(m_scriptButton, &QToolButton::clicked, this, [this] { chooseScript(); });
    connect(m_folderButton, &QToolButton::clicked, this, [this] { chooseFolder(); });
    // Creating the database can throw, and an exception must not escape into Qt's event loop. It
    // is shown here and the dialog stays open for another try.
    connect(m_createButton, &QPushButton::clicked, this, [this] {
        try {
            Button1Click();
        } catch (...) {
            HandleApplicationException();
        }
    });
}

TfrmCreateBD::~TfrmCreateBD() = default;

QString TfrmCreateBD::StandardLocationNote()
{
    return QStringLiteral("La base de datos se guarda en la carpeta de datos del propio servidor PostgreSQL, "
                          "con las demás bases de datos del servidor.");
}

void TfrmCreateBD::SetScriptFile(const QString &fileName)
{
    // A bare file name is placed in the program's data folder. QDir::filePath returns an absolute
    // path unchanged, so a request may also name a script elsewhere.
    m_scriptBox->setText(QDir(ProgramDataFolder()).filePath(fileName));
}

void TfrmCreateBD::SetDatabaseName(const QString &name)
{
    m_nameBox->setText(name);
}

void TfrmCreateBD::SetCustomLocation(bool custom)
{
    // Needed when code calls this and not the user's click. An exclusive radio button can't be
    // unchecked directly, so its partner is checked instead. That toggles m_custom and enters this
    // method once more, now with matching states, so it goes no deeper.
    if (custom != m_custom->isChecked())
        (custom ? m_custom : m_standard)->setChecked(true);
    m_folderBox->setReadOnly(!custom);
    QPalette palette = m_folderBox->palette();
    // The folder box takes the window's background colour while it can't be edited, and white when
    // it can.
    palette.setColor(QPalette::Base, custom ? QColor(Qt::white) : this->palette().color(QPalette::Window));
    m_folderBox->setPalette(palette);
    m_folderButton->setEnabled(custom);
    if (custom)
        m_folderBox->setFocus();
}

bool TfrmCreateBD::Execute()
{
    // Reset on each run, so an earlier success is not reported again when the dialog is closed
    // without creating anything.
    m_created = false;
    exec();
    return m_created;
}

void TfrmCreateBD::Button1Click()
{
    const QString file = m_scriptBox->text();
    const bool custom = m_custom->isChecked();
    // The call hands back nothing that is used here, so a refusal can stop the creation only by
    // throwing. It comes first, before the hourglass and before the script object is touched.
    CheckCreateDatabaseRequest(file, custom, m_folderBox->text(), ExpectedVersion, ExpectedRevision);
    TfwHourglass hourglass;
    m_script.SetScriptFile(file);
    // An empty folder stands for the standard location, so text left in the folder box is ignored
    // unless the custom option is chosen. When the script returns false, the dialog stays open and
    // m_created stays false.
    if (!m_script.CreateDatabase(m_nameBox->text(), custom ? m_folderBox->text().trimmed() : QString()))
        return;
    m_created = true;
    accept();
}

void TfrmCreateBD::chooseScript()
{
    TfwFileRequest request;
    request.kind = TfwFileRequest::Open;
    request.fileName = m_scriptBox->text();
    request.defaultExt = QStringLiteral("xml");
    request.filter = QStringLiteral("*.xml|*.xml");
    request.mustExist = true;
    // A cancelled file choice returns no value, and the box keeps its previous path.
    if (const std::optional<QString> chosen = MessageService()->chooseFile(request))
        m_scriptBox->setText(*chosen);
}

void TfrmCreateBD::chooseFolder()
{
    const QString folder = BrowseForFolder();
    // An empty result leaves the folder already entered in place.
    if (!folder.isEmpty())
        m_folderBox->setText(folder);
}

bool ExecuteCreateDatabaseDialog(const CreateDatabaseRequest &request)
{
    // The dialog lives only for this call. Everything from the request has to be set before
    // Execute, because Button1Click reads the expected version, the name and the connection
    // settings while the dialog is running.
    TfrmCreateBD dialog;
    dialog.SetScriptFile(request.scriptFileName);
    dialog.ExpectedVersion = request.version;
    dialog.ExpectedRevision = request.revision;
    dialog.SetDatabaseName(request.databaseName);
    dialog.Script().SetConnectionSettings(ScriptConnectionSettings(request.server));
    return dialog.Execute();
}

} // namespace talvo
