/*
 * Lets the user pick an accounting file format, then imports the file through the reader of that
 * format. The chooser turns the picked position into a window class name, opens that window and
 * closes itself. The format windows share one frame: it builds the sheet from what the subclass
 * adds, and its Execute checks, stores, imports, commits, moves files and opens the follow-up
 * window, in that order. Subclasses fill in those steps through virtual methods and do not commit
 * themselves. Sheet nodes carry the input from one step to the next and are looked up by name.
 */
#include "interchange/ui/kvLDG529.h"

#include <QCoreApplication>
#include <QPushButton>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "framework/data/fwTransaction.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwModuleOpener.h"
#include "interchange/LedgerContaPlus.h"
#include "interchange/LedgerImports.h"
#include "framework/data/fwRegist.h"
#include "shell/core/ProgramStart.h"

namespace talvo::interchange {

namespace {

// Each name finds its node in the sheet. Format and file names are also the keys of the values
// stored per user, so renaming one of those loses what users have saved.
const QString kLDG529Format = QStringLiteral("Formato");
const QString kLDG529File = QStringLiteral("Fichero");
const QString kLDG529Year = QStringLiteral("Ejercicio");
const QString kLDG529YearCaption = QStringLiteral("Ejercicio");
const QString kLDG529Mayor = QStringLiteral("FicheroMayor");
const QString kLDG529TxtFilter = QStringLiteral("*.TXT|*.TXT");
const QString kLDG529TextColumns = QStringLiteral("El formato del fichero debe ser te texto y tener las Columnas: ");

// The status bar's progress window, one pass of the event loop per line.
TLDG6Progress ldg529Progress()
{
    // The reader calls these back while it works: begin once it knows a phase and its line count,
    // step for a line, end to close the process on the status bar.
    return {.begin =
                [](const QString &phase, int lines) {
                    TfwModuleStatusBar &bar = TfwModuleStatusBar::Instance();
                    bar.BeginProcess();
                    bar.SetProcessPhase(phase);
                    bar.BeginProgress(lines);
                },
        .step =
            [](int line, const QString &) {
                TfwModuleStatusBar &bar = TfwModuleStatusBar::Instance();
                bar.ShowStatus(QString::number(line));
                // The import runs inside the window's own event handler, so without this the line
                // number and the bar would not be repainted until it had finished.
                QCoreApplication::processEvents();
                bar.StepProgress();
            },
        .end = [] { TfwModuleStatusBar::Instance().EndProcess(); }};
}

} // namespace

// ---- the chooser

QStringList TkvLDG529::FormatClasses()
{
    // The position in this list is the link to the captions set in mfOnCreate: entry 3, "Saldos
    // Finales Ejercicio", opens TkvLDG529SF. A new format needs its caption and its class at the
    // same position in both lists.
    return {QStringLiteral("TkvLDG529E"), QStringLiteral("TkvLDG529CP"), QStringLiteral("TkvLDG529A3"),
        QStringLiteral("TkvLDG529SF"), QStringLiteral("TkvLDG529PC"), QStringLiteral("TkvLDG529DI")};
}

void TkvLDG529::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Importar Asientos"));
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    TfwDataSheetNode *format = sheet->AddNode(QStringLiteral("Seleccione el Formato"), kLDG529Format, ntList);
    // Same order as FormatClasses, since Execute uses the position of the chosen caption as index
    // there.
    format->Items() = {QStringLiteral("LDG 6.x"), QStringLiteral("Conta Plus"), QStringLiteral("A3"),
        QStringLiteral("Saldos Finales Ejercicio"), QStringLiteral("Plan Contable"), QStringLiteral("Diario")};
    format->SetValue(0);
    sheet->EndUpdate();
    SetButtonsKind(reports::bkProcess);
    btnStart()->setText(QStringLiteral("Seguir >"));
}

