#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

namespace talvo {

// The About window: program name, program and database versions, the
// maker's lines, and a button to the system information.
class TfwfrmAbout final : public QDialog {
    Q_OBJECT
public:
    explicit TfwfrmAbout(QWidget *parent = nullptr);

    // Fills the texts for this program title and database.
    void Fill(const QString &applicationTitle, const QString &databaseName);
    // What "Info. Sistema" runs (the main window's system information).
    void SetSystemInfoCallback(std::function<void()> callback) { m_systemInfo = std::move(callback); }

    QString NameText() const;
    QString ProgramVersionText() const;
    QString DatabaseVersionText() const;
    QPushButton *SystemInfoButton() const { return m_systemInfoButton; }

private:
    void Button1Click();

    std::function<void()> m_systemInfo;
    QLabel *m_icon;
    QLabel *m_name;
    QLabel *m_programVersion;
    QLabel *m_databaseVersion;
    QLabel *m_maker;
    QLabel *m_web;
    QPushButton *m_systemInfoButton;
};

} // namespace talvo
