#include "hr/ui/kvPE405.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwExecut.h"
#include "hr/AutomaticReception.h"
#include "hr/PunchFiles.h"
#include "hr/PunchRegistration.h"
#include "hr/TimeClock.h"
#include "hr/dmPersonal.h"
#include "hr/ui/kvPE401.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "shell/core/SessionState.h"

namespace talvo::hr {

namespace {

const QString kFolder = QStringLiteral("CarpetaImportacion");
const QString kMode = QStringLiteral("Modo");
const QString kAutomatic = QStringLiteral("Automatico");
const QString kInterval = QStringLiteral("Intervalo");
const QString kLogRows = QStringLiteral("RegistrosLog");
const QString kFormat = QStringLiteral("FormatoFichero");
const QString kFile = QStringLiteral("Fichero");
const QString kFileStored = QStringLiteral("FicheroAImportar");
const QString kTarget = QStringLiteral("FicheroDestino");
const QString kTextFilter = QStringLiteral("Archivos de Texto (*.txt)|*.TXT|Todos los Archivos (*.*)|*.*");
const QString kVendorFilter = QStringLiteral("Archivos de Datos ZK (*.dat)|*.dat|Todos los Archivos (*.*)|*.*");
const QString kExportPunches = QStringLiteral("RHMarcajes");

// The longest interval a timer holds, in minutes.
constexpr int kLongestInterval = std::numeric_limits<int>::max() / 60000;

// Data-change auditing off for its lifetime, the switch as it was after.
class TAuditingOff final {
public:
    TAuditingOff()
        : m_was(AuditDataChanges)
    {
        AuditDataChanges = false;
    }
    ~TAuditingOff() { AuditDataChanges = m_was; }
    TAuditingOff(const TAuditingOff &) = delete;
    TAuditingOff &operator=(const TAuditingOff &) = delete;

private:
    bool m_was;
};

QString sheetText(reports::TfwModuleOptionsForm &form, const QString &name)
{
    return form.DataSheet()->FindNode(name)->GetValue().toString().trimmed();
}

int sheetInteger(reports::TfwModuleOptionsForm &form, const QString &name)
{
    return form.DataSheet()->FindNode(name)->AsInteger();
}

std::optional<QString> chooseFileName(TfwFileRequest::Kind kind, const QString &current, const QString &filter)
{
    TfwFileRequest request;
    request.kind = kind;
    request.fileName = current;
    request.filter = filter;
    return MessageService()->chooseFile(request);
}

// The registration of punches from a file, the user asked for an unknown
// terminal user.
TkvMarcajes *newRegistrar(QObject *owner)
{
    auto *registrar = new TkvMarcajes(owner, nullptr, SessionContext());
    registrar->AssignTerminalUser = AssignTerminalUserOverProgress;
    registrar->OnStep = [] { TfwModuleStatusBar::Instance().StepProgress(); };
    return registrar;
}

} // namespace

// ---- automatic reception options

void TkvPE405::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Recepción marcajes"));
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    TfwDataSheetNode *folder = sheet->AddNode(QStringLiteral("Carpeta importación"), kFolder, ntString);
    folder->ButtonStyle = 1;
    folder->OnButtonClick = [this](TfwDataSheetNode *) { ChooseFolder(); };
    TfwDataSheetNode *mode = sheet->AddNode(QStringLiteral("Modo"), kMode, ntList);
    mode->Items() = {QStringLiteral("Manual"), QStringLiteral("Automático")};
    mode->SetValue(0);
    TfwDataSheetNode *automatic = sheet->AddNode(QStringLiteral("Si automático"), kAutomatic, ntGroup);
    sheet->AddChildNode(automatic, QStringLiteral("Intervalo (minutos)"), ntInteger, kInterval)->SetValue(5);
    sheet->AddChildNode(automatic, QStringLiteral("Número registros log"), ntInteger, kLogRows)->SetValue(1000);
    sheet->EndUpdate();
    sheet->FullExpand();
    SetButtonsKind(reports::bkProcess);
    btnStart()->setText(QStringLiteral("Seguir >"));
    btnUser()->setText(QStringLiteral("Ver logs recepción"));
    connect(btnUser(), &QPushButton::clicked, this, [this] { ShowLogFile(); });
    btnUser()->show();
}