void TkvLDG529::LoadUserData()
{
    reports::TfwModuleOptionsForm::LoadUserData();
    // A user with no stored choice gets position 0, the first format.
    DataSheet()->FindNode(kLDG529Format)->SetValue(ReadInteger(kLDG529Format, 0));
}

void TkvLDG529::Execute()
{
    const int index = DataSheet()->FindNode(kLDG529Format)->AsInteger();
    const QStringList classes = FormatClasses();
    // Nothing chosen or a stored position beyond the list, such as 6 with six classes, leaves the
    // window open and stores nothing.
    if (index < 0 || index >= classes.size())
        return;
    // Stored only after the range check, so the next opening starts from a position that exists in
    // the list.
    WriteInteger(kLDG529Format, index);
    CreateModule(classes.at(index))->ShowModule();
    CloseModule();
}

// ---- the frame of the formats

void TkvLDG529Format::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(caption());
    // Owned by the window and left closed here; Execute opens it at the first import that needs
    // it. It is created for each format, even one that works on the session's connection.
    m_connection = new TfwConnection(this);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    // The subclass adds its nodes here, so LoadUserData and Execute can find them by name
    // afterwards.
    addNodes();
    sheet->EndUpdate();
    // Has to follow addNodes, so that nodes inside a group, such as the Conta Plus options, are
    // visible from the start.
    sheet->FullExpand();
    SetButtonsKind(reports::bkProcess);
    // The button appears just for formats that describe their columns; an empty text leaves it
    // unconnected and not shown.
    if (!formatText().isEmpty()) {
        btnUser()->setText(QStringLiteral("Formato Fichero"));
        connect(btnUser(), &QPushButton::clicked, this, [this] { ShowInformation(formatText()); });
        btnUser()->show();
    }
}

TfwDataSheetNode *TkvLDG529Format::addFileNode(const QString &caption, const QString &name, const QString &defaultExt,
    const QString &filter, const QStringList &offered)
{
    TfwDataSheetNode *file = DataSheet()->AddNode(caption, name, ntString);
    file->Items() = offered;
    file->ButtonStyle = 1;
    // The extension and the filter are captured by value: the handler runs long after addFileNode
    // has returned, when the caller's temporary strings are gone.
    file->OnButtonClick = [defaultExt, filter](TfwDataSheetNode *node) {
        TfwFileRequest request;
        request.kind = TfwFileRequest::Open;
        request.fileName = node->GetValue().toString();
        request.defaultExt = defaultExt;
        request.filter = filter;
        // A cancelled dialog yields no value, and the node keeps the path it had.
        if (const std::optional<QString> chosen = MessageService()->chooseFile(request))
            node->SetValue(*chosen);
    };
    return file;
}

void TkvLDG529Format::addYearNode()
{
    // Starts at 0, which Execute treats as empty, so the user has to enter a year before a format
    // that requires it can run.
    DataSheet()->AddNode(kLDG529YearCaption, kLDG529Year, ntInteger)->SetValue(0);
}

QString TkvLDG529Format::nodeText(const QString &name) const
{
    // Trimmed, so a field holding just blanks counts as empty in the required check and in the
    // choice of files.
    return DataSheet()->FindNode(name)->GetValue().toString().trimmed();
}

int TkvLDG529Format::yearValue() const
{
    // Valid only in formats whose addNodes called addYearNode; the chart of accounts has no such
    // node.
    return DataSheet()->FindNode(kLDG529Year)->AsInteger();
}

