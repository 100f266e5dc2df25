// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// Every file the program writes, onto a disk that runs out of room: the earlier
// file stays whole, nothing half-written is left, and the reason is told in French.
#include "frm_impression.h"
#include "frm_progression.h"
#include "history_csv.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <memory>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// The file under test: the history saved as CSV, the cheques printed to PDF, or the screenshot
// that the program writes when it runs as a separate process.
enum class Kind { Csv, Pdf, Png };
// A real small filesystem (a tmpfs, which needs the right to mount) or a
// file-size limit (RLIMIT_FSIZE, for any user): each fails writes its own way.
enum class Limit { Tmpfs, FileSize };

// tmpfs sizes and free space are counted in pages of this size, so capacities are rounded up and
// the room left is rounded down to it.
constexpr qint64 Page = 4096;

// A folder on a tmpfs mounted for the test, or a plain temporary folder.
class Place {
public:
    // The capacity is rounded up to whole pages; for example, 5000 gives (5000 + 4095) / 4096 *
    // 4096 = 8192. If mounting fails, mounted stays false and the folder is an ordinary temporary
    // folder. "dossier" is made after the mount, so it lies on the tmpfs.
    explicit Place(Limit limit, qint64 capacity)
    {
        if (limit == Limit::Tmpfs) {
            const QByteArray options = "size=" + QByteArray::number((capacity + Page - 1) / Page * Page);
            mounted =
                ::mount("tmpfs", QFile::encodeName(m_root.path()).constData(), "tmpfs", 0, options.constData()) == 0;
        }
        QDir(m_root.path()).mkdir(QStringLiteral("dossier"));
    }
    // Runs before m_root is destroyed, so the temporary folder is removed from the disk beneath
    // it. MNT_DETACH unmounts even if something still holds the mount open.
    ~Place()
    {
        if (mounted)
            ::umount2(QFile::encodeName(m_root.path()).constData(), MNT_DETACH);
    }
    // Not copyable, so no two objects could unmount the same place.
    Place(const Place &) = delete;
    Place &operator=(const Place &) = delete;

    bool mounted = false;
    QString folder() const { return QDir(m_root.path()).filePath(QStringLiteral("dossier")); }

    // Takes all the room but `bytes` (whole pages, as tmpfs counts) with a filler beside the folder.
    bool leaveFree(qint64 bytes)
    {
        // For example, with 20480 bytes available and bytes = 5000, the room left is 5000 / 4096 *
        // 4096 = 4096 and the filler is 16384. If the filler would be zero or less, nothing is
        // written, and the final check then fails unless exactly that much happens to be free.
        struct statvfs fs { };
        if (::statvfs(QFile::encodeName(m_root.path()).constData(), &fs) != 0)
            return false;
        const qint64 available = qint64(fs.f_bavail) * qint64(fs.f_frsize);
        const qint64 filler = available - bytes / Page * Page;
        if (filler > 0) {
            const int fd = ::open(QFile::encodeName(m_root.filePath(QStringLiteral("filler"))).constData(),
                                  O_CREAT | O_WRONLY, 0644);
            // posix_fallocate reserves the blocks without writing them, so even a large filler is
            // quick.
            const bool ok = fd >= 0 && ::posix_fallocate(fd, 0, filler) == 0;
            if (fd >= 0)
                ::close(fd);
            if (!ok)
                return false;
        }
        ::statvfs(QFile::encodeName(m_root.path()).constData(), &fs);
        // True only if the free space measured again equals the rounded room exactly, so a test
        // that goes on can rely on how much room there is.
        return qint64(fs.f_bavail) * qint64(fs.f_frsize) == bytes / Page * Page;
    }

private:
    // The temporary folder itself; it is also the mount point of the tmpfs.
    QTemporaryDir m_root;
};

// A size limit on every file this process writes, lifted when it goes out of scope;
// the signal the kernel would send at the limit is ignored so that write() fails instead.
class FileSizeLimit {
public:
    // With SIGXFSZ ignored, a write past the soft limit fails with an error instead of killing the
    // test process. Only rlim_cur is lowered, so the hard limit stays as it was and the saved
    // value can be set back.
    explicit FileSizeLimit(qint64 bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit tight = m_saved;
        tight.rlim_cur = rlim_t(bytes);
        setrlimit(RLIMIT_FSIZE, &tight);
    }
    // Restores the limit first and then the signal handler, the reverse of the order used to set
    // them.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_saved {};
    void (*m_handler)(int) = nullptr;
};

