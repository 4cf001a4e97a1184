// The upload sheets against the fake platform's storage: every sheet in both
// layouts, the gate, the song rows (running, done, failed, cancelled), the
// documents list that survives its sheet, gallery refusals, and a QuickTime
// clip stored as MP4.
#include "ff/window_metrics.h"
#include "support/test_registry.h"
#include "common/notifiers/app_state.h"
#include "common/services/endpoints.h"
#include "common/upload/presigned_upload.h"
#include "common/upload/upload_data.h"
#include "common/utils/bottom_snack_bar.h"
#include "common/upload/upload_progress_list.h"
#include "components/profile/upload_dropups/upload_dropup_models.h"
#include "components/shared/dropups/confirmation_dropup_model.h"
#include "components/shared/dropups/dropup_actions.h"
#include "common/utils/sheet_presenter.h"
#include "ff/nav/app_router.h"

#include "support/api_test_support.h"
#include "support/onboarding_test_support.h"
#include "support/qml_harness.h"
#include "support/quick_items.h"
#include "support/storage_routes.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <optional>

using namespace ApiTestSupport;
using testsupport::child;

namespace {
// Answers each pick with the next list of paths.
class ScriptedFileDialog : public FileDialogPort {
public:
    // Used up from the front, one inner list per pick: {{a, b}} answers a single pick with two
    // files, while {{a}, {b}} answers two picks with one file each.
    QList<QStringList> answers;
    QList<FileDialogRequest> asked;
    QCoro::Task<QStringList> choose(QObject *, FileDialogRequest request) override
    {
        // Recorded before the answer is looked up, so an empty asked list shows that no dialog was
        // opened.
        asked.append(request);
        // When the script has run out, the pick returns an empty list, as if nothing had been
        // chosen. Calling takeFirst on an empty list is not allowed, hence the test before it.
        co_return answers.isEmpty() ? QStringList() : answers.takeFirst();
    }
};

// Written through file() with its own size, so the bytes reach the disk unpadded and uncut.
const QByteArray kPng = QByteArray::fromBase64(
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==");
} // namespace

// The platform, the QML harness and the temporary directory last for the whole run, while the
// storage routes and the file dialog are made anew before each test. A test builds one sheet,
// scripts the dialog's answers, calls the sheet's model and then reads what reached the platform.
class TestUploadDropups : public QObject {
    Q_OBJECT
    std::unique_ptr<QmlHarness> m_qml;
    FakePlatform m_platform;
    std::unique_ptr<StorageRoutes> m_storage;
    std::shared_ptr<ScriptedFileDialog> m_dialog;
    QTemporaryDir m_dir;
    // Some tests delete the sheet themselves to see what outlives it. The QPointer then turns
    // null, and the delete in cleanup does nothing.
    QPointer<QQuickItem> m_root;

    // Writes a file of exactly size bytes and returns its full path. The head is padded with 'x':
    // size 3000 with the 9 bytes of "%PDF-1.4\n" adds 2991. The directory is shared by the run and
    // opening with WriteOnly empties an existing file, so a name may be used again.
    QString file(const QString &name, qint64 size, const QByteArray &head = "RIFF\0\0\0\0WAVEfmt ")
    {
        QFile f(m_dir.filePath(name));
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write");
        QByteArray bytes = head;
        // A head longer than size adds no padding, and left(size) below cuts it to length.
        bytes.append(QByteArray(qMax<qint64>(0, size - head.size()), 'x'));
        f.write(bytes.left(size));
        // The QFile is closed, and so flushed, as the function returns. Callers can therefore read
        // the whole file straight away.
        return f.fileName();
    }

