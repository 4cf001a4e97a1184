// The idle release drops the never-written pages of the application's own
// library from the resident set (its code and constant data, mostly the
// start-up's) and nothing else: values written since the start, the
// relocated pointers the loader wrote and the code itself keep working once
// the pages come back from the file.

#include "support/test_registry.h"
#include "common/platform/memory_release.h"
#include "common/utils/phone_countries.h"
#include "ff/nav/view_registry.h"
#include "main/app_timings.h"
#include "main/idle_memory_release.h"

#include <QFile>
#include <QtTest>

namespace {

struct LibraryResidence {
    qint64 readOnlyKb = 0; // mappings never written: code, constant data
    qint64 writtenKb = 0;  // pages written since they were mapped
};

// The application library's resident memory, from this process's mappings.
LibraryResidence applicationLibraryResidence()
{
    LibraryResidence residence;
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return residence;
    bool inLibrary = false;
    bool writable = false;
    qint64 rss = 0;
    for (const QByteArray &line : smaps.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 5 && fields[0].contains('-') && !fields[0].endsWith(':')) {
            inLibrary = fields.size() >= 6 && fields[5].endsWith("/libapp.so");
            writable = fields[1].contains('w');
            continue;
        }
        if (!inLibrary || fields.size() < 2)
            continue;
        if (fields[0] == "Rss:")
            rss = fields[1].toLongLong();
        else if (fields[0] == "Anonymous:") {
            const qint64 anonymous = fields[1].toLongLong();
            residence.writtenKb += anonymous;
            if (!writable && anonymous == 0)
                residence.readOnlyKb += rss;
        }
    }
    return residence;
}

} // namespace

class LibraryPagesReleaseTest : public QObject {
    Q_OBJECT

private slots:
    void theIdleReleaseDropsTheLibrarysUnwrittenPages()
    {
        // Code and tables of the library in use, as after a start.
        QVERIFY(!PhoneCountries::all().isEmpty());
        const LibraryResidence before = applicationLibraryResidence();
        QVERIFY2(before.readOnlyKb > 0, "the application library is not mapped");

        IdleMemoryRelease release(nullptr, nullptr);
        const int runs = IdleMemoryRelease::releasesRun();
        release.releaseNow();
        QCOMPARE(IdleMemoryRelease::releasesRun(), runs + 1);

        const LibraryResidence after = applicationLibraryResidence();
        QVERIFY2(after.readOnlyKb < before.readOnlyKb / 2,
                 qPrintable(QStringLiteral("%1 KB resident before, %2 KB after").arg(before.readOnlyKb).arg(after.readOnlyKb)));
        // Written pages are the process's own: none goes.
        QVERIFY(after.writtenKb >= before.writtenKb);
    }

    void whatWasWrittenAndTheCodeStillWorkAfterIt()
    {
        // Data written since the start (a value in the library's data).
        OndrixAppTimings::setMemoryReleaseIdleMs(1234);
        // Relocated pointers (a meta-object's) and the registry's state.
        ViewRegistry::instance().registerView(QStringLiteral("ReleaseProbe"), QStringLiteral("ProbeWidget"),
                                              QStringLiteral("Ondrix.Kit"));
        const qsizetype countries = PhoneCountries::all().size();

        QVERIFY(MemoryRelease::releaseLibraryPages() > 0);
        QVERIFY(MemoryRelease::releaseLibraryPages() > 0);

        QCOMPARE(OndrixAppTimings::memoryReleaseIdleMs(), 1234);
        QCOMPARE(QByteArray(ViewRegistry::staticMetaObject.className()), QByteArray("ViewRegistry"));
        QVERIFY(ViewRegistry::instance().contains(QStringLiteral("ReleaseProbe")));
        QCOMPARE(ViewRegistry::instance().find(QStringLiteral("ReleaseProbe"))->typeName, QStringLiteral("ProbeWidget"));
        QCOMPARE(PhoneCountries::all().size(), countries);
        ViewRegistry::instance().unregisterView(QStringLiteral("ReleaseProbe"));
        OndrixAppTimings::resetToDefaults();
    }
};

ONDRIX_TEST_MAIN(LibraryPagesReleaseTest)

#include "tst_library_pages_release.moc"
