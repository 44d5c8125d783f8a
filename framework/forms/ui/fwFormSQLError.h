#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QPlainTextEdit;

// "SQL Error": an SQL error message over the SQL text that failed.
namespace talvo {

class TkvFormSQLError final : public QDialog {
    Q_OBJECT
public:
    explicit TkvFormSQLError(QWidget *owner = nullptr);
    QLabel *MessageLabel() const { return m_message; }
    QPlainTextEdit *SqlText() const { return m_sql; }

private:
    QLabel *m_message;
    QPlainTextEdit *m_sql;
};

// Shows the window modally with the message and the SQL text.
void ShowSQLError(const QString &message, const QString &sql);
// What ShowSQLError does; tests replace it in the framework's services (sqlErrorShower).
using TfwSQLErrorShower = std::function<void(const QString &message, const QString &sql)>;

} // namespace talvo
