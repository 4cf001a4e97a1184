#pragma once
// Which visual a listing shows: the image, the video or the gradient, asking
// the media server only where the address's extension does not tell.
//
// Nothing is kept between checks: every renderer (and every new listing in
// one) asks again, so an address whose file changed is seen as it now is.
// The extension tests come first, so ordinary artwork costs no request. The
// requests carry no credentials at all, on or off the platform origin.

#include "components/shared/music/listing.h"

#include <QByteArray>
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
    // The visual of a listing (the order of the tests: video entities by
    // their data; then the thumbnail or image as an image; then the image as
    // a video; else the gradient). Addresses handed out are absolute.
    static QCoro::Task<ListingVisual> resolve(Listing::VisualSource source);

    // The extension first, then a HEAD request: status 200 and a
    // content type starting with "image/" ("video/").
    static QCoro::Task<bool> isImage(QString address);
    static QCoro::Task<bool> isVideo(QString address);
    // The video service's maximum-resolution thumbnail when it has one, else
    // its high-quality one.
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
