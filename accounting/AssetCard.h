#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "framework/data/fwRuleNotes.h"
#include "shell/core/AccountCodes.h"

// The fixed-asset card without its screen: the rules the card hangs on the
// asset's fields and events (the code that moves instead of renumbering, the
// proposed code, the questions before an asset already amortised changes,
// the accounts typed and the new asset filled from its asset account, the
// instalment recomputed from value, method and years, the date and
// completeness checks before a save) and the cancellation of the
// amortisation. The window creates one over its asset component.
namespace talvo {

class TdcLDGInmovilizado;
class TLDGExisteCuenta;
class TLDGSaldoActualSubCuenta;

// The instalment or percentage an asset proposes for its method: methods 1
// and 2 a percentage 100 / years; methods 3 and 4 the base over the sum of
// the years 1..years; methods 0 and 5 the base over the years. Rounded to
// `decimals`; 0 for years below 1.
Currency ProposedMethodAmount(
    int method, int years, const Currency &purchase, const Currency &adjustment, int decimals);

// The amortisation accounts of an asset account: "282." and "682." followed
// by its characters from the fourth on (at most 12), expanded.
QString AccumulatedAccountFor(const QString &assetAccount, int subaccountLength);
QString ExpenseAccountFor(const QString &assetAccount, int subaccountLength);

// The state choices of the finders and the inventory: all assets, those
// still to amortise, the finished ones; and the SQL condition of a choice
// (empty for all).
const QStringList &AssetStateChoices(); // "", "Pendiente Amortizar", "Cancelado"
QString AssetStateCondition(int choice);
QString PendingAssetCondition(); // NOT (ValorPendiente = 0 AND ValorCompra <> 0)

struct TAssetCardContext {
    TAccountParameters accounts;
    TfwAsk ask; // the window's: the card's questions and warnings
};

class TAssetCard final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TAssetCard)
public:
    TAssetCard(QObject *owner, TdcLDGInmovilizado *assets, const TAssetCardContext &context);
    ~TAssetCard() override;

    // Hooks the rules on the component's fields and data-set events.
    void Attach();

    // The company's highest code + 1 (1 without assets).
    int NextCode();
    // "Descancelar" for a finished asset, else "Cancelar Amortización".
    QString CancelActionCaption() const;
    // "Cancelar Amortización" / "Descancelar": tells how to reactivate a
    // finished asset, or asks and ends the amortisation of an active one.
    void CancelAmortization();

    void CodeChanged();
    void AskBeforeEdit();
    void AccountTyped(const QString &account);
    void FillFromAssetAccount();
    void RecomputeMethodAmount();
    void CheckDates();
    void CheckBeforePost();

    // The window's part.
    std::function<void()> OnFocusCode; // after "Codigo Inexistente: "
    // True while the edit starts from the code box (no question then).
    std::function<bool()> EditingFromCodeBox;

private:
    void hookFields();
    void hookEvents();
    bool codeExists(int code);
    int decimals() const;

    TdcLDGInmovilizado *m_assets = nullptr;
    TAssetCardContext m_context;
    TdcLDGInmovilizado *m_lookup = nullptr;
    TLDGExisteCuenta *m_exists = nullptr;
    TLDGSaldoActualSubCuenta *m_balance = nullptr;
    bool m_programmatic = false;
};

} // namespace talvo
