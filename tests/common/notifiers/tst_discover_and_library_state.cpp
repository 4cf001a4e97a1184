/*
 * Checks two process-wide state objects whose setters store a value and then raise `notified`,
 * unless a second argument of false keeps them quiet. Spies made inside a test count only the
 * signals that follow them. The objects outlive each test, so values carry over from one to the
 * next. The check for empty discover filters therefore has to run first, since the test after it
 * leaves a local filter model set.
 */
#include "support/test_registry.h"
#include "common/notifiers/discover_state.h"
#include "common/notifiers/library_state.h"

#include <QSignalSpy>
#include <QtTest>

class DiscoverAndLibraryStateTest : public QObject {
    Q_OBJECT

private slots:
    void discoverStartsWithoutFilters()
    {
        QVERIFY(!DiscoverState::instance().localDiscoverFiltersModel());
        QVERIFY(!DiscoverState::instance().appLinkingDiscoverFiltersModel());
        QCOMPARE(&DiscoverState::instance(), &DiscoverState::instance());
    }

    void discoverNoticesOnlyWhenAsked()
    {
        DiscoverState &state = DiscoverState::instance();
        QSignalSpy notified(&state, &DiscoverState::notified);
        QSignalSpy linking(&state, &DiscoverState::appLinkingDiscoverFiltersModelChanged);
        const DiscoverFiltersModel model{.genreFilter = QStringLiteral("jazz")};

        state.setAppLinkingDiscoverFiltersModel(model);
        state.setAppLinkingDiscoverFiltersModel(model); // the same value notifies again
        QCOMPARE(notified.count(), 2);
        QCOMPARE(linking.count(), 2);
        // Passing false silences the notice but not the store: the count stays at 2 while the
        // model is already empty.
        state.setAppLinkingDiscoverFiltersModel(std::nullopt, false);
        QCOMPARE(notified.count(), 2);
        QVERIFY(!state.appLinkingDiscoverFiltersModel());

        state.setLocalDiscoverFiltersModel(model, false);
        QCOMPARE(notified.count(), 2);
        QCOMPARE(state.localDiscoverFiltersModel()->toString(), model.toString());
        // A default-built model is still a value, not the same as `nullopt`, and it raises the
        // third notice.
        state.setLocalDiscoverFiltersModel(DiscoverFiltersModel{});
        QCOMPARE(notified.count(), 3);
    }

    void libraryAppLinkingModel()
    {
        LibraryState &state = LibraryState::instance();
        QVERIFY(!state.appLinkingModel());
        QSignalSpy notified(&state, &LibraryState::notified);
        const LibraryPageDataModel page{.libraryProfileKeyword = QStringLiteral("kw"),
                                        .selectedLibrarySection = QStringLiteral("songs")};

        state.setAppLinkingModel(page);
        QCOMPARE(notified.count(), 1);
        QCOMPARE(state.appLinkingModel()->toString(), page.toString());

        // The navigation bars reset without a notice.
        state.resetAppLinkingData();
        QCOMPARE(notified.count(), 1);
        QVERIFY(!state.appLinkingModel());

        state.setAppLinkingModel(page, false);
        QCOMPARE(notified.count(), 1);
        // The defaults are opposite: setting notifies unless told not to, resetting stays quiet
        // unless passed true.
        state.resetAppLinkingData(true);
        QCOMPARE(notified.count(), 2);
        QVERIFY(!state.appLinkingModel());
    }
};

ONDRIX_TEST_GUILESS_MAIN(DiscoverAndLibraryStateTest)
#include "tst_discover_and_library_state.moc"
