// The owner's edit sheets against the local platform: the details sheet's
// checks and the fields it sends for each account type, the location search
// that shows only the answer for the current text, the social links sent as
// the five networks trimmed, an about entry's text sent under its key, the genres and instruments picked only from the
// platform's names, a chip's remove icon taking that chip however soon it is clicked, a report checked then sent as
// picked and typed, and
// every sheet drawn in both layouts without warnings.
#include "common/services/endpoints.h"
#include "common/utils/ordered_json.h"
#include "components/shared/dropups/dropup_actions.h"
#include "ff/window_metrics.h"
#include "components/shared/dropups/name_edit_dropup_model.h"
#include "pages/profile/music_edit_sheet_models.h"
#include "pages/profile/profile_edit_sheet_models.h"
#include "pages/profile/profile_sheet_models.h"
#include "support/api_test_support.h"
#include "support/media_test_support.h"
#include "support/onboarding_test_support.h"
#include "support/qml_harness.h"
#include "support/quick_items.h"
#include "support/test_registry.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlExpression>
#include <QQuickItem>
#include <QtTest>

#include <memory>

using namespace ApiTestSupport;
using OnboardingTestSupport::pathOf;
using OnboardingTestSupport::ToastRecorder;

namespace {

// The owner's profile as the sheets get it. The title becomes the starting name, the location's
// name the starting city, and the account type goes with the saves; it is the one thing that
// varies between tests.
QJsonObject sheetProfile(const QString &accountType)
{
    return {{"title", "Nova Lumen"},
            {"own", true},
            {"entity", QJsonObject{{"type", "profile"},
                                   {"id", 55},
                                   {"keyword", "nova-lumen"},
                                   {"account_type", accountType},
                                   {"location", QJsonObject{{"name", "Lisbon"}}}}}};
}

// The last flag decides whether the type has specializations: with "artist" at least one must be
// ticked, with "fan" none is asked for. A profile type outside this list counts as not chosen.
QJsonArray sheetAccountTypes()
{
    return {QJsonObject{{"value", "artist"}, {"title", "Artist"}, {"proceedToSpecializationSelection", true}},
            QJsonObject{{"value", "fan"}, {"title", "Fan"}, {"proceedToSpecializationSelection", false}}};
}

// The `value` is the name of the form field that is sent, the `title` is what the user ticks.
// Ticking "DJ" therefore sets the field "is_dj".
QJsonArray sheetSpecializations()
{
    return {QJsonObject{{"value", "is_vocalist"}, {"title", "Vocalist"}}, QJsonObject{{"value", "is_dj"}, {"title", "DJ"}}};
}

} // namespace

// The model tests call open() and submit() directly, while the drawn ones make the QML sheet in
// the harness's window and work it through its items. Both kinds share the platform, whose answers
// init() sets anew for each row.
class TestProfileEditSheets : public QObject {
    Q_OBJECT
    FakePlatform m_platform;
    ToastRecorder m_toasts;
    // Made once in initTestCase() and used by all the drawn tests. Its collected messages are
    // emptied in init(), so a warning counts against the row that caused it.
    std::unique_ptr<QmlHarness> m_harness;

    // The answers a sheet finds when it opens, set again for each row because tests replace some
    // of them. Several tests depend on details here: the doubled "Indie", the "Other" link and the
    // single "DJ".
    void serve()
    {
        // Both lists are answered as bare arrays, not as an object with `success`.
        m_platform.on("GET", pathOf(ProfileEndpoints::getAccountTypes()), ScriptedReply::json(sheetAccountTypes()));
        m_platform.on("GET", pathOf(ProfileEndpoints::getSpecializations()), ScriptedReply::json(sheetSpecializations()));
        // The links are stored as JSON text inside the JSON answer, so the sheet has to parse
        // twice. "Other" belongs to none of the five networks and is there to show that it isn't
        // sent back.
        m_platform.on("GET", pathOf(ProfileEndpoints::getProfileAboutDetails()),
                      ScriptedReply::json(QJsonObject{{"success", true},
                                                      {"specializations", QJsonArray{QJsonObject{{"title", "DJ"}}}},
                                                      {"social_media_links",
                                                       "{\"Instagram\":\"https://instagram.example/nova\",\"Other\":\"x\"}"}}));
        m_platform.on("POST", pathOf(ProfileEndpoints::profile()),
                      ScriptedReply::json(QJsonObject{{"success", true}, {"message", "Profile updated"}}));
        m_platform.on("GET", pathOf(SuggestionEndpoints::getAutocomplete()),
                      ScriptedReply::json(QJsonObject{{"success", true}, {"genres", QJsonArray{"Indie", "Folk", "Indie", "Jazz"}},
                                                      {"instruments", QJsonArray{"Cello", "Drums"}}}));
    }

    // A sheet of the profile page, drawn on a desktop window with `profile` as its profileJSON.
    QQuickItem *sheetFor(const QByteArray &type, const QJsonObject &profile)
    {
        // The metrics are told the size before the sheet is made, and the same size goes to the
        // window, so the layout and the real space agree from the first drawing.
        WindowMetrics::instance().setWindowSize(QSizeF(1280, 800));
        const QByteArray json = QJsonDocument(profile).toJson(QJsonDocument::Compact);
        // The profile is written into the QML source in parentheses, so it is read as an object
        // and not as a block. The item belongs to the caller, who deletes it at the end of the
        // test.
        return m_harness->createInWindow("import QtQuick\nimport Ondrix.Pages.Profile\n" + type
                                             + " {\n anchors.fill: parent\n profileJSON: (" + json + ")\n}\n",
                                         QSize(1280, 800));
    }

