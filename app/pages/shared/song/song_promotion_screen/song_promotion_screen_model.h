#pragma once
// How a song's first stream is charged (paid, free or promoted), the
// promotion budget of a promoted song and the stream metrics of the option
// in force.
//
// The option toggle is held while a change runs and goes back to the stored
// option when the change fails. A budget addition is checked against the
// wallet balance and confirmed with its amount before it is sent.

#include "common/models/song_management_values.h"
#include "common/utils/money.h"
#include "ff/ff_model.h"

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QJsonObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

// One figure of a card: its card's title, the label, the value and its unit.
struct SongMetricRow {
    Q_GADGET
    Q_PROPERTY(QString card MEMBER card)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString value MEMBER value)
    // "sec", or "" for none.
    Q_PROPERTY(QString unit MEMBER unit)
    QML_VALUE_TYPE(songMetricRow)

public:
    QString card;
    QString label;
    QString value;
    QString unit;

    bool operator==(const SongMetricRow &) const = default;
};

class SongPromotionScreenModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant songJSON READ songJSONValue WRITE setSongJSON NOTIFY songChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY songChanged)
    // The option the toggle stands on.
    Q_PROPERTY(QString selectedOption READ selectedOption NOTIFY selectedOptionChanged)
    // The option stored on the song: it chooses the tab.
    Q_PROPERTY(QString storedOption READ storedOption NOTIFY songChanged)
    Q_PROPERTY(bool changing READ changing NOTIFY changingChanged)
    Q_PROPERTY(QString explanation READ explanation NOTIFY songChanged)
    // In the order they show.
    Q_PROPERTY(QList<SongMetricRow> metrics READ metrics NOTIFY songChanged)
    Q_PROPERTY(bool addingBudget READ addingBudget NOTIFY addingBudgetChanged)

public:
    explicit SongPromotionScreenModel(QObject *parent = nullptr) : FFModel(parent) {}

    static const QStringList &optionValues();
    static const QStringList &optionLabels();
    Q_INVOKABLE static QStringList labels() { return optionLabels(); }
    Q_INVOKABLE static QStringList values() { return optionValues(); }

    QVariant songJSONValue() const { return m_song.toVariantMap(); }
    void setSongJSON(const QVariant &song);
    QString subtitle() const;
    QString selectedOption() const { return m_selected; }
    QString storedOption() const;
    bool changing() const { return m_changing; }
    QString explanation() const;
    QList<SongMetricRow> metrics() const;
    bool addingBudget() const { return m_addingBudget; }
    // The wallet balance in PLIM; none without a wallet or a readable balance.
    std::optional<Money> walletBalance() const;

    Q_INVOKABLE static QString keepAmountText(const QString &text);
    Q_INVOKABLE QCoro::QmlTask changeOptionTask(const QString &option);
    QCoro::Task<bool> changeOption(QString option);
    // Checks, asks with the amount, then adds it.
    Q_INVOKABLE QCoro::QmlTask addBudgetTask(const QString &amountText);
    QCoro::Task<bool> addBudget(QString amountText);

Q_SIGNALS:
    void songChanged();
    void selectedOptionChanged();
    void changingChanged();
    void addingBudgetChanged();

protected:
    void initState(QObject *context) override;

private:
    QCoro::Task<bool> reload();
    QCoro::Task<bool> sendBudget(QString amountText);
    void setSelected(const QString &option);
    QString songId() const;

    // The song's listing as handed or read: it is handed on as it came.
    QJsonObject m_song;
    SongPromotionStats m_stats;
    QString m_selected = QStringLiteral("paid");
    bool m_changing = false;
    bool m_addingBudget = false;
};
