#pragma once
// The owner's edit sheets that save through the one profile update request:
// the details (name, account type, location, specializations), the social
// links, and the genres or instruments. Each loads what it needs when its
// view opens it, checks the input, sends only its own fields with the
// profile's account type, and closes once the platform saved them. Replies
// that come after the sheet has gone change nothing.

#include "common/actions/profile/profile_update.h"
#include "common/models/profile_values.h"
#include "common/utils/sheet_presenter.h"
#include "ff/ff_model.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroQmlTask>
#include <QCoroTask>

class ProfileDetailsEditDropupModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    // Both lists are in: the form shows.
    Q_PROPERTY(bool ready READ ready NOTIFY changed)
    Q_PROPERTY(QString startName READ startName NOTIFY changed)
    Q_PROPERTY(QString startLocation READ startLocation NOTIFY changed)
    Q_PROPERTY(QStringList accountTitles READ accountTitles NOTIFY changed)
    Q_PROPERTY(QString selectedAccountTitle READ selectedAccountTitle NOTIFY changed)
    Q_PROPERTY(int selectedAccountIndex READ selectedAccountIndex NOTIFY changed)
    Q_PROPERTY(bool showsSpecializations READ showsSpecializations NOTIFY changed)
    Q_PROPERTY(QStringList specializationTitles READ specializationTitles NOTIFY changed)
    Q_PROPERTY(QStringList ticked READ ticked NOTIFY changed)
    Q_PROPERTY(QStringList suggestions READ suggestions NOTIFY changed)

public:
    explicit ProfileDetailsEditDropupModel(QObject *parent = nullptr) : FFModel(parent) {}

    static QString view() { return QStringLiteral("ProfileDetailsEditDropupWidget"); }
    // `savedCallback` (a DropupCallback or a view's function): awaited once
    // the platform saved, before the toast and the close.
    static DropupWidget widget(const QJsonObject &profileJSON, const QVariant &savedCallback = QVariant());

    bool loading() const { return m_loads > 0; }
    bool ready() const { return !loading() && !m_accountTypes.isEmpty() && !m_specializations.isEmpty(); }
    QString startName() const;
    QString startLocation() const;
    QStringList accountTitles() const;
    QString selectedAccountTitle() const;
    int selectedAccountIndex() const { return m_selected; }
    bool showsSpecializations() const;
    Q_INVOKABLE bool isTicked(const QString &title) const { return m_ticked.contains(title); }
    QStringList specializationTitles() const;
    QStringList ticked() const { return m_ticked; }
    QStringList suggestions() const { return m_suggestions; }

    // Starts the three loads for this profile.
    Q_INVOKABLE void open(const QJsonObject &profileJSON, const QVariant &savedCallback = QVariant());
    Q_INVOKABLE void selectAccount(const QString &title);
    Q_INVOKABLE void setTicked(const QString &title, bool on);
    // The checkbox group's list after a tick or an untick, as it stands.
    Q_INVOKABLE void setTickedTitles(const QStringList &titles);
    Q_INVOKABLE QCoro::QmlTask searchLocation(const QString &text);
    Q_INVOKABLE QCoro::QmlTask save(QObject *content, const QString &name, const QString &city);

    QCoro::Task<void> loadAccountTypes();
    QCoro::Task<void> loadSpecializations();
    QCoro::Task<void> loadAbout();
    QCoro::Task<void> search(QString text);
    QCoro::Task<bool> submit(QPointer<DropupRoute> sheet, QString name, QString city);

Q_SIGNALS:
    void changed();

protected:
    void initState(QObject *) override {}

private:
    QJsonObject m_profile;
    ProfilePage m_page;
    int m_loads = 0;
    QList<AccountTypeOption> m_accountTypes;
    QList<SpecializationOption> m_specializations;
    int m_selected = -1;
    QStringList m_ticked;
    QStringList m_suggestions;
    QString m_searchText;
    QVariant m_savedCallback;
};

class SocialMediaDetailsEditDropupModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QStringList labels READ labels CONSTANT)
    // The texts read from the platform, one per label.
    Q_PROPERTY(QStringList texts READ texts NOTIFY changed)

public:
    explicit SocialMediaDetailsEditDropupModel(QObject *parent = nullptr) : FFModel(parent) {}

    static QString view() { return QStringLiteral("SocialMediaDetailsEditDropupWidget"); }
    // `savedCallback` as for the details sheet.
    static DropupWidget widget(const QJsonObject &profileJSON, const QVariant &savedCallback = QVariant());
    static QStringList labels();
    // The five labels in their order, each with its trimmed text.
    static OrderedJson::Members linksFrom(const QStringList &texts);

    bool loading() const { return m_loading; }
    QStringList texts() const { return m_texts; }

    Q_INVOKABLE void open(const QJsonObject &profileJSON, const QVariant &savedCallback = QVariant());
    Q_INVOKABLE QCoro::QmlTask save(QObject *content, const QStringList &texts);

    QCoro::Task<void> load();
    QCoro::Task<bool> submit(QPointer<DropupRoute> sheet, QStringList texts);

Q_SIGNALS:
    void changed();

protected:
    void initState(QObject *) override {}

private:
    QJsonObject m_profile;
    bool m_loading = false;
    QStringList m_texts{QString(), QString(), QString(), QString(), QString()};
    QVariant m_savedCallback;
};

// The genres or the instruments of an artist: names picked from the
// platform's suggestions, shown as chips, saved joined by ", ".
class TagsEditDropupModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString kind READ kind NOTIFY changed)
    Q_PROPERTY(QString heading READ heading NOTIFY changed)
    Q_PROPERTY(QString hint READ hint NOTIFY changed)
    Q_PROPERTY(QStringList suggestions READ suggestions NOTIFY suggestionsChanged)
    Q_PROPERTY(QStringList selection READ selection NOTIFY selectionChanged)

public:
    explicit TagsEditDropupModel(QObject *parent = nullptr) : FFModel(parent) {}

    static QString view() { return QStringLiteral("TagsEditDropupWidget"); }
    // `kind` is "genres" or "instruments"; `savedCallback` is awaited once
    // the platform saved, before the toast and the close.
    static DropupWidget widget(const QString &kind, const QString &value, const QJsonObject &profileJSON,
                               const QVariant &savedCallback = QVariant());
    // The value split at ", ", as it stands.
    static QStringList splitValue(const QString &value);

    QString kind() const { return m_kind; }
    QString heading() const;
    QString hint() const;
    QStringList suggestions() const { return m_suggestions; }
    QStringList selection() const { return m_selection; }

    Q_INVOKABLE void open(const QString &kind, const QString &value, const QJsonObject &profileJSON,
                          const QVariant &savedCallback = QVariant());
    // Only a suggested name is taken, once.
    Q_INVOKABLE bool add(const QString &name);
    Q_INVOKABLE void removeAt(int index);
    Q_INVOKABLE QCoro::QmlTask save(QObject *content);

    QCoro::Task<void> loadSuggestions();
    QCoro::Task<bool> submit(QPointer<DropupRoute> sheet);

Q_SIGNALS:
    void changed();
    // Apart from changed(): the chips are made again only when the chosen names change.
    void suggestionsChanged();
    void selectionChanged();

protected:
    void initState(QObject *) override {}

private:
    QString m_kind = QStringLiteral("genres");
    QJsonObject m_profile;
    QStringList m_suggestions;
    QStringList m_selection;
    QVariant m_savedCallback;
};