    // The genres sheet of an artist's profile holding `value`, with `genres` suggested.
    std::unique_ptr<QQuickItem> genresSheet(const QString &value, const QJsonArray &genres)
    {
        // Takes the place of the answer from serve(), so this has to come before the sheet is made
        // and asks for its suggestions.
        m_platform.on("GET", pathOf(SuggestionEndpoints::getAutocomplete()),
                      ScriptedReply::json(QJsonObject{{"success", true}, {"genres", genres}}));
        WindowMetrics::instance().setWindowSize(QSizeF(1280, 800));
        const QByteArray json = QJsonDocument(sheetProfile("artist")).toJson(QJsonDocument::Compact);
        // The value is put between quotes in the QML source as it stands, so it may not contain a
        // quote or a backslash. The unique_ptr deletes the sheet when the test is left, also by a
        // failed check.
        return std::unique_ptr<QQuickItem>(m_harness->createInWindow(
            "import QtQuick\nimport Ondrix.Pages.Profile\nTagsEditDropupWidget {\n anchors.fill: parent\n kind: \"genres\"\n value: \""
                + value.toUtf8() + "\"\n profileJSON: (" + json + ")\n}\n",
            QSize(1280, 800)));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(startPlatform(m_platform));
        m_harness = std::make_unique<QmlHarness>();
    }
    // The session is reset first, then the user signed in and the routes served, so that each row
    // starts with its own answers and no requests counted.
    void init()
    {
        resetSession(m_platform);
        MediaTestSupport::signInAs("101", "nova-lumen");
        serve();
        m_toasts.clear();
        m_harness->clearMessages();
    }

    // An empty `picked` or `untick` means that the user leaves that control alone. An empty
    // `error` means that the save goes out with exactly `fields`.
    void theDetailsSentForEachAccountType_data()
    {
        QTest::addColumn<QString>("profileType");
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("untick");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("fields");
        const QStringList base{"name", "account_type", "city"};
        QTest::newRow("artist keeps its ticks") << "artist" << "" << "" << "" << base + QStringList{"is_vocalist", "is_dj"};
        // The fan type hides the specializations: the ticks are not the profile's.
        // The flags go with every save, the section hidden or not.
        QTest::newRow("artist turned fan") << "artist" << "Fan" << "" << "" << base + QStringList{"is_vocalist", "is_dj"};
        // "label" isn't among the served account types, so the sheet opens with no type chosen and
        // the save is refused.
        QTest::newRow("unknown type") << "label" << "" << "" << "Please select your account type" << QStringList();
        QTest::newRow("artist without a tick") << "artist" << "" << "DJ" << "Please select your specializations" << QStringList();
    }
    void theDetailsSentForEachAccountType()
    {
        QFETCH(QString, profileType);
        QFETCH(QString, picked);
        QFETCH(QString, untick);
        QFETCH(QString, error);
        QFETCH(QStringList, fields);
        ProfileDetailsEditDropupModel sheet;
        sheet.open(sheetProfile(profileType));
        // Ready alone isn't enough: the ticks come from the about details, and a save before they
        // are in would not be the one this test means.
        QTRY_VERIFY(sheet.ready() && sheet.ticked() == QStringList{"DJ"});
        QCOMPARE(sheet.startName(), "Nova Lumen");
        QCOMPARE(sheet.startLocation(), "Lisbon");
        if (!picked.isEmpty())
            sheet.selectAccount(picked);
        if (!untick.isEmpty())
            sheet.setTicked(untick, false);
        // The blanks around both texts are on purpose; "Nova" and "Porto" are expected below.
        const bool sent = QCoro::waitFor(sheet.submit(nullptr, "  Nova  ", " Porto "));
        QCOMPARE(sent, error.isEmpty());
        // A refused save must stop before the platform. No request exists then, so the field
        // checks have to be skipped.
        if (!error.isEmpty()) {
            QCOMPARE(m_platform.requestCount(pathOf(ProfileEndpoints::profile())), 0);
            return;
        }
        const RecordedRequest r = m_platform.lastRequest(pathOf(ProfileEndpoints::profile()));
        QStringList names = r.fieldNames();
        // This field is part of the request but not of the sheet's own data, so it is taken out
        // before the comparison.
        names.removeAll("is_mobile_app");
        // Lists are compared in order, so a missing, an extra and a moved field each fail here.
        QCOMPARE(names, fields);
        QCOMPARE(r.field("name"), "Nova");
        QCOMPARE(r.field("city"), "Porto");
        if (fields.contains("is_dj")) {
            // Each specialization is sent as "t" or "f", unticked ones too. With just "DJ" ticked,
            // is_dj is "t" and is_vocalist "f", also after the type was changed to fan.
            QCOMPARE(r.field("is_dj"), "t");
            QCOMPARE(r.field("is_vocalist"), "f");
        }
    }

    // Two searches overlap: the answer for "Li" is held back while "Lisb" is asked and answered,
    // and then released, so the older answer arrives last.
    void onlyTheAnswerForTheCurrentTextIsShown()
    {
        ProfileDetailsEditDropupModel sheet;
        m_platform.on("GET", pathOf(SuggestionEndpoints::locationSearch()), [](const RecordedRequest &r) {
            const QString value = r.queryValue("value");
            ScriptedReply reply = ScriptedReply::json(
                QJsonObject{{"success", true}, {"locations", QJsonArray{QJsonArray{value + " City"}, QJsonArray{"Elsewhere"}}}});
            // Just the first text is held. The reply for "Lisb" goes out at once and overtakes it.
            reply.holdOpen = value == "Li";
            return reply;
        });
        sheet.searchLocation("Li");
        // The first request must have reached the platform before the second starts, or there
        // would be no late answer to drop.
        QTRY_COMPARE(m_platform.requestCount(pathOf(SuggestionEndpoints::locationSearch())), 1);
        QCoro::waitFor(sheet.search("Lisb"));
        // The same answer also held "Elsewhere", which has nothing of the typed text in it and
        // isn't offered.
        QCOMPARE(sheet.suggestions(), QStringList{"Lisb City"});
        m_platform.releaseHeld();
        // The late answer for "Li" lands and is dropped; clearing asks nothing.
        QTRY_COMPARE(m_platform.requestCount(pathOf(SuggestionEndpoints::locationSearch())), 2);
        // An empty text clears the list without a request: the count is still 2 afterwards.
        QCoro::waitFor(sheet.search(""));
        QVERIFY(sheet.suggestions().isEmpty());
        QCOMPARE(m_platform.requestCount(pathOf(SuggestionEndpoints::locationSearch())), 2);
    }

