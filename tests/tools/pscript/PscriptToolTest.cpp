// pscript as its users run it: a script file, its WriteLn lines on standard
// output, Spanish messages on standard error and the exit status.

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Result {
    // Stays -1 when the program crashes, hangs or does not start, which none of the expected
    // statuses matches.
    int exitCode = -1;
    QString out;
    QString err;
};

Result pscript(const QStringList &arguments)
{
    QProcess p;
    p.start(QStringLiteral(PSCRIPT_PROGRAM), arguments);
    Result r;
    // Also false when the program could not be started. After the kill it waits again, so that the
    // QProcess is not destroyed with its process still running.
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << "pscript did not finish";
        return r;
    }
    // The exit code has a meaning only after a normal exit; a crash is reported as -1.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

class PscriptTool : public ::testing::Test {
protected:
    QString script(const QString &name, const QByteArray &text)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        // The file is closed, and so flushed, when the function returns, before pscript gets to
        // open it.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(text) == text.size()) << path.toStdString();
        return path;
    }
    QTemporaryDir m_dir;
};

TEST_F(PscriptTool, RunsAScriptAndReportsItsFaultsWithTheirLine)
{
    const Result ok
        = pscript({script(QStringLiteral("ok.pas"), "var i: Integer;\nbegin\n  i := 2;\n  WriteLn(i * 21);\nend.\n")});
    EXPECT_EQ(ok.exitCode, 0) << ok.err.toStdString();
    EXPECT_EQ(ok.out, QStringLiteral("42\n"));

    // A fault of the text late in the script is found where it stands.
    QByteArray long_ = "var i: Integer;\nbegin\n";
    for (int k = 0; k < 5000; ++k)
        long_ += "  i := i + 1;\n";
    long_ += "  i := 'sin cerrar;\nend.\n";
    const Result bad = pscript({script(QStringLiteral("bad.pas"), long_)});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(bad.err.contains(QStringLiteral("(5003:")) && bad.err.contains(QStringLiteral("Cadena sin terminar")))
        << bad.err.toStdString();
}

TEST_F(PscriptTool, TimeoutStopsAScriptThatDoesNotEnd)
{
    // The loop has an empty body and gives the interpreter no call at which to stop, so the limit
    // has to act from outside the script's own statements.
    const QString loop = script(QStringLiteral("loop.pas"), "begin\n  WriteLn('empieza');\n  while True do ;\nend.\n");
    const Result r = pscript({QStringLiteral("--timeout"), QStringLiteral("1"), loop});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.err, QStringLiteral("pscript: tiempo agotado: el script no terminó en 1 segundos\n"));

    // With a limit that is not reached the script ends with its normal status.
    const Result quick = pscript({QStringLiteral("--timeout"), QStringLiteral("60"),
        script(QStringLiteral("quick.pas"), "begin WriteLn('ya'); end.")});
    EXPECT_EQ(quick.exitCode, 0) << quick.err.toStdString();
    EXPECT_EQ(quick.out, QStringLiteral("ya\n"));
}

TEST_F(PscriptTool, RefusesWrongArguments)
{
    const QString ok = script(QStringLiteral("ok.pas"), "begin end.");
    // A script that would run, so that the status 2 can come only from the arguments. It differs
    // from 1 for a fault in the script and 3 for the time limit.
    const QList<QStringList> cases = {
        {},
        {ok, ok},
        {QStringLiteral("--timeout"), QStringLiteral("0"), ok},
        {QStringLiteral("--timeout"), QStringLiteral("diez"), ok},
        {QStringLiteral("--timeout"), QStringLiteral("-5"), ok},
        {QStringLiteral("--otra"), ok},
    };
    for (const QStringList &args : cases) {
        const Result r = pscript(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(u' ').toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("uso: pscript [--timeout SEGUNDOS] FICHERO"))) << r.err.toStdString();
    }
}

} // namespace
