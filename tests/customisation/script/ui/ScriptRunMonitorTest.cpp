// The window of a long script run offscreen: it comes up, its "Detener"
// ends the run, and while the run polls no other timer fires.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>

#include "customisation/host/CustomisationServices.h"
#include "customisation/host/uScriptCompiler.h"
#include "customisation/script/ui/ScriptRunMonitor.h"
#include "customisation/script/ui/ScriptUi.h"

namespace talvo {
namespace {

TEST(ScriptRunMonitor, DetenerEndsTheRunAndNothingElseRunsMeanwhile)
{
    // The visual groups go in before the host's first compile, as at start.
    scriptui::RegisterScriptUiImports();
    scriptui::InstallScriptRunMonitor();
    QString title;
    bool pressed = false;
    CustomisationServices::Replace(
        &TCustomisationServices::scriptRunWindowShown,
        [&](QDialog *window) {
            title = window->windowTitle();
            auto *press = new QTimer(window);
            press->setSingleShot(true);
            QObject::connect(press, &QTimer::timeout, window, [window, &pressed] {
                pressed = true;
                window->findChild<QPushButton *>(QStringLiteral("btnDetener"))->click();
            });
            press->start(200);
        },
        "test");
    // Another window's timer: held back while the run polls.
    int otherTicks = 0;
    QTimer other;
    QObject::connect(&other, &QTimer::timeout, [&otherTicks] { ++otherTicks; });
    other.start(10);

    TScriptCompiler host {SessionIdentity()};
    host.Script = QStringLiteral("begin\n  while True do ;\nend.");
    EXPECT_FALSE(host.Run(true));
    CustomisationServices::Replace(&TCustomisationServices::scriptRunWindowShown, nullptr, "test");
    CustomisationServices::Replace(&TCustomisationServices::scriptRunMonitor, nullptr, "test");

    EXPECT_TRUE(pressed);
    EXPECT_EQ(title, QStringLiteral("Ejecutando script..."));
    EXPECT_EQ(otherTicks, 0);
    ASSERT_FALSE(host.Messages.isEmpty());
    // At the loop's line.
    EXPECT_TRUE(host.Messages.last().startsWith(QStringLiteral("[Error de ejecución] (2:")));
    EXPECT_TRUE(host.Messages.last().endsWith(QStringLiteral("): Ejecución detenida por el usuario")));
    EXPECT_TRUE(qobject_cast<QDialog *>(QApplication::activeModalWidget()) == nullptr);
}

} // namespace
} // namespace talvo