    void theLinksGoAsTheFiveNetworksTrimmed()
    {
        SocialMediaDetailsEditDropupModel sheet;
        sheet.open(sheetProfile("artist"));
        QTRY_VERIFY(!sheet.loading());
        QCOMPARE(sheet.texts().first(), "https://instagram.example/nova");
        // The texts go by position, in the order of the labels. The third one is blank and ends up
        // as an empty text for X.
        QVERIFY(QCoro::waitFor(sheet.submit(nullptr, {" a ", "", "  ", "yt.example/x", "tt"})));
        const RecordedRequest r = m_platform.lastRequest(pathOf(ProfileEndpoints::profile()));
        QCOMPARE(r.field("account_type"), "artist");
        const QJsonObject links = QJsonDocument::fromJson(r.field("social_media_links").toUtf8()).object();
        // All five keys are sent even when their text is empty, which is how a link can be
        // cleared.
        QCOMPARE(links.keys().size(), 5);
        // The stored links had this key. What is sent is built from the five fields, so it isn't
        // carried over.
        QVERIFY(!links.contains("Other"));
        QCOMPARE(links.value("Instagram").toString(), "a");
        QCOMPARE(links.value("X (formerly Twitter)").toString(), "");
        QCOMPARE(links.value("TikTok").toString(), "tt");
    }

