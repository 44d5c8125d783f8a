#pragma once

#include <optional>

#include "framework/forms/ui/fwModuleForm.h"
#include "reports/ui/fwModulOptions.h"

class QLabel;
class QPushButton;

namespace talvo {

class TfwConnection;

// "Grupos Analíticos": which account groups 1 to 9 carry analytic data.
class TkvLDGGruposAnaliticos : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    explicit TkvLDGGruposAnaliticos(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void SetSelectedGroups(const QString &text);
    QString GetSelectedGroups() const;
    void Execute() override;

protected:
    void mfOnCreate() override;
};

// "Regenerar Saldos": the higher-level accounts of the company and the
// ledger and bank balances, rebuilt on the window's own connection.
class TkvLDG592 : public TfwModuleForm {
    Q_OBJECT
public:
    explicit TkvLDG592(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    QPushButton *Button1() const { return m_button1; }
    QLabel *Label5() const { return m_label5; }
    TfwConnection *Connection() const { return m_connection; }
    void Button1Click();

protected:
    void mfOnCreate() override;

private:
    TfwConnection *m_connection = nullptr;
    QPushButton *m_button1 = nullptr;
    QLabel *m_label5 = nullptr;
};

// The company window's analytic-groups choice: the groups window preset
// with `groups`, the chosen list on OK, none when cancelled.
std::optional<QString> ChooseAnalyticGroups(const QString &groups);

} // namespace talvo
