#pragma once

#include "framework/forms/ui/fwModuleStoreForm.h"

class QFrame;
class QPlainTextEdit;

namespace talvo {

// A window that edits a free text and hands it back: "Cerrar", "Conforme"
// and the Save command accept (modal result OK); Esc leaves without a result.
class TfwModuleFormEditText : public TfwModuleStoreForm {
    Q_OBJECT
public:
    explicit TfwModuleFormEditText(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    QPlainTextEdit *Memo() const { return m_memo; }
    QString Text() const;
    void SetText(const QString &text);
    // Whether Enter starts a new line in the memo.
    void SetWantReturns(bool on) { m_wantReturns = on; }
    bool WantReturns() const { return m_wantReturns; }

    void ExecuteCommand(int code) override;

protected:
    void mfOnCreate() override;
    void ModuleShown() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void accept();
    QFrame *m_panel;
    QFrame *m_shape;
    QFrame *m_bevel;
    QPlainTextEdit *m_memo;
    bool m_wantReturns = false;
};

} // namespace talvo
