#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "shell/core/CompanyParameters.h"
#include "shell/core/MenuTree.h"

class QPushButton;
class QWidget;

namespace talvo {

class TdcEmpresa;
class TfwConnection;
class TfwDataSheet;
class TfwDataSheetNode;

// "Datos Empresa": the row of a company and its parameters in one sheet,
// grouped by area; also the window a new company is created in.
class TGN901B final : public QDialog {
    Q_OBJECT
public:
    // Without a connection the window opens one of its own from the session's values.
    explicit TGN901B(QWidget *parent = nullptr, TfwConnection *connection = nullptr);
    ~TGN901B() override;

    // Set by the caller before EditCompany.
    int Company = 0;
    // The installation switches that change what the sheet shows.
    TMenuSwitches Switches;
    // Runs after a save: the main window reloads the open company's settings.
    std::function<void()> OnReloadCompany;
    // Asks for the certificate's password (none when cancelled); the
    // password dialog when not set.
    std::function<std::optional<QString>()> CertificatePasswordPrompt;
    // Shows the window modally and returns its modal result; the default
    // runner, else exec(), when not set.
    std::function<int(TGN901B &)> ModalRunner;
    // The runner of windows whose caller sets none (tests of the callers).
    // Returns the previous one.
    static std::function<int(TGN901B &)> SetDefaultModalRunner(std::function<int(TGN901B &)> runner);

    // Edits the company `Company`; true when it closed with OK.
    bool EditCompany();
    // Creation mode; the very first company is proposed as 1 "EMPRESA 1" and
    // cannot be cancelled. True when it closed with OK.
    bool CreateCompany(bool firstCompany);

    // Read by the caller after the window closes.
    bool StructureChanged() const { return m_structureChanged; }
    bool Deleted() const { return m_deleted; }
    bool Creating() const { return m_creating; }

    // The parameters the sheet was loaded from.
    const TCompanyParameterList &Parameters() const { return m_parameters; }
    TfwDataSheet *Sheet() const { return m_sheet; }
    // The node of a parameter key or row column (ID, Nombre, NIF, PeriodoProtegido).
    TfwDataSheetNode *Node(const QString &key) const;
    QPushButton *OkButton() const { return m_btnOk; }
    QPushButton *CancelButton() const { return m_btnCancel; }
    QPushButton *DeleteButton() const { return m_btnDelete; }

    // The close check: false keeps the window open.
    bool FormCloseQuery(int result);
    void done(int result) override;

    // "Borrar": the restricted-area confirmation, two questions (No
    // preselected), then the company's deletion; the window closes with
    // Cancel and Deleted() once the company is gone.
    void btnDeleteClick();

    // The node buttons.
    void EnterCertificatePassword();
    void ChooseCertificateFile();
    void ChooseAnalyticGroups();
    void ChooseDesktopColour();

private:
    void BuildSheet();
    void LoadSheet();
    void SaveCompany();
    void CreateCompanyData(int company);
    void WriteParameters(TCompanyParameterList &list) const;
    void RememberInitialValues();
    int RunModal();
    void AttachHooks();
    TfwConnection &Connection() const { return *m_connection; }

    std::unique_ptr<TfwConnection> m_ownConnection;
    TfwConnection *m_connection = nullptr;
    TdcEmpresa *m_empresa = nullptr;
    TCompanyParameterList m_parameters;
    QWidget *m_panDataSheet = nullptr;
    TfwDataSheet *m_sheet = nullptr;
    QPushButton *m_btnOk = nullptr;
    QPushButton *m_btnCancel = nullptr;
    QPushButton *m_btnDelete = nullptr;

    bool m_creating = false;
    bool m_firstCompany = false;
    bool m_deleted = false;
    bool m_structureChanged = false;
    bool m_loading = false;
    bool m_askingDeclaration = false;
    int m_initialLevels = 5;
    int m_initialLength = 8;
    bool m_initialAnalytics = false;
    QString m_storedPassword; // as stored (sealed, or scrambled by an older program); never shown
    // The warehouse connection string as stored: its password (sealed, or in
    // clear from an older program) is shown masked and kept under the mask.
    QString m_storedWarehouseString;
};

} // namespace talvo