void TkvLDG529Format::Execute()
{
    // Checked in the order the subclass gives, so the first empty node is the one reported: a year
    // of 0 gives "Debe rellenar el campo Ejercicio". The year is tested as a number because its
    // text "0" would not be empty. A name listed in requiredNodes must have been added by
    // addNodes.
    for (const QString &name : requiredNodes()) {
        TfwDataSheetNode *node = DataSheet()->FindNode(name);
        const bool empty = name == kLDG529Year ? node->AsInteger() == 0 : nodeText(name).isEmpty();
        if (empty)
            RaiseStop(QStringLiteral("Debe rellenar el campo ") + node->GetCaption());
    }
    // Stored before the import, so the file names are remembered even when the import fails and
    // the user has to try again.
    storeUserValues();
    {
        // The block ends the hourglass and the transaction before the messages below wait for the
        // user.
        TfwHourglass hourglass;
        TfwConnection *connection = ownConnection() ? m_connection : static_cast<TfwConnection *>(SessionConnection);
        // After a failed attempt the window is still open and its connection may be too, so it is
        // opened only when needed.
        if (!connection->Connected())
            connection->Open();
        TfwTransaction transaction(*connection);
        // An exception from the reader skips the commit, the file moves and the closing of the
        // window, so the user can correct the input and start again.
        runImport(*connection, ldg529Progress());
        transaction.Commit();
    }
    // Files move only once the data is committed; moved earlier, a failed import would have taken
    // its source file away. A file that cannot be moved gives a warning and does not undo the
    // import. Empty names come from optional file nodes left blank.
    for (const QString &file : filesToMove()) {
        if (file.isEmpty())
            continue;
        const QString warning = MoveImportedFileToOk(file);
        if (!warning.isEmpty())
            ShowWarning(warning);
    }
    ShowInformation(QStringLiteral("Importación Finalizada"));
    // The chart of accounts leads to TkvLDG500, the other formats to the default TkvLDG522.
    OpenModuleWindow(followUpClass());
    CloseModule();
}

// ---- LDG 6.x

QString TkvLDG529E::caption() const
{
    return QStringLiteral("Importar Datos Formato: LDG 6.x");
}

void TkvLDG529E::addNodes()
{
    addFileNode(QStringLiteral("Fichero Origen"), kLDG529File, QStringLiteral("DAT"),
        QStringLiteral("Ficheros LDG 6.x (*.DAT)|*.DAT;Ficheros LDG 6.x (*.TXT)|*.TXT"));
}

void TkvLDG529E::LoadUserData()
{
    TkvLDG529Format::LoadUserData();
    // Runs after the base class, reading the value under the node's own name; an unknown key gives
    // an empty field.
    DataSheet()->FindNode(kLDG529File)->SetValue(ReadString(kLDG529File, QString()));
}

void TkvLDG529E::storeUserValues()
{
    // Keeps the text as typed; blanks around it are removed by nodeText when the file is read or
    // moved.
    WriteString(kLDG529File, DataSheet()->FindNode(kLDG529File)->GetValue().toString());
}

void TkvLDG529E::runImport(TfwConnection &connection, const TLDG6Progress &progress)
{
    TkvLDG6IE reader(nullptr, &connection, SessionContext());
    reader.Progress = progress;
    // Lets the reader put its questions to the user through a window while the transaction is
    // open.
    reader.Ask = WindowAsk();
    reader.Import(nodeText(kLDG529File));
}

QStringList TkvLDG529E::filesToMove() const
{
    return {nodeText(kLDG529File)};
}

// ---- Conta Plus

namespace {

// Used as node names and as keys of the stored values, like the names at the top.
const QString kLDG529SubAccounts = QStringLiteral("FicheroSubCtas");
const QString kLDG529Journal = QStringLiteral("FicheroDiario");
const QString kLDG529Portfolio = QStringLiteral("AutoGestionaCartera");
const QString kLDG529ContaPlusFilter = QStringLiteral("*.TXT|*.TXT;*.DBF|*.DBF");

} // namespace

QString TkvLDG529CP::caption() const
{
    return QStringLiteral("Importar Datos - Formato: Conta Plus");
}

