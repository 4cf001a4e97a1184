// Uploading music: the demo artist opens "Upload music" in her own library,
// accepts the disclaimer, picks a song file (a generated WAV) and sees its
// row go through the demo's storage to "Success"; the library then lists the
// new song. Her own song's row in one of her playlists takes a new cover
// picture and shows it. A long take held by storage shows its share sent
// and is cancelled from its row. On her own page a single goes up from the
// "Upload Singles" pill and shows among the singles; a track goes up into an
// album from its head and shows in it, and the album takes a new cover; her
// page's "Artist Agreement" link opens the agreement sheet.
// Each file is picked in the program's own file dialog, its path typed and
// accepted as a user does.
#include "support/test_registry.h"

#include "demo/demo_audio.h"
#include "ff/nav/app_router.h"

#include "support/journey_fixture.h"
#include "support/journey_steps.h"
#include "support/quick_items.h"

#include <algorithm>

#include <QFile>
#include <QImage>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using journeys::JourneyFixture;

class TestJourneyUploads : public QObject {
    Q_OBJECT

    JourneyFixture f;
    QTemporaryDir m_dir;

    QString write(const QString &name, const QByteArray &bytes)
    {
        QFile file(m_dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return QString();
        return file.fileName();
    }

    // Every row status shown under `sheet`.
    QStringList rowStatuses(QQuickItem *sheet)
    {
        QStringList out;
        for (QQuickItem *status : f.allShown(QStringLiteral("uploadRowStatus"), sheet))
            out << status->property("text").toString();
        return out;
    }

    // The row of the playlist page that shows `title`.
    QQuickItem *playlistRow(const QString &title)
    {
        for (QQuickItem *t : f.allShown(QStringLiteral("songTitle"), f.shown(QStringLiteral("playlistSongList")))) {
            if (t->property("text").toString() != title)
                continue;
            for (QQuickItem *up = t; up; up = up->parentItem()) {
                if (up->property("dragTarget").isValid() && up->property("songs").isValid())
                    return up;
            }
        }
        return nullptr;
    }

    // Opens the singles sheet from the own page's Upload Singles pill.
    QQuickItem *openSinglesSheet()
    {
        if (!openOwnProfile()
            || !journeys::scrollUntil(f, QStringLiteral("profileScroller"),
                                      [&] { return f.shown(QStringLiteral("profileUploadSingles")) != nullptr; },
                                      QStringLiteral("the Upload Singles pill"), QStringLiteral("profileUploadSingles"))
            || !f.clickShown(QStringLiteral("profileUploadSingles")))
            return nullptr;
        QQuickItem *title = f.waitForShown(QStringLiteral("uploadSheetTitle"));
        QQuickItem *sheet = title ? journeys::settledSheetAround(f, title) : nullptr;
        if (!sheet || !f.waitForText(QStringLiteral("Upload Singles"), sheet))
            return nullptr;
        return sheet;
    }

    // The user's own page, from the account menu.
    bool openOwnProfile()
    {
        // The header belongs to the frame: back out of a page standing over it.
        if (!journeys::backToTheFrame(f) || !f.clickShown(QStringLiteral("accountMenuButton")))
            return false;
        QQuickItem *item = f.waitForShown(QStringLiteral("menuItem_View profile"));
        if (!item || !f.clickShown(QStringLiteral("menuItemTapArea"), item))
            return false;
        return f.waitFor([&] {
            QQuickItem *title = f.shown(QStringLiteral("profileTitle"));
            return title && title->property("text").toString() == QLatin1String("Nova Lumen")
                && firstNamed(musicLists(), QStringLiteral("profileUploadSingles"));
        }, QStringLiteral("the own page with its music"));
    }

    // The profile page's music lists, in the page whether in view or not.
    QQuickItem *musicLists() { return firstNamed(f.root(), QStringLiteral("profileMusicLists")); }

    // The first item shown under `under` whose name starts with `prefix`.
    QQuickItem *firstNamed(QQuickItem *under, const QString &prefix)
    {
        if (!under || !under->isVisible())
            return nullptr;
        if (under->objectName().startsWith(prefix))
            return under;
        for (QQuickItem *c : under->childItems()) {
            if (QQuickItem *found = firstNamed(c, prefix))
                return found;
        }
        return nullptr;
    }

    // A text shown under `under` that reads `text` exactly.
    QQuickItem *textItem(QQuickItem *under, const QString &text)
    {
        if (!under || !under->isVisible())
            return nullptr;
        if (under->property("text").toString() == text)
            return under;
        for (QQuickItem *c : under->childItems()) {
            if (QQuickItem *found = textItem(c, text))
                return found;
        }
        return nullptr;
    }

    // The music list of the profile page around `item`: the nearest block
    // with a heading of its own, "singles" or the album's id ("" for none).
    QString musicListAround(QQuickItem *item)
    {
        QQuickItem *lists = musicLists();
        for (QQuickItem *up = item; up && up != lists; up = up->parentItem()) {
            if (QQuickItem *album = firstNamed(up, QStringLiteral("profileAlbumPlay_")))
                return album->objectName().mid(QStringLiteral("profileAlbumPlay_").size());
            if (textItem(up, QStringLiteral("Singles")))
                return QStringLiteral("singles");
        }
        return QString();
    }

    // The titles of uploaded songs the page lists in `list` ("singles" or an album's id).
    QStringList uploadsIn(const QString &list)
    {
        QStringList out;
        const std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            if (!item->isVisible())
                return;
            const QString text = item->property("text").toString();
            if (text.startsWith(QLatin1String("New upload ")) && musicListAround(item) == list)
                out << text;
            for (QQuickItem *c : item->childItems())
                walk(c);
        };
        if (QQuickItem *lists = musicLists())
            walk(lists);
        return out;
    }

