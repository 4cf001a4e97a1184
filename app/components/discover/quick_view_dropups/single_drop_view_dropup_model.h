#pragma once
// The quick view of one collectible drop: its visual (image, vector image or
// looping video, found by asking the server; the gradient until then or
// without one) with the "Live" or "Sale" chip, its title and its creator.
// The visual opens the drop page, the creator's name the creator's profile.
// It has no action rows.

#include "components/discover/quick_view_dropups/quick_view_badge.h"
#include "components/shared/dropups/media_action_dropups/inline_visual_dropup_model.h"

class SingleDropViewDropupModel : public InlineVisualDropupModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<QuickViewBadge> badges READ badges NOTIFY stateChanged)
    Q_PROPERTY(bool coverTappable READ coverTappable CONSTANT)

public:
    explicit SingleDropViewDropupModel(QObject *parent = nullptr) : InlineVisualDropupModel(parent) {}

    static QString view();
    static DropupWidget widget(const QJsonObject &listing);

    // "Live" for a live drop, else "Sale" while it has active sales; none
    // for a listing that is not a drop.
    QList<QuickViewBadge> badges() const;
    bool isLive() const;
    bool isOnSale() const;
    bool coverTappable() const { return true; }
    Q_INVOKABLE void tapCover();
    Q_INVOKABLE void tapBadge(const QString &) {}

protected:
    QString subtitleProfileKeyword() const override;
    QCoro::Task<void> findVisual(quint64 generation) override;
    QList<MediaActionRow> buildRows() const override { return {}; }
    QCoro::Task<void> runAction(QString) override { co_return; }
};
