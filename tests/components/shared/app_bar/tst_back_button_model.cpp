// The shared back button: it acts at the end of the frame, through the
// screen's handler when there is one, otherwise through the router's safe pop.

#include "support/test_registry.h"
#include "common/notifiers/app_state.h"
#include "ff/frame_scheduler.h"
#include "components/shared/app_bar/app_bar_models.h"
#include "components/shared/app_bar/back_button_model.h"
#include "ff/nav/app_router.h"

#include <QtTest>

#include <memory>

// Calls BackButtonModel directly with plain QObjects, so no QML, window or GUI application is
// needed. The frame is ended by hand with FrameScheduler::flush(), which lets a test look at the
// state before and after it.
class TestBackButtonModel : public QObject {
    Q_OBJECT

private:
    AppRouter *m_router = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        m_router = createRouter(this);
        AppRouter::setCurrent(m_router);
    }

    // Runs whatever is still queued, so that a late tap can't move the router in the middle of the
    // next row.
    void init() { FrameScheduler::flush(); }

    void tap_data()
    {
        QTest::addColumn<QStringList>("pages");
        QTest::addColumn<bool>("withHandler");
        QTest::addColumn<bool>("buttonGoneBeforeFrame");
        QTest::addColumn<QString>("location");
        QTest::addColumn<int>("handlerCalls");

        // The first page is opened with goNamed and the others are pushed on top, so two pages
        // leave one to pop and one leaves none.
        const QStringList two{"WalletScreen", "SwapTokensScreen"};
        const QStringList one{"WelcomeScreen"};
        QTest::newRow("page below: pop") << two << false << false << "/WalletScreen" << 0;
        QTest::newRow("nothing below: to /") << one << false << false << "/" << 0;
        QTest::newRow("own handler") << two << true << false << "/SwapTokensScreen" << 1;
        // The two rows with a lost button differ: the router's pop is tied to the button's life,
        // the screen's own handler is not.
        QTest::newRow("button gone: nothing") << two << false << true << "/SwapTokensScreen" << 0;
        QTest::newRow("button gone, own handler still runs") << two << true << true << "/SwapTokensScreen" << 1;
    }

    void tap()
    {
        QFETCH(QStringList, pages);
        QFETCH(bool, withHandler);
        QFETCH(bool, buttonGoneBeforeFrame);
        QFETCH(QString, location);
        QFETCH(int, handlerCalls);

        m_router->goNamed(pages.first());
        for (const QString &page : pages.mid(1))
            QVERIFY(m_router->pushNamed(page));
        const QString before = m_router->location();

        auto button = std::make_unique<QObject>();
        int calls = 0;
        // Stays empty without a handler, and that is what sends the tap to the router.
        std::function<void()> handler;
        if (withHandler)
            handler = [&calls] { ++calls; };
        BackButtonModel::handleTap(button.get(), handler);
        // Nothing before the frame is over.
        QCOMPARE(m_router->location(), before);
        QCOMPARE(calls, 0);
        // The button dies between the tap and the end of the frame, so the queued work must cope
        // with that.
        if (buttonGoneBeforeFrame)
            button.reset();
        FrameScheduler::flush();
        QCOMPARE(m_router->location(), location);
        QCOMPARE(calls, handlerCalls);
    }

    // The bars that hold a back button make its model when they start and
    // release it with theirs.
    void barHoldsBackButtonModel()
    {
        // Declared before the bar and so destroyed after it.
        QObject view;
        SubtitleAppBarModel bar;
        QVERIFY(!bar.backButtonModel());
        bar.init(&view);
        // The model exists only once init() has run. After maybeDispose() the object is still
        // read, so it must be disposed by then but not yet deleted.
        QPointer<BackButtonModel> back = bar.backButtonModel();
        QVERIFY(back);
        QVERIFY(back->isInitialized());
        bar.maybeDispose();
        QVERIFY(back->isDisposed());
    }
};

ONDRIX_TEST_GUILESS_MAIN(TestBackButtonModel)
#include "tst_back_button_model.moc"
