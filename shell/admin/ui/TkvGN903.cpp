/*
 * Deletes a company's transactions after a series has been picked, the server password typed and
 * two questions answered. mfOnCreate builds the form by hand and keeps the button disabled until a
 * series is selected; the button calls Run through guarded. Run opens a separate connection with
 * the typed password, has the statements built for the current company and series, and executes
 * them there while the status bar shows the progress.
 */
#include "shell/admin/ui/TkvGN903.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "shell/admin/CompanyReset.h"

namespace talvo {

void TkvGN903::mfOnCreate()
{
    TfwModuleForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Puesta a cero"));
    auto *layout = new QVBoxLayout(ClientArea());
    auto *intro = new QLabel(
        QStringLiteral("Esta es una opción a utilizar en la puesta en marcha de una empresa. Su misión es borrar todos "
                       "los movimientos y saldos efectuados en la fase de pruebas, con la particularidad de conservar "
                       "todos los datos maestros y parámetros. "),
        ClientArea());
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto *form = new QFormLayout;
    m_series = new QComboBox(ClientArea());
    m_series->setObjectName(QStringLiteral("cbSerie"));
    m_series->addItems(ResetSeriesChoices());
    // Adding items to an empty combo box selects the first one, here the choice that covers all
    // series. Going back to -1 makes the user pick on purpose.
    m_series->setCurrentIndex(-1);
    form->addRow(QStringLiteral("Série a Borrar:"), m_series);
    m_password = new QLineEdit(ClientArea());
    m_password->setObjectName(QStringLiteral("edtClau"));
    m_password->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Contraseña Servidor SQL Server:"), m_password);
    layout->addLayout(form);
    auto *warning = new QLabel(
        QStringLiteral("ADVERTENCIA: Este es un proceso de borrado, todos los movimientos, serán destruidos sin "
                       "posibilidad de recuperación. Recomendamos que se haga una copia de seguridad antes de "
                       "empezar."),
        ClientArea());
    warning->setWordWrap(true);
    layout->addWidget(warning);
    m_delete = new QPushButton(QStringLiteral("BORRAR"), ClientArea());
    m_delete->setEnabled(false);
    layout->addWidget(m_delete, 0, Qt::AlignRight);
    layout->addStretch(1);
    connect(m_series, &QComboBox::currentIndexChanged, this, [this](int index) { m_delete->setEnabled(index >= 0); });
    connect(m_delete, &QPushButton::clicked, this, [this] { guarded([this] { Run(); }); });
}

void TkvGN903::Run()
{
    const int choice = m_series->currentIndex();
    // Run is public and can be called without the button, so the missing selection is tested again
    // here.
    if (choice < 0)
        return;
    QString refusal;
    // A null connection means a refusal, with its reason in the refusal text. This comes before
    // the questions, so nobody confirms a deletion that cannot start.
    std::unique_ptr<TfwConnection> connection = ConnectForReset(Session().Values(), m_password->text(), refusal);
    if (!connection) {
        if (refusal == ResetConnectionErrorText())
            ShowInformation(refusal);
        else
            ShowError(refusal);
        return;
    }
    if (!ConfirmYes(QStringLiteral("¿Ha efectuado una copia de seguridad?")))
        return;
    // Index 0 stands for all series; a higher index is one series, named in the question by the
    // box's text. The same index goes on to CompanyResetStatements, so the order of
    // ResetSeriesChoices matters.
    const QString question = choice == 0
        ? QStringLiteral("¿Borrar todos los momimientos?")
        : QStringLiteral("¿Borrar todos los momimientos de la Serie: ") + m_series->currentText() + u'?';
    if (!ConfirmYes(question))
        return;
    {
        TfwHourglass wait;
        // The statements run on the connection opened above, not on the session's. Progress texts
        // go to the status bar and error texts to a message.
        RunCompanyReset(
            *connection, CompanyResetStatements(*connection, Session().Values().CurrentCompany, choice),
            [](const QString &text) { TfwModuleStatusBar::Instance().ShowStatus(text); },
            [](const QString &error) { ShowError(error); });
    }
    ShowInformation(QStringLiteral("Proceso Finalizado."));
    CloseModule();
}

} // namespace talvo
