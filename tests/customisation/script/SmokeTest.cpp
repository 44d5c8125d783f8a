/*
 * Compiles a one-line script and runs it, checking the whole path once: 'Hola' must reach the
 * output callback as a single text without a line break.
 */
#include <gtest/gtest.h>

#include "customisation/script/ScriptEngine.h"

using namespace talvo::script;

TEST(ScriptSmoke, HelloWorld)
{
    auto env = std::make_shared<Environment>();
    CompileResult r = compile(env, QStringLiteral("begin WriteLn('Hola'); end."));
    ASSERT_TRUE(r.ok) << r.messages.join(u'\n').toStdString();
    Execution ex(r.code);
    QStringList out;
    ex.setOutput([&](const QString &t) { out << t; });
    EXPECT_TRUE(ex.run()) << ex.errorMessage().toStdString();
    EXPECT_EQ(out, QStringList {QStringLiteral("Hola")});
}
