#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "ecommerce/YlosSettings.h"
#include "reports/ui/fwModulOptions.h"

class QWidget;

namespace talvo {
class TfwDataSheetNode;
}

namespace talvo::ecommerce {

// The password entry dialog (the program's, put in place at start): the
// typed text, nothing when cancelled.
using TYlosPasswordPrompt = std::function<std::optional<QString>(QWidget *parent, const QString &caption)>;
void SetYlosPasswordPrompt(TYlosPasswordPrompt prompt);

// "Paramétros Conexión con Ylos": the installation's link settings, shared by
// every user. Saving stores them (the password enciphered) and publishes
// them to the open company; "Probar Conexión" connects with the values on
// screen.
class TkvYL099 : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    explicit TkvYL099(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TfwDataSheetNode *Node(const QString &name) const;
    // The values of the sheet.
    TYlosLinkSettings Values() const;
    // Copies the values of the sheet into the open company's link settings.
    void ApplySettings();
    void TestConnection();
    void EnterPassword();
    void OpenBackoffice();

    void LoadUserData() override;
    void Execute() override;

protected:
    void mfOnCreate() override;
    void DoUserButtonClick(QObject *sender) override;

private:
    // The site settings without an editor, kept as read.
    bool m_stockSinPendientes = false;
    QString m_dominioEmail;
};

} // namespace talvo::ecommerce
