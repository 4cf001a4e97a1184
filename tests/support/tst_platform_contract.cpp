// The platform's contract: the table loads whole, and the fake platform
// answers 400 naming the mismatch for an unknown route, another method, a
// field the table does not list, a required field missing, a field in the
// wrong place, an invented header or the token on a request that takes none;
// a reply of another kind or with a field the table does not list, and a
// WebSocket frame no row of its socket allows, are recorded too.

#include "support/test_registry.h"
#include "support/artist_page_routes.h"
#include "support/collectible_market_platform.h"
#include "support/collectible_market_routes.h"
#include "support/discover_routes.h"
#include "support/drop_platform.h"
#include "support/drop_routes.h"
#include "support/fake_platform.h"
#include "support/fake_player_socket.h"
#include "support/fan_mail_platform.h"
#include "support/home_routes.h"
#include "support/library_platform.h"
#include "support/library_routes.h"
#include "support/map_routes.h"
#include "support/media_platform.h"
#include "support/media_routes.h"
#include "support/minting_routes.h"
#include "support/platform_contract.h"
#include "support/player_test_platform.h"
#include "support/resale_routes.h"
#include "support/settings_routes.h"
#include "support/song_management_routes.h"
#include "support/storage_routes.h"

#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QUrlQuery>
#include <QtTest>

#include <memory>

namespace {

// The status stays 0 when no HTTP answer came in, so a request that timed out fails a comparison
// with 200 or 400 instead of passing by chance.
struct Sent {
    int status = 0;
    QByteArray body;
};

// Names and values in turn, as pairs.
QList<QPair<QString, QString>> pairs(const QStringList &flat)
{
    // Walks two steps at a time and stops when no value is left for a name: {"count", "20",
    // "offset"} gives the one pair count=20. An empty list gives no pairs, which send() takes as
    // no query or no form.
    QList<QPair<QString, QString>> out;
    for (qsizetype i = 0; i + 1 < flat.size(); i += 2)
        out.append({flat.at(i), flat.at(i + 1)});
    return out;
}

} // namespace

// The slots share one running platform, so a route scripted in one slot stays for the later ones.
// The mismatches live in PlatformContract's static record, not here, which is why the slots count
// them through recorded() and cleanup() empties them.
class TestPlatformContract : public QObject {
    Q_OBJECT
    static constexpr const char *kAbsent = "<absent>";
    // Declared ahead of the network manager, so it is destroyed after it: the client side goes
    // down while the platform still exists.
    FakePlatform m_platform;
    QNetworkAccessManager m_network;

    // Sends one request and blocks until it is answered or ten seconds have passed. The query goes
    // into the address and the form into a multipart body, so a case can put a field in either
    // place on purpose.
    Sent send(const QByteArray &method, const QString &path, const QList<QPair<QString, QString>> &query,
              const QList<QPair<QString, QString>> &form, const QList<QPair<QByteArray, QByteArray>> &headers = {})
    {
        // The path must come without a query of its own, since setQuery() below replaces whatever
        // query the address already has.
        QUrl url(m_platform.origin() + path);
        QUrlQuery q;
        for (const auto &[name, value] : query)
            q.addQueryItem(name, value);
        url.setQuery(q);
        QNetworkRequest request(url);
        // "None" stands in for the token unless a case says otherwise; an
        // Authorization of kAbsent sends no such header.
        bool authorization = false;
        // Header names are matched without regard to case, as HTTP does, so a case that writes its
        // own Authorization does not get the default one as well.
        for (const auto &[name, value] : headers) {
            if (name.compare("Authorization", Qt::CaseInsensitive) == 0) {
                // Set before the test for kAbsent: the case has then spoken about the header, and
                // the default "None" below stays out even though nothing is sent.
                authorization = true;
                // QByteArray compares its contents with the C string here, not the pointers, so a
                // copy of the marker made by a caller still matches.
                if (value == kAbsent)
                    continue;
            }
            request.setRawHeader(name, value);
        }
        if (!authorization)
            request.setRawHeader("Authorization", "None");
        QNetworkReply *reply = nullptr;
        // An empty form sends no body at all, whatever the method. A multipart body without parts
        // would be a different request from the one the GET cases mean.
        if (!form.isEmpty()) {
            auto *multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
            for (const auto &[name, value] : form) {
                QHttpPart part;
                // The name is put between the quotes as it is, so the field names used by the
                // cases must not hold a quote themselves.
                part.setHeader(QNetworkRequest::ContentDispositionHeader,
                               QStringLiteral("form-data; name=\"%1\"").arg(name));
                part.setBody(value.toUtf8());
                multi->append(part);
            }
            reply = m_network.sendCustomRequest(request, method, multi);
            // The upload reads from the multipart object while the reply is running, so it must
            // live as long as the reply. As the reply's child it is deleted with it, and no one
            // else has to free it.
            multi->setParent(reply);
        } else {
            reply = m_network.sendCustomRequest(request, method);
        }
        // Frees the reply when send() returns, after the status and body have been copied into the
        // result. The spy is declared later and so goes first, while the object it watches still
        // exists.
        std::unique_ptr<QNetworkReply> owned(reply);
        // The spy is connected before the check for a finished reply. Without that check, a reply
        // that was already done would cost the full ten seconds, since its signal would not come
        // again.
        QSignalSpy finished(reply, &QNetworkReply::finished);
        if (!reply->isFinished())
            finished.wait(10000);
        // The body is read for error statuses too: a 400 carries the detail text that
        // requestsAreChecked() looks into.
        return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
    }

private Q_SLOTS:
    // Runs once before the other slots. Some refused cases, such as /logout, have no scripted
    // reply here, yet they expect a 400 with the mismatch in it, so the refusal does not depend on
    // a route being scripted.
    void initTestCase()
    {
        // A failure here makes Qt Test skip the remaining slots, so they do not each wait for a
        // platform that is not listening.
        QVERIFY(m_platform.start());
        // The scripted replies must fit the table themselves. The cases that expect 200 also
        // demand an empty record, and a field the table does not list would land there.
        m_platform.on("GET", "/api/v1/fanmail/chats", ScriptedReply::json(QJsonObject{{"success", true}, {"chats", QJsonArray()}}));
        m_platform.on("POST", "/api/v1/dashboard/pages/join-page", ScriptedReply::json(QJsonObject{{"success", true}}));
        m_platform.on("POST", "/api/v1/auth/login", ScriptedReply::json(QJsonObject{{"success", true}}));
        m_platform.on("GET", "/api/v1/nft/nft-visuals", ScriptedReply::json(QJsonObject{{"success", true}}));
        // This path lies outside the table, so it shows that a page with no row is served without
        // any check of its fields or headers.
        m_platform.on("GET", "/outside/page", ScriptedReply::text("fine"));
    }
    // Qt Test calls this after each slot and after each data row. Without it a mismatch from one
    // row would still be there in the next, and the tests for exactly one record would fail.
    void cleanup() { PlatformContract::clearRecorded(); }

