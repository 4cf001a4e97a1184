// The quick views over the demo platform, signed in as nova@ondrix.test:
// each one shows the demo's own listing with its cover and rows, and its
// actions reach the demo's routes (like, queue, privacy) and its drop
// pictures.

#include "support/test_registry.h"
#include "support/media_test_support.h"
#include "support/test_views.h"
#include "demo/demo_data.h"
#include "demo/demo_routes.h"

#include "common/notifiers/music_play_state.h"
#include "components/discover/quick_view_dropups/quick_view_dropups.h"
#include "components/discover/quick_view_dropups/single_album_view_dropup_model.h"
#include "components/discover/quick_view_dropups/single_drop_view_dropup_model.h"
#include "components/discover/quick_view_dropups/single_playlist_view_dropup_model.h"
#include "components/discover/quick_view_dropups/single_profile_view_dropup_model.h"
#include "components/discover/quick_view_dropups/single_song_view_dropup_model.h"
#include "components/shared/dropups/dropup_views.h"
#include "components/shared/dropups/media_action_dropups/media_action_views.h"
#include "support/media_routes.h"

#include <QJsonArray>
#include <QtTest>

using namespace ApiTestSupport;
using namespace MediaTestSupport;

// Opens the quick view sheets for songs, albums, playlists, profiles and drops in a QML window and
// checks them against a demo platform that the test itself starts. initTestCase() loads the demo
// data, registers its routes, stores nova's tokens and builds the window, and the other slots
// depend on that setup. Listings are built from m_data through m_catalogue, opened in m_sheets,
// and read back from the view's model or its QML items. The same m_data serves the whole run and
// is not reloaded between slots.
class TestDemoQuickViews : public QObject {
    Q_OBJECT

    DemoData m_data;
    // Members are destroyed in reverse order, so the platform goes before the data its routes were
    // registered with, and the sheet window before the harness it is built on.
    FakePlatform m_platform;
    MediaCatalogue m_catalogue;
    std::unique_ptr<QmlHarness> m_h;
    std::unique_ptr<SheetWindow> m_sheets;

