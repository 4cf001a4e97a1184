// The playlist delete sheet's request against the demo platform: the owner's
// playlist goes, another user's stays, and the sheet reports each outcome.

#include "support/test_registry.h"
#include "support/test_views.h"
#include "demo/demo_data.h"
#include "demo/demo_routes.h"

#include "ff/frame_scheduler.h"
#include "support/api_test_support.h"
#include "common/utils/sheet_presenter.h"
#include "common/utils/toast_presenter.h"
#include "components/shared/dropups/playlist_delete_dropup_model.h"

#include <QJsonArray>
#include <QtTest>

using namespace ApiTestSupport;

// The whole run is signed in as nova-lumen, and deletions last from row to row because the data is
// loaded once.
class TestDemoPlaylistDelete : public QObject {
    Q_OBJECT

    DemoData m_data;
    FakePlatform m_platform;

    // Looks in the platform's own data, so the check does not depend on what the sheet or a reply
    // claims.
    bool hasPlaylist(qint64 id) const
    {
        for (const QJsonValue &p : m_data.array(QStringLiteral("playlists")))
            if (p.toObject().value("id").toInteger() == id)
                return true;
        return false;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_data.load(qEnvironmentVariable("ONDRIX_SOURCE_DIR") + "/demo/data", &error), qPrintable(error));
        QVERIFY(startPlatform(m_platform));
        registerAllDemoRoutes(m_platform, m_data);
        TestViews::setRootNavigatorShown(true);
        const QJsonObject nova = *m_data.userByKeyword(QStringLiteral("nova-lumen"));
        // The tokens are issued straight from the demo data, so no login request is needed.
        storeTokens(m_data.tokens().issue(nova, "access"), m_data.tokens().issue(nova, "refresh"));
    }

    void deletes_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("listedAfter");
        QTest::newRow("own playlist") << qint64(501) << true << "Success" << false;
        QTest::newRow("someone else's") << qint64(503) << false << "Oops" << true;
        // Playlist 999 is not listed before or after, although its deletion fails. That is why
        // `deleted` and `listedAfter` are separate columns and not opposites of each other.
        QTest::newRow("no such playlist") << qint64(999) << false << "Oops" << false;
    }

    void deletes()
    {
        QFETCH(qint64, id);
        QFETCH(bool, deleted);
        QFETCH(QString, title);
        QFETCH(bool, listedAfter);
        DropupRoute *sheet = SheetPresenter::instance().open(DropupWidget::named(PlaylistDeleteDropupModel::view()), 300);
        // This value stays in place as long as the sheet has not closed, which is how the last
        // comparison recognises a sheet left open.
        QVariant result = QStringLiteral("open");
        // A sheet left open closes after this function, in cleanup: the
        // connection must end with `result`.
        QObject listening;
        // `listening` is declared after `result` and so is destroyed first, taking the connection
        // with it before the captured reference ends.
        connect(sheet, &DropupRoute::closed, &listening, [&result](const QVariant &r) { result = r; });
        const bool ok = await(PlaylistDeleteDropupModel::deletePlaylist(id, sheet, nullptr, {}));
        QCOMPARE(ok, deleted);
        QCOMPARE(hasPlaylist(id), listedAfter);
        FrameScheduler::flush();
        QCOMPARE(ToastPresenter::instance().title(), title);
        // A successful deletion closes the sheet with "deleted" as its result. A refused one must
        // leave it open, so that `result` keeps its starting value.
        QCOMPARE(result, deleted ? QVariant(QStringLiteral("deleted")) : QVariant(QStringLiteral("open")));
        // The refused rows still have their sheet open, and it is dismissed here so that it does
        // not stay over the next row.
        if (!deleted)
            sheet->dismiss();
    }
};

ONDRIX_TEST_MAIN(TestDemoPlaylistDelete)
#include "tst_demo_playlist_delete.moc"