    void theTableLoadsWhole()
    {
        const PlatformContract &contract = PlatformContract::instance();
        // Every address of the catalogue, by each method it is used with.
        QVERIFY2(contract.rows().size() >= 220, qPrintable(QString::number(contract.rows().size())));
        // A lower bound, like the one on the rows: the table may grow freely, but a load that
        // stops partway falls under it.
        QVERIFY(contract.fieldCount() > 150);
        // One path can have a row per method, so GET and POST on the same address are looked up
        // separately.
        QVERIFY(contract.rowFor("GET", "/api/v1/bids"));
        QVERIFY(contract.rowFor("POST", "/api/v1/bids"));
        // The number stands for a variable part of the path, and that part must not be empty:
        // /reviews/17 finds the row, while /reviews/ does not.
        QVERIFY(contract.rowFor("DELETE", "/api/v1/reviews/17"));
        QVERIFY(!contract.rowFor("DELETE", "/api/v1/reviews/"));
        // Here the variable part is followed by a closing slash, so the pattern has to match in
        // the middle of the path as well as at its end.
        QVERIFY(contract.rowFor("DELETE", "/api/v1/settings/two-factor/device/delete/4/"));
        // covers() asks about the path alone, without a method. It also holds for addresses
        // outside /api/v1, while a media file is none of the contract's business.
        QVERIFY(contract.covers("/lead-message"));
        QVERIFY(!contract.covers("/media/song.mp3"));

        // A separate object takes the faulty lines, so the shared table used by the other slots is
        // not touched.
        PlatformContract broken;
        QString error;
        // The line has six columns split by tabs, and "sometimes" in the third is not an accepted
        // word there. The error has to give the line, counted from 1, so that a bad row in a long
        // table can be found.
        QVERIFY(!broken.load("GET\t/api/v1/x\tsometimes\t-\t-\tx\n", &error));
        QVERIFY(error.contains("line 1"));
        // Here the third column is "bearer" and the fault sits in the fourth: "body" after the @
        // is not a place a field can have.
        QVERIFY(!broken.load("GET\t/api/v1/x\tbearer\tcount@body\t-\tx\n", &error));
    }