// Returns an empty array when the file cannot be opened, which never equals a non-empty earlier
// content.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An earlier file of about `size` bytes that no run of the program would write.
QByteArray earlierContent(qint64 size)
{
    // Lines are added until the size is reached, then cut to it exactly. "ancienne ligne 0\r\n" is
    // 18 bytes, so a size of 20 takes two lines (36 bytes) and keeps the first 20. A size of 0
    // gives an empty file.
    QByteArray bytes;
    for (qint64 i = 0; bytes.size() < size; ++i)
        bytes += "ancienne ligne " + QByteArray::number(i) + "\r\n";
    bytes.truncate(size);
    return bytes;
}

struct Attempt {
    bool reported = false;  // the failure reached the user
    QString message;  // what the user was told
};

}  // namespace

// Needed so that the two enums can be used in QTest::addColumn and fetched with QFETCH.
Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(Limit)

class TestFailingDisk : public QObject {
    Q_OBJECT

    // Writes the file of `kind` through the program's own code into `path`, with `limit` in force.
    Attempt save(Kind kind, qint64 size, const QString &path, const std::function<void()> &limitOn,
                 const std::function<void()> &limitOff, qint64 fileSizeLimit)
    {
        // Fresh services and state for each attempt, so the prompts recorded belong to this save
        // alone. saveFileAnswer is the file name given back when the program asks where to save.
        TestServices ts;
        ExerciseState state;
        ts.prompts.saveFileAnswer = path;
        Attempt attempt;
        switch (kind) {
        case Kind::Csv: {
            FrmProgression history(state, ts.services);
            // Rows of about 50 bytes up to the size asked; "empty" keeps the bare history.
            while (HistoryCsv(HistoryModel::headerTexts(), history.model().rows()).size() < size)
                history.AjoutProgress(QStringLiteral("Chèque n° %1 : mauvais bloc").arg(history.Rows()), false);
            // The limit covers only the save itself; the rows are built before it is set.
            limitOn();
            history.Sauvegarder_Click();
            limitOff();
            history.closeForUnload();
            break;
        }
        case Kind::Pdf: {
            FrmImpression dialog(state, ts.services);
            // A fixed seed, so the measuring run in freeSize and the limited run draw the same
            // cheque, and the measured size holds for both.
            dialog.seedRandom(12);
            dialog.Nombre()->setValue(1);
            limitOn();
            dialog.Enregistrer_Click();
            limitOff();
            break;
        }
        case Kind::Png: {
            QTemporaryDir config;
            QProcess program;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
            program.setProcessEnvironment(environment);
            // Runs in the child process before the program starts, so the limit and the ignored
            // signal apply to the program and not to this test process. A fileSizeLimit of -1
            // means no limit.
            program.setChildProcessModifier([fileSizeLimit] {
                std::signal(SIGXFSZ, SIG_IGN);
                if (fileSizeLimit >= 0) {
                    rlimit tight {};
                    getrlimit(RLIMIT_FSIZE, &tight);
                    tight.rlim_cur = rlim_t(fileSizeLimit);
                    setrlimit(RLIMIT_FSIZE, &tight);
                }
            });
            program.start(QStringLiteral(PECUNETTE_PROGRAM), {QStringLiteral("--screenshot"), path});
            program.waitForFinished(60000);
            // Counted as reported only if the program exited on its own with a non-zero code; a
            // crash or a timeout is not. Its error output is the message.
            attempt.reported = program.exitStatus() == QProcess::NormalExit && program.exitCode() != 0;
            attempt.message = QString::fromUtf8(program.readAllStandardError());
            return attempt;
        }
        }
        // For the CSV and the PDF, the failure counts as reported only if exactly one prompt was
        // shown and it was a critical one.
        attempt.reported = ts.prompts.shown.size() == 1 && ts.prompts.shown.first().icon == Prompts::Icon::Critical;
        if (!ts.prompts.shown.isEmpty())
            attempt.message = ts.prompts.shown.first().text;
        return attempt;
    }

    // The size the program's file has when nothing stands in the way.
    qint64 freeSize(Kind kind, qint64 size)
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("libre"));
        const Attempt attempt = save(
            kind, size, path, [] {}, [] {}, -1);
        // -1 when even a save with no limit fails. For the picture, that is a non-zero exit.
        return attempt.reported ? -1 : QFileInfo(path).size();
    }