    // Builds a sheet of the given QML type in a window of the given size, which WindowMetrics is
    // told first so that both agree. props is pasted into the element as QML source and must be
    // valid there. cleanup deletes just the item m_root holds, so a test should build one sheet.
    QQuickItem *sheet(const QByteArray &type, const QByteArray &props = {}, QSize size = QSize(1280, 800))
    {
        WindowMetrics::instance().setWindowSize(QSizeF(size));
        m_root = m_qml->createInWindow("import QtQuick\nimport Ondrix.Components\n" + type + " {\n anchors.fill: parent\n" + props + "\n}\n",
                                       size);
        return m_root;
    }
    // Gives null when the sheet's model property holds no M, which is why callers verify the
    // result. The root itself must not be null.
    template<typename M>
    M *modelOf(QQuickItem *root) { return qobject_cast<M *>(root->property("model").value<QObject *>()); }

private Q_SLOTS:
    void initTestCase()
    {
        // A failed check here ends initTestCase, and Qt Test then runs none of the test functions.
        // They can therefore count on a started platform, a usable directory and a harness.
        QVERIFY(startPlatform(m_platform));
        QVERIFY(m_dir.isValid());
        m_qml = std::make_unique<QmlHarness>();
        AppRouter::setCurrent(createRouter(this));
        UploadProgressListModel::setNotifyIntervalMs(5);
        UploadDropupViews::install();
    }
    void cleanupTestCase() { m_qml.reset(); }
    // Runs before each test function and before each row of the data-driven ones, so options set
    // and uploads counted in one row do not reach the next.
    void init()
    {
        // The session is reset before the tokens are stored, so that a test starts with this valid
        // pair. A test that needs an expired token stores its own over it.
        resetSession(m_platform);
        storeTokens(validJwt("access"), validJwt("refresh"));
        m_storage = std::make_unique<StorageRoutes>(m_platform);
        // The same object is kept here and given to UploadData, so a test can script answers and
        // read requests on the very dialog the sheets ask.
        m_dialog = std::make_shared<ScriptedFileDialog>();
        UploadData::setFileDialog(m_dialog);
        m_qml->clearMessages();
        // Well above the 10000 ms the longest waits below allow, so a part held on purpose does
        // not run into its timeout while a test is waiting for it.
        PresignedUpload::setPartTimeoutMs(60'000);
    }
    // Runs after failed tests too. The sheet goes first, then replies still held are let go, and
    // the QML messages are checked last so that warnings raised while tearing down count as well.
    void cleanup()
    {
        delete m_root.data();
        m_platform.releaseHeld();
        CHECK_NO_MESSAGES(*m_qml);
    }

    // Six sheets in two widths make twelve rows, such as "SongsUploadDropupWidget mobile". gated
    // says whether the sheet opens behind the disclaimer: the cover and proof of rights sheets do
    // not.
    void everySheetInBothLayouts_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<bool>("gated");
        QTest::addColumn<QSize>("size");
        const QList<QPair<QByteArray, bool>> sheets{{"SongsUploadDropupWidget", true},
                                                    {"SongAndAlbumCoverUploadDropupWidget", false},
                                                    {"ContentProofOfRightsUploadDropupWidget", false},
                                                    {"GalleryPhotosUploadDropupWidget", true},
                                                    {"GalleryVideosUploadDropupWidget", true},
                                                    {"GalleryYouTubeVideosUploadDropupWidget", true}};
        for (const auto &[type, gated] : sheets) {
            QTest::newRow(type + " desktop") << type << gated << QSize(1280, 800);
            QTest::newRow(type + " mobile") << type << gated << QSize(420, 800);
        }
    }
    void everySheetInBothLayouts()
    {
        QFETCH(QByteArray, type);
        QFETCH(bool, gated);
        QFETCH(QSize, size);
        QQuickItem *root = sheet(type, {}, size);
        QVERIFY(root);
        auto *model = modelOf<UploadSheetModel>(root);
        QVERIFY(model);
        QQuickItem *gate = child<QQuickItem>(root, "uploadDisclaimerGate");
        // A sheet without a gate may lack the item or just keep it hidden. Both count as not
        // gated.
        QCOMPARE(gate != nullptr && gate->isVisible(), gated);
        if (gated) {
            // The tick takes the gate away for good and shows the sheet's own controls.
            QQuickItem *tick = child<QQuickItem>(root, "disclaimerCheckboxTap");
            QVERIFY(tick);
            // Called by name instead of through a mouse click, so the tick's position and size in
            // the two layouts play no part.
            QMetaObject::invokeMethod(tick, "activated");
            QVERIFY(model->isDisclaimerAccepted());
            QTRY_VERIFY(!gate->isVisible());
            // Acceptance goes one way: setting it back to false is ignored, and the next line
            // still finds it accepted.
            model->setDisclaimerAccepted(false);
            QVERIFY(model->isDisclaimerAccepted());
        }
    }

    // The paragraph's two links are reached by keys too: Left and Right pick
    // one (underlined while focused), Enter opens it.
    void theDisclaimerLinksTakeTheKeyboard()
    {
        QQuickItem *root = sheet("SongsUploadDropupWidget");
        QVERIFY(root);
        auto *paragraph = child<QQuickItem>(root, "disclaimerText");
        QVERIFY(paragraph);
        QVERIFY(paragraph->activeFocusOnTab());
        paragraph->forceActiveFocus();
        QTRY_VERIFY(paragraph->hasActiveFocus());
        // Taking focus selects the first link before any arrow key is pressed. The underline is
        // markup inside the text property, so the test reads it there.
        QVERIFY(paragraph->property("text").toString().contains(QLatin1String("<u>artist agreement</u>")));
        QTest::keyClick(paragraph->window(), Qt::Key_Right);
        QCOMPARE(paragraph->property("focusedLink").toString(), QStringLiteral("terms"));
        QVERIFY(paragraph->property("text").toString().contains(QLatin1String("<u>terms.</u>")));
        QVERIFY(!paragraph->property("text").toString().contains(QLatin1String("<u>artist agreement</u>")));
        // Made before the key press so that the toast the press causes is recorded.
        OnboardingTestSupport::ToastRecorder toasts;
        QTest::keyClick(paragraph->window(), Qt::Key_Return);
        // No web views in this program: the address it tried to open is told.
        QTRY_VERIFY(!toasts.toasts().isEmpty());
        QVERIFY2(toasts.last().message.contains(QLatin1String("/terms?mobile=true")), qPrintable(toasts.last().message));
        QTest::keyClick(paragraph->window(), Qt::Key_Left);
        QCOMPARE(paragraph->property("focusedLink").toString(), QStringLiteral("agreement"));
        // Without focus neither link may stay underlined, so the test looks for any <u> at all and
        // not for one link's text.
        paragraph->setFocus(false);
        QTRY_VERIFY(!paragraph->property("text").toString().contains(QLatin1String("<u>")));
    }

