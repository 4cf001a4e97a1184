// The header bar's state: holds the header's model, tells after the frame, and
// lets discover read and clear the search text.

#include "support/test_registry.h"
#include "common/notifiers/desktop_header_bar_state.h"
#include "ff/frame_scheduler.h"
#include "common/notifiers/desktop_header_bar_model.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QtTest>

// Takes a header model through its life in the state singleton, from being set to being disposed,
// and checks the greeting chosen for given hours. The state reads the search text through the
// model's controller, so it must cope with a controller not made yet and with one already gone.
class TestDesktopHeaderBarState : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void holdsTheModelAndItsSearchText()
    {
        QQuickItem header;
        auto *model = createModel<DesktopHeaderBarModel>(&header, [&] { return new DesktopHeaderBarModel(&header); });
        QVERIFY(!model->searchTextController());
        QVERIFY(model->greetingText().isNull());

        DesktopHeaderBarState &state = DesktopHeaderBarState::instance();
        QSignalSpy spy(&state, &DesktopHeaderBarState::desktopHeaderBarModelChanged);
        state.setDesktopHeaderBarModel(model);
        QCOMPARE(state.desktopHeaderBarModel(), model); // stored at once
        QCOMPARE(spy.count(), 0);
        FrameScheduler::flush();
        QCOMPARE(spy.count(), 1);

        QCOMPARE(state.searchText(), QString()); // no controller yet
        TextEditingController *controller = model->ensureSearchTextController();
        // The controller is made on first demand; a second call must return the same one, or text
        // typed earlier would be lost.
        QCOMPARE(model->ensureSearchTextController(), controller);
        controller->setText(QStringLiteral("abc"));
        QCOMPARE(state.searchText(), QStringLiteral("abc"));
        state.clearSearchText();
        QCOMPARE(controller->text(), QString());

        // QPointer turns null when its object is destroyed, which makes the deletion visible
        // without touching freed memory.
        QPointer<TextEditingController> guard(controller);
        model->maybeDispose(); // not handed down: the header disposes it, and its controller
        QVERIFY(!model->searchTextController());
        // No event loop runs here, so deferred deletions have to be delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!guard);
        QCOMPARE(state.searchText(), QString());
    }

    // The hours sit on both sides of each switch: 11 is still morning, 12 afternoon, 16 still
    // afternoon, 17 evening.
    void greeting_data()
    {
        QTest::addColumn<int>("hour");
        QTest::addColumn<QString>("greeting");
        QTest::newRow("0") << 0 << "Good Morning";
        QTest::newRow("11") << 11 << "Good Morning";
        QTest::newRow("12") << 12 << "Good Afternoon";
        QTest::newRow("16") << 16 << "Good Afternoon";
        QTest::newRow("17") << 17 << "Good Evening";
        QTest::newRow("23") << 23 << "Good Evening";
    }

    void greeting()
    {
        QFETCH(int, hour);
        QTEST(DesktopHeaderBarModel::greetingForHour(hour), "greeting");
    }
};

ONDRIX_TEST_MAIN(TestDesktopHeaderBarState)
#include "tst_desktop_header_bar_state.moc"
