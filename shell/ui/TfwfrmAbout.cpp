/*
 * Shows the program's name, versions and maker in a column of labels. The constructor only creates
 * and arranges them empty, so Fill has to run before the window says anything. Fill sets each text
 * and visibility anew and can be repeated for another title or database. The system information
 * itself is left to a callback set by the owner.
 */
#include "shell/ui/TfwfrmAbout.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/util/fwExecut.h"
#include "shell/core/SystemInfo.h"

namespace talvo {

TfwfrmAbout::TfwfrmAbout(QWidget *parent)
    : QDialog(parent)
    , m_icon(new QLabel(this))
    , m_name(new QLabel(this))
    , m_programVersion(new QLabel(this))
    , m_databaseVersion(new QLabel(this))
    , m_maker(new QLabel(this))
    , m_web(new QLabel(this))
    , m_systemInfoButton(nullptr)
{
    QFont bold = m_name->font();
    bold.setBold(true);
    m_name->setFont(bold);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    // The action role emits neither accepted nor rejected, so this button leaves the window open.
    m_systemInfoButton = buttons->addButton(QStringLiteral("Info. Sistema"), QDialogButtonBox::ActionRole);
    // Buttons in a dialog are auto-default unless told otherwise, and a focused one would then
    // take Enter. Turned off, Enter stays with "Aceptar".
    m_systemInfoButton->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_systemInfoButton, &QPushButton::clicked, this, &TfwfrmAbout::Button1Click);
    // The address opens through the program's own opener, not the label's.
    m_web->setTextFormat(Qt::RichText);
    m_web->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    connect(m_web, &QLabel::linkActivated, this, [](const QString &address) { OpenWebAddress(address); });
    auto *layout = new QVBoxLayout(this);
    for (QLabel *label : {m_icon, m_name, m_programVersion, m_databaseVersion, m_maker, m_web})
        layout->addWidget(label);
    layout->addWidget(buttons);
}

void TfwfrmAbout::Fill(const QString &applicationTitle, const QString &databaseName)
{
    setWindowTitle(AboutCaption(applicationTitle));
    const QIcon icon = QApplication::windowIcon();
    if (!icon.isNull())
        m_icon->setPixmap(icon.pixmap(48, 48));
    // A hidden label takes no room in the layout, so a missing icon, maker or address leaves no
    // gap.
    m_icon->setVisible(!icon.isNull());
    m_name->setText(AboutNameText(applicationTitle));
    m_programVersion->setText(AboutProgramVersionText());
    m_databaseVersion->setText(AboutDatabaseVersionText(databaseName));
    // The maker's lines are the installation's own (application organisation).
    const QString maker = QApplication::organizationName();
    m_maker->setText(maker);
    m_maker->setVisible(!maker.isEmpty());
    const QString web = QApplication::organizationDomain();
    // The label reads its text as HTML, so the address is escaped: "a&b" goes in as "a&amp;b" and
    // is displayed as "a&b". The one argument fills both places of %1, the link's target and its
    // visible text.
    m_web->setText(web.isEmpty() ? QString() : QStringLiteral("<a href=\"%1\">%1</a>").arg(web.toHtmlEscaped()));
    m_web->setVisible(!web.isEmpty());
}

void TfwfrmAbout::Button1Click()
{
    // Calling an empty std::function throws, so without a callback the button does nothing.
    if (m_systemInfo)
        m_systemInfo();
}

QString TfwfrmAbout::NameText() const
{
    return m_name->text();
}

QString TfwfrmAbout::ProgramVersionText() const
{
    return m_programVersion->text();
}

QString TfwfrmAbout::DatabaseVersionText() const
{
    return m_databaseVersion->text();
}

} // namespace talvo
