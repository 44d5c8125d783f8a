/*
 * Two windows for account upkeep: one ticks which of nine groups are chosen and trades that choice
 * as text, the other starts a balance rebuild. The groups window holds its choice in its sheet
 * nodes alone; its setter and getter copy the nodes through a TAnalyticGroups array and leave the
 * text format to the free functions of the same names. ChooseAnalyticGroups runs that window as
 * one modal call: create, preset, show, read, free. The rebuild window opens its connection during
 * creation and works on it when its button is clicked.
 */
#include "masterdata/ui/kvLDG592F.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "masterdata/AnalyticGroups.h"
#include "masterdata/BalanceRegeneration.h"
#include "shell/core/CompanyParameters.h"

namespace talvo {

namespace {

// The node key shared by creation, setter and getter: 3 gives "Grupo3", while the caption shown is
// "Grupo 3".
QString groupNode(int n)
{
    return QStringLiteral("Grupo") + QString::number(n);
}

} // namespace

TkvLDGGruposAnaliticos::TkvLDGGruposAnaliticos(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleOptionsForm(owner, embedded, master)
{
}

void TkvLDGGruposAnaliticos::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Grupos Analíticos"));
    SetButtonsKind(reports::bkDialog);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    for (int n = 1; n <= 9; ++n)
        sheet->AddNode(QStringLiteral("Grupo ") + QString::number(n), groupNode(n), ntBoolean)->SetValue(false);
    sheet->EndUpdate();
}

// Needs the nodes, so mfOnCreate must have run. Group n sits at index n - 1, so group 9 is
// groups[8].
void TkvLDGGruposAnaliticos::SetSelectedGroups(const QString &text)
{
    TAnalyticGroups groups {};
    for (int n = 1; n <= 9; ++n)
        groups[size_t(n - 1)] = DataSheet()->FindNode(groupNode(n))->GetValue().toBool();
    // The qualifier is needed: inside the class the plain name finds the member, which hides the
    // free function.
    talvo::SetSelectedGroups(groups, text);
    for (int n = 1; n <= 9; ++n)
        DataSheet()->FindNode(groupNode(n))->SetValue(groups[size_t(n - 1)]);
}

QString TkvLDGGruposAnaliticos::GetSelectedGroups() const
{
    TAnalyticGroups groups {};
    for (int n = 1; n <= 9; ++n)
        groups[size_t(n - 1)] = DataSheet()->FindNode(groupNode(n))->GetValue().toBool();
    return talvo::GetSelectedGroups(groups);
}

void TkvLDGGruposAnaliticos::Execute()
{
    // mrOk is the one result that ChooseAnalyticGroups takes as a choice.
    SetModalResult(mrOk);
    if (ModalLoop())
        CloseWithResult(mrOk);
    else
        CloseModule();
}

std::optional<QString> ChooseAnalyticGroups(const QString &groups)
{
    // The cast is unchecked, so this name must stay registered for this very class.
    auto *window = static_cast<TkvLDGGruposAnaliticos *>(CreateModule(QStringLiteral("TkvLDGGruposAnaliticos")));
    std::optional<QString> chosen;
    try {
        window->SetSelectedGroups(groups);
        // The nodes are read before Free. OK with no group ticked still returns a value; only a
        // cancelled window returns nullopt.
        if (window->ShowModalWindow() == mrOk)
            chosen = window->GetSelectedGroups();
    } catch (...) {
        window->Free();
        throw;
    }
    window->Free();
    return chosen;
}

// ---------------------------------------------------------------------------

TkvLDG592::TkvLDG592(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleForm(owner, embedded, master)
{
}

void TkvLDG592::mfOnCreate()
{
    TfwModuleForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Regenerar Saldos"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    auto *layout = new QVBoxLayout(ClientArea());
    auto *panel2 = new QFrame(ClientArea());
    panel2->setObjectName(QStringLiteral("Panel2"));
    auto *panelLayout = new QVBoxLayout(panel2);
    m_label5 = new QLabel(QStringLiteral("ATENCIÓN: Ningun otro usuario puede estar utilizando la aplicación mientras "
                                         "se realiza la REGENERACIÓN DE SALDOS. Por favor asegurese de que todos los "
                                         "usuarios han salido de la aplicación."),
        panel2);
    m_label5->setObjectName(QStringLiteral("Label5"));
    m_label5->setWordWrap(true);
    panelLayout->addWidget(m_label5);
    layout->addWidget(panel2);
    m_button1 = new QPushButton(QStringLiteral("Regenerar Saldos"), ClientArea());
    m_button1->setObjectName(QStringLiteral("Button1"));
    layout->addWidget(m_button1);
    connect(m_button1, &QPushButton::clicked, this, [this] { guarded([this] { Button1Click(); }); });
}

void TkvLDG592::Button1Click()
{
    // The destructor enables the button again on an exception too, so a failed rebuild can be
    // started once more.
    struct Restore {
        QPushButton *button;
        ~Restore() { button->setEnabled(true); }
    } restore {m_button1};
    TfwHourglass hourglass;
    m_button1->setEnabled(false);
    // Lets the disabled button be painted before the long call. It comes after setEnabled(false),
    // so a second click handled here finds the button disabled.
    QCoreApplication::processEvents();
    RegenerateBalances(*m_connection, int(CurrentCompany), kvRegistroEmpresaActiva().ContableNivelesPC);
    ShowMessageOfType(QStringLiteral("Proceso Finalizado Correctamente."), QString(), mtInformation);
    CloseModule();
}

} // namespace talvo
