/*
 * Answers the restricted-area dialog without a user: construction swaps the shell's dialog runner
 * for one that types the password and clicks the button, and destruction puts the earlier runner
 * back.
 */
#pragma once

#include <QPushButton>
#include <QTest>
#include <functional>

#include "shell/ui/ShellWindowServices.h"
#include "shell/ui/TfrmAccessoAreaRestringida.h"
#include "tests/framework/forms/ui/UiTestSupport.h"

namespace talvo::endtoend {

// While it lives, the restricted entries' dialog that asks the
// administrator's password again gets it typed and "Aceptar" clicked.
class TypedRestrictedAreaPassword final {
public:
    explicit TypedRestrictedAreaPassword(std::function<QString()> password)
        : m_password(std::move(password))
    {
        // The runner captures this, so the object must outlive every dialog it answers; nested
        // instances must end in reverse order, as each restores the runner it found.
        m_previous = ShellWindowServices::Replace(
            &TShellWindowServices::restrictedAreaDialogRunner,
            [this](TfrmAccessoAreaRestringida &dialog) {
                ++m_asked;
                // Shown with show(), which returns at once, so the typing and click below run
                // within this call.
                dialog.show();
                test::settle();
                // The password is fetched at each run, so it may change after construction.
                QTest::keyClicks(dialog.PasswordEdit(), m_password());
                for (QPushButton *b : dialog.findChildren<QPushButton *>())
                    if (b->text() == QStringLiteral("Aceptar"))
                        QTest::mouseClick(b, Qt::LeftButton);
                return dialog.result();
            },
            "restrictedAreaDialogRunner");
    }
    ~TypedRestrictedAreaPassword()
    {
        ShellWindowServices::Replace(
            &TShellWindowServices::restrictedAreaDialogRunner, m_previous, "restrictedAreaDialogRunner");
    }
    // A copy would restore the earlier runner a second time.
    TypedRestrictedAreaPassword(const TypedRestrictedAreaPassword &) = delete;
    TypedRestrictedAreaPassword &operator=(const TypedRestrictedAreaPassword &) = delete;

    // How many times the dialog asked.
    int Asked() const { return m_asked; }

private:
    std::function<QString()> m_password;
    RestrictedAreaDialogRunner m_previous;
    int m_asked = 0;
};

} // namespace talvo::endtoend
