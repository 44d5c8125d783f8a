#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace talvo::testsupport {

// The standard output of a command-line tool (poppler's pdftotext and
// pdfinfo, qpdf); `exitCode` gets its exit status.
inline QString runTool(const QString &program, const QStringList &arguments, int *exitCode = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of a PDF file laid out as on its pages; pages end in a form feed.
inline QString pdfText(const QString &fileName)
{
    return runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), fileName, QStringLiteral("-")});
}

// One field of `pdfinfo` ("Author", "Pages"...), trimmed; empty when missing.
inline QString pdfInfoField(const QString &fileName, const QString &field)
{
    const QString info = runTool(QStringLiteral("pdfinfo"), {fileName});
    const QRegularExpression line(
        QStringLiteral("^%1:\\s*(.*)$").arg(QRegularExpression::escape(field)), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = line.match(info);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

// qpdf's structural check: true when the file passes.
inline bool qpdfCheck(const QString &fileName, QString *output = nullptr)
{
    int code = -1;
    const QString text = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), fileName}, &code);
    if (output)
        *output = text;
    return code == 0;
}

} // namespace talvo::testsupport