void TkvPE405::LoadUserData()
{
    reports::TfwModuleOptionsForm::LoadUserData();
    DataSheet()->FindNode(kFolder)->SetValue(ReadString(kFolder, QString()));
    DataSheet()->FindNode(kMode)->SetValue(ReadInteger(kMode, 0));
    DataSheet()->FindNode(kInterval)->SetValue(ReadInteger(kInterval, 5));
    DataSheet()->FindNode(kLogRows)->SetValue(ReadInteger(kLogRows, 1000));
}

void TkvPE405::SaveUserData()
{
    reports::TfwModuleOptionsForm::SaveUserData();
    WriteString(kFolder, sheetText(*this, kFolder));
    WriteInteger(kMode, sheetInteger(*this, kMode));
    WriteInteger(kInterval, sheetInteger(*this, kInterval));
    WriteInteger(kLogRows, sheetInteger(*this, kLogRows));
}

void TkvPE405::ChooseFolder()
{
    TfwDataSheetNode *node = DataSheet()->FindNode(kFolder);
    const QString current = node->GetValue().toString().trimmed();
    const QString chosen
        = SelectFolder(QStringLiteral("Seleccionar carpeta"), QFileInfo(current).isDir() ? current : QDir::homePath());
    if (!chosen.isEmpty())
        node->SetValue(chosen);
}

void TkvPE405::ShowLogFile()
{
    const QString path = TReceptionLog::DefaultPath();
    if (!QFileInfo::exists(path)) {
        ShowInformation(QStringLiteral("Todavía no hay registro de recepciones: ") + path);
        return;
    }
    OpenWrittenFile(path);
}

void TkvPE405::Execute()
{
    SaveUserData();
    const TAuditingOff auditingOff;
    auto *log = qobject_cast<TkvPE405L *>(CreateModule(QStringLiteral("TkvPE405L")));
    if (!log)
        return;
    log->Start(sheetInteger(*this, kMode), sheetInteger(*this, kInterval), sheetInteger(*this, kLogRows),
        sheetText(*this, kFolder));
}

void TkvPE405::ModuleShown()
{
    reports::TfwModuleOptionsForm::ModuleShown();
    if (m_startChecked)
        return;
    m_startChecked = true;
    // Started unattended: the stored automatic mode runs at once.
    if (State().ServiceMode() && sheetInteger(*this, kMode) == 1) {
        QTimer::singleShot(0, this, [this] {
            showMinimized();
            RunExecute();
        });
    }
}

// ---- the log window

TkvPE405L::TkvPE405L(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

TkvPE405L::~TkvPE405L() = default;

void TkvPE405L::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Recepción de marcajes"));
    SetCaptionFields(QString());
    m_rows = new TfwMemoryDataSet(this);
    m_rows->setObjectName(QStringLiteral("Actividad"));
    m_rows->addFieldDef(QStringLiteral("Fecha"), dataset::FieldType::String, 20);
    m_rows->addFieldDef(QStringLiteral("Actividad"), dataset::FieldType::String, 255);
    m_rows->CreateTable();
    m_rows->FieldByName(QStringLiteral("Fecha"))->setDisplayWidth(20);
    m_rows->FieldByName(QStringLiteral("Actividad"))->setDisplayWidth(200);
    SetMainDataSet(m_rows);
    SetGridDataSet(m_rows);
    SetDefaultColumns(QStringLiteral("Fecha;Actividad"));
    SetEditMode(1);
    SetGridMode(1);
    m_log = std::make_unique<TReceptionLog>();
    m_log->Login = CurrentUserName;
    m_zk = new TZK(this);
    m_registrar = new TkvMarcajes(this, nullptr, SessionContext());
    m_cycle = std::make_unique<TAutomaticReception>(*m_zk, *m_registrar, *m_log, SessionConnection, SessionContext());
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, [this] { RunCycle(); });
}

void TkvPE405L::Start(int mode, int interval, int logSize, const QString &folder)
{
    ShowModule();
    m_automatic = mode == 1;
    if (m_automatic)
        m_timer->start(std::clamp(interval, 1, kLongestInterval) * 60000);
    runCycle([this, mode, interval, logSize, folder] { m_cycle->Start(mode, interval, logSize, folder); });
}

void TkvPE405L::RunCycle()
{
    // One cycle at a time: a timer tick during a long cycle waits for the next.
    if (!m_running)
        runCycle([this] { m_cycle->RunCycle(); });
}

