// Profiles: an artist's page opened from the song playing; the user's own
// page from the account menu, its gallery with the photo viewer stepped by
// keys, a photo made the picture from its long press (the header's avatar
// follows), a photo added to it and one deleted after its confirmation, a
// clip retitled in its sheet and played in the video viewer, its details
// edited in their sheet, its genres picked by mouse and by keys, a new banner
// uploaded and deleted (the second deletion's reply without `success`), an album made from the "New
// Album" pill, its social links edited and kept, a status posted and seen on
// its Activity page, its owned collectibles opened from the page's links; a song of
// the user's renamed from its row in a playlist. Pictures are picked in the
// program's own file dialog.
#include "support/test_registry.h"

#include "support/journey_fixture.h"
#include "support/journey_steps.h"
#include "support/quick_items.h"

#include <QBuffer>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPointer>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

using journeys::JourneyFixture;

namespace {

// A banner image of that address, loaded and drawn, anywhere under `item`.
bool anyBannerShows(QQuickItem *item, const QString &address)
{
    if (!item)
        return false;
    if (item->objectName() == QLatin1String("profileBannerImage") && item->isVisible()
        && item->property("status").toInt() == 1 && item->property("source").toString().contains(address))
        return true;
    const QList<QQuickItem *> children = item->childItems();
    return std::any_of(children.begin(), children.end(), [&](QQuickItem *c) { return anyBannerShows(c, address); });
}

// Some image under `item` has loaded from an address ending in `path`.
bool anyShowing(QQuickItem *item, const QString &path)
{
    if (!item)
        return false;
    const QVariant source = item->property("source");
    if (item->isVisible() && source.isValid() && source.toUrl().path().endsWith(path) && item->property("status").toInt() == 1)
        return true;
    const QList<QQuickItem *> children = item->childItems();
    return std::any_of(children.begin(), children.end(), [&](QQuickItem *c) { return anyShowing(c, path); });
}

// Items under `item` whose name starts with `prefix`.
int countNamed(QQuickItem *item, const QString &prefix)
{
    if (!item)
        return 0;
    int n = item->objectName().startsWith(prefix) ? 1 : 0;
    for (QQuickItem *c : item->childItems())
        n += countNamed(c, prefix);
    return n;
}

bool anyVisible(QQuickItem *item, const QString &name)
{
    if (!item)
        return false;
    if (item->objectName() == name && item->isVisible())
        return true;
    const QList<QQuickItem *> children = item->childItems();
    return std::any_of(children.begin(), children.end(), [&](QQuickItem *c) { return anyVisible(c, name); });
}

// Turns the wheel over the profile page a few notches at a time, up or
// down towards the item named `name` (made but out of view), until the user
// sees it: the page ends in its gallery blocks, and a long drag's fling can
// carry a link past the window.
bool bringIntoView(JourneyFixture &f, const QString &name)
{
    QQuickItem *scroller = f.waitForShown(QStringLiteral("profileScroller"));
    if (!scroller)
        return false;
    // Seen, and away from the page's edges (the pinned bar at the top).
    const auto placed = [&] {
        QQuickItem *item = f.shown(name);
        if (!item)
            return false;
        const qreal at = item->mapToItem(scroller, QPointF(0, item->height() / 2)).y();
        return at > scroller->height() * 0.15 && at < scroller->height() * 0.85;
    };
    for (int i = 0; i < 40 && !placed(); ++i) {
        QQuickItem *item = testsupport::findItem(scroller, name);
        if (!item)
            return f.fail(QStringLiteral("%1 is not on the page\non screen: %2").arg(name, f.describeScreen()));
        const qreal at = item->mapToItem(scroller, QPointF(0, item->height() / 2)).y();
        const bool below = at > scroller->height() / 2;
        // The page's end (or top) reached: seen where it is is enough.
        const qreal y = scroller->property("contentY").toReal();
        if (f.shown(name) && ((below && y >= scroller->property("contentHeight").toReal() - scroller->height() - 1) || (!below && y <= 0)))
            break;
        // The wheel, not a drag: the owner's song rows take a drag as a move.
        if (!f.wheel(scroller, below ? -1 : 1))
            return false;
        // At rest: not moving, and the same place a few looks running.
        qreal last = -1;
        int same = 0;
        const auto rested = [&] {
            const qreal y = scroller->property("contentY").toReal();
            same = (y == last) ? same + 1 : 0;
            last = y;
            return !scroller->property("moving").toBool() && same >= 3;
        };
        if (!f.waitFor(rested, QStringLiteral("the page coming to rest"), 5000))
            return false;
    }
    return f.shown(name) || f.fail(QStringLiteral("%1 not brought into view\non screen: %2").arg(name, f.describeScreen()));
}

} // namespace

class TestJourneyProfile : public QObject {
    Q_OBJECT

