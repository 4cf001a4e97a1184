#pragma once
// The quick view of one profile: its picture and name open the profile;
// play its music (or the page it was found on), like it, its reviews, save
// or queue its songs and share it; the profile's set (MediaActionSets).

#include "components/discover/quick_view_dropups/quick_view_dropup_model.h"

class SingleProfileViewDropupModel : public QuickViewDropupModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isLiked READ collectionLiked NOTIFY stateChanged)

public:
    explicit SingleProfileViewDropupModel(QObject *parent = nullptr);

    static QString view();
    static DropupWidget widget(const QJsonObject &listing, const QVariant &actionPerformed = {});

    bool titleTappable() const override { return hasContent(); }
    bool subtitleTappable() const override { return false; }
    bool coverTappable() const override { return hasContent(); }
    void tapTitle() override;
    void tapCover() override { tapTitle(); }

protected:
    QCoro::Task<void> runAction(QString key) override;
};
