#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "framework/data/fwRuleNotes.h"
#include "shell/core/AccountCodes.h"

// The account card without its screen: the rules the card hangs on the
// chart's fields and events (the code that moves instead of renaming, the
// proposed next code, the checks before a save and a delete, the tax
// identifier, bank code, postal code and lock date) and its message bar. The
// window creates one over its account component and adds what needs a
// screen through the callbacks.
namespace talvo {

class TdcCodigosPostales;
class TdcLDGCuentas;
class TLDGBuscarCuentaLibreSiguiente;
class TLDGBuscarCuentaSiguiente;
class TLDGExisteCuenta;

// "BAJA " for a withdrawn account, then "BLOQUEADA " when a lock date is set.
QString AccountMessageBarText(int estatus, bool locked);
// The code typed in the card's code field: a text of digits with one point
// is expanded; anything else is kept as typed (the code check refuses it).
QString TypedAccountCode(const QString &text, const TAccountParameters &p);

struct TAccountCardContext {
    TAccountParameters accounts;
    bool restrictedAreaAccess = false; // AccesoAreasRestingidas of the user
    TfwAsk ask; // the window's: the card's questions and warnings
};

class TAccountCard final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TAccountCard)
public:
    TAccountCard(QObject *owner, TdcLDGCuentas *accounts, const TAccountCardContext &context);
    ~TAccountCard() override;

    // Hooks the rules on the component's fields and data-set events.
    void Attach();

    // The code proposed for a new account below `code`: the next free code
    // under its parent.
    QString NextFreeCodeBelow(const QString &code);
    // A new row holding the proposed code (the rules standing aside); the
    // caller shows the card and reads the code it ends on.
    void AppendAccountBelow(const QString &code);
    // A new row with code and title written through the normal rules.
    void AppendAccountWith(const QString &code, const QString &title);
    bool NewAccountMode() const { return m_newAccountMode; }

    // A postal code chosen in the picker: the four values, the country only
    // when the account has none; the postal-code rule stands aside.
    void ApplyPostalCode(const QString &code, const QString &town, const QString &province, const QString &country);
    QString MessageBarText() const;

    void CheckAccountCode();
    void AccountCodeChanged();
    void ProposeNextCode();
    void CheckNoSubaccounts();
    void PostalCodeValidate();
    void TaxIdValidate();

    // The window's part.
    std::function<void()> OnPickPostalCode; // two or more towns share the code
    std::function<void()> OnFocusCode; // after "Cuenta Inexistente: " and on a new row
    std::function<void(const QStringList &codes)> OnShowAccounts; // accounts sharing the NIF

private:
    bool codeExists(const QString &code);
    void hookFields();
    void hookEvents();

    TdcLDGCuentas *m_accounts = nullptr;
    TAccountCardContext m_context;
    TdcLDGCuentas *m_lookup = nullptr;
    TdcCodigosPostales *m_postalCodes = nullptr;
    TLDGExisteCuenta *m_exists = nullptr;
    TLDGBuscarCuentaLibreSiguiente *m_nextFree = nullptr;
    TLDGBuscarCuentaSiguiente *m_next = nullptr;
    QString m_codeAtInsert;
    bool m_newAccountMode = false;
    bool m_programmatic = false;
    bool m_writingPostalCode = false;
};

} // namespace talvo
