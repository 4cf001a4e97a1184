#pragma once
// Who listened to a song, how long, what each listen was worth in PLIM and
// in dollars, and the transfers that settled it, twelve listens at a time.
//
// Pages come from the one pager: the offset moves on only when a page has
// come in, a page answered after a refresh started is dropped, and a page
// that fails is asked for again by the next scroll. Transfer links open only
// over https.

#include "common/models/song_management_values.h"
#include "common/utils/paged_json_list.h"
#include "ff/ff_model.h"

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// One transfer that settled a listen.
struct ListenTransferLink {
    Q_GADGET
    // "TX 1", "TX 2", ...
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString address MEMBER address)
    // Only an https address opens.
    Q_PROPERTY(bool openable MEMBER openable)
    QML_VALUE_TYPE(listenTransferLink)

public:
    QString label;
    QString address;
    bool openable = false;

    bool operator==(const ListenTransferLink &) const = default;
};

// The shown texts of one listen.
struct ListenRow {
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString photoUrl MEMBER photoUrl)
    Q_PROPERTY(QString keyword MEMBER keyword)
    // The stream option, "" for a paid one.
    Q_PROPERTY(QString optionText MEMBER optionText)
    Q_PROPERTY(QString lengthText MEMBER lengthText)
    Q_PROPERTY(QString amountText MEMBER amountText)
    // "promoted", "paid" or "other": the amount's colour.
    Q_PROPERTY(QString amountKind MEMBER amountKind)
    // "" without a PLIM price.
    Q_PROPERTY(QString dollarText MEMBER dollarText)
    Q_PROPERTY(QList<ListenTransferLink> links MEMBER links)
    Q_PROPERTY(QString dateText MEMBER dateText)
    QML_VALUE_TYPE(listenRow)

public:
    QString name;
    QString photoUrl;
    QString keyword;
    QString optionText;
    QString lengthText;
    QString amountText;
    QString amountKind;
    QString dollarText;
    QList<ListenTransferLink> links;
    QString dateText;

    bool operator==(const ListenRow &) const = default;
};

class SongTransactionsHistoryScreenModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant songJSON READ songJSONValue WRITE setSongJSON NOTIFY songChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY songChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QList<ListenRow> rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(bool showEmpty READ showEmpty NOTIFY rowsChanged)

public:
    static constexpr int kPageSize = 12;

    explicit SongTransactionsHistoryScreenModel(QObject *parent = nullptr);

    QVariant songJSONValue() const { return m_song; }
    void setSongJSON(const QVariant &song);
    QString subtitle() const;
    bool loading() const { return m_loading; }
    QList<ListenRow> rows() const;
    const QJsonArray &listens() const { return m_list.items(); }
    bool showEmpty() const { return !m_loading && m_list.count() == 0; }
    const Pager &pager() const { return m_list.pager(); }

    // The shown texts of one listen at a PLIM price (none: no dollar value).
    static ListenRow rowFor(const SongListen &listen, const std::optional<Money> &plimPrice);

    // The scroll reached the end: the next page, unless one is loading.
    Q_INVOKABLE void loadMoreData();
    Q_INVOKABLE void refresh();
    // The pull to refresh: the first page again, the rows kept in view (no
    // placeholders) until its reply replaces them; ends with that reply.
    Q_INVOKABLE QCoro::QmlTask handlePullToRefresh();
    // Opens the k-th transfer of a listen; false for a link that is not https.
    Q_INVOKABLE bool openTransaction(const QString &address);
    Q_INVOKABLE void openProfile(const QString &keyword);

Q_SIGNALS:
    void songChanged();
    void loadingChanged();
    void rowsChanged();

protected:
    void initState(QObject *context) override;

private:
    QCoro::Task<void> start();
    QCoro::Task<void> loadPage(Pager::Page page, bool showLoader = true);
    void setLoading(bool loading);
    QString songId() const;

    // The song as handed.
    QVariant m_song;
    Song m_songValue;
    bool m_loading = false;
    PagedJsonList m_list;
};
