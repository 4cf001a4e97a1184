// Fan mail: the demo users' conversations and the live channel, on the
// shared fan-mail store. The Harbor Lights answer every message after
// typing for a moment; Lee Okafor has blocked the demo user; several others
// have written already.
#include "demo/demo_bearer.h"
#include "demo/demo_data.h"
#include "demo/demo_routes.h"

#include "support/fake_platform.h"
#include "support/fan_mail_platform.h"

#include <QJsonObject>

namespace {

// Fills a fan-mail store with the demo users and their conversations, and connects it to the
// demo's access tokens. Users reach the store in the shape built by fanMailProfile, both when they
// are seeded and when a token is resolved to its owner. Registration adds the profiles first, then
// the messages and the block between them, and last the automatic reply of one profile.
QJsonObject fanMailProfile(const QJsonObject &user)
{
    // A missing image or city becomes an empty string, so both fields are present for every user.
    return QJsonObject{{"id", user.value("profile_id")},
                       {"keyword", user.value("keyword")},
                       {"name", user.value("name")},
                       {"image", user.value("image").toString()},
                       {"account_type", user.value("account_type")},
                       {"location", QJsonObject{{"name", user.value("city").toString()}}}};
}

std::optional<QString> harborReply(const QString &body)
{
    // The counter is shared by all conversations and lives as long as the process: calls 1 to 3
    // give the three lines in order, and call 4 starts over.
    static int turn = 0;
    static const QStringList lines{
        QStringLiteral("Thanks for writing! We read every message."),
        QStringLiteral("New songs are coming soon, stay tuned: ondrix.test/the-harbor-lights."),
        QStringLiteral("See you at the next show!"),
    };
    // A blank message gets no reply and doesn't advance the counter.
    if (body.trimmed().isEmpty())
        return std::nullopt;
    return lines.at(turn++ % lines.size());
}

void registerFanMailRoutes(FakePlatform &platform, DemoData &data)
{
    auto *fanMail = new FanMailPlatform(platform, &platform);
    // Runs per lookup, so the profile reflects the user's current data. Refresh tokens are
    // refused, as is a valid token whose profile no longer exists.
    fanMail->setUserOf([&data](const QString &token) -> std::optional<QJsonObject> {
        QJsonObject claims;
        if (data.tokens().check(token, "access", &claims) != DemoTokens::Check::Valid)
            return std::nullopt;
        const std::optional<QJsonObject> user = data.userByProfileId(claims.value("profile_id").toInteger());
        if (!user)
            return std::nullopt;
        return fanMailProfile(*user);
    });
    for (const QJsonValue &user : data.users())
        fanMail->addProfile(fanMailProfile(user.toObject()));

    const QString nova = QStringLiteral("nova-lumen");
    const QString harbor = QStringLiteral("the-harbor-lights");
    const QString sam = QStringLiteral("sam-rivers");
    const QString ivy = QStringLiteral("ivy-marsh");
    const QString lee = QStringLiteral("lee-okafor");
    // The message is added before the block, so seeding it doesn't depend on how the store treats
    // blocked senders.
    fanMail->addMessage(lee, nova, QStringLiteral("Please stop sending me links."), true);
    fanMail->block(lee, nova);
    fanMail->addMessage(ivy, nova, QStringLiteral("Your last set was amazing."), true);
    fanMail->addMessage(nova, ivy, QStringLiteral("Thank you, Ivy! More soon."), true);
    fanMail->addMessage(harbor, nova, QStringLiteral("Hey Nova, want to play a show together?"), true);
    fanMail->addMessage(nova, harbor, QStringLiteral("Absolutely. Write me at nova@ondrix.test."), true);
    fanMail->addMessage(harbor, nova, QStringLiteral("Great, talking soon!"), false);
    // Nova deleted four of them for herself: the first page of that
    // conversation comes short (8 of 12), with more to follow.
    for (int i = 1; i <= 16; ++i) {
        // Every third message (3, 6, 9, 12, 15) goes from Nova to Sam, the rest from Sam to Nova.
        // The last argument is false only for 15 and 16.
        const qint64 id = fanMail->addMessage(i % 3 ? sam : nova, i % 3 ? nova : sam,
                                              QStringLiteral("Message %1 about the tour").arg(i), i < 15);
        // The newest twelve of the sixteen are 5 to 16; hiding 9 to 12 leaves eight of them, with
        // 1 to 4 still to follow.
        if (i >= 9 && i <= 12)
            fanMail->hideFor(id, nova);
    }
    fanMail->setReply(harbor, harborReply);
}

const DemoRouteArea fanMailArea("fan-mail", registerFanMailRoutes);

} // namespace