private Q_SLOTS:
    void initTestCase() { isolateSettings(); }
    void init() { clearSettings(); }

    void fullDiskLeavesEarlierFileWhole_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<Limit>("limit");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("existing");
        QTest::addColumn<bool>("justBelow");
        const std::pair<Kind, const char *> kinds[] = {{Kind::Csv, "csv"}, {Kind::Pdf, "pdf"}, {Kind::Png, "png"}};
        const std::pair<Limit, const char *> limits[] = {{Limit::Tmpfs, "tmpfs"}, {Limit::FileSize, "size limit"}};
        const std::pair<qint64, const char *> sizes[] = {
            {0, "empty"}, {1024, "1 KB"}, {6 * 1024, "6 KB"}, {20 * 1024, "20 KB"}, {200 * 1024, "200 KB"}};
        // 3 kinds × 2 limits × 5 sizes × 2 file states × 2 amounts of room make 120 rows.
        for (const auto &[kind, kindName] : kinds)
            for (const auto &[limit, limitName] : limits)
                for (const auto &[size, sizeName] : sizes)
                    for (const bool existing : {false, true})
                        for (const bool justBelow : {true, false})
                            QTest::addRow("%s, %s, %s, %s, %s", kindName, limitName, sizeName,
                                          existing ? "existing file" : "new file",
                                          justBelow ? "room just below" : "no room")
                                << kind << limit << size << existing << justBelow;
    }

    // For the CSV the size is the history's; the PDF and the picture are what they are, and the
    // size is the earlier file's. The earlier file, when there is one, has the size of the row.
    void fullDiskLeavesEarlierFileWhole()
    {
        QFETCH(Kind, kind);
        QFETCH(Limit, limit);
        QFETCH(qint64, size);
        QFETCH(bool, existing);
        QFETCH(bool, justBelow);

        // The file's size is measured first with no limit. room is one byte short of that size, or
        // nothing at all.
        const qint64 needed = freeSize(kind, size);
        QVERIFY2(needed > 0, "the file cannot even be written without a limit");
        const qint64 room = justBelow ? needed - 1 : 0;

        // This leaves space for the earlier file, the new one and 16 pages to spare. For example,
        // size 1024 with needed 3000 asks for 69560 bytes, which rounds up to 17 pages, 69632.
        Place place(limit, size + needed + 16 * Page);
        if (limit == Limit::Tmpfs && !place.mounted)
            QSKIP("mounting a tmpfs is not allowed here");
        const QString name = kind == Kind::Csv   ? QStringLiteral("progression.csv")
                             : kind == Kind::Pdf ? QStringLiteral("cheques.pdf")
                                                 : QStringLiteral("depart.png");
        const QString path = QDir(place.folder()).filePath(name);
        const QByteArray earlier = earlierContent(size);
        if (existing) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(earlier), qint64(earlier.size()));
        }
        // The filler is taken after the earlier file is written, so it does not eat the room left.
        // On the tmpfs the room is rounded down to pages: needed 5000 gives a room of 4999, of
        // which 4096 is left free.
        if (limit == Limit::Tmpfs)
            QVERIFY(place.leaveFree(room));

        // Made only inside limitOn and only for the size limit, so the limit lasts just for the
        // save call. For the picture, the same room is passed to the child process instead.
        std::unique_ptr<FileSizeLimit> inForce;
        const Attempt attempt = save(
            kind, size, path,
            [&] {
                if (limit == Limit::FileSize)
                    inForce = std::make_unique<FileSizeLimit>(room);
            },
            [&] { inForce.reset(); }, limit == Limit::FileSize ? room : -1);

        QVERIFY2(attempt.reported, qPrintable(attempt.message));
        const QString reason = limit == Limit::Tmpfs ? QStringLiteral("Le disque est plein.")
                                                     : QStringLiteral("Le fichier dépasse la taille permise.");
        QVERIFY2(attempt.message.contains(reason), qPrintable(attempt.message));
        // The system's English wording must not reach the user; only the French reason may.
        QVERIFY2(!attempt.message.contains(QStringLiteral("No space")) &&
                     !attempt.message.contains(QStringLiteral("too large")),
                 qPrintable(attempt.message));
        // An earlier file must be byte for byte as before; with no earlier file, no file may be
        // left at the path.
        if (existing)
            QCOMPARE(readAll(path), earlier);
        else
            QVERIFY(!QFile::exists(path));
        // Nothing half-written beside it.
        QCOMPARE(QDir(place.folder()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 existing ? QStringList {name} : QStringList {});
    }

    // A folder, a FIFO or a device where the file should go is refused, and stays what it was.
    void refusesWhatIsNotAFile_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("folder") << QStringLiteral("folder");
        QTest::newRow("fifo") << QStringLiteral("fifo");
        QTest::newRow("device") << QStringLiteral("device");
    }
    void refusesWhatIsNotAFile()
    {
        QFETCH(QString, what);
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("progression.csv"));
        if (what == QStringLiteral("folder"))
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("progression.csv")));
        else if (what == QStringLiteral("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        else
            path = QStringLiteral("/dev/null");
        // The mode and the inode are compared before and after, so that an entry replaced under
        // the same name, even by a rename, would show.
        struct stat before { };
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);

        TestServices ts;
        ExerciseState state;
        ts.prompts.saveFileAnswer = path;
        FrmProgression history(state, ts.services);
        history.Sauvegarder_Click();
        history.closeForUnload();

        QCOMPARE(ts.prompts.shown.size(), 1);
        const QString text = ts.prompts.shown.first().text;
        QVERIFY2(text.contains(what == QStringLiteral("folder") ? QStringLiteral("C'est un dossier, pas un fichier.")
                                                                : QStringLiteral("pas un fichier ordinaire")),
                 qPrintable(text));
        struct stat after { };
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_ino, before.st_ino);
        // /dev/null lies outside the folder, so the folder stays empty. Otherwise the folder or
        // the FIFO is its only entry.
        QCOMPARE(
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).size(),
            what == QStringLiteral("device") ? 0 : 1);
    }

    // Places the picture cannot go, each with its own French reason and a failed exit;
    // the program runs as an ordinary user where permissions matter, since root ignores them.
    void screenshotTellsWhy_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing folder") << QStringLiteral("missing") << QStringLiteral("Le dossier n'existe pas.");
        QTest::newRow("folder of another user") << QStringLiteral("foreign") << QStringLiteral("Permission refusée.");
        QTest::newRow("read-only disk") << QStringLiteral("read-only")
                                        << QStringLiteral("Le disque est en lecture seule.");
    }
    void screenshotTellsWhy()
    {
        QFETCH(QString, place);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        // Others may read and enter the folder but not write in it, so a program run as another
        // user can reach the folder but cannot create the picture inside it.
        QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                      QFileDevice::ExeOther | QFileDevice::ReadGroup |
                                                      QFileDevice::ExeGroup));
        QString program = QStringLiteral(PECUNETTE_PROGRAM);
        QStringList arguments;
        // By default the picture goes into a subfolder that does not exist.
        QString path = dir.filePath(QStringLiteral("absent/depart.png"));
        std::unique_ptr<Place> mounted;
        if (place == QStringLiteral("foreign")) {
            if (::geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
                QSKIP("needs root and setpriv to become an ordinary user");
            path = dir.filePath(QStringLiteral("depart.png"));
            // setpriv starts the program as nobody and nogroup with no extra groups; the program
            // becomes setpriv's last argument.
            arguments = {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                         QStringLiteral("--clear-groups"), program};
            program = QStringLiteral("setpriv");
        } else if (place == QStringLiteral("read-only")) {
            // "dossier" is created while the tmpfs can still be written, and the tmpfs is then
            // remounted read-only.
            mounted = std::make_unique<Place>(Limit::Tmpfs, 64 * Page);
            if (!mounted->mounted)
                QSKIP("mounting a tmpfs is not allowed here");
            // The parent of "dossier" is the tmpfs mount point, which is what must be remounted.
            const QString root = QFileInfo(mounted->folder()).absolutePath();
            QVERIFY(::mount("tmpfs", QFile::encodeName(root).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) ==
                    0);
            path = QDir(mounted->folder()).filePath(QStringLiteral("depart.png"));
        }
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The child's settings and runtime files go into the temporary folder.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
        child.setProcessEnvironment(environment);
        child.start(program, arguments + QStringList {QStringLiteral("--screenshot"), path});
        QVERIFY(child.waitForFinished(60000));
        const QString err = QString::fromUtf8(child.readAllStandardError());
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        // The exit code must be exactly 1, not just any failure, and the error output is shown if
        // it is not.
        QVERIFY2(child.exitCode() == 1, qPrintable(err));
        QVERIFY2(err.contains(reason), qPrintable(err));
        // A refused picture must leave no file behind at the path.
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_MAIN(TestFailingDisk)
#include "test_failing_disk.moc"
