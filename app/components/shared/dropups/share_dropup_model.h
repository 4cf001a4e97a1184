#pragma once
// The two share sheets. Both show a platform address, copy it to the
// clipboard (with a toast) and hand a ready-made text to the system's share
// sheet; neither closes itself nor returns a value.
//
// ShareDropupModel: the public page of a song, album, playlist, profile, drop
// or collectible ("nft"). WhatsAppSmsShareDropupModel: one address with the
// caller's title and message (the scan address of an event ticket).

#include "common/utils/sheet_presenter.h"
#include "ff/ff_model.h"

#include <QPointer>

#include <functional>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace ShareSheetActions {
// Light haptic impact, `text` on the clipboard, `afterCopy`, then, while
// `sheet` is open, the toast "Success" / "Link copied to clipboard". False
// (and nothing after the impact) when there is no clipboard.
bool copyToClipboard(const QString &text, const QPointer<DropupRoute> &sheet,
                     const std::function<void()> &afterCopy = {});
// Hands `text` and `subject` to the system's share sheet without waiting;
// where the desktop has none the text is copied instead and a toast says so.
// False when it was refused or there is no share service.
bool openShareSheet(const QString &text, const QString &subject);
inline constexpr const char *kCopiedForSharingMessage = "Copied to clipboard, ready to share";
} // namespace ShareSheetActions

class ShareDropupModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit ShareDropupModel(QObject *parent = nullptr) : FFModel(parent) {}

    // The name its view is registered under (DropupViews::install).
    static QString view();
    static DropupWidget widget(const QString &entityType, const QString &entityName, const QString &link);

    // "collectible" for "nft", otherwise the kind word itself.
    static QString displayWord(const QString &entityType);
    static QString titleText(const QString &entityType);
    static QString descriptionText(const QString &entityType);
    static QString buttonLabelText(const QString &entityType);
    static QString shareText(const QString &entityType, const QString &link);
    static QString shareSubject(const QString &entityType);

    Q_INVOKABLE QString title(const QString &entityType) const { return titleText(entityType); }
    Q_INVOKABLE QString description(const QString &entityType) const { return descriptionText(entityType); }
    Q_INVOKABLE QString buttonLabel(const QString &entityType) const { return buttonLabelText(entityType); }

    // The copy glyph: light haptic impact, the link on the clipboard, the
    // share event for analytics, the toast while the sheet of `content` is open.
    Q_INVOKABLE void copyLink(QObject *content, const QString &entityType, const QString &link);
    // The share button.
    Q_INVOKABLE void shareLink(const QString &entityType, const QString &link);

protected:
    void initState(QObject *) override {}
};

class WhatsAppSmsShareDropupModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString description READ description CONSTANT)

public:
    explicit WhatsAppSmsShareDropupModel(QObject *parent = nullptr) : FFModel(parent) {}

    // The name its view is registered under (DropupViews::install).
    static QString view();
    static DropupWidget widget(const QString &title, const QString &message, const QString &url);

    static QString descriptionText() { return QStringLiteral("Share this with someone directly using the link below"); }
    // Whatever the title says.
    static QString shareSubject() { return QStringLiteral("Ticket scan url"); }
    QString description() const { return descriptionText(); }

    Q_INVOKABLE void copyUrl(QObject *content, const QString &url);
    // The system's share sheet with the address alone; an empty one opens nothing.
    Q_INVOKABLE void shareUrl(const QString &url);

protected:
    void initState(QObject *) override {}
};