void TkvLDG529CP::addNodes()
{
    // The offered names are the text and the DBF variant of the same data; the filter accepts both
    // extensions.
    addFileNode(QStringLiteral("Fichero Subcuentas"), kLDG529SubAccounts, QStringLiteral("TXT"), kLDG529ContaPlusFilter,
        {QStringLiteral("XSUBCTA.TXT"), QStringLiteral("SUBCTA.DBF")});
    addFileNode(QStringLiteral("Fichero Diario"), kLDG529Journal, QStringLiteral("TXT"), kLDG529ContaPlusFilter,
        {QStringLiteral("XDIARIO.TXT"), QStringLiteral("DIARIO.DBF")});
    TfwDataSheet *sheet = DataSheet();
    TfwDataSheetNode *options = sheet->AddNode(QStringLiteral("Opciones"), QStringLiteral("Opciones"), ntGroup);
    sheet->AddChildNode(options, QStringLiteral("Autogestiona Cartera"), ntBoolean, kLDG529Portfolio)->SetValue(false);
}

void TkvLDG529CP::LoadUserData()
{
    TkvLDG529Format::LoadUserData();
    TfwDataSheet *sheet = DataSheet();
    sheet->FindNode(kLDG529SubAccounts)->SetValue(ReadString(kLDG529SubAccounts, QString()));
    sheet->FindNode(kLDG529Journal)->SetValue(ReadString(kLDG529Journal, QString()));
    // Off unless the user has stored it as on.
    sheet->FindNode(kLDG529Portfolio)->SetValue(ReadBool(kLDG529Portfolio, false));
}

void TkvLDG529CP::storeUserValues()
{
    TfwDataSheet *sheet = DataSheet();
    WriteString(kLDG529SubAccounts, sheet->FindNode(kLDG529SubAccounts)->GetValue().toString());
    WriteString(kLDG529Journal, sheet->FindNode(kLDG529Journal)->GetValue().toString());
    WriteBool(kLDG529Portfolio, sheet->FindNode(kLDG529Portfolio)->GetValue().toBool());
}

void TkvLDG529CP::runImport(TfwConnection &connection, const TLDG6Progress &progress)
{
    // The connection received here is the session's, because this format's ownConnection returns
    // false.
    TkvLDGContaPlus reader(nullptr, &connection, SessionContext());
    reader.Progress = progress;
    reader.Ask = WindowAsk();
    // Set per installation, not per user: a missing value or 0 leaves it off, any other number
    // turns it on.
    reader.ZeroAfterThirdDigit
        = TfwApplicationRegistry(InstallationKey()).ReadInteger(QStringLiteral("ContaPlusCeroTrasTercerDigito"), 0)
        != 0;
    // Either file may be left blank and its part is skipped. Sub-accounts go before the journal,
    // whose entries refer to accounts. Both run before the single commit, so a failure in the
    // journal also stops the accounts from being committed.
    if (!nodeText(kLDG529SubAccounts).isEmpty())
        reader.ImportAccounts(nodeText(kLDG529SubAccounts));
    if (!nodeText(kLDG529Journal).isEmpty())
        reader.ImportJournal(nodeText(kLDG529Journal), DataSheet()->FindNode(kLDG529Portfolio)->GetValue().toBool());
}

QStringList TkvLDG529CP::filesToMove() const
{
    // A blank field gives an empty name here, which Execute passes over.
    return {nodeText(kLDG529Journal), nodeText(kLDG529SubAccounts)};
}

// ---- A3

QString TkvLDG529A3::caption() const
{
    return QStringLiteral("Importar Datos - Formato: A3");
}

void TkvLDG529A3::addNodes()
{
    // This format neither stores its values nor names files to move: the window opens without the
    // last path, and the imported file stays where it is.
    addFileNode(QStringLiteral("Fichero Mayor Ejercicio (*.txt separdo por tabuladores)"), kLDG529Mayor,
        QStringLiteral("TXT"), kLDG529TxtFilter, {QStringLiteral("MAYOR.TXT")});
    addYearNode();
}

QStringList TkvLDG529A3::requiredNodes() const
{
    return {kLDG529Mayor, kLDG529Year};
}