void TkvPE405L::runCycle(const std::function<void()> &cycle)
{
    m_running = true;
    try {
        cycle();
    } catch (...) {
        m_running = false;
        showRows();
        throw;
    }
    m_running = false;
    ++m_cycles;
    showRows();
}

void TkvPE405L::Log(const QString &message)
{
    m_log->Log(message);
    showRows();
}

void TkvPE405L::showRows()
{
    m_rows->EmptyTable();
    for (const TReceptionLog::Row &row : m_log->Rows()) {
        m_rows->Append();
        m_rows->FieldByName(QStringLiteral("Fecha"))->setAsString(row.Fecha);
        m_rows->FieldByName(QStringLiteral("Actividad"))->setAsString(row.Actividad);
        m_rows->Post();
    }
    m_rows->Last();
}

bool TkvPE405L::CanClose()
{
    if (m_automatic) {
        if (!ConfirmYes(CloseAutomaticReceptionQuestion()))
            return false;
        m_timer->stop();
        Log(QStringLiteral("El proceso ha sido cancelado"));
    }
    return TfwModuleFormGrid::CanClose();
}

// ---- import

void TkvPE501::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Importación de Marcajes"));
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    TfwDataSheetNode *format = sheet->AddNode(QStringLiteral("Formato Fichero a Importar"), kFormat, ntList);
    format->Items() = {QStringLiteral("Talvo"), QStringLiteral("ZK")};
    format->SetValue(0);
    TfwDataSheetNode *file = sheet->AddNode(QStringLiteral("Fichero  a Importar"), kFile, ntString);
    file->ButtonStyle = 1;
    file->OnButtonClick = [this](TfwDataSheetNode *) { ChooseFile(); };
    sheet->EndUpdate();
    SetButtonsKind(reports::bkProcess);
}

void TkvPE501::LoadUserData()
{
    reports::TfwModuleOptionsForm::LoadUserData();
    DataSheet()->FindNode(kFormat)->SetValue(ReadInteger(kFormat, 0));
    DataSheet()->FindNode(kFile)->SetValue(ReadString(kFileStored, QString()));
}

void TkvPE501::ChooseFile()
{
    TfwDataSheetNode *node = DataSheet()->FindNode(kFile);
    const bool vendor = sheetInteger(*this, kFormat) == pfZK;
    if (const auto chosen
        = chooseFileName(TfwFileRequest::Open, node->GetValue().toString(), vendor ? kVendorFilter : kTextFilter))
        node->SetValue(*chosen);
}

void TkvPE501::Execute()
{
    const QString fileName = sheetText(*this, kFile);
    const auto format = sheetInteger(*this, kFormat) == pfZK ? pfZK : pfTalvo;
    {
        TfwHourglass hourglass;
        TTerminalProgress progress(QString(), QStringLiteral("Iniciando"), 0);
        TfwModuleStatusBar &bar = TfwModuleStatusBar::Instance();
        QString error;
        const QStringList lines = ReadPunchFile(fileName, &error);
        if (!error.isEmpty())
            RaiseStop(QStringLiteral("No se puede leer el fichero ") + fileName + QStringLiteral(": ") + error);
        bar.BeginProgress(int(lines.size()));
        bar.SetProcessTask(QStringLiteral("Importando Marcajes"));
        const TMarcajes punches = ReadPunchLines(lines, format);
        if (!punches.isEmpty()) {
            bar.BeginProgress(int(punches.size()));
            bar.SetProcessTask(QStringLiteral("Registrando Marcajes"));
            TkvMarcajes *registrar = newRegistrar(nullptr);
            std::unique_ptr<TkvMarcajes> owned(registrar);
            registrar->ResetDates();
            registrar->Register(punches);
        }
        bar.BeginProgress(0);
        bar.SetProcessTask(QStringLiteral("Finalizando Importación"));
    }
    WriteInteger(kFormat, format);
    WriteString(kFileStored, fileName);
    ShowInformation(QStringLiteral("Importación Finalizada"));
    CloseWithResult(mrOk);
}

// ---- export

