#pragma once

#include <QDialog>
#include <QList>

#include "framework/forms/core/fwMessages.h"

class QPushButton;
class QLineEdit;
class QLabel;
class QRadioButton;

namespace talvo {

// The framework's message box: its own colours, font, metrics and button
// placement, the buttons in their fixed order.
class TMessageForm final : public QDialog {
    Q_OBJECT
public:
    explicit TMessageForm(const TfwMessageRequest &request, QWidget *parent = nullptr);

    QPushButton *button(TMsgDlgBtn kind) const;
    QList<QPushButton *> buttons() const { return m_buttons; }
    QLabel *messageLabel() const { return m_message; }
    const TfwMessageRequest &request() const { return m_request; }
    // Keys swallowed with a warning beep (a box without a default button).
    int beeps() const { return m_beeps; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    void applyDefaultButton();
    TfwMessageRequest m_request;
    QList<QPushButton *> m_buttons;
    QList<TMsgDlgBtn> m_kinds;
    QLabel *m_message = nullptr;
    QLineEdit *m_keySink = nullptr;
    int m_beeps = 0;
};

// The radio-option dialog's form.
class TfwOptionsForm final : public QDialog {
    Q_OBJECT
public:
    explicit TfwOptionsForm(const TfwOptionsRequest &request, QWidget *parent = nullptr);
    // The chosen index (the number of options when none is selected).
    int chosenIndex() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QRadioButton *> m_radios;
};

// A one-line text input.
class TfwInputTextForm final : public QDialog {
    Q_OBJECT
public:
    TfwInputTextForm(const QString &caption, const QString &prompt, const QString &value, QWidget *parent = nullptr);
    QLineEdit *edit() const { return m_edit; }

private:
    QLineEdit *m_edit;
};

// Platform virtual-key number of a Qt key (for the swallowed-key beep rule).
int VirtualKeyOf(int qtKey);

// Puts the real dialogs behind the message functions (the program does this at start-up).
void InstallDialogMessageService();

} // namespace talvo
