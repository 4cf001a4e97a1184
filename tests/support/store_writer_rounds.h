#pragma once
// What the kill tests' child writes in round n, so the test knows what to
// find after the kill. Values change size from round to round, so the files
// are rewritten at varied lengths and compactions fall at varied rounds.

#include "common/player/player_actions.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <chrono>

namespace StoreWriterRounds {

struct Round {
    QString preferenceKey, preferenceValue;
    QString replyKey, replyValue;
    QJsonObject listen;
    QString mediaKey;
    QByteArray mediaBytes;
    QString draftName;
};

inline Round round(int n)
{
    const QString id = QString::number(n);
    Round r;
    r.preferenceKey = QStringLiteral("userHasUsedApp-writer") + id;
    r.preferenceValue = QString((n * 37) % 500 + 1, QLatin1Char('p'));
    r.replyKey = QStringLiteral(R"(homePageSectionListingsData-writer-{"round":%1})").arg(n);
    r.replyValue = QStringLiteral(R"({"round":%1,"pad":"%2"})").arg(n).arg(QString((n * 53) % 4000, QLatin1Char('r')));
    r.listen = PlayerActions::buildListenEndRecord(QJsonValue(n), 30 + n, QJsonValue(id),
                                                   std::chrono::system_clock::time_point(std::chrono::seconds(1700000000 + n)));
    r.mediaKey = QStringLiteral("https://media.ondrix.test/writer/") + id + QStringLiteral(".mp3");
    r.mediaBytes = QByteArray((n * 101) % 20000 + 16, char('a' + n % 26));
    r.draftName = QStringLiteral("draft-") + id;
    return r;
}

} // namespace StoreWriterRounds
