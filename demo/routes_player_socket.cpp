// The player-state socket: the last song each user listened to and how far,
// given to the client when it connects with nothing loaded, and moved on by
// its progress reports.
#include "demo/demo_bearer.h"
#include "demo/demo_data.h"
#include "demo/demo_routes.h"

#include "support/fake_platform.h"

#include <QJsonDocument>
#include <QPointer>
#include <QWebSocket>

namespace {

// player_state.json: per user keyword {"entity_type", "entity_id", "last_progress_seconds"}.
const QString kDemoPlayerState = QStringLiteral("player_state");
// The open listens the listen routes keep: listen id (as text) → {"song_id", "keyword", ...}.
const QString kDemoListens = QStringLiteral("player_listens");
// Close codes from 4000 to 4999 are left to applications by the WebSocket protocol. Qt's enum has
// no name for this one, hence the cast where it is used.
constexpr int kPlayerSocketRefused = 4001;

QString compactPlayerFrame(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Both answers carry "is_player_state_message", so the client can recognise the frame even when
// "success" is false because nothing is stored for the user.
QJsonObject demoLastPlayerState(const DemoData &data, const QString &keyword)
{
    const QJsonObject state = data.object(kDemoPlayerState).value(keyword).toObject();
    if (state.isEmpty())
        return {{"is_player_state_message", true}, {"success", false}};
    return {{"is_player_state_message", true},
            {"success", true},
            {"listen_data",
             QJsonObject{{"entity_type", state.value("entity_type")}, {"entity_id", state.value("entity_id")}}},
            {"player_state_data", QJsonObject{{"last_progress_seconds", state.value("last_progress_seconds")}}}};
}

// Stores how far the user has got in the song of an open listen. A frame that does not qualify is
// dropped without a reply, and a video play does not qualify because its entry has no "song_id".
void recordPlayerProgress(DemoData &data, const QString &keyword, const QJsonObject &frame)
{
    const QJsonValue listenId = frame.value("listen_id");
    const QJsonValue seconds = frame.value("current_play_seconds");
    // Only a JSON number is accepted; seconds sent as text would otherwise read as 0 and reset the
    // position.
    if (!seconds.isDouble())
        return;
    // The client may send the id as a number or as text, while the store's keys are text: 5001 and
    // "5001" both find the same listen.
    const QString listenKey = listenId.isString() ? listenId.toString() : QString::number(listenId.toInteger());
    const QJsonObject listen = data.object(kDemoListens).value(listenKey).toObject();
    // Only an open listen of this user moves the user's state.
    if (listen.value("keyword").toString() != keyword || !listen.value("song_id").isDouble())
        return;
    QJsonObject all = data.object(kDemoPlayerState);
    // Replaces the user's previous entry, so just the latest song and position are kept.
    all.insert(keyword, QJsonObject{{"entity_type", "song"},
                                    {"entity_id", listen.value("song_id")},
                                    {"last_progress_seconds", seconds.toInteger()}});
    data.setValue(kDemoPlayerState, all);
}

void registerPlayerSocketRoutes(FakePlatform &platform, DemoData &data)
{
    platform.onWebSocket("/ws/player/", [&data](QWebSocket *socket, const RecordedRequest &upgrade) {
        QJsonObject claims;
        const QString token = upgrade.queryValue(QStringLiteral("access_token"));
        // The claims are used only after the check has passed for a token of the "access" kind. A
        // valid token whose profile is unknown is refused in the same way as a bad one.
        const bool valid = data.tokens().check(token, "access", &claims) == DemoTokens::Check::Valid;
        const std::optional<QJsonObject> user =
            valid ? data.userByProfileId(claims.value("profile_id").toInteger()) : std::nullopt;
        if (!user) {
            socket->close(QWebSocketProtocol::CloseCode(kPlayerSocketRefused), QStringLiteral("Not authenticated."));
            return;
        }
        const QString keyword = keywordOf(*user);
        // The guard turns null once the socket is deleted. Naming the socket as context also ends
        // the connection with it, and the keyword is copied because this handler returns long
        // before the messages come.
        const QPointer<QWebSocket> guard(socket);
        QObject::connect(socket, &QWebSocket::textMessageReceived, socket, [&data, keyword, guard](const QString &text) {
            // Text that is not a JSON object becomes an empty object, matches neither branch and
            // is ignored. A frame that asks for the last state is answered, even if it also
            // carries a listen id.
            const QJsonObject frame = QJsonDocument::fromJson(text.toUtf8()).object();
            if (frame.value("get_last_player_state").toBool()) {
                if (guard)
                    FakePlatform::sendFrameTo(guard, compactPlayerFrame(demoLastPlayerState(data, keyword)));
            } else if (frame.contains("listen_id")) {
                recordPlayerProgress(data, keyword, frame);
            }
        });
    });
}

const DemoRouteArea playerSocketArea("player-socket", registerPlayerSocketRoutes);

} // namespace
