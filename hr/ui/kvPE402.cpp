#include "hr/ui/kvPE402.h"

#include <QPointer>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwProcessUnit.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/queries/fwPresetFilters.h"
#include "framework/forms/ui/fwModuleForm.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwModuleOpener.h"
#include "hr/PunchReception.h"
#include "hr/PunchRegistration.h"
#include "hr/TerminalUsers.h"
#include "hr/TimeClock.h"
#include "hr/dmPersonal.h"
#include "hr/ui/kvPE401.h"
#include "platform/core/FormatDateTime.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"

namespace talvo::hr {

namespace {

const QString kWizardKey = QStringLiteral("Codigo");
const QString kUpdateClock = QStringLiteral("ActualizarHora");
const QString kTerminal = QStringLiteral("Terminal");
const QString kSend = QStringLiteral("Enviar");

// What a run's incidences become: the incidences window, or the text of a
// run that had none.
void showIncidencesOr(TfwModuleQueryWizard &wizard, const QStringList &incidences, const QString &done)
{
    for (const QString &text : incidences)
        wizard.Incidences()->Add(text, 2);
    if (incidences.isEmpty())
        ShowInformation(done);
    else
        wizard.ShowIncidences();
}

} // namespace

// ---- the frame

TkvPEPickWizard::TkvPEPickWizard(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleQueryWizard(owner, embedded, master)
{
}

QString TkvPEPickWizard::alias() const
{
    return m_rows ? m_rows->TableName() : QString();
}

void TkvPEPickWizard::setUp(
    const QString &caption, TfwDataComponent *rows, const QStringList &columns, const QString &detail)
{
    SetModuleCaption(caption);
    m_rows = rows;
    m_detail = detail;
    m_connection = rows->Connection();
    m_zk = new TZK(this);
    ShowTimeClockProgress(*m_zk);
    DesignMaker()->Sources().Add(rows, alias());
    DesignMaker()->SetConnection(m_connection);
    RunMaker()->SetConnection(m_connection);
    if (DesignMaker()->Cols().Count() == 0) {
        for (const QString &f : columns) {
            DesignMaker()->Cols().Add(alias(), f);
            DesignMaker()->Filters().Add(alias(), f);
        }
        DesignMaker()->Order().Add(alias(), kWizardKey);
    }
}

void TkvPEPickWizard::BuildQuery()
{
    TfwQueryMaker *run = RunMaker();
    run->Close();
    for (const auto &s : DesignMaker()->Sources())
        run->Sources().Add(s->DataComponent, s->Alias);
    run->Filters().AddCopiesOf(DesignMaker()->Filters());
    addFixedFilters();
    run->Cols().AddFieldsOf(DesignMaker()->Cols());
    if (!run->Cols().Find(alias(), kWizardKey))
        run->Cols().Add(alias(), kWizardKey);
    run->Order().AddCopiesOf(DesignMaker()->Order());
    run->KeyCols().AssignKeyFields(m_rows);
    run->PrepareQuery(true);
    run->Open();
}

QList<int> TkvPEPickWizard::SelectedCodes()
{
    QList<int> codes;
    TfwQuery *rows = RunMaker()->GetQuery();
    if (!rows || !rows->Active())
        return codes;
    for (const QString &bookmark : Selection()->SelectionOrder()) {
        rows->GotoBookmark(dataset::Bookmark::fromText(bookmark));
        codes << rows->FieldByName(kWizardKey)->AsInteger();
    }
    return codes;
}

void TkvPEPickWizard::ShowDetail()
{
    TfwQuery *q = RunMaker()->GetQuery();
    if (!q || !q->Active() || q->IsEmpty())
        return;
    const QVariant key = q->FieldByName(kWizardKey)->Value();
    if (ModalLoop() || Link()->Mode() == QLatin1String("LOOKUP")) {
        Link()->ResultValue = key;
        Link()->SetResultKind(QStringLiteral("PK"));
        CloseWithResult(mrOk);
        return;
    }
    OpenModuleWindow(m_detail, key);
}

// ---- punch reception

TkvPE402::TkvPE402(QWidget *owner, bool embedded, QObject *master)
    : TkvPEPickWizard(owner, embedded, master)
{
}

void TkvPE402::mfOnCreate()
{
    auto *terminals = TfwDataComponent::Create<TdcRHTerminales>(
        this, QStringLiteral("RHTerminales"), SessionConnection, SessionContext());
    setUp(QStringLiteral("Recepción de Marcajes"), terminals,
        {QStringLiteral("Codigo"), QStringLiteral("Descripcion"), QStringLiteral("IP")}, QStringLiteral("TkvPE401"));
    Options()
        ->Add(QStringLiteral("Actualizar Hora en Terminal"), kUpdateClock, TfwInputField::vtBoolean)
        ->SetValue(true);
    m_registrar = new TkvMarcajes(this, nullptr, SessionContext());
    m_registrar->AssignTerminalUser = AssignTerminalUserOverProgress;
}

void TkvPE402::addFixedFilters()
{
    RunMaker()->Filters().Add(alias(), QStringLiteral("Activa"))->Expression = QStringLiteral("1");
}

void TkvPE402::ProcessSelected()
{
    const QList<int> codes = SelectedCodes();
    const bool setClock = Options()->FindField(kUpdateClock)->GetValue().toBool();
    auto *terminals = TfwDataComponent::Create<TdcRHTerminales>(nullptr, QString(), connection(), SessionContext());
    std::unique_ptr<TdcRHTerminales> owned(terminals);
    TPunchReception reception(*TimeClock(), *m_registrar);
    m_registrar->ResetDates();
    {
        TfwHourglass hourglass;
        for (const int code : codes) {
            if (!terminals->SelectByPK(code))
                continue;
            const QString name = terminals->Descripcion->AsString();
            TTerminalProgress progress(name, QStringLiteral("Conectando con ") + name + QStringLiteral("..."), 0);
            bool analysing = false;
            m_registrar->OnStep = [&reception, &analysing] {
                TfwModuleStatusBar &bar = TfwModuleStatusBar::Instance();
                if (!analysing) {
                    analysing = true;
                    bar.SetProcessTask(QStringLiteral("Analizando..."));
                    bar.BeginProgress(reception.LastRead);
                }
                bar.StepProgress();
            };
            try {
                reception.ReceiveTerminal({code, name, terminals->IP->AsString().trimmed()}, setClock);
            } catch (...) {
                m_registrar->OnStep = nullptr;
                throw;
            }
            m_registrar->OnStep = nullptr;
        }
    }
    if (!m_registrar->FechaMinima.isValid() && !m_registrar->FechaMaxima.isValid()) {
        ShowInformation(NoNewPunchesText());
        return;
    }
    openPresenceReport();
    CloseModule();
}

void TkvPE402::openPresenceReport()
{
    const TPresenceReportPreset preset
        = PresenceReportPreset(m_registrar->FechaMinima, m_registrar->FechaMaxima, QDate::currentDate());
    QPointer<TfwModuleForm> window = CreateModule(QStringLiteral("TkvPE302"));
    if (!window)
        return;
    if (TfwFieldFilters *filters = PresetFiltersOf(window))
        for (const TPresenceReportPreset::Filter &f : preset.Filters)
            filters->Add(f.Table, f.Field, f.Value);
    // The report takes these as its options when its view is loaded.
    window->setProperty("Periodo", preset.Periodo);
    window->setProperty("SoloTotales", preset.SoloTotales);
    window->setProperty("SoloIncidencias", preset.SoloIncidencias);
    window->ShowModule();
}

// ---- users and fingerprints

namespace {

TfwDataComponent *employeesOn(QObject *owner)
{
    auto *connection = new TfwConnection(owner);
    connection->Open();
    return TfwDataComponent::Create<TdcRHEmpleados>(owner, QStringLiteral("RHEmpleados"), connection, SessionContext());
}

const QStringList kEmployeeColumns {QStringLiteral("Codigo"), QStringLiteral("Alias"), QStringLiteral("TerminalID")};

} // namespace

TkvPE403::TkvPE403(QWidget *owner, bool embedded, QObject *master)
    : TkvPEPickWizard(owner, embedded, master)
{
}

void TkvPE403::mfOnCreate()
{
    setUp(
        QStringLiteral("Recepción Usuarios/Huellas"), employeesOn(this), kEmployeeColumns, QStringLiteral("TkvPE002"));
    TfwInputField *terminal = Options()->Add(QStringLiteral("Terminal Origen"), kTerminal, TfwInputField::vtInteger);
    terminal->SetLookupClass(QStringLiteral("TluRHTerminales"));
    terminal->SetValue(0);
}

void TkvPE403::ProcessSelected()
{
    const QList<int> employees = SelectedCodes();
    const int terminal = Options()->FindField(kTerminal)->GetValue().toInt();
    auto *terminals = TfwDataComponent::Create<TdcRHTerminales>(nullptr, QString(), connection(), SessionContext());
    std::unique_ptr<TdcRHTerminales> owned(terminals);
    const QString phase = terminals->SelectByPK(terminal) ? terminals->Descripcion->AsString().trimmed() : QString();
    QStringList incidences;
    {
        TfwHourglass hourglass;
        TTerminalProgress progress(phase, QStringLiteral("Conectando..."), int(employees.size()));
        incidences = ReceiveTerminalUsers(*TimeClock(), connection(), SessionContext(), terminal, employees);
    }
    showIncidencesOr(*this, incidences, QStringLiteral("Recepción Finalizada."));
    ShowFiltersPage();
    TfwModuleStatusBar::Instance().ShowStatus(QString());
}

TkvPE404::TkvPE404(QWidget *owner, bool embedded, QObject *master)
    : TkvPEPickWizard(owner, embedded, master)
{
}

void TkvPE404::mfOnCreate()
{
    setUp(QStringLiteral("Envio de Usuarios/Huellas"), employeesOn(this), kEmployeeColumns, QStringLiteral("TkvPE002"));
    TfwInputField *terminals = Options()->Add(QStringLiteral("Terminales Destino"), kTerminal, TfwInputField::vtText);
    terminals->SetValue(QString());
    terminals->OnButtonClick = [this](TfwInputField &) { ChooseTerminals(); };
    TfwInputField *send = Options()->Add(QStringLiteral("Enviar"), kSend, TfwInputField::vtList);
    send->GetItems() = {QStringLiteral("Todo (Nombre, Huellas, PIN, Nª Tarjeta, ...)"),
        QStringLiteral("Solo Nombre, PIN y Nº Tarjeta")};
    send->SetValue(0);
}

void TkvPE404::ChooseTerminals()
{
    TfwInputField *field = Options()->FindField(kTerminal);
    const QString current = field->GetValue().toString().trimmed();
    QVariant chosen = FirstKeyValue(
        OpenModuleWindow(QStringLiteral("TkvPE401M"), current.isEmpty() ? QVariant() : QVariant(current), true));
    if (chosen.typeId() == QMetaType::QVariantMap)
        chosen = chosen.toMap().value(QStringLiteral("Value"));
    if (!chosen.isNull() && !chosen.toString().isEmpty())
        field->SetValue(chosen.toString());
}

void TkvPE404::ProcessSelected()
{
    const QList<int> employees = SelectedCodes();
    const QString terminals = Options()->FindField(kTerminal)->GetValue().toString();
    const auto mode = Options()->FindField(kSend)->GetValue().toInt() == 1 ? suSoloNombrePinTarjeta : suTodo;
    QStringList incidences;
    {
        TfwHourglass hourglass;
        const int targets = int(terminals.split(u'|', Qt::SkipEmptyParts).size());
        TTerminalProgress progress(QString(), QString(), 2 * int(employees.size()) * std::max(targets, 1));
        incidences = SendTerminalUsers(*TimeClock(), connection(), SessionContext(), terminals, employees, mode);
    }
    showIncidencesOr(*this, incidences, QStringLiteral("Envio Finalizado."));
    ShowFiltersPage();
    TfwModuleStatusBar::Instance().ShowStatus(QString());
}

} // namespace talvo::hr
