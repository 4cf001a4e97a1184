// Sending a stored draft to the local platform: a refused form leaves the
// stored draft byte for byte as it was and can be sent again the same way,
// a second tap while a submission runs is refused, and success deletes the
// draft with its name and password.

#include "support/test_registry.h"
#include "common/actions/minting/drop_submitter.h"
#include "common/services/drop_draft_store.h"
#include "common/services/object_database_service.h"
#include "support/api_test_support.h"
#include "support/temporary_documents.h"

#include <QDirIterator>
#include <QtTest>

using namespace ApiTestSupport;
using namespace drop_draft;

namespace {

// This keyword doubles as the creator profile in the draft's tier and as the store's profile key,
// so every store and submitter call below must use it.
const QString kProfile = QStringLiteral("nova");
const QString kCreate = QStringLiteral("/api/v1/nft/create-nft-drop");

// Builds a draft that passes the submitter's checks as it stands, so each test meets only the
// failure it stages itself.
std::shared_ptr<Drop> readyDraft()
{
    auto d = std::make_shared<Drop>();
    d->dropDetails = std::make_shared<DropDetails>();
    d->dropDetails->dropName = QStringLiteral("Night Drive");
    d->dropDetails->dropDescription = QStringLiteral("Ten songs");
    d->dropDetails->startDateAndTime = QStringLiteral("01-05-2025 20:30:00");
    d->dropDetails->endDateAndTime = QStringLiteral("02-05-2025 20:30:00");
    d->dropDetails->dropIsPrivate = true;
    d->dropDetails->dropPrivateAccessPassword = QStringLiteral("Sesame-4711");
    auto t = newTier(CreatorProfile{7, QStringLiteral("Nova"), QStringLiteral("nova"), {}});
    t->tierName = QStringLiteral("Gold");
    t->tierColor = QStringLiteral("ffd1b000");
    t->nftName = QStringLiteral("Gold pass");
    t->tokenAmount = 10;
    t->nftSymbol = QStringLiteral("GLD");
    t->description = QStringLiteral("desc");
    t->saleType->priceInPLIM = 5.0;
    t->saleType->minimumBidIncreaseAmount = 1;
    auto perk = std::make_shared<UnlockableContent>();
    perk->visibleTitle = QStringLiteral("Backstage");
    // Both entries name tier 0, the perk's own and the draft's only tier. Building the form drops
    // one of them, so a single "0" is sent. If that removal reached the stored list, a second
    // submission would have no entry left to send, which is what the double entry brings to light.
    perk->selectedUnlockableGatingTierIndices = {0, 0};
    t->unlockableContent.append(perk);
    auto v = std::make_shared<NFTVisual>();
    v->visualUrl = QStringLiteral("https://cdn.test/v.mp4");
    v->fileType = QStringLiteral("video/mp4");
    t->nftVisuals.append(v);
    d->tiers.append(t);
    return d;
}

// Joins the contents of the files under the data folder into one snapshot. Paths are not part of
// it, so two snapshots compare contents alone.
QByteArray storedBytes()
{
    QByteArray all;
    QDirIterator it(HiveStorageService::dataFolder(), QDir::Files, QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext())
        files << it.next();
    // QDirIterator promises no order. Unsorted, the same files could give two different snapshots.
    files.sort();
    for (const QString &path : files) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            all += f.readAll();
    }
    return all;
}

} // namespace