    // The song title the demo gives a stored upload, from the storage name its row shows.
    QString uploadedTitle(QQuickItem *sheet)
    {
        const QList<QQuickItem *> names = f.allShown(QStringLiteral("uploadRowName"), sheet);
        if (names.size() != 1)
            return QString();
        return QStringLiteral("New upload ") + names.first()->property("text").toString().section(QLatin1Char('.'), 0, 0).right(6);
    }

    // Ticks the disclaimer of the open song sheet, picks `path` and waits for
    // its row's "Success" and then for the toast of the stored file: the row
    // reads "Success" once every byte is sent, before storage has answered,
    // and only the answer puts the song on the artist's page.
    bool uploadOneSong(QQuickItem *sheet, const QString &path)
    {
        if (!f.waitForShown(QStringLiteral("uploadDisclaimerGate"), sheet)
            || !f.clickShown(QStringLiteral("disclaimerCheckboxTap"), sheet)
            || !f.waitForGone(QStringLiteral("uploadDisclaimerGate"))
            || !f.clickShown(QStringLiteral("chooseTracksButton"), sheet)
            || !journeys::chooseInFileDialog(f, path))
            return false;
        if (!f.waitFor([&] { return rowStatuses(sheet) == QStringList{QStringLiteral("Success")}; },
                       QStringLiteral("the song's row reaching Success")))
            return false;
        const QList<QQuickItem *> names = f.allShown(QStringLiteral("uploadRowName"), sheet);
        if (names.size() != 1)
            return f.fail(QStringLiteral("the sheet shows %1 upload rows").arg(names.size()));
        return f.waitForText(names.first()->property("text").toString() + QStringLiteral(" uploaded successfully")) != nullptr;
    }

    // The own page's model reads no music: what the lists show is what it has.
    bool musicIdle()
    {
        QQuickItem *page = firstNamed(f.root(), QStringLiteral("profileScreen"));
        QObject *model = page ? page->property("model").value<QObject *>() : nullptr;
        return model && !model->property("musicLoading").toBool();
    }

    // Some image under `item` has loaded from an address whose path starts with `path`.
    bool imageShowing(QQuickItem *item, const QString &path)
    {
        if (!item || !item->isVisible())
            return false;
        const QVariant source = item->property("source");
        if (source.isValid() && source.toUrl().path().startsWith(path) && item->property("status").toInt() == 1)
            return true;
        for (QQuickItem *c : item->childItems()) {
            if (imageShowing(c, path))
                return true;
        }
        return false;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY2(f.start(JourneyFixture::Session::SignedIn), qPrintable(f.error()));
        QVERIFY2(journeys::skipTour(f, QStringLiteral("homeTour")), qPrintable(f.error()));
    }
    void cleanupTestCase() { f.stop(); }
    void cleanup() { QVERIFY2(f.checkNoFaults(), qPrintable(f.error())); }

