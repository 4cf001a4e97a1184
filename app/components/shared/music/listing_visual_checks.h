#pragma once
// Which visual a listing shows: the image, the video or the gradient, asking
// the media server only where the address's extension does not tell.
//
// Answers are kept per absolute address for the whole process (at most
// kMaxEntries, the oldest first out), and a check that is running already is
// joined, never sent twice: a list of a thousand items with the same artwork
// costs one request. A failed request is not kept, so a later item asks
// again. The requests carry no credentials at all, on or off the platform
// origin.

#include "components/shared/music/listing.h"

#include <QByteArray>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QString>

#include <QCoroTask>

struct ListingVisual {
    bool hasVisual = false;
    bool isImage = false;
    bool isVideo = false;
    QString url;
    bool operator==(const ListingVisual &) const = default;
};

class ListingVisualChecks {
public:
    static constexpr int kMaxEntries = 4096;

    // The visual of a listing (the order of the tests: video entities by
    // their data; then the thumbnail or image as an image; then the image as
    // a video; else the gradient). Addresses handed out are absolute.
    static QCoro::Task<ListingVisual> resolve(Listing::VisualSource source);

    // The extension first, then a HEAD request (cached): status 200 and a
    // content type starting with "image/" ("video/").
    static QCoro::Task<bool> isImage(QString address);
    static QCoro::Task<bool> isVideo(QString address);
    // The video service's maximum-resolution thumbnail when it has one, else
    // its high-quality one (cached per id).
    static QCoro::Task<QString> videoThumbnail(QString videoId);

    // HEAD requests sent so far, for tests.
    static int requestCount();
    static void clearForTesting();

    struct Answer {
        int status = 0; // 0: no answer (a transport error)
        QByteArray contentType;
    };

private:
    static QCoro::Task<Answer> head(QString absoluteUrl);
    static QCoro::Task<bool> check(QString address, bool extensionMatches, QByteArray typePrefix);
};