TkvPE502::TkvPE502(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleQueryWizard(owner, embedded, master)
{
}

void TkvPE502::mfOnCreate()
{
    SetModuleCaption(QStringLiteral("Exportar Marcajes"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_punches = TfwDataComponent::Create<TdcRHMarcajes>(this, kExportPunches, m_connection, SessionContext());
    DesignMaker()->Sources().Add(m_punches, kExportPunches);
    DesignMaker()->SetConnection(m_connection);
    RunMaker()->SetConnection(m_connection);
    if (DesignMaker()->Cols().Count() == 0) {
        for (const char *f : {"Empleado", "Fecha", "Hora", "Operacion", "Incidencia", "IDTerminal", "IDUsuario"})
            DesignMaker()->Cols().Add(kExportPunches, QLatin1String(f));
        for (const char *f : {"Empleado", "Fecha", "IDTerminal"})
            DesignMaker()->Filters().Add(kExportPunches, QLatin1String(f));
        DesignMaker()->Order().Add(kExportPunches, QStringLiteral("Empleado"));
        DesignMaker()->Order().Add(kExportPunches, QStringLiteral("Fecha"));
        DesignMaker()->Order().Add(kExportPunches, QStringLiteral("Hora"));
    }
    TfwInputField *target = Options()->Add(QStringLiteral("Fichero Destino"), kTarget, TfwInputField::vtText);
    target->SetValue(QString());
    target->OnButtonClick = [this](TfwInputField &) { ChooseFile(); };
}

void TkvPE502::ChooseFile()
{
    TfwInputField *field = Options()->FindField(kTarget);
    if (const auto chosen = chooseFileName(TfwFileRequest::Save, field->GetValue().toString(), kTextFilter))
        field->SetValue(*chosen);
}

void TkvPE502::BuildQuery()
{
    TfwQueryMaker *run = RunMaker();
    run->Close();
    for (const auto &s : DesignMaker()->Sources())
        run->Sources().Add(s->DataComponent, s->Alias);
    run->Filters().AddCopiesOf(DesignMaker()->Filters());
    run->Cols().AddFieldsOf(DesignMaker()->Cols());
    for (const char *f : {"Empleado", "Fecha", "Hora"})
        if (!run->Cols().Find(kExportPunches, QLatin1String(f)))
            run->Cols().Add(kExportPunches, QLatin1String(f));
    run->Order().AddCopiesOf(DesignMaker()->Order());
    run->KeyCols().AssignKeyFields(m_punches);
    run->PrepareQuery(true);
    run->Open();
}

void TkvPE502::ProcessSelected()
{
    const QString fileName = Options()->FindField(kTarget)->GetValue().toString().trimmed();
    if (fileName.isEmpty())
        RaiseStop(QStringLiteral("Debe rellenar el campo Fichero Destino"));
    if (QFileInfo::exists(fileName) && !ConfirmYes(fileName + QStringLiteral(" ya existe. ¿Desea reemplazarlo?")))
        return;
    TfwQuery *rows = RunMaker()->GetQuery();
    if (!rows || !rows->Active())
        return;
    TfwModuleStatusBar &bar = TfwModuleStatusBar::Instance();
    {
        TfwHourglass hourglass;
        bar.ShowStatus(QStringLiteral("Creando Fichero"));
        TTerminalProgress progress(QString(), QStringLiteral("Iniciando"), 0);
        bar.ShowStatus(QStringLiteral("Exportando Marcajes"));
        const QStringList order = Selection()->SelectionOrder();
        bar.BeginProgress(int(order.size()));
        bar.SetProcessTask(QStringLiteral("Exportando Marcajes"));
        QStringList lines;
        for (const QString &bookmark : order) {
            rows->GotoBookmark(dataset::Bookmark::fromText(bookmark));
            const QVariantList key {rows->FieldByName(QStringLiteral("Empleado"))->Value(),
                rows->FieldByName(QStringLiteral("Fecha"))->Value(),
                rows->FieldByName(QStringLiteral("Hora"))->Value()};
            if (m_punches->SelectByPK(key))
                lines << PunchFileLine(*m_punches);
            bar.StepProgress();
        }
        const QString error = WritePunchFile(fileName, lines);
        if (!error.isEmpty())
            RaiseStop(QStringLiteral("No se puede escribir el fichero ") + fileName + QStringLiteral(": ") + error);
    }
    ShowInformation(QStringLiteral("Fichero Generado: ") + fileName);
    bar.ShowStatus(QString());
    CloseModule();
}

} // namespace talvo::hr