    // What the platform stored fills its field though its key differs from
    // the label in case, so that "Update" keeps it; the text goes out with
    // the five labels in their order.
    void storedKeysFillTheirFieldsWhateverTheirCase_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("the labels") << "{\"Instagram\":\"ig.example/n\",\"TikTok\":\"@n\"}"
                                    << QStringList{"ig.example/n", "", "", "", "@n"};
        QTest::newRow("lower case") << "{\"instagram\":\"ig.example/n\",\"x (formerly twitter)\":\"x.example/n\"}"
                                    << QStringList{"ig.example/n", "", "x.example/n", "", ""};
        // Both keys match the same field when case is ignored. The one spelled exactly like the
        // label wins, although it comes second.
        QTest::newRow("upper case beside the label") << "{\"YOUTUBE\":\"old\",\"YouTube\":\"yt.example/n\"}"
                                                     << QStringList{"", "", "", "yt.example/n", ""};
    }
    void storedKeysFillTheirFieldsWhateverTheirCase()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, texts);
        m_platform.on("GET", pathOf(ProfileEndpoints::getProfileAboutDetails()),
                      ScriptedReply::json(QJsonObject{{"success", true}, {"social_media_links", stored}}));
        SocialMediaDetailsEditDropupModel sheet;
        sheet.open(sheetProfile("artist"));
        QTRY_VERIFY(!sheet.loading());
        QCOMPARE(sheet.texts(), texts);
        // Saves what the sheet shows without a change, as a user would who presses the button at
        // once. What was stored has to survive that.
        QVERIFY(QCoro::waitFor(sheet.submit(nullptr, sheet.texts())));
        const RecordedRequest r = m_platform.lastRequest(pathOf(ProfileEndpoints::profile()));
        // Read with the order kept. QJsonObject sorts its keys, so with it the order of the labels
        // could not be checked.
        const std::optional<OrderedJson::Members> sent = OrderedJson::objectMembers(r.field("social_media_links").toUtf8());
        QVERIFY(sent);
        QStringList keys;
        for (const auto &[key, value] : *sent) {
            keys.append(key);
            // The key was appended just before, so the size less one is the position of this
            // network among the fields.
            QCOMPARE(value.toString(), texts.at(keys.size() - 1));
        }
        QCOMPARE(keys, SocialMediaDetailsEditDropupModel::labels());
    }

    // The opener's callback runs once the platform has saved (and before the
    // sheet's toast and close); a refused save runs it not at all.
    void theSavedCallbackRunsBeforeTheToast_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("saved") << true;
        QTest::newRow("refused") << false;
    }
    // Three different sheets get the same callback, one after another, so that one run shows that
    // each of them calls it after a save and leaves it after a refusal.
    void theSavedCallbackRunsBeforeTheToast()
    {
        QFETCH(bool, accepted);
        m_platform.on("POST", pathOf(ProfileEndpoints::profile()),
                      ScriptedReply::json(QJsonObject{{"success", accepted}, {"message", accepted ? "Profile updated" : "No"}}));
        QObject owner;
        int runs = 0;
        int savedBefore = 0;
        const QVariant callback = DropupCallback::wrap(
            [&]() -> QCoro::Task<void> {
                ++runs;
                // Notes how many saves the platform had received when the callback ran. After the
                // third sheet it must be 3; a callback that ran before its own save would have
                // seen 2.
                savedBefore = m_platform.requestCount(pathOf(ProfileEndpoints::profile()));
                co_return;
            },
            &owner);
        SocialMediaDetailsEditDropupModel links;
        links.open(sheetProfile("artist"), callback);
        QTRY_VERIFY(!links.loading());
        QCOMPARE(QCoro::waitFor(links.submit(nullptr, {"a", "", "", "", ""})), accepted);
        ProfileDetailsEditDropupModel details;
        details.open(sheetProfile("artist"), callback);
        QTRY_VERIFY(details.ready());
        QCOMPARE(QCoro::waitFor(details.submit(nullptr, "Nova", "Porto")), accepted);
        TagsEditDropupModel genres;
        genres.open("genres", "Jazz", sheetProfile("artist"), callback);
        // Nothing is waited for after open() here: the value "Jazz" is already a chip, so the save
        // doesn't need the suggestions.
        QCOMPARE(QCoro::waitFor(genres.submit(nullptr)), accepted);
        // One run for each of the three sheets when the save is accepted, none when it is refused.
        QCOMPARE(runs, accepted ? 3 : 0);
        if (accepted)
            QCOMPARE(savedBefore, 3);
    }

    void unreadableLinksLeaveTheFieldsEmpty()
    {
        m_platform.on("GET", pathOf(ProfileEndpoints::getProfileAboutDetails()),
                      ScriptedReply::json(QJsonObject{{"success", true}, {"social_media_links", "{not json"}}));
        SocialMediaDetailsEditDropupModel sheet;
        sheet.open(sheetProfile("artist"));
        QTRY_VERIFY(!sheet.loading());
        // Text that can't be parsed counts as no links: five fields, all empty, and the sheet
        // still finishes loading.
        QCOMPARE(sheet.texts(), QStringList(5, QString()));
    }

    // The separator is a comma followed by a blank. A comma alone is part of the name, so
    // "Indie,Folk" stays one chip, and an empty value gives no chip and not one empty chip.
    void aValueSplitsIntoChips_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("chips");
        QTest::newRow("empty") << "" << QStringList();
        QTest::newRow("comma and blank") << "Indie, Folk" << QStringList{"Indie", "Folk"};
        QTest::newRow("comma alone") << "Indie,Folk" << QStringList{"Indie,Folk"};
    }
    void aValueSplitsIntoChips()
    {
        QFETCH(QString, value);
        // QTEST compares with the column of that name in the current row, so no QFETCH is needed
        // for it.
        QTEST(TagsEditDropupModel::splitValue(value), "chips");
    }

    void onlySuggestedNamesArePickedAndSaved_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("field");
        // The kind and the form field differ for genres, "genres" against "genre", and are the
        // same for instruments.
        QTest::newRow("genres") << "genres" << "genre";
        QTest::newRow("instruments") << "instruments" << "instruments";
    }
    void onlySuggestedNamesArePickedAndSaved()
    {
        QFETCH(QString, kind);
        QFETCH(QString, field);
        TagsEditDropupModel sheet;
        sheet.open(kind, "", sheetProfile("artist"));
        // add() accepts only names from the suggestions, so a pick before they have arrived would
        // be refused.
        QTRY_VERIFY(!sheet.suggestions().isEmpty());
        const QString first = sheet.suggestions().first();
        QVERIFY(sheet.add(first));
        // A name that is already a chip is refused and not added twice, which is why the field
        // below holds it once.
        QVERIFY(!sheet.add(first));
        QVERIFY(!sheet.add("Typed by hand"));
        // The platform sent "Indie" twice and the list shows it once, in the place where it came
        // first. Picking it doesn't take it out of the suggestions.
        if (kind == "genres")
            QCOMPARE(sheet.suggestions(), (QStringList{"Indie", "Folk", "Jazz"}));
        QVERIFY(QCoro::waitFor(sheet.submit(nullptr)));
        const RecordedRequest r = m_platform.lastRequest(pathOf(ProfileEndpoints::profile()));
        QCOMPARE(r.field(field), first);
        QCOMPARE(r.field("account_type"), "artist");
        // The profile's own account type goes with the value, whichever it is;
        // names read back are saved as they stand, repeats and blanks kept.
        TagsEditDropupModel other;
        // Split at comma and blank this gives "Indie,Folk", "Indie" and " Jazz" with a blank in
        // front. Joining the three with the same separator gives the stored text back letter for
        // letter.
        other.open(kind, "Indie,Folk, Indie,  Jazz", sheetProfile("fan"));
        QVERIFY(QCoro::waitFor(other.submit(nullptr)));
        // One save from each of the two sheets, so the request read next is the second sheet's.
        QCOMPARE(m_platform.requestCount(pathOf(ProfileEndpoints::profile())), 2);
        const RecordedRequest again = m_platform.lastRequest(pathOf(ProfileEndpoints::profile()));
        QCOMPARE(again.field(field), "Indie,Folk, Indie,  Jazz");
        QCOMPARE(again.field("account_type"), "fan");
    }

    // A click on a chip's remove icon takes that chip, also when it comes
    // right after the chips changed, before the sheet is drawn again (a
    // loaded machine delivers input that way): a wider chip made after it
    // must not lie over it at the row's start.
    void aChipsRemoveIconTakesThatChip_data()
    {
        // `clicks` holds positions as they are at the moment of each click, not in the starting
        // row. {0, 0} on "Pop, Jazz, Progressive Rock" takes "Pop" and then "Jazz", which has
        // moved to the front.
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("the first after a pick") << "Pop" << "Progressive Rock" << QList<int>{0} << QStringList{"Progressive Rock"};
        QTest::newRow("the first, twice") << "Pop, Jazz, Progressive Rock" << "" << QList<int>{0, 0}
                                          << QStringList{"Progressive Rock"};
        // Position 1 takes "Pop". "Jazz" stays at 0 and is taken by the second click.
        QTest::newRow("the middle, then the first") << "Jazz, Pop, Progressive Rock" << "" << QList<int>{1, 0}
                                                    << QStringList{"Progressive Rock"};
        QTest::newRow("the picked one") << "Pop" << "Progressive Rock" << QList<int>{1} << QStringList{"Pop"};
    }
    void aChipsRemoveIconTakesThatChip()
    {
        QFETCH(QString, value);
        QFETCH(QString, picked);
        QFETCH(QList<int>, clicks);
        std::unique_ptr<QQuickItem> root = genresSheet(value, {"Pop", "Jazz", "Progressive Rock"});
        QVERIFY(root);
        auto *model = qobject_cast<TagsEditDropupModel *>(root->property("model").value<QObject *>());
        QVERIFY(model);
        // The pick below needs the suggestions, since names outside them are refused.
        QTRY_COMPARE(model->suggestions().size(), 3);
        // Looks the chip up by its number on each call, because chips are made and moved as the
        // selection changes and a kept pointer could be out of date.
        const auto chip = [&](int i) { return testsupport::findItem(root.get(), QStringLiteral("tagsEditChip_%1").arg(i)); };
        // The chips as the user first sees them: laid out in their row.
        const int last = int(TagsEditDropupModel::splitValue(value).size()) - 1;
        // The first chip sits at the row's start, so x can't tell whether it has been laid out;
        // with more than one chip, the last having moved away from 0 shows that the row has been
        // arranged.
        QTRY_VERIFY(chip(last) && (last == 0 || chip(last)->x() > 0));
        if (!picked.isEmpty())
            QVERIFY(model->add(picked));
        // No event runs between the change and the clicks: each lands where the item is now.
        for (int index : clicks) {
            // Found anew for each click, since the click before it shifted the positions. A
            // missing chip gives null and fails here, not inside findItem().
            QQuickItem *icon = chip(index) ? testsupport::findItem(chip(index), QStringLiteral("removeIcon")) : nullptr;
            QVERIFY(icon);
            // A real click at a point of the window, so whichever item lies on top there receives
            // it. Calling the chip's remove action directly would not notice a chip lying over
            // another.
            QTest::mouseClick(m_harness->window(), Qt::LeftButton, {}, testsupport::centreOf(icon));
        }
        QTEST(model->selection(), "left");
        CHECK_NO_MESSAGES(*m_harness);
    }

    // A chip removed by the keyboard leaves the focus on the chip now in its
    // place, then on the last, and on the search once none is left.
    void aChipRemovedByKeysHandsOnTheFocus()
    {
        std::unique_ptr<QQuickItem> root = genresSheet(QStringLiteral("Pop, Jazz, Rock"), {"Pop", "Jazz", "Rock"});
        QVERIFY(root);
        auto *model = qobject_cast<TagsEditDropupModel *>(root->property("model").value<QObject *>());
        QVERIFY(model);
        // Gives null while the chip or its remove control doesn't exist yet, so the waits below
        // can poll it while the row is being rebuilt.
        const auto removeTapOf = [&](int i) {
            QQuickItem *chip = testsupport::findItem(root.get(), QStringLiteral("tagsEditChip_%1").arg(i));
            return chip ? testsupport::findItem(chip, QStringLiteral("removeTap")) : nullptr;
        };
        QTRY_VERIFY(removeTapOf(1));
        // Focus is given with the reason of a Tab press, as when the user arrives by keyboard.
        removeTapOf(1)->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_harness->window(), Qt::Key_Return);
        QCOMPARE(model->selection(), (QStringList{"Pop", "Rock"}));
        // Removing "Jazz" at position 1 moves "Rock" there, and the focus has to be on it. The
        // position stays the same but the chip is another one.
        QTRY_VERIFY(removeTapOf(1) && removeTapOf(1)->hasActiveFocus());
        QTest::keyClick(m_harness->window(), Qt::Key_Return);
        QCOMPARE(model->selection(), QStringList{"Pop"});
        // "Rock" was the last chip, so position 1 is empty now and the focus falls back to "Pop"
        // at 0.
        QTRY_VERIFY(removeTapOf(0) && removeTapOf(0)->hasActiveFocus());
        QTest::keyClick(m_harness->window(), Qt::Key_Return);
        QCOMPARE(model->selection(), QStringList{});
        // With no chip left the search field takes the focus, so that a keyboard user isn't left
        // without any.
        QTRY_VERIFY(testsupport::findItem(root.get(), QStringLiteral("tagsEditSearch"))->hasActiveFocus());
        CHECK_NO_MESSAGES(*m_harness);
    }

    // A name picked by keys (typed, Down, Enter) leaves the search; the next
    // Tab reaches the chip, never the sheet's close at its top.
    void aPickByKeysGoesOnInReadingOrder()
    {
        std::unique_ptr<QQuickItem> root = genresSheet(QString(), {"Pop", "Jazz", "Jazz Fusion"});
        QVERIFY(root);
        auto *model = qobject_cast<TagsEditDropupModel *>(root->property("model").value<QObject *>());
        QVERIFY(model);
        QTRY_COMPARE(model->suggestions().size(), 3);
        QQuickItem *search = testsupport::findItem(root.get(), QStringLiteral("tagsEditSearch"));
        search->forceActiveFocus(Qt::TabFocusReason);
        // Typed letter by letter through the window, as the list of matches follows the typing.
        // "jaz" fits both "Jazz" and "Jazz Fusion", whatever the case, and leaves out "Pop".
        for (const char c : QByteArray("jaz"))
            QTest::keyClick(m_harness->window(), c);
        QTest::keyClick(m_harness->window(), Qt::Key_Down);
        QTest::keyClick(m_harness->window(), Qt::Key_Return);
        // Down passes over "Jazz", so Enter picks the second match. Had the key not moved the
        // choice, "Jazz" would be picked.
        QTRY_COMPARE(model->selection(), QStringList{"Jazz Fusion"});
        // The pick empties the search, so the typed "jaz" doesn't stay behind as a name that was
        // never added.
        QCOMPARE(search->property("text").toString(), QString());
        QVERIFY(!search->hasActiveFocus());
        QQuickItem *chip = nullptr;
        // The chip is drawn some time after the selection changed, so the lookup is repeated until
        // it succeeds and its result is kept for the check below. The inner parentheses mark the
        // assignment as meant.
        QTRY_VERIFY((chip = testsupport::findItem(root.get(), QStringLiteral("tagsEditChip_0"))));
        QTest::keyClick(m_harness->window(), Qt::Key_Tab);
        QTRY_VERIFY(m_harness->window()->activeFocusItem());
        // The focus lands on a control inside the chip and not on the chip item itself, hence the
        // test for an ancestor. On failure the name of the item that has the focus is printed.
        QVERIFY2(chip->isAncestorOf(m_harness->window()->activeFocusItem()),
                 qPrintable(m_harness->window()->activeFocusItem()->objectName()));
        CHECK_NO_MESSAGES(*m_harness);
    }

    // A release year is four decimal digits in a sane range.
    void theAlbumYearIsChecked_data()
    {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("error");
        // Worked out from today's date, so the row goes on meaning next year as time passes.
        const QString next = QString::number(QDate::currentDate().year() + 1);
        QTest::newRow("a year with a blank after it") << "2023 " << "2023" << "";
        QTest::newRow("next year") << next << next << "";
        QTest::newRow("empty") << "  " << "" << "Please enter album release year";
        QTest::newRow("letters inside") << "20x3" << "" << "Album release year should be a number";
        QTest::newRow("a fraction") << "2023.5" << "" << "Album release year should be a number";
        // Any whole number is the owner's to give, written as its decimal text.
        QTest::newRow("hexadecimal") << "0x7E7" << "2023" << "";
        QTest::newRow("signed") << "+2023" << "2023" << "";
        QTest::newRow("negative") << "-2023" << "-2023" << "";
        QTest::newRow("zero") << "0" << "0" << "";
        QTest::newRow("five digits") << "20231" << "20231" << "";
        // Read as decimal with the leading zero dropped, not as octal, where a 9 could not stand.
        QTest::newRow("leading zero") << "0999" << "999" << "";
        // Eleven digits of 9 don't fit in an int, so the text is answered like one that is no
        // number and not cut down to some other year.
        QTest::newRow("past any int") << "99999999999" << "" << "Album release year should be a number";
    }
    // Each text is checked twice: once in readYear() for the exact error, then through save() to
    // see that the same verdict decides whether a request goes out. By what readYear() accepts, a
    // year is any whole number that fits an int: "0x7E7" is 7*256 + 14*16 + 7 = 2023.
    void theAlbumYearIsChecked()
    {
        QFETCH(QString, year);
        QFETCH(QString, sent);
        QFETCH(QString, error);
        // The result holds either the year or the text of the error, never both, so a held QString
        // means refusal.
        const std::variant<int, QString> read = AlbumDetailsEditDropupModel::readYear(year);
        QCOMPARE(std::holds_alternative<QString>(read) ? std::get<QString>(read) : QString(), error);
        m_platform.on("POST", pathOf(MusicEndpoints::album()) + "/7", ScriptedReply::json(QJsonObject{{"success", true}, {"message", "Saved"}}));
        const QJsonObject album{{"title", "Seven"}, {"entity", QJsonObject{{"type", "album"}, {"id", 7}}}};
        // The route is a null pointer because no sheet is open here; save() has to manage without
        // one to close.
        const bool ok = QCoro::waitFor(AlbumDetailsEditDropupModel::save(QPointer<DropupRoute>(), album, " Seven ", year, " Notes "));
        QCOMPARE(ok, error.isEmpty());
        // The 7 in the path is the id from the album's `entity`. A refused year must not reach the
        // platform.
        QCOMPARE(m_platform.requestCount(pathOf(MusicEndpoints::album()) + "/7"), ok ? 1 : 0);
        if (ok) {
            const RecordedRequest r = m_platform.lastRequest(pathOf(MusicEndpoints::album()) + "/7");
            // The number that was read is sent, not the typed text: "+2023" goes out as "2023".
            QCOMPARE(r.field("year_released"), sent);
            QCOMPARE(r.field("title"), "Seven");
            QCOMPARE(r.field("description"), "Notes");
        }
    }

    // Only a saved album starts the opener's callback (the music read again);
    // a refusal or a refused input leaves it.
    void aSavedAlbumStartsItsSavedCallback_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("year");
        QTest::addColumn<int>("calls");
        QTest::newRow("saved") << true << "2023" << 1;
        QTest::newRow("refused") << false << "2023" << 0;
        // The platform would accept this one, but the blank year is refused before any request, so
        // there is no save for the callback to follow.
        QTest::newRow("no year") << true << " " << 0;
    }
    void aSavedAlbumStartsItsSavedCallback()
    {
        QFETCH(bool, accepted);
        QFETCH(QString, year);
        QFETCH(int, calls);
        m_platform.on("POST", pathOf(MusicEndpoints::album()) + "/7",
                      ScriptedReply::json(QJsonObject{{"success", accepted}, {"message", accepted ? "Saved" : "No"}},
                                          accepted ? 200 : 400));
        const QJsonObject album{{"title", "Seven"}, {"entity", QJsonObject{{"type", "album"}, {"id", 7}}}};
        QObject owner;
        int called = 0;
        // The callback only counts. It has no wait of its own, so once it is started it has also
        // finished, and the count can be checked as soon as save() is done.
        const QVariant callback = DropupCallback::wrap(
            [&called]() -> QCoro::Task<void> {
                ++called;
                co_return;
            },
            &owner);
        const bool ok = QCoro::waitFor(
            AlbumDetailsEditDropupModel::save(QPointer<DropupRoute>(), album, "Seven", year, "", callback, &owner));
        // In these rows one call is expected exactly when the save succeeds, so the count also
        // serves as the expected result.
        QCOMPARE(ok, calls == 1);
        QCOMPARE(called, calls);
    }

    void aNameIsTrimmedAndNeverEmpty_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("sent");
        QTest::newRow("song") << "song" << pathOf(MusicEndpoints::song()) + "/4" << "  New Song " << true;
        QTest::newRow("playlist") << "playlist" << pathOf(PlaylistEndpoints::playlist()) + "/4" << "Mix " << true;
        // Nothing but blanks is left empty by the trimming, and an empty name is refused without a
        // request.
        QTest::newRow("blank song name") << "song" << pathOf(MusicEndpoints::song()) + "/4" << "   " << false;
    }
    void aNameIsTrimmedAndNeverEmpty()
    {
        QFETCH(QString, kind);
        QFETCH(QString, path);
        QFETCH(QString, name);
        QFETCH(bool, sent);
        m_platform.on("POST", path, ScriptedReply::json(QJsonObject{{"success", true}, {"message", "Saved"}}));
        // The listing's own title is null and only its `entity` has one, which is what tells the
        // two kinds apart in the check below.
        const QJsonObject listing{{"title", QJsonValue::Null}, {"entity", QJsonObject{{"id", 4}, {"title", "Old"}}}};
        // A song falls back to the title inside `entity` when its own is null; a playlist starts
        // with an empty field.
        QCOMPARE(NameEditDropupModel::startName(kind, listing), kind == "song" ? "Old" : "");
        QCOMPARE(QCoro::waitFor(NameEditDropupModel::save(QPointer<DropupRoute>(), kind, listing, name)), sent);
        QCOMPARE(m_platform.requestCount(path), sent ? 1 : 0);
        if (sent)
            QCOMPARE(m_platform.lastRequest(path).field("title"), name.trimmed());
    }

    void anAboutEntryIsSentUnderItsKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("typed");
        // The field's value sent, or "" when the sheet refuses the text.
        QTest::addColumn<QString>("sent");
        // A line break at the end is trimmed as the blanks are, while the blank between the words
        // stays.
        QTest::newRow("bio, trimmed") << "biography" << "  Hello there \n" << "Hello there";
        QTest::newRow("goals") << "goals" << "Tour" << "Tour";
        QTest::newRow("blank") << "biography" << "   " << "";
        // The profile's own keys go through their own sheets.
        QTest::newRow("not an about key") << "genres" << "Jazz" << "";
    }
    // The sheet shows the entry it was handed and its save sends the trimmed
    // text under the entry's key with the profile's account type; what it
    // refuses is not sent.
    void anAboutEntryIsSentUnderItsKey()
    {
        QFETCH(QString, key);
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        QQuickItem *root = sheetFor("AboutSectionEditDropupWidget", sheetProfile("artist"));
        QVERIFY(root);
        // Set after the sheet is made, so the heading and the field have to follow the property
        // and not just its value at the start.
        root->setProperty("entry", QVariant::fromValue(ProfileAboutEntry{"About", key, "Edit Your Bio", "Old text", true}));
        QQuickItem *title = testsupport::findItem(root, "aboutEditTitle");
        QQuickItem *field = testsupport::findItem(root, "aboutEditField");
        QVERIFY(title && field);
        QCOMPARE(title->property("text").toString(), "Edit Your Bio");
        QCOMPARE(field->property("text").toString(), "Old text");
        field->setProperty("text", typed);
        // The save below may add exactly one request to this, or none when the text is refused.
        const int before = m_platform.requestCount(pathOf(ProfileEndpoints::profile()));
        // The view's own call: the entry and the profile go from QML to the model.
        QQmlExpression save(qmlContext(root), root,
                            "model.save(this, entry, profileJSON, textField.text).then(saved => objectName = \"saved:\" + saved)");
        // Comes back at once while the save is still running. The script writes the outcome into
        // the root's objectName when the promise is done, which gives the test something to wait
        // for.
        save.evaluate();
        QVERIFY2(!save.hasError(), qPrintable(save.error().toString()));
        QTRY_VERIFY(root->objectName().startsWith("saved:"));
        // The name carries save()'s own answer, so a refusal is told apart from a save that never
        // ended.
        QCOMPARE(root->objectName(), sent.isEmpty() ? "saved:false" : "saved:true");
        QCOMPARE(m_platform.requestCount(pathOf(ProfileEndpoints::profile())), before + (sent.isEmpty() ? 0 : 1));
        if (!sent.isEmpty()) {
            const RecordedRequest r = m_platform.lastRequest(pathOf(ProfileEndpoints::profile()));
            QCOMPARE(r.field(key), sent);
            QCOMPARE(r.field("account_type"), "artist");
        }
        CHECK_NO_MESSAGES(*m_harness);
        delete root;
    }

    // The report sheet as a user fills it: the reason picked in the kit's
    // drop-down, the details typed, then "Report profile".
    void aReportIsCheckedThenSent_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("details");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("text");
        // The details are filled in, so the missing reason alone is what stops the report.
        QTest::newRow("no reason, with details") << "" << "Stolen songs" << "Please select a reason" << "" << "";
        // Blanks and a line break count as no details. "Other" needs some, whereas "Spam" is sent
        // with an empty text in the next row.
        QTest::newRow("other with blanks") << "Other" << "  \n " << "Please provide additional details about your report" << "" << "";
        QTest::newRow("spam without details") << "Spam" << "" << "" << "spam" << "";
        QTest::newRow("copyright, details trimmed") << "Copyright Violation" << "  My song \n" << "" << "copyright" << "My song";
        QTest::newRow("other with details") << "Other" << "Impersonation" << "" << "other" << "Impersonation";
    }
    void aReportIsCheckedThenSent()
    {
        QFETCH(QString, reason);
        QFETCH(QString, details);
        QFETCH(QString, error);
        QFETCH(QString, type);
        QFETCH(QString, text);
        const QString path = pathOf(ProfileEndpoints::reportProfile());
        m_platform.on("POST", path, ScriptedReply::json(QJsonObject{{"success", true}, {"message", "Report received"}}));
        // The heading takes the name from the title, and the id inside `entity` says whom the
        // report is about.
        QQuickItem *root = sheetFor("ReportProfileDropupWidget",
                                    QJsonObject{{"title", "Harbor"}, {"entity", QJsonObject{{"id", 77}, {"keyword", "harbor"}}}});
        QVERIFY(root);
        QQuickItem *heading = testsupport::findItem(root, "reportTitle");
        QVERIFY(heading);
        QCOMPARE(heading->property("text").toString(), "Report Harbor");
        QQuickItem *box = testsupport::findItem(root, "reportReason");
        QQuickItem *field = testsupport::findItem(root, "reportDetails");
        QVERIFY(box && field);
        QCOMPARE(box->property("options").toStringList(),
                 QStringList({"Copyright Violation", "Inappropriate Content", "Spam", "Other"}));
        // The drop-down keeps its choice in the controller, so setting `value` there is the pick;
        // the list doesn't have to be opened.
        QObject *controller = box->property("controller").value<QObject *>();
        QVERIFY(controller);
        if (!reason.isEmpty())
            controller->setProperty("value", reason);
        field->setProperty("text", details);
        // Runs the button's action and marks the root when it has ended, whether the report was
        // sent or refused, so both kinds of row can wait for the same sign.
        QQmlExpression press(qmlContext(root), root, "reportButton.action().then(() => objectName = \"done\")");
        press.evaluate();
        QVERIFY2(!press.hasError(), qPrintable(press.error().toString()));
        QTRY_COMPARE(root->objectName(), "done");
        QCOMPARE(m_platform.requestCount(path), error.isEmpty() ? 1 : 0);
        if (error.isEmpty()) {
            const RecordedRequest r = m_platform.lastRequest(path);
            QCOMPARE(r.field("reported_profile_id"), "77");
            QCOMPARE(r.field("report_type"), type);
            QCOMPARE(r.field("report_text"), text);
            // Not shown as a sheet here: the success toast is the sheet's own.
            for (const auto &toast : m_toasts.toasts())
                QVERIFY(toast.title != "Error");
        } else {
            QCOMPARE(m_toasts.last().title, "Error");
            QCOMPARE(m_toasts.last().message, error);
            // The sheet keeps what was chosen and typed.
            QCOMPARE(field->property("text").toString(), details);
        }
        CHECK_NO_MESSAGES(*m_harness);
        delete root;
    }

    // The specializations are the kit's checkbox group: ticked from the
    // about details once they are in, and each tap hands the model the
    // group's list as it stands.
    void theSpecializationsTickInTheKitsGroup()
    {
        QQuickItem *root = sheetFor("ProfileDetailsEditDropupWidget", sheetProfile("artist"));
        QVERIFY(root);
        QTRY_VERIFY(testsupport::findItem(root, "detailsEditSpecializationGroup"));
        QQuickItem *group = testsupport::findItem(root, "detailsEditSpecializationGroup");
        // The group is there before it is shown. It becomes visible when the account types have
        // arrived and say that an artist has specializations.
        QTRY_VERIFY(group->isVisible());
        QCOMPARE(group->property("options").toStringList(), QStringList({"Vocalist", "DJ"}));
        // The options are the titles, and so are the ticks: "DJ" from the about details matches by
        // its title, not by "is_dj".
        QTRY_COMPARE(group->property("selectedValues").toStringList(), QStringList{"DJ"});
        auto *model = root->property("model").value<ProfileDetailsEditDropupModel *>();
        QVERIFY(model);
        // toggle() takes the position in the options, so 0 is "Vocalist". It is added behind "DJ",
        // since the ticked list keeps the order of ticking and not that of the options.
        QMetaObject::invokeMethod(group, "toggle", Q_ARG(QVariant, 0));
        QTRY_COMPARE(model->ticked(), QStringList({"DJ", "Vocalist"}));
        // Position 1 is "DJ", which is ticked, so this tap takes it off and leaves "Vocalist" in
        // the model and in the group alike.
        QMetaObject::invokeMethod(group, "toggle", Q_ARG(QVariant, 1));
        QTRY_COMPARE(model->ticked(), QStringList{"Vocalist"});
        QCOMPARE(group->property("selectedValues").toStringList(), QStringList{"Vocalist"});
        CHECK_NO_MESSAGES(*m_harness);
        delete root;
    }

    void everySheetDrawsInBothLayouts_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("ready");
        QTest::addColumn<QSize>("size");
        // Each sheet is paired with the name of an item that shows it has been filled and drawn.
        // Where a sheet repeats items, a late one is chosen: linksEditField_4 is the fifth link
        // and tagsEditChip_1 the second chip.
        const QList<QPair<QByteArray, QByteArray>> sheets{{"ProfileDetailsEditDropupWidget", "detailsEditName"},
                                                          {"SocialMediaDetailsEditDropupWidget", "linksEditField_4"},
                                                          {"TagsEditDropupWidget", "tagsEditChip_1"},
                                                          {"AlbumDetailsEditDropupWidget", "saveAlbumButton"},
                                                          {"NameEditDropupWidget", "saveNameButton"},
                                                          {"ReportProfileDropupWidget", "reportReason"},
                                                          {"GalleryMediaTitleEditDropupWidget", "galleryTitleSheetField"}};
        // Seven sheets in two window sizes give fourteen rows, and a sheet added to the list above
        // gets both layouts without further work.
        for (const auto &[type, ready] : sheets) {
            QTest::newRow(type + " desktop") << type << ready << QSize(1280, 800);
            QTest::newRow(type + " narrow") << type << ready << QSize(420, 800);
        }
    }
    void everySheetDrawsInBothLayouts()
    {
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, ready);
        QFETCH(QSize, size);
        // Has to match the size of the window made below, as the choice between the desktop and
        // the narrow layout is what the two rows of a sheet compare.
        WindowMetrics::instance().setWindowSize(QSizeF(size));
        const QByteArray profile = QJsonDocument(sheetProfile("artist")).toJson(QJsonDocument::Compact);
        // The tags sheet adds its kind and value to the profile. The album, gallery title and name
        // sheets replace this text instead, because they are given an album, an item or a listing
        // and no profile.
        QByteArray props = " profileJSON: (" + profile + ")\n";
        if (type == "TagsEditDropupWidget")
            props += " kind: \"genres\"\n value: \"Indie, Folk\"\n";
        else if (type == "AlbumDetailsEditDropupWidget")
            props = " album: ({ \"title\": \"Seven\", \"entity\": { \"id\": 7, \"year_released\": 2020 } })\n";
        else if (type == "GalleryMediaTitleEditDropupWidget")
            props = " item: ({ \"id\": 3, \"title\": \"Live\" })\n";
        else if (type == "NameEditDropupWidget")
            props = " kind: \"song\"\n listing: ({ \"entity\": { \"id\": 4, \"title\": \"Old\" } })\n";
        QQuickItem *root = m_harness->createInWindow("import QtQuick\nimport Ondrix.Components\nimport Ondrix.Pages.Profile\n" + type
                                                         + " {\n anchors.fill: parent\n" + props + "}\n",
                                                     size);
        QVERIFY(root);
        // Looked up again on each try, because the item may be made only after the platform has
        // answered. Being present isn't enough, it must be visible too.
        QTRY_VERIFY(testsupport::findItem(root, ready.constData()) && testsupport::findItem(root, ready.constData())->isVisible());
        // Checked last, so warnings from the loading and the first layout are included, and
        // printed so that a failing row shows what they were.
        QVERIFY2(m_harness->messages().isEmpty(), qPrintable(m_harness->messages().join('\n')));
        delete root;
    }
};

ONDRIX_TEST_MAIN(TestProfileEditSheets)
#include "tst_profile_edit_sheets.moc"