    void songGoesUpAndShowsInTheLibrary()
    {
        DemoAudio::Tone tone;
        tone.seconds = 4;
        const QString song = write(QStringLiteral("Harbour Lights Demo.wav"), DemoAudio::makeWav(tone));
        QVERIFY(!song.isEmpty());

        QQuickItem *sheet = openSinglesSheet();
        QVERIFY2(sheet, qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("uploadDisclaimerGate"), sheet), qPrintable(f.error()));
        // Nothing can be picked before the disclaimer is ticked.
        QVERIFY2(!f.shown(QStringLiteral("chooseTracksButton"), sheet), "Choose tracks shows before the disclaimer");
        QVERIFY2(f.shoot(QStringLiteral("upload-disclaimer")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("disclaimerCheckboxTap"), sheet), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("uploadDisclaimerGate")), qPrintable(f.error()));

        QVERIFY2(f.clickShown(QStringLiteral("chooseTracksButton"), sheet), qPrintable(f.error()));
        QString filter;
        QVERIFY2(journeys::chooseInFileDialog(f, song, &filter), qPrintable(f.error()));
        // The dialog offered the song types only.
        QVERIFY2(filter.contains(QStringLiteral("*.wav")) && !filter.contains(QStringLiteral("*.mp4")), qPrintable(filter));
        QVERIFY2(f.waitFor([&] { return rowStatuses(sheet) == QStringList{QStringLiteral("Success")}; },
                           QStringLiteral("the song's row reaching Success (shown: %1)").arg(rowStatuses(sheet).join(", "))),
                 qPrintable(f.error()));
        // The row names the file by its storage name, and its bar is full.
        const QList<QQuickItem *> names = f.allShown(QStringLiteral("uploadRowName"), sheet);
        QCOMPARE(names.size(), 1);
        QVERIFY(names.first()->property("text").toString().endsWith(QStringLiteral(".wav")));
        QVERIFY(!names.first()->property("text").toString().contains(QStringLiteral("Harbour")));
        QVERIFY2(f.waitForShown(QStringLiteral("uploadRowBar"), sheet), qPrintable(f.error()));
        QVERIFY2(!f.shown(QStringLiteral("uploadRowCancel"), sheet), "a finished row offers to cancel");
        QVERIFY2(f.shoot(QStringLiteral("upload-song-done")), qPrintable(f.error()));
        QVERIFY2(journeys::closeTopSheet(f, QStringLiteral("uploadSheetTitle")), qPrintable(f.error()));

        // The library's songs list the new one first.
        QVERIFY2(journeys::goToBranch(f, QStringLiteral("Library"), QStringLiteral("/BottomNavLibraryScreen")), qPrintable(f.error()));
        QQuickItem *tabs = f.waitForShown(QStringLiteral("libraryTabRow"));
        QVERIFY2(tabs, qPrintable(f.error()));
        QVERIFY2(f.clickText(QStringLiteral("Songs"), tabs), qPrintable(f.error()));
        const auto uploaded = [&] {
            for (const QString &name : {QStringLiteral("tileTitle"), QStringLiteral("cardTitle")}) {
                for (QQuickItem *t : f.allShown(name, f.shown(QStringLiteral("libraryContent"))))
                    if (t->property("text").toString().startsWith(QStringLiteral("New upload")))
                        return true;
            }
            return false;
        };
        QVERIFY2(f.waitFor(uploaded, QStringLiteral("the uploaded song in the library")), qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("upload-song-listed")), qPrintable(f.error()));
    }

    void coverGoesUpFromASongRow()
    {
        QImage picture(600, 600, QImage::Format_RGB32);
        picture.fill(QColor(0x27, 0xB4, 0xAF));
        const QString cover = m_dir.filePath(QStringLiteral("First light cover.png"));
        QVERIFY(picture.save(cover, "PNG"));

        // demo/data/playlists.json: her "Night drives" holds two of her own songs.
        QVERIFY2(journeys::goToBranch(f, QStringLiteral("Library"), QStringLiteral("/BottomNavLibraryScreen")), qPrintable(f.error()));
        QQuickItem *tabs = f.waitForShown(QStringLiteral("libraryTabRow"));
        QVERIFY2(tabs, qPrintable(f.error()));
        QVERIFY2(f.clickText(QStringLiteral("Playlists"), tabs), qPrintable(f.error()));
        QVERIFY2(f.clickText(QStringLiteral("Night drives"), f.shown(QStringLiteral("libraryContent"))), qPrintable(f.error()));
        QQuickItem *tour = f.waitForShown(QStringLiteral("playlistPageTour"));
        QVERIFY2(tour, qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("tourSkip"), tour), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("playlistPageTour")), qPrintable(f.error()));

        // Her own song's row offers to change its cover.
        QQuickItem *row = nullptr;
        QVERIFY2(f.waitFor([&] { return (row = playlistRow(QStringLiteral("First Light"))) != nullptr; },
                           QStringLiteral("the row of First Light")),
                 qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("changeCoverPill"), row), qPrintable(f.error()));
        QQuickItem *title = f.waitForText(QStringLiteral("Upload Song Cover"));
        QVERIFY2(title, qPrintable(f.error()));
        QQuickItem *sheet = journeys::settledSheetAround(f, title);
        QVERIFY2(sheet, qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("selectCoverImageButton"), sheet), qPrintable(f.error()));
        QString filter;
        QVERIFY2(journeys::chooseInFileDialog(f, cover, &filter), qPrintable(f.error()));
        // The dialog offered pictures only.
        QVERIFY2(filter.contains(QStringLiteral("*.png")) && !filter.contains(QStringLiteral("*.wav")), qPrintable(filter));
        QVERIFY2(f.waitForText(QStringLiteral("Cover image uploaded")), qPrintable(f.error()));
        // The sheet is ready for another picture once this one is up.
        QVERIFY2(f.waitForShown(QStringLiteral("selectCoverImageButton"), sheet), qPrintable(f.error()));
        QVERIFY2(journeys::closeTopSheet(f, QStringLiteral("uploadSheetTitle")), qPrintable(f.error()));

        // The playlist is read again and the row shows the new cover, as the demo serves it.
        const auto shownCover = [&] {
            QQuickItem *now = playlistRow(QStringLiteral("First Light"));
            QQuickItem *artwork = now ? f.shown(QStringLiteral("songArtwork"), now) : nullptr;
            return artwork && artwork->property("source").toUrl().path().startsWith(QStringLiteral("/media/uploads/song-covers/701-"))
                && artwork->property("status").toInt() == 1; // Image.Ready
        };
        QVERIFY2(f.waitFor(shownCover, QStringLiteral("First Light's row showing its new cover")), qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("song-cover-shown")), qPrintable(f.error()));
    }

    void aSingleGoesUpFromTheProfilePill()
    {
        DemoAudio::Tone tone;
        tone.seconds = 3;
        const QString song = write(QStringLiteral("Tidal single.wav"), DemoAudio::makeWav(tone));
        QVERIFY(!song.isEmpty());
        QVERIFY2(openOwnProfile(), qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("profile-own-music")), qPrintable(f.error()));
        QVERIFY2(journeys::scrollUntil(f, QStringLiteral("profileScroller"),
                                       [&] { return musicIdle() && f.shown(QStringLiteral("profileUploadSingles")) != nullptr; },
                                       QStringLiteral("the Upload Singles pill"), QStringLiteral("profileUploadSingles")),
                 qPrintable(f.error()));
        const qsizetype singlesBefore = uploadsIn(QStringLiteral("singles")).size();
        QVERIFY2(f.clickShown(QStringLiteral("profileUploadSingles")), qPrintable(f.error()));
        QQuickItem *title = f.waitForShown(QStringLiteral("uploadSheetTitle"));
        QVERIFY2(title, qPrintable(f.error()));
        QQuickItem *sheet = journeys::settledSheetAround(f, title);
        QVERIFY2(sheet && f.waitForText(QStringLiteral("Upload Singles"), sheet), qPrintable(f.error()));
        QVERIFY2(uploadOneSong(sheet, song), qPrintable(f.error()));
        const QString uploaded = uploadedTitle(sheet);
        QVERIFY(!uploaded.isEmpty());
        QVERIFY2(f.shoot(QStringLiteral("profile-single-done")), qPrintable(f.error()));
        QVERIFY2(journeys::closeTopSheet(f, QStringLiteral("uploadSheetTitle")), qPrintable(f.error()));
        // The page reads its music again and lists the new song among the singles.
        QVERIFY2(f.waitFor([&] {
                     const QStringList singles = uploadsIn(QStringLiteral("singles"));
                     return singles.size() == singlesBefore + 1 && singles.contains(uploaded);
                 }, QStringLiteral("%1 among the singles").arg(uploaded)),
                 qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("profile-single-listed")), qPrintable(f.error()));
    }

    void tracksGoIntoAnAlbumAndItsCoverChanges()
    {
        DemoAudio::Tone tone;
        tone.seconds = 3;
        const QString song = write(QStringLiteral("Album track.wav"), DemoAudio::makeWav(tone));
        QVERIFY(!song.isEmpty());
        QImage picture(500, 500, QImage::Format_RGB32);
        picture.fill(QColor(0xC8, 0x5A, 0x2E));
        const QString cover = m_dir.filePath(QStringLiteral("Album front.png"));
        QVERIFY(picture.save(cover, "PNG"));
        // Still on the own page from the single's upload, which read its music
        // again: the album's pill is brought into view a notch at a time, as a
        // drag flings the long page past it.
        QQuickItem *upload = nullptr;
        // While the music loads, placeholders above the lists move them down.
        QVERIFY2(f.waitFor([&] {
                     return musicIdle() && (upload = firstNamed(musicLists(), QStringLiteral("profileAlbumUploadTracks_"))) != nullptr;
                 }, QStringLiteral("an album's Upload tracks to album, the music read")),
                 qPrintable(f.error()));
        const QString albumId = upload->objectName().mid(QStringLiteral("profileAlbumUploadTracks_").size());
        QVERIFY2(journeys::scrollIntoView(f, QStringLiteral("profileScroller"), upload), qPrintable(f.error()));
        QVERIFY2(f.shown(upload->objectName()), qPrintable(f.describeScreen()));
        const qsizetype tracksBefore = uploadsIn(albumId).size();
        const qsizetype singlesBefore = uploadsIn(QStringLiteral("singles")).size();
        QVERIFY2(f.click(upload), qPrintable(f.error()));
        QQuickItem *title = f.waitForShown(QStringLiteral("uploadSheetTitle"));
        QVERIFY2(title, qPrintable(f.error()));
        QQuickItem *sheet = journeys::settledSheetAround(f, title);
        QVERIFY2(sheet && f.waitForText(QStringLiteral("Upload Tracks to Album"), sheet), qPrintable(f.error()));
        QVERIFY2(uploadOneSong(sheet, song), qPrintable(f.error()));
        // The song went up for that album.
        QCOMPARE(f.platform().lastRequest(QStringLiteral("/api/v1/s3/s3-signed-request-for-song-upload")).queryValue(QStringLiteral("albumid")),
                 albumId);
        const QString uploaded = uploadedTitle(sheet);
        QVERIFY(!uploaded.isEmpty());
        QVERIFY2(journeys::closeTopSheet(f, QStringLiteral("uploadSheetTitle")), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] {
                     const QStringList tracks = uploadsIn(albumId);
                     return tracks.size() == tracksBefore + 1 && tracks.contains(uploaded);
                 }, QStringLiteral("%1 in album %2 (its uploads: %3)").arg(uploaded, albumId, uploadsIn(albumId).join(", "))),
                 qPrintable(f.error()));
        QCOMPARE(uploadsIn(QStringLiteral("singles")).size(), singlesBefore);
        QVERIFY2(f.shoot(QStringLiteral("profile-album-track-listed")), qPrintable(f.error()));

        // Its cover, from the album's head.
        QQuickItem *change = nullptr;
        QVERIFY2(f.waitFor([&] {
                     return musicIdle()
                         && (change = firstNamed(musicLists(), QStringLiteral("profileAlbumChangeCover_") + albumId)) != nullptr;
                 }, QStringLiteral("the album's Change Cover, the music read")),
                 qPrintable(f.error()));
        QVERIFY2(journeys::scrollIntoView(f, QStringLiteral("profileScroller"), change), qPrintable(f.error()));
        QVERIFY2(f.click(change), qPrintable(f.error()));
        title = f.waitForText(QStringLiteral("Upload Album Cover"));
        QVERIFY2(title, qPrintable(f.error()));
        sheet = journeys::settledSheetAround(f, title);
        QVERIFY2(sheet && f.waitForText(QStringLiteral("Select album cover image"), sheet), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("selectCoverImageButton"), sheet), qPrintable(f.error()));
        QString filter;
        QVERIFY2(journeys::chooseInFileDialog(f, cover, &filter), qPrintable(f.error()));
        QVERIFY2(filter.contains(QStringLiteral("*.png")), qPrintable(filter));
        QVERIFY2(f.waitForText(QStringLiteral("Album cover uploaded")), qPrintable(f.error()));
        QCOMPARE(f.platform().lastRequest(QStringLiteral("/api/v1/dashboard/music/album-cover-image")).field(QStringLiteral("albumid")),
                 albumId);
        QVERIFY2(journeys::closeTopSheet(f, QStringLiteral("uploadSheetTitle")), qPrintable(f.error()));
        // The page reads its music again and the album's head shows the new picture.
        const QString path = QStringLiteral("/media/uploads/album-covers/%1-").arg(albumId);
        QVERIFY2(f.waitFor([&] { return imageShowing(firstNamed(musicLists(), QStringLiteral("profileAlbumCover_") + albumId), path); },
                           QStringLiteral("the album's new cover")),
                 qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("profile-album-cover-shown")), qPrintable(f.error()));
    }

    void theAgreementOpensFromTheOwnPage()
    {
        // Still on the own page: its "Artist Agreement" link opens the sheet,
        // which asks for consent while no address is on file.
        QQuickItem *link = nullptr;
        QVERIFY2(f.waitFor([&] { return (link = firstNamed(f.root(), QStringLiteral("profileArtistAgreementLink"))) != nullptr; },
                           QStringLiteral("the Artist Agreement link")),
                 qPrintable(f.error()));
        // Far down the page: a few rounds of wheel notches.
        bool inView = false;
        for (int round = 0; round < 4 && !inView; ++round)
            inView = journeys::scrollIntoView(f, QStringLiteral("profileScroller"), link);
        QVERIFY2(inView, qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("profileArtistAgreementLink")), qPrintable(f.error()));
        QQuickItem *read = f.waitForShown(QStringLiteral("readAgreementLink"));
        QVERIFY2(read, qPrintable(f.error()));
        QQuickItem *sheet = journeys::settledSheetAround(f, read);
        QVERIFY2(sheet, qPrintable(f.error()));
        // The consent and the button may sit below the sheet's fold.
        QQuickItem *consent = testsupport::findLastItem(sheet, QStringLiteral("agreementConsent"));
        QVERIFY(consent && consent->isVisible());
        QQuickItem *save = testsupport::findLastItem(sheet, QStringLiteral("agreementSaveButton"));
        QVERIFY(save);
        QCOMPARE(save->property("text").toString(), QStringLiteral("I Agree"));
        QVERIFY2(f.shoot(QStringLiteral("profile-artist-agreement")), qPrintable(f.error()));
        QVERIFY2(journeys::closeTopSheet(f, QStringLiteral("readAgreementLink")), qPrintable(f.error()));
    }

    void longTakeShowsItsShareAndIsCancelled()
    {
        // demo/routes_uploads.cpp: a song told as 23 megabytes is held at its
        // second part, so its row stays in progress.
        DemoAudio::Tone tone;
        tone.seconds = 510;
        const QByteArray wav = DemoAudio::makeWav(tone);
        QVERIFY2(wav.size() > 22'000'000 && wav.size() <= 23'000'000, qPrintable(QString::number(wav.size())));
        const QString take = write(QStringLiteral("Long take.wav"), wav);
        QVERIFY(!take.isEmpty());
        QQuickItem *sheet = openSinglesSheet();
        QVERIFY2(sheet, qPrintable(f.error()));
        // Each opening asks again; this time the tick is given by keyboard.
        QVERIFY2(f.waitForShown(QStringLiteral("uploadDisclaimerGate"), sheet), qPrintable(f.error()));
        QVERIFY2(journeys::tabTo(f, QStringLiteral("disclaimerCheckboxTap")), qPrintable(f.error()));
        f.key(Qt::Key_Space);
        QVERIFY2(f.waitForGone(QStringLiteral("uploadDisclaimerGate")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("chooseTracksButton"), sheet), qPrintable(f.error()));
        QVERIFY2(journeys::chooseInFileDialog(f, take), qPrintable(f.error()));
        // Its row shows the share sent so far: a part or two of five MiB.
        const auto inProgress = [&] {
            const QStringList shown = rowStatuses(sheet);
            if (shown.size() != 1 || !shown.first().endsWith(QLatin1Char('%')))
                return false;
            const int percent = shown.first().chopped(1).toInt();
            return percent > 0 && percent < 100;
        };
        QVERIFY2(f.waitFor(inProgress, QStringLiteral("the take's row in progress (shown: %1)").arg(rowStatuses(sheet).join(", "))),
                 qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("uploadRowCancel"), sheet), qPrintable(f.error()));
        // Cancelled at the held part, as the demo means: a part still on its
        // way when the upload is aborted is refused by storage, as it should be.
        const auto atTheHeldPart = [&] {
            const QList<RecordedRequest> sent = f.platform().requests();
            return std::any_of(sent.cbegin(), sent.cend(), [](const RecordedRequest &r) {
                return r.method == "PUT" && r.path.startsWith(QLatin1String("/storage-parts/")) && r.path.endsWith(QLatin1String("/2"));
            });
        };
        QVERIFY2(f.waitFor(atTheHeldPart, QStringLiteral("the take's second part sent")), qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("upload-song-progress")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("uploadRowCancelTap"), sheet), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return rowStatuses(sheet).isEmpty(); }, QStringLiteral("the cancelled row going")),
                 qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return f.platform().requestCount(QStringLiteral("/api/v1/s3/abort-s3-multipart-upload")) == 1; },
                           QStringLiteral("the upload aborted")),
                 qPrintable(f.error()));
        QVERIFY2(journeys::closeTopSheet(f, QStringLiteral("uploadSheetTitle")), qPrintable(f.error()));
    }

    // An address opened while the upload sheet is open (the system hands
    // it to the program): the wallet takes the frame and the sheet goes
    // with the page it lay over, not to come back.
    void theUploadSheetGoesWhenAnAddressOpensAPage()
    {
        QQuickItem *sheet = openSinglesSheet();
        QVERIFY2(sheet, qPrintable(f.error()));
        QVERIFY2(f.openAppLink(f.platform().origin() + QStringLiteral("/my-account/wallet")), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return AppRouter::current() && AppRouter::current()->location() == QLatin1String("/WalletScreen"); },
                           QStringLiteral("the wallet opening")),
                 qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("uploadSheetTitle")), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("sheetPanel")), qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("upload-sheet-gone-for-an-address")), qPrintable(f.error()));
        // Nothing is left over the wallet but its first visit's tour; past
        // it, its tabs take the clicks.
        QVERIFY2(journeys::skipTour(f, QStringLiteral("walletTour")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("walletTabCollectibles")), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Harbor Nights Gold #2")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("walletTabCredits")), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("tokenRow")), qPrintable(f.error()));
        // The library shows without it.
        QVERIFY2(journeys::goToBranch(f, QStringLiteral("Library"), QStringLiteral("/BottomNavLibraryScreen")), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("libraryTabRow")), qPrintable(f.error()));
        QVERIFY(!f.shown(QStringLiteral("uploadSheetTitle")));
    }
};

ONDRIX_TEST_MAIN(TestJourneyUploads)
#include "tst_journey_uploads.moc"