    QString rowLabel(const QString &key) const
    {
        QQuickItem *row = m_sheets->item(QStringLiteral("row_") + key);
        return row ? row->property("label").toString() : QString();
    }
    // Scrolls the row into the visible part of the sheet before clicking, since a click needs the
    // row on screen. The position is taken in the coordinates of the flickable's content, so it
    // does not depend on how far the sheet is already scrolled.
    void tap(const QString &key)
    {
        QQuickItem *row = m_sheets->item(QStringLiteral("row_") + key);
        QVERIFY2(row, qPrintable(key));
        QQuickItem *flick = m_sheets->item(QStringLiteral("sheetFrameContent"));
        auto *content = flick->property("contentItem").value<QQuickItem *>();
        const double y = row->mapToItem(content, QPointF(0, 0)).y();
        // The furthest the content can scroll, held at 0 when it is shorter than the view, because
        // std::clamp needs an upper bound that is not below the lower one.
        const double most = std::max(0.0, flick->property("contentHeight").toDouble() - flick->height());
        // Puts the row's top at mid-height, within the scroll range. With a view 600 high and
        // content 1400 high, most is 800: a row at 900 gives 600, one at 100 gives -200 and so 0,
        // one at 1350 gives 1050 and so 800.
        flick->setProperty("contentY", std::clamp(y - flick->height() / 2, 0.0, most));
        m_sheets->click(row);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_data.load(qEnvironmentVariable("ONDRIX_SOURCE_DIR") + "/demo/data", &error), qPrintable(error));
        QVERIFY(startPlatform(m_platform));
        registerAllDemoRoutes(m_platform, m_data);
        QVERIFY(demoRouteAreas().contains("quick_views"));
        // These callbacks go to m_data when they are called, so a listing built later reflects
        // what has changed since.
        m_catalogue.read = [this](const QString &name) { return m_data.value(name); };
        m_catalogue.write = [this](const QString &name, const QJsonValue &value) { m_data.setValue(name, value); };
        m_catalogue.viewer = [this](const RecordedRequest &request) { return m_data.bearerUser(request); };
        TestViews::setRootNavigatorShown(true);
        // The tokens are issued directly instead of through a login request. The keyword must
        // exist in the demo data, since the result is dereferenced at once.
        const QJsonObject nova = *m_data.userByKeyword(QStringLiteral("nova-lumen"));
        storeTokens(m_data.tokens().issue(nova, "access"), m_data.tokens().issue(nova, "refresh"));
        store(QStringLiteral("userProfileKeyword"), QStringLiteral("nova-lumen"));
        DropupViews::install();
        MediaActionViews::install();
        QuickViewDropups::install();
        m_h = std::make_unique<QmlHarness>();
        m_sheets = std::make_unique<SheetWindow>(*m_h);
        QVERIFY(QTest::qWaitForWindowExposed(m_sheets->window()));
        m_sheets->resize(1280);
    }
    void cleanup()
    {
        m_sheets->closeAll();
        CHECK_NO_MESSAGES(*m_h);
    }
    void cleanupTestCase()
    {
        m_sheets.reset();
        m_h.reset();
    }

    // Every quick view shows the demo's listing for nova.
    void everyQuickView_data()
    {
        // Qt Test calls this after initTestCase(), so the catalogue is ready. The ids must exist,
        // as each listing is dereferenced while the table is built.
        QTest::addColumn<QString>("view");
        QTest::addColumn<QJsonObject>("listing");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("lastRow");
        QTest::newRow("own song") << "SingleSongViewDropupWidget"
                                  << *MediaRoutes::songListing(m_catalogue, 701, "nova-lumen") << "First Light"
                                  << "Delete song";
        QTest::newRow("own album") << "SingleAlbumViewDropupWidget"
                                   << *MediaRoutes::albumListing(m_catalogue, 801, "nova-lumen") << "Lumen"
                                   << "Delete album";
        QTest::newRow("own playlist") << "SinglePlaylistViewDropupWidget"
                                      << *MediaRoutes::playlistListing(m_catalogue, 501, "nova-lumen") << "Night drives"
                                      << "Delete playlist";
        QTest::newRow("another artist") << "SingleProfileViewDropupWidget"
                                        << *MediaRoutes::profileListing(m_catalogue, 102, "nova-lumen")
                                        << "The Harbor Lights" << "Share";
        // The empty last row stands for a view without action rows: the test turns an empty
        // rowLabels() into an empty string before comparing.
        QTest::newRow("live drop") << "SingleDropViewDropupWidget"
                                   << *MediaRoutes::dropListing(m_catalogue, "first-light-gold")
                                   << "First Light (Gold Edition)" << "";
    }
    void everyQuickView()
    {
        QFETCH(QString, view);
        QFETCH(QJsonObject, listing);
        QFETCH(QString, title);
        QFETCH(QString, lastRow);
        auto *model = modelOf<MediaActionsDropupModel>(
            m_sheets->open(DropupWidget::named(view, {{"entity", listing.toVariantMap()}}), 720));
        QVERIFY(model);
        QCOMPARE(m_sheets->item("headerTitle")->property("text").toString(), title);
        QCOMPARE(model->rowLabels().isEmpty() ? QString() : model->rowLabels().constLast(), lastRow);
    }

    // The demo's drop pictures: one by its extension, one by its content type.
    void dropPictures_data()
    {
        QTest::addColumn<QString>("slug");
        QTest::addColumn<bool>("hasVisual");
        QTest::addColumn<QStringList>("badges");
        QTest::newRow("by extension") << "first-light-gold" << true << QStringList{"Live"};
        QTest::newRow("by content type") << "harbor-nights" << true << QStringList{"Sale"};
        QTest::newRow("none: the gradient") << "nova-sketches" << false << QStringList{};
    }
    void dropPictures()
    {
        QFETCH(QString, slug);
        QFETCH(bool, hasVisual);
        QFETCH(QStringList, badges);
        const QJsonObject listing = *MediaRoutes::dropListing(m_catalogue, slug);
        auto *model = modelOf<SingleDropViewDropupModel>(m_sheets->open(SingleDropViewDropupModel::widget(listing), 720));
        QVERIFY(model);
        // Polled, so the visual may settle after the sheet has opened. visualIsImage() is held to
        // the same flag: a drop with a visual must show an image, and the gradient drop must
        // report neither.
        QTRY_COMPARE(model->hasVisual(), hasVisual);
        QCOMPARE(model->visualIsImage(), hasVisual);
        QStringList shown;
        for (const QuickViewBadge &chip : model->badges())
            shown << chip.label;
        QCOMPARE(shown, badges);
        if (hasVisual)
            QTRY_VERIFY(m_sheets->item("visualImage")->property("status").toInt() == 1); // Image.Ready
    }

    void actionsReachTheDemo()
    {
        // Starts from an empty player queue, so the album's row is expected to begin as "Add to
        // play queue".
        MusicPlayState::instance().setUserPlayQueue(PlayerQueue());
        const QJsonObject profile = *MediaRoutes::profileListing(m_catalogue, 102, "nova-lumen");
        QVERIFY(modelOf<SingleProfileViewDropupModel>(m_sheets->open(SingleProfileViewDropupModel::widget(profile), 720)));
        // The starting label is recorded, not assumed, and the test asks only that it changes. The
        // like is tapped once and stays, while the queue and privacy steps below tap twice to
        // return to where they began.
        const QString before = rowLabel("like");
        tap("like");
        QTRY_VERIFY(rowLabel("like") != before);
        m_sheets->closeAll();

        const QJsonObject album = *MediaRoutes::albumListing(m_catalogue, 802, "nova-lumen");
        QVERIFY(modelOf<SingleAlbumViewDropupModel>(m_sheets->open(SingleAlbumViewDropupModel::widget(album), 720)));
        QCOMPARE(rowLabel("playQueue"), QStringLiteral("Add to play queue"));
        tap("playQueue");
        // QTRY_COMPARE keeps the event loop running while it waits, which the request and its
        // reply need; a plain QCOMPARE could still read the old label.
        QTRY_COMPARE(rowLabel("playQueue"), QStringLiteral("Remove from play queue"));
        tap("playQueue");
        QTRY_COMPARE(rowLabel("playQueue"), QStringLiteral("Add to play queue"));
        m_sheets->closeAll();

        const QJsonObject song = *MediaRoutes::songListing(m_catalogue, 702, "nova-lumen");
        QVERIFY(modelOf<SingleSongViewDropupModel>(m_sheets->open(SingleSongViewDropupModel::widget(song), 720)));
        const QString privacy = rowLabel("privacy");
        tap("privacy");
        QTRY_VERIFY(rowLabel("privacy") != privacy);
        tap("privacy");
        QTRY_COMPARE(rowLabel("privacy"), privacy);
    }
};

ONDRIX_TEST_MAIN(TestDemoQuickViews)
#include "tst_demo_quick_views.moc"
