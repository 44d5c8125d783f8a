#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;

namespace talvo {

class TfwConnection;

// The system-information dialog: client library versions, remote session and
// the database server's version. It always opens; an error reading a
// version is shown in its place.
class TfwSystemInfoForm final : public QDialog {
    Q_OBJECT
public:
    // Without a connection the server is asked on a new connection built from
    // the session's settings.
    explicit TfwSystemInfoForm(QWidget *parent = nullptr, TfwConnection *connection = nullptr);

    QString ClientVersionText() const;
    QString RemoteSessionValue() const;
    QString ServerVersionText() const;

private:
    void FormCreate(TfwConnection *connection);

    QPlainTextEdit *m_client;
    QLabel *m_remote;
    QPlainTextEdit *m_server;
};

} // namespace talvo
