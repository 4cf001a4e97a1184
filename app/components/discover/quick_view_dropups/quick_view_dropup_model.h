#pragma once
// What the quick views of a single search result share: the action sheet's
// listing, rows and actions (MediaActionsDropupModel), plus a tappable cover,
// the badge chips laid over it and the opener's callback after a like.
//
// Addresses read from a listing are used only as web addresses: a path is
// put on the platform origin, a full http(s) address is kept, and anything
// with another scheme counts as no address at all.

#include "components/discover/quick_view_dropups/quick_view_badge.h"
#include "components/shared/dropups/media_action_dropups/media_actions_dropup_model.h"

#include <QVariantList>

class QuickViewDropupModel : public MediaActionsDropupModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each quick view has its own model")
    // Started after a successful like (and, on the song sheet, awaited after a delete).
    Q_PROPERTY(QVariant actionPerformedCallback MEMBER m_actionPerformed NOTIFY optionsChanged)
    // Chips over the cover, in order: {key, label, kind ("collectible", "free",
    // "promoted", "live", "sale"), tappable}.
    Q_PROPERTY(QList<QuickViewBadge> badges READ badges NOTIFY stateChanged)
    Q_PROPERTY(bool coverTappable READ coverTappable NOTIFY stateChanged)

public:
    explicit QuickViewDropupModel(QObject *parent = nullptr);

    virtual QList<QuickViewBadge> badges() const { return {}; }
    virtual bool coverTappable() const { return false; }
    Q_INVOKABLE virtual void tapCover() {}
    Q_INVOKABLE virtual void tapBadge(const QString &key) { Q_UNUSED(key); }

    // The web address of a link path from a listing: a path on the platform's
    // web origin, an http(s) address as it stands; "" for anything else.
    static QString webLink(const QString &path);
    // The media address of a path from a listing, made absolute on the
    // platform origin; "" for an address of another scheme than http(s).
    static QString mediaAddress(const QString &path);

Q_SIGNALS:
    void optionsChanged();

protected:
    QVariant actionPerformed() const { return m_actionPerformed; }
    // Addresses from the listing only as web addresses (mediaAddress, webLink).
    QString mediaLink(const QString &path) const override { return mediaAddress(path); }
    QString shareLink(const QString &path) const override { return webLink(path); }
    // A collection's quick view queues it as one item: its queue row only adds.
    std::optional<bool> collectionQueued() const override { return std::nullopt; }
    QCoro::Task<void> queueCollection() override;
    static QuickViewBadge badge(const QString &key, const QString &label, const QString &kind, bool tappable);

private:
    QVariant m_actionPerformed;
};