    JourneyFixture f;
    QTemporaryDir m_dir;
    QString m_banner;
    QString m_photo;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QImage wide(1200, 300, QImage::Format_RGB32);
        QPainter painter(&wide);
        painter.fillRect(wide.rect(), QColor(40, 90, 160));
        painter.end();
        m_banner = m_dir.filePath(QStringLiteral("wide-banner.png"));
        QVERIFY(wide.save(m_banner, "PNG"));
        QImage square(640, 640, QImage::Format_RGB32);
        square.fill(QColor(200, 120, 40));
        m_photo = m_dir.filePath(QStringLiteral("backstage photo.png"));
        QVERIFY(square.save(m_photo, "PNG"));
        QVERIFY2(f.start(JourneyFixture::Session::SignedIn), qPrintable(f.error()));
        QVERIFY2(journeys::skipTour(f, QStringLiteral("homeTour")), qPrintable(f.error()));
    }
    void cleanupTestCase() { f.stop(); }
    void cleanup() { QVERIFY2(f.checkNoFaults(), qPrintable(f.error())); }

    void anArtistsPageOpensFromTheSongPlaying()
    {
        QVERIFY2(journeys::playHomeSong(f, QStringLiteral("Harbor Lights, every song")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("playerArtist")), qPrintable(f.error()));
        QQuickItem *page = f.waitForShown(QStringLiteral("profileScreen"));
        QVERIFY2(page, qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] {
                     QQuickItem *title = f.shown(QStringLiteral("profileTitle"), page);
                     return title && !title->property("text").toString().isEmpty() && f.shown(QStringLiteral("profileAction_report"), page);
                 }, QStringLiteral("the artist's name and actions")),
                 qPrintable(f.error()));
        // A visitor reports, but does not edit.
        QVERIFY2(f.shown(QStringLiteral("profileAction_report"), page), qPrintable(f.describeScreen()));
        QVERIFY2(!f.shown(QStringLiteral("profileBannerUpload"), page), qPrintable(f.describeScreen()));
        QVERIFY2(f.shoot(QStringLiteral("profile-artist")), qPrintable(f.error()));
    }

    // The visitor reports the artist: the reason picked in the kit's
    // drop-down by keys, "Other" asking for details until they are typed.
    void theVisitorReportsTheProfile()
    {
        QQuickItem *page = f.waitForShown(QStringLiteral("profileScreen"));
        QVERIFY2(page, qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("profileAction_report"), page), qPrintable(f.error()));
        QQuickItem *reason = f.waitForShown(QStringLiteral("reportReason"));
        QVERIFY2(reason, qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("dropDownButton"), reason), qPrintable(f.error()));
        QVERIFY2(f.waitFor([reason] { return reason->property("menuOpen").toBool(); }, QStringLiteral("the reasons open")),
                 qPrintable(f.error()));
        // The last reason, "Other".
        f.key(Qt::Key_End);
        f.key(Qt::Key_Return);
        QVERIFY2(f.waitFor([reason] {
                     QObject *chosen = reason->property("controller").value<QObject *>();
                     return chosen && chosen->property("value").toString() == QStringLiteral("Other");
                 }, QStringLiteral("Other chosen")),
                 qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("reportProfileButton")), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Please provide additional details about your report")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("reportDetails")), qPrintable(f.error()));
        f.type(QStringLiteral("Someone else's songs"));
        QVERIFY2(f.shoot(QStringLiteral("profile-report-sheet")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("reportProfileButton")), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Thank you, we will review this profile")), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("reportReason")), qPrintable(f.error()));
    }

    void theOwnPageOpensFromTheAccountMenu()
    {
        // The account menu is the header's: back out of the page over it.
        QVERIFY2(journeys::backToTheFrame(f), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("accountMenuButton")), qPrintable(f.error()));
        QQuickItem *item = f.waitForShown(QStringLiteral("menuItem_View profile"));
        QVERIFY2(item, qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("menuItemTapArea"), item), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] {
                     QQuickItem *title = f.shown(QStringLiteral("profileTitle"));
                     return title && title->property("text").toString() == QStringLiteral("Nova Lumen")
                         && f.shown(QStringLiteral("profileEditDetails"));
                 }, QStringLiteral("the user's own page with its edit controls")),
                 qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("profile-own")), qPrintable(f.error()));
    }

    void theGalleryAndItsViewer()
    {
        // The picture opens the photos behind it, the picture first, in the
        // same full-window viewer.
        QVERIFY2(f.waitFor([&] {
                     QQuickItem *open = f.shown(QStringLiteral("profilePictureOpen"));
                     return open && open->isEnabled();
                 }, QStringLiteral("the picture ready to open")),
                 qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("profilePictureOpen")), qPrintable(f.error()));
        QQuickItem *pictureViewer = f.waitForShown(QStringLiteral("galleryImagesViewer"));
        QVERIFY2(pictureViewer, qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("galleryViewerImage_0"), pictureViewer), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("galleryViewerClose"), pictureViewer), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("galleryImagesViewer")), qPrintable(f.error()));
        // The page's own gallery block: a photo opens in the full-window
        // viewer at its place, and "Load more" asks for the next photos,
        // which end the block's gallery here.
        QVERIFY2(f.waitFor([&] { return testsupport::findItem(f.shown(QStringLiteral("profileScroller")),
                                                              QStringLiteral("profileGallery_photosCardOpen_1")) != nullptr; },
                           QStringLiteral("the page's gallery block")),
                 qPrintable(f.error()));
        QVERIFY2(bringIntoView(f, QStringLiteral("profileGallery_photosCardOpen_1")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("profileGallery_photosCardOpen_1")), qPrintable(f.error()));
        QQuickItem *blockViewer = f.waitForShown(QStringLiteral("galleryImagesViewer"));
        QVERIFY2(blockViewer, qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("galleryViewerPrevious"), blockViewer), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("galleryViewerImage_1"), blockViewer), qPrintable(f.error()));
        f.key(Qt::Key_Escape);
        QVERIFY2(f.waitForGone(QStringLiteral("galleryImagesViewer")), qPrintable(f.error()));
        const QString gallery = QStringLiteral("/api/v1/profile/profile-gallery");
        // Pages of 12 on a large window, of 6 otherwise; the demo user has 9 photos.
        const int pageSize = f.window()->width() >= 1080 ? 12 : 6;
        for (int offset = pageSize; offset <= 12; offset += pageSize) {
            QVERIFY2(bringIntoView(f, QStringLiteral("profileGalleryLoadMore_photos")), qPrintable(f.error()));
            const int asked = f.platform().requestCount(gallery);
            QVERIFY2(f.clickShown(QStringLiteral("profileGalleryLoadMore_photos")), qPrintable(f.error()));
            QVERIFY2(f.waitFor([&] { return f.platform().requestCount(gallery) > asked; }, QStringLiteral("the next photos asked for")),
                     qPrintable(f.error()));
            QCOMPARE(f.platform().lastRequest(gallery).queryValue("offset"), QString::number(offset));
            QVERIFY2(f.waitForGone(QStringLiteral("profileGalleryPlaceholders_photos")), qPrintable(f.error()));
        }
        // An empty page ends the block's gallery: no more "Load more".
        QVERIFY2(f.waitForGone(QStringLiteral("profileGalleryLoadMore_photos")), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("profileGallery_photosCardOpen_0")), qPrintable(f.error()));
        QVERIFY2(bringIntoView(f, QStringLiteral("profileGalleryLink")),
                 qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("profileGalleryLink")), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("galleryCardOpen_0")), qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("gallery")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("galleryCardOpen_0")), qPrintable(f.error()));
        // The viewer covers the whole window as a page of its own.
        QQuickItem *viewer = f.waitForShown(QStringLiteral("galleryImagesViewer"));
        QVERIFY2(viewer, qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return viewer->width() == f.window()->width() && viewer->height() == f.window()->height(); },
                           QStringLiteral("the viewer over the whole window")),
                 qPrintable(f.error()));
        QVERIFY2(!f.shown(QStringLiteral("galleryGrid")), qPrintable(f.describeScreen()));
        QVERIFY2(f.waitForShown(QStringLiteral("galleryViewerNext"), viewer), qPrintable(f.error()));
        QVERIFY2(!f.shown(QStringLiteral("galleryViewerPrevious"), viewer), qPrintable(f.describeScreen()));
        QQuickItem *pager = f.shown(QStringLiteral("galleryViewerPager"), viewer);
        QVERIFY2(pager, qPrintable(f.describeScreen()));
        const auto onPage = [&](int index) {
            return f.waitFor([&] { return pager->property("currentIndex").toInt() == index && !pager->property("moving").toBool(); },
                             QStringLiteral("the viewer on photo %1 (on %2 at %3)")
                                 .arg(index + 1)
                                 .arg(pager->property("currentIndex").toInt())
                                 .arg(pager->property("contentX").toDouble()));
        };
        // The arrow keys step through the photos.
        f.key(Qt::Key_Right);
        QVERIFY2(onPage(1), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("galleryViewerPrevious"), viewer), qPrintable(f.error()));
        // A drag to the left swipes on to the next one, one to the right back.
        const QPoint middle = viewer->mapToScene(QPointF(viewer->width() / 2, viewer->height() / 2)).toPoint();
        // Well past half a page, the first move taken by the drag threshold included.
        const int reach = int(viewer->width() * 0.4);
        QVERIFY2(f.drag(middle + QPoint(reach, 0), middle - QPoint(reach, 0)), qPrintable(f.error()));
        QVERIFY2(onPage(2), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("galleryViewerImage_2"), viewer), qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("gallery-photo-viewer")), qPrintable(f.error()));
        QVERIFY2(f.drag(middle - QPoint(reach, 0), middle + QPoint(reach, 0)), qPrintable(f.error()));
        QVERIFY2(onPage(1), qPrintable(f.error()));
        // The previous button jumps back; the close button closes the page.
        QVERIFY2(f.clickShown(QStringLiteral("galleryViewerPrevious"), viewer), qPrintable(f.error()));
        QVERIFY2(onPage(0), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("galleryViewerClose"), viewer), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("galleryImagesViewer")), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("galleryGrid")), qPrintable(f.error()));
        // Again, and Escape closes it as well.
        QVERIFY2(f.clickShown(QStringLiteral("galleryCardOpen_1")), qPrintable(f.error()));
        viewer = f.waitForShown(QStringLiteral("galleryImagesViewer"));
        QVERIFY2(viewer, qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("galleryViewerPrevious"), viewer), qPrintable(f.error()));
        f.key(Qt::Key_Escape);
        QVERIFY2(f.waitForGone(QStringLiteral("galleryImagesViewer")), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("galleryGrid")), qPrintable(f.error()));
        // A long press on the third photo (the second is the demo user's
        // picture already) asks before it becomes the picture; the header's
        // avatar then shows it.
        const QString picked = f.shown(QStringLiteral("galleryCard_2"))->property("url").toString();
        const QString pickedPath = QUrl(picked).path();
        QVERIFY2(!pickedPath.isEmpty(), qPrintable(f.describeScreen()));
        QVERIFY2(!anyShowing(f.shown(QStringLiteral("accountMenuButton")), pickedPath), qPrintable(f.describeScreen()));
        QVERIFY2(f.longPress(f.shown(QStringLiteral("galleryCardOpen_2")),
                             [&] { return f.shown(QStringLiteral("setPictureConfirm")) != nullptr; },
                             QStringLiteral("the set-as-picture sheet")),
                 qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Set Photo as Profile Picture?")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("setPictureConfirm")), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Profile picture updated")), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("setPictureConfirm")), qPrintable(f.error()));
        // Deleting a photo asks first; it goes once confirmed.
        QQuickItem *grid = f.shown(QStringLiteral("galleryGrid"));
        const int before = grid->property("count").toInt();
        QVERIFY2(f.clickShown(QStringLiteral("galleryCardDelete_0")), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Delete Photo?")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("confirmButton")), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Photo deleted")), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return grid->property("count").toInt() == before - 1; }, QStringLiteral("one photo fewer")),
                 qPrintable(f.error()));
        // The videos tab: a clip plays in the viewer; Escape closes it.
        QVERIFY2(f.clickShown(QStringLiteral("galleryTab_videos")), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] {
                     QQuickItem *title = f.shown(QStringLiteral("galleryVideoTitle_0"));
                     return title && title->property("text").toString().startsWith(QStringLiteral("Live clip"));
                 }, QStringLiteral("the first clip of the videos tab")),
                 qPrintable(f.error()));
        // The owner retitles a clip in its sheet; the videos are read again.
        QVERIFY2(f.clickShown(QStringLiteral("galleryCardTitle_0")), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Update video title")), qPrintable(f.error()));
        QQuickItem *titleField = f.waitForShown(QStringLiteral("galleryTitleSheetField"));
        QVERIFY2(titleField, qPrintable(f.error()));
        QVERIFY2(f.click(titleField), qPrintable(f.error()));
        f.key(Qt::Key_End);
        f.type(QStringLiteral(" (encore)"));
        QVERIFY2(f.clickShown(QStringLiteral("galleryTitleSheetUpdate")), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Title saved")), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("galleryTitleSheetField")), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] {
                     QQuickItem *title = f.shown(QStringLiteral("galleryVideoTitle_0"));
                     return title && title->property("text").toString().endsWith(QStringLiteral(" (encore)"));
                 }, QStringLiteral("the new title on the card")),
                 qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("galleryCardOpen_0")), qPrintable(f.error()));
        viewer = f.waitForShown(QStringLiteral("galleryVideosViewer"));
        QVERIFY2(viewer, qPrintable(f.error()));
        QQuickItem *player = f.waitForShown(QStringLiteral("galleryVideoPlayer"), viewer);
        QVERIFY2(player, qPrintable(f.error()));
        // Space pauses the clip (the player has the keyboard), so the picture rests.
        QVERIFY2(f.waitFor([&] { return player->hasActiveFocus(); }, QStringLiteral("the player taking the keyboard")),
                 qPrintable(f.error()));
        f.key(Qt::Key_Space);
        QVERIFY2(f.shoot(QStringLiteral("gallery-video-viewer")), qPrintable(f.error()));
        // The arrow keys reach the viewer past the player: the next clip, then back.
        f.key(Qt::Key_Right);
        QVERIFY2(f.waitFor([&] { return viewer->property("model").value<QObject *>()->property("selectedIndex").toInt() == 1; },
                           QStringLiteral("the second clip")),
                 qPrintable(f.error()));
        f.key(Qt::Key_Left);
        QVERIFY2(f.waitFor([&] { return viewer->property("model").value<QObject *>()->property("selectedIndex").toInt() == 0; },
                           QStringLiteral("the first clip again")),
                 qPrintable(f.error()));
        f.key(Qt::Key_Escape);
        QVERIFY2(f.waitForGone(QStringLiteral("galleryVideosViewer")), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("galleryVideoPlayer")), qPrintable(f.error()));

        // The owner adds a photo: the sheet, its disclaimer ticked, the picture picked.
        QVERIFY2(f.clickShown(QStringLiteral("galleryTab_photos")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("galleryUpload_photos")), qPrintable(f.error()));
        QQuickItem *title = f.waitForText(QStringLiteral("Upload Photos To Gallery"));
        QVERIFY2(title, qPrintable(f.error()));
        QQuickItem *sheet = journeys::settledSheetAround(f, title);
        QVERIFY2(sheet, qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("disclaimerCheckboxTap"), sheet), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("selectPhotosButton"), sheet), qPrintable(f.error()));
        QString filter;
        QVERIFY2(journeys::chooseInFileDialog(f, m_photo, &filter), qPrintable(f.error()));
        QVERIFY2(filter.contains(QStringLiteral("*.png")) && !filter.contains(QStringLiteral("*.mp4")), qPrintable(filter));
        const auto statuses = [&] {
            QStringList out;
            for (QQuickItem *status : f.allShown(QStringLiteral("uploadRowStatus"), sheet))
                out << status->property("text").toString();
            return out;
        };
        QVERIFY2(f.waitFor([&] { return statuses() == QStringList{QStringLiteral("Success")}; },
                           QStringLiteral("the photo's row reaching Success (shown: %1)").arg(statuses().join(", "))),
                 qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("gallery-photo-uploaded")), qPrintable(f.error()));
        QVERIFY2(journeys::closeTopSheet(f, QStringLiteral("uploadSheetTitle")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("backButtonBox"), f.shown(QStringLiteral("galleryScreen"))), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("profileScroller")), qPrintable(f.error()));
        // The pages cover the frame: back out to its header, whose avatar
        // shows the photo, and to the own page again from its menu.
        QVERIFY2(journeys::backToTheFrame(f), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return anyShowing(f.shown(QStringLiteral("accountMenuButton")), pickedPath); },
                           QStringLiteral("the header's avatar showing the photo")),
                 qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("accountMenuButton")), qPrintable(f.error()));
        QQuickItem *viewProfile = f.waitForShown(QStringLiteral("menuItem_View profile"));
        QVERIFY2(viewProfile, qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("menuItemTapArea"), viewProfile), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("profileScroller")), qPrintable(f.error()));
        // Back at the top of the page, where the banner's controls are.
        QVERIFY2(f.wheel(f.shown(QStringLiteral("profileScroller")), 30), qPrintable(f.error()));
        QVERIFY2(bringIntoView(f, QStringLiteral("profileEditDetails")), qPrintable(f.error()));
    }

    void theOwnPageEditsItsDetails()
    {
        QVERIFY2(bringIntoView(f, QStringLiteral("profileEditDetails")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("profileEditDetails")), qPrintable(f.error()));
        QQuickItem *name = f.waitForShown(QStringLiteral("detailsEditName"));
        QVERIFY2(name, qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return name->property("text").toString() == QStringLiteral("Nova Lumen"); },
                           QStringLiteral("the name field filled")),
                 qPrintable(f.error()));
        QVERIFY2(f.click(name), qPrintable(f.error()));
        f.key(Qt::Key_End);
        f.type(QStringLiteral(" Live"));
        QVERIFY2(f.shoot(QStringLiteral("profile-details-sheet")), qPrintable(f.error()));
        // The button sits below the fold of the sheet: reached by Tab, pressed by Space.
        QVERIFY2(journeys::tabTo(f, QStringLiteral("saveDetailsButton")), qPrintable(f.error()));
        f.key(Qt::Key_Space);
        QVERIFY2(f.waitForText(QStringLiteral("Profile updated")), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("detailsEditName")), qPrintable(f.error()));
        // The page reads the profile again and shows the new name.
        QVERIFY2(f.waitFor([&] {
                     QQuickItem *title = f.shown(QStringLiteral("profileTitle"));
                     return title && title->property("text").toString() == QStringLiteral("Nova Lumen Live");
                 }, QStringLiteral("the new name on the page")),
                 qPrintable(f.error()));
    }

    // The owner's genres: a name found by typing part of it and picked by
    // Enter joins the chips, a chip's remove icon takes one away, and the
    // page shows the saved names.
    void theOwnerEditsTheGenres()
    {
        QVERIFY2(bringIntoView(f, QStringLiteral("profileAboutEdit_genres")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("profileAboutEdit_genres")), qPrintable(f.error()));
        QQuickItem *search = f.waitForShown(QStringLiteral("tagsEditSearch"));
        QVERIFY2(search, qPrintable(f.error()));
        QQuickItem *first = f.waitForShown(QStringLiteral("tagsEditChip_0"));
        QVERIFY2(first, qPrintable(f.error()));
        QCOMPARE(first->property("name").toString(), QStringLiteral("Synthpop"));
        QVERIFY2(f.click(search), qPrintable(f.error()));
        f.type(QStringLiteral("jaz"));
        // The field's suggestions drop down under it (the typed part marked).
        QVERIFY2(f.waitFor([search] { return search->parentItem() && search->parentItem()->property("optionsShown").toBool(); },
                           QStringLiteral("the suggestions shown")),
                 qPrintable(f.error()));
        f.key(Qt::Key_Return);
        QVERIFY2(f.waitFor([&] {
                     QQuickItem *chip = f.shown(QStringLiteral("tagsEditChip_2"));
                     return chip && chip->property("name").toString() == QStringLiteral("Jazz")
                         && search->property("text").toString().isEmpty();
                 }, QStringLiteral("Jazz among the chips and the field cleared")),
                 qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("removeIcon"), f.shown(QStringLiteral("tagsEditChip_0"))), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] {
                     QQuickItem *chip = f.shown(QStringLiteral("tagsEditChip_0"));
                     return chip && chip->property("name").toString() == QStringLiteral("Ambient")
                         && !f.shown(QStringLiteral("tagsEditChip_2"));
                 }, QStringLiteral("Synthpop taken away")),
                 qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("profile-genres-sheet")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("saveTagsButton")), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Profile updated")), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("tagsEditSearch")), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] {
                     QQuickItem *text = f.shown(QStringLiteral("profileAboutText_genres"));
                     return text && text->property("text").toString() == QStringLiteral("Ambient, Jazz");
                 }, QStringLiteral("the saved genres on the page")),
                 qPrintable(f.error()));
    }

    // The same sheet by keys: a name typed, marked with Down and picked with
    // Enter; the next Tab goes on to the chips (not to the sheet's close),
    // and Tab and Enter reach and press "Save".
    void theOwnerPicksAGenreByKeys()
    {
        QVERIFY2(bringIntoView(f, QStringLiteral("profileAboutEdit_genres")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("profileAboutEdit_genres")), qPrintable(f.error()));
        QQuickItem *search = f.waitForShown(QStringLiteral("tagsEditSearch"));
        QVERIFY2(search, qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("tagsEditChip_1")), qPrintable(f.error()));
        QVERIFY2(journeys::tabTo(f, QStringLiteral("tagsEditSearch"), 6), qPrintable(f.error()));
        f.type(QStringLiteral("sou"));
        QVERIFY2(f.waitFor([search] { return search->parentItem() && search->parentItem()->property("optionsShown").toBool(); },
                           QStringLiteral("the suggestions shown")),
                 qPrintable(f.error()));
        f.key(Qt::Key_Down);
        f.key(Qt::Key_Return);
        QVERIFY2(f.waitFor([&] {
                     QQuickItem *chip = f.shown(QStringLiteral("tagsEditChip_2"));
                     return chip && chip->property("name").toString() == QStringLiteral("Soul");
                 }, QStringLiteral("Soul among the chips")),
                 qPrintable(f.error()));
        QVERIFY(!search->hasActiveFocus());
        f.key(Qt::Key_Tab);
        QVERIFY2(journeys::focusIsIn(f, QStringLiteral("tagsEditChip_0")), qPrintable(f.describeScreen()));
        QVERIFY2(journeys::tabTo(f, QStringLiteral("saveTagsButton"), 10), qPrintable(f.error()));
        f.key(Qt::Key_Return);
        QVERIFY2(f.waitForGone(QStringLiteral("tagsEditSearch")), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] {
                     QQuickItem *text = f.shown(QStringLiteral("profileAboutText_genres"));
                     return text && text->property("text").toString() == QStringLiteral("Ambient, Jazz, Soul");
                 }, QStringLiteral("the genre picked by keys saved")),
                 qPrintable(f.error()));
    }

    void theOwnerUploadsABanner()
    {
        QVERIFY2(bringIntoView(f, QStringLiteral("profileBannerUpload")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("profileBannerUpload")), qPrintable(f.error()));
        // The source sheet first; its one source is the gallery.
        QVERIFY2(f.waitForText(QStringLiteral("Choose Source")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("chooseSourceGallery")), qPrintable(f.error()));
        QVERIFY2(journeys::chooseInFileDialog(f, m_banner), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Banner updated")), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("profileBannerLoading")), qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("profile-own-banner")), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] {
                     // The strip runs under the header bar: the image counts once drawn, not once
                     // wholly in view. The artist's page opened earlier is still under this one.
                     return anyBannerShows(f.root(), QStringLiteral("/media/uploaded/"));
                 }, QStringLiteral("the uploaded banner shown")),
                 qPrintable(f.error()));
        // The owner may now delete it (the control sits under the toast for a while).
        QVERIFY2(anyVisible(f.root(), QStringLiteral("profileBannerDelete")), qPrintable(f.describeScreen()));
    }

    // The banner is deleted in its two steps; the second's reply carries no
    // `success`, and the deletion is reported all the same.
    void theOwnerDeletesTheBanner()
    {
        const QString second = QStringLiteral("/api/v1/dashboard/profile/banner-texture");
        const FakePlatform::Handler demo = f.platform().handler("DELETE", second);
        QVERIFY(demo);
        f.platform().on("DELETE", second, [demo](const RecordedRequest &r) {
            ScriptedReply reply = demo(r);
            QJsonObject body = QJsonDocument::fromJson(reply.body).object();
            body.remove(QStringLiteral("success"));
            reply.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
            return reply;
        });
        QVERIFY2(bringIntoView(f, QStringLiteral("profileBannerDelete")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("profileBannerDelete")), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Delete Banner?")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("confirmButton")), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Banner preview removed")), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return !anyVisible(f.root(), QStringLiteral("profileBannerDelete")); },
                           QStringLiteral("the banner's delete control gone")),
                 qPrintable(f.error()));
        QCOMPARE(f.platform().requestCount(second), 1);
        f.platform().on("DELETE", second, demo);
    }

    void anAlbumIsMadeFromThePill()
    {
        // The lists run past the window: taken from the page, seen or not.
        const auto musicLists = [&] { return testsupport::findItem(f.shown(QStringLiteral("profileScroller")), QStringLiteral("profileMusicLists")); };
        QQuickItem *lists = musicLists();
        QVERIFY2(lists, qPrintable(f.describeScreen()));
        const int before = countNamed(lists, QStringLiteral("profileAlbumPlay_"));
        QVERIFY2(journeys::scrollUntil(f, QStringLiteral("profileScroller"),
                                       [&] { return f.shown(QStringLiteral("profileNewAlbum")) != nullptr; },
                                       QStringLiteral("the New Album pill"), QStringLiteral("profileNewAlbum")),
                 qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("profileNewAlbum")), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Album created")), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] {
                     return countNamed(musicLists(), QStringLiteral("profileAlbumPlay_")) == before + 1;
                 }, QStringLiteral("one album more on the page")),
                 qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return !f.shown(QStringLiteral("profileScroller"))->property("moving").toBool(); },
                           QStringLiteral("the page at rest")),
                 qPrintable(f.error()));
    }

    void theOwnedCollectiblesOpenFromThePage()
    {
        QVERIFY2(bringIntoView(f, QStringLiteral("profileLink_collectibles")),
                 qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("profileLink_collectibles")), qPrintable(f.error()));
        QQuickItem *screen = f.waitForShown(QStringLiteral("ownedDropsCollectiblesScreen"));
        QVERIFY2(screen, qPrintable(f.error()));
        // demo/data/wallets.json: the user's wallet holds six serials.
        QVERIFY2(f.waitForShown(QStringLiteral("ownedCollectibleCard_0"), screen), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return f.allShown(QStringLiteral("nftCardTitle"), screen).size() >= 2; },
                           QStringLiteral("the collectibles' cards")),
                 qPrintable(f.error()));
        QVERIFY2(!f.shown(QStringLiteral("ownedDropsMintButton"), screen), qPrintable(f.describeScreen()));
        QVERIFY2(f.shoot(QStringLiteral("profile-owned-collectibles")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("backButtonBox"), screen), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("ownedDropsCollectiblesScreen")), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("profileScroller")), qPrintable(f.error()));
    }

    // The page's Activity link opens the feed of this very profile.
    void theActivityOpensForTheProfile()
    {
        QVERIFY2(bringIntoView(f, QStringLiteral("profileLink_activity")),
                 qPrintable(f.error()));
        const QString feed = QStringLiteral("/api/v1/profile/profile-activity-feed");
        const int asked = f.platform().requestCount(feed);
        QVERIFY2(f.clickShown(QStringLiteral("profileLink_activity")), qPrintable(f.error()));
        QQuickItem *screen = f.waitForShown(QStringLiteral("activityScreen"));
        QVERIFY2(screen, qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return f.platform().requestCount(feed) > asked; }, QStringLiteral("the feed asked for")),
                 qPrintable(f.error()));
        QCOMPARE(f.platform().lastRequest(feed).queryValue("keyword"), QStringLiteral("nova-lumen"));
        // The owner posts a status; the feed is read again and shows it first.
        QVERIFY2(f.clickShown(QStringLiteral("activityPostStatus"), screen), qPrintable(f.error()));
        QQuickItem *field = f.waitForShown(QStringLiteral("statusUpdateField"));
        QVERIFY2(field && f.click(field), qPrintable(f.error()));
        const QString status = QStringLiteral("New songs on Friday");
        f.type(status);
        QVERIFY2(f.clickShown(QStringLiteral("postStatusButton")), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Status update posted")), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("statusUpdateField")), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return f.shownWithText(status, screen) != nullptr; }, QStringLiteral("the status in the feed")),
                 qPrintable(f.describeScreen()));
        QVERIFY2(f.shoot(QStringLiteral("profile-activity-status")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("backButtonBox"), screen), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("activityScreen")), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("profileScroller")), qPrintable(f.error()));
    }

    // The owner adds a link in the sheet the section's edit icon opens: the
    // section shows it once saved, the stored ones are kept, and the page
    // opened anew reads them back.
    void theOwnerEditsTheSocialLinks()
    {
        QVERIFY2(bringIntoView(f, QStringLiteral("profileSocialLinksEdit")),
                 qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("profileSocialLinksEdit")), qPrintable(f.error()));
        // demo/data/profile_pages.json: the Instagram link is stored without a scheme.
        QQuickItem *instagram = f.waitForShown(QStringLiteral("linksEditField_0"));
        QVERIFY2(instagram, qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return instagram->property("text").toString() == QStringLiteral("instagram.example/novalumen"); },
                           QStringLiteral("the stored Instagram link in its field")),
                 qPrintable(f.error()));
        QQuickItem *facebook = f.shown(QStringLiteral("linksEditField_1"));
        QVERIFY2(facebook && f.click(facebook), qPrintable(f.error()));
        f.type(QStringLiteral("facebook.example/novalumen"));
        QVERIFY2(journeys::tabTo(f, QStringLiteral("updateLinksButton")), qPrintable(f.error()));
        f.key(Qt::Key_Space);
        QVERIFY2(f.waitForText(QStringLiteral("Profile updated")), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("linksEditField_1")), qPrintable(f.error()));
        const auto linksShown = [&] {
            QQuickItem *title = f.shown(QStringLiteral("profileSocialTitle_1"));
            QQuickItem *value = f.shown(QStringLiteral("profileSocialValue_1"));
            QQuickItem *kept = f.shown(QStringLiteral("profileSocialValue_0"));
            return title && value && kept && title->property("text").toString() == QStringLiteral("Facebook")
                && value->property("text").toString().contains(QStringLiteral("https://facebook.example/novalumen"))
                && kept->property("text").toString().contains(QStringLiteral("instagram.example/novalumen"));
        };
        QVERIFY2(f.waitFor(linksShown, QStringLiteral("the new link beside the kept one")), qPrintable(f.describeScreen()));
        QVERIFY2(f.shoot(QStringLiteral("profile-social-links")), qPrintable(f.error()));
        // Away and back: the page reads them from the platform again.
        QVERIFY2(f.clickShown(QStringLiteral("profileBackButton")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("accountMenuButton")), qPrintable(f.error()));
        QQuickItem *item = f.waitForShown(QStringLiteral("menuItem_View profile"));
        QVERIFY2(item, qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("menuItemTapArea"), item), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("profileEditDetails")), qPrintable(f.error()));
        QVERIFY2(bringIntoView(f, QStringLiteral("profileSocialValue_1")), qPrintable(f.error()));
        QVERIFY2(f.waitFor(linksShown, QStringLiteral("the links kept")), qPrintable(f.describeScreen()));
    }

    void aSongIsRenamedFromItsRow()
    {
        QVERIFY2(journeys::goToBranch(f, QStringLiteral("Library"), QStringLiteral("/BottomNavLibraryScreen")), qPrintable(f.error()));
        QQuickItem *tabs = f.waitForShown(QStringLiteral("libraryTabRow"));
        QVERIFY2(tabs, qPrintable(f.error()));
        QVERIFY2(f.clickText(QStringLiteral("Playlists"), tabs), qPrintable(f.error()));
        QVERIFY2(f.clickText(QStringLiteral("Night drives"), f.shown(QStringLiteral("libraryContent"))), qPrintable(f.error()));
        QQuickItem *tour = f.waitForShown(QStringLiteral("playlistPageTour"));
        QVERIFY2(tour, qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("tourSkip"), tour), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("playlistPageTour")), qPrintable(f.error()));
        // The user's own songs carry the edit mark beside their titles.
        QQuickItem *list = f.waitForShown(QStringLiteral("playlistSongList"));
        QVERIFY2(list, qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("editSongName"), list), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("editSongName"), list), qPrintable(f.error()));
        QQuickItem *field = f.waitForShown(QStringLiteral("nameEditField"));
        QVERIFY2(field, qPrintable(f.error()));
        const QString before = field->property("text").toString();
        QVERIFY2(!before.isEmpty(), qPrintable(f.describeScreen()));
        QVERIFY2(f.click(field), qPrintable(f.error()));
        f.key(Qt::Key_End);
        f.type(QStringLiteral(" (Live)"));
        QVERIFY2(f.shoot(QStringLiteral("song-rename-sheet")), qPrintable(f.error()));
        QVERIFY2(journeys::tabTo(f, QStringLiteral("saveNameButton")), qPrintable(f.error()));
        f.key(Qt::Key_Space);
        QVERIFY2(f.waitForText(QStringLiteral("Song name saved")), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("nameEditField")), qPrintable(f.error()));
        // The row reads its song again and shows the new name.
        const QString renamed = before + QStringLiteral(" (Live)");
        QVERIFY2(f.waitFor([&] {
                     for (QQuickItem *title : f.allShown(QStringLiteral("songTitle"), f.shown(QStringLiteral("playlistSongList"))))
                         if (title->property("text").toString() == renamed)
                             return true;
                     return false;
                 }, QStringLiteral("the new name in the row")),
                 qPrintable(f.error()));
    }

    // Enter in the sheet's one field saves, as its button does: the song
    // renamed above gets its old name back.
    void enterInTheRenameFieldSaves()
    {
        QQuickItem *list = f.waitForShown(QStringLiteral("playlistSongList"));
        QVERIFY2(list, qPrintable(f.error()));
        QString renamed;
        for (QQuickItem *title : f.allShown(QStringLiteral("songTitle"), list))
            if (title->property("text").toString().endsWith(QLatin1String(" (Live)")))
                renamed = title->property("text").toString();
        QVERIFY2(!renamed.isEmpty(), "the song renamed before");
        QVERIFY2(f.waitForGone(QStringLiteral("toastCard")), qPrintable(f.error()));
        QQuickItem *row = nullptr;
        // The edit mark whose nearest title is the renamed song's.
        for (QQuickItem *edit : f.allShown(QStringLiteral("editSongName"), list)) {
            for (QQuickItem *up = edit->parentItem(); up && up != list; up = up->parentItem()) {
                const QList<QQuickItem *> titles = f.allShown(QStringLiteral("songTitle"), up);
                if (titles.isEmpty())
                    continue;
                if (titles.size() == 1 && titles.first()->property("text").toString() == renamed)
                    row = edit;
                break;
            }
        }
        QVERIFY2(row, "the renamed song's edit mark");
        QVERIFY2(f.click(row), qPrintable(f.error()));
        QQuickItem *field = f.waitForShown(QStringLiteral("nameEditField"));
        QVERIFY2(field, qPrintable(f.error()));
        QVERIFY2(f.click(field), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return field->hasActiveFocus(); }, QStringLiteral("the field taking the focus")),
                 qPrintable(f.error()));
        f.key(Qt::Key_End);
        for (int i = 0; i < int(QStringLiteral(" (Live)").size()); ++i)
            f.key(Qt::Key_Backspace);
        const QString before = renamed.chopped(int(QStringLiteral(" (Live)").size()));
        QVERIFY2(f.waitFor([&] { return field->property("text").toString() == before; }, QStringLiteral("the old name typed")),
                 qPrintable(f.error()));
        // Enter only lets go of the field; the keyboard reaches "Save".
        f.key(Qt::Key_Return);
        QVERIFY2(f.waitFor([&] { return !field->hasActiveFocus(); }, QStringLiteral("the field letting go")),
                 qPrintable(f.error()));
        QVERIFY2(f.shown(QStringLiteral("nameEditField")), qPrintable(f.describeScreen()));
        QVERIFY2(journeys::tabTo(f, QStringLiteral("saveNameButton")), qPrintable(f.error()));
        f.key(Qt::Key_Space);
        QVERIFY2(f.waitForText(QStringLiteral("Song name saved")), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("nameEditField")), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] {
                     for (QQuickItem *title : f.allShown(QStringLiteral("songTitle"), f.shown(QStringLiteral("playlistSongList"))))
                         if (title->property("text").toString() == before)
                             return true;
                     return false;
                 }, QStringLiteral("the old name back in the row")),
                 qPrintable(f.error()));
    }
};

ONDRIX_TEST_MAIN(TestJourneyProfile)
#include "tst_journey_profile.moc"
