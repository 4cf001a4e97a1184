#pragma once
// The local platform of the collectible-drop tests: the drop routes
// (drop_routes.h) over the demo's drops.json, with wallets, the PLIM rate,
// the identity-verification data, the collectible constants and the drops'
// media. A request acts as the user whose id is the "sub" of its bearer token:
//
//   nova-lumen (sub "1"): verified collector with 1,250.75 PLIM, owns
//       serial 2 of the Gold tier (listed at 20) and serial 1 of Summer
//       Shore, whose delivery failed (claimable)
//   the-harbor-lights (sub "2"): creator of every drop; Gold and Backstage
//       serials to claim (Backstage's delivery fails)
//   sam-rivers (sub "3"): not verified; 25 PLIM; sells a Silver serial at 3.75
//   ray-lowe (sub "6"): verified, 0.02 PLIM
//
// Drops: 9001 "harbor-nights" public and live (Gold mints at 12.5, Silver
// sold out with a listing, Backstage at auction), 9002 "lighthouse-vip"
// private (password "harbor-vip"), 9003 "tide-demos" still minting (minted
// after three reads), 9004 "summer-shore" ended. The minting routes
// (minting_routes.h) add drops to the same state; nova-lumen has two online
// songs (501 "Night Drive", 502 "Lumen").

#include "support/drop_routes.h"

#include <QByteArray>
#include <QJsonObject>

#include <functional>
#include <memory>

class DropPlatform {
public:
    static inline const QByteArray kNova = "1";
    static inline const QByteArray kHarbor = "2";
    static inline const QByteArray kSam = "3";
    static inline const QByteArray kRay = "6";

    DropPlatform();

    // The seeded data again.
    void reset();
    void install(FakePlatform &platform);

    QJsonObject &state() { return d->state; }
    QJsonObject &wallets() { return d->wallets; }
    QJsonObject &kyc() { return d->kyc; }
    // Every reply passes `shape` before it goes; none: as it is.
    void setShape(std::function<ScriptedReply(const RecordedRequest &, ScriptedReply)> shape)
    {
        d->shape = std::move(shape);
    }
    static QString keywordOf(const QByteArray &sub);

    struct Data {
        QJsonObject state;
        QJsonObject wallets;
        QJsonObject kyc;
        std::function<ScriptedReply(const RecordedRequest &, ScriptedReply)> shape;
    };

private:
    std::shared_ptr<Data> d;
};
