/*
 * Builds a small read-only dialog and fills it once, in the constructor, so the values are those
 * of the moment it was opened. FormCreate asks the helpers for each text and puts it in its field;
 * the getters read the shown text back.
 */
#include "shell/ui/TfwSystemInfoForm.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/data/fwDB.h"
#include "shell/core/SystemInfo.h"

namespace talvo {

namespace {

// A text box instead of a label lets long version text scroll within the fixed height and be
// selected for copying. It uses no members, so the constructor can call it in its initialiser
// list.
QPlainTextEdit *versionField(QWidget *parent)
{
    auto *field = new QPlainTextEdit(parent);
    field->setReadOnly(true);
    field->setFixedHeight(60);
    return field;
}

} // namespace

TfwSystemInfoForm::TfwSystemInfoForm(QWidget *parent, TfwConnection *connection)
    : QDialog(parent)
    , m_client(versionField(this))
    , m_remote(new QLabel(this))
    , m_server(versionField(this))
{
    setWindowTitle(QStringLiteral("Información del Sistema"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Versión ADO:"), m_client);
    form->addRow(QStringLiteral("Sesión Remota:"), m_remote);
    form->addRow(QStringLiteral("Servidor Base de Datos:"), m_server);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    // Escape closes it as Aceptar does.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    resize(480, 260);
    FormCreate(connection);
}

void TfwSystemInfoForm::FormCreate(TfwConnection *connection)
{
    m_client->setPlainText(ClientVersionOrError());
    m_remote->setText(RemoteSessionText());
    // The caller's connection is only borrowed for the question. Without one, a local connection
    // is used, which lives until this method returns; by then the text is already in the field.
    if (connection) {
        m_server->setPlainText(ServerVersionOrError(*connection));
        return;
    }
    TfwConnection own;
    m_server->setPlainText(ServerVersionOrError(own));
}

QString TfwSystemInfoForm::ClientVersionText() const
{
    return m_client->toPlainText();
}

QString TfwSystemInfoForm::RemoteSessionValue() const
{
    return m_remote->text();
}

QString TfwSystemInfoForm::ServerVersionText() const
{
    return m_server->toPlainText();
}

} // namespace talvo
