// Files with business data are their owner's only: new ones are made 0600
// and one that others could read is made 0600 before it is written again.
#include "platform/core/PrivateFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

#include <unistd.h>

#include "tests/support/FileMode.h"

using namespace talvo;
using talvo::testsupport::fileMode;

namespace {

QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

// Leaves a file that others can read, the starting point for the cases on old files. It returns
// void because the ASSERT macros require it.
void put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    ASSERT_TRUE(testsupport::makeWorldReadable(path));
}

// Every way in, on a new file and on one that others could read.
TEST(PrivateFile, EveryWriterLeavesTheFileToItsOwner)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Each case is one way of writing, run twice: on a path that does not exist yet and on a file
    // holding "antes".
    struct Case {
        const char *name;
        std::function<bool(const QString &)> write;
        QByteArray onNew;
        QByteArray onOld; // what is left of "antes" plus the write
    };
    const Case cases[] = {
        {"QFile, emptied",
            [](const QString &path) {
                // The QFile is local to the lambda, so its buffer is flushed and the file closed
                // before the test reads the content.
                QFile f(path);
                return openPrivateFile(f) && f.write("nuevo") == 5;
            },
            "nuevo", "nuevo"},
        {"QFile, at its end",
            [](const QString &path) {
                QFile f(path);
                return openPrivateFile(f, PrivateWrite::Append) && f.write("+") == 1;
            },
            "+", "antes+"},
        {"descriptor",
            [](const QString &path) {
                // The caller owns the descriptor. The result is stored first so that the close
                // also happens after a short or failed write.
                const int fd = openPrivateFileDescriptor(path, PrivateWrite::Truncate);
                const bool written = fd >= 0 && ::write(fd, "fd", 2) == 2;
                if (fd >= 0)
                    ::close(fd);
                return written;
            },
            "fd", "fd"},
        {"prepared for a program that writes it", [](const QString &path) { return preparePrivateFile(path); }, "",
            "antes"},
        {"replaced whole", [](const QString &path) { return writePrivateFile(path, "entero").isEmpty(); }, "entero",
            "entero"},
    };
    int n = 0;
    // Both files of a case share a number: the first gives nuevo1 and viejo1. With five cases the
    // folder must end up holding ten files.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString fresh = dir.filePath(QStringLiteral("nuevo%1").arg(++n));
        ASSERT_TRUE(c.write(fresh));
        // The mode is compared as an octal number: read and write for the owner and nothing for
        // anyone else.
        EXPECT_EQ(fileMode(fresh), 0600);
        EXPECT_EQ(contentOf(fresh), c.onNew);
        const QString old = dir.filePath(QStringLiteral("viejo%1").arg(n));
        put(old, "antes");
        ASSERT_TRUE(c.write(old));
        EXPECT_EQ(fileMode(old), 0600);
        EXPECT_EQ(contentOf(old), c.onOld);
    }
    // Nothing beside them: a whole replacement leaves no temporary file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2 * n);
}

TEST(PrivateFile, WholeReplacementFollowsALinkAndFailsCleanly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("datos.xml"));
    const QString link = dir.filePath(QStringLiteral("enlace.xml"));
    put(target, "antes");
    ASSERT_TRUE(QFile::link(target, link));
    // writePrivateFile returns the error text, so an empty string means success.
    EXPECT_EQ(writePrivateFile(link, "despues"), QString());
    // Renaming a new file onto the link itself would turn the link into a plain file and leave the
    // target with its old bytes and mode. These checks rule that out.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(contentOf(target), "despues");
    EXPECT_EQ(fileMode(target), 0600);

    // The folder "no" does not exist, so none of the ways in can create the file, and each must
    // report it in its own manner: a text or false.
    const QString nowhere = dir.filePath(QStringLiteral("no/existe.xml"));
    EXPECT_FALSE(writePrivateFile(nowhere, "x").isEmpty());
    EXPECT_FALSE(preparePrivateFile(nowhere));
    QFile file(nowhere);
    EXPECT_FALSE(openPrivateFile(file));
    // Folders are listed too, so the count of two (the target and the link) shows that the failed
    // calls created neither the missing folder nor a temporary file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);
}

} // namespace
