/*
 * Builds a sheet of login and audit settings and moves their values between the session's security
 * policy and the sheet's nodes. The constructor creates the nodes under the policy's field names,
 * and LoadValues and Accept find them again by those same names, so a name must agree in all three
 * places. Accept fills a new policy from the sheet, has it checked and then saved; the OK button
 * closes the window when that succeeds.
 */
#include "shell/admin/ui/TGN902.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "shell/admin/SecurityParameters.h"

namespace talvo {

namespace {

// Each name is both the key of a node and the argument that yields its caption. A name added here
// also needs its line in LoadValues and in Accept: without the second, the policy would be saved
// with that field as a new TSecurityPolicy has it.
const char *const kLoginNodes[]
    = {"PasswordRequired", "MaxNumberLoginAttempts", "PasswordStrengthPercentage", "PolicyDaysofChangingPassword"};
const char *const kAuditNodes[] = {"AuditAccessToModules", "AuditDataChanges"};

} // namespace

TGN902::TGN902(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleStoreForm(owner, embedded, master)
    , m_sheet(new TfwDataSheet(ClientArea()))
{
    SetModuleCaption(QStringLiteral("Configuración General"));
    m_sheet->SetCaptionWidth(300);
    m_sheet->setStyleSheet(QStringLiteral("background: white;"));
    m_sheet->setFrameShape(QFrame::NoFrame);
    TfwDataSheetNode *login
        = m_sheet->AddNode(QStringLiteral("Seguridad Acceso Apliación (Login)"), QStringLiteral("Seguridad"), ntGroup);
    for (const char *name : kLoginNodes) {
        const QString column = QLatin1String(name);
        // Of the login nodes PasswordRequired alone is a yes/no value; the other three are edited
        // as integers, which is how Accept reads them.
        m_sheet->AddChildNode(login, SecurityPolicyCaption(column),
            column == QLatin1String("PasswordRequired") ? ntBoolean : ntInteger, column);
    }
    TfwDataSheetNode *audit = m_sheet->AddNode(QStringLiteral("Auditoría"), QStringLiteral("Auditar"), ntGroup);
    for (const char *name : kAuditNodes)
        m_sheet->AddChildNode(audit, SecurityPolicyCaption(QLatin1String(name)), ntBoolean, QLatin1String(name));
    m_sheet->FullExpand();

    auto *ok = new QPushButton(QStringLiteral("Aceptar"), ClientArea());
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancelar"), ClientArea());
    cancel->setObjectName(QStringLiteral("btnCancel"));
    // When Accept returns false no result is set here, so the window stays open with the user's
    // values still in the sheet.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (Accept())
            CloseWithResult(mrOk);
    });
    connect(cancel, &QPushButton::clicked, this, [this] { CloseWithResult(mrCancel); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(ClientArea());
    layout->addWidget(m_sheet);
    layout->addLayout(buttons);
    resize(520, 300);
    // Comes after the nodes are added, because LoadValues uses what NodeByName returns without
    // testing it.
    LoadValues();
}

void TGN902::LoadValues()
{
    const TSecurityPolicy p = SessionSecurityPolicy();
    m_sheet->NodeByName(QStringLiteral("PasswordRequired"))->SetValue(p.PasswordRequired);
    m_sheet->NodeByName(QStringLiteral("MaxNumberLoginAttempts"))->SetValue(p.MaxNumberLoginAttempts);
    m_sheet->NodeByName(QStringLiteral("PasswordStrengthPercentage"))->SetValue(p.PasswordStrengthPercentage);
    m_sheet->NodeByName(QStringLiteral("PolicyDaysofChangingPassword"))->SetValue(p.PolicyDaysofChangingPassword);
    m_sheet->NodeByName(QStringLiteral("AuditDataChanges"))->SetValue(p.AuditDataChanges);
    m_sheet->NodeByName(QStringLiteral("AuditAccessToModules"))->SetValue(p.AuditAccessToModules);
}

bool TGN902::Execute()
{
    // Reads the session again on every run, so edits left in the sheet by an earlier cancelled run
    // do not come back.
    LoadValues();
    return ShowModalWindow() == mrOk;
}

bool TGN902::Accept()
{
    m_sheet->CommitEdit();
    try {
        TfwHourglass hourglass;
        // A local policy takes the values, so an exception from the check leaves before
        // SaveSecurityPolicy is reached.
        TSecurityPolicy p;
        p.PasswordRequired = m_sheet->NodeByName(QStringLiteral("PasswordRequired"))->GetValue().toBool();
        p.MaxNumberLoginAttempts = m_sheet->NodeByName(QStringLiteral("MaxNumberLoginAttempts"))->AsInteger();
        p.PasswordStrengthPercentage = m_sheet->NodeByName(QStringLiteral("PasswordStrengthPercentage"))->AsInteger();
        p.PolicyDaysofChangingPassword
            = m_sheet->NodeByName(QStringLiteral("PolicyDaysofChangingPassword"))->AsInteger();
        p.AuditDataChanges = m_sheet->NodeByName(QStringLiteral("AuditDataChanges"))->GetValue().toBool();
        p.AuditAccessToModules = m_sheet->NodeByName(QStringLiteral("AuditAccessToModules"))->GetValue().toBool();
        CheckSecurityPolicy(p);
        // A true result asks for the warning text and is no failure: the method goes on to return
        // true and the dialog closes.
        if (SaveSecurityPolicy(Session().Connection(), p))
            ShowWarning(SecurityPolicyWarningText());
        return true;
    } catch (...) {
        // Takes no argument, so it has to be called inside the handler, while the exception is
        // still the current one. Errors of the save come here as well as those of the check.
        HandleApplicationException();
        return false;
    }
}

} // namespace talvo
