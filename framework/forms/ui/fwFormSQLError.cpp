#include "framework/forms/ui/fwFormSQLError.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <utility>

#include "framework/util/fwServices.h"

namespace talvo {

TkvFormSQLError::TkvFormSQLError(QWidget *owner)
    : QDialog(owner)
    , m_message(new QLabel(this))
    , m_sql(new QPlainTextEdit(this))
{
    setWindowTitle(QStringLiteral("SQL Error"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    resize(640, 420);
    QFont bold = m_message->font();
    bold.setBold(true);
    m_message->setFont(bold);
    m_message->setWordWrap(true);
    m_message->setObjectName(QStringLiteral("lblMessage"));
    m_sql->setObjectName(QStringLiteral("memSQL"));
    m_sql->setReadOnly(true);
    m_sql->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_sql->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_sql->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette pal = m_sql->palette();
    pal.setColor(QPalette::Base, QColor(0xFF, 0xF4, 0xF4)); // $F4F4FF
    m_sql->setPalette(pal);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_message);
    layout->addWidget(m_sql, 1);
}

void ShowSQLError(const QString &message, const QString &sql)
{
    if (const TfwSQLErrorShower shower = Service(&TfwServices::sqlErrorShower)) {
        shower(message, sql);
        return;
    }
    TkvFormSQLError window;
    window.MessageLabel()->setText(message);
    window.SqlText()->setPlainText(sql);
    // Centred on the desktop; Escape closes it (the dialog's own reject).
    window.exec();
}

} // namespace talvo
