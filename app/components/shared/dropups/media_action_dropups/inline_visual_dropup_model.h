#pragma once
// The video and drop sheets find their visual by asking the server: an
// image, an inline video preview, or (without an address) the gradient box.
// Until the checks have answered the box shows the gradient; a newer listing
// supersedes the checks of an older one.

#include "components/shared/dropups/media_action_dropups/media_actions_dropup_model.h"

class InlineVisualDropupModel : public MediaActionsDropupModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each sheet has its own model")
    Q_PROPERTY(bool hasVisual READ hasVisual NOTIFY visualChanged)
    Q_PROPERTY(bool visualIsImage READ visualIsImage NOTIFY visualChanged)
    Q_PROPERTY(bool visualIsVideo READ visualIsVideo NOTIFY visualChanged)
    // The address the visual is drawn from (made absolute on the platform).
    Q_PROPERTY(QString visualSource READ visualSource NOTIFY visualChanged)

public:
    explicit InlineVisualDropupModel(QObject *parent = nullptr) : MediaActionsDropupModel(parent) {}

    bool hasVisual() const { return m_hasVisual; }
    bool visualIsImage() const { return m_isImage; }
    bool visualIsVideo() const { return m_isVideo; }
    // The chosen address as the listing gives it.
    QString visualAddress() const { return m_address; }
    QString visualSource() const;
    // These sheets show their header and rows whatever the listing holds.
    bool hasContent() const override { return true; }

    // Finds the visual again; completes when the checks have answered.
    QCoro::Task<void> initVisuals();

Q_SIGNALS:
    void visualChanged();

protected:
    void deriveState() override;
    // The sheet's own checks for the listing of `generation`: they set the
    // visual with setVisual() only while isCurrent() says that listing is
    // still the sheet's.
    virtual QCoro::Task<void> findVisual(quint64 generation) = 0;
    static bool isCurrent(const QPointer<InlineVisualDropupModel> &self, quint64 generation);
    // A drop's visual: its thumbnail (else its image) when that is an image
    // other than the platform's placeholder, else its image when that is a
    // video. Only web addresses are asked about and drawn, always absolute.
    QCoro::Task<void> findDropVisual(quint64 generation);
    void setVisual(bool hasVisual, bool isImage, bool isVideo, const QString &address);
    void setImageFlag(bool isImage);

private:
    bool m_hasVisual = false;
    bool m_isImage = false;
    bool m_isVideo = false;
    QString m_address;
    quint64 m_generation = 0;
};

// The action sheet of a video: like it, and its reviews. Its like and its
// liked state follow the player only while the player's current item is this
// very video (never a song that has the same id).
class VideoActionsDropupModel : public InlineVisualDropupModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isLiked READ isLiked NOTIFY stateChanged)

public:
    explicit VideoActionsDropupModel(QObject *parent = nullptr) : InlineVisualDropupModel(parent) {}

    static QString view();
    static DropupWidget widget(const QJsonObject &listing);

    bool isLiked() const { return m_isLiked; }

protected:
    void deriveState() override;
    QCoro::Task<void> findVisual(quint64 generation) override;
    QList<MediaActionRow> buildRows() const override;
    QCoro::Task<void> runAction(QString key) override;

private:
    bool m_isLiked = false;
};

// The action sheet of a collectible drop: one row that shares it.
class CollectibleActionsDropupModel : public InlineVisualDropupModel {
    Q_OBJECT
    QML_ELEMENT
    // The type word the opener passes ("drop"); the share always says "drop".
    Q_PROPERTY(QString entityType MEMBER m_entityType NOTIFY optionsChanged)

public:
    explicit CollectibleActionsDropupModel(QObject *parent = nullptr) : InlineVisualDropupModel(parent) {}

    static QString view();
    static DropupWidget widget(const QString &entityType, const QJsonObject &listing);

    // The page shared: the drop's own, else the platform's home page.
    QString shareLink() const;

Q_SIGNALS:
    void optionsChanged();

protected:
    QCoro::Task<void> findVisual(quint64 generation) override;
    QList<MediaActionRow> buildRows() const override;
    QCoro::Task<void> runAction(QString key) override;

private:
    QString m_entityType;
};
