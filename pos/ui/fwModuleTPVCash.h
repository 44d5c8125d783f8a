#pragma once

#include <QColor>
#include <array>

#include "framework/forms/ui/fwModuleForm.h"
#include "pos/PaymentSplit.h"

class QFrame;
class QLabel;
class QLineEdit;

// The payment window of a counter sale: the total split over up to six
// payment methods of the desk, typed or placed with touch tiles. The split's
// rules are TPaymentSplit's; the window shows them and passes the gestures.
namespace talvo::pos {

class TTileBoard;
class TTile;

class TfwFormTPVCash : public TfwModuleForm {
    Q_OBJECT
public:
    explicit TfwFormTPVCash(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    // Shows the split (already loaded) modally; true when closed with OK.
    // The split then holds the amounts.
    bool Execute(TPaymentSplit &split);
    // The same without showing: fills the window as Execute does.
    void Prepare(TPaymentSplit &split);

    const TPaymentSplit &Split() const { return m_split; }
    QLineEdit *AmountEdit(int i) const { return m_edits.at(std::size_t(i)); }
    QLabel *TotalLabel() const { return m_lblTotal; }
    QLabel *SaldoLabel() const { return m_lblSaldo; }
    TTileBoard *PaymentBoard() const { return m_formasPago; }
    TTileBoard *Keypad() const { return m_keypad; }
    TTileBoard *ActionBoard() const { return m_actions; }
    int ActiveField() const { return m_active; }

    void PaymentTileClick(int i);
    void KeypadClick(const QString &key);
    void ActionClick(const QString &key);
    // Accepts the split or warns why not (the window then stays open).
    bool Validate();

protected:
    void mfOnCreate() override;
    bool CanClose() override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildBoards();
    void layoutBoards();
    void updateBalance();
    void updateTileSelection();
    void showAmount(int i);
    void focusField(int i);
    void enterField(int i);
    bool leaveField(int i);

    TPaymentSplit m_split;
    std::array<QLineEdit *, TPaymentSplit::MaxMethods> m_edits {};
    std::array<QFrame *, TPaymentSplit::MaxMethods> m_frames {};
    QLabel *m_lblTotal = nullptr;
    QLabel *m_lblSaldo = nullptr;
    QWidget *m_tilePanel = nullptr;
    TTileBoard *m_formasPago = nullptr;
    TTileBoard *m_keypad = nullptr;
    TTileBoard *m_actions = nullptr;
    int m_active = -1;
    bool m_filling = false;
    bool m_cancelling = false;
    bool m_checkingLimit = false;
};

} // namespace talvo::pos