// The fake platform is shared by all tests, while the session and the draft are made anew for
// each. m_box is the name the store gave the draft, and it also leads to the draft's password key.
class TestDropSubmitter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A failed QVERIFY here makes Qt Test skip the test functions, so none of them runs without a
    // platform.
    void initTestCase()
    {
        testsupport::useTemporaryDocumentsFolder();
        QVERIFY(startPlatform(m_platform));
    }

    // Runs before each test. The tokens go in after the session reset, so they are in place when a
    // test submits.
    void init()
    {
        resetSession(m_platform);
        storeTokens(validJwt("access"), validJwt("refresh"));
        m_box = await(DropDraftStore::create(kProfile, readyDraft()));
    }

    // Runs after a failed test as well, where a check may have returned early with a reply still
    // held. It also runs when a successful submission has already deleted the draft.
    void cleanup()
    {
        m_platform.releaseHeld();
        await(DropDraftStore::remove(kProfile, m_box));
    }

    void aRefusedFormChangesNothingStored()
    {
        m_platform.on("POST", kCreate,
                      ScriptedReply::json(QJsonObject{{"success", false},
                                                      {"drop_errors", "Drop name is taken"},
                                                      {"nft_errors", QJsonArray{QJsonObject{{"nft_symbol", "Too long"}}}}}));
        const QByteArray before = storedBytes();
        DropSubmitter submitter;
        const DropSubmitter::Result first = await(submitter.submit(kProfile, m_box));
        QCOMPARE(first.status, DropSubmitter::Status::Failed);
        // The two error fields are joined by a line break, and the list of tier errors appears as
        // compact JSON.
        QCOMPARE(first.outcome.message, QStringLiteral("Drop name is taken\n[{\"nft_symbol\":\"Too long\"}]"));
        QCOMPARE(storedBytes(), before);
        QCOMPARE(await(DropDraftStore::draftNames(kProfile)), QStringList{m_box});

        // What was sent: the password from the keyring, the perk's own
        // tier left out of its conditions, and the same again the second time.
        const RecordedRequest sent = m_platform.lastRequest(kCreate);
        QCOMPARE(sent.field("drop_password"), QStringLiteral("Sesame-4711"));
        QCOMPARE(sent.fieldValues("form-0-unlockable-0-internal_conditionals"), QStringList{"0"});
        await(submitter.submit(kProfile, m_box));
        QCOMPARE(m_platform.requestCount(kCreate), 2);
        QCOMPARE(m_platform.requests(kCreate).at(1).fieldNames(), sent.fieldNames());
        QCOMPARE(m_platform.requests(kCreate).at(1).fieldValues("form-0-unlockable-0-internal_conditionals"),
                 QStringList{"0"});
        QCOMPARE(storedBytes(), before);
    }

    // The platform reads the drop whole and resets the connection: it got one
    // submission, the failure is told, and the stored draft stays as it was.
    void aSubmissionOnAResetConnectionIsSentOnce()
    {
        // The scripted body says success, so the expected failure can only come from the broken
        // connection. The request count of 1 shows that the submission is not repeated on its own,
        // which could create the drop twice.
        m_platform.on("POST", kCreate, ScriptedReply::json(QJsonObject{{"success", true}}).reset());
        const QByteArray before = storedBytes();
        DropSubmitter submitter;
        const DropSubmitter::Result result = await(submitter.submit(kProfile, m_box));
        QCOMPARE(m_platform.requestCount(kCreate), 1);
        QCOMPARE(result.status, DropSubmitter::Status::Failed);
        QVERIFY(!result.outcome.success);
        QCOMPARE(result.outcome.message, QStringLiteral("An error occurred, please try again"));
        QCOMPARE(storedBytes(), before);
        // The busy state must end on the failure path too, or this submitter would refuse the next
        // attempt.
        QVERIFY(!submitter.isBusy());
    }

    void anInvalidDraftIsNotSent()
    {
        const auto stored = await(DropDraftStore::load(kProfile, m_box));
        stored->tiers.first()->nftVisuals.clear();
        // submit() takes only the profile and the draft's name, so the edited draft has to be
        // saved before it can count.
        await(DropDraftStore::save(kProfile, m_box, stored));
        DropSubmitter submitter;
        const DropSubmitter::Result r = await(submitter.submit(kProfile, m_box));
        QCOMPARE(r.status, DropSubmitter::Status::Invalid);
        QCOMPARE(r.problem->title, QStringLiteral("Gold"));
        QCOMPARE(r.problem->message, QStringLiteral("Please add some visuals"));
        // No request at all shows that the checks run before anything is sent.
        QCOMPARE(m_platform.requestCount(kCreate), 0);
        QCOMPARE(await(submitter.submit(kProfile, QStringLiteral("no-such-draft"))).status,
                 DropSubmitter::Status::NoDraft);
    }

    void oneSubmissionAtATimeThenTheDraftGoes()
    {
        m_platform.on("POST", kCreate,
                      ScriptedReply::json(QJsonObject{{"success", true},
                                                      {"drop_slug", "night-drive"},
                                                      {"creator_profile_keyword", "nova"}})
                          .held());
        DropSubmitter submitter;
        QCoro::Task<DropSubmitter::Result> first = submitter.submit(kProfile, m_box);
        // A QCoro task starts at once and runs to its first suspension, so the submitter is busy
        // before the event loop turns.
        QVERIFY(submitter.isBusy());
        // Waiting here makes sure the request is at the platform, so the refusals below happen
        // with a submission truly under way.
        QVERIFY(m_platform.waitForHeld(1));
        QCOMPARE(await(submitter.submit(kProfile, m_box)).status, DropSubmitter::Status::Busy);
        QCOMPARE(await(submitter.check(kProfile, m_box)).status, DropSubmitter::Status::Busy);
        // The reply must be released before the first task is awaited, as nothing else would let
        // that task finish.
        m_platform.releaseHeld();
        const DropSubmitter::Result r = await(std::move(first));
        QCOMPARE(r.status, DropSubmitter::Status::Sent);
        QCOMPARE(r.outcome.dropSlug, QStringLiteral("night-drive"));
        QCOMPARE(r.outcome.creatorProfileKeyword, QStringLiteral("nova"));
        QVERIFY(!submitter.isBusy());
        QCOMPARE(m_platform.requestCount(kCreate), 1);
        QVERIFY(await(DropDraftStore::draftNames(kProfile)).isEmpty());
        QVERIFY(!await(DropDraftStore::load(kProfile, m_box)));
        // nullopt means that no password entry is left, which differs from an entry with empty
        // text.
        QCOMPARE(stored(DropDraftStore::passwordKey(m_box)), std::nullopt);
    }

    // A success that names no drop page is a success: the draft goes, so it
    // is never paid for twice.
    void aSuccessWithoutASlugStillEndsTheDraft()
    {
        m_platform.on("POST", kCreate, ScriptedReply::json(QJsonObject{{"success", true}}));
        DropSubmitter submitter;
        const DropSubmitter::Result r = await(submitter.submit(kProfile, m_box));
        QCOMPARE(r.status, DropSubmitter::Status::Sent);
        // A missing slug reads as empty text and does not turn the status into a failure.
        QVERIFY(r.outcome.dropSlug.isEmpty());
        QCOMPARE(m_platform.requestCount(kCreate), 1);
        QVERIFY(await(DropDraftStore::draftNames(kProfile)).isEmpty());
        QVERIFY(!await(DropDraftStore::load(kProfile, m_box)));
    }

private:
    FakePlatform m_platform;
    QString m_box;
};

ONDRIX_TEST_GUILESS_MAIN(TestDropSubmitter)
#include "tst_drop_submitter.moc"
