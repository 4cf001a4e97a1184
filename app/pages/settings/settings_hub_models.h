#pragma once
// The settings hub and its smaller pages and sheets: the hub's entries and
// the page shown in its right pane on a large window, the privacy options,
// the legal links, the referral link and the support message.

#include "common/app_tour/app_tour_step.h"
#include "ff/ff_model.h"
#include "pages/settings/settings_loading_model.h"

#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroQmlTask>
#include <QCoroTask>

// One row of the hub.
struct SettingsEntry {
    Q_GADGET
    QML_VALUE_TYPE(settingsEntry)
    Q_PROPERTY(QString key MEMBER key CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    // "card", "page", "sheet" or "version".
    Q_PROPERTY(QString kind MEMBER kind CONSTANT)
    Q_PROPERTY(QString icon MEMBER icon CONSTANT)
    Q_PROPERTY(bool destructive MEMBER destructive CONSTANT)

public:
    QString key;
    QString title;
    QString kind;
    QString icon;
    bool destructive = false;
    bool operator==(const SettingsEntry &) const = default;
};

// A legal document the client links to.
struct LegalLink {
    Q_GADGET
    QML_VALUE_TYPE(legalLink)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString icon MEMBER icon CONSTANT)

public:
    QString title;
    QString url;
    // The web view window's title; empty: the address.
    QString windowTitle;
    QString icon;
};

// One privacy option's row: its key, title and choice ("Public" or "Private").
struct PrivacyOptionRow {
    Q_GADGET
    QML_VALUE_TYPE(privacyOptionRow)
    Q_PROPERTY(QString key MEMBER key CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString current MEMBER current CONSTANT)

public:
    QString key;
    QString title;
    QString current;
};

class SettingsScreenModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString selectedPageKey READ selectedPageKey NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedPaneTitle READ selectedPaneTitle NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedPaneView READ selectedPaneView NOTIFY selectionChanged)
    Q_PROPERTY(QList<SettingsEntry> entries READ entries NOTIFY entriesChanged)
    Q_PROPERTY(QString versionText READ versionText NOTIFY changed)
    Q_PROPERTY(bool showBuySellDropup MEMBER m_showBuySell NOTIFY changed)
    Q_PROPERTY(QString routeName READ routeName CONSTANT)
    // While the tour is due, its steps: {anchor (a row's key), text, top}.
    Q_PROPERTY(bool tourKeysOn READ tourKeysOn NOTIFY tourChanged)
    Q_PROPERTY(QList<AppTourStep> tourSteps READ tourSteps NOTIFY tourChanged)

public:
    explicit SettingsScreenModel(QObject *parent = nullptr);

    QString selectedPageKey() const { return m_pageKey; }
    QString selectedPaneTitle() const;
    // The content view the pane shows for the selected page.
    QString selectedPaneView() const;
    // The rows, top to bottom.
    QList<SettingsEntry> entries() const { return m_entries; }
    QString versionText() const { return m_version; }
    static QString routeName();
    // Whether the large window's pane can show this page's content; a page
    // without one opens its own route there too.
    static bool hasPane(const QString &pageKey);

    // A row chosen: a page row opens its route on a narrow window and its
    // pane on a large one; a sheet row opens its sheet.
    Q_INVOKABLE QCoro::QmlTask choose(const QString &key, bool largeWindow, QObject *context);
    Q_INVOKABLE void openKycLevels();

    bool tourKeysOn() const { return m_tourKeysOn; }
    QList<AppTourStep> tourSteps() const;
    Q_INVOKABLE void tourFinished();

Q_SIGNALS:
    void tourChanged();
    // The tour's steps are in place: the view shows it.
    void showTourRequested();
    void changed();
    // The rows themselves changed (not their selection or the version's
    // text): the view makes them anew, so a focused row loses its focus.
    void entriesChanged();
    // The page chosen for the pane; the rows stay as they are.
    void selectionChanged();

protected:
    void initState(QObject *context) override;

private:
    QList<SettingsEntry> buildEntries() const;
    void refreshEntries();
    // At most once a visit, once a profile is held.
    void maybeStartTour();
    QCoro::Task<void> askTour();

    QList<SettingsEntry> m_entries;
    bool m_tourStarted = false;
    bool m_tourKeysOn = false;
    QString m_pageKey = QStringLiteral("securitySettingsPage");
    QString m_version;
    bool m_showBuySell = false;
};

class PrivacySettingsScreenContentModel : public SettingsLoadingModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<PrivacyOptionRow> options READ options NOTIFY changed)

public:
    explicit PrivacySettingsScreenContentModel(QObject *parent = nullptr);

    // In the record's order.
    QList<PrivacyOptionRow> options() const;
    Q_INVOKABLE QCoro::QmlTask choose(const QString &key, const QString &choice);
    QCoro::Task<void> updatePrivacySetting(QString key, QString choice);

protected:
    void initState(QObject *) override;
};

class LegalLinksScreenContentModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<LegalLink> links READ links CONSTANT)

public:
    explicit LegalLinksScreenContentModel(QObject *parent = nullptr) : FFModel(parent) {}
    static QList<LegalLink> links();
    Q_INVOKABLE QCoro::QmlTask open(int index, QObject *context);

protected:
    void initState(QObject *) override {}
};

class ReferralLinkDropupModel : public SettingsLoadingModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasSettings READ hasSettings NOTIFY changed)
    Q_PROPERTY(bool hasCode READ hasCode NOTIFY changed)
    Q_PROPERTY(QString code READ code NOTIFY changed)
    Q_PROPERTY(QString link READ link NOTIFY changed)

public:
    explicit ReferralLinkDropupModel(QObject *parent = nullptr);

    bool hasSettings() const;
    bool hasCode() const;
    QString code() const;
    // The sign-up address with the code percent-encoded.
    QString link() const;
    static QString linkFor(const QString &code);

    Q_INVOKABLE QCoro::QmlTask generate();
    Q_INVOKABLE void copyLink();
    Q_INVOKABLE void copyCode();
    QCoro::Task<void> getUserSettings();

protected:
    void initState(QObject *) override;
};

class CustomerSupportDropupModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name MEMBER m_name NOTIFY fieldsChanged)
    Q_PROPERTY(QString email MEMBER m_email NOTIFY fieldsChanged)
    Q_PROPERTY(QString message MEMBER m_message NOTIFY fieldsChanged)
    Q_PROPERTY(bool isSending READ isSending NOTIFY changed)

public:
    explicit CustomerSupportDropupModel(QObject *parent = nullptr) : FFModel(parent) {}
    bool isSending() const { return m_sending; }
    void setFields(const QString &name, const QString &email, const QString &message);
    // Sends the message; true when the platform took it (the sheet then closes).
    Q_INVOKABLE QCoro::QmlTask send(QObject *content);
    QCoro::Task<bool> submit();

Q_SIGNALS:
    void changed();
    void fieldsChanged();

protected:
    void initState(QObject *) override {}

private:
    QString m_name;
    QString m_email;
    QString m_message;
    bool m_sending = false;
};
