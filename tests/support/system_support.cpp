/*
 * Mounts a size-limited file system for a test, fills one up, and reruns the current test as
 * nobody. A failed mount leaves its reason in the object, and that same text tells the destructor
 * whether there is anything to unmount. The rerun copies the running program, starts it with a
 * filter for the one test, and judges it by its output and exit code.
 */
#include "system_support.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

ScopedTmpfs::ScopedTmpfs(qint64 bytes) {
    if (!dir_.isValid()) {
        whyNot_ = QStringLiteral("no temporary folder");
    } else if (geteuid() != 0) {
        whyNot_ = QStringLiteral("mounting a tmpfs needs root");
    } else {
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
        if (::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    options.constData()) != 0) {
            whyNot_ =
                QStringLiteral("mounting a tmpfs failed: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        }
    }
}

// Runs before dir_ is destroyed, so the mount is detached before the temporary folder beneath it
// is removed.
ScopedTmpfs::~ScopedTmpfs() {
    // Lazily, so that a file a failed test left open cannot keep the mount.
    if (whyNot_.isEmpty()) ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
}

bool fillFileSystem(const QString& folder, qint64 leave) {
    QFile filler(QDir(folder).filePath(QStringLiteral("filler")));
    // Unbuffered, so that a full disk shows in the write that hits it; a buffered write could
    // still report success.
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    const QByteArray page(4096, 'f');
    while (filler.write(page) == page.size()) {
    }
    // Cutting the tail off gives the space back: a filler of 1048576 bytes with leave 8192 shrinks
    // to 1040384. A leave above the filler's size empties it.
    return filler.resize(qMax<qint64>(0, filler.size() - leave));
}

bool runningAsRoot() { return geteuid() == 0; }

// The child is not root, so RUN_AS_ORDINARY_USER() falls through there and the test body runs
// instead of starting another child.
void expectPassesAsOrdinaryUser() {
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    const QString filter =
        QStringLiteral("--gtest_filter=%1.%2")
            .arg(QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name()));
    // A copy of this program where nobody can reach it; the build folder may be closed to others.
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/as-nobody-XXXXXX"));
    const QString program = dir.filePath(QStringLiteral("test"));
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QFile::copy(QStringLiteral("/proc/self/exe"), program));
    // QTemporaryDir creates its folder for the owner alone; nobody must be able to enter it and
    // execute the copy.
    ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    ASSERT_EQ(chmod(QFile::encodeName(program).constData(), 0755), 0);

    struct Way {
        QString tool;
        QStringList arguments;
    };
    std::vector<Way> ways;
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (!setpriv.isEmpty())
        ways.push_back({setpriv, {"--reuid=nobody", "--regid=nogroup", "--clear-groups", program, filter}});
    const QString su = QStandardPaths::findExecutable(QStringLiteral("su"));
    if (!su.isEmpty()) ways.push_back({su, {"nobody", "-s", "/bin/sh", "-c", program + ' ' + filter}});

    QStringList tried;
    for (const Way& way : ways) {
        QProcess child;
        child.setWorkingDirectory(dir.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TMPDIR"), QStringLiteral("/tmp"));
        env.insert(QStringLiteral("HOME"), dir.path());
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        child.setProcessEnvironment(env);
        // Merged, so that a tool's own error text also reaches the skip message.
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(way.tool, way.arguments);
        child.waitForFinished(300000);
        const QString output = QString::fromLocal8Bit(child.readAll());
        // Started at all: the privileges were dropped and the test ran.
        if (!output.contains(QStringLiteral("[ RUN      ]"))) {
            tried << way.tool + QStringLiteral(": ") + output.trimmed().left(200);
            continue;
        }
        EXPECT_EQ(child.exitCode(), 0) << "as nobody:\n" << output.toStdString();
        EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << "as nobody:\n"
                                                                            << output.toStdString();
        // A skipped test still exits with 0, so the exit code alone would let it count as passed.
        EXPECT_FALSE(output.contains(QStringLiteral("[  SKIPPED ]"))) << "as nobody:\n"
                                                                      << output.toStdString();
        return;
    }
    // Reached when neither tool was found or none got the test running; a test that ran and failed
    // has already returned above.
    GTEST_SKIP() << "runs as root, and could not run as nobody ("
                 << tried.join(QStringLiteral("; ")).toStdString() << "); permission bits do not stop root";
}
