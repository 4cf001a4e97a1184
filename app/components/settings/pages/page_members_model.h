#pragma once
// The members sheet of a page: its admins, members and invitees, the invite
// search, and each row's split and role controls as the member rules allow.
// Every change reads the members again and tells the opener (`changeCallback`), so
// the dashboard reads its lists again once the sheet closes.

#include "common/models/artist_page_values.h"
#include "ff/ff_model.h"

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class PageMembersModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant pageJSON READ pageJSONValue WRITE setPageJSONValue NOTIFY changed)
    Q_PROPERTY(QVariant changeCallback READ changeCallback WRITE setChangeCallback NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    // Each: {title, count, pending, rows: [{section, index, name, pictureUrl, split, isAdmin,
    // showSplit, showMakeAdmin, showRemoveAdmin, showRemove, busy}]}.
    Q_PROPERTY(QVariantList sections READ sections NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY searchChanged)
    // Each: {id, name, pictureUrl}.
    Q_PROPERTY(QVariantList suggestions READ suggestions NOTIFY searchChanged)
    Q_PROPERTY(QString query READ query NOTIFY searchChanged)

public:
    explicit PageMembersModel(QObject *parent = nullptr);
    static QString view() { return QStringLiteral("PageMembersDropupWidget"); }
    // Typing rests this long before the search is sent.
    static int searchDelayMs();
    static void setSearchDelayMs(int ms);

    QJsonObject pageJSON() const { return m_page.json; }
    void setPageJSON(const QJsonObject &json);
    // The same for the views, which hand the page over as a JS object.
    QVariant pageJSONValue() const { return QVariant(pageJSON().toVariantMap()); }
    void setPageJSONValue(const QVariant &json) { setPageJSON(QJsonObject::fromVariantMap(json.toMap())); }
    QVariant changeCallback() const { return m_onChange; }
    void setChangeCallback(const QVariant &callback) { m_onChange = callback; }
    QString name() const { return m_page.name; }
    QVariantList sections() const;
    bool isLoading() const { return m_loading; }
    bool isSearching() const { return m_searching; }
    QVariantList suggestions() const { return m_suggestions; }
    QString query() const { return m_query; }

    Q_INVOKABLE QCoro::QmlTask reload();
    QCoro::Task<bool> load();
    Q_INVOKABLE void setQuery(const QString &text);
    Q_INVOKABLE QCoro::QmlTask invite(const QVariant &id);
    // What a split field keeps of typed text.
    Q_INVOKABLE QString filterSplit(const QString &typed) const { return PageSplits::filterInput(typed); }
    Q_INVOKABLE QCoro::QmlTask saveSplit(const QString &section, int index, const QString &split);
    // Asks in the prompt, then makes the member an admin ("makeAdmin"),
    // takes the role ("removeAdmin") or removes them ("remove").
    Q_INVOKABLE QCoro::QmlTask ask(const QString &section, int index, const QString &what);
    Q_INVOKABLE void openProfile(const QString &section, int index) const;

Q_SIGNALS:
    void changed();
    void searchChanged();

protected:
    void initState(QObject *) override;

private:
    const QList<PageMember> *listOf(const QString &section) const;
    const PageMember *at(const QString &section, int index) const;
    QCoro::Task<void> search(QString query);
    QCoro::Task<void> afterChange(bool changed);

    ArtistPage m_page;
    QVariant m_onChange;
    QList<PageMember> m_admins;
    QList<PageMember> m_members;
    QList<PageMember> m_pending;
    bool m_loading = false;
    bool m_searching = false;
    QString m_query;
    QVariantList m_suggestions;
    QString m_busyId;
    quint64 m_searchGeneration = 0;
    QTimer m_searchTimer;
};