    void songRowsRunFinishFailAndCancel()
    {
        // Parts are numbered from 1, so 2 refuses the second part and a stalledPart of 0 holds
        // none. The 200'000 byte file is sent whole, has no second part and is not touched by
        // this.
        m_storage->options().forbiddenPart = 2;
        m_storage->options().stalledPart = 0;
        QQuickItem *root = sheet("SongsUploadDropupWidget", "toAlbum: true\nalbumId: 42");
        auto *model = modelOf<SongsUploadDropupModel>(root);
        QVERIFY(model);
        model->setDisclaimerAccepted(true);
        // A small WAV goes up whole; a large one gets 403 at its second part.
        m_dialog->answers = {{file("take one.wav", 200'000), file("take two.wav", 11 * 1024 * 1024)}};
        (void)model->chooseTracks();
        // Checked without a wait because a QCoro task starts running when it is called and reaches
        // the dialog before it first suspends. The returned task is dropped with (void) and
        // carries on by itself.
        QCOMPARE(m_dialog->asked.first().extensions, SongsUploadDropupModel::songFileExtensions());
        QVERIFY(m_dialog->asked.first().multiple);
        UploadProgressListModel *rows = model->uploadProgressList();
        QTRY_COMPARE(rows->count(), 2);
        // Which of the two rows ends first is not fixed, so either may be the done one and either
        // the failed one. The 10000 ms replace the shorter default wait because 11 MiB has to be
        // sent.
        QTRY_VERIFY_WITH_TIMEOUT(rows->entries().at(0).done || rows->entries().at(1).done, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(rows->entries().at(0).failed || rows->entries().at(1).failed, 10000);
        for (const RecordedRequest &r : m_platform.requests(QStringLiteral("/api/v1/s3/s3-signed-request-for-song-upload")))
            QCOMPARE(r.queryValue("albumid"), QStringLiteral("42"));
        // Rows carry storage names, never the names on disk.
        for (const UploadProgressListModel::Entry &e : rows->entries()) {
            QVERIFY(!e.fileName.contains(QLatin1String("take")));
            QVERIFY(e.fileName.endsWith(QLatin1String(".wav")));
        }
        // The failure is reported to the platform after the row has changed, so this waits for it.
        // The abort is checked without a wait: it must have arrived by the time the report has.
        QTRY_COMPARE(m_storage->failedSongs().size(), 1);
        QCOMPARE(m_storage->abortedUploads().size(), 1);
        QTRY_VERIFY(testsupport::findLastItem(root, QStringLiteral("uploadRow_0")));
        QCOMPARE(m_storage->faults(), QStringList());
        // Each shown row says its own state and fills its bar as far as it got.
        for (const UploadProgressListModel::Entry &e : rows->entries()) {
            QQuickItem *row = testsupport::findLastItem(root, QStringLiteral("uploadRow_%1").arg(e.uploadIndex));
            QVERIFY(row);
            QQuickItem *status = testsupport::findLastItem(row, QStringLiteral("uploadRowStatus"));
            QVERIFY(status);
            // Both rows have ended by now, so a row that is not done must read "Failed". The wait
            // is for the shown text, which may follow the model a little later.
            QTRY_COMPARE(status->property("text").toString(), e.done ? QStringLiteral("Success") : QStringLiteral("Failed"));
            QCOMPARE(row->property("uploadFailed").toBool(), e.failed);
            // A row shows its label when it has one and falls back to the storage name when the
            // label is empty.
            QCOMPARE(row->property("fileName").toString(), e.label.isEmpty() ? e.fileName : e.label);
        }

        // A third, held at its first part, is cancelled from its row's close control.
        m_storage->options().forbiddenPart = 0;
        // Clearing forbiddenPart and stalling part 1 leaves the third upload neither done nor
        // failed, so it is still running when its row is cancelled.
        m_storage->options().stalledPart = 1;
        m_dialog->answers = {{file("take three.wav", 6 * 1024 * 1024)}};
        (void)model->chooseTracks();
        // Waits until the part has really reached the platform. Cancelling earlier could find no
        // started upload, and then there would be nothing to abort.
        QVERIFY(m_platform.waitForHeld(1, 10000));
        QTRY_COMPARE(rows->count(), 3);
        const int third = rows->entries().last().uploadIndex;
        // Indexes count from 0 and rows that have ended keep theirs, so the third upload gets 2.
        // The item name uploadRow_2 below depends on it.
        QCOMPARE(third, 2);
        QVERIFY(rows->entries().last().cancellable());
        QQuickItem *close = nullptr;
        QTRY_VERIFY(testsupport::findLastItem(root, QStringLiteral("uploadRow_2")));
        // Looked up inside the row's own item, because the same control name may occur in other
        // rows as well.
        close = testsupport::findLastItem(testsupport::findLastItem(root, QStringLiteral("uploadRow_2")),
                                          QStringLiteral("uploadRowCancelTap"));
        QVERIFY(close);
        QMetaObject::invokeMethod(close, "activated");
        QTRY_COMPARE(rows->count(), 2);
        // The totals run on from the first half of the test: one from the refused part and one
        // from this cancel make two. A cancelled song is thus reported as failed and its upload
        // aborted, though its row is simply removed.
        QTRY_COMPARE(m_storage->failedSongs().size(), 2);
        QCOMPARE(m_storage->abortedUploads().size(), 2);
        // The earlier rows kept their own states.
        int done = 0, failed = 0;
        for (const UploadProgressListModel::Entry &e : rows->entries()) {
            // A true flag adds 1, so the sums count rows. With the cancelled row gone, one done
            // and one failed remain.
            done += e.done;
            failed += e.failed;
        }
        QCOMPARE(done, 1);
        QCOMPARE(failed, 1);
    }

    // A clip picked as a video is stored and registered as the MP4 the
    // platform takes, whatever the type of the file picked.
    void aQuickTimeClipGoesUpAsMp4()
    {
        const QString add = QStringLiteral("/api/v1/dashboard/profile/add-video-url-to-gallery");
        m_platform.on("POST", add, ScriptedReply::json(QJsonObject{{"success", true}, {"message", "Video added"}}));
        QQuickItem *root = sheet("GalleryVideosUploadDropupWidget");
        auto *model = modelOf<GalleryVideosUploadDropupModel>(root);
        QVERIFY(model);
        model->setDisclaimerAccepted(true);
        // The length is given because the data begins with a zero byte, where a plain C string
        // would end. It is 4 + 8 + 4 + 4 = 20 bytes. The literal is split after \x14 because the f
        // that follows is a hex digit and would be read as part of the escape.
        const QByteArray quickTime("\0\0\0\x14" "ftypqt  \0\0\0\0qt  ", 20);
        const QString clip = file(QStringLiteral("Harbour clip.MOV"), 300'000, quickTime);
        // Checks the premise of the test: by its content the clip is not an MP4, so the .mp4 name
        // found below cannot come from detection.
        QVERIFY(UploadData::contentMimeType(clip) != QLatin1String("video/mp4"));
        m_dialog->answers = {{clip}};
        (void)model->selectVideo();
        // Registering the video is the last step, after the file is stored. Once this request has
        // come in, the stored file can be checked without waiting.
        QTRY_COMPARE(m_platform.requestCount(add), 1);
        QVERIFY(m_dialog->asked.first().extensions.contains(QStringLiteral("mov")));
        QCOMPARE(m_storage->stored().size(), 1);
        const QString name = m_storage->stored().first().name;
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d+\\.mp4$")).match(name).hasMatch(), qPrintable(name));
        QCOMPARE(m_storage->stored().first().bucket, QStringLiteral("gallery-visuals"));
        // chopped(4) drops ".mp4", so a clip stored as 1700000000000000.mp4 is registered with the
        // title 1700000000000000.
        QCOMPARE(m_platform.lastRequest(add).field("video_title"), name.chopped(4));
        QCOMPARE(m_storage->faults(), QStringList());
    }

    void documentsAreRecordedAfterTheSheetClosesAndSavedInTurn()
    {
        // The first save is held: a later change waits for it, then sends the newest list.
        QList<RecordedRequest> saves;
        m_platform.on("POST", QStringLiteral("/api/v1/song/song-proof-of-rights"), [&saves](const RecordedRequest &r) {
            saves.append(r);
            ScriptedReply reply = ScriptedReply::json(QJsonObject{{"success", true}, {"message", "Saved"}});
            // The request has been appended already, so size 1 means the first save. Later saves
            // are answered at once.
            if (saves.size() == 1)
                reply.held();
            return reply;
        });
        // Goes into a single-quoted QML string below, so the JSON may hold double quotes but no
        // single ones.
        const QString saved = QStringLiteral("[{\"documentName\":\"Old\",\"fileUrl\":\"u\",\"s3ObjectName\":\"o\"}]");
        QQuickItem *root = sheet("ContentProofOfRightsUploadDropupWidget",
                                 "song: ({ entity: { id: 7, supporting_documents: '" + saved.toUtf8() + "' } })");
        auto *model = modelOf<ContentProofOfRightsUploadDropupModel>(root);
        QVERIFY(model);
        QCOMPARE(model->uploadedDocumentNames(), QStringList{"Old"});

        // No name: nothing is picked.
        (void)model->selectPdf();
        QVERIFY(m_dialog->asked.isEmpty());

        model->setDocumentName(QStringLiteral("  Contract  "));
        m_dialog->answers = {{file("contract.pdf", 3000, "%PDF-1.4\n")}};
        (void)model->selectPdf();
        // Storage answers freely at this point, so the one held request is the save that follows
        // the upload.
        QVERIFY(m_platform.waitForHeld(1, 10000));
        QCOMPARE(saves.size(), 1);
        const QJsonArray first = QJsonDocument::fromJson(saves.first().field("proofOfRightsDocuments").toUtf8()).array();
        // A save carries the whole list and not just the change: the old document plus the new one
        // make two. The name is sent trimmed, "Contract" without its spaces.
        QCOMPARE(first.size(), 2);
        QCOMPARE(first.at(1).toObject().value("documentName").toString(), QStringLiteral("Contract"));
        QCOMPARE(saves.first().field("songId"), QStringLiteral("7"));
        // The model lists the document while its save is still unanswered, so the list does not
        // wait for the platform.
        QCOMPARE(model->uploadedDocumentNames(), (QStringList{"Old", "Contract"}));

        // The close icon asks first; "Not now" keeps the document.
        model->askToDeleteDocument(root, 0);
        QPointer<DropupRoute> confirmation = SheetPresenter::instance().top();
        QVERIFY(confirmation);
        QCOMPARE(confirmation->view(), ConfirmationDropupModel::view());
        QCOMPARE(confirmation->properties().value("title").toString(), QStringLiteral("Delete document?"));
        QCOMPARE(confirmation->properties().value("confirmButtonText").toString(), QStringLiteral("Delete document"));
        confirmation->dismiss();
        // The route may be destroyed once it closes, which turns the QPointer null. Either state
        // counts as closed.
        QTRY_VERIFY(!confirmation || !confirmation->isOpen());
        QCOMPARE(model->uploadedDocumentNames(), (QStringList{"Old", "Contract"}));
        QCOMPARE(saves.size(), 1);

        // A change while the first save is out waits for it.
        (void)model->deleteDocument(0);
        // Index 0 is "Old". The delete sends nothing yet because the first save is still
        // unanswered.
        QCOMPARE(saves.size(), 1);
        m_platform.releaseHeld();
        // Releasing the first reply lets the waiting change go out. It sends the list as it stands
        // now, just "Contract", so the older list of two does not overwrite it.
        QTRY_COMPARE(saves.size(), 2);
        const QJsonArray second = QJsonDocument::fromJson(saves.last().field("proofOfRightsDocuments").toUtf8()).array();
        QCOMPARE(second.size(), 1);
        QCOMPARE(second.at(0).toObject().value("documentName").toString(), QStringLiteral("Contract"));
        QCOMPARE(model->uploadedDocumentNames(), QStringList{"Contract"});
        // The sheet lists the names it holds.
        QTRY_VERIFY(testsupport::findItem(root, "deleteDocument_0") && !testsupport::findItem(root, "deleteDocument_1"));

        // An upload that ends after the sheet closed is still recorded and saved.
        m_storage->options().stalledPart = 0;
        model->setDocumentName(QStringLiteral("Licence"));
        // From here the file's own PUT is held, where before it was the save. That leaves the
        // upload in flight when the sheet is deleted.
        m_platform.on("PUT", QStringLiteral("/storage/"), ScriptedReply::text({}, 200).held());
        m_platform.onPrefix("PUT", QStringLiteral("/storage/"), [](const RecordedRequest &) {
            return ScriptedReply::text({}, 200).withHeader("ETag", "\"e\"").held();
        });
        m_dialog->answers = {{file("licence.pdf", 2000, "%PDF-1.4\n")}};
        (void)model->selectPdf();
        QVERIFY(m_platform.waitForHeld(1, 10000));
        // The model may go with its sheet, so nothing below touches it. The rest of the test reads
        // what the platform received.
        delete m_root.data();
        m_platform.releaseHeld();
        QTRY_COMPARE(saves.size(), 3);
        const QJsonArray third = QJsonDocument::fromJson(saves.last().field("proofOfRightsDocuments").toUtf8()).array();
        // The list outlived the sheet: "Contract" from before and "Licence" from the upload that
        // ended afterwards.
        QCOMPARE(third.size(), 2);
        QCOMPARE(third.at(1).toObject().value("documentName").toString(), QStringLiteral("Licence"));
    }

    void aDocumentIsNamedAsThePlatformSignsIt()
    {
        QList<RecordedRequest> saves;
        m_platform.on("POST", QStringLiteral("/api/v1/song/song-proof-of-rights"), [&saves](const RecordedRequest &r) {
            saves.append(r);
            return ScriptedReply::json(QJsonObject{{"success", true}, {"message", "Saved"}});
        });
        OnboardingTestSupport::ToastRecorder toasts;
        QQuickItem *root = sheet("ContentProofOfRightsUploadDropupWidget", "song: ({ entity: { id: 8 } })");
        auto *model = modelOf<ContentProofOfRightsUploadDropupModel>(root);
        QVERIFY(model);
        // An entity without supporting_documents gives an empty list, not an error.
        QVERIFY(model->uploadedDocumentNames().isEmpty());

        // Refused: the field keeps its text, and no row is made.
        m_storage->options().refusePresign = QStringLiteral("Quota reached");
        model->setDocumentName(QStringLiteral("Deed"));
        m_dialog->answers = {{file("deed.pdf", 2000, "%PDF-1.4\n")}};
        (void)model->selectPdf();
        // Searches the whole record and not just the last toast, since others may be shown around
        // it.
        const auto refusalTold = [&toasts] {
            const QList<OnboardingTestSupport::Toast> all = toasts.toasts();
            return std::any_of(all.cbegin(), all.cend(), [](const OnboardingTestSupport::Toast &toast) {
                return toast.title == QStringLiteral("Oops") && toast.message == QStringLiteral("Quota reached");
            });
        };
        QTRY_VERIFY(refusalTold());
        QCOMPARE(model->documentName(), QStringLiteral("Deed"));
        QCOMPARE(model->uploadProgressList()->count(), 0);

        // The name typed while the platform signs is the one the document gets;
        // any size is sent (the sheet's "Max size" is advice).
        m_storage->options().refusePresign.reset();
        m_storage->options().holdPresign = true;
        m_dialog->answers = {{file("deed-big.pdf", 21'000'000, "%PDF-1.4\n")}};
        (void)model->selectPdf();
        QVERIFY(m_platform.waitForHeld(1, 10000));
        // Typed over "Deed" while the signing reply is held. The name is therefore read after the
        // reply and not when the file is picked, and it is trimmed on the way.
        model->setDocumentName(QStringLiteral("  Deed, signed  "));
        // Switched off before the release, so that a later signing request would not be held
        // again.
        m_storage->options().holdPresign = false;
        m_platform.releaseHeld();
        // The field is emptied once the name has been taken. After the refusal above it kept its
        // text, so the user could try again.
        QTRY_COMPARE(model->documentName(), QString());
        QTRY_COMPARE(saves.size(), 1);
        const QJsonArray saved = QJsonDocument::fromJson(saves.first().field("proofOfRightsDocuments").toUtf8()).array();
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.at(0).toObject().value("documentName").toString(), QStringLiteral("Deed, signed"));
        QVERIFY(!saved.at(0).toObject().value("s3ObjectName").toString().isEmpty());
        QCOMPARE(model->uploadedDocumentNames(), QStringList{"Deed, signed"});
        UploadProgressListModel *rows = model->uploadProgressList();
        // One row for two attempts, because the refused one made none.
        QCOMPARE(rows->count(), 1);
        const QString storageName = rows->data(rows->index(0), UploadProgressListModel::FileNameRole).toString();
        // The label puts the typed name first and the storage name in brackets after it, which
        // tells two documents of the same name apart.
        QCOMPARE(rows->data(rows->index(0), UploadProgressListModel::LabelRole).toString(),
                 QStringLiteral("Deed, signed (") + storageName + QLatin1Char(')'));
        QCOMPARE(m_storage->faults(), QStringList());
    }

    // A new cover video's row takes the place of the last one's; an image
    // that lands after the sheet closed still refreshes the opener.
    void coverRowsAndTheOpenerAfterTheSheetCloses()
    {
        const QString video = QStringLiteral("/api/v1/dashboard/music/album-cover-video");
        const QString image = QStringLiteral("/api/v1/dashboard/music/album-cover-image");
        m_platform.on("POST", video, ScriptedReply::json(QJsonObject{{"success", true}, {"message", "Cover video added"}}));
        m_platform.on("POST", image,
                      ScriptedReply::json(QJsonObject{{"success", true}, {"message", "Cover image uploaded"}}).held());
        QQuickItem *root = sheet("SongAndAlbumCoverUploadDropupWidget", "isAlbum: true\nentityId: 7");
        auto *model = modelOf<SongAndAlbumCoverUploadDropupModel>(root);
        QVERIFY(model);
        int refreshed = 0;
        // The callback counts in a local variable held by reference, so its runs must be over
        // before this function returns. The last wait, for a count of 3, sees to that.
        model->setUploadedCallback(DropupCallback::wrap(
            [&refreshed]() -> QCoro::Task<void> {
                ++refreshed;
                co_return;
            },
            this));

        UploadProgressListModel *rows = model->uploadProgressList();
        // Two picks of one file each, scripted ahead: the first selectVideo takes first.mov and
        // the second takes second.mov.
        m_dialog->answers = {{file("first.mov", 3000)}, {file("second.mov", 3000)}};
        (void)model->selectVideo();
        QTRY_COMPARE(refreshed, 1);
        // The opener may be refreshed before the model stops being busy. The second pick has to
        // start after both, or it would meet a video still under way.
        QTRY_VERIFY(!model->videoBusy());
        QCOMPARE(rows->count(), 1);
        const int first = rows->entries().first().uploadIndex;
        QCOMPARE(rows->entries().first().statusText(), QStringLiteral("Success"));
        (void)model->selectVideo();
        QTRY_COMPARE(refreshed, 2);
        QTRY_VERIFY(!model->videoBusy());
        QCOMPARE(m_platform.requestCount(video), 2);
        QCOMPARE(m_platform.lastRequest(video).field("albumid"), QStringLiteral("7"));
        QCOMPARE(rows->count(), 1);
        // The count stays 1, so the new index is what proves that the row was replaced and that
        // the old one did not simply stay.
        QVERIFY(rows->entries().first().uploadIndex != first);

        m_dialog->answers = {{file("cover.png", kPng.size(), kPng)}};
        (void)model->selectImage();
        QVERIFY(m_platform.waitForHeld(1, 10000));
        QCOMPARE(m_platform.lastRequest(image).field("albumid"), QStringLiteral("7"));
        // The cover has been received but not answered. Its reply now arrives with the sheet gone,
        // and the refresh can only come through the callback set earlier.
        delete m_root.data();
        m_platform.releaseHeld();
        QTRY_COMPARE(refreshed, 3);
        QCOMPARE(m_storage->faults(), QStringList());
    }

    // The cover's row is cancelled while its request still waits for the
    // platform to renew the token: the spinner stops at once and, when the
    // token comes, no cover goes up.
    void aCoverCancelledBeforeItGoesOutStopsAndSendsNothing()
    {
        const QString image = QStringLiteral("/api/v1/dashboard/music/album-cover-image");
        // Reduced to its path because that is what the fake platform matches requests on.
        const QString refresh = QUrl(AuthEndpoints::refreshJWTToken()).path();
        m_platform.on("POST", image, ScriptedReply::json(QJsonObject{{"success", true}, {"message", "Cover image uploaded"}}));
        m_platform.on("POST", refresh, ScriptedReply::json(QJsonObject{{"access", validJwt("renewed")}, {"refresh", validJwt("refresh")}}).held());
        // Replaces the valid access token from init. The cover request now has to wait for a
        // renewal, and that reply is held.
        storeTokens(expiredJwt("access"), validJwt("refresh"));
        QQuickItem *root = sheet("SongAndAlbumCoverUploadDropupWidget", "isAlbum: true\nentityId: 7");
        auto *model = modelOf<SongAndAlbumCoverUploadDropupModel>(root);
        QVERIFY(model);
        m_dialog->answers = {{file("cover.png", kPng.size(), kPng)}};
        (void)model->selectImage();
        QVERIFY(m_platform.waitForHeld(1));
        QVERIFY(model->imageBusy());
        UploadProgressListModel *rows = model->imageRows();
        QCOMPARE(rows->count(), 1);
        // The three facts after the cancel are checked without waiting: the row leaves and the
        // busy flag clears within the call itself, though the renewal is still unanswered.
        rows->cancel(rows->entries().first().uploadIndex);
        QCOMPARE(rows->count(), 0);
        QVERIFY(!model->imageBusy());
        // A second pick waits for the same renewal, which resumes the first
        // one before it: only the second cover goes up.
        m_dialog->answers = {{file("second.png", kPng.size(), kPng)}};
        (void)model->selectImage();
        QTRY_COMPARE(rows->count(), 1);
        m_platform.releaseHeld();
        QTRY_COMPARE(m_platform.requestCount(image), 1);
        QTRY_VERIFY(!model->imageBusy());
        // Counted again after the model has gone idle. Had the cancelled cover gone out late,
        // beside the second one, the count would be 2.
        QCOMPARE(m_platform.requestCount(image), 1);
    }

    void galleryPhotoRefusedInA2xxReplyFailsItsRow()
    {
        m_platform.on("POST", QStringLiteral("/api/v1/dashboard/profile/gallery-photo"),
                      [](const RecordedRequest &r) {
                          // Storage names of a multiple pick end in the position, so a.png arrives
                          // as ..._0.png and succeeds, while b.png ends in _1.png and gets success
                          // false. The row has to follow that field and not the reply's status.
                          const bool ok = r.part(QStringLiteral("photo")).fileName.endsWith("_0.png");
                          return ScriptedReply::json(QJsonObject{{"success", ok}, {"message", ok ? "Uploaded" : "Too many photos"}});
                      });
        QQuickItem *root = sheet("GalleryPhotosUploadDropupWidget");
        auto *model = modelOf<GalleryPhotosUploadDropupModel>(root);
        QVERIFY(model);
        model->setDisclaimerAccepted(true);
        m_dialog->answers = {{file("a.png", kPng.size(), kPng), file("b.png", kPng.size(), kPng)}};
        (void)model->selectPhotos();
        UploadProgressListModel *rows = model->uploadProgressList();
        QTRY_COMPARE(rows->count(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(rows->entries().at(0).done && rows->entries().at(1).failed, 10000);
        QCOMPARE(rows->entries().at(1).statusText(), QStringLiteral("Failed"));
    }

    // A picked photo the system will not hand over is told with its reason,
    // and nothing goes up.
    void aPickedPhotoThatCannotBeReadIsTold()
    {
        OnboardingTestSupport::ToastRecorder toasts;
        QQuickItem *root = sheet("GalleryPhotosUploadDropupWidget");
        auto *model = modelOf<GalleryPhotosUploadDropupModel>(root);
        QVERIFY(model);
        model->setDisclaimerAccepted(true);
        // gone.png must not be written by any test, since the directory is shared. The readable
        // a.png beside it shows that one unreadable file stops the whole pick: no row is made and
        // nothing is stored.
        m_dialog->answers = {{file("a.png", kPng.size(), kPng), m_dir.filePath("gone.png")}};
        (void)model->selectPhotos();
        // Returns the first toast whose title starts with "Error: ", or an empty optional, which
        // reads as false and keeps the wait below going.
        const auto told = [&] {
            for (const OnboardingTestSupport::Toast &toast : toasts.toasts()) {
                if (toast.title.startsWith(QStringLiteral("Error: ")))
                    return std::optional(toast);
            }
            return std::optional<OnboardingTestSupport::Toast>();
        };
        // On failure the message lists the toasts that were seen, as kind|title|message.
        QTRY_VERIFY2(told(), qPrintable([&] {
                         QStringList seen;
                         for (const OnboardingTestSupport::Toast &toast : toasts.toasts())
                             seen << toast.kind + "|" + toast.title + "|" + toast.message;
                         return seen.join(QStringLiteral("; "));
                     }()));
        QCOMPARE(told()->kind, QStringLiteral("info"));
        // "Error: " is 7 characters long, so a longer title means that a reason follows it.
        QVERIFY2(told()->title.size() > 7, qPrintable(told()->title));
        QCOMPARE(model->uploadProgressList()->count(), 0);
        QCOMPARE(m_storage->stored().size(), 0);
    }

    // A picked file of another type is told in the plain snack bar at the
    // window's foot, never a toast; a file picked as a video always passes.
    void aWrongFormatIsToldInThePlainSnackBar_data()
    {
        // The storage name's extension decides, not what the content holds.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mime");
        QTest::addColumn<bool>("asVideo");
        QTest::addColumn<QString>("told"); // "" when the file passes
        QTest::newRow("webp") << "1700000000000000.webp" << "image/webp" << false << "Invalid file format: image/webp";
        // An extension with no known type is told as "null". The file's own type, text/plain, does
        // not appear.
        QTest::newRow("no type") << "1700000000000000.README" << "text/plain" << false << "Invalid file format: null";
        QTest::newRow("jpeg") << "1700000000000000.jpg" << "image/jpeg" << false << "";
        // The extension is matched without regard to case, and the webp type beneath it does not
        // matter. The next row is the reverse: a PNG named .webp is refused as webp.
        QTest::newRow("named jpeg, holding webp") << "1700000000000000.JPG" << "image/webp" << false << "";
        QTest::newRow("named webp, holding png") << "1700000000000000.webp" << "image/png" << false << "Invalid file format: image/webp";
        QTest::newRow("picked as a video") << "1700000000000000.mp4" << "video/quicktime" << true << "";
    }
    void aWrongFormatIsToldInThePlainSnackBar()
    {
        QFETCH(QString, name);
        QFETCH(QString, mime);
        QFETCH(bool, asVideo);
        // An empty text stands for a file that passes, so this one column gives the expected
        // result, the number of snack bars and their wording.
        QFETCH(QString, told);
        OnboardingTestSupport::ToastRecorder toasts;
        // Connected before the check runs, because the snack bar is shown during that call.
        QSignalSpy shown(&BottomSnackBar::instance(), &BottomSnackBar::shown);
        SelectedFile file;
        file.storageName = name;
        file.mimeType = mime;
        file.pickedAsVideo = asVideo;
        QCOMPARE(UploadData::validateFileFormat(file), told.isEmpty());
        QCOMPARE(shown.count(), told.isEmpty() ? 0 : 1);
        if (!told.isEmpty()) {
            QCOMPARE(shown.first().first().toString(), told);
            QCOMPARE(BottomSnackBar::instance().text(), told);
        }
        // Gives a toast still waiting in the event queue the chance to appear before the count is
        // taken.
        QCoreApplication::processEvents();
        QCOMPARE(toasts.count(), 0);
    }

    // A storage name is the time, the position when asked, and the file's
    // own extension as it stands, whatever its content holds.
    void storageNamesKeepTheOwnExtension_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("position"); // -1: none
        QTest::addColumn<QString>("ending");
        const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452");
        QTest::newRow("single") << "Demo Take.flac" << QByteArray("fLaC") << -1 << ".flac";
        QTest::newRow("second of three, case kept") << "b.WAV" << QByteArray("RIFF") << 1 << "_1.WAV";
        // Without a dot the whole file name is taken as the extension, so README gives a name
        // ending in ".README".
        QTest::newRow("no dot") << "README" << QByteArray("plain words") << -1 << ".README";
        QTest::newRow("named jpg, holding png") << "photo.jpg" << png << 0 << "_0.jpg";
    }
    void storageNamesKeepTheOwnExtension()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, content);
        QFETCH(int, position);
        QFETCH(QString, ending);
        // A directory of its own keeps these fixed names apart from the files the other tests
        // write.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile out(dir.filePath(fileName));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(content);
        // Closing flushes the content, so describe finds it on disk.
        out.close();
        const std::optional<SelectedFile> file =
            UploadData::describe(out.fileName(), position < 0 ? std::nullopt : std::optional<int>(position));
        QVERIFY(file);
        QVERIFY2(file->storageName.endsWith(ending), qPrintable(file->storageName));
        // Removing the ending leaves the time alone: for "_1.WAV" the last 6 characters go, the
        // position among them. What remains must be at least 16 digits, the length of
        // 1700000000000000.
        const QString time = file->storageName.left(file->storageName.size() - ending.size());
        QVERIFY2(time.size() >= 16 && std::all_of(time.begin(), time.end(), [](QChar c) { return c.isDigit(); }),
                 qPrintable(file->storageName));
    }

    void videoLinks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("sent"); // empty: refused before any request
        // Spaces around the link are dropped, and what is sent is the video's id, not the link.
        // The short form and the watch form lead to the same id.
        QTest::newRow("short link with spaces") << "  https://youtu.be/dQw4w9WgXcQ  " << "dQw4w9WgXcQ";
        QTest::newRow("watch link") << "https://www.youtube.com/watch?v=dQw4w9WgXcQ" << "dQw4w9WgXcQ";
        QTest::newRow("watch without v") << "https://www.youtube.com/watch" << "";
        QTest::newRow("no scheme") << "youtu.be/dQw4w9WgXcQ" << "";
        QTest::newRow("empty") << "   " << "";
    }
    void videoLinks()
    {
        QFETCH(QString, link);
        QFETCH(QString, sent);
        m_platform.on("POST", QStringLiteral("/api/v1/dashboard/profile/add-youtube-video-to-gallery"),
                      ScriptedReply::json(QJsonObject{{"success", true}, {"message", "Added"}}));
        QQuickItem *root = sheet("GalleryYouTubeVideosUploadDropupWidget");
        auto *model = modelOf<GalleryYouTubeVideosUploadDropupModel>(root);
        // This is one of the gated sheets, so the disclaimer is accepted before a link is added.
        model->setDisclaimerAccepted(true);
        (void)model->addVideo(root, link);
        const QString path = QStringLiteral("/api/v1/dashboard/profile/add-youtube-video-to-gallery");
        if (sent.isEmpty()) {
            QCOMPARE(m_platform.requestCount(path), 0);
        } else {
            // The request goes out after addVideo has returned, so the comparison is retried until
            // it has come in.
            QTRY_COMPARE(m_platform.lastRequest(path).field("video_id"), sent);
        }
    }
};

// The class is declared in a .cpp file, so the moc output for its Q_OBJECT has to be included
// below, after the class itself.
ONDRIX_TEST_MAIN(TestUploadDropups)
#include "tst_upload_dropups.moc"