void TkvLDG529A3::runImport(TfwConnection &connection, const TLDG6Progress &progress)
{
    TkvLDGA3 reader(nullptr, &connection, SessionContext());
    reader.Progress = progress;
    reader.Ask = WindowAsk();
    // The year comes from the user's field and has been checked as non-zero by Execute.
    reader.Import(nodeText(kLDG529Mayor), yearValue());
}

// ---- final balances, chart and journal

QString TkvLDG529SF::caption() const
{
    return QStringLiteral("Importar Datos - Saldos Finales Ejercicio");
}

void TkvLDG529SF::addNodes()
{
    addFileNode(QStringLiteral("Fichero (Cuenta, Titulo, Debe, Haber [separdo por tabuladores])"), kLDG529File,
        QStringLiteral("TXT"), kLDG529TxtFilter);
    addYearNode();
}

QStringList TkvLDG529SF::requiredNodes() const
{
    // File before year, so with both empty the message names the file.
    return {kLDG529File, kLDG529Year};
}

void TkvLDG529SF::runImport(TfwConnection &connection, const TLDG6Progress &progress)
{
    TkvLDGImportarSaldosFinales reader(nullptr, &connection, SessionContext());
    reader.Progress = progress;
    reader.Import(nodeText(kLDG529File), yearValue());
}

QString TkvLDG529SF::formatText() const
{
    // A non-empty text also makes the frame show its "Formato Fichero" button.
    return kLDG529TextColumns + QStringLiteral("Cuenta, Titulo, Debe, Haber (separadas por tabuladores)");
}

QString TkvLDG529PC::caption() const
{
    return QStringLiteral("Importar Plan Contable");
}

void TkvLDG529PC::addNodes()
{
    addFileNode(QStringLiteral("Fichero (Cuenta, Titulo [separdo por tabuladores])"), kLDG529File,
        QStringLiteral("TXT"), kLDG529TxtFilter);
}

QStringList TkvLDG529PC::requiredNodes() const
{
    // No year here, as addNodes adds none for a chart of accounts.
    return {kLDG529File};
}

void TkvLDG529PC::runImport(TfwConnection &connection, const TLDG6Progress &progress)
{
    TkvLDGImportarPlanContable reader(nullptr, &connection, SessionContext());
    reader.Progress = progress;
    reader.Import(nodeText(kLDG529File));
}

QString TkvLDG529PC::formatText() const
{
    QString text = kLDG529TextColumns + QStringLiteral("\r\n\r\n");
    // The names come from the reader itself, one per line, so the help shown follows its column
    // list without a second copy to maintain.
    for (const QString &name : TkvLDGImportarPlanContable::ColumnNames())
        text += name + QStringLiteral("\r\n");
    return text + QStringLiteral("\r\n") + QStringLiteral("Separadas por tabuladores y sin titulos de Columnas");
}

QString TkvLDG529DI::caption() const
{
    return QStringLiteral("Importar Diario");
}

void TkvLDG529DI::addNodes()
{
    // The caption repeats the column order that formatText gives; change both together.
    addFileNode(QStringLiteral("Fichero (Nº Asiento, Fecha, Cuenta, Centro, Concepto, Documento, Debe, Haber "
                               "[separdo por tabuladores])"),
        kLDG529File, QStringLiteral("TXT"), kLDG529TxtFilter);
    addYearNode();
}

QStringList TkvLDG529DI::requiredNodes() const
{
    return {kLDG529File, kLDG529Year};
}

void TkvLDG529DI::runImport(TfwConnection &connection, const TLDG6Progress &progress)
{
    TkvLDGImportarDiario reader(nullptr, &connection, SessionContext());
    reader.Progress = progress;
    reader.Import(nodeText(kLDG529File), yearValue());
}

QString TkvLDG529DI::formatText() const
{
    return kLDG529TextColumns
        + QStringLiteral("Nº Asiento, Fecha, Cuenta, Centro, Concepto, Documento, Debe, Haber (separadas por "
                         "tabuladores). Sin titulos de Columnas");
}

} // namespace talvo::interchange
