#pragma once
// The purchase and claim requests of the collectible pages go out on the
// shared client themselves (the platform puts the details of a refusal, such
// as a short balance, into the error body). Their outcome is read once here:
// a purchase or claim succeeded when the platform answered 2xx, whatever the
// body (none, markup, a message alone), unless it is a map whose "success" is
// there and not true: a 2xx that says it failed is not shown as done.

#include "common/services/api_payload.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>

struct CollectibleRequestOutcome {
    bool succeeded = false;
    // The reply's JSON map (an error body included); empty without one.
    QJsonObject body;
    // What a refused purchase shows: the map's text "message", else the default error text.
    QString message;
    // What a purchase or claim done shows: the map's "message" as it is
    // (none when it has none; an empty body reads as the default text). What
    // a refused claim shows: as `message`, but an error reply whose body is
    // no JSON map gives its HTTP reason phrase (APIService::errorMessageOf).
    // A 2xx that says it failed always has text: as `message`.
    QString replyMessage;
    int status = 0;
    // No reply at all (refused, cancelled, offline).
    bool noReply = false;
    // The session the request was sent in has ended or been replaced since:
    // what the reply says of a session is not the current one's.
    bool sessionEnded = false;
};

namespace CollectibleRequests {

// POSTs `fields` (plus is_mobile_app) as multipart form data to the platform
// with the standard headers and the shared cancel token.
QCoro::Task<CollectibleRequestOutcome> postForm(QString url, ApiMap fields);

// Links taken from replies open only when they are http(s) addresses.
bool isWebLink(const QString &address);

} // namespace CollectibleRequests