    // Each row gives a request, the status it must get and a piece of text the refusal must hold.
    // The header column is shorthand that requestsAreChecked() unpacks: empty, a bare name, "no
    // Authorization", or "Name: value".
    void requestsAreChecked_data()
    {
        // The values of a row must follow this order and these types. Qt Test turns a plain string
        // literal into a QString, so the values for QByteArray columns are wrapped explicitly.
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("query");
        QTest::addColumn<QStringList>("form");
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("named");
        // The base case: the three fields this address requires, with the "None" that send() adds.
        // Many of the rows below change one thing about it.
        QTest::newRow("as the table says") << QByteArray("GET") << "/api/v1/fanmail/chats"
                                           << QStringList{"count", "20", "offset", "0", "is_mobile_app", "true"}
                                           << QStringList() << QByteArray() << 200 << "";
        QTest::newRow("unknown route") << QByteArray("GET") << "/api/v1/fanmail/chats-of-old" << QStringList()
                                       << QStringList() << QByteArray() << 400 << "no such route";
        QTest::newRow("another method") << QByteArray("POST") << "/api/v1/fanmail/chats" << QStringList()
                                        << QStringList{"count", "20"} << QByteArray() << 400 << "takes only GET";
        // This request lacks is_mobile_app as well. The test asks whether the refusal contains the
        // text, not whether it equals it, so a second fault in the same detail does no harm.
        QTest::newRow("a field the table does not list")
            << QByteArray("GET") << "/api/v1/fanmail/chats" << QStringList{"count", "20", "offset", "0", "page", "2"}
            << QStringList() << QByteArray() << 400 << "\"page\"";
        QTest::newRow("a required field missing") << QByteArray("GET") << "/api/v1/fanmail/chats"
                                                  << QStringList{"count", "20"} << QStringList() << QByteArray() << 400
                                                  << "required field \"offset\"";
        // The table lists groupid for the form, and the query carries it. The refusal has to say
        // where the field belongs rather than call it unknown.
        QTest::newRow("a field in the wrong place")
            << QByteArray("POST") << "/api/v1/dashboard/pages/join-page" << QStringList{"groupid", "7"}
            << QStringList{"is_mobile_app", "true"} << QByteArray() << 400 << "belongs in the form";
        // A bare header name is sent with a filler value, so the refusal comes from the name.
        QTest::newRow("an invented header")
            << QByteArray("GET") << "/api/v1/nft/nft-visuals" << QStringList{"token_id", "0.0.1"} << QStringList()
            << QByteArray("X-Drop-Access-Password") << 400 << "X-Drop-Access-Password";
        // The bare name Authorization becomes "Bearer abc", a well-formed token, so it is the
        // token's presence on login that is refused and not its form.
        QTest::newRow("the token where none is taken")
            << QByteArray("POST") << "/api/v1/auth/login" << QStringList() << QStringList{"email", "a@b.c"}
            << QByteArray("Authorization") << 400 << "bearer token";
        QTest::newRow("the app's flag missing")
            << QByteArray("GET") << "/api/v1/fanmail/chats" << QStringList{"count", "20", "offset", "0"} << QStringList()
            << QByteArray() << 400 << "required field \"is_mobile_app\"";
        // The flag is not allowed everywhere: on this address it counts as an unlisted field, and
        // the text gives the place it was found in.
        QTest::newRow("the app's flag where it does not go")
            << QByteArray("GET") << "/logout" << QStringList{"refresh_token", "r", "is_mobile_app", "true"}
            << QStringList() << QByteArray() << 400 << "\"is_mobile_app\" (query) is not one";
        // The Authorization header is left out because this address refuses it too, as a later row
        // shows. The flag in the form is then what the refusal is about.
        QTest::newRow("the app's flag on the token refresh")
            << QByteArray("POST") << "/api/v1/auth/token-refresh" << QStringList()
            << QStringList{"refresh", "r", "is_mobile_app", "true"} << QByteArray("no Authorization") << 400
            << "\"is_mobile_app\" (form) is not one";
        // Fields and flag are complete, so the absent header is the one difference from the first
        // row: "None" is accepted here, but silence is not.
        QTest::newRow("no Authorization where the token or None goes")
            << QByteArray("GET") << "/api/v1/fanmail/chats"
            << QStringList{"count", "20", "offset", "0", "is_mobile_app", "true"} << QStringList()
            << QByteArray("no Authorization") << 400 << "without the Authorization header";
        QTest::newRow("an Authorization of neither kind")
            << QByteArray("GET") << "/api/v1/fanmail/chats"
            << QStringList{"count", "20", "offset", "0", "is_mobile_app", "true"} << QStringList()
            << QByteArray("Authorization: Token abc") << 400 << "neither";
        // After unpacking, the value is the word Bearer with no token behind it, which counts
        // neither as a token nor as "None".
        QTest::newRow("a bare Bearer")
            << QByteArray("GET") << "/api/v1/fanmail/chats"
            << QStringList{"count", "20", "offset", "0", "is_mobile_app", "true"} << QStringList()
            << QByteArray("Authorization: Bearer") << 400 << "neither";
        // Login refuses a real token but accepts the "None" that send() adds. Together with the
        // next row this shows three rules: token or "None", "None" but no token, and no header at
        // all.
        QTest::newRow("None where the token is never sent")
            << QByteArray("POST") << "/api/v1/auth/login" << QStringList()
            << QStringList{"email", "a@b.c", "password", "p", "is_mobile_app", "true"} << QByteArray() << 200 << "";
        // Even "None" is refused here, so the rule is about the header being present and not about
        // its value.
        QTest::newRow("an Authorization header where none goes")
            << QByteArray("POST") << "/api/v1/auth/token-refresh" << QStringList() << QStringList{"refresh", "r"}
            << QByteArray() << 400 << "does not carry";
        QTest::newRow("the thumbnail service with an Authorization header")
            << QByteArray("POST") << "/video-thumbnails/make" << QStringList() << QStringList{"s3_url", "u"}
            << QByteArray() << 400 << "does not carry";
        QTest::newRow("a drop's access without its password")
            << QByteArray("GET") << "/api/v1/nft/drop-access-status" << QStringList{"drop_id", "4", "is_mobile_app", "true"}
            << QStringList() << QByteArray() << 400 << "required field \"access_password\"";
        QTest::newRow("a listen end without its listen")
            << QByteArray("POST") << "/api/v1/music/player/record-listen-or-video-play" << QStringList()
            << QStringList{"song_id", "7", "seconds", "30", "is_mobile_app", "true"} << QByteArray() << 400
            << "required field \"listen_id\"";
        // No flag, no fields and a "None" header, yet it passes: none of the contract's rules
        // apply to an address the table does not cover.
        QTest::newRow("outside the platform's addresses") << QByteArray("GET") << "/outside/page" << QStringList()
                                                          << QStringList() << QByteArray() << 200 << "";
    }
    void requestsAreChecked()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QStringList, query);
        QFETCH(QStringList, form);
        QFETCH(QByteArray, header);
        QFETCH(int, status);
        QFETCH(QString, named);
        // The order of these branches matters little except for the last two: a text with a colon
        // must be split before the bare-name branch would take it whole as a header name.
        QList<QPair<QByteArray, QByteArray>> headers;
        if (header == "Authorization")
            headers.append({header, "Bearer abc"});
        else if (header == "no Authorization")
            headers.append({QByteArray("Authorization"), QByteArray(kAbsent)});
        else if (header.contains(':'))
            headers.append({header.left(header.indexOf(':')), header.mid(header.indexOf(':') + 1).trimmed()});
        else if (!header.isEmpty())
            headers.append({header, "secret"});
        // Must come before the request, since the warning is printed while it is handled. Qt Test
        // also fails the row if the warning does not come, so this checks that the refusal is
        // logged.
        if (status == 400)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("The platform refuses a request: .*"));
        const Sent sent = send(method, path, pairs(query), pairs(form), headers);
        QCOMPARE(sent.status, status);
        if (status == 400) {
            // A body that is not a JSON map gives an empty detail here, so the next check fails
            // and does not crash.
            const QString detail = QJsonDocument::fromJson(sent.body).object().value("detail").toString();
            QVERIFY2(detail.contains(named), qPrintable(detail));
            // One refused request makes one record, however many faults it has. The record and the
            // reply must both hold the named text.
            QCOMPARE(PlatformContract::recorded().size(), 1);
            QVERIFY(PlatformContract::recorded().first().contains(named));
            // The platform still logs a refused request, but marks it as not handed to any route.
            QVERIFY(!m_platform.lastRequest(path).routed);
        } else {
            // This covers the reply as well as the request, since a reply off the table is
            // recorded even though the client gets its 200.
            QVERIFY(PlatformContract::recorded().isEmpty());
        }
    }

    void repliesAreChecked()
    {
        const PlatformContract &contract = PlatformContract::instance();
        // Empty maps and lists pass: a reply is judged by what it holds, not by what it leaves
        // out.
        const QJsonObject fine{{"success", true}, {"message", "ok"}, {"chats", QJsonArray()}, {"own_profile", QJsonObject()}};
        QVERIFY(contract.replyMismatches("GET", "/api/v1/fanmail/chats", fine).isEmpty());
        // This reply leaves out success and own_profile too, yet has_more must be the single
        // mismatch. Required fields are a rule for requests, not for replies.
        const QStringList extra = contract.replyMismatches("GET", "/api/v1/fanmail/chats",
                                                           QJsonObject{{"chats", QJsonArray()}, {"has_more", true}});
        QCOMPARE(extra.size(), 1);
        QVERIFY(extra.first().contains("has_more"));
        // Kinds are the table's word on each field.
        QVERIFY(PlatformContract::kindOf({"show_load_more", "bool"}, QJsonValue(true)));
        QVERIFY(!PlatformContract::kindOf({"show_load_more", "bool"}, QJsonValue("yes")));
        // The question mark after a kind lets null through. The next line has the same field
        // without it, and null is refused.
        QVERIFY(PlatformContract::kindOf({"accessToken", "text?"}, QJsonValue(QJsonValue::Null)));
        QVERIFY(!PlatformContract::kindOf({"accessToken", "text"}, QJsonValue(QJsonValue::Null)));
        // An id may be a number or a string, unlike the other kinds tried here.
        QVERIFY(PlatformContract::kindOf({"device_id", "id"}, QJsonValue(4)));
        QVERIFY(PlatformContract::kindOf({"device_id", "id"}, QJsonValue("4")));
        // JSON has one number type, so a whole number has to be told from a fraction by its value:
        // 1.5 is not an int.
        QVERIFY(!PlatformContract::kindOf({"count", "int"}, QJsonValue(1.5)));
    }

    // Each row names the faulty places as dotted paths from the top of the reply. The expected
    // names must be complete, because the test also compares their number with the number of
    // problems.
    void nestedRepliesAndKindsAreChecked_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        // The table's names of the faulty places, none for a fine reply.
        QTest::addColumn<QStringList>("named");
        const QString messages = "/api/v1/fanmail/chat-messages-with-profile";
        const QString chats = "/api/v1/fanmail/chats";
        // The two ids are a number and a string, and the second message leaves out fields the
        // first one has. Both are fine.
        QTest::newRow("listed fields of their kinds")
            << messages
            << QByteArray(R"({"success":true,"show_load_more":false,"messages":[{"id":1,"body":"hi","isYou":true,)"
                          R"("read":false,"message_display_timestamp":"now"},{"id":"2","body":"","isYou":false}]})")
            << QStringList();
        QTest::newRow("a top-level field of another kind")
            << messages << QByteArray(R"({"show_load_more":"yes","messages":[]})") << QStringList{"show_load_more"};
        // Both elements hold the unlisted field, but one problem is expected: a fault is told once
        // per place in the table, not once per element.
        QTest::newRow("a field of each element of a list")
            << messages
            << QByteArray(R"({"messages":[{"id":1,"body":"a","sender":"x"},{"id":2,"body":"b","sender":"y"}]})")
            << QStringList{"messages.sender"};
        // The first element is right and the second holds a number as its body, so the check must
        // go on past the first element of a list.
        QTest::newRow("an element's field of another kind")
            << messages << QByteArray(R"({"messages":[{"id":1,"body":"a"},{"id":2,"body":7}]})")
            << QStringList{"messages.body"};
        // The 3 has no field of its own to name, so the problem carries the name of the list that
        // holds it.
        QTest::newRow("an element that is not a map")
            << messages << QByteArray(R"({"messages":[{"id":1},3]})") << QStringList{"messages"};
        // Two kinds of fault at depth in one reply: lat is not listed, and read holds text where a
        // bool belongs. Both are reported, so the check does not stop at the first.
        QTest::newRow("two levels down")
            << chats
            << QByteArray(R"({"chats":[{"profile":{"keyword":"k","location":{"name":"Oslo","lat":1}},)"
                          R"("message":{"id":1,"read":"no"}}],"own_profile":{"keyword":"me"}})")
            << QStringList{"chats.profile.location.lat", "chats.message.read"};
        QTest::newRow("null where the table lets it")
            << chats << QByteArray(R"({"chats":[{"profile":{"location":null,"account_type":null}}]})")
            << QStringList();
        QTest::newRow("null where it does not")
            << chats << QByteArray(R"({"chats":[{"profile":{"name":null}}],"own_profile":null})")
            << QStringList{"chats.profile.name", "own_profile"};
        // The table lists counts as a map without saying what is in it, so its contents pass
        // whatever their names and kinds.
        QTest::newRow("a map the table does not open")
            << "/api/v1/discover/listings" << QByteArray(R"({"listings":[],"counts":{"songs":3,"anything":[]}})")
            << QStringList();
        // The reply is itself a list and has no field name at the top, so its elements are written
        // as "[]" in the path.
        QTest::newRow("each element of a list reply")
            << "/api/v1/profile/specializations"
            << QByteArray(R"([{"title":"Piano","value":"piano"},{"title":"Drums","value":"drums","icon":"d.svg"}])")
            << QStringList{"[].icon"};
        // An entity holds songs that can hold an entity again, and the check follows both levels.
        // The second song has its fields directly, without an inner entity, and that form passes
        // too.
        QTest::newRow("a shape's fields, and a shape inside it")
            << "/api/v1/discover/listings"
            << QByteArray(R"({"listings":[{"title":"Dawn","entity":{"type":"album","id":1,"has_music":true,"mystery":1,)"
                          R"("songs":[{"entity":{"id":2,"length":200,"odd":true}},{"id":3,"title":"bare"}]}}]})")
            << QStringList{"listings.entity.mystery", "listings.entity.songs.entity.odd"};
        QTest::newRow("a shape's field of another kind")
            << "/api/v1/discover/listings"
            << QByteArray(R"({"listings":[{"title":"Dawn","entity":{"type":"song","id":1,"is_song_nft":"yes"}}]})")
            << QStringList{"listings.entity.is_song_nft"};
    }
    void nestedRepliesAndKindsAreChecked()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(QStringList, named);
        const QStringList problems =
            PlatformContract::instance().replyBodyMismatches("GET", path, "application/json", body);
        // The number is compared first, so a problem that nobody expected fails the row even when
        // all the named ones are there.
        QVERIFY2(problems.size() == named.size(), qPrintable(problems.join("; ")));
        for (const QString &name : named) {
            // The name is searched for with its quotes, so "messages" is not found by accident
            // inside "messages.sender".
            const bool told = std::any_of(problems.cbegin(), problems.cend(),
                                          [&](const QString &problem) { return problem.contains('"' + name + '"'); });
            QVERIFY2(told, qPrintable(name + " not in: " + problems.join("; ")));
        }
    }

    void servedRepliesAreChecked()
    {
        // A served reply with a field the table does not list is recorded.
        m_platform.on("GET", "/api/v1/fanmail/search-profiles",
                      ScriptedReply::json(QJsonObject{{"success", true}, {"users", QJsonArray()}, {"total", 3}}));
        // Tells a bad reply from a bad request: this warning says the platform would not send it,
        // while refusals use another text.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("The platform would not send this reply: .*total.*"));
        // The request is right, so the client still gets the scripted reply with its status. The
        // mismatch goes to the record and does not change what is served.
        QCOMPARE(send("GET", "/api/v1/fanmail/search-profiles", {{"query", "a"}, {"is_mobile_app", "true"}}, {}).status, 200);
        QCOMPARE(PlatformContract::recorded().size(), 1);
    }

    // Covers the reply as a whole: whether the address answers with a map, a list or opaque bytes.
    // It takes the content type along with the body, since the archive case is not JSON.
    void replyBodiesFollowTheirKind_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("named");
        QTest::newRow("a map where a map is sent") << QByteArray("GET") << "/api/v1/wallet/wallet"
                                                   << QByteArray("application/json")
                                                   << QByteArray("{\"success\":true,\"assets\":[]}") << "";
        QTest::newRow("a page where a map is sent") << QByteArray("GET") << "/api/v1/wallet/wallet"
                                                    << QByteArray("text/html") << QByteArray("<html></html>")
                                                    << "JSON map";
        // The body is of the right kind, so the check goes on to the fields inside it and finds
        // the unlisted one.
        QTest::newRow("a map's own field") << QByteArray("POST") << "/api/v1/wallet/associate-token"
                                           << QByteArray("application/json")
                                           << QByteArray("{\"success\":true,\"associated\":true}") << "associated";
        QTest::newRow("a list where a list is sent") << QByteArray("GET") << "/api/v1/bids"
                                                     << QByteArray("application/json") << QByteArray("[]") << "";
        // The body is valid JSON, but its top is a map where this address sends a list, so the
        // kind alone is the fault.
        QTest::newRow("a map where a list is sent") << QByteArray("GET") << "/api/v1/home/home-sections"
                                                    << QByteArray("application/json")
                                                    << QByteArray("{\"sections\":[]}") << "JSON list";
        QTest::newRow("an archive where one is sent") << QByteArray("GET") << "/api/v1/wallet/download-wallet-keys"
                                                      << QByteArray("application/zip") << QByteArray("PK\x03\x04")
                                                      << "";
        QTest::newRow("a map where an archive is sent")
            << QByteArray("GET") << "/api/v1/wallet/download-wallet-keys" << QByteArray("application/json")
            << QByteArray("{\"success\":true}") << "opaque bytes";
        // The kind belongs to method and path together: GET on this address must answer with a
        // list, while the table leaves the reply to POST open, so even an empty text passes.
        QTest::newRow("a reply not yet checked") << QByteArray("POST") << "/api/v1/bids"
                                                 << QByteArray("text/plain") << QByteArray("") << "";
    }
    void replyBodiesFollowTheirKind()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, body);
        QFETCH(QString, named);
        const QStringList problems = PlatformContract::instance().replyBodyMismatches(method, path, type, body);
        if (named.isEmpty()) {
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
        } else {
            // Exactly one problem is wanted, so a reply of the wrong kind is not also reported
            // field by field.
            QCOMPARE(problems.size(), 1);
            QVERIFY2(problems.first().contains(named), qPrintable(problems.first()));
        }
    }

    void aReplyOffTheContractOnPurposeIsLetThrough()
    {
        // The mark sits on this one scripted reply, not on the address, so the page is served and
        // nothing is recorded.
        m_platform.on("GET", "/api/v1/wallet/wallet", ScriptedReply::text("<html></html>", 200, "text/html").offTheContract());
        QCOMPARE(send("GET", "/api/v1/wallet/wallet", {{"is_mobile_app", "true"}}, {}).status, 200);
        QVERIFY(PlatformContract::recorded().isEmpty());
        // Scripting the same method and path again puts a new reply in place. It is the same page
        // without the mark, and now it is recorded.
        m_platform.on("GET", "/api/v1/wallet/wallet", ScriptedReply::text("<html></html>", 200, "text/html"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("The platform would not send this reply: .*JSON map.*"));
        QCOMPARE(send("GET", "/api/v1/wallet/wallet", {{"is_mobile_app", "true"}}, {}).status, 200);
        QCOMPARE(PlatformContract::recorded().size(), 1);
    }

    // A form set's field stands for every index; one the table requires is
    // there in each set the request sends.
    void formSetFieldsStandForEveryIndex()
    {
        m_platform.on("POST", "/api/v1/nft/create-nft-drop", ScriptedReply::json(QJsonObject{{"success", true}}));
        // The base fields of the drop, sent once whatever the number of tiers. TOTAL_FORMS says 2
        // while the tiers below use indexes 0 and 11: the contract checks names, not whether the
        // indexes agree with the count.
        const QStringList drop{"drop_name", "n", "drop_description", "d", "drop_available_from", "a",
                               "drop_available_to", "b", "drop_is_private", "false", "drop_password", "",
                               "form-MIN_NUM_FORMS", "0", "form-MAX_NUM_FORMS", "1000", "form-INITIAL_FORMS", "0",
                               "form-TOTAL_FORMS", "2", "is_mobile_app", "true"};
        // The price is not in this list: tier 0 is sent without one and passes, so it is an
        // optional field of a set.
        const QStringList tierFields{"nft_tier_name", "nft_tier_color", "nft_name", "nft_max_supply", "nft_symbol",
                                     "nft_description", "nft_memo", "nft_us_restrict", "nft_has_event", "nft_type",
                                     "nft_streaming_royalty_percentage", "nft_sales_royalty_percentage",
                                     "nft_custom_splits", "nft_visuals", "nft_songs"};
        // Builds the fields of one tier as names and values in turn. tier(11, "nft_symbol") leaves
        // out one of the fifteen names and gives 14 pairs, the first being form-11-nft_tier_name.
        // With the default nothing is left out.
        const auto tier = [&](int index, const QString &leftOut = {}) {
            QStringList out;
            for (const QString &field : tierFields) {
                if (field != leftOut)
                    out << QStringLiteral("form-%1-%2").arg(index).arg(field) << "v";
            }
            return out;
        };
        // A perk is a set inside a set, with an index of its own: perk(0, 3) gives
        // form-0-unlockable-3-name and its two fellows.
        const auto perk = [](int index, int perkIndex, const QString &leftOut = {}) {
            QStringList out;
            for (const QString &field : {QStringLiteral("name"), QStringLiteral("description"), QStringLiteral("perks")}) {
                if (field != leftOut)
                    out << QStringLiteral("form-%1-unlockable-%2-%3").arg(index).arg(perkIndex).arg(field) << "v";
            }
            return out;
        };
        // Index 11 shows that an index may have more than one digit, and the gap after 0 that the
        // indexes need not follow each other.
        const QStringList whole = tier(0) + tier(11) + perk(0, 3)
                                  + QStringList{"form-0-unlockable-3-internal_conditionals", "1", "form-11-nft_price", "5"};
        QCOMPARE(send("POST", "/api/v1/nft/create-nft-drop", {}, pairs(drop + whole)).status, 200);
        QVERIFY(PlatformContract::recorded().isEmpty());

        // The x stands where the index belongs. The index must be a number, so the name matches no
        // field of the table and is reported as it was sent.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("The platform refuses a request: .*form-x-nft_name.*"));
        QCOMPARE(send("POST", "/api/v1/nft/create-nft-drop", {}, pairs(drop + whole + QStringList{"form-x-nft_name", "Gold"})).status,
                 400);
        // cleanup() runs after the whole slot and not between requests, so the record is emptied
        // here to let the next count start at zero.
        PlatformContract::clearRecorded();
        // A tier without its symbol, a perk without its title.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("The platform refuses a request: .*"));
        QCOMPARE(send("POST", "/api/v1/nft/create-nft-drop", {},
                      pairs(drop + tier(0) + tier(11, "nft_symbol") + perk(0, 3, "name")))
                     .status,
                 400);
        // Two sets are incomplete, yet there is one record holding both faults. The missing names
        // are given with their real indexes, so the reader can tell which set they belong to.
        QCOMPARE(PlatformContract::recorded().size(), 1);
        const QString problem = PlatformContract::recorded().first();
        QVERIFY2(problem.contains("required field \"form-11-nft_symbol\""), qPrintable(problem));
        QVERIFY2(problem.contains("required field \"form-0-unlockable-3-name\""), qPrintable(problem));
        // Tier 0 has its symbol and must not be blamed for tier 11, so the required fields are
        // counted for each set apart.
        QVERIFY2(!problem.contains("form-0-nft_symbol"), qPrintable(problem));
    }

    // The direction is part of each case: a socket has one set of frames for the client and
    // another for the platform, under the same path.
    void framesAreChecked_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("fromClient");
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QString>("named");
        QTest::newRow("last-state request") << "/ws/player/" << true << QByteArray("{\"get_last_player_state\":true}") << "";
        QTest::newRow("progress") << "/ws/player/" << true
                                  << QByteArray("{\"listen_id\":4,\"current_play_seconds\":12}") << "";
        // A frame has required keys too: listen_id alone is not enough to be a progress frame.
        QTest::newRow("progress without its seconds") << "/ws/player/" << true << QByteArray("{\"listen_id\":4}")
                                                      << "current_play_seconds";
        QTest::newRow("a message") << "/ws/fanmail/amy_zed" << true
                                   << QByteArray("{\"to_profile\":\"amy\",\"subject\":\"s\",\"body\":\"hi\"}") << "";
        QTest::newRow("typing") << "/ws/fanmail/amy_zed" << true << QByteArray("{\"is_typing\":\"zed\"}") << "";
        // The expected text keeps its quotes, because the bare letters "at" could turn up inside
        // another word of the message.
        QTest::newRow("a key of the client's own") << "/ws/fanmail/amy_zed" << true
                                                   << QByteArray("{\"is_typing\":\"zed\",\"at\":3}") << "\"at\"";
        QTest::newRow("not a map") << "/ws/fanmail/amy_zed" << true << QByteArray("hello") << "not a JSON map";
        QTest::newRow("the last state") << "/ws/player/" << false
                                        << QByteArray("{\"is_player_state_message\":true,\"success\":true,"
                                                      "\"listen_data\":{},\"player_state_data\":{}}")
                                        << "";
        // The marker and success are right, so the extra message key is the one thing to name.
        QTest::newRow("no state, with a text the platform never sends")
            << "/ws/player/" << false << QByteArray("{\"is_player_state_message\":true,\"success\":false,\"message\":\"none\"}")
            << "\"message\"";
        // The map itself is a listed one, but without its marker the frame is not a player state,
        // and the marker is what gets named.
        QTest::newRow("a state without its marker") << "/ws/player/" << false << QByteArray("{\"listen_data\":{}}")
                                                    << "is_player_state_message";
        QTest::newRow("the last state, its maps filled") << "/ws/player/" << false
                                                         << QByteArray("{\"is_player_state_message\":true,\"success\":true,"
                                                                       "\"listen_data\":{\"entity_type\":\"song\",\"entity_id\":7},"
                                                                       "\"player_state_data\":{\"last_progress_seconds\":null}}")
                                                         << "";
        // The check goes into the maps of a frame and names the place with dots, as it does for
        // replies.
        QTest::newRow("a key inside the state's map it never sends")
            << "/ws/player/" << false
            << QByteArray("{\"is_player_state_message\":true,\"success\":true,\"listen_data\":{\"song_id\":7}}")
            << "listen_data.song_id";
        QTest::newRow("a message of the conversation") << "/ws/fanmail/amy_zed" << false
                                                       << QByteArray("{\"message\":{\"id\":3,\"body\":\"hi\",\"read\":false,"
                                                                     "\"message_display_timestamp\":\"now\",\"from_profile\":\"amy\"}}")
                                                       << "";
        // The same isYou is a listed field of messages in the HTTP reply of the conversation, but
        // not in the frames of its socket. The two are separate entries of the table.
        QTest::newRow("a message with a key of the fake's own") << "/ws/fanmail/amy_zed" << false
                                                                << QByteArray("{\"message\":{\"id\":3,\"isYou\":true}}")
                                                                << "message.isYou";
        QTest::newRow("someone types") << "/ws/fanmail/amy_zed" << false << QByteArray("{\"user_typing\":\"amy\"}") << "";
        QTest::newRow("a frame the platform never sends") << "/ws/fanmail/amy_zed" << false
                                                          << QByteArray("{\"typing\":true}") << "typing";
    }
    void framesAreChecked()
    {
        QFETCH(QString, path);
        QFETCH(bool, fromClient);
        QFETCH(QByteArray, frame);
        QFETCH(QString, named);
        // Gives one text for the frame, empty when it fits, where the checks of replies give a
        // list.
        const QString mismatch = PlatformContract::instance().frameMismatch(path, QString::fromUtf8(frame), fromClient);
        if (named.isEmpty())
            QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        else
            QVERIFY2(mismatch.contains(named), qPrintable(mismatch));
    }

    // Runs the frame check over a real connection, once in each direction, where
    // framesAreChecked() calls it directly.
    void socketsAreCheckedOnTheWire()
    {
        // Sends its frame as soon as a client is connected. It goes through sendFrameTo() so that
        // the platform's own frames are checked on their way out.
        m_platform.onWebSocket("/ws/player/", [](QWebSocket *socket, const RecordedRequest &) {
            FakePlatform::sendFrameTo(socket, QStringLiteral("{\"is_player_state_message\":true,\"state\":1}"));
        });
        // Both warnings are announced before the socket opens, since the first frame is sent while
        // the connection is being made.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("The platform would not send this frame: .*\"state\".*"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("The platform refuses a frame: .*\"seconds\".*"));
        QWebSocket client;
        QSignalSpy received(&client, &QWebSocket::textMessageReceived);
        client.open(QUrl(m_platform.wsOrigin() + "/ws/player/?access_token=abc"));
        // The frame arrives although it is off the contract: like a reply, it is recorded and
        // still delivered.
        QVERIFY(received.wait(10000));
        // The key is seconds where the table has current_play_seconds, as in the progress case
        // above.
        client.sendTextMessage("{\"listen_id\":4,\"seconds\":12}");
        // Sending returns before the frame has reached the platform, so the test waits for one
        // frame to be logged there. Counting the record at once could find just the first entry.
        QVERIFY(m_platform.waitForFrame("/ws/player/", 1));
        // One entry for the platform's frame and one for the client's.
        QCOMPARE(PlatformContract::recorded().size(), 2);
        client.close();

        // An upgrade without its token is refused like any request.
        PlatformContract::clearRecorded();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("The platform refuses a request: .*access_token.*"));
        QWebSocket bare;
        // Connected before open(), so the end of the failed handshake cannot be missed. The
        // refused client is told by its disconnection.
        QSignalSpy closed(&bare, &QWebSocket::disconnected);
        bare.open(QUrl(m_platform.wsOrigin() + "/ws/player/"));
        QVERIFY(closed.wait(10000));
        QCOMPARE(PlatformContract::recorded().size(), 1);
    }

    // Every route the tests' platform areas serve is a row of the table.
    void everyRouteOfTheTestAreasIsARow()
    {
        // A fresh platform that is not started: the routes are registered and listed, and no
        // request is made. Using m_platform would bring in /outside/page, which is not in the
        // table on purpose.
        FakePlatform areas;
        ArtistPageRoutes::install(areas, std::make_shared<ArtistPageState>());
        CollectibleMarketPlatform market;
        market.install(areas);
        // Empty catalogues are enough here and below, because the routes are registered whatever
        // the catalogue holds and no handler has to answer.
        CollectibleMarketRoutes::installAll(areas, CollectibleMarketCatalogue{});
        installDiscoverRoutes(areas, std::make_shared<DiscoverCatalogue>());
        DropPlatform drops;
        drops.install(areas);
        DropRoutes::installAll(areas, DropCatalogue{});
        FakePlayerSocket playerSocket(areas);
        FanMailPlatform fanMail(areas);
        installHomeRoutes(areas, std::make_shared<HomeCatalogue>());
        installSessionBootstrapRoutes(areas, std::make_shared<HomeCatalogue>());
        LibraryPlatform library;
        library.install(areas);
        installLibraryRoutes(areas, std::make_shared<LibraryCatalogue>());
        installMapRoutes(areas, std::make_shared<MapCatalogue>());
        installMapCoordinatesRoute(areas, std::make_shared<MapCatalogue>());
        MediaPlatform media;
        media.install(areas);
        MediaRoutes::installAll(areas, MediaCatalogue{});
        // The callback is there to satisfy the signature. Without a request nothing calls it, and
        // the same goes for the null account and the empty song below.
        MintingRoutes::installAll(areas, DropCatalogue{}, [](const QString &) { return QJsonArray(); });
        PlayerTestPlatform player(areas);
        player.install();
        ResaleRoutes::installAll(areas, DropCatalogue{});
        SettingsRoutes::install(areas, [](const RecordedRequest &) -> SettingsRoutes::Account * { return nullptr; });
        SongManagementRoutes songs(areas, QJsonObject(), [](qint64, const QString &) { return QJsonObject(); });
        StorageRoutes storage(areas);

        // Compares the routes of all areas with the table in one go. A new area has to be
        // installed above as well, or its routes are not looked at here.
        const QStringList strays = PlatformContract::instance().unlistedRoutes(areas);
        QVERIFY2(strays.isEmpty(), qPrintable(QStringLiteral("served, not in the table: ") + strays.join(QStringLiteral(", "))));
    }
};

// The moc include that follows is needed because the class with Q_OBJECT is defined in this source
// file and not in a header.
ONDRIX_TEST_GUILESS_MAIN(TestPlatformContract)
#include "tst_platform_contract.moc"
